// Moving nodes with their subtrees, copying and comparing nodes.

#include "TreeFixture.h"

namespace mktest {
namespace {

// Adds a reading of the native control in the same format as ShapeOf, so a test can hold model and
// control against one expected string.
class TreeMoveTest : public TreeTest {
protected:
    // The same picture drawn from the native items, to see that both sides agree.
    std::string NativeShape(HTREEITEM First) {
        std::string out;
        for (HTREEITEM item = First; item != nullptr;
             item = TreeView_GetNextItem(Tree->GetHandle(), item, TVGN_NEXT)) {
            // Maps the handle back to its node; a handle the collection does not know would appear
            // as "nil" in the string.
            TmkTreeViewNode* node = Items->GetNode(item);
            out += (out.empty() ? "" : " ") + Name(node);
            const HTREEITEM child = TreeView_GetNextItem(Tree->GetHandle(), item, TVGN_CHILD);
            if (child != nullptr)
                out += "(" + NativeShape(child) + ")";
        }
        return out;
    }
    std::string NativeShape() {
        return NativeShape(TreeView_GetNextItem(Tree->GetHandle(), nullptr, TVGN_ROOT));
    }
};

TEST_F(TreeMoveTest, EveryAttachModePlacesTheNodeInTheModelAndTheNativeControl) {
    struct Row {
        const char* Node;
        const char* Destination; // nullptr for none
        TNodeAttachMode Mode;
        const char* Shape;
    };
    // naInsert places the node right behind the destination, naAdd and naAddFirst at the end or
    // start of the destination's siblings, and the two child modes at the end or start of its
    // children. Without a destination the same modes work on the top level, where naInsert
    // appends. The last two rows aim a node at its own descendant and at itself, and the sample
    // stays as it was.
    const Row rows[] = {
        {"C", "A1", naInsert, "A(A1(A1a) C A2) B(B1)"},
        {"C", "A1", naAdd, "A(A1(A1a) A2 C) B(B1)"},
        {"C", "A1", naAddFirst, "A(C A1(A1a) A2) B(B1)"},
        {"C", "A1", naAddChild, "A(A1(A1a C) A2) B(B1)"},
        {"C", "A1", naAddChildFirst, "A(A1(C A1a) A2) B(B1)"},
        {"A1", nullptr, naAddFirst, "A1(A1a) A(A2) B(B1) C"},
        {"A1", nullptr, naAddChildFirst, "A1(A1a) A(A2) B(B1) C"},
        {"A1", nullptr, naAdd, "A(A2) B(B1) C A1(A1a)"},
        {"A1", nullptr, naAddChild, "A(A2) B(B1) C A1(A1a)"},
        {"A1", nullptr, naInsert, "A(A2) B(B1) C A1(A1a)"},
        {"A", "A1a", naAddChild, "A(A1(A1a) A2) B(B1) C"},
        {"A", "A", naInsert, "A(A1(A1a) A2) B(B1) C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Node) + " to " + (row.Destination ? row.Destination : "nil") +
                     " mode " + std::to_string(row.Mode));
        Restart();
        BuildSample();
        N(row.Node)->MoveTo(row.Destination ? N(row.Destination) : nullptr, row.Mode);
        EXPECT_EQ(Shape(), row.Shape);
        EXPECT_EQ(NativeShape(), row.Shape);
        // The node cache follows the move: absolute indexes walk the new order.
        std::string walked;
        for (Integer i = 0; i < Items->GetCount(); ++i)
            walked += Items->GetNodeFromIndex(i)->GetText();
        std::string expected = row.Shape;
        // A shape lists parents before their children, which is also the absolute order, so
        // dropping the punctuation gives the expected walk: "A(C A1(A1a) A2) B(B1)" becomes
        // "ACA1A1aA2BB1".
        std::erase_if(expected, [](char c) { return c == '(' || c == ')' || c == ' '; });
        EXPECT_EQ(walked, expected);
    }
}

TEST_F(TreeMoveTest, AParentThatLosesItsLastChildLosesItsButton) {
    BuildSample();
    // B1 is the only child of B, so this move empties B. GetChildren reports the button flag,
    // which is kept apart from the child count.
    N("B1")->MoveTo(N("A"), naAddChild);
    EXPECT_FALSE(N("B")->GetChildren());
    EXPECT_TRUE(N("A")->GetChildren());
    EXPECT_TRUE(N("A")->GetExpanded()) << "the new parent is expanded";
}

TEST_F(TreeMoveTest, AMovedSubtreeKeepsOrderExpansionSelectionAndIdentity) {
    AddOptions({moMultiSelect});
    BuildSample();
    TmkTreeViewNode* a1a = N("A1a");
    // The inner call returns "deep", which becomes the parent of "deeper", so the moved subtree is
    // five levels high.
    Items->AddChild(Items->AddChild(a1a, "deep"), "deeper");
    N("A")->Expand(true);
    N("A2")->SetData(reinterpret_cast<Pointer>(std::intptr_t{9}));
    Items->SelectNode(N("deep"), stSet);
    Items->SelectNode(N("A2"), stSet);
    TmkTreeViewNode* a = N("A");
    a->MoveTo(N("C"), naInsert);
    EXPECT_EQ(Shape(), "B(B1) C A(A1(A1a(deep(deeper))) A2)");
    EXPECT_EQ(NativeShape(), Shape());
    // The pointers taken before the move must still be the nodes found by text: a move may replace
    // native items but not the node objects, which callers may be holding.
    EXPECT_EQ(N("A"), a);
    EXPECT_EQ(N("A1a"), a1a);
    for (const char* name : {"A", "A1", "A1a", "deep"})
        EXPECT_TRUE(N(name)->GetExpanded()) << name;
    EXPECT_EQ(SelectedTexts(), "deep A2");
    EXPECT_NE(NativeState(N("deep")) & TVIS_SELECTED, 0u);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(N("A2")->GetData()), 9);
}

TEST_F(TreeMoveTest, AMovedCheckedBoxShowsTheUncheckedImageButStaysChecked) {
    AddOptions({moCheckSupport});
    BuildSample();
    // The check type is set on the parents, and their children show the boxes. B gets it as well,
    // so that A2 arrives under a parent that also has check boxes.
    N("A")->SetCheckType(mktCheckBox);
    N("B")->SetCheckType(mktCheckBox);
    N("A2")->SetCheckState(mksChecked);
    ASSERT_EQ(N("A2")->GetStateIndex(), mkCheckImage::BoxOn);
    N("A2")->MoveTo(N("B"), naAddChild);
    // The image index and the check state are separate values, and the test pins them apart after
    // a move. A change that derives one from the other will fail here.
    EXPECT_EQ(N("A2")->GetStateIndex(), mkCheckImage::BoxOff);
    EXPECT_EQ(N("A2")->GetCheckState(), mksChecked);
}

TEST_F(TreeMoveTest, AMoveFiresNoChangeEventsAndRestoresTheCaretAndHandlers) {
    BuildSample();
    SelectByControl(N("B1"));
    // Armed after the caret was placed, so the events of that selection are not in the record.
    Spy();
    N("B1")->MoveTo(nullptr, naAddFirst);
    for (const std::string& event : Events)
        EXPECT_TRUE(event.rfind("Change", 0) != 0) << event;
    EXPECT_EQ(Tree->GetSelection(), N("B1"));
    EXPECT_TRUE(Tree->OnChange);
    EXPECT_TRUE(Tree->OnChanging);
}

TEST_F(TreeMoveTest, AMoveToAnotherTreeDoesNothing) {
    BuildSample();
    // The form owns this second tree as well, so TearDown frees it with the first one.
    auto* other = new TCustommkTreeView(Form);
    other->SetParent(Form);
    TmkTreeViewNode* foreign = other->GetItems()->AddChild(nullptr, "X");
    // Both sides are checked afterwards: C must still be in its own tree, and X must not have
    // gained a child.
    N("C")->MoveTo(foreign, naAddChild);
    EXPECT_EQ(Shape(), "A(A1(A1a) A2) B(B1) C");
    EXPECT_EQ(foreign->GetCount(), 0);
}

TEST_F(TreeMoveTest, AssignCopiesPropertiesButNotChildren) {
    BuildSample();
    TmkTreeViewNode* a = N("A");
    a->SetImageIndex(3);
    a->SetVarName("v");
    a->SetColor(0x00123456);
    a->GetFont()->SetName("Mono");
    // Keep the pointer: once Assign has copied the text, two nodes are called "A" and N("C") finds
    // nothing.
    TmkTreeViewNode* c = N("C");
    c->Assign(a);
    EXPECT_EQ(c->GetText(), "A");
    EXPECT_EQ(c->GetImageIndex(), 3);
    EXPECT_EQ(c->GetVarName(), "v");
    EXPECT_EQ(c->GetColor(), 0x00123456);
    ASSERT_FALSE(c->GetParentFont());
    EXPECT_EQ(c->GetFont()->GetName(), "Mono");
    EXPECT_NE(c->GetFont(), a->GetFont()) << "an own copy of the font";
    EXPECT_EQ(c->GetCount(), 0);
    // The collection is not a node, so there is nothing to copy from, and the call must raise
    // instead of leaving the node half assigned.
    EXPECT_THROW(c->Assign(Items), EConvertError);
}

// The second row differs from the first node only in case and the third only in data; either
// difference is enough to make the nodes unequal.
TEST_F(TreeMoveTest, IsEqualComparesExactTextAndData) {
    TmkTreeViewNode* a = Items->AddChildObject(nullptr, "Text", reinterpret_cast<Pointer>(1));
    const struct {
        const char* Text;
        std::intptr_t Data;
        bool Equal;
    } rows[] = {{"Text", 1, true}, {"text", 1, false}, {"Text", 2, false}};
    for (const auto& row : rows) {
        TmkTreeViewNode* b =
            Items->AddChildObject(nullptr, row.Text, reinterpret_cast<Pointer>(row.Data));
        EXPECT_EQ(a->IsEqual(b), row.Equal) << row.Text << " " << row.Data;
    }
}

} // namespace
} // namespace mktest

namespace mktest {
namespace {

// In a tree sorted by text, a move re-sorts the destination's children once the node is among
// them, so the child lists keep the native order whatever the attach mode asked for.
TEST_F(TreeMoveTest, AMoveIntoASortedTreeKeepsTheChildListInTheNativeOrder) {
    for (const TSortType sortType : {stText, stBoth}) {
        SCOPED_TRACE(sortType == stText ? "stText" : "stBoth");
        Restart();
        // Set while the tree is still empty, so the nodes below are added under the sort order.
        Tree->SetSortType(sortType);
        TmkTreeViewNode* a = Items->AddChild(nullptr, "a");
        for (const char* text : {"ax", "ay", "az"})
            Items->AddChild(a, text);
        TmkTreeViewNode* cx = Items->AddChild(nullptr, "cx");
        // The mode asks for the first place, but "cx" sorts behind "az", so it ends at index 3 of
        // four children. Its absolute index is 4, because the parent "a" counts as 0.
        cx->MoveTo(a, naAddChildFirst);
        EXPECT_EQ(Shape(), "a(ax ay az cx)");
        EXPECT_EQ(NativeShape(), Shape());
        EXPECT_EQ(cx->GetIndex(), 3);
        EXPECT_EQ(cx->GetAbsoluteIndex(), 4);
        ExpectConsistent();
    }
}

// The caret passes over other nodes while the moved node's old item goes; nodes the move did not
// touch keep their selection, in the list and on screen.
TEST_F(TreeMoveTest, MovingTheCaretNodeKeepsTheOtherNodesSelected) {
    AddOptions({moMultiSelect});
    BuildSample();
    Tree->FullExpand();
    for (const char* text : {"A", "A1", "B", "B1", "C"})
        Items->SelectNode(N(text), stSet);
    // A2 joins the selection last and so stands at the end of the list, although it comes before B
    // in the tree. The move must keep this order.
    SelectByControl(N("A2"));
    ASSERT_EQ(SelectedTexts(), "A A1 B B1 C A2");
    N("A2")->MoveTo(N("C"), naAddChild);
    EXPECT_EQ(SelectedTexts(), "A A1 B B1 C A2");
    EXPECT_EQ(Tree->GetSelection(), N("A2"));
    for (const char* text : {"A", "A1", "B", "B1", "C", "A2"})
        EXPECT_NE(NativeState(N(text)) & TVIS_SELECTED, 0u) << text;
    ExpectConsistent();
}

// A move that no handler can watch relinks the native items in place (the handles stay); one
// with handlers re-creates every item and fires its events. Both leave the same tree: order,
// expansion, selection, native state bits, row heights (which the move keeps) and child flags.
TEST_F(TreeMoveTest, MovingInPlaceAndByRecreatingItemsLeaveTheSameTree) {
    std::string pictures[2];
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "with handlers" : "without handlers");
        Restart();
        AddOptions({moMultiSelect});
        BuildSample();
        Items->AddChild(Items->AddChild(N("A1a"), "deep"), "deeper");
        N("A")->Expand(true);
        N("A1a")->Collapse(false);
        // A2 has no children, so its button comes from this flag alone. A move that recomputed the
        // flag from the child count would lose it.
        N("A2")->SetChildren(true);
        N("A1")->SetMultiHeight(2);
        N("A1")->SetCut(true);
        N("A1a")->SetParentFont(false);
        Items->SelectNode(N("deep"), stSet);
        Items->SelectNode(N("A2"), stSet);
        SelectByControl(N("B1"));
        // Handlers are the one difference between the two rounds, and they are armed after the
        // setup so that they watch just the move.
        if (watched)
            Spy();
        const HTREEITEM before = N("A")->GetItemId();
        N("A")->MoveTo(N("C"), naInsert);
        // Handles stay the same exactly when nothing watches. This proves that the two rounds
        // really took different paths; otherwise the comparison at the end would show nothing.
        EXPECT_EQ(N("A")->GetItemId() == before, !watched);
        EXPECT_EQ(N("A1")->GetMultiHeight(), 2);
        EXPECT_EQ(NativeShape(), Shape());
        ExpectConsistent();
        pictures[watched ? 1 : 0] = Picture();
    }
    // Picture contains no handles, so the strings can match although the items of the second round
    // were created anew.
    EXPECT_EQ(pictures[0], pictures[1]);
}

} // namespace
} // namespace mktest
