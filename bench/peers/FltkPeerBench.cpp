// Fl_Tree's side of the peer table (PeerWork.h), through FLTK 1.3's public interface only. The
// tree is never shown: the work is the model's, as ours is.

#include "../BenchCommon.h"
#include "PeerWork.h"

#include <FL/Fl.H>
#include <FL/Fl_Tree.H>

#include <vector>

namespace {

volatile std::uintptr_t gSink = 0;

// Whether an ancestor of the item is one of the chosen ones, which takes the item with it.
bool UnderChosen(Fl_Tree_Item* Item, const std::vector<bool>& Chosen) {
    for (Fl_Tree_Item* above = Item->parent(); above != nullptr; above = above->parent()) {
        const auto index = reinterpret_cast<std::intptr_t>(above->user_data());
        if (index >= 0 && Chosen[static_cast<std::size_t>(index)])
            return true;
    }
    return false;
}

} // namespace

int main() {
    using bench::TimeMs;
    Fl_Tree tree(0, 0, 800, 600);
    tree.showroot(0);
    tree.selectmode(FL_TREE_SELECT_MULTI);
    tree.root()->user_data(reinterpret_cast<void*>(static_cast<std::intptr_t>(-1)));
    std::vector<Fl_Tree_Item*> items;
    items.reserve(peers::kNodes);
    const std::size_t heapBefore = peers::HeapInUse();
    const double build = TimeMs([&] {
        for (int i = 0; i < peers::kNodes; ++i) {
            const int parent = peers::ParentOf(i);
            Fl_Tree_Item* item =
                tree.add(parent < 0 ? tree.root() : items[static_cast<std::size_t>(parent)],
                         peers::TextOf(i).c_str());
            item->user_data(reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
            items.push_back(item);
        }
    });
    peers::Print("build ms", build);
    peers::Print("heap per node B",
                 static_cast<double>(peers::HeapInUse() - heapBefore) / peers::kNodes);
    peers::Print("walk ms", TimeMs([&] {
                     std::uintptr_t sum = 0;
                     for (Fl_Tree_Item* item = tree.next(tree.root()); item; item = tree.next(item))
                         sum += reinterpret_cast<std::uintptr_t>(item);
                     gSink = sum;
                 }));
    peers::Print("select all ms", TimeMs([&] { tree.select_all(nullptr, 0); }));
    peers::Print("clear the selection ms", TimeMs([&] { tree.deselect_all(nullptr, 0); }));
    // The same nodes as ours: every tenth in pre-order; one inside a chosen subtree goes with it.
    std::vector<bool> chosen(static_cast<std::size_t>(peers::kNodes), false);
    std::vector<Fl_Tree_Item*> order;
    int index = 0;
    for (Fl_Tree_Item* item = tree.next(tree.root()); item; item = tree.next(item), ++index)
        if (index % peers::kDeleteStep == 0) {
            chosen[reinterpret_cast<std::uintptr_t>(item->user_data())] = true;
            order.push_back(item);
        }
    std::vector<Fl_Tree_Item*> doomed;
    for (Fl_Tree_Item* item : order)
        if (!UnderChosen(item, chosen))
            doomed.push_back(item);
    peers::Print("delete every 10th node ms", TimeMs([&] {
                     for (Fl_Tree_Item* item : doomed)
                         tree.remove(item);
                 }));
    peers::Print("clear ms", TimeMs([&] { tree.clear(); }));
    return 0;
}
