#pragma once
// Numbers, dates and times as a user types and reads them: the locale settings that shape those
// texts (taken from the system locale at start-up, settable by the program) and the conversions
// that follow them. A TDateTime counts days since 30 December 1899; its fraction is the time of
// day.

#include <base/Exceptions.h>
#include <base/Types.h>

// A date and time: days since 30 December 1899, the fraction the time of day.
using TDateTime = double;

// The settings the conversions below follow. Date formats use d, dd, m, mm, yy and yyyy, with "/"
// standing for DateSeparator; time formats use h, hh, n, nn, s, ss and "ampm", with ":" standing
// for TimeSeparator.
struct TFormatSettings {
    // The character between a number's whole part and its fraction.
    char DecimalSeparator = '.';
    // The character "/" stands for in date formats.
    char DateSeparator = '/';
    // The character ":" stands for in time formats.
    char TimeSeparator = ':';
    // The format dates are written and read in.
    String ShortDateFormat = "m/d/yyyy";
    // The format times are written in.
    String LongTimeFormat = "h:nn:ss ampm";
    // What marks a time before noon.
    String TimeAMString = "AM";
    // What marks a time after noon.
    String TimePMString = "PM";
};

// The settings of the process; the first call reads them from the system locale (LC_ALL, LC_TIME
// and LC_NUMERIC of the environment).
TFormatSettings& FormatSettings();
// Settings made from a locale name ("de_DE.UTF-8"); the built-in ones when the system does not
// know the name.
TFormatSettings LocaleFormatSettings(const char* LocaleName);

// Leading and trailing blanks are allowed; the decimal separator is FormatSettings's. Raise
// EConvertError "'<s>' is not a valid floating point value".
bool TryStrToFloat(const String& S, double& Value);
double StrToFloat(const String& S);
// At most 15 significant digits, an exponent only for very large or small values.
String FloatToStr(double Value);

// Two or three numbers in the order of ShortDateFormat, parted by DateSeparator; two numbers are
// a day and month of the current year; a two-digit year lies within 50 years of this one.
// Raise EConvertError "'<s>' is not a valid date".
bool TryStrToDate(const String& S, TDateTime& Value);
TDateTime StrToDate(const String& S);
// A date in ShortDateFormat.
String DateToStr(TDateTime Value);

// Hours with optional minutes and seconds, parted by TimeSeparator, and an optional AM or PM.
// Raise EConvertError "'<s>' is not a valid time".
bool TryStrToTime(const String& S, TDateTime& Value);
TDateTime StrToTime(const String& S);
// A time in LongTimeFormat.
String TimeToStr(TDateTime Value);

// Calendar help.
bool TryEncodeDate(Integer Year, Integer Month, Integer Day, TDateTime& Value);
// The year, month and day of a date.
void DecodeDate(TDateTime Value, Integer& Year, Integer& Month, Integer& Day);
