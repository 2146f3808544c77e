#include <mkTreeView/TreeNodeList.h>

#include <base/Consts.h>
#include <base/Format.h>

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

Integer TmkTreeNodeList::Add(TmkTreeViewNode* Node) {
    if (FCount == FCapacity)
        Grow();
    FList[FCount] = Node;
    return FCount++;
}

void TmkTreeNodeList::Insert(Integer Index, TmkTreeViewNode* Node) {
    if (Index < 0 || Index > FCount)
        Error(SListIndexError, Index);
    if (FCount == FCapacity)
        Grow();
    TmkTreeViewNode** list = FList.get();
    std::move_backward(list + Index, list + FCount, list + FCount + 1);
    list[Index] = Node;
    ++FCount;
}

void TmkTreeNodeList::Delete(Integer Index) {
    CheckIndex(Index);
    TmkTreeViewNode** list = FList.get();
    std::move(list + Index + 1, list + FCount, list + Index);
    --FCount;
}

Integer TmkTreeNodeList::Remove(TmkTreeViewNode* Node) {
    const Integer index = IndexOf(Node);
    if (index >= 0)
        Delete(index);
    return index;
}

Integer TmkTreeNodeList::IndexOf(const TmkTreeViewNode* Node) const {
    for (Integer i = 0; i < FCount; ++i)
        if (FList[i] == Node)
            return i;
    return -1;
}

TmkTreeViewNode* TmkTreeNodeList::Get(Integer Index) const {
    CheckIndex(Index);
    return FList[Index];
}

void TmkTreeNodeList::Put(Integer Index, TmkTreeViewNode* Node) {
    CheckIndex(Index);
    FList[Index] = Node;
}

void TmkTreeNodeList::Exchange(Integer Index1, Integer Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[Index1], FList[Index2]);
}

void TmkTreeNodeList::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex)
        return;
    CheckIndex(NewIndex);
    TmkTreeViewNode* node = Get(CurIndex);
    Delete(CurIndex);
    Insert(NewIndex, node);
}

TmkTreeNodeList* TmkTreeNodeList::Expand() {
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
    if (NewCapacity < FCount || NewCapacity > MaxListSize)
        Error(SListCapacityError, NewCapacity);
    if (NewCapacity == FCapacity)
        return;
    std::unique_ptr<TmkTreeViewNode*[]> list;
    if (NewCapacity > 0) {
        list = std::make_unique_for_overwrite<TmkTreeViewNode*[]>(NewCapacity);
        std::copy(FList.get(), FList.get() + FCount, list.get());
    }
    FList = std::move(list);
    FCapacity = NewCapacity;
}

void TmkTreeNodeList::SetCount(Integer NewCount) {
    if (NewCount < 0 || NewCount > MaxListSize)
        Error(SListCountError, NewCount);
    if (NewCount > FCapacity)
        SetCapacity(NewCount);
    if (NewCount > FCount)
        std::fill(FList.get() + FCount, FList.get() + NewCount, nullptr);
    FCount = NewCount;
}

void TmkTreeNodeList::Pack() {
    TmkTreeViewNode** list = FList.get();
    FCount = static_cast<Integer>(std::remove(list, list + FCount, nullptr) - list);
}

void TmkTreeNodeList::Clear() {
    SetCount(0);
    SetCapacity(0);
}
