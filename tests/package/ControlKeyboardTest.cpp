// The control's keyboard in multi-select mode, by keys through the kernel's input queue: runs
// grown and shrunk with Shift, jumps, Space as a check click, the F1 help chain and the
// type-ahead string; and single-select mode, which adds nothing.

#include "InputFixture.h"

using namespace mktest;

namespace {

// The sample tree shows its rows in the order A, A1, A1a, A2, B, B1, C, and the expected strings
// below rest on that order. A click comes before the first key, so that caret and anchor stand on
// a known node; the keys then move them, and the tests read both back together with the selection.
class ControlKeyboardTest : public InputTest {
protected:
    // Walks the nodes in tree order and puts a space after each hit, so a result ends in a space,
    // as in "A2 B B1 C ". SelectedTexts follows the order of the selection list instead, which can
    // differ from tree order, as in "C B".
    std::string SelectedInTreeOrder() const {
        std::string out;
        for (TmkTreeViewNode* n = Items->GetFirstNode(); n != nullptr; n = n->GetNext())
            if (n->GetSelected())
                out += n->GetText() + " ";
        return out;
    }
};

TEST_F(ControlKeyboardTest, ShiftArrowsGrowAndShrinkARun) {
    Click(N("A1"));
    for (int i = 0; i < 3; ++i)
        Key(VK_DOWN, Shift);
    EXPECT_EQ(Caret(), N("B"));
    EXPECT_EQ(SelectedInTreeOrder(), "A1 A1a A2 B ") << "four consecutive rows";
    // The anchor stays on A1 while the caret goes back from B to A2, so the run becomes A1 to A2
    // and B drops out.
    Key(VK_UP, Shift);
    EXPECT_FALSE(N("B")->GetSelected()) << "moving back shrinks the run";
    EXPECT_TRUE(N("A2")->GetSelected());
    EXPECT_EQ(Caret(), N("A2"));
    EXPECT_EQ(Tree->GetAnchorNode(), N("A1"));
}

TEST_F(ControlKeyboardTest, ShiftEndFromTheMiddleSelectsToTheLastRow) {
    Click(N("A2"));
    Key(VK_END, Shift);
    EXPECT_EQ(SelectedInTreeOrder(), "A2 B B1 C ");
    EXPECT_EQ(Caret(), N("C"));
    EXPECT_EQ(Tree->GetAnchorNode(), N("A2"));
}

TEST_F(ControlKeyboardTest, PlainNavigationStartsAfreshAndMovesTheAnchor) {
    struct Row {
        const char* Name;
        UINT Vk;
        const char* Selected;
        const char* Caret;
        const char* Anchor;
    };
    // The two clicks before the key leave "B C" selected with the caret on B and the anchor on C.
    // Since caret and anchor differ, a key that moves the anchor can be told from one that leaves
    // it, as the digit does.
    const Row rows[] = {
        {"down", VK_DOWN, "B1", "B1", "B1"},
        {"home", VK_HOME, "A", "A", "A"},
        {"keypad plus expands and empties the selection", VK_ADD, "", "B", "B"},
        {"the digit 0 passes on untouched", '0', "B C", "B", "C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Restart();
        Click(N("C"));
        Click(N("B"), Ctrl);
        Key(row.Vk);
        EXPECT_EQ(SelectedTexts(), row.Selected);
        EXPECT_EQ(Name(Caret()), row.Caret);
        EXPECT_EQ(Name(Tree->GetAnchorNode()), row.Anchor);
    }
}

TEST_F(ControlKeyboardTest, LeftOnAChildMovesTheCaretEntryToTheParent) {
    // The list is "B1 C" before the key. B1 is taken out and its parent B goes in behind C, which
    // gives "C B" and not tree order.
    Click(N("C"));
    Click(N("B1"), Ctrl);
    Key(VK_LEFT);
    EXPECT_EQ(Caret(), N("B"));
    EXPECT_EQ(SelectedTexts(), "C B") << "the child left, the parent joined, C stayed";
}

TEST_F(ControlKeyboardTest, SpaceClicksTheCaretsCheckOnlyInMultiSelectMode) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moCheckSupport));
    Items->SetCheckType(mktCheckBox);
    int keyDowns = 0;
    // The count runs on through both halves of the test: it must still be 0 after the Space in
    // multi-select mode and reach 1 with the Space in single-select mode.
    Tree->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { keyDowns += Key == VK_SPACE; };
    Click(N("B"));
    Key(VK_SPACE, None, " ");
    EXPECT_EQ(N("B")->GetCheckState(), mksChecked);
    EXPECT_EQ(keyDowns, 0) << "the key-down is consumed";
    Tree->SetOptions(Tree->GetOptions().Exclude(moMultiSelect));
    Click(N("C"));
    Key(VK_SPACE, None, " ");
    EXPECT_EQ(N("C")->GetCheckState(), mksUnchecked);
    EXPECT_EQ(keyDowns, 1);
    EXPECT_EQ(Tree->GetAnchorNode(), N("C")) << "single select: the anchor follows the caret";
}

TEST_F(ControlKeyboardTest, F1AsksTheNodesThenTheControlsForAHelpContext) {
    std::vector<Integer> shown;
    Application->OnHelp = [&](Word Command, NativeInt Data, bool&) {
        EXPECT_EQ(Command, HELP_CONTEXT);
        shown.push_back(static_cast<Integer>(Data));
        return true;
    };
    struct Row {
        const char* Name;
        const char* Gives; // the node that names context 7, "" none
        Integer ControlContext;
        Integer FormContext;
        const char* Asked;
        std::vector<Integer> Shown;
    };
    const Row rows[] = {
        {"the caret's parent", "A1", 0, 0, "A1a A1", {7}},
        {"no node: the control", "", 5, 3, "A1a A1 A", {5}},
        {"no node, no control: the form", "", 0, 3, "A1a A1 A", {3}},
        {"none anywhere", "", 0, 0, "A1a A1 A", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        shown.clear();
        Tree->SetHelpContext(row.ControlContext);
        Form->SetHelpContext(row.FormContext);
        std::string asked;
        Tree->OnHelpContext = [&](TObject*, TmkTreeViewNode* Node, Integer& Context) {
            asked += (asked.empty() ? "" : " ") + Name(Node);
            // The nodes asked have non-empty texts, so a row with "" in Gives matches none of them
            // and the question climbs from A1a to A. With "A1" the second node answers and A is
            // not asked.
            if (Node->GetText() == row.Gives)
                Context = 7;
        };
        Click(N("A1a"));
        Key(VK_F1);
        EXPECT_EQ(asked, row.Asked);
        EXPECT_EQ(shown, row.Shown);
        // The next row clicks A1a again at the same point; without this step the two clicks could
        // count as a double click.
        kernel::AdvanceClock(GetDoubleClickTime() + 1);
    }
    // The handler holds a reference to the local vector, and Application lives on after this test,
    // so it has to be removed here.
    Application->OnHelp = nullptr;
}

TEST_F(ControlKeyboardTest, TypeAheadClearsTheSelectionAndShowsItsString) {
    Click(N("A"));
    Click(N("C"), Ctrl);
    EXPECT_EQ(Tree->GetSearchString(), "");
    // Key takes the virtual key and the character separately. The lower-case "b" still finds node
    // B, so the search ignores case.
    Key('B', None, "b");
    EXPECT_EQ(Tree->GetSearchString(), "b");
    EXPECT_EQ(Caret(), N("B"));
    EXPECT_EQ(SelectedTexts(), "B") << "the letter cleared the selection, the jump selected B";
    Key('1', None, "1");
    EXPECT_EQ(Tree->GetSearchString(), "b1");
    EXPECT_EQ(Caret(), N("B1"));
    // Two seconds without a key are enough for the string to lapse; a later letter would then
    // start a new search.
    kernel::AdvanceClock(2000);
    EXPECT_EQ(Tree->GetSearchString(), "");
}

} // namespace
