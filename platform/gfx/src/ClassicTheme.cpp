// The classic service: the platform's pictures as they are without visual styles. A control
// that draws a part through a classic theme gets exactly what it drew before styles existed.

#include <gfx/SysColors.h>
#include <gfx/UxTheme.h>

namespace {

// The side of the square expand button at 96 dots per inch.
constexpr int kGlyphBoxSize = 9;
// The gap between the button's frame and its plus or minus, at 96 dots per inch.
constexpr int kGlyphInset = 2;

void FillColor(HDC dc, const RECT& rc, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

// A framed square centred in the rectangle with a minus, and a plus when closed. On a finer
// screen it grows by the screen's whole scale, its frame and strokes with it, so that it keeps
// its proportions and its lines stay sharp.
void DrawGlyph(HDC dc, int state, const RECT& rect) {
    const int scale = kernel::WholeScreenScale();
    const int size = kGlyphBoxSize * scale;
    const int left = rect.Left + (rect.Width() - size) / 2;
    const int top = rect.Top + (rect.Height() - size) / 2;
    FillColor(dc, {left, top, left + size, top + size}, GetSysColor(COLOR_WINDOW));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    for (int ring = 0; ring < scale; ++ring) {
        const RECT edge = {left + ring, top + ring, left + size - ring, top + size - ring};
        FrameRect(dc, &edge, frame);
    }
    DeleteObject(frame);
    const COLORREF glyph = GetSysColor(COLOR_WINDOWTEXT);
    const int inset = kGlyphInset * scale;
    const int cx = left + (kGlyphBoxSize / 2) * scale;
    const int cy = top + (kGlyphBoxSize / 2) * scale;
    FillColor(dc, {left + inset, cy, left + size - inset, cy + scale}, glyph);
    if (state != GLPS_OPENED)
        FillColor(dc, {cx, top + inset, cx + scale, top + size - inset}, glyph);
}

// A selected item's background: the highlight colour while the tree has the focus, the button
// face while it shows its selection without the focus.
bool DrawTreeItem(HDC dc, int state, const RECT& rect) {
    switch (state) {
    case TREIS_SELECTED:
    case TREIS_HOTSELECTED:
        FillColor(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
        return true;
    case TREIS_SELECTEDNOTFOCUS:
        FillColor(dc, rect, GetSysColor(COLOR_BTNFACE));
        return true;
    default:
        return true; // the tree's own background stays
    }
}

class TClassicThemeService final : public ThemeService {
public:
    bool DrawPart(HDC dc, ThemeClass themeClass, int part, int state, const RECT& rect) override {
        if (themeClass != ThemeClass::TreeView)
            return false;
        switch (part) {
        case TVP_GLYPH:
            DrawGlyph(dc, state, rect);
            return true;
        case TVP_TREEITEM:
            return DrawTreeItem(dc, state, rect);
        case TVP_FOCUSRECT:
            return DrawFocusRect(dc, &rect) != 0;
        default:
            return false;
        }
    }

    SIZE PartSize(ThemeClass themeClass, int part, int) override {
        if (themeClass == ThemeClass::TreeView && part == TVP_GLYPH) {
            const int side = kGlyphBoxSize * kernel::WholeScreenScale();
            return {side, side};
        }
        return {0, 0};
    }
};

} // namespace

namespace kernel {

ThemeService& ClassicThemeService() {
    static TClassicThemeService service;
    return service;
}

} // namespace kernel
