#pragma once
// Low-level pieces of the binary form shared by the reader, the writer and the text converter:
// little-endian integers, the 10-byte extended float, and a reader of raw values that checks
// every length against what is left in the stream before it allocates.

#include <base/Stream.h>
#include <base/Types.h>

#include <array>

namespace kernel {

// The 80-bit extended format: sign and 15-bit exponent (bias 16383) in the last two bytes, a
// 64-bit mantissa with an explicit integer bit in the first eight.
std::array<Byte, 10> DoubleToExtended(double value);
double ExtendedToDouble(const std::array<Byte, 10>& bytes);

// Writes the low size bytes of value, least significant first.
void WriteLittleEndian(TStream* stream, Int64 value, int size);

class TValueReader {
public:
    explicit TValueReader(TStream* stream);

    TStream* Stream() const { return FStream; }
    Byte ReadByte();
    // Reads a signed integer of size bytes (1, 2, 4 or 8).
    Int64 ReadSigned(int size);
    // A length byte and that many bytes.
    String ReadShortString();
    // count bytes; raises EReadError before allocating when fewer remain.
    String ReadBytes(Int64 count);
    double ReadExtended();
    double ReadDouble();
    float ReadSingle();
    // The value of an integer type already read (vaInt8, vaInt16, vaInt32, vaInt64).
    Int64 ReadIntegerOf(Byte valueType);
    // The bytes of a string type already read; wide strings are narrowed to bytes, with '?' for
    // characters beyond one byte.
    String ReadStringOf(Byte valueType);
    // Raises EReadError when fewer than count bytes remain in the stream.
    void CheckAvailable(Int64 count);
    // The position in the stream.
    Int64 Position() const { return FStream->GetPosition(); }

private:
    void Read(void* buffer, Integer count);

    TStream* FStream;
    Int64 FSize;
};

// The messages of malformed binary forms.
inline constexpr char SInvalidImage[] = "Invalid stream format";
inline constexpr char SUnexpectedEnd[] = "Unexpected end of stream";
inline constexpr char SBlockTooLarge[] = "Value of %d bytes runs past the end of the stream";
inline constexpr char SInvalidValueType[] = "Invalid value type %d at offset %d";

// Objects, lists and collections nest at most this deep; deeper input is refused rather than
// allowed to exhaust the stack.
inline constexpr Integer MaxNestingDepth = 100;

} // namespace kernel
