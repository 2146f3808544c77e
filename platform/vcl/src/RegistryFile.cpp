#include <vcl/RegistryFile.h>

#include <base/CodePage.h>
#include <base/Exceptions.h>
#include <base/Format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char Signature[] = "WINE REGISTRY Version 2";
constexpr char Architecture[] = "#arch=win64";
// The reader stops after four digits, and the writer pads to four, so a hexadecimal digit that
// follows as plain text stays apart: "\x00e9a" is U+00E9 and then "a".
constexpr int MaxHexEscapeDigits = 4;
constexpr int MaxOctalEscapeDigits = 3;
constexpr char32_t FirstHighSurrogate = 0xD800;
constexpr char32_t FirstLowSurrogate = 0xDC00;
constexpr char32_t LastLowSurrogate = 0xDFFF;
constexpr char32_t FirstSupplementary = 0x10000;
constexpr int SurrogateBits = 10;
constexpr char32_t LastAsciiPrintable = 0x7E;

// Folds A to Z only and does not depend on the locale. Names that differ in the case of a
// non-ASCII letter therefore remain different names.
String Lower(const String& s) {
    String result = s;
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Empty pieces are dropped, so leading, trailing and doubled backslashes have no effect:
// "\Software\\Classes\" gives "Software" and "Classes". An empty path gives an empty list.
std::vector<String> SplitKeyPath(const String& path) {
    std::vector<String> names;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('\\', begin);
        if (end == String::npos)
            end = path.size();
        if (end > begin)
            names.push_back(path.substr(begin, end - begin));
        // After the last piece this is size() + 1, which ends the loop.
        begin = end + 1;
    }
    return names;
}

// ---- Reading ----

constexpr char32_t LastSingleByte = 0xFF;

// Whether a byte stands for no character of the code page (0x81 in Windows-1252, for one).
bool IsUndefinedByte(char32_t code) {
    bool undefined = false;
    ForEachAnsiChar(String(1, static_cast<char>(code)),
                    [&undefined](std::string_view, char32_t, bool valid) { undefined = !valid; });
    return undefined;
}

// The text in the code page. The writer escapes a byte that is no character of the code page as
// the code of the same number (\x0081), as Windows turns such a byte into a character; such a code
// that the code page lacks becomes that byte again, so that every byte of a text comes back.
String TextToAnsi(const std::u32string& text) {
    String out;
    out.reserve(text.size());
    std::size_t plain = 0; // the start of the characters not yet converted
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t code = text[i];
        if (code < 0x80 || code > LastSingleByte || !IsUndefinedByte(code) ||
            Utf32ToAnsi(std::u32string(1, code)) != "?")
            continue;
        out += Utf32ToAnsi(text.substr(plain, i - plain));
        out += static_cast<char>(code);
        plain = i + 1;
    }
    return out + Utf32ToAnsi(text.substr(plain));
}

class TParser {
public:
    TParser(const String& text, TRegKeyNode& root, const String& fileName)
        : FText(text), FRoot(root), FFileName(fileName) {}

    void Run();

private:
    [[noreturn]] void Fail(const char* what) const {
        throw ERegistryException(Format("The registry file \"%s\" is damaged at line %d: %s",
                                        FFileName, FLineNumber, what));
    }
    // The next line without its line end and the carriage returns before it; FRaw gets the line
    // as the file holds it, line end included.
    bool NextLine(String& line);
    void KeyLine(const String& line);
    void ValueLine(String line);
    // Reads a quoted string starting at pos (just after the opening quote, or after "[" with
    // `end` ']'), decoding escapes; pos ends after the closing character.
    String Unescape(const String& line, std::size_t& pos, char end) const;
    char32_t EscapeCode(const String& line, std::size_t& pos) const;
    // Gives the lines kept since the last key or value to the key being read (or, before the
    // first key, to the lines at the top of the file).
    void KeepPending();

    const String& FText;
    TRegKeyNode& FRoot;
    const String& FFileName;
    std::size_t FPos = 0;
    int FLineNumber = 0;
    TRegKeyNode* FKey = nullptr;
    String FRaw;
    String FPending;         // lines that are not keys or values, kept for where they stood
    std::size_t FOrder = 0;  // the number of keys met so far
    bool FValueSeen = false; // since the last key's line
};

bool TParser::NextLine(String& line) {
    if (FPos >= FText.size())
        return false;
    std::size_t end = FText.find('\n', FPos);
    if (end == String::npos)
        end = FText.size();
    line.assign(FText, FPos, end - FPos);
    FRaw = line + "\n";
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    FPos = end + 1;
    ++FLineNumber;
    return true;
}

void TParser::KeepPending() {
    if (FKey == nullptr)
        FRoot.SetFileText(FRoot.FileText() + FPending);
    else
        FKey->SetTrailer(FKey->Trailer() + FPending);
    FPending.clear();
}

void TParser::Run() {
    String line;
    if (!NextLine(line))
        throw ERegistryException(Format("The registry file \"%s\" is empty", FFileName));
    if (line.compare(0, sizeof Signature - 1, Signature) != 0)
        Fail("it does not start with \"WINE REGISTRY Version 2\"");
    FPending = FRaw;
    while (NextLine(line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == String::npos || line[first] == ';' || line[first] == '#') {
            // Options that follow a key's line at once belong to the key, before its values, so
            // that values added later come after them as in the files Wine writes.
            if (FKey != nullptr && !FValueSeen && FPending.empty() && first != String::npos &&
                line[first] == '#')
                FKey->SetOptions(FKey->Options() + FRaw);
            else
                FPending += FRaw;
            continue;
        }
        line.erase(0, first);
        if (line[0] == '[') {
            KeepPending();
            KeyLine(line);
        } else if (line[0] == '"' || line[0] == '@') {
            ValueLine(line);
        } else {
            Fail("a line is neither a key nor a value");
        }
    }
    KeepPending();
}

void TParser::KeyLine(const String& line) {
    std::size_t pos = 1;
    const String path = Unescape(line, pos, ']');
    const std::vector<String> names = SplitKeyPath(path);
    if (names.empty())
        Fail("a key has no name");
    if (names.size() > static_cast<std::size_t>(MaxRegistryKeyDepth))
        Fail("a key lies too deep");
    TRegKeyNode* key = &FRoot;
    for (const String& name : names) {
        key = key->AddSubKey(name);
        if (key->FileOrder() == TRegKeyNode::NotInFile)
            key->SetFileOrder(FOrder++);
    }
    // The time of the last change; anything unreadable counts as no time.
    errno = 0;
    const long long seconds = std::strtoll(line.c_str() + pos, nullptr, 10);
    key->SetModified(errno == 0 ? seconds : 0);
    key->SetFileText(FRaw);
    key->SetInFile();
    FKey = key;
    FValueSeen = false;
}

void TParser::ValueLine(String line) {
    if (FKey == nullptr)
        Fail("a value stands before the first key");
    TRegValue value;
    value.FileText = FRaw;
    std::size_t pos = 1;
    if (line[0] == '"')
        value.Name = Unescape(line, pos, '"');
    if (pos >= line.size() || line[pos] != '=')
        Fail("a value name is not followed by \"=\"");
    ++pos;
    if (pos < line.size() && line[pos] == '"') {
        ++pos;
        value.Data = Unescape(line, pos, '"');
        value.Type = REG_SZ;
        if (line.find_first_not_of(" \t", pos) != String::npos)
            Fail("a string is followed by other text");
    } else {
        // Binary data may go on over lines that end with a backslash.
        String data = line.substr(pos);
        String more;
        while (!data.empty() && data.back() == '\\') {
            data.pop_back();
            if (!NextLine(more))
                break;
            value.FileText += FRaw;
            // An empty line ends the continued data, however many backslashes stood before it:
            // that is the line the writer puts after data that ended continued, so the next
            // key or value is never taken for more of it.
            if (more.find_first_not_of(" \t\r") == String::npos)
                break;
            data += more.substr(more.find_first_not_of(" \t"));
        }
        // The data keeps no trailing backslash that would join the next line once the file is
        // written again, and no trailing carriage return that reading drops with the line end.
        while (!data.empty() && (data.back() == '\\' || data.back() == '\r'))
            data.pop_back();
        if (data.compare(0, 6, "dword:") == 0)
            value.Type = REG_DWORD;
        else if (data.compare(0, 4, "hex:") == 0)
            value.Type = REG_BINARY;
        else if (data.compare(0, 4, "hex(") == 0 || data.compare(0, 4, "str(") == 0) {
            char* end = nullptr;
            const unsigned long type = std::strtoul(data.c_str() + 4, &end, 16);
            if (end == data.c_str() + 4)
                Fail("a value has an unreadable type");
            value.Type = static_cast<Cardinal>(type);
        } else {
            Fail("a value has data of no known kind");
        }
        value.Data = data;
        value.Raw = true;
    }
    value.Before = std::move(FPending);
    FPending.clear();
    FKey->SetValue(std::move(value));
    FValueSeen = true;
}

// Expects pos on the character after the backslash and inside the line; leaves it after the
// escape.
char32_t TParser::EscapeCode(const String& line, std::size_t& pos) const {
    const char c = line[pos++];
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'e':
        return 0x1B;
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case 'x': {
        char32_t code = 0;
        int digits = 0;
        while (digits < MaxHexEscapeDigits && pos < line.size() &&
               std::isxdigit(static_cast<unsigned char>(line[pos]))) {
            const char d = line[pos++];
            // Setting bit 0x20 turns a capital letter into a small one: "B" becomes "b", which
            // gives 11.
            code = code * 16 + static_cast<char32_t>(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
            ++digits;
        }
        if (digits == 0)
            Fail("\"\\x\" without hexadecimal digits");
        return code;
    }
    default:
        if (c >= '0' && c <= '7') {
            char32_t code = static_cast<char32_t>(c - '0');
            // The first digit is already in code, so counting starts at 1. "\101" gives 1, then 8,
            // then 65, the letter A.
            for (int digits = 1; digits < MaxOctalEscapeDigits && pos < line.size() &&
                                 line[pos] >= '0' && line[pos] <= '7';
                 ++digits)
                code = code * 8 + static_cast<char32_t>(line[pos++] - '0');
            return code;
        }
        return static_cast<unsigned char>(c);
    }
}

String TParser::Unescape(const String& line, std::size_t& pos, char end) const {
    std::u32string text;
    while (true) {
        if (pos >= line.size())
            Fail(end == ']' ? "a key name is not closed by \"]\""
                            : "a string is not closed by a quote");
        const char c = line[pos++];
        if (c == end)
            break;
        if (c != '\\') {
            // Plain characters are ASCII in the file; other bytes are taken as the code page's.
            if (static_cast<unsigned char>(c) < 0x80)
                text += static_cast<char32_t>(c);
            else
                text += AnsiToUtf32(String(1, c));
            continue;
        }
        if (pos >= line.size())
            Fail("a line ends inside an escape");
        char32_t code = EscapeCode(line, pos);
        // A pair of UTF-16 escapes stands for one character beyond the first 65536.
        if (code >= FirstHighSurrogate && code < FirstLowSurrogate && pos + 1 < line.size() &&
            line[pos] == '\\' && line[pos + 1] == 'x') {
            std::size_t next = pos + 1;
            const char32_t low = EscapeCode(line, next);
            if (low >= FirstLowSurrogate && low <= LastLowSurrogate) {
                code = FirstSupplementary + ((code - FirstHighSurrogate) << SurrogateBits) +
                       (low - FirstLowSurrogate);
                pos = next;
            }
        }
        text += code;
    }
    return TextToAnsi(text);
}

// ---- Writing ----

void AppendHexEscape(String& out, char32_t code) {
    char buffer[16];
    // Gives exactly four digits only up to 0xFFFF; Escape splits larger codes into two surrogates
    // first.
    std::snprintf(buffer, sizeof buffer, "\\x%04x", static_cast<unsigned>(code));
    out += buffer;
}

String Escape(const String& s, bool keyName) {
    String out;
    ForEachAnsiChar(s, [&out, keyName](std::string_view bytes, char32_t code, bool valid) {
        // Without a valid character the code is not used; the first byte is written by its own
        // number, 0x81 as "\x0081".
        if (!valid) {
            AppendHexEscape(out, static_cast<unsigned char>(bytes.front()));
        } else if (code == '\\' || code == '"') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code == '\n') {
            out += "\\n";
        } else if (code == '\r') {
            out += "\\r";
        } else if (code == '\t') {
            out += "\\t";
        } else if (code < ' ' || code > LastAsciiPrintable ||
                   (keyName && (code == ']' || code == '['))) {
            if (code >= FirstSupplementary) {
                // The reverse of the sum in Unescape: 0x1F600 leaves the offset 0xF600, whose
                // upper bits 0x3D give d83d and whose lower ten bits 0x200 give de00.
                const char32_t offset = code - FirstSupplementary;
                AppendHexEscape(out, FirstHighSurrogate + (offset >> SurrogateBits));
                AppendHexEscape(out, FirstLowSurrogate + (offset & ((1u << SurrogateBits) - 1)));
            } else {
                // Brackets in key names come this way too, because a bare "]" would end the
                // section name when the file is read.
                AppendHexEscape(out, code);
            }
        } else {
            out += static_cast<char>(code);
        }
    });
    return out;
}

// Whether a kept text ends inside continued data: its last line ends with a backslash, as when
// the file ended there. Whatever follows it once written again would join it.
bool EndsContinued(const String& text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    return end > 0 && text[end - 1] == '\\' && text.find('\n', end) == text.size() - 1;
}

void AppendKept(String& out, const String& text) {
    out += text;
    if (!text.empty() && text.back() != '\n')
        out += '\n';
}

// The keys below key in the order of the file, then those made since by name.
std::vector<const TRegKeyNode*> InFileOrder(const TRegKeyNode& key) {
    std::vector<const TRegKeyNode*> keys = key.SubKeys();
    std::stable_sort(keys.begin(), keys.end(), [](const TRegKeyNode* a, const TRegKeyNode* b) {
        return a->FileOrder() < b->FileOrder();
    });
    return keys;
}

void FormatKey(const TRegKeyNode& key, const String& path, String& out) {
    // Keys with values, keys without subkeys (whose existence nothing else shows) and keys the
    // file had a section for get a section of their own; the others exist through their subkeys.
    if (!path.empty() && (!key.Values().empty() || !key.HasSubKeys() || key.InFile())) {
        if (!key.FileText().empty()) {
            AppendKept(out, key.FileText());
        } else {
            if (out.size() < 2 || out.compare(out.size() - 2, 2, "\n\n") != 0)
                out += "\n";
            out += "[" + Escape(path, true) + "] " + std::to_string(key.GetModified()) + "\n";
        }
        AppendKept(out, key.Options());
        for (const TRegValue& value : key.Values()) {
            AppendKept(out, value.Before);
            if (!value.FileText.empty()) {
                AppendKept(out, value.FileText);
                // An empty line ends the continued data where reading ended it.
                if (value.Raw && EndsContinued(value.FileText))
                    out += '\n';
                continue;
            }
            out += value.Name.empty() ? String("@") : "\"" + Escape(value.Name, false) + "\"";
            out +=
                !value.Raw ? "=\"" + Escape(value.Data, false) + "\"\n" : "=" + value.Data + "\n";
        }
        AppendKept(out, key.Trailer());
    }
    for (const TRegKeyNode* sub : InFileOrder(key))
        FormatKey(*sub, path.empty() ? sub->Name() : path + "\\" + sub->Name(), out);
}

} // namespace

TRegKeyNode* TRegKeyNode::FindSubKey(const String& name) const {
    const auto it = FSubKeys.find(Lower(name));
    return it == FSubKeys.end() ? nullptr : it->second.get();
}

// The lookup makes an empty slot for a new name, which is then filled. An existing key is returned
// as it is, with its first spelling.
TRegKeyNode* TRegKeyNode::AddSubKey(const String& name) {
    auto& slot = FSubKeys[Lower(name)];
    if (!slot)
        slot = std::make_unique<TRegKeyNode>(name);
    return slot.get();
}

// The node owns its subkeys, so the whole branch below the name is destroyed and pointers into it
// become invalid.
bool TRegKeyNode::DeleteSubKey(const String& name) {
    return FSubKeys.erase(Lower(name)) > 0;
}

std::vector<const TRegKeyNode*> TRegKeyNode::SubKeys() const {
    std::vector<const TRegKeyNode*> keys;
    keys.reserve(FSubKeys.size());
    for (const auto& [lower, key] : FSubKeys)
        keys.push_back(key.get());
    return keys;
}

// The result points into FValues and must not be kept across SetValue or DeleteValue.
const TRegValue* TRegKeyNode::FindValue(const String& name) const {
    const auto it = FValueIndex.find(Lower(name));
    return it == FValueIndex.end() ? nullptr : &FValues[it->second];
}

void TRegKeyNode::SetValue(TRegValue value) {
    const String lower = Lower(value.Name);
    if (const auto it = FValueIndex.find(lower); it != FValueIndex.end()) {
        TRegValue& slot = FValues[it->second];
        value.Name = slot.Name;
        // The lines that stood before the value stay where they were.
        value.Before = slot.Before + value.Before;
        slot = std::move(value);
        return;
    }
    FValueIndex.emplace(lower, FValues.size());
    FValues.push_back(std::move(value));
}

bool TRegKeyNode::DeleteValue(const String& name) {
    const auto it = FValueIndex.find(Lower(name));
    if (it == FValueIndex.end())
        return false;
    const std::size_t position = it->second;
    // The lines that stood before the value stay in place, before the next one.
    String before = std::move(FValues[position].Before);
    if (position + 1 < FValues.size())
        FValues[position + 1].Before = before + FValues[position + 1].Before;
    else
        FTrailer = before + FTrailer;
    FValues.erase(FValues.begin() + static_cast<std::ptrdiff_t>(position));
    FValueIndex.erase(it);
    for (auto& [lower, index] : FValueIndex)
        if (index > position)
            --index;
    return true;
}

// An empty path gives this key itself; a missing step gives null, and nothing is created.
TRegKeyNode* TRegKeyNode::FindPath(const String& path) {
    TRegKeyNode* key = this;
    for (const String& name : SplitKeyPath(path)) {
        key = key->FindSubKey(name);
        if (key == nullptr)
            return nullptr;
    }
    return key;
}

// Returns null, without making a key, when the path has too many names. The depth is counted from
// this key, not from the root.
TRegKeyNode* TRegKeyNode::AddPath(const String& path) {
    const std::vector<String> names = SplitKeyPath(path);
    if (names.size() > static_cast<std::size_t>(MaxRegistryKeyDepth))
        return nullptr;
    TRegKeyNode* key = this;
    for (const String& name : names)
        key = key->AddSubKey(name);
    return key;
}

// Adds to what root already holds. If parsing throws, the keys and values read up to then stay in
// root.
void ParseRegistryText(const String& text, TRegKeyNode& root, const String& fileName) {
    TParser(text, root, fileName).Run();
}

String FormatRegistryText(const TRegKeyNode& root, const String& relativeTo) {
    String out;
    if (!root.FileText().empty())
        AppendKept(out, root.FileText());
    else
        out = String(Signature) + "\n;; All keys relative to " + Escape(relativeTo, false) +
              "\n\n" + Architecture + "\n";
    FormatKey(root, String(), out);
    return out;
}
