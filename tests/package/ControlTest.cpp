// The control's side of the model: flags that must not stay set when a handler raises, the
// options that change the window's styles, and the accessors that answer without a window.

#include "TreeFixture.h"

#include <functional>

using namespace mktest;

namespace {

// Most of these tests call the control and its items directly and compare the answers with the
// native window: its style bits, and the expansions it reports through events.
class ControlTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        BuildSample();
    }
    LONG_PTR Style() { return GetWindowLongPtr(Tree->GetHandle(), GWL_STYLE); }
};

TEST_F(ControlTest, FlagsAreClearedWhenAHandlerRaises) {
    // Arm installs the raising handler and prepares the tree; Run makes the one call that has to
    // let the exception through.
    struct Case {
        const char* Name;
        std::function<void()> Arm;
        std::function<void()> Run;
    };
    auto raiseOnChanging = [this] {
        Tree->OnChanging = [](TObject*, TmkTreeViewNode*, bool&) { throw EAbort("stop"); };
    };
    const Case cases[] = {
        {"expanding",
         [this] {
             Tree->OnExpanding = [](TObject*, TmkTreeViewNode*, bool&) { throw EAbort("stop"); };
         },
         [this] { N("A")->Expand(false); }},
        {"select all", raiseOnChanging, [this] { Items->SelectAll(); }},
        {"toggle range", raiseOnChanging, [this] { Items->ToggleSelectionRange(N("A"), N("C")); }},
        {"clear selection",
         [this] {
             // The nodes are selected before the raising handler is set, so that ClearSelection is
             // the call that meets it.
             Items->SelectNode(N("A"), stSet);
             Items->SelectNode(N("B"), stSet);
             Tree->OnChanging = [](TObject*, TmkTreeViewNode*, bool&) { throw EAbort("stop"); };
         },
         [this] { Tree->ClearSelection(); }},
    };
    for (const Case& c : cases) {
        Restart();
        c.Arm();
        EXPECT_THROW(c.Run(), EAbort) << c.Name;
        EXPECT_FALSE(Items->GetSelectionUpdating()) << c.Name;
        EXPECT_FALSE(Items->IsSelectionLocked()) << c.Name;
        EXPECT_EQ(Items->GetSelectedCount(), 0) << c.Name;
        // The first case leaves a raising handler here, which would also stop the expansion used
        // as a probe below.
        Tree->OnExpanding = nullptr;
        // The native control's expansions still reach the events: no suppression stayed on.
        bool reported = false;
        Tree->OnExpanded = [&](TObject*, TmkTreeViewNode*) { reported = true; };
        // Goes past the node's own Expand to the native control. Had the failed call left events
        // suppressed, OnExpanded would stay silent here.
        TreeView_Expand(Tree->GetHandle(), N("B")->GetItemId(), TVE_EXPAND);
        EXPECT_TRUE(reported) << c.Name;
        // The handler refers to a local of this loop pass and must not outlive it.
        Tree->OnExpanded = nullptr;
    }
}

TEST_F(ControlTest, RowSelectExcludesLinesAndStylesChangeInPlace) {
    TTreeOptions options = Tree->GetOptions();
    // Both options are asked for together; row selection wins and the lines are dropped from the
    // stored set as well as from the style.
    Tree->SetOptions(options.Include(moRowSelect).Include(moShowLines));
    // Row selection re-creates the window; the options below change it in place.
    TmkTreeViewNode* a = N("A");
    EXPECT_FALSE(Tree->GetOptions().Contains(moShowLines));
    EXPECT_TRUE(Tree->GetOptions().Contains(moRowSelect));
    EXPECT_NE(Style() & TVS_FULLROWSELECT, 0);
    EXPECT_EQ(Style() & TVS_HASLINES, 0);

    // moHideSelection works the other way round: setting it removes TVS_SHOWSELALWAYS, and
    // excluding it brings the style back.
    const struct {
        TTreeOption Option;
        DWORD Style;
        bool StyleWhenSet;
    } cases[] = {
        {moShowButtons, TVS_HASBUTTONS, true},
        {moShowRoot, TVS_LINESATROOT, true},
        {moHideSelection, TVS_SHOWSELALWAYS, false},
        {moAutoExpand, TVS_SINGLEEXPAND, true},
    };
    for (const auto& c : cases) {
        TTreeOptions on = Tree->GetOptions();
        Tree->SetOptions(on.Include(c.Option));
        EXPECT_EQ((Style() & c.Style) != 0, c.StyleWhenSet) << int(c.Option);
        TTreeOptions off = Tree->GetOptions();
        Tree->SetOptions(off.Exclude(c.Option));
        EXPECT_EQ((Style() & c.Style) != 0, !c.StyleWhenSet) << int(c.Option);
    }
    EXPECT_EQ(N("A"), a) << "the node objects survive";
}

TEST_F(ControlTest, AccessorsAnswerNilWithoutAWindow) {
    TCustommkTreeView orphan(nullptr);
    EXPECT_EQ(orphan.GetSelection(), nullptr);
    EXPECT_EQ(orphan.GetTopItem(), nullptr);
    EXPECT_EQ(orphan.GetDropTarget(), nullptr);
    EXPECT_EQ(orphan.GetItems()->GetCount(), 0);
    // Checked after the getters, to show that asking them did not create a window.
    EXPECT_FALSE(orphan.HandleAllocated());
    EXPECT_EQ(orphan.GetOptions(), TCustommkTreeView::DefaultOptions);
}

TEST_F(ControlTest, TheCaretAndTopItemAreNodes) {
    Tree->SetSelection(N("B"));
    EXPECT_EQ(Tree->GetSelection(), N("B"));
    EXPECT_EQ(Tree->GetTopItem(), N("A"));
    Tree->SetSelection(nullptr);
    EXPECT_EQ(Tree->GetSelection(), nullptr);
}

TEST_F(ControlTest, FullExpandAndFullCollapseVisitEveryParent) {
    Spy();
    Tree->FullExpand();
    // Parents come before their children, and nodes without children raise no events: A, A1 and B
    // appear, while A1a, A2, B1 and C do not.
    EXPECT_EQ(Events, (std::vector<std::string>{"Expanding:A", "Expanded:A", "Expanding:A1",
                                                "Expanded:A1", "Expanding:B", "Expanded:B"}));
    // A1a shows only if both A and A1 are open, so it stands for the whole branch.
    EXPECT_TRUE(N("A1a")->IsNodeVisible());
    Tree->FullCollapse();
    EXPECT_FALSE(N("A1")->IsNodeVisible());
}

} // namespace
