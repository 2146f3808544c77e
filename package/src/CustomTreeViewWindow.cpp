// The control's window properties: image lists with their change links, the accessors that
// read from and write to the native control, the insert mark and the copy of the whole tree
// onto another canvas.

#include <mkTreeView/CheckImages.h>
#include <mkTreeView/CustomTreeView.h>

#include "CustomTreeViewDoor.h"
#include "ScrollBarInfo.h"

#include <comctl/TreeView.h>
#include <gfx/SysColors.h>

namespace {

// A change link that also tells its control when the image list it watches is destroyed (the
// list then sets the link's sender to nullptr), so that the control drops the list at once.
class TTreeImageChangeLink final : public TChangeLink {
public:
    explicit TTreeImageChangeLink(std::function<void(TChangeLink*)> Gone)
        : FGone(std::move(Gone)) {}
    void SetSender(TImageList* Sender) override {
        const bool gone = Sender == nullptr && GetSender() != nullptr;
        TChangeLink::SetSender(Sender);
        if (gone && FGone)
            FGone(this);
    }

private:
    std::function<void(TChangeLink*)> FGone;
};

// ceil as the whole-tree copy counts its steps: the integer part, plus one for a fraction.
Integer Steps(Integer Total, Integer Page) {
    if (Page <= 0)
        return 0;
    return Total / Page + (Total % Page > 0 ? 1 : 0);
}

} // namespace

std::unique_ptr<TChangeLink> TCustommkTreeViewDoor::MakeImageChangeLink(TCustommkTreeView& Self) {
    auto link =
        std::make_unique<TTreeImageChangeLink>([&Self](TChangeLink* L) { ImageListGone(Self, L); });
    link->OnChange = [&Self](TObject* Sender) { Self.ImageListChange(Sender); };
    return link;
}

// The list is in its destructor: it must not be unregistered from, only forgotten.
void TCustommkTreeViewDoor::ImageListGone(TCustommkTreeView& Self, TChangeLink* Link) {
    if (Link == Self.FImageChangeLink.get() && Self.FImages != nullptr) {
        Self.FImages = nullptr;
        Self.SetImageList(nullptr, TVSIL_NORMAL);
    } else if (Link == Self.FStateChangeLink.get() && Self.FStateImages != nullptr) {
        Self.FStateImages = nullptr;
        Self.SetImageList(CheckImages()->GetHandle(), TVSIL_STATE);
    }
}

void TCustommkTreeView::SetImageList(HIMAGELIST Value, Integer Flags) {
    if (HandleAllocated())
        SendMessage(GetHandle(), TVM_SETIMAGELIST, static_cast<WPARAM>(Flags),
                    reinterpret_cast<LPARAM>(Value));
}

void TCustommkTreeView::ImageListChange(TObject* Sender) {
    if (!HandleAllocated() || Sender == nullptr)
        return;
    auto* list = static_cast<TImageList*>(Sender);
    if (list == FImages)
        SetImageList(list->GetHandle(), TVSIL_NORMAL);
    else if (list == FStateImages)
        SetImageList(list->GetHandle(), TVSIL_STATE);
}

// Image lists are not components on this platform; their destruction reaches the control
// through the change links instead (ImageListGone).
void TCustommkTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
}

void TCustommkTreeView::SetImages(TImageList* Value) {
    TImageList* old = FImages;
    // Cleared first, so that unregistering does not look like the list going away.
    FImages = nullptr;
    if (old != nullptr)
        old->UnRegisterChanges(FImageChangeLink.get());
    FImages = Value;
    if (Value != nullptr) {
        Value->RegisterChanges(FImageChangeLink.get());
        SetImageList(Value->GetHandle(), TVSIL_NORMAL);
    } else {
        SetImageList(nullptr, TVSIL_NORMAL);
    }
}

void TCustommkTreeView::SetStateImages(TImageList* Value) {
    TImageList* old = FStateImages;
    FStateImages = nullptr;
    if (old != nullptr)
        old->UnRegisterChanges(FStateChangeLink.get());
    FStateImages = Value;
    if (Value != nullptr) {
        Value->RegisterChanges(FStateChangeLink.get());
        SetImageList(Value->GetHandle(), TVSIL_STATE);
    } else {
        SetImageList(CheckImages()->GetHandle(), TVSIL_STATE);
    }
}

void TCustommkTreeView::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    RecreateWnd();
}

Integer TCustommkTreeView::GetIndent() {
    return static_cast<Integer>(SendMessage(GetHandle(), TVM_GETINDENT, 0, 0));
}

void TCustommkTreeView::SetIndent(Integer Value) {
    if (Value != GetIndent())
        SendMessage(GetHandle(), TVM_SETINDENT, static_cast<WPARAM>(Value), 0);
}

// The native height taken as a signed byte, as the property's type holds it.
ShortInt TCustommkTreeView::GetItemHeight() {
    auto result = static_cast<ShortInt>(SendMessage(GetHandle(), TVM_GETITEMHEIGHT, 0, 0));
    if (result == 0) {
        if (TmkTreeViewNode* first = FItems->GetFirstNode()) {
            RECT rect{};
            if (TreeView_GetItemRect(GetHandle(), first->GetItemId(), &rect, FALSE))
                result = static_cast<ShortInt>(rect.Bottom - rect.Top);
        }
    }
    return result;
}

void TCustommkTreeView::SetItemHeight(ShortInt Value) {
    if (Value < 1)
        Value = -1;
    SendMessage(GetHandle(), TVM_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<Integer>(Value)),
                0);
}

Integer TCustommkTreeView::GetScrollDelayTime() {
    FScrollDelayTime = static_cast<Integer>(SendMessage(GetHandle(), TVM_GETSCROLLTIME, 0, 0));
    return FScrollDelayTime;
}

void TCustommkTreeView::SetScrollDelayTime(Integer Value) {
    if (Value == FScrollDelayTime)
        return;
    FScrollDelayTime = Value < 100 ? 100 : Value;
    SendMessage(GetHandle(), TVM_SETSCROLLTIME, static_cast<WPARAM>(FScrollDelayTime), 0);
}

TmkTreeViewNode* TCustommkTreeView::GetLastVisibleNode() {
    return FItems->GetNode(TreeView_GetNextItem(GetHandle(), nullptr, TVGN_LASTVISIBLE));
}

HWND TCustommkTreeView::GetToolTips() {
    return reinterpret_cast<HWND>(SendMessage(GetHandle(), TVM_GETTOOLTIPS, 0, 0));
}

void TCustommkTreeView::SetToolTips(HWND Value) {
    SendMessage(GetHandle(), TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(Value), 0);
}

void TCustommkTreeView::SetMarkColor(TColor Value) {
    SendMessage(GetHandle(), TVM_SETINSERTMARKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Value)));
    FMarkColor = Value;
}

void TCustommkTreeView::SetTopItem(TmkTreeViewNode* Value) {
    if (HandleAllocated() && Value != nullptr)
        TreeView_Select(GetHandle(), Value->GetItemId(), TVGN_FIRSTVISIBLE);
}

void TCustommkTreeView::SetItems(TmkTreeViewNodes* Value) {
    FItems->Assign(Value);
}

void TCustommkTreeView::SetSelectedColor(TColor Value) {
    if (Value == FSelectedColor)
        return;
    FSelectedColor = Value;
    Invalidate();
}

void TCustommkTreeView::SetUnfocusedSelectedColor(TColor Value) {
    if (Value == FUnfocusedSelectedColor)
        return;
    FUnfocusedSelectedColor = Value;
    Invalidate();
}

void TCustommkTreeView::SetDropSelectedColor(TColor Value) {
    if (Value == FDropSelectedColor)
        return;
    FDropSelectedColor = Value;
    Invalidate();
}

void TCustommkTreeView::SetDragMode(TDragMode Value) {
    if (Value != GetDragMode())
        SetStyle(TVS_DISABLEDRAGDROP, Value == dmManual);
    TWinControl::SetDragMode(Value);
}

void TCustommkTreeView::ShowMark(TmkTreeViewNode* Node, TmkMarkPlace Place) {
    SendMessage(GetHandle(), TVM_SETINSERTMARK, Place == mkAfter ? TRUE : FALSE,
                reinterpret_cast<LPARAM>(Node != nullptr ? Node->GetItemId() : nullptr));
}

// ---- The whole tree on another canvas ----

namespace {

// The height of one scroll line: the item height, or the first row's, divided by the number of
// lines a multi-line first node takes.
Integer LineHeight(TCustommkTreeView* Tree) {
    Integer height = Tree->GetItemHeight();
    TmkTreeViewNode* first = Tree->GetItems()->GetFirstNode();
    if (height == 0 && first != nullptr) {
        RECT rect{};
        TreeView_GetItemRect(Tree->GetHandle(), first->GetItemId(), &rect, FALSE);
        height = rect.Bottom - rect.Top;
    } else if (height != 0 && first != nullptr && first->GetMultiHeight() > 0) {
        height /= first->GetMultiHeight();
    }
    return height;
}

// The native control keeps a page size also while everything fits and no bar shows; only a
// range larger than the page means that part of the tree lies outside the window.
bool Scrolls(const SCROLLINFO& Info) {
    return Info.nPage > 0 && Info.nMax + 1 > static_cast<int>(Info.nPage);
}

} // namespace

Integer TCustommkTreeView::GetCanvasWidth() {
    const SCROLLINFO info = ScrollBarInfo(GetHandle(), SB_HORZ);
    return Scrolls(info) ? info.nMax + 1 : GetClientWidth();
}

Integer TCustommkTreeView::GetCanvasHeight() {
    const SCROLLINFO info = ScrollBarInfo(GetHandle(), SB_VERT);
    return Scrolls(info) ? (info.nMax + 1) * LineHeight(this) : GetClientHeight();
}

void TCustommkTreeView::DrawTree(TCanvas* Canvas) {
    if (FItems->GetCount() == 0)
        return;
    const HWND wnd = GetHandle();
    const Integer line = LineHeight(this);
    const SCROLLINFO horz = ScrollBarInfo(wnd, SB_HORZ);
    const SCROLLINFO vert = ScrollBarInfo(wnd, SB_VERT);
    const Integer width = Scrolls(horz) ? horz.nMax : GetClientWidth();
    const Integer height = Scrolls(vert) ? (vert.nMax + 1) * line : GetClientHeight();
    const Integer clientWidth = GetClientWidth();
    const Integer clientHeight = GetClientHeight();
    SendMessage(wnd, WM_VSCROLL, SB_TOP, 0);
    for (Integer v = 0; v <= Steps(height, clientHeight); ++v) {
        const Integer y = Scrolls(vert) ? GetScrollPos(wnd, SB_VERT) * line : 0;
        SendMessage(wnd, WM_HSCROLL, SB_LEFT, 0);
        for (Integer h = 0; h <= Steps(width, clientWidth); ++h) {
            const Integer x = GetScrollPos(wnd, SB_HORZ);
            // What scrolling uncovered is painted before it is copied.
            UpdateWindow(wnd);
            Canvas->CopyRect(TRect{x, y, x + clientWidth, y + clientHeight}, FCanvas.get(),
                             TRect{0, 0, clientWidth, clientHeight});
            SendMessage(wnd, WM_HSCROLL, SB_PAGERIGHT, 0);
        }
        SendMessage(wnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    }
    SendMessage(wnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, horz.nPos), 0);
    SendMessage(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, vert.nPos), 0);
}
