#pragma once
// Tells a walk over nodes which of them were destroyed while it ran. A walk that calls out to
// the application (events, or native requests whose notifications reach event handlers) cannot
// trust any node it has not looked at since: a handler may delete the node being handled, its
// parent, or one the walk has not reached yet. The walk opens a watch, and before it touches a
// node again it asks Alive.
//
// The watch keeps only the nodes destroyed while it is open, so opening one costs nothing in
// proportion to the tree. A new node that happens to get the memory of a destroyed one counts
// as gone too, which is what a walk over the nodes it started with needs.

#include <mkTreeView/TreeViewNodes.h>

#include <unordered_set>

class TmkNodeWatch {
public:
    explicit TmkNodeWatch(TmkTreeViewNodes* Nodes) : FNodes(Nodes) { FNodes->AddWatch(this); }
    ~TmkNodeWatch() { FNodes->RemoveWatch(this); }
    TmkNodeWatch(const TmkNodeWatch&) = delete;
    TmkNodeWatch& operator=(const TmkNodeWatch&) = delete;

    bool Alive(const TmkTreeViewNode* Node) const { return !FGone.contains(Node); }
    // Whether any node at all was destroyed since the watch began.
    bool AnyGone() const { return !FGone.empty(); }

private:
    friend class TmkTreeViewNodes;
    void Gone(const TmkTreeViewNode* Node) { FGone.insert(Node); }

    TmkTreeViewNodes* FNodes;
    std::unordered_set<const TmkTreeViewNode*> FGone;
};
