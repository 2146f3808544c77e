// Logical palettes, device-independent bitmaps and page contexts.

#include "GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

using namespace gdi;

namespace gdi {

namespace {
// Implements logical palettes, the conversion of device-independent bitmaps to and from 32-bit
// surfaces, and contexts that stand for a printed page. A context holds a pointer to its selected
// palette, which supplies colours when an indexed DIB is read or written. StretchDIBits unpacks
// its input into a temporary bitmap and leaves scaling and raster operations to StretchBlt. A page
// context keeps no picture of its own: CopyToPage cuts out the visible part of a source and passes
// it to the sink given to CreatePageDC. One process-wide flag decides whether RealizePalette
// reports anything.
bool& PaletteDisplayFlag() {
    static bool enabled = false;
    return enabled;
}
} // namespace

bool PaletteDisplay() {
    return PaletteDisplayFlag();
}

// Linear search by squared RGB distance. The first of several equally near entries wins, an exact
// match ends the search, and an empty list gives 0, so callers that index with the result need a
// non-empty list.
int NearestPaletteIndex(const std::vector<PALETTEENTRY>& entries, COLORREF color) {
    int best = 0;
    int bestDistance = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int dr = entries[i].peRed - GetRValue(color);
        const int dg = entries[i].peGreen - GetGValue(color);
        const int db = entries[i].peBlue - GetBValue(color);
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

} // namespace gdi

// ---- Palettes ----------------------------------------------------------------------------------

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
    if (!logPalette || logPalette->palNumEntries == 0 ||
        logPalette->palNumEntries > MaxPaletteEntries)
        return nullptr;
    auto* palette = new Palette;
    const PALETTEENTRY* entries = logPalette->palPalEntry;
    // The entries are copied, so the caller may release the LOGPALETTE as soon as the call
    // returns.
    palette->Entries.assign(entries, entries + logPalette->palNumEntries);
    return Register(palette);
}

HPALETTE SelectPalette(HDC h, HPALETTE palette, BOOL /*forceBackground*/) {
    DC* dc = ToDC(h);
    Palette* p = ToPalette(palette);
    if (!dc || !p)
        return nullptr;
    // Returns the palette that was selected before, so the caller can put it back later. A null or
    // unknown palette changes nothing.
    return std::exchange(dc->State.SelectedPalette, p);
}

// Maps no colours; it reports the size of the selected palette, or 0 while palette display is
// switched off.
UINT RealizePalette(HDC h) {
    DC* dc = ToDC(h);
    if (!dc || !dc->State.SelectedPalette || !PaletteDisplay())
        return 0;
    return static_cast<UINT>(dc->State.SelectedPalette->Entries.size());
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    Palette* p = ToPalette(palette);
    if (!p)
        return 0;
    const auto size = static_cast<UINT>(p->Entries.size());
    // Without a buffer the call just reports how many entries there are, whatever start and count
    // say.
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    // Subtracting start from the size, instead of adding count to start, cannot overflow. With 16
    // entries, a start of 10 and a count of 20, six entries are copied.
    const UINT n = std::min(count, size - start);
    std::copy_n(p->Entries.begin() + start, n, entries);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    Palette* p = ToPalette(palette);
    return p ? static_cast<UINT>(NearestPaletteIndex(p->Entries, color)) : CLR_INVALID;
}

// ---- Device-independent bitmaps ----------------------------------------------------------------

namespace {

// Depths outside this list, 16 bits among them, make GetDIBits and StretchDIBits return 0.
bool SupportedDepth(Word bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// The number of colour-table entries a header calls for.
int TableSize(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8)
        return 0;
    // At 4 bits the full table has 16 entries. A biClrUsed of 10 shortens it to 10, while 0 or 20
    // leaves it at 16.
    const int full = 1 << h.biBitCount;
    return h.biClrUsed > 0 && h.biClrUsed < static_cast<DWORD>(full) ? static_cast<int>(h.biClrUsed)
                                                                     : full;
}

// The colours a DIB of 8 bits or fewer draws with, 0xFFRRGGBB.
std::vector<std::uint32_t> SourceColors(const DC& dc, const BITMAPINFO& info, UINT usage) {
    const int n = TableSize(info.bmiHeader);
    // Sized by the depth and not by the table, so ReadDibPixel can look up any index the pixel
    // bits can form. With ten colours at 4 bits, indexes 10 to 15 are black.
    std::vector<std::uint32_t> colors(static_cast<std::size_t>(1) << info.bmiHeader.biBitCount,
                                      0xFF000000u);
    const RGBQUAD* table = info.bmiColors;
    // With DIB_PAL_COLORS the table holds 16-bit indexes into the selected palette in place of
    // colours.
    const auto* indexes = reinterpret_cast<const Word*>(info.bmiColors);
    const std::vector<PALETTEENTRY>* palette =
        dc.State.SelectedPalette ? &dc.State.SelectedPalette->Entries : nullptr;
    for (int i = 0; i < n; ++i) {
        if (usage == DIB_PAL_COLORS) {
            // An index past the palette, or no palette at all, leaves the entry black.
            if (palette && indexes[i] < palette->size()) {
                const PALETTEENTRY& e = (*palette)[indexes[i]];
                colors[i] = ToPixel(RGB(e.peRed, e.peGreen, e.peBlue));
            }
        } else {
            colors[i] = ToPixel(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
        }
    }
    return colors;
}

// For 8 bits and fewer, colors must have 1 << bits entries, as SourceColors returns; no index is
// checked here. Deeper pixels ignore it. The default case is 32 bits, with its fourth byte
// ignored.
std::uint32_t ReadDibPixel(const Byte* row, int x, Word bits,
                           const std::vector<std::uint32_t>& colors) {
    switch (bits) {
    case 1:
        return colors[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4:
        return colors[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
    case 8:
        return colors[row[x]];
    case 24:
        return ToPixel(RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
    default:
        return ToPixel(RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]));
    }
}

// Uses index for 8 bits and fewer and px above that. The 1-bit and 4-bit cases OR into the byte,
// so the row must be zeroed beforehand and index must fit the depth, or it would spill into
// neighbouring pixels.
void WriteDibPixel(Byte* row, int x, Word bits, int index, std::uint32_t px) {
    switch (bits) {
    case 1:
        row[x / 8] = static_cast<Byte>(row[x / 8] | (index << (7 - x % 8)));
        break;
    case 4:
        row[x / 2] = static_cast<Byte>(row[x / 2] | (index << (x % 2 == 0 ? 4 : 0)));
        break;
    case 8:
        row[x] = static_cast<Byte>(index);
        break;
    case 24:
        row[3 * x] = static_cast<Byte>(px);
        row[3 * x + 1] = static_cast<Byte>(px >> 8);
        row[3 * x + 2] = static_cast<Byte>(px >> 16);
        break;
    default:
        row[4 * x] = static_cast<Byte>(px);
        row[4 * x + 1] = static_cast<Byte>(px >> 8);
        row[4 * x + 2] = static_cast<Byte>(px >> 16);
        row[4 * x + 3] = 0;
        break;
    }
}

// The colours an indexed DIB that GetDIBits writes uses: black and white for one bit, else the
// context's palette (or as much of it as the depth holds).
std::vector<PALETTEENTRY> TargetTable(const DC& dc, Word bits) {
    // Fixed whatever palette is selected: index 0 is black and index 1 is white.
    if (bits == 1)
        return {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::vector<PALETTEENTRY> entries;
    if (dc.State.SelectedPalette)
        entries = dc.State.SelectedPalette->Entries;
    // Entries beyond the depth are dropped so that NearestPaletteIndex cannot return an index too
    // large for a pixel: at 4 bits only the first 16 take part.
    if (entries.size() > (std::size_t{1} << bits))
        entries.resize(std::size_t{1} << bits);
    return entries;
}

// Writes as many entries as TableSize reads from the header, so the caller's BITMAPINFO must have
// room for them. RGBQUAD puts blue first, the reverse of PALETTEENTRY.
void FillColorTable(BITMAPINFO& info, const std::vector<PALETTEENTRY>& entries) {
    RGBQUAD* table = info.bmiColors;
    const int n = TableSize(info.bmiHeader);
    for (int i = 0; i < n; ++i) {
        RGBQUAD q;
        if (static_cast<std::size_t>(i) < entries.size())
            q = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
        table[i] = q;
    }
}

// The caller must have clamped start and lines to the image and checked that biWidth equals its
// width, since neither is tested here.
void CopyRows(const QImage& image, UINT start, UINT lines, bool bottomUp, Byte* bits,
              const BITMAPINFOHEADER& h, const std::vector<PALETTEENTRY>& table) {
    const std::int64_t rowBytes = DibRowBytes(h.biWidth, h.biBitCount);
    // Remembers the index found for each distinct pixel value, so large areas of one colour search
    // the table once.
    std::unordered_map<std::uint32_t, int> nearest;
    for (UINT line = 0; line < lines; ++line) {
        const int dibRow = static_cast<int>(start + line);
        const int y = bottomUp ? image.height() - 1 - dibRow : dibRow;
        // The buffer begins with the first row asked for, not with row 0 of the DIB, so start
        // plays no part in this offset.
        Byte* row = bits + rowBytes * line;
        // WriteDibPixel ORs small pixels into place and never writes the padding, so both need a
        // zeroed row.
        std::memset(row, 0, static_cast<std::size_t>(rowBytes));
        const auto* src = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < h.biWidth; ++x) {
            int index = 0;
            if (h.biBitCount <= 8) {
                auto it = nearest.find(src[x]);
                if (it == nearest.end())
                    it = nearest.emplace(src[x], NearestPaletteIndex(table, ToColorRef(src[x])))
                             .first;
                index = it->second;
            }
            WriteDibPixel(row, x, h.biBitCount, index, src[x]);
        }
    }
}

} // namespace

// Rows end on a 32-bit boundary. A width of 33 at 1 bit gives (33 + 31) / 32 * 4 = 8 bytes. The
// 64-bit product keeps wide rows from overflowing.
std::int64_t DibRowBytes(LongInt width, Word bitCount) {
    return (std::int64_t{width} * bitCount + 31) / 32 * 4;
}

// Works in three ways. With no buffer and a bit count of 0 it describes the bitmap in the header.
// With no buffer and a depth it fills in the colour table and image size. With a buffer it also
// copies rows and returns their number. A result of 0 means failure or nothing to copy.
int GetDIBits(HDC h, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT /*usage*/) {
    DC* dc = ToDC(h);
    Bitmap* b = ToBitmap(bitmap);
    // A bitmap may be free or selected into this same context; one that is selected into another
    // context is refused.
    if (!dc || !b || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        (b->SelectedInto != nullptr && b->SelectedInto != dc))
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    const QImage& image = b->Image;
    if (!bits && header.biBitCount == 0) {
        header.biWidth = image.width();
        header.biHeight = image.height();
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        header.biSizeImage = static_cast<DWORD>(DibRowBytes(image.width(), 32) * image.height());
        return image.height();
    }
    // There is no scaling here, so the header must match the bitmap's size exactly. Just the sign
    // of the height is free, and it chooses the row order.
    if (!SupportedDepth(header.biBitCount) || header.biCompression != BI_RGB ||
        header.biWidth != image.width() || header.biHeight == 0 ||
        std::abs(std::int64_t{header.biHeight}) != image.height())
        return 0;
    const std::vector<PALETTEENTRY> table = TargetTable(*dc, header.biBitCount);
    // The table and the sizes are filled in before the test for a missing buffer, so a caller can
    // ask for them first, allocate, and call again.
    if (header.biBitCount <= 8)
        FillColorTable(*info, table);
    header.biPlanes = 1;
    header.biSizeImage =
        static_cast<DWORD>(DibRowBytes(header.biWidth, header.biBitCount) * image.height());
    if (!bits)
        return image.height();
    if (start >= static_cast<UINT>(image.height()))
        return 0;
    // Start is below the height at this point, so the subtraction cannot wrap. With a height of
    // 100, a start of 90 and 20 lines, ten are copied.
    lines = std::min(lines, static_cast<UINT>(image.height()) - start);
    CopyRows(image, start, lines, header.biHeight > 0, static_cast<Byte*>(bits), header, table);
    return static_cast<int>(lines);
}

int StretchDIBits(HDC h, int x, int y, int width, int height, int sx, int sy, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
    DC* dc = ToDC(h);
    if (!dc || !bits || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const LongInt w = header.biWidth;
    // Widened before abs, because the most negative 32-bit height has no positive counterpart in
    // 32 bits.
    const std::int64_t rows = std::abs(std::int64_t{header.biHeight});
    // Checked before CreateBitmap, so an oversized header fails without an allocation. The limits
    // also make the narrowing of rows to int below lossless.
    if (!SupportedDepth(header.biBitCount) || header.biCompression != BI_RGB || w <= 0 ||
        rows == 0 || w > kernel::MaxBitmapSide || rows > kernel::MaxBitmapSide ||
        std::int64_t{w} * rows > kernel::MaxBitmapPixels)
        return 0;
    const bool bottomUp = header.biHeight > 0;
    const int imageHeight = static_cast<int>(rows);
    // The whole DIB is unpacked into this 32-bit bitmap, even when a small part is drawn. It
    // belongs to this function, which must delete it before returning.
    HBITMAP picture = CreateBitmap(w, imageHeight, 1, 32, nullptr);
    if (!picture)
        return 0;
    const std::vector<std::uint32_t> colors =
        header.biBitCount <= 8 ? SourceColors(*dc, *info, usage) : std::vector<std::uint32_t>{};
    const std::int64_t rowBytes = DibRowBytes(w, header.biBitCount);
    QImage& image = ToBitmap(picture)->Image;
    for (int row = 0; row < imageHeight; ++row) {
        // The caller's buffer must hold all rows of the header's height at this stride; there is
        // no length to check it against.
        const Byte* src = static_cast<const Byte*>(bits) + rowBytes * row;
        auto* dst = reinterpret_cast<std::uint32_t*>(
            image.scanLine(bottomUp ? imageHeight - 1 - row : row));
        for (int px = 0; px < w; ++px)
            dst[px] = ReadDibPixel(src, px, header.biBitCount, colors);
    }
    // Source rows of a bottom-up DIB count from its bottom edge.
    const int top = bottomUp ? imageHeight - sy - sourceHeight : sy;
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, picture);
    const BOOL done =
        StretchBlt(h, x, y, width, height, source, sx, top, sourceWidth, sourceHeight, rop);
    // The picture leaves the context before either is deleted, since GDI does not delete a bitmap
    // properly while it is selected.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
    // Reports source rows, not destination rows: drawing 50 source rows over a height of 200
    // returns 50.
    return done ? std::abs(sourceHeight) : 0;
}

// ---- Page contexts -----------------------------------------------------------------------------

namespace gdi {

// Requires a source with a surface and a destination with a sink. Negative extents are allowed:
// the rectangles are normalised to their top left corners and the direction is kept in the mirror
// flags.
BOOL CopyToPage(DC& dest, DC& source, int x, int y, int width, int height, int sx, int sy,
                int sourceWidth, int sourceHeight) {
    // Two negative widths cancel out; the picture is flipped when exactly one of them is negative.
    const bool mirrorX = (width < 0) != (sourceWidth < 0);
    const bool mirrorY = (height < 0) != (sourceHeight < 0);
    // For x = 100 and a width of -40 the rectangle covers 60 to 100, so left is 60. The 64-bit sum
    // cannot overflow.
    std::int64_t left = std::min<std::int64_t>(x, std::int64_t{x} + width);
    std::int64_t top = std::min<std::int64_t>(y, std::int64_t{y} + height);
    // The viewport origin turns the logical position into a pixel position on the source surface.
    const std::int64_t sl =
        std::min<std::int64_t>(sx, std::int64_t{sx} + sourceWidth) + source.State.ViewportOrg.X;
    const std::int64_t st =
        std::min<std::int64_t>(sy, std::int64_t{sy} + sourceHeight) + source.State.ViewportOrg.Y;
    const QImage& image = source.State.Surface->Image;
    // The picture is the part of the source rectangle that the source surface holds.
    const std::int64_t cl = std::max<std::int64_t>(sl, 0);
    const std::int64_t ct = std::max<std::int64_t>(st, 0);
    const std::int64_t cr = std::min<std::int64_t>(sl + std::abs(sourceWidth), image.width());
    const std::int64_t cb = std::min<std::int64_t>(st + std::abs(sourceHeight), image.height());
    // Nothing visible counts as success and the sink is not called. An empty source rectangle also
    // ends here, which keeps the divisions below from dividing by zero.
    if (cr <= cl || cb <= ct)
        return 1;
    kernel::PagePicture picture;
    picture.PixelWidth = static_cast<int>(cr - cl);
    picture.PixelHeight = static_cast<int>(cb - ct);
    // A source rectangle that reaches past the surface keeps its scale: the page gets the part
    // that exists, at the place it would have had.
    const double scaleX = static_cast<double>(std::abs(width)) / std::abs(sourceWidth);
    const double scaleY = static_cast<double>(std::abs(height)) / std::abs(sourceHeight);
    // The distance from the drawn left edge to the visible part, in source pixels. Take sx = -10,
    // a source width of 100, a surface 50 wide and a destination width of 200: ten columns are
    // missing, so the picture starts 20 pixels in and is 100 wide. Mirrored, the missing 40
    // columns on the right come first, so it starts 80 pixels in.
    const std::int64_t offsetX = mirrorX ? sl + std::abs(sourceWidth) - cr : cl - sl;
    const std::int64_t offsetY = mirrorY ? st + std::abs(sourceHeight) - cb : ct - st;
    picture.X =
        static_cast<LongInt>(left + dest.State.ViewportOrg.X + std::llround(offsetX * scaleX));
    picture.Y =
        static_cast<LongInt>(top + dest.State.ViewportOrg.Y + std::llround(offsetY * scaleY));
    picture.Width = static_cast<LongInt>(std::llround(picture.PixelWidth * scaleX));
    picture.Height = static_cast<LongInt>(std::llround(picture.PixelHeight * scaleY));
    const bool mono = source.State.Surface->Mono;
    const std::uint32_t text = ToPixel(dest.State.TextColor);
    const std::uint32_t back = ToPixel(dest.State.BkColor);
    picture.Pixels.resize(static_cast<std::size_t>(picture.PixelWidth) * picture.PixelHeight);
    for (int row = 0; row < picture.PixelHeight; ++row) {
        // Mirroring is done by reading the source backwards, so the sink receives rows top to
        // bottom, in final orientation, with a positive width and height.
        const int srcRow = static_cast<int>(ct) + (mirrorY ? picture.PixelHeight - 1 - row : row);
        const auto* src = reinterpret_cast<const std::uint32_t*>(image.constScanLine(srcRow));
        for (int col = 0; col < picture.PixelWidth; ++col) {
            const int srcCol =
                static_cast<int>(cl) + (mirrorX ? picture.PixelWidth - 1 - col : col);
            // Sets the unused top byte so that the comparison with MonoBlack below depends on the
            // colour alone.
            std::uint32_t px = src[srcCol] | 0xFF000000u;
            // A monochrome source draws its black in the text colour and its white in the
            // background colour, as a copy onto a colour surface does.
            if (mono)
                px = px == MonoBlack ? text : back;
            picture.Pixels[static_cast<std::size_t>(row) * picture.PixelWidth + col] = px;
        }
    }
    // The picture is a local, so a sink that wants the pixels after this call has to copy them.
    dest.PageSink(picture);
    return 1;
}

} // namespace gdi

namespace kernel {

// Affects all contexts at once, including those that already have a palette selected.
void SetPaletteDisplay(bool enabled) {
    PaletteDisplayFlag() = enabled;
}

HDC CreatePageDC(int widthPixels, int heightPixels, int dpiX, int dpiY, PagePictureSink sink) {
    // Refuses sizes and resolutions of zero or less, and an empty sink, which CopyToPage would
    // otherwise call.
    if (widthPixels <= 0 || heightPixels <= 0 || dpiX <= 0 || dpiY <= 0 || !sink)
        return nullptr;
    HDC h = CreateCompatibleDC(nullptr);
    if (!h)
        return nullptr;
    // The page draws nothing itself; a colour pixel keeps the context's other calls harmless.
    HBITMAP surface = CreateBitmap(1, 1, 1, 32, nullptr);
    SelectObject(h, surface);
    DC* dc = ToDC(h);
    dc->OwnSurface = ToBitmap(surface);
    // The context keeps the sink, and CopyToPage calls it once for each copy that has something
    // visible.
    dc->PageSink = std::move(sink);
    dc->Caps[TECHNOLOGY] = DT_RASPRINTER;
    // The page size is reported in pixels through the capabilities and is independent of the
    // surface, which stays one pixel in size.
    dc->Caps[HORZRES] = widthPixels;
    dc->Caps[VERTRES] = heightPixels;
    dc->Caps[LOGPIXELSX] = dpiX;
    dc->Caps[LOGPIXELSY] = dpiY;
    dc->Caps[BITSPIXEL] = 24;
    dc->Caps[RASTERCAPS] = RC_BITBLT | RC_BANDING | RC_SCALING | RC_BITMAP64 | RC_DI_BITMAP |
                           RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    // The page reports no palette: the size is 0, RC_PALETTE is absent above, and -1 is the usual
    // colour count for devices deeper than 8 bits.
    dc->Caps[SIZEPALETTE] = 0;
    dc->Caps[NUMCOLORS] = -1;
    return h;
}

} // namespace kernel
