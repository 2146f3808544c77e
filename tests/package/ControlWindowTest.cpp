// The control's window: re-creation with the nodes handed over, the accessors that talk to the
// window, and the image lists.

#include "TreeFixture.h"

#include <mkTreeView/CheckImages.h>

#include <base/ScopeExit.h>
#include <gfx/ImgList.h>
#include <gfx/SysColors.h>

#include <functional>

using namespace mktest;

namespace {

// Checks that the tree control keeps its nodes and settings when its native window is destroyed
// and made again, and which property changes cause that. Each test starts from the sample tree,
// changes something on the control, then reads the result back through the accessors or with a
// message sent straight to the native window. The message route shows that a value has reached the
// window itself. Where a test only needs a re-creation, it provokes one through an option such as
// moReadOnly or through the border style.
class ControlWindowTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        BuildSample();
    }
    LPARAM ImageList(WPARAM Kind) { return Send(TVM_GETIMAGELIST, Kind, nullptr); }
};

TEST_F(ControlWindowTest, ReCreationHandsOverNodesCaretTopItemAndChecks) {
    N("A")->Expand(true);
    Items->SetCheckType(mktCheckBox);
    N("B")->SetCheckState(mksChecked);
    Tree->SetIndent(31);
    // Indexes count depth first from zero: A is 0, A1 is 1, so index 2 is A1a.
    TmkTreeViewNode* third = Items->GetNodeFromIndex(2);
    Tree->SetSelection(third);
    Spy();
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moReadOnly));

    EXPECT_EQ(Texts(), "A A1 A1a A2 B B1 C");
    TmkTreeViewNode* caret = Tree->GetSelection();
    // The node objects are replaced together with the window, so the caret is identified by index
    // and text, not by the pointer taken before.
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret->GetAbsoluteIndex(), 2);
    EXPECT_EQ(caret->GetText(), "A1a");
    EXPECT_EQ(Tree->GetTopItem(), N("A"));
    EXPECT_TRUE(N("A")->GetExpanded());
    EXPECT_EQ(N("B")->GetCheckState(), mksChecked);
    EXPECT_EQ(Tree->GetIndent(), 31);
    // The old nodes went without OnDeletion; the caret's restoring was a selection change.
    for (const std::string& e : Events)
        EXPECT_EQ(e.rfind("Deletion", 0), std::string::npos) << e;
}

TEST_F(ControlWindowTest, OnlyTheFixedStyleOptionsReCreateTheWindow) {
    const struct {
        TTreeOption Option;
        bool ReCreates;
    } cases[] = {
        {moShowButtons, false},   {moShowLines, false},  {moShowRoot, false},
        {moHideSelection, false}, {moAutoExpand, false}, {moCheckSupport, false},
        {moHotTrack, true},       {moNoScroll, true},    {moReadOnly, true},
        {moRowSelect, true},      {moToolTips, true},
    };
    for (const auto& c : cases) {
        // A re-created window deletes every native item; the node objects go with them.
        bool recreated = false;
        Tree->OnCollapsing = [&](TObject*, TmkTreeViewNode*, bool&) { recreated = true; };
        TTreeOptions options = Tree->GetOptions();
        // Flipping the option from its present state makes each case a real change. The flips add
        // up over the loop, since nothing sets them back.
        Tree->SetOptions(options.Contains(c.Option) ? options.Exclude(c.Option)
                                                    : options.Include(c.Option));
        EXPECT_EQ(recreated, c.ReCreates) << int(c.Option);
        EXPECT_EQ(Texts(), "A A1 A1a A2 B B1 C") << int(c.Option);
    }
}

TEST_F(ControlWindowTest, ScrollDelayTimeIsAtLeastAHundred) {
    EXPECT_EQ(Tree->GetScrollDelayTime(), 300);
    // 50 is tried from the initial 300 and again when the window already holds 100; both must read
    // 100. 750 shows that larger values pass unchanged.
    const struct {
        Integer Set;
        Integer Read;
    } cases[] = {{50, 100}, {100, 100}, {50, 100}, {750, 750}};
    for (const auto& c : cases) {
        Tree->SetScrollDelayTime(c.Set);
        EXPECT_EQ(Send(TVM_GETSCROLLTIME, 0, nullptr), c.Read) << c.Set;
    }
}

TEST_F(ControlWindowTest, ItemHeightBelowOneRestoresTheDefault) {
    const ShortInt standard = Tree->GetItemHeight();
    ASSERT_GT(standard, 0);
    for (ShortInt value : {ShortInt(0), ShortInt(-5)}) {
        // Moving to 40 first makes the reset visible; otherwise a setter that ignored 0 or -5
        // would pass as well.
        Tree->SetItemHeight(40);
        Tree->SetItemHeight(value);
        EXPECT_EQ(Tree->GetItemHeight(), standard) << int(value);
    }
    // A native height of 200 does not fit a signed byte; a re-creation then restores the
    // default height.
    Send(TVM_SETITEMHEIGHT, 200, nullptr);
    // 200 read as a signed byte is 200 - 256 = -56, which falls in the same below-one range as the
    // values in the loop above.
    EXPECT_EQ(Tree->GetItemHeight(), -56);
    Tree->SetBorderStyle(bsNone);
    EXPECT_EQ(Tree->GetItemHeight(), standard);
}

TEST_F(ControlWindowTest, MarkColorSurvivesReCreation) {
    Tree->SetMarkColor(clRed);
    Tree->SetBorderStyle(bsNone);
    // The window reports a plain RGB value, so clRed is converted before comparing.
    EXPECT_EQ(Send(TVM_GETINSERTMARKCOLOR, 0, nullptr), static_cast<LRESULT>(ColorToRGB(clRed)));
    EXPECT_EQ(GetWindowLongPtr(Tree->GetHandle(), GWL_STYLE) & WS_BORDER, 0);
}

// The font colour reaches the window when the window is made. A system colour change sends it
// again only where it is itself a system colour, so that clWindowText follows a dark scheme; a
// fixed colour set on a live window changes nothing there, then or at the next scheme change.
TEST_F(ControlWindowTest, ASchemeChangeSendsTheFontColourOnlyWhenItIsASystemColour) {
    struct Row {
        const char* Name;
        TColor Color;
        bool SetBeforeTheWindow; // and the window made again
    };
    const Row rows[] = {
        {"window text set on the live window", clWindowText, false},
        {"a fixed colour set on the live window", clRed, false},
        {"a fixed colour set before the window was made", clRed, true},
    };
    const int index = COLOR_WINDOWTEXT;
    const COLORREF dark = RGB(230, 230, 230);
    // The scheme goes back also when a check stops the test.
    const TScopeExit classic([] { kernel::ResetSysColors(); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        kernel::ResetSysColors();
        Restart();
        if (row.SetBeforeTheWindow) {
            Tree->GetFont()->SetColor(row.Color);
            // A border change makes the window again.
            Tree->SetBorderStyle(bsNone);
        }
        const HWND window = Tree->GetHandle();
        const auto textColor = [&] {
            return static_cast<COLORREF>(SendMessage(window, TVM_GETTEXTCOLOR, 0, 0));
        };
        const COLORREF made = textColor();
        EXPECT_EQ(made, ColorToRGB(Tree->GetFont()->GetColor()));
        Tree->GetFont()->SetColor(row.Color);
        EXPECT_EQ(textColor(), made) << "only the making of the window sends the colour";
        SetSysColors(1, &index, &dark);
        kernel::BroadcastSysColorChange();
        ASSERT_EQ(Tree->GetHandle(), window);
        EXPECT_EQ(textColor(), row.Color == clWindowText ? dark : made);
    }
}

TEST_F(ControlWindowTest, ImageListsFollowTheirProperties) {
    EXPECT_EQ(ImageList(TVSIL_STATE), reinterpret_cast<LPARAM>(CheckImages()->GetHandle()));
    auto* states = new TImageList();
    Tree->SetStateImages(states);
    EXPECT_EQ(ImageList(TVSIL_STATE), reinterpret_cast<LPARAM>(states->GetHandle()));
    Tree->SetStateImages(nullptr);
    EXPECT_EQ(ImageList(TVSIL_STATE), reinterpret_cast<LPARAM>(CheckImages()->GetHandle()));

    // Freeing the list held in Images sets Images to nil and takes the images off the window;
    // the same for StateImages, which falls back to the check images.
    auto* images = new TImageList();
    Tree->SetImages(images);
    // The test still owns this list: it outlived being replaced by nullptr above, is assigned a
    // second time here and is deleted below.
    Tree->SetStateImages(states);
    EXPECT_EQ(ImageList(TVSIL_NORMAL), reinterpret_cast<LPARAM>(images->GetHandle()));
    delete images;
    delete states;
    EXPECT_EQ(Tree->GetImages(), nullptr);
    EXPECT_EQ(Tree->GetStateImages(), nullptr);
    EXPECT_EQ(ImageList(TVSIL_NORMAL), 0);
    EXPECT_EQ(ImageList(TVSIL_STATE), reinterpret_cast<LPARAM>(CheckImages()->GetHandle()));
}

TEST_F(ControlWindowTest, AnEmptyTreeIsNotSavedAcrossReCreation) {
    Items->Clear();
    Tree->SetBorderStyle(bsNone);
    EXPECT_EQ(Items->GetCount(), 0);
    // Adding a node shows that the new window is usable and that none of the cleared nodes has
    // come back.
    Items->AddChild(nullptr, "new");
    EXPECT_EQ(Texts(), "new");
}

TEST_F(ControlWindowTest, PropertiesThatReCreateTheWindowAndThoseThatChangeItsStyle) {
    const struct {
        const char* Name;
        std::function<void()> Change;
        bool ReCreates;
    } cases[] = {
        {"Color", [this] { Tree->SetColor(clYellow); }, true},
        {"Ctl3D", [this] { Tree->SetCtl3D(false); }, true},
        {"BorderStyle", [this] { Tree->SetBorderStyle(bsNone); }, true},
        {"SelectedColor", [this] { Tree->SetSelectedColor(clLime); }, false},
        {"DragMode", [this] { Tree->SetDragMode(dmAutomatic); }, false},
    };
    for (const auto& c : cases) {
        Restart();
        bool recreated = false;
        // Deleting a node's last child raises OnCollapsing for its parent, and the sample has such
        // parents, so this event marks a re-creation.
        Tree->OnCollapsing = [&](TObject*, TmkTreeViewNode*, bool&) { recreated = true; };
        c.Change();
        EXPECT_EQ(recreated, c.ReCreates) << c.Name;
        EXPECT_EQ(Texts(), "A A1 A1a A2 B B1 C") << c.Name;
        // The handler refers to this round's flag; the next round or the tear-down must not.
        Tree->OnCollapsing = nullptr;
    }
    // This reads the window left by the last case, so the DragMode row has to stay at the end of
    // the table.
    const LONG_PTR style = GetWindowLongPtr(Tree->GetHandle(), GWL_STYLE);
    EXPECT_EQ(style & TVS_DISABLEDRAGDROP, 0) << "automatic dragging lets the native drag start";
}

} // namespace
