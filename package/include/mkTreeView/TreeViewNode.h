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
#include <memory>
#include <new>

struct TREEITEM__;
// The handle of an item of the native tree-view control.
using HTREEITEM = TREEITEM__*;
class TStream;
struct TNodeInfo;
struct TmkNodeExtras;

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
    // The component's internal access to the node: its helpers, and the fields that the
    // collection, the control, the selection list and the child lists keep. It lives in
    // package/src (TreeViewNodeDoor.h), which only the component's own sources include.
    friend class TmkTreeViewNodeDoor;

    // The list GetChildList answers for a node without children. It and the two below stay here
    // for the inline getters above, which every walk and every paint asks once per node.
    static const TmkTreeNodeList& EmptyChildList();
    // Image indexes are kept in 16 bits; one that does not fit is kept in the extras, and the
    // node's field holds WideIndex instead.
    static constexpr std::int16_t WideIndex = INT16_MIN;
    // GetImageIndex's and GetSelectedIndex's answer for an index kept in the extras.
    Integer WideImageIndex(bool Selected) const;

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
