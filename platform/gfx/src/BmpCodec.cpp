// The .bmp file format: a file header, an information header (the original 12-byte core header
// or the 40-byte header and its longer successors), an optional palette and rows of pixels
// padded to 32 bits.

#include "BmpCodec.h"

#include "GdiObjects.h"

#include <base/Exceptions.h>

#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace gdi {
namespace {

// Converts between .bmp byte streams and 32-bit images. Reading goes from the file header to the
// information header, the checks, the palette and then the rows, and each stage relies on what the
// one before has validated. Malformed input leaves through Invalid, which throws. Writing picks a
// palette first, because the offset of the pixels depends on its length, then builds the whole
// file in a buffer and hands it to the stream in one call. Colours are held as 0xFFRRGGBB in both
// directions.
constexpr int FileHeaderSize = 14;
constexpr int CoreHeaderSize = 12;
constexpr int InfoHeaderSize = 40;
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitFields = 3;
// 96 dots per inch, in the pixels per metre the header stores.
constexpr std::int32_t PixelsPerMetre = 3780;

[[noreturn]] void Invalid(const std::string& reason) {
    throw EInvalidGraphic("Bitmap image is not valid: " + reason);
}

// Assembles the value byte by byte, so the result depends neither on the machine's byte order nor
// on the alignment of p. The bytes 0x34 0x12 give 0x1234.
std::uint16_t U16(const Byte* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const Byte* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

Int64 Remaining(TStream& stream) {
    return stream.GetSize() - stream.GetPosition();
}

// Compares the count with what is left before reading, so a short stream is reported without
// touching the buffer. A read that still delivers fewer bytes is reported the same way. The text
// in what ends the error message.
void ReadExactly(TStream& stream, void* buffer, Int64 count, const char* what) {
    if (count < 0 || Remaining(stream) < count ||
        stream.Read(buffer, static_cast<Integer>(count)) != count)
        Invalid(std::string("the data ends inside the ") + what);
}

struct Header {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    int Planes = 0;
    int Bits = 0;
    std::uint32_t Compression = BiRgb;
    std::uint32_t ColorsUsed = 0;
    std::array<std::uint32_t, 3> Masks{}; // red, green, blue
    bool Core = false;
    Int64 Size = 0; // bytes of the header and any masks that follow it
};

// Reads the size field first, since it tells which layout follows. Offsets into the buffers below
// are therefore four less than offsets in the header itself: the width, at byte 4 of the header,
// is at info[0]. The values are taken as they stand; CheckHeader must run before they are used.
Header ReadHeader(TStream& stream) {
    Byte sizeBytes[4];
    ReadExactly(stream, sizeBytes, 4, "information header");
    const std::uint32_t size = U32(sizeBytes);
    Header h;
    h.Size = size;
    if (size == CoreHeaderSize) {
        Byte core[CoreHeaderSize - 4];
        ReadExactly(stream, core, sizeof core, "information header");
        h.Core = true;
        // The core header stores unsigned 16-bit sizes, so its height cannot be negative and its
        // rows are always read bottom-up. Compression and ColorsUsed keep their defaults.
        h.Width = U16(core);
        h.Height = U16(core + 2);
        h.Planes = U16(core + 4);
        h.Bits = U16(core + 6);
        return h;
    }
    // The upper bound keeps a damaged size field from asking for a huge buffer in the next step.
    if (size < InfoHeaderSize || size > 1024)
        Invalid("unknown information header size " + std::to_string(size));
    std::vector<Byte> info(size - 4);
    ReadExactly(stream, info.data(), static_cast<Int64>(info.size()), "information header");
    h.Width = static_cast<std::int32_t>(U32(&info[0]));
    h.Height = static_cast<std::int32_t>(U32(&info[4]));
    h.Planes = U16(&info[8]);
    h.Bits = U16(&info[10]);
    h.Compression = U32(&info[12]);
    h.ColorsUsed = U32(&info[28]);
    if (h.Compression == BiBitFields) {
        // The masks follow a 40-byte header; longer headers contain them.
        if (size == InfoHeaderSize) {
            Byte masks[12];
            ReadExactly(stream, masks, sizeof masks, "colour masks");
            // The masks lie outside the 40 bytes the header declares. Adding them makes Size 52,
            // which ReadBmp needs to work out where the headers end.
            h.Size += sizeof masks;
            for (int i = 0; i < 3; ++i)
                h.Masks[i] = U32(masks + 4 * i);
        } else if (size >= InfoHeaderSize + 12) {
            for (int i = 0; i < 3; ++i)
                h.Masks[i] = U32(&info[36 + 4 * i]);
        } else {
            Invalid("the colour masks are missing");
        }
    }
    return h;
}

// Everything after this call counts on its guarantees: a positive width, a non-zero height, sides
// and area within the kernel limits, and a depth that DecodeRow has a case for. A negative height
// is valid and means that the rows are stored top-down.
void CheckHeader(const Header& h) {
    if (h.Planes != 1)
        Invalid("it has " + std::to_string(h.Planes) + " planes");
    if (h.Width <= 0 || h.Height == 0 || h.Height == INT32_MIN)
        Invalid("its size is " + std::to_string(h.Width) + " x " + std::to_string(h.Height));
    // Widened before the sign is changed and before the area is formed, so neither step can
    // overflow 32 bits.
    const std::int64_t height = h.Height < 0 ? -std::int64_t{h.Height} : h.Height;
    if (h.Width > kernel::MaxBitmapSide || height > kernel::MaxBitmapSide ||
        std::int64_t{h.Width} * height > kernel::MaxBitmapPixels)
        Invalid("its size " + std::to_string(h.Width) + " x " + std::to_string(height) +
                " is too large");
    switch (h.Bits) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (h.Compression != BiRgb)
            Invalid("compressed bitmaps are not supported");
        break;
    // These two depths may carry explicit channel masks; the others must be plain BiRgb.
    case 16:
    case 32:
        if (h.Compression != BiRgb && h.Compression != BiBitFields)
            Invalid("compressed bitmaps are not supported");
        break;
    default:
        Invalid(std::to_string(h.Bits) + " bits per pixel are not supported");
    }
    // The switch has let 16 and 32 bits through, but with a core header only 1, 4, 8 and 24 are
    // accepted.
    if (h.Core && h.Bits > 8 && h.Bits != 24)
        Invalid(std::to_string(h.Bits) + " bits per pixel are not supported");
}

// Turns a masked channel into 8 bits.
Byte Channel(std::uint32_t pixel, std::uint32_t mask) {
    // Without this the shift would be 32, which is undefined for a 32-bit value. A channel with no
    // mask reads as zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask >> shift);
    const std::uint32_t value = (pixel & mask) >> shift;
    // Wide channels keep their top eight bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
    if (bits >= 8)
        return static_cast<Byte>(value >> (bits - 8));
    // Narrow channels are stretched so that their maximum reaches 255. With five bits, 31 gives
    // 255 and 16 gives 16 * 255 / 31 = 131; a plain shift would leave white at 248.
    return static_cast<Byte>(value * 255 / ((1u << bits) - 1));
}

void DecodeRow(const Header& h, const Byte* row, const std::vector<std::uint32_t>& palette,
               std::uint32_t* out) {
    // Explicit masks win. Otherwise 16-bit pixels are read as 5-5-5 with the top bit ignored, and
    // 32-bit pixels as 8-8-8 with the top byte ignored.
    const std::array<std::uint32_t, 3> masks =
        h.Compression == BiBitFields ? h.Masks
        : h.Bits == 16               ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                     : std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
    auto indexed = [&](std::uint32_t index) {
        // An index past the palette has no colour; it shows as black rather than failing.
        return index < palette.size() ? palette[index] : MonoBlack;
    };
    auto masked = [&](std::uint32_t px) {
        return 0xFF000000u | (std::uint32_t{Channel(px, masks[0])} << 16) |
               (std::uint32_t{Channel(px, masks[1])} << 8) | Channel(px, masks[2]);
    };
    for (std::int32_t x = 0; x < h.Width; ++x) {
        switch (h.Bits) {
        case 1:
            // The leftmost pixel is in the highest bit. Pixel 10 is in byte 1, shifted right by 7
            // - 2 = 5.
            out[x] = indexed((row[x / 8] >> (7 - x % 8)) & 1);
            break;
        case 4:
            // Even pixels sit in the high half of the byte and odd ones in the low half.
            out[x] = indexed((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
            break;
        case 8:
            out[x] = indexed(row[x]);
            break;
        case 16:
            out[x] = masked(U16(row + 2 * x));
            break;
        case 24: {
            const Byte* p = row + 3 * x;
            // The file stores blue, green, red, so p[2] is the red byte.
            out[x] = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            break;
        }
        case 32:
            out[x] = masked(U32(row + 4 * x));
            break;
        }
    }
}

// ---- Writing ---------------------------------------------------------------------------------

void Put16(std::vector<Byte>& out, std::uint32_t v) {
    out.push_back(static_cast<Byte>(v));
    out.push_back(static_cast<Byte>(v >> 8));
}
void Put32(std::vector<Byte>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The sixteen colours of the standard 4-bit palette.
constexpr std::array<std::uint32_t, 16> Vga16 = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// A fixed palette for images with more colours than the depth holds.
std::vector<std::uint32_t> FixedPalette(int bits) {
    if (bits == 1)
        return {MonoBlack, MonoWhite};
    if (bits == 4)
        return {Vga16.begin(), Vga16.end()};
    // Six levels of each primary and a ramp of greys fill 256 entries.
    constexpr int Levels = 6;
    // The colour cube takes 6 * 6 * 6 = 216 entries, which leaves 40 greys.
    constexpr int Greys = 256 - Levels * Levels * Levels;
    std::vector<std::uint32_t> palette;
    for (int r = 0; r < Levels; ++r)
        for (int g = 0; g < Levels; ++g)
            for (int b = 0; b < Levels; ++b)
                palette.push_back(0xFF000000u | ((r * 51) << 16) | ((g * 51) << 8) | (b * 51));
    for (int i = 0; i < Greys; ++i) {
        // The ramp leaves out pure black and white, which the cube already has: it runs from 255 /
        // 41 = 6 to 40 * 255 / 41 = 248.
        const std::uint32_t v = static_cast<std::uint32_t>((i + 1) * 255 / (Greys + 1));
        palette.push_back(0xFF000000u | (v << 16) | (v << 8) | v);
    }
    return palette;
}

// Collects the distinct colours in the order they appear, row by row from the top. The first
// colour beyond the capacity ends the scan and the fixed palette is returned instead, so the
// result never has more than 1 << bits entries.
std::vector<std::uint32_t> BuildPalette(const QImage& image, int bits) {
    const std::size_t capacity = std::size_t{1} << bits;
    std::vector<std::uint32_t> palette;
    std::unordered_map<std::uint32_t, int> seen;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The top byte of an RGB32 pixel carries no colour. Forcing it to 0xFF keeps equal
            // colours from being counted twice and makes them match MonoBlack and MonoWhite.
            const std::uint32_t px = row[x] | 0xFF000000u;
            if (seen.emplace(px, 0).second) {
                if (palette.size() == capacity)
                    return FixedPalette(bits);
                palette.push_back(px);
            }
        }
    }
    // A black-and-white image keeps the conventional order: black is 0, white is 1.
    if (bits == 1 && palette.size() == 2 && palette[0] == MonoWhite && palette[1] == MonoBlack)
        std::swap(palette[0], palette[1]);
    return palette;
}

// Squared distance in RGB, at most 3 * 255 * 255 = 195075, so an int holds it. The strict
// comparison lets the lowest index win a tie.
int Nearest(const std::vector<std::uint32_t>& palette, std::uint32_t px) {
    int best = 0;
    int bestDistance = INT32_MAX;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = int((palette[i] >> 16) & 0xFF) - int((px >> 16) & 0xFF);
        const int dg = int((palette[i] >> 8) & 0xFF) - int((px >> 8) & 0xFF);
        const int db = int(palette[i] & 0xFF) - int(px & 0xFF);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace

std::vector<std::uint32_t> StandardPalette(int bits) {
    return FixedPalette(bits);
}

BmpImage ReadBmp(TStream& stream) {
    Byte file[FileHeaderSize];
    ReadExactly(stream, file, sizeof file, "file header");
    if (file[0] != 'B' || file[1] != 'M')
        Invalid("it does not start with \"BM\"");
    // Counted from the start of the file header, which need not be the start of the stream.
    const std::uint32_t offBits = U32(file + 10);
    const Header h = ReadHeader(stream);
    CheckHeader(h);

    // The palette: all colours of the depth unless the header names fewer.
    std::size_t entries = 0;
    if (h.Bits <= 8) {
        const std::size_t full = std::size_t{1} << h.Bits;
        // A count of zero stands for the full depth: a 4-bit image then has 16 entries. A smaller
        // count is taken as given, and pixels that point past it are handled in DecodeRow.
        entries = h.ColorsUsed == 0 || h.Core ? full : h.ColorsUsed;
        if (entries > full)
            Invalid("its palette has " + std::to_string(h.ColorsUsed) + " colours, more than " +
                    std::to_string(full));
    } else if (!h.Core && h.ColorsUsed > 0) {
        // Deep images may carry a palette as a display hint; it is skipped.
        if (h.ColorsUsed > 256)
            Invalid("its palette has " + std::to_string(h.ColorsUsed) + " colours");
        entries = h.ColorsUsed;
    }
    // Core palettes hold three bytes per colour, the others four with the last one unused. With at
    // most 256 entries the buffer stays within 1024 bytes.
    const int entrySize = h.Core ? 3 : 4;
    std::vector<Byte> raw(entries * entrySize);
    ReadExactly(stream, raw.data(), static_cast<Int64>(raw.size()), "palette");
    std::vector<std::uint32_t> palette;
    if (h.Bits <= 8)
        for (std::size_t i = 0; i < entries; ++i) {
            const Byte* p = &raw[i * entrySize];
            palette.push_back(0xFF000000u | (std::uint32_t{p[2]} << 16) |
                              (std::uint32_t{p[1]} << 8) | p[0]);
        }

    // The number of bytes read so far. For a 1-bit image with a 40-byte header and two colours it
    // is 14 + 40 + 8 = 62.
    const Int64 headerEnd = FileHeaderSize + h.Size + static_cast<Int64>(raw.size());
    if (offBits != 0) {
        if (offBits < headerEnd)
            Invalid("its pixel data starts inside its headers");
        // Moving by the gap from the current position, not to offBits itself, lets a bitmap that
        // begins in the middle of a stream load correctly. An offset of zero means that the pixels
        // follow directly.
        const Int64 gap = offBits - headerEnd;
        if (gap > Remaining(stream))
            Invalid("its pixel data starts past the end of the data");
        stream.Seek(gap, soCurrent);
    }

    const Int64 height = h.Height < 0 ? -Int64{h.Height} : h.Height;
    // Rows are rounded up to whole 32-bit units. Ten pixels of 24 bits are 240 bits, (240 + 31) /
    // 32 = 8 units, so 32 bytes.
    const Int64 stride = ((Int64{h.Width} * h.Bits + 31) / 32) * 4;
    // Must come before the image is created, so that a tiny file claiming a huge size fails here
    // without the allocation.
    if (stride * height > Remaining(stream))
        Invalid("its pixel data is truncated");

    BmpImage result;
    result.BitsPerPixel = h.Bits;
    result.Image = QImage(h.Width, static_cast<int>(height), QImage::Format_RGB32);
    if (result.Image.isNull())
        Invalid("there is not enough memory for it");
    std::vector<Byte> row(static_cast<std::size_t>(stride));
    for (Int64 r = 0; r < height; ++r) {
        ReadExactly(stream, row.data(), stride, "pixel data");
        // Bottom-up files store the last row first: with a height of 3, row 0 of the file goes to
        // y = 2.
        const int y = static_cast<int>(h.Height < 0 ? r : height - 1 - r);
        DecodeRow(h, row.data(), palette,
                  reinterpret_cast<std::uint32_t*>(result.Image.scanLine(y)));
    }
    // Either palette order counts as monochrome, because DecodeRow has already turned the indexes
    // into colours. A palette cut to one entry does not.
    result.Mono = h.Bits == 1 && palette.size() == 2 &&
                  ((palette[0] == MonoBlack && palette[1] == MonoWhite) ||
                   (palette[0] == MonoWhite && palette[1] == MonoBlack));
    return result;
}

void WriteBmp(TStream& stream, const QImage& image, int bits) {
    const std::vector<std::uint32_t> palette =
        bits <= 8 ? BuildPalette(image, bits) : std::vector<std::uint32_t>{};
    const std::uint32_t width = static_cast<std::uint32_t>(image.width());
    const std::uint32_t height = static_cast<std::uint32_t>(image.height());
    const std::uint32_t stride = ((width * bits + 31) / 32) * 4;
    // The pixels follow the palette with no gap, so this offset is also the exact length of what
    // is written before them.
    const std::uint32_t offBits =
        FileHeaderSize + InfoHeaderSize + static_cast<std::uint32_t>(palette.size()) * 4;
    const std::uint32_t imageSize = stride * height;

    std::vector<Byte> out;
    out.reserve(offBits + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offBits + imageSize);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, InfoHeaderSize);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, BiRgb);
    Put32(out, imageSize);
    Put32(out, PixelsPerMetre);
    Put32(out, PixelsPerMetre);
    // The count tells a reader how many entries follow; it may be less than the depth holds when
    // the image has few colours.
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);
    // Little-endian output puts the bytes in the order blue, green, red, zero that palette entries
    // use.
    for (std::uint32_t c : palette)
        Put32(out, c & 0x00FFFFFF);

    // Starts with the palette's own colours and then also remembers each nearest match, so the
    // search through the palette runs once per distinct colour and not once per pixel.
    std::unordered_map<std::uint32_t, int> indexes;
    for (std::size_t i = 0; i < palette.size(); ++i)
        indexes.emplace(palette[i], static_cast<int>(i));
    auto indexOf = [&](std::uint32_t px) {
        auto it = indexes.find(px);
        if (it == indexes.end())
            it = indexes.emplace(px, Nearest(palette, px)).first;
        return it->second;
    };
    std::vector<Byte> row(stride);
    for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
        // The 1-bit and 4-bit cases OR into the row, so bits of the previous row would show
        // through without this. It also zeroes the padding and the unused fourth byte at 32 bits.
        std::fill(row.begin(), row.end(), Byte{0});
        const auto* in = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t px = in[x] | 0xFF000000u;
            switch (bits) {
            case 1:
                row[x / 8] |= static_cast<Byte>(indexOf(px) << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= static_cast<Byte>(indexOf(px) << (x % 2 == 0 ? 4 : 0));
                break;
            case 8:
                row[x] = static_cast<Byte>(indexOf(px));
                break;
            case 16: {
                // Keeps the top five bits of each channel in the 5-5-5 layout that DecodeRow
                // assumes without masks. Orange 0xFFFF8000 gives 31, 16 and 0, which pack to
                // 0x7E00.
                const std::uint32_t v =
                    (((px >> 19) & 0x1F) << 10) | (((px >> 11) & 0x1F) << 5) | ((px >> 3) & 0x1F);
                row[2 * x] = static_cast<Byte>(v);
                row[2 * x + 1] = static_cast<Byte>(v >> 8);
                break;
            }
            case 24:
                row[3 * x] = static_cast<Byte>(px);
                row[3 * x + 1] = static_cast<Byte>(px >> 8);
                row[3 * x + 2] = static_cast<Byte>(px >> 16);
                break;
            case 32:
                row[4 * x] = static_cast<Byte>(px);
                row[4 * x + 1] = static_cast<Byte>(px >> 8);
                row[4 * x + 2] = static_cast<Byte>(px >> 16);
                break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    stream.WriteBuffer(out.data(), static_cast<Integer>(out.size()));
}

} // namespace gdi
