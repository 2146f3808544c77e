/*
 * Checks the conversions between the text of a selectable ANSI code page and UTF-8 or UTF-16,
 * along with case mapping, cutting to a byte limit and deriving a code page name from the locale.
 * The code page is a setting shared by the conversions, so a shared fixture saves it, selects
 * Windows-1252 and puts the old one back. Tables feed the parameterized tests: a row names its
 * code page, the test selects it and then compares raw bytes with the expected result. The locale
 * tests work on environment variables instead and restore those themselves.
 */
#include <base/CodePage.h>
#include <base/Exceptions.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Every test starts in Windows-1252 and leaves the setting as it found it.
class CodePage : public ::testing::Test {
protected:
    void SetUp() override {
        // The current name has to be read before the next line replaces it, or TearDown would
        // restore Windows-1252.
        FSaved = GetAnsiCodePage();
        SetAnsiCodePage(CP_WINDOWS1252);
    }
    void TearDown() override { SetAnsiCodePage(FSaved); }

private:
    String FSaved;
};

// ansi and utf8 hold the same text. As the test compares in both directions, a row may only use
// characters that its code page can represent and encodes in one way.
struct RoundTripRow {
    const char* name;
    const char* codePage;
    AnsiString ansi;
    std::string utf8;
};

// The Latin9 row uses byte 0xA4, which is the euro sign there, while Windows-1252 has the euro at
// 0x80. In the ISO-2022-JP row the escape sequences switch to two-byte characters and back to
// ASCII, so a converter has to carry state: the bytes LZ between them are the one character
// U+6728, not two letters.
const RoundTripRow RoundTripRows[] = {
    {"Ascii", CP_WINDOWS1252, "Tree 1", "Tree 1"},
    {"Latin1", CP_WINDOWS1252, "Gr\xFC\xDF", "Gr\u00FC\u00DF"},
    {"Windows1252Specials", CP_WINDOWS1252, "\x80 \x8A\x9C \x99", "\u20AC \u0160\u0153 \u2122"},
    {"Latin9", "ISO-8859-15", "\xA4\xBD", "\u20AC\u0153"},
    {"Cyrillic", "CP1251", "\xC4\xE5\xF0\xE5\xE2\xEE", "\u0414\u0435\u0440\u0435\u0432\u043E"},
    {"Utf8", CP_UTF8NAME, "\xE6\xA8\xB9 \xF0\x9F\x8C\xB3", "\u6A39 \U0001F333"},
    {"ShiftJis", "SHIFT_JIS", "\x96\xD8", "\u6728"},
    {"StatefulIso2022", "ISO-2022-JP", "a\x1B$BLZ\x1B(Bb", "a\u6728b"},
};

// CodePage already derives from testing::Test, so the row comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class CodePageRoundTrip : public CodePage, public ::testing::WithParamInterface<RoundTripRow> {};

TEST_P(CodePageRoundTrip, ConvertsBothWaysWithoutLoss) {
    const RoundTripRow& row = GetParam();
    SetAnsiCodePage(row.codePage);
    EXPECT_EQ(AnsiToUtf8(row.ansi), row.utf8);
    EXPECT_EQ(Utf8ToAnsi(row.utf8), row.ansi);
    // Going through UTF-16 and back needs no expected UTF-16 text in the row, but it shows only
    // that nothing is lost on the way.
    EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(row.ansi)), row.ansi);
}

// The row name becomes part of the test name, so it must be unique within its table and use only
// characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Rows, CodePageRoundTrip, ::testing::ValuesIn(RoundTripRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The replacement is counted per character, not per byte or code unit: U+0416 takes two bytes in
// UTF-8 and U+1F333 takes four, yet each gives one question mark.
TEST_F(CodePage, CharactersMissingFromTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToAnsi("a\u0416b\u6A39c\U0001F333"), "a?b?c?");
    EXPECT_EQ(Utf16ToAnsi(u"x\u0416y"), "x?y");
}

// U+1F333 less 0x10000 is 0xF333, which splits into the units 0xD83C and 0xDF33, so four UTF-8
// bytes become two UTF-16 units.
TEST_F(CodePage, Utf16UsesSurrogatePairsBeyondTheBasicPlane) {
    SetAnsiCodePage(CP_UTF8NAME);
    EXPECT_EQ(AnsiToUtf16("\xF0\x9F\x8C\xB3"), u"\U0001F333");
}

struct InvalidInputRow {
    const char* name;
    const char* codePage;
    AnsiString ansi;
    std::string utf8; // what the screen gets
};

// In the UTF-8 rows each bad byte gives its own U+FFFD: the overlong pair C0 AF gives two, the
// encoded surrogate ED A0 80 three, and E6 A8 without its third byte two. The bytes around them
// survive.
const InvalidInputRow InvalidInputRows[] = {
    {"UndefinedWindows1252Byte", CP_WINDOWS1252, "a\x81z", "a\uFFFDz"},
    {"Utf8StrayContinuation", CP_UTF8NAME, "a\x80z", "a\uFFFDz"},
    {"Utf8Overlong", CP_UTF8NAME, "\xC0\xAF", "\uFFFD\uFFFD"},
    {"Utf8EncodedSurrogate", CP_UTF8NAME, "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
    {"Utf8CutShort", CP_UTF8NAME, "ok\xE6\xA8", "ok\uFFFD\uFFFD"},
    {"ShiftJisCutShort", "SHIFT_JIS", "ok\x96", "ok\uFFFD"},
};

class CodePageInvalidInput : public CodePage,
                             public ::testing::WithParamInterface<InvalidInputRow> {};

TEST_P(CodePageInvalidInput, BadBytesBecomeReplacementCharacters) {
    const InvalidInputRow& row = GetParam();
    SetAnsiCodePage(row.codePage);
    EXPECT_EQ(AnsiToUtf8(row.ansi), row.utf8);
}

INSTANTIATE_TEST_SUITE_P(Rows, CodePageInvalidInput, ::testing::ValuesIn(InvalidInputRows),
                         [](const auto& info) { return std::string(info.param.name); });

// 0xC3 opens a two-byte sequence but z does not continue it, so only 0xC3 is replaced and z is
// kept. Surrogates without a partner are treated alike, one question mark for each.
TEST_F(CodePage, InvalidUnicodeInputBecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToAnsi("a\xFF\xC3z"), "a??z");
    EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a") + char16_t(0xD800) + u"z" + char16_t(0xDC00)),
              "a?z?");
}

TEST_F(CodePage, UnknownNameIsRefusedAndKeepsTheSetting) {
    EXPECT_TRUE(Raises<EConvertError>([&] { SetAnsiCodePage("NO-SUCH-CODEPAGE"); },
                                      "Code page \"NO-SUCH-CODEPAGE\" is not supported"));
    EXPECT_THROW(SetAnsiCodePage(""), EConvertError);
    EXPECT_EQ(GetAnsiCodePage(), CP_WINDOWS1252);
    // Byte 0x80 is the euro sign in Windows-1252, so this shows that the conversion itself, and
    // not just the reported name, outlived the refusals.
    EXPECT_EQ(AnsiToUtf8("\x80"), "\u20AC");
}

// lower and upper must map onto each other exactly, as the test converts in both directions.
struct CaseRow {
    const char* name;
    const char* codePage;
    AnsiString lower;
    AnsiString upper;
};

// The distance between the cases is not constant: 0xE4 to 0xC4 is 0x20, 0x9A to 0x8A is 0x10, and
// 0xFF goes to 0x9F. In the Greek row CF 89 becomes CE A9, so the lead byte changes as well.
const CaseRow CaseRows[] = {
    {"Ascii", CP_WINDOWS1252, "abc xyz 123", "ABC XYZ 123"},
    {"Latin1", CP_WINDOWS1252, "\xE4\xF6\xFC\xE9", "\xC4\xD6\xDC\xC9"},
    {"Windows1252Pairs", CP_WINDOWS1252, "\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},
    {"Cyrillic", "CP1251", "\xE4\xE5\xF0\xE5\xE2\xEE", "\xC4\xC5\xD0\xC5\xC2\xCE"},
    {"Utf8Greek", CP_UTF8NAME, "\xCE\xB1\xCF\x89", "\xCE\x91\xCE\xA9"},
};

class CodePageCase : public CodePage, public ::testing::WithParamInterface<CaseRow> {};

TEST_P(CodePageCase, MapsBothWays) {
    const CaseRow& row = GetParam();
    SetAnsiCodePage(row.codePage);
    EXPECT_EQ(AnsiUpperCase(row.lower), row.upper);
    EXPECT_EQ(AnsiLowerCase(row.upper), row.lower);
}

INSTANTIATE_TEST_SUITE_P(Rows, CodePageCase, ::testing::ValuesIn(CaseRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CodePage, CaseMappingKeepsWhatItCannotMap) {
    // Sharp s and the micro sign have no upper case in Windows-1252; the undefined byte 0x81 is
    // no character at all.
    EXPECT_EQ(AnsiUpperCase("\xDF\xB5\x81x"), "\xDF\xB5\x81X");
    SetAnsiCodePage(CP_UTF8NAME);
    // Invalid UTF-8 bytes pass through case mapping unchanged, whereas the conversions above
    // replace them.
    EXPECT_EQ(AnsiUpperCase("a\xFF\xC3"), "A\xFF\xC3");
}

} // namespace

namespace {

struct LocaleRow {
    const char* name;
    const char* lcAll;
    const char* lang;
    const char* codePage;
};

// The locale's character set, as the system's code page follows the locale; ASCII, nothing or a
// set iconv does not know mean UTF-8. A locale that is not installed still names its set.
const LocaleRow LocaleRows[] = {
    {"CLocale", "C", "", CP_UTF8NAME},
    {"Posix", "POSIX", "", CP_UTF8NAME},
    {"Nothing", "", "", CP_UTF8NAME},
    {"Utf8Locale", "C.UTF-8", "", CP_UTF8NAME},
    {"LangWhenLcAllIsEmpty", "", "C.UTF-8", CP_UTF8NAME},
    {"MissingLocaleNamesItsSet", "xx_YY.ISO-8859-15@euro", "", "ISO-8859-15"},
    {"UnknownSet", "xx_YY.NO-SUCH-SET", "", CP_UTF8NAME},
};

// LC_CTYPE is cleared too, although no row sets it: it ranks between LC_ALL and LANG, so a value
// from the environment would hide the row's lang.
class LocaleCodePageRows : public ::testing::TestWithParam<LocaleRow> {
protected:
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, since the pointer from getenv need not stay
            // valid after it. An absent variable is kept as nullopt, so that TearDown removes it
            // again instead of leaving it set to empty.
            FSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : FSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

TEST_P(LocaleCodePageRows, FollowsTheLocale) {
    const LocaleRow& row = GetParam();
    // An empty lcAll is set as an empty string, which the locale rules treat like an unset
    // variable, so lang decides in that case.
    setenv("LC_ALL", row.lcAll, 1);
    setenv("LANG", row.lang, 1);
    EXPECT_EQ(LocaleCodePage(), row.codePage);
}

INSTANTIATE_TEST_SUITE_P(Rows, LocaleCodePageRows, ::testing::ValuesIn(LocaleRows),
                         [](const auto& info) { return std::string(info.param.name); });

// limit and kept count bytes, not characters.
struct CutRow {
    const char* name;
    const char* codePage;
    AnsiString text;
    std::size_t limit;
    std::size_t kept;
};

// With limit 4 the four-byte character after "a" would end at byte 5, so only 1 byte is kept; with
// limit 5 it fits and 5 are kept. The same bytes "ab\xC3\xBC" at limit 3 keep 2 in UTF-8 but 3 in
// Windows-1252. The "b" stands in a literal of its own because \xB3b would be read as one hex
// escape.
const CutRow CutRows[] = {
    {"ShortTextStaysWhole", CP_UTF8NAME, "Gr\xC3\xBC\xC3\x9F", 31, 6},
    {"Utf8CutBeforeATwoByteCharacter", CP_UTF8NAME, "ab\xC3\xBC", 3, 2},
    {"Utf8CutBeforeAFourByteCharacter", CP_UTF8NAME,
     "a\xF0\x9F\x8C\xB3"
     "b",
     4, 1},
    {"Utf8CutAfterACharacter", CP_UTF8NAME,
     "a\xF0\x9F\x8C\xB3"
     "b",
     5, 5},
    {"SingleByteCodePageCutsAnywhere", CP_WINDOWS1252, "ab\xC3\xBC", 3, 3},
    {"BadBytesCountAsCharacters", CP_UTF8NAME, "ab\xFF\xFE", 3, 3},
};

class AnsiCut : public CodePage, public ::testing::WithParamInterface<CutRow> {};

TEST_P(AnsiCut, KeepsWholeCharacters) {
    const CutRow& row = GetParam();
    SetAnsiCodePage(row.codePage);
    EXPECT_EQ(AnsiCutLength(row.text, row.limit), row.kept);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnsiCut, ::testing::ValuesIn(CutRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
