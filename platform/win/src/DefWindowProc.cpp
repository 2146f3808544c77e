// The default handling of messages that a window procedure passes on.

#include "KernelState.h"

#include <gfx/Gdi.h>

#include <algorithm>
#include <cstring>

using namespace kernel::detail;

namespace {

LRESULT OnSetText(HWND hwnd, const char* text) {
    Window* w = Find(hwnd);
    w->text = text ? text : "";
    if (w->announced && State().backend) {
        State().backend->TopLevelTextChanged(hwnd);
    }
    return TRUE;
}

LRESULT OnGetText(HWND hwnd, WPARAM size, char* buffer) {
    Window* w = Find(hwnd);
    if (!buffer || size == 0) {
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(size - 1, w->text.size());
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT OnEraseBackground(HWND hwnd, HDC dc) {
    Window* w = Find(hwnd);
    const HBRUSH brush = w->cls->wc.hbrBackground;
    if (!brush || !dc) {
        return 0;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
    return 1;
}

LRESULT OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
}

// Redrawing resumes with whatever was invalidated meanwhile.
LRESULT OnSetRedraw(HWND hwnd, bool redraw) {
    Window* w = Find(hwnd);
    w->redraw = redraw;
    if (redraw && NeedsPaint(*w)) {
        NotifyNeedsRepaint(hwnd);
    }
    return 0;
}

// The parent may set the cursor for its children; otherwise the class cursor of the window under
// the mouse applies in its client area, and the arrow elsewhere. A parent asked on behalf of a
// child only passes the question on, so its own class cursor never covers its children.
LRESULT OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) {
        return TRUE;
    }
    if (!(w = Find(hwnd)) || reinterpret_cast<HWND>(wParam) != hwnd) {
        return FALSE;
    }
    // Borders and scroll bars show the arrow whatever the class cursor is.
    const bool client =
        static_cast<LRESULT>(LOWORD(static_cast<std::uintptr_t>(lParam))) == HTCLIENT;
    SetCursor(client && w->cls->wc.hCursor ? w->cls->wc.hCursor : IDC_ARROW);
    return TRUE;
}

// Where a screen point falls in the window: the client area, a scroll bar or the border.
LRESULT OnHitTest(HWND hwnd, LPARAM lParam) {
    Window* w = Find(hwnd);
    const POINT origin = WindowOrigin(hwnd);
    const POINT p{GET_X_LPARAM(lParam) - origin.X, GET_Y_LPARAM(lParam) - origin.Y};
    if (!PtInRect({0, 0, w->rect.Width(), w->rect.Height()}, p)) {
        return HTNOWHERE;
    }
    const RECT client = ClientInWindow(*w);
    if (PtInRect(client, p)) {
        return HTCLIENT;
    }
    if (w->bars[SB_VERT].shown && p.X >= client.Right && p.Y < client.Bottom) {
        return HTVSCROLL;
    }
    if (w->bars[SB_HORZ].shown && p.Y >= client.Bottom && p.X < client.Right) {
        return HTHSCROLL;
    }
    return HTNOWHERE;
}

// A right-button release, the menu key and Shift+F10 ask the window for its context menu; the
// keyboard's request carries no point (-1, -1).
LRESULT AskForContextMenu(HWND hwnd, LPARAM clientPoint, bool fromKeyboard) {
    LPARAM where = MAKELPARAM(-1, -1);
    if (!fromKeyboard) {
        POINT p{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
        ClientToScreen(hwnd, &p);
        where = MAKELPARAM(p.X, p.Y);
    }
    SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), where);
    return 0;
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) {
        return 0;
    }
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT:
        return OnSetText(hwnd, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
        return OnGetText(hwnd, wParam, reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_PAINT:
        return OnPaint(hwnd);
    case WM_ERASEBKGND:
        return OnEraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_SETREDRAW:
        return OnSetRedraw(hwnd, wParam != 0);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(hwnd, wParam, lParam);
    case WM_MOUSEWHEEL:
        // Unhandled wheel turns travel up to the parent, which may scroll instead.
        return w->parent ? SendMessage(w->parent, msg, wParam, lParam) : 0;
    case WM_RBUTTONUP:
        return AskForContextMenu(hwnd, lParam, false);
    case WM_KEYUP:
        return wParam == VK_APPS ? AskForContextMenu(hwnd, 0, true) : 0;
    case WM_SYSKEYDOWN:
        return wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0 ? AskForContextMenu(hwnd, 0, true) : 0;
    case WM_CONTEXTMENU:
        // A child without a menu of its own lets its parent offer one.
        return w->parent ? SendMessage(w->parent, msg, wParam, lParam) : 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_NCHITTEST:
        return OnHitTest(hwnd, lParam);
    default:
        return 0;
    }
}
