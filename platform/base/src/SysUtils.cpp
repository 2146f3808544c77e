/*
 * Turns text into integers and back, and trims, case-maps, compares, searches and splits strings,
 * with a few file checks at the end. The text-to-number functions share one range-checked parser
 * and differ in how they report a fault: false, an exception or a fallback. Comparison comes in
 * two families. One works on single bytes and folds only ASCII letters; the other decodes the text
 * to code points and orders it by the tables in UnicodeCase. Replacement also works on decoded
 * characters but copies its output from the original bytes.
 */
#include <base/SysUtils.h>

#include <base/CodePage.h>
#include <base/Machine.h>

#include "UnicodeCase.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int HexBase = 16;
constexpr int DecimalBase = 10;
constexpr unsigned char LastBlank = ' ';

// The cast keeps bytes from 0x80 up from turning negative where char is signed, which would make
// them count as blanks. Control characters such as tab, line feed and NUL do count.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= LastBlank;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whatever is no digit yields HexBase, which fails the caller's digit >= base test in either base.
// A letter in a decimal text fails it too, since 'a' gives 10.
int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return HexBase;
}

// Parses into a magnitude with overflow checks against limit; returns false on any fault.
bool ParseInteger(const String& s, Int64 min, Int64 max, Int64& value) {
    // Only leading spaces are skipped; a leading tab or a trailing space makes the text invalid.
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int base = DecimalBase;
    // The base prefix comes after the sign, so "-$10" is -16.
    if (i < s.size() && s[i] == '$') {
        base = HexBase;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = HexBase;
        i += 2;
    }
    // Catches empty text, and text that ends after its spaces, sign or prefix, such as "-" or
    // "0x".
    if (i == s.size())
        return false;
    // The negative side reaches one further than the positive one. Subtracting in unsigned
    // arithmetic gives the magnitude of min without the overflow that -min would have. Hexadecimal
    // text gets the same limits, so "$FFFFFFFFFFFFFFFF" is rejected for Int64 rather than read as
    // -1.
    const std::uint64_t limit =
        negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(min)
                 : static_cast<std::uint64_t>(max);
    std::uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int digit = DigitValue(s[i]);
        if (digit >= base)
            return false;
        // This is magnitude * base + digit > limit rearranged so that nothing can overflow. With
        // limit 127 and magnitude 12, digit 7 gives 120 / 10 = 12 and passes, while digit 8 gives
        // 119 / 10 = 11 and fails. The limit must be at least 15, or subtracting a digit could
        // wrap.
        if (magnitude > (limit - static_cast<std::uint64_t>(digit)) / static_cast<unsigned>(base))
            return false;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    // Negating while still unsigned lets the magnitude 2^63 become the lowest Int64. The caller's
    // value is written only here, so a failed parse leaves it alone.
    value = negative ? static_cast<Int64>(0 - magnitude) : static_cast<Int64>(magnitude);
    return true;
}

// The key by which AnsiCompareStr and AnsiCompareText order a text first.
std::u32string SortKey(const std::u32string& codes) {
    // The key can grow longer than codes, because a ligature or sharp s adds two letters. Its
    // positions therefore do not line up with those of the text.
    std::u32string key;
    key.reserve(codes.size());
    for (char32_t c : codes)
        kernel::unicode::AppendSortKey(c, key);
    return key;
}

// Maps one code to one code, so index i means the same character here as in the source;
// CompareAnsiSortKeys depends on that.
std::u32string FoldedCodes(std::u32string codes) {
    for (char32_t& c : codes)
        c = kernel::unicode::ToLower(c);
    return codes;
}

template <typename T> Integer Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// Holds all that a comparison needs, so a caller that compares one text many times can keep its
// key and decode the text once.
TAnsiSortKey AnsiSortKey(const String& s) {
    TAnsiSortKey key;
    key.Codes = AnsiToUtf32(s);
    key.Base = SortKey(key.Codes);
    key.Folded = FoldedCodes(key.Codes);
    return key;
}

// Compares by base letters, then by the letters themselves ignoring case, then (unless
// IgnoreCase) by case with lower case first.
Integer CompareAnsiSortKeys(const TAnsiSortKey& a, const TAnsiSortKey& b, bool IgnoreCase) {
    // Sharp s has the base "ss", so a word spelled with it ties here with its "ss" spelling. The
    // next step separates them: 0xDF is greater than 's', so the "ss" spelling comes first.
    if (const Integer byBase = Sign(a.Base, b.Base))
        return byBase;
    if (const Integer byLetter = Sign(a.Folded, b.Folded))
        return byLetter;
    // From here on the folded texts are equal, hence both Codes have the same length and the loop
    // can index b by the size of a. For "a" against "A" the first code equals its folded form, so
    // the result is -1.
    if (IgnoreCase)
        return 0;
    // Equal letters differ only in case here; the one with a lower-case letter first sorts first.
    for (std::size_t i = 0; i < a.Codes.size(); ++i)
        if (a.Codes[i] != b.Codes[i])
            return a.Codes[i] == a.Folded[i] ? -1 : 1;
    return 0;
}

namespace {

Integer AnsiCompare(const String& s1, const String& s2, bool ignoreCase) {
    return CompareAnsiSortKeys(AnsiSortKey(s1), AnsiSortKey(s2), ignoreCase);
}

// Bytes are compared as unsigned, which puts those from 0x80 up after ASCII. When one text is a
// prefix of the other the lengths decide: "ab" against "abcd" gives -2. Callers should rely only
// on the sign.
Integer ByteCompare(const String& s1, const String& s2, char (*fold)(char)) {
    const std::size_t n = std::min(s1.size(), s2.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int a = static_cast<unsigned char>(fold(s1[i]));
        const int b = static_cast<unsigned char>(fold(s2[i]));
        if (a != b)
            return a - b;
    }
    return static_cast<Integer>(s1.size()) - static_cast<Integer>(s2.size());
}

// The fold that changes nothing, for the case-sensitive use of ByteCompare.
char Same(char c) {
    return c;
}

// One character of a text for searching: where it starts, and what it is compared as.
struct TCharToken {
    std::size_t Offset;
    char32_t Code;
};

// Bytes that form no character compare only with the same byte; this marks them apart from
// every code point.
constexpr char32_t InvalidByteMark = 0x80000000;

// Searching tokens instead of bytes keeps a match from starting or ending inside a multi-byte
// character. Folding goes to upper case, which brings both lower-case sigmas to the same capital.
std::vector<TCharToken> Tokens(const String& s, bool ignoreCase) {
    std::vector<TCharToken> tokens;
    tokens.reserve(s.size());
    ForEachAnsiChar(s, [&](std::string_view bytes, char32_t code, bool valid) {
        // Pointer distance works only because the views passed in point into s itself.
        const std::size_t offset = static_cast<std::size_t>(bytes.data() - s.data());
        if (!valid)
            code = InvalidByteMark | static_cast<unsigned char>(bytes[0]);
        else if (ignoreCase)
            code = kernel::unicode::ToUpper(code);
        tokens.push_back({offset, code});
    });
    return tokens;
}

// The end iterator has no token to read, so it stands for the end of the text.
std::size_t ByteOffset(const String& s, const std::vector<TCharToken>& tokens,
                       std::vector<TCharToken>::const_iterator at) {
    return at == tokens.end() ? s.size() : at->Offset;
}

bool IsDelimiter(char c) {
    return c == PathDelim;
}

std::size_t LastDelimiter(const String& s) {
    return s.rfind(PathDelim);
}

} // namespace

String IntToStr(Int64 value) {
    return std::to_string(value);
}

String IntToHexBits(std::uint64_t bits, Integer digits) {
    return Format("%.*x", digits, bits);
}

bool TryStrToInt(const String& s, Integer& value) {
    Int64 wide = 0;
    if (!ParseInteger(s, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(),
                      wide))
        return false;
    // The parser was given the Integer range, so this narrowing loses nothing.
    value = static_cast<Integer>(wide);
    return true;
}

bool TryStrToInt64(const String& s, Int64& value) {
    return ParseInteger(s, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max(),
                        value);
}

Integer StrToInt(const String& s) {
    Integer value = 0;
    if (!TryStrToInt(s, value))
        throw EConvertError(Format(SInvalidInteger, s));
    return value;
}

Int64 StrToInt64(const String& s) {
    Int64 value = 0;
    if (!TryStrToInt64(s, value))
        throw EConvertError(Format(SInvalidInteger, s));
    return value;
}

// The fallback also covers numbers that are out of range, not just malformed text.
Integer StrToIntDef(const String& s, Integer fallback) {
    Integer value = 0;
    return TryStrToInt(s, value) ? value : fallback;
}

Int64 StrToInt64Def(const String& s, Int64 fallback) {
    Int64 value = 0;
    return TryStrToInt64(s, value) ? value : fallback;
}

String Trim(const String& s) {
    return TrimLeft(TrimRight(s));
}

String TrimLeft(const String& s) {
    const auto first = std::find_if_not(s.begin(), s.end(), IsBlank);
    return String(first, s.end());
}

// The base of the reverse iterator lies just past the last non-blank character. For all-blank text
// it is the beginning, which gives an empty string.
String TrimRight(const String& s) {
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlank);
    return String(s.begin(), last.base());
}

String UpperCase(const String& s) {
    String out(s);
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
    return out;
}

String LowerCase(const String& s) {
    String out(s);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

Integer CompareStr(const String& s1, const String& s2) {
    return ByteCompare(s1, s2, Same);
}
// Written out rather than through ByteCompare: sorting by text spends its time here, and most
// bytes it meets are equal without folding.
Integer CompareText(const String& s1, const String& s2) {
    const std::size_t n = std::min(s1.size(), s2.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (s1[i] == s2[i])
            continue;
        // Folding up rather than down decides where the characters between 'Z' and 'a' sort: '_'
        // (0x5F) comes after 'B' (0x42), though it would come before 'b' (0x62).
        const int a = static_cast<unsigned char>(AsciiUpper(s1[i]));
        const int b = static_cast<unsigned char>(AsciiUpper(s2[i]));
        if (a != b)
            return a - b;
    }
    return static_cast<Integer>(s1.size()) - static_cast<Integer>(s2.size());
}
bool SameText(const String& s1, const String& s2) {
    return CompareText(s1, s2) == 0;
}

Integer AnsiCompareStr(const String& s1, const String& s2) {
    return AnsiCompare(s1, s2, false);
}
Integer AnsiCompareText(const String& s1, const String& s2) {
    return AnsiCompare(s1, s2, true);
}
// Ignores case but not diacritics, since a zero result needs the folded letters to match as well
// as the base letters.
bool AnsiSameText(const String& s1, const String& s2) {
    return AnsiCompareText(s1, s2) == 0;
}
bool AnsiSameStr(const String& s1, const String& s2) {
    return s1 == s2;
}

String AdjustLineBreaks(const String& s, TTextLineBreakStyle style) {
    const char* const lineBreak = style == tlbsCRLF ? "\r\n" : "\n";
    String out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += lineBreak;
        // The other character of a pair belongs to the same break.
        const char other = c == '\r' ? '\n' : '\r';
        // Both "\r\n" and "\n\r" count as one break, while "\n\n" stays two because the second
        // character is the same as the first.
        if (i + 1 < s.size() && s[i + 1] == other)
            ++i;
    }
    return out;
}

String StringReplace(const String& s, const String& oldPattern, const String& newPattern,
                     TReplaceFlags flags) {
    // std::search finds an empty pattern at once without moving on, so replacing all would never
    // end.
    if (oldPattern.empty())
        return s;
    const bool ignoreCase = flags.Contains(rfIgnoreCase);
    const std::vector<TCharToken> text = Tokens(s, ignoreCase);
    const std::vector<TCharToken> pattern = Tokens(oldPattern, ignoreCase);
    const auto sameCode = [](const TCharToken& a, const TCharToken& b) { return a.Code == b.Code; };
    String out;
    auto from = text.begin();
    while (true) {
        const auto found = std::search(from, text.end(), pattern.begin(), pattern.end(), sameCode);
        if (found == text.end())
            break;
        // The text between matches is taken from s, not from the tokens, so it keeps its case even
        // when the search ignores case.
        out.append(s, ByteOffset(s, text, from),
                   ByteOffset(s, text, found) - ByteOffset(s, text, from));
        out += newPattern;
        // The search resumes after the match in the original text, so replacements are not
        // searched again and matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba".
        from = found + static_cast<std::ptrdiff_t>(pattern.size());
        if (!flags.Contains(rfReplaceAll))
            break;
    }
    out.append(s, ByteOffset(s, text, from), String::npos);
    return out;
}

// Doubles each quote inside the text, so it's becomes 'it''s'.
String QuotedStr(const String& s) {
    String out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'')
            out += c;
    }
    return out + "'";
}

// An empty path becomes the delimiter alone.
String IncludeTrailingPathDelimiter(const String& path) {
    return !path.empty() && IsDelimiter(path.back()) ? path : path + PathDelim;
}

// Removes one delimiter at most; a path that is only the delimiter becomes empty.
String ExcludeTrailingPathDelimiter(const String& path) {
    return !path.empty() && IsDelimiter(path.back()) ? path.substr(0, path.size() - 1) : path;
}

String ExtractFileName(const String& fileName) {
    const std::size_t delimiter = LastDelimiter(fileName);
    return delimiter == String::npos ? fileName : fileName.substr(delimiter + 1);
}

// Keeps the delimiter, so this result followed by that of ExtractFileName is the original name,
// with or without a directory part.
String ExtractFilePath(const String& fileName) {
    const std::size_t delimiter = LastDelimiter(fileName);
    return delimiter == String::npos ? String() : fileName.substr(0, delimiter + 1);
}

String ExtractFileExt(const String& fileName) {
    const std::size_t dot = fileName.rfind('.');
    const std::size_t delimiter = LastDelimiter(fileName);
    // A dot before the last delimiter belongs to a directory name. The result includes the dot:
    // "a.tar.gz" gives ".gz", and ".profile" counts as all extension.
    if (dot == String::npos || (delimiter != String::npos && dot < delimiter))
        return String();
    return fileName.substr(dot);
}

// The extension must bring its own dot. An empty one strips the old extension, and a name without
// one simply gets the new one appended.
String ChangeFileExt(const String& fileName, const String& extension) {
    const String ext = ExtractFileExt(fileName);
    return fileName.substr(0, fileName.size() - ext.size()) + extension;
}

bool FileExists(const String& fileName) {
    struct stat info {};
    const String path = DosPathToUnix(fileName);
    // Anything that is not a directory counts as a file, devices and pipes included. A failed stat
    // gives false whatever the reason, so a path that may not be searched looks the same as a
    // missing one.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const String& directory) {
    struct stat info {};
    const String path = DosPathToUnix(directory);
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

String SysErrorMessage(int errorCode) {
    char buffer[256];
    // strerror_r in its GNU form returns the text, which need not be in buffer.
    return String(strerror_r(errorCode, buffer, sizeof buffer));
}
