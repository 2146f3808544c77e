// Invalidation and painting into each window's backing store.
//
// Every window keeps a bounding box of what was invalidated since it last painted, and an erase
// flag. WM_PAINT is made up for it when the message queue is empty (or sent at once by
// UpdateWindow and kernel::PaintPending); BeginPaint erases through WM_ERASEBKGND when asked to
// and hands out a device context on the backing store, clipped to the update rectangle.
// Children have backing stores of their own; the backend composes them over their parents.

#include "KernelState.h"

#include <gfx/Gdi.h>

#include <algorithm>

using namespace kernel::detail;

namespace {

RECT ClientBounds(const Window& w) {
    return {0, 0, w.clientSize.cx, w.clientSize.cy};
}

bool EnsureBackingStore(Window& w) {
    if (!w.backing && w.clientSize.cx > 0 && w.clientSize.cy > 0) {
        w.backing = CreateCompatibleBitmap(nullptr, w.clientSize.cx, w.clientSize.cy);
    }
    return w.backing != nullptr;
}

// A device context on the window's backing store, limited to the given client rectangle.
HDC OpenWindowDC(HWND hwnd, const RECT& clip) {
    Window* w = Find(hwnd);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        return nullptr;
    }
    HGDIOBJ old = nullptr;
    RECT limit = clip;
    if (EnsureBackingStore(*w)) {
        old = SelectObject(dc, w->backing);
    } else {
        limit = {};
    }
    kernel::SetSystemClip(dc, &limit);
    State().dcs.push_back({dc, hwnd, old});
    return dc;
}

bool CloseWindowDC(HDC dc) {
    auto& dcs = State().dcs;
    const auto it =
        std::find_if(dcs.begin(), dcs.end(), [dc](const WindowDC& d) { return d.hdc == dc; });
    if (it == dcs.end()) {
        return false;
    }
    const WindowDC record = *it;
    dcs.erase(it);
    if (record.oldBitmap) {
        const HGDIOBJ own = SelectObject(dc, record.oldBitmap);
        // The screen context owns the small bitmap that makes it a colour context.
        if (!record.hwnd) {
            DeleteObject(own);
        }
    }
    DeleteDC(dc);
    return true;
}

// The bounding box of what remains of a after taking b away.
RECT SubtractBounding(const RECT& a, const RECT& b) {
    RECT overlap;
    if (!IntersectRect(overlap, a, b)) {
        return a;
    }
    if (overlap == a) {
        return {};
    }
    RECT r = a;
    if (b.Top <= a.Top && b.Bottom >= a.Bottom) {
        if (b.Left <= a.Left) {
            r.Left = b.Right;
        } else if (b.Right >= a.Right) {
            r.Right = b.Left;
        }
    } else if (b.Left <= a.Left && b.Right >= a.Right) {
        if (b.Top <= a.Top) {
            r.Top = b.Bottom;
        } else if (b.Bottom >= a.Bottom) {
            r.Bottom = b.Top;
        }
    }
    return r;
}

void EraseNow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !w->erase) {
        return;
    }
    w->erase = false;
    const RECT area = w->update;
    HDC dc = OpenWindowDC(hwnd, area);
    SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    CloseWindowDC(dc);
}

void UpdateTree(HWND hwnd, bool children) {
    Window* w = Find(hwnd);
    if (!w || !IsShowing(hwnd)) {
        return;
    }
    if (NeedsPaint(*w)) {
        DeliverPaint(hwnd);
    }
    if (!children || !(w = Find(hwnd))) {
        return;
    }
    const std::vector<HWND> kids = w->children;
    for (HWND child : kids) {
        UpdateTree(child, true);
    }
}

void RedrawOne(HWND hwnd, const RECT* rect, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) {
        return;
    }
    if (flags & RDW_INVALIDATE) {
        InvalidateRect(hwnd, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
        if ((w = Find(hwnd)) != nullptr && (flags & RDW_NOERASE)) {
            w->erase = false;
        }
    }
    if (!(w = Find(hwnd))) {
        return;
    }
    if (flags & RDW_INTERNALPAINT) {
        w->internalPaint = true;
        NotifyNeedsRepaint(hwnd);
    }
    if (flags & RDW_VALIDATE) {
        ValidateRect(hwnd, rect);
        if (flags & RDW_NOINTERNALPAINT) {
            w->internalPaint = false;
        }
    }
    if (!(flags & RDW_NOCHILDREN) && (flags & RDW_ALLCHILDREN)) {
        const std::vector<HWND> kids = w->children;
        for (HWND child : kids) {
            // The rectangle is in the parent's client coordinates; each child gets its part.
            if (rect) {
                RECT mapped = *rect;
                MapWindowPoints(hwnd, child, reinterpret_cast<POINT*>(&mapped), 2);
                RedrawOne(child, &mapped, flags);
            } else {
                RedrawOne(child, nullptr, flags);
            }
        }
    }
}

} // namespace

namespace kernel::detail {

bool NeedsPaint(const Window& w) {
    return w.redraw && (!w.update.IsEmpty() || w.internalPaint);
}

void NotifyNeedsRepaint(HWND hwnd) {
    auto& s = State();
    if (s.backend) {
        if (HWND top = TopLevelOf(hwnd)) {
            s.backend->NeedsRepaint(top);
        }
    }
}

void DropBackingStore(Window& w) {
    auto& dcs = State().dcs;
    // Contexts still open on the old store would draw into freed pixels; they are closed here.
    std::vector<HDC> open;
    for (const WindowDC& d : dcs) {
        if (d.hwnd == w.handle) {
            open.push_back(d.hdc);
        }
    }
    for (HDC dc : open) {
        CloseWindowDC(dc);
    }
    if (w.backing) {
        DeleteObject(w.backing);
        w.backing = nullptr;
    }
}

bool DeliverPaint(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !NeedsPaint(*w)) {
        return false;
    }
    const std::uint64_t before = w->invalidations;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    // A handler that neither painted nor invalidated anything would be asked again at once and
    // for ever; the window system's loop would spin. The kernel validates it instead.
    if ((w = Find(hwnd)) != nullptr && w->invalidations == before && NeedsPaint(*w)) {
        w->update = {};
        w->erase = false;
        w->internalPaint = false;
    }
    return true;
}

void ResetPainting() {
    auto& dcs = State().dcs;
    while (!dcs.empty()) {
        CloseWindowDC(dcs.back().hdc);
    }
}

} // namespace kernel::detail

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // No window means every window.
        const std::vector<HWND> tops = State().topLevels;
        for (HWND top : tops) {
            RedrawWindow(top, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
        }
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    RECT area = ClientBounds(*w);
    if (rect && !IntersectRect(area, area, *rect)) {
        return TRUE;
    }
    if (area.IsEmpty()) {
        return TRUE;
    }
    UnionRect(w->update, w->update, area);
    w->erase = w->erase || erase;
    ++w->invalidations;
    if (w->redraw && IsShowing(hwnd)) {
        NotifyNeedsRepaint(hwnd);
    }
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    w->update = rect ? SubtractBounding(w->update, *rect) : RECT{};
    if (w->update.IsEmpty()) {
        w->update = {};
        w->erase = false;
    }
    return TRUE;
}

// With erase set, an erase that is pending happens now, as the window system does.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) {
        return FALSE;
    }
    if (rect) {
        *rect = w->update;
    }
    const bool pending = !w->update.IsEmpty();
    if (erase && pending) {
        EraseNow(hwnd);
    }
    return pending ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!Find(hwnd)) {
        return FALSE;
    }
    UpdateTree(hwnd, true);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (!Find(hwnd)) {
        return FALSE;
    }
    RECT box;
    const RECT* area = rect;
    if (!area && region && GetRgnBox(region, &box) != ERROR) {
        area = &box;
    }
    RedrawOne(hwnd, area, flags);
    if (flags & RDW_ERASENOW) {
        EraseNow(hwnd);
    }
    if (flags & RDW_UPDATENOW) {
        UpdateTree(hwnd, (flags & RDW_ALLCHILDREN) != 0);
    }
    if (flags & RDW_FRAME) {
        NotifyNeedsRepaint(hwnd);
    }
    return TRUE;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip,
                   HRGN updateRegion, RECT* updateRect, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) {
        return ERROR;
    }
    const RECT client = ClientBounds(*w);
    RECT source = client;
    RECT limit = client;
    if (scroll) {
        IntersectRect(source, source, *scroll);
    }
    if (clip) {
        IntersectRect(limit, limit, *clip);
    }
    RECT area;
    IntersectRect(area, source, limit);
    RECT dest = source;
    OffsetRect(dest, dx, dy);
    IntersectRect(dest, dest, limit);

    if (!dest.IsEmpty() && EnsureBackingStore(*w)) {
        // Source and destination overlap, so the pixels travel through a copy.
        HDC store = CreateCompatibleDC(nullptr);
        HGDIOBJ oldStore = SelectObject(store, w->backing);
        HDC copy = CreateCompatibleDC(nullptr);
        HBITMAP pixels = CreateCompatibleBitmap(nullptr, dest.Width(), dest.Height());
        HGDIOBJ oldCopy = SelectObject(copy, pixels);
        BitBlt(copy, 0, 0, dest.Width(), dest.Height(), store, dest.Left - dx, dest.Top - dy,
               SRCCOPY);
        BitBlt(store, dest.Left, dest.Top, dest.Width(), dest.Height(), copy, 0, 0, SRCCOPY);
        SelectObject(copy, oldCopy);
        DeleteObject(pixels);
        DeleteDC(copy);
        SelectObject(store, oldStore);
        DeleteDC(store);
    }

    // What was already invalid moves with the pixels.
    RECT moved;
    if (IntersectRect(moved, w->update, source)) {
        OffsetRect(moved, dx, dy);
        if (IntersectRect(moved, moved, limit)) {
            UnionRect(w->update, w->update, moved);
        }
    }
    const RECT uncovered = dest.IsEmpty() ? area : SubtractBounding(area, dest);

    if (flags & SW_SCROLLCHILDREN) {
        const std::vector<HWND> kids = w->children;
        for (HWND child : kids) {
            Window* c = Find(child);
            RECT overlap;
            if (c && (!scroll || IntersectRect(overlap, c->rect, source))) {
                SetWindowPos(child, nullptr, c->rect.Left + dx, c->rect.Top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    if ((flags & SW_INVALIDATE) && !uncovered.IsEmpty()) {
        InvalidateRect(hwnd, &uncovered, (flags & SW_ERASE) ? TRUE : FALSE);
    }
    if (updateRect) {
        *updateRect = uncovered;
    }
    if (updateRegion) {
        HRGN r = CreateRectRgnIndirect(&uncovered);
        CombineRgn(updateRegion, r, nullptr, RGN_COPY);
        DeleteObject(r);
    }
    NotifyNeedsRepaint(hwnd);
    return uncovered.IsEmpty() ? NULLREGION : SIMPLEREGION;
}

// The update rectangle is validated here rather than in EndPaint, so that anything the handler
// invalidates while it paints is painted again afterwards.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = Find(hwnd);
    if (!w || !paint) {
        return nullptr;
    }
    RECT area;
    IntersectRect(area, w->update, ClientBounds(*w));
    const bool erase = w->erase;
    w->update = {};
    w->erase = false;
    w->internalPaint = false;
    HDC dc = OpenWindowDC(hwnd, area);
    paint->hdc = dc;
    paint->rcPaint = area;
    paint->fErase = FALSE;
    if (erase) {
        // fErase tells the painter that the background is still to be drawn.
        paint->fErase =
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) {
        return FALSE;
    }
    CloseWindowDC(paint->hdc);
    NotifyNeedsRepaint(hwnd);
    return TRUE;
}

// A null window gives a context for measuring and for creating compatible bitmaps; it draws
// into a one-pixel colour bitmap of its own.
HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc) {
            return nullptr;
        }
        HBITMAP pixel = CreateCompatibleBitmap(nullptr, 1, 1);
        State().dcs.push_back({dc, nullptr, SelectObject(dc, pixel)});
        return dc;
    }
    Window* w = Find(hwnd);
    if (!w) {
        return nullptr;
    }
    return OpenWindowDC(hwnd, ClientBounds(*w));
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!CloseWindowDC(hdc)) {
        return 0;
    }
    if (hwnd) {
        NotifyNeedsRepaint(hwnd);
    }
    return 1;
}

namespace kernel {

HBITMAP GetBackingStore(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && EnsureBackingStore(*w) ? w->backing : nullptr;
}

void PaintPending(HWND topLevel) {
    UpdateTree(topLevel, true);
}

} // namespace kernel
