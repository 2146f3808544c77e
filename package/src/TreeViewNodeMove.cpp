// Moving a node with its subtree, copying one node onto another, comparing nodes, and sorting
// a node's children, always keeping the child lists and the native items in step.

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/TreeViewNode.h>
#include <mkTreeView/TreeViewNodes.h>

#include "CustomTreeViewDoor.h"
#include "NodeWatch.h"
#include "NodeWatchers.h"
#include "TreeViewNodeDoor.h"
#include "TreeViewNodesDoor.h"

#include <base/ScopeExit.h>
#include <base/SysUtils.h>
#include <comctl/TreeView.h>

#include <algorithm>
#include <typeinfo>
#include <vector>

// ---- Copying and comparing ----

void TmkTreeViewNode::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TmkTreeViewNode*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // The setters that fire events or re-sort may run handlers that delete either node; the
    // copy stops as soon as one of them is gone.
    TmkNodeWatch watch(FOwner);
    const auto bothAlive = [&] { return watch.Alive(this) && watch.Alive(source); };
    SetText(source->FText);
    if (!bothAlive())
        return;
    SetVarType(source->GetVarType());
    SetVarName(source->GetVarName());
    SetVarValue(source->GetVarValue());
    SetData(source->FData);
    if (!bothAlive())
        return;
    SetImageIndex(source->GetImageIndex());
    SetSelectedIndex(source->GetSelectedIndex());
    SetStateIndex(source->FStateIndex);
    SetCheckType(source->FCheckType);
    SetCheckState(source->FCheckState);
    if (!bothAlive())
        return;
    SetEnabled(source->FEnabled);
    SetOverlayIndex(source->GetOverlayIndex());
    SetExpanded(source->GetExpanded());
    if (!bothAlive())
        return;
    SetMultiHeight(source->GetMultiHeight());
    SetChildren(source->GetChildren());
    FParentColor = source->FParentColor;
    if (!FParentColor)
        TmkTreeViewNodeDoor::SetStoredColor(*this, TmkTreeViewNodeDoor::StoredColor(*source));
    TmkTreeViewNodeDoor::AssignFont(*this, source);
}

void TmkTreeViewNodeDoor::AssignFont(TmkTreeViewNode& Self, const TmkTreeViewNode* Source) {
    Self.FParentFont = Source->FParentFont;
    if (Self.FParentFont) {
        TmkTreeViewNodeDoor::SetOwnFont(Self, nullptr);
    } else {
        if (TmkTreeViewNodeDoor::OwnFont(Self) == nullptr)
            TmkTreeViewNodeDoor::NewFont(Self, false);
        // The copy must not count as the user changing the font, which would repaint per field.
        TFont* font = TmkTreeViewNodeDoor::OwnFont(Self);
        font->OnChange = nullptr;
        if (Source != &Self && TmkTreeViewNodeDoor::OwnFont(*Source) != nullptr)
            font->Assign(TmkTreeViewNodeDoor::OwnFont(*Source));
        font->OnChange = [node = &Self](TObject* Sender) {
            TmkTreeViewNodeDoor::FontChanged(*node, Sender);
        };
    }
}

bool TmkTreeViewNode::IsEqual(const TmkTreeViewNode* Node) const {
    return Node != nullptr && FText == Node->FText && FData == Node->FData;
}

// ---- Moving ----

namespace {

// The new parent and insertion mode of a move, by attach mode.
void MoveTarget(TmkTreeViewNode* Destination, TNodeAttachMode Mode, TmkTreeViewNode*& NewParent,
                TAddMode& AddMode) {
    NewParent = nullptr;
    AddMode = taAdd;
    switch (Mode) {
    case naAdd:
    case naAddFirst:
        NewParent = Destination != nullptr ? Destination->GetParent() : nullptr;
        AddMode = Mode == naAdd ? taAdd : taAddFirst;
        break;
    case naAddChild:
    case naAddChildFirst:
        NewParent = Destination;
        AddMode = Mode == naAddChild ? taAdd : taAddFirst;
        break;
    case naInsert:
        NewParent = Destination != nullptr ? Destination->GetParent() : nullptr;
        AddMode = Destination != nullptr ? taInsert : taAdd;
        break;
    }
}

} // namespace

// The caret wanders while the node's old item goes (the native control gives it to a neighbour)
// and comes back at the end, the selection staying as it was (KeepSelectionWhile), so that only
// the moved node's own items change.
void TmkTreeViewNode::MoveTo(TmkTreeViewNode* Destination, TNodeAttachMode Mode) {
    if (Destination != nullptr && Destination->GetmkTreeView() != GetmkTreeView())
        return;
    TmkTreeViewNodesDoor::CheckNotSorting(*FOwner);
    TCustommkTreeView* tree = GetmkTreeView();
    TTVChangingEvent savedChanging = tree->OnChanging;
    TTVChangedEvent savedChange = tree->OnChange;
    TmkTreeViewNode* caret = tree->GetSelection();
    tree->OnChanging = nullptr;
    tree->OnChange = nullptr;
    // The handlers come back whatever happens in between.
    const TScopeExit handlers([&] {
        tree->OnChanging = std::move(savedChanging);
        tree->OnChange = std::move(savedChange);
    });
    // The restoring below must not reach the collection through this node, which a handler
    // may have deleted by then.
    TmkTreeViewNodes* const owner = FOwner;
    TmkNodeWatch watch(owner);
    TCustommkTreeViewDoor::KeepSelectionWhile(*tree, [&] {
        const TScopeExit back([&] {
            if (caret == nullptr || watch.Alive(caret))
                tree->SetSelection(caret);
        });
        if (Destination == nullptr || (Destination != this && !Destination->HasAsParent(this)))
            TmkTreeViewNodeDoor::MoveInPlace(*this, Destination, Mode, watch);
    });
}

void TmkTreeViewNodeDoor::MoveInPlace(TmkTreeViewNode& Self, TmkTreeViewNode* Destination,
                                      TNodeAttachMode Mode, const TmkNodeWatch& Watch) {
    TmkTreeViewNodes* const owner = Self.FOwner;
    TmkTreeViewNode* newParent = nullptr;
    TAddMode addMode = taAdd;
    MoveTarget(Destination, Mode, newParent, addMode);
    TmkTreeViewNode* parentNode = newParent != nullptr ? newParent : owner->GetRoot();
    if (const Integer index = Self.GetIndex(); index >= 0)
        Self.FParent->FChildren->Delete(index);
    if (Self.FParent->GetCount() == 0)
        Self.FParent->SetChildren(false);
    {
        // The automatic re-sort waits until the node is in its new parent's list; re-sorting a
        // list that does not hold it yet would leave it out of place.
        ++TmkTreeViewNodesDoor::MoveDepth(*owner);
        const TScopeExit moved([owner] { --TmkTreeViewNodesDoor::MoveDepth(*owner); });
        if (!TmkTreeViewNodeDoor::RelinkMove(Self, newParent, Destination, parentNode->FItemId,
                                             addMode))
            Self.InternalMove(newParent, Destination, parentNode->FItemId, addMode);
    }
    // A handler may have deleted this node (and with its new parent, natively, this node too)
    // meanwhile. When it deleted the destination, the node goes where its new item is.
    if (!Watch.Alive(&Self))
        return;
    TmkTreeNodeList& siblings = TmkTreeViewNodeDoor::Children(*parentNode);
    if (addMode == taInsert && !Watch.Alive(Destination)) {
        const HTREEITEM before =
            TreeView_GetNextItem(Self.GetHandle(), Self.FItemId, TVGN_PREVIOUS);
        TmkTreeViewNode* previous = owner->GetNode(before);
        siblings.Insert(previous != nullptr ? previous->GetIndex() + 1 : 0, &Self);
    } else {
        switch (addMode) {
        case taAddFirst:
            siblings.Insert(0, &Self);
            break;
        case taAdd:
            siblings.Add(&Self);
            break;
        case taInsert:
            siblings.Insert(Destination->GetIndex() + 1, &Self);
            break;
        }
    }
    Self.FOwner->InvalidateItemCache();
    TmkTreeViewNodeDoor::SetCheckImage(Self, mkCheckImage::Unchecked(parentNode->FCheckType));
    parentNode->SetChildren(true);
    TmkTreeViewNodeDoor::ReSortMoved(Self, Watch);
    if (Watch.Alive(parentNode))
        parentNode->SetExpanded(true);
}

// The re-sorts that assigning the moved nodes to themselves asks for, once every node is in
// place: the children of each moved node, then the moved node's new siblings.
void TmkTreeViewNodeDoor::ReSortMoved(TmkTreeViewNode& Self, const TmkNodeWatch& Watch) {
    if (!TCustommkTreeViewDoor::SortsOnAssign(*Self.GetmkTreeView()))
        return;
    std::vector<TmkTreeViewNode*> pending{&Self};
    while (!pending.empty()) {
        TmkTreeViewNode* node = pending.back();
        pending.pop_back();
        if (!Watch.Alive(node) || node->GetCount() == 0)
            continue;
        node->AlphaSort();
        for (TmkTreeViewNode* child : node->GetChildList())
            if (child != nullptr)
                pending.push_back(child);
    }
    if (Watch.Alive(&Self))
        TmkTreeViewNodeDoor::ReSortSiblings(Self);
}

void TmkTreeViewNode::InternalMove(TmkTreeViewNode* ParentNode, TmkTreeViewNode* Node,
                                   HTREEITEM HItem, TAddMode AddMode) {
    TmkNodeWatch watch(FOwner);
    const bool hadChildren = GetChildren();
    const bool wasSelected = GetSelected();
    const bool wasExpanded = GetExpanded();
    if (FParent != nullptr && FParent->GetCount() == 0) {
        TmkTreeViewNode* parent = FParent;
        parent->SetExpanded(false);
        if (!watch.Alive(this))
            return;
        if (watch.Alive(parent))
            parent->SetChildren(false);
    }
    const HWND handle = GetHandle();
    // The old item forgets its node, so that deleting it below does not free this node.
    TVITEMEX oldItem;
    oldItem.mask = TVIF_PARAM;
    oldItem.hItem = FItemId;
    oldItem.lParam = 0;
    TreeView_SetItem(handle, &oldItem);

    // The row height is the node's too, and goes along to the new item.
    const Integer height = GetMultiHeight();
    TVITEMA item;
    TmkTreeViewNodesDoor::CreateItem(*FOwner, this, item);
    const HTREEITEM newItem = TmkTreeViewNodesDoor::AddItem(
        *FOwner, HItem, Node != nullptr ? Node->FItemId : nullptr, item, AddMode);
    if (newItem == nullptr)
        throw EOutOfResources(SInsertError);
    if (height > 1) {
        TVITEMEX integral;
        integral.mask = TVIF_HANDLE | TVIF_INTEGRAL;
        integral.hItem = newItem;
        integral.iIntegral = height;
        TreeView_SetItem(handle, &integral);
    }
    const HTREEITEM oldId = FItemId;
    // Children go first in reverse, each to the front, so that they keep their order.
    const std::vector<TmkTreeViewNode*> children(GetChildList().begin(), GetChildList().end());
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (*child != nullptr && watch.Alive(*child) && (*child)->FParent == this)
            (*child)->InternalMove(this, nullptr, newItem, taAddFirst);
        if (!watch.Alive(this))
            return;
    }
    FItemId = newItem;
    TreeView_DeleteItem(handle, oldId);
    FParent = ParentNode != nullptr ? ParentNode : FOwner->GetRoot();
    Assign(this);
    if (!watch.Alive(this))
        return;
    SetChildren(hadChildren);
    if (wasSelected)
        FOwner->SelectNode(this, stSet);
    if (watch.Alive(this))
        SetExpanded(wasExpanded);
    FOwner->InvalidateItemCache();
}

// Re-creating the items one by one, as InternalMove does, runs per node steps that fire events
// (OnChecking, OnChecked, the expansion events), call virtual methods, recompute check marks and
// restart a delayed change notification. Where none of that can be seen or change anything, the
// same outcome comes from moving the native items in place: every item comes back collapsed and
// unhighlighted as a new one would, and the steps that leave a trace (selection highlight,
// expansion, the node's own font) are done for the nodes that need them, in InternalMove's order
// (each node after its children, the last child first).
bool TmkTreeViewNodeDoor::CanRelink(const TmkTreeViewNode& Self, const TmkTreeViewNode* NewParent,
                                    std::vector<TmkTreeViewNode*>& Traced) {
    if (!TmkNodeWatchers::Of(*Self.GetmkTreeView(), mkWatchedBy::Relink).empty() ||
        NewParent->FCheckType != mktNone)
        return false;
    const HWND handle = Self.GetHandle();
    for (const UINT relation : {TVGN_CARET, TVGN_DROPHILITE}) {
        const TmkTreeViewNode* node =
            Self.FOwner->GetNode(TreeView_GetNextItem(handle, nullptr, relation));
        if (node != nullptr && (node == &Self || node->HasAsParent(&Self)))
            return false;
    }
    // Document order: each node, then its children's subtrees.
    std::vector<TmkTreeViewNode*> pending{const_cast<TmkTreeViewNode*>(&Self)};
    while (!pending.empty()) {
        TmkTreeViewNode* node = pending.back();
        pending.pop_back();
        if (!IsPlainLiveNode(node) || node->FCheckType != mktNone || node->FChildrenGoing)
            return false;
        if (!node->FParentFont || node->FHasExtras || node->FSelectionPos >= 0 || node->FExpanded)
            Traced.push_back(node);
        for (Integer i = node->GetCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChildList()[i]);
    }
    return true;
}

bool TmkTreeViewNodeDoor::RelinkMove(TmkTreeViewNode& Self, TmkTreeViewNode* ParentNode,
                                     TmkTreeViewNode* Node, HTREEITEM HItem, TAddMode AddMode) {
    TmkTreeViewNode* const newParent = ParentNode != nullptr ? ParentNode : Self.FOwner->GetRoot();
    std::vector<TmkTreeViewNode*> traced;
    if (!TmkTreeViewNodeDoor::CanRelink(Self, newParent, traced))
        return false;
    if (Self.FParent != nullptr && Self.FParent->GetCount() == 0) {
        Self.FParent->SetExpanded(false);
        Self.FParent->SetChildren(false);
    }
    TVINSERTSTRUCT move;
    move.hParent = HItem;
    move.hInsertAfter = AddMode == taAddFirst ? TVI_FIRST
                        : AddMode == taAdd    ? TVI_LAST
                                              : (Node != nullptr ? Node->FItemId : nullptr);
    move.itemex.hItem = Self.FItemId;
    if (!TreeView_MoveItem(Self.GetHandle(), &move))
        throw EOutOfResources(SInsertError);
    Self.FParent = newParent;
    for (auto node = traced.rbegin(); node != traced.rend(); ++node) {
        TmkTreeViewNode* const n = *node;
        if (!n->FParentFont || TmkTreeViewNodeDoor::OwnFont(*n) != nullptr)
            TmkTreeViewNodeDoor::AssignFont(*n, n);
        if (n->GetSelected())
            Self.FOwner->SelectNode(n, stSet);
        if (n->FExpanded)
            n->SetExpanded(true);
    }
    Self.FOwner->InvalidateItemCache();
    return true;
}

// ---- Sorting ----

bool TmkTreeViewNode::AlphaSort() {
    return CustomSort(nullptr, 0);
}

bool TmkTreeViewNode::CustomSort(TTVSortProc SortProc, Integer Data) {
    ++TmkTreeViewNodesDoor::SortDepth(*FOwner);
    const TScopeExit sorted([this] { --TmkTreeViewNodesDoor::SortDepth(*FOwner); });
    TVSORTCB sort;
    sort.hParent = FItemId;
    sort.lpfnCompare = SortProc != nullptr ? SortProc : &TCustommkTreeViewDoor::NativeCompare;
    sort.lParam = Data;
    // The built-in comparison of texts, with nobody to ask through OnCompare, is worked out
    // here with each text's key made once; the native control then only puts the items in that
    // order.
    if (SortProc == nullptr && !GetmkTreeView()->OnCompare &&
        TmkTreeViewNodeDoor::RankByText(*this))
        sort.lpfnCompare = &TmkTreeViewNodeDoor::CompareRanks;
    const bool result =
        SendMessage(GetHandle(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)) != 0;
    if (FChildren != nullptr)
        FChildren->Sort(SortProc != nullptr ? SortProc : &TCustommkTreeViewDoor::ModelCompare,
                        Data);
    FOwner->InvalidateItemCache();
    return result;
}

// Gives each native child of this node its rank in the order the native text comparison sorts
// them into: the native control's own stable sort over the children as it holds them, with
// the same answers to the same questions, so the order is the one it would reach by comparing
// texts itself. The rank waits in the node's cache position, which the sort makes stale anyway.
// False when a native child has no node.
bool TmkTreeViewNodeDoor::RankByText(TmkTreeViewNode& Self) {
    const HWND handle = Self.GetHandle();
    std::vector<TmkTreeViewNode*> children;
    children.reserve(static_cast<std::size_t>(Self.GetCount()));
    for (HTREEITEM item =
             TreeView_GetNextItem(handle, Self.FItemId, Self.FItemId ? TVGN_CHILD : TVGN_ROOT);
         item != nullptr; item = TreeView_GetNextItem(handle, item, TVGN_NEXT)) {
        TmkTreeViewNode* node = Self.FOwner->GetNode(item);
        if (node == nullptr)
            return false;
        children.push_back(node);
    }
    std::vector<TAnsiSortKey> keys;
    keys.reserve(children.size());
    for (const TmkTreeViewNode* node : children)
        keys.push_back(AnsiSortKey(node->FText));
    std::vector<std::size_t> order(children.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return CompareAnsiSortKeys(keys[a], keys[b], false) < 0;
    });
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        children[order[rank]]->FCachePos = static_cast<Integer>(rank);
    Self.FOwner->InvalidateItemCache();
    return true;
}

int TmkTreeViewNodeDoor::CompareRanks(LPARAM Node1, LPARAM Node2, LPARAM) {
    const Integer a = reinterpret_cast<const TmkTreeViewNode*>(Node1)->FCachePos;
    const Integer b = reinterpret_cast<const TmkTreeViewNode*>(Node2)->FCachePos;
    return a < b ? -1 : (a > b ? 1 : 0);
}

void TmkTreeViewNodeDoor::ReSortSiblings(TmkTreeViewNode& Self) {
    TmkTreeViewNode* parent = Self.GetParent();
    if (parent != nullptr)
        parent->AlphaSort();
    else
        Self.GetmkTreeView()->AlphaSort();
}
