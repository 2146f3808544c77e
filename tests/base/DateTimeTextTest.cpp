/*
 * Checks how numbers, dates and times are read from text and written back under different format
 * settings. FormatSettings() gives access to one shared, changeable object that the conversions
 * consult, so a test assigns a row's settings first and the fixture restores the saved copy
 * afterwards. A row is parsed with a Try function and, if that succeeds, formatted again, so its
 * output is the normalized form of its input. A null output marks text that must be refused.
 */
#include <base/DateTimeText.h>

#include <Raises.h>

#include <gtest/gtest.h>

namespace {

// Two settings that differ in every separator and in the order of the date.
TFormatSettings UsSettings() {
    // The defaults serve as the US settings: a decimal point, the month first and a 12-hour clock.
    return TFormatSettings{};
}
TFormatSettings GermanSettings() {
    TFormatSettings s;
    s.DecimalSeparator = ',';
    s.DateSeparator = '.';
    s.TimeSeparator = ':';
    // The slash in the format stands for DateSeparator, so this pattern reads and writes
    // 25.12.2024, and 12/25/2024 is refused.
    s.ShortDateFormat = "dd/mm/yyyy";
    s.LongTimeFormat = "hh:nn:ss";
    return s;
}

class DateTimeTextTest : public ::testing::Test {
protected:
    void SetUp() override { Saved = FormatSettings(); }
    void TearDown() override { FormatSettings() = Saved; }
    TFormatSettings Saved;
};

TEST_F(DateTimeTextTest, NumbersFollowTheDecimalSeparator) {
    struct Row {
        TFormatSettings Settings;
        const char* In;
        const char* Out; // null: not a number
    };
    // Spaces around a number are ignored and trailing zeros are lost, so " 12.50 " comes back as
    // 12.5. The other setting's separator is refused rather than skipped: 12,5 fails with the US
    // settings and 12.5 with the German ones.
    const Row rows[] = {
        {UsSettings(), " 12.50 ", "12.5"},   {UsSettings(), "-3", "-3"},
        {UsSettings(), "1e3", "1000"},       {UsSettings(), "12,5", nullptr},
        {UsSettings(), "abc", nullptr},      {UsSettings(), "", nullptr},
        {GermanSettings(), "12,50", "12,5"}, {GermanSettings(), "12.5", nullptr},
        {GermanSettings(), "0,1", "0,1"},    {UsSettings(), "1.5E20", "1.5E20"},
    };
    for (const Row& row : rows) {
        FormatSettings() = row.Settings;
        double value = 0;
        // ASSERT ends the test at the first mismatch, so a value from a failed conversion is never
        // formatted below.
        ASSERT_EQ(TryStrToFloat(row.In, value), row.Out != nullptr) << row.In;
        if (row.Out != nullptr) {
            EXPECT_EQ(FloatToStr(value), row.Out) << row.In;
        }
    }
}

TEST_F(DateTimeTextTest, DatesFollowTheShortDateFormat) {
    struct Row {
        TFormatSettings Settings;
        const char* In;
        const char* Out;
    };
    // The order of the fields decides: 25/12/2024 fails in the US format because there is no month
    // 25. 2/29 is accepted for 2024 but not for 2023, which is no leap year. The year 03 is read
    // as 2003, and dd/mm pads 1.2. to 01.02.
    const Row rows[] = {
        {UsSettings(), "12/25/2024", "12/25/2024"},
        {UsSettings(), "2/29/2024", "2/29/2024"},
        {UsSettings(), "2/29/2023", nullptr},
        {UsSettings(), "25/12/2024", nullptr},
        {UsSettings(), "1/2/03", "1/2/2003"},
        {UsSettings(), "tomorrow", nullptr},
        {GermanSettings(), "25.12.2024", "25.12.2024"},
        {GermanSettings(), "1.2.2024", "01.02.2024"},
        {GermanSettings(), "12/25/2024", nullptr},
    };
    for (const Row& row : rows) {
        FormatSettings() = row.Settings;
        TDateTime value = 0;
        ASSERT_EQ(TryStrToDate(row.In, value), row.Out != nullptr) << row.In;
        if (row.Out != nullptr) {
            EXPECT_EQ(DateToStr(value), row.Out) << row.In;
        }
    }
}

TEST_F(DateTimeTextTest, TimesFollowTheTimeFormat) {
    struct Row {
        TFormatSettings Settings;
        const char* In;
        const char* Out;
    };
    // 14:05 is accepted under the 12-hour format and written as 2:05:00 PM, but 13:00 PM is
    // refused, since an hour with a marker must fit the 12-hour clock. Missing seconds count as
    // zero.
    const Row rows[] = {
        {UsSettings(), "14:05", "2:05:00 PM"},        {UsSettings(), "2:05 pm", "2:05:00 PM"},
        {UsSettings(), "12:00:01 AM", "12:00:01 AM"}, {UsSettings(), "24:00", nullptr},
        {UsSettings(), "13:00 PM", nullptr},          {GermanSettings(), "9:3:7", "09:03:07"},
        {GermanSettings(), "23:59:59", "23:59:59"},   {GermanSettings(), "9.30", nullptr},
    };
    for (const Row& row : rows) {
        FormatSettings() = row.Settings;
        TDateTime value = 0;
        ASSERT_EQ(TryStrToTime(row.In, value), row.Out != nullptr) << row.In;
        if (row.Out != nullptr) {
            EXPECT_EQ(TimeToStr(value), row.Out) << row.In;
        }
    }
}

TEST_F(DateTimeTextTest, FailedConversionsNameTheText) {
    FormatSettings() = GermanSettings();
    const auto error = RaisedBy<EConvertError>([] { StrToFloat("1.5"); });
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), "'1.5' is not a valid floating point value");
    // This text fits the German pattern; it fails because February has no 31st day.
    EXPECT_THROW(StrToDate("31.02.2024"), EConvertError);
    EXPECT_THROW(StrToTime("x"), EConvertError);
}

TEST_F(DateTimeTextTest, SettingsComeFromANamedLocale) {
    const TFormatSettings c = LocaleFormatSettings("C");
    EXPECT_EQ(c.DecimalSeparator, '.');
    EXPECT_EQ(c.DateSeparator, '/');
    EXPECT_EQ(c.ShortDateFormat, "mm/dd/yy");
    EXPECT_EQ(c.LongTimeFormat, "hh:nn:ss");
    // An unknown locale falls back to the default date format, which writes four-digit years and
    // so differs from the one expected for "C".
    const TFormatSettings unknown = LocaleFormatSettings("xx_NOWHERE");
    EXPECT_EQ(unknown.ShortDateFormat, TFormatSettings{}.ShortDateFormat);
}

} // namespace
