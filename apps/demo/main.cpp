// The demo program: a tree control in a Qt main window, hosted through the Qt backend, with
// switches for its options, loading and saving of tree files, a pop-up menu built per node on a
// right click (and by the menu key or Shift+F10), F1 help contexts, dragging of nodes (within
// the tree and into a small second tree beside it), label editing, and a log of the events it
// fires. Without a display it renders offscreen, writes a screenshot and exits. With
// --print-geometry, for scripted runs, it prints the screen positions of a node and of each
// option switch once the window is shown, so a script can click them, and writes every event to
// standard output too, one line each.

#include "SampleTree.h"

#include <mkTreeViewEditor.h>

#include <mkTreeView/mkTreeView.h>

#include <qtbackend/DisplayCheck.h>
#include <qtbackend/KernelHostWidget.h>
#include <qtbackend/QtDialogDisplay.h>
#include <qtbackend/QtPrinterBackend.h>
#include <qtbackend/QtScreenBackend.h>

#include <base/CommandLine.h>
#include <gfx/Bitmap.h>
#include <gfx/QtInterop.h>
#include <vcl/Application.h>
#include <vcl/Menus.h>
#include <vcl/Messages.h>
#include <vcl/Printers.h>
#include <win/Kernel.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The screenshot's file name when --screenshot names none; it goes into the temporary folder,
// never into the current folder, which is usually the checkout.
constexpr const char* DefaultScreenshotName = "mktree-demo.png";
constexpr int LogLimit = 500;
constexpr Integer PrintMarginMm = 10;
constexpr Integer PrintMaxWidthMm = 190;
// How many rows --print-geometry names.
constexpr int GeometryRows = 3;
// The width of the second tree, the one that takes drops, in pixels of 96 dots per inch.
constexpr int DropTreeWidth = 150;

struct Options {
    bool Offscreen = false;
    bool PrintGeometry = false;
    std::string Screenshot = QDir(QDir::tempPath()).filePath(DefaultScreenshotName).toStdString();
};

const TProgramText Program{
    "mktree-demo",
    "usage: mktree-demo [--screenshot PATH] [--print-geometry]\n"
    "       mktree-demo --help | --version\n",
    "Shows a tree control with a sample tree, switches for its options and a log of its events.\n"
    "Without a display, or with --screenshot, it renders the window offscreen, writes a PNG\n"
    "screenshot (to PATH, else mktree-demo.png in the temporary folder) and says where.\n"
    "\n"
    "  --screenshot PATH  where the offscreen screenshot goes\n"
    "  --print-geometry   for scripted runs: prints the screen positions of the first nodes and\n"
    "                     of each option switch once the window shows, and every event too\n"};

// Reads the arguments; returns what is wrong with them, or an empty string.
std::string ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--screenshot" && i + 1 < argc) {
            options.Offscreen = true;
            options.Screenshot = argv[++i];
        } else if (arg == "--screenshot") {
            return "--screenshot needs a file";
        } else if (arg == "--print-geometry") {
            options.PrintGeometry = true;
        } else {
            return UnexpectedArgumentMessage(arg);
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!qtbackend::DisplayAvailable() || (platform && std::strcmp(platform, "offscreen") == 0))
        options.Offscreen = true;
    return {};
}

struct OptionSwitch {
    TTreeOption Option;
    const char* Label;
};

const OptionSwitch Switches[] = {
    {moMultiSelect, "Multi-select"},
    {moCheckSupport, "Check images"},
    {moShowLines, "Lines"},
    {moShowButtons, "Buttons"},
    {moShowRoot, "Root lines"},
    {moRowSelect, "Row select"},
    {moHotTrack, "Hot tracking"},
    {moHideSelection, "Hide selection"},
    {moToolTips, "Tool tips"},
    {moAutoExpand, "Single expand"},
    {moLevelSelection, "Level select"},
    {moReadOnly, "Read-only"},
};

class DemoWindow : public QMainWindow {
public:
    explicit DemoWindow(bool EchoEvents) : FEchoEvents(EchoEvents) {
        setWindowTitle("mkTreeView demo");
        auto* central = new QWidget(this);
        auto* columns = new QHBoxLayout(central);
        // Made first: filling the tree already fires events.
        FLog = new QPlainTextEdit(central);
        FLog->setReadOnly(true);
        FLog->setMaximumBlockCount(LogLimit);

        FHost = new qtbackend::KernelHostWidget(central);
        FHost->setMinimumSize(320, 360);
        columns->addWidget(FHost, 3);

        FTree = new TmkTreeView(nullptr);
        FTree->SetParentWindow(FHost->Handle());
        // The container window passes its control's notifications back to it, and keeps the
        // tree as large as itself.
        FHost->OnMessage = [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (msg == WM_NOTIFY || msg == WM_COMMAND) {
                HWND from = msg == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom
                                             : reinterpret_cast<HWND>(lParam);
                TMessage message{msg, wParam, lParam, 0};
                if (DoControlMsg(from, message)) {
                    result = message.Result;
                    return true;
                }
            }
            if (msg == WM_SIZE)
                LayOutTrees(LOWORD(lParam), HIWORD(lParam));
            return false;
        };
        TTreeOptions options = FTree->GetOptions();
        FTree->SetOptions(
            options.Include(moMultiSelect).Include(moCheckSupport).Include(moToolTips));
        FTree->SetVisible(true);
        FillSampleTree(FTree);
        FTree->SetSelection(FTree->GetItems()->GetFirstNode());
        FDropTree = new TmkTreeView(nullptr);
        FDropTree->SetParentWindow(FHost->Handle());
        FDropTree->SetVisible(true);
        FDropTree->GetItems()->AddChild(nullptr, "Drop here");
        RECT host;
        GetClientRect(FHost->Handle(), &host);
        LayOutTrees(host.Width(), host.Height());
        WatchEvents();
        WatchDragAndEdit();
        Log("Sample tree: " + std::to_string(FTree->GetItems()->GetCount()) + " nodes");

        auto* side = new QVBoxLayout();
        columns->addLayout(side, 2);
        auto* optionBox = new QGroupBox("Options", central);
        auto* grid = new QGridLayout(optionBox);
        int row = 0;
        int column = 0;
        for (const OptionSwitch& s : Switches) {
            auto* box = new QCheckBox(s.Label, optionBox);
            box->setChecked(FTree->GetOptions().Contains(s.Option));
            const TTreeOption option = s.Option;
            const std::string label = s.Label;
            connect(box, &QCheckBox::toggled, this, [this, option, label](bool on) {
                TTreeOptions value = FTree->GetOptions();
                FTree->SetOptions(on ? value.Include(option) : value.Exclude(option));
                Log("Option " + label + (on ? " on" : " off"));
            });
            FSwitches.push_back(box);
            grid->addWidget(box, row, column);
            if (++column == 2) {
                column = 0;
                ++row;
            }
        }
        side->addWidget(optionBox);

        auto* buttons = new QGridLayout();
        auto addButton = [&](const char* text, int r, int c, auto handler) {
            auto* button = new QPushButton(text, central);
            connect(button, &QPushButton::clicked, this, handler);
            buttons->addWidget(button, r, c);
        };
        addButton("Load tree...", 0, 0, [this] { LoadTree(); });
        addButton("Save tree...", 0, 1, [this] { SaveTree(); });
        addButton("Expand all", 1, 0, [this] { FTree->FullExpand(); });
        addButton("Collapse all", 1, 1, [this] { FTree->FullCollapse(); });
        addButton("Print...", 2, 0, [this] { PrintTree(); });
        addButton("Export picture...", 2, 1, [this] { ExportPicture(); });
        addButton("Edit items...", 3, 0, [this] {
            Log(PopupEditor(FTree->GetItems()) ? "Items editor: OK" : "Items editor: cancelled");
        });
        side->addLayout(buttons);

        FHelpLabel = new QLabel("F1 on a node asks for its help context", central);
        side->addWidget(FHelpLabel);
        side->addWidget(new QLabel("Events", central));
        side->addWidget(FLog, 1);

        setCentralWidget(central);
        resize(820, 560);
    }

    ~DemoWindow() override {
        // The tree's window lives in the host's; it goes before the host does.
        FHost->OnMessage = nullptr;
        Application->OnHelp = nullptr;
        delete FDropTree;
        delete FTree;
    }

    // Screen positions a script clicks: the labels of the first rows and each option switch.
    void PrintGeometry() {
        TmkTreeViewNode* node = FTree->GetTopItem();
        for (int row = 0; row < GeometryRows && node != nullptr; ++row) {
            const TRect r = node->DisplayRect(true);
            POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
            ClientToScreen(FTree->GetHandle(), &p);
            std::printf("geometry node \"%s\" %d %d\n", node->GetText().c_str(), p.X, p.Y);
            node = node->GetNextVisible();
        }
        for (QCheckBox* box : FSwitches) {
            // In the screen's own pixels, as the kernel gives the rows' positions; Qt's are
            // smaller by the device pixel ratio.
            const QPoint p =
                box->mapToGlobal(QPoint(8, box->height() / 2)) * box->devicePixelRatioF();
            std::printf("geometry switch \"%s\" %d %d\n", box->text().toStdString().c_str(), p.x(),
                        p.y());
        }
        std::fflush(stdout);
    }

private:
    static std::string Name(TmkTreeViewNode* Node) {
        return Node != nullptr ? "\"" + Node->GetText() + "\"" : "nil";
    }

    // Events can fire by the thousand (loading a file, re-creating the window); the lines are
    // collected and shown together once control returns to the event loop, and only the last
    // LogLimit of them are kept.
    void Log(const std::string& Text) {
        if (FEchoEvents) {
            std::printf("event: %s\n", Text.c_str());
            std::fflush(stdout);
        }
        FPendingLog.append(QString::fromStdString(Text));
        if (FPendingLog.size() > LogLimit)
            FPendingLog.remove(0, FPendingLog.size() - LogLimit);
        if (FPendingLog.size() == 1)
            QTimer::singleShot(0, this, [this] { FlushLog(); });
    }

    void FlushLog() {
        if (FPendingLog.isEmpty())
            return;
        FLog->appendPlainText(FPendingLog.join('\n'));
        FPendingLog.clear();
    }

    void WatchEvents() {
        auto node = [this](const char* Event) {
            return [this, Event](TObject*, TmkTreeViewNode* Node) {
                Log(std::string(Event) + " " + Name(Node));
            };
        };
        FTree->OnChange = node("OnChange");
        FTree->OnChecked = node("OnChecked");
        FTree->OnExpanded = node("OnExpanded");
        FTree->OnCollapsed = node("OnCollapsed");
        FTree->OnChanging = [this](TObject*, TmkTreeViewNode* Node, bool&) {
            Log("OnChanging " + Name(Node));
        };
        WatchInput();
    }

    static std::string ShiftText(TShiftState Shift) {
        std::string out;
        const std::pair<TShiftStateItem, const char*> names[] = {
            {ssShift, "Shift"}, {ssCtrl, "Ctrl"}, {ssAlt, "Alt"}, {ssDouble, "Double"}};
        for (const auto& [item, name] : names)
            if (Shift.Contains(item))
                out += std::string("+") + name;
        return out;
    }

    void WatchInput() {
        auto mouse = [this](const char* Event) {
            return [this, Event](TObject*, TMouseButton Button, TShiftState Shift, Integer X,
                                 Integer Y) {
                const char* button = Button == mbLeft    ? "left"
                                     : Button == mbRight ? "right"
                                                         : "middle";
                Log(std::string(Event) + " " + button + ShiftText(Shift) + " at " +
                    std::to_string(X) + "," + std::to_string(Y) + " on " +
                    Name(FTree->GetNodeAt(X, Y)));
            };
        };
        FTree->OnMouseDown = mouse("OnMouseDown");
        FTree->OnMouseUp = mouse("OnMouseUp");
        FTree->OnDblClick = [this](TObject*) { Log("OnDblClick"); };
        FTree->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
            Log("OnKeyDown " + std::to_string(Key) + ShiftText(Shift) + ", search \"" +
                FTree->GetSearchString() + "\"");
        };
        FTree->OnPopup = [this](TObject*, TmkTreeViewNode* Node, bool& AskParent,
                                TPopupMenu*& Menu) { BuildPopup(Node, AskParent, Menu); };
        FKeyboardPopup->OnPopup = [this](TObject*) { BuildKeyboardPopup(); };
        FTree->SetPopupMenu(FKeyboardPopup.get());
        // Nodes with children name a context by their level; leaves let their parent answer.
        FTree->SetHelpContext(1);
        FTree->OnHelpContext = [this](TObject*, TmkTreeViewNode* Node, Integer& Context) {
            Log("OnHelpContext " + Name(Node));
            if (Node->GetCount() > 0)
                Context = 100 + Node->GetLevel();
        };
        Application->OnHelp = [this](Word, NativeInt Data, bool& CallHelp) {
            CallHelp = false;
            const std::string text = "Help asked for context " + std::to_string(Data);
            FHelpLabel->setText(QString::fromStdString(text));
            Log(text);
            return true;
        };
    }

    // The pop-up menu of a node: built afresh for each right click. Top-level nodes give none
    // of their own for leaves further down, which ask their parents first.
    void BuildPopup(TmkTreeViewNode* Node, bool& AskParent, TPopupMenu*& Menu) {
        Log("OnPopup " + Name(Node));
        if (!OffersMenu(Node))
            return;
        AskParent = false;
        FillMenu(FPopup.get(), Node);
        Menu = FPopup.get();
    }

    // The right button asks OnPopup, which the keyboard's context menu (the menu key, Shift+F10)
    // does not: that one opens the tree's PopupMenu, filled here as the right click's menu is,
    // for the caret node or the nearest of its parents that offers one.
    void BuildKeyboardPopup() {
        TmkTreeViewNode* node = FTree->GetSelection();
        while (node != nullptr && !OffersMenu(node))
            node = node->GetParent();
        Log("Keyboard menu for " + Name(node));
        if (node != nullptr)
            FillMenu(FKeyboardPopup.get(), node);
        else
            FKeyboardPopup->GetItems()->Clear();
    }

    static bool OffersMenu(TmkTreeViewNode* Node) {
        return Node->GetCount() > 0 || Node->GetParent() == nullptr;
    }

    void FillMenu(TPopupMenu* Menu, TmkTreeViewNode* Node) {
        Menu->GetItems()->Clear();
        const auto add = [this, Menu](const std::string& Caption, std::function<void()> Action) {
            auto* item = new TMenuItem(nullptr);
            item->SetCaption(Caption);
            item->OnClick = [this, Caption, Action](TObject*) {
                Log("Menu \"" + Caption + "\"");
                Action();
            };
            Menu->GetItems()->Add(item);
        };
        const String text = Node->GetText();
        add(Node->GetExpanded() ? "Collapse \"" + text + "\"" : "Expand \"" + text + "\"",
            [this, text] {
                if (TmkTreeViewNode* n = Find(text))
                    n->GetExpanded() ? n->Collapse(false) : n->Expand(true);
            });
        add("Select children", [this, text] {
            TmkTreeViewNode* n = Find(text);
            for (Integer i = 0; n != nullptr && i < n->GetCount(); ++i)
                FTree->GetItems()->SelectNode(n->GetItem(i), stSet);
        });
        add("-", [] {});
        add("Delete \"" + text + "\"", [this, text] {
            if (TmkTreeViewNode* n = Find(text))
                n->Delete();
        });
    }

    TmkTreeViewNode* Find(const String& Text) {
        return FTree->GetItems()->Find(TFindOptions{mkfoText}, Text, nullptr);
    }

    void LoadTree() {
        const QString file = QFileDialog::getOpenFileName(this, "Load tree", QString(),
                                                          "Tree files (*.mkt *.txt);;All (*)");
        if (file.isEmpty())
            return;
        try {
            FTree->LoadFromFile(file.toStdString());
            Log("Loaded " + file.toStdString());
        } catch (const std::exception& e) {
            QMessageBox::warning(this, "Load tree", e.what());
        }
    }

    void SaveTree() {
        QString filter;
        const QString file = QFileDialog::getSaveFileName(
            this, "Save tree", "tree.mkt", "Binary tree (*.mkt);;Indented text (*.txt)", &filter);
        if (file.isEmpty())
            return;
        try {
            FTree->SaveToFile(file.toStdString(), !file.endsWith(".txt"));
            Log("Saved " + file.toStdString());
        } catch (const std::exception& e) {
            QMessageBox::warning(this, "Save tree", e.what());
        }
    }

    // The tree's printed width: its size on a 96 dpi screen, at most an A4 page less margins.
    Integer PrintWidthMm() {
        const long width = std::lround(FTree->GetCanvasWidth() * 25.4 / 96.0);
        return static_cast<Integer>(std::clamp(width, 1L, static_cast<long>(PrintMaxWidthMm)));
    }

    void PrintTree() {
        qtbackend::QtPrinterBackend* backend = qtbackend::InstallPrinter();
        Printer()->SetFileName("tree.pdf");
        if (!backend->ExecPrintDialog(Printer(), this))
            return;
        try {
            FTree->Print(PrintMarginMm, PrintMarginMm, PrintWidthMm(), "mkTreeView demo");
            Log("Printed the tree");
        } catch (const std::exception& e) {
            QMessageBox::warning(this, "Print", e.what());
        }
    }

    void ExportPicture() {
        QString filter;
        const QString file = QFileDialog::getSaveFileName(
            this, "Export picture", "tree.png", "PNG picture (*.png);;PDF page (*.pdf)", &filter);
        if (file.isEmpty())
            return;
        try {
            if (file.endsWith(".pdf", Qt::CaseInsensitive)) {
                qtbackend::InstallPrinter();
                const std::vector<String> printers = Printer()->GetPrinters();
                Printer()->SetPrinterIndex(static_cast<Integer>(
                    std::find(printers.begin(), printers.end(), qtbackend::PdfPrinterName) -
                    printers.begin()));
                Printer()->SetFileName(file.toStdString());
                FTree->Print(PrintMarginMm, PrintMarginMm, PrintWidthMm(), "mkTreeView demo");
            } else {
                TBitmap picture;
                picture.SetSize(FTree->GetCanvasWidth(), FTree->GetCanvasHeight());
                FTree->DrawTree(picture.GetCanvas());
                if (!kernel::BitmapImage(picture.GetHandle()).save(file, "PNG"))
                    throw std::runtime_error("cannot write " + file.toStdString());
            }
            Log("Exported " + file.toStdString());
        } catch (const std::exception& e) {
            QMessageBox::warning(this, "Export picture", e.what());
        }
    }

    // The sample tree fills the host but for a small second tree on its right, which takes drops.
    // Sizes are the kernel's, the screen's own pixels, so the second tree's width grows with the
    // screen's resolution.
    void LayOutTrees(int Width, int Height) {
        const int side = std::min(kernel::ScaleToScreen(DropTreeWidth), Width / 3);
        FTree->SetBounds(0, 0, Width - side, Height);
        if (FDropTree != nullptr)
            FDropTree->SetBounds(Width - side, 0, side, Height);
    }

    // Nodes are dragged within the sample tree (moved; copied with Ctrl held) and into the
    // second tree (copied); every label can be edited, and number, date and time buttons keep
    // their texts in the locale's form.
    // The node a drag from a tree carries: the first selected node, else the caret node.
    static TmkTreeViewNode* DraggedNode(TmkTreeView* Source) {
        if (Source == nullptr)
            return nullptr;
        TmkTreeViewNode* node = Source->GetItems()->GetFirstSelected();
        return node != nullptr ? node : Source->GetSelection();
    }

    void WatchDragAndEdit() {
        TTreeOptions options = FTree->GetOptions();
        FTree->SetOptions(options.Include(moVerifyData).Include(moAutoScroll));
        for (TmkTreeView* tree : {FTree, FDropTree}) {
            tree->SetDragMode(dmAutomatic);
            tree->OnDragOver = [tree](TObject*, TObject* Source, Integer X, Integer Y, TDragState,
                                      bool& Accept) {
                auto* source = dynamic_cast<TmkTreeView*>(Source);
                TmkTreeViewNode* dragged = DraggedNode(source);
                TmkTreeViewNode* target = tree->GetNodeAt(X, Y);
                // A node does not go into itself or below itself.
                Accept =
                    dragged != nullptr && (source != tree || target == nullptr ||
                                           (target != dragged && !target->HasAsParent(dragged)));
            };
            tree->OnDragDrop = [this, tree](TObject*, TObject* Source, Integer X, Integer Y) {
                auto* source = dynamic_cast<TmkTreeView*>(Source);
                TmkTreeViewNode* dragged = DraggedNode(source);
                if (dragged == nullptr)
                    return;
                TmkTreeViewNode* target = tree->GetNodeAt(X, Y);
                const bool copy = source != tree || GetKeyState(VK_CONTROL) < 0;
                if (copy) {
                    tree->GetItems()->AddChild(target, dragged->GetText());
                    if (target != nullptr)
                        target->Expand(false);
                    Log("Copied " + Name(dragged) + " to " + Name(target));
                } else {
                    dragged->MoveTo(target, target != nullptr ? naAddChild : naAdd);
                    Log("Moved " + Name(dragged) + " to " + Name(target));
                }
                tree->SetDropTarget(nullptr);
            };
            tree->OnEdited = [this](TObject*, TmkTreeViewNode* Node, String& S) {
                Log("OnEdited " + Name(Node) + " typed \"" + S + "\"");
            };
        }
    }

    qtbackend::KernelHostWidget* FHost = nullptr;
    TmkTreeView* FTree = nullptr;
    const bool FEchoEvents;
    TmkTreeView* FDropTree = nullptr;
    QPlainTextEdit* FLog = nullptr;
    QStringList FPendingLog;
    QLabel* FHelpLabel = nullptr;
    std::vector<QCheckBox*> FSwitches;
    std::unique_ptr<TPopupMenu> FPopup = std::make_unique<TPopupMenu>(nullptr);
    std::unique_ptr<TPopupMenu> FKeyboardPopup = std::make_unique<TPopupMenu>(nullptr);
};

} // namespace

int main(int argc, char** argv) {
    if (const auto status = AnswerHelpOrVersion(argc, argv, Program, std::cout, std::cerr))
        return *status;
    Options options;
    if (const std::string error = ParseOptions(argc, argv, options); !error.empty())
        return ReportUsageError(Program, error, std::cerr);
    if (options.Offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qtbackend::Install(app);
    // The trees take the look of the desktop's style, as the widgets beside them do.
    Application->SetVisualStyles(true);
    qtbackend::QtDialogDisplay dialogs; // the items editor's font, colour and file dialogs

    auto* window = new DemoWindow(options.PrintGeometry);
    window->show();
    if (options.Offscreen) {
        QCoreApplication::processEvents();
        kernel::PumpMessages();
        QCoreApplication::processEvents();
        const QString path = QString::fromStdString(options.Screenshot);
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "mktree-demo: cannot write the screenshot %s\n",
                         options.Screenshot.c_str());
            delete window;
            return 1;
        }
        std::printf("mktree-demo: rendered offscreen; screenshot written to %s\n",
                    QFileInfo(path).absoluteFilePath().toLocal8Bit().constData());
        delete window;
        return 0;
    }
    if (options.PrintGeometry) {
        // Once the window is on the screen and laid out.
        QTimer::singleShot(500, window, [window] { window->PrintGeometry(); });
    }
    const int result = app.exec();
    delete window;
    return result;
}
