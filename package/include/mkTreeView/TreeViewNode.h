#pragma once
// TmkTreeViewNode: one node of the tree, the twin of exactly one item of the native tree-view
// control. The node keeps the hierarchy (Parent, children in display order), texts, user data,
// images, colour, font and check mark; the native item keeps what is only display state
// (highlight bits, focus, expansion bits, row height), which the node reads back on demand.
//
// A node lives exactly as long as its native item: deleting the node deletes the item and its
// subtree, and the native deletion of an item frees its node. Nodes are made only by the node
// collection, through the control's CreateNode.

#include <mkTreeView/TreeNodeList.h>
#include <mkTreeView/Types.h>

#include <base/Geometry.h>
#include <base/Persistent.h>
#include <gfx/Color.h>
#include <gfx/Font.h>
#include <win/WinUser.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <vector>

struct TREEITEM__;
// The handle of an item of the native tree-view control.
using HTREEITEM = TREEITEM__*;
class TStream;
struct TNodeInfo;
struct TmkNodeExtras;
class TmkNodeWatch;

class TmkTreeViewNode : public TPersistent {
public:
    // Makes a node of the collection AOwner; nodes are made by the collection only.
    explicit TmkTreeViewNode(TmkTreeViewNodes* AOwner);
    ~TmkTreeViewNode() override;
    // Frees a node made by the collection in its own storage there, and any other on the heap.
    void operator delete(TmkTreeViewNode* Node, std::destroying_delete_t);

    // Frees the node (and with its native item, its subtree) unless it is being freed already.
    void Delete();
    // Deletes every child (the native control reports each deletion, which frees the nodes).
    void DeleteChildren();

    // The collection the node belongs to.
    TmkTreeViewNodes* GetOwner() const { return FOwner; }
    // The control the node belongs to.
    TCustommkTreeView* GetmkTreeView() const;
    // The control's window handle.
    HWND GetHandle() const;
    // The native item of the node; nil while it has none.
    HTREEITEM GetItemId() const { return FItemId; }

    // ---- Attributes ----
    // The node's label.
    const String& GetText() const { return FText; }
    // Sets the label, in the native item too.
    void SetText(const String& S);
    // The user data the application attached to the node.
    Pointer GetData() const { return FData; }
    // Attaches user data to the node.
    void SetData(Pointer Value);
    // The type number of the node's variable, kept for the application.
    Integer GetVarType() const;
    // Sets the type number of the node's variable.
    void SetVarType(Integer Value);
    // The name of the node's variable, kept for the application.
    const String& GetVarName() const;
    // Sets the name of the node's variable.
    void SetVarName(const String& Value);
    // The value of the node's variable, kept for the application.
    const String& GetVarValue() const;
    // Sets the value of the node's variable.
    void SetVarValue(const String& Value);
    // The index of the node's image in the control's Images.
    Integer GetImageIndex() const {
        return FImageIndex != WideIndex ? FImageIndex : WideImageIndex(false);
    }
    // Sets the node's image index and repaints it.
    void SetImageIndex(Integer Value);
    // The index of the image the node shows while selected.
    Integer GetSelectedIndex() const {
        return FSelectedIndex != WideIndex ? FSelectedIndex : WideImageIndex(true);
    }
    // Sets the image index the node shows while selected.
    void SetSelectedIndex(Integer Value);
    // The index of the overlay image drawn over the node's image.
    Integer GetOverlayIndex() const;
    // Sets the overlay image index.
    void SetOverlayIndex(Integer Value);
    // The index of the node's state image (its check mark under moCheckSupport).
    Integer GetStateIndex() const { return FStateIndex; }
    // Sets the state image index.
    void SetStateIndex(Integer Value);
    // The row height in rows, as the native item holds it; 0 without a native item.
    Integer GetMultiHeight() const;
    void SetMultiHeight(Integer Value);
    // True while the node is linked into its parent's child list.
    bool IsInTree() const { return FInTree; }
    // True while the node is being freed.
    bool IsDeleting() const { return FDeleting; }

    // ---- Colour and font ----
    // The node's colour: its own, or the control's while ParentColor is set.
    TColor GetColor() const;
    // Gives the node a colour of its own, which clears ParentColor.
    void SetColor(TColor Value);
    // True while the node takes the control's colour.
    bool GetParentColor() const { return FParentColor; }
    // Makes the node take the control's colour, or its own again.
    void SetParentColor(bool Value);
    // The node's own font, made on first use as a copy of the control's font. Changing it
    // switches the node to its own font.
    TFont* GetFont();
    void SetFont(TFont* Value);
    // True while the node takes the control's font.
    bool GetParentFont() const { return FParentFont; }
    // Makes the node take the control's font, or its own again.
    void SetParentFont(bool Value);

    // ---- Expansion ----
    // Whether the node, which must have children, may expand (or collapse): asks the control's
    // CanExpand or CanCollapse.
    bool DoCanExpand(bool Expand);
    // Reports an expansion (or collapse) through the control's Expand or Collapse; nothing without
    // children.
    void DoExpand(bool Expand);
    // Expands or collapses the node, and with Recurse its whole subtree, each node asking its
    // events first.
    void ExpandItem(bool Expand, bool Recurse);
    // Expands the node, and with Recurse its subtree.
    void Expand(bool Recurse) { ExpandItem(true, Recurse); }
    // Collapses the node, and with Recurse its subtree.
    void Collapse(bool Recurse) { ExpandItem(false, Recurse); }
    // Whether the node is expanded.
    bool GetExpanded() const { return FExpanded; }
    // Expands or collapses the node.
    void SetExpanded(bool Value);
    // Whether the node has been expanded at least once.
    bool GetExpandedOnce() const { return GetState(nsExpandedOnce); }
    // Whether the native item shows the node partly expanded.
    bool GetExpandedPartial() const { return GetState(nsExpandPartial); }
    // Sets or clears the native partly-expanded state.
    void SetExpandedPartial(bool Value);

    // ---- Native state flags ----
    // Whether the native item has the given state; false without a native item.
    bool GetState(TNodeState NodeState) const;
    // Whether the node is drawn as cut to the clipboard.
    bool GetCut() const { return GetState(nsCut); }
    // Draws the node as cut, or normally again.
    void SetCut(bool Value);
    // Whether the node has the focus rectangle.
    bool GetFocused() const { return GetState(nsFocused); }
    // Gives the node the focus rectangle, or takes it away.
    void SetFocused(bool Value);
    // Whether the node is highlighted as the drop target.
    bool GetDropTarget() const { return GetState(nsDropHilited); }
    // Highlights the node as the drop target, or stops.
    void SetDropTarget(bool Value);
    // Whether the native item shows an expand button; false without a native item.
    bool GetChildren() const;
    // Makes the native item show an expand button, or not.
    void SetChildren(bool Value);

    // ---- Selection ----
    // Whether the node is in the selection.
    bool GetSelected() const { return FSelectionPos >= 0; }
    // Selects or deselects the node, natively and in the selection list.
    void SetSelected(bool Value);
    // The node selected after this one; nil after the last.
    TmkTreeViewNode* GetNextSelected() const;
    // The node selected before this one; nil before the first.
    TmkTreeViewNode* GetPrevSelected() const;

    // ---- Check marks ----
    // The node's check state.
    TCheckState GetCheckState() const { return FCheckState; }
    // Sets the check state and shows its check image.
    void SetCheckState(TCheckState Value);
    // The type of the marks of this node's children.
    TCheckType GetCheckType() const { return FCheckType; }
    void SetCheckType(TCheckType Value);
    // Whether the node is enabled.
    bool GetEnabled() const { return FEnabled; }
    // Enables or disables the node and shows the matching check image.
    void SetEnabled(bool Value);
    // The user's click on the mark: the next state for the governing type.
    void DoCheckClick();

    // ---- Navigation ----
    // Nil for a top-level node (whose parent is the collection's hidden root).
    TmkTreeViewNode* GetParent() const;
    // The number of direct children.
    Integer GetCount() const { return FChildren != nullptr ? FChildren->GetCount() : 0; }
    // The direct child at Index; raises EListError outside 0..Count-1.
    TmkTreeViewNode* GetItem(Integer Index) const;
    // Copies Value into the child at Index.
    void SetItem(Integer Index, TmkTreeViewNode* Value);
    // The index of a direct child, or -1 when it is not one.
    Integer IndexOf(const TmkTreeViewNode* Value) const;
    // The node's index among its siblings.
    Integer GetIndex() const;
    // The first direct child; nil without children.
    TmkTreeViewNode* GetFirstChild() const;
    // The last direct child; nil without children.
    TmkTreeViewNode* GetLastChild() const;
    // The next sibling; nil for the last.
    TmkTreeViewNode* GetNextSibling() const;
    // The previous sibling; nil for the first.
    TmkTreeViewNode* GetPrevSibling() const;
    // The direct child after Value; nil when Value is the last or not a child.
    TmkTreeViewNode* GetNextChild(const TmkTreeViewNode* Value) const;
    // The direct child before Value; nil when Value is the first or not a child.
    TmkTreeViewNode* GetPrevChild(const TmkTreeViewNode* Value) const;
    // The next node in pre-order; nil at the end of the tree.
    TmkTreeViewNode* GetNext() const;
    // The previous node in pre-order; nil at the start of the tree.
    TmkTreeViewNode* GetPrev() const;
    // The next node whose ancestors are all expanded; nil after the last.
    TmkTreeViewNode* GetNextVisible() const;
    // The previous node whose ancestors are all expanded; nil before the first.
    TmkTreeViewNode* GetPrevVisible() const;
    // The node's index in pre-order over the whole tree.
    Integer GetAbsoluteIndex() const;
    // The node's depth: 0 for a top-level node.
    Integer GetLevel() const;
    // The number of the node's descendants, at every depth.
    Integer GetChildrenCount() const;
    // Whether Value is an ancestor of this node.
    bool HasAsParent(const TmkTreeViewNode* Value) const;
    // Whether every ancestor of the node is expanded.
    bool IsNodeVisible() const;
    // The list of direct children (an empty one without children).
    const TmkTreeNodeList& GetChildList() const {
        return FChildren != nullptr ? *FChildren : EmptyChildList();
    }

    // ---- Copying, moving and sorting ----
    // Copies another node's properties (not its children); any other source is refused with
    // the assignment error.
    void Assign(TPersistent* Source) override;
    // The binary tree stream: this node's record and its subtree's, Info as scratch space.
    virtual void WriteData(TStream* Stream, TNodeInfo* Info);
    // Reads one record into this node (already in the tree) and creates and reads its children.
    // Both walk the subtree with a stack of their own; a derived class that overrides them is
    // called for the node the walk starts at.
    virtual void ReadData(TStream* Stream, TNodeInfo* Info);
    // Same text (case-sensitive) and same data.
    bool IsEqual(const TmkTreeViewNode* Node) const;
    // Moves this node with its subtree; refused silently into its own subtree or another tree.
    void MoveTo(TmkTreeViewNode* Destination, TNodeAttachMode Mode);
    // Re-creates this node's native item (and its descendants') under HItem.
    virtual void InternalMove(TmkTreeViewNode* ParentNode, TmkTreeViewNode* Node, HTREEITEM HItem,
                              TAddMode AddMode);
    // Sorts the direct children by text (CustomSort with no routine).
    bool AlphaSort();
    // Sorts the direct children, natively and in the child list; the native sort's success.
    bool CustomSort(TTVSortProc SortProc, Integer Data);
    // The indented text format: this node at Level tabs, then its subtree one level deeper.
    void WriteStrings(TStream* Stream, Integer Level);
    // Reads the lines at P that belong at Level as children of this node; returns the
    // indentation of the line that ended them.
    Integer ReadStrings(const char*& P, Integer Level);

    // ---- Update locking and display ----
    // Holds back this node's updates until the matching EndUpdate; the calls nest.
    void BeginUpdate();
    // Ends one BeginUpdate of this node.
    void EndUpdate();
    // True while the node is held back by its own BeginUpdate, its collection's or its deletion.
    bool IsUpdating() const;
    // Expands the ancestors and scrolls so that the node is in view.
    void MakeVisible();
    // Starts editing the label in the native control; true when an edit window was made.
    bool EditText();
    // Ends the label edit in progress at once; Cancel discards the typed text.
    void EndEdit(bool Cancel);
    // The node's row (or with TextOnly its label) in client coordinates; empty when not shown.
    TRect DisplayRect(bool TextOnly) const;

private:
    friend class TmkTreeViewNodes;
    friend class TmkTreeViewNodesDoor;
    friend class TCustommkTreeView;
    friend class TmkSelectionList;
    friend class TmkTreeNodeList;
    friend class TmkListedNodeWatch;

    // Hand-overs from the control's notification handler, which learns of these changes first:
    // the native item expanded or collapsed, and the native item is gone.
    void ExpandedChanged(bool Value) { FExpanded = Value; }
    void ItemDeleted() { FItemId = nullptr; }

    // The steps of destruction up to freeing the object; the first error a handler raised on
    // the way is kept in Error.
    void Unlink(std::exception_ptr& Error);
    // Collapses a parent whose last child just went, unless a handler deletes it meanwhile.
    void CollapseEmptiedParent(TmkTreeViewNode* Parent, std::exception_ptr& Error);
    // Packs the child list after its children went all at once.
    void FinishChildrenGoing();
    // The expansion of this node alone, with its events.
    void ExpandOne(bool Expand);
    // The check type of this node's siblings: the parent's CheckType.
    TCheckType GoverningType() const;
    bool IsThreeState() const;
    // Whether this node goes with a deletion in progress: it or an ancestor is being deleted, or
    // an ancestor is losing all its children.
    bool IsGoing() const;
    // MoveTo's work once the move is known to be allowed, with the caret and the handlers put
    // aside: this node into its new place in the child lists and the native control.
    void MoveInPlace(TmkTreeViewNode* Destination, TNodeAttachMode Mode, const TmkNodeWatch& Watch);
    // InternalMove's outcome reached by relinking the native items in one message, where no
    // handler, derived class, check mark or pending change could tell the difference; false, with
    // nothing done, where one could.
    bool RelinkMove(TmkTreeViewNode* ParentNode, TmkTreeViewNode* Node, HTREEITEM HItem,
                    TAddMode AddMode);
    // Whether RelinkMove may move this node under NewParent; fills Traced with the nodes of the
    // subtree whose move leaves a trace (an own font, a selection highlight, an expansion), in
    // document order.
    bool CanRelink(const TmkTreeViewNode* NewParent, std::vector<TmkTreeViewNode*>& Traced) const;
    // The font part of Assign.
    void AssignFont(const TmkTreeViewNode* Source);
    void SetCheckImage(Integer Index);
    void RecalcCheckState();
    // SetCheckState's events around either the rules of the governing type or, for a state
    // read from a tree stream (AsRead), the state as it was written.
    void ChangeCheckState(TCheckState Value, bool AsRead);
    bool ApplyCheckRules(TCheckState Value, const TmkNodeWatch& Watch);
    bool CascadeCheckState(TCheckState Value, const TmkNodeWatch& Watch);
    void FontChanged(TObject* Sender);
    void NewFont(bool Hooked);
    // The automatic re-sort of this node's siblings after its text or data changed.
    void ReSortSiblings();
    void ReSortMoved(const TmkNodeWatch& Watch);
    bool RankByText();
    static int CompareRanks(LPARAM Node1, LPARAM Node2, LPARAM Data);
    void WriteRecord(TStream* Stream, TNodeInfo* Info);
    bool ApplyRecord(const TNodeInfo& Info, const String& Text, const String& VarName,
                     const String& VarValue);
    // The colour and font fields of a record.
    void ApplyRecordLook(const TNodeInfo& Info);
    void FinishRead(bool Expanded, Integer Count);
    bool ReadsLean() const;
    // A new last child made straight from a read record (Text is taken over).
    TmkTreeViewNode* AddReadChild(const TNodeInfo& Info, String& Text, const String& VarName,
                                  const String& VarValue, bool First);
    // Reads Count child records with their subtrees into this node.
    void ReadChildren(TStream* Stream, TNodeInfo* Info, Integer Count);
    void Repaint();
    // Sets native state bits of the item; nothing without a native item.
    void SetNativeState(unsigned State, unsigned StateMask) const;
    // The position of this node in the collection's node cache, which must exist.
    Integer CachePos() const;
    // GetNext's answer, found from the child lists.
    TmkTreeViewNode* FindNext() const;

    // What few nodes have (the user strings, an own font, a colour, an overlay, an update lock,
    // an image index too wide for the node's own field) lives in a table of the collection, made
    // on first use, so that a node without them carries one bit instead of their room.
    TmkNodeExtras* FindExtras() const;
    TmkNodeExtras& Extras();
    // The node's extras, or for a node without them, a set holding every field's default.
    const TmkNodeExtras& ReadExtras() const;
    template <typename T> void StoreExtra(T TmkNodeExtras::*Field, T Value);
    TFont* OwnFont() const;
    // The node's own colour, used while ParentColor is off.
    TColor StoredColor() const;
    void SetStoredColor(TColor Value);
    void SetOwnFont(std::unique_ptr<TFont> Font);
    // A node of this class made in the collection's own storage: the control's default node
    // class. A derived class is made on the heap, where its own allocation functions apply.
    static TmkTreeViewNode* NewPooled(TmkTreeViewNodes* Owner);
    // The child list, made for the first child: most nodes are leaves and carry only a pointer.
    TmkTreeNodeList& Children();
    void DropChildList() { FChildren.reset(); }
    static const TmkTreeNodeList& EmptyChildList();
    // Image indexes are kept in 16 bits; one that does not fit is kept in the extras, and the
    // node's field holds WideIndex instead.
    static constexpr std::int16_t WideIndex = INT16_MIN;
    Integer WideImageIndex(bool Selected) const;
    void StoreImageIndex(Integer Value, bool Selected);

    // What a walk of the tree reads comes first, so that it finds it in one cache line; the
    // rest goes from the widest fields to the narrowest, so that a node carries no padding: a
    // million nodes are a million of these.
    TmkTreeViewNodes* FOwner;
    TmkTreeViewNode* FParent = nullptr;
    // Where the node was last seen: the storage slot of its parent's child list, and its
    // position in the collection's node cache. Each is trusted only after checking that the
    // list holds this node there, so a stale value costs a renumbering of what moved and never
    // gives a wrong answer.
    mutable Integer FSiblingPos = 0;
    mutable Integer FCachePos = -1;
    std::unique_ptr<TmkTreeNodeList> FChildren;
    String FText;
    Pointer FData = nullptr;
    HTREEITEM FItemId = nullptr;
    // The node's slot in the selection list, -1 when it is not selected.
    Integer FSelectionPos = -1;
    Integer FStateIndex = -1;
    std::int16_t FImageIndex = -1;
    std::int16_t FSelectedIndex = -1;
    TCheckState FCheckState = mksUnchecked;
    TCheckType FCheckType = mktNone;
    bool FExpanded : 1 = false;
    bool FParentColor : 1 = true;
    bool FParentFont : 1 = true;
    bool FDeleting : 1 = false;
    // Set while this node's children go all at once (Clear, DeleteChildren): a child that goes
    // leaves an empty slot instead of closing the gap, and the list is packed once at the end.
    bool FChildrenGoing : 1 = false;
    bool FInTree : 1 = false;
    bool FEnabled : 1 = true;
    bool FHasExtras : 1 = false;
    bool FPooled : 1 = false;
    // Set once the native item's height may differ from one row (SetMultiHeight, a read record,
    // anyone setting the item's height through the window): until then GetMultiHeight knows the
    // answer without asking the native control, which saving a large tree asks of every node.
    bool FOwnHeight : 1 = false;
    // Set while the deletion of the selection has yet to reach this node: only the destruction
    // of such a node is noted for that walk (TmkListedNodeWatch).
    bool FDeleteListed : 1 = false;
};
