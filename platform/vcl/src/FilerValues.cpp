/*
 * Converts between native values and the bytes of the binary form. TValueReader builds its reads
 * on Read, which throws when the stream ends early, and on ReadSigned, which assembles
 * little-endian bytes whatever the byte order of the machine. Lengths pass through CheckAvailable
 * before a block is read. The type byte is consumed by the caller, who passes it to ReadIntegerOf
 * or ReadStringOf.
 */
#include "FilerValues.h"

#include <base/Exceptions.h>
#include <base/Format.h>
#include <vcl/Filer.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace kernel {

namespace {
constexpr int ExtendedBias = 16383;
constexpr int ExtendedMaxExponent = 0x7FFF;
constexpr int MantissaBits = 64;
// Long blocks are read in pieces of this size, so that memory grows only with bytes that came.
constexpr Int64 ReadChunk = 1 << 16;
} // namespace

std::array<Byte, 10> DoubleToExtended(double value) {
    std::array<Byte, 10> bytes{};
    std::uint64_t mantissa = 0;
    int exponent = 0;
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        exponent = ExtendedMaxExponent;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = ExtendedMaxExponent;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int e = 0;
        const double fraction = std::frexp(std::fabs(value), &e); // in [0.5, 1)
        // Scaling a fraction of at least 0.5 by 2^64 always sets the top bit, the explicit integer
        // bit of the format.
        mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, MantissaBits));
        exponent = e - 1 + ExtendedBias;
    }
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<Byte>(mantissa >> (8 * i));
    const unsigned top = static_cast<unsigned>(exponent) | (negative ? 0x8000u : 0u);
    bytes[8] = static_cast<Byte>(top);
    bytes[9] = static_cast<Byte>(top >> 8);
    return bytes;
}

// The value is mantissa * 2^(exponent - 16383 - 63). Mantissas wider than 53 bits are rounded, and
// values too large for a double become infinity.
double ExtendedToDouble(const std::array<Byte, 10>& bytes) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[i];
    const unsigned top = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int exponent = static_cast<int>(top & 0x7FFFu);
    double value = 0;
    if (exponent == ExtendedMaxExponent)
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    else if (mantissa != 0)
        value = std::ldexp(static_cast<double>(mantissa),
                           (exponent == 0 ? 1 : exponent) - ExtendedBias - (MantissaBits - 1));
    return negative ? -value : value;
}

// Size must not exceed 8, the length of the buffer. The cast to unsigned makes negative values
// shift plainly: -2 in two bytes is FE FF.
void WriteLittleEndian(TStream* stream, Int64 value, int size) {
    Byte bytes[8];
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<Byte>(static_cast<std::uint64_t>(value) >> (8 * i));
    stream->WriteBuffer(bytes, size);
}

// The size is taken once, here; a negative one switches off the upper check in CheckAvailable.
TValueReader::TValueReader(TStream* stream) : FStream(stream), FSize(stream->GetSize()) {}

void TValueReader::Read(void* buffer, Integer count) {
    if (count > 0 && FStream->Read(buffer, count) != count)
        throw EReadError(SUnexpectedEnd);
}

void TValueReader::CheckAvailable(Int64 count) {
    // Subtracting the position, instead of adding it to count, cannot overflow for a huge count.
    if (count < 0 || (FSize >= 0 && count > FSize - Position()))
        throw EReadError(Format(SBlockTooLarge, count));
}

Byte TValueReader::ReadByte() {
    Byte value = 0;
    Read(&value, 1);
    return value;
}

Int64 TValueReader::ReadSigned(int size) {
    Byte bytes[8] = {};
    Read(bytes, size);
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    // Extends the sign of the top byte read.
    const int unused = 64 - 8 * size;
    return unused == 0 ? static_cast<Int64>(value) : static_cast<Int64>(value << unused) >> unused;
}

String TValueReader::ReadShortString() {
    const Byte length = ReadByte();
    // At most 255 bytes, so no check is needed before allocating.
    String text(length, '\0');
    Read(text.data(), length);
    return text;
}

// A count of 150000 is read as 65536, 65536 and 18928 bytes.
String TValueReader::ReadBytes(Int64 count) {
    CheckAvailable(count);
    String bytes;
    while (static_cast<Int64>(bytes.size()) < count) {
        const Int64 piece = std::min(ReadChunk, count - static_cast<Int64>(bytes.size()));
        const std::size_t start = bytes.size();
        bytes.resize(start + static_cast<std::size_t>(piece));
        Read(bytes.data() + start, static_cast<Integer>(piece));
    }
    return bytes;
}

double TValueReader::ReadExtended() {
    std::array<Byte, 10> bytes{};
    Read(bytes.data(), 10);
    return ExtendedToDouble(bytes);
}

double TValueReader::ReadDouble() {
    const Int64 bits = ReadSigned(8);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float TValueReader::ReadSingle() {
    // The cast keeps the low 32 bits and so removes the sign extension.
    const auto bits = static_cast<std::uint32_t>(ReadSigned(4));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Int64 TValueReader::ReadIntegerOf(Byte valueType) {
    switch (valueType) {
    case vaInt8:
        return ReadSigned(1);
    case vaInt16:
        return ReadSigned(2);
    case vaInt32:
        return ReadSigned(4);
    case vaInt64:
        return ReadSigned(8);
    default:
        throw EReadError(SInvalidImage);
    }
}

String TValueReader::ReadStringOf(Byte valueType) {
    switch (valueType) {
    case vaString:
        return ReadShortString();
    case vaLString:
    case vaUTF8String:
        return ReadBytes(ReadSigned(4));
    case vaWString: {
        const Int64 count = ReadSigned(4);
        if (count < 0 || count > std::numeric_limits<Int64>::max() / 2)
            throw EReadError(Format(SBlockTooLarge, count));
        // The stored count is in characters of two bytes each.
        const String wide = ReadBytes(count * 2);
        String narrow;
        narrow.reserve(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i + 1 < wide.size(); i += 2) {
            const unsigned ch = static_cast<Byte>(wide[i]) | (static_cast<Byte>(wide[i + 1]) << 8);
            // 0x0041 becomes 'A', while 0x20AC does not fit and becomes '?'.
            narrow.push_back(ch < 0x100 ? static_cast<char>(ch) : '?');
        }
        return narrow;
    }
    default:
        throw EReadError(SInvalidImage);
    }
}

} // namespace kernel
