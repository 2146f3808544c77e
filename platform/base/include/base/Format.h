#pragma once
// Format in the class library's style: a format string with directives of the form
//   "%" [index ":"] ["-"] [width] ["." precision] type
// where width and precision are digits or "*" (taken from the next argument), and type is one of
//   d  signed decimal; precision gives the minimum number of digits, padded with zeros
//   u  unsigned decimal; a negative argument is read as unsigned of its own width
//   x  hexadecimal in upper case (X is the same); precision as for d
//   c  one character, from a char or an integer argument
//   s  a string (or a char); precision gives the maximum number of characters taken
//   f  fixed point "-ddd.ddd"; precision is the number of decimals, 2 by default
//   e  scientific "-d.ddd...E+ddd"; precision is the number of digits, 15 by default
//   g  the shorter of fixed and scientific, trailing zeros removed; precision is the number of
//      significant digits, 15 by default
//   n  like f, with thousand separators
//   m  money: like n, with the currency sign "$", negative amounts in parentheses
//   p  a pointer as 16 hexadecimal digits
// "%%" is a percent sign. The case of the type letter does not matter. An index ("%1:s") picks
// the argument (counted from 0), and the following directives continue after it. Width pads
// with spaces on the left, or on the right with "-". A directive that does not match its argument,
// lacks one or is malformed raises EConvertError "Format '<format>' invalid or incompatible with
// argument".

#include <base/Types.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

// One argument of Format, remembering its kind so that each directive can check it.
class TVarRec {
public:
    // The kinds of argument Format knows.
    enum class TKind { Integer, Char, Float, String, Pointer };

    // An integer argument of any width and sign except bool and char.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) constexpr TVarRec(T value)
        : FKind(TKind::Integer), FBytes(sizeof(T)) {
        if constexpr (std::is_signed_v<T>) {
            FInt = value;
        } else {
            FUnsigned = true;
            FUInt = value;
        }
    }
    // A character argument.
    constexpr TVarRec(char value) : FKind(TKind::Char), FChar(value) {}
    // A floating point argument.
    constexpr TVarRec(double value) : FKind(TKind::Float), FFloat(value) {}
    // A floating point argument.
    constexpr TVarRec(float value) : FKind(TKind::Float), FFloat(value) {}
    // A floating point argument, narrowed to double.
    constexpr TVarRec(long double value)
        : FKind(TKind::Float), FFloat(static_cast<double>(value)) {}
    // A string argument; a null pointer is the empty string.
    constexpr TVarRec(const char* value) : FKind(TKind::String), FString(value ? value : "") {}
    // A string argument.
    constexpr TVarRec(std::string_view value) : FKind(TKind::String), FString(value) {}
    // A string argument; the string must outlive the TVarRec.
    TVarRec(const String& value) : FKind(TKind::String), FString(value) {}
    // A pointer argument.
    constexpr TVarRec(const void* value) : FKind(TKind::Pointer), FPointer(value) {}
    // A null pointer argument.
    constexpr TVarRec(std::nullptr_t) : FKind(TKind::Pointer) {}
    // A truth value has no directive; passing one is refused at compile time.
    TVarRec(bool) = delete;

    // The kind of the argument.
    TKind Kind() const { return FKind; }
    // The integer's value widened without loss; IsUnsigned tells which of the two is valid.
    bool IsUnsigned() const { return FUnsigned; }
    // The value of a signed integer argument.
    Int64 AsInt64() const { return FInt; }
    // The value of an unsigned integer argument.
    std::uint64_t AsUInt64() const { return FUInt; }
    // The integer's bits as an unsigned number of its own width, for %u and %x.
    std::uint64_t AsBits() const;
    // The value of a character argument.
    char AsChar() const { return FChar; }
    // The value of a floating point argument.
    double AsFloat() const { return FFloat; }
    // The value of a string argument.
    std::string_view AsString() const { return FString; }
    // The value of a pointer argument.
    const void* AsPointer() const { return FPointer; }

private:
    TKind FKind;
    bool FUnsigned = false;
    std::size_t FBytes = 0;
    Int64 FInt = 0;
    std::uint64_t FUInt = 0;
    char FChar = 0;
    double FFloat = 0;
    std::string_view FString;
    const void* FPointer = nullptr;
};

// Format with the arguments as a list.
String FormatV(std::string_view fmt, std::span<const TVarRec> args);

// The format string fmt with its directives replaced by the arguments, as described above.
template <typename... Args> String Format(std::string_view fmt, const Args&... args) {
    const std::array<TVarRec, sizeof...(Args)> list{TVarRec(args)...};
    return FormatV(fmt, list);
}
