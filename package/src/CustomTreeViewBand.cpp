// The rubber band's selection and the automatic scrolling that a band (or any mouse move near an
// edge) starts. A band touches only the rows it covers: the scan starts at the first row that
// can meet it and stops at the first shown row below it, so its cost follows the band's size,
// not the tree's.

#include <mkTreeView/CustomTreeView.h>

#include "CustomTreeViewDoor.h"
#include "NodeWatch.h"
#include "ScrollBarInfo.h"
#include "SelectionGuards.h"
#include "TreeViewNodesDoor.h"

#include <comctl/TreeView.h>

#include <cstdlib>

namespace {

bool Meets(const TmkTreeViewNode* Node, const TRect& R) {
    TRect common{};
    return IntersectRect(common, Node->DisplayRect(true), R);
}

// The initial wait of automatic scrolling, the first step's wait, and the pixels a native line
// scroll moves sideways.
constexpr Cardinal ScrollFirstDelay = 300;
constexpr Cardinal ScrollSecondDelay = 50;
constexpr Integer HorizontalLinePixels = 5;

bool AtEnd(const SCROLLINFO& Info) {
    return Info.nPos + static_cast<int>(Info.nPage) - 1 >= Info.nMax;
}

} // namespace

void TCustommkTreeViewDoor::AddBandNode(TCustommkTreeView& Self, TmkTreeViewNode* Node) {
    Self.FBandNodes->Add(Node);
    Self.FBandMembers.insert(Node);
}

// A node whose item goes leaves the band at once; the ordered list is tidied after the walk
// that is running, if any.
void TCustommkTreeViewDoor::ForgetBandNode(TCustommkTreeView& Self, TmkTreeViewNode* Node) {
    Self.FBandMembers.erase(Node);
}

void TCustommkTreeViewDoor::HandleDrawSelection(TCustommkTreeView& Self, TShiftState Shift,
                                                const TRect& Rect) {
    TmkTreeViewNode* last = Self.GetNodeAt(Self.GetClientWidth(), Rect.Bottom);
    TmkNodeRefWatch watchLast(Self.FItems.get(), last);
    bool changed = false;
    {
        TSelectionUpdatingGuard updating(Self.FItems.get());
        // The first row that can meet the band: the row at its top edge, or, above the window,
        // the rows scrolled out above it; nothing above that row reaches down into the band.
        TmkTreeViewNode* first = Self.GetNodeAt(0, Rect.Top);
        if (first == nullptr) {
            first = Self.GetTopItem();
            if (first == nullptr)
                first = Self.FItems->GetFirstNode();
            while (first != nullptr && Rect.Top < 0) {
                TmkTreeViewNode* prev = first->GetPrevVisible();
                if (prev == nullptr || prev->DisplayRect(true).Bottom <= Rect.Top)
                    break;
                first = prev;
            }
        }
        if (first != nullptr) {
            Self.FItems->FillCache();
            const Integer from = first->GetAbsoluteIndex();
            changed =
                Shift.Contains(ssCtrl) ? BandToggle(Self, Rect, from) : BandAdd(Self, Rect, from);
        }
    }
    if (changed)
        Self.DoChange(last);
}

// Walks the node cache from First over the rows the band can reach: it stops at the first
// shown row that begins below the band. Visit returns false to stop early (a handler changed the
// tree, so the cache no longer holds it).
template <typename TVisit>
void TCustommkTreeViewDoor::ScanBand(TCustommkTreeView& Self, const TRect& Rect, Integer First,
                                     TVisit Visit) {
    const Integer generation = TmkTreeViewNodesDoor::StructureGeneration(*Self.FItems);
    for (Integer i = First; TmkTreeViewNodesDoor::NodeCache(*Self.FItems) != nullptr &&
                            i < TmkTreeViewNodesDoor::NodeCache(*Self.FItems)->GetCount();
         ++i) {
        TmkTreeViewNode* node = (*TmkTreeViewNodesDoor::NodeCache(*Self.FItems))[i];
        const TRect label = node->DisplayRect(true);
        if (!IsRectEmpty(label) && label.Top >= Rect.Bottom)
            break;
        Visit(node);
        if (TmkTreeViewNodesDoor::StructureGeneration(*Self.FItems) != generation)
            break;
    }
}

// Keeps the band's order list to the nodes still in the band, each once.
void TCustommkTreeViewDoor::CompactBand(TCustommkTreeView& Self) {
    std::vector<TmkTreeViewNode*> order(Self.FBandNodes->begin(), Self.FBandNodes->end());
    std::unordered_set<const TmkTreeViewNode*> seen;
    Self.FBandNodes->Clear();
    for (TmkTreeViewNode* node : order)
        if (Self.FBandMembers.count(node) != 0 && seen.insert(node).second)
            Self.FBandNodes->Add(node);
}

// The toggle band (Ctrl): every row it reaches flips; every row it leaves flips back.
bool TCustommkTreeViewDoor::BandToggle(TCustommkTreeView& Self, const TRect& Rect, Integer First) {
    bool changed = false;
    ScanBand(Self, Rect, First, [&](TmkTreeViewNode* node) {
        if (Self.FBandMembers.count(node) != 0 || !Meets(node, Rect))
            return;
        AddBandNode(Self, node);
        Self.FItems->SelectNode(node, stToggle);
        changed = true;
    });
    const std::vector<TmkTreeViewNode*> order(Self.FBandNodes->begin(), Self.FBandNodes->end());
    for (TmkTreeViewNode* node : order) {
        // Membership is asked before the node is touched: a handler may have freed it.
        if (Self.FBandMembers.count(node) == 0 || Meets(node, Rect))
            continue;
        Self.FBandMembers.erase(node);
        Self.FItems->SelectNode(node, stToggle);
        changed = true;
    }
    CompactBand(Self);
    return changed;
}

// The add band: the rows it covers are selected; a row it stops covering is deselected again.
// Rows selected before a Shift band and never touched by it keep their state.
bool TCustommkTreeViewDoor::BandAdd(TCustommkTreeView& Self, const TRect& Rect, Integer First) {
    bool changed = false;
    const std::vector<TmkTreeViewNode*> order(Self.FBandNodes->begin(), Self.FBandNodes->end());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TmkTreeViewNode* node = *it;
        if (Self.FBandMembers.count(node) == 0 || Meets(node, Rect))
            continue;
        Self.FBandMembers.erase(node);
        Self.FItems->SelectNode(node, stReset);
        changed = true;
    }
    CompactBand(Self);
    ScanBand(Self, Rect, First, [&](TmkTreeViewNode* node) {
        if (Self.FBandMembers.count(node) != 0 || !node->IsNodeVisible() || !Meets(node, Rect))
            return;
        AddBandNode(Self, node);
        Self.FItems->SelectNode(node, stSet);
        changed = true;
    });
    return changed;
}

// ---- Automatic scrolling ----

void TCustommkTreeView::DoAutoScroll(Integer X, Integer Y) {
    const Integer height = GetItemHeight();
    const Integer margin = height > 0 ? height / 2 : std::abs(GetFont()->GetSize());
    FAutoScrollDirections = TScrollDirection{};
    const SCROLLINFO vert = ScrollBarInfo(GetHandle(), SB_VERT);
    const SCROLLINFO horz = ScrollBarInfo(GetHandle(), SB_HORZ);
    if (X < margin && horz.nPos > horz.nMin)
        FAutoScrollDirections.Include(sdLeft);
    if (horz.nPage != 0 && !AtEnd(horz) && X > GetClientWidth() - margin)
        FAutoScrollDirections.Include(sdRight);
    if (Y < margin && vert.nPos > vert.nMin)
        FAutoScrollDirections.Include(sdUp);
    if (vert.nPage != 0 && Y > GetClientHeight() - margin && !AtEnd(vert))
        FAutoScrollDirections.Include(sdDown);
    // Every move starts the first delay anew. The timer keeps counting when it is handed the
    // interval it already has, so it is stopped first.
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetInterval(ScrollFirstDelay);
    FScrollTimer->SetEnabled(!FAutoScrollDirections.empty());
}

// One step of automatic scrolling; the steps come faster and faster, and at the end a vertical
// step moves a page. A band that is shown moves with the content, so that its start stays on
// the same row.
void TCustommkTreeView::DoScroll(TObject*) {
    FScrollTimer->SetEnabled(false);
    Cardinal interval = FScrollTimer->GetInterval();
    if (interval == ScrollFirstDelay)
        interval = ScrollSecondDelay;
    const bool lines = interval > 1;
    if (lines)
        interval = interval * 3 / 4;
    FScrollTimer->SetInterval(interval);
    const HWND wnd = GetHandle();
    const bool band = IsMouseSelecting();
    if (band)
        DrawFocusRect(FBandRect);
    // The drag image of a drag from this control is kept out of the scrolled pixels.
    TDragObject* drag =
        GetDragControl() == this && FDragOverObject != nullptr ? GetDragObject() : nullptr;
    if (drag != nullptr)
        drag->HideDragImage();
    const Integer itemHeight = GetItemHeight();
    SCROLLINFO vert = ScrollBarInfo(wnd, SB_VERT);
    if (FAutoScrollDirections.Contains(sdUp)) {
        if (vert.nPos == vert.nMin) {
            FAutoScrollDirections.Exclude(sdUp);
        } else {
            SendMessage(wnd, WM_VSCROLL, lines ? SB_LINEUP : SB_PAGEUP, 0);
            const Integer shift = itemHeight * (vert.nPos - GetScrollPos(wnd, SB_VERT));
            FBandOrigin.Y += band ? shift : 0;
            FBandRect.Bottom += band ? shift : 0;
        }
    }
    vert = ScrollBarInfo(wnd, SB_VERT);
    if (FAutoScrollDirections.Contains(sdDown)) {
        if (AtEnd(vert)) {
            FAutoScrollDirections.Exclude(sdDown);
        } else {
            SendMessage(wnd, WM_VSCROLL, lines ? SB_LINEDOWN : SB_PAGEDOWN, 0);
            const Integer shift = itemHeight * (GetScrollPos(wnd, SB_VERT) - vert.nPos);
            FBandOrigin.Y -= band ? shift : 0;
            FBandRect.Top -= band ? shift : 0;
        }
    }
    const SCROLLINFO horz = ScrollBarInfo(wnd, SB_HORZ);
    if (FAutoScrollDirections.Contains(sdLeft)) {
        if (horz.nPos == horz.nMin) {
            FAutoScrollDirections.Exclude(sdLeft);
        } else {
            SendMessage(wnd, WM_HSCROLL, SB_LINELEFT, 0);
            FBandOrigin.X += band ? HorizontalLinePixels : 0;
            FBandRect.Right += band ? HorizontalLinePixels : 0;
        }
    }
    if (FAutoScrollDirections.Contains(sdRight)) {
        if (AtEnd(horz)) {
            FAutoScrollDirections.Exclude(sdRight);
        } else {
            SendMessage(wnd, WM_HSCROLL, SB_LINERIGHT, 0);
            FBandOrigin.X -= band ? HorizontalLinePixels : 0;
            FBandRect.Left -= band ? HorizontalLinePixels : 0;
        }
    }
    if (band) {
        UpdateWindow(wnd);
        DrawFocusRect(FBandRect);
    }
    if (drag != nullptr && GetDragObject() == drag)
        drag->ShowDragImage();
    if (!FAutoScrollDirections.empty())
        FScrollTimer->SetEnabled(true);
}
