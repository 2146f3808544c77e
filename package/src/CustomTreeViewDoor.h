#pragma once
// TCustommkTreeViewDoor: the control's internal access, for the component's own sources only.
// The installed header keeps the control's interface and its fields; the message handlers, the
// steps they are made of, and what the node, the collection and the model's watchers need of
// the control's state live here, each as a function of the control it works on (Self). Only
// sources in package/src include this header.

#include <mkTreeView/CustomTreeView.h>

#include <functional>
#include <memory>

struct NMTREEVIEWA;
struct NMTVCUSTOMDRAW;
struct NMTVDISPINFOA;
struct NMTVGETINFOTIPA;

class TCustommkTreeViewDoor {
public:
    // ---- The model's switches and the pending change (inline: the model asks on every step) ----

    // A node's own expand request keeps the expansion notifications from reaching its events
    // twice: sets whether they reach them.
    static void SetSuppressExpandNotify(TCustommkTreeView& Self, bool Value) {
        Self.FSuppressExpandNotify = Value;
    }
    // True while a delayed change notification waits for its timer.
    static bool ChangePending(const TCustommkTreeView& Self) {
        return Self.FChangeTimer != nullptr && Self.FChangeTimer->GetEnabled();
    }
    // Drops a delayed change notification that has not fired yet (an insertion or a deletion
    // reports itself).
    static void StopPendingChange(TCustommkTreeView& Self) {
        Self.FChangeNamesDeletionCaret = false;
        if (Self.FChangeTimer != nullptr)
            Self.FChangeTimer->SetEnabled(false);
    }
    // The node a delayed change notification will name.
    static TmkTreeViewNode* PendingChangeNode(const TCustommkTreeView& Self) {
        return Self.FChangeTimer != nullptr
                   ? reinterpret_cast<TmkTreeViewNode*>(Self.FChangeTimer->GetTag())
                   : nullptr;
    }
    // A pending change notification goes with a node's deletion, as it may name the node that
    // goes, except the one that reports where the deletion of the caret's node moved the caret:
    // the application would never hear of the new caret otherwise.
    static void DropChangeOf(TCustommkTreeView& Self, const TmkTreeViewNode* Gone) {
        if (!Self.FChangeNamesDeletionCaret || PendingChangeNode(Self) == Gone)
            StopPendingChange(Self);
    }
    // Whether a gesture of the pointer holds a node: a right click, a drag, a press on a check
    // image or a rubber band. The model's fast paths are not taken while one does.
    static bool HoldsPointerGesture(const TCustommkTreeView& Self) {
        return Self.FRightClickNode != nullptr || Self.FDragNode != nullptr ||
               Self.FCheckDownNode != nullptr || !Self.FBandMembers.empty();
    }

    // ---- Change notification, selection and expansion (CustomTreeView.cpp) ----

    // ChangeTimer's handler: the delayed change notification.
    static void OnChangeTimer(TCustommkTreeView& Self, TObject* Sender);
    // Runs Steps, in which the caret may move without moving the selection: the selection list
    // is held still, and every node the caret passes over gets its own highlight back at the
    // end, also when an exception passes.
    static void KeepSelectionWhile(TCustommkTreeView& Self, const std::function<void()>& Steps);
    // FullExpand and FullCollapse: every top-level node with its subtree.
    static void ExpandEveryLevel(TCustommkTreeView& Self, bool Expand);
    // WM_DESTROY: the nodes go with the window, without OnDeletion.
    static void WMDestroy(TCustommkTreeView& Self, TMessage& Message);

    // ---- Screen readers (CustomTreeViewAccessible.cpp) ----

    // What screen readers learn of the tree.
    static void WMGetObject(TCustommkTreeView& Self, TMessage& Message);

    // ---- Notifications (CustomTreeViewNotify.cpp) ----

    // CN_NOTIFY: the dispatcher of the native control's reports.
    static void CNNotify(TCustommkTreeView& Self, TMessage& Message);
    static void NotifySelChanged(TCustommkTreeView& Self, const struct NMTREEVIEWA& Info);
    static void NotifyGetDispInfo(TCustommkTreeView& Self, struct NMTVDISPINFOA& Info);
    static LRESULT NotifyItemExpanding(TCustommkTreeView& Self, const struct NMTREEVIEWA& Info);
    static void NotifyItemExpanded(TCustommkTreeView& Self, const struct NMTREEVIEWA& Info);
    static void NotifyDeleteItem(TCustommkTreeView& Self, const struct NMTREEVIEWA& Info);
    static void NotifyGetInfoTip(TCustommkTreeView& Self, struct NMTVGETINFOTIPA& Info);
    static void NotifyRightClick(TCustommkTreeView& Self);
    // The node under the mouse cursor, nil when there is none.
    static TmkTreeViewNode* NodeUnderCursor(TCustommkTreeView& Self);
    // WM_NOTIFY arriving at the control itself, from its own tool-tip window.
    static void WMNotify(TCustommkTreeView& Self, TMessage& Message);

    // ---- Custom drawing (CustomTreeViewDraw.cpp) ----

    static LRESULT NotifyCustomDraw(TCustommkTreeView& Self, NMTVCUSTOMDRAW& Draw);

    // ---- Mouse (CustomTreeViewMouse.cpp) ----

    static void WMLButtonDown(TCustommkTreeView& Self, TMessage& Message);
    static void LeftItemClick(TCustommkTreeView& Self, TMessage& Message, TShiftState Shift);
    static void StartBand(TCustommkTreeView& Self, TMessage& Message, TShiftState Shift);
    static void PressCheckImage(TCustommkTreeView& Self, TmkTreeViewNode* Pressed);
    static void WMLButtonUp(TCustommkTreeView& Self, TMessage& Message);
    static void WMLButtonDblClk(TCustommkTreeView& Self, TMessage& Message);
    static void WMRButtonDown(TCustommkTreeView& Self, TMessage& Message);
    static void WMRButtonUp(TCustommkTreeView& Self, TMessage& Message);
    static bool PopupChain(TCustommkTreeView& Self, TMessage& Message);
    static void CMMouseLeave(TCustommkTreeView& Self, TMessage& Message);
    // Ends a rubber band: the flag goes, the node list goes, the drawn rectangle goes.
    static void EndBand(TCustommkTreeView& Self);
    // The click selection rule of multi-select mode. LastNode is the caret node before the
    // click, NewNode the clicked node.
    static void HandleMultiSelection(TCustommkTreeView& Self, TmkTreeViewNode* LastNode,
                                     TSelectType OldState, TmkTreeViewNode* NewNode,
                                     TSelectType NewState, TShiftState Shift);

    // ---- The rubber band (CustomTreeViewBand.cpp) ----

    // Applies the rubber band to the selection.
    static void HandleDrawSelection(TCustommkTreeView& Self, TShiftState Shift, const TRect& Rect);
    template <typename TVisit>
    static void ScanBand(TCustommkTreeView& Self, const TRect& Rect, Integer First, TVisit Visit);
    static void CompactBand(TCustommkTreeView& Self);
    static bool BandToggle(TCustommkTreeView& Self, const TRect& Rect, Integer First);
    static bool BandAdd(TCustommkTreeView& Self, const TRect& Rect, Integer First);
    static void AddBandNode(TCustommkTreeView& Self, TmkTreeViewNode* Node);
    static void ForgetBandNode(TCustommkTreeView& Self, TmkTreeViewNode* Node);

    // ---- Dragging (CustomTreeViewDrag.cpp) ----

    // CM_DRAG: the platform's drag messages arriving at the control as a target.
    static void CMDrag(TCustommkTreeView& Self, TMessage& Message);

    // ---- Label editing (CustomTreeViewEdit.cpp) ----

    // TVN_BEGINLABELEDIT.
    static void BeginLabelEdit(TCustommkTreeView& Self, TMessage& Message);
    // The window procedure of the hooked edit window.
    static void EditWndProc(TCustommkTreeView& Self, TMessage& Message);
    static String VerifiedText(TCustommkTreeView& Self, TmkTreeViewNode* Node, const String& Text);

    // ---- Keyboard (CustomTreeViewKeyboard.cpp) ----

    // WM_KEYDOWN.
    static void WMKeyDown(TCustommkTreeView& Self, TMessage& Message);
    static void PassKeyOn(TCustommkTreeView& Self, TMessage& Message);
    static void ShiftOneRow(TCustommkTreeView& Self, TMessage& Message, TmkTreeViewNode* Caret,
                            bool Down);
    static void ShiftJump(TCustommkTreeView& Self, TMessage& Message, TmkTreeViewNode* Caret);
    static void HelpContextChain(TCustommkTreeView& Self, TmkTreeViewNode* Caret);

    // ---- Image lists (CustomTreeViewWindow.cpp) ----

    // Called by the image lists' change links when a list is destroyed.
    static void ImageListGone(TCustommkTreeView& Self, TChangeLink* Link);
    static std::unique_ptr<TChangeLink> MakeImageChangeLink(TCustommkTreeView& Self);

    // ---- Sorting (CustomTreeViewSort.cpp) ----

    // Whether assigning a node to itself re-sorts its siblings: by text with stText and
    // stBoth, by data with stData and stBoth when OnCompare is assigned.
    static bool SortsOnAssign(const TCustommkTreeView& Self);
    // The built-in comparisons of two nodes, as sort routines; both ask OnCompare first. The
    // native one (for the native control) compares texts as the system does, case-sensitively;
    // the model one (for the child lists) follows SortType.
    static int NativeCompare(LPARAM Node1, LPARAM Node2, LPARAM Data);
    // The comparison of the child lists; see NativeCompare.
    static int ModelCompare(LPARAM Node1, LPARAM Node2, LPARAM Data);
};
