// The control's mouse front end: hit testing, the left-button press with its click selection
// rules, the rubber band, the check-image press, double clicks, the right click with its
// pop-up chain, and leaving the control. The native control still tracks each click; these
// handlers run before and after handing it the message, and sometimes instead of it.

#include <mkTreeView/CustomTreeView.h>

#include "ButtonEditOverride.h"
#include "CustomTreeViewDoor.h"
#include "NodeWatch.h"
#include "SelectionGuards.h"
#include "TreeViewNodeDoor.h"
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

void TCustommkTreeViewDoor::WMLButtonDown(TCustommkTreeView& Self, TMessage& Message) {
    if (Self.IsEditing()) {
        Self.TWinControl::Dispatch(Message);
        return;
    }
    ::SetFocus(Self.GetHandle());
    const TPoint p = MessagePos(Message);
    // One hit test gives both where the press is and the node it is on, which a press on a
    // check image needs.
    TVHITTESTPARAMINFO at{};
    at.pt = {p.X, p.Y};
    TmkTreeViewNode* const pressed = TreeView_HitTestParam(Self.GetHandle(), &at) != nullptr
                                         ? reinterpret_cast<TmkTreeViewNode*>(at.lParam)
                                         : nullptr;
    const THitTests hit = HitTestsOf(at.flags);
    const TShiftState shift = Reduced(KeysToShiftState(Message.WParam));
    if ((hit.Contains(htOnItem) || Self.FOptions.Contains(moRowSelect)) &&
        !hit.Contains(htOnStateIcon)) {
        LeftItemClick(Self, Message, shift);
    } else if (Self.FOptions.Contains(moMultiSelect) &&
               !(hit * THitTests{htNowhere, htOnIndent, htOnRight}).empty()) {
        StartBand(Self, Message, shift);
    } else if (hit.Contains(htOnStateIcon)) {
        PressCheckImage(Self, pressed);
    } else {
        Self.TWinControl::Dispatch(Message);
    }
}

void TCustommkTreeViewDoor::LeftItemClick(TCustommkTreeView& Self, TMessage& Message,
                                          TShiftState Shift) {
    const TPoint p = MessagePos(Message);
    Self.FDragDetected = false;
    Self.FDragNode = nullptr;
    TmkTreeViewNode* lastNode = Self.GetSelection();
    TmkTreeViewNode* node = Self.GetNodeAt(p.X, p.Y);
    TmkNodeRefWatch watchLast(Self.FItems.get(), lastNode);
    TmkNodeRefWatch watchNode(Self.FItems.get(), node);
    const bool wasSelected = node != nullptr && node->GetSelected();
    if (node == nullptr || (!wasSelected && Shift.empty()))
        Self.ClearSelection();
    const TSelectType oldState = lastNode != nullptr && lastNode->GetSelected() ? stSet : stReset;
    const TSelectType newState = wasSelected ? stReset : stSet;
    {
        // The caret move of the click must not move the selection level, and the level
        // selection below must not notify.
        TSelectionUpdatingGuard updating(Self.FItems.get(), false);
        if (!Shift.empty()) {
            Self.SetSelection(nullptr);
            TmkTreeViewNodesDoor::SetSelectionUpdating(*Self.FItems, true);
        }
        Self.TWinControl::Dispatch(Message);
        if (Self.FOptions.Contains(moLevelSelection) && node != nullptr)
            Self.FItems->SelectNode(node, stReset);
    }
    if (Self.GetDragMode() == dmAutomatic && Self.GetDragKind() == dkDrag) {
        if (Self.FDragDetected && node != nullptr) {
            if (Self.FOptions.Contains(moMultiSelect)) {
                Self.FItems->SelectNode(node, stSet);
                // The dragged node becomes the caret too (without opening it under single
                // expansion), the other selected nodes staying selected, so that the caret and
                // the selection agree while it is dragged and after a drop that moves it.
                if (node != nullptr && node->GetSelected())
                    KeepSelectionWhile(Self, [&Self, node] {
                        TreeView_Select(Self.GetHandle(), node->GetItemId(),
                                        TVGN_CARET | TVSI_NOSINGLEEXPAND);
                    });
            } else {
                Self.SetSelection(node);
            }
            if (node != nullptr)
                node->SetFocused(true);
            Self.BeginDrag(false, -1);
            return;
        }
        // The native control took the real release while it tracked the click.
        SendMessage(Self.GetHandle(), WM_LBUTTONUP,
                    Message.WParam & ~static_cast<WPARAM>(MK_LBUTTON), Message.LParam);
    }
    if (Self.FOptions.Contains(moMultiSelect))
        HandleMultiSelection(Self, lastNode, oldState, node, newState, Shift);
}

void TCustommkTreeViewDoor::HandleMultiSelection(TCustommkTreeView& Self, TmkTreeViewNode* LastNode,
                                                 TSelectType OldState, TmkTreeViewNode* NewNode,
                                                 TSelectType NewState, TShiftState Shift) {
    TmkNodeRefWatch watchLast(Self.FItems.get(), LastNode);
    TmkNodeRefWatch watchNew(Self.FItems.get(), NewNode);
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool shift = Shift.Contains(ssShift);
    if (ctrl && shift) {
        Self.FItems->SelectNodes(LastNode, NewNode, true);
    } else if (ctrl) {
        if (LastNode != nullptr)
            Self.FItems->SelectNode(LastNode, OldState);
        if (NewNode != nullptr)
            Self.FItems->SelectNode(NewNode, NewState);
    } else if (shift) {
        if (Self.FAnchorNode == nullptr)
            Self.FAnchorNode = NewNode;
        if (Self.FAnchorNode != nullptr)
            Self.FItems->SelectNodes(Self.FAnchorNode, NewNode, false);
    } else if (NewNode != nullptr) {
        Self.ClearSelection();
        if (NewNode != nullptr)
            Self.FItems->SelectNode(NewNode, stSet);
        if (NewNode != nullptr) {
            Self.FAnchorNode = NewNode;
            TmkTreeViewNodesDoor::SetSelectLevel(*Self.FItems, NewNode->GetLevel());
        }
    }
    Self.FItems->Repaint(NewNode);
}

void TCustommkTreeViewDoor::StartBand(TCustommkTreeView& Self, TMessage& Message,
                                      TShiftState Shift) {
    Self.FBandSelecting = true;
    Self.FBandOrigin = MessagePos(Message);
    Self.FBandRect = TRect{};
    Self.FBandNodes = std::make_unique<TmkTreeNodeList>();
    Self.FBandMembers.clear();
    if (Shift.empty())
        Self.ClearSelection();
    Self.TWinControl::Dispatch(Message);
    // A press that comes up before the mouse moves far is a whole click for the native control,
    // which takes its release; the band ends with it instead of following a mouse with no
    // button held.
    if (Self.FBandSelecting && GetKeyState(VK_LBUTTON) >= 0)
        EndBand(Self);
}

void TCustommkTreeViewDoor::PressCheckImage(TCustommkTreeView& Self, TmkTreeViewNode* Pressed) {
    Self.SetMouseCapture(true);
    Self.FCheckDownNode = Pressed;
    Self.SetSelection(Self.FCheckDownNode);
    TmkTreeViewNode* node = Self.FCheckDownNode;
    if (node == nullptr)
        return;
    const Integer index = node->GetStateIndex();
    if (PressedImage(index) != index)
        TmkTreeViewNodeDoor::SetCheckImage(*node, PressedImage(index));
    if (!IsButtonImage(index))
        return;
    TmkNodeRefWatch watch(Self.FItems.get(), node);
    struct TOverride {
        TOverride() { mkTreeViewDetail::ButtonEditOverride = true; }
        ~TOverride() { mkTreeViewDetail::ButtonEditOverride = false; }
    } override;
    if (Self.CanCheck(node) && node != nullptr)
        node->EditText();
}

void TCustommkTreeViewDoor::EndBand(TCustommkTreeView& Self) {
    Self.FBandSelecting = false;
    Self.FBandNodes.reset();
    Self.FBandMembers.clear();
    if (!IsEmptyRect(Self.FBandRect))
        Self.DrawFocusRect(Self.FBandRect);
}

void TCustommkTreeViewDoor::WMLButtonUp(TCustommkTreeView& Self, TMessage& Message) {
    if (Self.FBandSelecting)
        EndBand(Self);
    if (Self.FCheckDownNode != nullptr) {
        TmkTreeViewNode* node = Self.FCheckDownNode;
        // The press is over whatever the check click does: no capture outlives it.
        struct TRelease {
            TCustommkTreeView* Tree;
            ~TRelease() {
                Tree->FCheckDownNode = nullptr;
                if (Tree->GetMouseCapture())
                    Tree->SetMouseCapture(false);
            }
        } release{&Self};
        node->DoCheckClick();
    }
    Self.TWinControl::Dispatch(Message);
}

void TCustommkTreeViewDoor::WMLButtonDblClk(TCustommkTreeView& Self, TMessage& Message) {
    Self.TWinControl::Dispatch(Message);
    if (!Self.FOptions.Contains(moRowSelect) || Self.FOptions.Contains(moAutoExpand))
        return;
    const TPoint p = MessagePos(Message);
    TmkTreeViewNode* node = Self.GetNodeAt(p.X, p.Y);
    if (node == nullptr || !Self.GetHitTestInfoAt(p.X, p.Y).Contains(htOnRight))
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
        TCustommkTreeViewDoor::HandleDrawSelection(*this, Shift, FBandRect);
    // A handler may have ended the band (a right press inside it, say).
    if (!FBandSelecting)
        return;
    UpdateWindow(GetHandle());
    if (!IsEmptyRect(FBandRect))
        DrawFocusRect(FBandRect);
}

void TCustommkTreeViewDoor::CMMouseLeave(TCustommkTreeView& Self, TMessage& Message) {
    Self.FScrollTimer->SetEnabled(false);
    Self.TWinControl::Dispatch(Message);
}

// ---- Right button ----

void TCustommkTreeViewDoor::WMRButtonDown(TCustommkTreeView& Self, TMessage& Message) {
    if (Self.FBandSelecting)
        EndBand(Self);
    Self.FRightClickNode = nullptr;
    struct TReset {
        TCustommkTreeView* Tree;
        ~TReset() { Tree->FRightClickNode = nullptr; }
    } reset{&Self};
    if (Self.FOptions.Contains(moRightClickSelect)) {
        // Straight to the native control: OnMouseDown waits for the release (WMRButtonUp).
        Self.DefaultHandler(Message);
        return;
    }
    Self.TWinControl::Dispatch(Message);
    if (Self.FRightClickNode != nullptr) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ::ScreenToClient(Self.GetHandle(), &cursor);
        SendMessage(Self.GetHandle(), WM_RBUTTONUP, 0, MAKELPARAM(cursor.X, cursor.Y));
    }
}

void TCustommkTreeViewDoor::WMRButtonUp(TCustommkTreeView& Self, TMessage& Message) {
    if (Self.OnPopup && Self.GetSelection() != nullptr && PopupChain(Self, Message))
        return;
    if (Self.FOptions.Contains(moRightClickSelect) &&
        !Self.GetControlStyle().Contains(csNoStdEvents)) {
        const TPoint p = MessagePos(Message);
        Self.MouseDown(mbRight, KeysToShiftState(Message.WParam), p.X, p.Y);
    }
    Self.TWinControl::Dispatch(Message);
}

// Asks the node under the right click, then its ancestors, for a menu. True when one was shown.
bool TCustommkTreeViewDoor::PopupChain(TCustommkTreeView& Self, TMessage& Message) {
    TPopupMenu* menu = nullptr;
    bool askParent = true;
    TmkTreeViewNode* node = Self.GetSelection();
    TmkNodeRefWatch watch(Self.FItems.get(), node);
    while (node != nullptr) {
        TmkTreeViewNode* parent = node->GetParent();
        TmkNodeRefWatch watchParent(Self.FItems.get(), parent);
        Self.OnPopup(&Self, node, askParent, menu);
        // A handler that freed the node (or its parent) ends the chain: there is no parent left
        // to ask.
        if (menu != nullptr || !askParent || node == nullptr)
            break;
        node = parent;
    }
    if (menu == nullptr)
        return false;
    menu->SetPopupComponent(&Self);
    const TPoint screen = Self.ClientToScreen(MessagePos(Message));
    menu->Popup(screen.X, screen.Y);
    return true;
}
