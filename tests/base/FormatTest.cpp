/*
 * Checks the formatting of text with percent directives, covering integers, floating point
 * numbers, strings, characters and pointers. A table pairs a format and its arguments with the
 * exact text, or with null where FormatV must raise EConvertError. One parameterized test runs the
 * table through FormatV, and a separate test covers the variadic Format with arguments of mixed
 * C++ types.
 */
#include <base/Exceptions.h>
#include <base/Format.h>
#include <base/SysUtils.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace {

struct FormatRow {
    const char* name;
    const char* fmt;
    // Stars use up arguments ahead of the value: "%*.*d" with 6, 3, 7 means width 6, precision 3
    // and value 7, giving 007 padded to six places. An index also moves the sequence: in "%1:s %s
    // %0:s %s" the plain directives go on after the last index, giving b c a b.
    std::vector<TVarRec> args;
    const char* expected; // nullptr: the format must be refused
};

// The argument's own type matters: -1 in hex is FFFF for a 16-bit value, and as unsigned it
// depends on 32 or 64 bits. Numbers are not converted between kinds, so %f refuses the integer 1
// and %d refuses 1.0. For %e the precision counts all significant digits, so %.3e gives 1.23 and
// not 1.235. Rounding comes before the sign and the thousands separators: -999.96 with one decimal
// becomes -1,000.0, while -0.001 with two becomes 0.00 without a sign.
const FormatRow FormatRows[] = {
    {"PlainText", "no directives", {}, "no directives"},
    {"Percent", "100%%", {}, "100%"},
    {"Decimal", "%d", {-42}, "-42"},
    {"DecimalPrecisionPadsZeros", "%.5d", {-42}, "-00042"},
    {"DecimalInt64Min", "%d", {INT64_MIN}, "-9223372036854775808"},
    {"DecimalLargeUnsigned", "%d", {UINT64_MAX}, "18446744073709551615"},
    {"WidthPadsLeft", "[%5d]", {42}, "[   42]"},
    {"LeadingZeroIsJustWidth", "[%05d]", {42}, "[   42]"},
    {"MinusPadsRight", "[%-5d]", {42}, "[42   ]"},
    {"WidthSmallerThanText", "[%2d]", {12345}, "[12345]"},
    {"StarWidthAndPrecision", "[%*.*d]", {6, 3, 7}, "[   007]"},
    {"UnsignedOfNegativeInt", "%u", {-1}, "4294967295"},
    {"UnsignedOfNegativeInt64", "%u", {std::int64_t{-1}}, "18446744073709551615"},
    {"HexIsUpperCase", "%x", {255}, "FF"},
    {"HexUpperLetterSame", "%X", {48879}, "BEEF"},
    {"HexOfNegativeShort", "%x", {std::int16_t{-1}}, "FFFF"},
    {"HexPrecision", "%.4x", {10}, "000A"},
    {"String", "<%s>", {"abc"}, "<abc>"},
    {"StringFromStringView", "<%s>", {std::string_view("view")}, "<view>"},
    {"StringPrecisionTruncates", "%.2s", {"abcdef"}, "ab"},
    {"StringWidthAndMinus", "[%-6s|%6s]", {"ab", "cd"}, "[ab    |    cd]"},
    {"StringFromChar", "%s", {'z'}, "z"},
    {"CharFromChar", "%c", {'q'}, "q"},
    {"CharFromInteger", "%c", {65}, "A"},
    {"NullCString", "[%s]", {static_cast<const char*>(nullptr)}, "[]"},
    {"Index", "%1:s %0:s", {"a", "b"}, "b a"},
    {"IndexThenSequence", "%1:s %s %0:s %s", {"a", "b", "c"}, "b c a b"},
    {"FixedDefaultTwoDecimals", "%f", {3.14159}, "3.14"},
    {"FixedRoundsHalfAwayFromZero", "%.0f|%.0f|%.2f", {2.5, -2.5, 0.125}, "3|-3|0.13"},
    {"FixedCarryIntoNewDigit", "%.1f", {9.96}, "10.0"},
    {"FixedTinyNegativeHasNoSign", "%.2f", {-0.001}, "0.00"},
    {"FixedWidth", "[%8.3f]", {-1.5}, "[  -1.500]"},
    {"ScientificDefault", "%e", {1234.5}, "1.23450000000000E+003"},
    {"ScientificPrecision", "%.3e", {-0.000123456}, "-1.23E-004"},
    {"ScientificZero", "%.2e", {0.0}, "0.0E+000"},
    {"GeneralTrimsZeros", "%g", {1.5}, "1.5"},
    {"GeneralInteger", "%g", {100.0}, "100"},
    {"GeneralSmallStaysFixed", "%g", {0.00001}, "0.00001"},
    {"GeneralTinyIsScientific", "%g", {0.000001234}, "1.234E-6"},
    {"GeneralHugeIsScientific", "%g", {1e20}, "1E20"},
    {"GeneralPrecisionRounds", "%.3g", {2.71828}, "2.72"},
    {"GeneralZero", "%g", {0.0}, "0"},
    {"NumberThousands", "%n", {1234567.891}, "1,234,567.89"},
    {"NumberNegativeSmall", "%.1n", {-999.96}, "-1,000.0"},
    {"Money", "%m", {1234.5}, "$1,234.50"},
    {"MoneyNegative", "%m", {-5.0}, "($5.00)"},
    {"Pointer", "%p", {reinterpret_cast<const void*>(std::uintptr_t{0xBEEF})}, "000000000000BEEF"},
    {"NullPointer", "%p", {nullptr}, "0000000000000000"},
    {"NotANumber", "%f", {std::numeric_limits<double>::quiet_NaN()}, "NAN"},
    {"MixedKinds", "%s=%d (%.1f%%)", {"x", 3, 99.5}, "x=3 (99.5%)"},
    {"IntegerForFloatRefused", "%f", {1}, nullptr},
    {"FloatForIntegerRefused", "%d", {1.0}, nullptr},
    {"StringForIntegerRefused", "%d", {"1"}, nullptr},
    {"IntegerForStringRefused", "%s", {1}, nullptr},
    {"PointerForStringRefused", "%s", {reinterpret_cast<const void*>(1)}, nullptr},
    {"CharOutOfRangeRefused", "%c", {300}, nullptr},
    {"MissingArgumentRefused", "%d %d", {1}, nullptr},
    {"IndexBeyondArgumentsRefused", "%2:d", {1, 2}, nullptr},
    {"UnknownTypeRefused", "%k", {1}, nullptr},
    {"TrailingPercentRefused", "50%", {}, nullptr},
    {"DirectiveCutShortRefused", "%5", {1}, nullptr},
    {"StarNeedsInteger", "%*d", {"x", 1}, nullptr},
};

class FormatTable : public ::testing::TestWithParam<FormatRow> {};

TEST_P(FormatTable, ProducesExpectedTextOrRefuses) {
    const FormatRow& row = GetParam();
    if (row.expected != nullptr) {
        EXPECT_EQ(FormatV(row.fmt, row.args), row.expected);
        return;
    }
    // The message is the same for each kind of refusal and quotes the whole format, so a row needs
    // no expected error text.
    EXPECT_TRUE(Raises<EConvertError>([&] { FormatV(row.fmt, row.args); },
                                      String("Format '") + row.fmt +
                                          "' invalid or incompatible with argument"));
}

INSTANTIATE_TEST_SUITE_P(Rows, FormatTable, ::testing::ValuesIn(FormatRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The unsigned char must print as the number 200 and not as a character, while 'x' stays a
// character. 0.25f is exact in binary, so %.1f meets a true half and rounds it away from zero to
// 0.3.
TEST(Format, VariadicFormTakesEveryArgumentKind) {
    const String name = "node";
    const unsigned char byte = 200;
    EXPECT_EQ(Format("%s %d %u %c %.1f %s", name, 7L, byte, 'x', 0.25f, "end"),
              "node 7 200 x 0.3 end");
}

} // namespace
