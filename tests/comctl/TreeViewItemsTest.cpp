// The item store's row bookkeeping against a plain walk of the tree: whatever the shape,
// expansion and heights, the row of every shown item and the item at every row must agree with
// what a naive flattening gives, and each sibling list must read the same backwards.

#include "../../platform/comctl/src/TreeViewItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<TREEITEM__*> Flatten(TTreeItemStore& store) {
    std::vector<TREEITEM__*> rows;
    for (TREEITEM__* x = store.Root()->FirstChild; x; x = store.NextShown(x)) {
        for (int i = 0; i < x->Integral; ++i)
            rows.push_back(x);
    }
    return rows;
}

void ExpectConsistent(TTreeItemStore& store) {
    std::vector<TREEITEM__*> rows = Flatten(store);
    ASSERT_EQ(static_cast<std::int64_t>(rows.size()), store.RowCount());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(store.ItemAtRow(static_cast<std::int64_t>(r)), rows[r]) << "row " << r;
        if (r == 0 || rows[r - 1] != rows[r]) {
            ASSERT_EQ(store.RowOf(rows[r]), static_cast<std::int64_t>(r));
        }
    }
    EXPECT_EQ(store.ItemAtRow(static_cast<std::int64_t>(rows.size())), nullptr);
    EXPECT_EQ(store.LastShown(), rows.empty() ? nullptr : rows.back());
    for (TREEITEM__* parent = store.Root(); parent; parent = TTreeItemStore::NextInOrder(parent)) {
        std::vector<TREEITEM__*> forward;
        for (TREEITEM__* c = parent->FirstChild; c; c = c->Next)
            forward.push_back(c);
        std::vector<TREEITEM__*> backward;
        for (TREEITEM__* c = TTreeItemStore::LastChild(parent); c; c = TTreeItemStore::Prev(c))
            backward.insert(backward.begin(), c);
        ASSERT_EQ(forward, backward);
        ASSERT_EQ(parent->ChildCount, static_cast<Integer>(forward.size()));
    }
}

} // namespace

// Long sibling lists (which get an index) and short ones (which are walked), changed between
// queries by insertions at both ends and in the middle, expansion, heights, moves, reordering and
// removal; every other round with the row counts deferred, so that the recount must agree too.
TEST(TreeViewItems, RowsMatchANaiveWalkThroughEveryKindOfChange) {
    TTreeItemStore store;
    std::mt19937 random(12345);
    std::vector<TREEITEM__*> items;
    auto pick = [&] { return items[random() % items.size()]; };
    for (int i = 0; i < 150; ++i)
        items.push_back(store.Create(store.Root(), TTreeItemStore::LastChild(store.Root())));
    for (int round = 0; round < 40; ++round) {
        const bool deferred = round % 2 == 1;
        store.SetDeferred(deferred);
        for (int i = 0; i < 25; ++i) {
            TREEITEM__* parent = pick();
            TREEITEM__* after = random() % 3 == 0 ? nullptr : TTreeItemStore::LastChild(parent);
            if (after != nullptr && random() % 2 == 0)
                after = TTreeItemStore::Prev(after) ? TTreeItemStore::Prev(after) : after;
            items.push_back(store.Create(parent, after));
        }
        for (int i = 0; i < 20; ++i)
            store.SetExpanded(pick(), random() % 4 != 0);
        store.SetIntegral(pick(), 1 + static_cast<int>(random() % 3));
        TREEITEM__* moved = pick();
        TREEITEM__* target = random() % 5 == 0 ? store.Root() : pick();
        if (moved != target && !store.IsAncestor(moved, target)) {
            TREEITEM__* after = random() % 2 == 0 ? nullptr : TTreeItemStore::LastChild(target);
            store.Move(moved, target, after == moved ? TTreeItemStore::Prev(moved) : after, 0);
            EXPECT_FALSE(TTreeItemStore::IsExpanded(moved)) << "a moved item comes out collapsed";
        }
        TREEITEM__* sorted = random() % 2 == 0 ? store.Root() : pick();
        std::vector<TREEITEM__*> children;
        for (TREEITEM__* c = sorted->FirstChild; c; c = c->Next)
            children.push_back(c);
        std::shuffle(children.begin(), children.end(), random);
        store.Relink(sorted, children);
        // Leaves go one by one from the root's long list, asking for rows in between.
        for (int i = 0; i < 5; ++i) {
            TREEITEM__* leaf = store.Root()->FirstChild;
            while (leaf != nullptr && leaf->FirstChild != nullptr)
                leaf = leaf->Next;
            if (leaf == nullptr || store.Root()->ChildCount < 60)
                break;
            store.Unlink(leaf);
            store.Retire(leaf);
            std::erase(items, leaf);
            store.Dispose(leaf);
            if (store.Root()->FirstChild != nullptr) {
                TREEITEM__* last = TTreeItemStore::LastChild(store.Root());
                EXPECT_EQ(store.ItemAtRow(store.RowOf(last)), last);
            }
        }
        ExpectConsistent(store);
        if (deferred)
            store.SetDeferred(false);
    }
    TREEITEM__* victim = store.Root()->FirstChild->Next;
    std::vector<TREEITEM__*> subtree;
    for (TREEITEM__* x = victim; x;
         x = x == victim || store.IsAncestor(victim, x) ? TTreeItemStore::NextInOrder(x) : nullptr)
        if (x == victim || store.IsAncestor(victim, x)) {
            subtree.push_back(x);
        }
    std::size_t before = store.Count();
    store.Unlink(victim);
    for (TREEITEM__* x : subtree)
        store.Retire(x);
    ExpectConsistent(store);
    EXPECT_EQ(store.Count(), before - subtree.size());
    for (TREEITEM__* x : subtree)
        store.Dispose(x);
}

// With the counts deferred, changes under shallow parents are carried up at once and those deep
// in an expanded chain are left to a recount; rows read in between, and at the end, agree with
// the walk either way.
TEST(TreeViewItems, DeferredChangesAtEveryDepthOfAnExpandedChainCountRight) {
    TTreeItemStore store;
    std::vector<TREEITEM__*> chain{store.Create(store.Root(), nullptr)};
    for (int depth = 1; depth < 30; ++depth)
        chain.push_back(store.Create(chain.back(), nullptr));
    store.SetDeferred(true);
    for (TREEITEM__* link : chain)
        store.SetExpanded(link, true);
    ExpectConsistent(store);
    for (int round = 0; round < 3; ++round) {
        for (const std::size_t depth : {0u, 3u, 9u, 20u, 29u}) {
            store.Create(chain[depth], TTreeItemStore::LastChild(chain[depth]));
            store.SetIntegral(TTreeItemStore::LastChild(chain[depth]), 2);
        }
        store.Create(store.Root(), nullptr);
        ExpectConsistent(store);
    }
    store.SetExpanded(chain[5], false);
    store.SetDeferred(false);
    ExpectConsistent(store);
}

// Once every item has gone, new ones are made from the first slot on again, in order; an item
// that was retired but not disposed of keeps its slot until it is.
TEST(TreeViewItems, AnEmptiedStoreFillsFromItsFirstSlotUnlessAnItemIsStillHeld) {
    TTreeItemStore store;
    std::vector<TREEITEM__*> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(store.Create(store.Root(), TTreeItemStore::LastChild(store.Root())));
    const auto removeAll = [&](bool keepOne) {
        TREEITEM__* held = nullptr;
        while (TREEITEM__* item = store.Root()->FirstChild) {
            store.Unlink(item);
            store.Retire(item);
            if (keepOne && held == nullptr)
                held = item;
            else
                store.Dispose(item);
        }
        return held;
    };
    TREEITEM__* held = removeAll(true);
    EXPECT_FALSE(store.Clear()) << "a store with a held item is not cleared at once";
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(store.Create(store.Root(), nullptr), held) << "a held item's slot is not reused";
    removeAll(false);
    store.Dispose(held);
    std::vector<TREEITEM__*> again;
    for (int i = 0; i < 100; ++i)
        again.push_back(store.Create(store.Root(), TTreeItemStore::LastChild(store.Root())));
    EXPECT_EQ(again, first);
    ExpectConsistent(store);
    // Cleared at once, it starts from its first slot as well.
    ASSERT_TRUE(store.Clear());
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_EQ(again.front()->Parent, nullptr) << "the old slots read as deleted items";
    EXPECT_EQ(store.Create(store.Root(), nullptr), first.front());
    ExpectConsistent(store);
}
