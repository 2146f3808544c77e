#pragma once
// TmkTreeViewNodeDoor: the node's internal access, for the component's own sources only. The
// installed header shows a node as a program sees it; what the node's implementation needs
// besides (its helpers), and what the collection, the control, the selection list, the child
// lists and the watches do to a node's fields, goes through here. The door keeps no data: each
// function is given the node it works on, Self where it was one of the node's own helpers.

#include <mkTreeView/TreeViewNode.h>

#include <exception>
#include <memory>
#include <vector>

class TmkNodeWatch;

class TmkTreeViewNodeDoor {
public:
    TmkTreeViewNodeDoor() = delete;

    // ---- The fields the node's neighbours keep ----

    // The node's parent: the collection's hidden root for a top-level node, where GetParent
    // answers nil.
    static TmkTreeViewNode*& Parent(TmkTreeViewNode& Node) { return Node.FParent; }
    // Gives the node the native item the collection inserted for it.
    static void SetItemId(TmkTreeViewNode& Node, HTREEITEM Item) { Node.FItemId = Item; }
    // Marks the node as being freed, for the collection, which frees nodes of its own accord
    // when their native items went without a report each.
    static void MarkDeleting(TmkTreeViewNode& Node) { Node.FDeleting = true; }
    // Marks the node as linked into the tree, once the collection describes its native item.
    static void MarkInTree(TmkTreeViewNode& Node) { Node.FInTree = true; }
    // Starts or ends the going of all the node's children at once (the collection's Clear).
    static void SetChildrenGoing(TmkTreeViewNode& Node, bool Value) { Node.FChildrenGoing = Value; }
    // Closes the empty slots the children that went all at once left in the node's list.
    static void PackChildren(TmkTreeViewNode& Node) {
        if (Node.FChildren != nullptr)
            Node.FChildren->Pack();
    }
    // Whether the deletion of the selection has yet to reach the node (TmkListedNodeWatch).
    static bool DeleteListed(const TmkTreeViewNode& Node) { return Node.FDeleteListed; }
    static void SetDeleteListed(TmkTreeViewNode& Node, bool Value) { Node.FDeleteListed = Value; }
    // Notes that the native item's height may differ from one row, as it was set through the
    // window.
    static void SetOwnHeight(TmkTreeViewNode& Node) { Node.FOwnHeight = true; }
    // The node's slot in the selection list, -1 when it is not selected; the list keeps it.
    static Integer SelectionPos(const TmkTreeViewNode& Node) { return Node.FSelectionPos; }
    static Integer& SelectionPos(TmkTreeViewNode& Node) { return Node.FSelectionPos; }
    // Where the node was last seen in its parent's child list, which keeps it.
    static Integer& LastSiblingPos(const TmkTreeViewNode& Node) { return Node.FSiblingPos; }
    // Where the node was last seen in the collection's node cache, which keeps it.
    static Integer& LastCachePos(const TmkTreeViewNode& Node) { return Node.FCachePos; }

    // ---- The node's helpers ----

    // Hand-overs from the control's notification handler, which learns of these changes first:
    // the native item expanded or collapsed, and the native item is gone.
    static void ExpandedChanged(TmkTreeViewNode& Self, bool Value) { Self.FExpanded = Value; }
    static void ItemDeleted(TmkTreeViewNode& Self) { Self.FItemId = nullptr; }

    // The steps of destruction up to freeing the object; the first error a handler raised on
    // the way is kept in Error.
    static void Unlink(TmkTreeViewNode& Self, std::exception_ptr& Error);
    // Collapses a parent whose last child just went, unless a handler deletes it meanwhile.
    static void CollapseEmptiedParent(TmkTreeViewNode& Self, TmkTreeViewNode* Parent,
                                      std::exception_ptr& Error);
    // Packs the child list after its children went all at once.
    static void FinishChildrenGoing(TmkTreeViewNode& Self);
    // The expansion of this node alone, with its events.
    static void ExpandOne(TmkTreeViewNode& Self, bool Expand);
    // The check type of this node's siblings: the parent's CheckType.
    static TCheckType GoverningType(const TmkTreeViewNode& Self);
    static bool IsThreeState(const TmkTreeViewNode& Self);
    // Whether this node goes with a deletion in progress: it or an ancestor is being deleted, or
    // an ancestor is losing all its children.
    static bool IsGoing(const TmkTreeViewNode& Self);
    // MoveTo's work once the move is known to be allowed, with the caret and the handlers put
    // aside: this node into its new place in the child lists and the native control.
    static void MoveInPlace(TmkTreeViewNode& Self, TmkTreeViewNode* Destination,
                            TNodeAttachMode Mode, const TmkNodeWatch& Watch);
    // InternalMove's outcome reached by relinking the native items in one message, where no
    // handler, derived class, check mark or pending change could tell the difference; false, with
    // nothing done, where one could.
    static bool RelinkMove(TmkTreeViewNode& Self, TmkTreeViewNode* ParentNode,
                           TmkTreeViewNode* Node, HTREEITEM HItem, TAddMode AddMode);
    // Whether RelinkMove may move this node under NewParent; fills Traced with the nodes of the
    // subtree whose move leaves a trace (an own font, a selection highlight, an expansion), in
    // document order.
    static bool CanRelink(const TmkTreeViewNode& Self, const TmkTreeViewNode* NewParent,
                          std::vector<TmkTreeViewNode*>& Traced);
    // The font part of Assign.
    static void AssignFont(TmkTreeViewNode& Self, const TmkTreeViewNode* Source);
    static void SetCheckImage(TmkTreeViewNode& Self, Integer Index);
    static void RecalcCheckState(TmkTreeViewNode& Self);
    // SetCheckState's events around either the rules of the governing type or, for a state
    // read from a tree stream (AsRead), the state as it was written.
    static void ChangeCheckState(TmkTreeViewNode& Self, TCheckState Value, bool AsRead);
    static bool ApplyCheckRules(TmkTreeViewNode& Self, TCheckState Value,
                                const TmkNodeWatch& Watch);
    static bool CascadeCheckState(TmkTreeViewNode& Self, TCheckState Value,
                                  const TmkNodeWatch& Watch);
    // The change handler of the node's own font.
    static void FontChanged(TmkTreeViewNode& Self, TObject* Sender);
    static void NewFont(TmkTreeViewNode& Self, bool Hooked);
    // The automatic re-sort of this node's siblings after its text or data changed.
    static void ReSortSiblings(TmkTreeViewNode& Self);
    static void ReSortMoved(TmkTreeViewNode& Self, const TmkNodeWatch& Watch);
    static bool RankByText(TmkTreeViewNode& Self);
    static int CompareRanks(LPARAM Node1, LPARAM Node2, LPARAM Data);
    static void WriteRecord(TmkTreeViewNode& Self, TStream* Stream, TNodeInfo* Info);
    static bool ApplyRecord(TmkTreeViewNode& Self, const TNodeInfo& Info, const String& Text,
                            const String& VarName, const String& VarValue);
    // The colour and font fields of a record.
    static void ApplyRecordLook(TmkTreeViewNode& Self, const TNodeInfo& Info);
    static void FinishRead(TmkTreeViewNode& Self, bool Expanded, Integer Count);
    static bool ReadsLean(const TmkTreeViewNode& Self);
    // A new last child made straight from a read record (Text is taken over).
    static TmkTreeViewNode* AddReadChild(TmkTreeViewNode& Self, const TNodeInfo& Info, String& Text,
                                         const String& VarName, const String& VarValue, bool First);
    // Reads Count child records with their subtrees into this node.
    static void ReadChildren(TmkTreeViewNode& Self, TStream* Stream, TNodeInfo* Info,
                             Integer Count);
    static void Repaint(TmkTreeViewNode& Self);
    // Sets native state bits of the item; nothing without a native item.
    static void SetNativeState(const TmkTreeViewNode& Self, unsigned State, unsigned StateMask);
    // The position of this node in the collection's node cache, which must exist.
    static Integer CachePos(const TmkTreeViewNode& Self);
    // GetNext's answer, found from the child lists.
    static TmkTreeViewNode* FindNext(const TmkTreeViewNode& Self);

    // What few nodes have (the user strings, an own font, a colour, an overlay, an update lock,
    // an image index too wide for the node's own field) lives in a table of the collection, made
    // on first use, so that a node without them carries one bit instead of their room.
    static TmkNodeExtras* FindExtras(const TmkTreeViewNode& Self);
    static TmkNodeExtras& Extras(TmkTreeViewNode& Self);
    // The node's extras, or for a node without them, a set holding every field's default.
    static const TmkNodeExtras& ReadExtras(const TmkTreeViewNode& Self);
    template <typename T>
    static void StoreExtra(TmkTreeViewNode& Self, T TmkNodeExtras::*Field, T Value);
    static TFont* OwnFont(const TmkTreeViewNode& Self);
    // The node's own colour, used while ParentColor is off.
    static TColor StoredColor(const TmkTreeViewNode& Self);
    static void SetStoredColor(TmkTreeViewNode& Self, TColor Value);
    static void SetOwnFont(TmkTreeViewNode& Self, std::unique_ptr<TFont> Font);
    // A node of this class made in the collection's own storage: the control's default node
    // class. A derived class is made on the heap, where its own allocation functions apply.
    static TmkTreeViewNode* NewPooled(TmkTreeViewNodes* Owner);
    // The child list, made for the first child: most nodes are leaves and carry only a pointer.
    static TmkTreeNodeList& Children(TmkTreeViewNode& Self);
    static void DropChildList(TmkTreeViewNode& Self) { Self.FChildren.reset(); }
    // An image index that does not fit the node's 16-bit field goes to the extras, and the field
    // holds WideIndex instead.
    static void StoreImageIndex(TmkTreeViewNode& Self, Integer Value, bool Selected);
};
