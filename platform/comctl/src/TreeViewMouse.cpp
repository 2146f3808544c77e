// Mouse input: clicks move the caret, buttons toggle, a press that moves past the drag threshold
// starts a drag, double clicks toggle, right clicks are reported, and hot tracking follows the
// mouse. A press becomes a click only when the button comes up without a drag, as the window
// system's tree view decides it.

#include "TreeViewControl.h"

#include <win/Kernel.h>

#include <cstdlib>

namespace {

// The timer that starts label editing after a click on the caret's label, unless a double click
// follows.
constexpr UINT_PTR kEditTimer = 0x5445;

} // namespace

void TTreeView::CancelPress() {
    bool captured = FPress.Active && GetCapture() == FHandle;
    FPress = {};
    if (captured)
        ReleaseCapture();
}

void TTreeView::OnButtonDown(bool right, bool doubleClick, WPARAM keys, POINT pt) {
    if (FEdit)
        EndEditLabel(false);
    KillTimer(FHandle, kEditTimer);
    FEditPending = nullptr;
    if (GetFocus() != FHandle)
        SetFocus(FHandle);
    UINT flags = 0;
    HTREEITEM item = HitTest(pt, flags);
    bool fullRow = (FStyle & TVS_FULLROWSELECT) != 0;
    bool onItem = item && ((flags & TVHT_ONITEM) ||
                           (fullRow && (flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT))));
    if (doubleClick) {
        NMHDR nm;
        if (Notify(right ? NM_RDBLCLK : NM_DBLCLK, &nm) != 0 || right)
            return;
        // Only a double click on the item proper (or its button) toggles it; full-row selection
        // widens what a click selects, not what a double click expands.
        if (item && Live(item) && (flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON)))
            Expand(item, TVE_TOGGLE, true);
        return;
    }
    if (!right && item && (flags & TVHT_ONITEMBUTTON)) {
        Expand(item, TVE_TOGGLE, true);
        return;
    }
    if (!right && item && (flags & TVHT_ONITEMSTATEICON) && (FStyle & TVS_CHECKBOXES)) {
        ToggleCheckBox(item);
        return;
    }
    FPress.Active = true;
    FPress.Right = right;
    FPress.Point = pt;
    FPress.Item = onItem ? item : nullptr;
    FPress.Flags = flags;
    FPress.WasCaret = onItem && item == FCaret;
    SetCapture(FHandle);
    TrackPress();
}

// The window system's tree view tracks a press before the button-down message returns: when the
// handling of WM_LBUTTONDOWN is over, the click has moved the caret or the drag has begun, and a
// program that handles the message relies on that. So the press takes the mouse messages that
// follow it from the input queue itself, until the release or a move past the drag threshold
// ends it; other messages are dispatched as usual meanwhile. When the queue is empty it waits
// for the screen's next events. Without a screen nothing more can arrive, so the press stays
// open and ends with a later WM_MOUSEMOVE or button-up message, real or sent.
void TTreeView::TrackPress() {
    const int button = FPress.Right ? VK_RBUTTON : VK_LBUTTON;
    const HWND self = FHandle;
    while (FPress.Active && !FDestroyed && GetCapture() == self && GetKeyState(button) < 0) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!WaitMessage())
                return;
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The quit request belongs to the outer loop; the press ends without a click.
            PostQuitMessage(static_cast<int>(msg.wParam));
            CancelPress();
            return;
        }
        if (msg.hwnd == self && TrackMessage(msg))
            continue;
        DispatchMessage(&msg);
        if (!IsWindow(self))
            return;
    }
}

// A mouse message for the tree while a press is open: moves may start a drag, the release
// makes the click, a press of another button or Escape cancels the press.
bool TTreeView::TrackMessage(const MSG& msg) {
    const POINT pt{static_cast<SmallInt>(LOWORD(msg.lParam)),
                   static_cast<SmallInt>(HIWORD(msg.lParam))};
    switch (msg.message) {
    case WM_MOUSEMOVE:
        OnMouseMove(msg.wParam, pt);
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnButtonUp(msg.message == WM_RBUTTONUP, pt);
        return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        CancelPress();
        return false;
    case WM_KEYDOWN:
        if (msg.wParam != VK_ESCAPE)
            return false;
        CancelPress();
        return true;
    default:
        return false;
    }
}

// Check boxes have two state images: 1 unchecked, 2 checked.
void TTreeView::ToggleCheckBox(HTREEITEM item) {
    const UINT index = StateImageIndex(item);
    SetItemState(item, INDEXTOSTATEIMAGEMASK(index == 1 ? 2 : 1), TVIS_STATEIMAGEMASK);
    InvalidateItem(item);
}

bool TTreeView::OnButtonUp(bool right, POINT pt) {
    if (!FPress.Active || FPress.Right != right)
        return false;
    TPress press = FPress;
    CancelPress();
    NMHDR nm;
    if (right) {
        Notify(NM_RCLICK, &nm);
        return true;
    }
    if (Notify(NM_CLICK, &nm) != 0 || !press.Item || !Live(press.Item))
        return true;
    if ((FStyle & TVS_SINGLEEXPAND) && press.Item == FCaret) {
        Expand(press.Item, TVE_TOGGLE, true);
    } else {
        SelectCaret(press.Item, TVC_BYMOUSE, true);
    }
    if (press.WasCaret && (press.Flags & TVHT_ONITEMLABEL) && (FStyle & TVS_EDITLABELS) &&
        FCaret == press.Item) {
        FEditPending = press.Item;
        SetTimer(FHandle, kEditTimer, GetDoubleClickTime(), nullptr);
    }
    return true;
}

void TTreeView::OnMouseMove(WPARAM keys, POINT pt) {
    if (FPress.Active) {
        int dx = std::abs(pt.X - FPress.Point.X);
        int dy = std::abs(pt.Y - FPress.Point.Y);
        if (dx > GetSystemMetrics(SM_CXDRAG) || dy > GetSystemMetrics(SM_CYDRAG)) {
            TPress press = FPress;
            CancelPress();
            if (press.Item && Live(press.Item) && !(FStyle & TVS_DISABLEDRAGDROP))
                NotifyTree(press.Right ? TVN_BEGINRDRAG : TVN_BEGINDRAG, 0, nullptr, press.Item,
                           press.Point);
        }
        return;
    }
    UINT flags = 0;
    HTREEITEM item = HitTest(pt, flags);
    HTREEITEM onLabel = item && (flags & TVHT_ONITEM) ? item : nullptr;
    if ((FStyle & TVS_TRACKSELECT) && onLabel != FHot) {
        HTREEITEM old = FHot;
        FHot = onLabel;
        InvalidateItem(old);
        InvalidateItem(onLabel);
    }
    UpdateToolTip(item && (flags & TVHT_ONITEMLABEL) ? item : nullptr);
}

void TTreeView::OnTimer(UINT_PTR id) {
    if (id != kEditTimer)
        return;
    KillTimer(FHandle, kEditTimer);
    HTREEITEM item = FEditPending;
    FEditPending = nullptr;
    if (item && Live(item) && item == FCaret)
        EditLabel(item);
}

void TTreeView::OnFocus(bool gained) {
    FFocused = gained;
    if (!gained)
        CancelPress();
    NMHDR nm;
    Notify(gained ? NM_SETFOCUS : NM_KILLFOCUS, &nm);
    InvalidateAll();
    if (gained && FCaret != nullptr)
        AccEvent(EVENT_OBJECT_FOCUS, FCaret);
}
