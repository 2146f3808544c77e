// The node collection: adding and inserting in every form, mirrored into the native control;
// finding and indexing; deleting with OnDeletion once per node; update locking; the clean-up
// when an addition fails.

#include "TreeFixture.h"

#include <Raises.h>

#include <comctl/TreeView.h>

#include <functional>

using namespace mktest;

namespace {

// Drives the node collection through adding, finding, indexed writes, deleting and update locking,
// and checks the model's child lists, the native items and the events fired against each other.
// The two helpers write a parent's children as one string in the same form, so a single expected
// text serves for both model and native control. Where the cases of a test change the tree, each
// round begins with Restart, so nodes and handlers of one case do not reach the next. Node
// pointers and Items must be fetched again after it.
class NodesTest : public TreeTest {
protected:
    // The native texts of a native parent's children, joined by spaces, asked through the
    // control so the callbacks run.
    std::string NativeChildTexts(HTREEITEM Parent) {
        std::string out;
        // A null Parent asks for the top level, as the add cases below do for nodes without a
        // parent.
        HTREEITEM item = TreeView_GetNextItem(Tree->GetHandle(), Parent, TVGN_CHILD);
        for (; item != nullptr; item = TreeView_GetNextItem(Tree->GetHandle(), item, TVGN_NEXT)) {
            // A text of more than 63 bytes would come back cut; the names compared here are a few
            // characters long.
            char buffer[64] = {};
            TVITEMEX tv;
            tv.mask = TVIF_HANDLE | TVIF_TEXT;
            tv.hItem = item;
            tv.pszText = buffer;
            tv.cchTextMax = sizeof buffer;
            TreeView_GetItem(Tree->GetHandle(), &tv);
            out += (out.empty() ? "" : " ") + std::string(tv.pszText);
        }
        return out;
    }
    std::string ChildTexts(const TmkTreeViewNode* Parent) {
        std::string out;
        for (TmkTreeViewNode* node : Parent->GetChildList())
            out += (out.empty() ? "" : " ") + node->GetText();
        return out;
    }
};

TEST_F(NodesTest, EveryAddFormPlacesTheNodeInModelAndNativeControl) {
    struct Case {
        const char* Name;
        std::function<TmkTreeViewNode*(TmkTreeViewNodes*, TmkTreeViewNode* A1)> Add;
        const char* Parent; // text of the expected parent, "" for the top level
        const char* Siblings;
    };
    // Add and AddFirst take a sibling and use its parent's list, the AddChild forms take the
    // parent itself, and Insert takes the node that is to follow. Given A1, Add therefore yields
    // A1 A2 X under A, while AddChild yields A1a X under A1. With nil all of them work on the top
    // level.
    const Case cases[] = {
        {"Add(nil)", [](auto* I, auto*) { return I->Add(nullptr, "X"); }, "", "A B C X"},
        {"AddChild(nil)", [](auto* I, auto*) { return I->AddChild(nullptr, "X"); }, "", "A B C X"},
        {"AddFirst(nil)", [](auto* I, auto*) { return I->AddFirst(nullptr, "X"); }, "", "X A B C"},
        {"AddChildFirst(nil)", [](auto* I, auto*) { return I->AddChildFirst(nullptr, "X"); }, "",
         "X A B C"},
        {"Add beside a child", [](auto* I, auto* a1) { return I->Add(a1, "X"); }, "A", "A1 A2 X"},
        {"AddFirst beside a child", [](auto* I, auto* a1) { return I->AddFirst(a1, "X"); }, "A",
         "X A1 A2"},
        {"AddChild under a node", [](auto* I, auto* a1) { return I->AddChild(a1, "X"); }, "A1",
         "A1a X"},
        {"AddChildFirst under a node",
         [](auto* I, auto* a1) { return I->AddChildObjectFirst(a1, "X", nullptr); }, "A1", "X A1a"},
        {"Insert before the first child", [](auto* I, auto* a1) { return I->Insert(a1, "X"); }, "A",
         "X A1 A2"},
        {"Insert before a later child",
         [](auto* I, auto* a1) { return I->Insert(a1->GetNextSibling(), "X"); }, "A", "A1 X A2"},
        {"Insert(nil) appends at the top level",
         [](auto* I, auto*) { return I->Insert(nullptr, "X"); }, "", "A B C X"},
    };
    for (const Case& c : cases) {
        Restart();
        BuildSample();
        TmkTreeViewNode* node = c.Add(Items, N("A1"));
        ASSERT_NE(node, nullptr) << c.Name;
        EXPECT_EQ(node->GetText(), "X") << c.Name;
        TmkTreeViewNode* parent = node->GetParent();
        EXPECT_EQ(Name(parent), *c.Parent ? c.Parent : "nil") << c.Name;
        // A top-level node answers nil for its parent although it sits in Root's list, so that
        // list has to be fetched from Root.
        const TmkTreeViewNode* listOwner = parent ? parent : Items->GetRoot();
        EXPECT_EQ(ChildTexts(listOwner), c.Siblings) << c.Name;
        EXPECT_EQ(NativeChildTexts(parent ? parent->GetItemId() : nullptr), c.Siblings)
            << c.Name << ": the native items follow the model";
        // The index a node reports must be its real place in the list, also when it was put in
        // front of others.
        EXPECT_EQ(listOwner->GetChildList()[node->GetIndex()], node) << c.Name;
        // Seven sample nodes and the new one make eight; a higher count would mean that an
        // addition was counted twice.
        EXPECT_EQ(Items->GetCount(), 8) << c.Name;
    }
}

TEST_F(NodesTest, ANewNodeStartsWithTheDocumentedDefaults) {
    // The address of Events serves only as a recognisable pointer: the node has to hand back the
    // same one.
    TmkTreeViewNode* node = Items->AddObject(nullptr, "X", &Events);
    EXPECT_EQ(node->GetData(), &Events);
    // In all three image indexes -1 means that none is set, since 0 is a valid index.
    EXPECT_EQ(node->GetImageIndex(), -1);
    EXPECT_EQ(node->GetSelectedIndex(), -1);
    EXPECT_EQ(node->GetOverlayIndex(), -1);
    EXPECT_TRUE(node->GetParentColor());
    EXPECT_TRUE(node->GetParentFont());
    EXPECT_TRUE(node->GetEnabled());
    EXPECT_TRUE(node->IsInTree());
    EXPECT_EQ(node->GetCheckState(), mksUnchecked);
    EXPECT_EQ(node->GetCheckType(), mktNone);
    EXPECT_EQ(node->GetParent(), nullptr);
    EXPECT_EQ(Items->GetRoot()->GetChildList()[0], node) << "a top-level node hangs on Root";
    EXPECT_EQ(node->GetLevel(), 0);
    EXPECT_TRUE(node->IsNodeVisible());
}

TEST_F(NodesTest, AddingAChildMarksTheParentAsHavingChildrenAndRepaintsIt) {
    BuildSample();
    TmkTreeViewNode* c = N("C");
    EXPECT_FALSE(c->GetChildren());
    // The repaint due from building the tree is finished first; otherwise the update region would
    // cover the row of C in any case.
    kernel::PumpMessages();
    Items->AddChild(c, "C1");
    EXPECT_TRUE(c->GetChildren());
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(Tree->GetHandle(), &update, FALSE));
    const TRect row = c->DisplayRect(false);
    // The region must span the full height of the parent's row, not just the place of the new
    // child, because C now has a button to show.
    EXPECT_LE(update.Top, row.Top);
    EXPECT_GE(update.Bottom, row.Bottom);
}

TEST_F(NodesTest, AddingFiresOnChangeForTheNewNodeOrRestartsTheDelay) {
    Spy();
    TmkTreeViewNode* a = Items->AddChild(nullptr, "A");
    EXPECT_EQ(Events, (std::vector<std::string>{"Change:A"}));
    Events.clear();

    // The first addition would be reported at 500. The second comes at 300 and moves that to 800,
    // so nothing has fired at 600 and one event for A2 fires at 800. A1 gets no event of its own.
    Tree->SetChangeDelay(500);
    Items->AddChild(a, "A1");
    kernel::AdvanceClock(300);
    Items->AddChild(a, "A2");
    kernel::AdvanceClock(300);
    EXPECT_TRUE(Events.empty()) << "the second addition restarted the delay";
    kernel::AdvanceClock(200);
    EXPECT_EQ(Events, (std::vector<std::string>{"Change:A2"}));
}

TEST_F(NodesTest, OnCreateNodeChoosesTheNodeClass) {
    struct TMyNode : TmkTreeViewNode {
        using TmkTreeViewNode::TmkTreeViewNode;
        int Extra = 42;
    };
    Tree->OnCreateNode = [this](TObject* Sender, TmkTreeViewNodeClass& NodeClass) {
        EXPECT_EQ(Sender, Tree);
        // The handler answers through the reference it is given, and the collection then makes the
        // node from that class with itself as the owner.
        NodeClass = &mkNodeClass<TMyNode>;
    };
    auto* node = dynamic_cast<TMyNode*>(Items->Add(nullptr, "X"));
    ASSERT_NE(node, nullptr);
    // The 42 is there only if the constructor of the derived class ran, not just that of its node
    // part.
    EXPECT_EQ(node->Extra, 42);
    EXPECT_EQ(node->GetOwner(), Items);
}

TEST_F(NodesTest, AFailedAdditionLeavesTheTreeAsItWas) {
    struct Case {
        const char* Name;
        std::function<void(TreeTest&, TCustommkTreeView*)> Arm;
        std::function<void(TmkTreeViewNodes*, TmkTreeViewNode* A1)> Add;
    };
    const Case cases[] = {
        {"OnChange raises after AddChild",
         [](auto&, auto* t) {
             // This raises when the new node is already in place, so the addition has to take it
             // out of both the model and the native control before the exception leaves.
             t->OnChange = [](TObject*, TmkTreeViewNode*) { throw EAbort("stop"); };
         },
         [](auto* I, auto* a1) { I->AddChild(a1, "X"); }},
        {"OnChange raises after Insert",
         [](auto&, auto* t) {
             t->OnChange = [](TObject*, TmkTreeViewNode*) { throw EAbort("stop"); };
         },
         [](auto* I, auto* a1) { I->Insert(a1, "X"); }},
        {"OnCreateNode raises",
         [](auto&, auto* t) {
             // This raises before a node exists, so there is nothing to take out, but the tree
             // must be just as untouched.
             t->OnCreateNode = [](TObject*, TmkTreeViewNodeClass&) { throw EAbort("stop"); };
         },
         [](auto* I, auto* a1) { I->AddFirst(a1, "X"); }},
    };
    for (const Case& c : cases) {
        Restart();
        BuildSample();
        // The handlers are set after the sample is built, since its own additions would otherwise
        // run into them.
        c.Arm(*this, Tree);
        EXPECT_THROW(c.Add(Items, N("A1")), EAbort) << c.Name;
        EXPECT_EQ(Texts(), "A A1 A1a A2 B B1 C") << c.Name;
        EXPECT_EQ(Items->GetCount(), 7) << c.Name;
        EXPECT_EQ(NativeChildTexts(N("A")->GetItemId()), "A1 A2") << c.Name;
        // A1 still has A1a, so undoing the addition of X must not clear the mark that it has
        // children.
        EXPECT_TRUE(N("A1")->GetChildren()) << c.Name;
    }
}

TEST_F(NodesTest, AddingWithoutAParentWindowFailsAndAddsNothing) {
    // Without a parent the control cannot make a window. Adding needs one and raises, while
    // counting answers 0 without asking for it.
    TCustommkTreeView orphan(nullptr);
    EXPECT_EQ(orphan.GetItems()->GetCount(), 0) << "counting does not make a window";
    EXPECT_FALSE(orphan.HandleAllocated());
    EXPECT_THROW(orphan.GetItems()->Add(nullptr, "X"), EInvalidOperation);
    EXPECT_EQ(orphan.GetItems()->GetFirstNode(), nullptr);
}

TEST_F(NodesTest, FindComparesTextIgnoringAsciiCaseAndData) {
    BuildSample();
    int tag = 0;
    // The text differs from B1 only in case and the node follows B1 in absolute order. A search by
    // text therefore stops at B1, and only the data leads to this one.
    TmkTreeViewNode* tagged = Items->AddChildObject(N("B"), "b1", &tag);
    struct Case {
        const char* Name;
        TFindOptions Options;
        const char* Text;
        Pointer Data;
        TmkTreeViewNode* Expected;
    };
    // Each option adds a condition, and all those given must hold for the same node. A and the tag
    // both exist, but on different nodes, so asking for the two together finds nothing. An
    // argument whose option is absent is ignored, as the empty text is in the search by data
    // alone.
    const Case cases[] = {
        {"no options find nothing", {}, "A", nullptr, nullptr},
        {"text ignores case, first in absolute order", {mkfoText}, "b1", nullptr, N("B1")},
        {"data alone", {mkfoData}, "", &tag, tagged},
        {"text and data together", {mkfoText, mkfoData}, "B1", &tag, tagged},
        {"text and data must both hold", {mkfoText, mkfoData}, "A", &tag, nullptr},
        {"missing text", {mkfoText}, "Z", nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Items->Find(c.Options, c.Text, c.Data), c.Expected) << c.Name;
}

TEST_F(NodesTest, AbsoluteIndexesFollowPreOrderAndABadIndexRaises) {
    BuildSample();
    const std::vector<std::string> order{"A", "A1", "A1a", "A2", "B", "B1", "C"};
    for (Integer i = 0; i < 7; ++i) {
        EXPECT_EQ(Items->GetNodeFromIndex(i)->GetText(), order[i]);
        EXPECT_EQ(N(order[i])->GetAbsoluteIndex(), i);
    }
    // Seven nodes have the indexes 0 to 6, so 7 is the first bad one. The message carries the
    // number here.
    EXPECT_TRUE(
        Raises<EListError>([&] { Items->GetNodeFromIndex(7); }, "List index out of bounds (7)"));
    // X takes index 3, where A2 was, and A2 moves to 4. The indexes were already asked for above,
    // so any numbers kept from then must be given up.
    Items->Insert(N("A2"), "X");
    EXPECT_EQ(N("A2")->GetAbsoluteIndex(), 4) << "an insertion renumbers";
    EXPECT_EQ(Items->GetNode(N("B")->GetItemId()), N("B"));
    EXPECT_EQ(Items->GetNode(nullptr), nullptr);
}

TEST_F(NodesTest, IndexedWritesCopyIntoTheNodeAtThatPlace) {
    BuildSample();
    // Index 6 is C. The write copies the contents of B1 into it and neither replaces nor moves a
    // node, so the shape of the tree stays the same.
    Items->SetItem(6, N("B1"));
    EXPECT_EQ(Texts(), "A A1 A1a A2 B B1 B1") << "C took B1's text";
    // Here the index counts A's children only: child 1 is A2, which is number 3 in the whole tree
    // after A, A1 and A1a.
    N("A")->SetItem(1, N("A1a"));
    EXPECT_EQ(Items->GetNodeFromIndex(3)->GetText(), "A1a");
    // Both writes use an index equal to the count, but the collection raises EListError and the
    // node EmkTreeViewError.
    EXPECT_THROW(Items->SetItem(7, N("A")), EListError);
    EXPECT_THROW(N("A")->SetItem(2, N("A")), EmkTreeViewError);
}

TEST_F(NodesTest, ClearFiresOnDeletionOnceForEveryNodeChildrenFirst) {
    BuildSample();
    Spy();
    Tree->OnCollapsing = nullptr;
    Tree->OnCollapsed = nullptr;
    Items->Clear();
    std::vector<std::string> deletions;
    for (const std::string& e : Events)
        if (e.rfind("Deletion:", 0) == 0)
            deletions.push_back(e);
    // The top level goes from the back, C, B, A, while the children within a node go from the
    // front, A1 before A2. In both cases a node's own children go before it.
    EXPECT_EQ(deletions,
              (std::vector<std::string>{"Deletion:C", "Deletion:B1", "Deletion:B", "Deletion:A1a",
                                        "Deletion:A1", "Deletion:A2", "Deletion:A"}));
    EXPECT_EQ(Items->GetCount(), 0);
    EXPECT_EQ(Items->GetFirstNode(), nullptr);
    EXPECT_FALSE(Items->IsDeleting());
}

// Without handlers to tell, Clear drops every native item at once and frees the nodes itself;
// the collection, the selection and the native control end as after the node-by-node clear.
TEST_F(NodesTest, AClearNobodyWatchesEndsAsOneThatFiresEveryEvent) {
    std::string pictures[2];
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "with handlers" : "without handlers");
        Restart();
        // Multiple selection has to be on before the two SelectNode calls, so that the clear has
        // more than one selected node to forget.
        Tree->SetOptions(Tree->GetOptions() + TTreeOptions{moMultiSelect});
        BuildSample();
        Tree->FullExpand();
        Items->SelectNode(N("A1a"), stSet);
        Items->SelectNode(N("B"), stSet);
        Tree->SetAnchorNode(N("B"));
        // A handler that does nothing is enough: its presence alone makes Clear go node by node so
        // that it can be told.
        if (watched)
            Tree->OnDeletion = [](TObject*, TmkTreeViewNode*) {};
        Items->Clear();
        ExpectConsistent();
        // The picture lists the node count, selected texts, selected count, anchor, native item
        // count and a d if deletion is still marked as running. With nothing selected the texts
        // are empty, hence the two spaces in the expected string.
        pictures[watched ? 1 : 0] = std::to_string(Items->GetCount()) + " " + SelectedTexts() +
                                    " " + std::to_string(Items->GetSelectedCount()) + " " +
                                    (Tree->GetAnchorNode() == nullptr ? "no anchor" : "anchor") +
                                    " " + std::to_string(Send(TVM_GETCOUNT, 0, nullptr)) + " " +
                                    (Items->IsDeleting() ? "d" : "");
        // Adding a parent and a child afterwards shows that the collection is still usable and
        // kept nothing of the cleared nodes.
        Items->AddChild(Items->AddChild(nullptr, "again"), "child");
        EXPECT_EQ(Texts(), "again child");
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    // The comparison above would also pass if both ways left the same wrong state, so the state
    // itself is spelled out.
    EXPECT_EQ(pictures[0], "0  0 no anchor 0 ");
}

TEST_F(NodesTest, DeletingANodeFiresOnDeletionForItAndEachDescendant) {
    BuildSample();
    Spy();
    N("A1")->Delete();
    EXPECT_EQ(Events, (std::vector<std::string>{"Deletion:A1a", "Deletion:A1"}));
    EXPECT_EQ(Texts(), "A A2 B B1 C");
    // A2 moves from index 1 to 0 when its sibling in front goes.
    EXPECT_EQ(N("A2")->GetIndex(), 0);
}

TEST_F(NodesTest, DestroyingTheWindowFreesTheNodesWithoutOnDeletion) {
    BuildSample();
    Spy();
    // The tree's window is a child of the form's and goes with it. The control and its collection
    // live on, so they can still be asked afterwards.
    Form->DestroyHandle();
    for (const std::string& e : Events)
        EXPECT_NE(e.rfind("Deletion:", 0), 0u) << e;
    EXPECT_EQ(Items->GetRoot()->GetCount(), 0) << "every node object went with its item";
    EXPECT_EQ(Items->GetCount(), 0);
}

TEST_F(NodesTest, DeleteSelectedDeletesParentAndChildOnceAndReportsAnEmptyTree) {
    BuildSample();
    Items->SelectNode(N("A"), stSet);
    // A1 lies inside A and both are selected, so it is reached by way of its parent as well as on
    // its own. Six nodes go, and each must appear in exactly one deletion event.
    Items->SelectNode(N("A1"), stSet);
    Items->SelectNode(N("B"), stSet);
    Tree->SetAnchorNode(N("A1"));
    Spy();
    Items->DeleteSelected();
    EXPECT_EQ(Events, (std::vector<std::string>{"Deletion:A1a", "Collapsing:A1", "Collapsed:A1",
                                                "Deletion:A1", "Deletion:A2", "Deletion:A",
                                                "Deletion:B1", "Deletion:B"}))
        << "A1 lost its last child first, which collapses it";
    EXPECT_EQ(Tree->GetAnchorNode(), nullptr);
    EXPECT_EQ(Texts(), "C");
    EXPECT_EQ(Items->GetSelectedCount(), 0);

    Items->SelectNode(N("C"), stSet);
    Events.clear();
    Items->DeleteSelected();
    // The change event for nil comes only now that the last node has gone; the first call left C
    // behind and sent none.
    EXPECT_EQ(Events, (std::vector<std::string>{"Deletion:C", "Change:nil"}));
}

TEST_F(NodesTest, BeginUpdateNestsAndOnlyTheLastEndUpdateRedraws) {
    BuildSample();
    std::vector<WPARAM> redraws;
    auto inherited = Tree->WindowProc;
    // The wrapper notes each WM_SETREDRAW, 0 for off and 1 for on, and passes every message on,
    // without which the control would stop working.
    Tree->WindowProc = [&](TMessage& Message) {
        if (Message.Msg == WM_SETREDRAW)
            redraws.push_back(Message.WParam);
        inherited(Message);
    };
    Items->BeginUpdate();
    Items->BeginUpdate();
    Items->EndUpdate();
    EXPECT_TRUE(Items->IsUpdating());
    // Two locks and one release leave one lock open: drawing was switched off once, by the first
    // call, and is not yet on again.
    EXPECT_EQ(redraws, (std::vector<WPARAM>{0}));
    Items->EndUpdate();
    EXPECT_FALSE(Items->IsUpdating());
    EXPECT_EQ(redraws, (std::vector<WPARAM>{0, 1}));
    // The wrapper refers to local variables of this test, so it must be gone before they are, as
    // the window still gets messages during tear-down.
    Tree->WindowProc = inherited;
}

} // namespace

namespace mktest {
namespace {

// Siblings deleted from the front, the back and the middle, and inserted at the front and the
// middle: every remaining node still knows its index, in the model's and the native order.
TEST_F(TreeTest, SiblingIndexesStayRightAcrossDeletionsAndInsertionsAnywhere) {
    TmkTreeViewNode* parent = Items->AddChild(nullptr, "p");
    std::vector<TmkTreeViewNode*> children;
    for (int i = 0; i < 40; ++i)
        children.push_back(Items->AddChild(parent, std::to_string(i)));
    // The failing ASSERT_EQ leaves only this lambda, so the steps after it still run and report
    // under their own names.
    const auto check = [&](const char* Step) {
        SCOPED_TRACE(Step);
        for (Integer i = 0; i < parent->GetCount(); ++i)
            ASSERT_EQ(parent->GetItem(i)->GetIndex(), i);
        ExpectConsistent();
    };
    // The vector keeps the original numbering: children[5] stays the node named 5 wherever it
    // moves in the list. Entries of deleted nodes are left dangling and must not be used again.
    children[0]->Delete();
    children[1]->Delete();
    check("front");
    children[39]->Delete();
    check("back");
    // After the first three deletions 37 children are left, 2 to 38. Node 10 is then at index 8,
    // in the front half, and node 30 at index 27 once 10 has gone, in the back half.
    children[10]->Delete();
    children[30]->Delete();
    check("middle, both halves");
    Items->AddChildFirst(parent, "first");
    // With the new node in front and 0 and 1 gone, node 5 is at index 4; the insertion takes that
    // place and moves it to 5.
    Items->Insert(children[5], "before 5");
    Items->Insert(children[35], "before 35");
    check("insertions");
    // Source and destination share one list, so taking the node out at 3 lowers the destination
    // from 20 to 19. A place worked out before the removal would be one too far.
    parent->GetItem(3)->MoveTo(parent->GetItem(20), naInsert);
    check("move within the list");
}

} // namespace
} // namespace mktest
