#pragma once

#include <string>
// The class library's everyday helpers: number conversion, trimming and case, comparisons, search
// and replace, and file names. Plain versions work on ASCII; the "Ansi" versions know the
// characters of the ANSI code page (see CodePage.h).

#include <base/CodePage.h>
#include <base/Consts.h>
#include <base/Exceptions.h>
#include <base/Format.h>
#include <base/Set.h>
#include <base/Types.h>

#include <concepts>
#include <type_traits>

// ---- Numbers ----

String IntToStr(Int64 value);

// Upper-case hexadecimal with at least `digits` digits. A negative value is shown as the two's
// complement of its type's width, at most 32 bits for types up to that size.
String IntToHexBits(std::uint64_t bits, Integer digits);
template <std::integral T> String IntToHex(T value, Integer digits) {
    if constexpr (sizeof(T) <= 4)
        return IntToHexBits(static_cast<std::uint32_t>(value), digits);
    else
        return IntToHexBits(static_cast<std::uint64_t>(value), digits);
}

// Decimal with an optional sign, or hexadecimal after "$", "0x" or "0X"; leading blanks are
// skipped, anything after the digits is an error. A value that does not fit is an error too.
bool TryStrToInt(const String& s, Integer& value);
bool TryStrToInt64(const String& s, Int64& value);
// Raise EConvertError "'<s>' is not a valid integer value".
Integer StrToInt(const String& s);
Int64 StrToInt64(const String& s);
Integer StrToIntDef(const String& s, Integer fallback);
Int64 StrToInt64Def(const String& s, Int64 fallback);

// ---- Trimming and case ----

// Blanks are spaces and control characters (codes up to 32).
String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);

// Only the ASCII letters change case.
String UpperCase(const String& s);
String LowerCase(const String& s);

// ---- Comparisons ----
// Each returns less than 0, 0 or greater than 0 as s1 sorts before, with or after s2.

// Byte by byte.
Integer CompareStr(const String& s1, const String& s2);
// Byte by byte with the ASCII letters compared as upper case; other characters by their code.
Integer CompareText(const String& s1, const String& s2);
bool SameText(const String& s1, const String& s2);

// By the characters of the ANSI code page, in an order suitable for showing to a user: letters
// with accents sort with their base letter, and case decides only between otherwise equal texts
// (lower case first).
Integer AnsiCompareStr(const String& s1, const String& s2);
// As AnsiCompareStr, ignoring case altogether.
Integer AnsiCompareText(const String& s1, const String& s2);
// What AnsiCompareStr and AnsiCompareText compare, worked out once per text: sorting many texts
// makes each key once instead of twice per comparison.
struct TAnsiSortKey {
    std::u32string Base;   // by base letters first
    std::u32string Folded; // then by the letters, ignoring case
    std::u32string Codes;  // then by case
};
TAnsiSortKey AnsiSortKey(const String& s);
// The same answer as AnsiCompareStr (or AnsiCompareText with IgnoreCase) of the two texts.
Integer CompareAnsiSortKeys(const TAnsiSortKey& a, const TAnsiSortKey& b, bool IgnoreCase);
bool AnsiSameText(const String& s1, const String& s2);
bool AnsiSameStr(const String& s1, const String& s2);

// ---- Search and replace ----

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag, rfIgnoreCase>;

// Replaces the first occurrence of oldPattern in s by newPattern, or all of them with
// rfReplaceAll. rfIgnoreCase matches by the code page's case rules. An empty pattern matches
// nothing.
String StringReplace(const String& s, const String& oldPattern, const String& newPattern,
                     TReplaceFlags flags);

// Puts s in single quotes, doubling the quotes inside.
String QuotedStr(const String& s);

// Gives every line break of s the chosen form: CR LF, LF CR, a lone CR and a lone LF are each one
// line break (the old platform's messages use all of them), written as LF or as CR LF.
enum TTextLineBreakStyle { tlbsLF, tlbsCRLF };
String AdjustLineBreaks(const String& s, TTextLineBreakStyle style);

// ---- File names ----

inline constexpr char PathDelim = '/';

String IncludeTrailingPathDelimiter(const String& path);
String ExcludeTrailingPathDelimiter(const String& path);
// The part after the last path delimiter.
String ExtractFileName(const String& fileName);
// The part up to and including the last path delimiter.
String ExtractFilePath(const String& fileName);
// The extension including its dot, or "" when the name has none.
String ExtractFileExt(const String& fileName);
// Replaces the extension (or adds one); extension includes its dot.
String ChangeFileExt(const String& fileName, const String& extension);
// True for an existing file that is not a directory.
bool FileExists(const String& fileName);
bool DirectoryExists(const String& directory);

// The operating system's text for an error number.
String SysErrorMessage(int errorCode);
