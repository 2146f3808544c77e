// Row geometry, hit testing and scrolling. Everything here costs in proportion to the rows on
// screen and the depth of the tree: rows are found through the item store's row counts.

#include "TreeViewControl.h"

#include <algorithm>

namespace {

// Space between a row's text and the edges of its label rectangle.
constexpr int kTextMargin = 2;
// Extra height of a row above the text height.
constexpr int kRowPadding = 2;
// Rows one notch of the mouse wheel scrolls.
constexpr int kWheelRows = 3;
constexpr int kWheelDelta = 120;
// Pixels one click on a horizontal scroll arrow moves.
constexpr int kHorzLine = 8;

} // namespace

HFONT TTreeView::Font() const {
    return FFont ? FFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Recomputes what depends on the font and the image lists: the default row height and the
// image sizes. Measured text widths are dropped.
void TTreeView::UpdateMetrics() {
    SIZE image = ImageSize(FImages);
    SIZE state = ImageSize(FStateImages);
    FImageWidth = image.cx;
    FImageHeight = image.cy;
    FStateWidth = state.cx;
    FStateHeight = state.cy;
    TEXTMETRIC tm;
    HDC dc = GetDC(FHandle);
    HGDIOBJ old = SelectObject(dc, Font());
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(FHandle, dc);
    int height = std::max({tm.tmHeight + kRowPadding, FImageHeight, FStateHeight, 1});
    if (!(FStyle & TVS_NONEVENHEIGHT) && (height & 1))
        ++height;
    FDefaultItemHeight = height;
    if (!FCustomItemHeight)
        FItemHeight = height;
    ++FWidthGeneration;
    FMaxWidth = 0;
    FTopDirty = true;
}

int TTreeView::ClientWidth() const {
    RECT rc;
    GetClientRect(FHandle, &rc);
    return rc.Width();
}

int TTreeView::ClientHeight() const {
    RECT rc;
    GetClientRect(FHandle, &rc);
    return rc.Height();
}

int TTreeView::PageRows() const {
    return std::max(1, ClientHeight() / std::max(1, FItemHeight));
}

std::int64_t TTreeView::MaxTopRow() {
    return std::max<std::int64_t>(0, FItems.RowCount() - PageRows());
}

// Makes the first visible item valid again after the tree changed: an item hidden by a collapse
// gives way to its shown ancestor, and the top never leaves blank rows that could show items.
void TTreeView::ValidateTop() {
    if (!FTopDirty)
        return;
    FTopDirty = false;
    if (FTop && !FItems.IsShown(FTop)) {
        HTREEITEM shown = FTop;
        for (HTREEITEM x = FTop->Parent; x && x != FItems.Root(); x = x->Parent)
            if (!TTreeItemStore::IsExpanded(x))
                shown = x;
        FTop = shown->Parent ? shown : nullptr;
    }
    if (!FTop)
        FTop = FItems.Root()->FirstChild;
    if (!FTop)
        return;
    std::int64_t maxTop = MaxTopRow();
    if (FItems.RowOf(FTop) > maxTop)
        FTop = FItems.ItemAtRow(maxTop);
}

int TTreeView::MeasureText(HTREEITEM item) {
    if (item->Width >= 0 && item->WidthGeneration == FWidthGeneration)
        return item->Width;
    std::string text = ItemText(item);
    HDC dc = GetDC(FHandle);
    HGDIOBJ old = SelectObject(dc, (item->State & TVIS_BOLD) && FBoldFont ? FBoldFont : Font());
    SIZE size;
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(FHandle, dc);
    item->Width = size.cx;
    item->WidthGeneration = FWidthGeneration;
    return size.cx;
}

std::int64_t TTreeView::TopRow() {
    return FTop ? FItems.RowOf(FTop) : 0;
}

int TTreeView::RowTop(std::int64_t row) {
    return static_cast<int>((row - TopRow()) * FItemHeight);
}

TTreeView::TRowGeometry TTreeView::RowGeometry(HTREEITEM item, std::int64_t row) {
    return RowGeometry(item, row, TopRow());
}

TTreeView::TRowGeometry TTreeView::RowGeometry(HTREEITEM item, std::int64_t row,
                                               std::int64_t topRow) {
    TRowGeometry g;
    g.Top = static_cast<int>((row - topRow) * FItemHeight);
    g.Height = static_cast<int>(item->Integral) * FItemHeight;
    g.Level = TTreeItemStore::Level(item);
    int column = g.Level + (RootLines() ? 1 : 0);
    int x = column * FIndent - FHorzPos;
    g.ButtonLeft = x - FIndent;
    g.StateLeft = x;
    // As in the documented tree view, only a row that shows a state image makes room for one:
    // a row whose state-image index is 0 starts its icon and label where the image would be.
    if (FStateImages && StateImageIndex(item) != 0)
        x += FStateWidth;
    g.ImageLeft = x;
    if (FImages)
        x += FImageWidth;
    g.TextLeft = x;
    g.TextRight = x + MeasureText(item) + 2 * kTextMargin;
    int extent = g.TextRight + FHorzPos;
    if (extent > FMaxWidth) {
        FMaxWidth = extent;
        ScheduleScrollBars();
    }
    return g;
}

bool TTreeView::ItemRect(HTREEITEM item, bool textOnly, RECT& rect) {
    if (!FItems.IsShown(item))
        return false;
    ValidateTop();
    const std::int64_t row = FItems.RowOf(item);
    if (!textOnly) {
        // The whole row needs only its height: the text is not measured, so that invalidating
        // an item (each move of the caret does) costs no text layout.
        const int top = RowTop(row);
        rect = {0, top, ClientWidth(), top + static_cast<int>(item->Integral) * FItemHeight};
        return true;
    }
    TRowGeometry g = RowGeometry(item, row);
    rect = {g.TextLeft, g.Top, g.TextRight, g.Top + g.Height};
    return true;
}

HTREEITEM TTreeView::HitTest(POINT pt, UINT& flags) {
    flags = 0;
    // Each point asks for the client area and the top row once: a page of hit tests asks often.
    RECT client;
    GetClientRect(FHandle, &client);
    if (pt.Y < 0)
        flags |= TVHT_ABOVE;
    else if (pt.Y >= client.Height())
        flags |= TVHT_BELOW;
    if (pt.X < 0)
        flags |= TVHT_TOLEFT;
    else if (pt.X >= client.Width())
        flags |= TVHT_TORIGHT;
    if (flags)
        return nullptr;
    ValidateTop();
    const std::int64_t top = TopRow();
    const std::int64_t row = top + pt.Y / std::max(1, FItemHeight);
    std::int64_t within = 0;
    HTREEITEM item = FItems.ItemAtRow(row, &within);
    if (!item) {
        flags = TVHT_NOWHERE;
        return nullptr;
    }
    // The search that found the item knows where its rows start.
    TRowGeometry g = RowGeometry(item, row - within, top);
    int x = pt.X;
    if (x < g.StateLeft) {
        bool button = (FStyle & TVS_HASBUTTONS) && x >= g.ButtonLeft &&
                      (g.Level > 0 || RootLines()) && HasChildren(item);
        flags = button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (FStateImages && x < g.ImageLeft) {
        flags = TVHT_ONITEMSTATEICON;
    } else if (FImages && x < g.TextLeft) {
        flags = TVHT_ONITEMICON;
    } else if (x < g.TextRight) {
        flags = TVHT_ONITEMLABEL;
    } else {
        flags = TVHT_ONITEMRIGHT;
    }
    return item;
}

// ---- Scrolling -------------------------------------------------------------------------------

void TTreeView::ScrollToRow(std::int64_t row) {
    row = std::clamp<std::int64_t>(row, 0, MaxTopRow());
    HTREEITEM top = FItems.ItemAtRow(row);
    FTopDirty = false;
    if (top == FTop)
        return;
    FTop = top;
    InvalidateAll();
    // A program that scrolls reads the new position right away, so the bars follow at once.
    if (FRedraw)
        UpdateScrollBars();
}

void TTreeView::ScrollHorz(int pos) {
    pos = std::clamp(pos, 0, std::max(0, FMaxWidth - ClientWidth()));
    if (pos == FHorzPos)
        return;
    FHorzPos = pos;
    InvalidateAll();
    if (FRedraw)
        UpdateScrollBars();
}

void TTreeView::OnVScroll(int code, int thumb) {
    ValidateTop();
    if (!FTop)
        return;
    std::int64_t top = FItems.RowOf(FTop);
    std::int64_t page = PageRows();
    switch (code) {
    case SB_LINEUP:
        ScrollToRow(top - 1);
        break;
    case SB_LINEDOWN:
        ScrollToRow(top + FTop->Integral);
        break;
    case SB_PAGEUP:
        ScrollToRow(top - page);
        break;
    case SB_PAGEDOWN:
        ScrollToRow(top + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The message carries only 16 bits of position; a longer range reads the thumb's
        // position from the scroll bar itself.
        std::int64_t pos = thumb;
        if (FItems.RowCount() > 0xFFFF) {
            SCROLLINFO si;
            si.fMask = SIF_TRACKPOS;
            if (GetScrollInfo(FHandle, SB_VERT, &si))
                pos = si.nTrackPos;
        }
        ScrollToRow(pos);
        break;
    }
    case SB_TOP:
        ScrollToRow(0);
        break;
    case SB_BOTTOM:
        ScrollToRow(MaxTopRow());
        break;
    default:
        break;
    }
}

void TTreeView::OnHScroll(int code, int thumb) {
    int page = ClientWidth();
    switch (code) {
    case SB_LINELEFT:
        ScrollHorz(FHorzPos - kHorzLine);
        break;
    case SB_LINERIGHT:
        ScrollHorz(FHorzPos + kHorzLine);
        break;
    case SB_PAGELEFT:
        ScrollHorz(FHorzPos - page);
        break;
    case SB_PAGERIGHT:
        ScrollHorz(FHorzPos + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ScrollHorz(thumb);
        break;
    case SB_LEFT:
        ScrollHorz(0);
        break;
    case SB_RIGHT:
        ScrollHorz(FMaxWidth);
        break;
    default:
        break;
    }
}

void TTreeView::OnMouseWheel(int delta) {
    ValidateTop();
    if (!FTop)
        return;
    ScrollToRow(FItems.RowOf(FTop) - static_cast<std::int64_t>(delta) * kWheelRows / kWheelDelta);
}

// Scroll bars are brought up to date once the current burst of changes is over, so that a
// million insertions do not set the scroll bars a million times.
void TTreeView::ScheduleScrollBars() {
    if (FScrollBarsPosted || !FRedraw)
        return;
    FScrollBarsPosted = PostMessage(FHandle, kMsgUpdateScrollBars, 0, 0) != FALSE;
}

void TTreeView::UpdateScrollBars() {
    FScrollBarsPosted = false;
    if (FStyle & TVS_NOSCROLL) {
        ShowScrollBar(FHandle, SB_BOTH, FALSE);
        return;
    }
    ValidateTop();
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = static_cast<int>(std::max<std::int64_t>(0, FItems.RowCount() - 1));
    si.nPage = static_cast<UINT>(PageRows());
    si.nPos = FTop ? static_cast<int>(FItems.RowOf(FTop)) : 0;
    SetScrollInfo(FHandle, SB_VERT, &si, TRUE);
    if (FStyle & TVS_NOHSCROLL)
        return;
    si.nMax = std::max(0, FMaxWidth - 1);
    si.nPage = static_cast<UINT>(ClientWidth());
    si.nPos = FHorzPos;
    SetScrollInfo(FHandle, SB_HORZ, &si, TRUE);
}

// ---- Invalidation ----------------------------------------------------------------------------

void TTreeView::InvalidateAll() {
    if (FRedraw)
        InvalidateRect(FHandle, nullptr, TRUE);
}

void TTreeView::InvalidateItem(HTREEITEM item) {
    if (!FRedraw || !item || !Live(item))
        return;
    RECT rc;
    if (ItemRect(item, false, rc))
        InvalidateRect(FHandle, &rc, TRUE);
}
