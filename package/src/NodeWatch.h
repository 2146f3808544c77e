#pragma once
// Tells code that calls out to the application which nodes were destroyed meanwhile. A handler
// may delete the node being handled, its parent, or one a walk has not reached yet; code that
// holds nodes across such a call opens a watch first and asks it before it touches a node again.
//
// Every open watch is told by the collection of each node destroyed while it is open. Two kinds:
// TmkNodeWatch keeps the destroyed nodes, for a walk over many (opening one costs nothing in
// proportion to the tree, and a new node that happens to get the memory of a destroyed one counts
// as gone too, which is what a walk over the nodes it started with needs); TmkNodeRefWatch sets
// one reference to nil when its node goes, for code that keeps a node in a variable.

#include <mkTreeView/TreeViewNode.h>
#include <mkTreeView/TreeViewNodes.h>

#include "NodeSet.h"
#include "TreeViewNodeDoor.h"
#include "TreeViewNodesDoor.h"

class TmkNodeObserver {
public:
    explicit TmkNodeObserver(TmkTreeViewNodes* Nodes) : FNodes(Nodes) {
        TmkTreeViewNodesDoor::AddWatch(*FNodes, this);
    }
    virtual ~TmkNodeObserver() { TmkTreeViewNodesDoor::RemoveWatch(*FNodes, this); }
    TmkNodeObserver(const TmkNodeObserver&) = delete;
    TmkNodeObserver& operator=(const TmkNodeObserver&) = delete;

    // Told by the collection as a node's destruction begins.
    virtual void Gone(const TmkTreeViewNode* Node) = 0;

private:
    TmkTreeViewNodes* FNodes;
};

class TmkNodeWatch final : public TmkNodeObserver {
public:
    using TmkNodeObserver::TmkNodeObserver;

    // Mostly nothing went: then no lookup is made.
    bool Alive(const TmkTreeViewNode* Node) const { return FGone.empty() || !FGone.contains(Node); }
    // Whether any node at all was destroyed since the watch began.
    bool AnyGone() const { return !FGone.empty(); }
    void Gone(const TmkTreeViewNode* Node) override { FGone.insert(Node); }

private:
    TmkNodeSet FGone;
};

// A TmkNodeWatch for a walk over many nodes that marks the nodes it has yet to reach
// (FDeleteListed) and notes only those as they go: a deletion of millions of nodes then keeps
// none of the others, which the walk never asks about.
class TmkListedNodeWatch final : public TmkNodeObserver {
public:
    using TmkNodeObserver::TmkNodeObserver;

    bool Alive(const TmkTreeViewNode* Node) const { return FGone.empty() || !FGone.contains(Node); }
    void Gone(const TmkTreeViewNode* Node) override {
        if (TmkTreeViewNodeDoor::DeleteListed(*Node))
            FGone.insert(Node);
    }

private:
    TmkNodeSet FGone;
};

class TmkNodeRefWatch final : public TmkNodeObserver {
public:
    TmkNodeRefWatch(TmkTreeViewNodes* Nodes, TmkTreeViewNode*& Ref)
        : TmkNodeObserver(Nodes), FRef(&Ref) {}
    void Gone(const TmkTreeViewNode* Node) override {
        if (*FRef == Node)
            *FRef = nullptr;
    }

private:
    TmkTreeViewNode** FRef;
};
