/*
 * Exercises the TSet template with a four-member enum and with a byte enum that uses its whole
 * range. The tests build sets, change or combine them, and compare the outcome with an expected
 * set, a member list or a mask. Some checks run in the compiler through static_assert, the rest
 * under GoogleTest. A member's enum value is its bit in the mask, so Red is bit 0 and Alpha is bit
 * 3.
 */
#include <base/Set.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class TColor { Red, Green, Blue, Alpha };
using TColors = TSet<TColor, TColor::Alpha>;

// The last value 255 allows 256 members, the full range of the underlying byte.
enum TWide : unsigned char { wFirst = 0, wMiddle = 100, wLast = 255 };
using TWides = TSet<TWide, wLast>;

// Sets are usable in constant expressions, as the option defaults of controls are.
constexpr TColors Warm{TColor::Red};
constexpr TColors All = Warm + TColors{TColor::Green, TColor::Blue, TColor::Alpha};
// Evaluated while compiling, so the build breaks if Contains, + or - stops being constexpr.
static_assert(All.Contains(TColor::Alpha) && !(All - Warm).Contains(TColor::Red));

std::vector<TColor> Members(const TColors& s) {
    return {s.begin(), s.end()};
}

TEST(Set, IncludeExcludeAndContains) {
    TColors s{TColor::Green};
    s.Include(TColor::Alpha).Include(TColor::Green);
    EXPECT_TRUE(s.Contains(TColor::Green));
    EXPECT_TRUE(s.Contains(TColor::Alpha));
    EXPECT_FALSE(s.Contains(TColor::Red));
    // Blue is not a member, so excluding it must change nothing and must not disturb the chained
    // call.
    s.Exclude(TColor::Green).Exclude(TColor::Blue);
    EXPECT_EQ(s, TColors{TColor::Alpha});
    s.Exclude(TColor::Alpha);
    EXPECT_TRUE(s.empty());
}

struct OperatorRow {
    const char* name;
    TColors result;
    TColors expected;
};

TEST(Set, OperatorsFollowSetAlgebra) {
    const TColors a{TColor::Red, TColor::Green};
    const TColors b{TColor::Green, TColor::Blue};
    const OperatorRow rows[] = {
        {"union", a + b, {TColor::Red, TColor::Green, TColor::Blue}},
        {"difference", a - b, {TColor::Red}},
        {"intersection", a * b, {TColor::Green}},
        {"disjoint intersection", a * TColors{TColor::Alpha}, {}},
    };
    for (const OperatorRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result, row.expected);
    }
    EXPECT_NE(a, b);
    EXPECT_TRUE(TColors{TColor::Green} <= a);
    EXPECT_FALSE(b <= a);
    TColors c = a;
    c += b;
    c -= TColors{TColor::Red};
    EXPECT_EQ(c, (TColors{TColor::Green, TColor::Blue}));
}

TEST(Set, IteratesInValueOrder) {
    const TColors s{TColor::Alpha, TColor::Red, TColor::Blue};
    EXPECT_EQ(Members(s), (std::vector<TColor>{TColor::Red, TColor::Blue, TColor::Alpha}));
    EXPECT_TRUE(Members(TColors{}).empty());
}

TEST(Set, HoldsAllOfTwoHundredFiftySixMembers) {
    // 63 and 64 lie on either side of a 64-bit word boundary; excluding 64 below must leave 63 in
    // place.
    TWides s{wLast, wFirst, wMiddle, static_cast<TWide>(63), static_cast<TWide>(64)};
    const std::vector<TWide> members(s.begin(), s.end());
    EXPECT_EQ(members, (std::vector<TWide>{wFirst, static_cast<TWide>(63), static_cast<TWide>(64),
                                           wMiddle, wLast}));
    s.Exclude(static_cast<TWide>(64));
    EXPECT_FALSE(s.Contains(static_cast<TWide>(64)));
    EXPECT_TRUE(s.Contains(static_cast<TWide>(63)));
}

TEST(Set, MemberBeyondTheTypeIsRefused) {
    TColors s;
    // 4 is one past Alpha (3). Include throws for it, while Contains just answers false.
    EXPECT_THROW(s.Include(static_cast<TColor>(4)), ERangeError);
    EXPECT_FALSE(s.Contains(static_cast<TColor>(4)));
    EXPECT_TRUE(s.empty());
}

TEST(Set, MaskRoundTripsAndDropsBitsBeyondTheType) {
    EXPECT_EQ(TColors::FromMask(0b1010), (TColors{TColor::Green, TColor::Alpha}));
    // The type has only bits 0 to 3, so 0xF0 (bits 4 to 7) leaves an empty set.
    EXPECT_EQ(TColors::FromMask(0xF0).Mask(), 0u);
    EXPECT_EQ((TColors{TColor::Red, TColor::Blue}).Mask(), 0b0101u);
}

} // namespace
