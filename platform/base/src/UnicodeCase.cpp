#include "UnicodeCase.h"

#include <iterator>

namespace kernel::unicode {

namespace {

// The distance between the cases where whole alphabets lie side by side (ASCII, Latin-1, Greek,
// the main Cyrillic block), and between the Cyrillic letters of 0x400..0x40F and their lower case.
constexpr char32_t BlockCaseOffset = 0x20;
constexpr char32_t CyrillicExtraOffset = 0x50;

constexpr char32_t MultiplicationSign = 0x00D7;
constexpr char32_t DivisionSign = 0x00F7;
constexpr char32_t CapitalSigma = 0x03A3;
constexpr char32_t FinalSigma = 0x03C2;
constexpr char32_t UnassignedGreek = 0x03A2;

bool InRange(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

// Runs where each upper-case letter is directly followed by its lower-case one.
struct TPairRun {
    char32_t First; // the first upper-case letter
    char32_t Last;  // the last upper-case letter
};
constexpr TPairRun PairRuns[] = {
    {0x0100, 0x012E}, {0x0132, 0x0136}, {0x0139, 0x0147}, {0x014A, 0x0176},
    {0x0179, 0x017D}, {0x0460, 0x0480}, {0x048A, 0x04BE},
};

// Pairs that fit no run.
struct TCasePair {
    char32_t Upper;
    char32_t Lower;
};
constexpr TCasePair SpecialPairs[] = {
    {0x0178, 0x00FF}, // Y with diaeresis
    {0x0191, 0x0192}, // F with hook
    {0x0049, 0x0131}, // dotless i upper-cases to I
    {0x0053, 0x017F}, // long s upper-cases to S
    {0x0130, 0x0069}, // I with dot lower-cases to i
};

// What the lower-case letters of Latin-1 from sharp s (0xDF) to y with diaeresis (0xFF) sort as.
constexpr char32_t LatinOneFirst = 0x00DF;
constexpr const char32_t* LatinOneBase[] = {
    U"ss", U"a", U"a",      U"a", U"a", U"a", U"a", U"ae", U"c", U"e",  U"e",
    U"e",  U"e", U"i",      U"i", U"i", U"i", U"d", U"n",  U"o", U"o",  U"o",
    U"o",  U"o", U"\u00F7", U"o", U"u", U"u", U"u", U"u",  U"y", U"th", U"y",
};
static_assert(std::size(LatinOneBase) == 0x100 - LatinOneFirst);

// What the letters of Latin Extended-A (0x100..0x17F) sort as; the two ligatures are handled
// apart because they sort as two letters.
constexpr char32_t LatinExtendedFirst = 0x0100;
constexpr char32_t LatinExtendedBase[] = U"aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii"
                                         U"iijjkkkllllllllllnnnnnnnnnoooooooorrrrrrsssssssstt"
                                         U"ttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(std::size(LatinExtendedBase) == 0x80 + 1);

} // namespace

char32_t ToUpper(char32_t c) {
    if (InRange(c, U'a', U'z'))
        return c - BlockCaseOffset;
    if (c < 0x80)
        return c;
    if (c == FinalSigma)
        return CapitalSigma;
    if ((InRange(c, 0x00E0, 0x00FE) && c != DivisionSign) || InRange(c, 0x03B1, 0x03C9) ||
        InRange(c, 0x0430, 0x044F))
        return c - BlockCaseOffset;
    if (InRange(c, 0x0450, 0x045F))
        return c - CyrillicExtraOffset;
    for (const TPairRun& run : PairRuns)
        if (InRange(c, run.First + 1, run.Last + 1) && (c - run.First) % 2 == 1)
            return c - 1;
    for (const TCasePair& pair : SpecialPairs)
        if (c == pair.Lower && pair.Lower >= 0x80)
            return pair.Upper;
    return c;
}

char32_t ToLower(char32_t c) {
    if (InRange(c, U'A', U'Z'))
        return c + BlockCaseOffset;
    if (c < 0x80)
        return c;
    if ((InRange(c, 0x00C0, 0x00DE) && c != MultiplicationSign) ||
        (InRange(c, 0x0391, 0x03A9) && c != UnassignedGreek) || InRange(c, 0x0410, 0x042F))
        return c + BlockCaseOffset;
    if (InRange(c, 0x0400, 0x040F))
        return c + CyrillicExtraOffset;
    for (const TPairRun& run : PairRuns)
        if (InRange(c, run.First, run.Last) && (c - run.First) % 2 == 0)
            return c + 1;
    for (const TCasePair& pair : SpecialPairs)
        if (c == pair.Upper && pair.Upper >= 0x80)
            return pair.Lower;
    return c;
}

void AppendSortKey(char32_t c, std::u32string& key) {
    const char32_t lower = ToLower(c);
    if (lower == 0x0133) {
        key += U"ij";
    } else if (lower == 0x0153) {
        key += U"oe";
    } else if (InRange(lower, LatinOneFirst, 0x00FF)) {
        key += LatinOneBase[lower - LatinOneFirst];
    } else if (InRange(lower, LatinExtendedFirst, 0x017F)) {
        key += LatinExtendedBase[lower - LatinExtendedFirst];
    } else {
        key += lower;
    }
}

} // namespace kernel::unicode
