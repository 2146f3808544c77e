#include <mkTreeView/TreeViewNode.h>

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/TreeViewNodes.h>

#include "CustomTreeViewDoor.h"
#include "NodeExtras.h"
#include "NodePool.h"
#include "NodeWatch.h"
#include "TreeViewNodeDoor.h"
#include "TreeViewNodesDoor.h"

#include <base/ScopeExit.h>

#include <base/Consts.h>
#include <comctl/TreeView.h>

#include <vector>

// A tree of a million nodes holds a million of these, each a slot of this size in its
// collection's storage; made on the heap, a node of this size takes a 112-byte block, and the
// next 8 bytes would make it 128.
static_assert(sizeof(TmkTreeViewNode) <= 104, "a node's fields outgrew their heap block");

TmkTreeViewNode::TmkTreeViewNode(TmkTreeViewNodes* AOwner) : FOwner(AOwner) {}

// The storage is skipped under the address sanitizer, so that it sees every node's memory come
// and go on the heap and reports a node used after it went.
TmkTreeViewNode* TmkTreeViewNodeDoor::NewPooled(TmkTreeViewNodes* Owner) {
#if defined(__SANITIZE_ADDRESS__)
    return new TmkTreeViewNode(Owner);
#else
    TmkNodePool& pool = TmkTreeViewNodesDoor::NodePool(*Owner);
    void* slot = pool.Allocate();
    TmkTreeViewNode* node;
    try {
        node = ::new (slot) TmkTreeViewNode(Owner);
    } catch (...) {
        pool.Release(slot);
        throw;
    }
    node->FPooled = true;
    return node;
#endif
}

// A node on the heap goes back from the start of its whole object, which for a class that
// derives from more than this one need not be where its node part starts.
void TmkTreeViewNode::operator delete(TmkTreeViewNode* Node, std::destroying_delete_t) {
    const bool pooled = Node->FPooled;
    TmkTreeViewNodes* owner = Node->FOwner;
    void* whole = dynamic_cast<void*>(Node);
    Node->~TmkTreeViewNode();
    if (pooled)
        TmkTreeViewNodesDoor::NodePool(*owner).Release(whole);
    else
        ::operator delete(whole);
}

// Destruction follows a fixed order: the node leaves the selection and its parent's list first,
// so that the native deletion below, which reports every item of the subtree and frees their
// nodes re-entrantly, never meets this node in a list. Delete runs these steps while the object
// is still whole, so that OnDeletion sees a node of its own class; a node freed any other way
// runs them from its destructor.
void TmkTreeViewNodeDoor::Unlink(TmkTreeViewNode& Self, std::exception_ptr& Error) {
    Self.FDeleting = true;
    TmkTreeViewNodesDoor::DropFromSelection(*Self.FOwner, &Self);
    TCustommkTreeView* tree = Self.GetmkTreeView();
    if (tree != nullptr && tree->GetAnchorNode() == &Self)
        tree->SetAnchorNode(nullptr);
    if (TmkTreeViewNode* parent = Self.FParent; parent != nullptr) {
        if (parent->FDeleting || parent->FChildrenGoing) {
            // The parent's children all go: the slot is emptied, so that nobody meets this node
            // in the list once it is freed, and the others keep their positions.
            if (const Integer index = Self.GetIndex(); index >= 0)
                parent->FChildren->Put(index, nullptr);
        } else if (parent->FChildren != nullptr &&
                   TmkTreeViewNodesDoor::DeletesInBulk(*Self.FOwner)) {
            parent->FChildren->LeaveGap(&Self);
            if (parent->FChildren->GetLiveCount() == 0)
                TmkTreeViewNodeDoor::CollapseEmptiedParent(Self, parent, Error);
        } else {
            if (const Integer index = Self.GetIndex(); index >= 0)
                parent->FChildren->Delete(index);
            if (parent->GetCount() == 0)
                TmkTreeViewNodeDoor::CollapseEmptiedParent(Self, parent, Error);
        }
    }
    // A cache that still lists this node must not hand it out once it is gone.
    TmkTreeViewNodesDoor::NodeDestroyed(*Self.FOwner, &Self);
    if (Self.FItemId != nullptr) {
        const HWND handle = Self.GetHandle();
        if (TmkTreeViewNodesDoor::DeletesItemsSilently(*Self.FOwner))
            SendMessage(handle, TVM_DELETEITEM, TVDI_NONOTIFY,
                        reinterpret_cast<LPARAM>(Self.FItemId));
        else
            TreeView_DeleteItem(handle, Self.FItemId);
    }
}

// Collapsing asks and tells the application; whatever its handlers raise, the node still goes,
// and the error follows once it has. A handler may even delete the parent (and with it, natively,
// this node's item); then the parent is left alone.
void TmkTreeViewNodeDoor::CollapseEmptiedParent(TmkTreeViewNode& Self, TmkTreeViewNode* Parent,
                                                std::exception_ptr& Error) {
    TmkNodeWatch watch(Self.FOwner);
    try {
        Parent->SetExpanded(false);
    } catch (...) {
        if (!Error)
            Error = std::current_exception();
    }
    if (watch.Alive(Parent))
        Parent->SetChildren(false);
}

TmkTreeViewNode::~TmkTreeViewNode() {
    if (!FDeleting) {
        // A destructor cannot pass an error on; the steps complete regardless.
        std::exception_ptr ignored;
        TmkTreeViewNodeDoor::Unlink(*this, ignored);
    }
    // A child still listed is one whose native deletion was under way when a handler deleted
    // this node (the native control does not report an item twice); it goes when that deletion
    // reaches it, and must not find this node then.
    for (TmkTreeViewNode* child : GetChildList())
        if (child != nullptr)
            child->FParent = nullptr;
    FData = nullptr;
    if (FHasExtras)
        TmkTreeViewNodesDoor::NodeExtras(*FOwner).erase(this);
}

void TmkTreeViewNode::Delete() {
    if (FDeleting)
        return;
    TmkTreeViewNodesDoor::CheckNotSorting(*FOwner);
    std::exception_ptr error;
    TmkTreeViewNodeDoor::Unlink(*this, error);
    delete this;
    if (error)
        std::rethrow_exception(error);
}

bool TmkTreeViewNodeDoor::IsGoing(const TmkTreeViewNode& Self) {
    if (Self.FDeleting)
        return true;
    for (const TmkTreeViewNode* above = Self.FParent; above != nullptr; above = above->FParent)
        if (above->FDeleting || above->FChildrenGoing)
            return true;
    return false;
}

// The native control deletes the child items, and each deletion it reports frees a child. The
// handlers of those reports may delete this node too, or add children meanwhile; a child added
// while the others go stays when the native control kept its item.
void TmkTreeViewNode::DeleteChildren() {
    TmkNodeWatch watch(FOwner);
    if (GetCount() > 0 && FItemId != nullptr) {
        FChildrenGoing = true;
        try {
            TreeView_Expand(GetHandle(), FItemId, TVE_COLLAPSE | TVE_COLLAPSERESET);
        } catch (...) {
            if (watch.Alive(this))
                TmkTreeViewNodeDoor::FinishChildrenGoing(*this);
            throw;
        }
        if (!watch.Alive(this))
            return;
    }
    TmkTreeViewNodeDoor::FinishChildrenGoing(*this);
}

void TmkTreeViewNodeDoor::FinishChildrenGoing(TmkTreeViewNode& Self) {
    Self.FChildrenGoing = false;
    if (Self.FChildren != nullptr) {
        Self.FChildren->Pack();
        if (Self.FChildren->GetCount() == 0)
            TmkTreeViewNodeDoor::DropChildList(Self);
    }
    Self.SetChildren(Self.GetCount() > 0);
    Self.FOwner->InvalidateItemCache();
}

TCustommkTreeView* TmkTreeViewNode::GetmkTreeView() const {
    return FOwner->GetOwner();
}

HWND TmkTreeViewNode::GetHandle() const {
    return GetmkTreeView()->GetHandle();
}

// ---- Attributes ----

void TmkTreeViewNode::SetText(const String& S) {
    FText = S;
    if (FItemId == nullptr)
        return;
    TVITEMEX item;
    item.mask = TVIF_TEXT;
    item.hItem = FItemId;
    item.pszText = LPSTR_TEXTCALLBACK;
    TreeView_SetItem(GetHandle(), &item);
    const TSortType sortType = GetmkTreeView()->GetSortType();
    if ((sortType == stText || sortType == stBoth) && TmkTreeViewNodesDoor::MoveDepth(*FOwner) == 0)
        TmkTreeViewNodeDoor::ReSortSiblings(*this);
}

void TmkTreeViewNode::SetData(Pointer Value) {
    FData = Value;
    const TSortType sortType = GetmkTreeView()->GetSortType();
    if ((sortType == stData || sortType == stBoth) && GetmkTreeView()->OnCompare &&
        FItemId != nullptr && !FDeleting && TmkTreeViewNodesDoor::MoveDepth(*FOwner) == 0)
        TmkTreeViewNodeDoor::ReSortSiblings(*this);
}

void TmkTreeViewNode::SetImageIndex(Integer Value) {
    TmkTreeViewNodeDoor::StoreImageIndex(*this, Value, false);
    if (FItemId == nullptr)
        return;
    TVITEMEX item;
    item.mask = TVIF_IMAGE;
    item.hItem = FItemId;
    item.iImage = I_IMAGECALLBACK;
    TreeView_SetItem(GetHandle(), &item);
}

void TmkTreeViewNode::SetSelectedIndex(Integer Value) {
    TmkTreeViewNodeDoor::StoreImageIndex(*this, Value, true);
    if (FItemId == nullptr)
        return;
    TVITEMEX item;
    item.mask = TVIF_SELECTEDIMAGE;
    item.hItem = FItemId;
    item.iSelectedImage = I_IMAGECALLBACK;
    TreeView_SetItem(GetHandle(), &item);
}

Integer TmkTreeViewNode::GetOverlayIndex() const {
    return TmkTreeViewNodeDoor::ReadExtras(*this).OverlayIndex;
}

void TmkTreeViewNode::SetOverlayIndex(Integer Value) {
    TmkTreeViewNodeDoor::StoreExtra(*this, &TmkNodeExtras::OverlayIndex, Value);
    TmkTreeViewNodeDoor::SetNativeState(*this, INDEXTOOVERLAYMASK(static_cast<UINT>(Value) + 1u),
                                        TVIS_OVERLAYMASK);
}

void TmkTreeViewNode::SetStateIndex(Integer Value) {
    FStateIndex = Value;
    const UINT image = Value == -1 ? 0 : static_cast<UINT>(Value);
    TmkTreeViewNodeDoor::SetNativeState(*this, INDEXTOSTATEIMAGEMASK(image), TVIS_STATEIMAGEMASK);
}

void TmkTreeViewNodeDoor::SetNativeState(const TmkTreeViewNode& Self, unsigned State,
                                         unsigned StateMask) {
    if (Self.FItemId == nullptr)
        return;
    TVITEMEX item;
    item.mask = TVIF_STATE;
    item.hItem = Self.FItemId;
    item.state = State & StateMask;
    item.stateMask = StateMask;
    TreeView_SetItem(Self.GetHandle(), &item);
}

Integer TmkTreeViewNode::GetMultiHeight() const {
    if (FItemId == nullptr)
        return 0;
    if (!FOwnHeight)
        return 1;
    TVITEMEX item;
    item.mask = TVIF_HANDLE | TVIF_INTEGRAL;
    item.hItem = FItemId;
    if (!TreeView_GetItem(GetHandle(), &item))
        return 0;
    return item.iIntegral;
}

void TmkTreeViewNode::SetMultiHeight(Integer Value) {
    if (FItemId == nullptr)
        return;
    FOwnHeight = true;
    TVITEMEX item;
    item.mask = TVIF_HANDLE | TVIF_INTEGRAL;
    item.hItem = FItemId;
    item.iIntegral = Value;
    TreeView_SetItem(GetHandle(), &item);
    GetmkTreeView()->Invalidate();
}

// ---- Colour and font ----

TColor TmkTreeViewNode::GetColor() const {
    return FParentColor ? GetmkTreeView()->GetColor() : TmkTreeViewNodeDoor::StoredColor(*this);
}

TColor TmkTreeViewNodeDoor::StoredColor(const TmkTreeViewNode& Self) {
    return TmkTreeViewNodeDoor::ReadExtras(Self).Color;
}

void TmkTreeViewNodeDoor::SetStoredColor(TmkTreeViewNode& Self, TColor Value) {
    TmkTreeViewNodeDoor::StoreExtra(Self, &TmkNodeExtras::Color, Value);
}

void TmkTreeViewNode::SetColor(TColor Value) {
    if (Value == TmkTreeViewNodeDoor::StoredColor(*this))
        return;
    TmkTreeViewNodeDoor::SetStoredColor(*this, Value);
    FParentColor = false;
    if (!IsUpdating())
        TmkTreeViewNodeDoor::Repaint(*this);
}

void TmkTreeViewNode::SetParentColor(bool Value) {
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    if (!IsUpdating())
        TmkTreeViewNodeDoor::Repaint(*this);
}

namespace {
const TmkTreeNodeList NoChildren;
// The fields of a node without extras, as a fresh set of extras holds them.
const TmkNodeExtras NoExtras;
} // namespace

TmkNodeExtras* TmkTreeViewNodeDoor::FindExtras(const TmkTreeViewNode& Self) {
    if (!Self.FHasExtras)
        return nullptr;
    return TmkTreeViewNodesDoor::NodeExtras(*Self.FOwner).find(&Self)->second.get();
}

TmkNodeExtras& TmkTreeViewNodeDoor::Extras(TmkTreeViewNode& Self) {
    if (TmkNodeExtras* extras = TmkTreeViewNodeDoor::FindExtras(Self))
        return *extras;
    TmkNodeExtras& extras = *TmkTreeViewNodesDoor::NodeExtras(*Self.FOwner)
                                 .emplace(&Self, std::make_unique<TmkNodeExtras>())
                                 .first->second;
    Self.FHasExtras = true;
    return extras;
}

const TmkNodeExtras& TmkTreeViewNodeDoor::ReadExtras(const TmkTreeViewNode& Self) {
    const TmkNodeExtras* extras = TmkTreeViewNodeDoor::FindExtras(Self);
    return extras != nullptr ? *extras : NoExtras;
}

// A value other than the default makes the node's extras; the default needs none.
template <typename T>
void TmkTreeViewNodeDoor::StoreExtra(TmkTreeViewNode& Self, T TmkNodeExtras::*Field, T Value) {
    if (Self.FHasExtras || !(Value == NoExtras.*Field))
        TmkTreeViewNodeDoor::Extras(Self).*Field = std::move(Value);
}

const TmkTreeNodeList& TmkTreeViewNode::EmptyChildList() {
    return NoChildren;
}

TmkTreeNodeList& TmkTreeViewNodeDoor::Children(TmkTreeViewNode& Self) {
    if (Self.FChildren == nullptr)
        Self.FChildren = std::make_unique<TmkTreeNodeList>();
    return *Self.FChildren;
}

Integer TmkTreeViewNode::WideImageIndex(bool Selected) const {
    const TmkNodeExtras& extras = TmkTreeViewNodeDoor::ReadExtras(*this);
    return Selected ? extras.SelectedIndex : extras.ImageIndex;
}

void TmkTreeViewNodeDoor::StoreImageIndex(TmkTreeViewNode& Self, Integer Value, bool Selected) {
    std::int16_t& field = Selected ? Self.FSelectedIndex : Self.FImageIndex;
    if (Value > TmkTreeViewNode::WideIndex && Value <= INT16_MAX) {
        field = static_cast<std::int16_t>(Value);
        return;
    }
    TmkNodeExtras& extras = TmkTreeViewNodeDoor::Extras(Self);
    (Selected ? extras.SelectedIndex : extras.ImageIndex) = Value;
    field = TmkTreeViewNode::WideIndex;
}

Integer TmkTreeViewNode::GetVarType() const {
    return TmkTreeViewNodeDoor::ReadExtras(*this).VarType;
}

void TmkTreeViewNode::SetVarType(Integer Value) {
    TmkTreeViewNodeDoor::StoreExtra(*this, &TmkNodeExtras::VarType, Value);
}

const String& TmkTreeViewNode::GetVarName() const {
    return TmkTreeViewNodeDoor::ReadExtras(*this).VarName;
}

void TmkTreeViewNode::SetVarName(const String& Value) {
    TmkTreeViewNodeDoor::StoreExtra(*this, &TmkNodeExtras::VarName, Value);
}

const String& TmkTreeViewNode::GetVarValue() const {
    return TmkTreeViewNodeDoor::ReadExtras(*this).VarValue;
}

void TmkTreeViewNode::SetVarValue(const String& Value) {
    TmkTreeViewNodeDoor::StoreExtra(*this, &TmkNodeExtras::VarValue, Value);
}

TFont* TmkTreeViewNodeDoor::OwnFont(const TmkTreeViewNode& Self) {
    return TmkTreeViewNodeDoor::ReadExtras(Self).Font.get();
}

void TmkTreeViewNodeDoor::SetOwnFont(TmkTreeViewNode& Self, std::unique_ptr<TFont> Font) {
    TmkTreeViewNodeDoor::StoreExtra(Self, &TmkNodeExtras::Font, std::move(Font));
}

void TmkTreeViewNodeDoor::NewFont(TmkTreeViewNode& Self, bool Hooked) {
    auto font = std::make_unique<TFont>();
    font->Assign(Self.GetmkTreeView()->GetFont());
    if (Hooked)
        font->OnChange = [node = &Self](TObject* Sender) {
            TmkTreeViewNodeDoor::FontChanged(*node, Sender);
        };
    TmkTreeViewNodeDoor::SetOwnFont(Self, std::move(font));
}

TFont* TmkTreeViewNode::GetFont() {
    if (TmkTreeViewNodeDoor::OwnFont(*this) == nullptr)
        TmkTreeViewNodeDoor::NewFont(*this, true);
    return TmkTreeViewNodeDoor::OwnFont(*this);
}

void TmkTreeViewNode::SetFont(TFont* Value) {
    FParentFont = false;
    if (TmkTreeViewNodeDoor::OwnFont(*this) == nullptr)
        TmkTreeViewNodeDoor::NewFont(*this, true);
    TmkTreeViewNodeDoor::OwnFont(*this)->Assign(Value);
}

void TmkTreeViewNode::SetParentFont(bool Value) {
    if (Value == FParentFont)
        return;
    FParentFont = Value;
    if (Value)
        TmkTreeViewNodeDoor::SetOwnFont(*this, nullptr);
    else
        TmkTreeViewNodeDoor::NewFont(*this, false);
    if (!IsUpdating())
        TmkTreeViewNodeDoor::Repaint(*this);
}

void TmkTreeViewNodeDoor::FontChanged(TmkTreeViewNode& Self, TObject*) {
    Self.FParentFont = false;
    TmkTreeViewNodeDoor::Repaint(Self);
}

void TmkTreeViewNodeDoor::Repaint(TmkTreeViewNode& Self) {
    Self.FOwner->Repaint(&Self);
}

// ---- Expansion ----

bool TmkTreeViewNode::DoCanExpand(bool Expand) {
    if (!GetChildren())
        return false;
    TCustommkTreeView* tree = GetmkTreeView();
    return Expand ? tree->CanExpand(this) : tree->CanCollapse(this);
}

void TmkTreeViewNode::DoExpand(bool Expand) {
    if (!GetChildren())
        return;
    TCustommkTreeView* tree = GetmkTreeView();
    if (Expand)
        tree->Expand(this);
    else
        tree->Collapse(this);
}

// The node fires its own events and then asks the native control to follow; the control
// ignores the notifications that this request causes, so nothing is reported twice.
void TmkTreeViewNodeDoor::ExpandOne(TmkTreeViewNode& Self, bool Expand) {
    TCustommkTreeView* tree = Self.GetmkTreeView();
    TCustommkTreeViewDoor::SetSuppressExpandNotify(*tree, true);
    const TScopeExit restore(
        [tree] { TCustommkTreeViewDoor::SetSuppressExpandNotify(*tree, false); });
    TmkNodeWatch watch(Self.FOwner);
    // The handlers of the events may delete this node; then the request is not sent.
    UINT code = 0;
    if (Self.DoCanExpand(Expand) && watch.Alive(&Self)) {
        code = Expand ? TVE_EXPAND : TVE_COLLAPSE;
        Self.DoExpand(Expand);
        if (watch.Alive(&Self))
            Self.FExpanded = Expand;
    }
    if (watch.Alive(&Self) && Self.FItemId != nullptr)
        TreeView_Expand(Self.GetHandle(), Self.FItemId, code);
}

// With Recurse, the subtree in pre-order: each node before its children, which are visited even
// when the node itself was refused. The walk keeps its own stack, so a deep chain costs no call
// stack, and it skips the nodes that the application's handlers deleted on the way; children
// that a handler adds to a node before the walk reaches its children are visited too.
void TmkTreeViewNode::ExpandItem(bool Expand, bool Recurse) {
    if (!Recurse) {
        TmkTreeViewNodeDoor::ExpandOne(*this, Expand);
        return;
    }
    TmkNodeWatch watch(FOwner);
    std::vector<TmkTreeViewNode*> pending{this};
    while (!pending.empty()) {
        TmkTreeViewNode* node = pending.back();
        pending.pop_back();
        if (!watch.Alive(node))
            continue;
        TmkTreeViewNodeDoor::ExpandOne(*node, Expand);
        if (!watch.Alive(node))
            continue;
        for (Integer i = node->GetCount() - 1; i >= 0; --i)
            if (TmkTreeViewNode* child = node->GetChildList()[i])
                pending.push_back(child);
    }
}

void TmkTreeViewNode::SetExpanded(bool Value) {
    if (Value)
        Expand(false);
    else
        Collapse(false);
}

void TmkTreeViewNode::SetExpandedPartial(bool Value) {
    TmkTreeViewNodeDoor::SetNativeState(*this, Value ? TVIS_EXPANDPARTIAL : 0, TVIS_EXPANDPARTIAL);
}

// ---- Native state flags ----

bool TmkTreeViewNode::GetState(TNodeState NodeState) const {
    if (FItemId == nullptr)
        return false;
    TVITEMEX item;
    item.mask = TVIF_HANDLE | TVIF_STATE;
    item.hItem = FItemId;
    item.stateMask = 0xFFFF;
    if (!TreeView_GetItem(GetHandle(), &item))
        return false;
    switch (NodeState) {
    case nsCut:
        return (item.state & TVIS_CUT) != 0;
    case nsDropHilited:
        return (item.state & TVIS_DROPHILITED) != 0;
    case nsExpanded:
        return (item.state & TVIS_EXPANDED) != 0;
    case nsExpandedOnce:
        return (item.state & TVIS_EXPANDEDONCE) != 0;
    case nsExpandPartial:
        return (item.state & TVIS_EXPANDPARTIAL) != 0;
    case nsFocused:
        return (item.state & TVIS_FOCUSED) != 0;
    case nsSelected:
        return (item.state & TVIS_SELECTED) != 0;
    default:
        return false;
    }
}

void TmkTreeViewNode::SetCut(bool Value) {
    TmkTreeViewNodeDoor::SetNativeState(*this, Value ? TVIS_CUT : 0, TVIS_CUT);
}

void TmkTreeViewNode::SetFocused(bool Value) {
    TmkTreeViewNodeDoor::SetNativeState(*this, Value ? TVIS_FOCUSED : 0, TVIS_FOCUSED);
}

void TmkTreeViewNode::SetDropTarget(bool Value) {
    if (FItemId == nullptr)
        return;
    const HWND handle = GetHandle();
    if (Value)
        TreeView_Select(handle, FItemId, TVGN_DROPHILITE);
    else if (TreeView_GetNextItem(handle, nullptr, TVGN_DROPHILITE) == FItemId)
        TreeView_Select(handle, nullptr, TVGN_DROPHILITE);
}

bool TmkTreeViewNode::GetChildren() const {
    if (FItemId == nullptr)
        return false;
    TVITEMEX item;
    item.mask = TVIF_HANDLE | TVIF_CHILDREN;
    item.hItem = FItemId;
    if (!TreeView_GetItem(GetHandle(), &item))
        return false;
    return item.cChildren > 0;
}

void TmkTreeViewNode::SetChildren(bool Value) {
    if (FItemId == nullptr)
        return;
    TVITEMEX item;
    item.mask = TVIF_CHILDREN;
    item.hItem = FItemId;
    item.cChildren = Value ? 1 : 0;
    TreeView_SetItem(GetHandle(), &item);
}

// ---- Selection ----

void TmkTreeViewNode::SetSelected(bool Value) {
    FOwner->SelectNode(this, Value ? stSet : stReset);
}

TmkTreeViewNode* TmkTreeViewNode::GetNextSelected() const {
    return TmkTreeViewNodesDoor::GetSelectionList(*FOwner).Next(this);
}

TmkTreeViewNode* TmkTreeViewNode::GetPrevSelected() const {
    return TmkTreeViewNodesDoor::GetSelectionList(*FOwner).Prev(this);
}

// ---- Update locking and display ----

void TmkTreeViewNode::BeginUpdate() {
    ++TmkTreeViewNodeDoor::Extras(*this).UpdateCount;
}

void TmkTreeViewNode::EndUpdate() {
    if (TmkNodeExtras* extras = TmkTreeViewNodeDoor::FindExtras(*this);
        extras != nullptr && extras->UpdateCount > 0)
        --extras->UpdateCount;
}

bool TmkTreeViewNode::IsUpdating() const {
    return FDeleting || FOwner->IsUpdating() ||
           TmkTreeViewNodeDoor::ReadExtras(*this).UpdateCount > 0;
}

void TmkTreeViewNode::MakeVisible() {
    if (FItemId != nullptr)
        SendMessage(GetHandle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(FItemId));
}

TRect TmkTreeViewNode::DisplayRect(bool TextOnly) const {
    TRect rect{};
    if (FItemId == nullptr)
        return rect;
    if (!TreeView_GetItemRect(GetHandle(), FItemId, &rect, TextOnly ? TRUE : FALSE))
        return TRect{};
    return rect;
}
