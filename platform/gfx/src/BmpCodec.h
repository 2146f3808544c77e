#pragma once
// Reading and writing Windows .bmp files.

#include <base/Stream.h>

#include <QImage>

#include <cstdint>
#include <vector>

namespace gdi {

struct BmpImage {
    QImage Image; // Format_RGB32
    int BitsPerPixel = 0;
    bool Mono = false; // a 1-bit image whose palette is black and white
};

// Reads one .bmp file from the stream's position and leaves the position after its pixel data.
// Raises EInvalidGraphic for anything malformed, before allocating for sizes the stream cannot
// hold.
BmpImage ReadBmp(TStream& stream);

// Writes the image at 1, 4, 8, 16, 24 or 32 bits per pixel, bottom-up, with a palette for 8 bits
// and fewer. The image's colours form the palette when they fit; otherwise each pixel takes the
// nearest colour of a fixed palette.
void WriteBmp(TStream& stream, const QImage& image, int bitsPerPixel);

// The palette used for images with more colours than a depth of 1, 4 or 8 bits holds:
// 0xFFRRGGBB entries.
std::vector<std::uint32_t> StandardPalette(int bits);

} // namespace gdi
