/*
 * Expands a format string with typed arguments into text. FormatV runs a TDirectiveParser, whose
 * Run copies plain characters and passes each directive to Directive, which reads the fields from
 * left to right, fetches the argument and pads what Convert returns. Floating-point values go
 * through TDecimal: they become decimal digits, are rounded in that form and are then laid out as
 * fixed or scientific text. FPos and FArgIndex carry over from one directive to the next, so a
 * parser serves a single Run. Malformed directives and arguments of the wrong kind end in
 * EConvertError.
 */
#include <base/Format.h>

#include <base/Consts.h>
#include <base/Exceptions.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Defaults of the floating-point directives, as the class library has them.
constexpr int DefaultFixedDecimals = 2;
constexpr int DefaultSignificantDigits = 15;
// A double carries 17 significant decimal digits; asking for more shows noise.
constexpr int MaxFloatDigits = 18;
constexpr int DoubleDigits = 17;
constexpr int MinExponentDigits = 3;
// General format stays fixed down to 0.00001, whose decimal exponent (as 0.1 * 10^-4) is this.
constexpr int GeneralMinFixedExponent = -4;
constexpr int PointerDigits = 2 * sizeof(void*);
// Width and precision beyond this are refused rather than allocated.
constexpr int MaxWidth = 1 << 20;
constexpr char CurrencyString[] = "$";
constexpr char ThousandSeparator = ',';
constexpr char DecimalSeparator = '.';
constexpr std::size_t ThousandGroup = 3;
constexpr unsigned CharRange = 256;

[[noreturn]] void FormatError(std::string_view fmt) {
    throw EConvertError(Format(SInvalidFormat, fmt));
}

// A finite double as decimal digits: value = 0.Digits * 10^Exponent, with no leading zeros in
// Digits, and Digits empty for zero.
struct TDecimal {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

// Lets snprintf write 17 significant digits and moves the point in front of them, hence the
// exponent plus one: 12.5 prints as 1.2500000000000000e+01 and becomes Digits 125 followed by
// zeros, with Exponent 2. Those zeros stay until RoundTo strips them.
TDecimal ToDecimal(double value) {
    TDecimal d;
    d.Negative = std::signbit(value);
    if (value == 0)
        return d;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", DoubleDigits - 1, std::fabs(value));
    // buffer holds "d.dddddddddddddddde+XX".
    const std::string text(buffer);
    const std::size_t e = text.find('e');
    d.Digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.Exponent = std::atoi(text.c_str() + e + 1) + 1;
    return d;
}

void StripTrailingZeros(TDecimal& d) {
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    // Zero must have Exponent 0, or FixedDigits would write a row of zeros before the point.
    if (d.Digits.empty())
        d.Exponent = 0;
}

// Keeps `count` significant digits, rounding half away from zero on the decimal digits, which is
// how the class library rounds (2.5 becomes 3, 0.125 with two decimals becomes 0.13).
void RoundTo(TDecimal& d, int count) {
    // A negative count means that even the first digit lies beyond the last place kept: 0.0001
    // with two decimals has Exponent -3 and count -1, and becomes zero.
    if (count < 0 || d.Digits.empty()) {
        d.Digits.clear();
    } else if (static_cast<std::size_t>(count) < d.Digits.size()) {
        const bool up = d.Digits[static_cast<std::size_t>(count)] >= '5';
        d.Digits.resize(static_cast<std::size_t>(count));
        if (up) {
            std::size_t i = d.Digits.size();
            while (i > 0 && d.Digits[i - 1] == '9')
                d.Digits[--i] = '0';
            // Either the carry ran off the front or no digit was kept. 9.5 to one digit turns 9
            // into 0 and then into 10 with Exponent 2; 0.005 to two decimals keeps nothing and
            // becomes the digit 1 with Exponent -1, which is 0.01.
            if (i == 0) {
                d.Digits.insert(d.Digits.begin(), '1');
                ++d.Exponent;
            } else {
                ++d.Digits[i - 1];
            }
        }
    }
    StripTrailingZeros(d);
}

// Places outside Digits read as zero on both sides, so the layout code can ask for leading and
// trailing positions without checking bounds.
char DigitAt(const TDecimal& d, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < d.Digits.size() ? d.Digits[i] : '0';
}

std::string GroupThousands(const std::string& integer) {
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A separator goes in where the number of digits still to come is a multiple of three:
        // 1234567 gets one before the 2 and one before the 5.
        if (i > 0 && (integer.size() - i) % ThousandGroup == 0)
            out += ThousandSeparator;
        out += integer[i];
    }
    return out;
}

// The digits of the fixed form without sign.
std::string FixedDigits(const TDecimal& d, int decimals, bool thousands) {
    std::string integer;
    for (int i = 0; i < std::max(d.Exponent, 1); ++i)
        integer += d.Exponent > 0 ? DigitAt(d, i) : '0';
    std::string out = thousands ? GroupThousands(integer) : integer;
    if (decimals > 0) {
        out += DecimalSeparator;
        // For 0.05, with Digits 5 and Exponent -1, the first index is -1 and yields 0, and the
        // second is 0 and yields 5.
        for (int i = 0; i < decimals; ++i)
            out += DigitAt(d, d.Exponent + i);
    }
    return out;
}

std::string ScientificDigits(const TDecimal& d, int digits, int minExponentDigits, bool plusSign) {
    std::string out(1, DigitAt(d, 0));
    if (digits > 1) {
        out += DecimalSeparator;
        for (int i = 1; i < digits; ++i)
            out += DigitAt(d, i);
    }
    // TDecimal puts the point before the first digit and this form puts it after, so the exponent
    // drops by one: 1234.5 with three digits becomes 1.23E+003.
    const int exponent = d.Digits.empty() ? 0 : d.Exponent - 1;
    std::string expDigits = std::to_string(std::abs(exponent));
    if (expDigits.size() < static_cast<std::size_t>(minExponentDigits))
        expDigits.insert(0, static_cast<std::size_t>(minExponentDigits) - expDigits.size(), '0');
    out += 'E';
    if (exponent < 0)
        out += '-';
    else if (plusSign)
        out += '+';
    return out + expDigits;
}

std::string FormatFloat(char type, double value, int precision) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    TDecimal d = ToDecimal(value);
    std::string body;
    switch (type) {
    case 'F':
    case 'N':
    case 'M': {
        const int decimals =
            std::min(precision < 0 ? DefaultFixedDecimals : precision, MaxFloatDigits);
        // The digits before the point count too: 1234.5 has Exponent 4, so two decimals mean
        // keeping six significant digits.
        RoundTo(d, d.Exponent + decimals);
        body = FixedDigits(d, decimals, type != 'F');
        break;
    }
    case 'E': {
        const int digits =
            std::clamp(precision < 0 ? DefaultSignificantDigits : precision, 1, MaxFloatDigits);
        RoundTo(d, digits);
        body = ScientificDigits(d, digits, MinExponentDigits, true);
        break;
    }
    default: { // 'G'
        const int digits =
            std::clamp(precision < 0 ? DefaultSignificantDigits : precision, 1, MaxFloatDigits);
        RoundTo(d, digits);
        // This test must follow RoundTo, because rounding can raise Exponent. With 15 digits,
        // 0.00001 has Exponent -4 and stays fixed, while 10 to the power 15 has Exponent 16 and is
        // shown as 1E15.
        const bool fixed =
            d.Digits.empty() || (d.Exponent <= digits && d.Exponent >= GeneralMinFixedExponent);
        if (fixed) {
            body =
                FixedDigits(d, std::max(0, static_cast<int>(d.Digits.size()) - d.Exponent), false);
        } else {
            body =
                ScientificDigits(d, std::max<int>(1, static_cast<int>(d.Digits.size())), 0, false);
        }
        break;
    }
    }
    // A value that rounds to zero is shown without a sign.
    const bool negative = d.Negative && !d.Digits.empty();
    // Negative money is put in parentheses instead of taking a minus sign: -1234.5 becomes
    // ($1,234.50).
    if (type == 'M') {
        const std::string money = CurrencyString + body;
        return negative ? "(" + money + ")" : money;
    }
    return negative ? "-" + body : body;
}

std::string Hex(std::uint64_t bits) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    std::string out;
    // The body runs once even for 0, which has to give one digit and not an empty text.
    do {
        out.insert(out.begin(), HexDigits[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    return out;
}

// Here precision is a minimum number of digits and cuts nothing. The sign is added after the
// padding, so -5 with precision 3 becomes -005.
void PadDigits(std::string& digits, int precision) {
    if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
}

// Reads one directive after its '%' and appends its text.
class TDirectiveParser {
public:
    TDirectiveParser(std::string_view fmt, std::span<const TVarRec> args)
        : FFmt(fmt), FArgs(args) {}

    String Run() {
        String out;
        out.reserve(FFmt.size());
        while (FPos < FFmt.size()) {
            const char c = FFmt[FPos++];
            if (c != '%') {
                out += c;
            } else if (Peek() == '%') {
                ++FPos;
                out += '%';
            } else {
                Directive(out);
            }
        }
        return out;
    }

private:
    // The end of the text reads as a null character, which matches no field, so the field readers
    // stop there and Directive reports the truncated directive.
    char Peek() const { return FPos < FFmt.size() ? FFmt[FPos] : '\0'; }

    // Advancing here makes later directives follow on from an explicit index: "%1:s %s" takes
    // arguments 1 and 2, counted from 0.
    const TVarRec& NextArg() {
        if (FArgIndex >= FArgs.size())
            FormatError(FFmt);
        return FArgs[FArgIndex++];
    }

    // Digits or "*", or nothing.
    std::optional<Int64> Number() {
        if (Peek() == '*') {
            ++FPos;
            const TVarRec& arg = NextArg();
            if (arg.Kind() != TVarRec::TKind::Integer)
                FormatError(FFmt);
            // A large unsigned value would turn negative in the cast. Clamped to one past MaxWidth
            // it stays positive, and Directive still refuses it.
            return arg.IsUnsigned()
                       ? static_cast<Int64>(std::min<std::uint64_t>(arg.AsUInt64(), MaxWidth + 1))
                       : arg.AsInt64();
        }
        if (Peek() < '0' || Peek() > '9')
            return std::nullopt;
        Int64 value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (FFmt[FPos++] - '0');
            // Checked after each digit, so value cannot overflow however long the run of digits
            // is.
            if (value > MaxWidth)
                FormatError(FFmt);
        }
        return value;
    }

    void Directive(String& out) {
        // The first number may be an argument index or the width, and only a colon after it tells
        // which. In "%1:-8.3d" it is index 1, followed by left alignment, width 8 and precision 3.
        std::optional<Int64> width = Number();
        if (Peek() == ':') {
            if (!width || *width < 0 || static_cast<std::uint64_t>(*width) >= FArgs.size())
                FormatError(FFmt);
            ++FPos;
            FArgIndex = static_cast<std::size_t>(*width);
            width.reset();
        }
        bool left = false;
        if (!width && Peek() == '-') {
            ++FPos;
            left = true;
        }
        if (!width)
            width = Number();
        std::optional<Int64> precision;
        if (Peek() == '.') {
            ++FPos;
            // A point with no number after it means precision 0, not the default precision.
            precision = Number().value_or(0);
        }
        if (FPos >= FFmt.size())
            FormatError(FFmt);
        if (width.value_or(0) > MaxWidth || precision.value_or(0) > MaxWidth)
            FormatError(FFmt);
        const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(FFmt[FPos++])));
        // Convert takes -1 as "no precision given"; a negative precision supplied by an argument
        // counts the same.
        const int digits = precision && *precision >= 0 ? static_cast<int>(*precision) : -1;
        // The value is fetched after the other fields, so "%*.*f" consumes the width, then the
        // precision, then the number.
        const std::string text = Convert(type, NextArg(), digits);
        // A negative width from an argument gives no padding; it does not switch to left
        // alignment.
        const std::size_t pad = std::max<Int64>(width.value_or(0), 0);
        if (text.size() >= pad)
            out += text;
        else if (left)
            out += text + std::string(pad - text.size(), ' ');
        else
            out += std::string(pad - text.size(), ' ') + text;
    }

    std::string Convert(char type, const TVarRec& arg, int precision) {
        using K = TVarRec::TKind;
        switch (type) {
        case 'D': {
            Require(arg, K::Integer);
            const bool negative = !arg.IsUnsigned() && arg.AsInt64() < 0;
            // The negation is done unsigned because the lowest Int64 has no positive signed
            // counterpart; this way it yields 9223372036854775808.
            const std::uint64_t magnitude = arg.IsUnsigned() ? arg.AsUInt64()
                                            : negative
                                                ? 0 - static_cast<std::uint64_t>(arg.AsInt64())
                                                : static_cast<std::uint64_t>(arg.AsInt64());
            std::string digits = std::to_string(magnitude);
            PadDigits(digits, precision);
            return negative ? "-" + digits : digits;
        }
        case 'U':
        case 'X': {
            Require(arg, K::Integer);
            std::string digits = type == 'U' ? std::to_string(arg.AsBits()) : Hex(arg.AsBits());
            PadDigits(digits, precision);
            return digits;
        }
        case 'C':
            if (arg.Kind() == K::Char)
                return std::string(1, arg.AsChar());
            Require(arg, K::Integer);
            if (arg.IsUnsigned() ? arg.AsUInt64() >= CharRange
                                 : arg.AsInt64() < 0 || arg.AsInt64() >= CharRange)
                FormatError(FFmt);
            return std::string(1, static_cast<char>(arg.AsBits()));
        case 'S': {
            if (arg.Kind() == K::Char)
                return std::string(1, arg.AsChar());
            Require(arg, K::String);
            std::string_view s = arg.AsString();
            // For strings the precision is a maximum length in bytes.
            if (precision >= 0 && s.size() > static_cast<std::size_t>(precision))
                s = s.substr(0, static_cast<std::size_t>(precision));
            return std::string(s);
        }
        case 'F':
        case 'E':
        case 'G':
        case 'N':
        case 'M':
            Require(arg, K::Float);
            return FormatFloat(type, arg.AsFloat(), precision);
        case 'P': {
            Require(arg, K::Pointer);
            std::string digits = Hex(reinterpret_cast<std::uintptr_t>(arg.AsPointer()));
            PadDigits(digits, PointerDigits);
            return digits;
        }
        default:
            FormatError(FFmt);
        }
    }

    void Require(const TVarRec& arg, TVarRec::TKind kind) const {
        if (arg.Kind() != kind)
            FormatError(FFmt);
    }

    std::string_view FFmt;
    std::span<const TVarRec> FArgs;
    std::size_t FPos = 0;
    std::size_t FArgIndex = 0;
};

} // namespace

// Gives an integer as the bit pattern of its own width, so a four-byte -1 becomes 4294967295, or
// FFFFFFFF in hexadecimal. Eight-byte values return early because the mask would need a shift by
// 64, which C++ leaves undefined.
std::uint64_t TVarRec::AsBits() const {
    if (FUnsigned || FBytes >= sizeof(std::uint64_t))
        return FUnsigned ? FUInt : static_cast<std::uint64_t>(FInt);
    const std::uint64_t mask = (std::uint64_t{1} << (FBytes * 8)) - 1;
    return static_cast<std::uint64_t>(FInt) & mask;
}

String FormatV(std::string_view fmt, std::span<const TVarRec> args) {
    return TDirectiveParser(fmt, args).Run();
}
