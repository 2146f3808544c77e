// Raster operations, fills, lines and shapes. Pixel-exact operations (fills, blits, 1-pixel
// lines, XOR drawing) are done on the surface's pixels directly, so their results match the
// window system's to the pixel; curves and polygons are filled with QPainter.

#include "GdiObjects.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace gdi {
namespace {

// The low three bytes of a pixel are its colour and the top byte is alpha. Results of ~ and ^ are
// masked with this and then made opaque, because two opaque pixels XORed together would otherwise
// end up with alpha 0.
constexpr std::uint32_t ColorBits = 0x00FFFFFFu;

// Evaluates a ternary raster operation: bit (P*4 + S*2 + D) of code is the result for those
// input bits, applied to every colour bit at once.
std::uint32_t Rop3(Byte code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    // These cases are shortcuts that give the same colour bits as the loop below. Copies of the
    // source or pattern return the input as it is, alpha included, while the other results are
    // forced opaque.
    switch (code) {
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0x88:
        return 0xFF000000u | (s & d);
    case 0xEE:
        return 0xFF000000u | (s | d);
    case 0x66:
        return 0xFF000000u | ((s ^ d) & ColorBits);
    case 0x5A:
        return 0xFF000000u | ((p ^ d) & ColorBits);
    case 0x55:
        return 0xFF000000u | (~d & ColorBits);
    default:
        break;
    }
    // Each set bit of the code adds one combination of inputs. For 0x88, bits 3 and 7 are set: i =
    // 3 adds ~p & s & d and i = 7 adds p & s & d, which together make s & d.
    std::uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i)))
            continue;
        const std::uint32_t pp = (i & 4) ? p : ~p;
        const std::uint32_t ss = (i & 2) ? s : ~s;
        const std::uint32_t dd = (i & 1) ? d : ~d;
        result |= pp & ss & dd;
    }
    return 0xFF000000u | (result & ColorBits);
}

// The pattern is the top index bit, so the high nibble is the table for P = 1 and the low nibble
// the table for P = 0. Equal halves mean the pattern has no effect: 0xCC gives false, 0xF0 gives
// true.
bool UsesPattern(Byte code) {
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}
// The source is index bit 1, so shifting by 2 lays the S = 1 entries over the S = 0 entries, which
// 0x33 selects. For 0x5A both sides give 0x12, so no source is needed; for 0xCC they give 0x33 and
// 0.
bool UsesSource(Byte code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}

// Evaluates a binary raster operation (the mix mode): R2 code - 1 is the truth table over pen
// and destination bits, index P*2 + D.
std::uint32_t Rop2(int mode, std::uint32_t p, std::uint32_t d) {
    // Mode 7, for example, gives table 6, with bits 1 and 2 set: (~p & d) | (p & ~d), which is
    // XOR. Mode 13 gives table 12, whose two terms together are simply p.
    const int table = mode - 1;
    std::uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        if (!(table & (1 << i)))
            continue;
        result |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
    }
    return 0xFF000000u | (result & ColorBits);
}

// Requires a 32-bit image format and does no bounds check, so callers clip first. The non-const
// scanLine also detaches an image that shares its pixels, so a write doesn't reach other copies.
std::uint32_t* PixelAt(QImage& image, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(image.scanLine(y)) + x;
}

// The pixels of a hatch pattern, 8 by 8, as the window system draws them.
bool HatchBit(int style, int x, int y) {
    // Coordinates must already be reduced to 0 to 7. With y growing downwards, x == y runs down to
    // the right and x == 7 - y runs up to the right.
    switch (style) {
    case HS_HORIZONTAL:
        return y == 7;
    case HS_VERTICAL:
        return x == 7;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x == 7 - y;
    case HS_CROSS:
        return x == 7 || y == 7;
    case HS_DIAGCROSS:
        return x == y || x == 7 - y;
    default:
        return false;
    }
}

// HatchBit has the matching last index, 7, written into its tests, so the two must change
// together.
constexpr int HatchSize = 8;

// A brush resolved for one context: its colours follow the context's text and background
// colours (monochrome patterns, hatches) and the surface's depth.
class BrushSampler {
public:
    // Everything is resolved here, so later changes to the context's colours or brush origin don't
    // affect an existing sampler. A null brush is handled like a solid one; callers that must draw
    // nothing for it test for that beforehand.
    BrushSampler(const DC& dc, const Brush& brush) : FOrigin(dc.State.BrushOrg) {
        const bool mono = dc.State.Surface->Mono;
        auto fit = [mono](std::uint32_t px) { return mono ? ToMono(px) : px; };
        switch (brush.Kind) {
        case BrushKind::Solid:
        case BrushKind::Null:
            FSolid = fit(ToPixel(brush.Color));
            FIsSolid = true;
            break;
        case BrushKind::Pattern:
            // Works on its own copy, because the recolouring below must not alter the pattern
            // stored in the brush, which may be used again with other text and background colours.
            FTile = brush.Pattern.copy();
            // Two separate conversions meet here: a monochrome pattern takes the context's
            // colours, and then a monochrome surface reduces the result. A colour pattern on a
            // colour surface needs neither and stays as copied.
            if (brush.PatternMono || mono) {
                for (int y = 0; y < FTile.height(); ++y)
                    for (int x = 0; x < FTile.width(); ++x) {
                        std::uint32_t* px = PixelAt(FTile, x, y);
                        if (brush.PatternMono)
                            *px = ToPixel(*px == MonoBlack ? dc.State.TextColor : dc.State.BkColor);
                        *px = fit(*px);
                    }
            }
            break;
        case BrushKind::Hatch:
            // The hatch lines take the brush's colour and the gaps the context's background
            // colour, so the tile has no transparent pixels.
            FTile = QImage(HatchSize, HatchSize, QImage::Format_RGB32);
            for (int y = 0; y < HatchSize; ++y)
                for (int x = 0; x < HatchSize; ++x)
                    *PixelAt(FTile, x, y) =
                        fit(ToPixel(HatchBit(brush.Hatch, x, y) ? brush.Color : dc.State.BkColor));
            break;
        }
    }

    // A solid brush has the same pixel everywhere, which Solid gives.
    bool IsSolid() const { return FIsSolid; }
    std::uint32_t Solid() const { return FSolid; }

    // Takes device coordinates and finds the tile pixel relative to the brush origin, so adjoining
    // fills continue the same pattern.
    std::uint32_t At(int x, int y) const {
        if (FIsSolid)
            return FSolid;
        const int w = FTile.width();
        const int h = FTile.height();
        // The % operator keeps the sign of its left operand, so w is added and the remainder taken
        // again for points left of the origin. With w = 8 and an offset of -3: -3 % 8 is -3, plus
        // 8 is 5.
        const int tx = ((x - FOrigin.X) % w + w) % w;
        const int ty = ((y - FOrigin.Y) % h + h) % h;
        return reinterpret_cast<const std::uint32_t*>(FTile.constScanLine(ty))[tx];
    }

    // The translation puts the texture's corner at the brush origin, so shapes filled by QPainter
    // line up with fills that go through At.
    QBrush ToQBrush() const {
        if (FTile.isNull())
            return QBrush(QColor::fromRgb(FSolid));
        QBrush b(FTile);
        b.setTransform(QTransform::fromTranslate(FOrigin.X, FOrigin.Y));
        return b;
    }

private:
    POINT FOrigin;
    std::uint32_t FSolid = 0;
    // Stays null for a solid brush, which is what ToQBrush tests.
    QImage FTile;
    bool FIsSolid = false;
};

// The ternary operation's truth table sits in bits 16 to 23 of the full code; SRCCOPY, 0x00CC0020,
// gives 0xCC.
Byte RopCode(DWORD rop) {
    return static_cast<Byte>((rop >> 16) & 0xFF);
}

// Applies a raster operation with the brush (and optionally a source image aligned with the
// destination rectangle, whose pixels of alpha 0 are skipped) to every drawable pixel of a device
// rectangle.
void ApplyRop(DC& dc, const QRect& target, const Brush* brush, const QImage* source, Byte code) {
    // The rectangles of a QRegion don't overlap, so each pixel is changed once. Operations that
    // read the destination, such as inversion, depend on that.
    const QRegion area = DrawableRegion(dc) & target;
    if (area.isEmpty())
        return;
    // Stays empty when there is no brush; the pattern input is then 0, so codes that use the
    // pattern need a brush passed in.
    std::optional<BrushSampler> sampler;
    if (brush)
        sampler.emplace(dc, *brush);
    QImage& image = dc.State.Surface->Image;
    // The commonest case by far, filling with a solid colour, is a row-by-row fill.
    if (source == nullptr && sampler && sampler->IsSolid() && code == RopCode(PATCOPY)) {
        for (const QRect& r : area)
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::fill_n(PixelAt(image, r.left(), y), r.width(), sampler->Solid());
        return;
    }
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::uint32_t* row = PixelAt(image, 0, y);
            // The row pointer is moved back by the target's left edge so that it can be indexed
            // with device x. With the target at 100, x = 103 reads source column 3. The source
            // must therefore cover the whole target.
            const std::uint32_t* srcRow = source ? reinterpret_cast<const std::uint32_t*>(
                                                       source->constScanLine(y - target.top())) -
                                                       target.left()
                                                 : nullptr;
            for (int x = r.left(); x <= r.right(); ++x) {
                std::uint32_t s = 0;
                if (srcRow) {
                    s = srcRow[x];
                    // Skipping leaves the destination as it was whatever the code is; Blit relies
                    // on this for key-coloured pixels and for points outside the source.
                    if ((s >> 24) == 0)
                        continue;
                }
                const std::uint32_t p = sampler ? sampler->At(x, y) : 0;
                row[x] = Rop3(code, p, s, row[x]);
            }
        }
    }
}

// Plots the pixels of 1-pixel lines with the pen's style and the mix mode. The style pattern runs
// on across the segments of one call, as a polyline's dots do in the window system.
class LinePlotter {
public:
    // The colour and drawable region are fixed at construction, while the mix mode is read from
    // the context for each pixel.
    LinePlotter(DC& dc, const Pen& pen)
        : FDc(dc), FImage(dc.State.Surface->Image), FArea(DrawableRegion(dc)),
          FColor(dc.State.Surface->Mono ? ToMono(ToPixel(pen.Color)) : ToPixel(pen.Color)),
          FStyle(pen.Style) {}

    // Device coordinates; the end point is not drawn.
    void Segment(int x0, int y0, int x1, int y1) {
        // Bresenham's algorithm for all directions, with dy kept negative so that one error term
        // serves both axes. From (0,0) to (3,1), err starts at 2 and the pixels plotted are (0,0),
        // (1,0) and (2,1).
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        // Leaving out the end lets joined segments share a vertex that is plotted once; plotted
        // twice, it would cancel itself in an XOR mode. A segment of zero length plots nothing.
        while (x0 != x1 || y0 != y1) {
            Plot(x0, y0);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

private:
    // Lengths of the on and off runs of each styled pen, in pixels.
    bool StyleOn() {
        static constexpr std::array<int, 2> Dot = {1, 1};
        static constexpr std::array<int, 2> Dash = {6, 2};
        static constexpr std::array<int, 4> DashDot = {6, 2, 1, 2};
        static constexpr std::array<int, 6> DashDotDot = {6, 2, 1, 2, 1, 2};
        // Reduces the step to a position within one period and walks the runs, where even indexes
        // are on. For DashDot the period is 11: step 7 falls in the first gap and is off, step 8
        // is the dot and is on.
        auto phase = [this](const auto& runs) {
            int period = 0;
            for (int run : runs)
                period += run;
            int pos = FStep % period;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (pos < runs[i])
                    return i % 2 == 0;
                pos -= runs[i];
            }
            return false;
        };
        switch (FStyle) {
        case PS_DOT:
            return phase(Dot);
        case PS_DASH:
            return phase(Dash);
        case PS_DASHDOT:
            return phase(DashDot);
        case PS_DASHDOTDOT:
            return phase(DashDotDot);
        // Solid pens, and styles not listed here, draw without gaps.
        default:
            return true;
        }
    }

    void Plot(int x, int y) {
        // The step advances before the clip test, so hidden pixels use up the pattern too.
        // Otherwise the dashes would shift whenever the clipping changed.
        const bool on = StyleOn();
        ++FStep;
        if (!on || !FArea.contains(QPoint(x, y)))
            return;
        std::uint32_t* px = PixelAt(FImage, x, y);
        *px = Rop2(FDc.State.Rop2, FColor, *px);
    }

    DC& FDc;
    QImage& FImage;
    QRegion FArea;
    std::uint32_t FColor;
    int FStyle;
    // Pixels stepped over since construction; Segment doesn't reset it, which carries the pattern
    // round corners.
    int FStep = 0;
};

// A painter on the context's surface, clipped to what may be drawn, in device coordinates.
class SurfacePainter {
public:
    explicit SurfacePainter(DC& dc) : FDc(dc), FPainter(&dc.State.Surface->Image) {
        FPainter.setClipRegion(DrawableRegion(dc));
        // Without antialiasing, edges get no blended colours, in keeping with the pixel-exact
        // drawing elsewhere.
        FPainter.setRenderHint(QPainter::Antialiasing, false);
    }
    ~SurfacePainter() {
        // Painting has to finish before the surface's pixels are rewritten directly. QPainter may
        // have left colours that a monochrome surface can't hold, so the image is then reduced
        // again.
        FPainter.end();
        if (FDc.State.Surface->Mono)
            ThresholdMono(*FDc.State.Surface, FDc.State.Surface->Image.rect());
    }
    QPainter* operator->() { return &FPainter; }

private:
    DC& FDc;
    QPainter FPainter;
};

// Callers dereference SelectedPen after this returns true, so the null test has to stay part of
// it.
bool HasPen(const DC& dc) {
    return dc.State.SelectedPen && dc.State.SelectedPen->Style != PS_NULL;
}
bool HasBrush(const DC& dc) {
    return dc.State.SelectedBrush && dc.State.SelectedBrush->Kind != BrushKind::Null;
}

// Carries over the pen's colour and width. With no pen it returns Qt::NoPen, so callers can pass
// the result straight to a painter.
QPen ToQPen(const DC& dc) {
    if (!HasPen(dc))
        return QPen(Qt::NoPen);
    const Pen& pen = *dc.State.SelectedPen;
    QPen q(QColor::fromRgb(ToPixel(pen.Color)));
    q.setWidth(pen.Width);
    return q;
}

// Draws the outline of a closed or open path of logical points with the selected pen.
void StrokePoints(DC& dc, const POINT* points, int count, bool close) {
    if (!HasPen(dc) || count < 2)
        return;
    const Pen& pen = *dc.State.SelectedPen;
    const POINT o = dc.State.ViewportOrg;
    // Thin pens are plotted pixel by pixel with the mix mode. One plotter serves the whole
    // outline, so the style runs on from segment to segment.
    if (pen.Width <= 1) {
        LinePlotter plot(dc, pen);
        for (int i = 1; i < count; ++i)
            plot.Segment(points[i - 1].X + o.X, points[i - 1].Y + o.Y, points[i].X + o.X,
                         points[i].Y + o.Y);
        // As segments omit their end point, the closing one plots the last vertex and stops short
        // of the first, already drawn. An open path leaves its last point undrawn.
        if (close)
            plot.Segment(points[count - 1].X + o.X, points[count - 1].Y + o.Y, points[0].X + o.X,
                         points[0].Y + o.Y);
        return;
    }
    SurfacePainter painter(dc);
    QPen q = ToQPen(dc);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    painter->setPen(q);
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].X + o.X, points[i].Y + o.Y);
    // The painter has no brush set, so drawPolygon adds the closing edge and join without filling
    // the inside.
    if (close)
        painter->drawPolygon(poly);
    else
        painter->drawPolyline(poly);
}

} // namespace

// Copies the image with its corner at a logical position. Pixels with alpha 0 are left out; the
// rest replace the destination without blending, even when partly transparent.
void PutImage(DC& dc, int x, int y, const QImage& argb) {
    const QRect target = LogicalToDevice(dc, x, y, x + argb.width(), y + argb.height());
    if (target.isEmpty())
        return;
    if (!dc.State.Surface->Mono) {
        ApplyRop(dc, target, nullptr, &argb, RopCode(SRCCOPY));
        return;
    }
    // The caller's image is const, so a copy is reduced. Pixels with alpha 0 are not converted, so
    // ApplyRop still recognises and skips them.
    QImage mono = argb.copy();
    for (int row = 0; row < mono.height(); ++row) {
        auto* px = reinterpret_cast<std::uint32_t*>(mono.scanLine(row));
        for (int col = 0; col < mono.width(); ++col)
            if ((px[col] >> 24) != 0)
                px[col] = ToMono(px[col]);
    }
    ApplyRop(dc, target, nullptr, &mono, RopCode(SRCCOPY));
}

// Converts the surface's pixels in place. The area is cut to the image first, so it may reach
// outside; with no overlap the loops don't run.
void ThresholdMono(Bitmap& surface, const QRect& area) {
    const QRect r = area & surface.Image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::uint32_t* row = PixelAt(surface.Image, 0, y);
        for (int x = r.left(); x <= r.right(); ++x)
            row[x] = ToMono(row[x]);
    }
}

} // namespace gdi

using namespace gdi;

// ---- Fills
// ---------------------------------------------------------------------------------------

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
    DC* dc = ToDC(h);
    Brush* b = ResolveBrush(brush);
    if (!dc || !rect || !b)
        return 0;
    // An empty rectangle or a null brush counts as success with nothing drawn, unlike a handle
    // that can't be resolved, which returns 0.
    if (rect->IsEmpty() || b->Kind == BrushKind::Null)
        return 1;
    ApplyRop(*dc, LogicalToDevice(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom), b,
             nullptr, RopCode(PATCOPY));
    return 1;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
    if (!rect)
        return 0;
    if (rect->IsEmpty())
        return 1;
    const RECT& r = *rect;
    // The top and bottom strips take the corners and the side strips fit between them. For
    // (0,0)-(10,5) the sides cover rows 1 to 3. Up to a height of 2 the side strips are empty and
    // are skipped below.
    const RECT sides[] = {{r.Left, r.Top, r.Right, r.Top + 1},
                          {r.Left, r.Bottom - 1, r.Right, r.Bottom},
                          {r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1},
                          {r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}};
    for (const RECT& side : sides)
        if (!side.IsEmpty() && !FillRect(h, &side, brush))
            return 0;
    return 1;
}

// Needs neither brush nor source, as the operation depends on the destination alone. Inverting the
// same rectangle twice restores its colours.
BOOL InvertRect(HDC h, const RECT* rect) {
    DC* dc = ToDC(h);
    if (!dc || !rect)
        return 0;
    if (!rect->IsEmpty())
        ApplyRop(*dc, LogicalToDevice(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom),
                 nullptr, nullptr, RopCode(DSTINVERT));
    return 1;
}

BOOL DrawFocusRect(HDC h, const RECT* rect) {
    DC* dc = ToDC(h);
    if (!dc || !rect)
        return 0;
    if (rect->IsEmpty())
        return 1;
    const QRect r = LogicalToDevice(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
    const QRegion area = DrawableRegion(*dc);
    QImage& image = dc->State.Surface->Image;
    // Every other pixel of the one-pixel frame is inverted, on a checkerboard of device
    // coordinates so that neighbouring frames line up. Each frame pixel is visited once, so a
    // second call restores exactly what the first changed.
    auto flip = [&](int x, int y) {
        if (((x + y) & 1) == 0 && area.contains(QPoint(x, y))) {
            std::uint32_t* px = PixelAt(image, x, y);
            *px = 0xFF000000u | (~*px & ColorBits);
        }
    };
    // The rows include the corners. In a frame one pixel high both rows are the same, and flipping
    // it twice would undo the first flip.
    for (int x = r.left(); x <= r.right(); ++x) {
        flip(x, r.top());
        if (r.bottom() != r.top())
            flip(x, r.bottom());
    }
    // Starts below the top row and stops above the bottom one, since the corners are already done;
    // the inner test does the same job for a frame one pixel wide.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        flip(r.left(), y);
        if (r.right() != r.left())
            flip(r.right(), y);
    }
    return 1;
}

BOOL PatBlt(HDC h, int x, int y, int width, int height, DWORD rop) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    const Byte code = RopCode(rop);
    // There is no source here, so a code that depends on one is refused.
    if (UsesSource(code))
        return 0;
    const Brush* brush = nullptr;
    // The brush is looked up only if the code uses it, so DSTINVERT works with none selected. If a
    // pattern is needed but there is no brush, nothing is drawn and the call succeeds.
    if (UsesPattern(code)) {
        if (!HasBrush(*dc))
            return 1;
        brush = dc->State.SelectedBrush;
    }
    ApplyRop(*dc, LogicalToDevice(*dc, x, y, x + width, y + height), brush, nullptr, code);
    return 1;
}

// ---- Blits
// ---------------------------------------------------------------------------------------

namespace {
// StretchBlt, and TransparentBlt when a key colour is given: source pixels of that colour are
// left out.
BOOL Blit(HDC hdest, int x, int y, int width, int height, HDC hsource, int sx, int sy,
          int sourceWidth, int sourceHeight, DWORD rop, std::optional<std::uint32_t> key) {
    DC* dest = ToDC(hdest);
    if (!dest)
        return 0;
    const Byte code = RopCode(rop);
    DC* source = ToDC(hsource);
    if (UsesSource(code) && !source)
        return 0;
    // A code that ignores the source is handed on as a pattern operation, so the source handle may
    // be null in that case.
    if (!UsesSource(code))
        return PatBlt(hdest, x, y, width, height, rop);
    if (!source)
        return 0;
    // Nothing to draw, yet a success. This also keeps zero out of the divisors in the scaling
    // below.
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return 1;
    // A page keeps a copied picture whole; other raster operations have nothing to mix with.
    if (dest->PageSink)
        return code == RopCode(SRCCOPY) && !key ? CopyToPage(*dest, *source, x, y, width, height,
                                                             sx, sy, sourceWidth, sourceHeight)
                                                : 0;

    // A negative extent is turned into a positive one with a moved origin: x = 10, width = -4
    // becomes x = 6, width = 4, mirrored. The flags toggle rather than being set, so negative
    // widths on both sides cancel out.
    bool mirrorX = false;
    bool mirrorY = false;
    if (width < 0) {
        x += width;
        width = -width;
        mirrorX = !mirrorX;
    }
    if (height < 0) {
        y += height;
        height = -height;
        mirrorY = !mirrorY;
    }
    if (sourceWidth < 0) {
        sx += sourceWidth;
        sourceWidth = -sourceWidth;
        mirrorX = !mirrorX;
    }
    if (sourceHeight < 0) {
        sy += sourceHeight;
        sourceHeight = -sourceHeight;
        mirrorY = !mirrorY;
    }

    const QRect target = LogicalToDevice(*dest, x, y, x + width, y + height);
    // Only the part that can be drawn is computed, which also bounds the work for huge sizes.
    const QRect visible = DrawableRegion(*dest).boundingRect() & target;
    if (visible.isEmpty())
        return 1;

    const QImage& src = source->State.Surface->Image;
    const bool srcMono = source->State.Surface->Mono;
    const bool dstMono = dest->State.Surface->Mono;
    const std::uint32_t srcBk = ToPixel(source->State.BkColor);
    const std::uint32_t dstText = ToPixel(dest->State.TextColor);
    const std::uint32_t dstBk = ToPixel(dest->State.BkColor);
    const POINT so = source->State.ViewportOrg;
    // The source is read before anything is written, so a context may blit onto itself.
    QImage converted(visible.size(), QImage::Format_ARGB32);
    // Pixels start with alpha 0, and those the loops pass over keep it, which makes ApplyRop leave
    // the destination alone there.
    converted.fill(0);
    for (int row = 0; row < visible.height(); ++row) {
        // Counted from the target's edge, not the visible part's, so clipping doesn't change which
        // source pixel lands where.
        const std::int64_t i = visible.top() + row - target.top();
        // Samples the source at the centre of the destination pixel, in 64 bits so that large
        // sizes don't overflow. Stretching 2 rows to 4 gives source rows 0, 0, 1, 1; shrinking 4
        // rows to 2 picks rows 1 and 3.
        std::int64_t si = (2 * i + 1) * sourceHeight / (2 * std::int64_t{height});
        if (mirrorY)
            si = sourceHeight - 1 - si;
        // The source has its own viewport origin, and the requested rectangle may extend beyond
        // its image; such rows are passed over.
        const std::int64_t srcY = sy + so.Y + si;
        if (srcY < 0 || srcY >= src.height())
            continue;
        const auto* srcRow = reinterpret_cast<const std::uint32_t*>(src.constScanLine(int(srcY)));
        auto* out = reinterpret_cast<std::uint32_t*>(converted.scanLine(row));
        for (int col = 0; col < visible.width(); ++col) {
            const std::int64_t j = visible.left() + col - target.left();
            std::int64_t sj = (2 * j + 1) * sourceWidth / (2 * std::int64_t{width});
            if (mirrorX)
                sj = sourceWidth - 1 - sj;
            const std::int64_t srcX = sx + so.X + sj;
            if (srcX < 0 || srcX >= src.width())
                continue;
            // Made opaque so that a copied pixel can't be mistaken for a skipped one. The key is
            // compared before any colour conversion, so it refers to the source's own colours.
            std::uint32_t s = srcRow[srcX] | 0xFF000000u;
            if (key && s == *key)
                continue;
            // From monochrome to colour, black becomes the destination's text colour and the rest
            // its background colour. From colour to monochrome, the source's background colour
            // becomes white and everything else black. Equal depths need no change.
            if (srcMono && !dstMono)
                s = s == MonoBlack ? dstText : dstBk;
            else if (!srcMono && dstMono)
                s = s == srcBk ? MonoWhite : MonoBlack;
            out[col] = s;
        }
    }
    const Brush* brush = UsesPattern(code) && HasBrush(*dest) ? dest->State.SelectedBrush : nullptr;
    // Declared at this level because the pointer to it must stay valid through ApplyRop. Unlike
    // PatBlt, a blit without a selected brush still draws, using this default one.
    Brush black;
    if (UsesPattern(code) && !brush)
        brush = &black;
    // The converted image begins at the visible rectangle's corner, so that rectangle, not the
    // full target, must be passed.
    ApplyRop(*dest, visible, brush, &converted, code);
    return 1;
}
} // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop) {
    return Blit(dest, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, rop,
                std::nullopt);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                    int sourceWidth, int sourceHeight, UINT transparent) {
    // Mirroring through negative sizes, which StretchBlt accepts, is refused here.
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0)
        return 0;
    return Blit(dest, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, SRCCOPY,
                ToPixel(transparent));
}

// With equal sizes the scaling maps pixels one to one: (2 * 3 + 1) * 10 / 20 is 3 again.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

// Writes the colour directly, without the mix mode, and returns what was stored, which on a
// monochrome surface can differ from the colour asked for.
COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
    DC* dc = ToDC(h);
    if (!dc)
        return CLR_INVALID;
    const POINT o = dc->State.ViewportOrg;
    const QPoint p(x + o.X, y + o.Y);
    if (!DrawableRegion(*dc).contains(p))
        return CLR_INVALID;
    std::uint32_t px = ToPixel(color);
    if (dc->State.Surface->Mono)
        px = ToMono(px);
    *PixelAt(dc->State.Surface->Image, p.x(), p.y()) = px;
    return ToColorRef(px);
}

COLORREF GetPixel(HDC h, int x, int y) {
    DC* dc = ToDC(h);
    if (!dc)
        return CLR_INVALID;
    const POINT o = dc->State.ViewportOrg;
    const QPoint p(x + o.X, y + o.Y);
    // Reading is limited to the drawable region just as writing is, so a clipped pixel gives
    // CLR_INVALID.
    if (!DrawableRegion(*dc).contains(p))
        return CLR_INVALID;
    return ToColorRef(*PixelAt(dc->State.Surface->Image, p.x(), p.y()));
}

// ---- Lines and shapes
// ----------------------------------------------------------------------------

BOOL LineTo(HDC h, int x, int y) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    // The current position is kept in logical coordinates; StrokePoints adds the viewport origin.
    const POINT points[] = {dc->State.CurrentPos, {x, y}};
    StrokePoints(*dc, points, 2, false);
    // Moves even when no pen is selected. A thin line omits its end pixel, and the next LineTo
    // starts by plotting it.
    dc->State.CurrentPos = {x, y};
    return 1;
}

BOOL Polyline(HDC h, const POINT* points, int count) {
    DC* dc = ToDC(h);
    if (!dc || !points || count < 2)
        return 0;
    StrokePoints(*dc, points, count, false);
    return 1;
}

BOOL Polygon(HDC h, const POINT* points, int count) {
    DC* dc = ToDC(h);
    if (!dc || !points || count < 2)
        return 0;
    // The inside is filled first so that the outline lies on top. This block also ends the painter
    // before StrokePoints, which may write to the pixels directly or open a painter of its own.
    if (HasBrush(*dc)) {
        const POINT o = dc->State.ViewportOrg;
        QPolygon poly;
        for (int i = 0; i < count; ++i)
            poly << QPoint(points[i].X + o.X, points[i].Y + o.Y);
        SurfacePainter painter(*dc);
        painter->setPen(Qt::NoPen);
        painter->setBrush(BrushSampler(*dc, *dc->State.SelectedBrush).ToQBrush());
        // With the odd-even rule, areas that the outline encloses twice, such as the centre of a
        // five-pointed star, stay unfilled.
        painter->drawPolygon(poly, Qt::OddEvenFill);
    }
    StrokePoints(*dc, points, count, true);
    return 1;
}

BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    // Corners may come in any order; the insets and loops below need left < right and top <
    // bottom.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (right - left < 2 || bottom - top < 2)
        return 1;
    const bool pen = HasPen(*dc);
    // The fill is kept inside the frame so that the two don't overlap. For (0,0)-(10,10) and a pen
    // of width 1, the fill covers 1 to 8 and the frame lies on 0 and 9.
    const int inset = pen ? dc->State.SelectedPen->Width : 0;
    if (HasBrush(*dc)) {
        // Without a pen the window system leaves out the right and bottom edges.
        const QRect fill =
            pen ? LogicalToDevice(*dc, left + inset, top + inset, right - inset, bottom - inset)
                : LogicalToDevice(*dc, left, top, right - 1, bottom - 1);
        ApplyRop(*dc, fill, dc->State.SelectedBrush, nullptr, RopCode(PATCOPY));
    }
    if (!pen)
        return 1;
    // A wide pen is built from nested one-pixel frames going inwards. The extra conditions stop
    // when no frame is left to fit: in a 10 by 10 rectangle a pen of width 6 gives five frames,
    // the last covering 4 to 5.
    for (int i = 0; i < inset && left + i < right - 1 - i && top + i < bottom - 1 - i; ++i) {
        const POINT frame[] = {{left + i, top + i},
                               {right - 1 - i, top + i},
                               {right - 1 - i, bottom - 1 - i},
                               {left + i, bottom - 1 - i}};
        const Pen& selected = *dc->State.SelectedPen;
        const POINT o = dc->State.ViewportOrg;
        LinePlotter plot(*dc, selected);
        // The index wraps round to close the frame. As sides omit their end point, each corner is
        // plotted once, by the side that starts there.
        for (int k = 0; k < 4; ++k) {
            const POINT& a = frame[k];
            const POINT& b = frame[(k + 1) % 4];
            plot.Segment(a.X + o.X, a.Y + o.Y, b.X + o.X, b.Y + o.Y);
        }
    }
    return 1;
}

namespace {
// Shared steps for curved shapes: the painter is prepared with the selected pen and brush, then
// draw receives it with the device rectangle. Shapes under two pixels in either direction succeed
// without drawing.
template <typename DrawFn>
BOOL PaintShape(HDC h, int left, int top, int right, int bottom, DrawFn draw) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    const QRect r = LogicalToDevice(*dc, left, top, right, bottom);
    if (r.width() < 2 || r.height() < 2)
        return 1;
    SurfacePainter painter(*dc);
    painter->setPen(ToQPen(*dc));
    painter->setBrush(HasBrush(*dc) ? BrushSampler(*dc, *dc->State.SelectedBrush).ToQBrush()
                                    : QBrush(Qt::NoBrush));
    // The shape's bounding box excludes the right and bottom edges.
    draw(*painter.operator->(), r.adjusted(0, 0, -1, -1));
    return 1;
}
} // namespace

BOOL Ellipse(HDC h, int left, int top, int right, int bottom) {
    return PaintShape(h, left, top, right, bottom,
                      [](QPainter& p, const QRect& r) { p.drawEllipse(r); });
}

BOOL RoundRect(HDC h, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight) {
    // The arguments are the full width and height of the corner ellipse, while drawRoundedRect
    // takes radii. Dividing by 2.0 keeps the half of an odd size: 5 gives 2.5.
    return PaintShape(h, left, top, right, bottom, [&](QPainter& p, const QRect& r) {
        p.drawRoundedRect(r, ellipseWidth / 2.0, ellipseHeight / 2.0);
    });
}
