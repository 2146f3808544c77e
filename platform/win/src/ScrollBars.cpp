// The standard scroll bars of a window: their state, the way they appear and disappear, their
// drawing in the non-client area, and the mouse on them.
//
// The kernel keeps a range, a page and a position per bar and clamps them as the window system
// does. A bar shows when its range exceeds its page (or stays, disabled, with
// SIF_DISABLENOSCROLL); showing or hiding a bar changes the client area and sends WM_SIZE. The
// kernel never scrolls anything itself: presses on a bar become WM_VSCROLL / WM_HSCROLL for the
// window, which moves the position with SetScrollInfo.

#include "KernelState.h"

#include <gfx/Gdi.h>
#include <gfx/SysColors.h>
#include <gfx/UxTheme.h>

#include <algorithm>

using namespace kernel::detail;

namespace {

// A thumb is never drawn shorter than this, so it stays easy to grab.
constexpr int MinimumThumb = 8;
// A held arrow or page press repeats after a pause, then steadily.
constexpr UINT RepeatDelay = 400;
constexpr UINT RepeatInterval = 50;

// Every rectangle is in window coordinates. Layout builds the whole set anew on each call, so
// drawing, hit testing and dragging work from the same geometry and nothing has to be kept up to
// date.
struct BarLayout {
    RECT bar;
    RECT lineUp;
    RECT lineDown;
    RECT track; // where the thumb moves
    RECT thumb; // empty when the bar has nothing to scroll
    bool vertical = true;
};

// How far the position can travel from nMin. For 0..99 with a page of 10 this is 99 - 9 - 0 = 90;
// a page of 0 counts like a page of 1. The sum is done in 64 bits because nMax - nMin alone can
// exceed an int.
std::int64_t Span(const ScrollBarState& sb) {
    return std::int64_t{sb.nMax} - std::max<std::int64_t>(std::int64_t{sb.nPage} - 1, 0) - sb.nMin;
}

// True exactly when Span is above zero. For 0..99 a page of 99 still scrolls by one, a page of 100
// does not, and a range of a single position does not scroll even with a page of 0.
bool Scrollable(const ScrollBarState& sb) {
    return std::int64_t{sb.nMax} - sb.nMin >= std::max<std::int64_t>(sb.nPage, 1);
}

// Along, Start, End and Segment work on the bar's own axis, so the layout and drag arithmetic is
// written once for both directions.
int Along(const BarLayout& l, POINT p) {
    return l.vertical ? p.Y : p.X;
}
int Start(const BarLayout& l, const RECT& r) {
    return l.vertical ? r.Top : r.Left;
}
int End(const BarLayout& l, const RECT& r) {
    return l.vertical ? r.Bottom : r.Right;
}

// The piece between two coordinates on the bar's axis, taking the bar's full thickness across it.
RECT Segment(const BarLayout& l, int from, int to) {
    return l.vertical ? RECT{l.bar.Left, from, l.bar.Right, to}
                      : RECT{from, l.bar.Top, to, l.bar.Bottom};
}

ScrollBarPiece PieceOf(BarPart part) {
    switch (part) {
    case BarPart::LineUp:
        return ScrollBarPiece::LineUp;
    case BarPart::PageUp:
        return ScrollBarPiece::PageUp;
    case BarPart::Thumb:
        return ScrollBarPiece::Thumb;
    case BarPart::PageDown:
        return ScrollBarPiece::PageDown;
    case BarPart::LineDown:
        return ScrollBarPiece::LineDown;
    default:
        return ScrollBarPiece::None;
    }
}

// The bar as a style is to draw or lay it out, with the piece held down on it.
ScrollBarLook LookOf(const Window& w, int bar, const RECT& rect) {
    const ScrollBarState& sb = w.bars[bar];
    ScrollBarLook look;
    look.Bar = rect;
    look.Vertical = bar == SB_VERT;
    look.Enabled = !sb.disabled && Scrollable(sb);
    look.Min = sb.nMin;
    look.Max = sb.nMax;
    look.Page = sb.nPage;
    // During a thumb drag the picture follows nTrackPos, because nPos stays where it is until the
    // window moves it.
    look.Pos = sb.tracking ? sb.nTrackPos : sb.nPos;
    const BarTracking& t = State().barTracking;
    // One tracking record serves all windows, so both the window and the bar must match before a
    // piece is shown as pressed.
    if (t.hwnd == w.handle && t.bar == bar)
        look.Pressed = PieceOf(t.part);
    const BarHover& hover = State().barHover;
    if (hover.hwnd == w.handle && hover.bar == bar)
        look.Hot = PieceOf(hover.part);
    return look;
}

// Under a visual style the style places the arrows, the track and the thumb, so that a press
// lands on the piece the picture shows there.
bool StyledLayout(const Window& w, int bar, BarLayout& l) {
    // Layout must have set l.bar first, since the style divides that rectangle. When the style
    // gives no places, l is left as it was and Layout goes on with its own arithmetic.
    HTHEME theme = OpenThemeData(w.handle, ThemeClass::ScrollBar);
    ScrollBarPlaces places;
    if (!GetThemeScrollBarPlaces(theme, LookOf(w, bar, l.bar), &places))
        return false;
    l.lineUp = places.LineUp;
    l.lineDown = places.LineDown;
    l.track = places.Track;
    const ScrollBarState& sb = w.bars[bar];
    // The style's thumb is dropped for a bar that cannot scroll, so the rule that an empty thumb
    // means nothing to scroll holds for styled bars as well.
    l.thumb = sb.disabled || !Scrollable(sb) ? RECT{} : places.Thumb;
    return true;
}

BarLayout Layout(const Window& w, int bar) {
    BarLayout l;
    const RECT client = ClientInWindow(w);
    const int thickness = GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
    l.vertical = bar == SB_VERT;
    // The bars lie just outside the client area, against its right and bottom edges. Neither
    // reaches into the corner where they would meet; PaintNonClient fills that square.
    l.bar = l.vertical ? RECT{client.Right, client.Top, client.Right + thickness, client.Bottom}
                       : RECT{client.Left, client.Bottom, client.Right, client.Bottom + thickness};
    if (StyledLayout(w, bar, l)) {
        return l;
    }
    const int from = Start(l, l.bar);
    const int to = End(l, l.bar);
    // On a short bar the arrows share the length: with a thickness of 16 and a length of 20 each
    // gets 10 and no track is left.
    const int arrow = std::min(thickness, (to - from) / 2);
    l.lineUp = Segment(l, from, from + arrow);
    l.lineDown = Segment(l, to - arrow, to);
    l.track = Segment(l, from + arrow, to - arrow);
    const ScrollBarState& sb = w.bars[bar];
    const int track = (to - from) - 2 * arrow;
    // Leaving here keeps the thumb empty while the arrows and the track stay valid for drawing and
    // hit testing.
    if (sb.disabled || !Scrollable(sb) || track <= 0) {
        return l;
    }
    // The thumb takes the share of the track that the page takes of the range. For 0..99, a page
    // of 10 and a track of 168 it is 168 * 10 / 100 = 16 pixels. Without a page it is as long as
    // the bar is thick.
    const std::int64_t range = std::int64_t{sb.nMax} - sb.nMin + 1;
    int thumb = sb.nPage ? static_cast<int>(track * std::int64_t{sb.nPage} / range) : thickness;
    thumb = std::max(thumb, MinimumThumb);
    // A track too short for the smallest thumb shows none, and the bar is then worked by its
    // arrows and page presses.
    if (thumb > track) {
        return l;
    }
    // Maps the position onto the room the thumb has left. With a track of 168, a thumb of 16 and a
    // span of 90, position 45 gives 45 * 152 / 90 = 76, half of the 152 free pixels.
    // HandleBarMouseMove does the reverse, so the two must be changed together.
    const std::int64_t span = Span(sb);
    const int pos = sb.tracking ? sb.nTrackPos : sb.nPos;
    const int offset =
        span > 0 ? static_cast<int>((std::int64_t{pos} - sb.nMin) * (track - thumb) / span) : 0;
    l.thumb = Segment(l, from + arrow + offset, from + arrow + offset + thumb);
    return l;
}

// The piece of a laid-out bar under a point in window coordinates.
BarPart PartAt(const BarLayout& l, POINT windowPoint) {
    // The point must already lie inside l.bar, because whatever is not an arrow or the thumb
    // counts as a page press. Without a thumb the whole track is PageDown.
    if (PtInRect(l.lineUp, windowPoint)) {
        return BarPart::LineUp;
    }
    if (PtInRect(l.lineDown, windowPoint)) {
        return BarPart::LineDown;
    }
    if (!l.thumb.IsEmpty() && PtInRect(l.thumb, windowPoint)) {
        return BarPart::Thumb;
    }
    const int at = Along(l, windowPoint);
    return !l.thumb.IsEmpty() && at < Start(l, l.thumb) ? BarPart::PageUp : BarPart::PageDown;
}

// Brings page and positions back into what the range allows. It has to run after any change to the
// fields, because Span and Layout count on a page no larger than the range.
void ClampBar(ScrollBarState& sb) {
    const std::int64_t range = std::int64_t{sb.nMax} - sb.nMin + 1;
    // A page can be at most the number of positions: 500 on a range of 0..99 becomes 100, which
    // leaves a span of 0.
    if (std::int64_t{sb.nPage} > range) {
        sb.nPage = static_cast<UINT>(range);
    }
    // The last position is the one that shows the final page, so 0..99 with a page of 10 ends at
    // 90 and not at 99.
    const std::int64_t maxPos = std::max<std::int64_t>(sb.nMin, sb.nMin + Span(sb));
    sb.nPos = static_cast<int>(std::clamp<std::int64_t>(sb.nPos, sb.nMin, maxPos));
    // The drag position is clamped too, so a window that shrinks its range during a drag does not
    // leave the thumb beyond the end.
    sb.nTrackPos = static_cast<int>(std::clamp<std::int64_t>(sb.nTrackPos, sb.nMin, maxPos));
}

// Shows or hides a bar; the style bit follows, and the client area with it.
void SetShown(HWND hwnd, int bar, bool shown) {
    // The result is used unchecked, so callers must have made sure that the window exists.
    Window* w = Find(hwnd);
    // Stopping when nothing changes also ends the loop that would arise when a window sets its
    // range from WM_SIZE: the second call finds the bar already in the wanted state.
    if (w->bars[bar].shown == shown) {
        return;
    }
    w->bars[bar].shown = shown;
    const DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    w->style = shown ? (w->style | bit) : (w->style & ~bit);
    // This comes last because the window can react to its new size at once and must find the flag
    // and the style bit already changed. After it, w may no longer be valid.
    FrameChanged(hwnd);
}

UINT ScrollMessage(int bar) {
    return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
}

// The scroll code for a held arrow or page press. The thumb does not come through here: it has no
// repeat timer and sends its own messages with a position.
int PartCode(BarPart part) {
    switch (part) {
    case BarPart::LineUp:
        return SB_LINEUP;
    case BarPart::LineDown:
        return SB_LINEDOWN;
    case BarPart::PageUp:
        return SB_PAGEUP;
    case BarPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

POINT ToWindow(HWND hwnd, POINT screen) {
    const POINT origin = WindowOrigin(hwnd);
    return {screen.X - origin.X, screen.Y - origin.Y};
}

// A page press repeats only while the thumb has not yet reached the mouse.
bool PartStillUnderMouse(const BarTracking& t) {
    Window* w = Find(t.hwnd);
    if (!w) {
        return false;
    }
    // The layout is taken afresh on each tick, because the previous message may have moved the
    // thumb. With the mouse at 75, a PageDown press goes on while the thumb ends at 75 or before
    // and stops once it reaches past it.
    const BarLayout l = Layout(*w, t.bar);
    const int at = Along(l, ToWindow(t.hwnd, State().cursorPos));
    switch (t.part) {
    case BarPart::PageUp:
        return !l.thumb.IsEmpty() && at < Start(l, l.thumb);
    case BarPart::PageDown:
        return !l.thumb.IsEmpty() && at >= End(l, l.thumb);
    // The arrows repeat for as long as the button is held, wherever the mouse has gone.
    default:
        return true;
    }
}

// Clearing the id makes a second call harmless and lets OnRepeat recognise a late tick.
void StopRepeat(BarTracking& t) {
    if (t.repeatTimer) {
        KillTimer(nullptr, t.repeatTimer);
        t.repeatTimer = 0;
    }
}

void OnRepeat(HWND, UINT, UINT_PTR id, DWORD) {
    BarTracking& t = State().barTracking;
    // A tick can still arrive after the press has ended or another has begun. Its id then no
    // longer matches, and the stray timer is removed without scrolling.
    if (!t.hwnd || t.repeatTimer != id) {
        KillTimer(nullptr, id);
        return;
    }
    // After the first pause the press repeats at a steady pace.
    SetTimer(nullptr, id, RepeatInterval, OnRepeat);
    // Works on a copy, since the window's handler may end the press or start another while the
    // message is being sent.
    const BarTracking now = t;
    if (PartStillUnderMouse(now)) {
        SendMessage(now.hwnd, ScrollMessage(now.bar), static_cast<WPARAM>(PartCode(now.part)), 0);
    }
}

// One ring of a 3-D edge per entry: the colour above and left, then the colour below and right.
struct EdgeRing {
    int topLeft;
    int bottomRight;
};
constexpr EdgeRing RaisedEdge[] = {{COLOR_3DLIGHT, COLOR_3DDKSHADOW},
                                   {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}};
// The raised edge with light and dark changed over and the rings in mirrored roles, so the area
// looks pressed in.
constexpr EdgeRing SunkenEdge[] = {{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
                                   {COLOR_3DDKSHADOW, COLOR_3DLIGHT}};

// Draws the rings from the outside in and returns what lies inside them.
template <std::size_t N> RECT DrawEdge3D(HDC dc, RECT r, const EdgeRing (&rings)[N]) {
    // The bottom and right lines go first and the top and left lines over them, so the top right
    // and bottom left corner pixels take the topLeft colour.
    for (const EdgeRing& ring : rings) {
        const RECT top{r.Left, r.Top, r.Right, r.Top + 1};
        const RECT left{r.Left, r.Top, r.Left + 1, r.Bottom};
        const RECT bottom{r.Left, r.Bottom - 1, r.Right, r.Bottom};
        const RECT right{r.Right - 1, r.Top, r.Right, r.Bottom};
        FillRect(dc, &bottom, GetSysColorBrush(ring.bottomRight));
        FillRect(dc, &right, GetSysColorBrush(ring.bottomRight));
        FillRect(dc, &top, GetSysColorBrush(ring.topLeft));
        FillRect(dc, &left, GetSysColorBrush(ring.topLeft));
        // Shrinks the local copy by a pixel on each side, so the next ring falls inside this one;
        // two rings return a rectangle two pixels in.
        InflateRect(r, -1, -1);
    }
    return r;
}

void DrawButton(HDC dc, const RECT& r) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge3D(dc, r, RaisedEdge);
}

// For a horizontal bar, up means the arrow that points left.
void DrawArrow(HDC dc, const RECT& r, bool vertical, bool up, bool enabled) {
    DrawButton(dc, r);
    const int cx = (r.Left + r.Right) / 2;
    const int cy = (r.Top + r.Bottom) / 2;
    // A quarter of the shorter side, but at least one pixel. A 16 by 16 button at the origin gives
    // size 4 and centre 8, so the upward arrow has its tip at 8 - 2 - 1 = 5 and its base at 9,
    // from 4 to 12 across.
    const int size = std::max(1, std::min(r.Width(), r.Height()) / 4);
    POINT p[3];
    if (vertical) {
        const int tip = up ? cy - size / 2 - 1 : cy + size / 2 + 1;
        const int base = up ? tip + size : tip - size;
        p[0] = {cx, tip};
        p[1] = {cx - size, base};
        p[2] = {cx + size, base};
    } else {
        const int tip = up ? cx - size / 2 - 1 : cx + size / 2 + 1;
        const int base = up ? tip + size : tip - size;
        p[0] = {tip, cy};
        p[1] = {base, cy - size};
        p[2] = {base, cy + size};
    }
    const int colour = enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(colour));
    // The polygon is outlined with the pen and filled with the brush, so both need the same
    // colour.
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, p, 3);
    // The pen must be out of the device context before it is deleted. The brush belongs to the
    // system and is only deselected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
}

// The track is a fine checker of the face and highlight colours, so that it reads as a groove
// even where the scroll-bar colour equals the face colour.
void DrawTrack(HDC dc, const RECT& r) {
    static const Word checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, checker);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    // A one-bit pattern brush takes its two colours from the text and background colours of the
    // device context, so they are set before the fill and put back afterwards for the caller.
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_SCROLLBAR));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    FillRect(dc, &r, brush);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    DeleteObject(brush);
}

void DrawBar(HDC dc, const Window& w, int bar) {
    const BarLayout l = Layout(w, bar);
    // A style that draws the bar does so completely; the classic pieces below are only for when it
    // declines.
    if (DrawThemeScrollBar(OpenThemeData(w.handle, ThemeClass::ScrollBar), dc,
                           LookOf(w, bar, l.bar))) {
        return;
    }
    const bool enabled = !w.bars[bar].disabled && Scrollable(w.bars[bar]);
    // The track covers the whole bar, so it has to be painted before the arrows and the thumb that
    // lie on top of it.
    DrawTrack(dc, l.bar);
    DrawArrow(dc, l.lineUp, l.vertical, true, enabled);
    DrawArrow(dc, l.lineDown, l.vertical, false, enabled);
    if (!l.thumb.IsEmpty()) {
        DrawButton(dc, l.thumb);
    }
}

// The width of a WS_BORDER line.
constexpr int kBorderLine = 1;

// Under a visual style the border keeps its width (a line and a client edge) and shows the
// style's frame around the window colour, as a Qt item view's frame looks.
void DrawStyledBorder(HDC dc, const RECT& r, int width, HTHEME theme, const Window& w) {
    const RECT inside{r.Left + width, r.Top + width, r.Right - width, r.Bottom - width};
    // Saves the clip region along with the rest. Without the restore at the end, the inside would
    // stay excluded and the scroll bars that PaintNonClient draws next on the same device context
    // would not appear.
    const int saved = SaveDC(dc);
    // Only the border is the frame's: the inside is the window's client area and scroll bars.
    ExcludeClipRect(dc, inside.Left, inside.Top, inside.Right, inside.Bottom);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    const int state = (w.style & WS_DISABLED) ? EPSN_DISABLED : EPSN_NORMAL;
    DrawThemeBackground(theme, dc, EP_EDITBORDER_NOSCROLL, state, &r);
    RestoreDC(dc, saved);
}

void DrawBorder(HDC dc, const Window& w) {
    // The device context's origin is the window's top left corner, so the rectangle starts at 0, 0
    // and not at the window's place on the screen.
    RECT r{0, 0, w.rect.Width(), w.rect.Height()};
    const int line = (w.style & WS_BORDER) ? kBorderLine : 0;
    const int edge = (w.exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0;
    if (line + edge == 0) {
        return;
    }
    if (HTHEME theme = OpenThemeData(w.handle, ThemeClass::Edit)) {
        DrawStyledBorder(dc, r, line + edge, theme, w);
        return;
    }
    // The line is the outermost pixel. Shrinking the rectangle after it puts the client edge
    // inside instead of over it.
    if (line) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(r, -1, -1);
    }
    if (edge) {
        DrawEdge3D(dc, r, SunkenEdge);
    }
}

} // namespace

namespace kernel::detail {

// Takes a button press on one of the window's bars. True means that the press belonged to a bar
// and the caller should not treat it as any other click.
bool HandleBarMouseDown(HWND hwnd, POINT windowPoint) {
    Window* w = Find(hwnd);
    if (!w) {
        return false;
    }
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!w->bars[bar].shown) {
            continue;
        }
        const BarLayout l = Layout(*w, bar);
        if (!PtInRect(l.bar, windowPoint)) {
            continue;
        }
        // A bar that cannot scroll still swallows the press, but starts no tracking and sends no
        // message.
        if (w->bars[bar].disabled || !Scrollable(w->bars[bar])) {
            return true;
        }
        BarTracking t;
        t.hwnd = hwnd;
        t.bar = bar;
        t.part = PartAt(l, windowPoint);
        if (t.part == BarPart::Thumb) {
            // Remembers where on the thumb it was taken: a thumb starting at 40 and pressed at 47
            // gives 7. Without this the thumb would jump to put its start under the mouse on the
            // first move.
            t.grabOffset = Along(l, windowPoint) - Start(l, l.thumb);
        }
        if (t.part == BarPart::Thumb) {
            // The drag starts from the current position and sends nothing until the mouse has
            // moved far enough to change it.
            w->bars[bar].tracking = true;
            w->bars[bar].nTrackPos = w->bars[bar].nPos;
            State().barTracking = t;
            return true;
        }
        // The timer and the tracking record are in place before the first message, because the
        // window may run its own code in it, or even be destroyed. The first step is sent at once,
        // the next after RepeatDelay and the rest every RepeatInterval.
        t.repeatTimer = SetTimer(nullptr, 0, RepeatDelay, OnRepeat);
        State().barTracking = t;
        SendMessage(hwnd, ScrollMessage(bar), static_cast<WPARAM>(PartCode(t.part)), 0);
        return true;
    }
    return false;
}

bool HandleBarMouseMove(POINT screenPoint) {
    const BarTracking t = State().barTracking;
    Window* w = Find(t.hwnd);
    // While an arrow or the track is held, moves are claimed but change nothing; the repeat timer
    // reads the mouse position itself. False means that no living window has a press in progress.
    if (!w || t.part != BarPart::Thumb) {
        return w != nullptr;
    }
    ScrollBarState& sb = w->bars[t.bar];
    const BarLayout l = Layout(*w, t.bar);
    if (l.thumb.IsEmpty()) {
        return true;
    }
    const int thumb = End(l, l.thumb) - Start(l, l.thumb);
    const int trackFrom = Start(l, l.track);
    // The pixels the thumb can move, which is the track less the thumb's own length.
    const int free = End(l, l.track) - trackFrom - thumb;
    const int offset = std::clamp(
        Along(l, ToWindow(t.hwnd, screenPoint)) - t.grabOffset - trackFrom, 0, std::max(free, 0));
    // The reverse of the offset in Layout, rounded to the nearest by adding half of free. With a
    // span of 90 and 152 free pixels, offset 77 gives (6930 + 76) / 152 = 46, where plain division
    // would give 45.
    const int pos =
        free > 0 ? static_cast<int>(sb.nMin + (Span(sb) * offset + free / 2) / free) : sb.nMin;
    // Several pixels can stand for the same position, so the window hears only of real changes.
    if (pos == sb.nTrackPos) {
        return true;
    }
    // Only the drag position moves here; nPos is left to the window. The message carries just 16
    // bits of the position, and a window with a longer range reads the whole value through
    // SIF_TRACKPOS.
    sb.nTrackPos = pos;
    NotifyNeedsRepaint(t.hwnd);
    SendMessage(t.hwnd, ScrollMessage(t.bar), MAKEWPARAM(SB_THUMBTRACK, pos), 0);
    return true;
}

bool HandleBarMouseUp(POINT screenPoint) {
    // The press is taken out of the shared state before any message goes out, so code that runs
    // inside those messages finds no press in progress.
    BarTracking t = State().barTracking;
    State().barTracking = {};
    StopRepeat(t);
    Window* w = Find(t.hwnd);
    if (!w) {
        return false;
    }
    const UINT msg = ScrollMessage(t.bar);
    if (t.part == BarPart::Thumb) {
        const int pos = w->bars[t.bar].nTrackPos;
        SendMessage(t.hwnd, msg, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
        // The window may have been destroyed by its own handler, so it is looked up again.
        // Tracking ends only after SB_THUMBPOSITION, which lets that handler still read the drag
        // position with GetScrollInfo. From then on the thumb is drawn at nPos, wherever the
        // window has put it.
        if ((w = Find(t.hwnd)) != nullptr) {
            w->bars[t.bar].tracking = false;
        }
    }
    SendMessage(t.hwnd, msg, SB_ENDSCROLL, 0);
    NotifyNeedsRepaint(t.hwnd);
    return true;
}

// Only a styled bar shows the piece under the mouse, so only then is it followed; a change
// repaints the bars it leaves and enters.
void NoteBarHover(HWND hwnd, POINT windowPoint) {
    // Stays empty when the mouse is on no bar or no style is active, and that empty value is what
    // clears an earlier hover.
    BarHover now;
    Window* w = Find(hwnd);
    if (w && OpenThemeData(hwnd, ThemeClass::ScrollBar)) {
        for (int bar : {SB_VERT, SB_HORZ}) {
            if (!w->bars[bar].shown) {
                continue;
            }
            const BarLayout l = Layout(*w, bar);
            if (PtInRect(l.bar, windowPoint)) {
                now = {hwnd, bar, PartAt(l, windowPoint)};
                break;
            }
        }
    }
    BarHover& hover = State().barHover;
    if (now.hwnd == hover.hwnd && now.bar == hover.bar && now.part == hover.part) {
        return;
    }
    // Kept aside because hover is a reference and the next line overwrites it. The new state must
    // be stored before the repaints are asked for, and a window left behind may be gone by now.
    const HWND before = hover.hwnd;
    hover = now;
    if (before && Find(before)) {
        NotifyNeedsRepaint(before);
    }
    // Moving between pieces of one window was already covered by the repaint above.
    if (now.hwnd && now.hwnd != before) {
        NotifyNeedsRepaint(now.hwnd);
    }
}

void ClearBarHover() {
    if (State().barHover.hwnd) {
        NoteBarHover(nullptr, {});
    }
}

} // namespace kernel::detail

// Returns the position after clamping, which may differ from the one asked for.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    Window* w = Find(hwnd);
    if (!w || !info || (bar != SB_HORZ && bar != SB_VERT)) {
        return 0;
    }
    ScrollBarState& sb = w->bars[bar];
    // An inverted range is refused and the old one kept.
    if ((info->fMask & SIF_RANGE) && info->nMin <= info->nMax) {
        sb.nMin = info->nMin;
        sb.nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE) {
        sb.nPage = info->nPage;
    }
    if (info->fMask & SIF_POS) {
        sb.nPos = info->nPos;
    }
    // Clamps once, after all the given fields are in, so a new position is judged against the new
    // range and page and not the old ones.
    ClampBar(sb);
    // Read before SetShown, whose size change can run window code that alters the bar or destroys
    // the window.
    const int pos = sb.nPos;
    // Only a new range or page decides whether the bar shows; a position alone leaves it as it is.
    // For 0..99 a page of 100 hides the bar, or keeps it disabled with SIF_DISABLENOSCROLL. This
    // also replaces a state set by EnableScrollBar.
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        const bool needed = Scrollable(sb);
        const bool keep = !needed && (info->fMask & SIF_DISABLENOSCROLL);
        sb.disabled = keep;
        SetShown(hwnd, bar, needed || keep);
    }
    if (redraw) {
        NotifyNeedsRepaint(hwnd);
    }
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    Window* w = Find(hwnd);
    if (!w || !info || (bar != SB_HORZ && bar != SB_VERT) || !(info->fMask & SIF_ALL)) {
        return FALSE;
    }
    const ScrollBarState& sb = w->bars[bar];
    if (info->fMask & SIF_RANGE) {
        info->nMin = sb.nMin;
        info->nMax = sb.nMax;
    }
    if (info->fMask & SIF_PAGE) {
        info->nPage = sb.nPage;
    }
    if (info->fMask & SIF_POS) {
        info->nPos = sb.nPos;
    }
    if (info->fMask & SIF_TRACKPOS) {
        // Outside a drag the track position is simply the current one, so callers need not ask
        // whether a drag is going on.
        info->nTrackPos = sb.tracking ? sb.nTrackPos : sb.nPos;
    }
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    Window* w = Find(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) {
        return 0;
    }
    // Returns the position from before the call, unlike SetScrollInfo, so it is read first. The
    // new one is clamped there: 500 on 0..99 with a page of 10 becomes 90.
    const int old = w->bars[bar].nPos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

// During a drag this is still the position the window last set, not the thumb's. A result of 0 can
// also mean an unknown window or bar.
int GetScrollPos(HWND hwnd, int bar) {
    Window* w = Find(hwnd);
    return w && (bar == SB_HORZ || bar == SB_VERT) ? w->bars[bar].nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    // An inverted range is turned down here, because SetScrollInfo would keep the old range
    // without telling the caller.
    if (!Find(hwnd) || minPos > maxPos) {
        return FALSE;
    }
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = minPos;
    si.nMax = maxPos;
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    Window* w = Find(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) {
        return FALSE;
    }
    if (minPos) {
        *minPos = w->bars[bar].nMin;
    }
    if (maxPos) {
        *maxPos = w->bars[bar].nMax;
    }
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!Find(hwnd) || bar < SB_HORZ || bar == SB_CTL || bar > SB_BOTH) {
        return FALSE;
    }
    for (int b : {SB_HORZ, SB_VERT}) {
        if (bar == b || bar == SB_BOTH) {
            // Changing the first bar can make the window destroy itself, and SetShown requires a
            // living window, so it is looked up for each bar.
            if (Find(hwnd)) {
                SetShown(hwnd, b, show != FALSE);
            }
        }
    }
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    Window* w = Find(hwnd);
    // The bar is unsigned here, so a negative number turns into a large one and fails the upper
    // bound.
    if (!w || bar == static_cast<UINT>(SB_CTL) || bar > static_cast<UINT>(SB_BOTH)) {
        return FALSE;
    }
    for (int b : {SB_HORZ, SB_VERT}) {
        if (static_cast<int>(bar) == b || bar == static_cast<UINT>(SB_BOTH)) {
            // A bar is enabled or disabled as a whole: any value other than ESB_ENABLE_BOTH
            // disables both arrows and the thumb.
            w->bars[b].disabled = arrows != ESB_ENABLE_BOTH;
        }
    }
    NotifyNeedsRepaint(hwnd);
    return TRUE;
}

namespace kernel {

void PaintNonClient(HWND hwnd, HDC dc) {
    Window* w = Find(hwnd);
    if (!w || !dc) {
        return;
    }
    DrawBorder(dc, *w);
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (w->bars[bar].shown) {
            DrawBar(dc, *w, bar);
        }
    }
    // With both bars showing, the square between their ends belongs to neither and would otherwise
    // keep old pixels.
    if (w->bars[SB_VERT].shown && w->bars[SB_HORZ].shown) {
        const RECT client = ClientInWindow(*w);
        const RECT corner{client.Right, client.Bottom,
                          client.Right + GetSystemMetrics(SM_CXVSCROLL),
                          client.Bottom + GetSystemMetrics(SM_CYHSCROLL)};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

RECT GetClientAreaInWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? ClientInWindow(*w) : RECT{};
}

bool GetScrollBarPartRect(HWND hwnd, int bar, int part, RECT* rect) {
    Window* w = Find(hwnd);
    if (!w || !rect || (bar != SB_HORZ && bar != SB_VERT) || !w->bars[bar].shown) {
        return false;
    }
    const BarLayout l = Layout(*w, bar);
    switch (part) {
    case SB_LINEUP:
        *rect = l.lineUp;
        return true;
    case SB_LINEDOWN:
        *rect = l.lineDown;
        return true;
    case SB_THUMBTRACK:
        *rect = l.thumb;
        // Without a thumb the caller gets an empty rectangle as well as false.
        return !l.thumb.IsEmpty();
    default:
        *rect = l.bar;
        return true;
    }
}

} // namespace kernel
