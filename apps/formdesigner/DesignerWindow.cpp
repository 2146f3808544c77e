/*
 * The designer's main window owns the form being edited and ties together the component palette,
 * the design surface and the object inspector. Events from the surface arrive through callbacks
 * set in the constructor; edits made here end in Modified, which checks the selection and then
 * refreshes title, surface and inspector. A new or opened form comes in through ReplaceRoot, which
 * moves the views to it before the old one is destroyed. Component editors, and factories started
 * by a drop, run inside Guarded, so their exceptions end in a message box. New, open and close
 * first go through ConfirmDiscard, which may save or call the step off.
 */
#include "DesignerWindow.h"

#include "DesignSurface.h"
#include "HelpFile.h"
#include "HelpViewer.h"
#include "IdeSettings.h"
#include "ObjectInspector.h"

#include <designide/DesignRegistry.h>

#include <qtbackend/PaletteIcon.h>
#include <vcl/Dialogs.h>
#include <vcl/Form.h>
#include <vcl/PropInfo.h>

#include <base/SysUtils.h>

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>

namespace formdesigner {

namespace {

constexpr int FormWidth = 480;
constexpr int FormHeight = 360;
constexpr int PaletteIconSize = 24;
constexpr int InspectorWidth = 320;
constexpr char RootName[] = "Form1";
// Name of the dynamic property that holds a button's TClassInfo pointer and marks it as a palette
// button.
constexpr char ClassProperty[] = "paletteClass";
constexpr char UnknownError[] = "The operation failed with an error of unknown kind.";

QString Q(const String& s) {
    return QString::fromStdString(s);
}

// A file that cannot be opened or has fewer than four bytes counts as text. The buffer has no
// terminating zero, so the string is built with an explicit length.
bool IsBinaryFormFile(const String& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    char signature[4] = {};
    return in.read(signature, sizeof signature) && std::string(signature, 4) == "TPF0";
}

// Lists the component's own class first and then its ancestors. The list is empty when no class
// info is found.
std::vector<String> ClassChain(TComponent* Component) {
    std::vector<String> names;
    for (const TClassInfo* info = FindClassInfo(Component); info != nullptr; info = info->Parent())
        names.push_back(info->Name());
    return names;
}

} // namespace

std::vector<String> PaletteLines() {
    std::vector<String> lines;
    for (const TPaletteEntry& entry : designide::PaletteEntries())
        lines.push_back(entry.Page + ": " + entry.ComponentClass->Name());
    return lines;
}

DesignerWindow::DesignerWindow(std::vector<TPackageLoadResult> Packages, QWidget* parent)
    : QMainWindow(parent), FPackages(std::move(Packages)) {
    setObjectName("formDesigner");
    FPalette = new QTabWidget();
    FPalette->setObjectName("palette");
    auto* paletteBar = new QToolBar("Palette", this);
    paletteBar->setObjectName("paletteBar");
    paletteBar->setMovable(false);
    paletteBar->addWidget(FPalette);
    addToolBar(Qt::TopToolBarArea, paletteBar);

    FSurface = new DesignSurface();
    auto* scroll = new QScrollArea(this);
    // The scroll area takes ownership of the surface and leaves it at the fixed size set in
    // SyncToRoot.
    scroll->setWidget(FSurface);
    scroll->setBackgroundRole(QPalette::Dark);
    setCentralWidget(scroll);

    FInspector = new ObjectInspector(this);
    auto* dock = new QDockWidget("Object Inspector", this);
    dock->setObjectName("inspectorDock");
    dock->setWidget(FInspector);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setMinimumWidth(InspectorWidth);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    FSurface->OnDrop = [this](QPoint point) -> TComponent* {
        const TClassInfo* chosen = FPaletteClass;
        if (chosen == nullptr)
            return nullptr;
        // Cleared before the drop is tried, so one choice gives at most one component and a failed
        // drop does not repeat on the next click. The class was copied to a local above because
        // this call resets the member.
        ChoosePaletteClass(nullptr);
        TComponent* dropped = nullptr;
        // If this fails, dropped stays null and the surface treats the press as a normal click.
        Guarded([&] { dropped = DropComponent(chosen, point); });
        return dropped;
    };
    FSurface->OnSelectionChanged = [this](TComponent* c) { SelectionChanged(c); };
    FSurface->OnChanged = [this] { Modified(); };
    FSurface->OnDoubleClick = [this](TComponent* c) { RunEditor(c); };
    FSurface->OnContextMenu = [this](TComponent* c, QPoint at) {
        std::unique_ptr<QMenu> menu;
        Guarded([&] { menu = BuildVerbMenu(c, this); });
        if (menu != nullptr && !menu->isEmpty())
            menu->exec(at);
        // Deletion waits for the event loop, so the menu is not destroyed while one of its actions
        // may still be in delivery. The actions' hold on the component editor ends with it.
        if (menu != nullptr)
            menu.release()->deleteLater();
    };
    FSurface->OnDeleteKey = [this] { DeleteSelection(); };
    FSurface->OnHelpKey = [this] { ShowHelp(); };

    BuildMenus();
    BuildPalette();
    // Needs the inspector and the surface with its callbacks in place. There is no form yet, so
    // ConfirmDiscard passes without a question.
    NewForm();
}

// FRoot is destroyed as a member, before the QWidget base deletes the child widgets. Both views
// must let go of the form first, or they would hold a dangling pointer in between.
DesignerWindow::~DesignerWindow() {
    FInspector->SetComponent(nullptr);
    FSurface->SetRoot(nullptr);
}

void DesignerWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&New", QKeySequence::New, this, [this] { NewForm(); });
    file->addAction("&Open...", QKeySequence::Open, this, [this] { OpenForm(); });
    file->addAction("&Save", QKeySequence::Save, this, [this] { SaveForm(); });
    file->addAction("Save &As...", QKeySequence::SaveAs, this, [this] { SaveFormAs(); });
    file->addSeparator();
    file->addAction("E&xit", QKeySequence::Quit, this, [this] { close(); });
    QMenu* edit = menuBar()->addMenu("&Edit");
    // Has no shortcut: the overlay handles the Delete key while it has the focus, so the key keeps
    // its usual meaning in a text field elsewhere. F1 below is a shortcut for the whole window.
    edit->addAction("&Delete", this, [this] { DeleteSelection(); });
    QMenu* help = menuBar()->addMenu("&Help");
    auto* f1 = help->addAction("&Help on the selection", this, [this] { ShowHelp(); });
    f1->setShortcut(Qt::Key_F1);
}

// Makes a tab the first time a page name turns up, so tabs follow the order of registration and
// the entries of one page need not be adjacent.
void DesignerWindow::BuildPalette() {
    std::vector<std::pair<String, QToolBar*>> pages;
    for (const TPaletteEntry& entry : designide::PaletteEntries()) {
        QToolBar* page = nullptr;
        for (auto& [name, bar] : pages)
            if (name == entry.Page)
                page = bar;
        if (page == nullptr) {
            page = new QToolBar();
            page->setIconSize(QSize(PaletteIconSize, PaletteIconSize));
            FPalette->addTab(page, Q(entry.Page));
            pages.emplace_back(entry.Page, page);
        }
        const TClassInfo* info = entry.ComponentClass;
        auto* button = new QToolButton(page);
        const QIcon icon = qtbackend::PaletteIcon(info->Name());
        if (icon.isNull())
            button->setText(Q(info->Name()));
        else
            button->setIcon(icon);
        button->setToolTip(Q(info->Name()));
        button->setCheckable(true);
        // PaletteButton finds the button by this name.
        button->setObjectName(Q(info->Name()));
        // QVariant carries a plain void pointer, hence the const_cast; ChoosePaletteClass only
        // compares the pointer.
        button->setProperty(ClassProperty,
                            QVariant::fromValue<void*>(const_cast<TClassInfo*>(info)));
        // The clicked signal comes from the user only, not from setChecked, so ChoosePaletteClass
        // can set the buttons without calling itself again. A second click on a chosen button
        // sends false and clears the choice.
        connect(button, &QToolButton::clicked, this,
                [this, info](bool on) { ChoosePaletteClass(on ? info : nullptr); });
        page->addWidget(button);
    }
    if (pages.empty())
        FPalette->addTab(new QWidget(), "(no packages)");
}

// Null when the palette has no button for the class.
QToolButton* DesignerWindow::PaletteButton(const String& ClassName) const {
    return FPalette->findChild<QToolButton*>(Q(ClassName));
}

// Keeps at most one class chosen by setting every palette button's check mark from the pointer;
// null clears them all.
void DesignerWindow::ChoosePaletteClass(const TClassInfo* ComponentClass) {
    FPaletteClass = ComponentClass;
    for (QToolButton* button : FPalette->findChildren<QToolButton*>())
        if (button->property(ClassProperty).isValid())
            button->setChecked(button->property(ClassProperty).value<void*>() == ComponentClass);
}

// Gathers the failures into one message, a line for each, and shows nothing when all packages
// loaded.
void DesignerWindow::ReportPackageFailures() {
    String text;
    for (const TPackageLoadResult& result : FPackages)
        if (!result.Loaded)
            text += (text.empty() ? "" : "\n") + PackageFailureLine(result);
    if (!text.empty())
        MessageDlg(text, mtError, TMsgDlgButtons{mbOK});
}

void DesignerWindow::Modified() {
    // Must come first: the repaint of the handles and the inspector's refresh below both use the
    // selection.
    KeepSelectionAlive();
    FModified = true;
    UpdateTitle();
    FSurface->SyncToRoot();
    FInspector->Refresh();
}

// An editor may free the component it edits. The selection then goes back to the form before
// anything shows it again; the pointer is only compared, never followed, until it is known to be
// one of the form's components.
void DesignerWindow::KeepSelectionAlive() {
    TComponent* selected = FSurface->GetSelection();
    if (selected == nullptr || FRoot == nullptr || selected == FRoot.get())
        return;
    for (Integer i = 0; i < FRoot->GetComponentCount(); ++i)
        if (FRoot->GetComponent(i) == selected)
            return;
    // Also moves the inspector to the form, through OnSelectionChanged.
    FSurface->Select(FRoot.get());
}

TComponent* DesignerWindow::GetRoot() const {
    return FRoot.get();
}

// Returns normally after a failure, so a caller has to tell success from a result it set
// beforehand, as OnDrop does with its null pointer.
template <class F> void DesignerWindow::Guarded(F Action) {
    try {
        Action();
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, TMsgDlgButtons{mbOK});
    } catch (...) {
        // Whatever a package throws must not end the designer from inside a Qt event.
        MessageDlg(UnknownError, mtError, TMsgDlgButtons{mbOK});
    }
}

// Takes ownership of Root. The old form lives on in a local until the inspector and surface have
// let go of it, and only then is it destroyed.
void DesignerWindow::ReplaceRoot(TCustomForm* Root, const String& FileName,
                                 TFormEncoding Encoding) {
    std::unique_ptr<TCustomForm> old = std::move(FRoot);
    FRoot.reset(Root);
    FInspector->SetComponent(nullptr);
    FSurface->SetRoot(Root);
    old.reset();
    FFileName = FileName;
    FEncoding = Encoding;
    FModified = false;
    UpdateTitle();
    // Needed because SetRoot selects the form without calling OnSelectionChanged.
    FInspector->SetComponent(Root);
}

bool DesignerWindow::NewForm() {
    if (!ConfirmDiscard())
        return false;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetDesigning(true);
    form->SetName(RootName);
    form->SetCaption(RootName);
    // With Left and Top at zero the surface needs no offset for the host.
    form->SetBounds(0, 0, FormWidth, FormHeight);
    ReplaceRoot(form.release(), String(), TFormEncoding::Text);
    return true;
}

// The question about unsaved changes comes before the file dialog. If the user answers No and then
// cancels the dialog, the current form stays and still counts as modified.
bool DesignerWindow::OpenForm() {
    if (!ConfirmDiscard())
        return false;
    TOpenDialog dialog(nullptr);
    dialog.SetFilter(FormFilter);
    dialog.SetDefaultExt("dfm");
    dialog.SetOptions(dialog.GetOptions().Include(ofFileMustExist));
    if (!dialog.Execute())
        return false;
    return OpenFormFile(dialog.GetFileName());
}

// Reads into a fresh form, so a file that fails halfway leaves the current one untouched and the
// partly read form is freed. Does not ask about unsaved changes; OpenForm does that beforehand.
bool DesignerWindow::OpenFormFile(const String& FileName) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetDesigning(true);
    try {
        ReadComponentFromFile(FileName, form.get());
    } catch (const std::exception& e) {
        MessageDlg(String("Cannot open ") + FileName + ": " + e.what(), mtError,
                   TMsgDlgButtons{mbOK});
        return false;
    }
    // Remembered so that Save writes the file back in the encoding it was read in.
    const TFormEncoding encoding =
        IsBinaryFormFile(FileName) ? TFormEncoding::Binary : TFormEncoding::Text;
    ReplaceRoot(form.release(), FileName, encoding);
    return true;
}

bool DesignerWindow::SaveForm() {
    if (FFileName.empty())
        return SaveFormAs();
    return SaveFormFile(FFileName, FEncoding);
}

bool DesignerWindow::SaveFormAs() {
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(FormFilter);
    // The filter index carries the encoding: 2 stands for binary, and when it is read back below
    // any other value means text.
    dialog.SetFilterIndex(FEncoding == TFormEncoding::Binary ? 2 : 1);
    dialog.SetDefaultExt("dfm");
    dialog.SetFileName(FFileName);
    dialog.SetOptions(dialog.GetOptions().Include(ofOverwritePrompt));
    if (!dialog.Execute())
        return false;
    return SaveFormFile(dialog.GetFileName(),
                        dialog.GetFilterIndex() == 2 ? TFormEncoding::Binary : TFormEncoding::Text);
}

// Name, encoding and modified flag change only after the write has succeeded. After a failure the
// form still counts as modified and under its old name, and the false result stops a close or an
// open that was waiting for the save.
bool DesignerWindow::SaveFormFile(const String& FileName, TFormEncoding Encoding) {
    try {
        WriteComponentToFile(FRoot.get(), FileName, Encoding);
    } catch (const std::exception& e) {
        MessageDlg(String("Cannot save ") + FileName + ": " + e.what(), mtError,
                   TMsgDlgButtons{mbOK});
        return false;
    }
    FFileName = FileName;
    FEncoding = Encoding;
    FModified = false;
    UpdateTitle();
    return true;
}

// True means the caller may drop the current form. Yes gives the result of the save, so a
// cancelled file dialog or a failed write also keeps the form; No gives true, and any other answer
// cancels.
bool DesignerWindow::ConfirmDiscard() {
    if (!FModified || FRoot == nullptr)
        return true;
    const String name = FFileName.empty() ? String(FRoot->GetName())
                                          : std::filesystem::path(FFileName).filename().string();
    switch (MessageDlg("Save changes to " + name + "?", mtConfirmation,
                       TMsgDlgButtons{mbYes, mbNo, mbCancel})) {
    case mrYes:
        return SaveForm();
    case mrNo:
        return true;
    default:
        return false;
    }
}

void DesignerWindow::UpdateTitle() {
    const String name = FFileName.empty() ? String("Untitled")
                                          : std::filesystem::path(FFileName).filename().string();
    setWindowTitle(Q(String(DesignerTitle) + " - " + name + (FModified ? "*" : "")));
}

// Drops the leading T and takes the lowest free number: for TButton with Button1 and Button3 on
// the form, the result is Button2. A class name of one letter is kept whole.
String DesignerWindow::UniqueName(const TClassInfo* ComponentClass) const {
    String base = ComponentClass->Name();
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't'))
        base.erase(0, 1);
    for (int n = 1;; ++n) {
        const String name = base + IntToStr(n);
        if (FRoot->FindComponent(name) == nullptr)
            return name;
    }
}

// Throws when the class has no factory or there is no form, so a caller inside a Qt event must
// wrap it in Guarded. On success the form owns the new component.
TComponent* DesignerWindow::DropComponent(const TClassInfo* ComponentClass, QPoint Point) {
    const TComponentFactory* factory = ComponentClass->Factory();
    if (factory == nullptr || FRoot == nullptr)
        throw EComponentError("Cannot create a " + ComponentClass->Name());
    TComponent* component = (*factory)(FRoot.get());
    try {
        component->SetName(UniqueName(ComponentClass));
        if (auto* control = dynamic_cast<TControl*>(component)) {
            // The parent is the form itself, even when the point lies over a container, so the
            // point can serve as Left and Top unchanged. The size stays as the factory made it.
            control->SetParent(FRoot.get());
            control->SetBounds(Point.x(), Point.y(), control->GetWidth(), control->GetHeight());
        }
    } catch (...) {
        // Without this, a component that failed to get its name or place would stay behind on the
        // form.
        delete component;
        throw;
    }
    FSurface->Select(component);
    Modified();
    return component;
}

void DesignerWindow::SelectionChanged(TComponent* Component) {
    FInspector->SetComponent(Component);
}

void DesignerWindow::DeleteSelection() {
    TComponent* selected = FSurface->GetSelection();
    if (selected == nullptr || selected == FRoot.get())
        return;
    // Comes before the delete so that the surface and the inspector no longer point to the
    // component when it goes. The form itself cannot be deleted this way.
    FSurface->Select(FRoot.get());
    delete selected;
    Modified();
}

void DesignerWindow::RunEditor(TComponent* Component) {
    Guarded([&] { designide::GetComponentEditor(Component, this)->Edit(); });
    // Stands outside the guarded call, so it runs even when the editor threw after freeing the
    // component.
    KeepSelectionAlive();
}

// A null component gives an empty menu, which the context menu callback does not show. Asking the
// editor for its verbs may throw, so the callback builds the menu inside Guarded.
std::unique_ptr<QMenu> DesignerWindow::BuildVerbMenu(TComponent* Component, QWidget* Parent) {
    auto menu = std::make_unique<QMenu>(Parent);
    menu->setObjectName("verbMenu");
    if (Component == nullptr)
        return menu;
    std::shared_ptr<TComponentEditor> editor = designide::GetComponentEditor(Component, this);
    for (int i = 0; i < editor->GetVerbCount(); ++i)
        menu->addAction(Q(editor->GetVerb(i)), this, [this, editor, i] {
            Guarded([&] { editor->ExecuteVerb(i); });
            KeepSelectionAlive();
        });
    return menu;
}

void DesignerWindow::ShowHelp() {
    TComponent* selected = FSurface->GetSelection();
    if (selected == nullptr)
        return;
    Guarded([&] {
        const std::vector<String> keywords = ClassChain(selected);
        THelpHit hit;
        if (!FindHelp(keywords, ReadRootDir(), hit)) {
            // Names the component's own class, the first in the chain, or "this" when the chain is
            // empty.
            MessageDlg("No help is installed for " +
                           (keywords.empty() ? String("this") : keywords[0]),
                       mtInformation, TMsgDlgButtons{mbOK});
            return;
        }
        // Made on first use and kept for later calls; as its parent, this window deletes it.
        if (FHelp == nullptr)
            FHelp = new HelpViewer(this);
        FHelp->ShowHit(hit);
        FHelp->show();
        FHelp->raise();
    });
}

// The Exit action and the window's close button both end here. Ignoring the event keeps the window
// open after a cancel or a failed save.
void DesignerWindow::closeEvent(QCloseEvent* event) {
    if (ConfirmDiscard())
        event->accept();
    else
        event->ignore();
}

} // namespace formdesigner
