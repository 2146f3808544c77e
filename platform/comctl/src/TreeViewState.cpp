// Expansion, the caret, the drop target and the first visible item.

#include "TreeViewControl.h"

// Expands, collapses or toggles an item. The user's actions always ask TVN_ITEMEXPANDING and
// report TVN_ITEMEXPANDED; a program's TVM_EXPAND does so only until the item has been expanded
// once, as the window system's tree view does (TVIS_EXPANDEDONCE).
bool TTreeView::Expand(HTREEITEM item, UINT code, bool byUser) {
    bool expanded = TTreeItemStore::IsExpanded(item);
    UINT action = code & TVE_ACTIONMASK;
    bool reset = (code & TVE_COLLAPSERESET) != 0;
    if (action == TVE_TOGGLE)
        action = expanded ? TVE_COLLAPSE : TVE_EXPAND;
    if (action == TVE_EXPAND) {
        if (expanded || (!item->FirstChild && !HasChildren(item)))
            return false;
    } else if (action == TVE_COLLAPSE) {
        if (!expanded && !(reset && item->FirstChild))
            return false;
    } else {
        return false;
    }
    bool notify = byUser || !(item->State & TVIS_EXPANDEDONCE);
    if (notify && NotifyTree(TVN_ITEMEXPANDING, action, nullptr, item) != 0)
        return false;
    if (!Live(item) || item->Deleting)
        return false;
    if (action == TVE_EXPAND) {
        FItems.SetExpanded(item, true);
        item->State |= TVIS_EXPANDEDONCE;
    } else {
        if (FCaret && FItems.IsAncestor(item, FCaret))
            SelectCaret(item, TVC_UNKNOWN, false, true);
        if (FTop && FItems.IsAncestor(item, FTop))
            FTop = item;
        FItems.SetExpanded(item, false);
        if (reset) {
            while (HTREEITEM child = item->FirstChild) {
                if (child->Deleting)
                    break;
                OnDeleteItem(child);
            }
            item->State &= ~TVIS_EXPANDEDONCE;
        }
    }
    FTopDirty = true;
    InvalidateAll();
    ScheduleScrollBars();
    AccStateChange(item, expanded ? TVIS_EXPANDED : 0, action == TVE_EXPAND ? TVIS_EXPANDED : 0);
    AccEvent(EVENT_OBJECT_REORDER, item);
    if (notify && Live(item))
        NotifyTree(TVN_ITEMEXPANDED, action, nullptr, item);
    if (byUser && action == TVE_EXPAND && Live(item) && TTreeItemStore::IsExpanded(item)) {
        // Show as many of the new children as fit, keeping the item itself on screen.
        ValidateTop();
        std::int64_t row = FItems.RowOf(item);
        std::int64_t last = row + TTreeItemStore::Units(item) - 1;
        std::int64_t top = FItems.RowOf(FTop);
        if (last >= top + PageRows())
            ScrollToRow(std::min(row, last - PageRows() + 1));
    }
    return true;
}

// Expands an item and everything below it, as the numeric keypad's star key does.
void TTreeView::ExpandAll(HTREEITEM root) {
    HTREEITEM item = root;
    while (item) {
        if (!TTreeItemStore::IsExpanded(item))
            Expand(item, TVE_EXPAND, true);
        if (!Live(item))
            return;
        HTREEITEM next = item->FirstChild;
        if (!next) {
            for (HTREEITEM x = item; x && x != root; x = x->Parent) {
                if (x->Next) {
                    next = x->Next;
                    break;
                }
            }
        }
        item = next;
    }
}

// Moves the caret: asks TVN_SELCHANGING (unless forced), moves TVIS_SELECTED from the old caret
// to the new one, shows the new caret and reports TVN_SELCHANGED. TVIS_SELECTED bits that a
// program set on other items stay as they are.
bool TTreeView::SelectCaret(HTREEITEM item, UINT action, bool singleExpand, bool force) {
    if (item == FCaret) {
        if (item)
            EnsureVisible(item);
        return true;
    }
    HTREEITEM old = FCaret;
    if (NotifyTree(TVN_SELCHANGING, action, old, item) != 0 && !force)
        return false;
    if (item && (!Live(item) || item->Deleting))
        return false;
    if (old != FCaret)
        old = FCaret; // the handler moved the caret itself
    if (old) {
        old->State &= ~TVIS_SELECTED;
        InvalidateItem(old);
    }
    FCaret = item;
    if (item) {
        item->State |= TVIS_SELECTED;
        EnsureVisible(item);
        InvalidateItem(item);
    }
    AccCaretMoved(old);
    NotifyTree(TVN_SELCHANGED, action, old && Live(old) ? old : nullptr, item);
    if (singleExpand && (FStyle & TVS_SINGLEEXPAND) && FCaret == item)
        ApplySingleExpand(old && Live(old) ? old : nullptr, item);
    return true;
}

// With the single-expand style, the new caret opens and the old one closes, unless the parent
// answers TVN_SINGLEEXPAND with a skip.
void TTreeView::ApplySingleExpand(HTREEITEM oldItem, HTREEITEM newItem) {
    LRESULT answer = NotifyTree(TVN_SINGLEEXPAND, 0, oldItem, newItem);
    if (!(answer & TVNRET_SKIPOLD) && oldItem && Live(oldItem)) {
        for (HTREEITEM x = oldItem; x && x != FItems.Root(); x = x->Parent) {
            if (x == newItem || FItems.IsAncestor(x, newItem))
                break;
            if (TTreeItemStore::IsExpanded(x))
                Expand(x, TVE_COLLAPSE, true);
        }
    }
    if (!(answer & TVNRET_SKIPNEW) && newItem && Live(newItem))
        Expand(newItem, TVE_EXPAND, true);
}

void TTreeView::SelectDropTarget(HTREEITEM item) {
    if (item == FDropTarget)
        return;
    // Selected items are drawn plain while a drop target shows, so they change too when one
    // appears or goes.
    if (!FDropTarget != !item)
        InvalidateAll();
    if (FDropTarget) {
        FDropTarget->State &= ~TVIS_DROPHILITED;
        InvalidateItem(FDropTarget);
    }
    FDropTarget = item;
    if (item) {
        item->State |= TVIS_DROPHILITED;
        InvalidateItem(item);
    }
}

bool TTreeView::ExpandAncestors(HTREEITEM item) {
    std::vector<HTREEITEM> closed;
    for (HTREEITEM p = item->Parent; p && p != FItems.Root(); p = p->Parent)
        if (!TTreeItemStore::IsExpanded(p))
            closed.push_back(p);
    bool any = false;
    for (auto it = closed.rbegin(); it != closed.rend(); ++it)
        any |= Expand(*it, TVE_EXPAND, false) || TTreeItemStore::IsExpanded(*it);
    if (!closed.empty()) {
        FTopDirty = true;
        InvalidateAll();
        ScheduleScrollBars();
    }
    return any;
}

// Scrolls an item into view, expanding its ancestors. The answer follows the window system's:
// true when it scrolled and expanded nothing.
bool TTreeView::EnsureVisible(HTREEITEM item) {
    bool expanded = ExpandAncestors(item);
    if (!Live(item) || !FItems.IsShown(item))
        return false; // the parent refused to expand an ancestor
    ValidateTop();
    std::int64_t row = FItems.RowOf(item);
    std::int64_t top = TopRow();
    std::int64_t page = PageRows();
    bool scrolled = false;
    if (row < top) {
        ScrollToRow(row);
        scrolled = true;
    } else if (row + item->Integral > top + page) {
        ScrollToRow(std::min(row, row + item->Integral - page));
        scrolled = true;
    }
    return scrolled && !expanded;
}

bool TTreeView::SetFirstVisible(HTREEITEM item) {
    ExpandAncestors(item);
    if (!Live(item) || !FItems.IsShown(item))
        return false;
    ValidateTop();
    ScrollToRow(FItems.RowOf(item));
    return true;
}
