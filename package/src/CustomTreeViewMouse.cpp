// The control's mouse front end: hit testing, the left-button press with its click selection
// rules, the rubber band, the check-image press, double clicks, the right click with its
// pop-up chain, and leaving the control. The native control still tracks each click; these
// handlers run before and after handing it the message, and sometimes instead of it.

#include <mkTreeView/CustomTreeView.h>

#include "ButtonEditOverride.h"
#include "NodeWatch.h"
#include "SelectionGuards.h"
#include "TreeViewNodesDoor.h"

#include <comctl/TreeView.h>
#include <vcl/Menus.h>

namespace {

// Only Shift and Ctrl decide anything below; Alt and the mouse buttons are dropped.
TShiftState Reduced(TShiftState Shift) {
    return Shift * TShiftState{ssShift, ssCtrl};
}

bool IsEmptyRect(const TRect& R) {
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

// The state-image index shown while a check image is held down.
Integer PressedImage(Integer Index) {
    switch (Index) {
    case mkCheckImage::BoxOff:
        return mkCheckImage::BoxOffDisabled;
    case mkCheckImage::BoxOn:
        return mkCheckImage::BoxOnDisabled;
    case mkCheckImage::RadioOff:
        return mkCheckImage::RadioOffDisabled;
    case mkCheckImage::RadioOn:
        return mkCheckImage::RadioOnDisabled;
    case mkCheckImage::TextButton:
    case mkCheckImage::NumberButton:
    case mkCheckImage::DateButton:
    case mkCheckImage::TimeButton:
        return mkCheckImage::Locked;
    default:
        return Index;
    }
}

bool IsButtonImage(Integer Index) {
    return Index >= mkCheckImage::TextButton && Index <= mkCheckImage::TimeButton;
}

struct THitFlag {
    UINT Flags;
    THitTest Value;
};

const THitFlag HitFlags[] = {
    {TVHT_ABOVE, htAbove},           {TVHT_BELOW, htBelow},
    {TVHT_NOWHERE, htNowhere},       {TVHT_ONITEM, htOnItem},
    {TVHT_ONITEMBUTTON, htOnButton}, {TVHT_ONITEMICON, htOnIcon},
    {TVHT_ONITEMINDENT, htOnIndent}, {TVHT_ONITEMLABEL, htOnLabel},
    {TVHT_ONITEMRIGHT, htOnRight},   {TVHT_ONITEMSTATEICON, htOnStateIcon},
    {TVHT_TOLEFT, htToLeft},         {TVHT_TORIGHT, htToRight},
};

// The hit-test answer in the control's terms.
THitTests HitTestsOf(UINT Flags) {
    THitTests result;
    for (const THitFlag& f : HitFlags)
        if ((Flags & f.Flags) != 0)
            result.Include(f.Value);
    return result;
}

} // namespace

// ---- Hit testing ----

THitTests TCustommkTreeView::GetHitTestInfoAt(Integer X, Integer Y) {
    TVHITTESTINFO hit{};
    hit.pt = {X, Y};
    TreeView_HitTest(GetHandle(), &hit);
    return HitTestsOf(hit.flags);
}

// The hit test hands over the item's parameter, which is its node, with the item.
TmkTreeViewNode* TCustommkTreeView::GetNodeAt(Integer X, Integer Y) {
    TVHITTESTPARAMINFO hit{};
    hit.pt = {X, Y};
    if (TreeView_HitTestParam(GetHandle(), &hit) == nullptr)
        return nullptr;
    return reinterpret_cast<TmkTreeViewNode*>(hit.lParam);
}

bool TCustommkTreeView::IsMouseSelecting() const {
    return FBandSelecting && !IsEmptyRect(FBandRect);
}

void TCustommkTreeView::DrawFocusRect(const TRect& Rect) {
    FCanvas->GetPen()->SetColor(clBlack);
    FCanvas->DrawFocusRect(Rect);
}

// ---- Left button ----

void TCustommkTreeView::WMLButtonDown(TMessage& Message) {
    if (IsEditing()) {
        TWinControl::Dispatch(Message);
        return;
    }
    ::SetFocus(GetHandle());
    const TPoint p = MessagePos(Message);
    // One hit test gives both where the press is and the node it is on, which a press on a
    // check image needs.
    TVHITTESTPARAMINFO at{};
    at.pt = {p.X, p.Y};
    TmkTreeViewNode* const pressed = TreeView_HitTestParam(GetHandle(), &at) != nullptr
                                         ? reinterpret_cast<TmkTreeViewNode*>(at.lParam)
                                         : nullptr;
    const THitTests hit = HitTestsOf(at.flags);
    const TShiftState shift = Reduced(KeysToShiftState(Message.WParam));
    if ((hit.Contains(htOnItem) || FOptions.Contains(moRowSelect)) &&
        !hit.Contains(htOnStateIcon)) {
        LeftItemClick(Message, shift);
    } else if (FOptions.Contains(moMultiSelect) &&
               !(hit * THitTests{htNowhere, htOnIndent, htOnRight}).empty()) {
        StartBand(Message, shift);
    } else if (hit.Contains(htOnStateIcon)) {
        PressCheckImage(pressed);
    } else {
        TWinControl::Dispatch(Message);
    }
}

void TCustommkTreeView::LeftItemClick(TMessage& Message, TShiftState Shift) {
    const TPoint p = MessagePos(Message);
    FDragDetected = false;
    FDragNode = nullptr;
    TmkTreeViewNode* lastNode = GetSelection();
    TmkTreeViewNode* node = GetNodeAt(p.X, p.Y);
    TmkNodeRefWatch watchLast(FItems.get(), lastNode);
    TmkNodeRefWatch watchNode(FItems.get(), node);
    const bool wasSelected = node != nullptr && node->GetSelected();
    if (node == nullptr || (!wasSelected && Shift.empty()))
        ClearSelection();
    const TSelectType oldState = lastNode != nullptr && lastNode->GetSelected() ? stSet : stReset;
    const TSelectType newState = wasSelected ? stReset : stSet;
    {
        // The caret move of the click must not move the selection level, and the level
        // selection below must not notify.
        TSelectionUpdatingGuard updating(FItems.get(), false);
        if (!Shift.empty()) {
            SetSelection(nullptr);
            TmkTreeViewNodesDoor::SetSelectionUpdating(*FItems, true);
        }
        TWinControl::Dispatch(Message);
        if (FOptions.Contains(moLevelSelection) && node != nullptr)
            FItems->SelectNode(node, stReset);
    }
    if (GetDragMode() == dmAutomatic && GetDragKind() == dkDrag) {
        if (FDragDetected && node != nullptr) {
            if (FOptions.Contains(moMultiSelect)) {
                FItems->SelectNode(node, stSet);
                // The dragged node becomes the caret too (without opening it under single
                // expansion), the other selected nodes staying selected, so that the caret and
                // the selection agree while it is dragged and after a drop that moves it.
                if (node != nullptr && node->GetSelected())
                    KeepSelectionWhile([this, node] {
                        TreeView_Select(GetHandle(), node->GetItemId(),
                                        TVGN_CARET | TVSI_NOSINGLEEXPAND);
                    });
            } else {
                SetSelection(node);
            }
            if (node != nullptr)
                node->SetFocused(true);
            BeginDrag(false, -1);
            return;
        }
        // The native control took the real release while it tracked the click.
        SendMessage(GetHandle(), WM_LBUTTONUP, Message.WParam & ~static_cast<WPARAM>(MK_LBUTTON),
                    Message.LParam);
    }
    if (FOptions.Contains(moMultiSelect))
        HandleMultiSelection(lastNode, oldState, node, newState, Shift);
}

void TCustommkTreeView::HandleMultiSelection(TmkTreeViewNode* LastNode, TSelectType OldState,
                                             TmkTreeViewNode* NewNode, TSelectType NewState,
                                             TShiftState Shift) {
    TmkNodeRefWatch watchLast(FItems.get(), LastNode);
    TmkNodeRefWatch watchNew(FItems.get(), NewNode);
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool shift = Shift.Contains(ssShift);
    if (ctrl && shift) {
        FItems->SelectNodes(LastNode, NewNode, true);
    } else if (ctrl) {
        if (LastNode != nullptr)
            FItems->SelectNode(LastNode, OldState);
        if (NewNode != nullptr)
            FItems->SelectNode(NewNode, NewState);
    } else if (shift) {
        if (FAnchorNode == nullptr)
            FAnchorNode = NewNode;
        if (FAnchorNode != nullptr)
            FItems->SelectNodes(FAnchorNode, NewNode, false);
    } else if (NewNode != nullptr) {
        ClearSelection();
        if (NewNode != nullptr)
            FItems->SelectNode(NewNode, stSet);
        if (NewNode != nullptr) {
            FAnchorNode = NewNode;
            TmkTreeViewNodesDoor::SetSelectLevel(*FItems, NewNode->GetLevel());
        }
    }
    FItems->Repaint(NewNode);
}

void TCustommkTreeView::StartBand(TMessage& Message, TShiftState Shift) {
    FBandSelecting = true;
    FBandOrigin = MessagePos(Message);
    FBandRect = TRect{};
    FBandNodes = std::make_unique<TmkTreeNodeList>();
    FBandMembers.clear();
    if (Shift.empty())
        ClearSelection();
    TWinControl::Dispatch(Message);
    // A press that comes up before the mouse moves far is a whole click for the native control,
    // which takes its release; the band ends with it instead of following a mouse with no
    // button held.
    if (FBandSelecting && GetKeyState(VK_LBUTTON) >= 0)
        EndBand();
}

void TCustommkTreeView::PressCheckImage(TmkTreeViewNode* Pressed) {
    SetMouseCapture(true);
    FCheckDownNode = Pressed;
    SetSelection(FCheckDownNode);
    TmkTreeViewNode* node = FCheckDownNode;
    if (node == nullptr)
        return;
    const Integer index = node->GetStateIndex();
    if (PressedImage(index) != index)
        node->SetCheckImage(PressedImage(index));
    if (!IsButtonImage(index))
        return;
    TmkNodeRefWatch watch(FItems.get(), node);
    struct TOverride {
        TOverride() { mkTreeViewDetail::ButtonEditOverride = true; }
        ~TOverride() { mkTreeViewDetail::ButtonEditOverride = false; }
    } override;
    if (CanCheck(node) && node != nullptr)
        node->EditText();
}

void TCustommkTreeView::EndBand() {
    FBandSelecting = false;
    FBandNodes.reset();
    FBandMembers.clear();
    if (!IsEmptyRect(FBandRect))
        DrawFocusRect(FBandRect);
}

void TCustommkTreeView::WMLButtonUp(TMessage& Message) {
    if (FBandSelecting)
        EndBand();
    if (FCheckDownNode != nullptr) {
        TmkTreeViewNode* node = FCheckDownNode;
        // The press is over whatever the check click does: no capture outlives it.
        struct TRelease {
            TCustommkTreeView* Tree;
            ~TRelease() {
                Tree->FCheckDownNode = nullptr;
                if (Tree->GetMouseCapture())
                    Tree->SetMouseCapture(false);
            }
        } release{this};
        node->DoCheckClick();
    }
    TWinControl::Dispatch(Message);
}

void TCustommkTreeView::WMLButtonDblClk(TMessage& Message) {
    TWinControl::Dispatch(Message);
    if (!FOptions.Contains(moRowSelect) || FOptions.Contains(moAutoExpand))
        return;
    const TPoint p = MessagePos(Message);
    TmkTreeViewNode* node = GetNodeAt(p.X, p.Y);
    if (node == nullptr || !GetHitTestInfoAt(p.X, p.Y).Contains(htOnRight))
        return;
    if (node->GetExpanded())
        node->Collapse(false);
    else
        node->Expand(false);
}

// ---- Moving ----

void TCustommkTreeView::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (!FBandSelecting)
        TWinControl::MouseMove(Shift, X, Y);
    if (FOptions.Contains(moAutoScroll))
        DoAutoScroll(X, Y);
    if (!FBandSelecting)
        return;
    if (IsMouseSelecting())
        DrawFocusRect(FBandRect);
    FBandRect = TRect{std::min(FBandOrigin.X, X), std::min(FBandOrigin.Y, Y),
                      std::max(FBandOrigin.X, X), std::max(FBandOrigin.Y, Y)};
    if (FItems->GetCount() > 0)
        HandleDrawSelection(Shift, FBandRect);
    // A handler may have ended the band (a right press inside it, say).
    if (!FBandSelecting)
        return;
    UpdateWindow(GetHandle());
    if (!IsEmptyRect(FBandRect))
        DrawFocusRect(FBandRect);
}

void TCustommkTreeView::CMMouseLeave(TMessage& Message) {
    FScrollTimer->SetEnabled(false);
    TWinControl::Dispatch(Message);
}

// ---- Right button ----

void TCustommkTreeView::WMRButtonDown(TMessage& Message) {
    if (FBandSelecting)
        EndBand();
    FRightClickNode = nullptr;
    struct TReset {
        TCustommkTreeView* Tree;
        ~TReset() { Tree->FRightClickNode = nullptr; }
    } reset{this};
    if (FOptions.Contains(moRightClickSelect)) {
        // Straight to the native control: OnMouseDown waits for the release (WMRButtonUp).
        DefaultHandler(Message);
        return;
    }
    TWinControl::Dispatch(Message);
    if (FRightClickNode != nullptr) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ::ScreenToClient(GetHandle(), &cursor);
        SendMessage(GetHandle(), WM_RBUTTONUP, 0, MAKELPARAM(cursor.X, cursor.Y));
    }
}

void TCustommkTreeView::WMRButtonUp(TMessage& Message) {
    if (OnPopup && GetSelection() != nullptr && PopupChain(Message))
        return;
    if (FOptions.Contains(moRightClickSelect) && !GetControlStyle().Contains(csNoStdEvents)) {
        const TPoint p = MessagePos(Message);
        MouseDown(mbRight, KeysToShiftState(Message.WParam), p.X, p.Y);
    }
    TWinControl::Dispatch(Message);
}

// Asks the node under the right click, then its ancestors, for a menu. True when one was shown.
bool TCustommkTreeView::PopupChain(TMessage& Message) {
    TPopupMenu* menu = nullptr;
    bool askParent = true;
    TmkTreeViewNode* node = GetSelection();
    TmkNodeRefWatch watch(FItems.get(), node);
    while (node != nullptr) {
        TmkTreeViewNode* parent = node->GetParent();
        TmkNodeRefWatch watchParent(FItems.get(), parent);
        OnPopup(this, node, askParent, menu);
        // A handler that freed the node (or its parent) ends the chain: there is no parent left
        // to ask.
        if (menu != nullptr || !askParent || node == nullptr)
            break;
        node = parent;
    }
    if (menu == nullptr)
        return false;
    menu->SetPopupComponent(this);
    const TPoint screen = ClientToScreen(MessagePos(Message));
    menu->Popup(screen.X, screen.Y);
    return true;
}
