// One node: navigation, visibility, attributes mirrored into the native item, font and colour,
// expansion with its events, and the order of a node's destruction.

#include "TreeFixture.h"

#include <Raises.h>

#include <comctl/TreeView.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace mktest;

namespace {

// Checks single nodes on a small sample tree that SetUp builds afresh for each test: A holds A1
// and A2, A1 holds A1a, B holds B1, and C has no children. A test looks nodes up by name with N,
// acts on them through the node, the collection or a native tree-view message, and then compares
// the node's answers, the native item and the events recorded. Events are compared as whole lists,
// so one too many, one missing or two swapped fails the test. For that reason Spy comes after any
// preparation whose events should stay out of the list.
class NodeTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        BuildSample();
    }
};

TEST_F(NodeTest, NavigationAnswersOnTheSampleTree) {
    struct Case {
        const char* Node;
        const char* Parent;
        const char* Next;
        const char* Prev;
        const char* NextSibling;
        const char* PrevSibling;
        Integer Index, Level, ChildrenCount;
    };
    // Next and Prev run in pre-order across levels: A1a has no child and no sibling, so its next
    // node is A2, found by climbing to A1. Likewise the node before B is A2, the end of A's
    // subtree, and not A. ChildrenCount takes in all descendants: A has two direct children but
    // answers 3, for A1, A1a and A2.
    const Case cases[] = {
        {"A", "nil", "A1", "nil", "B", "nil", 0, 0, 3},
        {"A1", "A", "A1a", "A", "A2", "nil", 0, 1, 1},
        {"A1a", "A1", "A2", "A1", "nil", "nil", 0, 2, 0},
        {"A2", "A", "B", "A1a", "nil", "A1", 1, 1, 0},
        {"B", "nil", "B1", "A2", "C", "A", 1, 0, 1},
        {"C", "nil", "nil", "B1", "nil", "B", 2, 0, 0},
    };
    for (const Case& c : cases) {
        TmkTreeViewNode* n = N(c.Node);
        EXPECT_EQ(Name(n->GetParent()), c.Parent) << c.Node;
        EXPECT_EQ(Name(n->GetNext()), c.Next) << c.Node;
        EXPECT_EQ(Name(n->GetPrev()), c.Prev) << c.Node;
        EXPECT_EQ(Name(n->GetNextSibling()), c.NextSibling) << c.Node;
        EXPECT_EQ(Name(n->GetPrevSibling()), c.PrevSibling) << c.Node;
        EXPECT_EQ(n->GetIndex(), c.Index) << c.Node;
        EXPECT_EQ(n->GetLevel(), c.Level) << c.Node;
        EXPECT_EQ(n->GetChildrenCount(), c.ChildrenCount) << c.Node;
    }
    // Root holds the top level but is not reported as a parent, which is why A, B and C answer nil
    // above. A walk may still start from Root, and the walk test below relies on that to begin
    // again.
    EXPECT_EQ(Items->GetRoot()->GetNext(), N("A")) << "the next node of Root is the first node";
    EXPECT_EQ(N("A")->GetNextChild(N("A1")), N("A2"));
    EXPECT_EQ(N("A")->GetPrevChild(N("A2")), N("A1"));
    EXPECT_EQ(N("A")->GetNextChild(N("B1")), nullptr) << "not a child of A";
    EXPECT_EQ(N("A")->IndexOf(N("A2")), 1);
    EXPECT_EQ(N("A")->IndexOf(nullptr), -1);
    EXPECT_EQ(N("A")->IndexOf(N("B1")), -1);
}

// Pre-order from the child lists alone, for comparison with a walk.
void PreOrder(const TmkTreeViewNode* Node, std::vector<const TmkTreeViewNode*>& Order) {
    // A child is listed before its own subtree and Node itself is left out. Called on Root, this
    // puts each node at the position that equals its absolute index.
    for (const TmkTreeViewNode* child : Node->GetChildList()) {
        Order.push_back(child);
        PreOrder(child, Order);
    }
}

// A walk with GetNext sees the tree as it stands at every step: children added to the current
// node and siblings deleted ahead of it are met or skipped as they should be. A walk from the
// first node to the end over an unchanged tree leaves the node cache behind; whether it did or
// not, the absolute indexes asked afterwards are those of the tree, also after a change behind
// the walk, which the walk itself cannot see.
TEST_F(NodeTest, AWalkSeesTheTreeAsItStandsAndTheIndexesAfterItAgree) {
    struct Case {
        const char* Name;
        int ChangeEvery;  // 0: never
        int BeginAgainAt; // 0: never
    };
    const Case cases[] = {{"no change", 0, 0},
                          {"a walk begun again part way", 0, 50},
                          {"a change every 5 steps", 5, 0},
                          {"a change every 150 steps", 150, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Items->Clear();
        for (int p = 0; p < 40; ++p) {
            TmkTreeViewNode* parent = Items->AddChild(nullptr, "P" + std::to_string(p));
            for (int k = 0; k < 9; ++k)
                Items->AddChild(parent, "C" + std::to_string(k));
        }
        std::vector<const TmkTreeViewNode*> visited;
        std::vector<const TmkTreeViewNode*> behind;
        int step = 0;
        for (TmkTreeViewNode* node = Items->GetFirstNode(); node != nullptr;
             node = node->GetNext()) {
            visited.push_back(node);
            ++step;
            // The walk is thrown away and the node set to Root, so that the loop's own GetNext
            // leads to the first node again. The step count is kept, so 50 comes up just once and
            // the second walk runs to the end. A BeginAgainAt of 0 never matches, because step is
            // at least 1 here.
            if (step == c.BeginAgainAt) {
                visited.clear();
                node = Items->GetRoot();
                continue;
            }
            if (c.ChangeEvery == 0 || step % c.ChangeEvery != 0)
                continue;
            // The changes take turns: a sibling ahead goes, the node gets a child, and a node
            // is put in front of the whole tree, behind the walk.
            switch (step / c.ChangeEvery % 3) {
            // With a change every 5 steps, step 5 gives 1 and adds a child, step 10 gives 2 and
            // adds a node in front, and step 15 gives 0 and deletes the next sibling.
            case 0:
                if (TmkTreeViewNode* next = node->GetNextSibling(); next != nullptr) {
                    // The sibling and its subtree lie ahead of the walk in pre-order, so visited
                    // holds no pointer to what is freed here.
                    next->Delete();
                    break;
                }
                // The last node of a list has no sibling to delete; it gets a child instead, so
                // that this turn changes the tree too.
                [[fallthrough]];
            case 1:
                Items->AddChild(node, "added");
                break;
            default:
                behind.push_back(Items->AddChildFirst(nullptr, "behind"));
                break;
            }
        }
        std::vector<const TmkTreeViewNode*> expected;
        PreOrder(Items->GetRoot(), expected);
        std::vector<const TmkTreeViewNode*> reached = expected;
        // Nodes put in front of the tree were never reached by the walk, so they are taken out for
        // that comparison. They still take up absolute indexes, so expected keeps them for the
        // loop below.
        std::erase_if(reached, [&](const TmkTreeViewNode* Node) {
            return std::find(behind.begin(), behind.end(), Node) != behind.end();
        });
        EXPECT_EQ(visited, reached);
        // The tree starts with 400 nodes, 40 parents of 9 children each. The bound stops the test
        // if so few are left that the index checks would prove little, and it also makes
        // expected[1] valid.
        ASSERT_GT(expected.size(), 100u);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i]->GetAbsoluteIndex(), static_cast<Integer>(i));
            EXPECT_EQ(Items->GetNodeFromIndex(static_cast<Integer>(i)), expected[i]);
        }
        EXPECT_EQ(Items->GetNodeFromIndex(0)->GetNext(), expected[1]);
    }
}

TEST_F(NodeTest, HasAsParentIsTrueForItselfNilAndAncestorsOnly) {
    // Nil and the node itself count as parents here, so a true answer does not mean a strict
    // ancestor. The relation runs upwards only: A1a has A, but A does not have A1.
    EXPECT_TRUE(N("A1a")->HasAsParent(nullptr));
    EXPECT_TRUE(N("A1a")->HasAsParent(N("A1a")));
    EXPECT_TRUE(N("A1a")->HasAsParent(N("A")));
    EXPECT_FALSE(N("A1a")->HasAsParent(N("B")));
    EXPECT_FALSE(N("A")->HasAsParent(N("A1")));
}

TEST_F(NodeTest, ACollapsedAncestorHidesTheNodeAndGetNextVisibleSkipsIt) {
    N("A")->Expand(false);
    // A1 is closed while A is open, so A1a is the one hidden node under A. The visible walk must
    // therefore step from A1 straight to A2 in both directions.
    N("A1a")->GetParent()->Collapse(false);
    EXPECT_TRUE(N("A1")->IsNodeVisible());
    EXPECT_FALSE(N("A1a")->IsNodeVisible());
    EXPECT_EQ(N("A1")->GetNextVisible(), N("A2"));
    EXPECT_EQ(N("A2")->GetPrevVisible(), N("A1"));
    EXPECT_EQ(N("A2")->GetNextVisible(), N("B")) << "B is collapsed, so B1 is hidden";
    EXPECT_EQ(N("B")->GetNextVisible(), N("C"));
    EXPECT_EQ(N("C")->GetNextVisible(), nullptr);

    // Now it is the other way round: A1 is open inside a closed A. Visibility depends on the whole
    // chain of ancestors, so a look at the direct parent alone would give the wrong answer for
    // A1a.
    N("A1")->Expand(false);
    N("A")->Collapse(false);
    EXPECT_FALSE(N("A1a")->IsNodeVisible()) << "its own parent is expanded, but A is not";
    EXPECT_EQ(N("A")->GetNextVisible(), N("B"));
}

TEST_F(NodeTest, GetItemPastTheEndRaisesTheUnformattedMessage) {
    // The two ends of the range fail differently. A has two children, so 2 is the first index past
    // the end and raises EmkTreeViewError with the %d left in its text, while -1 raises EListError
    // with the number filled in.
    EXPECT_TRUE(
        Raises<EmkTreeViewError>([&] { N("A")->GetItem(2); }, "List index out of bounds (%d)"));
    EXPECT_TRUE(Raises<EListError>([&] { N("A")->GetItem(-1); }, "List index out of bounds (-1)"));
    EXPECT_EQ(N("A")->GetItem(1), N("A2"));
}

TEST_F(NodeTest, AttributesReachTheNativeItem) {
    TmkTreeViewNode* b = N("B");
    b->SetStateIndex(3);
    b->SetOverlayIndex(1);
    b->SetCut(true);
    // The state index goes into the native bits as it is, 3 for 3, but the overlay index is moved
    // up by one: 1 in the node is 2 in the item. In the native field 0 means no overlay, so the
    // node's 0 needs a value of its own.
    EXPECT_EQ(NativeState(b) & TVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(3));
    EXPECT_EQ(NativeState(b) & TVIS_OVERLAYMASK, INDEXTOOVERLAYMASK(2));
    EXPECT_TRUE(b->GetCut());
    // An index of -1 means no state image and must clear the bits; written into the mask
    // unchanged, it would set them all.
    b->SetStateIndex(-1);
    EXPECT_EQ(NativeState(b) & TVIS_STATEIMAGEMASK, 0u);

    b->SetMultiHeight(2);
    EXPECT_EQ(b->GetMultiHeight(), 2);
    // The rectangle of the whole row is compared with that of A, which keeps the normal height, so
    // the check does not depend on the font or the item height in use.
    EXPECT_EQ(b->DisplayRect(false).Height(), 2 * N("A")->DisplayRect(false).Height());
    // A height set on the item through the window, not through the node, is the node's too.
    TVITEMEX tall;
    tall.mask = TVIF_HANDLE | TVIF_INTEGRAL;
    tall.hItem = N("C")->GetItemId();
    tall.iIntegral = 3;
    TreeView_SetItem(Tree->GetHandle(), &tall);
    EXPECT_EQ(N("C")->GetMultiHeight(), 3);
    EXPECT_EQ(N("A")->GetMultiHeight(), 1);

    b->SetDropTarget(true);
    EXPECT_EQ(Tree->GetDropTarget(), b);
    N("C")->SetDropTarget(false);
    EXPECT_EQ(Tree->GetDropTarget(), b) << "only the highlighted node clears the highlight";
    b->SetDropTarget(false);
    EXPECT_EQ(Tree->GetDropTarget(), nullptr);
}

TEST_F(NodeTest, TextAndImagesAreAskedForThroughTheControl) {
    TmkTreeViewNode* c = N("C");
    // The handler gives its answer by setting the index on the node. Reading 4 from the native
    // item below shows that the control asked the handler before it replied.
    Tree->OnGetImageIndex = [](TObject*, TmkTreeViewNode* Node) { Node->SetImageIndex(4); };
    c->SetText("Renamed");
    // Four bytes hold three characters and the closing zero, so Renamed comes back as Ren. The
    // result is read through item.pszText, because a tree view may point that at text of its own
    // instead of filling the buffer.
    char buffer[4] = {};
    TVITEMEX item;
    item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE;
    item.hItem = c->GetItemId();
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    ASSERT_TRUE(TreeView_GetItem(Tree->GetHandle(), &item));
    EXPECT_STREQ(item.pszText, "Ren") << "a text longer than the buffer is cut to fit";
    EXPECT_EQ(item.iImage, 4);
}

TEST_F(NodeTest, ReadingFontCopiesTheControlsFontAndChangingItSwitchesToIt) {
    TmkTreeViewNode* b = N("B");
    Tree->GetFont()->SetName("Courier");
    TFont* font = b->GetFont();
    EXPECT_EQ(font->GetName(), "Courier");
    EXPECT_TRUE(b->GetParentFont()) << "reading the font changes nothing";
    // Painting still due from building the tree is done first, so that the update region found
    // below can only come from the colour change.
    kernel::PumpMessages();
    // The node is not told directly: changing the font object it handed out is enough to switch
    // ParentFont off.
    font->SetColor(clRed);
    EXPECT_FALSE(b->GetParentFont());
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(Tree->GetHandle(), &update, FALSE)) << "the node was repainted";

    b->SetParentFont(true);
    b->SetParentFont(false);
    b->GetFont()->SetColor(clBlue);
    EXPECT_FALSE(b->GetParentFont());
    // Returning to the control's font drops the node's own blue one, so the next GetFont starts
    // again from the control's colour.
    b->SetParentFont(true);
    EXPECT_EQ(b->GetFont()->GetColor(), Tree->GetFont()->GetColor()) << "a fresh copy again";
}

TEST_F(NodeTest, ColourFollowsTheControlUntilSet) {
    TmkTreeViewNode* b = N("B");
    EXPECT_EQ(b->GetColor(), Tree->GetColor());
    // Setting a colour turns ParentColor off without a separate call. Turning it on again makes
    // GetColor answer with the control's colour, not the red set here.
    b->SetColor(clRed);
    EXPECT_FALSE(b->GetParentColor());
    EXPECT_EQ(b->GetColor(), clRed);
    b->SetParentColor(true);
    EXPECT_EQ(b->GetColor(), Tree->GetColor());
}

TEST_F(NodeTest, ExpandingThroughCodeFiresTheEventsOnceBeforeTheNativeChange) {
    Spy();
    // It starts as true so that the check for false below also fails if the handler never runs.
    bool nativeExpandedAtEvent = true;
    // This replaces the handler set by Spy, so it must come after Spy and has to record the event
    // itself.
    Tree->OnExpanded = [&](TObject*, TmkTreeViewNode* Node) {
        Events.push_back("Expanded:" + Name(Node));
        nativeExpandedAtEvent = Node->GetState(nsExpanded);
    };
    N("A")->Expand(false);
    EXPECT_EQ(Events, (std::vector<std::string>{"Expanding:A", "Expanded:A"}));
    EXPECT_FALSE(nativeExpandedAtEvent);
    EXPECT_TRUE(N("A")->GetExpanded());
    EXPECT_TRUE(N("A")->GetState(nsExpanded));

    Events.clear();
    N("C")->Expand(false);
    EXPECT_TRUE(Events.empty()) << "a node without children asks nothing";
    EXPECT_FALSE(N("C")->GetExpanded());
}

TEST_F(NodeTest, RecursiveExpandVisitsChildrenEvenWhenTheNodeIsRefused) {
    Spy();
    // Refusing A keeps A closed but does not stop the descent: A1 is still asked and opened inside
    // it. A1a and A2 have no children and so cause no events.
    Tree->OnExpanding = [this](TObject*, TmkTreeViewNode* Node, bool& Allow) {
        Events.push_back("Expanding:" + Name(Node));
        Allow = Node != N("A");
    };
    N("A")->Expand(true);
    EXPECT_EQ(Events, (std::vector<std::string>{"Expanding:A", "Expanding:A1", "Expanded:A1"}));
    EXPECT_FALSE(N("A")->GetExpanded());
    EXPECT_TRUE(N("A1")->GetExpanded());
}

TEST_F(NodeTest, UserExpansionThroughTheControlSetsExpandedAndMayBeRefused) {
    Spy();
    Tree->OnExpanding = [this](TObject*, TmkTreeViewNode* Node, bool& Allow) {
        Events.push_back("Expanding:" + Name(Node));
        Allow = Node != N("B");
    };
    // The message goes to the window and not through the node's Expand, yet the node must end up
    // with the same answers. For B the refusal stops the native change as well as the node's own
    // flag, and no Expanded event follows.
    Send(TVM_EXPAND, TVE_EXPAND, N("A")->GetItemId());
    Send(TVM_EXPAND, TVE_EXPAND, N("B")->GetItemId());
    EXPECT_EQ(Events, (std::vector<std::string>{"Expanding:A", "Expanded:A", "Expanding:B"}));
    EXPECT_TRUE(N("A")->GetExpanded());
    EXPECT_FALSE(N("B")->GetExpanded());
    EXPECT_FALSE(N("B")->GetState(nsExpanded));
}

TEST_F(NodeTest, DeletingTheLastChildCollapsesTheParentThenClearsItsChildren) {
    // B is opened before Spy so that its expansion stays out of the list. Both collapse events are
    // then expected ahead of the deletion event of B1.
    N("B")->Expand(false);
    Spy();
    N("B1")->Delete();
    EXPECT_EQ(Events, (std::vector<std::string>{"Collapsing:B", "Collapsed:B", "Deletion:B1"}));
    EXPECT_FALSE(N("B")->GetExpanded());
    EXPECT_FALSE(N("B")->GetChildren());
    EXPECT_EQ(N("B")->GetCount(), 0);
}

TEST_F(NodeTest, OnDeletionSeesANodeOfItsOwnClass) {
    struct TTaggedNode : TmkTreeViewNode {
        using TmkTreeViewNode::TmkTreeViewNode;
        std::string Tag = "tagged";
    };
    Tree->OnCreateNode = [](TObject*, TmkTreeViewNodeClass& NodeClass) {
        NodeClass = &mkNodeClass<TTaggedNode>;
    };
    TmkTreeViewNode* x = Items->AddChild(N("C"), "X");
    std::vector<std::string> seen;
    Tree->OnDeletion = [&](TObject*, TmkTreeViewNode* Node) {
        // The cast succeeds only while the object is still whole. Once the destructor of the
        // derived part has run, the object counts as a plain TmkTreeViewNode and the handler would
        // record sliced.
        auto* tagged = dynamic_cast<TTaggedNode*>(Node);
        seen.push_back(tagged != nullptr ? tagged->Tag : "sliced");
    };
    x->Delete();
    EXPECT_EQ(seen, (std::vector<std::string>{"tagged"}));
}

// A node class with another base before the node: its object starts before its node part, and
// freeing it must give back the whole object (the sanitizer build reports a wrong address).
TEST_F(NodeTest, ANodeClassWithAnotherBaseFirstIsFreedWhole) {
    struct TLabel {
        virtual ~TLabel() = default;
        std::string Label = "label";
    };
    // The compiler hands the node's freeing function the address of the node part, and warns
    // that it is not where the memory starts: finding that start is what is tested here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
    struct TLabelledNode : TLabel, TmkTreeViewNode {
        explicit TLabelledNode(TmkTreeViewNodes* Owner) : TmkTreeViewNode(Owner) {}
    };
#pragma GCC diagnostic pop
    Tree->OnCreateNode = [](TObject*, TmkTreeViewNodeClass& NodeClass) {
        NodeClass = &mkNodeClass<TLabelledNode>;
    };
    TmkTreeViewNode* x = Items->AddChild(N("C"), "X");
    Items->AddChild(x, "Y");
    // This checks the premise: dynamic_cast to void gives the start of the whole object, and x
    // must point further in. Were the two equal, freeing through x would work by luck and the test
    // would show nothing.
    ASSERT_NE(static_cast<void*>(x), dynamic_cast<void*>(x));
    // Delete frees a labelled node together with a labelled child, and Clear later frees Z among
    // the sample nodes, so both ways of freeing meet this class.
    x->Delete();
    Items->AddChild(N("C"), "Z");
    Items->Clear();
    EXPECT_EQ(Items->GetCount(), 0);
}

TEST_F(NodeTest, ANodeGoesEvenWhenCollapsingItsParentRaises) {
    // B has to be open, since losing its last child then collapses it and runs the handler that
    // raises in the middle of the deletion.
    N("B")->Expand(false);
    Tree->OnCollapsing = [](TObject*, TmkTreeViewNode*, bool&) { throw EAbort("stop"); };
    EXPECT_THROW(N("B1")->Delete(), EAbort);
    // The handler is taken off so that it cannot raise again later. The exception reached the
    // caller, yet B1 is gone, six nodes are left and B no longer claims to have children.
    Tree->OnCollapsing = nullptr;
    EXPECT_EQ(Texts(), "A A1 A1a A2 B C");
    EXPECT_EQ(Items->GetCount(), 6);
    EXPECT_FALSE(N("B")->GetChildren());
}

TEST_F(NodeTest, DeleteChildrenDeletesTheSubtreeAndClearsTheButton) {
    Spy();
    // Only deletions are compared here, so the collapse handlers set by Spy are removed. The order
    // is children before their parent and siblings from the front: A1a, A1, A2.
    Tree->OnCollapsing = nullptr;
    Tree->OnCollapsed = nullptr;
    N("A")->DeleteChildren();
    EXPECT_EQ(Events, (std::vector<std::string>{"Deletion:A1a", "Deletion:A1", "Deletion:A2"}));
    EXPECT_EQ(N("A")->GetCount(), 0);
    EXPECT_FALSE(N("A")->GetChildren());
    EXPECT_EQ(Texts(), "A B B1 C");
}

TEST_F(NodeTest, DestroyingTheAnchorOrASelectedNodeForgetsIt) {
    Items->SelectNode(N("A2"), stSet);
    Items->SelectNode(N("C"), stSet);
    Tree->SetAnchorNode(N("A2"));
    // A2 is both selected and the anchor, so one deletion checks both references, while the
    // selection of C must survive it.
    N("A2")->Delete();
    EXPECT_EQ(Tree->GetAnchorNode(), nullptr);
    EXPECT_EQ(SelectedTexts(), "C");
}

TEST_F(NodeTest, NodeUpdateLockingCountsAndFollowsTheCollection) {
    TmkTreeViewNode* c = N("C");
    c->BeginUpdate();
    c->EndUpdate();
    // This call has no matching BeginUpdate. If the count went to -1, the next BeginUpdate would
    // only bring it back to 0 and lock nothing.
    c->EndUpdate();
    EXPECT_FALSE(c->IsUpdating()) << "EndUpdate never goes below zero";
    Items->BeginUpdate();
    EXPECT_TRUE(c->IsUpdating());
    Items->EndUpdate();
}

// The rarely used fields are kept apart from the node, per node: setting them on one node
// leaves the others as they were, and they go with their node.
TEST_F(NodeTest, RareFieldsBelongToTheirNode) {
    TmkTreeViewNode* c = N("C");
    c->SetVarName("name");
    c->SetVarType(3);
    c->SetOverlayIndex(2);
    c->SetColor(clRed);
    // The value 1048576 does not fit in 16 bits, so it must come back whole however compactly a
    // node keeps its usual small indexes.
    c->SetImageIndex(1 << 20);
    c->GetFont()->SetName("Mono");
    c->BeginUpdate();
    // B now has one rare field of its own, so the loop checks a node with such fields as well as
    // A, which has none set. In both, everything set on C must still read as its default.
    N("B")->SetVarValue("other");
    for (TmkTreeViewNode* other : {N("A"), N("B")}) {
        EXPECT_EQ(other->GetVarName(), "");
        EXPECT_EQ(other->GetVarType(), 0);
        EXPECT_EQ(other->GetOverlayIndex(), -1);
        EXPECT_EQ(other->GetImageIndex(), -1);
        EXPECT_TRUE(other->GetParentFont());
        EXPECT_EQ(other->GetColor(), Tree->GetColor());
        EXPECT_FALSE(other->IsUpdating());
    }
    EXPECT_EQ(c->GetImageIndex(), 1 << 20);
    EXPECT_TRUE(c->IsUpdating());
    // C is deleted with its update lock still open and all its rare fields set. The value kept for
    // B must not go with them.
    c->Delete();
    EXPECT_EQ(N("B")->GetVarValue(), "other");
}

} // namespace
