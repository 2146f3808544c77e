// Deleting the selection closes the gaps its nodes leave in their parents' lists in one pass, yet
// the application sees exactly what deleting each selected node in turn shows it: the same
// events in the same order, and in every event the same tree, indexes, counts, selection and
// caret. Each row runs DeleteSelected on a fresh tree, then the same deletion node by node as an
// application would write it, with the same handlers armed, and compares what both saw and left.

#include "TreeFixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mktest {
namespace {

// The handler's work, run once at the first event that names its trigger.
enum class TAct {
    None,
    DeleteTarget,
    AddUnderTarget,
    AddFirstUnderTarget,
    SelectTarget,
    DeselectTarget,
    DeleteTheSelection,
};

struct TDeleteRow {
    const char* Name;
    // The selection, in the order it is made; the first is also the caret when Caret is set.
    std::vector<const char*> Selection;
    bool Caret = false;
    // The event ("Deletion", "Collapsing", "Change", "Changing") whose node triggers the act.
    const char* Event = "";
    const char* Trigger = "";
    TAct Act = TAct::None;
    const char* Target = "";
};

class DeleteSelectedTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        UsePoisonedNodes();
        AddOptions({moMultiSelect});
    }
    //   P(P0 .. P11, P3 with P3a P3b, P5 with P5a), Q(Q0 .. Q3), R; P and Q expanded.
    void BuildWide() {
        TmkTreeViewNode* p = Items->AddChild(nullptr, "P");
        for (int i = 0; i < 12; ++i) {
            TmkTreeViewNode* child = Items->AddChild(p, "P" + std::to_string(i));
            if (i == 3) {
                Items->AddChild(child, "P3a");
                Items->AddChild(child, "P3b");
            } else if (i == 5) {
                Items->AddChild(child, "P5a");
            }
        }
        TmkTreeViewNode* q = Items->AddChild(nullptr, "Q");
        for (int i = 0; i < 4; ++i)
            Items->AddChild(q, "Q" + std::to_string(i));
        Items->AddChild(nullptr, "R");
        p->Expand(false);
        q->Expand(false);
        N("P3")->Expand(false);
    }
    // Everything a handler can learn about the tree at this moment: each node with its index
    // among its siblings, its parent's count and its absolute index, the node count, the
    // selection and the caret.
    std::string Look() {
        std::string out = Shape() + " |";
        for (TmkTreeViewNode* node = Items->GetFirstNode(); node; node = node->GetNext()) {
            const TmkTreeViewNode* parent = node->GetParent();
            out += " " + node->GetText() + "@" + std::to_string(node->GetIndex()) + "/" +
                   std::to_string(parent != nullptr ? parent->GetCount()
                                                    : Items->GetRoot()->GetCount()) +
                   "#" + std::to_string(node->GetAbsoluteIndex());
            if (parent != nullptr)
                out += parent->GetItem(node->GetIndex()) == node ? "" : "!";
        }
        return out + " | " + std::to_string(Items->GetCount()) + " | " + SelectedTexts() +
               " | caret " + Name(Tree->GetSelection());
    }
    // Arms handlers that record each event with a look at the tree, note every deleted node,
    // and run the row's act once.
    void Arm(const TDeleteRow& Row) {
        TmkTreeViewNode* target = Row.Act == TAct::None ? nullptr : N(Row.Target);
        auto done = std::make_shared<bool>(false);
        auto seen = [this, Row, target, done](const char* Event, TmkTreeViewNode* Node) {
            Events.push_back(std::string(Event) + ":" + Name(Node) + " " + Look());
            if (*done || Node == nullptr || Row.Act == TAct::None ||
                Event != std::string(Row.Event) || Node->GetText() != Row.Trigger)
                return;
            *done = true;
            switch (Row.Act) {
            case TAct::DeleteTarget:
                target->Delete();
                break;
            case TAct::AddUnderTarget:
                Items->AddChild(target, "new");
                break;
            case TAct::AddFirstUnderTarget:
                Items->AddChildFirst(target, "first");
                break;
            case TAct::SelectTarget:
                Items->SelectNode(target, stSet);
                break;
            case TAct::DeselectTarget:
                Items->SelectNode(target, stReset);
                break;
            case TAct::DeleteTheSelection:
                Items->DeleteSelected();
                break;
            case TAct::None:
                break;
            }
            Events.push_back("acted " + Look());
        };
        Tree->OnDeletion = [this, seen](TObject*, TmkTreeViewNode* Node) {
            Gone.insert(Node);
            seen("Deletion", Node);
        };
        Tree->OnCollapsing = [seen](TObject*, TmkTreeViewNode* Node, bool&) {
            seen("Collapsing", Node);
        };
        Tree->OnCollapsed = [seen](TObject*, TmkTreeViewNode* Node) { seen("Collapsed", Node); };
        Tree->OnChanging = [seen](TObject*, TmkTreeViewNode* Node, bool&) {
            seen("Changing", Node);
        };
        Tree->OnChange = [seen](TObject*, TmkTreeViewNode* Node) { seen("Change", Node); };
    }
    void Prepare(const TDeleteRow& Row) {
        Restart();
        BuildWide();
        for (std::size_t i = 0; i < Row.Selection.size(); ++i) {
            if (i == 0 && Row.Caret)
                SelectByControl(N(Row.Selection[i]));
            else
                Items->SelectNode(N(Row.Selection[i]), stSet);
        }
        Tree->SetAnchorNode(N(Row.Selection.back()));
        Gone.clear();
        Arm(Row);
        Events.clear();
    }
    // The deletion as an application would write it: a copy of the selection, each node that is
    // still there deleted in turn.
    void DeleteOneByOne() {
        if (TmkTreeViewNode* anchor = Tree->GetAnchorNode();
            anchor != nullptr && anchor->GetSelected())
            Tree->SetAnchorNode(nullptr);
        std::vector<TmkTreeViewNode*> nodes;
        for (TmkTreeViewNode* node = Items->GetFirstSelected(); node != nullptr;
             node = node->GetNextSelected())
            nodes.push_back(node);
        for (TmkTreeViewNode* node : nodes)
            if (!Gone.contains(node))
                Items->Delete(node);
    }
    // What a run saw and left.
    std::string Outcome() {
        std::string out;
        for (const std::string& event : Events)
            out += event + "\n";
        return out + "after: " + Picture() + " | " + Look() + " | anchor " +
               Name(Tree->GetAnchorNode());
    }

    std::set<const TmkTreeViewNode*> Gone;
};

TEST_F(DeleteSelectedTest, ASelectionGoesAsItsNodesDeletedOneByOneWould) {
    using A = TAct;
    const TDeleteRow rows[] = {
        {"every other child of P, and Q1", {"P0", "P2", "P4", "P6", "P8", "P10", "Q1"}},
        {"selected back to front", {"P10", "P8", "P6", "P4", "P2", "P0"}},
        {"the caret among the selection", {"P4", "P5", "P7", "P1"}, true},
        {"a parent with its child, and a grandchild alone", {"P3a", "P3", "P5a", "P11"}},
        {"a parent selected before its children", {"P3", "P3b", "P3a", "P9"}},
        {"every child of Q: Q collapses as it empties", {"Q0", "Q1", "Q2", "Q3", "P1"}},
        {"OnDeletion of P2 deletes P3 (not selected, with children)",
         {"P0", "P2", "P4"},
         false,
         "Deletion",
         "P2",
         A::DeleteTarget,
         "P3"},
        {"OnDeletion of P2 deletes P6 (selected, reached later)",
         {"P2", "P4", "P6", "P8"},
         false,
         "Deletion",
         "P2",
         A::DeleteTarget,
         "P6"},
        {"OnDeletion of P2 deletes P1 (not selected, before it)",
         {"P0", "P2", "P4"},
         false,
         "Deletion",
         "P2",
         A::DeleteTarget,
         "P1"},
        {"OnDeletion of P2 deletes the parent P",
         {"P2", "P4", "Q1"},
         false,
         "Deletion",
         "P2",
         A::DeleteTarget,
         "P"},
        {"OnDeletion of P2 adds a child to P",
         {"P2", "P4", "P11"},
         false,
         "Deletion",
         "P2",
         A::AddUnderTarget,
         "P"},
        {"OnDeletion of P2 adds a first child to P",
         {"P2", "P4", "P9"},
         false,
         "Deletion",
         "P2",
         A::AddFirstUnderTarget,
         "P"},
        {"OnDeletion of P3a adds a child to P3 as it goes",
         {"P3a", "P3b", "P7"},
         false,
         "Deletion",
         "P3a",
         A::AddUnderTarget,
         "P3"},
        {"OnCollapsing of the emptied Q adds a child to it",
         {"Q0", "Q1", "Q2", "Q3", "P6"},
         false,
         "Collapsing",
         "Q",
         A::AddUnderTarget,
         "Q"},
        {"OnCollapsing of the emptied Q deletes P",
         {"Q0", "Q1", "Q2", "Q3", "P6"},
         false,
         "Collapsing",
         "Q",
         A::DeleteTarget,
         "P"},
        {"OnDeletion of P2 deselects P6, which still goes",
         {"P2", "P4", "P6"},
         false,
         "Deletion",
         "P2",
         A::DeselectTarget,
         "P6"},
        {"OnDeletion of P2 selects P7, which stays",
         {"P2", "P4", "P6"},
         false,
         "Deletion",
         "P2",
         A::SelectTarget,
         "P7"},
        {"OnDeletion of P2 deletes the selection left (P4, P6, P3 and P3a)",
         {"P2", "P4", "P6", "P3a", "P3"},
         false,
         "Deletion",
         "P2",
         A::DeleteTheSelection,
         "P"},
        {"OnDeletion of P3a (a child of the selected P3) deletes the selection left",
         {"P3", "P3a", "P8", "Q2"},
         false,
         "Deletion",
         "P3a",
         A::DeleteTheSelection,
         "P"},
        {"OnChange of the moved caret deletes P7",
         {"P4", "P6", "P8"},
         true,
         "Change",
         "P5",
         A::DeleteTarget,
         "P7"},
        {"OnChanging of the caret's move deletes P1",
         {"P4", "P2", "P0"},
         true,
         "Changing",
         "P5",
         A::DeleteTarget,
         "P1"},
    };
    for (const TDeleteRow& row : rows) {
        SCOPED_TRACE(row.Name);
        Prepare(row);
        Items->DeleteSelected();
        ExpectConsistent();
        ASSERT_GT(Items->GetCount(), 0) << "the rows keep nodes, so that no change of an emptied "
                                           "tree is reported";
        const std::string bulk = Outcome();
        Prepare(row);
        DeleteOneByOne();
        ExpectConsistent();
        EXPECT_EQ(bulk, Outcome());
    }
}

// The gaps that a selection's deletion leaves close at the first use of the list afterwards,
// whichever way that use asks: each row asks its own way first and must find the closed list.
TEST_F(DeleteSelectedTest, TheFirstUseAfterwardsFindsTheListClosed) {
    struct TNodes {
        TmkTreeViewNode *P, *P1, *P7, *P9;
    };
    const auto texts = [](const TmkTreeNodeList& List) {
        std::string out;
        for (const TmkTreeViewNode* node : List)
            out += (out.empty() ? "" : " ") + node->GetText();
        return out;
    };
    const struct {
        const char* Name;
        std::function<std::string(const TNodes&)> Use;
        const char* Expected;
    } rows[] = {
        {"the count", [](const TNodes& n) { return std::to_string(n.P->GetCount()); }, "6"},
        {"an item by index", [](const TNodes& n) { return n.P->GetItem(3)->GetText(); }, "P7"},
        {"an entry of the list", [](const TNodes& n) { return n.P->GetChildList()[3]->GetText(); },
         "P7"},
        {"the entries in order", [texts](const TNodes& n) { return texts(n.P->GetChildList()); },
         "P1 P3 P5 P7 P9 P11"},
        {"a node's index", [](const TNodes& n) { return std::to_string(n.P7->GetIndex()); }, "3"},
        {"the index of a child", [](const TNodes& n) { return std::to_string(n.P->IndexOf(n.P7)); },
         "3"},
        {"the next sibling", [](const TNodes& n) { return n.P7->GetNextSibling()->GetText(); },
         "P9"},
        {"the previous sibling", [](const TNodes& n) { return n.P7->GetPrevSibling()->GetText(); },
         "P5"},
        {"the last child", [](const TNodes& n) { return n.P->GetLastChild()->GetText(); }, "P11"},
        {"an absolute index",
         [](const TNodes& n) { return std::to_string(n.P7->GetAbsoluteIndex()); }, "7"},
        {"a deletion by index",
         [this](const TNodes& n) {
             n.P->GetItem(3)->Delete();
             return Shape();
         },
         "P(P1 P3(P3a P3b) P5(P5a) P9 P11) Q(Q0 Q1 Q2 Q3) R"},
        {"an insertion before a node",
         [this](const TNodes& n) {
             Items->Insert(n.P7, "new");
             return Shape();
         },
         "P(P1 P3(P3a P3b) P5(P5a) new P7 P9 P11) Q(Q0 Q1 Q2 Q3) R"},
        {"a child added at the end",
         [this](const TNodes& n) {
             Items->AddChild(n.P, "new");
             return Shape();
         },
         "P(P1 P3(P3a P3b) P5(P5a) P7 P9 P11 new) Q(Q0 Q1 Q2 Q3) R"},
        {"a move behind the first",
         [this](const TNodes& n) {
             n.P9->MoveTo(n.P1, naInsert);
             return Shape();
         },
         "P(P1 P9 P3(P3a P3b) P5(P5a) P7 P11) Q(Q0 Q1 Q2 Q3) R"},
        {"a sort",
         [this](const TNodes& n) {
             n.P->AlphaSort();
             return Shape();
         },
         "P(P1 P11 P3(P3a P3b) P5(P5a) P7 P9) Q(Q0 Q1 Q2 Q3) R"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Restart();
        BuildWide();
        for (const char* text : {"P0", "P2", "P4", "P6", "P8", "P10"})
            Items->SelectNode(N(text), stSet);
        // Looked up before: a search by text would itself be the first use.
        const TNodes nodes{N("P"), N("P1"), N("P7"), N("P9")};
        Items->DeleteSelected();
        EXPECT_EQ(row.Use(nodes), row.Expected);
        ExpectConsistent();
    }
}

// With nobody to tell, the selection's nodes go without a native report per item, and the nodes
// below them are freed without one; the same deletion forced node by node (a handler that does
// nothing is enough) must leave the same tree, selection, anchor and native items. The nodes are
// of the library's own class here, as the shortcut is only taken for those.
class SilentDeleteSelectedTest : public DeleteSelectedTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        AddOptions({moMultiSelect});
    }
};

TEST_F(SilentDeleteSelectedTest, ASelectionNobodyWatchesEndsAsOneThatReportsEachItem) {
    const struct {
        const char* Name;
        std::vector<const char*> Selection;
        const char* Anchor;
        // A node of a class of the test's own under it: its subtree needs the reports.
        const char* ParentOfOwnClass = nullptr;
    } rows[] = {
        {"every other child of P, and Q1", {"P0", "P2", "P4", "P6", "P8", "P10", "Q1"}, "P6"},
        {"a parent with children, its child selected too", {"P3", "P3b", "P5", "P9"}, "P11"},
        {"a child before its selected parent", {"P3a", "P3", "P5a", "P11"}, "P1"},
        {"the anchor below a selected parent", {"P5", "Q2"}, "P5a"},
        {"every child of Q: Q collapses as it empties", {"Q0", "Q1", "Q2", "Q3", "P1"}, "P2"},
        {"every top-level node", {"Q", "R", "P"}, "Q3"},
        {"a subtree of a class of its own after silent ones, selected ones in it and after",
         {"P2", "P3", "P3a", "Q", "Q1a", "P5a", "P8", "Q3"},
         "P3b",
         "Q1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        std::string outcomes[2];
        for (const bool watched : {false, true}) {
            SCOPED_TRACE(watched ? "with a handler" : "without handlers");
            Restart();
            BuildWide();
            if (row.ParentOfOwnClass != nullptr) {
                UsePoisonedNodes();
                Items->AddChild(N(row.ParentOfOwnClass), std::string(row.ParentOfOwnClass) + "a");
                Tree->OnCreateNode = nullptr;
            }
            for (const char* text : row.Selection)
                Items->SelectNode(N(text), stSet);
            Tree->SetAnchorNode(N(row.Anchor));
            if (watched)
                Tree->OnDeletion = [](TObject*, TmkTreeViewNode*) {};
            Items->DeleteSelected();
            ExpectConsistent();
            outcomes[watched ? 1 : 0] = Picture() + " | " + Look() + " | anchor " +
                                        Name(Tree->GetAnchorNode()) + " | native " +
                                        std::to_string(Send(TVM_GETCOUNT, 0, nullptr));
            // The collection goes on working as before: new nodes join the emptied places.
            Items->AddChild(Items->AddChild(nullptr, "again"), "child");
            EXPECT_EQ(Items->GetCount(), Send(TVM_GETCOUNT, 0, nullptr));
        }
        EXPECT_EQ(outcomes[0], outcomes[1]);
    }
}

// A node of a class of its own that, as it goes, gives the tree an OnDeletion handler, which
// notes the nodes it is told of.
TCustommkTreeView* gArmedTree = nullptr;
std::vector<std::string>* gToldOf = nullptr;
class TArmingNode : public TmkTreeViewNode {
public:
    using TmkTreeViewNode::TmkTreeViewNode;
    ~TArmingNode() override {
        gArmedTree->OnDeletion = [](TObject*, TmkTreeViewNode* Node) {
            gToldOf->push_back(Node->GetText());
        };
    }
};

// The silent part frees a selected node below another only after the walk; the walk that goes
// on with reports from a subtree that needs them passes over such a node, as it would be gone
// there, and never tells a handler of it.
TEST_F(SilentDeleteSelectedTest, ANodeTakenAlongSilentlyIsNotReportedByTheRestOfTheWalk) {
    BuildWide();
    std::vector<std::string> toldOf;
    gArmedTree = Tree;
    gToldOf = &toldOf;
    Tree->OnCreateNode = [](TObject*, TmkTreeViewNodeClass& NodeClass) {
        NodeClass = mkNodeClass<TArmingNode>;
    };
    Items->AddChild(N("Q1"), "Q1a");
    Tree->OnCreateNode = nullptr;
    // P3 goes silently and takes P3a along; Q's subtree needs the reports.
    for (const char* text : {"P3", "Q", "P3a"})
        Items->SelectNode(N(text), stSet);
    Items->DeleteSelected();
    Tree->OnDeletion = nullptr;
    ExpectConsistent();
    EXPECT_EQ(std::find(toldOf.begin(), toldOf.end(), "P3a"), toldOf.end());
    EXPECT_EQ(Items->GetSelectedCount(), 0);
    EXPECT_EQ(Texts(), "P P0 P1 P2 P4 P5 P5a P6 P7 P8 P9 P10 P11 R");
}

} // namespace
} // namespace mktest
