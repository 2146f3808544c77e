#pragma once
// The ANSI code page. Strings are byte strings as the file formats store them; which characters
// the bytes stand for is a process-wide setting, used only where text meets the screen, the user
// or a case rule. As the system's code page follows its locale, the setting starts as the
// character set of the user's locale (UTF-8 on today's systems, and where the locale names none
// or plain ASCII); Windows-1252 (for files written on the old platform), UTF-8 or any other
// encoding that glibc's iconv knows can be chosen by name.
//
// No conversion fails: bytes that are not a character of the code page become U+FFFD (the
// replacement character) on the way to Unicode, and characters the code page lacks become '?' on
// the way back. Invalid UTF-8 or UTF-16 input counts as such characters, one per bad unit.

#include <base/Types.h>

#include <functional>
#include <string>
#include <string_view>

// The iconv name of Windows-1252.
inline constexpr char CP_WINDOWS1252[] = "WINDOWS-1252";
// The iconv name of UTF-8.
inline constexpr char CP_UTF8NAME[] = "UTF-8";

// Selects the code page by its iconv name, for the whole process. Raises EConvertError when iconv
// does not know the name; the setting then stays as it was.
void SetAnsiCodePage(const String& name);
// The iconv name of the code page in use.
String GetAnsiCodePage();
// The code page the setting starts as: the character set of the locale that LC_ALL, LC_CTYPE or
// LANG name, and UTF-8 where that is plain ASCII (the "C" and "POSIX" locales), names nothing, or
// is unknown to iconv.
String LocaleCodePage();

// How many of the first `maxBytes` bytes of s can be kept without cutting a character of the
// current code page in two: a stored length limit cuts a UTF-8 text only between characters.
// Bytes that form no character count as characters of their own.
std::size_t AnsiCutLength(const AnsiString& s, std::size_t maxBytes);

// A text of the code page in UTF-8.
std::string AnsiToUtf8(const AnsiString& s);
// A UTF-8 text in the code page.
AnsiString Utf8ToAnsi(const std::string& s);
// A text of the code page in UTF-16.
std::u16string AnsiToUtf16(const AnsiString& s);
// A UTF-16 text in the code page.
AnsiString Utf16ToAnsi(const std::u16string& s);
// A text of the code page in UTF-32.
std::u32string AnsiToUtf32(const AnsiString& s);
// A UTF-32 text in the code page.
AnsiString Utf32ToAnsi(const std::u32string& s);

// Walks the characters of s in the current code page. For each it calls visit with the
// character's bytes and its code point; bytes that form no character come one at a time with
// `valid` false.
using TAnsiCharVisitor = std::function<void(std::string_view bytes, char32_t code, bool valid)>;
// Calls visit for each character of s in turn.
void ForEachAnsiChar(const AnsiString& s, const TAnsiCharVisitor& visit);

// Appends the code page's bytes for code to out; returns false, leaving out alone, when the code
// page lacks the character.
bool EncodeAnsiChar(char32_t code, AnsiString& out);

// Case mapping by the code page's characters. A character whose other case the code page lacks
// stays as it is, and so do bytes that form no character.
AnsiString AnsiUpperCase(const AnsiString& s);
// The text with every character the code page can lower-case in lower case.
AnsiString AnsiLowerCase(const AnsiString& s);
