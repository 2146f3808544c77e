// Items and their attributes, and the notifications that carry them to the parent.

#include "TreeViewControl.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// The buffer offered to TVN_GETDISPINFO handlers for an item's text.
constexpr int kMaxCallbackText = 260;

// Truncates to fit and always terminates: with size 4, "hello" becomes "hel" plus the terminator,
// and with size 1 only the terminator is written. A null buffer or a size of zero or less leaves
// the destination untouched, so callers can pass a request's pointer and length on without
// checking them.
void CopyText(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

// ---- Notifications ---------------------------------------------------------------------------

LRESULT TTreeView::Notify(UINT code, NMHDR* header) {
    // Callers pass the header embedded at the start of a larger notification structure, and the
    // handler casts it back to that structure. SendMessage returns only after the handler has run,
    // so callers can keep the structure on their stack and read the handler's answers from it
    // afterwards.
    header->hwndFrom = FHandle;
    header->idFrom = FId;
    header->code = code;
    // Without a window to tell, the result is 0 and the structure keeps what the caller put in it,
    // so AskDispInfo then falls back on the values it filled in beforehand.
    if (!IsWindow(FNotifyTarget))
        return 0;
    return SendMessage(FNotifyTarget, WM_NOTIFY, FId, reinterpret_cast<LPARAM>(header));
}

void TTreeView::FillItem(HTREEITEM item, TVITEMA& out, UINT mask) {
    out.mask = mask;
    out.hItem = item;
    // The null check is needed because NotifyTree is also called with only one of its two items,
    // as DeleteSubtree does.
    if (item) {
        out.state = item->State;
        out.stateMask = 0xFFFF;
        out.lParam = item->Param;
    }
}

LRESULT TTreeView::NotifyTree(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem,
                              POINT drag) {
    NMTREEVIEW nm;
    nm.action = action;
    FillItem(oldItem, nm.itemOld, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    FillItem(newItem, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    nm.ptDrag = drag;
    return Notify(code, &nm.hdr);
}

// Asks the parent for the callback parts of an item. A TVIF_DI_SETITEM answer is stored, so the
// parent is not asked again for those parts.
void TTreeView::AskDispInfo(HTREEITEM item, UINT mask, TVITEMA& answer, char* buffer, int size) {
    // The handler sees the stored values first, so a part it leaves alone comes back unchanged:
    // text as an empty string, an image as whatever the store holds, which may still be the
    // callback marker.
    NMTVDISPINFO nm;
    FillItem(item, nm.item, mask);
    nm.item.pszText = buffer;
    nm.item.cchTextMax = size;
    if (buffer && size > 0)
        buffer[0] = '\0';
    nm.item.iImage = TTreeItemStore::Image(item, false);
    nm.item.iSelectedImage = TTreeItemStore::Image(item, true);
    nm.item.cChildren = TTreeItemStore::Children(item);
    Notify(TVN_GETDISPINFO, &nm.hdr);
    // The answer is copied out before anything is stored, so the caller gets it even when the
    // handler did not ask for it to be kept.
    answer = nm.item;
    // The handler runs arbitrary code and may have deleted this item. Its memory lasts until the
    // outermost message ends, so the flag can still be read, but nothing more is written to an
    // item on its way out.
    if (!(nm.item.mask & TVIF_DI_SETITEM) || item->Deleting)
        return;
    // An answer that is itself the callback marker is not text. Storing it would mean reading
    // characters through a special pointer value, so the item stays a callback item.
    if ((mask & TVIF_TEXT) && nm.item.pszText && nm.item.pszText != LPSTR_TEXTCALLBACK) {
        TTreeItemStore::SetOwnText(item, nm.item.pszText);
        item->TextCallback = false;
    }
    if (mask & TVIF_IMAGE)
        TTreeItemStore::SetImage(item, false, nm.item.iImage);
    if (mask & TVIF_SELECTEDIMAGE)
        TTreeItemStore::SetImage(item, true, nm.item.iSelectedImage);
    if (mask & TVIF_CHILDREN)
        TTreeItemStore::SetChildren(item, nm.item.cChildren);
}

// Own text is returned directly; callback text costs a round trip to the parent. That handler can
// change the tree, so a caller that walks items while calling this depends on what the handler
// does.
std::string TTreeView::ItemText(HTREEITEM item) {
    if (!item->TextCallback)
        return TTreeItemStore::OwnText(item);
    char buffer[kMaxCallbackText];
    TVITEMA answer;
    AskDispInfo(item, TVIF_TEXT, answer, buffer, kMaxCallbackText);
    if (!answer.pszText || answer.pszText == LPSTR_TEXTCALLBACK)
        return {};
    // The handler may have filled the buffer or pointed pszText at its own memory. Either way at
    // most 259 characters are taken, which bounds the read if no terminator turns up.
    return std::string(answer.pszText, strnlen(answer.pszText, kMaxCallbackText - 1));
}

// Only the image asked for is requested, so a handler that stores its answer settles the normal
// and the selected image separately. With no answer the callback marker itself is returned.
int TTreeView::ItemImage(HTREEITEM item, bool selected) {
    const int image = TTreeItemStore::Image(item, selected);
    if (image != I_IMAGECALLBACK)
        return image;
    TVITEMA answer;
    AskDispInfo(item, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE, answer, nullptr, 0);
    return selected ? answer.iSelectedImage : answer.iImage;
}

// Three cases: an automatic count looks at the real child list, a fixed count is taken at its word
// even if no child exists yet, and a callback count asks the parent. In the last case an existing
// child wins over an answer of zero.
bool TTreeView::HasChildren(HTREEITEM item) {
    const int children = TTreeItemStore::Children(item);
    if (children == kChildrenAuto)
        return item->FirstChild != nullptr;
    if (children != I_CHILDRENCALLBACK)
        return children > 0;
    TVITEMA answer;
    AskDispInfo(item, TVIF_CHILDREN, answer, nullptr, 0);
    return answer.cChildren > 0 || item->FirstChild;
}

// ---- Item handles ----------------------------------------------------------------------------

bool TTreeView::IsRealItem(HTREEITEM item) {
    // The TVI_ values are small constants cast to a handle, not addresses of items, so this test
    // has to come before any member access through a handle from a caller.
    return item && item != TVI_ROOT && item != TVI_FIRST && item != TVI_LAST && item != TVI_SORT;
}

// The item behind a handle from a caller, or nullptr for the special handles and for items whose
// deletion has finished. Items being deleted stay queryable until their notification returns.
HTREEITEM TTreeView::Live(HTREEITEM item) const {
    // A missing Parent is how an item that has been taken out of the tree is recognised. Items
    // marked Deleting still pass, which is why the methods that change the tree's structure test
    // that flag themselves.
    if (!IsRealItem(item) || !item->Parent)
        return nullptr;
    return item;
}

// ---- Insertion -------------------------------------------------------------------------------

HTREEITEM TTreeView::InsertPosition(HTREEITEM parent, HTREEITEM after, const TVITEMEX& source) {
    // The result is the sibling to insert behind, and nullptr means the front of the list. An
    // ordinary handle is returned as it is, so the caller must already have checked that it is a
    // child of this parent.
    if (after == TVI_FIRST)
        return nullptr;
    if (after == TVI_LAST || after == nullptr || after == TVI_ROOT)
        return TTreeItemStore::LastChild(parent);
    if (after == TVI_SORT) {
        std::string text =
            (source.mask & TVIF_TEXT) && source.pszText && source.pszText != LPSTR_TEXTCALLBACK
                ? source.pszText
                : std::string();
        HTREEITEM position = nullptr;
        // Stops at the first child that sorts after the new text, so equal names keep their order
        // of arrival: "pear" added to "Apple", "Pear", "Plum" goes behind "Pear". This relies on
        // the children being in order already. A new item with callback text compares as an empty
        // string and lands ahead of any named child.
        for (HTREEITEM c = parent->FirstChild; c; c = c->Next) {
            if (strcasecmp(ItemText(c).c_str(), text.c_str()) > 0)
                break;
            position = c;
        }
        return position;
    }
    return after;
}

LRESULT TTreeView::OnInsertItem(const TVINSERTSTRUCT* insert) {
    if (!insert)
        return 0;
    // A special or null parent handle means the hidden root, while an ordinary handle must name an
    // item still in the tree. An item being deleted takes no new children, since the walk in
    // DeleteSubtree is emptying it.
    HTREEITEM parent = IsRealItem(insert->hParent) ? Live(insert->hParent) : FItems.Root();
    if (!parent || parent->Deleting)
        return 0;
    HTREEITEM after = insert->hInsertAfter;
    // The sibling must be in the same list. Linking behind a child of some other parent would tie
    // two lists together.
    if (IsRealItem(after) && (!Live(after) || after->Parent != parent))
        return 0;
    const TVITEMEX& source = insert->itemex;
    // The position is worked out before the item exists in the list, so a sorted insert compares
    // the new text with the old siblings only.
    HTREEITEM item = FItems.Create(parent, InsertPosition(parent, after, source));
    if (source.mask & TVIF_TEXT)
        SetItemText(item, source.pszText);
    if (source.mask & TVIF_IMAGE)
        TTreeItemStore::SetImage(item, false, source.iImage);
    if (source.mask & TVIF_SELECTEDIMAGE)
        TTreeItemStore::SetImage(item, true, source.iSelectedImage);
    if (source.mask & TVIF_PARAM)
        item->Param = source.lParam;
    if (source.mask & TVIF_CHILDREN)
        TTreeItemStore::SetChildren(item, source.cChildren);
    if (source.mask & TVIF_INTEGRAL)
        FItems.SetIntegral(item, source.iIntegral);
    // A new item has no earlier state to merge with, so the masked bits are simply assigned;
    // SetItemState does the merging for existing items.
    if (source.mask & TVIF_STATE)
        item->State = source.state & source.stateMask;
    if (!FTop)
        FTopDirty = true;
    // The new item is shown only where its parent is, so whether either shows is whether the
    // parent does: one walk up the ancestors rather than two.
    if (parent == FItems.Root() || FItems.IsShown(parent)) {
        InvalidateAll();
        ScheduleScrollBars();
    }
    if ((source.mask & TVIF_MARKPARENT) && parent != FItems.Root()) {
        TTreeItemStore::SetChildren(parent, 1);
        InvalidateItem(parent);
    }
    // Whether the item is shown takes a walk up its ancestors: only for someone listening.
    if (IsWinEventHookInstalled() && FItems.IsShown(item))
        AccEvent(EVENT_OBJECT_CREATE, item);
    return reinterpret_cast<LRESULT>(item);
}

void TTreeView::SetItemText(HTREEITEM item, const char* text) {
    // A width of -1 marks the cached measurement as out of date. It is reset for callback text
    // too, because the parent may answer with something of a different length.
    item->Width = -1;
    if (text == LPSTR_TEXTCALLBACK) {
        item->TextCallback = true;
        TTreeItemStore::SetOwnText(item, nullptr);
        return;
    }
    item->TextCallback = false;
    TTreeItemStore::SetOwnText(item, text);
}

// ---- Deletion --------------------------------------------------------------------------------

// Clears every reference the control keeps to an item that is going away.
void TTreeView::ForgetItem(HTREEITEM item) {
    if (FCaret == item)
        FCaret = nullptr;
    if (FDropTarget == item)
        FDropTarget = nullptr;
    if (FHot == item)
        FHot = nullptr;
    if (FInsertMark == item)
        FInsertMark = nullptr;
    // The first visible row cannot just be dropped: the dirty flag makes a later ValidateTop
    // settle on another one.
    if (FTop == item) {
        FTop = nullptr;
        FTopDirty = true;
    }
    // The whole press record is reset, not only its item, since the rest of it describes a press
    // on that item.
    if (FPress.Item == item)
        FPress = {};
    if (FEditPending == item)
        FEditPending = nullptr;
    if (FTipItem == item)
        FTipItem = nullptr;
}

// Deletes an item and its subtree, children before their parent, with one TVN_DELETEITEM each
// unless the caller asked for none.
// Every item on the way is marked, so that a handler that deletes again (the same item, one of
// the marked ancestors, or something unrelated) neither deletes an item twice nor frees memory
// that this walk still uses: freed items wait in the graveyard until the outermost message ends.
void TTreeView::DeleteSubtree(HTREEITEM root, bool notify) {
    // Goes down to the first unmarked child, deletes an item once it has none left, then steps
    // back to its parent. For A with children B and C the order is B, C, A. No recursion is used,
    // so a deep tree does not use up the stack.
    root->Deleting = true;
    HTREEITEM x = root;
    for (;;) {
        HTREEITEM child = x->FirstChild;
        // A marked child is already in the hands of a walk further up the call stack, which will
        // unlink it itself, so this walk passes over it.
        while (child && child->Deleting)
            child = child->Next;
        if (child) {
            child->Deleting = true;
            x = child;
            continue;
        }
        // Read before the item is unlinked, because the way back up is needed after the item has
        // left the tree.
        HTREEITEM parent = x->Parent;
        ForgetItem(x);
        if (notify) {
            NotifyTree(TVN_DELETEITEM, 0, x, nullptr);
            // During the notification the item still counts as live, so the handler can make it
            // the caret, the drop target or the insert mark again. The second call clears whatever
            // was set in that time.
            ForgetItem(x);
        }
        if (FEditItem == x)
            FEditItem = nullptr;
        FItems.Unlink(x);
        FItems.Retire(x);
        // The item is queued rather than freed here, because callers further up the stack may
        // still hold its handle.
        FGraveyard.push_back(x);
        if (x == root || !parent)
            break;
        x = parent;
    }
}

LRESULT TTreeView::OnDeleteItem(HTREEITEM item, bool notify) {
    bool all = !item || item == TVI_ROOT;
    HTREEITEM target = all ? FItems.Root() : Live(item);
    if (!target || target->Deleting)
        return FALSE;
    // The edit ends first, while the edited item is still intact, because ending it reports to the
    // parent.
    if (FEditItem && (FEditItem == target || FItems.IsAncestor(target, FEditItem)))
        EndEditLabel(true);
    // The caret moves away before anything is deleted. The next sibling is preferred, then the
    // previous one, then the parent, but never the hidden root. Deleting B from A, B, C selects C;
    // deleting C selects B.
    if (FCaret && (FCaret == target || FItems.IsAncestor(target, FCaret))) {
        HTREEITEM replacement = nullptr;
        if (!all) {
            replacement = target->Next ? target->Next : TTreeItemStore::Prev(target);
            if (!replacement && target->Parent != FItems.Root())
                replacement = target->Parent;
        }
        SelectCaret(replacement, TVC_UNKNOWN, false, true);
        // If the caret is still inside the doomed subtree after the attempt to move it, it is
        // dropped here, so no reference to a deleted item remains.
        if (FCaret && FCaret != replacement &&
            (FCaret == target || FItems.IsAncestor(target, FCaret)))
            FCaret = nullptr;
    }
    if (FTop && (FTop == target || FItems.IsAncestor(target, FTop))) {
        FTop = nullptr;
        FTopDirty = true;
    }
    // Visibility and parent are recorded now because neither can be asked of the target once it
    // has been unlinked.
    bool shown = all || FItems.IsShown(target);
    HTREEITEM parent = all ? nullptr : target->Parent;
    // Screen readers hear of an item while it still exists; the items below it go with it.
    if (!all && shown)
        AccEvent(EVENT_OBJECT_DESTROY, target);
    // Clear comes last in the condition because it does the work: it must run only when the other
    // tests have passed. If it returns false, the branch below deletes the items one by one.
    if (all && !notify && FDepth == 1 && FGraveyard.empty() && FItems.Clear()) {
        // Nobody is told and, outside any other message of this window, nobody holds an item:
        // every item went at once, and what this window remembered of any goes with them.
        for (HTREEITEM held :
             {FCaret, FDropTarget, FHot, FInsertMark, FTop, FPress.Item, FEditPending, FTipItem})
            if (held != nullptr)
                ForgetItem(held);
        FEditItem = nullptr;
    } else if (all) {
        while (HTREEITEM child = FItems.Root()->FirstChild) {
            // A first child that is already marked belongs to a deletion in progress further up
            // the stack. Starting on it again would process the same item twice.
            if (child->Deleting)
                break;
            DeleteSubtree(child, notify);
        }
        // Without notifications the items go as if each top-level item were deleted in turn.
        if (notify) {
            FMaxWidth = 0;
            FHorzPos = 0;
        }
    } else {
        DeleteSubtree(target, notify);
    }
    // A parent that has lost its last child is collapsed, so children added later do not appear
    // already unfolded. The parent may itself have been deleted by a handler, but its memory is
    // still there until the outermost message ends.
    if (parent && parent != FItems.Root() && !parent->FirstChild)
        FItems.SetExpanded(parent, false);
    FTopDirty = true;
    if (shown || (parent && FItems.IsShown(parent))) {
        InvalidateAll();
        ScheduleScrollBars();
    }
    if (all)
        AccEvent(EVENT_OBJECT_REORDER, nullptr);
    return TRUE;
}

// ---- Moving ----------------------------------------------------------------------------------

bool TTreeView::InSubtree(HTREEITEM root, HTREEITEM item) const {
    return item != nullptr && (item == root || FItems.IsAncestor(root, item));
}

// The items stay what they are; only the references to rows that the control keeps for the
// pointer, the insert mark and scrolling let go of the moved items, as they would of deleted ones.
// The caret stays on its item and keeps its highlight.
LRESULT TTreeView::OnMoveItem(const TVINSERTSTRUCT* move) {
    if (!move)
        return FALSE;
    // Kept as a lambda because it runs twice, before and after the edit is ended. Refusing a
    // parent inside the moved subtree prevents a cycle. TVI_SORT is refused as well, so
    // InsertPosition below never asks the parent for text and no handler can run between the check
    // and the move.
    const auto valid = [this, move] {
        HTREEITEM item = Live(move->itemex.hItem);
        HTREEITEM parent = IsRealItem(move->hParent) ? Live(move->hParent) : FItems.Root();
        HTREEITEM after = move->hInsertAfter;
        if (!item || item->Deleting || !parent || parent->Deleting || after == TVI_SORT ||
            after == item || InSubtree(item, parent))
            return false;
        return !IsRealItem(after) || (Live(after) && after->Parent == parent);
    };
    if (!valid())
        return FALSE;
    HTREEITEM item = move->itemex.hItem;
    // Ending the edit tells the parent, whose handler may change the tree.
    if (InSubtree(item, FEditItem)) {
        EndEditLabel(true);
        if (!valid())
            return FALSE;
    }
    HTREEITEM parent = IsRealItem(move->hParent) ? move->hParent : FItems.Root();
    // Looping over the addresses lets one test clear each field, and it covers the whole moved
    // subtree rather than the moved item alone.
    for (HTREEITEM* reference : {&FDropTarget, &FHot, &FInsertMark, &FEditPending, &FTipItem})
        if (InSubtree(item, *reference))
            *reference = nullptr;
    if (InSubtree(item, FPress.Item))
        FPress = {};
    if (InSubtree(item, FTop))
        FTop = nullptr;
    const bool shown = FItems.IsShown(item);
    HTREEITEM oldParent = item->Parent;
    // The highlight and focus bits are saved before the move and put back after it, so the caret
    // looks the same wherever it lands. Zero means the caret lies outside the moved subtree, or
    // has neither bit set, and there is nothing to restore.
    const UINT caretState =
        InSubtree(item, FCaret) ? FCaret->State & (TVIS_SELECTED | TVIS_FOCUSED) : 0;
    // The insertion point is found while the item still stands in its list: after itself means
    // after its predecessor once it is out.
    HTREEITEM after = InsertPosition(parent, move->hInsertAfter, move->itemex);
    // Moving C to the end of A, B, C makes InsertPosition return C itself. Its predecessor B is
    // used instead, and C ends up where it was.
    if (after == item)
        after = TTreeItemStore::Prev(item);
    FItems.Move(item, parent, after, TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK);
    if (caretState != 0)
        FCaret->State |= caretState;
    if (oldParent != FItems.Root() && !oldParent->FirstChild)
        FItems.SetExpanded(oldParent, false);
    FTopDirty = true;
    // A repaint is needed if the item was visible before, is visible now, or left a visible
    // parent, whose expand button may have to change.
    if (shown || FItems.IsShown(item) ||
        (oldParent != FItems.Root() && FItems.IsShown(oldParent))) {
        InvalidateAll();
        ScheduleScrollBars();
        AccEvent(EVENT_OBJECT_REORDER, nullptr);
    }
    return TRUE;
}

// ---- Item attributes -------------------------------------------------------------------------

LRESULT TTreeView::OnGetItem(TVITEMEX* request) {
    if (!request)
        return FALSE;
    HTREEITEM item = Live(request->hItem);
    if (!item)
        return FALSE;
    UINT mask = request->mask;
    if (mask & TVIF_TEXT) {
        if (item->TextCallback) {
            TVITEMA answer;
            // The handler writes straight into the caller's buffer, so the limit is the caller's
            // own size rather than the 260 characters ItemText works with.
            AskDispInfo(item, TVIF_TEXT, answer, request->pszText, request->cchTextMax);
            // The copy is needed only if the handler swapped in a pointer of its own. A null
            // pointer gives the caller an empty string.
            if (answer.pszText != request->pszText && answer.pszText != LPSTR_TEXTCALLBACK)
                CopyText(answer.pszText ? answer.pszText : "", request->pszText,
                         request->cchTextMax);
        } else {
            CopyText(TTreeItemStore::OwnText(item), request->pszText, request->cchTextMax);
        }
    }
    if (mask & TVIF_IMAGE)
        request->iImage = ItemImage(item, false);
    if (mask & TVIF_SELECTEDIMAGE)
        request->iSelectedImage = ItemImage(item, true);
    if (mask & TVIF_STATE)
        request->state = item->State;
    if (mask & TVIF_CHILDREN) {
        // Automatic and callback counts are turned into 0 or 1, so the caller never sees the
        // internal marker. A fixed count is returned exactly as it was set.
        const int children = TTreeItemStore::Children(item);
        if (children == kChildrenAuto)
            request->cChildren = item->FirstChild ? 1 : 0;
        else if (children == I_CHILDRENCALLBACK)
            request->cChildren = HasChildren(item) ? 1 : 0;
        else
            request->cChildren = children;
    }
    if (mask & TVIF_PARAM)
        request->lParam = item->Param;
    if (mask & TVIF_INTEGRAL)
        request->iIntegral = item->Integral;
    return TRUE;
}

LRESULT TTreeView::OnSetItem(const TVITEMEX* request) {
    if (!request)
        return FALSE;
    HTREEITEM item = Live(request->hItem);
    if (!item)
        return FALSE;
    UINT mask = request->mask;
    // Only a new integral height or a change of expansion moves other rows and needs the full
    // layout pass. Anything else repaints this item alone.
    bool relayout = false;
    if (mask & TVIF_TEXT) {
        SetItemText(item, request->pszText);
        AccEvent(EVENT_OBJECT_NAMECHANGE, item);
    }
    if (mask & TVIF_IMAGE)
        TTreeItemStore::SetImage(item, false, request->iImage);
    if (mask & TVIF_SELECTEDIMAGE)
        TTreeItemStore::SetImage(item, true, request->iSelectedImage);
    if (mask & TVIF_CHILDREN)
        TTreeItemStore::SetChildren(item, request->cChildren);
    if (mask & TVIF_PARAM)
        item->Param = request->lParam;
    if ((mask & TVIF_INTEGRAL) && request->iIntegral != item->Integral) {
        FItems.SetIntegral(item, request->iIntegral);
        relayout = true;
    }
    if (mask & TVIF_STATE) {
        // The old expansion is read before SetItemState runs, since the comparison afterwards has
        // nothing else to go by.
        bool wasExpanded = TTreeItemStore::IsExpanded(item);
        SetItemState(item, request->state, request->stateMask);
        relayout |= wasExpanded != TTreeItemStore::IsExpanded(item);
    }
    if (relayout) {
        FTopDirty = true;
        InvalidateAll();
        ScheduleScrollBars();
    } else {
        InvalidateItem(item);
    }
    return TRUE;
}

void TTreeView::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    // Bits outside the mask survive. With state 0x22, new bits 0x10 and mask 0x12, the result is
    // 0x20 | 0x10 = 0x30: still expanded, no longer selected, now bold.
    UINT next = (item->State & ~mask) | (state & mask);
    // Expansion goes through the store instead of being left to the plain assignment below, so the
    // store learns of the change. A bold change resets the width because bold text measures
    // differently.
    FItems.SetExpanded(item, (next & TVIS_EXPANDED) != 0);
    if ((next ^ item->State) & TVIS_BOLD)
        item->Width = -1;
    const UINT before = item->State;
    item->State = next;
    AccStateChange(item, before, next);
}

// Highlight bits change no row and no width, so every item takes them in one walk.
LRESULT TTreeView::OnSetStateOfAll(UINT state, UINT mask) {
    if ((mask & ~(TVIS_SELECTED | TVIS_CUT)) != 0)
        return FALSE;
    for (HTREEITEM item = FItems.Root()->FirstChild; item != nullptr;
         item = TTreeItemStore::NextInOrder(item))
        item->State = (item->State & ~mask) | (state & mask);
    InvalidateAll();
    // One event covers the whole change, where an event per item would flood listeners in a large
    // tree.
    if (IsWinEventHookInstalled())
        NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, FHandle, OBJID_CLIENT, CHILDID_SELF);
    return TRUE;
}

// ---- Relations -------------------------------------------------------------------------------

LRESULT TTreeView::OnGetNextItem(UINT relation, HTREEITEM handle) {
    // An unusable handle becomes nullptr here, so each relation below either tests item or does
    // not need it.
    HTREEITEM item = Live(handle);
    HTREEITEM result = nullptr;
    switch (relation & 0xFF) {
    case TVGN_ROOT:
        result = FItems.Root()->FirstChild;
        break;
    case TVGN_NEXT:
        result = item ? item->Next : nullptr;
        break;
    case TVGN_PREVIOUS:
        result = item ? TTreeItemStore::Prev(item) : nullptr;
        break;
    case TVGN_PARENT:
        // Top-level items report no parent: the hidden root is never handed out.
        result = item && item->Parent != FItems.Root() ? item->Parent : nullptr;
        break;
    case TVGN_CHILD:
        // A null or special handle asks for the first top-level item. An ordinary handle that is
        // no longer live gets nothing, rather than being mistaken for the root.
        result =
            item ? item->FirstChild : (IsRealItem(handle) ? nullptr : FItems.Root()->FirstChild);
        break;
    case TVGN_FIRSTVISIBLE:
        // FTop may be out of date after an insertion, deletion or sort, so it is brought up to
        // date before being returned.
        ValidateTop();
        result = FTop;
        break;
    case TVGN_NEXTVISIBLE:
        result = item && FItems.IsShown(item) ? FItems.NextShown(item) : nullptr;
        break;
    case TVGN_PREVIOUSVISIBLE:
        result = item && FItems.IsShown(item) ? FItems.PrevShown(item) : nullptr;
        break;
    case TVGN_DROPHILITE:
        result = FDropTarget;
        break;
    case TVGN_CARET:
        result = FCaret;
        break;
    case TVGN_LASTVISIBLE:
        result = FItems.LastShown();
        break;
    default:
        break;
    }
    return reinterpret_cast<LRESULT>(result);
}

// ---- Sorting ---------------------------------------------------------------------------------

LRESULT TTreeView::OnSortChildren(HTREEITEM handle, bool recurse, const TVSORTCB* sort) {
    HTREEITEM parent = IsRealItem(handle) ? Live(handle) : FItems.Root();
    if (!parent)
        return FALSE;
    std::vector<HTREEITEM> children;
    children.reserve(parent->ChildCount);
    for (HTREEITEM c = parent->FirstChild; c; c = c->Next)
        children.push_back(c);
    // The comparison function sees only the two lParam values and the caller's own parameter. Both
    // sorts are stable, so children that compare equal keep their present order.
    if (sort && sort->lpfnCompare) {
        std::stable_sort(children.begin(), children.end(), [sort](HTREEITEM a, HTREEITEM b) {
            return sort->lpfnCompare(a->Param, b->Param, sort->lParam) < 0;
        });
    } else {
        // Each text is fetched once, before sorting. Calling ItemText inside the comparison would
        // ask the parent again and again for callback items, and answers that changed midway would
        // break the consistent ordering the sort requires.
        std::vector<std::pair<std::string, HTREEITEM>> keyed;
        keyed.reserve(children.size());
        for (HTREEITEM c : children)
            keyed.emplace_back(ItemText(c), c);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return strcasecmp(a.first.c_str(), b.first.c_str()) < 0;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            children[i] = keyed[i].second;
    }
    FItems.Relink(parent, children);
    if (recurse) {
        for (HTREEITEM c : children) {
            if (!c->FirstChild)
                continue;
            // The comparison function and its parameter are passed down with the child as the new
            // parent. With no sort structure, nullptr is passed and the lower levels are sorted by
            // text too.
            TVSORTCB nested{c, sort ? sort->lpfnCompare : nullptr, sort ? sort->lParam : 0};
            OnSortChildren(c, true, sort ? &nested : nullptr);
        }
    }
    FTopDirty = true;
    if (parent == FItems.Root() || FItems.IsShown(parent)) {
        InvalidateAll();
        AccEvent(EVENT_OBJECT_REORDER, parent == FItems.Root() ? nullptr : parent);
    }
    return TRUE;
}

// ---- Small settings --------------------------------------------------------------------------

LRESULT TTreeView::OnGetItemRect(bool textOnly, RECT* rect) {
    if (!rect)
        return FALSE;
    HTREEITEM handle = nullptr;
    // On input the first bytes of the rectangle hold the item handle. It must be copied out before
    // ItemRect writes the result over it, and memcpy does so without reading the RECT through an
    // unrelated pointer type.
    std::memcpy(&handle, rect, sizeof(handle));
    HTREEITEM item = Live(handle);
    if (!item)
        return FALSE;
    return ItemRect(item, textOnly, *rect) ? TRUE : FALSE;
}

LRESULT TTreeView::OnSetImageList(WPARAM kind, HIMAGELIST list) {
    HIMAGELIST old = nullptr;
    if (kind == TVSIL_NORMAL) {
        // The previous list is returned, not destroyed, so it stays with the caller. Any other
        // kind changes nothing and returns 0.
        old = FImages;
        FImages = list;
    } else if (kind == TVSIL_STATE) {
        old = FStateImages;
        FStateImages = list;
    } else {
        return 0;
    }
    // Metrics are recalculated before the repaint and the scroll bars, both of which should work
    // with the new images.
    UpdateMetrics();
    InvalidateAll();
    ScheduleScrollBars();
    return reinterpret_cast<LRESULT>(old);
}

LRESULT TTreeView::OnSetItemHeight(int height) {
    int old = FItemHeight;
    if (height == -1) {
        FCustomItemHeight = false;
        FItemHeight = FDefaultItemHeight;
    } else {
        // Without TVS_NONEVENHEIGHT odd heights are rounded down to even: 17 becomes 16. A height
        // of 1 is left alone, as rounding would make it 0, and 0 or negative values other than -1
        // become 1.
        height = std::max(height, 1);
        if (!(FStyle & TVS_NONEVENHEIGHT) && (height & 1) && height > 1)
            --height;
        FCustomItemHeight = true;
        FItemHeight = height;
    }
    FTopDirty = true;
    InvalidateAll();
    ScheduleScrollBars();
    return old;
}

LRESULT TTreeView::OnSetIndent(int indent) {
    constexpr int kMinIndent = 5;
    FIndent = std::max(indent, kMinIndent);
    InvalidateAll();
    ScheduleScrollBars();
    return 0;
}

LRESULT TTreeView::OnSetInsertMark(bool after, HTREEITEM handle) {
    HTREEITEM item = Live(handle);
    // A null handle removes the mark. A handle that names no live item is refused and leaves the
    // present mark in place.
    if (handle && !item)
        return FALSE;
    FInsertMark = item;
    FInsertMarkAfter = after;
    InvalidateAll();
    return TRUE;
}

LRESULT TTreeView::OnGetISearchString(char* buffer) {
    if (!SearchActive()) {
        if (buffer)
            buffer[0] = '\0';
        return 0;
    }
    // A null buffer is allowed and yields just the length, which leaves out the terminator; the
    // buffer must therefore have room for one character more than the value returned.
    if (buffer) {
        std::memcpy(buffer, FSearch.data(), FSearch.size());
        buffer[FSearch.size()] = '\0';
    }
    return static_cast<LRESULT>(FSearch.size());
}
