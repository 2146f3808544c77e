#pragma once
// TmkTreeNodeList: a growable array of node references that does not own the nodes. It holds a
// node's children, and the collection's node cache. Every bounds failure raises EListError with
// the class library's list messages and changes nothing.
//
// The entries occupy a window of the storage that may start after its beginning: taking an entry
// out of the front half moves the entries before it rather than after it, so removing entries
// one by one from either end costs constant time. Nodes remember the storage slot they were last
// seen in; the list records which slots it moved entries across since (one interval), so that
// finding a child's index renumbers only what a change actually moved.
//
// A bulk deletion may take entries out without closing their gaps (LeaveGap): each leaves an
// empty slot, so that the entries after it stay where they are, and the first use of the list
// afterwards closes every gap in one pass, moving the shorter side. Nobody outside sees a gap:
// every other member closes them before it does its own work.

#include <mkTreeView/Types.h>

#include <memory>

class TmkTreeNodeList {
public:
    // The largest count and capacity the list accepts.
    static constexpr Integer MaxListSize = 134217727;

    TmkTreeNodeList() = default;
    TmkTreeNodeList(const TmkTreeNodeList&) = delete;
    TmkTreeNodeList& operator=(const TmkTreeNodeList&) = delete;
    virtual ~TmkTreeNodeList();

    // Appends a node and returns its index.
    Integer Add(TmkTreeViewNode* Node);
    // Inserts a node before the entry at Index (at the end when Index is the count).
    void Insert(Integer Index, TmkTreeViewNode* Node);
    // Removes the entry at Index; the node itself is not freed.
    void Delete(Integer Index);
    // The index the node had, or -1 when it was not in the list.
    Integer Remove(TmkTreeViewNode* Node);
    // The index of the node, or -1 when the list does not hold it.
    Integer IndexOf(const TmkTreeViewNode* Node) const;
    // The entry at Index; raises EListError outside 0..Count-1.
    TmkTreeViewNode* Get(Integer Index) const;
    // Replaces the entry at Index; raises EListError outside 0..Count-1.
    void Put(Integer Index, TmkTreeViewNode* Node);
    // The first entry; raises EListError when the list is empty.
    TmkTreeViewNode* First() const { return Get(0); }
    // The last entry; raises EListError when the list is empty.
    TmkTreeViewNode* Last() const { return Get(GetCount() - 1); }
    // Swaps the entries at the two indexes.
    void Exchange(Integer Index1, Integer Index2);
    // Moves the entry at CurIndex to NewIndex, shifting the entries between.
    void Move(Integer CurIndex, Integer NewIndex);
    // Makes room for one more entry when the list is full, and returns the list.
    TmkTreeNodeList* Expand();
    // Reorders the list in place with a partition sort comparing by the sign of
    // Compare(entry, pivot, Data). Not stable: the order of equal entries follows the sort.
    void Sort(TTVSortProc Compare, Integer Data);
    // Removes the nil entries, keeping the order of the others.
    void Pack();
    // Removes every entry and frees the storage.
    virtual void Clear();

    // The number of entries.
    Integer GetCount() const {
        CloseGaps();
        return FCount;
    }
    // Shortens the list or lengthens it with nil entries.
    void SetCount(Integer NewCount);
    // The number of entries the storage holds without growing.
    Integer GetCapacity() const { return FCapacity; }
    // Resizes the storage; raises EListError below the count or above MaxListSize.
    void SetCapacity(Integer NewCapacity);

    // Raises EListError with Msg formatted with Data.
    [[noreturn]] static void Error(const char* Msg, Integer Data);

    // Unchecked access for the tree's own loops, which stay inside 0..Count-1.
    TmkTreeViewNode* operator[](Integer Index) const {
        CloseGaps();
        return FList[FFirst + Index];
    }
    // The first entry, for range loops.
    TmkTreeViewNode* const* begin() const {
        CloseGaps();
        return FList.get() + FFirst;
    }
    // Past the last entry, for range loops.
    TmkTreeViewNode* const* end() const {
        CloseGaps();
        return FList.get() + FFirst + FCount;
    }

    // Takes a child node's entry out and leaves its slot empty until the list is next used; false
    // when the list does not hold the node.
    bool LeaveGap(const TmkTreeViewNode* Node);
    // The entries that are not gaps, without closing the gaps.
    Integer GetLiveCount() const { return FCount - FGaps; }

    // The index of a child node in its parent's list, by the slot the node remembers (which is
    // brought up to date); -1 when the list does not hold it.
    Integer IndexOfChild(const TmkTreeViewNode* Node) const;
    // Tells a child node the slot of its entry at Index, which the caller just stored.
    void PlaceChild(Integer Index) const;
    // The entry in a storage slot inside the list (nullptr outside it) and the index of that
    // slot: the quick check of the slot a child remembers, for walks that ask at every node.
    TmkTreeViewNode* EntryAtSlot(Integer Slot) const {
        CloseGaps();
        return Slot >= FFirst && Slot < FFirst + FCount ? FList[Slot] : nullptr;
    }
    // The index of the entry in a storage slot.
    Integer SlotIndex(Integer Slot) const {
        CloseGaps();
        return Slot - FFirst;
    }

protected:
    // Enlarges the storage when Add or Insert finds it full.
    virtual void Grow();

private:
    void CheckIndex(Integer Index) const;
    // Moves the window to the start of the storage.
    void Compact();
    // Entries in the slots [Lo, Hi) moved: the slots their nodes remember may be wrong.
    void Moved(Integer Lo, Integer Hi) const;
    // The index of a child node by the slot it remembers, gaps counted as entries; -1 when the
    // list does not hold it.
    Integer FindChild(const TmkTreeViewNode* Node) const;
    void CloseGaps() const {
        if (FGaps != 0)
            CloseGapsNow();
    }
    void CloseGapsNow() const;

    std::unique_ptr<TmkTreeViewNode*[]> FList;
    // The window of entries changes when the gaps close, which any member may do, also those
    // that only read.
    // The slot of entry 0.
    mutable Integer FFirst = 0;
    mutable Integer FCount = 0;
    Integer FCapacity = 0;
    // The gaps LeaveGap left, all inside the slots [FGapLo, FGapHi).
    mutable Integer FGaps = 0;
    mutable Integer FGapLo = 0;
    mutable Integer FGapHi = 0;
    // The slots whose nodes may remember another slot; empty when FStaleLo >= FStaleHi.
    mutable Integer FStaleLo = 0;
    mutable Integer FStaleHi = 0;
};
