// The multi-selection: the ordered list of selected nodes with the native highlight, the range
// and bulk operations with their single change notification, locking, level restriction, and
// the caret changes of the native control that feed the list.

#include "TreeFixture.h"

#include <comctl/TreeView.h>

using namespace mktest;

namespace {

// Each test starts from the sample A(A1(A1a) A2) B(B1) C with its branches collapsed. The tests
// compare three records of one selection that can disagree: the ordered list (SelectedTexts), the
// native highlight and the events that Spy collects.
class SelectionTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        BuildSample();
    }
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const std::string& e : Events)
            if (e.rfind("Change:", 0) == 0)
                out.push_back(e);
        return out;
    }
    // Reads the native item's state and not the list, so that a test can show the two apart, as
    // under a lock or after a refused clear.
    bool Highlighted(const std::string& Text) {
        return (NativeState(N(Text)) & TVIS_SELECTED) != 0;
    }
    // The highlight of every node in absolute order: " +" for highlighted, " -" for not.
    std::string Highlights() {
        std::string out;
        for (TmkTreeViewNode* node = Items->GetFirstNode(); node; node = node->GetNext())
            out += Highlighted(node->GetText()) ? " +" : " -";
        return out;
    }
};

TEST_F(SelectionTest, SelectNodeKeepsSelectionOrderAndTheNativeHighlight) {
    Spy();
    Items->SelectNode(N("C"), stSet);
    Items->SelectNode(N("A1"), stSet);
    Items->SelectNode(N("C"), stSet);
    EXPECT_EQ(SelectedTexts(), "C A1") << "selection order, no duplicate";
    EXPECT_EQ(Events, (std::vector<std::string>{"Changing:C", "Change:C", "Changing:A1",
                                                "Change:A1", "Changing:C", "Change:C"}));
    EXPECT_TRUE(Highlighted("C"));
    EXPECT_TRUE(N("A1")->GetSelected());
    // Neighbours follow the order of selecting: C comes before A1 here although it stands after it
    // in the tree.
    EXPECT_EQ(N("A1")->GetPrevSelected(), N("C"));
    EXPECT_EQ(N("C")->GetNextSelected(), N("A1"));
    EXPECT_EQ(N("B")->GetNextSelected(), nullptr) << "not selected";

    Items->SelectNode(N("C"), stToggle);
    Items->SelectNode(N("B"), stToggle);
    EXPECT_EQ(SelectedTexts(), "A1 B");
    EXPECT_FALSE(Highlighted("C"));
    N("A1")->SetSelected(false);
    EXPECT_EQ(SelectedTexts(), "B");
    EXPECT_EQ(Items->GetSelectedCount(), 1);
}

TEST_F(SelectionTest, ARefusedChangeIsANoOp) {
    Spy();
    Tree->OnChanging = [](TObject*, TmkTreeViewNode*, bool& Allow) { Allow = false; };
    Items->SelectNode(N("B"), stSet);
    EXPECT_EQ(Items->GetSelectedCount(), 0);
    EXPECT_FALSE(Highlighted("B"));
    EXPECT_TRUE(Changes().empty());
}

TEST_F(SelectionTest, LevelSelectionOnlySelectsOnTheSelectLevel) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moLevelSelection).Include(moMultiSelect));
    Items->SelectNode(N("B"), stSet);
    EXPECT_EQ(Items->GetSelectedCount(), 0) << "no caret change yet, so no level";

    // The caret change sets the select level to 1 and puts B1 in the list. SelectAll then appends
    // the other nodes of that level, which is why B1 stands before A1 and A2; A1a, at level 2,
    // stays out.
    SelectByControl(N("B1"));
    EXPECT_EQ(Items->GetSelectLevel(), 1);
    Items->SelectAll();
    EXPECT_EQ(SelectedTexts(), "B1 A1 A2") << "collapsed branches too, only level 1";
}

TEST_F(SelectionTest, ALockedSelectionKeepsTheListButStillHighlightsAndNotifies) {
    Items->SelectNode(N("A"), stSet);
    Spy();
    // The lock freezes the list alone. Selecting B and resetting A still change the native
    // highlight and notify, so from here the list says A while the control shows B.
    Items->LockSelection();
    Items->SelectNode(N("B"), stSet);
    Items->SelectNode(N("A"), stReset);
    EXPECT_EQ(SelectedTexts(), "A");
    EXPECT_TRUE(Highlighted("B"));
    EXPECT_FALSE(Highlighted("A"));
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Change:B", "Change:A"}));
    Items->UnlockSelection();
    // The lock is gone after the first call and this surplus one changes nothing: B then joins the
    // list behind A.
    Items->UnlockSelection();
    Items->SelectNode(N("B"), stSet);
    EXPECT_EQ(SelectedTexts(), "A B") << "one unlock undid the lock; a second did nothing";
}

TEST_F(SelectionTest, SelectNodesSelectsTheVisibleRangeWithOneNotification) {
    // Opens A but not A1, so the visible order is A, A1, A2, B, C; A1a and B1 stay hidden. The
    // expected ranges below count on this.
    N("A")->Expand(false);
    struct Case {
        const char* Name;
        const char* From;
        const char* To;
        bool AddOnly;
        const char* Selected;
        const char* Change;
    };
    // In the last case the walk from A2 passes B and C without meeting the hidden B1, so it ends
    // at the last visible node. C lies in that range and was selected beforehand, so it keeps its
    // place at the front: "C A2 B". The notification still names B1, the end that was asked for.
    const Case cases[] = {
        {"forward, replacing", "A1", "B", false, "A1 A2 B", "Change:B"},
        {"backward ends are swapped", "B", "A1", false, "A1 A2 B", "Change:B"},
        {"adding keeps the old selection", "A2", "B", true, "C A2 B", "Change:B"},
        {"one node alone", "A2", "A2", false, "A2", "Change:A2"},
        {"a hidden end extends to the last visible node", "A2", "B1", false, "C A2 B", "Change:B1"},
    };
    for (const Case& c : cases) {
        Tree->ClearSelection();
        Items->SelectNode(N("C"), stSet);
        Spy();
        // From the second round on the handlers are in place while C is selected above, so those
        // entries are dropped just before the call under test.
        Events.clear();
        Items->SelectNodes(N(c.From), N(c.To), c.AddOnly);
        EXPECT_EQ(SelectedTexts(), c.Selected) << c.Name;
        EXPECT_EQ(Changes(), (std::vector<std::string>{c.Change})) << c.Name;
        EXPECT_FALSE(Items->GetSelectionUpdating()) << c.Name;
    }
    Events.clear();
    Items->SelectNodes(nullptr, N("A"), false);
    EXPECT_TRUE(Events.empty());
}

TEST_F(SelectionTest, SelectNodesNotifiesAndClearsTheFlagWhenAHandlerRaises) {
    Spy();
    Tree->OnChanging = [this](TObject*, TmkTreeViewNode* Node, bool&) {
        if (Node == N("B"))
            throw EAbort("stop");
    };
    // The visible range is A, B, C. A is selected, then the question about B raises, so the list
    // stops at A. The single notification still goes out and names C, the end of the range, and
    // the updating flag is cleared.
    EXPECT_THROW(Items->SelectNodes(N("A"), N("C"), false), EAbort);
    EXPECT_FALSE(Items->GetSelectionUpdating());
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Change:C"}));
    EXPECT_EQ(SelectedTexts(), "A");
}

TEST_F(SelectionTest, ToggleSelectionRangeTogglesStrictlyBetweenTheEnds) {
    N("A")->Expand(false);
    Items->SelectNode(N("A2"), stSet);
    Spy();
    // Between C and A lie B, A2 and A1. A2 was selected and drops out, while B and A1 join in that
    // order, so the walk goes from the first argument towards the second. The ends stay untouched,
    // and the one notification names the second argument.
    Items->ToggleSelectionRange(N("C"), N("A"));
    EXPECT_EQ(SelectedTexts(), "B A1");
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Change:A"}));

    Events.clear();
    Items->ToggleSelectionRange(N("A"), N("A1"));
    EXPECT_EQ(SelectedTexts(), "B A1");
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Change:A1"})) << "adjacent: only notifies";

    Events.clear();
    Items->ToggleSelectionRange(N("A"), N("A"));
    EXPECT_TRUE(Events.empty());
}

TEST_F(SelectionTest, SelectAllSelectsEveryNodeInTreeOrderWithOneNotification) {
    Spy();
    Items->SelectAll();
    EXPECT_EQ(SelectedTexts(), "A A1 A1a A2 B B1 C");
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Change:C"}));
    EXPECT_TRUE(Highlighted("A1a"));
}

// Without anyone to ask, every native item takes its highlight in one message; the outcome is
// the one that asking about each node gives.
TEST_F(SelectionTest, SelectAllEndsTheSameWithAndWithoutAnyoneAsked) {
    std::string outcome[2];
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        // The handlers of the round before go first: its OnChange counts in a variable that ended
        // with that round, and the calls below would reach it.
        Tree->OnChanging = nullptr;
        Tree->OnChange = nullptr;
        Tree->ClearSelection();
        Items->SelectNode(N("B1"), stSet);
        int changes = 0;
        Tree->OnChange = [&](TObject*, TmkTreeViewNode*) { ++changes; };
        if (asked)
            Tree->OnChanging = [](TObject*, TmkTreeViewNode*, bool&) {};
        Items->SelectAll();
        std::string& picture = outcome[asked ? 1 : 0];
        picture = SelectedTexts() + " |" + Highlights();
        EXPECT_EQ(changes, 1);
    }
    EXPECT_EQ(outcome[0], "B1 A A1 A1a A2 B C | + + + + + + +");
    EXPECT_EQ(outcome[0], outcome[1]);
}

// With every node selected and nobody to ask, every native item loses its highlight in one
// message; the outcome is the one that asking about each node gives.
TEST_F(SelectionTest, ClearingAWholeSelectionEndsTheSameWithAndWithoutAnyoneAsked) {
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        Tree->OnChanging = nullptr;
        Items->SelectAll();
        int changes = 0;
        int questions = 0;
        Tree->OnChange = [&](TObject*, TmkTreeViewNode* Node) {
            ++changes;
            EXPECT_EQ(Node, nullptr);
        };
        if (asked)
            Tree->OnChanging = [&](TObject*, TmkTreeViewNode*, bool&) { ++questions; };
        Tree->ClearSelection();
        EXPECT_EQ(SelectedTexts() + "|" + Highlights(), "| - - - - - - -");
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(questions, asked ? 7 : 0);
        // SelectAll in the next round reports a node, which this handler would count as a failure,
        // and the counters it refers to end with this loop body.
        Tree->OnChange = nullptr;
    }
}

TEST_F(SelectionTest, ClearSelectionEmptiesTheListEvenOfRefusedNodes) {
    Items->SelectNode(N("A"), stSet);
    Items->SelectNode(N("B"), stSet);
    Spy();
    // A is let go and B is refused. The list is emptied regardless, so B ends up highlighted
    // without being in it.
    Tree->OnChanging = [this](TObject*, TmkTreeViewNode* Node, bool& Allow) {
        Allow = Node != N("B");
    };
    Tree->ClearSelection();
    EXPECT_EQ(Items->GetSelectedCount(), 0);
    EXPECT_FALSE(Highlighted("A"));
    EXPECT_TRUE(Highlighted("B")) << "a refused node keeps its highlight";
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Change:nil"}));
    EXPECT_FALSE(Items->IsSelectionLocked());

    Events.clear();
    // The list decides whether there is work: it is empty, so the call is silent even though B is
    // still highlighted.
    Tree->ClearSelection();
    EXPECT_TRUE(Events.empty()) << "nothing selected, nothing reported";
}

TEST_F(SelectionTest, SwitchingMultiSelectOffClearsTheSelection) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moMultiSelect));
    Items->SelectNode(N("A"), stSet);
    Spy();
    Tree->SetOptions(options.Exclude(moMultiSelect));
    EXPECT_EQ(Items->GetSelectedCount(), 0);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"Change:nil"}));
}

TEST_F(SelectionTest, CaretChangesMoveTheCaretsEntryAndFollowItsLevel) {
    N("A")->Expand(false);
    Spy();
    SelectByControl(N("A1"));
    EXPECT_EQ(Events, (std::vector<std::string>{"Changing:A1", "Change:A1"}));
    EXPECT_EQ(Items->GetSelectLevel(), 1);
    EXPECT_EQ(Tree->GetSelection(), N("A1"));

    Items->SelectNode(N("C"), stSet);
    // A1 leaves because it was the caret's entry, while C, added by code without moving the caret,
    // stays. The level follows the caret from 1 to 0.
    SelectByControl(N("B"));
    EXPECT_EQ(SelectedTexts(), "C B") << "the old caret node left, the new one joined";
    EXPECT_EQ(Items->GetSelectLevel(), 0);
}

TEST_F(SelectionTest, ARefusedCaretChangeKeepsTheCaret) {
    SelectByControl(N("A"));
    Spy();
    // Taking the place of Spy's handler, this one must record the question itself, or the log
    // could not show that it was asked.
    Tree->OnChanging = [this](TObject*, TmkTreeViewNode* Node, bool& Allow) {
        Events.push_back("Changing:" + Name(Node));
        Allow = false;
    };
    SelectByControl(N("B"));
    EXPECT_EQ(Tree->GetSelection(), N("A"));
    EXPECT_EQ(Events, (std::vector<std::string>{"Changing:B"}));
}

TEST_F(SelectionTest, ADelayedChangeReportsTheLastCaretOnceAndDeletionDropsIt) {
    Tree->SetChangeDelay(500);
    Spy();
    SelectByControl(N("A"));
    // Each caret change restarts the wait of 500: C is chosen at 200, so nothing is reported up to
    // 699 and the report comes at 700. The questions are not delayed.
    kernel::AdvanceClock(100);
    SelectByControl(N("B"));
    kernel::AdvanceClock(100);
    SelectByControl(N("C"));
    kernel::AdvanceClock(499);
    EXPECT_EQ(Changes().size(), 0u);
    kernel::AdvanceClock(1);
    EXPECT_EQ(Events,
              (std::vector<std::string>{"Changing:A", "Changing:B", "Changing:C", "Change:C"}));
    Events.clear();
    SelectByControl(N("A"));
    // B1 is not the node waiting to be reported; deleting it drops the report about A all the
    // same.
    N("B1")->Delete();
    kernel::AdvanceClock(1000);
    EXPECT_TRUE(Changes().empty()) << "the deletion dropped the pending notification";
}

// Deleting the caret's node moves the caret on. Under a delay the application still hears of the
// new caret, once, as it does at once without one; a pending report of the deleted node itself
// goes with the node.
TEST_F(SelectionTest, DeletingTheCaretsNodeReportsTheNewCaretAlsoUnderADelay) {
    // Without a delay the new caret is reported before the old node's deletion; with one it comes
    // after, when the clock runs on. Deleting B1 leaves B childless, so B collapses first.
    // Deleting A1 takes A1a along, child before parent, and the caret goes to A2. In the last row
    // the caret stays on A, and the waiting report of C vanishes with C.
    const struct {
        const char* Name;
        Integer Delay;
        const char* Caret;
        const char* SelectedBefore; // by code just before the deletion, or nullptr
        const char* Deleted;
        std::vector<std::string> Expected;
    } rows[] = {
        {"no delay", 0, "A2", nullptr, "A2", {"Changing:A1", "Change:A1", "Deletion:A2"}},
        {"the caret after a sibling",
         500,
         "A2",
         nullptr,
         "A2",
         {"Changing:A1", "Deletion:A2", "Change:A1"}},
        {"an only child",
         500,
         "B1",
         nullptr,
         "B1",
         {"Collapsing:B", "Collapsed:B", "Changing:B", "Deletion:B1", "Change:B"}},
        {"the caret's parent",
         500,
         "A1a",
         nullptr,
         "A1",
         {"Changing:A2", "Deletion:A1a", "Deletion:A1", "Change:A2"}},
        {"a pending report of the deleted node", 500, "A", "C", "C", {"Changing:C", "Deletion:C"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Restart();
        BuildSample();
        Tree->FullExpand();
        Tree->SetChangeDelay(row.Delay);
        SelectByControl(N(row.Caret));
        kernel::AdvanceClock(1000);
        Spy();
        if (row.SelectedBefore != nullptr)
            Items->SelectNode(N(row.SelectedBefore), stSet);
        N(row.Deleted)->Delete();
        kernel::AdvanceClock(1000);
        EXPECT_EQ(Events, row.Expected);
    }
}

TEST_F(SelectionTest, FocusSetsAMissingAnchorToTheCaret) {
    SelectByControl(N("B"));
    Tree->SetFocus();
    EXPECT_EQ(Tree->GetAnchorNode(), N("B"));
    // Focus has to leave the tree first, so that the second SetFocus is a real gain of focus and
    // would set the anchor to C if it were missing.
    Form->SetFocus();
    SelectByControl(N("C"));
    Tree->SetFocus();
    EXPECT_EQ(Tree->GetAnchorNode(), N("B")) << "an anchor already set stays";
}

} // namespace
