#pragma once
// TCustommkTreeView: the windowed control that mirrors the node model into a native tree-view
// window ("SysTreeView32") and turns the window's notifications back into model operations and
// events. This header holds the model's side of the control: node creation, the change
// notification with its delay, the overridable event methods, the options, the anchor of range
// selection, and the notification dispatcher for selection, expansion and deletion.

#include <mkTreeView/TreeViewNode.h>
#include <mkTreeView/TreeViewNodes.h>
#include <mkTreeView/Types.h>

#include <base/MemoryStream.h>
#include <gfx/ImgList.h>
#include <vcl/ControlCanvas.h>
#include <vcl/DragObject.h>
#include <vcl/Timer.h>
#include <vcl/WinControl.h>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

struct TVITEMA;
struct NMTVCUSTOMDRAW;

// Whether the control draws a border.
enum TBorderStyle : Byte { bsNone, bsSingle };
// Where ShowMark draws the insert mark: before or after the node.
enum TmkMarkPlace : Byte { mkBefore, mkAfter };

// A drawing event of the whole control.
using TTVCustomDrawEvent = std::function<void(TObject* Sender)>;
// A drawing event of one node, with its row and its states.
using TTVCustomDrawItemEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node,
                                                  const TRect& ARect, TNodeStates NodeStates)>;
// The drawing event before a node is drawn; clearing DefaultDraw skips the built-in drawing.
using TTVBeforeCustomDrawItemEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, const TRect& ARect,
                       TNodeStates NodeStates, bool& DefaultDraw)>;
// Asked for a node's tool tip; NewText may be changed.
using TTVHintEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node, String& NewText)>;

class TBitmap;
class TmkTreeViewAccessible;

// Stretches Bitmap onto any device context, a printer's included, through a device-independent
// bitmap: 24 bits per pixel, or 8 bits with the bitmap's palette when the screen is a palette
// device. X, Y, Width and Height are device pixels, used at their full 32-bit range. The bitmap
// lends its handle and palette for the transfer and has them back afterwards, also when an
// exception passes. Raises EPrinter when the device refuses the picture.
void StretchBitmapToPrinter(HDC DC, Integer X, Integer Y, Integer Width, Integer Height,
                            TBitmap* Bitmap);

// The tree control: a windowed control that mirrors its node model (Items) into a native tree-view
// window.
class TCustommkTreeView : public TWinControl {
public:
    // The options a new control starts with.
    static inline const TTreeOptions DefaultOptions{
        moAutoEraseBackground, moAutoScroll, moHideSelection, moRightClickSelect,
        moShowButtons,         moShowLines,  moShowRoot,      moVerifyData};

    // Makes the control, owned by AOwner, with DefaultOptions and no nodes.
    explicit TCustommkTreeView(TComponent* AOwner);
    ~TCustommkTreeView() override;

    // The node collection.
    TmkTreeViewNodes* GetItems() const { return FItems.get(); }

    // A new node for Items, of the class OnCreateNode chooses.
    virtual TmkTreeViewNode* CreateNode();
    // The change notification: OnChange at once, or after ChangeDelay with the last node named.
    virtual void DoChange(TmkTreeViewNode* Node);

    // The overridable event methods. Questions start with True and let their event change it.
    virtual bool CanCheck(TmkTreeViewNode* Node);
    // Whether the selection may move to Node: OnChanging.
    virtual bool CanChange(TmkTreeViewNode* Node);
    // Whether Node may collapse: OnCollapsing.
    virtual bool CanCollapse(TmkTreeViewNode* Node);
    // Whether Node may expand: OnExpanding.
    virtual bool CanExpand(TmkTreeViewNode* Node);
    // Reports that the selection moved to Node: OnChange.
    virtual void Change(TmkTreeViewNode* Node);
    // Reports that Node's mark was checked or cleared: OnChecked.
    virtual void Check(TmkTreeViewNode* Node);
    // Reports that Node collapsed: OnCollapsed.
    virtual void Collapse(TmkTreeViewNode* Node);
    // Reports that Node expanded: OnExpanded.
    virtual void Expand(TmkTreeViewNode* Node);

    // Writes a check image into the node's state image, only with moCheckSupport.
    void SetCheckImage(TmkTreeViewNode* Node, Integer Index);

    // The control's options.
    TTreeOptions GetOptions() const { return FOptions; }
    // Sets the options and updates the window's styles to match.
    void SetOptions(TTreeOptions Value);
    // The delay in milliseconds of the change notification; 0 reports at once.
    Integer GetChangeDelay() const { return static_cast<Integer>(FChangeTimer->GetInterval()); }
    // Sets the delay of the change notification.
    void SetChangeDelay(Integer Value);
    // True while a delayed change notification waits for its timer.
    bool ChangePending() const { return FChangeTimer != nullptr && FChangeTimer->GetEnabled(); }

    // Deselects every selected node, with one change notification naming nil.
    void ClearSelection();
    // The fixed end of range selection; nil or a live node of this tree.
    TmkTreeViewNode* GetAnchorNode() const { return FAnchorNode; }
    void SetAnchorNode(TmkTreeViewNode* Value) { FAnchorNode = Value; }

    // The caret node of the native control (nil without a window); setting it moves the caret.
    TmkTreeViewNode* GetSelection();
    void SetSelection(TmkTreeViewNode* Value);
    // The first node shown at the top of the window; nil without a window.
    TmkTreeViewNode* GetTopItem();
    // The node highlighted as the drop target; nil for none.
    TmkTreeViewNode* GetDropTarget();
    // Highlights a node as the drop target; nil removes the highlight.
    void SetDropTarget(TmkTreeViewNode* Value);
    // Expands every node.
    void FullExpand();
    // Collapses every node.
    void FullCollapse();
    // The node of a native item description: its lParam when the mask says it is there, else
    // the node of its item handle.
    TmkTreeViewNode* GetNodeFromItem(const TVITEMA& Item) const;

    // ---- Sorting ----
    // False without a window handle; otherwise CustomSort with no routine.
    bool AlphaSort();
    // Sorts every level; false without a window handle, else the top-level native result.
    bool CustomSort(TTVSortProc SortProc, Integer Data);
    // How the tree keeps itself sorted.
    TSortType GetSortType() const { return FSortType; }
    // A new type other than stNone sorts the tree at once.
    void SetSortType(TSortType Value);
    // Whether assigning a node to itself re-sorts its siblings: by text with stText and
    // stBoth, by data with stData and stBoth when OnCompare is assigned.
    bool SortsOnAssign() const;
    // The built-in comparisons of two nodes, as sort routines; both ask OnCompare first. The
    // native one (for the native control) compares texts as the system does, case-sensitively;
    // the model one (for the child lists) follows SortType.
    static int NativeCompare(LPARAM Node1, LPARAM Node2, LPARAM Data);
    // The comparison of the child lists; see NativeCompare.
    static int ModelCompare(LPARAM Node1, LPARAM Node2, LPARAM Data);

    // ---- Files ----
    // Binary: the tree file magic and the collection layout; otherwise indented text.
    void SaveToStream(TStream* Stream, bool Binary);
    // Replaces the file as a whole: a save that fails leaves the old file untouched.
    void SaveToFile(const String& FileName, bool Binary);
    // Reads either format from the stream's position, replacing the nodes.
    void LoadFromStream(TStream* Stream);
    // Reads a tree file in either format, replacing the nodes.
    void LoadFromFile(const String& FileName);

    // ---- Window and properties ----
    // Whether the control draws a border.
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    // A change re-creates the window.
    void SetBorderStyle(TBorderStyle Value);
    // The image list of the nodes' images; nil for none.
    TImageList* GetImages() const { return FImages; }
    // Sets the image list of the nodes' images.
    void SetImages(TImageList* Value);
    // The image list of the state images; nil while the built-in check images are shown.
    TImageList* GetStateImages() const { return FStateImages; }
    // Nil puts the built-in check images back.
    void SetStateImages(TImageList* Value);
    // These talk to the window and make one when there is none.
    Integer GetIndent();
    void SetIndent(Integer Value);
    // The height of a row in pixels.
    ShortInt GetItemHeight();
    // Sets the height of a row in pixels.
    void SetItemHeight(ShortInt Value);
    // The native control's scroll time in milliseconds (TVM_GETSCROLLTIME).
    Integer GetScrollDelayTime();
    // Sets the native control's scroll time in milliseconds.
    void SetScrollDelayTime(Integer Value);
    // The last node that can be shown, every ancestor expanded; nil in an empty tree.
    TmkTreeViewNode* GetLastVisibleNode();
    // The window of the control's tool tips.
    HWND GetToolTips();
    // Gives the control another tool-tip window.
    void SetToolTips(HWND Value);
    // The colour of the insert mark.
    TColor GetMarkColor() const { return FMarkColor; }
    // Sets the colour of the insert mark.
    void SetMarkColor(TColor Value);
    // Scrolls so that Value is the first node shown.
    void SetTopItem(TmkTreeViewNode* Value);
    // Copies the given collection's nodes into Items.
    void SetItems(TmkTreeViewNodes* Value);
    // The background colour of selected nodes while the control has the focus.
    TColor GetSelectedColor() const { return FSelectedColor; }
    // Sets the background colour of selected nodes while the control has the focus.
    void SetSelectedColor(TColor Value);
    // The background colour of selected nodes while the control does not have the focus.
    TColor GetUnfocusedSelectedColor() const { return FUnfocusedSelectedColor; }
    // Sets the background colour of selected nodes while the control does not have the focus.
    void SetUnfocusedSelectedColor(TColor Value);
    // The background colour of the drop target node.
    TColor GetDropSelectedColor() const { return FDropSelectedColor; }
    // Sets the background colour of the drop target node.
    void SetDropSelectedColor(TColor Value);
    // Sets the drag mode; manual dragging also turns off the native control's own drag start.
    void SetDragMode(TDragMode Value) override;
    // The canvas that draws on the control.
    TControlCanvas* GetCanvas() const { return FCanvas.get(); }

    // ---- Drawing ----
    // Shows the native insert mark before or after Node; nil removes it.
    void ShowMark(TmkTreeViewNode* Node, TmkMarkPlace Place);
    // Copies the whole tree, its scrolled-out parts included, onto Canvas.
    void DrawTree(TCanvas* Canvas);
    // The width of the whole tree as DrawTree copies it, in pixels.
    Integer GetCanvasWidth();
    // The height of the whole tree as DrawTree copies it, in pixels.
    Integer GetCanvasHeight();

    // ---- Printing ----
    // Prints a picture of the whole tree, as it shows on screen, on one page of the application's
    // Printer. Left and Top place the picture's top-left corner, in millimetres from the
    // printable area's origin; Width is its printed width in millimetres, and the height keeps
    // the picture's proportions. Title names the print job. An empty tree starts no job; a
    // Width that is not positive raises EmkTreeViewError before any job starts. Any exception
    // while the picture is made or sent aborts the job, so nothing is printed, and is passed on.
    void Print(Integer Left, Integer Top, Integer Width, const String& Title);
    // The font a node's own font replaced in the painting context; nullptr when none.
    HFONT GetSavedFont() const { return FSavedFont; }

    // ---- Mouse and keyboard ----
    // Where a client point lies relative to the items; makes the window when there is none.
    THitTests GetHitTestInfoAt(Integer X, Integer Y);
    // The node of the row at a client point (indent, button, icon, label or right of it), or nil.
    TmkTreeViewNode* GetNodeAt(Integer X, Integer Y);
    // A rubber band is being dragged and covers some area.
    bool IsMouseSelecting() const;
    // The native control's type-ahead string; empty when no search is in progress.
    String GetSearchString();
    // A label edit window is open and shown.
    bool IsEditing();
    // The permission to edit a node's label: not under moReadOnly (unless a button image was
    // pressed), then OnEditing.
    virtual bool CanEdit(TmkTreeViewNode* Node);
    // Decides the auto-scroll directions for a client point and starts or stops ScrollTimer.
    virtual void DoAutoScroll(Integer X, Integer Y);
    // The directions the window scrolls while dragging, as DoAutoScroll decided.
    TScrollDirection GetAutoScrollDirections() const { return FAutoScrollDirections; }
    // Takes the result of a label edit: the node's text, normalised under moVerifyData, then
    // OnEdited.
    virtual void Edit(const struct TVITEMA& Item);
    // The image list shown while a node is dragged, or nil while it holds no image.
    TDragImageList* GetDragImages() override;
    // The node being dragged; nil while no drag runs.
    TmkTreeViewNode* GetDragNode() const { return FDragNode; }
    // A screen point in client coordinates, mirrored windows included.
    TPoint ScreenToClientEx(const TPoint& P);
    // The drag timers, for those who watch a drag.
    TTimer* GetDragExpandTimer() const { return FDragExpandTimer; }
    // The timer that scrolls the window while dragging.
    TTimer* GetScrollTimer() const { return FScrollTimer; }

    // Hands each message the control handles to its handler.
    void Dispatch(TMessage& Message) override;

    // The pop-up event of the right mouse button.
    TTVPopupEvent OnPopup;
    // Asked for a node's help context when F1 is pressed.
    TTVHelpContextEvent OnHelpContext;
    // Asked before a node's label is edited.
    TTVEditingEvent OnEditing;
    // Reports a finished label edit, with the text as typed.
    TTVEditedEvent OnEdited;
    // Asked before the selection moves to another node.
    TTVChangingEvent OnChanging;
    // Reports that the selection moved.
    TTVChangedEvent OnChange;
    // Asked before a node's mark changes.
    TTVCheckingEvent OnChecking;
    // Reports that a node's mark changed.
    TTVCheckedEvent OnChecked;
    // Asked before a node expands.
    TTVExpandingEvent OnExpanding;
    // Reports that a node expanded.
    TTVExpandedEvent OnExpanded;
    // Asked before a node collapses.
    TTVCollapsingEvent OnCollapsing;
    // Reports that a node collapsed.
    TTVExpandedEvent OnCollapsed;
    // Chooses the class of each new node.
    TTVCreateNodeEvent OnCreateNode;
    // Sender is the node collection, not the control.
    TTVExpandedEvent OnDeletion;
    // Asked for a node's image index before it is drawn.
    TTVExpandedEvent OnGetImageIndex;
    // Asked for a node's selected image index before it is drawn.
    TTVExpandedEvent OnGetSelectedIndex;
    // Reports a node the native control expanded by itself; clearing AutoCollapse keeps the node
    // open before it expanded.
    TTVAutoExpandingEvent OnAutoExpanded;
    // The application's comparison of two nodes for sorting.
    TTVCompareEvent OnCompare;
    // Asked when indented text skips a level while it is read.
    TLevelErrorEvent OnLevelError;
    // Reports that the control was drawn.
    TTVCustomDrawEvent OnCustomDraw;
    // Reports that a node was drawn.
    TTVCustomDrawItemEvent OnCustomDrawItem;
    // Asked before the control is drawn.
    TTVCustomDrawEvent OnBeforeCustomDraw;
    // Asked before a node is drawn; may take the drawing over.
    TTVBeforeCustomDrawItemEvent OnBeforeCustomDrawItem;
    // Asked for the text of a node's tool tip.
    TTVHintEvent OnHint;

protected:
    // Adds the tree-view window class and the styles of the options and border to Params.
    void CreateParams(TCreateParams& Params) override;
    // Makes the native window; after a re-creation it reads back the nodes, top node and caret that
    // DestroyWnd kept.
    void CreateWnd() override;
    // Keeps the nodes, the top node and the caret in memory while the native window goes.
    void DestroyWnd() override;

    // Asks OnGetImageIndex for Node's image index.
    virtual void GetImageIndex(TmkTreeViewNode* Node);
    // Asks OnGetSelectedIndex for Node's selected image index.
    virtual void GetSelectedIndex(TmkTreeViewNode* Node);
    // Adds or removes a window style bit on an existing window.
    void SetStyle(Integer Value, bool UseStyle);
    // Hands an image list to the native window; Flags says which (normal or state).
    void SetImageList(HIMAGELIST Value, Integer Flags);
    // Hands a changed image list to the native window again.
    void ImageListChange(TObject* Sender);
    // Hears of components being freed or added, as every component does.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // With automatic dragging, left presses go straight to the message handlers, so that the
    // native control (not the platform) decides when a drag begins.
    void WndProc(TMessage& Message) override;
    // Scrolls under moAutoScroll and drags the rubber band of a mouse selection.
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    // Draws the XOR band rectangle in black; drawing the same rectangle again removes it.
    void DrawFocusRect(const TRect& Rect);
    // Dragging (CustomTreeViewDrag.cpp).
    void DoStartDrag(TDragObject*& DragObject) override;
    // Ends a drag: stops the drag-expand timer and repaints the drop target and the caret node.
    void DoEndDrag(TObject* Target, Integer X, Integer Y) override;
    // Follows a drag over the control: scrolls under moAutoScroll and moves the drop target to the
    // node under the mouse.
    virtual void DoDragOver(TDragObject* Source, Integer X, Integer Y, bool CanDrop);
    // The drag-expand timer's handler: expands the drop target when it has children.
    void DoDragExpand(TObject* Sender);
    // ScrollTimer's handler: one step of automatic scrolling.
    virtual void DoScroll(TObject* Sender);

private:
    friend class TmkTreeViewNodes;
    friend class TmkTreeViewNodesDoor;
    friend class TmkTreeViewNode;
    // Tells the model's fast paths whether a pointer gesture holds a node.
    friend class TmkNodeWatchers;

    // What screen readers learn of the tree (CustomTreeViewAccessible.cpp).
    void WMGetObject(TMessage& Message);
    std::unique_ptr<TmkTreeViewAccessible> FAccessible;

    // Internal switches of the model and the control. A node's own expand request keeps the
    // expansion notifications from reaching its events twice; the window's destruction frees
    // nodes without OnDeletion.
    bool GetSuppressExpandNotify() const { return FSuppressExpandNotify; }
    void SetSuppressExpandNotify(bool Value) { FSuppressExpandNotify = Value; }
    bool GetWindowDestroying() const { return FWindowDestroying; }
    // Drops a delayed change notification that has not fired yet (an insertion or a deletion
    // reports itself).
    void StopPendingChange() {
        FChangeNamesDeletionCaret = false;
        if (FChangeTimer != nullptr)
            FChangeTimer->SetEnabled(false);
    }
    // The node a delayed change notification will name.
    TmkTreeViewNode* PendingChangeNode() const {
        return FChangeTimer != nullptr ? reinterpret_cast<TmkTreeViewNode*>(FChangeTimer->GetTag())
                                       : nullptr;
    }

    void ExpandEveryLevel(bool Expand);
    // Runs Steps, in which the caret may move without moving the selection: the selection list
    // is held still, and every node the caret passes over gets its own highlight back at the
    // end, also when an exception passes.
    void KeepSelectionWhile(const std::function<void()>& Steps);
    void CNNotify(TMessage& Message);
    void WMDestroy(TMessage& Message);
    void OnChangeTimer(TObject* Sender);
    void NotifySelChanged(const struct NMTREEVIEWA& Info);
    void NotifyGetDispInfo(struct NMTVDISPINFOA& Info);
    LRESULT NotifyItemExpanding(const struct NMTREEVIEWA& Info);
    void NotifyItemExpanded(const struct NMTREEVIEWA& Info);
    void NotifyDeleteItem(const struct NMTREEVIEWA& Info);
    void NotifyGetInfoTip(struct NMTVGETINFOTIPA& Info);
    void NotifyRightClick();
    LRESULT NotifyCustomDraw(NMTVCUSTOMDRAW& Draw);
    void WMNotify(TMessage& Message);

    // ---- Mouse (CustomTreeViewMouse.cpp) ----
    void WMLButtonDown(TMessage& Message);
    void LeftItemClick(TMessage& Message, TShiftState Shift);
    void StartBand(TMessage& Message, TShiftState Shift);
    void PressCheckImage(TmkTreeViewNode* Pressed);
    void WMLButtonUp(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMRButtonDown(TMessage& Message);
    void WMRButtonUp(TMessage& Message);
    bool PopupChain(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    // Ends a rubber band: the flag goes, the node list goes, the drawn rectangle goes.
    void EndBand();
    void HandleMultiSelection(TmkTreeViewNode* LastNode, TSelectType OldState,
                              TmkTreeViewNode* NewNode, TSelectType NewState, TShiftState Shift);
    void HandleDrawSelection(TShiftState Shift, const TRect& Rect);
    template <typename TVisit> void ScanBand(const TRect& Rect, Integer First, TVisit Visit);
    void CompactBand();
    bool BandToggle(const TRect& Rect, Integer First);
    bool BandAdd(const TRect& Rect, Integer First);
    void AddBandNode(TmkTreeViewNode* Node);
    void ForgetBandNode(TmkTreeViewNode* Node);
    void CMDrag(TMessage& Message);

    // ---- Label editing (CustomTreeViewEdit.cpp) ----
    void BeginLabelEdit(TMessage& Message);
    void EditWndProc(TMessage& Message);
    String VerifiedText(TmkTreeViewNode* Node, const String& Text);

    // ---- Keyboard (CustomTreeViewKeyboard.cpp) ----
    void WMKeyDown(TMessage& Message);
    void PassKeyOn(TMessage& Message);
    void ShiftOneRow(TMessage& Message, TmkTreeViewNode* Caret, bool Down);
    void ShiftJump(TMessage& Message, TmkTreeViewNode* Caret);
    void HelpContextChain(TmkTreeViewNode* Caret);
    // The node under the mouse cursor, nil when there is none.
    TmkTreeViewNode* NodeUnderCursor();
    // Called by the image lists' change links when a list is destroyed.
    void ImageListGone(TChangeLink* Link);
    std::unique_ptr<TChangeLink> MakeImageChangeLink();

    std::unique_ptr<TmkTreeViewNodes> FItems;
    TTimer* FChangeTimer;
    // The pending change notification names the node that the caret moved on to because the
    // caret's node was being deleted; the deletion keeps it (NotifyDeleteItem).
    bool FChangeNamesDeletionCaret = false;
    TTreeOptions FOptions = DefaultOptions;
    TmkTreeViewNode* FAnchorNode = nullptr;
    bool FSuppressExpandNotify = false;
    bool FWindowDestroying = false;
    TSortType FSortType = stNone;

    TBorderStyle FBorderStyle = bsSingle;
    TImageList* FImages = nullptr;
    TImageList* FStateImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    std::unique_ptr<TChangeLink> FStateChangeLink;
    TTimer* FDragExpandTimer = nullptr;
    TTimer* FScrollTimer = nullptr;
    std::unique_ptr<TDragImageList> FDragImageList;
    Integer FSavedTopIndex = 0;
    Integer FSavedSelectedIndex = 0;
    Integer FSavedIndent = -1;
    Integer FSavedItemHeight = -1;
    Integer FScrollDelayTime = 300;
    std::unique_ptr<TMemoryStream> FRecreateStream;
    TColor FMarkColor = clBtnFace;
    std::unique_ptr<TControlCanvas> FCanvas;
    TColor FUnfocusedSelectedColor = clBtnFace;
    TColor FSelectedColor = clHighlight;
    TColor FDropSelectedColor = clBtnFace;
    HFONT FSavedFont = nullptr;
    // Set by a right click; without moRightClickSelect it only marks that one happened.
    TmkTreeViewNode* FRightClickNode = nullptr;
    // While KeepSelectionWhile runs: the nodes the caret passes over, whose highlight it restores.
    std::vector<TmkTreeViewNode*>* FCaretTrail = nullptr;
    bool FDragDetected = false;
    TmkTreeViewNode* FDragNode = nullptr;
    TDragObject* FDragOverObject = nullptr;
    // The hooked label edit window of the edit in progress and its own procedure.
    WNDPROC FEditInstance = nullptr;
    HWND FEditHandle = nullptr;
    WNDPROC FDefaultEditProc = nullptr;

    // The rubber band: in progress, where it started, where it is now (client coordinates,
    // normalised) and the nodes it selected or toggled, in the order it reached them. The set
    // beside the list answers membership without a search.
    bool FBandSelecting = false;
    TPoint FBandOrigin;
    TRect FBandRect;
    std::unique_ptr<TmkTreeNodeList> FBandNodes;
    std::unordered_set<const TmkTreeViewNode*> FBandMembers;
    // The node whose check image the left button holds down.
    TmkTreeViewNode* FCheckDownNode = nullptr;
    TScrollDirection FAutoScrollDirections;
};
