// Layout, scrolling, hit testing and painting, checked through the control's own answers and
// the pixels of its backing store.

#include "TreeViewFixture.h"

#include <cstring>

using TTreeViewPaintTest = TTreeViewTest;

// Keeps the handles of a flat list of root rows by insertion index, so a test can turn the
// control's first visible handle into a row number and compare that with the scroll bar. Deleting
// an item does not remove its handle from Rows, so an index means the place at insertion.
class TTreeViewLayoutTest : public TTreeViewTest {
protected:
    std::vector<HTREEITEM> Rows;
    // The names restart at row0 on a second call while Rows goes on growing, so index and name
    // agree only for the first Fill of a test. Pending messages are pumped after the last
    // insertion, before a test reads positions.
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            Rows.push_back(Insert(TVI_ROOT, ("row" + std::to_string(i)).c_str()));
        kernel::PumpMessages();
    }
    // The position is counted in rows, not in items or pixels: an item three rows high above the
    // view adds 3 to it.
    int Top() { return static_cast<int>(GetScrollPos(Tree, SB_VERT)); }
    // Looks the handle up in Rows from the start. A top item that was not inserted through Fill,
    // or no top item, gives -1 and so fails a comparison with an expected row.
    int FirstVisibleIndex() {
        HTREEITEM top = Next(nullptr, TVGN_FIRSTVISIBLE);
        for (std::size_t i = 0; i < Rows.size(); ++i)
            if (Rows[i] == top)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(TTreeViewLayoutTest, ItemHeightDefaultsFromTheFontAndCanBeRestored) {
    int height = static_cast<int>(Send(TVM_GETITEMHEIGHT));
    EXPECT_GT(height, 0);
    EXPECT_EQ(height % 2, 0) << "even heights unless the style asks otherwise";
    // Setting a height answers with the one before it, so this checks the old value while it
    // installs the new one. The odd 25 is rounded down to 24.
    EXPECT_EQ(Send(TVM_SETITEMHEIGHT, 25), height);
    EXPECT_EQ(Send(TVM_GETITEMHEIGHT), 24);
    // A height of -1 drops the set value and goes back to the one derived from the font, which the
    // next line compares with the height read at the start.
    Send(TVM_SETITEMHEIGHT, static_cast<WPARAM>(-1));
    EXPECT_EQ(Send(TVM_GETITEMHEIGHT), height);
    CreateTree(TVS_NONEVENHEIGHT);
    Send(TVM_SETITEMHEIGHT, 25);
    EXPECT_EQ(Send(TVM_GETITEMHEIGHT), 25);
}

TEST_F(TTreeViewLayoutTest, ItemRectsFollowRowsIndentAndText) {
    BuildSample();
    Expand(A, TVE_EXPAND);
    int height = static_cast<int>(Send(TVM_GETITEMHEIGHT));
    int indent = static_cast<int>(Send(TVM_GETINDENT));
    RECT rowA = ItemRect(A, false);
    RECT rowA1 = ItemRect(A1, false);
    EXPECT_EQ(rowA, (RECT{0, 0, kTreeWidth, height}));
    EXPECT_EQ(rowA1.Top, height);
    EXPECT_EQ(ItemRect(A1, true).Left - ItemRect(A, true).Left, indent);
    EXPECT_LT(ItemRect(A, true).Right, ItemRect(A1, true).Right);
    // A is open but A1 is still closed, so the rows above B are A, A1 and A2. A1a takes no row,
    // which puts B at three heights and not four.
    EXPECT_EQ(ItemRect(B, false).Top, 3 * height);
    RECT hidden;
    // A1a lies under a closed parent and has no place on screen. The call reports failure, so the
    // rectangle must not be read after it.
    EXPECT_FALSE(TreeView_GetItemRect(Tree, A1a, &hidden, TRUE));
    Send(TVM_SETINDENT, indent + 10);
    EXPECT_EQ(ItemRect(A1, true).Left - ItemRect(A, true).Left, indent + 10);
}

TEST_F(TTreeViewLayoutTest, ScrollMessagesMoveTheFirstVisibleItem) {
    Fill(100);
    int page = static_cast<int>(Send(TVM_GETVISIBLECOUNT));
    struct Row {
        const char* Name;
        WPARAM Code;
        int Expected;
    };
    // The steps run in order on one tree, each starting where the last one ended, so they cannot
    // be reordered. With a page of 10 the positions are 1, 11, 10, 13, 40, 90, 80 and 0. A wheel
    // notch of -120 moves three rows down.
    const Row rows[] = {
        {"line down", SB_LINEDOWN, 1},
        {"page down", SB_PAGEDOWN, 1 + page},
        {"line up", SB_LINEUP, page},
        {"wheel down", MAKEWPARAM(0, static_cast<Word>(-120)), page + 3},
        {"thumb", MAKEWPARAM(SB_THUMBPOSITION, 40), 40},
        {"bottom", SB_BOTTOM, 100 - page},
        {"page up", SB_PAGEUP, 100 - 2 * page},
        {"top", SB_TOP, 0},
    };
    for (const Row& row : rows) {
        // The wheel row is told from the scroll rows by a zero low word with a nonzero high word.
        // Testing the low word alone would not do, because SB_LINEUP is 0 too; its high word is 0,
        // so it goes to the scroll message.
        if (LOWORD(row.Code) == 0 && HIWORD(row.Code) != 0)
            Send(WM_MOUSEWHEEL, row.Code);
        else
            Send(WM_VSCROLL, row.Code);
        EXPECT_EQ(FirstVisibleIndex(), row.Expected) << row.Name;
        EXPECT_EQ(Top(), row.Expected) << row.Name << ": the bar follows at once";
    }
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(Tree, SB_VERT, &si);
    // The range is inclusive, so 100 rows end at 99. The greatest first row is nMax - nPage + 1,
    // which is the 100 - page expected from the "bottom" step.
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(static_cast<int>(si.nPage), page);
}

// A line down with a top item several rows high scrolls past the whole item, not into it; so
// does Ctrl+Down, which scrolls a line.
TEST_F(TTreeViewLayoutTest, ALineDownScrollsPastATallTopItem) {
    constexpr int kTallRows = 3;
    Fill(60);
    TVITEMEX tall;
    tall.mask = TVIF_HANDLE | TVIF_INTEGRAL;
    tall.iIntegral = kTallRows;
    // The first two items become three rows high each and the rest stay at one. Item 1 then starts
    // at row 3, item 2 at row 6 and item 3 at row 7, which are the positions in the steps below.
    for (const int index : {0, 1}) {
        tall.hItem = Rows[index];
        Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tall));
    }
    // After each line down: the first visible row and the scroll position in rows.
    const struct {
        int FirstVisible, Position;
    } steps[] = {{1, kTallRows}, {2, 2 * kTallRows}, {3, 2 * kTallRows + 1}};
    const struct {
        const char* Name;
        bool ByKey;
    } ways[] = {{"the scroll message", false}, {"Ctrl+Down", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        // Both ways share one tree, so the view goes back to the top first; otherwise the second
        // way would start at row 7, where the first one ended. The focus is set for the key
        // presses.
        Send(WM_VSCROLL, SB_TOP);
        SetFocus(Tree);
        for (const auto& step : steps) {
            if (way.ByKey)
                Key(VK_DOWN, {.Ctrl = true});
            else
                Send(WM_VSCROLL, SB_LINEDOWN);
            EXPECT_EQ(FirstVisibleIndex(), step.FirstVisible);
            EXPECT_EQ(Top(), step.Position);
            // A top edge at 0 shows that the new first item starts exactly at the view's edge. The
            // index alone would also match an item that is partly scrolled out.
            EXPECT_EQ(ItemRect(Rows[step.FirstVisible], false).Top, 0);
        }
    }
}

TEST_F(TTreeViewLayoutTest, EnsureVisibleExpandsAncestorsAndScrolls) {
    Fill(60);
    HTREEITEM parent = Rows[50];
    HTREEITEM child = Insert(parent, "deep");
    // The child's parent is closed and far below the view, so the message has to do two things:
    // open the parent, then scroll. The zero answer reports the opening and not a failure; the
    // later call for row 0 just scrolls and answers nonzero.
    EXPECT_FALSE(Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(child)))
        << "it expanded an item, so the answer is zero";
    EXPECT_TRUE(State(parent) & TVIS_EXPANDED);
    RECT rc = ItemRect(child, false);
    EXPECT_GE(rc.Top, 0);
    EXPECT_LE(rc.Bottom, kTreeHeight);
    EXPECT_TRUE(Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(Rows[0])));
    EXPECT_EQ(FirstVisibleIndex(), 0);
    Select(Rows[30], TVGN_FIRSTVISIBLE);
    EXPECT_EQ(FirstVisibleIndex(), 30);
}

TEST_F(TTreeViewLayoutTest, FirstVisibleNeverLeavesRowsBlank) {
    Fill(30);
    int page = static_cast<int>(Send(TVM_GETVISIBLECOUNT));
    Select(Rows[29], TVGN_FIRSTVISIBLE);
    // Row 29 cannot become the top, since the rows under it would be blank. The view stops at the
    // last full page: with a page of 10, row 20 is first, and once five rows are deleted it is row
    // 15.
    EXPECT_EQ(FirstVisibleIndex(), 30 - page);
    // Deleting rows below pulls the view back.
    for (int i = 29; i >= 25; --i)
        Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Rows[i]));
    EXPECT_EQ(FirstVisibleIndex(), 25 - page);
}

TEST_F(TTreeViewLayoutTest, HitTestReportsEveryZone) {
    BuildSample();
    Expand(A, TVE_EXPAND);
    // A2 two rows high: a point in its second row hits it too.
    TVITEMEX tall;
    tall.mask = TVIF_HANDLE | TVIF_INTEGRAL;
    tall.hItem = A2;
    tall.iIntegral = 2;
    Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tall));
    RECT labelA2 = ItemRect(A2, true);
    RECT labelA = ItemRect(A, true);
    RECT labelA1 = ItemRect(A1, true);
    int indent = static_cast<int>(Send(TVM_GETINDENT));
    int midA = (labelA.Top + labelA.Bottom) / 2;
    int midA1 = (labelA1.Top + labelA1.Bottom) / 2;
    int lastBottom = ItemRect(C, false).Bottom;
    struct Row {
        const char* Name;
        POINT Pt;
        UINT Flags;
        HTREEITEM Item;
    };
    // The tree's width and height are the first coordinates outside it, hence "right" and "below".
    // The button's point is the middle of the indent column just left of A's label. A1's column is
    // one indent wide as well, so one pixel further left falls into the plain indent. Outside in
    // both directions, the two flags are combined.
    const Row rows[] = {
        {"above", {10, -1}, TVHT_ABOVE, nullptr},
        {"below", {10, kTreeHeight}, TVHT_BELOW, nullptr},
        {"left", {-1, midA}, TVHT_TOLEFT, nullptr},
        {"right", {kTreeWidth, midA}, TVHT_TORIGHT, nullptr},
        {"above and left", {-5, -5}, TVHT_ABOVE | TVHT_TOLEFT, nullptr},
        {"past the last row", {10, lastBottom + 1}, TVHT_NOWHERE, nullptr},
        {"label", {labelA.Left + 1, midA}, TVHT_ONITEMLABEL, A},
        {"right of the label", {labelA.Right + 1, midA}, TVHT_ONITEMRIGHT, A},
        {"button", {labelA.Left - indent / 2, midA}, TVHT_ONITEMBUTTON, A},
        {"indent", {labelA1.Left - indent - 1, midA1}, TVHT_ONITEMINDENT, A1},
        {"second row of a tall item", {labelA2.Left + 1, labelA2.Bottom - 2}, TVHT_ONITEMLABEL, A2},
    };
    for (const Row& row : rows) {
        UINT flags = 0;
        EXPECT_EQ(HitTest(row.Pt, &flags), row.Item) << row.Name;
        EXPECT_EQ(flags, row.Flags) << row.Name;
        // Asked for the parameter too, the hit test finds the same and adds the item's
        // parameter (0 without an item; a stale one is overwritten).
        TVHITTESTPARAMINFO withParam;
        withParam.pt = row.Pt;
        // Starts as a value that no expected answer has, so a parameter the control failed to
        // write shows up, also for points that hit no item.
        withParam.lParam = -1;
        EXPECT_EQ(TreeView_HitTestParam(Tree, &withParam), row.Item) << row.Name;
        EXPECT_EQ(withParam.hItem, row.Item) << row.Name;
        EXPECT_EQ(withParam.flags, row.Flags) << row.Name;
        LPARAM param = 0;
        if (row.Item != nullptr) {
            TVITEMEX item;
            item.mask = TVIF_HANDLE | TVIF_PARAM;
            item.hItem = row.Item;
            ASSERT_TRUE(TreeView_GetItem(Tree, &item)) << row.Name;
            param = item.lParam;
            // The item's own parameter must not be 0, because 0 is the answer without an item;
            // otherwise a hit test that forgot to fill it in could pass.
            EXPECT_NE(param, 0) << row.Name;
        }
        EXPECT_EQ(withParam.lParam, param) << row.Name;
    }
}

TEST_F(TTreeViewPaintTest, SelectionIsPaintedWithAndWithoutFocus) {
    struct Row {
        const char* Name;
        DWORD Style;
        bool Focused;
        int SysColor; // -1: the window's background
    };
    const Row rows[] = {
        {"focused", 0, true, COLOR_HIGHLIGHT},
        {"unfocused, shown always", TVS_SHOWSELALWAYS, false, COLOR_BTNFACE},
        {"unfocused", 0, false, COLOR_WINDOW},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each case needs its own window, since the style is given at creation. For the unfocused
        // cases the focus is put on the parent explicitly, not left where the previous case had
        // it.
        CreateTree(row.Style);
        BuildSample();
        Select(B);
        if (row.Focused)
            SetFocus(Tree);
        else
            SetFocus(Parent);
        Paint();
        RECT label = ItemRect(B, true);
        // The right and bottom of a rectangle are exclusive, so this point lies one pixel inside
        // the label's right and top edges. That keeps it off the outline, where the focus
        // rectangle draws its dots. C is probed in the same place to show that the highlight stays
        // on B.
        EXPECT_EQ(Pixel(label.Right - 2, label.Top + 1), GetSysColor(row.SysColor));
        RECT other = ItemRect(C, true);
        EXPECT_EQ(Pixel(other.Right - 2, other.Top + 1), GetSysColor(COLOR_WINDOW));
    }
}

TEST_F(TTreeViewPaintTest, CustomDrawStagesAndTheHandlersColours) {
    BuildSample();
    constexpr COLORREF kBack = RGB(10, 200, 30);
    Answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(h);
        switch (cd->nmcd.dwDrawStage) {
        // The answer to this first stage decides what follows: without CDRF_NOTIFYITEMDRAW the
        // handler would not be asked about single items, and without CDRF_NOTIFYPOSTPAINT there
        // would be no closing stage.
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT:
            if (reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == B) {
                cd->clrTextBk = kBack;
                return CDRF_NOTIFYPOSTPAINT;
            }
            return reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == C ? CDRF_SKIPDEFAULT
                                                                         : CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
        }
    };
    Paint();
    std::vector<std::pair<DWORD, HTREEITEM>> stages;
    for (const TNotice& n : Notices({NM_CUSTOMDRAW}))
        stages.emplace_back(n.Stage, n.DrawItem);
    // The sample is closed, so three rows are drawn. B asked for a stage after its painting and
    // gets one; A took the default and C was skipped, so neither has one. The stages for the whole
    // control carry no item.
    EXPECT_EQ(stages, (std::vector<std::pair<DWORD, HTREEITEM>>{{CDDS_PREPAINT, nullptr},
                                                                {CDDS_ITEMPREPAINT, A},
                                                                {CDDS_ITEMPREPAINT, B},
                                                                {CDDS_ITEMPOSTPAINT, B},
                                                                {CDDS_ITEMPREPAINT, C},
                                                                {CDDS_POSTPAINT, nullptr}}));
    RECT label = ItemRect(B, true);
    EXPECT_EQ(Pixel(label.Right - 2, label.Top + 1), kBack);
}

// The level is counted from the item's place when the row is painted, so a moved subtree reports
// its new depth, and the label's indent follows it.
TEST_F(TTreeViewPaintTest, CustomDrawGivesEachRowTheLevelOfItsPlace) {
    BuildSample();
    Expand(A, TVE_EXPAND);
    Expand(A1, TVE_EXPAND);
    Answer = [](NMHDR* h) -> LRESULT { return h->code == NM_CUSTOMDRAW ? CDRF_NOTIFYITEMDRAW : 0; };
    // Clears the recorded notices before painting, so a result describes a single paint and not
    // the ones before it. The stage filter leaves out the notice for the control as a whole.
    const auto levels = [this] {
        Spy.clear();
        Paint();
        std::vector<std::pair<HTREEITEM, int>> out;
        for (const TNotice& n : Notices({NM_CUSTOMDRAW}))
            if (n.Stage == CDDS_ITEMPREPAINT)
                out.emplace_back(n.DrawItem, n.Level);
        return out;
    };
    using Levels = std::vector<std::pair<HTREEITEM, int>>;
    EXPECT_EQ(levels(), (Levels{{A, 0}, {A1, 1}, {A1a, 2}, {A2, 1}, {B, 0}, {C, 0}}));
    const int indent = ItemRect(A1, true).Left - ItemRect(A, true).Left;
    EXPECT_GT(indent, 0);

    TVINSERTSTRUCT move;
    move.hParent = TVI_ROOT;
    move.hInsertAfter = TVI_LAST;
    move.itemex.hItem = A1;
    ASSERT_TRUE(TreeView_MoveItem(Tree, &move));
    // The move leaves A1 collapsed, so it has to be opened again before A1a has a row and a level.
    // A1a then goes from level 2 to 1, and A1 from 1 to 0.
    Expand(A1, TVE_EXPAND);
    EXPECT_EQ(levels(), (Levels{{A, 0}, {A2, 1}, {B, 0}, {C, 0}, {A1, 0}, {A1a, 1}}));
    EXPECT_EQ(ItemRect(A1a, true).Left - ItemRect(A1, true).Left, indent);
    EXPECT_EQ(ItemRect(A1, true).Left, ItemRect(A, true).Left);
}

TEST_F(TTreeViewPaintTest, SkipDefaultAndRedrawOffPaintNothing) {
    BuildSample();
    Select(A);
    SetFocus(Tree);
    Answer = [](NMHDR* h) -> LRESULT { return h->code == NM_CUSTOMDRAW ? CDRF_SKIPDEFAULT : 0; };
    Paint();
    RECT label = ItemRect(A, true);
    // A is selected and the tree has the focus, so without the handler this pixel would have the
    // highlight colour. The last check of the test finds that colour at the same point once the
    // handler is gone.
    EXPECT_NE(Pixel(label.Right - 2, label.Top + 1), GetSysColor(COLOR_HIGHLIGHT));
    Answer = nullptr;
    Send(WM_SETREDRAW, FALSE);
    Spy.clear();
    InvalidateRect(Tree, nullptr, TRUE);
    Paint();
    // With redraw off, even an explicit invalidation leads to no custom draw notice, so painting
    // did not start. Turning redraw on and painting again brings the notices back.
    EXPECT_TRUE(Notices({NM_CUSTOMDRAW}).empty());
    Send(WM_SETREDRAW, TRUE);
    Paint();
    EXPECT_FALSE(Notices({NM_CUSTOMDRAW}).empty());
    EXPECT_EQ(Pixel(label.Right - 2, label.Top + 1), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(TTreeViewPaintTest, InsertMarkAndTextColour) {
    BuildSample();
    constexpr COLORREF kMark = RGB(250, 0, 250);
    Send(TVM_SETINSERTMARKCOLOR, 0, kMark);
    Send(TVM_SETINSERTMARK, TRUE, reinterpret_cast<LPARAM>(B));
    Paint();
    RECT row = ItemRect(B, false);
    RECT label = ItemRect(B, true);
    // TRUE in the message puts the mark after the item, so it is drawn along the bottom of B's
    // row; the top of the row must stay free of it. The column lies to the right of the label,
    // clear of its text.
    EXPECT_EQ(Pixel(label.Right + 2, row.Bottom - 1), kMark);
    EXPECT_NE(Pixel(label.Right + 2, row.Top), kMark);
}

TEST_F(TTreeViewPaintTest, TheDropTargetIsHighlightedInsteadOfTheCaret) {
    BuildSample();
    Select(B);
    SetFocus(Tree);
    Select(C, TVGN_DROPHILITE);
    Paint();
    RECT b = ItemRect(B, true);
    RECT c = ItemRect(C, true);
    EXPECT_EQ(Pixel(c.Right - 2, c.Top + 1), GetSysColor(COLOR_HIGHLIGHT));
    // B is still the caret and the tree still has the focus, yet B is painted as plain background
    // while another item is the drop target. Clearing the drop target is enough to bring B's
    // highlight back, without a new selection.
    EXPECT_EQ(Pixel(b.Right - 2, b.Top + 1), GetSysColor(COLOR_WINDOW));
    EXPECT_TRUE(State(C) & TVIS_DROPHILITED);
    Select(nullptr, TVGN_DROPHILITE);
    Paint();
    EXPECT_FALSE(State(C) & TVIS_DROPHILITED);
    EXPECT_EQ(Pixel(b.Right - 2, b.Top + 1), GetSysColor(COLOR_HIGHLIGHT));
}

namespace {

// The rightmost column in a rectangle that holds a pixel of the colour, or -1.
int RightmostOf(TTreeViewTest& t, COLORREF color, const RECT& area,
                COLORREF (TTreeViewTest::*pixel)(int, int)) {
    // Columns are searched from the right, so the first match is the answer. Right and Bottom are
    // exclusive, and an empty area falls through to -1.
    for (int x = area.Right - 1; x >= area.Left; --x)
        for (int y = area.Top; y < area.Bottom; ++y)
            if ((t.*pixel)(x, y) == color)
                return x;
    return -1;
}

} // namespace

class TTreeViewPixelTest : public TTreeViewTest {
protected:
    int Rightmost(COLORREF color, const RECT& area) {
        // The member pointer is formed through this class, as C++ demands of a derived class when
        // the base declares the function protected. The free function can then call it without
        // having that access itself.
        return RightmostOf(*this, color, area, &TTreeViewPixelTest::Pixel);
    }
};

TEST_F(TTreeViewPixelTest, ColoursLinesAndButtons) {
    BuildSample();
    constexpr COLORREF kText = RGB(200, 0, 100);
    constexpr COLORREF kBack = RGB(240, 240, 200);
    Send(TVM_SETTEXTCOLOR, 0, kText);
    Send(TVM_SETBKCOLOR, 0, kBack);
    Paint();
    RECT label = ItemRect(B, true);
    EXPECT_GE(Rightmost(kText, label), label.Left) << "the text is drawn in the text colour";
    RECT below = ItemRect(C, false);
    EXPECT_EQ(Pixel(kTreeWidth - 2, below.Bottom + 2), kBack) << "the background";
    int indent = static_cast<int>(Send(TVM_GETINDENT));
    // About the middle of the column left of the label. A colour found at or right of it shows
    // that the box and the plus sign reach the centre of the column, while a stray pixel at its
    // left edge would not pass.
    int buttonX = label.Left - indent / 2 - 1;
    RECT button = {label.Left - indent, label.Top, label.Left, label.Bottom};
    EXPECT_GE(Rightmost(GetSysColor(COLOR_BTNSHADOW), button), buttonX) << "the button's box";
    EXPECT_GE(Rightmost(GetSysColor(COLOR_WINDOWTEXT), button), buttonX) << "its plus sign";
    // B's line runs down to C in the button column, between the two buttons.
    RECT gap = {label.Left - indent, label.Bottom - 2, label.Left, label.Bottom + 2};
    EXPECT_GE(Rightmost(GetSysColor(COLOR_GRAYTEXT), gap), 0) << "the line between rows";
}

TEST_F(TTreeViewPixelTest, CustomDrawTextColourAndANewFont) {
    BuildSample();
    constexpr COLORREF kText = RGB(0, 120, 240);
    LOGFONT lf;
    lf.lfHeight = -30;
    std::strcpy(lf.lfFaceName, "Sans");
    HFONT big = CreateFontIndirect(&lf);
    std::vector<DWORD> stages;
    Answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(h);
        stages.push_back(cd->nmcd.dwDrawStage);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYITEMERASE | CDRF_NOTIFYPOSTERASE;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREERASE)
            return CDRF_NOTIFYPOSTERASE;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
            reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == C) {
            cd->clrText = kText;
            // Selecting the font into the device context is not enough by itself: CDRF_NEWFONT
            // tells the control that the font was changed. The label's rectangle still comes from
            // the normal font, which is why the text is searched for in the whole row below.
            SelectObject(cd->nmcd.hdc, big);
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    };
    Paint();
    RECT label = ItemRect(C, true);
    RECT row = ItemRect(C, false);
    int right = Rightmost(kText, row);
    EXPECT_GT(right, label.Right) << "the larger font's text reaches past the normal label";
    std::vector<DWORD> expectedStart = {CDDS_PREPAINT, CDDS_POSTERASE, CDDS_ITEMPREERASE,
                                        CDDS_ITEMPOSTERASE, CDDS_ITEMPREPAINT};
    // Must stop the test when too few stages came, because the next line builds a range of five
    // from the start of the vector. Those five are the control's first two stages and the first
    // item's erasing and painting.
    ASSERT_GE(stages.size(), expectedStart.size());
    EXPECT_EQ(std::vector<DWORD>(stages.begin(), stages.begin() + 5), expectedStart);
    // The handler refers to local variables, so it is removed before they go. The window is
    // destroyed before the font it was handed is deleted, and Tree is cleared so that the dead
    // handle is not used again.
    Answer = nullptr;
    DestroyWindow(Tree);
    Tree = nullptr;
    DeleteObject(big);
}

TEST_F(TTreeViewPixelTest, TheFocusedCaretHasAFocusRectangle) {
    BuildSample();
    Select(B);
    SetFocus(Tree);
    Paint();
    RECT label = ItemRect(B, true);
    int mid = (label.Top + label.Bottom) / 2;
    EXPECT_EQ(Pixel(label.Left + 1, mid), GetSysColor(COLOR_HIGHLIGHT));
    // The outline is dotted, so some pixels of the left edge keep the highlight colour. One that
    // differs is enough, and the pixel just inside the edge has shown that the label itself is
    // highlighted.
    bool dotted = false;
    for (int y = label.Top; y < label.Bottom; ++y)
        dotted |= Pixel(label.Left, y) != GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_TRUE(dotted) << "the focus rectangle's dots on the label's left edge";
    SetFocus(Parent);
    Paint();
    for (int y = label.Top; y < label.Bottom; ++y)
        EXPECT_NE(Pixel(label.Left, y), GetSysColor(COLOR_HIGHLIGHT)) << "unfocused: no highlight";
}
