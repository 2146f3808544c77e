#pragma once
// The ordered list of selected nodes: nodes in the order they were selected, without duplicates.
// Each node knows its slot, so membership, removal and the neighbours of a node cost constant
// time (amortised); removed slots are left empty and squeezed out once they outnumber the
// selected nodes, which keeps removing many nodes one by one linear in total.

#include <mkTreeView/Types.h>

#include <vector>

class TmkTreeNodeList;

// The selected nodes of one tree in the order they were selected, without duplicates.
class TmkSelectionList {
public:
    TmkSelectionList() = default;
    TmkSelectionList(const TmkSelectionList&) = delete;
    TmkSelectionList& operator=(const TmkSelectionList&) = delete;
    ~TmkSelectionList() { Clear(); }

    // The number of nodes in the list.
    Integer GetCount() const { return FLive; }
    // Whether the node is in the list.
    bool Contains(const TmkTreeViewNode* Node) const;
    // Appends the node unless it is in the list already.
    void Add(TmkTreeViewNode* Node);
    // Makes room for Count more nodes at once, so that adding a known number of nodes (a
    // million, for selecting every node) grows the storage once and to no more than they need.
    void Reserve(Integer Count);
    // Takes the node out; nothing when it is not in the list.
    void Remove(TmkTreeViewNode* Node);
    // Empties the list.
    void Clear();

    // The node selected first; nil when the list is empty.
    TmkTreeViewNode* First() const;
    // The entry after / before Node; nil when Node is the last / first entry or not in the list.
    TmkTreeViewNode* Next(const TmkTreeViewNode* Node) const;
    // The entry before Node; nil when Node is the first entry or not in the list.
    TmkTreeViewNode* Prev(const TmkTreeViewNode* Node) const;
    // Appends the selected nodes, in order, to List.
    void CopyTo(TmkTreeNodeList& List) const;

private:
    void Compact();

    std::vector<TmkTreeViewNode*> FEntries;
    Integer FLive = 0;
    // No entry before this slot is occupied.
    mutable std::size_t FHead = 0;
};
