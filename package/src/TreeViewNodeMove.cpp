// Moving a node with its subtree, copying one node onto another, comparing nodes, and sorting
// a node's children, always keeping the child lists and the native items in step.

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/TreeViewNode.h>
#include <mkTreeView/TreeViewNodes.h>

#include <comctl/TreeView.h>

// ---- Copying and comparing ----

void TmkTreeViewNode::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TmkTreeViewNode*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    SetText(source->FText);
    FVarType = source->FVarType;
    FVarName = source->FVarName;
    FVarValue = source->FVarValue;
    SetData(source->FData);
    SetImageIndex(source->FImageIndex);
    SetSelectedIndex(source->FSelectedIndex);
    SetStateIndex(source->FStateIndex);
    SetCheckType(source->FCheckType);
    SetCheckState(source->FCheckState);
    SetEnabled(source->FEnabled);
    SetOverlayIndex(source->FOverlayIndex);
    SetExpanded(source->GetExpanded());
    SetMultiHeight(source->GetMultiHeight());
    SetChildren(source->GetChildren());
    FParentColor = source->FParentColor;
    if (!FParentColor)
        FColor = source->FColor;
    FParentFont = source->FParentFont;
    if (FParentFont) {
        FFont.reset();
    } else {
        if (FFont == nullptr)
            NewFont(false);
        // The copy must not count as the user changing the font, which would repaint per field.
        FFont->OnChange = nullptr;
        if (source != this && source->FFont != nullptr)
            FFont->Assign(source->FFont.get());
        FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
    }
}

bool TmkTreeViewNode::IsEqual(const TmkTreeViewNode* Node) const {
    return Node != nullptr && FText == Node->FText && FData == Node->FData;
}

// ---- Moving ----

void TmkTreeViewNode::MoveTo(TmkTreeViewNode* Destination, TNodeAttachMode Mode) {
    if (Destination != nullptr && Destination->GetmkTreeView() != GetmkTreeView())
        return;
    TCustommkTreeView* tree = GetmkTreeView();
    TTVChangingEvent savedChanging = tree->OnChanging;
    TTVChangedEvent savedChange = tree->OnChange;
    TmkTreeViewNode* caret = tree->GetSelection();
    tree->OnChanging = nullptr;
    tree->OnChange = nullptr;
    // The caret and the handlers come back whatever happens in between.
    auto restore = [&] {
        tree->SetSelection(caret);
        tree->OnChanging = std::move(savedChanging);
        tree->OnChange = std::move(savedChange);
    };
    try {
        if (Destination == nullptr || (Destination != this && !Destination->HasAsParent(this))) {
            TmkTreeViewNode* newParent = nullptr;
            TAddMode addMode = taAdd;
            switch (Mode) {
            case naAdd:
            case naAddFirst:
                newParent = Destination != nullptr ? Destination->GetParent() : nullptr;
                addMode = Mode == naAdd ? taAdd : taAddFirst;
                break;
            case naAddChild:
            case naAddChildFirst:
                newParent = Destination;
                addMode = Mode == naAddChild ? taAdd : taAddFirst;
                break;
            case naInsert:
                newParent = Destination != nullptr ? Destination->GetParent() : nullptr;
                addMode = Destination != nullptr ? taInsert : taAdd;
                break;
            }
            TmkTreeViewNode* parentNode = newParent != nullptr ? newParent : FOwner->GetRoot();
            FParent->FChildList.Remove(this);
            if (FParent->GetCount() == 0)
                FParent->SetChildren(false);
            InternalMove(newParent, Destination, parentNode->FItemId, addMode);
            TmkTreeNodeList& siblings = parentNode->FChildList;
            switch (addMode) {
            case taAddFirst:
                siblings.Insert(0, this);
                break;
            case taAdd:
                siblings.Add(this);
                break;
            case taInsert:
                siblings.Insert(Destination->GetIndex() + 1, this);
                break;
            }
            FOwner->InvalidateItemCache();
            tree->SetCheckImage(this, mkCheckImage::Unchecked(parentNode->FCheckType));
            parentNode->SetChildren(true);
            parentNode->SetExpanded(true);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TmkTreeViewNode::InternalMove(TmkTreeViewNode* ParentNode, TmkTreeViewNode* Node,
                                   HTREEITEM HItem, TAddMode AddMode) {
    const bool hadChildren = GetChildren();
    const bool wasSelected = GetSelected();
    const bool wasExpanded = GetExpanded();
    if (FParent != nullptr && FParent->GetCount() == 0) {
        FParent->SetExpanded(false);
        FParent->SetChildren(false);
    }
    const HWND handle = GetHandle();
    // The old item forgets its node, so that deleting it below does not free this node.
    TVITEMEX oldItem;
    oldItem.mask = TVIF_PARAM;
    oldItem.hItem = FItemId;
    oldItem.lParam = 0;
    TreeView_SetItem(handle, &oldItem);

    TVITEMA item;
    FOwner->CreateItem(this, item);
    const HTREEITEM newItem =
        FOwner->AddItem(HItem, Node != nullptr ? Node->FItemId : nullptr, item, AddMode);
    if (newItem == nullptr)
        throw EOutOfResources(SInsertError);
    // Children go first in reverse, each to the front, so that they keep their order.
    for (Integer i = GetCount() - 1; i >= 0; --i)
        FChildList[i]->InternalMove(this, nullptr, newItem, taAddFirst);
    const HTREEITEM oldId = FItemId;
    FItemId = newItem;
    TreeView_DeleteItem(handle, oldId);
    FParent = ParentNode != nullptr ? ParentNode : FOwner->GetRoot();
    Assign(this);
    SetChildren(hadChildren);
    if (wasSelected)
        FOwner->SelectNode(this, stSet);
    SetExpanded(wasExpanded);
    FOwner->InvalidateItemCache();
}

// ---- Sorting ----

bool TmkTreeViewNode::AlphaSort() {
    return CustomSort(nullptr, 0);
}

bool TmkTreeViewNode::CustomSort(TTVSortProc SortProc, Integer Data) {
    TVSORTCB sort;
    sort.hParent = FItemId;
    sort.lpfnCompare = SortProc != nullptr ? SortProc : &TCustommkTreeView::NativeCompare;
    sort.lParam = Data;
    const bool result =
        SendMessage(GetHandle(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)) != 0;
    FChildList.Sort(SortProc != nullptr ? SortProc : &TCustommkTreeView::ModelCompare, Data);
    FOwner->InvalidateItemCache();
    return result;
}

void TmkTreeViewNode::ReSortSiblings() {
    TmkTreeViewNode* parent = GetParent();
    if (parent != nullptr)
        parent->AlphaSort();
    else
        GetmkTreeView()->AlphaSort();
}
