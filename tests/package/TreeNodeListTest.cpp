// The node list: its growth steps, its bounds checks with the class library's messages, and the
// operations that move entries.

#include <mkTreeView/TreeNodeList.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Distinct addresses to store; the list never looks at what they point to.
TmkTreeViewNode* P(std::intptr_t i) {
    // The factor keeps the addresses apart and has to match the division in Contents: P(3) is
    // stored as address 48 and read back as 3. P(0) would be the null pointer.
    return reinterpret_cast<TmkTreeViewNode*>(i * 16);
}

std::vector<std::intptr_t> Contents(const TmkTreeNodeList& list) {
    std::vector<std::intptr_t> out;
    // Null entries are not skipped; they come out as 0, so a null left behind by an edit shows in
    // the comparison.
    for (TmkTreeViewNode* node : list)
        out.push_back(reinterpret_cast<std::intptr_t>(node) / 16);
    return out;
}

TEST(TreeNodeListTest, GrowsByFourThenSixteenThenAQuarter) {
    TmkTreeNodeList list;
    std::vector<Integer> capacities;
    for (int i = 0; i < 10; ++i) {
        // Filling the list up to its capacity forces the Add that follows to grow it, so each pass
        // records one growth step. Ten plain Adds would give only 4, 8 and 12, most of them
        // repeated.
        list.SetCount(list.GetCapacity());
        list.Add(nullptr);
        capacities.push_back(list.GetCapacity());
    }
    // Up to 12 the steps are 4, then 16 up to 76. From there a quarter is added, rounded down: 76
    // + 19 = 95, 95 + 23 = 118, 118 + 29 = 147.
    EXPECT_EQ(capacities, (std::vector<Integer>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147}));
}

TEST(TreeNodeListTest, BoundsErrorsCarryTheOffendingValueAndChangeNothing) {
    struct Case {
        const char* Name;
        std::function<void(TmkTreeNodeList&)> Call;
        const char* Message;
    };
    const Case cases[] = {
        {"Get past the end", [](auto& l) { l.Get(3); }, "List index out of bounds (3)"},
        {"Get negative", [](auto& l) { l.Get(-1); }, "List index out of bounds (-1)"},
        {"Put past the end", [](auto& l) { l.Put(3, P(9)); }, "List index out of bounds (3)"},
        {"Insert beyond Count", [](auto& l) { l.Insert(4, P(9)); }, "List index out of bounds (4)"},
        {"Delete at Count", [](auto& l) { l.Delete(3); }, "List index out of bounds (3)"},
        {"Exchange tests the first index first", [](auto& l) { l.Exchange(7, 8); },
         "List index out of bounds (7)"},
        {"Exchange then the second", [](auto& l) { l.Exchange(0, 8); },
         "List index out of bounds (8)"},
        {"Move checks the new index", [](auto& l) { l.Move(0, 5); },
         "List index out of bounds (5)"},
        {"Capacity below Count", [](auto& l) { l.SetCapacity(2); },
         "List capacity out of bounds (2)"},
        {"Capacity above the limit", [](auto& l) { l.SetCapacity(134217728); },
         "List capacity out of bounds (134217728)"},
        {"Negative count", [](auto& l) { l.SetCount(-1); }, "List count out of bounds (-1)"},
        {"Count above the limit", [](auto& l) { l.SetCount(134217728); },
         "List count out of bounds (134217728)"},
    };
    for (const Case& c : cases) {
        TmkTreeNodeList list;
        list.Add(P(1));
        list.Add(P(2));
        list.Add(P(3));
        EXPECT_TRUE(Raises<EListError>([&] { c.Call(list); }, c.Message)) << c.Name;
        EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{1, 2, 3})) << c.Name;
    }
}

TEST(TreeNodeListTest, FirstAndLastOfAnEmptyListRaiseWithZeroAndMinusOne) {
    TmkTreeNodeList list;
    EXPECT_TRUE(Raises<EListError>([&] { list.First(); }, "List index out of bounds (0)"));
    EXPECT_TRUE(Raises<EListError>([&] { list.Last(); }, "List index out of bounds (-1)"));
}

TEST(TreeNodeListTest, EditsKeepOrder) {
    struct Case {
        const char* Name;
        std::function<void(TmkTreeNodeList&)> Edit;
        std::vector<std::intptr_t> Expected;
    };
    // Each edit starts from 1, 2, 3, 4. Move takes the entry out first and then inserts it at the
    // new index: Move(0, 2) leaves 2, 3, 4 and puts 1 at index 2, giving 2, 3, 1, 4.
    const Case cases[] = {
        {"Insert at the front", [](auto& l) { l.Insert(0, P(9)); }, {9, 1, 2, 3, 4}},
        {"Insert at Count appends", [](auto& l) { l.Insert(4, P(9)); }, {1, 2, 3, 4, 9}},
        {"Delete shifts the tail", [](auto& l) { l.Delete(1); }, {1, 3, 4}},
        {"Remove the first match", [](auto& l) { EXPECT_EQ(l.Remove(P(3)), 2); }, {1, 2, 4}},
        {"Remove a missing node", [](auto& l) { EXPECT_EQ(l.Remove(P(7)), -1); }, {1, 2, 3, 4}},
        {"Exchange", [](auto& l) { l.Exchange(0, 3); }, {4, 2, 3, 1}},
        {"Move down", [](auto& l) { l.Move(0, 2); }, {2, 3, 1, 4}},
        {"Move up", [](auto& l) { l.Move(3, 1); }, {1, 4, 2, 3}},
        {"Growing the count adds nulls that Pack removes",
         [](auto& l) {
             // The list becomes 1, 2, 3, 4, null, null, and Put then turns the 2 into a null. Pack
             // thus has to close a gap in the middle as well as drop the tail.
             l.SetCount(6);
             l.Put(1, nullptr);
             l.Pack();
         },
         {1, 3, 4}},
        {"Lowering the count forgets entries", [](auto& l) { l.SetCount(2); }, {1, 2}},
    };
    for (const Case& c : cases) {
        TmkTreeNodeList list;
        for (int i = 1; i <= 4; ++i)
            list.Add(P(i));
        c.Edit(list);
        EXPECT_EQ(Contents(list), c.Expected) << c.Name;
    }
}

TEST(TreeNodeListTest, ClearReleasesStorage) {
    TmkTreeNodeList list;
    list.Add(P(1));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
    // Expand returns the list itself, and from capacity 0 it takes the same first step of 4 as an
    // Add on a new list.
    EXPECT_EQ(list.Expand(), &list);
    EXPECT_EQ(list.GetCapacity(), 4);
}

} // namespace
