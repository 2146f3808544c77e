#include "MkTreeTool.h"

#include <mkTreeView/NodeInfo.h>
#include <mkTreeView/mkTreeView.h>

#include <qtbackend/QtPrinterBackend.h>

#include <base/AtomicFile.h>
#include <base/BufferedStreams.h>
#include <base/CodePage.h>
#include <base/CommandLine.h>
#include <comctl/TreeView.h>
#include <gfx/Bitmap.h>
#include <gfx/QtInterop.h>
#include <vcl/Application.h>
#include <vcl/Form.h>
#include <vcl/Printers.h>

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mktree {
namespace {

// Each command with its arguments and what it does; the program's usage and help are made of
// these, and each command answers --help with its own.
struct CommandText {
    const char* Name;
    const char* Synopsis;
    const char* Description;
    // The options the command takes, and the one among them that is followed by a value.
    std::vector<std::string> Options = {};
    std::string ValueOption = {};
};

const CommandText Commands[] = {
    {"info", "info FILE",
     "                the format, the number of nodes, the depth and the top level's check type\n"},
    {"dump", "dump FILE",
     "                one line per node in pre-order: the level as leading tabs, the quoted\n"
     "                text, then key=value attributes (check_type, check_state, enabled,\n"
     "                expanded, selected, image, selected_image, state_image, overlay, data,\n"
     "                var_type, var_name, var_value, parent_color, color, parent_font and, for a\n"
     "                node with its own font, font_name, font_height, font_pitch, font_style,\n"
     "                font_color). Strings are quoted: characters of the locale's encoding as\n"
     "                they are, C escapes (\\\" \\\\ \\t \\n \\r and \\xHH, always two digits)\n"
     "                for quotes, backslashes, control characters and each byte that forms no\n"
     "                character there\n"},
    {"convert",
     "convert IN OUT [--text | --binary]",
     "                reads IN in either format and writes OUT in the chosen one; by default\n"
     "                binary when OUT ends in .mkt, text otherwise. OUT is replaced atomically.\n",
     {"--text", "--binary"}},
    {"render",
     "render FILE OUT.png|OUT.pdf [--expand-all] [--width PX]",
     "                draws the tree as the tree control shows it (fonts, colours, check marks,\n"
     "                expansion as stored, or every node expanded with --expand-all) in a control\n"
     "                PX pixels wide (16 to 8192, default 400). A .png holds the whole tree's\n"
     "                picture; a .pdf is one A4 page with that picture printed 10 mm from the\n"
     "                top-left corner, at the size it has on a 96 dpi screen (at most the page's\n"
     "                width less the margins), cut off at the page's foot. OUT is replaced.\n",
     {"--expand-all", "--width"},
     "--width"},
};

constexpr char ProgramName[] = "mktree";
constexpr char UsageStart[] = "usage: mktree ";
constexpr char UsageIndent[] = "       mktree ";
constexpr char ProgramOptions[] = "--help | --version";

constexpr char Introduction[] =
    "mktree reads and writes tree files of the tree-view component: the binary format (.mkt)\n"
    "and indented text (one line per node, one tab per level). Either format is recognised\n"
    "on reading, by the binary format's magic. Every command answers --help; --machine DIR\n"
    "chooses the machine folder, as for every program of the product.\n";

constexpr char ExitStatus[] =
    "Exit status: 0 success, 1 a file cannot be read or written or is malformed (one line on\n"
    "standard error names it), 2 a usage error.\n";

TProgramText ProgramText() {
    TProgramText text{ProgramName, {}, String(Introduction) + "\n"};
    for (const CommandText& command : Commands) {
        text.Usage +=
            (text.Usage.empty() ? UsageStart : UsageIndent) + String(command.Synopsis) + "\n";
        text.Help += "  " + String(command.Synopsis) + "\n" + command.Description;
    }
    text.Usage += UsageIndent + String(ProgramOptions) + "\n";
    text.Help += "\n" + String(ExitStatus);
    return text;
}

const CommandText* FindCommand(const std::string& Name) {
    const auto found =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [&](const CommandText& command) { return Name == command.Name; });
    return found != std::end(Commands) ? found : nullptr;
}

// The first option among a command's arguments that the command does not take, or nothing.
std::string UnknownOption(const CommandText& Command, const std::vector<std::string>& Args) {
    for (std::size_t i = 1; i < Args.size(); ++i) {
        if (!IsOptionArgument(Args[i]))
            continue;
        if (std::find(Command.Options.begin(), Command.Options.end(), Args[i]) ==
            Command.Options.end())
            return Args[i];
        if (Args[i] == Command.ValueOption)
            ++i;
    }
    return {};
}

TProgramText CommandProgramText(const CommandText& Command) {
    return {ProgramName, UsageStart + String(Command.Synopsis) + "\n",
            String(Command.Description) + "\n" + ExitStatus};
}

constexpr Integer DefaultRenderWidth = 400;
// Wide enough for a check mark and a short text, narrow enough never to need a huge bitmap.
constexpr Integer MinRenderWidth = 16;
constexpr Integer MaxRenderWidth = 8192;
// Room around the tree on the form that hosts it.
constexpr Integer FormSlack = 32;
// Where render puts the picture on a PDF page, and the size one screen pixel has there.
constexpr Integer PdfMarginMm = 10;
constexpr Integer PdfPageWidthMm = 210;
constexpr double ScreenDpi = 96.0;
constexpr double MillimetresPerInch = 25.4;
// The tabs dump writes at once for a line's level.
constexpr Integer IndentBlock = 4096;

// A tree control needs a window; the tool's lives in a form that is never shown, on the
// headless window kernel, so no screen is needed.
class Session {
public:
    // The form owns the tree, so FTree is a plain pointer that lives as long as FForm. The parent
    // is set before the handle is asked for, because a child control's window is created inside
    // its parent's window.
    Session() : FForm(std::make_unique<TForm>(nullptr)) {
        FTree = new TCustommkTreeView(FForm.get());
        FTree->SetParent(FForm.get());
        FTree->HandleNeeded();
    }
    TCustommkTreeView* Tree() const { return FTree; }
    // A window paints only while it shows; on the headless kernel showing the form puts
    // nothing on a screen.
    void Show(Integer Width) {
        // The form is a square a little larger than the tree is wide: a width of 400 gives 432 by
        // 432.
        FForm->SetBounds(0, 0, Width + FormSlack, Width + FormSlack);
        FForm->Show();
    }

private:
    std::unique_ptr<TForm> FForm;
    TCustommkTreeView* FTree;
};

// Whether Stream starts with the binary format's magic; the stream is back at its start after.
bool IsBinary(TStream* Stream) {
    Byte magic[sizeof mkTreeFileMagic] = {};
    const Integer got = Stream->Read(magic, sizeof magic);
    Stream->SetPosition(0);
    return got == static_cast<Integer>(sizeof magic) &&
           std::equal(std::begin(mkTreeFileMagic), std::end(mkTreeFileMagic), magic);
}

int Finish(std::ostream& Out, std::ostream& Err) {
    return FinishOutput(ProgramName, Out, Err);
}

// The escape of one byte, as a C string writes it.
std::string EscapedByte(unsigned char Byte) {
    switch (Byte) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", Byte);
        return buf;
    }
}

// Control characters: C0, DEL and C1.
bool IsControl(char32_t Code) {
    constexpr char32_t FirstPrintable = 0x20;
    constexpr char32_t Delete = 0x7F;
    constexpr char32_t LastC1 = 0x9F;
    return Code < FirstPrintable || (Code >= Delete && Code <= LastC1);
}

// A text quoted as a C string. Its characters are the code page's, which is the locale's: they
// are printed as they are, so that the dump reads as the tree shows them; quotes, backslashes,
// control characters and bytes that form no character are escaped, so that the bytes can be
// read back from the dump exactly.
std::string Quote(const std::string& S) {
    std::string out = "\"";
    ForEachAnsiChar(S, [&out](std::string_view Bytes, char32_t Code, bool Valid) {
        if (Valid && !IsControl(Code) && Code != '"' && Code != '\\') {
            out += Bytes;
            return;
        }
        for (const char byte : Bytes)
            out += EscapedByte(static_cast<unsigned char>(byte));
    });
    return out + "\"";
}

// The value itself is the index, so the table must keep the order of the enumeration. A value
// above the last name is printed as its number, which keeps an unexpected one visible in the dump.
std::string Name(TCheckType Value) {
    static const char* const names[] = {"mktNone",        "mktCheckBox",   "mktCheckBoxGrayed",
                                        "mktRadioButton", "mktTextButton", "mktNumberButton",
                                        "mktDateButton",  "mktTimeButton"};
    return Value <= mktTimeButton ? names[Value] : std::to_string(Value);
}

std::string Name(TCheckState Value) {
    static const char* const names[] = {"mksUnchecked",     "mksChecked",    "mksGrayed",
                                        "mksCheckedGrayed", "mksTextButton", "mksNumberButton",
                                        "mksDateButton",    "mksTimeButton"};
    return Value <= mksTimeButton ? names[Value] : std::to_string(Value);
}

const char* Bool(bool Value) {
    return Value ? "true" : "false";
}

// The cast to unsigned lets negative values print as their bit pattern: -1 becomes 0xFFFFFFFF. Ten
// characters and the terminator fit the buffer.
std::string Hex(Integer Value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(Value));
    return buf;
}

// Leading tabs come from one block of them, so that a line deep in the tree costs a few writes
// and no buffer of its own size.
void WriteIndent(std::ostream& Out, Integer Level) {
    static const std::string tabs(IndentBlock, '\t');
    for (Integer left = Level; left > 0 && Out; left -= IndentBlock)
        Out.write(tabs.data(), std::min(left, IndentBlock));
}

void DumpLine(std::ostream& Out, TmkTreeViewNode* Node, Integer Level) {
    WriteIndent(Out, Level);
    Out << Quote(Node->GetText()) << " check_type=" << Name(Node->GetCheckType())
        << " check_state=" << Name(Node->GetCheckState()) << " enabled=" << Bool(Node->GetEnabled())
        << " expanded=" << Bool(Node->GetExpanded()) << " selected=" << Bool(Node->GetSelected())
        << " image=" << Node->GetImageIndex() << " selected_image=" << Node->GetSelectedIndex()
        << " state_image=" << Node->GetStateIndex() << " overlay=" << Node->GetOverlayIndex()
        << " data=" << static_cast<Integer>(reinterpret_cast<std::intptr_t>(Node->GetData()))
        << " var_type=" << Node->GetVarType() << " var_name=" << Quote(Node->GetVarName())
        << " var_value=" << Quote(Node->GetVarValue())
        << " parent_color=" << Bool(Node->GetParentColor()) << " color=" << Hex(Node->GetColor())
        << " parent_font=" << Bool(Node->GetParentFont());
    if (!Node->GetParentFont()) {
        TFont* font = Node->GetFont();
        static const char* const pitches[] = {"fpDefault", "fpVariable", "fpFixed"};
        std::string style;
        static const char* const styles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
        for (const TFontStyle item : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
            if (font->GetStyle().Contains(item))
                style += (style.empty() ? "" : ",") + std::string(styles[item]);
        Out << " font_name=" << Quote(font->GetName()) << " font_height=" << font->GetHeight()
            << " font_pitch=" << pitches[font->GetPitch()] << " font_style=[" << style << "]"
            << " font_color=" << Hex(font->GetColor());
    }
    Out << '\n';
}

// Calls Visit(node, level) for every node in pre-order, the top level being level 0, and ends
// the walk when Visit returns false. The walk steps from node to node (GetNext) and follows the
// level as it goes, never on the call stack: the loader takes trees a million levels deep, and
// so must every walk of the tool.
template <typename TVisit> void ForEachNode(TmkTreeViewNodes* Items, TVisit Visit) {
    Integer level = 0;
    for (TmkTreeViewNode* node = Items->GetFirstNode(); node != nullptr;) {
        if (!Visit(node, level))
            return;
        TmkTreeViewNode* next = node->GetNext();
        if (next != nullptr && next->GetParent() == node)
            ++level;
        else if (next != nullptr)
            for (TmkTreeViewNode* up = node->GetParent(); up != next->GetParent();
                 up = up->GetParent())
                --level;
        node = next;
    }
}

// The number of levels: 0 for an empty tree, 1 for a flat list.
Integer Depth(TmkTreeViewNodes* Items) {
    Integer deepest = 0;
    ForEachNode(Items, [&deepest](TmkTreeViewNode*, Integer Level) {
        deepest = std::max(deepest, Level + 1);
        return true;
    });
    return deepest;
}

// The dump ends where the output stops taking it: what follows could not be written either.
void Dump(std::ostream& Out, TmkTreeViewNodes* Items) {
    ForEachNode(Items, [&Out](TmkTreeViewNode* Node, Integer Level) {
        DumpLine(Out, Node, Level);
        return static_cast<bool>(Out);
    });
}

// The length test comes first because the subtraction would wrap around for a string shorter than
// the suffix.
bool EndsWith(const std::string& S, const std::string& Suffix) {
    return S.size() >= Suffix.size() &&
           S.compare(S.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

int UsageError(std::ostream& Err, const std::string& Message) {
    return ReportUsageError(ProgramText(), Message, Err);
}

// Takes its argument by value and changes that copy, leaving the caller's string alone. The
// characters go to tolower as unsigned, since a negative char is not a valid argument for it.
std::string Lower(std::string S) {
    std::transform(S.begin(), S.end(), S.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return S;
}

struct RenderOptions {
    std::string In;
    std::string Out;
    bool Pdf = false;
    bool ExpandAll = false;
    Integer Width = DefaultRenderWidth;
};

// Reads render's arguments; returns an error text for a usage error, or an empty string.
std::string ParseRender(const std::vector<std::string>& Args, RenderOptions& Options) {
    // Args[0] is the command word itself, so two file names make three entries.
    if (Args.size() < 3)
        return "render takes a tree file and an output file";
    Options.In = Args[1];
    Options.Out = Args[2];
    // The lowered copy serves only the test of the ending: Tree.PDF is accepted, while Options.Out
    // keeps the spelling the file is to have.
    const std::string out = Lower(Options.Out);
    Options.Pdf = EndsWith(out, ".pdf");
    if (!Options.Pdf && !EndsWith(out, ".png"))
        return "render writes a .png or a .pdf file, not " + Options.Out;
    for (std::size_t i = 3; i < Args.size(); ++i) {
        if (Args[i] == "--expand-all") {
            Options.ExpandAll = true;
        } else if (Args[i] == "--width" && i + 1 < Args.size()) {
            // Steps over the value so that the loop does not take it for an option. A --width with
            // nothing after it fails the test above and is reported as an unknown option; if the
            // option is repeated, the last one counts.
            const std::string& value = Args[++i];
            char* end = nullptr;
            const long width = std::strtol(value.c_str(), &end, 10);
            // An empty value needs its own test, because strtol then stops at the terminator just
            // as it does after a complete number. In 400px it stops at the p, which is refused. A
            // number too large for long comes back as the type's limit and fails the range test,
            // so the cast below cannot lose anything.
            if (value.empty() || *end != '\0' || width < MinRenderWidth || width > MaxRenderWidth)
                return "--width takes a number of pixels from " + std::to_string(MinRenderWidth) +
                       " to " + std::to_string(MaxRenderWidth) + ", not " + value;
            Options.Width = static_cast<Integer>(width);
        } else {
            return "unknown option " + Args[i];
        }
    }
    return {};
}

// Shapes the control for a picture of the whole tree: marks shown, no border, the width asked
// for and one row high, so that the whole tree lies in its scrollable extent.
void PrepareForPicture(TCustommkTreeView* Tree, const RenderOptions& Options) {
    // Expanding comes before measuring, since the nodes it reveals add to the canvas height.
    if (Options.ExpandAll)
        Tree->FullExpand();
    const auto rowHeight =
        static_cast<Integer>(SendMessage(Tree->GetHandle(), TVM_GETITEMHEIGHT, 0, 0));
    // A control cannot be useful at height 0, so a row height reported as 0 is raised to 1.
    Tree->SetBounds(0, 0, Options.Width, std::max(rowHeight, 1));
    // The control brings its scroll bars up to date once the changes are over.
    Application->ProcessMessages();
    const Integer width = Tree->GetCanvasWidth();
    const Integer height = Tree->GetCanvasHeight();
    // The product is formed in 64 bits because two sides that are each within their limit could
    // still overflow an Integer when multiplied. Checking here stops an oversized tree before a
    // bitmap is made or a print job begun.
    if (width > kernel::MaxBitmapSide || height > kernel::MaxBitmapSide ||
        std::int64_t{width} * height > kernel::MaxBitmapPixels)
        throw Exception("the tree's picture would be " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels, more than one picture can hold");
}

void SavePng(TCustommkTreeView* Tree, const std::string& FileName) {
    TBitmap picture;
    picture.SetSize(Tree->GetCanvasWidth(), Tree->GetCanvasHeight());
    Tree->DrawTree(picture.GetCanvas());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(kernel::BitmapImage(picture.GetHandle())))
        throw Exception("cannot make the picture: " + writer.errorString().toStdString());
    // Saved as every file is, so that a failed write leaves the old file whole and names the
    // file and the system's reason.
    try {
        SaveStreamToFileAtomically(FileName, [&png](TStream* Stream) {
            Stream->WriteBuffer(png.constData(), static_cast<Integer>(png.size()));
        });
    } catch (const Exception& error) {
        throw Exception("cannot write the picture: " + error.Message());
    }
}

// The PDF goes through the tree's Print, as an application's printing does, on the Qt printer
// backend's PDF printer.
void PrintPdf(TCustommkTreeView* Tree, const RenderOptions& Options) {
    // Installed before the printer is asked for its list, in which the PDF printer is looked up by
    // name; the printer is then chosen by its position there.
    qtbackend::InstallPrinter();
    TPrinter* printer = Printer();
    const std::vector<String> printers = printer->GetPrinters();
    const auto pdf = std::find(printers.begin(), printers.end(), qtbackend::PdfPrinterName);
    printer->SetPrinterIndex(static_cast<Integer>(pdf - printers.begin()));
    printer->SetFileName(Options.Out);
    // Only the last part of the path becomes the title: trees/plants.mkt gives plants.mkt.
    const std::string title = std::filesystem::path(Options.In).filename().string();
    if (Tree->GetItems()->GetCount() == 0) {
        // An empty tree prints nothing, but the file asked for is still made: one blank page.
        printer->SetTitle(title);
        printer->BeginDoc();
        printer->EndDoc();
        return;
    }
    const double screenMm = Tree->GetCanvasWidth() * MillimetresPerInch / ScreenDpi;
    // Rounded to whole millimetres and kept between 1 and 190, the page less both margins. A
    // canvas 400 pixels wide prints 106 mm wide; one of 800 pixels would need 212 mm and is
    // reduced to 190.
    const Integer widthMm = std::clamp(static_cast<Integer>(std::lround(screenMm)), 1,
                                       PdfPageWidthMm - 2 * PdfMarginMm);
    Tree->Print(PdfMarginMm, PdfMarginMm, widthMm, title);
}

} // namespace

int Run(int argc, const char* const* argv, std::ostream& Out, std::ostream& Err) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty())
        return UsageError(Err, "no command");
    const std::string command = args[0];
    const CommandText* known = FindCommand(command);
    if (known == nullptr) {
        if (command == "help" || command == "-h") {
            // The same answer as to --help.
            const char* const asHelp[] = {ProgramName, "--help"};
            return *AnswerHelpOrVersion(static_cast<int>(std::size(asHelp)), asHelp, ProgramText(),
                                        Out, Err);
        }
        if (const std::optional<int> status =
                AnswerHelpOrVersion(argc, argv, ProgramText(), Out, Err))
            return *status;
        return UsageError(
            Err, (IsOptionArgument(command) ? "unknown option " : "unknown command ") + command);
    }
    // Each command answers --help with its own usage and help.
    if (const std::optional<int> status =
            AnswerHelpOrVersion(argc - 1, argv + 1, CommandProgramText(*known), Out, Err))
        return *status;
    if (const std::string option = UnknownOption(*known, args); !option.empty())
        return UsageError(Err, "unknown option " + option);
    std::string current;
    try {
        if (command == "info" || command == "dump") {
            if (args.size() != 2)
                return UsageError(Err, command + " takes one file");
            current = args[1];
            Session session;
            // Read once, and only as far as the tree goes: a pipe or a device gives its data
            // only once, and may never end. The format is told by the first bytes.
            TReadAheadFile file(current);
            const bool binary = IsBinary(file.Stream());
            session.Tree()->LoadFromStream(file.Stream());
            TmkTreeViewNodes* items = session.Tree()->GetItems();
            if (command == "info") {
                const Integer depth = Depth(items);
                Out << "format: " << (binary ? "binary" : "text") << '\n'
                    << "nodes: " << items->GetCount() << '\n'
                    << "depth: " << depth << '\n'
                    << "root_check_type: " << Name(items->GetCheckType()) << '\n';
            } else {
                Dump(Out, items);
            }
            return Finish(Out, Err);
        }
        if (command == "convert") {
            if (args.size() < 3 || args.size() > 4)
                return UsageError(Err, "convert takes an input, an output and an optional format");
            bool binary = EndsWith(args[2], ".mkt");
            if (args.size() == 4) {
                if (args[3] == "--binary")
                    binary = true;
                else if (args[3] == "--text")
                    binary = false;
                else
                    return UsageError(Err, "unknown option " + args[3]);
            }
            Session session;
            current = args[1];
            session.Tree()->LoadFromFile(current);
            current = args[2];
            session.Tree()->SaveToFile(current, binary);
            return 0;
        }
        if (command == "render") {
            RenderOptions options;
            const std::string error = ParseRender(args, options);
            if (!error.empty())
                return UsageError(Err, error);
            Session session;
            TTreeOptions treeOptions = session.Tree()->GetOptions();
            session.Tree()->SetOptions(treeOptions.Include(moCheckSupport));
            session.Tree()->SetBorderStyle(bsNone);
            current = options.In;
            session.Tree()->LoadFromFile(current);
            current = options.Out;
            session.Show(options.Width);
            PrepareForPicture(session.Tree(), options);
            if (options.Pdf)
                PrintPdf(session.Tree(), options);
            else
                SavePng(session.Tree(), options.Out);
            return 0;
        }
        return UsageError(Err, "unknown command " + command);
    } catch (const std::exception& e) {
        Err << "mktree: " << current << ": " << e.what() << '\n';
        return 1;
    }
}

} // namespace mktree
