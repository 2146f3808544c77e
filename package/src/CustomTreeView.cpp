#include <mkTreeView/CustomTreeView.h>

#include "BulkRedraw.h"
#include "CustomTreeViewDoor.h"
#include "NodeWatch.h"
#include "NodeWatchers.h"
#include "SelectionGuards.h"
#include "TreeViewAccessible.h"
#include "TreeViewNodeDoor.h"
#include "TreeViewNodesDoor.h"

#include <base/ScopeExit.h>

#include <mkTreeView/CheckImages.h>

#include <comctl/TreeView.h>
#include <cstdint>
#include <gfx/SysColors.h>
#include <vcl/Messages.h>
#include <vcl/ObjectInstance.h>

namespace {

constexpr Integer DefaultWidth = 121;
constexpr Integer DefaultHeight = 97;

// Options whose window styles are fixed when the window is made.
const TTreeOptions RecreatingOptions{moHotTrack, moNoScroll, moReadOnly, moRowSelect, moToolTips};

} // namespace

TCustommkTreeView::TCustommkTreeView(TComponent* AOwner) : TWinControl(AOwner) {
    TControlStyle style = GetControlStyle();
    style.Include(csCaptureMouse).Include(csDisplayDragImage).Include(csReflector);
    SetControlStyle(style);
    SetBounds(GetLeft(), GetTop(), DefaultWidth, DefaultHeight);
    SetTabStop(true);
    SetParentColor(false);
    FItems = std::make_unique<TmkTreeViewNodes>(this);
    FDragExpandTimer = new TTimer(this);
    FDragExpandTimer->SetEnabled(false);
    FDragExpandTimer->SetInterval(1000);
    FDragExpandTimer->OnTimer = [this](TObject* Sender) { DoDragExpand(Sender); };
    FScrollTimer = new TTimer(this);
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetInterval(300);
    FScrollTimer->OnTimer = [this](TObject* Sender) { DoScroll(Sender); };
    FChangeTimer = new TTimer(this);
    FChangeTimer->SetEnabled(false);
    FChangeTimer->SetInterval(0);
    FChangeTimer->OnTimer = [this](TObject* Sender) {
        TCustommkTreeViewDoor::OnChangeTimer(*this, Sender);
    };
    FBorderStyle = bsSingle;
    FDragImageList = std::make_unique<TDragImageList>(32, 32);
    FEditInstance = MakeObjectInstance(
        [this](TMessage& Message) { TCustommkTreeViewDoor::EditWndProc(*this, Message); });
    FSavedIndent = -1;
    FSavedItemHeight = -1;
    FOptions = DefaultOptions;
    FScrollDelayTime = 300;
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
    FImageChangeLink = TCustommkTreeViewDoor::MakeImageChangeLink(*this);
    FStateChangeLink = TCustommkTreeViewDoor::MakeImageChangeLink(*this);
    FSelectedColor = clHighlight;
    FDropSelectedColor = clBtnFace;
    FUnfocusedSelectedColor = clBtnFace;
    FMarkColor = clBtnFace;
}

// The window goes while this class is still whole, so that WM_DESTROY and the native deletions
// it reports reach this class's handlers and free every node (without OnDeletion); the
// collection goes last. The window is destroyed for good, so no nodes are saved for a next one.
TCustommkTreeView::~TCustommkTreeView() {
    FCanvas.reset();
    delete FChangeTimer;
    // Cleared as well as deleted, because destroying the window below can still lead to DoChange,
    // which tests this pointer.
    FChangeTimer = nullptr;
    delete FDragExpandTimer;
    FDragExpandTimer = nullptr;
    delete FScrollTimer;
    FScrollTimer = nullptr;
    FDragImageList.reset();
    FRecreateStream.reset();
    if (FEditInstance != nullptr)
        FreeObjectInstance(FEditInstance);
    FEditInstance = nullptr;
    // The image lists belong to others and may outlive the control, so they must let go of the
    // links before the links are freed.
    if (FImages != nullptr)
        FImages->UnRegisterChanges(FImageChangeLink.get());
    if (FStateImages != nullptr)
        FStateImages->UnRegisterChanges(FStateChangeLink.get());
    FImageChangeLink.reset();
    FStateChangeLink.reset();
    FImages = nullptr;
    FStateImages = nullptr;
    if (HandleAllocated()) {
        FWindowDestroying = true;
        DestroyWindowHandle();
    }
    FItems.reset();
}

TmkTreeViewNode* TCustommkTreeView::CreateNode() {
    TmkTreeViewNodeClass nodeClass = &TmkTreeViewNodeDoor::NewPooled;
    if (OnCreateNode)
        OnCreateNode(this, nodeClass);
    return nodeClass(FItems.get());
}

// ---- Change notification ----

void TCustommkTreeView::DoChange(TmkTreeViewNode* Node) {
    // While the control is being destroyed its timer is gone, and so is anyone to tell.
    if (FChangeTimer == nullptr)
        return;
    FChangeNamesDeletionCaret = false;
    if (FChangeTimer->GetInterval() > 0) {
        FChangeTimer->SetEnabled(false);
        FChangeTimer->SetTag(reinterpret_cast<NativeInt>(Node));
        FChangeTimer->SetEnabled(true);
    } else {
        Change(Node);
    }
}

void TCustommkTreeViewDoor::OnChangeTimer(TCustommkTreeView& Self, TObject*) {
    Self.FChangeTimer->SetEnabled(false);
    Self.Change(reinterpret_cast<TmkTreeViewNode*>(Self.FChangeTimer->GetTag()));
}

void TCustommkTreeView::SetChangeDelay(Integer Value) {
    // A negative delay counts as 0, which makes DoChange report without the timer.
    FChangeTimer->SetInterval(static_cast<Cardinal>(Value < 0 ? 0 : Value));
}

// ---- Event methods ----

bool TCustommkTreeView::CanCheck(TmkTreeViewNode* Node) {
    // The answer starts as true, so the action goes ahead when there is no handler or the handler
    // leaves the value alone. CanChange, CanCollapse and CanExpand follow the same pattern.
    bool result = true;
    if (OnChecking)
        OnChecking(this, Node, result);
    return result;
}

bool TCustommkTreeView::CanChange(TmkTreeViewNode* Node) {
    bool result = true;
    if (OnChanging)
        OnChanging(this, Node, result);
    return result;
}

bool TCustommkTreeView::CanCollapse(TmkTreeViewNode* Node) {
    bool result = true;
    if (OnCollapsing)
        OnCollapsing(this, Node, result);
    return result;
}

bool TCustommkTreeView::CanExpand(TmkTreeViewNode* Node) {
    bool result = true;
    if (OnExpanding)
        OnExpanding(this, Node, result);
    return result;
}

void TCustommkTreeView::Change(TmkTreeViewNode* Node) {
    if (OnChange)
        OnChange(this, Node);
}

void TCustommkTreeView::Check(TmkTreeViewNode* Node) {
    if (OnChecked)
        OnChecked(this, Node);
}

void TCustommkTreeView::Collapse(TmkTreeViewNode* Node) {
    if (OnCollapsed)
        OnCollapsed(this, Node);
}

void TCustommkTreeView::Expand(TmkTreeViewNode* Node) {
    if (OnExpanded)
        OnExpanded(this, Node);
}

void TCustommkTreeView::GetImageIndex(TmkTreeViewNode* Node) {
    // The event has no result parameter: a handler answers by changing Node itself.
    // GetSelectedIndex works the same way.
    if (OnGetImageIndex)
        OnGetImageIndex(this, Node);
}

void TCustommkTreeView::GetSelectedIndex(TmkTreeViewNode* Node) {
    if (OnGetSelectedIndex)
        OnGetSelectedIndex(this, Node);
}

void TCustommkTreeView::SetCheckImage(TmkTreeViewNode* Node, Integer Index) {
    TmkTreeViewNodeDoor::SetCheckImage(*Node, Index);
}

// ---- Options ----

void TCustommkTreeView::SetStyle(Integer Value, bool UseStyle) {
    // Nothing is lost without a window: CreateParams works the styles out from FOptions when one
    // is made.
    if (!HandleAllocated())
        return;
    LONG_PTR style = GetWindowLongPtr(GetHandle(), GWL_STYLE);
    if (UseStyle)
        style |= Value;
    else
        style &= ~static_cast<LONG_PTR>(Value);
    SetWindowLongPtr(GetHandle(), GWL_STYLE, style);
}

void TCustommkTreeView::SetOptions(TTreeOptions Value) {
    // Full row selection has no effect in the native control together with TVS_HASLINES, so
    // moRowSelect wins and the lines are dropped before the differences are taken.
    if (Value.Contains(moRowSelect))
        Value.Exclude(moShowLines);
    // Just the differences are applied. Going from {moShowLines, moShowButtons} to {moShowButtons,
    // moRowSelect} gives added {moRowSelect} and removed {moShowLines}: the line style is cleared,
    // the buttons are not touched, and moRowSelect causes a new window at the end.
    const TTreeOptions added = Value - FOptions;
    const TTreeOptions removed = FOptions - Value;
    // The style is the reverse of the option: hiding the selection means taking TVS_SHOWSELALWAYS
    // away.
    if (added.Contains(moHideSelection))
        SetStyle(TVS_SHOWSELALWAYS, false);
    if (added.Contains(moShowLines))
        SetStyle(TVS_HASLINES, true);
    if (added.Contains(moShowRoot))
        SetStyle(TVS_LINESATROOT, true);
    if (added.Contains(moShowButtons))
        SetStyle(TVS_HASBUTTONS, true);
    if (added.Contains(moAutoExpand))
        SetStyle(TVS_SINGLEEXPAND, true);
    if (removed.Contains(moHideSelection))
        SetStyle(TVS_SHOWSELALWAYS, true);
    if (removed.Contains(moShowLines))
        SetStyle(TVS_HASLINES, false);
    if (removed.Contains(moShowRoot))
        SetStyle(TVS_LINESATROOT, false);
    if (removed.Contains(moShowButtons))
        SetStyle(TVS_HASBUTTONS, false);
    if (removed.Contains(moAutoExpand))
        SetStyle(TVS_SINGLEEXPAND, false);
    // Done while FOptions still holds the old value, so handlers that run during the clearing
    // still see moMultiSelect set.
    if (removed.Contains(moMultiSelect))
        ClearSelection();
    // Must be stored before RecreateWnd, because CreateParams reads the styles of the new window
    // from it.
    FOptions = Value;
    // Their styles (and the read-only state) are fixed when the window is made.
    if (!((added + removed) * RecreatingOptions).empty() && HandleAllocated())
        RecreateWnd();
}

// ---- Selection ----

void TCustommkTreeView::ClearSelection() {
    if (FItems->GetSelectedCount() == 0)
        return;
    TBulkRedraw redraw(FItems.get());
    // Whatever a handler raises, the list ends empty, the flag is cleared and the lock released
    // (the guards go in the reverse order of their making).
    TSelectionLockGuard lock(FItems.get());
    {
        TSelectionUpdatingGuard updating(FItems.get());
        const TScopeExit empty([this] { TmkTreeViewNodesDoor::ClearSelectionList(*FItems); });
        // The nodes are taken before any OnChanging handler runs; one that a handler deletes
        // is passed over, the others all lose their highlight.
        if (TmkNodeWatchers::Of(*this, mkWatchedBy::UnaskedSelection).empty() &&
            FItems->GetSelectedCount() == FItems->GetCount()) {
            // Every node is selected and nobody is asked about any: every native item loses its
            // highlight in one message, which is what one message per node would come to.
            SendMessage(GetHandle(), TVM_SETSTATEOFALL, 0, TVIS_SELECTED);
        } else {
            TmkTreeNodeList nodes;
            TmkTreeViewNodesDoor::GetSelectionList(*FItems).CopyTo(nodes);
            TmkNodeWatch watch(FItems.get());
            for (TmkTreeViewNode* node : nodes)
                if (watch.Alive(node))
                    FItems->SelectNode(node, stReset);
        }
    }
    if (GetChangeDelay() > 0)
        DoChange(nullptr);
    else
        Change(nullptr);
}

// Returns the native caret node, except that under moRightClickSelect a node remembered from a
// right click comes first, provided the collection still finds that same node under its item.
TmkTreeViewNode* TCustommkTreeView::GetSelection() {
    if (!HandleAllocated())
        return nullptr;
    // The address 1 marks a right click without a node (see NotifyRightClick).
    if (FOptions.Contains(moRightClickSelect) && FRightClickNode != nullptr &&
        reinterpret_cast<std::intptr_t>(FRightClickNode) != 1 &&
        FItems->GetNode(FRightClickNode->GetItemId()) == FRightClickNode)
        return FRightClickNode;
    return FItems->GetNode(TreeView_GetNextItem(GetHandle(), nullptr, TVGN_CARET));
}

void TCustommkTreeView::SetSelection(TmkTreeViewNode* Value) {
    // Moves the native caret, with the native control's own selection notifications; null leaves
    // no item selected.
    TreeView_Select(GetHandle(), Value != nullptr ? Value->GetItemId() : nullptr, TVGN_CARET);
}

void TCustommkTreeViewDoor::KeepSelectionWhile(TCustommkTreeView& Self,
                                               const std::function<void()>& Steps) {
    TmkTreeViewNodes* const items = Self.FItems.get();
    TmkNodeWatch watch(items);
    std::vector<TmkTreeViewNode*> trail;
    std::vector<TmkTreeViewNode*>* const savedTrail = Self.FCaretTrail;
    Self.FCaretTrail = &trail;
    items->LockSelection();
    const TScopeExit restore([&] {
        items->UnlockSelection();
        Self.FCaretTrail = savedTrail;
        for (TmkTreeViewNode* node : trail)
            if (watch.Alive(node) && node->GetSelected())
                TmkTreeViewNodeDoor::SetNativeState(*node, TVIS_SELECTED, TVIS_SELECTED);
    });
    Steps();
}

TmkTreeViewNode* TCustommkTreeView::GetTopItem() {
    if (!HandleAllocated())
        return nullptr;
    return FItems->GetNode(TreeView_GetNextItem(GetHandle(), nullptr, TVGN_FIRSTVISIBLE));
}

TmkTreeViewNode* TCustommkTreeView::GetDropTarget() {
    if (!HandleAllocated())
        return nullptr;
    return FItems->GetNode(TreeView_GetNextItem(GetHandle(), nullptr, TVGN_DROPHILITE));
}

void TCustommkTreeView::SetDropTarget(TmkTreeViewNode* Value) {
    if (!HandleAllocated())
        return;
    // Setting a target goes through the node, while null removes the drop highlight from whichever
    // item has it.
    if (Value != nullptr)
        Value->SetDropTarget(true);
    else
        TreeView_Select(GetHandle(), nullptr, TVGN_DROPHILITE);
}

void TCustommkTreeView::FullExpand() {
    TCustommkTreeViewDoor::ExpandEveryLevel(*this, true);
}

void TCustommkTreeView::FullCollapse() {
    TCustommkTreeViewDoor::ExpandEveryLevel(*this, false);
}

// Each top-level node with its subtree. The native control counts its rows once at the end
// rather than for every level it opens, and a top-level node an event handler deletes on the
// way is passed over.
void TCustommkTreeViewDoor::ExpandEveryLevel(TCustommkTreeView& Self, bool Expand) {
    TBulkRedraw redraw(Self.FItems.get());
    const TmkTreeNodeList& topLevel = Self.FItems->GetRoot()->GetChildList();
    const std::vector<TmkTreeViewNode*> nodes(topLevel.begin(), topLevel.end());
    TmkNodeWatch watch(Self.FItems.get());
    for (TmkTreeViewNode* node : nodes)
        if (node != nullptr && watch.Alive(node))
            node->ExpandItem(Expand, true);
}

TmkTreeViewNode* TCustommkTreeView::GetNodeFromItem(const TVITEMA& Item) const {
    // lParam holds the node when the mask says it is filled in, which saves the lookup by item
    // handle. Without TVIF_PARAM the field must not be read.
    if ((Item.mask & TVIF_PARAM) != 0)
        return reinterpret_cast<TmkTreeViewNode*>(Item.lParam);
    return FItems->GetNode(Item.hItem);
}

// ---- Window ----

void TCustommkTreeView::CreateParams(TCreateParams& Params) {
    // The native class has to be registered before CreateSubClass can build on it.
    InitCommonControl(ICC_TREEVIEW_CLASSES);
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_TREEVIEW);
    // Each row pairs a condition with the style it adds. The rows must agree with SetOptions,
    // which changes some of the same styles on a live window; note that moHideSelection and
    // moToolTips appear negated.
    const struct {
        bool When;
        DWORD Style;
    } styles[] = {
        {FOptions.Contains(moShowLines), TVS_HASLINES},
        {FOptions.Contains(moShowRoot), TVS_LINESATROOT},
        {FOptions.Contains(moShowButtons), TVS_HASBUTTONS},
        {true, TVS_EDITLABELS},
        {!FOptions.Contains(moHideSelection), TVS_SHOWSELALWAYS},
        {GetDragMode() == dmManual, TVS_DISABLEDRAGDROP},
        {FOptions.Contains(moHotTrack), TVS_TRACKSELECT},
        {!FOptions.Contains(moToolTips), TVS_NOTOOLTIPS},
        {FOptions.Contains(moAutoExpand), TVS_SINGLEEXPAND},
        {FOptions.Contains(moNoScroll), TVS_NOSCROLL},
        {FOptions.Contains(moRowSelect), TVS_FULLROWSELECT},
        {true, WS_CLIPCHILDREN},
        {FBorderStyle == bsSingle, WS_BORDER},
    };
    for (const auto& s : styles)
        if (s.When)
            Params.Style |= s.Style;
    if (GetCtl3D() && FBorderStyle == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    // Without these two class styles Windows does not repaint the whole client area each time the
    // width or height changes.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustommkTreeView::CreateWnd() {
    FWindowDestroying = false;
    TWinControl::CreateWnd();
    if (FRecreateStream != nullptr) {
        TmkTreeViewNodesDoor::ClearSelectionList(*FItems);
        FItems->ReadData(FRecreateStream.get());
        FRecreateStream.reset();
        SetTopItem(FItems->GetNodeFromIndex(FSavedTopIndex));
        FSavedTopIndex = 0;
        SetSelection(FItems->GetNodeFromIndex(FSavedSelectedIndex));
        FSavedSelectedIndex = 0;
    }
    if (FSavedIndent != -1)
        SetIndent(FSavedIndent);
    if (FSavedItemHeight != -1)
        SetItemHeight(static_cast<ShortInt>(FSavedItemHeight));
    if (FImages != nullptr && FImages->GetHandle() != nullptr)
        SetImageList(FImages->GetHandle(), TVSIL_NORMAL);
    if (FStateImages != nullptr && FStateImages->GetHandle() != nullptr)
        SetImageList(FStateImages->GetHandle(), TVSIL_STATE);
    else
        SetImageList(CheckImages()->GetHandle(), TVSIL_STATE);
    SendMessage(GetHandle(), TVM_SETSCROLLTIME, static_cast<WPARAM>(FScrollDelayTime), 0);
    GetScrollDelayTime();
    // The font's colour reaches the window here; a system colour change sends it again only
    // when it is a system colour itself (CM_SYSCOLORCHANGE).
    SendMessage(GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()->GetHandle()), 1);
    SendMessage(GetHandle(), TVM_SETTEXTCOLOR, 0,
                static_cast<LPARAM>(ColorToRGB(GetFont()->GetColor())));
    SendMessage(GetHandle(), TVM_SETUNICODEFORMAT, FALSE, 0);
    SetMarkColor(FMarkColor);
}

// The nodes, the top item and the caret node travel to the next window through a stream.
void TCustommkTreeView::DestroyWnd() {
    FWindowDestroying = true;
    // An empty tree leaves no stream, and CreateWnd then skips restoring altogether.
    if (FItems->GetCount() > 0) {
        FRecreateStream = std::make_unique<TMemoryStream>();
        FItems->WriteData(FRecreateStream.get());
        FRecreateStream->SetPosition(0);
        if (TmkTreeViewNode* top = GetTopItem())
            FSavedTopIndex = top->GetAbsoluteIndex();
        if (TmkTreeViewNode* caret = GetSelection())
            FSavedSelectedIndex = caret->GetAbsoluteIndex();
    }
    // Read while the window still exists, since TWinControl::DestroyWnd takes it away.
    FSavedIndent = GetIndent();
    FSavedItemHeight = GetItemHeight();
    TWinControl::DestroyWnd();
}

// The native tree's own messages (TVM_*). No layer of the class library handles any of them: its
// window procedures and dispatchers only pass them on to the native control.
static bool IsNativeTreeMessage(UINT Msg) {
    return Msg >= TV_FIRST && Msg < TV_FIRST + 0x100;
}

void TCustommkTreeView::WndProc(TMessage& Message) {
    const bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
    if (press && GetDragMode() == dmAutomatic && !GetComponentState().Contains(csDesigning)) {
        if (IsControlMouseMsg(Message))
            return;
        TControlState state = GetControlState();
        SetControlState(state.Include(csLButtonDown));
        Dispatch(Message);
        return;
    }
    // A native tree message goes straight to Dispatch, where a derived control still sees it,
    // past the class library's window procedures that would only hand it on.
    if (IsNativeTreeMessage(Message.Msg))
        Dispatch(Message);
    else
        TWinControl::WndProc(Message);
    // A height given to a node's item through this window, by whoever sends it, makes the node
    // ask the native item for its height from then on.
    if (Message.Msg == TVM_SETITEMA && Message.LParam != 0 && FItems != nullptr) {
        const auto* item = reinterpret_cast<const TVITEMEX*>(Message.LParam);
        if ((item->mask & TVIF_INTEGRAL) != 0)
            if (TmkTreeViewNode* node = FItems->GetNode(item->hItem))
                TmkTreeViewNodeDoor::SetOwnHeight(*node);
    }
}

void TCustommkTreeView::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_NOTIFY:
        TCustommkTreeViewDoor::CNNotify(*this, Message);
        return;
    case WM_LBUTTONDOWN:
        TCustommkTreeViewDoor::WMLButtonDown(*this, Message);
        return;
    case WM_LBUTTONUP:
        TCustommkTreeViewDoor::WMLButtonUp(*this, Message);
        return;
    case WM_LBUTTONDBLCLK:
        TCustommkTreeViewDoor::WMLButtonDblClk(*this, Message);
        return;
    case WM_RBUTTONDOWN:
        TCustommkTreeViewDoor::WMRButtonDown(*this, Message);
        return;
    case WM_RBUTTONUP:
        TCustommkTreeViewDoor::WMRButtonUp(*this, Message);
        return;
    case CM_MOUSELEAVE:
        TCustommkTreeViewDoor::CMMouseLeave(*this, Message);
        return;
    case CM_DRAG:
        TCustommkTreeViewDoor::CMDrag(*this, Message);
        return;
    case WM_KEYDOWN:
        TCustommkTreeViewDoor::WMKeyDown(*this, Message);
        return;
    case WM_DESTROY:
        TCustommkTreeViewDoor::WMDestroy(*this, Message);
        return;
    case WM_NOTIFY:
        TCustommkTreeViewDoor::WMNotify(*this, Message);
        return;
    case WM_GETOBJECT:
        TCustommkTreeViewDoor::WMGetObject(*this, Message);
        return;
    case WM_NCHITTEST:
        TWinControl::Dispatch(Message);
        if (Message.Result != HTCLIENT)
            FScrollTimer->SetEnabled(false);
        return;
    case WM_ERASEBKGND:
        if (FOptions.Contains(moAutoEraseBackground))
            TWinControl::Dispatch(Message);
        else
            Message.Result = 1;
        return;
    case CM_COLORCHANGED:
        TWinControl::Dispatch(Message);
        RecreateWnd();
        return;
    case CM_CTL3DCHANGED:
        TWinControl::Dispatch(Message);
        if (FBorderStyle == bsSingle)
            RecreateWnd();
        return;
    case CM_SYSCOLORCHANGE:
        TWinControl::Dispatch(Message);
        LoadCheckImages(CheckImages());
        // Besides the making of the window, the font colour reaches it only here, and only
        // when it is a system colour (clWindowText), so that it follows the new scheme; a fixed
        // colour set on the live window shows from the next window on, scheme change or not.
        if (HandleAllocated() && IsSystemColor(GetFont()->GetColor()))
            SendMessage(GetHandle(), TVM_SETTEXTCOLOR, 0,
                        static_cast<LPARAM>(ColorToRGB(GetFont()->GetColor())));
        {
            TMessage native{WM_SYSCOLORCHANGE, Message.WParam, Message.LParam, 0};
            DefaultHandler(native);
        }
        return;
    default:
        // A native tree message goes to the native control past the class library's
        // dispatchers, which have no handler for it.
        if (IsNativeTreeMessage(Message.Msg))
            DefaultHandler(Message);
        else
            TWinControl::Dispatch(Message);
    }
}

// The window also goes when its parent's window is destroyed, without DestroyWnd; its nodes
// then go without OnDeletion as well.
void TCustommkTreeViewDoor::WMDestroy(TCustommkTreeView& Self, TMessage& Message) {
    Self.FullCollapse();
    Self.FWindowDestroying = true;
    Self.TWinControl::Dispatch(Message);
}
