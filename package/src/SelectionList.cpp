/*
 * Keeps nodes in the order they were added, each node remembering its own slot, so that membership
 * tests and removal need no search. Removal leaves a null hole that the walks skip; FLive counts
 * the filled slots, and FHead is where the search for the first node starts. An entry and its
 * node's remembered slot must change together, or Contains answers wrongly.
 */
#include <mkTreeView/SelectionList.h>

#include <mkTreeView/TreeNodeList.h>
#include <mkTreeView/TreeViewNode.h>

#include "TreeViewNodeDoor.h"

namespace {

// Empty slots are squeezed out only past this many, so that small selections never compact.
constexpr std::size_t MinHolesToCompact = 64;

} // namespace

bool TmkSelectionList::Contains(const TmkTreeViewNode* Node) const {
    return Node != nullptr && TmkTreeViewNodeDoor::SelectionPos(*Node) >= 0;
}

void TmkSelectionList::Add(TmkTreeViewNode* Node) {
    if (Node == nullptr || TmkTreeViewNodeDoor::SelectionPos(*Node) >= 0)
        return;
    TmkTreeViewNodeDoor::SelectionPos(*Node) = static_cast<Integer>(FEntries.size());
    FEntries.push_back(Node);
    ++FLive;
}

void TmkSelectionList::Reserve(Integer Count) {
    if (Count > 0)
        FEntries.reserve(FEntries.size() + static_cast<std::size_t>(Count));
}

void TmkSelectionList::Remove(TmkTreeViewNode* Node) {
    if (!Contains(Node))
        return;
    FEntries[static_cast<std::size_t>(TmkTreeViewNodeDoor::SelectionPos(*Node))] = nullptr;
    TmkTreeViewNodeDoor::SelectionPos(*Node) = -1;
    --FLive;
    // With 200 entries, the 100th removal leaves 100 holes against 100 live nodes and nothing
    // moves; the next makes it 101 against 99 and compacts.
    const std::size_t holes = FEntries.size() - static_cast<std::size_t>(FLive);
    if (FLive == 0) {
        FEntries.clear();
        FHead = 0;
    } else if (holes > MinHolesToCompact && holes > static_cast<std::size_t>(FLive)) {
        Compact();
    }
}

void TmkSelectionList::Compact() {
    std::size_t to = 0;
    for (TmkTreeViewNode* node : FEntries)
        if (node != nullptr) {
            // Writing in place is harmless, as the target never passes the entry being read.
            TmkTreeViewNodeDoor::SelectionPos(*node) = static_cast<Integer>(to);
            FEntries[to++] = node;
        }
    FEntries.resize(to);
    FHead = 0;
}

void TmkSelectionList::Clear() {
    // A node left with its old slot would still count as selected, and Add would refuse it.
    for (TmkTreeViewNode* node : FEntries)
        if (node != nullptr)
            TmkTreeViewNodeDoor::SelectionPos(*node) = -1;
    FEntries.clear();
    FLive = 0;
    FHead = 0;
}

TmkTreeViewNode* TmkSelectionList::First() const {
    // Holes are never refilled, since Add only appends, so FHead need not go back until the list
    // is compacted or emptied.
    while (FHead < FEntries.size() && FEntries[FHead] == nullptr)
        ++FHead;
    return FHead < FEntries.size() ? FEntries[FHead] : nullptr;
}

TmkTreeViewNode* TmkSelectionList::Next(const TmkTreeViewNode* Node) const {
    if (!Contains(Node))
        return nullptr;
    for (std::size_t i = static_cast<std::size_t>(TmkTreeViewNodeDoor::SelectionPos(*Node)) + 1;
         i < FEntries.size(); ++i)
        if (FEntries[i] != nullptr)
            return FEntries[i];
    return nullptr;
}

TmkTreeViewNode* TmkSelectionList::Prev(const TmkTreeViewNode* Node) const {
    if (!Contains(Node))
        return nullptr;
    // The index is signed so that a node in slot 0 starts at -1 and ends the loop.
    for (std::ptrdiff_t i = TmkTreeViewNodeDoor::SelectionPos(*Node) - 1;
         i >= static_cast<std::ptrdiff_t>(FHead); --i)
        if (FEntries[static_cast<std::size_t>(i)] != nullptr)
            return FEntries[static_cast<std::size_t>(i)];
    return nullptr;
}

void TmkSelectionList::CopyTo(TmkTreeNodeList& List) const {
    List.SetCapacity(List.GetCount() + FLive);
    for (TmkTreeViewNode* node : FEntries)
        if (node != nullptr)
            List.Add(node);
}
