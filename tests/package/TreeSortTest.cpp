// Sorting: the child list's partition sort, the two built-in comparisons, SortType and its
// automatic re-sorting.

#include "TreeFixture.h"

#include <base/SysUtils.h>

#include <algorithm>
#include <climits>

namespace mktest {
namespace {

class TreeSortTest : public TreeTest {
protected:
    std::string Children(const TmkTreeViewNode* Parent = nullptr) const {
        const TmkTreeViewNode* node = Parent != nullptr ? Parent : Items->GetRoot();
        std::string out;
        for (TmkTreeViewNode* child : node->GetChildList())
            out += (out.empty() ? "" : " ") + child->GetText();
        return out;
    }
    // The children as the navigation reads them: by index through Item, and as a chain through
    // GetNextSibling, which must agree; with WithData each text is followed by its data value.
    std::string NavigatedChildren(const TmkTreeViewNode* Parent, bool WithData = false) const {
        const TmkTreeViewNode* node = Parent != nullptr ? Parent : Items->GetRoot();
        std::string byIndex;
        for (Integer i = 0; i < node->GetCount(); ++i)
            byIndex += (byIndex.empty() ? "" : " ") + Label(node->GetItem(i), WithData);
        std::string bySibling;
        for (TmkTreeViewNode* child = node->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling())
            bySibling += (bySibling.empty() ? "" : " ") + Label(child, WithData);
        EXPECT_EQ(byIndex, bySibling) << "Item and GetNextSibling disagree";
        return byIndex;
    }
    static std::string Label(const TmkTreeViewNode* Node, bool WithData) {
        return Node->GetText() +
               (WithData ? std::to_string(reinterpret_cast<std::intptr_t>(Node->GetData())) : "");
    }
    std::string NativeChildren(const TmkTreeViewNode* Parent = nullptr) {
        std::string out;
        HTREEITEM item =
            TreeView_GetNextItem(Tree->GetHandle(), Parent ? Parent->GetItemId() : nullptr,
                                 Parent ? TVGN_CHILD : TVGN_ROOT);
        for (; item != nullptr; item = TreeView_GetNextItem(Tree->GetHandle(), item, TVGN_NEXT))
            out += (out.empty() ? "" : " ") + Items->GetNode(item)->GetText();
        return out;
    }
    void AddTop(std::initializer_list<std::pair<const char*, std::intptr_t>> Nodes) {
        for (const auto& [text, data] : Nodes)
            Items->AddChildObject(nullptr, text, reinterpret_cast<Pointer>(data));
    }
};

// The partition sort is not stable, and which equal entries swap is observable: "b1 a1 b2 a2"
// compared by their first letter ends as "a2 a1 b1 b2", where a stable sort keeps a1 before a2.
TEST_F(TreeSortTest, TheChildListSortKeepsThePartitionSortsOrderOfEqualEntries) {
    AddTop({{"b1", 0}, {"a1", 0}, {"b2", 0}, {"a2", 0}});
    // The result goes out through the Compare reference. Only first letters count: "b1" against
    // "a1" gives 1, and "a1" against "a2" gives 0, which makes them equal entries.
    Tree->OnCompare = [](TObject*, TmkTreeViewNode* Node1, TmkTreeViewNode* Node2, Integer,
                         Integer& Compare) { Compare = Node1->GetText()[0] - Node2->GetText()[0]; };
    EXPECT_TRUE(Tree->AlphaSort());
    // Partitioning around the middle entry a1 reaches this order: b1 and a2 swap, giving "a2 a1 b2
    // b1", and the right half then swaps its two equal entries.
    EXPECT_EQ(Children(), "a2 a1 b1 b2");
}

TEST_F(TreeSortTest, WithStDataTheNativeOrderFollowsTextsAndTheChildListsFollowData) {
    // The data values run against the alphabet, so sorting by data gives c, b, a and sorting by
    // text the exact reverse. The two helpers cannot agree by accident.
    AddTop({{"c", 1}, {"a", 3}, {"b", 2}});
    Tree->SetSortType(stData);
    EXPECT_EQ(Children(), "c b a");
    EXPECT_EQ(NativeChildren(), "a b c");
}

// The native order of the built-in text comparison, worked out with one key per text, is the
// order the native control reaches asking for each comparison: here asked through an OnCompare
// handler that compares the same way. Equal texts keep their order (the native sort is stable),
// which the data values show.
TEST_F(TreeSortTest, TheNativeTextOrderIsTheOneComparisonByComparisonGives) {
    // The data values number the nodes from 1 to 15. They identify nodes whose texts are the same,
    // such as the two "b" entries 1 and 7, where the texts alone would hide a swap.
    const std::vector<std::pair<const char*, std::intptr_t>> nodes{
        {"b", 1},   {"B", 2},          {"a", 3},   {"\xE9t\xE9", 4}, {"ete", 5},
        {"Ete", 6}, {"b", 7},          {"a-b", 8}, {"ab", 9},        {"", 10},
        {"A", 11},  {"\xC9t\xE9", 12}, {"zz", 13}, {"z z", 14},      {"a", 15}};
    const auto nativeOrder = [this] {
        std::string out;
        for (HTREEITEM item = TreeView_GetNextItem(Tree->GetHandle(), nullptr, TVGN_ROOT);
             item != nullptr; item = TreeView_GetNextItem(Tree->GetHandle(), item, TVGN_NEXT))
            out +=
                std::to_string(reinterpret_cast<std::intptr_t>(Items->GetNode(item)->GetData())) +
                " ";
        return out;
    };
    for (const auto& [text, data] : nodes)
        Items->AddChildObject(nullptr, text, reinterpret_cast<Pointer>(data));
    ASSERT_TRUE(Tree->AlphaSort());
    // This first order comes from the built-in comparison, as no OnCompare handler has been
    // assigned in this test yet.
    const std::string keyed = nativeOrder();
    Restart();
    // The nodes are added again in their first order. A stable sort leaves equal texts as it finds
    // them, so the second run has to start from the same sequence as the first.
    for (const auto& [text, data] : nodes)
        Items->AddChildObject(nullptr, text, reinterpret_cast<Pointer>(data));
    Tree->OnCompare = [](TObject*, TmkTreeViewNode* A, TmkTreeViewNode* B, Integer,
                         Integer& Compare) {
        Compare = AnsiCompareStr(A->GetText(), B->GetText());
    };
    ASSERT_TRUE(Tree->AlphaSort());
    EXPECT_EQ(keyed, nativeOrder());
    Tree->OnCompare = nullptr;
}

TEST_F(TreeSortTest, DataComparesAsSigned32BitNumbers) {
    // The pointer-sized value 2^32 + 0 has the low 32 bits 0.
    AddTop({{"one", 1}, {"min", INT_MIN}, {"high", std::intptr_t{1} << 32}});
    Tree->SetSortType(stData);
    // The values compare as INT_MIN, 0 and 1. A comparison of the full 64 bits would put "high"
    // last.
    EXPECT_EQ(Children(), "min high one");
}

TEST_F(TreeSortTest, StBothOrdersTextsWithoutCaseAndEqualTextsByData) {
    AddTop({{"c", 0}, {"b", 2}, {"B", 1}, {"a", 5}});
    Tree->SetSortType(stBoth);
    std::string order;
    for (TmkTreeViewNode* node : Items->GetRoot()->GetChildList())
        order += node->GetText() + std::to_string(reinterpret_cast<std::intptr_t>(node->GetData()));
    // "b" was added before "B" but has the larger data value, so the data decides between them and
    // not the order of adding. "c" stays last although its data is 0, because the text is compared
    // first.
    EXPECT_EQ(order, "a5B1b2c0");
}

// Texts that are equal without regard to case, in an order a sort by text alone leaves as it
// found it: only the data values put them in order.
TEST_F(TreeSortTest, UnderStBothEqualTextsAreOrderedByDataInTheChildList) {
    AddTop({{"x", 3}, {"x", 1}, {"X", 0}, {"x", 2}, {"w", 5}, {"X", -4}});
    Tree->SetSortType(stBoth);
    EXPECT_EQ(NavigatedChildren(nullptr, true), "w5 X-4 X0 x1 x2 x3");
}

// Every order of three and of four siblings, at the top level and under a node, ends sorted in
// the child list as the navigation reads it, and in the same order as the native items.
TEST_F(TreeSortTest, EveryOrderOfASmallGroupEndsSortedInTheChildListAndNatively) {
    for (const std::string sorted : {"abc", "abcd"})
        for (const bool topLevel : {true, false}) {
            std::string order = sorted;
            do {
                Restart();
                TmkTreeViewNode* parent = topLevel ? nullptr : Items->AddChild(nullptr, "p");
                for (const char text : order)
                    Items->AddChild(parent, std::string(1, text));
                ASSERT_TRUE(Tree->AlphaSort());
                std::string expected;
                for (const char text : sorted)
                    expected += std::string(expected.empty() ? "" : " ") + text;
                const std::string where = (topLevel ? "top level " : "children ") + order;
                EXPECT_EQ(NavigatedChildren(parent), expected) << where;
                EXPECT_EQ(NativeChildren(parent), expected) << where;
            } while (std::next_permutation(order.begin(), order.end()));
        }
}

TEST_F(TreeSortTest, ChangingSortTypeSortsEveryLevelOnlyForATypeOtherThanNone) {
    TmkTreeViewNode* z = Items->AddChild(nullptr, "z");
    Items->AddChild(z, "y2");
    Items->AddChild(z, "y1");
    Items->AddChild(nullptr, "x");
    Tree->SetSortType(stText);
    EXPECT_EQ(Children(), "x z");
    EXPECT_EQ(Children(z), "y1 y2");
    EXPECT_EQ(NativeChildren(z), "y1 y2");
    // Going back to stNone neither sorts nor restores the earlier order, and a node added
    // afterwards stays at the end.
    Tree->SetSortType(stNone);
    Items->AddChild(nullptr, "a");
    EXPECT_EQ(Children(), "x z a") << "stNone leaves the order alone";
}

TEST_F(TreeSortTest, ChangingATextReSortsItsSiblingsUnderATextSortType) {
    const struct {
        const char* Name;
        TSortType SortType;
        bool TopLevel;
    } cases[] = {{"stText, children of a node", stText, false},
                 {"stBoth, children of a node", stBoth, false},
                 {"stText, top-level nodes", stText, true},
                 {"stBoth, top-level nodes", stBoth, true}};
    for (const auto& c : cases) {
        Restart();
        TmkTreeViewNode* p = c.TopLevel ? nullptr : Items->AddChild(nullptr, "p");
        Items->AddChild(p, "b");
        TmkTreeViewNode* node = Items->AddChild(p, "c");
        Tree->SetSortType(c.SortType);
        node->SetText("a");
        EXPECT_EQ(Children(p), "a b") << c.Name;
        EXPECT_EQ(NativeChildren(p), "a b") << c.Name;
    }
}

TEST_F(TreeSortTest, ChangingDataReSortsOnlyWithOnCompareAssigned) {
    AddTop({{"a", 1}, {"b", 2}});
    Tree->SetSortType(stData);
    // With 3 against 2 the data order would now be "b a", so the unchanged order shows that no
    // sort ran.
    Items->GetFirstNode()->SetData(reinterpret_cast<Pointer>(3));
    EXPECT_EQ(Children(), "a b") << "without OnCompare no re-sort";
    Tree->OnCompare = [](TObject*, TmkTreeViewNode* Node1, TmkTreeViewNode* Node2, Integer,
                         Integer& Compare) {
        Compare = static_cast<Integer>(reinterpret_cast<std::intptr_t>(Node1->GetData()) -
                                       reinterpret_cast<std::intptr_t>(Node2->GetData()));
    };
    // The first node is still "a", as the earlier change did not move it. The handler returns 4 -
    // 2 = 2, a positive number, so "a" goes after "b".
    Items->GetFirstNode()->SetData(reinterpret_cast<Pointer>(4));
    EXPECT_EQ(Children(), "b a");
}

TEST_F(TreeSortTest, SortingWithoutAWindowReturnsFalse) {
    // This control has not been given a window, and both sort methods report that through their
    // result instead of raising.
    TCustommkTreeView lonely(nullptr);
    EXPECT_FALSE(lonely.AlphaSort());
    EXPECT_FALSE(lonely.CustomSort(nullptr, 0));
}

TEST_F(TreeSortTest, ACustomRoutineGetsTheNodesAndTheCallersData) {
    AddTop({{"a", 0}, {"b", 0}, {"c", 0}});
    // A static variable can be used without being captured, so the lambda below stays convertible
    // to a plain function pointer.
    static LPARAM seen;
    auto reverse = [](LPARAM Node1, LPARAM Node2, LPARAM Data) -> int {
        seen = Data;
        // The first two parameters are node pointers, not item handles. Negating the comparison
        // gives descending order.
        return -CompareText(reinterpret_cast<TmkTreeViewNode*>(Node1)->GetText(),
                            reinterpret_cast<TmkTreeViewNode*>(Node2)->GetText());
    };
    EXPECT_TRUE(Tree->CustomSort(reverse, 77));
    EXPECT_EQ(seen, 77);
    EXPECT_EQ(Children(), "c b a");
    EXPECT_EQ(NativeChildren(), "c b a");
}

} // namespace
} // namespace mktest
