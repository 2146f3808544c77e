#pragma once
// Scope guards for the collection's selection switches, so that a handler's exception never
// leaves a switch on: the bulk-selection flag (SelectionUpdating) and the lock that keeps the
// caret-change handling from touching the selection list.

#include <mkTreeView/TreeViewNodes.h>

#include "TreeViewNodesDoor.h"

class TSelectionUpdatingGuard {
public:
    // With Set false the flag is only cleared at the end (a caller sets it when it needs to).
    explicit TSelectionUpdatingGuard(TmkTreeViewNodes* Nodes, bool Set = true) : FNodes(Nodes) {
        if (Set)
            TmkTreeViewNodesDoor::SetSelectionUpdating(*FNodes, true);
    }
    ~TSelectionUpdatingGuard() { TmkTreeViewNodesDoor::SetSelectionUpdating(*FNodes, false); }
    TSelectionUpdatingGuard(const TSelectionUpdatingGuard&) = delete;
    TSelectionUpdatingGuard& operator=(const TSelectionUpdatingGuard&) = delete;

private:
    TmkTreeViewNodes* FNodes;
};

class TSelectionLockGuard {
public:
    explicit TSelectionLockGuard(TmkTreeViewNodes* Nodes) : FNodes(Nodes) {
        FNodes->LockSelection();
    }
    ~TSelectionLockGuard() { FNodes->UnlockSelection(); }
    TSelectionLockGuard(const TSelectionLockGuard&) = delete;
    TSelectionLockGuard& operator=(const TSelectionLockGuard&) = delete;

private:
    TmkTreeViewNodes* FNodes;
};
