#pragma once
// TmkTreeViewNodesDoor: the collection's internal access, the one friend of TmkTreeViewNodes.
// The installed header shows the collection's interface and its fields; what the collection does
// for itself behind that interface, and what the node, the control and the package's helpers do
// to it, are the static functions here, each taking the collection it works on. Only the
// component's own sources include this header.

#include <mkTreeView/TreeViewNodes.h>

#include <memory>
#include <unordered_map>
#include <vector>

struct TVINSERTSTRUCTA;
class TFiler;
class TmkNodeObserver;
class TmkNodePool;
struct TmkNodeExtras;

class TmkTreeViewNodesDoor {
public:
    TmkTreeViewNodesDoor() = delete;

    // ---- Adding ----
    // The worker of the eight add forms: a node from the control's factory, linked under Parent
    // (Root without one) as AddMode says.
    static TmkTreeViewNode* InternalAddObject(TmkTreeViewNodes& Self, TmkTreeViewNode* Parent,
                                              const String& S, Pointer Ptr, TAddMode AddMode);
    // The steps shared by adding and inserting once the node object exists; frees the node when
    // any of them raises.
    static void LinkNewNode(TmkTreeViewNodes& Self, TmkTreeViewNode* Node, TmkTreeViewNode* Parent,
                            HTREEITEM AfterItem, TAddMode AddMode, Integer ListIndex,
                            const String& S, Pointer Ptr);
    // AddItem with the insertion's item already in place, as adding a node writes it.
    static HTREEITEM InsertItem(TmkTreeViewNodes& Self, TVINSERTSTRUCTA& Insert,
                                HTREEITEM ParentItem, HTREEITEM AfterItem, TAddMode AddMode);
    // Adding, deleting and moving nodes is refused while a sort runs: the sorts hold the
    // children they are ordering, and a comparison handler must not change them underneath.
    static void CheckNotSorting(const TmkTreeViewNodes& Self);

    // CreateItem, for the node's move, which re-creates its native items.
    static void CreateItem(TmkTreeViewNodes& Self, TmkTreeViewNode* Node, TVITEMA& Item) {
        Self.CreateItem(Node, Item);
    }
    // AddItem, for the node's move.
    static HTREEITEM AddItem(TmkTreeViewNodes& Self, HTREEITEM ParentItem, HTREEITEM AfterItem,
                             const TVITEMA& Item, TAddMode AddMode) {
        return Self.AddItem(ParentItem, AfterItem, Item, AddMode);
    }
    // AddedNode, for the record reader, which makes its children itself.
    static void AddedNode(TmkTreeViewNodes& Self, TmkTreeViewNode* Parent) {
        Self.AddedNode(Parent);
    }
    // Where the nodes of the default class are allocated and go back to.
    static TmkNodePool& NodePool(TmkTreeViewNodes& Self) { return *Self.FNodePool; }
    // The rarely used fields of the nodes that have any, by node.
    static std::unordered_map<const TmkTreeViewNode*, std::unique_ptr<TmkNodeExtras>>&
    NodeExtras(TmkTreeViewNodes& Self) {
        return Self.FNodeExtras;
    }

    // ---- Moving and sorting ----
    // The nesting count of the node sorts under way; adding, deleting and moving wait for zero.
    static Integer& SortDepth(TmkTreeViewNodes& Self) { return Self.FSortDepth; }
    // The nesting count of the moves under way, which re-create native items; a node's
    // automatic re-sort waits for zero.
    static Integer& MoveDepth(TmkTreeViewNodes& Self) { return Self.FMoveDepth; }

    // ---- Deleting ----
    // Whether the selection is being deleted, so that a node that goes leaves a gap in its
    // parent's list (TmkTreeNodeList::LeaveGap) rather than closing it at once.
    static bool DeletesInBulk(const TmkTreeViewNodes& Self) { return Self.FBulkDeleteDepth > 0; }
    // Whether DropSubtree is deleting a node, whose native items then go without reports.
    static bool DeletesItemsSilently(const TmkTreeViewNodes& Self) {
        return Self.FDeletesItemsSilently;
    }
    // Frees, quietly and children first, the nodes that outlive the collection's last Clear.
    static void FreeOrphans(TmkTreeViewNodes& Self);
    // The walks of DeleteSelected over its copy of the selection: the outermost one notes only
    // the nodes of its copy as they go, one inside a handler of another notes every node.
    static void DeleteListed(TmkTreeViewNodes& Self, const TmkTreeNodeList& Nodes);
    // DeleteListed's walk for a deletion of the selection inside a handler of another.
    static void DeleteWatched(TmkTreeViewNodes& Self, const TmkTreeNodeList& Nodes);
    // The part of DeleteListed without native reports: deletes the nodes of Nodes in turn with
    // DropSubtree, up to the first whose subtree needs the reports (returned; the count when
    // none does). The selected nodes taken along below others go to Taken, to be freed later.
    static Integer DropListed(TmkTreeViewNodes& Self, const TmkTreeNodeList& Nodes,
                              std::vector<TmkTreeViewNode*>& Taken);
    // Deletes Node with its subtree without a native report per item; false when a node of the
    // subtree needs the reports (nothing was done then). Below is room for the subtree's nodes.
    static bool DropSubtree(TmkTreeViewNodes& Self, TmkTreeViewNode* Node,
                            std::vector<TmkTreeViewNode*>& Below,
                            std::vector<TmkTreeViewNode*>& Taken);
    // Whether DeleteSelected may delete each of its nodes with DropSubtree.
    static bool DeletesSelectionSilently(const TmkTreeViewNodes& Self);
    // Whether Clear may drop every node at once; fills Nodes, parents before children.
    static bool ClearsSilently(const TmkTreeViewNodes& Self, std::vector<TmkTreeViewNode*>& Nodes);
    // Frees the nodes ClearsSilently gathered, with no per-node notification.
    static void DropAll(TmkTreeViewNodes& Self, const std::vector<TmkTreeViewNode*>& Nodes);
    // Told by every node as it is destroyed.
    static void NodeDestroyed(TmkTreeViewNodes& Self, const TmkTreeViewNode* Node);

    // ---- Walks ----
    // The node cache, none while it is invalid: the collection's own, so that a walk over it sees
    // a handler discard it.
    static const std::unique_ptr<TmkTreeNodeList>& NodeCache(const TmkTreeViewNodes& Self) {
        return Self.FNodeCache;
    }
    // The count of structural changes, so that a walk can tell whether the tree changed under it.
    static Integer StructureGeneration(const TmkTreeViewNodes& Self) {
        return Self.FStructureGeneration;
    }
    // Tells the collection that a walk with GetNext stepped from Node to Next (nil at the end).
    static void NoteWalkStep(const TmkTreeViewNodes& Self, const TmkTreeViewNode* Node,
                             TmkTreeViewNode* Next);
    // Registers an open watch, to be told of every node destroyed while it is open.
    static void AddWatch(TmkTreeViewNodes& Self, TmkNodeObserver* Watch) {
        Self.FWatches.push_back(Watch);
    }
    // Takes a watch out as it closes.
    static void RemoveWatch(TmkTreeViewNodes& Self, TmkNodeObserver* Watch);

    // ---- Updating ----
    // Switches the native control's redrawing off (Updating) or back on, refreshing it then.
    static void SetUpdateState(TmkTreeViewNodes& Self, bool Updating);

    // ---- Selection ----
    // Sets or clears the bulk-selection flag (TSelectionUpdatingGuard does so for a scope).
    static void SetSelectionUpdating(TmkTreeViewNodes& Self, bool Value) {
        Self.FSelectionUpdating = Value;
    }
    // Sets the level that selection keeps to under moLevelSelection.
    static void SetSelectLevel(TmkTreeViewNodes& Self, Integer Value) { Self.FSelectLevel = Value; }
    // Empties the selection list without touching the native state (for a window re-creation,
    // where the nodes come back with their own selection).
    static void ClearSelectionList(TmkTreeViewNodes& Self) { Self.FSelectionList.Clear(); }
    // Takes a node out of the selection list whatever the lock says, as the node goes.
    static void DropFromSelection(TmkTreeViewNodes& Self, TmkTreeViewNode* Node) {
        Self.FSelectionList.Remove(Node);
    }
    // The selected nodes in the order they were selected.
    static const TmkSelectionList& GetSelectionList(const TmkTreeViewNodes& Self) {
        return Self.FSelectionList;
    }

    // ---- Files ----
    // Whether the form filer must store "Data": differences from the ancestor, or a check type.
    static bool DataNeedsWriting(TmkTreeViewNodes& Self, TFiler* Filer);
};
