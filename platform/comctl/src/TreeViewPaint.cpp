// Painting: background, lines, buttons, images, texts, selection, focus and insert mark, with
// the custom-draw notifications around the whole paint and around each item.

#include "TreeViewControl.h"

#include <gfx/SysColors.h>
#include <gfx/UxTheme.h>

#include <algorithm>

namespace {

constexpr int kTextMargin = 2;
// Items marked as cut show their image faded.
constexpr UINT kCutStyle = ILD_BLEND50;
// The thickness of the insert mark.
constexpr int kInsertMarkThickness = 2;

// Both CLR_DEFAULT and CLR_NONE count as unset. The system colour is looked up on each call rather
// than stored, so a new colour scheme shows at the next paint.
COLORREF ColorOr(COLORREF color, int sysColor) {
    return color == CLR_DEFAULT || color == CLR_NONE ? GetSysColor(sysColor) : color;
}

void FillColor(HDC dc, const RECT& rc, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

// Dotted lines, as the window system draws tree lines: every other pixel, on even positions so
// that lines of neighbouring rows join up.
void DotsVertical(HDC dc, int x, int top, int bottom, COLORREF color) {
    // An odd top moves down by one: top 17 starts at 18, which continues the 14, 16 of a row that
    // ended at 17. The bottom itself is left out.
    for (int y = top + ((top & 1) ? 1 : 0); y < bottom; y += 2)
        SetPixel(dc, x, y, color);
}

void DotsHorizontal(HDC dc, int left, int right, int y, COLORREF color) {
    for (int x = left + ((left & 1) ? 1 : 0); x < right; x += 2)
        SetPixel(dc, x, y, color);
}

// The tree's theme: the style's while visual styles are on, the classic pictures otherwise.
HTHEME TreeTheme(HWND window) {
    return OpenThemeDataOrClassic(window, ThemeClass::TreeView);
}

// How a label is to look: selected, with the focused tree's look, under the mouse.
struct TLabelLook {
    bool Selected;
    bool Focused;
    bool Hot;
};

int ItemState(const TLabelLook& look) {
    if (!look.Selected)
        return look.Hot ? TREIS_HOT : TREIS_NORMAL;
    if (!look.Focused)
        return TREIS_SELECTEDNOTFOCUS;
    return look.Hot ? TREIS_HOTSELECTED : TREIS_SELECTED;
}

// A label's background: the colour the tree or a custom-draw handler chose, or under a style,
// where the handler kept the tree's own colour, the style's item panel for a selected or hot
// item.
void PaintLabelBack(HDC dc, HTHEME theme, const RECT& back, const TLabelLook& look, COLORREF chosen,
                    COLORREF treeBack) {
    const COLORREF plain =
        look.Selected ? GetSysColor(look.Focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : treeBack;
    if (!IsClassicTheme(theme) && chosen == plain && (look.Selected || look.Hot))
        DrawThemeBackground(theme, dc, TVP_TREEITEM, ItemState(look), &back);
    else if (look.Selected || chosen != treeBack)
        FillColor(dc, back, chosen);
}

} // namespace

COLORREF TTreeView::BkColor() const {
    return ColorOr(FBkColor, COLOR_WINDOW);
}

// An item shows as selected when it carries TVIS_SELECTED (while no drop target is set, and the
// control has the focus or shows its selection always) or when it is the drop target.
bool TTreeView::DrawsSelected(HTREEITEM item) const {
    if (item->State & TVIS_DROPHILITED)
        return true;
    return (item->State & TVIS_SELECTED) && !FDropTarget &&
           (FFocused || (FStyle & TVS_SHOWSELALWAYS));
}

// Reports the state bits, not the look: a selected item in a tree without focus is still sent as
// CDIS_SELECTED, even when DrawsSelected has it painted plain.
UINT TTreeView::ItemDrawState(HTREEITEM item) const {
    UINT state = 0;
    if (item->State & TVIS_SELECTED)
        state |= CDIS_SELECTED;
    if (item == FCaret && FFocused)
        state |= CDIS_FOCUS;
    if (item == FHot)
        state |= CDIS_HOT;
    return state;
}

// Sends one custom-draw stage; a null item means a stage of the whole control, with state,
// parameter and level zero. With cd the record is filled in place, so colours the handler changes
// come back to the caller; without it a local record is used and such changes are lost.
LRESULT TTreeView::CustomDraw(DWORD stage, HDC dc, const RECT& rc, HTREEITEM item,
                              NMTVCUSTOMDRAW* cd, int level) {
    NMTVCUSTOMDRAW local;
    NMTVCUSTOMDRAW& nm = cd ? *cd : local;
    nm.nmcd.dwDrawStage = stage;
    nm.nmcd.hdc = dc;
    nm.nmcd.rc = rc;
    nm.nmcd.dwItemSpec = reinterpret_cast<UINT_PTR>(item);
    nm.nmcd.uItemState = item ? ItemDrawState(item) : 0;
    nm.nmcd.lItemlParam = item ? item->Param : 0;
    nm.iLevel = item ? level : 0;
    return Notify(NM_CUSTOMDRAW, &nm.nmcd.hdr);
}

void TTreeView::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(FHandle, &ps);
    if (!dc)
        return;
    // BeginPaint and EndPaint run even with redrawing off, because they validate the update
    // region; otherwise WM_PAINT would keep coming.
    if (FRedraw) {
        // Must come before PaintRows, which starts its walk at FTop.
        ValidateTop();
        RECT client;
        GetClientRect(FHandle, &client);
        HGDIOBJ oldFont = SelectObject(dc, Font());
        LRESULT stages = CustomDraw(CDDS_PREPAINT, dc, client, nullptr, nullptr);
        if (!(stages & CDRF_SKIPDEFAULT)) {
            // WM_ERASEBKGND draws nothing, so old pixels are cleared here, before any row is
            // drawn.
            FillColor(dc, ps.rcPaint, BkColor());
            if (stages & CDRF_NOTIFYPOSTERASE)
                CustomDraw(CDDS_POSTERASE, dc, client, nullptr, nullptr);
            PaintRows(dc, ps.rcPaint, stages);
            // Drawn after the rows, whose label backgrounds could otherwise cover it.
            PaintInsertMark(dc);
            if (stages & CDRF_NOTIFYPOSTPAINT)
                CustomDraw(CDDS_POSTPAINT, dc, client, nullptr, nullptr);
        }
        SelectObject(dc, oldFont);
    }
    EndPaint(FHandle, &ps);
}

// Walks only the rows on screen, from the first visible item down to the bottom of the clip.
void TTreeView::PaintRows(HDC dc, const RECT& clip, LRESULT stages) {
    if (!FTop)
        return;
    std::int64_t row = FItems.RowOf(FTop);
    HTREEITEM item = FTop;
    while (item && item->Parent) {
        TRowGeometry g = RowGeometry(item, row);
        if (g.Top >= clip.Bottom)
            break;
        // A row wholly above the clip is counted but not painted: with a clip from 40 to 60, a row
        // from 20 to 40 is skipped and one starting at 60 ends the loop.
        if (g.Top + g.Height > clip.Top)
            PaintRow(dc, item, g, stages);
        if (!item->Parent)
            break; // a handler deleted the item while it was painted
        // Rows are counted in units, and an item may take several: one at row 5 with Integral 2
        // puts the next at row 7.
        row += item->Integral;
        item = FItems.NextShown(item);
    }
}

void TTreeView::PaintRow(HDC dc, HTREEITEM item, const TRowGeometry& g, LRESULT stages) {
    RECT row = {0, g.Top, ClientWidth(), g.Top + g.Height};
    bool selected = DrawsSelected(item);
    NMTVCUSTOMDRAW cd;
    if (selected && (FFocused || (item->State & TVIS_DROPHILITED))) {
        cd.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        cd.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
    } else if (selected) {
        cd.clrText = GetSysColor(COLOR_BTNTEXT);
        cd.clrTextBk = GetSysColor(COLOR_BTNFACE);
    } else {
        cd.clrText =
            item == FHot ? GetSysColor(COLOR_HOTLIGHT) : ColorOr(FTextColor, COLOR_WINDOWTEXT);
        cd.clrTextBk = BkColor();
    }
    SelectObject(dc, (item->State & TVIS_BOLD) && FBoldFont ? FBoldFont : Font());
    if (stages & CDRF_NOTIFYITEMERASE) {
        LRESULT erase = CustomDraw(CDDS_ITEMPREERASE, dc, row, item, nullptr, g.Level);
        if (erase & CDRF_NOTIFYPOSTERASE)
            CustomDraw(CDDS_ITEMPOSTERASE, dc, row, item, nullptr, g.Level);
    }
    LRESULT result = CDRF_DODEFAULT;
    if (stages & CDRF_NOTIFYITEMDRAW) {
        result = CustomDraw(CDDS_ITEMPREPAINT, dc, row, item, &cd, g.Level);
        if ((result & CDRF_SKIPDEFAULT) || !item->Parent)
            return;
    }
    if (FStyle & TVS_HASLINES)
        PaintLines(dc, item, g);
    if ((FStyle & TVS_HASBUTTONS) && (g.Level > 0 || RootLines()) && HasChildren(item))
        PaintButton(dc, item, g);
    const UINT stateIndex = StateImageIndex(item);
    if (FStateImages && stateIndex)
        DrawImage(FStateImages, static_cast<int>(stateIndex), dc, g.StateLeft,
                  g.Top + (FItemHeight - FStateHeight) / 2, 0);
    if (FImages) {
        int image = ItemImage(item, (item->State & TVIS_SELECTED) != 0);
        if (image >= 0)
            DrawImage(FImages, image, dc, g.ImageLeft, g.Top + (FItemHeight - FImageHeight) / 2,
                      (item->State & TVIS_OVERLAYMASK) | (item->State & TVIS_CUT ? kCutStyle : 0));
    }
    std::string text = ItemText(item);
    int width = g.TextRight - g.TextLeft - 2 * kTextMargin;
    if (result & CDRF_NEWFONT) {
        // The handler chose the font; the label is as wide as the text in that font.
        SIZE size;
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        width = size.cx;
    }
    RECT label = {g.TextLeft, g.Top, g.TextLeft + width + 2 * kTextMargin, g.Top + g.Height};
    RECT back = label;
    if ((FStyle & TVS_FULLROWSELECT) && !(FStyle & TVS_HASLINES) && selected)
        back.Right = row.Right;
    const HTHEME theme = TreeTheme(FHandle);
    const TLabelLook look{selected, FFocused || (item->State & TVIS_DROPHILITED) != 0,
                          item == FHot};
    PaintLabelBack(dc, theme, back, look, cd.clrTextBk, BkColor());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, cd.clrText);
    RECT textRect = label;
    InflateRect(textRect, -kTextMargin, 0);
    textRect.Bottom = textRect.Top + FItemHeight;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    if (item == FCaret && FFocused && !FDropTarget)
        DrawThemeBackground(theme, dc, TVP_FOCUSRECT, FRS_NORMAL, &label);
    if (result & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(CDDS_ITEMPOSTPAINT, dc, row, item, &cd, g.Level);
}

void TTreeView::PaintLines(HDC dc, HTREEITEM item, const TRowGeometry& g) {
    COLORREF color = ColorOr(FLineColor, COLOR_GRAYTEXT);
    int mid = g.Top + FItemHeight / 2;
    int bottom = g.Top + g.Height;
    bool ownColumn = g.Level > 0 || RootLines();
    if (ownColumn) {
        int x = g.ButtonLeft + FIndent / 2;
        DotsHorizontal(dc, x, g.StateLeft, mid, color);
        // The line starts at the middle only for the very first root item, which has nothing above
        // it, and stops at the middle for a last sibling. With top 40 and both heights 16, a last
        // child's line covers 40 to 48.
        bool above = TTreeItemStore::Prev(item) || item->Parent != FItems.Root();
        DotsVertical(dc, x, above ? g.Top : mid, item->Next ? bottom : mid + 1, color);
    }
    // The lines of ancestors that have later siblings pass through this row.
    int x = g.ButtonLeft - FIndent + FIndent / 2;
    // Each step up moves one indent to the left, also past ancestors that draw nothing. With
    // ButtonLeft 38 and an indent of 19, the item's own line is at 47, its parent's at 28 and the
    // next at 9.
    for (HTREEITEM a = item->Parent; a && a != FItems.Root(); a = a->Parent, x -= FIndent) {
        if (a->Next && (a->Parent != FItems.Root() || RootLines()))
            DotsVertical(dc, x, g.Top, bottom, color);
    }
}

// The glyph is drawn in the button's column, the row's height, by the tree's theme.
void TTreeView::PaintButton(HDC dc, HTREEITEM item, const TRowGeometry& g) {
    const RECT column = {g.ButtonLeft, g.Top, g.ButtonLeft + FIndent, g.Top + FItemHeight};
    const bool open = TTreeItemStore::IsExpanded(item) && item->FirstChild;
    DrawThemeBackground(TreeTheme(FHandle), dc, TVP_GLYPH, open ? GLPS_OPENED : GLPS_CLOSED,
                        &column);
}

void TTreeView::PaintInsertMark(HDC dc) {
    if (!FInsertMark || !Live(FInsertMark) || !FItems.IsShown(FInsertMark))
        return;
    TRowGeometry g = RowGeometry(FInsertMark, FItems.RowOf(FInsertMark));
    // For an item from 40 to 56 the mark covers 54 to 56 when it goes after and 40 to 42 when it
    // goes before, so it stays inside the item's own row.
    int y = FInsertMarkAfter ? g.Top + g.Height - kInsertMarkThickness : g.Top;
    RECT mark = {g.ImageLeft, y, ClientWidth(), y + kInsertMarkThickness};
    FillColor(dc, mark, ColorOr(FInsertMarkColor, COLOR_WINDOWTEXT));
}

// A picture of the item's image and text, for dragging.
HIMAGELIST TTreeView::CreateDragImage(HTREEITEM item) {
    std::string text = ItemText(item);
    int textWidth = MeasureText(item) + 2 * kTextMargin;
    int width = FImageWidth + textWidth;
    int height = std::max(FItemHeight, FImageHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    FillColor(dc, {0, 0, width, height}, BkColor());
    if (FImages) {
        int image = ItemImage(item, false);
        if (image >= 0)
            DrawImage(FImages, image, dc, 0, (height - FImageHeight) / 2, 0);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorOr(FTextColor, COLOR_WINDOWTEXT));
    RECT textRect = {FImageWidth + kTextMargin, 0, width, height};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    SelectObject(dc, oldFont);
    // The bitmap has to leave the device context before ImageList_Add may use it.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32, 1, 0);
    if (list)
        ImageList_Add(list, bitmap, nullptr);
    // The list holds its own copy of the picture, so the bitmap is freed in either case. The
    // caller owns the list, which is null if it could not be created.
    DeleteObject(bitmap);
    return list;
}

void TTreeView::DrawImage(HIMAGELIST list, int index, HDC dc, int x, int y, UINT overlay) {
    ImageList_Draw(list, index, dc, x, y, ILD_TRANSPARENT | overlay);
}

SIZE TTreeView::ImageSize(HIMAGELIST list) {
    SIZE size;
    if (list)
        ImageList_GetIconSize(list, &size.cx, &size.cy);
    return size;
}
