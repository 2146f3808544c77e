#pragma once
// Device-independent bitmaps, logical palettes and page contexts of the drawing layer.
//
// A device-independent bitmap (DIB) is a header, an optional colour table and rows of pixels in
// a memory block the program owns: 1, 4 or 8 bits per pixel through the colour table, or 24 and
// 32 bits of blue, green and red. Rows are padded to 32 bits and run bottom-up when the header's
// height is positive, top-down when it is negative. GetDIBits copies a bitmap out into that form;
// StretchDIBits draws one onto a device context.
//
// Palettes matter only when the screen is a palette device, which the drawing layer emulates on
// request (kernel::SetPaletteDisplay): its surfaces still hold 32-bit colour, but the device
// answers as an 8-bit palette device and 8-bit DIBs take their colours from the selected palette.
//
// A page context stands for a page of a device that keeps pictures as pictures, such as a
// printer writing PDF: a copy onto it (StretchDIBits, BitBlt or StretchBlt with SRCCOPY) is not
// rasterised but handed whole to the page's owner, with its place in device pixels, so that the
// owner can put a real image on the page at full 32-bit coordinates.

#include <gfx/Gdi.h>

#include <cstdint>
#include <functional>
#include <vector>

// ---- Device capabilities beyond the basic ones -------------------------------------------------

constexpr int TECHNOLOGY = 2;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;

constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// ---- Palettes ----------------------------------------------------------------------------------

constexpr int DEFAULT_PALETTE = 15;
constexpr DWORD OBJ_PAL = 5;

// One colour of a logical palette.
struct PALETTEENTRY {
    // The red part.
    Byte peRed = 0;
    // The green part.
    Byte peGreen = 0;
    // The blue part.
    Byte peBlue = 0;
    // How the entry is used (PC_* flags).
    Byte peFlags = 0;
};

// A header followed by palNumEntries entries; callers allocate room for all of them.
struct LOGPALETTE {
    // The palette format version: 0x300.
    Word palVersion = 0x300;
    // The number of entries that follow.
    Word palNumEntries = 0;
    // The first entry.
    PALETTEENTRY palPalEntry[1];
};

// At most this many entries; more are refused.
constexpr int MaxPaletteEntries = 256;

// A logical palette of the entries; nil when there are none or more than MaxPaletteEntries.
HPALETTE CreatePalette(const LOGPALETTE* logPalette);
// Selects a logical palette into a context and returns the previous one. The drawing layer has
// no foreground window to favour, so forceBackground only documents the caller's intent.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Maps the selected palette onto the device: the number of entries mapped on a palette device,
// 0 on any other.
UINT RealizePalette(HDC dc);
// Copies count entries from start; with entries nullptr returns the number of entries.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// The index of the palette entry nearest to a colour.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

// ---- Device-independent bitmaps ----------------------------------------------------------------

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// One colour of a DIB's colour table.
struct RGBQUAD {
    // The blue part.
    Byte rgbBlue = 0;
    // The green part.
    Byte rgbGreen = 0;
    // The red part.
    Byte rgbRed = 0;
    // Zero.
    Byte rgbReserved = 0;
};

// The header of a device-independent bitmap.
struct BITMAPINFOHEADER {
    // The size of this header in bytes.
    DWORD biSize = 0;
    // The width in pixels.
    LongInt biWidth = 0;
    // The height in pixels: positive for bottom-up rows, negative for top-down.
    LongInt biHeight = 0;
    // The number of planes: 1.
    Word biPlanes = 0;
    // The bits per pixel.
    Word biBitCount = 0;
    // The compression: BI_RGB.
    DWORD biCompression = 0;
    // The size of the pixel data in bytes.
    DWORD biSizeImage = 0;
    // The horizontal resolution in pixels per metre.
    LongInt biXPelsPerMeter = 0;
    // The vertical resolution in pixels per metre.
    LongInt biYPelsPerMeter = 0;
    // The number of colour table entries used; 0 for all the depth allows.
    DWORD biClrUsed = 0;
    // The number of colours that matter; 0 for all.
    DWORD biClrImportant = 0;
};

// A header followed by the colour table; callers allocate room for as many entries as the
// bitmap's depth needs (2, 16 or 256; one for 24 and 32 bits, where it is unused).
struct BITMAPINFO {
    // The header.
    BITMAPINFOHEADER bmiHeader;
    // The first entry of the colour table.
    RGBQUAD bmiColors[1];
};

// The bytes of one padded DIB row.
std::int64_t DibRowBytes(LongInt width, Word bitCount);

// Copies lines rows of the bitmap, from row start counted from the bottom, into bits in the
// header's depth (1, 4, 8, 24 or 32 bits), and fills the colour table from the context's palette
// for 8 bits and fewer. With bits nullptr it only completes the header: a zero biBitCount takes
// the bitmap's own size and depth; otherwise biSizeImage is set to the size the rows need.
// Returns the number of rows copied (the bitmap's height for the header-only form), 0 on failure.
// The bitmap must not be selected into a context other than dc.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage);

// Draws the source rectangle of a DIB stretched into the destination rectangle, with a raster
// operation. Source coordinates count from the bitmap's bottom-left corner for bottom-up DIBs,
// as the window system has it. With DIB_PAL_COLORS the colour table holds 16-bit indexes into
// the context's palette. Returns the number of rows drawn, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);

namespace kernel {

// Makes the screen answer as an 8-bit palette device (RC_PALETTE, 256 palette entries), for
// programs and tests that have to behave on one. Off by default.
void SetPaletteDisplay(bool enabled);

// A picture copied onto a page context: the place and size in device pixels (the size may be
// far larger than the picture: the owner scales) and the pixels, 0xFFRRGGBB, row by row from
// the top.
struct PagePicture {
    // The left edge on the page, in device pixels.
    LongInt X = 0;
    // The top edge on the page, in device pixels.
    LongInt Y = 0;
    // The width on the page, in device pixels.
    LongInt Width = 0;
    // The height on the page, in device pixels.
    LongInt Height = 0;
    // The width of the pixel data.
    int PixelWidth = 0;
    // The height of the pixel data.
    int PixelHeight = 0;
    // The pixels, 0xFFRRGGBB, row by row from the top.
    std::vector<std::uint32_t> Pixels;
};
// Where a page context sends the pictures copied onto it.
using PagePictureSink = std::function<void(const PagePicture&)>;

// A context for one page of a device of the given size in device pixels and resolution in dots
// per inch, as GetDeviceCaps reports them (TECHNOLOGY is DT_RASPRINTER). Pictures copied onto it
// go to the sink; other drawing lands on no page. Freed with DeleteDC.
HDC CreatePageDC(int widthPixels, int heightPixels, int dpiX, int dpiY, PagePictureSink sink);

} // namespace kernel
