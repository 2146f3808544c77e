#pragma once
// References to nodes that the control holds across calls into event handlers. A handler may
// free any node (the one being handled, its parent, ...); a watched reference becomes nil when
// its node's native item is deleted, so the code after the call sees that the node is gone
// instead of touching freed memory.

#include <mkTreeView/TreeViewNode.h>

#include <algorithm>
#include <vector>

class TNodeWatches {
public:
    void Add(TmkTreeViewNode** Ref) { FRefs.push_back(Ref); }
    void Remove(TmkTreeViewNode** Ref) { FRefs.erase(std::find(FRefs.begin(), FRefs.end(), Ref)); }
    // Called for every node whose item goes.
    void Forget(const TmkTreeViewNode* Node) {
        for (TmkTreeViewNode** ref : FRefs)
            if (*ref == Node)
                *ref = nullptr;
    }

private:
    std::vector<TmkTreeViewNode**> FRefs;
};

// Watches one reference for the life of a scope.
class TNodeWatch {
public:
    TNodeWatch(TNodeWatches& Watches, TmkTreeViewNode*& Ref) : FWatches(Watches), FRef(&Ref) {
        FWatches.Add(FRef);
    }
    ~TNodeWatch() { FWatches.Remove(FRef); }
    TNodeWatch(const TNodeWatch&) = delete;
    TNodeWatch& operator=(const TNodeWatch&) = delete;

private:
    TNodeWatches& FWatches;
    TmkTreeViewNode** FRef;
};
