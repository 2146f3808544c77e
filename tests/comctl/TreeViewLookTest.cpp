// Images, state images, overlays, fonts, horizontal extent, tool tips, drag images and styles
// changed on a live window.

#include "TreeViewFixture.h"

#include <comctl/ToolTips.h>
#include <gfx/ImageList.h>

#include <cstdio>
#include <cstring>

namespace {

// The list builder and the pixel arithmetic in the tests share this size, so normal and state
// images both take up exactly this width in a row.
constexpr int kImageSide = 16;

// An image list whose images are squares of the given colours.
HIMAGELIST SolidImages(std::initializer_list<COLORREF> colors) {
    // The colours are painted side by side into one strip, which ImageList_Add cuts into images of
    // the list's width, so an image's index is its colour's position. Three colours make a strip
    // 48 by 16, with image 2 starting at x = 32. The caller has to destroy the list.
    int count = static_cast<int>(colors.size());
    HIMAGELIST list = ImageList_Create(kImageSide, kImageSide, ILC_COLOR32, count, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, kImageSide * count, kImageSide);
    HGDIOBJ old = SelectObject(dc, bitmap);
    int x = 0;
    for (COLORREF color : colors) {
        HBRUSH brush = CreateSolidBrush(color);
        RECT rc = {x, 0, x + kImageSide, kImageSide};
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        x += kImageSide;
    }
    // The bitmap must be out of the device context before the list reads it and before it is
    // deleted. ImageList_Add copies the pixels, so the bitmap is not needed afterwards.
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_Add(list, bitmap, nullptr);
    DeleteObject(bitmap);
    return list;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

} // namespace

class TTreeViewLookTest : public TTreeViewTest {
protected:
    // A tree view does not destroy the image lists it is given, so the fixture does, after the
    // base teardown has finished with the tree.
    void TearDown() override {
        TTreeViewTest::TearDown();
        for (HIMAGELIST list : Lists)
            ImageList_Destroy(list);
    }
    // Makes a list, records it for TearDown and hands it to the tree as the kind given,
    // TVSIL_NORMAL or TVSIL_STATE.
    HIMAGELIST Use(WPARAM kind, std::initializer_list<COLORREF> colors) {
        HIMAGELIST list = SolidImages(colors);
        Lists.push_back(list);
        Send(TVM_SETIMAGELIST, kind, reinterpret_cast<LPARAM>(list));
        return list;
    }
    // Only the bits in mask change, so a state image or an overlay can be set without touching the
    // expanded or selected bits.
    void SetState(HTREEITEM item, UINT state, UINT mask) {
        TVITEMEX tv;
        tv.hItem = item;
        tv.mask = TVIF_STATE;
        tv.state = state;
        tv.stateMask = mask;
        TreeView_SetItem(Tree, &tv);
    }
    // The caret's row draws the selected image and other rows the normal one, so giving the two
    // different colours shows which was used.
    void SetImages(HTREEITEM item, int image, int selected) {
        TVITEMEX tv;
        tv.hItem = item;
        tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        tv.iImage = image;
        tv.iSelectedImage = selected;
        TreeView_SetItem(Tree, &tv);
    }
    std::vector<HIMAGELIST> Lists;
};

TEST_F(TTreeViewLookTest, StateImagesImagesAndOverlaysArePaintedBeforeTheLabel) {
    BuildSample();
    HIMAGELIST images = Use(TVSIL_NORMAL, {kRed, kGreen, kBlue});
    // State index 0 means no state image, so the first square is only filler. Index 2 is the blue
    // one, and yellow would show an index that is off by one.
    Use(TVSIL_STATE, {kYellow, kYellow, kBlue});
    // Makes image 2 of the list, the blue one, available as overlay number 1.
    ImageList_SetOverlayImage(images, 2, 1);
    SetImages(A, 0, 1);
    SetImages(B, 0, 1);
    SetState(A, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
    SetState(B, INDEXTOOVERLAYMASK(1), TVIS_OVERLAYMASK);
    // The caret goes to C so that A and B are painted with their normal image, red, and C with its
    // selected one, green.
    Select(C);
    SetImages(C, 0, 1);
    Paint();
    RECT label = ItemRect(A, true);
    int mid = (label.Top + label.Bottom) / 2;
    // State image, icon and label adjoin from left to right. With a label starting at 60, the
    // icon's middle is at 52 and the state image's at 36.
    int imageX = label.Left - kImageSide / 2;
    int stateX = label.Left - kImageSide - kImageSide / 2;
    EXPECT_EQ(Pixel(imageX, mid), kRed) << "the normal image";
    EXPECT_EQ(Pixel(stateX, mid), kBlue) << "state image 2";
    UINT flags = 0;
    EXPECT_EQ(HitTest({imageX, mid}, &flags), A);
    EXPECT_EQ(flags, TVHT_ONITEMICON);
    EXPECT_EQ(HitTest({stateX, mid}, &flags), A);
    EXPECT_EQ(flags, TVHT_ONITEMSTATEICON);
    RECT labelB = ItemRect(B, true);
    EXPECT_EQ(Pixel(labelB.Left - kImageSide / 2, (labelB.Top + labelB.Bottom) / 2), kBlue)
        << "overlay 1 is image 2, drawn over the item's image";
    RECT labelC = ItemRect(C, true);
    EXPECT_EQ(Pixel(labelC.Left - kImageSide / 2, (labelC.Top + labelC.Bottom) / 2), kGreen)
        << "the caret shows its selected image";
}

// Only a row that shows a state image makes room for one: with state-image index 0 the icon and
// the label start where the state image would be, and no point of the row is its state icon.
// C keeps state image 2 as the row to measure against.
TEST_F(TTreeViewLookTest, ARowWithoutAStateImageGivesItsRoomToTheIconAndLabel) {
    struct Row {
        const char* Name;
        bool Images;
        UINT StateIndex;
        int Shift;       // how much further left than C's the label starts
        UINT FlagsThere; // what a point of C's state image column is in this row
        COLORREF Drawn;  // what is drawn there; CLR_NONE where it is the label's text
    };
    // Without icons and with index 0, the point falls on the label of A, where the colour depends
    // on the glyphs, so nothing is expected of the pixel.
    const Row rows[] = {
        {"index 0 with icons", true, 0, kImageSide, TVHT_ONITEMICON, kRed},
        {"index 0 without icons", false, 0, kImageSide, TVHT_ONITEMLABEL, CLR_NONE},
        {"index 2 with icons", true, 2, 0, TVHT_ONITEMSTATEICON, kBlue},
        {"index 2 without icons", false, 2, 0, TVHT_ONITEMSTATEICON, kBlue},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // A new tree for each row, so that the rows without icons do not inherit the image list of
        // the row before.
        CreateTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
        BuildSample();
        if (row.Images) {
            Use(TVSIL_NORMAL, {kRed});
            SetImages(A, 0, 0);
            SetImages(C, 0, 0);
        }
        Use(TVSIL_STATE, {kYellow, kYellow, kBlue});
        SetState(C, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
        SetState(A, INDEXTOSTATEIMAGEMASK(row.StateIndex), TVIS_STATEIMAGEMASK);
        const RECT labelC = ItemRect(C, true);
        const RECT labelA = ItemRect(A, true);
        EXPECT_EQ(labelA.Left, labelC.Left - row.Shift);
        // The point is measured on C, which has a state image in every case, and then tried at A's
        // height. If C's label starts at 60, the point is 36 with icons and 52 without. With index
        // 0 A's label starts at 44, so 36 falls in its icon and 52 in its label.
        const int stateX = labelC.Left - (row.Images ? kImageSide : 0) - kImageSide / 2;
        const int midA = (labelA.Top + labelA.Bottom) / 2;
        UINT flags = 0;
        EXPECT_EQ(HitTest({stateX, midA}, &flags), A);
        EXPECT_EQ(flags, row.FlagsThere);
        Paint();
        if (row.Drawn != CLR_NONE)
            EXPECT_EQ(Pixel(stateX, midA), row.Drawn);
    }
}

TEST_F(TTreeViewLookTest, CheckBoxStyleTogglesTheStateImageOnClickAndSpace) {
    CreateTree(TVS_CHECKBOXES);
    BuildSample();
    // Replaces the state images with ones of known width, so that the click below lands in the
    // middle of the box.
    Use(TVSIL_STATE, {kYellow, kRed, kGreen});
    SetState(B, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    RECT label = ItemRect(B, true);
    Click({label.Left - kImageSide / 2, (label.Top + label.Bottom) / 2});
    // The state image index sits in bits 12 to 15: index 1 is stored as 0x1000, and the click
    // makes it 0x2000, which shifts down to 2.
    EXPECT_EQ((State(B) & TVIS_STATEIMAGEMASK) >> 12, 2u);
    EXPECT_EQ(Caret(), nullptr);
    // The click on the box did not select B, and Space works on the caret, so B is selected by
    // hand.
    Select(B);
    SetFocus(Tree);
    Key(VK_SPACE);
    EXPECT_EQ((State(B) & TVIS_STATEIMAGEMASK) >> 12, 1u) << "Space toggles the caret's box";
}

TEST_F(TTreeViewLookTest, AFontChangesTheRowHeightAndTheHorizontalExtentFollowsTheWidestRow) {
    BuildSample();
    int before = static_cast<int>(Send(TVM_GETITEMHEIGHT));
    LOGFONT lf;
    lf.lfHeight = -40;
    std::strcpy(lf.lfFaceName, "Sans");
    HFONT big = CreateFontIndirect(&lf);
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_GT(Send(TVM_GETITEMHEIGHT), before);
    HTREEITEM wide = Insert(TVI_ROOT, "a label far wider than the window can show at once");
    Paint();
    kernel::PumpMessages();
    RECT label = ItemRect(wide, true);
    RECT client;
    GetClientRect(Tree, &client);
    // Without a label wider than the window there would be nothing to scroll.
    ASSERT_GT(label.Right, client.Right);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(Tree, SB_HORZ, &si));
    // nMax is the last position and not a count: an extent of 500 pixels gives 499. The tree is
    // not scrolled yet, so the label's right edge is the extent itself.
    EXPECT_EQ(si.nMax + 1, label.Right);
    EXPECT_EQ(static_cast<int>(si.nPage), client.Right);
    Send(WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(ItemRect(wide, true).Right, client.Right);
    // The window goes before the font it was told to use, because WM_SETFONT does not pass on
    // ownership. Clearing Tree keeps the dead handle from being used again.
    DestroyWindow(Tree);
    Tree = nullptr;
    DeleteObject(big);
}

namespace {

std::u16string GTipText;
WNDPROC GTreeProc = nullptr;

// A subclass of the tree that sees what the tree answers its tool tip.
LRESULT SpyTreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The tree runs first because it is the one that fills in the text; only then is there an
    // answer to read. The text is copied, and a null pointer is recorded as an empty string.
    LRESULT result = CallWindowProc(GTreeProc, hwnd, msg, wParam, lParam);
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXTW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        GTipText = info->lpszText ? info->lpszText : u"";
    }
    return result;
}

} // namespace

TEST_F(TTreeViewLookTest, ACutOffLabelShowsItsTextInTheToolTip) {
    const char* longText = "a label far wider than the window can show at once";
    HTREEITEM item = Insert(TVI_ROOT, longText);
    Insert(TVI_ROOT, "short");
    GTipText.clear();
    GTreeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(Tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SpyTreeProc)));
    Paint();
    RECT label = ItemRect(item, true);
    POINT pt = {label.Left + 10, (label.Top + label.Bottom) / 2};
    kernel::InputMouseMove(Parent, pt, {});
    kernel::InputMouseMove(Parent, {pt.X + 1, pt.Y}, {});
    // Moves the clock on far enough for the tip's delay to run out with the mouse at rest on the
    // label.
    kernel::AdvanceClock(3000);
    auto tip = reinterpret_cast<HWND>(Send(TVM_GETTOOLTIPS));
    ASSERT_NE(tip, nullptr);
    // Widens the text one char at a time, which is right only because it is plain ASCII.
    EXPECT_EQ(GTipText, std::u16string(longText, longText + std::strlen(longText)));
}

TEST_F(TTreeViewLookTest, DragImageHoldsTheImageAndTheText) {
    BuildSample();
    Use(TVSIL_NORMAL, {kRed});
    SetImages(B, 0, 0);
    auto list =
        reinterpret_cast<HIMAGELIST>(Send(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(B)));
    ASSERT_NE(list, nullptr);
    // The list made for a drag belongs to the caller, so it joins the ones TearDown destroys.
    Lists.push_back(list);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    RECT label = ItemRect(B, true);
    // The picture is the icon with the label to its right, so the middle of the icon is sampled at
    // x = 8 below.
    EXPECT_EQ(cx, kImageSide + label.Width());
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, cx, cy);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ImageList_Draw(list, 0, dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(GetPixel(dc, kImageSide / 2, cy / 2), kRed);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(TTreeViewLookTest, StylesChangedOnTheLiveWindowTakeEffect) {
    BuildSample();
    RECT before = ItemRect(A, true);
    // This replaces the whole style word, so WS_CHILD and WS_VISIBLE are repeated. Leaving out
    // TVS_LINESATROOT takes away the root column and moves every label one indent to the left.
    SetWindowLongPtr(Tree, GWL_STYLE, WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS);
    RECT after = ItemRect(A, true);
    EXPECT_EQ(before.Left - after.Left, Send(TVM_GETINDENT)) << "no column for root lines";
    SetWindowLongPtr(Tree, GWL_STYLE, WS_CHILD | WS_VISIBLE | TVS_NOTOOLTIPS);
    EXPECT_EQ(Send(TVM_GETTOOLTIPS), 0);
}

TEST_F(TTreeViewLookTest, TrackSelectHighlightsTheItemUnderTheMouse) {
    CreateTree(TVS_TRACKSELECT);
    BuildSample();
    std::vector<UINT> states;
    // Item notices come only if the prepaint notice is answered with CDRF_NOTIFYITEMDRAW. After
    // that B's state is recorded once per paint, so states[0] is from before the mouse move and
    // states[1] from after it.
    Answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(h);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == B)
            states.push_back(cd->nmcd.uItemState);
        return CDRF_DODEFAULT;
    };
    Paint();
    kernel::InputMouseMove(Parent, LabelPoint(B), {});
    Paint();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(states[0] & CDIS_HOT);
    EXPECT_TRUE(states[1] & CDIS_HOT);
}

TEST_F(TTreeViewLookTest, FullRowSelectHighlightsTheWholeRowAndClicksRightOfTheLabel) {
    CreateTree(TVS_FULLROWSELECT);
    BuildSample();
    RECT label = ItemRect(B, true);
    Click({label.Right + 20, (label.Top + label.Bottom) / 2});
    EXPECT_EQ(Caret(), B);
    Paint();
    // A point near the right edge is far from the label's text, so its colour shows whether the
    // highlight spans the row.
    EXPECT_EQ(Pixel(kTreeWidth - 2, label.Top + 1), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(TTreeViewLookTest, InfoTipStyleAsksTheParentForEveryItem) {
    CreateTree(TVS_INFOTIP);
    BuildSample();
    // The tree supplies the buffer and its size, and snprintf keeps within it. B's item parameter
    // is 2, hence the "about 2" expected below.
    Answer = [](NMHDR* h) -> LRESULT {
        if (h->code == TVN_GETINFOTIP) {
            auto* nm = reinterpret_cast<NMTVGETINFOTIP*>(h);
            std::snprintf(nm->pszText, static_cast<std::size_t>(nm->cchTextMax), "about %ld",
                          static_cast<long>(nm->lParam));
        }
        return 0;
    };
    GTipText.clear();
    GTreeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(Tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SpyTreeProc)));
    POINT pt = LabelPoint(B);
    kernel::InputMouseMove(Parent, pt, {});
    kernel::InputMouseMove(Parent, {pt.X + 1, pt.Y}, {});
    kernel::AdvanceClock(3000);
    EXPECT_EQ(GTipText, u"about 2");
    // Two mouse moves over the same item still lead to a single question.
    ASSERT_EQ(Notices({TVN_GETINFOTIP}).size(), 1u);
}
