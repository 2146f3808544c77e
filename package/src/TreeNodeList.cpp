#include <mkTreeView/TreeNodeList.h>

#include <base/Consts.h>
#include <base/Format.h>
#include <mkTreeView/TreeViewNode.h>

#include "TreeViewNodeDoor.h"

#include <algorithm>

namespace {

// Growth steps: small lists grow by a few entries, larger ones by a quarter of their size.
constexpr Integer SmallListLimit = 8;
constexpr Integer SmallListStep = 4;
constexpr Integer MediumListLimit = 64;
constexpr Integer MediumListStep = 16;

} // namespace

TmkTreeNodeList::~TmkTreeNodeList() {
    // Clear is virtual, but a destructor can only run this class's own, as the list's storage
    // is all there is left to release.
    TmkTreeNodeList::Clear();
}

void TmkTreeNodeList::Error(const char* Msg, Integer Data) {
    throw EListError(Format(Msg, Data));
}

void TmkTreeNodeList::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= FCount)
        Error(SListIndexError, Index);
}

void TmkTreeNodeList::Moved(Integer Lo, Integer Hi) const {
    if (Lo >= Hi)
        return;
    if (FStaleLo >= FStaleHi) {
        FStaleLo = Lo;
        FStaleHi = Hi;
    } else {
        FStaleLo = std::min(FStaleLo, Lo);
        FStaleHi = std::max(FStaleHi, Hi);
    }
}

void TmkTreeNodeList::Compact() {
    if (FFirst == 0)
        return;
    TmkTreeViewNode** list = FList.get();
    std::move(list + FFirst, list + FFirst + FCount, list);
    FFirst = 0;
    Moved(0, FCount);
}

Integer TmkTreeNodeList::Add(TmkTreeViewNode* Node) {
    CloseGaps();
    if (FCount == FCapacity)
        Grow();
    else if (FFirst + FCount == FCapacity)
        Compact();
    FList[FFirst + FCount] = Node;
    // A node appended here may remember a slot of another list.
    Moved(FFirst + FCount, FFirst + FCount + 1);
    return FCount++;
}

// The shorter side makes room: the entries before Index move one slot towards the front when
// there is room there, otherwise the entries from Index on move towards the back.
void TmkTreeNodeList::Insert(Integer Index, TmkTreeViewNode* Node) {
    CloseGaps();
    if (Index < 0 || Index > FCount)
        Error(SListIndexError, Index);
    if (FCount == FCapacity)
        Grow();
    TmkTreeViewNode** list = FList.get();
    if (FFirst > 0 && Index < FCount / 2) {
        std::move(list + FFirst, list + FFirst + Index, list + FFirst - 1);
        --FFirst;
        Moved(FFirst, FFirst + Index);
    } else {
        if (FFirst + FCount == FCapacity)
            Compact();
        std::move_backward(list + FFirst + Index, list + FFirst + FCount,
                           list + FFirst + FCount + 1);
        Moved(FFirst + Index + 1, FFirst + FCount + 1);
    }
    list[FFirst + Index] = Node;
    Moved(FFirst + Index, FFirst + Index + 1);
    ++FCount;
}

void TmkTreeNodeList::Delete(Integer Index) {
    CloseGaps();
    CheckIndex(Index);
    TmkTreeViewNode** list = FList.get();
    if (Index < FCount / 2) {
        std::move_backward(list + FFirst, list + FFirst + Index, list + FFirst + Index + 1);
        ++FFirst;
        Moved(FFirst, FFirst + Index);
    } else {
        std::move(list + FFirst + Index + 1, list + FFirst + FCount, list + FFirst + Index);
        Moved(FFirst + Index, FFirst + FCount - 1);
    }
    --FCount;
    if (FCount == 0)
        FFirst = 0;
}

Integer TmkTreeNodeList::Remove(TmkTreeViewNode* Node) {
    const Integer index = IndexOf(Node);
    if (index >= 0)
        Delete(index);
    return index;
}

Integer TmkTreeNodeList::IndexOf(const TmkTreeViewNode* Node) const {
    CloseGaps();
    for (Integer i = 0; i < FCount; ++i)
        if (FList[FFirst + i] == Node)
            return i;
    return -1;
}

TmkTreeViewNode* TmkTreeNodeList::Get(Integer Index) const {
    CloseGaps();
    CheckIndex(Index);
    return FList[FFirst + Index];
}

void TmkTreeNodeList::Put(Integer Index, TmkTreeViewNode* Node) {
    CloseGaps();
    CheckIndex(Index);
    FList[FFirst + Index] = Node;
    if (Node != nullptr)
        Moved(FFirst + Index, FFirst + Index + 1);
}

void TmkTreeNodeList::Exchange(Integer Index1, Integer Index2) {
    CloseGaps();
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[FFirst + Index1], FList[FFirst + Index2]);
    Moved(FFirst + Index1, FFirst + Index1 + 1);
    Moved(FFirst + Index2, FFirst + Index2 + 1);
}

void TmkTreeNodeList::Move(Integer CurIndex, Integer NewIndex) {
    CloseGaps();
    if (CurIndex == NewIndex)
        return;
    CheckIndex(NewIndex);
    TmkTreeViewNode* node = Get(CurIndex);
    Delete(CurIndex);
    Insert(NewIndex, node);
}

TmkTreeNodeList* TmkTreeNodeList::Expand() {
    CloseGaps();
    if (FCount == FCapacity)
        Grow();
    return this;
}

void TmkTreeNodeList::Grow() {
    Integer delta;
    if (FCapacity > MediumListLimit)
        delta = FCapacity / 4;
    else if (FCapacity > SmallListLimit)
        delta = MediumListStep;
    else
        delta = SmallListStep;
    SetCapacity(FCapacity + delta);
}

void TmkTreeNodeList::SetCapacity(Integer NewCapacity) {
    CloseGaps();
    if (NewCapacity < FCount || NewCapacity > MaxListSize)
        Error(SListCapacityError, NewCapacity);
    if (NewCapacity == FCapacity)
        return;
    std::unique_ptr<TmkTreeViewNode*[]> list;
    if (NewCapacity > 0) {
        list = std::make_unique_for_overwrite<TmkTreeViewNode*[]>(NewCapacity);
        std::copy(FList.get() + FFirst, FList.get() + FFirst + FCount, list.get());
    }
    FList = std::move(list);
    FCapacity = NewCapacity;
    if (FFirst != 0) {
        FFirst = 0;
        Moved(0, FCount);
    }
}

void TmkTreeNodeList::SetCount(Integer NewCount) {
    CloseGaps();
    if (NewCount < 0 || NewCount > MaxListSize)
        Error(SListCountError, NewCount);
    if (NewCount > FCapacity)
        SetCapacity(NewCount);
    else if (FFirst + NewCount > FCapacity)
        Compact();
    if (NewCount > FCount)
        std::fill(FList.get() + FFirst + FCount, FList.get() + FFirst + NewCount, nullptr);
    FCount = NewCount;
    if (FCount == 0)
        FFirst = 0;
}

void TmkTreeNodeList::Pack() {
    CloseGaps();
    TmkTreeViewNode** list = FList.get() + FFirst;
    const Integer count = static_cast<Integer>(std::remove(list, list + FCount, nullptr) - list);
    Moved(FFirst, FFirst + count);
    FCount = count;
}

Integer TmkTreeNodeList::IndexOfChild(const TmkTreeViewNode* Node) const {
    CloseGaps();
    return FindChild(Node);
}

Integer TmkTreeNodeList::FindChild(const TmkTreeViewNode* Node) const {
    const Integer slot = TmkTreeViewNodeDoor::LastSiblingPos(*Node);
    if (slot >= FFirst && slot < FFirst + FCount && FList[slot] == Node)
        return slot - FFirst;
    // Only the slots that entries were moved across can hold a node that remembers another one;
    // they are renumbered from the front until the node turns up, and the rest stay marked.
    FStaleLo = std::max(FStaleLo, FFirst);
    FStaleHi = std::min(FStaleHi, FFirst + FCount);
    while (FStaleLo < FStaleHi) {
        TmkTreeViewNode* node = FList[FStaleLo];
        const Integer found = FStaleLo++;
        if (node == nullptr)
            continue;
        TmkTreeViewNodeDoor::LastSiblingPos(*node) = found;
        if (node == Node)
            return found - FFirst;
    }
    // A node the list does not hold, or one placed without telling the list: one full pass.
    Integer index = -1;
    for (Integer i = 0; i < FCount; ++i) {
        TmkTreeViewNode* node = FList[FFirst + i];
        if (node == nullptr)
            continue;
        TmkTreeViewNodeDoor::LastSiblingPos(*node) = FFirst + i;
        if (node == Node && index < 0)
            index = i;
    }
    return index;
}

bool TmkTreeNodeList::LeaveGap(const TmkTreeViewNode* Node) {
    const Integer index = FindChild(Node);
    if (index < 0)
        return false;
    const Integer slot = FFirst + index;
    FList[slot] = nullptr;
    if (FGaps == 0) {
        FGapLo = slot;
        FGapHi = slot + 1;
    } else {
        FGapLo = std::min(FGapLo, slot);
        FGapHi = std::max(FGapHi, slot + 1);
    }
    ++FGaps;
    if (FGaps == FCount) {
        FGaps = 0;
        FCount = 0;
        FFirst = 0;
    }
    return true;
}

// The entries on the shorter side of the gaps' span move up to the entries on the other side, and
// the entries between the gaps with them: the gaps left one by one at either end of the list cost
// what closing each at once would, and gaps spread over the list cost one pass.
void TmkTreeNodeList::CloseGapsNow() const {
    TmkTreeViewNode** list = FList.get();
    const Integer end = FFirst + FCount;
    if (FGapLo - FFirst <= end - FGapHi) {
        Integer to = FGapHi;
        for (Integer from = FGapHi; from-- > FFirst;)
            if (list[from] != nullptr)
                list[--to] = list[from];
        Moved(to, FGapHi);
        FFirst = to;
        FCount = end - to;
    } else {
        Integer to = FGapLo;
        for (Integer from = FGapLo; from < end; ++from)
            if (list[from] != nullptr)
                list[to++] = list[from];
        Moved(FGapLo, to);
        FCount = to - FFirst;
    }
    FGaps = 0;
    if (FCount == 0)
        FFirst = 0;
}

void TmkTreeNodeList::PlaceChild(Integer Index) const {
    CloseGaps();
    if (TmkTreeViewNode* node = FList[FFirst + Index])
        TmkTreeViewNodeDoor::LastSiblingPos(*node) = FFirst + Index;
}

void TmkTreeNodeList::Clear() {
    SetCount(0);
    SetCapacity(0);
}
