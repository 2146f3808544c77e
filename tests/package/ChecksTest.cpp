// Check marks: the state changes, images and events of each check type, the cascades to
// children, three-state parents following their children, clicks, type changes and enabling.

#include "TreeFixture.h"

using namespace mktest;

namespace {

// Drives check marks on a small sample tree through the setters and clicks and compares each
// node's state, its image and the events raised. A type set on a node governs that node's
// children, not the node itself, and the type set on Items governs the top-level nodes; many tests
// therefore set a type on "B" and then look at "B1". Events are recorded from the call of Spy
// onwards, so the tests prepare the tree first and spy afterwards. Where a test needs a refusal or
// an exception, it assigns its own OnChecking after that.
class ChecksTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        TTreeOptions options = Tree->GetOptions();
        Tree->SetOptions(options.Include(moCheckSupport));
        BuildSample();
    }
    // Gives P's children the type and forgets the events.
    void Govern(TmkTreeViewNode* P, TCheckType Type) {
        // The type change may alter the children's marks, so the events are cleared after it and
        // not before.
        P->SetCheckType(Type);
        Events.clear();
    }
    // One "state/image" pair for each direct child, in order: "1/6 0/5" is a checked radio button
    // followed by an unchecked one. Grandchildren are not included.
    std::string Marks(const TmkTreeViewNode* P) {
        std::string out;
        for (TmkTreeViewNode* c : P->GetChildList())
            out += (out.empty() ? "" : " ") + std::to_string(c->GetCheckState()) + "/" +
                   std::to_string(c->GetStateIndex());
        return out;
    }
};

TEST_F(ChecksTest, NewNodesShowTheirParentsTypeButStayUnchecked) {
    const struct {
        TCheckType Type;
        Integer Image;
    } cases[] = {{mktNone, 0},        {mktCheckBox, 1},   {mktCheckBoxGrayed, 1},
                 {mktRadioButton, 5}, {mktTextButton, 9}, {mktNumberButton, 10},
                 {mktDateButton, 11}, {mktTimeButton, 12}};
    for (const auto& c : cases) {
        // The type is set before the node is added, because a child already present would have its
        // mark reset by the type change, which is another rule.
        N("C")->SetCheckType(c.Type);
        TmkTreeViewNode* node = Items->AddChild(N("C"), "X");
        EXPECT_EQ(node->GetStateIndex(), c.Image) << int(c.Type);
        // The native control keeps the image index in bits 12 to 15 of the item state, so image 5
        // is compared as 0x5000. This shows that the control was told, and not only the node
        // object.
        EXPECT_EQ(NativeState(node) & TVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(c.Image));
        EXPECT_EQ(node->GetCheckState(), mksUnchecked) << int(c.Type);
        // Removed so that the next type starts without a child left over from this one.
        node->Delete();
    }
    Items->SetCheckType(mktRadioButton);
    EXPECT_EQ(Items->AddChild(nullptr, "Top")->GetStateIndex(), 5) << "the collection governs";
}

TEST_F(ChecksTest, SetCheckStateByGoverningType) {
    struct Case {
        const char* Name;
        TCheckType Type;
        TCheckState Before, Value, After;
        Integer Image; // expected StateIndex afterwards
    };
    // Before is set through the same setter as Value, so it has to be a state that the type
    // accepts. The image does not always move with the state: mksGrayed is stored under a
    // three-state type while the image stays 1, that of an unchecked box.
    const Case cases[] = {
        {"none changes nothing", mktNone, mksUnchecked, mksChecked, mksUnchecked, 0},
        {"box checks", mktCheckBox, mksUnchecked, mksChecked, mksChecked, 2},
        {"box takes partly as checked", mktCheckBox, mksUnchecked, mksCheckedGrayed, mksChecked, 2},
        {"box unchecks", mktCheckBox, mksChecked, mksUnchecked, mksUnchecked, 1},
        {"box takes a button state as unchecked", mktCheckBox, mksChecked, mksTextButton,
         mksUnchecked, 1},
        {"three-state stores partly", mktCheckBoxGrayed, mksUnchecked, mksCheckedGrayed,
         mksCheckedGrayed, 4},
        {"three-state stores grayed, image kept", mktCheckBoxGrayed, mksUnchecked, mksGrayed,
         mksGrayed, 1},
        {"radio checks", mktRadioButton, mksUnchecked, mksChecked, mksChecked, 6},
        {"radio is never unchecked by itself", mktRadioButton, mksChecked, mksUnchecked, mksChecked,
         6},
        {"button takes its own state", mktDateButton, mksDateButton, mksDateButton, mksDateButton,
         11},
        {"button ignores another state", mktDateButton, mksDateButton, mksChecked, mksDateButton,
         11},
    };
    for (const Case& c : cases) {
        Restart();
        // Looked up again after each Restart, because the node of the previous tree is gone.
        TmkTreeViewNode* b1 = N("B1");
        N("B")->SetCheckType(c.Type);
        b1->SetCheckState(c.Before);
        // Spying starts after the Before state is in place, so the one expected pair of events
        // belongs to the call under test.
        Spy();
        b1->SetCheckState(c.Value);
        EXPECT_EQ(b1->GetCheckState(), c.After) << c.Name;
        EXPECT_EQ(b1->GetStateIndex(), c.Image) << c.Name;
        EXPECT_EQ(Events, (std::vector<std::string>{"Checking:B1", "Checked:B1"}))
            << c.Name << ": the events fire whether or not anything changed";
    }
}

TEST_F(ChecksTest, CheckingARadioUnchecksEverySiblingSilently) {
    TmkTreeViewNode* a = N("A");
    Items->AddChild(a, "A3");
    Govern(a, mktRadioButton);
    EXPECT_EQ(Marks(a), "1/6 0/5 0/5") << "the type change checks the first enabled child";
    // A2 is disabled while unchecked, so its image goes from 5 to 7 and has to stay there when the
    // group changes.
    N("A2")->SetEnabled(false);
    Spy();
    N("A3")->SetCheckState(mksChecked);
    EXPECT_EQ(Marks(a), "0/5 0/7 1/6");
    // A1 lost its check without an event of its own; a program that tracks radio groups hears only
    // of the button that was checked.
    EXPECT_EQ(Events, (std::vector<std::string>{"Checking:A3", "Checked:A3"}));
}

// Whichever sibling was checked, the first and the last included, checking another one leaves
// exactly that one checked.
TEST_F(ChecksTest, CheckingARadioUnchecksTheSiblingCheckedBeforeWhereverItIs) {
    TmkTreeViewNode* a = N("A");
    Items->AddChild(a, "A3");
    Items->AddChild(a, "A4");
    Govern(a, mktRadioButton);
    const char* const radios[] = {"A1", "A2", "A3", "A4"};
    // Runs through all pairs, those where both names are the same included. With A2 checked before
    // and A4 now, the marks must read "0/5 0/5 0/5 1/6".
    for (const char* before : radios)
        for (const char* now : radios) {
            N(before)->SetCheckState(mksChecked);
            N(now)->SetCheckState(mksChecked);
            std::string expected;
            for (const char* radio : radios)
                expected += std::string(expected.empty() ? "" : " ") +
                            (std::string(radio) == now ? "1/6" : "0/5");
            EXPECT_EQ(Marks(a), expected) << before << " was checked, then " << now;
        }
}

TEST_F(ChecksTest, RefusingOnCheckingChangesNothingAndSuppressesOnChecked) {
    Govern(N("B"), mktCheckBox);
    Spy();
    // Replaces only the spy's OnChecking. Its record of OnChecked remains, so a report after the
    // refusal would show up as a second event.
    Tree->OnChecking = [this](TObject*, TmkTreeViewNode* Node, bool& Allow) {
        Events.push_back("Checking:" + Name(Node));
        Allow = false;
    };
    N("B1")->SetCheckState(mksChecked);
    EXPECT_EQ(N("B1")->GetCheckState(), mksUnchecked);
    EXPECT_EQ(Events, (std::vector<std::string>{"Checking:B1"}));
}

TEST_F(ChecksTest, AThreeStateParentFollowsItsChildren) {
    // A is three-state under Root, and so are its children A1, A2 and A3; partly checked
    // children count as checked.
    Items->SetCheckType(mktCheckBoxGrayed);
    TmkTreeViewNode* a = N("A");
    Items->AddChild(a, "A3");
    // The type set on Items makes A itself three-state, and this one makes its children so. Both
    // are needed, for A follows its children only as a three-state node.
    Govern(a, mktCheckBoxGrayed);
    struct Step {
        const char* Child;
        TCheckState Value;
        TCheckState Parent;
        Integer ParentImage;
    };
    // The steps build on each other. One checked child of three makes A partly checked, and so do
    // two; with A1 all three count, so A becomes fully checked although A3 is only partly checked.
    // Taking A1 away brings A back to partly checked.
    const Step steps[] = {
        {"A2", mksChecked, mksCheckedGrayed, 4},
        {"A3", mksCheckedGrayed, mksCheckedGrayed, 4},
        {"A1", mksChecked, mksChecked, 2},
        {"A1", mksUnchecked, mksCheckedGrayed, 4},
    };
    for (const Step& s : steps) {
        N(s.Child)->SetCheckState(s.Value);
        EXPECT_EQ(a->GetCheckState(), s.Parent) << s.Child;
        EXPECT_EQ(a->GetStateIndex(), s.ParentImage) << s.Child;
    }
    // A1 is already unchecked from the last step; clearing the other two as well leaves no child
    // that counts, and A drops to unchecked.
    N("A1")->SetCheckState(mksUnchecked);
    N("A2")->SetCheckState(mksUnchecked);
    N("A3")->SetCheckState(mksUnchecked);
    EXPECT_EQ(a->GetCheckState(), mksUnchecked);
    EXPECT_EQ(a->GetStateIndex(), 1);
}

// Four levels of three-state nodes, A(A1(A1a(A1a1)) A2): a change at the bottom is derived
// into every ancestor up to the top-level node, and the derivation stops below an ancestor
// that is not a three-state node.
TEST_F(ChecksTest, ThreeStateAncestorsFollowTheirGrandchildrenUpTheWholeChain) {
    struct Step {
        const char* Node;
        TCheckState Value;
        const char* Chain; // "state/image" of A1a, A1 and A afterwards
    };
    // A1a and A1 have a single child each and so copy its state, while A also has A2. Checking
    // A1a1 alone therefore gives 1/2 for A1a and A1 but 3/4 for A, and A becomes 1/2 only once A2
    // is checked too.
    const struct {
        const char* Name;
        TCheckType TopLevelType;
        std::vector<Step> Steps;
    } cases[] = {
        {"A is three-state too",
         mktCheckBoxGrayed,
         {{"A1a1", mksChecked, "1/2 1/2 3/4"},
          {"A2", mksChecked, "1/2 1/2 1/2"},
          {"A1a1", mksUnchecked, "0/1 0/1 3/4"},
          {"A2", mksUnchecked, "0/1 0/1 0/1"}}},
        {"A is a plain check box",
         mktCheckBox,
         {{"A1a1", mksChecked, "1/2 1/2 0/1"}, {"A1a1", mksUnchecked, "0/1 0/1 0/1"}}},
    };
    for (const auto& c : cases) {
        Restart();
        TTreeOptions options = Tree->GetOptions();
        Tree->SetOptions(options.Include(moCheckSupport));
        BuildSample();
        Items->AddChild(N("A1a"), "A1a1");
        // Decides what A itself is. The types set on A, A1 and A1a below govern only the levels
        // under them, so with a plain check box here A stays 0/1 while A1 still follows its child.
        Items->SetCheckType(c.TopLevelType);
        for (const char* parent : {"A", "A1", "A1a"})
            N(parent)->SetCheckType(mktCheckBoxGrayed);
        for (const Step& s : c.Steps) {
            N(s.Node)->SetCheckState(s.Value);
            std::string chain;
            for (const char* node : {"A1a", "A1", "A"})
                chain += (chain.empty() ? "" : " ") + std::to_string(N(node)->GetCheckState()) +
                         "/" + std::to_string(N(node)->GetStateIndex());
            EXPECT_EQ(chain, s.Chain) << c.Name << ": " << s.Node << " set to " << int(s.Value);
        }
    }
}

TEST_F(ChecksTest, CheckingAThreeStateNodeCascadesAndRecomputesIt) {
    Items->SetCheckType(mktCheckBoxGrayed);
    TmkTreeViewNode* a = N("A");
    Govern(a, mktCheckBox);
    Spy();
    a->SetCheckState(mksChecked);
    // The node is asked first and reported last, with the question and report of each child in
    // between, so when OnChecked comes for A its children are already done.
    EXPECT_EQ(Events, (std::vector<std::string>{"Checking:A", "Checking:A1", "Checked:A1",
                                                "Checking:A2", "Checked:A2", "Checked:A"}));
    EXPECT_EQ(Marks(a), "1/2 1/2");
    EXPECT_EQ(a->GetCheckState(), mksChecked);

    // Clears both children while they are still enabled. If A2 were disabled first, it would keep
    // its check and A would come out fully checked.
    a->SetCheckState(mksUnchecked);
    N("A2")->SetEnabled(false);
    a->SetCheckState(mksChecked);
    EXPECT_EQ(a->GetCheckState(), mksCheckedGrayed) << "the disabled child stayed unchecked";

    // Enables and clears again, so that the refusal below starts from two unchecked children and
    // is the only reason why A1 stays so.
    N("A2")->SetEnabled(true);
    a->SetCheckState(mksUnchecked);
    // Refuses A1 alone. The cascade goes on to A2, and A is worked out from what the children
    // really became, one of two, not from the value that was asked for.
    Tree->OnChecking = [this](TObject*, TmkTreeViewNode* Node, bool& Allow) {
        Allow = Node != N("A1");
    };
    a->SetCheckState(mksChecked);
    EXPECT_EQ(Marks(a), "0/1 1/2");
    EXPECT_EQ(a->GetCheckState(), mksCheckedGrayed);
}

TEST_F(ChecksTest, ClicksStepThroughTheStatesOfEachType) {
    struct Case {
        const char* Name;
        TCheckType Type;
        std::vector<TCheckState> States; // after each click
    };
    const Case cases[] = {
        {"three-state leaf",
         mktCheckBoxGrayed,
         {mksCheckedGrayed, mksChecked, mksUnchecked, mksCheckedGrayed}},
        {"box", mktCheckBox, {mksChecked, mksUnchecked, mksChecked}},
        {"radio stays on", mktRadioButton, {mksChecked, mksChecked}},
        {"button re-applies its state", mktTimeButton, {mksTimeButton, mksTimeButton}},
    };
    for (const Case& c : cases) {
        Govern(N("B"), c.Type);
        // Gives each case its starting point. It has no effect on the radio button, which the type
        // change has already checked and which cannot be unchecked by itself, so that case begins
        // and stays checked.
        N("B1")->SetCheckState(mksUnchecked);
        std::vector<TCheckState> seen;
        for (size_t i = 0; i < c.States.size(); ++i) {
            N("B1")->DoCheckClick();
            seen.push_back(N("B1")->GetCheckState());
        }
        EXPECT_EQ(seen, c.States) << c.Name;
        // Clears the mark, so that no state of this type is carried into the next case.
        N("B")->SetCheckType(mktNone);
    }
    Govern(N("B"), mktNone);
    Spy();
    // A click differs here from SetCheckState, which raises both events even under no type.
    N("B1")->DoCheckClick();
    EXPECT_TRUE(Events.empty()) << "a click under no type asks nothing";
}

TEST_F(ChecksTest, SetCheckTypeResetsTheChildrenMarks) {
    N("A")->SetCheckType(mktCheckBox);
    N("A1")->SetCheckState(mksChecked);
    N("A2")->SetEnabled(false);
    struct Case {
        TCheckType Type;
        const char* Marks;
    };
    // The cases run in turn on the same two children, A2 disabled throughout. A type change
    // reaches disabled children as well: under the text button both get state 4, A1 with image 9
    // and A2 with the disabled button image 13. The radio type then checks A1, the first enabled
    // child.
    const Case cases[] = {
        {mktCheckBoxGrayed, "0/1 0/3"},
        {mktTextButton, "4/9 4/13"},
        {mktNone, "0/0 0/0"},
        {mktRadioButton, "1/6 0/7"},
    };
    for (const Case& c : cases) {
        Spy();
        N("A")->SetCheckType(c.Type);
        EXPECT_EQ(Marks(N("A")), c.Marks) << int(c.Type);
        EXPECT_TRUE(Events.empty()) << "no events";
    }
    // The marks must still be those of the radio case before it, so this has to come after the
    // loop.
    N("A")->SetCheckType(static_cast<TCheckType>(8));
    EXPECT_EQ(Marks(N("A")), "1/6 0/7") << "a type beyond the known ones only stores";
    EXPECT_EQ(N("A")->GetCheckType(), 8);
}

TEST_F(ChecksTest, RadioTypeChecksTheFirstEnabledChild) {
    N("A1")->SetEnabled(false);
    N("A")->SetCheckType(mktRadioButton);
    // Image 7 is a disabled radio button that is off; the check passes over it to A2, which gets
    // image 6.
    EXPECT_EQ(Marks(N("A")), "0/7 1/6");
}

TEST_F(ChecksTest, EnablingSwapsTheImageByItsCurrentForm) {
    struct Case {
        const char* Name;
        TCheckType Type;
        TCheckState State;
        Integer Disabled, Enabled;
    };
    // Image 4 stands both for a disabled checked box and for a partly checked one. Enabling turns
    // it into 2 under a plain check box, but under a three-state type it is kept as 4 while the
    // state remains fully checked. Image 13 is shared by the push buttons, so the way back to 10
    // needs the type.
    const Case cases[] = {
        {"box off", mktCheckBox, mksUnchecked, 3, 1},
        {"box on", mktCheckBox, mksChecked, 4, 2},
        {"three-state on keeps the partly image", mktCheckBoxGrayed, mksChecked, 4, 4},
        {"radio on", mktRadioButton, mksChecked, 8, 6},
        {"number button", mktNumberButton, mksNumberButton, 13, 10},
    };
    for (const Case& c : cases) {
        // Drops the type first, so that the mark of the previous case is gone before the new type
        // is set.
        Govern(N("B"), mktNone);
        N("B")->SetCheckType(c.Type);
        N("B1")->SetCheckState(c.State);
        N("B1")->SetEnabled(false);
        EXPECT_EQ(N("B1")->GetStateIndex(), c.Disabled) << c.Name;
        EXPECT_EQ(N("B1")->GetCheckState(), c.State) << c.Name;
        N("B1")->SetEnabled(true);
        EXPECT_EQ(N("B1")->GetStateIndex(), c.Enabled) << c.Name;
    }
}

TEST_F(ChecksTest, ADisabledNodeIgnoresChangesAndClicks) {
    Govern(N("B"), mktCheckBox);
    N("B1")->SetEnabled(false);
    Spy();
    // A disabled node is passed over before OnChecking is asked, so neither call leaves an event,
    // unlike a refusal, which leaves the question.
    N("B1")->SetCheckState(mksChecked);
    N("B1")->DoCheckClick();
    EXPECT_EQ(N("B1")->GetCheckState(), mksUnchecked);
    EXPECT_TRUE(Events.empty());
}

TEST_F(ChecksTest, WithoutCheckSupportStatesChangeButImagesStay) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Exclude(moCheckSupport));
    // An image of the program's own choice. With check support on, the checked box would show
    // image 2; without it, neither the type change nor the check may touch the 7.
    N("B1")->SetStateIndex(7);
    N("B")->SetCheckType(mktCheckBox);
    N("B1")->SetCheckState(mksChecked);
    EXPECT_EQ(N("B1")->GetCheckState(), mksChecked);
    EXPECT_EQ(N("B1")->GetStateIndex(), 7);
}

TEST_F(ChecksTest, AnExceptionFromOnCheckingLeavesEarlierChangesInPlace) {
    Items->SetCheckType(mktCheckBoxGrayed);
    Govern(N("A"), mktCheckBox);
    // Leaves the answer as it was passed in, which lets A and A1 through; only A2 stops the
    // cascade, by throwing.
    Tree->OnChecking = [this](TObject*, TmkTreeViewNode* Node, bool&) {
        if (Node == N("A2"))
            throw EAbort("stop");
    };
    // The cascade goes child by child and undoes nothing. A1 is checked and A has followed it to
    // partly checked by the time A2 throws, so a caller that catches the exception finds the tree
    // changed in part.
    EXPECT_THROW(N("A")->SetCheckState(mksChecked), EAbort);
    EXPECT_EQ(N("A")->GetCheckState(), mksCheckedGrayed) << "A1 got checked and A followed";
    EXPECT_EQ(N("A1")->GetCheckState(), mksChecked);
    EXPECT_EQ(N("A2")->GetCheckState(), mksUnchecked);
}

} // namespace
