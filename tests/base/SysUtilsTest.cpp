/*
 * Checks the string, number and file name helpers, largely through tables whose rows hold an input
 * and its expected results. SCOPED_TRACE names the row, so one failing row can be told from the
 * rest while the loop goes on. Comparison and replacement depend on a code page that is shared by
 * the whole process; tests that need a particular one hold a CodePageScope, so the setting does
 * not leak into the tests that follow.
 */
#include <base/CodePage.h>
#include <base/Exceptions.h>
#include <base/SysUtils.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The value counts only when valid is true; refused texts carry a 0 that is not compared.
struct IntegerRow {
    const char* text;
    bool valid;
    Integer value;
};

// The limits are tested from both sides: 2147483647 is the last value accepted and 2147483648 the
// first refused. The row of twenty nines is too large even for 64 bits, so narrowing a 64-bit
// result would not be enough to catch it. Spaces are allowed in front but not behind.
const IntegerRow IntegerRows[] = {
    {"0", true, 0},
    {"-17", true, -17},
    {"+17", true, 17},
    {"  42", true, 42},
    {"$FF", true, 255},
    {"0x1f", true, 31},
    {"-$10", true, -16},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, INT32_MIN},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999999999999", false, 0},
    {"", false, 0},
    {"-", false, 0},
    {"$", false, 0},
    {"42 ", false, 0},
    {"4 2", false, 0},
    {"12a", false, 0},
    {"1.5", false, 0},
};

TEST(SysUtils, StrToIntAcceptsDecimalAndHexAndRefusesTheRest) {
    for (const IntegerRow& row : IntegerRows) {
        SCOPED_TRACE(row.text);
        // No row has this value, so it shows whether a refused text left the variable untouched.
        Integer value = -999;
        EXPECT_EQ(TryStrToInt(row.text, value), row.valid);
        if (row.valid) {
            EXPECT_EQ(value, row.value);
            EXPECT_EQ(StrToInt(row.text), row.value);
        } else {
            EXPECT_EQ(value, -999);
            EXPECT_EQ(StrToIntDef(row.text, 7), 7);
            EXPECT_TRUE(
                Raises<EConvertError>([&] { StrToInt(row.text); },
                                      "'" + String(row.text) + "' is not a valid integer value"));
        }
    }
}

TEST(SysUtils, StrToInt64CoversTheWholeRange) {
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64("$7FFFFFFFFFFFFFFF"), INT64_MAX);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST(SysUtils, IntToHexPadsAndShowsTwosComplementOfTheTypeWidth) {
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The second argument is a minimum: a number needing five digits is not cut to two.
    EXPECT_EQ(IntToHex(0x12345, 2), "12345");
    EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFF");
    // The type selects the width: a 64-bit -2 gives sixteen digits, where the 32-bit -1 above
    // gives eight.
    EXPECT_EQ(IntToHex(std::int64_t{-2}, 1), "FFFFFFFFFFFFFFFE");
    EXPECT_EQ(IntToStr(std::int64_t{-1234567890123}), "-1234567890123");
}

TEST(SysUtils, TrimRemovesSpacesAndControlCharacters) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft(" \x01x "), "x ");
    EXPECT_EQ(TrimRight(" x\x1F"), " x");
    // The byte A0 is above the space only when taken as unsigned; as a signed char it is -96 and
    // would be trimmed like a control character.
    EXPECT_EQ(Trim(" \xA0x"), "\xA0x");
    EXPECT_EQ(Trim("   "), "");
}

TEST(SysUtils, AsciiCaseLeavesOtherBytes) {
    EXPECT_EQ(UpperCase("abz\xE4"), "ABZ\xE4");
    EXPECT_EQ(LowerCase("ABZ\xC4"), "abz\xC4");
}

// Selects a code page for one test and restores the setting afterwards.
class CodePageScope {
public:
    // The old name is saved in the initialiser, before the body replaces it. The scope must be a
    // named variable, since a temporary would restore the setting at the end of its own statement.
    explicit CodePageScope(const char* name) : FSaved(GetAnsiCodePage()) { SetAnsiCodePage(name); }
    ~CodePageScope() { SetAnsiCodePage(FSaved); }

private:
    String FSaved;
};

// Reduces a comparison result to -1, 0 or 1, so that the tables rely on its sign and not on its
// size.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// In the row "a_" and "ab", the underscore is 5F and b is 62, so CompareStr gives -1; CompareText
// folds b to B, which is 42, and gives 1. A literal is split after an escape such as \xDF when the
// next letter is also a hex digit, as the escape would swallow it.
struct CompareRow {
    const char* a;
    const char* b;
    int compareStr, compareText, ansiCompareStr, ansiCompareText;
};

// Signs of the results. CompareText folds to upper case, so '_' sorts after letters; the Ansi
// versions sort accented letters with their base letter and put lower case first.
const CompareRow CompareRows[] = {
    {"abc", "abc", 0, 0, 0, 0},
    {"abc", "ABC", 1, 0, -1, 0},
    {"abc", "abd", -1, -1, -1, -1},
    {"ab", "abc", -1, -1, -1, -1},
    {"a_", "ab", -1, 1, -1, -1},
    {"\xE9t\xE9", "ete", 1, 1, 1, 1},
    {"\xE9t\xE9", "f", 1, 1, -1, -1},
    {"\xC9T\xC9", "\xE9t\xE9", -1, -1, 1, 0},
    {"\xC4pfel", "Zebra", 1, 1, -1, -1},
    {"stra\xDF"
     "e",
     "strasse", 1, 1, 1, 1},
};

TEST(SysUtils, ComparisonsOrderAsDocumented) {
    const CodePageScope latin(CP_WINDOWS1252); // the rows' accented letters are Windows-1252
    for (const CompareRow& row : CompareRows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        EXPECT_EQ(Sign(CompareStr(row.a, row.b)), row.compareStr);
        EXPECT_EQ(Sign(CompareText(row.a, row.b)), row.compareText);
        EXPECT_EQ(Sign(AnsiCompareStr(row.a, row.b)), row.ansiCompareStr);
        EXPECT_EQ(Sign(AnsiCompareText(row.a, row.b)), row.ansiCompareText);
        // Swapping the arguments must flip the sign; an order that broke this could not be used
        // for sorting.
        EXPECT_EQ(Sign(CompareText(row.b, row.a)), -row.compareText);
        EXPECT_EQ(Sign(AnsiCompareText(row.b, row.a)), -row.ansiCompareText);
        EXPECT_EQ(SameText(row.a, row.b), row.compareText == 0);
        EXPECT_EQ(AnsiSameText(row.a, row.b), row.ansiCompareText == 0);
    }
}

struct ReplaceRow {
    const char* name;
    const char* s;
    const char* oldPattern;
    const char* newPattern;
    TReplaceFlags flags;
    const char* expected;
};

// The search goes on behind each match and does not look at inserted text: "aaaa" holds two
// matches of "aa", not three, and replacing "b" by "bb" in "ab" ends at "abb" instead of running
// on. The accent row needs Windows-1252, where C4 and E4 are the two cases of one letter.
const ReplaceRow ReplaceRows[] = {
    {"FirstOnly", "a-b-c", "-", "+", {}, "a+b-c"},
    {"All", "a-b-c", "-", "+", {rfReplaceAll}, "a+b+c"},
    {"CaseMatters", "aXax", "x", "_", {rfReplaceAll}, "aXa_"},
    {"IgnoreCase", "aXax", "x", "_", {rfReplaceAll, rfIgnoreCase}, "a_a_"},
    {"IgnoreCaseAccents", "\xC4\xE4", "\xE4", "ae", {rfReplaceAll, rfIgnoreCase}, "aeae"},
    {"NoOverlap", "aaaa", "aa", "b", {rfReplaceAll}, "bb"},
    {"Growing", "ab", "b", "bb", {rfReplaceAll}, "abb"},
    {"Removing", "a--b", "-", "", {rfReplaceAll}, "ab"},
    {"EmptyPatternMatchesNothing", "ab", "", "x", {rfReplaceAll}, "ab"},
    {"NotFound", "ab", "z", "x", {rfReplaceAll}, "ab"},
};

TEST(SysUtils, StringReplaceHonoursItsFlags) {
    const CodePageScope latin(CP_WINDOWS1252);
    for (const ReplaceRow& row : ReplaceRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StringReplace(row.s, row.oldPattern, row.newPattern, row.flags), row.expected);
    }
}

TEST(SysUtils, StringReplaceIgnoringCaseKeepsUtf8Positions) {
    // Dotless i upper-cases to a one-byte I, so matching must not assume equal lengths.
    const CodePageScope utf8(CP_UTF8NAME);
    // The source has six bytes but its upper-case form IX-IX only five, so the second match starts
    // at 3 in the folded text and at 4 in the source. Using the folded offset would cut into the
    // dash.
    EXPECT_EQ(StringReplace("\xC4\xB1x-ix", "IX", "#", {rfReplaceAll, rfIgnoreCase}), "#-#");
}

TEST(SysUtils, AdjustLineBreaksMakesEachBreakOneOfTheChosenForm) {
    struct Row {
        const char* name;
        const char* s;
        const char* lf;
        const char* crlf;
    } const rows[] = {
        {"CR LF", "a\r\nb", "a\nb", "a\r\nb"},
        {"LF CR", "a\n\rb", "a\nb", "a\r\nb"},
        {"lone CR and LF", "a\rb\nc", "a\nb\nc", "a\r\nb\r\nc"},
        {"two breaks", "a\r\n\r\nb", "a\n\nb", "a\r\n\r\nb"},
        {"LF LF stays two", "a\n\nb", "a\n\nb", "a\r\n\r\nb"},
        {"a break at the end", "a\n\r", "a\n", "a\r\n"},
        {"no break", "ab", "ab", "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A CR and an LF next to each other, in either order, form one break, paired from the
        // left; two equal characters are two breaks.
        EXPECT_EQ(AdjustLineBreaks(row.s, tlbsLF), row.lf);
        EXPECT_EQ(AdjustLineBreaks(row.s, tlbsCRLF), row.crlf);
    }
}

TEST(SysUtils, QuotedStrDoublesQuotes) {
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

// The path keeps its closing slash, so path and name joined give the file name back.
struct FileNameRow {
    const char* fileName;
    const char* name;
    const char* path;
    const char* ext;
    const char* changedToTxt;
};

const FileNameRow FileNameRows[] = {
    {"/home/u/tree.mkt", "tree.mkt", "/home/u/", ".mkt", "/home/u/tree.txt"},
    {"tree", "tree", "", "", "tree.txt"},
    {"/a.dir/tree", "tree", "/a.dir/", "", "/a.dir/tree.txt"},
    {"archive.tar.gz", "archive.tar.gz", "", ".gz", "archive.tar.txt"},
    {"/dir/", "", "/dir/", "", "/dir/.txt"},
};

// A dot counts only behind the last slash: "/a.dir/tree" has no extension, and ChangeFileExt
// therefore appends one. With several dots only the last part is the extension.
TEST(SysUtils, FileNamePartsSplitAtTheLastDelimiterAndDot) {
    for (const FileNameRow& row : FileNameRows) {
        SCOPED_TRACE(row.fileName);
        EXPECT_EQ(ExtractFileName(row.fileName), row.name);
        EXPECT_EQ(ExtractFilePath(row.fileName), row.path);
        EXPECT_EQ(ExtractFileExt(row.fileName), row.ext);
        EXPECT_EQ(ChangeFileExt(row.fileName, ".txt"), row.changedToTxt);
    }
    // A delimiter already there is not doubled.
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
}

// Each function answers for its own kind only: a folder is not a file, and a file is not a folder.
TEST(SysUtils, FileAndDirectoryExistenceAreTold) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "base_exists";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "f.txt";
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file.string()));
    EXPECT_FALSE(FileExists(dir.string()));
    EXPECT_TRUE(DirectoryExists(dir.string()));
    EXPECT_FALSE(DirectoryExists(file.string()));
    EXPECT_FALSE(FileExists((dir / "missing").string()));
    std::filesystem::remove_all(dir);
}

} // namespace
