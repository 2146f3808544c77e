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
using HTREEITEM = TREEITEM__*;
class TStream;
struct TNodeInfo;
struct TmkNodeExtras;
class TmkNodeWatch;

class TmkTreeViewNode : public TPersistent {
public:
    explicit TmkTreeViewNode(TmkTreeViewNodes* AOwner);
    ~TmkTreeViewNode() override;
    // Frees a node made by the collection in its own storage there, and any other on the heap.
    void operator delete(TmkTreeViewNode* Node, std::destroying_delete_t);

    // Frees the node (and with its native item, its subtree) unless it is being freed already.
    void Delete();
    // Deletes every child (the native control reports each deletion, which frees the nodes).
    void DeleteChildren();

    TmkTreeViewNodes* GetOwner() const { return FOwner; }
    TCustommkTreeView* GetmkTreeView() const;
    HWND GetHandle() const;
    HTREEITEM GetItemId() const { return FItemId; }

    // ---- Attributes ----
    const String& GetText() const { return FText; }
    void SetText(const String& S);
    Pointer GetData() const { return FData; }
    void SetData(Pointer Value);
    Integer GetVarType() const;
    void SetVarType(Integer Value);
    const String& GetVarName() const;
    void SetVarName(const String& Value);
    const String& GetVarValue() const;
    void SetVarValue(const String& Value);
    Integer GetImageIndex() const {
        return FImageIndex != WideIndex ? FImageIndex : WideImageIndex(false);
    }
    void SetImageIndex(Integer Value);
    Integer GetSelectedIndex() const {
        return FSelectedIndex != WideIndex ? FSelectedIndex : WideImageIndex(true);
    }
    void SetSelectedIndex(Integer Value);
    Integer GetOverlayIndex() const;
    void SetOverlayIndex(Integer Value);
    Integer GetStateIndex() const { return FStateIndex; }
    void SetStateIndex(Integer Value);
    // The row height in rows, as the native item holds it; 0 without a native item.
    Integer GetMultiHeight() const;
    void SetMultiHeight(Integer Value);
    bool IsInTree() const { return FInTree; }
    bool IsDeleting() const { return FDeleting; }

    // ---- Colour and font ----
    TColor GetColor() const;
    void SetColor(TColor Value);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // The node's own font, made on first use as a copy of the control's font. Changing it
    // switches the node to its own font.
    TFont* GetFont();
    void SetFont(TFont* Value);
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    // ---- Expansion ----
    bool DoCanExpand(bool Expand);
    void DoExpand(bool Expand);
    void ExpandItem(bool Expand, bool Recurse);
    void Expand(bool Recurse) { ExpandItem(true, Recurse); }
    void Collapse(bool Recurse) { ExpandItem(false, Recurse); }
    bool GetExpanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    bool GetExpandedOnce() const { return GetState(nsExpandedOnce); }
    bool GetExpandedPartial() const { return GetState(nsExpandPartial); }
    void SetExpandedPartial(bool Value);

    // ---- Native state flags ----
    bool GetState(TNodeState NodeState) const;
    bool GetCut() const { return GetState(nsCut); }
    void SetCut(bool Value);
    bool GetFocused() const { return GetState(nsFocused); }
    void SetFocused(bool Value);
    bool GetDropTarget() const { return GetState(nsDropHilited); }
    void SetDropTarget(bool Value);
    bool GetChildren() const;
    void SetChildren(bool Value);

    // ---- Selection ----
    bool GetSelected() const { return FSelectionPos >= 0; }
    void SetSelected(bool Value);
    TmkTreeViewNode* GetNextSelected() const;
    TmkTreeViewNode* GetPrevSelected() const;

    // ---- Check marks ----
    TCheckState GetCheckState() const { return FCheckState; }
    void SetCheckState(TCheckState Value);
    // The type of the marks of this node's children.
    TCheckType GetCheckType() const { return FCheckType; }
    void SetCheckType(TCheckType Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // The user's click on the mark: the next state for the governing type.
    void DoCheckClick();

    // ---- Navigation ----
    // Nil for a top-level node (whose parent is the collection's hidden root).
    TmkTreeViewNode* GetParent() const;
    Integer GetCount() const { return FChildren != nullptr ? FChildren->GetCount() : 0; }
    TmkTreeViewNode* GetItem(Integer Index) const;
    // Copies Value into the child at Index.
    void SetItem(Integer Index, TmkTreeViewNode* Value);
    Integer IndexOf(const TmkTreeViewNode* Value) const;
    Integer GetIndex() const;
    TmkTreeViewNode* GetFirstChild() const;
    TmkTreeViewNode* GetLastChild() const;
    TmkTreeViewNode* GetNextSibling() const;
    TmkTreeViewNode* GetPrevSibling() const;
    TmkTreeViewNode* GetNextChild(const TmkTreeViewNode* Value) const;
    TmkTreeViewNode* GetPrevChild(const TmkTreeViewNode* Value) const;
    TmkTreeViewNode* GetNext() const;
    TmkTreeViewNode* GetPrev() const;
    TmkTreeViewNode* GetNextVisible() const;
    TmkTreeViewNode* GetPrevVisible() const;
    Integer GetAbsoluteIndex() const;
    Integer GetLevel() const;
    Integer GetChildrenCount() const;
    bool HasAsParent(const TmkTreeViewNode* Value) const;
    bool IsNodeVisible() const;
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
    bool AlphaSort();
    // Sorts the direct children, natively and in the child list; the native sort's success.
    bool CustomSort(TTVSortProc SortProc, Integer Data);
    // The indented text format: this node at Level tabs, then its subtree one level deeper.
    void WriteStrings(TStream* Stream, Integer Level);
    // Reads the lines at P that belong at Level as children of this node; returns the
    // indentation of the line that ended them.
    Integer ReadStrings(const char*& P, Integer Level);

    // ---- Update locking and display ----
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const;
    void MakeVisible();
    // Starts editing the label in the native control; true when an edit window was made.
    bool EditText();
    // Ends the label edit in progress at once; Cancel discards the typed text.
    void EndEdit(bool Cancel);
    TRect DisplayRect(bool TextOnly) const;

private:
    friend class TmkTreeViewNodes;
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
