#pragma once
// TmkTreeViewNodes: the control's Items, the one object through which nodes are made, added,
// inserted, found, indexed and deleted. It owns a hidden Root (the parent of every top-level
// node, never shown), the selection list, and a flat pre-order cache of all nodes that serves
// absolute indexes and GetNext; the cache is built on demand and discarded on every structural
// change.

#include <mkTreeView/SelectionList.h>
#include <mkTreeView/TreeNodeList.h>
#include <mkTreeView/TreeViewNode.h>
#include <mkTreeView/Types.h>

#include <base/Persistent.h>

#include <memory>
#include <unordered_map>
#include <vector>

struct TVITEMA;
class TStream;
struct TNodeInfo;
class TmkNodeObserver;
class TmkNodePool;

// The number of the line of indented text whose indentation is being examined, counted from 1
// at the start of every text read; shared by all trees.
inline Integer LineNumber = 0;

class TmkTreeViewNodes : public TPersistent {
public:
    // Makes the empty collection of the control AOwner.
    explicit TmkTreeViewNodes(TCustommkTreeView* AOwner);
    ~TmkTreeViewNodes() override;

    // The control whose nodes these are.
    TCustommkTreeView* GetOwner() const { return FOwner; }
    // The control's window handle; asking makes the window when there is none.
    HWND GetHandle() const;
    // The native item count; 0 while the control has no window (asking does not make one).
    Integer GetCount() const;

    // ---- Adding: each returns the new node ----
    // Appends a node after the last sibling of Node (at the top level without a Node).
    TmkTreeViewNode* Add(TmkTreeViewNode* Node, const String& S);
    // Add, with Ptr as the new node's data.
    TmkTreeViewNode* AddObject(TmkTreeViewNode* Node, const String& S, Pointer Ptr);
    // Puts a node before the first sibling of Node (at the top level without a Node).
    TmkTreeViewNode* AddFirst(TmkTreeViewNode* Node, const String& S);
    // AddFirst, with Ptr as the new node's data.
    TmkTreeViewNode* AddObjectFirst(TmkTreeViewNode* Node, const String& S, Pointer Ptr);
    // Appends a node as the last child of Node (at the top level without a Node).
    TmkTreeViewNode* AddChild(TmkTreeViewNode* Node, const String& S);
    // AddChild, with Ptr as the new node's data.
    TmkTreeViewNode* AddChildObject(TmkTreeViewNode* Node, const String& S, Pointer Ptr);
    // Puts a node before the first child of Node (at the top level without a Node).
    TmkTreeViewNode* AddChildFirst(TmkTreeViewNode* Node, const String& S);
    // AddChildFirst, with Ptr as the new node's data.
    TmkTreeViewNode* AddChildObjectFirst(TmkTreeViewNode* Node, const String& S, Pointer Ptr);
    // Puts the new node right before Node; with no Node, appends a top-level node.
    TmkTreeViewNode* Insert(TmkTreeViewNode* Node, const String& S);
    // Insert, with Ptr as the new node's data.
    TmkTreeViewNode* InsertObject(TmkTreeViewNode* Node, const String& S, Pointer Ptr);

    // ---- Deleting ----
    // Fires OnDeletion when the node's native item is gone already, then frees the node.
    void Delete(TmkTreeViewNode* Node);
    // Deletes every selected node.
    void DeleteSelected();
    // Deletes every node.
    void Clear();
    // True while Clear deletes the nodes.
    bool IsDeleting() const { return FDeleting; }

    // ---- Finding and indexing ----
    // The first top-level node; nil when the tree is empty.
    TmkTreeViewNode* GetFirstNode() const;
    // The node at an absolute (pre-order) index; raises EListError outside the tree.
    TmkTreeViewNode* GetNodeFromIndex(Integer Index) const;
    // Copies Value into the node at the absolute Index.
    void SetItem(Integer Index, TmkTreeViewNode* Value);
    // The node of a native item handle; nil for none.
    TmkTreeViewNode* GetNode(HTREEITEM ItemId) const;
    // The first node in pre-order whose text (mkfoText) and data (mkfoData) match; nil for none.
    TmkTreeViewNode* Find(TFindOptions Options, const String& S, Pointer Data) const;
    // Builds the pre-order list of nodes that absolute indexes and Find read, unless it is current.
    void FillCache() const;
    // Drops that list after a change to the tree's shape.
    virtual void InvalidateItemCache();
    // The hidden root whose children are the top-level nodes.
    TmkTreeViewNode* GetRoot() const { return FRoot.get(); }

    // ---- Updating and painting ----
    // Locks drawing until the matching EndUpdate; the calls nest.
    void BeginUpdate();
    // Ends one BeginUpdate; the last one draws the tree again.
    void EndUpdate();
    // True between BeginUpdate and its EndUpdate.
    bool IsUpdating() const { return FUpdateCount > 0; }
    // Redraws the row of Node, or of its nearest visible ancestor; nothing while updating.
    void Repaint(TmkTreeViewNode* Node);

    // ---- Copying and files ----
    // Replaces all nodes by a copy of another collection's, carried through a binary stream.
    void Assign(TPersistent* Source) override;
    // Declares the binary form property "Data", holding the collection layout.
    void DefineProperties(TFiler* Filer) override;
    // The collection layout of the binary tree stream (no magic).
    void WriteData(TStream* Stream);
    // Clears the collection and reads the collection layout.
    void ReadData(TStream* Stream);
    // The indented text format: one line per node, in pre-order.
    void WriteStrings(TStream* Stream);
    // Appends the nodes of the indented text from the stream's position to its end.
    void ReadStrings(TStream* Stream);

    // ---- Check marks of the top level ----
    // The type of the marks of the top-level nodes.
    TCheckType GetCheckType() const { return FCheckType; }
    // Sets the type of the top-level marks and updates their check images.
    void SetCheckType(TCheckType Value);

    // ---- Selection ----
    // Selects, deselects or toggles one node, natively and in the selection list.
    void SelectNode(TmkTreeViewNode* Node, TSelectType SelectType);
    // Selects NodeFrom, NodeTo and the visible nodes between them, and without AddOnly deselects
    // all others; one change notification.
    void SelectNodes(TmkTreeViewNode* NodeFrom, TmkTreeViewNode* NodeTo, bool AddOnly);
    // Toggles the selection of the visible nodes strictly between NodeFrom and NodeTo; one change
    // notification.
    void ToggleSelectionRange(TmkTreeViewNode* NodeFrom, TmkTreeViewNode* NodeTo);
    // Selects every node.
    void SelectAll();
    // The node selected first; nil when none is selected.
    TmkTreeViewNode* GetFirstSelected() const { return FSelectionList.First(); }
    // The number of selected nodes.
    Integer GetSelectedCount() const { return FSelectionList.GetCount(); }
    // List-only primitives: no native state, no events; nothing while the selection is locked.
    void AddToSelection(TmkTreeViewNode* Node);
    // Takes a node out of the selection list (see AddToSelection).
    void RemoveFromSelection(TmkTreeViewNode* Node);
    // Makes the selection list ignore additions and removals until UnlockSelection; the calls nest.
    void LockSelection() { ++FSelectionLockCount; }
    // Ends one LockSelection.
    void UnlockSelection();
    // True between LockSelection and its UnlockSelection.
    bool IsSelectionLocked() const { return FSelectionLockCount > 0; }
    // Set while a bulk selection change runs (see SelectionGuards.h, which sets it).
    bool GetSelectionUpdating() const { return FSelectionUpdating; }
    // The level that selection keeps to under moLevelSelection.
    Integer GetSelectLevel() const { return FSelectLevel; }

protected:
    // Building blocks of adding, also used when nodes are moved or read from a stream.
    void CreateItem(TmkTreeViewNode* Node, TVITEMA& Item);
    // Inserts the native item for Item under ParentItem, after AfterItem or as AddMode says.
    HTREEITEM AddItem(HTREEITEM ParentItem, HTREEITEM AfterItem, const TVITEMA& Item,
                      TAddMode AddMode);
    // Repaints a parent that just got a child, whose insertion marked it as having children.
    void AddedNode(TmkTreeViewNode* Parent);

private:
    // The component's internal access to the collection: what the node, the control and the
    // package's other sources do to it goes through TmkTreeViewNodesDoor, which lives in
    // package/src and is included only by the component's own sources.
    friend class TmkTreeViewNodesDoor;

    TCustommkTreeView* FOwner;
    // Where the nodes of the default class live; it outlives every node, so it comes first.
    std::unique_ptr<TmkNodePool> FNodePool;
    Integer FUpdateCount = 0;
    bool FSelectionUpdating = false;
    bool FDeleting = false;
    std::unique_ptr<TmkTreeViewNode> FRoot;
    mutable std::unique_ptr<TmkTreeNodeList> FNodeCache;
    // While there is no node cache: the nodes that a walk with GetNext from the first node has
    // passed so far, in order, over the tree as it stands (see TmkTreeViewNodesDoor::NoteWalkStep).
    mutable std::unique_ptr<TmkTreeNodeList> FWalkCache;
    TmkSelectionList FSelectionList;
    Integer FSelectionLockCount = 0;
    TCheckType FCheckType = mktNone;
    Integer FSelectLevel = -1;
    // Counts structural changes, so that a walk can tell whether the tree changed under it.
    Integer FStructureGeneration = 0;
    // The open watches of walks that call out to the application, told of every destroyed node.
    std::vector<TmkNodeObserver*> FWatches;
    Integer FSortDepth = 0;
    // While a move re-creates native items: the automatic re-sort waits for its end.
    Integer FMoveDepth = 0;
    // While the selection is deleted: a node that goes leaves a gap in its parent's list, which
    // closes when the list is next used (TmkTreeNodeList::LeaveGap).
    Integer FBulkDeleteDepth = 0;
    // While DropSubtree deletes a node: its native items go without reports.
    bool FDeletesItemsSilently = false;
    // The rarely used fields of the nodes that have any, by node.
    std::unordered_map<const TmkTreeViewNode*, std::unique_ptr<TmkNodeExtras>> FNodeExtras;
};
