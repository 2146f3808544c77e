// Creation, selection and deletion of drawing objects and device contexts, their attributes and
// clipping.

#include "GdiObjects.h"

#include <gfx/SysColors.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>
#include <utility>

namespace gdi {
namespace {

// Every handle the layer has issued and not yet freed. Checking a handle against this set makes
// calls with stale or foreign handles fail quietly instead of touching freed memory.
std::unordered_set<const HGDIOBJ__*>& LiveObjects() {
    // Built on first use, so objects can be created even while other statics are still being
    // initialised.
    static std::unordered_set<const HGDIOBJ__*> live;
    return live;
}
// Contexts have a set of their own because an HDC is a reinterpreted DC pointer, not an HGDIOBJ__.
// InUse also walks this set to find what is selected.
std::unordered_set<const DC*>& LiveDCs() {
    static std::unordered_set<const DC*> live;
    return live;
}

// Sizes the table in GetStockObject, so DEFAULT_GUI_FONT has to be the highest index that
// MakeStock handles.
constexpr int StockCount = DEFAULT_GUI_FONT + 1;

// The default GUI font is the dialog font of the window system, 8 points; the system font's
// cell is 16 pixels at 96 dots per inch. Both follow the screen's resolution.
constexpr LongInt DefaultGuiFontPoints = 8;
constexpr LongInt PointsPerInch = 72;
constexpr LongInt SystemFontHeight = 16;
// SetScreenDpi ignores values outside these two bounds.
constexpr int MinScreenDpi = 48;
constexpr int MaxScreenDpi = 960;

int& ScreenDpiSetting() {
    static int dpi = kernel::DefaultScreenDpi;
    return dpi;
}

LongInt DefaultGuiFontHeight() {
    // A negative height asks for a character height rather than a cell height. At 96 dots per
    // inch, 8 * 96 / 72 = 10.67 rounds to 11, so the result is -11.
    return -MulDiv(DefaultGuiFontPoints, ScreenDpiSetting(), PointsPerInch);
}

LongInt SystemFontCellHeight() {
    // Stays positive, which asks for a cell height: 16 at 96 dots per inch, 24 at 144.
    return MulDiv(SystemFontHeight, ScreenDpiSetting(), kernel::DefaultScreenDpi);
}

// The twenty static colours every palette device reserves: the sixteen of the classic scheme
// and four more grey and tint shades.
std::vector<PALETTEENTRY> DefaultPaletteEntries() {
    static const COLORREF colors[] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
        RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
        RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
    std::vector<PALETTEENTRY> entries;
    for (const COLORREF c : colors)
        entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    return entries;
}

// Builds one stock object but does not register it; GetStockObject does that. An index with no
// case gives null. The Stock flag is what makes DeleteObject leave the object alone.
HGDIOBJ__* MakeStock(int index) {
    auto solid = [](COLORREF c) {
        auto* b = new Brush;
        b->Color = c;
        b->Stock = true;
        return b;
    };
    auto pen = [](int style, COLORREF c) {
        auto* p = new Pen;
        p->Style = style;
        p->Color = c;
        p->Stock = true;
        return p;
    };
    auto font = [](LongInt height, LongInt weight, const char* face) {
        auto* f = new Font;
        f->Log.lfHeight = height;
        f->Log.lfWeight = weight;
        std::strncpy(f->Log.lfFaceName, face, LF_FACESIZE - 1);
        f->SetQtFont(MakeQFont(f->Log));
        f->Stock = true;
        return f;
    };
    switch (index) {
    case WHITE_BRUSH:
        return solid(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return solid(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return solid(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return solid(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return solid(RGB(0, 0, 0));
    case NULL_BRUSH: {
        // The colour is unused filler here; Kind is what tells this brush from a black one.
        auto* b = solid(0);
        b->Kind = BrushKind::Null;
        return b;
    }
    case WHITE_PEN:
        return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
        return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
        return pen(PS_NULL, 0);
    case SYSTEM_FONT:
        return font(SystemFontCellHeight(), FW_BOLD, "System");
    case DEFAULT_GUI_FONT:
        return font(DefaultGuiFontHeight(), FW_NORMAL, "MS Sans Serif");
    case DEFAULT_PALETTE: {
        auto* p = new Palette;
        p->Entries = DefaultPaletteEntries();
        p->Stock = true;
        return p;
    }
    default:
        return nullptr;
    }
}

// Regions carry no Stock flag and fall through to false.
bool IsStock(const HGDIOBJ__* h) {
    if (auto* b = dynamic_cast<const Brush*>(h))
        return b->Stock;
    if (auto* p = dynamic_cast<const Pen*>(h))
        return p->Stock;
    if (auto* f = dynamic_cast<const Font*>(h))
        return f->Stock;
    if (auto* bm = dynamic_cast<const Bitmap*>(h))
        return bm->Stock;
    if (auto* pal = dynamic_cast<const Palette*>(h))
        return pal->Stock;
    return false;
}

// Regions are missing on purpose: selecting one copies its area into the state, so no pointer to
// it stays behind and it can be deleted at once.
bool StateUses(const DCState& s, const HGDIOBJ__* h) {
    return s.Surface == h || s.SelectedFont == h || s.SelectedBrush == h || s.SelectedPen == h ||
           s.SelectedPalette == h;
}

// An object still selected into a context, or kept by one of its saved states, must not be
// freed: the context would draw with freed memory.
bool InUse(const HGDIOBJ__* h) {
    for (const DC* dc : LiveDCs()) {
        if (StateUses(dc->State, h))
            return true;
        // RestoreDC brings these pointers back into use, so a saved selection counts as much as a
        // current one.
        for (const DCState& s : dc->Saved)
            if (StateUses(s, h))
                return true;
    }
    return false;
}

template <typename T> T* Cast(HGDIOBJ h) {
    // The set is asked before the cast because dynamic_cast reads the object, which would touch
    // freed memory for a stale handle. A live object of another type gives null as well.
    if (h == nullptr || LiveObjects().count(h) == 0)
        return nullptr;
    return dynamic_cast<T*>(h);
}

int RegionKind(const QRegion& r) {
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Right and bottom are exclusive, as in RECT. Empty or reversed edges give an empty rectangle, so
// callers that accept corners in any order sort them first.
QRect ToQRect(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

QRect SurfaceRect(const DC& dc) {
    return dc.State.Surface->Image.rect();
}

// Keeps a bitmap's SelectedInto in step with the context's Surface, which is how SelectObject and
// RestoreDC keep one bitmap out of two contexts. The surface must not be null.
void SelectSurface(DC& dc, Bitmap* surface) {
    // The old bitmap is released before the new one is claimed, so selecting the same bitmap again
    // still ends with SelectedInto set.
    if (dc.State.Surface && dc.State.Surface->SelectedInto == &dc)
        dc.State.Surface->SelectedInto = nullptr;
    dc.State.Surface = surface;
    // Many contexts share the stock surface at once, so it never records an owner.
    if (!surface->Stock)
        surface->SelectedInto = &dc;
}

} // namespace

// Until an object is in this set, Cast and the functions built on it treat its handle as invalid.
void RegisterObject(HGDIOBJ__* object) {
    LiveObjects().insert(object);
}

// The mapping is a shift by the viewport origin, without scaling, and the corners may come in any
// order. With origin (10, 5), the corners (30, 20) and (0, 0) give a 30 by 20 rectangle at (10,
// 5).
QRect LogicalToDevice(const DC& dc, int left, int top, int right, int bottom) {
    const POINT o = dc.State.ViewportOrg;
    return ToQRect(std::min(left, right) + o.X, std::min(top, bottom) + o.Y,
                   std::max(left, right) + o.X, std::max(top, bottom) + o.Y);
}

DC* ToDC(HDC h) {
    auto* dc = reinterpret_cast<DC*>(h);
    // The pointer is only compared with the set, never followed, so a stale or foreign handle
    // simply gives null.
    return dc != nullptr && LiveDCs().count(dc) != 0 ? dc : nullptr;
}
Bitmap* ToBitmap(HGDIOBJ h) {
    return Cast<Bitmap>(h);
}
Brush* ToBrush(HGDIOBJ h) {
    return Cast<Brush>(h);
}
Pen* ToPen(HGDIOBJ h) {
    return Cast<Pen>(h);
}
Font* ToFont(HGDIOBJ h) {
    return Cast<Font>(h);
}
Region* ToRegion(HGDIOBJ h) {
    return Cast<Region>(h);
}
Palette* ToPalette(HGDIOBJ h) {
    return Cast<Palette>(h);
}

// The surface of every context that has no bitmap selected. It is mono, and GetDeviceCaps and
// CreateCompatibleBitmap pass that on for a fresh context.
Bitmap* StockSurface() {
    static Bitmap* surface = [] {
        auto* b = new Bitmap;
        b->Image = QImage(1, 1, QImage::Format_RGB32);
        b->Image.fill(MonoBlack);
        b->Mono = true;
        b->Stock = true;
        RegisterObject(b);
        return b;
    }();
    return surface;
}

Brush* ResolveBrush(HBRUSH brush) {
    // Small values are system colour indexes + 1, which the window system accepts wherever a
    // background brush is expected.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Such a value is not a pointer, so it is translated before any lookup. A null brush is 0,
    // misses this range and comes back as null.
    if (value >= 1 && value <= COLOR_MAX_INDEX + 1)
        return ToBrush(GetSysColorBrush(static_cast<int>(value - 1)));
    return ToBrush(brush);
}

// Everything that may be drawn on: the surface, cut by the system clip and by the context's own
// clip, all in device coordinates. An unset clip limits nothing, while a set but empty one stops
// all drawing.
QRegion DrawableRegion(const DC& dc) {
    QRegion r(SurfaceRect(dc));
    if (dc.SystemClip)
        r &= *dc.SystemClip;
    if (dc.State.Clip)
        r &= *dc.State.Clip;
    return r;
}

const Font& CurrentFont(const DC& dc) {
    // A state without a font falls back to the system font, so callers can always rely on a
    // reference.
    if (dc.State.SelectedFont)
        return *dc.State.SelectedFont;
    return *ToFont(GetStockObject(SYSTEM_FONT));
}

} // namespace gdi

using namespace gdi;

// ---- Device contexts
// -----------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) {
    // Has to come first: the first GetStockObject call builds the stock fonts, and Qt needs its
    // application object for font work.
    EnsureGuiApplication();
    auto* dc = new DC;
    // The reference context is ignored, and each selection starts as a stock object. Drawing code
    // can therefore count on a surface from the start, and the first SelectObject has something to
    // hand back.
    dc->State.Surface = StockSurface();
    dc->State.SelectedFont = ToFont(GetStockObject(SYSTEM_FONT));
    dc->State.SelectedBrush = ToBrush(GetStockObject(WHITE_BRUSH));
    dc->State.SelectedPen = ToPen(GetStockObject(BLACK_PEN));
    dc->State.SelectedPalette = ToPalette(GetStockObject(DEFAULT_PALETTE));
    LiveDCs().insert(dc);
    return reinterpret_cast<HDC>(dc);
}

BOOL DeleteDC(HDC h) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    // Releases the bitmap so that it can be selected into another context; without this it would
    // point at a freed one.
    if (dc->State.Surface->SelectedInto == dc)
        dc->State.Surface->SelectedInto = nullptr;
    LiveDCs().erase(dc);
    // A context with a surface of its own also owns that bitmap. Its handle leaves the live set
    // before the memory is freed, so later calls with it fail quietly.
    if (dc->OwnSurface) {
        dc->OwnSurface->SelectedInto = nullptr;
        LiveObjects().erase(dc->OwnSurface);
        delete dc->OwnSurface;
    }
    delete dc;
    return 1;
}

int SaveDC(HDC h) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    // Stores a copy of the whole state, but the objects are still shared by pointer. The returned
    // depth counts from 1 and is the level RestoreDC expects.
    dc->Saved.push_back(dc->State);
    return static_cast<int>(dc->Saved.size());
}

BOOL RestoreDC(HDC h, int level) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    const int depth = static_cast<int>(dc->Saved.size());
    // Positive levels are absolute and negative ones count back from the newest. With three saved
    // states, -1 becomes 3 and -3 becomes 1. Level 0 gives 4 and is rejected below.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return 0;
    // Copied out first, because the resize destroys this entry together with all newer ones.
    DCState state = dc->Saved[target - 1];
    dc->Saved.resize(target - 1);
    // A bitmap selected into another context in the meantime stays there; this context falls
    // back to its own surface rather than sharing one bitmap between two contexts.
    Bitmap* surface = state.Surface;
    if (surface->SelectedInto != nullptr && surface->SelectedInto != dc)
        surface = StockSurface();
    // Keeps the current bitmap in Surface until SelectSurface runs, so that its SelectedInto is
    // cleared. Taking over the saved pointer directly would leave the current bitmap marked as
    // selected for good.
    state.Surface = dc->State.Surface;
    dc->State = state;
    SelectSurface(*dc, surface);
    return 1;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    DC* dc = ToDC(h);
    if (!dc || !object || LiveObjects().count(object) == 0)
        return nullptr;
    if (auto* bitmap = dynamic_cast<Bitmap*>(object)) {
        // A page context keeps its own surface: pictures reach the page, not a bitmap.
        if (dc->OwnSurface != nullptr ||
            (bitmap->SelectedInto != nullptr && bitmap->SelectedInto != dc))
            return nullptr;
        // The previous bitmap goes back to the caller, who selects it again before deleting the
        // new one.
        Bitmap* previous = dc->State.Surface;
        SelectSurface(*dc, bitmap);
        return previous;
    }
    if (auto* font = dynamic_cast<Font*>(object))
        return std::exchange(dc->State.SelectedFont, font);
    if (auto* brush = dynamic_cast<Brush*>(object))
        return std::exchange(dc->State.SelectedBrush, brush);
    if (auto* pen = dynamic_cast<Pen*>(object))
        return std::exchange(dc->State.SelectedPen, pen);
    // For a region the result is the kind of the new clip dressed up as a handle, not an earlier
    // object. It must not be selected or deleted.
    if (auto* region = dynamic_cast<Region*>(object))
        return reinterpret_cast<HGDIOBJ>(
            static_cast<std::intptr_t>(SelectClipRgn(h, static_cast<HRGN>(region))));
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
    DC* dc = ToDC(h);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_BITMAP:
        return dc->State.Surface;
    case OBJ_FONT:
        return dc->State.SelectedFont;
    case OBJ_BRUSH:
        return dc->State.SelectedBrush;
    case OBJ_PEN:
        return dc->State.SelectedPen;
    default:
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!object || LiveObjects().count(object) == 0)
        return 0;
    // Deleting a stock object reports success and does nothing, so callers need not know where a
    // handle came from.
    if (IsStock(object))
        return 1;
    // Fails while the object is selected or saved anywhere. The caller has to select something
    // else first and then delete again.
    if (InUse(object))
        return 0;
    // Unregistered before it is freed, so the set never holds a dangling pointer.
    LiveObjects().erase(object);
    delete object;
    return 1;
}

HGDIOBJ GetStockObject(int index) {
    // The whole table is built on the first call and kept. Nothing reached from MakeStock may call
    // GetStockObject, since re-entering the initialiser of a static is undefined behaviour.
    static std::array<HGDIOBJ__*, StockCount> stock = [] {
        std::array<HGDIOBJ__*, StockCount> objects{};
        for (int i = 0; i < StockCount; ++i) {
            objects[i] = MakeStock(i);
            // Indexes that MakeStock does not know stay null in the table and are returned as
            // null.
            if (objects[i])
                RegisterObject(objects[i]);
        }
        return objects;
    }();
    if (index < 0 || index >= StockCount)
        return nullptr;
    return stock[index];
}

DWORD GetObjectType(HGDIOBJ object) {
    if (ToBitmap(object))
        return OBJ_BITMAP;
    if (ToBrush(object))
        return OBJ_BRUSH;
    if (ToPen(object))
        return OBJ_PEN;
    if (ToFont(object))
        return OBJ_FONT;
    if (ToRegion(object))
        return OBJ_REGION;
    if (ToPalette(object))
        return OBJ_PAL;
    return 0;
}

namespace {
// A null buffer asks for the size needed. A buffer that is too small gets nothing and returns 0,
// so a record is never copied in part.
template <typename Record> int CopyRecord(const Record& record, int size, void* buffer) {
    if (!buffer)
        return sizeof(Record);
    if (size < static_cast<int>(sizeof(Record)))
        return 0;
    std::memcpy(buffer, &record, sizeof(Record));
    return sizeof(Record);
}
} // namespace

int GetObject(HGDIOBJ object, int size, void* buffer) {
    if (Bitmap* b = ToBitmap(object)) {
        BITMAP record;
        record.bmWidth = b->Image.width();
        record.bmHeight = b->Image.height();
        // Mono bitmaps are also stored with 32 bits per pixel; the record reports the depth they
        // stand for, and the row size below follows from it.
        record.bmBitsPixel = b->Mono ? 1 : 32;
        // Rows of device-dependent bitmaps are padded to 16 bits.
        record.bmWidthBytes = ((record.bmWidth * record.bmBitsPixel + 15) / 16) * 2;
        return CopyRecord(record, size, buffer);
    }
    if (Font* f = ToFont(object))
        return CopyRecord(f->Log, size, buffer);
    // For a palette the record is just its number of entries, not the entries themselves.
    if (Palette* p = ToPalette(object))
        return CopyRecord(static_cast<Word>(p->Entries.size()), size, buffer);
    if (Brush* b = ToBrush(object)) {
        LOGBRUSH record;
        record.lbColor = b->Color;
        record.lbHatch = static_cast<std::uintptr_t>(b->Hatch);
        switch (b->Kind) {
        case BrushKind::Solid:
            record.lbStyle = BS_SOLID;
            break;
        case BrushKind::Null:
            record.lbStyle = BS_NULL;
            break;
        case BrushKind::Pattern:
            record.lbStyle = BS_PATTERN;
            break;
        case BrushKind::Hatch:
            record.lbStyle = BS_HATCHED;
            break;
        }
        return CopyRecord(record, size, buffer);
    }
    if (Pen* p = ToPen(object)) {
        LOGPEN record;
        record.lopnStyle = static_cast<UINT>(p->Style);
        // The width is a POINT, of which only the first member counts.
        record.lopnWidth = {p->Width, 0};
        record.lopnColor = p->Color;
        return CopyRecord(record, size, buffer);
    }
    return 0;
}

// ---- Bitmaps
// -------------------------------------------------------------------------------------

namespace {
// The sides are checked before the area, and the area is computed in 64 bits so that the product
// cannot overflow.
bool ValidBitmapSize(int width, int height) {
    return width > 0 && height > 0 && width <= kernel::MaxBitmapSide &&
           height <= kernel::MaxBitmapSide &&
           std::int64_t{width} * height <= kernel::MaxBitmapPixels;
}

Bitmap* NewBitmap(int width, int height, bool mono) {
    auto* b = new Bitmap;
    b->Image = QImage(width, height, QImage::Format_RGB32);
    // QImage signals a failed allocation by being null, not by throwing.
    if (b->Image.isNull()) {
        delete b;
        return nullptr;
    }
    // A new QImage has undefined contents, so it is cleared before anyone can read it.
    b->Image.fill(MonoBlack);
    b->Mono = mono;
    return Register(b);
}
} // namespace

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height) {
    if (!ValidBitmapSize(width, height))
        return nullptr;
    DC* dc = ToDC(reference);
    // The depth follows the bitmap selected into the reference, not the screen. A fresh memory
    // context holds the mono stock surface and so yields a mono bitmap; a null or invalid
    // reference yields a colour one.
    const bool mono = dc != nullptr && dc->State.Surface->Mono;
    return NewBitmap(width, height, mono);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (!ValidBitmapSize(width, height) || planes != 1)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return nullptr;
    Bitmap* b = NewBitmap(width, height, bitsPerPixel == 1);
    // Without source bits the bitmap stays black as NewBitmap left it. A failed allocation returns
    // null by the same path.
    if (!b || !bits)
        return b;
    const auto* data = static_cast<const Byte*>(bits);
    // Source rows are padded to 16 bits. A mono row 17 pixels wide takes 4 bytes; a 24-bit row of
    // 3 pixels takes 10, of which 9 hold pixels.
    const int stride = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
        const Byte* row = data + static_cast<std::size_t>(y) * stride;
        auto* out = reinterpret_cast<std::uint32_t*>(b->Image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 1) {
                // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 with mask
                // 0x20. A set bit is white.
                out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? MonoWhite : MonoBlack;
            } else {
                // Source bytes run blue, green, red. The fourth byte of a 32-bit pixel is skipped
                // and the alpha is written as opaque.
                const Byte* p = row + x * (bitsPerPixel / 8);
                out[x] =
                    0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            }
        }
    }
    return b;
}

// ---- Brushes, pens, fonts
// ------------------------------------------------------------------------

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* b = new Brush;
    // Keeps the three colour bytes; the top byte of a COLORREF does not hold colour.
    b->Color = color & 0x00FFFFFF;
    return Register(b);
}

HBRUSH CreatePatternBrush(HBITMAP pattern) {
    Bitmap* source = ToBitmap(pattern);
    if (!source)
        return nullptr;
    auto* b = new Brush;
    b->Kind = BrushKind::Pattern;
    // The brush takes its own copy of the pixels, so the caller may redraw or delete the pattern
    // bitmap afterwards.
    b->Pattern = source->Image.copy();
    b->PatternMono = source->Mono;
    return Register(b);
}

HBRUSH CreateHatchBrush(int hatchStyle, COLORREF color) {
    if (hatchStyle < HS_HORIZONTAL || hatchStyle > HS_DIAGCROSS)
        return nullptr;
    auto* b = new Brush;
    b->Kind = BrushKind::Hatch;
    b->Hatch = hatchStyle;
    b->Color = color & 0x00FFFFFF;
    return Register(b);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // The range test relies on the pen styles being numbered in sequence from PS_SOLID to
    // PS_INSIDEFRAME.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    auto* p = new Pen;
    p->Style = style;
    // A width of 0 or less means the thinnest line, one pixel.
    p->Width = width < 1 ? 1 : width;
    p->Color = color & 0x00FFFFFF;
    return Register(p);
}

HFONT CreateFontIndirect(const LOGFONT* log) {
    if (!log)
        return nullptr;
    EnsureGuiApplication();
    auto* f = new Font;
    f->Log = *log;
    // The caller's face name may fill the array without a terminator; ending it here, in the copy,
    // keeps MakeQFont from reading past it.
    f->Log.lfFaceName[LF_FACESIZE - 1] = '\0';
    f->SetQtFont(MakeQFont(f->Log));
    return Register(f);
}

// ---- Regions
// -------------------------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* r = new Region;
    // Corners may come in any order. Equal edges give an empty region, which is still a valid
    // handle and can serve as the destination of CombineRgn.
    r->Area = QRegion(ToQRect(std::min(left, right), std::min(top, bottom), std::max(left, right),
                              std::max(top, bottom)));
    return Register(r);
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect)
        return nullptr;
    return CreateRectRgn(rect->Left, rect->Top, rect->Right, rect->Bottom);
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
    Region* d = ToRegion(dest);
    Region* a = ToRegion(source1);
    Region* b = ToRegion(source2);
    // RGN_COPY takes its area from the first source alone, so only the other modes need a second.
    if (!d || !a || (mode != RGN_COPY && !b))
        return ERROR;
    switch (mode) {
    case RGN_AND:
        // The destination may also be one of the sources, because the result is complete before it
        // is assigned.
        d->Area = a->Area & b->Area;
        break;
    case RGN_OR:
        d->Area = a->Area | b->Area;
        break;
    case RGN_XOR:
        d->Area = a->Area ^ b->Area;
        break;
    case RGN_DIFF:
        d->Area = a->Area - b->Area;
        break;
    case RGN_COPY:
        d->Area = a->Area;
        break;
    // An unknown mode leaves the destination as it was.
    default:
        return ERROR;
    }
    return RegionKind(d->Area);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Region* r = ToRegion(region);
    return r && r->Area.contains(QPoint(x, y)) ? 1 : 0;
}

int GetRgnBox(HRGN region, RECT* rect) {
    Region* r = ToRegion(region);
    if (!r || !rect)
        return ERROR;
    // The right and bottom of a QRect are the last pixels inside it, while RECT edges are
    // exclusive, hence the + 1 below: a region from 0 to 10 has right() 9 and reports 10.
    const QRect box = r->Area.boundingRect();
    *rect = box.isEmpty() ? RECT{} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionKind(r->Area);
}

BOOL OffsetRgn(HRGN region, int dx, int dy) {
    Region* r = ToRegion(region);
    if (!r)
        return 0;
    // Moves only this region. A context that selected it earlier clips with its own copy and does
    // not follow.
    r->Area.translate(dx, dy);
    return 1;
}

// ---- Attributes
// ----------------------------------------------------------------------------------

namespace {
// Reads and replaces one attribute of a valid context; an invalid one yields the failure value.
template <typename T, typename Field> T Exchange(HDC h, Field field, T value, T failure) {
    // Field is a pointer to a member of DCState. T is deduced from both value and failure, so the
    // two must have exactly the same type at each call.
    DC* dc = ToDC(h);
    return dc ? std::exchange(dc->State.*field, value) : failure;
}
template <typename T, typename Field> T Read(HDC h, Field field, T failure) {
    DC* dc = ToDC(h);
    return dc ? dc->State.*field : failure;
}
} // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) {
    // The mask keeps the top byte of a stored colour zero, so CLR_INVALID can never be mistaken
    // for a previous colour.
    return Exchange(dc, &DCState::TextColor, c & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) {
    return Read(dc, &DCState::TextColor, CLR_INVALID);
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
    return Exchange(dc, &DCState::BkColor, c & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) {
    return Read(dc, &DCState::BkColor, CLR_INVALID);
}
int SetBkMode(HDC dc, int mode) {
    // Zero is free to mean failure because neither mode has that value.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange(dc, &DCState::BkMode, mode, 0);
}
int GetBkMode(HDC dc) {
    return Read(dc, &DCState::BkMode, 0);
}
int SetROP2(HDC dc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return Exchange(dc, &DCState::Rop2, mode, 0);
}
int GetROP2(HDC dc) {
    return Read(dc, &DCState::Rop2, 0);
}
UINT SetTextAlign(HDC dc, UINT align) {
    // Zero is a valid alignment, so failure needs a value that no combination of flags produces.
    constexpr UINT failure = 0xFFFFFFFF;
    return Exchange(dc, &DCState::TextAlign, align, failure);
}
UINT GetTextAlign(HDC dc) {
    return Read(dc, &DCState::TextAlign, UINT{0xFFFFFFFF});
}

namespace {
// Shared by the viewport origin, brush origin and current position; the member pointer picks
// which. The old value is written out before it is replaced, and previous may be null.
BOOL SetPoint(HDC h, POINT DCState::*field, POINT value, POINT* previous) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    if (previous)
        *previous = dc->State.*field;
    dc->State.*field = value;
    return 1;
}
BOOL GetPoint(HDC h, POINT DCState::*field, POINT* out) {
    DC* dc = ToDC(h);
    if (!dc || !out)
        return 0;
    *out = dc->State.*field;
    return 1;
}
} // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    // Clips are kept in device coordinates, so a new origin moves later drawing but not a clip
    // that is already set.
    return SetPoint(dc, &DCState::ViewportOrg, {x, y}, previous);
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin) {
    return GetPoint(dc, &DCState::ViewportOrg, origin);
}
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, POINT* previous) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    // The offset is added to the origin in force now, and previous receives that origin, not the
    // offset.
    const POINT o = dc->State.ViewportOrg;
    return SetPoint(h, &DCState::ViewportOrg, {o.X + dx, o.Y + dy}, previous);
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    return SetPoint(dc, &DCState::BrushOrg, {x, y}, previous);
}
BOOL GetBrushOrgEx(HDC dc, POINT* origin) {
    return GetPoint(dc, &DCState::BrushOrg, origin);
}
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    return SetPoint(dc, &DCState::CurrentPos, {x, y}, previous);
}
BOOL GetCurrentPositionEx(HDC dc, POINT* position) {
    return GetPoint(dc, &DCState::CurrentPos, position);
}

// ---- Clipping
// ------------------------------------------------------------------------------------

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
    DC* dc = ToDC(h);
    if (!dc)
        return ERROR;
    const QRegion rect(LogicalToDevice(*dc, left, top, right, bottom));
    // Without a clip the rectangle itself becomes the clip. Later calls can only shrink it;
    // SelectClipRgn is the way to widen it again.
    dc->State.Clip = dc->State.Clip ? (*dc->State.Clip & rect) : rect;
    return RegionKind(*dc->State.Clip);
}

int ExcludeClipRect(HDC h, int left, int top, int right, int bottom) {
    DC* dc = ToDC(h);
    if (!dc)
        return ERROR;
    const QRegion rect(LogicalToDevice(*dc, left, top, right, bottom));
    // Subtracting needs an area to start from, so an unset clip is taken as the whole surface.
    const QRegion base = dc->State.Clip ? *dc->State.Clip : QRegion(SurfaceRect(*dc));
    dc->State.Clip = base - rect;
    return RegionKind(*dc->State.Clip);
}

int SelectClipRgn(HDC h, HRGN region) {
    DC* dc = ToDC(h);
    if (!dc)
        return ERROR;
    // A null region removes the clip, whereas an invalid handle, checked below, reports an error
    // and leaves the clip alone.
    if (region == nullptr) {
        dc->State.Clip.reset();
        return SIMPLEREGION;
    }
    Region* r = ToRegion(region);
    if (!r)
        return ERROR;
    // The area is copied and taken as device coordinates, so the viewport origin is not added,
    // unlike in IntersectClipRect.
    dc->State.Clip = r->Area;
    return RegionKind(r->Area);
}

int GetClipBox(HDC h, RECT* rect) {
    DC* dc = ToDC(h);
    if (!dc || !rect)
        return ERROR;
    const QRegion area = DrawableRegion(*dc);
    const QRect box = area.boundingRect();
    if (box.isEmpty()) {
        *rect = {};
        return NULLREGION;
    }
    // Goes back from device to logical coordinates by subtracting the origin. An unclipped 100 by
    // 50 surface with origin (10, 5) reports -10, -5, 90, 45.
    const POINT o = dc->State.ViewportOrg;
    *rect = {box.left() - o.X, box.top() - o.Y, box.right() + 1 - o.X, box.bottom() + 1 - o.Y};
    return RegionKind(area);
}

int GetClipRgn(HDC h, HRGN region) {
    DC* dc = ToDC(h);
    Region* r = ToRegion(region);
    if (!dc || !r)
        return -1;
    // Three results: -1 for a bad handle, 0 for no clip with the region left untouched, and 1 when
    // the region has received a copy. The system clip is not included.
    if (!dc->State.Clip)
        return 0;
    r->Area = *dc->State.Clip;
    return 1;
}

BOOL PtVisible(HDC h, int x, int y) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    const POINT o = dc->State.ViewportOrg;
    // The point is logical and is shifted by the origin, since the drawable region is in device
    // coordinates.
    return DrawableRegion(*dc).contains(QPoint(x + o.X, y + o.Y)) ? 1 : 0;
}

BOOL RectVisible(HDC h, const RECT* rect) {
    DC* dc = ToDC(h);
    if (!dc || !rect)
        return 0;
    const QRect r = LogicalToDevice(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
    return DrawableRegion(*dc).intersects(r) ? 1 : 0;
}

// ---- The kernel's extras
// -------------------------------------------------------------------------

namespace {
// The size reported until SetScreenSize supplies another.
struct ScreenSize {
    int Width = 1920;
    int Height = 1080;
};
ScreenSize& Screen() {
    static ScreenSize size;
    return size;
}
constexpr int ScreenBitsPerPixel = 32;
constexpr int PaletteBitsPerPixel = 8;
} // namespace

int GetDeviceCaps(HDC h, int index) {
    DC* dc = ToDC(h);
    // Values stored with SetDeviceCaps override everything computed below. A null or stale handle
    // has none and gets the answers for the screen.
    if (dc) {
        const auto it = dc->Caps.find(index);
        if (it != dc->Caps.end())
            return it->second;
    }
    // Mono wins over the palette display: a context on a mono surface reports 1 bit and 2 colours
    // in either case.
    const bool mono = dc != nullptr && dc->State.Surface->Mono;
    const bool palette = !mono && PaletteDisplay();
    switch (index) {
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case SIZEPALETTE:
        return palette ? MaxPaletteEntries : 0;
    case NUMRESERVED:
        return palette ? static_cast<int>(DefaultPaletteEntries().size()) : 0;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return ScreenDpiSetting();
    case HORZRES:
        return Screen().Width;
    case VERTRES:
        return Screen().Height;
    case BITSPIXEL:
        return mono ? 1 : palette ? PaletteBitsPerPixel : ScreenBitsPerPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // -1 stands for more colours than a colour table would list.
        return mono ? 2 : palette ? static_cast<int>(DefaultPaletteEntries().size()) : -1;
    default:
        return 0;
    }
}

Integer MulDiv(Integer number, Integer numerator, Integer denominator) {
    if (denominator == 0)
        return -1;
    // Widened before multiplying, so a product beyond the range of Integer survives until the
    // division brings it back.
    const std::int64_t product = std::int64_t{number} * numerator;
    // Works on magnitudes and puts the sign back afterwards, so halves round away from zero: -5 *
    // 1 / 2 gives (5 + 1) / 2 = 3, then -3.
    const std::int64_t magnitude = (std::abs(product) + std::abs(std::int64_t{denominator}) / 2) /
                                   std::abs(std::int64_t{denominator});
    const std::int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    // An overflow returns -1 just as a zero denominator does, so a caller cannot tell either from
    // a genuine result of -1.
    if (result < std::numeric_limits<Integer>::min() ||
        result > std::numeric_limits<Integer>::max())
        return -1;
    return static_cast<Integer>(result);
}

namespace kernel {

void SetScreenSize(int width, int height) {
    if (width > 0 && height > 0)
        Screen() = {width, height};
}

void SetScreenDpi(int dpi) {
    // An unchanged value returns early too, which saves rebuilding the fonts.
    if (dpi < MinScreenDpi || dpi > MaxScreenDpi || dpi == ScreenDpiSetting())
        return;
    // Stored before the loop, because both height functions read the setting.
    ScreenDpiSetting() = dpi;
    // The stock fonts live for the program, so they are resized where they stand; contexts that
    // have one selected draw at the new size from now on.
    for (const int index : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        Font* font = ToFont(GetStockObject(index));
        font->Log.lfHeight = index == SYSTEM_FONT ? SystemFontCellHeight() : DefaultGuiFontHeight();
        font->SetQtFont(MakeQFont(font->Log));
    }
}

int ScaleToScreen(int length) {
    return MulDiv(length, ScreenDpiSetting(), DefaultScreenDpi);
}

int WholeScreenScale() {
    // Rounds to the nearest whole factor and never below 1. With a default of 96, 120 gives 1 and
    // 144 gives (144 + 48) / 96 = 2.
    return std::max(1, (ScreenDpiSetting() + DefaultScreenDpi / 2) / DefaultScreenDpi);
}

void SetDeviceCaps(HDC h, int index, int value) {
    if (DC* dc = ToDC(h))
        dc->Caps[index] = value;
}

void SetSystemClip(HDC h, const RECT* deviceRect) {
    DC* dc = ToDC(h);
    if (!dc)
        return;
    // The rectangle is already in device coordinates, so no origin is added, and an empty one
    // blocks all drawing. The clip sits outside State, so SaveDC and RestoreDC leave it alone;
    // null removes it.
    if (deviceRect)
        dc->SystemClip = QRegion(
            ToQRect(deviceRect->Left, deviceRect->Top, deviceRect->Right, deviceRect->Bottom));
    else
        dc->SystemClip.reset();
}

int LiveGdiObjects() {
    // Stock objects are created once and live for the program; they are not leaks.
    int count = static_cast<int>(LiveDCs().size());
    // Stock objects are registered like any others so that their handles pass the checks, and must
    // be filtered out here.
    for (const HGDIOBJ__* h : LiveObjects())
        if (!IsStock(h))
            ++count;
    return count;
}

} // namespace kernel
