#include <base/CodePage.h>

#include <base/Consts.h>
#include <base/Exceptions.h>
#include <base/Format.h>

#include "UnicodeCase.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char MissingCharacter = '?';
constexpr char32_t MaxCodePoint = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastHighSurrogate = 0xDBFF;
constexpr char32_t FirstLowSurrogate = 0xDC00;
constexpr char32_t LastSurrogate = 0xDFFF;
constexpr char32_t FirstSupplementary = 0x10000;
constexpr unsigned SurrogateBits = 10;
constexpr char32_t LowSurrogateMask = 0x3FF;
// A bad byte of UTF-8 or a lone surrogate of UTF-16 becomes this value, which no code page can
// encode, so that it turns into '?'.
constexpr char32_t Undecodable = MaxCodePoint + 1;
constexpr std::size_t CodeUnitBytes = sizeof(char32_t);
// Enough output room for any single character of any iconv encoding.
constexpr std::size_t MaxEncodedCharBytes = 16;

const char* Utf32Name() {
    return std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
}

// An iconv conversion descriptor that closes itself.
class TIconv {
public:
    TIconv(const char* to, const char* from) : FHandle(iconv_open(to, from)) {}
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    ~TIconv() {
        if (Valid())
            iconv_close(FHandle);
    }
    bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }
    void Reset() { iconv(FHandle, nullptr, nullptr, nullptr, nullptr); }
    // Writes what returns a stateful encoding to its initial shift state; returns the errno.
    int Flush(char*& out, std::size_t& outLeft) {
        const std::size_t result = iconv(FHandle, nullptr, nullptr, &out, &outLeft);
        return result == static_cast<std::size_t>(-1) ? errno : 0;
    }
    // One call of iconv; returns the errno it set, or 0.
    int Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        char* input = const_cast<char*>(in);
        const std::size_t result = iconv(FHandle, &input, &inLeft, &out, &outLeft);
        in = input;
        return result == static_cast<std::size_t>(-1) ? errno : 0;
    }

private:
    iconv_t FHandle;
};

// A code page name in upper case without separators, so that "utf-8" and "UTF8" compare equal.
String NormalName(const String& name) {
    String upper;
    for (char c : name)
        if (c != '-' && c != '_')
            upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return upper;
}

// Windows-1252 is Latin-1 except for 0x80..0x9F. It is built in so that the default setting
// works even where iconv's conversion modules are not installed.
constexpr unsigned Windows1252First = 0x80;
constexpr char32_t Windows1252Undefined = 0;
constexpr char32_t Windows1252High[] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at the start of s. Returns its length, or 0 when the first byte
// starts no valid sequence (overlong forms, surrogates and values beyond U+10FFFF are invalid).
std::size_t DecodeUtf8(std::string_view s, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < minimum || code > MaxCodePoint || (code >= FirstSurrogate && code <= LastSurrogate))
        return 0;
    return length;
}

void EncodeUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsScalarValue(char32_t c) {
    return c <= MaxCodePoint && (c < FirstSurrogate || c > LastSurrogate);
}

// The characters of one code page. Single-byte code pages (Windows-1252 and its relatives) are
// read from a table built once, so that the common case costs no iconv call; UTF-8 is decoded by
// hand; any other multi-byte encoding goes through iconv character by character.
class TCodePage {
public:
    explicit TCodePage(const String& name) : FName(name), FUtf8(NormalName(name) == "UTF8") {
        if (FUtf8)
            return;
        if (NormalName(name) == "WINDOWS1252" || NormalName(name) == "CP1252") {
            BuildWindows1252Table();
            return;
        }
        // iconv reads an empty name as the C library's locale, which is not a code page choice.
        TIconv decoder(Utf32Name(), name.c_str());
        TIconv encoder(name.c_str(), Utf32Name());
        if (name.empty() || !decoder.Valid() || !encoder.Valid())
            throw EConvertError(Format(SCodePageNotSupported, name));
        FSingleByte = BuildTable(decoder);
    }

    const String& Name() const { return FName; }

    void ForEachChar(std::string_view s, const TAnsiCharVisitor& visit) const {
        if (FUtf8) {
            ForEachUtf8Char(s, visit);
        } else if (FSingleByte) {
            for (std::size_t i = 0; i < s.size(); ++i) {
                const char32_t code = FTable[static_cast<unsigned char>(s[i])];
                const bool valid = code != Undefined;
                visit(s.substr(i, 1), valid ? code : ReplacementCharacter, valid);
            }
        } else {
            ForEachIconvChar(s, visit);
        }
    }

    // Appends the encoding of code to out, or returns false.
    bool Encode(char32_t code, AnsiString& out) const {
        if (!IsScalarValue(code))
            return false;
        if (FUtf8) {
            EncodeUtf8(code, out);
            return true;
        }
        if (FSingleByte) {
            const auto found = FReverse.find(code);
            if (found == FReverse.end())
                return false;
            out += found->second;
            return true;
        }
        TIconv encoder(FName.c_str(), Utf32Name());
        return EncodeWith(encoder, code, out);
    }

    // Encodes a whole string, replacing what the code page lacks.
    AnsiString EncodeAll(std::u32string_view s) const {
        AnsiString out;
        out.reserve(s.size());
        if (FUtf8 || FSingleByte) {
            for (char32_t c : s)
                if (!Encode(c, out))
                    out += MissingCharacter;
            return out;
        }
        TIconv encoder(FName.c_str(), Utf32Name());
        for (char32_t c : s)
            if (!IsScalarValue(c) || !EncodeWith(encoder, c, out))
                out += MissingCharacter;
        return out;
    }

private:
    static constexpr char32_t Undefined = 0xFFFFFFFF;

    void BuildWindows1252Table() {
        FSingleByte = true;
        for (unsigned b = 0; b < FTable.size(); ++b) {
            const bool high =
                b >= Windows1252First && b < Windows1252First + std::size(Windows1252High);
            const char32_t code = high ? Windows1252High[b - Windows1252First] : b;
            FTable[b] = high && code == Windows1252Undefined ? Undefined : code;
            if (FTable[b] != Undefined)
                FReverse.emplace(code, static_cast<char>(b));
        }
    }

    // Fills the byte table; returns false when the encoding is not single-byte.
    bool BuildTable(TIconv& decoder) {
        for (unsigned b = 0; b < FTable.size(); ++b) {
            const char byte = static_cast<char>(b);
            const char* in = &byte;
            std::size_t inLeft = 1;
            char32_t codes[2] = {};
            char* out = reinterpret_cast<char*>(codes);
            std::size_t outLeft = sizeof codes;
            decoder.Reset();
            const int error = decoder.Convert(in, inLeft, out, outLeft);
            const std::size_t produced = (sizeof codes - outLeft) / CodeUnitBytes;
            if (error == EINVAL || (error == 0 && produced != 1))
                return false;
            FTable[b] = error == 0 ? codes[0] : Undefined;
            if (error == 0)
                FReverse.emplace(codes[0], byte);
        }
        return true;
    }

    static void ForEachUtf8Char(std::string_view s, const TAnsiCharVisitor& visit) {
        std::size_t i = 0;
        while (i < s.size()) {
            char32_t code = 0;
            const std::size_t length = DecodeUtf8(s.substr(i), code);
            if (length == 0) {
                visit(s.substr(i, 1), ReplacementCharacter, false);
                ++i;
            } else {
                visit(s.substr(i, length), code, true);
                i += length;
            }
        }
    }

    // Decodes one character at a time by giving iconv room for just one code point, which makes
    // it stop after each character and tell how many bytes it took.
    void ForEachIconvChar(std::string_view s, const TAnsiCharVisitor& visit) const {
        TIconv decoder(Utf32Name(), FName.c_str());
        const char* in = s.data();
        std::size_t inLeft = s.size();
        while (inLeft > 0) {
            const char* start = in;
            char32_t code = 0;
            char* out = reinterpret_cast<char*>(&code);
            std::size_t outLeft = CodeUnitBytes;
            const int error = decoder.Convert(in, inLeft, out, outLeft);
            if (outLeft == 0) {
                visit(std::string_view(start, static_cast<std::size_t>(in - start)), code, true);
            } else if (error == EILSEQ || error == EINVAL || error == E2BIG) {
                // A byte that starts no character, a sequence cut short by the end of the
                // string, or a character that stands for several code points: the byte is
                // reported alone and decoding starts again after it.
                decoder.Reset();
                visit(std::string_view(start, 1), ReplacementCharacter, false);
                in = start + 1;
                inLeft = s.size() - static_cast<std::size_t>(in - s.data());
            } else if (in == start) {
                // Only a shift sequence was left; it encodes no character.
                break;
            }
        }
    }

    static bool EncodeWith(TIconv& encoder, char32_t code, AnsiString& out) {
        const char* in = reinterpret_cast<const char*>(&code);
        std::size_t inLeft = CodeUnitBytes;
        char buffer[MaxEncodedCharBytes];
        char* to = buffer;
        std::size_t outLeft = sizeof buffer;
        // Each character is encoded on its own and ends in the initial shift state, so that the
        // bytes stand alone wherever they are appended.
        encoder.Reset();
        if (encoder.Convert(in, inLeft, to, outLeft) != 0 || encoder.Flush(to, outLeft) != 0)
            return false;
        out.append(buffer, sizeof buffer - outLeft);
        return true;
    }

    String FName;
    bool FUtf8 = false;
    bool FSingleByte = false;
    std::array<char32_t, 256> FTable{};
    std::unordered_map<char32_t, char> FReverse;
};

// The process-wide setting. Readers take a reference to the current code page, so a change made
// by another thread never pulls a table away from under a conversion.
std::mutex CurrentMutex;
std::shared_ptr<const TCodePage> LocaleDefault() {
    try {
        return std::make_shared<const TCodePage>(LocaleCodePage());
    } catch (const EConvertError&) {
        return std::make_shared<const TCodePage>(CP_UTF8NAME);
    }
}

std::shared_ptr<const TCodePage>& CurrentSlot() {
    static std::shared_ptr<const TCodePage> current = LocaleDefault();
    return current;
}

// The character set a locale name such as "de_DE.ISO-8859-1@euro" carries after its dot.
String CharsetOfLocaleName(const String& locale) {
    const std::size_t dot = locale.find('.');
    if (dot == String::npos)
        return String();
    const std::size_t at = locale.find('@', dot);
    return locale.substr(dot + 1, at == String::npos ? String::npos : at - dot - 1);
}

// The locale name the C library would use for LC_CTYPE.
String LocaleNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return String();
}

std::shared_ptr<const TCodePage> Current() {
    std::lock_guard lock(CurrentMutex);
    return CurrentSlot();
}

template <typename Map> AnsiString MapCase(const AnsiString& s, Map map) {
    const auto codePage = Current();
    AnsiString out;
    out.reserve(s.size());
    codePage->ForEachChar(s, [&](std::string_view bytes, char32_t code, bool valid) {
        const char32_t mapped = valid ? map(code) : code;
        if (!valid || mapped == code || !codePage->Encode(mapped, out))
            out += bytes;
    });
    return out;
}

} // namespace

void SetAnsiCodePage(const String& name) {
    auto codePage = std::make_shared<const TCodePage>(name);
    std::lock_guard lock(CurrentMutex);
    CurrentSlot() = std::move(codePage);
}

String GetAnsiCodePage() {
    return Current()->Name();
}

String LocaleCodePage() {
    String charset;
    // The locale the environment names, without touching the process's own locale; a locale that
    // is not installed still says its character set in its name.
    if (const locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t{})) {
        charset = nl_langinfo_l(CODESET, locale);
        freelocale(locale);
    } else {
        charset = CharsetOfLocaleName(LocaleNameFromEnvironment());
    }
    const String normal = NormalName(charset);
    if (normal.empty() || normal == "ANSIX3.41968" || normal == "ASCII" || normal == "USASCII")
        return CP_UTF8NAME;
    if (normal == "UTF8")
        return CP_UTF8NAME;
    TIconv decoder(Utf32Name(), charset.c_str());
    return decoder.Valid() ? charset : String(CP_UTF8NAME);
}

std::size_t AnsiCutLength(const AnsiString& s, std::size_t maxBytes) {
    if (s.size() <= maxBytes)
        return s.size();
    std::size_t kept = 0;
    bool full = false;
    Current()->ForEachChar(s, [&](std::string_view bytes, char32_t, bool) {
        if (full || kept + bytes.size() > maxBytes) {
            full = true;
            return;
        }
        kept += bytes.size();
    });
    return kept;
}

void ForEachAnsiChar(const AnsiString& s, const TAnsiCharVisitor& visit) {
    Current()->ForEachChar(s, visit);
}

bool EncodeAnsiChar(char32_t code, AnsiString& out) {
    return Current()->Encode(code, out);
}

std::u32string AnsiToUtf32(const AnsiString& s) {
    std::u32string out;
    out.reserve(s.size());
    ForEachAnsiChar(s, [&](std::string_view, char32_t code, bool) { out += code; });
    return out;
}

std::string AnsiToUtf8(const AnsiString& s) {
    std::string out;
    out.reserve(s.size());
    ForEachAnsiChar(s, [&](std::string_view, char32_t code, bool) { EncodeUtf8(code, out); });
    return out;
}

std::u16string AnsiToUtf16(const AnsiString& s) {
    std::u16string out;
    out.reserve(s.size());
    ForEachAnsiChar(s, [&](std::string_view, char32_t code, bool) {
        if (code < FirstSupplementary) {
            out += static_cast<char16_t>(code);
        } else {
            const char32_t offset = code - FirstSupplementary;
            out += static_cast<char16_t>(FirstSurrogate + (offset >> SurrogateBits));
            out += static_cast<char16_t>(FirstLowSurrogate + (offset & LowSurrogateMask));
        }
    });
    return out;
}

AnsiString Utf32ToAnsi(const std::u32string& s) {
    return Current()->EncodeAll(s);
}

AnsiString Utf8ToAnsi(const std::string& s) {
    std::u32string codes;
    codes.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(std::string_view(s).substr(i), code);
        // A bad byte becomes a code point no code page has, so it turns into '?'.
        codes += length == 0 ? Undecodable : code;
        i += length == 0 ? 1 : length;
    }
    return Utf32ToAnsi(codes);
}

AnsiString Utf16ToAnsi(const std::u16string& s) {
    std::u32string codes;
    codes.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t unit = s[i];
        const char32_t next = i + 1 < s.size() ? s[i + 1] : 0;
        const bool high = unit >= FirstSurrogate && unit <= LastHighSurrogate;
        if (high && next >= FirstLowSurrogate && next <= LastSurrogate) {
            codes += FirstSupplementary + ((unit - FirstSurrogate) << SurrogateBits) +
                     (next - FirstLowSurrogate);
            ++i;
        } else {
            codes += IsScalarValue(unit) ? unit : Undecodable;
        }
    }
    return Utf32ToAnsi(codes);
}

AnsiString AnsiUpperCase(const AnsiString& s) {
    return MapCase(s, kernel::unicode::ToUpper);
}
AnsiString AnsiLowerCase(const AnsiString& s) {
    return MapCase(s, kernel::unicode::ToLower);
}
