#include "MkTreeTool.h"

#include <mkTreeView/NodeInfo.h>
#include <mkTreeView/mkTreeView.h>

#include <base/MemoryStream.h>
#include <vcl/Form.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace mktree {
namespace {

constexpr char Usage[] = "usage: mktree info FILE\n"
                         "       mktree dump FILE\n"
                         "       mktree convert IN OUT [--text | --binary]\n"
                         "       mktree --help\n";

constexpr char Help[] =
    "mktree reads and writes tree files of the tree-view component: the binary format (.mkt)\n"
    "and indented text (one line per node, one tab per level). Either format is recognised\n"
    "on reading, by the binary format's magic.\n"
    "\n"
    "  info FILE     the format, the number of nodes, the depth and the top level's check type\n"
    "  dump FILE     one line per node in pre-order: the level as leading tabs, the quoted\n"
    "                text, then key=value attributes (check_type, check_state, enabled,\n"
    "                expanded, selected, image, selected_image, state_image, overlay, data,\n"
    "                var_type, var_name, var_value, parent_color, color, parent_font and, for a\n"
    "                node with its own font, font_name, font_height, font_pitch, font_style,\n"
    "                font_color); strings are quoted with C escapes\n"
    "  convert IN OUT [--text | --binary]\n"
    "                reads IN in either format and writes OUT in the chosen one; by default\n"
    "                binary when OUT ends in .mkt, text otherwise. OUT is replaced atomically.\n"
    "\n"
    "Exit status: 0 success, 1 a file cannot be read or written or is malformed (one line on\n"
    "standard error names it), 2 a usage error.\n";

// A tree control needs a window; the tool's lives in a form that is never shown, on the
// headless window kernel, so no screen is needed.
class Session {
public:
    Session() : FForm(std::make_unique<TForm>(nullptr)) {
        FTree = new TCustommkTreeView(FForm.get());
        FTree->SetParent(FForm.get());
        FTree->HandleNeeded();
    }
    TCustommkTreeView* Tree() const { return FTree; }

private:
    std::unique_ptr<TForm> FForm;
    TCustommkTreeView* FTree;
};

bool IsBinary(TMemoryStream& Content) {
    const auto* bytes = static_cast<const Byte*>(Content.Memory());
    return Content.GetSize() >= static_cast<Int64>(sizeof mkTreeFileMagic) &&
           std::equal(std::begin(mkTreeFileMagic), std::end(mkTreeFileMagic), bytes);
}

// Output that could not be written is a failure, not a success with nothing to show: the output
// is flushed and its state checked before the tool says it is done.
int Finish(std::ostream& Out, std::ostream& Err) {
    errno = 0;
    Out.flush();
    if (Out)
        return 0;
    const int error = errno;
    Err << "mktree: cannot write to standard output" << (error != 0 ? ": " : "")
        << (error != 0 ? std::strerror(error) : "") << '\n';
    return 1;
}

std::string Quote(const std::string& S) {
    std::string out = "\"";
    for (const unsigned char c : S) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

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

std::string Hex(Integer Value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(Value));
    return buf;
}

void DumpNode(std::ostream& Out, TmkTreeViewNode* Node, Integer Level) {
    Out << std::string(static_cast<std::size_t>(Level), '\t') << Quote(Node->GetText())
        << " check_type=" << Name(Node->GetCheckType())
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
    for (TmkTreeViewNode* child : Node->GetChildList())
        DumpNode(Out, child, Level + 1);
}

Integer Depth(const TmkTreeViewNode* Node) {
    Integer deepest = 0;
    for (const TmkTreeViewNode* child : Node->GetChildList())
        deepest = std::max(deepest, Depth(child));
    return deepest + 1;
}

bool EndsWith(const std::string& S, const std::string& Suffix) {
    return S.size() >= Suffix.size() &&
           S.compare(S.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

int UsageError(std::ostream& Err, const std::string& Message) {
    Err << "mktree: " << Message << '\n' << Usage;
    return 2;
}

} // namespace

int Run(int argc, const char* const* argv, std::ostream& Out, std::ostream& Err) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty())
        return UsageError(Err, "no command");
    const std::string command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        Out << Usage << '\n' << Help;
        return Finish(Out, Err);
    }
    std::string current;
    try {
        if (command == "info" || command == "dump") {
            if (args.size() != 2)
                return UsageError(Err, command + " takes one file");
            current = args[1];
            Session session;
            // Read once: a pipe or a device gives its data only once.
            TMemoryStream content;
            content.LoadFromFile(current);
            const bool binary = IsBinary(content);
            session.Tree()->LoadFromStream(&content);
            TmkTreeViewNodes* items = session.Tree()->GetItems();
            if (command == "info") {
                const Integer depth = Depth(items->GetRoot()) - 1;
                Out << "format: " << (binary ? "binary" : "text") << '\n'
                    << "nodes: " << items->GetCount() << '\n'
                    << "depth: " << depth << '\n'
                    << "root_check_type: " << Name(items->GetCheckType()) << '\n';
            } else {
                for (TmkTreeViewNode* node : items->GetRoot()->GetChildList())
                    DumpNode(Out, node, 0);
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
        return UsageError(Err, "unknown command " + command);
    } catch (const std::exception& e) {
        Err << "mktree: " << current << ": " << e.what() << '\n';
        return 1;
    }
}

} // namespace mktree
