// Navigation of a node: its children, siblings, parent, and the absolute (pre-order) order of
// the whole tree, which comes from the collection's node cache.

#include <mkTreeView/TreeViewNode.h>

#include <mkTreeView/TreeViewNodes.h>

#include "TreeViewNodeDoor.h"
#include "TreeViewNodesDoor.h"

#include <base/Consts.h>

#include <vector>

TmkTreeViewNode* TmkTreeViewNode::GetParent() const {
    return FParent == FOwner->GetRoot() ? nullptr : FParent;
}

TmkTreeViewNode* TmkTreeViewNode::GetItem(Integer Index) const {
    // An index past the end is reported with the message text as it stands, placeholder and
    // all, as the documented behaviour has it; a negative one meets the list's own check.
    if (Index > GetCount() - 1)
        throw EmkTreeViewError(SListIndexError);
    return GetChildList().Get(Index);
}

void TmkTreeViewNode::SetItem(Integer Index, TmkTreeViewNode* Value) {
    GetItem(Index)->Assign(Value);
}

Integer TmkTreeViewNode::IndexOf(const TmkTreeViewNode* Value) const {
    if (Value == nullptr || Value->FParent != this)
        return -1;
    return Value->GetIndex();
}

Integer TmkTreeViewNode::GetIndex() const {
    if (FParent == nullptr)
        return -1;
    const TmkTreeNodeList& siblings = FParent->GetChildList();
    if (siblings.EntryAtSlot(FSiblingPos) == this)
        return siblings.SlotIndex(FSiblingPos);
    return siblings.IndexOfChild(this);
}

TmkTreeViewNode* TmkTreeViewNode::GetFirstChild() const {
    return GetCount() > 0 ? GetChildList()[0] : nullptr;
}

TmkTreeViewNode* TmkTreeViewNode::GetLastChild() const {
    return GetCount() > 0 ? GetChildList()[GetCount() - 1] : nullptr;
}

TmkTreeViewNode* TmkTreeViewNode::GetNextSibling() const {
    if (FParent == nullptr)
        return nullptr;
    const Integer index = GetIndex();
    if (index >= FParent->GetCount() - 1)
        return nullptr;
    return FParent->GetChildList()[index + 1];
}

TmkTreeViewNode* TmkTreeViewNode::GetPrevSibling() const {
    if (FParent == nullptr)
        return nullptr;
    const Integer index = GetIndex();
    if (index < 1)
        return nullptr;
    return FParent->GetChildList()[index - 1];
}

TmkTreeViewNode* TmkTreeViewNode::GetNextChild(const TmkTreeViewNode* Value) const {
    if (IndexOf(Value) < 0)
        return nullptr;
    return Value->GetNextSibling();
}

TmkTreeViewNode* TmkTreeViewNode::GetPrevChild(const TmkTreeViewNode* Value) const {
    if (IndexOf(Value) < 0)
        return nullptr;
    return Value->GetPrevSibling();
}

Integer TmkTreeViewNodeDoor::CachePos(const TmkTreeViewNode& Self) {
    const TmkTreeNodeList& cache = *TmkTreeViewNodesDoor::NodeCache(*Self.FOwner);
    if (Self.FCachePos >= 0 && Self.FCachePos < cache.GetCount() && cache[Self.FCachePos] == &Self)
        return Self.FCachePos;
    // Only the hidden root is missing from the cache; every other node was numbered when the
    // cache was built.
    if (&Self == Self.FOwner->GetRoot())
        return -1;
    Self.FCachePos = cache.IndexOf(&Self);
    return Self.FCachePos;
}

// The node after this one in pre-order, found from the tree itself: the first child, or else the
// next sibling of this node or of the nearest ancestor that has one. It is the node the node
// cache lists next, found without a pass of its own to build the cache, so a walk over the whole
// tree touches each node once; the climb costs constant time per node over a whole walk. A walk
// from the first node to the end leaves the nodes it passed as the cache (see
// TmkTreeViewNodesDoor::NoteWalkStep).
TmkTreeViewNode* TmkTreeViewNode::GetNext() const {
    TmkTreeViewNode* next = TmkTreeViewNodeDoor::FindNext(*this);
    TmkTreeViewNodesDoor::NoteWalkStep(*FOwner, this, next);
    return next;
}

TmkTreeViewNode* TmkTreeViewNodeDoor::FindNext(const TmkTreeViewNode& Self) {
    for (TmkTreeViewNode* child : Self.GetChildList())
        if (child != nullptr)
            return child;
    const TmkTreeViewNode* root = Self.FOwner->GetRoot();
    for (const TmkTreeViewNode* node = &Self; node != root && node->FParent != nullptr;
         node = node->FParent) {
        const TmkTreeNodeList& siblings = node->FParent->GetChildList();
        const Integer index = node->GetIndex();
        if (index < 0)
            return nullptr;
        for (Integer i = index + 1; i < siblings.GetCount(); ++i)
            if (siblings[i] != nullptr)
                return siblings[i];
    }
    return nullptr;
}

TmkTreeViewNode* TmkTreeViewNode::GetPrev() const {
    TmkTreeViewNode* node = GetPrevSibling();
    if (node != nullptr) {
        while (TmkTreeViewNode* last = node->GetLastChild())
            node = last;
        return node;
    }
    return GetParent();
}

TmkTreeViewNode* TmkTreeViewNode::GetNextVisible() const {
    FOwner->FillCache();
    const TmkTreeNodeList& cache = *TmkTreeViewNodesDoor::NodeCache(*FOwner);
    for (Integer i = TmkTreeViewNodeDoor::CachePos(*this) + 1; i < cache.GetCount(); ++i)
        if (cache[i]->IsNodeVisible())
            return cache[i];
    return nullptr;
}

TmkTreeViewNode* TmkTreeViewNode::GetPrevVisible() const {
    TmkTreeViewNode* node = GetPrev();
    while (node != nullptr && !node->IsNodeVisible())
        node = node->GetPrev();
    return node;
}

Integer TmkTreeViewNode::GetAbsoluteIndex() const {
    FOwner->FillCache();
    return TmkTreeViewNodeDoor::CachePos(*this);
}

Integer TmkTreeViewNode::GetLevel() const {
    const TmkTreeViewNode* root = FOwner->GetRoot();
    Integer level = 0;
    for (const TmkTreeViewNode* node = FParent; node != nullptr && node != root;
         node = node->FParent)
        ++level;
    return level;
}

// Counted with an explicit stack, so that a deep chain of nodes cannot exhaust the call stack.
Integer TmkTreeViewNode::GetChildrenCount() const {
    Integer count = 0;
    std::vector<const TmkTreeViewNode*> pending{this};
    while (!pending.empty()) {
        const TmkTreeViewNode* node = pending.back();
        pending.pop_back();
        count += node->GetCount();
        for (TmkTreeViewNode* child : node->GetChildList())
            if (child != nullptr)
                pending.push_back(child);
    }
    return count;
}

bool TmkTreeViewNode::HasAsParent(const TmkTreeViewNode* Value) const {
    const TmkTreeViewNode* root = FOwner->GetRoot();
    for (const TmkTreeViewNode* node = this;; node = node->FParent) {
        if (Value == nullptr || Value == node)
            return true;
        if (node->FParent == nullptr || node->FParent == root)
            return false;
    }
}

bool TmkTreeViewNode::IsNodeVisible() const {
    for (const TmkTreeViewNode* node = FParent; node != nullptr; node = node->FParent)
        if (!node->FExpanded)
            return false;
    return true;
}
