/*
 * Converts numbers, dates and times to and from text by the conventions of a locale. The
 * environment's locale is read once, on the first use of FormatSettings, and its C library formats
 * are rewritten into patterns of letters in which '/' and ':' stand for the chosen separators.
 * Parsing and printing share that one changeable object, so a change to it alters later
 * conversions. A date is a count of days from DayZero and a time is a fraction of a day. The Try
 * functions write their result only on success; the StrTo functions throw EConvertError instead.
 */
#include <base/DateTimeText.h>

#include <base/Consts.h>
#include <base/Exceptions.h>
#include <base/Format.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <vector>

namespace {

using namespace std::chrono;

// Day 0 of a TDateTime, so 1 January 1900 is day 2.
constexpr sys_days DayZero = sys_days{year{1899} / December / 30};

bool IsBlank(char c) {
    // The cast keeps bytes from 0x80 up, which are negative where char is signed, from counting as
    // blanks. Control characters do count.
    return static_cast<unsigned char>(c) <= ' ';
}

String Trimmed(const String& S) {
    std::size_t first = 0;
    std::size_t last = S.size();
    while (first < last && IsBlank(S[first]))
        ++first;
    while (last > first && IsBlank(S[last - 1]))
        --last;
    return S.substr(first, last - first);
}

// A strftime date format of the C library as a format of ours; the first separator becomes the
// date separator.
void TakeDateFormat(const String& Posix, TFormatSettings& Settings) {
    // The caller sets DateSeparator to 0 to mark it as not chosen yet. "%d.%m.%Y" then gives the
    // separator '.' and the format "dd/mm/yyyy", whose '/' DateToStr turns back into the
    // separator.
    String out;
    for (std::size_t i = 0; i < Posix.size(); ++i) {
        if (Posix[i] != '%' || i + 1 == Posix.size()) {
            if (Settings.DateSeparator == 0)
                Settings.DateSeparator = Posix[i];
            out += Posix[i] == Settings.DateSeparator ? '/' : Posix[i];
            continue;
        }
        switch (Posix[++i]) {
        case 'd':
            out += "dd";
            break;
        case 'e':
            out += "d";
            break;
        case 'm':
            out += "mm";
            break;
        case 'y':
            out += "yy";
            break;
        case 'Y':
            out += "yyyy";
            break;
        case 'D':
            // %D and %F contain no literal character to learn the separator from, so each sets its
            // own.
            Settings.DateSeparator = '/';
            out += "mm/dd/yy";
            break;
        case 'F':
            Settings.DateSeparator = '-';
            out += "yyyy/mm/dd";
            break;
        default:
            break;
        }
    }
    if (Settings.DateSeparator == 0)
        Settings.DateSeparator = '/';
    Settings.ShortDateFormat = out;
}

// Works like TakeDateFormat with ':' as the placeholder, but TimeSeparator keeps its earlier value
// when the format has no '.' or ':'. "%I:%M:%S %p" becomes "hh:nn:ss ampm".
void TakeTimeFormat(const String& Posix, TFormatSettings& Settings) {
    String out;
    for (std::size_t i = 0; i < Posix.size(); ++i) {
        if (Posix[i] != '%' || i + 1 == Posix.size()) {
            if (Posix[i] == Settings.TimeSeparator || Posix[i] == '.' || Posix[i] == ':') {
                Settings.TimeSeparator = Posix[i];
                out += ':';
            } else {
                out += Posix[i];
            }
            continue;
        }
        switch (Posix[++i]) {
        // Both clocks give the same letters; TimeToStr goes by the presence of "ampm" to choose
        // the 12-hour one.
        case 'H':
        case 'I':
            out += "hh";
            break;
        case 'k':
        case 'l':
            out += "h";
            break;
        case 'M':
            // Minutes are 'n' because 'm' means the month in these formats.
            out += "nn";
            break;
        case 'S':
            out += "ss";
            break;
        case 'p':
        case 'P':
            out += "ampm";
            break;
        case 'T':
            out += "hh:nn:ss";
            break;
        case 'R':
            out += "hh:nn";
            break;
        case 'r':
            out += "hh:nn:ss ampm";
            break;
        default:
            break;
        }
    }
    // Trimming removes the blank left by an ignored specifier at the end, as in "%H:%M:%S %Z".
    Settings.LongTimeFormat = Trimmed(out);
}

TDateTime Today() {
    // Whole days from DayZero to the current date in UTC.
    return static_cast<double>((floor<days>(system_clock::now()) - DayZero).count());
}

// The numbers of a date or time text and the separators between them; false when anything else
// stands in it. Words (AM, PM) at the end are returned in Tail.
bool SplitNumbers(const String& S, char Separator, std::vector<Integer>& Numbers, String& Tail) {
    // Scanning stops where a number is not followed by the separator, or the separator not by a
    // number. The rest goes to Tail without an error, so callers must judge it. With ':' the text
    // "10:30 PM" gives 10, 30 and the tail "PM".
    std::size_t i = 0;
    const String text = Trimmed(S);
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i == text.size() || text[i] < '0' || text[i] > '9')
            break;
        Integer n = 0;
        std::size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Four digits are enough for a year up to 9999 and keep n far from overflow.
            if (++digits > 4)
                return false;
            n = n * 10 + (text[i++] - '0');
        }
        Numbers.push_back(n);
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i < text.size() && text[i] == Separator)
            ++i;
        else
            break;
    }
    Tail = Trimmed(text.substr(i));
    return !Numbers.empty();
}

// The order of day, month and year in a date format: 'd', 'm' and 'y' as they first appear.
String DateOrder(const String& Format) {
    String order;
    for (char c : Format) {
        const char lower = static_cast<char>(c | 0x20);
        if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == String::npos)
            order += lower;
    }
    // The result has exactly three different letters, which TryStrToDate relies on when it takes a
    // number for each. "dd/mm/yyyy" gives "dmy"; a format lacking one of the letters counts as
    // "mdy".
    return order.size() == 3 ? order : String("mdy");
}

String TwoDigits(Integer Value, bool Pad) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), Pad ? "%02d" : "%d", Value);
    return buffer;
}

// Setting bit 0x20 folds ASCII letters to lower case, so "pm" matches "PM".
bool SameWord(const String& A, const String& B) {
    if (A.size() != B.size())
        return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if ((A[i] | 0x20) != (B[i] | 0x20))
            return false;
    return true;
}

// Word must be in lower case, as only S is folded.
bool StartsWithWord(const String& S, std::size_t At, const char* Word) {
    for (std::size_t k = 0; Word[k] != 0; ++k)
        if (At + k >= S.size() || (S[At + k] | 0x20) != Word[k])
            return false;
    return true;
}

} // namespace

TFormatSettings LocaleFormatSettings(const char* LocaleName) {
    TFormatSettings settings;
    locale_t locale = newlocale(LC_ALL_MASK, LocaleName, static_cast<locale_t>(nullptr));
    // A locale that cannot be loaded leaves the defaults of TFormatSettings.
    if (locale == static_cast<locale_t>(nullptr))
        return settings;
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    // DecimalSeparator holds a single char, so a radix of several bytes is passed over and the
    // default stays.
    if (radix != nullptr && radix[0] != 0 && radix[1] == 0)
        settings.DecimalSeparator = radix[0];
    settings.DateSeparator = 0;
    TakeDateFormat(nl_langinfo_l(D_FMT, locale), settings);
    const String am = nl_langinfo_l(AM_STR, locale);
    const String pm = nl_langinfo_l(PM_STR, locale);
    // A locale may have empty AM and PM texts; the defaults are then kept.
    if (!am.empty() && !pm.empty()) {
        settings.TimeAMString = am;
        settings.TimePMString = pm;
    }
    TakeTimeFormat(nl_langinfo_l(T_FMT, locale), settings);
    // The strings of nl_langinfo_l belong to the locale, so it is freed only after they have been
    // used.
    freelocale(locale);
    return settings;
}

TFormatSettings& FormatSettings() {
    static TFormatSettings settings = LocaleFormatSettings("");
    return settings;
}

// ---- Numbers ----

bool TryStrToFloat(const String& S, double& Value) {
    const TFormatSettings& fs = FormatSettings();
    String text = Trimmed(S);
    // The text is rebuilt with '.' as its point, because strtod knows nothing of FormatSettings.
    // With ',' as the separator "1,5E3" becomes "1.5e3". Forms that strtod itself would take, such
    // as "inf" or "0x10", are refused by the loop.
    String plain;
    bool digits = false;
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            plain += c;
        } else if (c == fs.DecimalSeparator && !point) {
            point = true;
            plain += '.';
        } else if ((c == '+' || c == '-') && (i == 0 || (text[i - 1] | 0x20) == 'e')) {
            // A sign may stand only at the start or right after the exponent letter.
            plain += c;
        } else if ((c | 0x20) == 'e' && digits && plain.find('e') == String::npos) {
            plain += 'e';
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    // strtod stops early on leftovers such as the bare exponent of "1e", and returns infinity for
    // a value too large, such as "1e999".
    if (end != plain.c_str() + plain.size() || !std::isfinite(value))
        return false;
    Value = value;
    return true;
}

double StrToFloat(const String& S) {
    double value = 0;
    if (!TryStrToFloat(S, value))
        throw EConvertError(Format(SInvalidFloat, S));
    return value;
}

String FloatToStr(double Value) {
    char buffer[64];
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 comes out as 0.3.
    std::snprintf(buffer, sizeof(buffer), "%.15G", Value);
    String text = buffer;
    String out;
    // The C library writes "1.5E+20"; the class library writes "1.5E20" and "1.5E-5".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            out += FormatSettings().DecimalSeparator;
        } else if (text[i] == 'E') {
            out += 'E';
            if (text[i + 1] == '-')
                out += '-';
            // Steps onto the exponent's sign, then over its leading zeros; the loop's own ++i
            // moves on to the first digit kept. "1E-05" becomes "1E-5".
            i += 1;
            while (i + 1 < text.size() && text[i + 1] == '0')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- Dates ----

bool TryEncodeDate(Integer Year, Integer Month, Integer Day, TDateTime& Value) {
    const year_month_day ymd{year{Year}, month{static_cast<unsigned>(Month)},
                             day{static_cast<unsigned>(Day)}};
    // ok() checks the day against the length of the month, so 29 February passes in 2024 and fails
    // in 2023.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || !ymd.ok())
        return false;
    Value = static_cast<double>((sys_days{ymd} - DayZero).count());
    return true;
}

void DecodeDate(TDateTime Value, Integer& Year, Integer& Month, Integer& Day) {
    // Rounding down, not towards zero, puts -0.25 on 29 December 1899, which agrees with the 18:00
    // that TimeToStr gives for it.
    const year_month_day ymd{DayZero + days{static_cast<long>(std::floor(Value))}};
    Year = static_cast<int>(ymd.year());
    Month = static_cast<Integer>(static_cast<unsigned>(ymd.month()));
    Day = static_cast<Integer>(static_cast<unsigned>(ymd.day()));
}

bool TryStrToDate(const String& S, TDateTime& Value) {
    const TFormatSettings& fs = FormatSettings();
    std::vector<Integer> numbers;
    String tail;
    if (!SplitNumbers(S, fs.DateSeparator, numbers, tail) || !tail.empty() || numbers.size() < 2 ||
        numbers.size() > 3)
        return false;
    Integer thisYear = 0, m = 0, d = 0;
    DecodeDate(Today(), thisYear, m, d);
    const String order = DateOrder(fs.ShortDateFormat);
    Integer year = thisYear, month = 0, day = 0;
    std::size_t next = 0;
    bool twoDigitYear = false;
    for (char part : order) {
        // Two numbers are a day and month of the current year. Skipping 'y' without advancing next
        // keeps the index within the numbers given.
        if (part == 'y' && numbers.size() == 2)
            continue;
        const Integer n = numbers[next++];
        if (part == 'y') {
            year = n;
            twoDigitYear = n < 100;
        } else if (part == 'm') {
            month = n;
        } else {
            day = n;
        }
    }
    if (twoDigitYear) {
        // A short year is placed in the hundred years that end 50 years from now. If this year is
        // 2024, 74 gives 2074, while 75 first gives 2075 and then 1975.
        year += thisYear - thisYear % 100;
        if (year > thisYear + 50)
            year -= 100;
        else if (year <= thisYear - 50)
            year += 100;
    }
    return TryEncodeDate(year, month, day, Value);
}

TDateTime StrToDate(const String& S) {
    TDateTime value = 0;
    if (!TryStrToDate(S, value))
        throw EConvertError(Format(SInvalidDate, S));
    return value;
}

String DateToStr(TDateTime Value) {
    const TFormatSettings& fs = FormatSettings();
    Integer y = 0, m = 0, d = 0;
    DecodeDate(Value, y, m, d);
    const String& f = fs.ShortDateFormat;
    String out;
    for (std::size_t i = 0; i < f.size();) {
        const char c = static_cast<char>(f[i] | 0x20);
        std::size_t run = 1;
        // Only the date letters form runs; other characters are handled one at a time, so a
        // doubled literal is written twice.
        while (i + run < f.size() && (f[i + run] | 0x20) == c && (c == 'd' || c == 'm' || c == 'y'))
            ++run;
        // One letter writes the plain number and two pad it: the 5th is "5" under "d" and "05"
        // under "dd". Up to two 'y' give the last two digits of the year, more give all of it.
        if (c == 'd' || c == 'm')
            out += TwoDigits(c == 'd' ? d : m, run >= 2);
        else if (c == 'y')
            out += run <= 2 ? TwoDigits(y % 100, true) : TwoDigits(y, false);
        else
            out += f[i] == '/' ? fs.DateSeparator : f[i];
        i += (c == 'd' || c == 'm' || c == 'y') ? run : 1;
    }
    return out;
}

// ---- Times ----

bool TryStrToTime(const String& S, TDateTime& Value) {
    const TFormatSettings& fs = FormatSettings();
    std::vector<Integer> numbers;
    String tail;
    if (!SplitNumbers(S, fs.TimeSeparator, numbers, tail) || numbers.size() > 3)
        return false;
    // SplitNumbers succeeds only with at least one number, so the first element exists. A lone "7"
    // means 7:00:00.
    Integer hour = numbers[0];
    const Integer minute = numbers.size() > 1 ? numbers[1] : 0;
    const Integer second = numbers.size() > 2 ? numbers[2] : 0;
    if (!tail.empty()) {
        const bool pm = SameWord(tail, fs.TimePMString) || SameWord(tail, "PM");
        const bool am = SameWord(tail, fs.TimeAMString) || SameWord(tail, "AM");
        if ((!pm && !am) || hour < 1 || hour > 12)
            return false;
        // The remainder turns 12 into 0 before PM adds its twelve hours, so 12 AM is hour 0, 12 PM
        // is hour 12 and 1 PM is hour 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // The numbers were read without a sign, so only upper bounds need a test.
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    // 18:00 is 64800 of 86400 seconds, or 0.75.
    Value = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return true;
}

TDateTime StrToTime(const String& S) {
    TDateTime value = 0;
    if (!TryStrToTime(S, value))
        throw EConvertError(Format(SInvalidTime, S));
    return value;
}

String TimeToStr(TDateTime Value) {
    const TFormatSettings& fs = FormatSettings();
    const double fraction = std::fabs(Value - std::floor(Value));
    // Rounding to whole seconds can reach 86400 just before midnight, as with 0.999999; the
    // remainder then shows 0:00:00 instead of hour 24.
    const auto total = static_cast<Integer>(std::lround(fraction * 86400.0)) % 86400;
    const Integer h = total / 3600;
    const Integer n = total / 60 % 60;
    const Integer s = total % 60;
    const String& f = fs.LongTimeFormat;
    const bool twelve = f.find("ampm") != String::npos || f.find("AMPM") != String::npos;
    String out;
    for (std::size_t i = 0; i < f.size();) {
        // Tested before the single letters, as the word would otherwise be copied as literal text.
        if (StartsWithWord(f, i, "ampm")) {
            out += h < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
            continue;
        }
        const char c = static_cast<char>(f[i] | 0x20);
        if (c != 'h' && c != 'n' && c != 's') {
            out += f[i] == ':' ? fs.TimeSeparator : f[i];
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < f.size() && (f[i + run] | 0x20) == c)
            ++run;
        Integer v = c == 'h' ? h : c == 'n' ? n : s;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (c == 'h' && twelve)
            v = h % 12 == 0 ? 12 : h % 12;
        out += TwoDigits(v, run >= 2);
        i += run;
    }
    return out;
}
