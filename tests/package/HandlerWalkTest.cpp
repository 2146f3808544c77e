// Every walk of the model that calls out to the application survives a handler that deletes or
// adds nodes: the node being handled, its parent, one the walk has not reached ye The nodes are
// of a class whose memory is poisoned when freed, and the suite also runs under the sanitizers,
// so a walk that touches a freed node fails here. After each walk the model and the native
// control must still hold the same tree.

#include "TreeFixture.h"

#include <base/MemoryStream.h>

#include <functional>

namespace mktest {
namespace {

class HandlerWalkTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        Prepare();
    }
    void Prepare() {
        UsePoisonedNodes();
        Tree->SetOptions(Tree->GetOptions() + TTreeOptions{moMultiSelect, moCheckSupport});
        BuildSample();
    }
    // Runs Action the first time Trigger is the node an event names; later calls do nothing,
    // so that a handler cannot run away with the tree.
    using TAction = std::function<void(TmkTreeViewNode* Node)>;
    std::function<void(TmkTreeViewNode*)> Once(std::string Trigger, TAction Action) {
        return [Trigger, Action, done = false](TmkTreeViewNode* Node) mutable {
            if (done || Node == nullptr || Node->GetText() != Trigger)
                return;
            done = true;
            Action(Node);
        };
    }
    // Deletes the node that has this text now: in the middle of a walk a node may be out of
    // reach of a search by text (its branch being moved or deleted).
    TAction DeleteNode(const std::string& Text) {
        return [Target = N(Text)](TmkTreeViewNode*) { Target->Delete(); };
    }
    TAction AddTopLevel() {
        return [this](TmkTreeViewNode*) { Items->AddChild(nullptr, "new"); };
    }
    void SelectAllOf(std::initializer_list<const char*> Texts) {
        for (const char* text : Texts)
            Items->SelectNode(N(text), stSet);
    }
    void DisarmHandlers() {
        Tree->OnChanging = nullptr;
        Tree->OnChange = nullptr;
        Tree->OnDeletion = nullptr;
        Tree->OnCollapsing = nullptr;
        Tree->OnExpanding = nullptr;
        Tree->OnExpanded = nullptr;
        Tree->OnChecking = nullptr;
        Tree->OnChecked = nullptr;
        Tree->OnCompare = nullptr;
    }
    // Whether a node with this text is in the tree.
    bool Has(const std::string& Text) const {
        return Items->Find(TFindOptions{mkfoText}, Text, nullptr) != nullptr;
    }
};

using THandler = std::function<void(TmkTreeViewNode*)>;

struct TWalkRow {
    const char* Name;
    // Arms the handlers and prepares the walk.
    std::function<void()> Arm;
    // The event through which the armed handler runs.
    enum { Changing, Deletion, Collapsing, Expanding, Checking, Change } Event;
    const char* Trigger;
    // The node the handler deletes.
    const char* Target;
    std::function<void()> Walk;
    // What must hold afterwards besides the consistency of model and native control.
    std::function<void()> Then;
};

TEST_F(HandlerWalkTest, WalksSurviveHandlersThatDeleteNodes) {
    using R = TWalkRow;
    const auto nothingMore = [] {};
    const R rows[] = {
        {"ClearSelection, OnChanging of A deletes B (reached later)",
         [this] {
             SelectAllOf({"A", "B", "C"});
         },
         R::Changing, "A", "B", [this] { Tree->ClearSelection(); },
         [this] {
             EXPECT_EQ(SelectedTexts(), "");
             EXPECT_FALSE(Has("B"));
         }},
        {"ClearSelection, OnChanging of A deletes A itself",
         [this] {
             SelectAllOf({"A", "B", "C"});
         },
         R::Changing, "A", "A", [this] { Tree->ClearSelection(); },
         [this] { EXPECT_EQ(SelectedTexts(), ""); }},
        {"SelectNodes, OnChanging of A deletes A2 of the range", [this] { N("A")->Expand(false); },
         R::Changing, "A", "A2", [this] { Items->SelectNodes(N("A"), N("C"), false); },
         [this] { EXPECT_EQ(SelectedTexts(), "A A1 B C"); }},
        {"SelectNodes, OnChanging of A1 deletes its parent A", [this] { N("A")->Expand(false); },
         R::Changing, "A1", "A", [this] { Items->SelectNodes(N("A"), N("B"), false); },
         nothingMore},
        {"SelectNodes, OnChanging of A deletes the end C", [] {}, R::Changing, "A", "C",
         [this] { Items->SelectNodes(N("A"), N("C"), false); },
         [this] { EXPECT_EQ(SelectedTexts(), "A B"); }},
        {"ToggleSelectionRange, OnChanging of A1 deletes A2 (reached later)",
         [this] { N("A")->Expand(false); }, R::Changing, "A1", "A2",
         [this] { Items->ToggleSelectionRange(N("A"), N("C")); },
         [this] { EXPECT_EQ(SelectedTexts(), "A1 B"); }},
        {"SelectAll, OnChanging of A deletes B (reached later)", [] {}, R::Changing, "A", "B",
         [this] { Items->SelectAll(); }, [this] { EXPECT_EQ(SelectedTexts(), "A A1 A1a A2 C"); }},
        {"DeleteSelected, OnDeletion of A1a deletes C (selected, reached later)",
         [this] {
             SelectAllOf({"A", "C"});
         },
         R::Deletion, "A1a", "C", [this] { Items->DeleteSelected(); },
         [this] { EXPECT_EQ(Texts(), "B B1"); }},
        {"Clear, OnDeletion of C deletes A (reached later)", [] {}, R::Deletion, "C", "A",
         [this] { Items->Clear(); }, [this] { EXPECT_EQ(Items->GetCount(), 0); }},
        {"Clear, OnDeletion of B1 deletes A1 in a branch reached later", [] {}, R::Deletion, "B1",
         "A1", [this] { Items->Clear(); }, [this] { EXPECT_EQ(Items->GetCount(), 0); }},
        {"Delete of A, OnDeletion of A1a deletes B", [] {}, R::Deletion, "A1a", "B",
         [this] { N("A")->Delete(); }, [this] { EXPECT_EQ(Texts(), "C"); }},
        {"OnDeletion of a node deletes that node again", [] {}, R::Deletion, "A1", "A1",
         [this] { N("A")->Delete(); }, [this] { EXPECT_EQ(Texts(), "B B1 C"); }},
        {"DeleteChildren of A, OnDeletion of A2 deletes A", [] {}, R::Deletion, "A2", "A",
         [this] { N("A")->DeleteChildren(); }, [this] { EXPECT_EQ(Texts(), "B B1 C"); }},
        {"deleting the last child A1a, OnCollapsing of its parent A1 deletes A1", [] {},
         R::Collapsing, "A1", "A1", [this] { N("A1a")->Delete(); },
         [this] { EXPECT_EQ(Texts(), "A A2 B B1 C"); }},
        {"FullExpand, OnExpanding of A deletes A1 (reached later)", [] {}, R::Expanding, "A", "A1",
         [this] { Tree->FullExpand(); }, [this] { EXPECT_TRUE(N("B")->GetExpanded()); }},
        {"Expand recursively, OnExpanding of A deletes A itself", [] {}, R::Expanding, "A", "A",
         [this] { N("A")->Expand(true); }, [this] { EXPECT_EQ(Texts(), "B B1 C"); }},
        {"Collapse recursively, OnCollapsing of A1 deletes A2", [this] { Tree->FullExpand(); },
         R::Collapsing, "A1", "A2", [this] { N("A")->Collapse(true); },
         [this] { EXPECT_FALSE(N("A")->GetExpanded()); }},
        {"check cascade, OnChecking of A1 deletes A2 (reached later)",
         [this] {
             Items->SetCheckType(mktCheckBoxGrayed);
             N("A")->SetCheckType(mktCheckBoxGrayed);
         },
         R::Checking, "A1", "A2", [this] { N("A")->SetCheckState(mksChecked); },
         [this] { EXPECT_EQ(N("A1")->GetCheckState(), mksChecked); }},
        {"check cascade, OnChecking of A1 deletes the parent A",
         [this] {
             Items->SetCheckType(mktCheckBoxGrayed);
             N("A")->SetCheckType(mktCheckBoxGrayed);
         },
         R::Checking, "A1", "A", [this] { N("A")->SetCheckState(mksChecked); },
         [this] { EXPECT_EQ(Texts(), "B B1 C"); }},
        {"MoveTo, OnChecking of the moved node A deletes it", [] {}, R::Checking, "A", "A",
         [this] { N("A")->MoveTo(N("C"), naAddChild); }, [this] { EXPECT_EQ(Texts(), "B B1 C"); }},
        {"MoveTo, OnChecking of a moved child A1a deletes A2", [] {}, R::Checking, "A1a", "A2",
         [this] { N("A")->MoveTo(N("C"), naAddChild); },
         [this] { EXPECT_EQ(Texts(), "B B1 C A A1 A1a"); }},
        {"MoveTo, OnChecking of the moved node deletes the destination", [] {}, R::Checking, "A",
         "B", [this] { N("A")->MoveTo(N("B"), naInsert); }, nothingMore},
    };
    for (const TWalkRow& row : rows) {
        SCOPED_TRACE(row.Name);
        DisarmHandlers();
        Restart();
        THandler handler = Once(row.Trigger, DeleteNode(row.Target));
        row.Arm();
        switch (row.Event) {
        case TWalkRow::Changing:
            Tree->OnChanging = [handler](TObject*, TmkTreeViewNode* Node, bool&) { handler(Node); };
            break;
        case TWalkRow::Deletion:
            Tree->OnDeletion = [handler](TObject*, TmkTreeViewNode* Node) { handler(Node); };
            break;
        case TWalkRow::Collapsing:
            Tree->OnCollapsing = [handler](TObject*, TmkTreeViewNode* Node, bool&) {
                handler(Node);
            };
            break;
        case TWalkRow::Expanding:
            Tree->OnExpanding = [handler](TObject*, TmkTreeViewNode* Node, bool&) {
                handler(Node);
            };
            break;
        case TWalkRow::Checking:
            Tree->OnChecking = [handler](TObject*, TmkTreeViewNode* Node, bool&) { handler(Node); };
            break;
        case TWalkRow::Change:
            Tree->OnChange = [handler](TObject*, TmkTreeViewNode* Node) { handler(Node); };
            break;
        }
        row.Walk();
        ExpectConsistent();
        row.Then();
    }
    DisarmHandlers();
}

// Nodes that handlers add while a walk runs stay, in the model and in the native control alike.
TEST_F(HandlerWalkTest, NodesAddedByHandlersDuringAWalkStayInBothTrees) {
    struct Row {
        const char* Name;
        std::function<void()> Arm;
        std::function<void()> Walk;
        const char* Texts;
    };
    const Row rows[] = {
        {"Clear, OnDeletion of C adds a top-level node",
         [this] {
             Tree->OnDeletion = [this, h = Once("C", AddTopLevel())](
                                    TObject*, TmkTreeViewNode* Node) mutable { h(Node); };
         },
         [this] { Items->Clear(); }, "new"},
        {"SelectAll, OnChanging of A adds a top-level node",
         [this] {
             Tree->OnChanging = [this, h = Once("A", AddTopLevel())](
                                    TObject*, TmkTreeViewNode* Node, bool&) mutable { h(Node); };
         },
         [this] { Items->SelectAll(); }, "A A1 A1a A2 B B1 C new"},
        {"FullExpand, OnExpanding of A1 adds a child to A1",
         [this] {
             Tree->OnExpanding = [this, done = false](TObject*, TmkTreeViewNode* Node,
                                                      bool&) mutable {
                 if (!done && Node->GetText() == "A1") {
                     done = true;
                     Items->AddChild(Node, "A1b");
                 }
             };
         },
         [this] { Tree->FullExpand(); }, "A A1 A1a A1b A2 B B1 C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        DisarmHandlers();
        Restart();
        row.Arm();
        row.Walk();
        DisarmHandlers();
        ExpectConsistent();
        EXPECT_EQ(Texts(), row.Texts);
    }
}

// A comparison must not change the nodes it is ordering: the sort refuses it with an error and
// both trees keep the same order.
TEST_F(HandlerWalkTest, AComparisonThatChangesTheTreeIsRefused) {
    for (const bool add : {false, true}) {
        SCOPED_TRACE(add ? "adds" : "deletes");
        DisarmHandlers();
        Restart();
        Tree->OnCompare = [this, add](TObject*, TmkTreeViewNode* A, TmkTreeViewNode* B, Integer,
                                      Integer& Compare) {
            if (add)
                Items->AddChild(nullptr, "new");
            else
                N("B1")->Delete();
            Compare = A->GetText().compare(B->GetText());
        };
        EXPECT_THROW(Tree->AlphaSort(), EmkTreeViewError);
        // Where the comparison ran inside the native control's message, the error went to the
        // application's error display, as every error inside a window message does.
        for (const std::string& shown : Errors.Shown)
            EXPECT_NE(shown.find("while they are sorted"), std::string::npos) << shown;
        Errors.Shown.clear();
        DisarmHandlers();
        ExpectConsistent();
        EXPECT_EQ(Texts(), "A A1 A1a A2 B B1 C");
    }
}

// Loading runs the handlers of every node it makes. One that deletes a node still being filled
// ends the load with an error; the nodes made so far stay a consistent tree.
TEST_F(HandlerWalkTest, ALoadWhoseHandlerDeletesANodeBeingReadEndsWithAnError) {
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        DisarmHandlers();
        Restart();
        TMemoryStream stream;
        Tree->SaveToStream(&stream, binary);
        stream.SetPosition(0);
        Items->Clear();
        // The change notification of A1's first child deletes A1, whose children are still
        // being read.
        Tree->OnChange = [this, done = false](TObject*, TmkTreeViewNode* Node) mutable {
            if (done || Node == nullptr || Node->GetParent() == nullptr ||
                Node->GetParent()->GetText() != "A1")
                return;
            done = true;
            Node->GetParent()->Delete();
        };
        EXPECT_THROW(Tree->LoadFromStream(&stream), EReadError);
        DisarmHandlers();
        ExpectConsistent();
        EXPECT_FALSE(Items->IsUpdating());
        EXPECT_FALSE(Has("A1"));
    }
}

} // namespace
} // namespace mktest
