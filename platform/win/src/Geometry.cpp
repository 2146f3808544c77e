// Window geometry: positions, sizes, the non-client frame, visibility, enabling, z-order and
// coordinate mapping.
//
// A window's rectangle is kept relative to its parent's client area. The non-client area of a
// child window is its border (WS_BORDER, WS_EX_CLIENTEDGE) and its scroll bars; the client area
// and its backing store lie inside. Top-level windows get their caption and frame from the
// host's window system, so for them only the scroll bars are non-client.

#include "KernelState.h"

#include <algorithm>

using namespace kernel::detail;

namespace {

constexpr int ThinBorder = 1;

RECT ScreenRectOf(HWND hwnd) {
    Window* w = Find(hwnd);
    const POINT origin = WindowOrigin(hwnd);
    return Bounds(origin.X, origin.Y, w->rect.Width(), w->rect.Height());
}

// Sends WM_SIZE when the client size differs from the one last reported, after giving the
// window a fresh backing store of the new size and invalidating it whole.
void ReportClientSize(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) {
        return;
    }
    const RECT client = ClientInWindow(*w);
    const SIZE size{client.Width(), client.Height()};
    if (size == w->clientSize) {
        return;
    }
    w->clientSize = size;
    DropBackingStore(*w);
    InvalidateRect(hwnd, nullptr, TRUE);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
}

void Restack(Window& w, HWND insertAfter) {
    std::vector<HWND>* siblings = &State().topLevels;
    if (Window* parent = Find(w.parent)) {
        siblings = &parent->children;
    }
    if (insertAfter == HWND_TOPMOST) {
        insertAfter = HWND_TOP;
    } else if (insertAfter == HWND_NOTOPMOST) {
        return;
    }
    if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        std::find(siblings->begin(), siblings->end(), insertAfter) == siblings->end()) {
        return;
    }
    siblings->erase(std::remove(siblings->begin(), siblings->end(), w.handle), siblings->end());
    if (insertAfter == HWND_TOP) {
        siblings->insert(siblings->begin(), w.handle);
    } else if (insertAfter == HWND_BOTTOM) {
        siblings->push_back(w.handle);
    } else {
        const auto at = std::find(siblings->begin(), siblings->end(), insertAfter);
        siblings->insert(at + 1, w.handle);
    }
}

bool InClientOf(HWND hwnd, POINT screen) {
    Window* w = Find(hwnd);
    const POINT origin = ClientOrigin(hwnd);
    return PtInRect(Bounds(origin.X, origin.Y, w->clientSize.cx, w->clientSize.cy), screen);
}

// The deepest visible and enabled descendant of a window whose window rectangle holds the
// point. A disabled child hides what lies below it, so the point stays with its parent.
HWND DeepestAt(HWND hwnd, POINT screen) {
    Window* w = Find(hwnd);
    if (!InClientOf(hwnd, screen)) {
        return hwnd;
    }
    for (HWND child : w->children) {
        Window* c = Find(child);
        if (!c || !(c->style & WS_VISIBLE) || !PtInRect(ScreenRectOf(child), screen)) {
            continue;
        }
        return (c->style & WS_DISABLED) ? hwnd : DeepestAt(child, screen);
    }
    return hwnd;
}

} // namespace

namespace kernel::detail {

int BorderWidth(const Window& w) {
    if (!w.parent) {
        return 0;
    }
    int width = 0;
    if (w.style & WS_BORDER) {
        width += ThinBorder;
    }
    if (w.exStyle & WS_EX_CLIENTEDGE) {
        width += GetSystemMetrics(SM_CXEDGE);
    }
    return width;
}

RECT ClientInWindow(const Window& w) {
    const int border = BorderWidth(w);
    RECT r{border, border, w.rect.Width() - border, w.rect.Height() - border};
    if (w.bars[SB_VERT].shown) {
        r.Right -= GetSystemMetrics(SM_CXVSCROLL);
    }
    if (w.bars[SB_HORZ].shown) {
        r.Bottom -= GetSystemMetrics(SM_CYHSCROLL);
    }
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    return r;
}

POINT WindowOrigin(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) {
        return {};
    }
    if (!w->parent) {
        return w->rect.TopLeft();
    }
    const POINT parent = ClientOrigin(w->parent);
    return {parent.X + w->rect.Left, parent.Y + w->rect.Top};
}

POINT ClientOrigin(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) {
        return {};
    }
    const POINT origin = WindowOrigin(hwnd);
    const RECT client = ClientInWindow(*w);
    return {origin.X + client.Left, origin.Y + client.Top};
}

void FrameChanged(HWND hwnd) {
    NotifyNeedsRepaint(hwnd);
    ReportClientSize(hwnd);
}

HWND WindowAt(POINT screen) {
    for (HWND top : State().topLevels) {
        Window* w = Find(top);
        if (w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
            PtInRect(ScreenRectOf(top), screen)) {
            return DeepestAt(top, screen);
        }
    }
    return nullptr;
}

HWND WindowAtIn(HWND top, POINT screen) {
    Window* w = Find(top);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED) ||
        !PtInRect(ScreenRectOf(top), screen)) {
        return nullptr;
    }
    return DeepestAt(top, screen);
}

} // namespace kernel::detail

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = Find(hwnd);
    if (!w || !rect) {
        return FALSE;
    }
    const RECT client = ClientInWindow(*w);
    *rect = {0, 0, client.Width(), client.Height()};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!Find(hwnd) || !rect) {
        return FALSE;
    }
    *rect = ScreenRectOf(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// WM_SIZE and WM_MOVE are sent by the kernel itself after WM_WINDOWPOSCHANGED, so a window
// procedure that handles WM_WINDOWPOSCHANGED without passing it on still learns its new size.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    WINDOWPOS wp;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = insertAfter;
    wp.x = (flags & SWP_NOMOVE) ? w->rect.Left : x;
    wp.y = (flags & SWP_NOMOVE) ? w->rect.Top : y;
    wp.cx = (flags & SWP_NOSIZE) ? w->rect.Width() : std::max(cx, 0);
    wp.cy = (flags & SWP_NOSIZE) ? w->rect.Height() : std::max(cy, 0);
    wp.flags = flags;
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = Find(hwnd))) {
        return FALSE;
    }
    const RECT old = w->rect;
    w->rect = Bounds(wp.x, wp.y, std::max(wp.cx, 0), std::max(wp.cy, 0));
    const bool moved = w->rect.TopLeft() != old.TopLeft();
    const bool sized = w->rect.Width() != old.Width() || w->rect.Height() != old.Height();
    if (!(wp.flags & SWP_NOZORDER)) {
        Restack(*w, wp.hwndInsertAfter);
    }
    if (wp.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
        const bool show = (wp.flags & SWP_SHOWWINDOW) != 0;
        if (show != ((w->style & WS_VISIBLE) != 0)) {
            w->style = show ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
            if (w->announced && State().backend) {
                State().backend->TopLevelShown(hwnd, show);
            }
            if (show) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
    }
    if (w->parent && (moved || sized) && !(wp.flags & SWP_NOREDRAW)) {
        // The parent shows through where the window was.
        InvalidateRect(w->parent, &old, TRUE);
    }
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = Find(hwnd))) {
        return TRUE;
    }
    if (w->announced && (moved || sized) && State().backend) {
        State().backend->TopLevelMoved(hwnd, ScreenRectOf(hwnd));
    }
    if (sized || (wp.flags & SWP_FRAMECHANGED)) {
        // A frame change (new borders or bars set through the style) may move the client edge
        // without the window changing size.
        ReportClientSize(hwnd);
    }
    if (moved && (w = Find(hwnd)) != nullptr) {
        const RECT client = ClientInWindow(*w);
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELPARAM(w->rect.Left + client.Left, w->rect.Top + client.Top));
    }
    NotifyNeedsRepaint(hwnd);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show == wasVisible) {
        return wasVisible ? TRUE : FALSE;
    }
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(w = Find(hwnd))) {
        return wasVisible ? TRUE : FALSE;
    }
    w->style = show ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
    const HWND parent = w->parent;
    const RECT area = w->rect;
    if (w->announced && State().backend) {
        State().backend->TopLevelShown(hwnd, show);
    }
    if (show) {
        InvalidateRect(hwnd, nullptr, TRUE);
    } else {
        if (parent) {
            InvalidateRect(parent, &area, TRUE);
        }
        // Keyboard input must not go on to a window nobody can see.
        const HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
            SetFocus(parent);
        }
    }
    NotifyNeedsRepaint(hwnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    return IsShowing(hwnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) {
        return wasDisabled ? TRUE : FALSE;
    }
    if (!enable) {
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = Find(hwnd))) {
            return FALSE;
        }
    }
    w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    if (!enable) {
        const HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
            SetFocus(nullptr);
        }
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    if (!Find(hwnd) || !point) {
        return FALSE;
    }
    const POINT origin = ClientOrigin(hwnd);
    point->X -= origin.X;
    point->Y -= origin.Y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    if (!Find(hwnd) || !point) {
        return FALSE;
    }
    const POINT origin = ClientOrigin(hwnd);
    point->X += origin.X;
    point->Y += origin.Y;
    return TRUE;
}

// A null window stands for the screen. The result packs the horizontal shift in its low word and
// the vertical shift in its high word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    if ((from && !Find(from)) || (to && !Find(to))) {
        return 0;
    }
    const POINT a = from ? ClientOrigin(from) : POINT{};
    const POINT b = to ? ClientOrigin(to) : POINT{};
    const int dx = a.X - b.X;
    const int dy = a.Y - b.Y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].X += dx;
        points[i].Y += dy;
    }
    return static_cast<int>(MAKELPARAM(dx, dy));
}

HWND WindowFromPoint(POINT screenPoint) {
    return WindowAt(screenPoint);
}

// Looks at the immediate children only, hidden and disabled ones included; the parent itself
// when no child holds the point, and nothing when the point is outside the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    Window* w = Find(parent);
    if (!w) {
        return nullptr;
    }
    const RECT client = ClientInWindow(*w);
    if (!PtInRect({0, 0, client.Width(), client.Height()}, clientPoint)) {
        return nullptr;
    }
    for (HWND child : w->children) {
        Window* c = Find(child);
        if (c && PtInRect(c->rect, clientPoint)) {
            return child;
        }
    }
    return parent;
}
