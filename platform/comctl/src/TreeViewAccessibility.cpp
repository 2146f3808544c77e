// What the tree-view window tells screen readers: its accessible object, and the window events
// for the changes of its items.

#include "TreeViewControl.h"

namespace {

// While redrawing is off (a bulk change of many items) this many changes are reported one by
// one, so that a small change inside an update is heard as it is; beyond it a single event
// for the tree stands for the rest, which a screen reader then reads afresh.
constexpr int kReportedWhileFrozen = 32;

// The states a change of item state bits may have changed. A state image is how a control
// shows its items' marks (and their disabled look), so a new one may mean any of those.
TAccStates AccStatesOf(UINT changedBits) {
    TAccStates states = 0;
    if (changedBits & TVIS_SELECTED)
        states |= STATE_SYSTEM_SELECTED;
    if (changedBits & TVIS_EXPANDED)
        states |= STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED;
    if (changedBits & TVIS_STATEIMAGEMASK)
        states |= STATE_SYSTEM_CHECKABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED |
                  STATE_SYSTEM_UNAVAILABLE;
    return states;
}

} // namespace

LRESULT TTreeView::OnGetObject(LONG object) {
    if (object != OBJID_CLIENT)
        return 0;
    if (!FAccessible)
        FAccessible = std::make_unique<TTreeViewAccessible>(FHandle);
    return reinterpret_cast<LRESULT>(FAccessible.get());
}

bool TTreeView::AccWithinLimit(bool structure) {
    if (!IsWinEventHookInstalled())
        return false;
    if (FRedraw)
        return true;
    if (FAccReported < kReportedWhileFrozen) {
        ++FAccReported;
        return true;
    }
    (structure ? FAccStructureDropped : FAccStatesDropped) = true;
    return false;
}

void TTreeView::AccEvent(DWORD event, HTREEITEM item) {
    const bool structure = event != EVENT_OBJECT_NAMECHANGE && event != EVENT_OBJECT_FOCUS;
    if (!AccWithinLimit(structure))
        return;
    NotifyWinEvent(event, FHandle, OBJID_CLIENT, TTreeViewAccessible::ChildOf(item));
}

void TTreeView::AccStateChange(HTREEITEM item, UINT oldState, UINT newState) {
    const TAccStates changed = AccStatesOf(oldState ^ newState);
    if (changed == 0 || !AccWithinLimit(false))
        return;
    NotifyStateChange(FHandle, TTreeViewAccessible::ChildOf(item), changed);
}

// The caret carries the selection highlight and, while the window has the focus, the focus.
void TTreeView::AccCaretMoved(HTREEITEM oldCaret) {
    if (!IsWinEventHookInstalled())
        return;
    if (oldCaret != nullptr && Live(oldCaret))
        AccStateChange(oldCaret, TVIS_SELECTED, oldCaret->State & TVIS_SELECTED);
    if (FCaret != nullptr) {
        AccStateChange(FCaret, 0, FCaret->State & TVIS_SELECTED);
        if (FFocused)
            AccEvent(EVENT_OBJECT_FOCUS, FCaret);
    }
}

void TTreeView::AccRedrawOn() {
    const bool structure = FAccStructureDropped;
    const bool states = FAccStatesDropped;
    FAccReported = 0;
    FAccStructureDropped = false;
    FAccStatesDropped = false;
    if (!IsWinEventHookInstalled())
        return;
    if (structure)
        NotifyWinEvent(EVENT_OBJECT_REORDER, FHandle, OBJID_CLIENT, CHILDID_SELF);
    if (states)
        NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, FHandle, OBJID_CLIENT, CHILDID_SELF);
    if ((structure || states) && FFocused && FCaret != nullptr)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, FHandle, OBJID_CLIENT,
                       TTreeViewAccessible::ChildOf(FCaret));
}
