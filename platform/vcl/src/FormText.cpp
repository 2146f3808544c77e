/*
 * Converts a tree of components between the binary form that TReader and TWriter handle and an
 * indented text form. Towards text, TTextFormWriter walks the binary stream recursively and
 * gathers the whole text before any of it is written out. Towards binary, TParser cuts the source
 * into tokens and holds one current token, while TTextFormConverter descends through the grammar
 * and writes each value as it is recognized. Both directions count nesting against the same limit.
 * The converter can also record which text line produced which binary offset, so that a later read
 * error can name a line.
 */
#include "FilerValues.h"

#include <base/Consts.h>
#include <base/Format.h>
#include <base/MemoryStream.h>
#include <base/SysUtils.h>
#include <vcl/Filer.h>
#include <vcl/FormText.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Strings are split into pieces of this many bytes, binary data into lines of this many bytes
// (twice as many hex digits).
constexpr std::size_t StringLineLength = 64;
constexpr std::size_t BinaryBytesPerLine = 32;
constexpr int IndentWidth = 2;
// Sets the high four bits of the byte that precedes an object with flags; the flag mask is
// combined into it.
constexpr Byte FlagPrefix = 0xF0;
constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr char SInvalidFloat[] = "Invalid floating point value %s";

// ---------------------------------------------------------------------------------------------
// Binary to text.

class TTextFormWriter {
public:
    TTextFormWriter(TReader& reader) : FReader(reader) {}

    void ConvertObject(int level);
    const String& Text() const { return FText; }

private:
    void Indent(int level) { FText.append(static_cast<std::size_t>(level * IndentWidth), ' '); }
    void NewLine(int level) {
        FText += '\n';
        Indent(level);
    }
    void ConvertProperty(int level);
    void ConvertValue(int level);
    void WriteString(const String& value, int level);
    void WriteBinary(const String& bytes, int level);
    // Objects, lists and collections share this one count, which bounds the recursion and so the
    // stack. An exception leaves the count raised, which does no harm because it ends the whole
    // conversion.
    void Nest() {
        if (++FDepth > kernel::MaxNestingDepth)
            throw EReadError(kernel::SInvalidImage);
    }

    TReader& FReader;
    String FText;
    int FDepth = 0;
};

// Reads in stream order: prefix, class name, object name, properties up to a list end, then child
// objects up to a second list end. The text puts the object name first, so both names are read
// before either is written: TButton and OK give "object OK: TButton".
void TTextFormWriter::ConvertObject(int level) {
    Nest();
    Indent(level);
    TFilerFlags flags;
    Integer position = 0;
    FReader.ReadPrefix(flags, position);
    FText += flags.Contains(ffInherited) ? "inherited "
             : flags.Contains(ffInline)  ? "inline "
                                         : "object ";
    const String className = FReader.ReadStr();
    const String objectName = FReader.ReadStr();
    if (!objectName.empty())
        FText += objectName + ": ";
    FText += className;
    if (flags.Contains(ffChildPos))
        FText += " [" + std::to_string(position) + "]";
    FText += '\n';
    while (!FReader.EndOfList())
        ConvertProperty(level + 1);
    FReader.ReadListEnd();
    while (!FReader.EndOfList())
        ConvertObject(level + 1);
    FReader.ReadListEnd();
    Indent(level);
    FText += "end\n";
    --FDepth;
}

void TTextFormWriter::ConvertProperty(int level) {
    Indent(level);
    FText += FReader.ReadStr() + " = ";
    ConvertValue(level);
    FText += '\n';
}

// NextValue only looks at the type marker; the Read call chosen by the case consumes it. That is
// why lists, sets and collections call ReadValue before they go on to their contents.
void TTextFormWriter::ConvertValue(int level) {
    const TValueType value = FReader.NextValue();
    switch (value) {
    case vaList:
        Nest();
        FReader.ReadValue();
        FText += '(';
        // Each element gets a line of its own, and the closing bracket follows the last one
        // directly. An empty list gives "()".
        while (!FReader.EndOfList()) {
            NewLine(level + 1);
            ConvertValue(level + 1);
        }
        FReader.ReadListEnd();
        FText += ')';
        --FDepth;
        return;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        FText += std::to_string(FReader.ReadInt64());
        return;
    // All four kinds become a plain decimal number, so the text does not tell which of them was
    // stored.
    case vaExtended:
    case vaSingle:
    case vaCurrency:
    case vaDate: {
        const double number = FReader.ReadFloat();
        char buffer[64];
        // to_chars gives the shortest digits that read back as the same double. It adds no
        // terminating zero, so the string is built from the end pointer.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        String text(buffer, result.ptr);
        // The text form has no way to write these, and a float must not read back as a name.
        if (!std::isfinite(number))
            throw EReadError(Format(SInvalidFloat, text));
        // Keeps a whole number a float when the text is read again: 3 becomes "3.0", while "1e+20"
        // already has an exponent and stays as it is.
        if (text.find_first_of(".e") == String::npos)
            text += ".0";
        FText += text;
        return;
    }
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
        WriteString(FReader.ReadString(), level);
        return;
    case vaIdent:
    case vaFalse:
    case vaTrue:
    case vaNil:
        FText += FReader.ReadIdent();
        return;
    case vaBinary:
        WriteBinary(FReader.ReadBinary(), level);
        return;
    case vaSet: {
        FReader.ReadValue();
        FText += '[';
        bool first = true;
        // An empty name ends the set, so each name is read before the loop tests it. The names
        // akLeft and akTop give "[akLeft, akTop]".
        for (String name = FReader.ReadStr(); !name.empty(); name = FReader.ReadStr()) {
            if (!first)
                FText += ", ";
            FText += name;
            first = false;
        }
        FText += ']';
        return;
    }
    case vaCollection:
        Nest();
        FReader.ReadValue();
        FText += '<';
        while (!FReader.EndOfList()) {
            NewLine(level + 1);
            FText += "item";
            // An item may carry an integer ahead of its property list. The next type marker tells
            // whether it is there; if not, the list marker follows at once.
            const TValueType next = FReader.NextValue();
            if (next == vaInt8 || next == vaInt16 || next == vaInt32)
                FText += " [" + std::to_string(FReader.ReadInt64()) + "]";
            FText += '\n';
            FReader.CheckValue(vaList);
            // The item stands one level deeper than the collection's property, so its own
            // properties stand two levels deeper.
            while (!FReader.EndOfList())
                ConvertProperty(level + 2);
            FReader.ReadListEnd();
            Indent(level + 1);
            FText += "end";
        }
        FReader.ReadListEnd();
        FText += '>';
        --FDepth;
        return;
    case vaNull:
        throw EReadError(kernel::SInvalidImage);
    }
}

// A string over the line length is broken into pieces on separate lines joined by " +": 150 bytes
// give pieces of 64, 64 and 22. The cut may fall inside a UTF-8 character, which is harmless,
// since such bytes are written as codes and the converter joins the pieces again.
void TTextFormWriter::WriteString(const String& value, int level) {
    if (value.empty()) {
        FText += "''";
        return;
    }
    const bool split = value.size() > StringLineLength;
    for (std::size_t start = 0; start < value.size(); start += StringLineLength) {
        if (split) {
            if (start > 0)
                FText += " +";
            NewLine(level + 1);
        }
        const std::size_t end = std::min(value.size(), start + StringLineLength);
        bool quoted = false;
        for (std::size_t i = start; i < end; ++i) {
            const auto ch = static_cast<Byte>(value[i]);
            const bool printable = ch >= ' ' && ch < 0x7F;
            // A quote is written only where printable and unprintable bytes meet: a, 13, 10, b
            // gives 'a'#13#10'b'. This also keeps a digit apart from a code before it, so 13
            // followed by the character 5 gives #13'5' and not #135.
            if (printable != quoted) {
                FText += '\'';
                quoted = printable;
            }
            if (!printable)
                FText += '#' + std::to_string(ch);
            else if (ch == '\'')
                FText += "''";
            else
                FText += static_cast<char>(ch);
        }
        if (quoted)
            FText += '\'';
    }
}

// 40 bytes give one line of 64 hex digits and one of 16; no bytes give "{}".
void TTextFormWriter::WriteBinary(const String& bytes, int level) {
    FText += '{';
    for (std::size_t start = 0; start < bytes.size(); start += BinaryBytesPerLine) {
        NewLine(level + 1);
        const std::size_t end = std::min(bytes.size(), start + BinaryBytesPerLine);
        for (std::size_t i = start; i < end; ++i) {
            const auto byte = static_cast<Byte>(bytes[i]);
            FText += HexDigits[byte >> 4];
            FText += HexDigits[byte & 0x0F];
        }
    }
    FText += '}';
}

// ---------------------------------------------------------------------------------------------
// Text to binary.

constexpr char SParseError[] = "%s on line %d";
constexpr char SIdentifierExpected[] = "Identifier expected";
constexpr char SStringExpected[] = "String expected";
constexpr char SNumberExpected[] = "Number expected";
constexpr char SCharExpected[] = "'%s' expected";
constexpr char SInvalidBinary[] = "Invalid binary value";
constexpr char SInvalidString[] = "Invalid string constant";
constexpr char SUnterminatedString[] = "Unterminated string";
constexpr char SInvalidPropertyValue[] = "Invalid property value";
constexpr char SIdentifierTooLong[] = "Identifier longer than 255 characters";
constexpr char SNestedTooDeeply[] = "Form nested too deeply";
constexpr char SInvalidNumber[] = "Invalid number '%s'";
constexpr std::size_t MaxIdentifier = 255;
constexpr unsigned MaxCharCode = 255;

// Char stands for a single byte that starts none of the other tokens, such as a bracket or an
// equals sign. End stays current however often the next token is asked for.
enum class TToken { End, Symbol, String, Integer, Float, Char };

// Holds the source and one current token. FTokenString is cleared for each new token, but the
// numeric fields keep their old values, so TokenInt and TokenFloat mean something only while Token
// reports the matching kind.
class TParser {
public:
    explicit TParser(String source) : FSource(std::move(source)) {
        // A byte order mark of UTF-8 at the start of a text file is no part of the form.
        if (FSource.compare(0, 3, "\xEF\xBB\xBF") == 0)
            FPos = 3;
        // The first token is current as soon as the parser exists, so callers test before they
        // advance. A malformed first token therefore throws from the constructor.
        NextToken();
    }

    TToken Token() const { return FToken; }
    char TokenChar() const { return FToken == TToken::Char ? FTokenChar : '\0'; }
    const String& TokenString() const { return FTokenString; }
    Int64 TokenInt() const { return FTokenInt; }
    double TokenFloat() const { return FTokenFloat; }
    Integer TokenLine() const { return FTokenLine; }
    bool IsChar(char c) const { return FToken == TToken::Char && FTokenChar == c; }
    bool IsSymbol(const char* name) const {
        return FToken == TToken::Symbol && SameText(FTokenString, name);
    }

    void NextToken();
    [[noreturn]] void Error(const String& message) const {
        throw EParserError(Format(SParseError, message, FTokenLine));
    }
    void CheckChar(char c) const {
        if (!IsChar(c))
            Error(Format(SCharExpected, String(1, c)));
    }
    // Checks the length as well as the kind, so a name accepted here has at most 255 bytes.
    void CheckSymbol() const {
        if (FToken != TToken::Symbol)
            Error(SIdentifierExpected);
        if (FTokenString.size() > MaxIdentifier)
            Error(SIdentifierTooLong);
    }
    // The bytes written as hex digits between the brace that is the current token and the
    // closing brace; the token after the closing brace becomes current.
    String ReadHexBlock();

private:
    void SkipBlanks();
    void ReadString();
    void ReadNumber();

    String FSource;
    // Index of the first byte after the current token; ReadHexBlock relies on this to start right
    // behind the brace.
    std::size_t FPos = 0;
    // The line at FPos, whereas FTokenLine is the line where the current token starts and the one
    // that errors report.
    Integer FLine = 1;
    TToken FToken = TToken::End;
    char FTokenChar = 0;
    String FTokenString;
    Int64 FTokenInt = 0;
    double FTokenFloat = 0;
    Integer FTokenLine = 1;
};

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for anything but a hex digit, so callers use it both as the test and as the
// conversion.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void TParser::SkipBlanks() {
    // Every control byte counts as a blank, as in the class library's parser.
    while (FPos < FSource.size() && static_cast<Byte>(FSource[FPos]) <= ' ') {
        // Only the line feed counts, so a CR LF pair is one line. No other token contains a line
        // feed, which makes this the one place that has to count.
        if (FSource[FPos] == '\n')
            ++FLine;
        ++FPos;
    }
}

// The first byte after the blanks selects the kind of token. A dot is not part of a symbol, so
// Font.Name arrives as three tokens that ConvertProperty puts together.
void TParser::NextToken() {
    SkipBlanks();
    FTokenLine = FLine;
    FTokenString.clear();
    if (FPos >= FSource.size()) {
        FToken = TToken::End;
        return;
    }
    const char c = FSource[FPos];
    if (IsIdentStart(c)) {
        const std::size_t start = FPos;
        while (FPos < FSource.size() && (IsIdentStart(FSource[FPos]) || IsDigit(FSource[FPos])))
            ++FPos;
        FTokenString = FSource.substr(start, FPos - start);
        FToken = TToken::Symbol;
    } else if (c == '\'' || c == '#') {
        ReadString();
    } else if (IsDigit(c) || c == '$' ||
               (c == '-' && FPos + 1 < FSource.size() &&
                (IsDigit(FSource[FPos + 1]) || FSource[FPos + 1] == '$'))) {
        // A minus sign belongs to the number only when a digit or $ follows it directly. "-5" is
        // one token, while "- 5" starts with a Char token, which ConvertValue rejects.
        ReadNumber();
    } else {
        FToken = TToken::Char;
        FTokenChar = c;
        ++FPos;
    }
}

void TParser::ReadString() {
    // Quoted runs and #nnn codes follow each other without blanks and make one string.
    FToken = TToken::String;
    for (;;) {
        if (FPos < FSource.size() && FSource[FPos] == '\'') {
            ++FPos;
            for (;;) {
                // A quoted run must close on its own line, so a forgotten quote is reported there
                // and does not swallow the rest of the form.
                if (FPos >= FSource.size() || FSource[FPos] == '\n' || FSource[FPos] == '\r')
                    Error(SUnterminatedString);
                if (FSource[FPos] == '\'') {
                    // Two quotes in a row stand for one quote inside the string: 'it''s' gives
                    // it's.
                    if (FPos + 1 < FSource.size() && FSource[FPos + 1] == '\'') {
                        FTokenString += '\'';
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                FTokenString += FSource[FPos++];
            }
        } else if (FPos < FSource.size() && FSource[FPos] == '#') {
            ++FPos;
            unsigned code = 0;
            std::size_t digits = 0;
            const bool hex = FPos < FSource.size() && FSource[FPos] == '$';
            if (hex)
                ++FPos;
            while (FPos < FSource.size() &&
                   (hex ? HexValue(FSource[FPos]) >= 0 : IsDigit(FSource[FPos]))) {
                code = code * (hex ? 16 : 10) +
                       static_cast<unsigned>(hex ? HexValue(FSource[FPos]) : FSource[FPos] - '0');
                ++FPos;
                // Tested after each digit, so the code stays small and cannot overflow: #256 fails
                // at its last digit. The digit limit stops long runs of leading zeros, such as
                // #000065.
                if (code > MaxCharCode || ++digits > 5)
                    Error(SInvalidString);
            }
            if (digits == 0)
                Error(SInvalidString);
            // A code is one byte, not a character: #195#169 gives the two bytes of a UTF-8 é. #65
            // and #$41 both give A.
            FTokenString += static_cast<char>(code);
        } else
            return;
    }
}

// Moves over the number first and converts the whole range afterwards, so an error can quote the
// text as written. The caller has made sure that a digit or $ follows a minus sign.
void TParser::ReadNumber() {
    const std::size_t start = FPos;
    const bool negative = FSource[FPos] == '-';
    if (negative)
        ++FPos;
    if (FPos < FSource.size() && FSource[FPos] == '$') {
        ++FPos;
        const std::size_t digits = FPos;
        std::uint64_t value = 0;
        while (FPos < FSource.size() && HexValue(FSource[FPos]) >= 0) {
            // Sixteen hex digits fill the 64 bits, and a seventeenth would push the first one out.
            // $FF gives 255, and sixteen F digits give -1.
            if (FPos - digits >= 16)
                Error(Format(SInvalidNumber, FSource.substr(start, FPos - start + 1)));
            value = value * 16 + static_cast<unsigned>(HexValue(FSource[FPos++]));
        }
        if (FPos == digits)
            Error(SNumberExpected);
        FToken = TToken::Integer;
        // Hexadecimal digits give the 64 bits as they stand; a minus sign negates them in
        // unsigned arithmetic, so that -$8000000000000000 is the smallest value and not an
        // overflow.
        FTokenInt = static_cast<Int64>(negative ? std::uint64_t{0} - value : value);
        return;
    }
    bool isFloat = false;
    while (FPos < FSource.size() && IsDigit(FSource[FPos]))
        ++FPos;
    // The point needs a digit after it to belong to the number; "1." is the integer 1 followed by
    // a Char token.
    if (FPos + 1 < FSource.size() && FSource[FPos] == '.' && IsDigit(FSource[FPos + 1])) {
        isFloat = true;
        ++FPos;
        while (FPos < FSource.size() && IsDigit(FSource[FPos]))
            ++FPos;
    }
    if (FPos < FSource.size() && (FSource[FPos] == 'e' || FSource[FPos] == 'E')) {
        // Looks ahead with a separate index, so that an e without digits is left unread: "2em"
        // gives the integer 2 and then the symbol em.
        std::size_t p = FPos + 1;
        if (p < FSource.size() && (FSource[p] == '+' || FSource[p] == '-'))
            ++p;
        if (p < FSource.size() && IsDigit(FSource[p])) {
            isFloat = true;
            FPos = p;
            while (FPos < FSource.size() && IsDigit(FSource[FPos]))
                ++FPos;
        }
    }
    const char* first = FSource.data() + start;
    const char* last = FSource.data() + FPos;
    if (isFloat) {
        // from_chars takes a leading minus sign and ignores the locale, so a decimal comma in the
        // user's settings has no effect. The end pointer must match, or part of the text was not
        // converted.
        const auto result = std::from_chars(first, last, FTokenFloat);
        if (result.ec != std::errc() || result.ptr != last || !std::isfinite(FTokenFloat))
            Error(Format(SInvalidNumber, String(first, last)));
        FToken = TToken::Float;
    } else {
        // A decimal number beyond 64 signed bits is an error and does not wrap around:
        // 9223372036854775807 is the largest accepted.
        const auto result = std::from_chars(first, last, FTokenInt);
        if (result.ec != std::errc() || result.ptr != last)
            Error(Format(SInvalidNumber, String(first, last)));
        FToken = TToken::Integer;
    }
}

// Reads bytes and not tokens, since hex digits would otherwise be cut into numbers and names. The
// variable high keeps the first digit of a pair, or -1 when none is waiting: 4 and A give 4 * 16 +
// 10 = 74. Blanks may stand anywhere, even inside a pair.
String TParser::ReadHexBlock() {
    String bytes;
    int high = -1;
    for (;;) {
        SkipBlanks();
        // Moves the reported line along with the block, so an error names the line of the bad
        // digit and not that of the opening brace.
        FTokenLine = FLine;
        if (FPos >= FSource.size())
            Error(Format(SCharExpected, String("}")));
        const char c = FSource[FPos++];
        if (c == '}')
            break;
        const int digit = HexValue(c);
        if (digit < 0)
            Error(SInvalidBinary);
        if (high < 0)
            high = digit;
        else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    // A digit left waiting means that the block had an odd number of them.
    if (high >= 0)
        Error(SInvalidBinary);
    NextToken();
    return bytes;
}

// A recursive descent over the tokens. Each Convert method for an object, a property or a value
// starts with the first token of its construct current and leaves the token after it current. The
// marks and the prefix byte use FOutput directly, beside FWriter, so the result is right only if
// FWriter passes its bytes on at once.
class TTextFormConverter {
public:
    TTextFormConverter(TParser& parser, TStream* output, kernel::TLineMap* lines)
        : FParser(parser), FOutput(output), FWriter(output), FStart(output->GetPosition()),
          FLines(lines) {}

    void Convert() {
        FWriter.WriteSignature();
        ConvertObject();
    }

private:
    void ConvertObject();
    void ConvertProperty();
    void ConvertValue();
    // Must run before the item's first byte is written and while its first token is still current;
    // otherwise offset and line would not belong together. Offsets are recorded in rising order,
    // which the search in LineAt depends on.
    void Mark() {
        if (FLines != nullptr)
            FLines->emplace_back(FOutput->GetPosition() - FStart, FParser.TokenLine());
    }
    void Nest() {
        if (++FDepth > kernel::MaxNestingDepth)
            FParser.Error(SNestedTooDeeply);
    }
    // These words, like "end", close the list of properties, so none of them can be the first part
    // of a property name.
    bool AtObjectStart() const {
        return FParser.IsSymbol("object") || FParser.IsSymbol("inherited") ||
               FParser.IsSymbol("inline");
    }

    TParser& FParser;
    TStream* FOutput;
    TWriter FWriter;
    // Where the output stood at the start; marks count from here, so a stream that already holds
    // data gives the same offsets.
    Int64 FStart;
    // May be null, in which case no marks are kept.
    kernel::TLineMap* FLines;
    int FDepth = 0;
};

void TTextFormConverter::ConvertObject() {
    Nest();
    if (!AtObjectStart())
        FParser.Error(Format(SCharExpected, String("object")));
    TFilerFlags flags;
    if (FParser.IsSymbol("inherited"))
        flags.Include(ffInherited);
    else if (FParser.IsSymbol("inline"))
        flags.Include(ffInline);
    Mark();
    FParser.NextToken();
    FParser.CheckSymbol();
    String objectName = FParser.TokenString();
    String className;
    FParser.NextToken();
    if (FParser.IsChar(':')) {
        FParser.NextToken();
        FParser.CheckSymbol();
        className = FParser.TokenString();
        FParser.NextToken();
    } else {
        // A single name without a colon is the class, and the object has no name: "object TButton"
        // writes TButton and an empty string.
        className = objectName;
        objectName.clear();
    }
    Int64 position = 0;
    if (FParser.IsChar('[')) {
        FParser.NextToken();
        if (FParser.Token() != TToken::Integer)
            FParser.Error(SNumberExpected);
        position = FParser.TokenInt();
        flags.Include(ffChildPos);
        FParser.NextToken();
        FParser.CheckChar(']');
        FParser.NextToken();
    }
    // A plain object has no prefix and starts with its class name. Otherwise the flag byte comes
    // first, then the position if there is one, then the names.
    if (!flags.empty()) {
        const Byte prefix = FlagPrefix | static_cast<Byte>(flags.Mask());
        FOutput->WriteBuffer(&prefix, 1);
        if (flags.Contains(ffChildPos))
            FWriter.WriteInteger(position);
    }
    FWriter.WriteStr(className);
    FWriter.WriteStr(objectName);
    // Properties end at the first nested object. After that ConvertObject rejects anything but
    // another object, so a property cannot follow a child.
    while (!FParser.IsSymbol("end") && !AtObjectStart()) {
        if (FParser.Token() == TToken::End)
            FParser.Error(Format(SCharExpected, String("end")));
        ConvertProperty();
    }
    FWriter.WriteListEnd();
    while (!FParser.IsSymbol("end")) {
        if (FParser.Token() == TToken::End)
            FParser.Error(Format(SCharExpected, String("end")));
        ConvertObject();
    }
    FWriter.WriteListEnd();
    FParser.NextToken();
    --FDepth;
}

void TTextFormConverter::ConvertProperty() {
    FParser.CheckSymbol();
    Mark();
    String name = FParser.TokenString();
    FParser.NextToken();
    while (FParser.IsChar('.')) {
        FParser.NextToken();
        FParser.CheckSymbol();
        name += '.' + FParser.TokenString();
        FParser.NextToken();
    }
    // Each part passed the check alone, but the joined name can still be too long: 200 and 100
    // bytes with the dot make 301.
    if (name.size() > MaxIdentifier)
        FParser.Error(SIdentifierTooLong);
    FWriter.WriteStr(name);
    FParser.CheckChar('=');
    FParser.NextToken();
    ConvertValue();
}

void TTextFormConverter::ConvertValue() {
    switch (FParser.Token()) {
    case TToken::String: {
        String value = FParser.TokenString();
        FParser.NextToken();
        // Joins the pieces into which WriteString splits a long string, so the binary form holds
        // one value.
        while (FParser.IsChar('+')) {
            FParser.NextToken();
            if (FParser.Token() != TToken::String)
                FParser.Error(SStringExpected);
            value += FParser.TokenString();
            FParser.NextToken();
        }
        FWriter.WriteString(value);
        return;
    }
    case TToken::Symbol:
        // The kind is already known here; the call is for the length limit.
        FParser.CheckSymbol();
        FWriter.WriteIdent(FParser.TokenString());
        FParser.NextToken();
        return;
    case TToken::Integer:
        FWriter.WriteInteger(FParser.TokenInt());
        FParser.NextToken();
        return;
    case TToken::Float:
        FWriter.WriteFloat(FParser.TokenFloat());
        FParser.NextToken();
        return;
    case TToken::End:
        // Error does not return, so control cannot run on into the next case.
        FParser.Error(SInvalidPropertyValue);
    case TToken::Char:
        break;
    }
    switch (FParser.TokenChar()) {
    case '[':
        FWriter.WriteValue(vaSet);
        FParser.NextToken();
        if (!FParser.IsChar(']'))
            for (;;) {
                FParser.CheckSymbol();
                FWriter.WriteStr(FParser.TokenString());
                FParser.NextToken();
                if (FParser.IsChar(']'))
                    break;
                FParser.CheckChar(',');
                FParser.NextToken();
            }
        // The empty name ends the set; for "[]" it directly follows the set marker.
        FWriter.WriteStr(String());
        FParser.NextToken();
        return;
    case '(':
        Nest();
        FWriter.WriteListBegin();
        FParser.NextToken();
        // Elements have no separator other than blanks, as in (1 2 3). A comma would reach
        // ConvertValue and be refused.
        while (!FParser.IsChar(')')) {
            if (FParser.Token() == TToken::End)
                FParser.Error(Format(SCharExpected, String(")")));
            ConvertValue();
        }
        FWriter.WriteListEnd();
        FParser.NextToken();
        --FDepth;
        return;
    case '{': {
        // ReadHexBlock has already moved past the closing brace, so this case does not call
        // NextToken.
        const String bytes = FParser.ReadHexBlock();
        FWriter.WriteBinary([&bytes](TStream* stream) {
            stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
        });
        return;
    }
    case '<':
        Nest();
        FWriter.WriteValue(vaCollection);
        FParser.NextToken();
        while (!FParser.IsChar('>')) {
            if (!FParser.IsSymbol("item"))
                FParser.Error(Format(SCharExpected, String("item")));
            FParser.NextToken();
            if (FParser.IsChar('[')) {
                FParser.NextToken();
                if (FParser.Token() != TToken::Integer)
                    FParser.Error(SNumberExpected);
                FWriter.WriteInteger(FParser.TokenInt());
                FParser.NextToken();
                FParser.CheckChar(']');
                FParser.NextToken();
            }
            FWriter.WriteListBegin();
            // A missing "end" cannot loop forever: at the end of the source, ConvertProperty finds
            // no symbol and raises the error.
            while (!FParser.IsSymbol("end"))
                ConvertProperty();
            FWriter.WriteListEnd();
            FParser.NextToken();
        }
        FWriter.WriteListEnd();
        FParser.NextToken();
        --FDepth;
        return;
    default:
        FParser.Error(SInvalidPropertyValue);
    }
}

// Takes the text from the current position to the end of the stream. A stream that reports no
// size, or has nothing left, gives an empty string, which the converter then refuses for lack of
// an object.
String ReadRest(TStream* input) {
    const Int64 size = input->GetSize();
    const Int64 position = input->GetPosition();
    String text;
    if (size >= 0 && position >= 0 && size > position) {
        // Read takes its count as an Integer, so a longer rest could not be asked for in one call.
        if (size - position > std::numeric_limits<Integer>::max())
            throw EReadError(SStreamSizeError);
        text.resize(static_cast<std::size_t>(size - position));
        // Cuts the string down to the bytes that were really read, in case the stream delivers
        // fewer than its size promised.
        text.resize(
            static_cast<std::size_t>(input->Read(text.data(), static_cast<Integer>(text.size()))));
    }
    return text;
}

} // namespace

// Output receives nothing until the whole form has been converted, so damaged input leaves it
// untouched.
void ObjectBinaryToText(TStream* Input, TStream* Output) {
    TReader reader(Input);
    reader.ReadSignature();
    TTextFormWriter writer(reader);
    writer.ConvertObject(0);
    const String& text = writer.Text();
    Output->WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}

// The binary form is written while the text is being parsed, so an error midway leaves a partial
// form in Output. New marks are added after those already in Lines.
void kernel::ObjectTextToBinary(TStream* Input, TStream* Output, TLineMap* Lines) {
    TParser parser(ReadRest(Input));
    TTextFormConverter converter(parser, Output, Lines);
    converter.Convert();
}

void ObjectTextToBinary(TStream* Input, TStream* Output) {
    kernel::ObjectTextToBinary(Input, Output, nullptr);
}
