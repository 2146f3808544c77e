// Custom drawing, judged by what reaches the window's backing store: the background of each
// row, the fonts' colours, the check images, the drawing events and their order.

#include "TreeFixture.h"

#include <gfx/Bitmap.h>
#include <gfx/SysColors.h>
#include <vcl/Messages.h>

using namespace mktest;

namespace {

// Checks custom drawing by painting the tree and then reading pixels back from its window, or by
// recording the drawing events. The fixture gives the selection states different colours, so a
// single pixel is enough to tell which of them was used. A test arranges nodes, selection and
// focus, calls Paint, and only then looks at the label areas or at Events, because the helpers
// read whatever was painted last.
class CustomDrawTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        BuildSample();
        // Distinct colours, so that each pixel tells which rule painted it.
        Tree->SetSelectedColor(clRed);
        Tree->SetUnfocusedSelectedColor(clLime);
        Tree->SetDropSelectedColor(clAqua);
        TTreeOptions options = Tree->GetOptions();
        // With moHideSelection off, a selected row stays marked while another control has the
        // focus, which the unfocused colour depends on.
        Tree->SetOptions(options.Exclude(moHideSelection));
    }
    void TearDown() override {
        // One test changes the system colours, which are shared beyond the tree, so they are put
        // back before the next test.
        kernel::ResetSysColors();
        TreeTest::TearDown();
    }
    void Paint() {
        InvalidateRect(Tree->GetHandle(), nullptr, TRUE);
        // UpdateWindow delivers the paint before it returns, so pixels and events can be examined
        // straight after this call.
        UpdateWindow(Tree->GetHandle());
    }
    RECT Label(TmkTreeViewNode* Node) {
        RECT rect{};
        // TRUE asks for the text part only, not the whole row. The result is not checked, so the
        // node must not be inside a collapsed parent.
        TreeView_GetItemRect(Tree->GetHandle(), Node->GetItemId(), &rect, TRUE);
        return rect;
    }
    COLORREF Pixel(int X, int Y) {
        HDC dc = GetDC(Tree->GetHandle());
        // A point outside the client area yields CLR_INVALID, which matches no expected colour.
        const COLORREF color = GetPixel(dc, X, Y);
        ReleaseDC(Tree->GetHandle(), dc);
        return color;
    }
    // The text background: the label's top-left corner, left of and above the glyphs.
    COLORREF Background(TmkTreeViewNode* Node) {
        const RECT label = Label(Node);
        return Pixel(label.Left + 1, label.Top + 1);
    }
    // Looks for one exact match anywhere in the label, so it finds glyph pixels without knowing
    // their shape. The right and bottom edges are exclusive.
    bool LabelHasColour(TmkTreeViewNode* Node, COLORREF Color) {
        const RECT label = Label(Node);
        for (int y = label.Top; y < label.Bottom; ++y)
            for (int x = label.Left; x < label.Right; ++x)
                if (Pixel(x, y) == Color)
                    return true;
        return false;
    }
    void RecordDrawing() {
        Tree->OnBeforeCustomDraw = [this](TObject*) { Events.push_back("Before"); };
        Tree->OnCustomDraw = [this](TObject*) { Events.push_back("After"); };
        // The bool parameter is left untouched here, so recording does not alter how an item is
        // drawn.
        Tree->OnBeforeCustomDrawItem = [this](TObject*, TmkTreeViewNode* Node, const TRect&,
                                              TNodeStates, bool&) {
            Events.push_back("BeforeItem:" + Name(Node));
        };
        Tree->OnCustomDrawItem = [this](TObject*, TmkTreeViewNode* Node, const TRect&,
                                        TNodeStates) { Events.push_back("Item:" + Name(Node)); };
    }
};

TEST_F(CustomDrawTest, BackgroundFollowsTheFirstRuleThatApplies) {
    // Each row arranges one state of node C and gives the background expected for it. The last row
    // expects SelectedColor although C is only the drop target and not selected.
    const struct {
        const char* Name;
        std::function<void()> Arrange;
        COLORREF Expected;
    } cases[] = {
        {"own colour", [this] { N("C")->SetColor(clYellow); }, ColorToRGB(clYellow)},
        {"control colour", [this] { Tree->SetColor(clSilver); }, ColorToRGB(clSilver)},
        {"selected, focused",
         [this] {
             Tree->SetSelection(N("C"));
             Tree->SetFocus();
         },
         ColorToRGB(clRed)},
        {"selected, unfocused",
         [this] {
             Tree->SetSelection(N("C"));
             Form->SetFocus();
         },
         ColorToRGB(clLime)},
        {"unselected drop target", [this] { Tree->SetDropTarget(N("C")); }, ColorToRGB(clRed)},
    };
    for (const auto& c : cases) {
        Restart();
        BuildSample();
        Tree->SetSelectedColor(clRed);
        Tree->SetUnfocusedSelectedColor(clLime);
        c.Arrange();
        Paint();
        EXPECT_EQ(Background(N("C")), c.Expected) << c.Name;
    }
}

TEST_F(CustomDrawTest, AnOwnFontIsDrawnInItsColourUnlessSelected) {
    N("C")->GetFont()->SetColor(clBlue);
    Paint();
    EXPECT_TRUE(LabelHasColour(N("C"), ColorToRGB(clBlue)));
    EXPECT_FALSE(LabelHasColour(N("B"), ColorToRGB(clBlue)));
    EXPECT_EQ(Tree->GetSavedFont(), nullptr) << "the paint put the control's font back";

    Tree->SetSelection(N("C"));
    Tree->SetFocus();
    Paint();
    // The same search found blue before C was selected, so its absence now comes from the
    // selection.
    EXPECT_FALSE(LabelHasColour(N("C"), ColorToRGB(clBlue)));
    EXPECT_EQ(Background(N("C")), ColorToRGB(clRed));
}

TEST_F(CustomDrawTest, DrawingEventsComeInOrderAndDefaultDrawSkipsAnItem) {
    RecordDrawing();
    Tree->OnBeforeCustomDrawItem = [this](TObject*, TmkTreeViewNode* Node, const TRect&,
                                          TNodeStates, bool& DefaultDraw) {
        Events.push_back("BeforeItem:" + Name(Node));
        // Sets true for B and false for A and C. It is B that then gets no Item event and no
        // yellow background.
        DefaultDraw = Node == N("B");
    };
    N("B")->SetColor(clYellow);
    Events.clear();
    Paint();
    // The tree is collapsed, so only the three top-level rows appear.
    const std::vector<std::string> expected = {
        "Before", "BeforeItem:A", "Item:A", "BeforeItem:B", "BeforeItem:C", "Item:C", "After"};
    EXPECT_EQ(Events, expected);
    EXPECT_NE(Background(N("B")), ColorToRGB(clYellow)) << "B was left to the handler";
}

TEST_F(CustomDrawTest, ABulkSelectionChangePaintsNothing) {
    RecordDrawing();
    N("C")->SetColor(clYellow);
    Paint();
    Events.clear();
    Tree->SetColor(clSilver);
    // A paint in the middle of selecting everything, while the bulk flag is set.
    bool painted = false;
    Tree->OnChanging = [&](TObject*, TmkTreeViewNode*, bool&) {
        if (!painted) {
            // Set before painting, so the handler paints once however many nodes SelectAll
            // reports.
            painted = true;
            ASSERT_TRUE(Items->GetSelectionUpdating());
            Paint();
        }
    };
    Items->SelectAll();
    // Guards the next check: had the handler not run, Events would be empty for the wrong reason.
    EXPECT_TRUE(painted);
    EXPECT_TRUE(Events.empty());
}

TEST_F(CustomDrawTest, CheckImagesAreDrawnAndFollowTheButtonFace) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moCheckSupport));
    Items->SetCheckType(mktCheckBox);
    N("B")->SetCheckState(mksChecked);
    N("C")->SetEnabled(false);
    Paint();
    // The middle of each check box, a state image's width left of the label's middle.
    auto boxMiddle = [this](TmkTreeViewNode* Node) {
        const RECT label = Label(Node);
        // With a label starting at x = 60, the state image covers 44 to 59 and the pixel is taken
        // at 60 - 16 + 7 = 51.
        return Pixel(label.Left - 16 + 7, (label.Top + label.Bottom) / 2);
    };
    EXPECT_EQ(boxMiddle(N("A")), ColorToRGB(clWhite));
    EXPECT_EQ(boxMiddle(N("B")), ColorToRGB(clBlack));
    EXPECT_EQ(boxMiddle(N("C")), GetSysColor(COLOR_BTNFACE));

    const int index = COLOR_BTNFACE;
    const COLORREF face = RGB(200, 120, 40);
    SetSysColors(1, &index, &face);
    // The control is told of the new colours by hand; the paint after this must show the disabled
    // box of C in the new face.
    Tree->Perform(CM_SYSCOLORCHANGE, 0, 0);
    Paint();
    EXPECT_EQ(boxMiddle(N("C")), face);
}

TEST_F(CustomDrawTest, DrawTreeCopiesTheWholeTreeAndKeepsTheScrollPosition) {
    for (int i = 0; i < 40; ++i)
        Items->AddChild(nullptr, "row " + std::to_string(i));
    TmkTreeViewNode* last = Items->AddChild(nullptr, "last");
    last->SetColor(clYellow);
    Paint();
    // The native control updates its scroll bars once the pending messages have run.
    kernel::PumpMessages();
    const int before = GetScrollPos(Tree->GetHandle(), SB_VERT);
    // The tree must be taller than the window, or the copy would show nothing that the window does
    // not.
    ASSERT_GT(Tree->GetCanvasHeight(), Tree->GetClientHeight());
    EXPECT_EQ(Tree->GetCanvasWidth(), Tree->GetClientWidth());

    TBitmap target;
    target.SetSize(Tree->GetCanvasWidth(), Tree->GetCanvasHeight());
    Tree->DrawTree(target.GetCanvas());
    EXPECT_EQ(GetScrollPos(Tree->GetHandle(), SB_VERT), before);
    // The last row lies below the window; on the copy it shows at its place in the whole tree.
    const RECT row = Label(last);
    ASSERT_GT(row.Bottom, Tree->GetClientHeight());
    // Label gives client coordinates and no scroll offset is added, so they fit the copy only
    // while the tree is scrolled to the top.
    EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixels(row.Left + 1, row.Top + 1)),
              ColorToRGB(clYellow));
}

} // namespace
