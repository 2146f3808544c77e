// GTK 4's side of the peer table (PeerWork.h), through GTK 4.8's public interface only. The tree
// is the one GTK 4 offers its list views: an item object of our own per node holding its text
// and a GListStore of its children, with a GtkTreeListModel over the top-level store that makes
// every row expanded (autoexpand) and a GtkMultiSelection over that; GtkTreeStore belongs to the
// cell-renderer views GTK 4 keeps only for old code. The stores are filled first and the tree
// model made over them, its fastest way: a store is asked for its children only when its row is
// expanded. The tree is never shown: the work is the model's, as ours is, and GTK's models need
// no display, so the program runs without one and without gtk_init.
//
// The build and the heap per node count the stores and the tree model over them: the item, its
// text, its children's store, and the tree model's and the selection's bookkeeping for its row
// (the stores alone are about 60% of the time and the heap). GLib 2.74 allocates objects from
// its slice allocator, which takes its memory from malloc a page at a time, so mallinfo2 sees it
// (with the slack of pages not yet full).

#include "../BenchCommon.h"
#include "PeerWork.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

volatile std::uintptr_t gSink = 0;

} // namespace

G_BEGIN_DECLS
#define PEER_TYPE_NODE (peer_node_get_type())
G_DECLARE_FINAL_TYPE(PeerNode, peer_node, PEER, NODE, GObject)
G_END_DECLS

struct _PeerNode {
    GObject parent_instance;
    char* text;
    // Null while the node has no children: its row then cannot be expanded.
    GListStore* children;
};

G_DEFINE_TYPE(PeerNode, peer_node, G_TYPE_OBJECT)

static void peer_node_finalize(GObject* Object) {
    PeerNode* node = PEER_NODE(Object);
    g_free(node->text);
    g_clear_object(&node->children);
    G_OBJECT_CLASS(peer_node_parent_class)->finalize(Object);
}

static void peer_node_class_init(PeerNodeClass* Class) {
    G_OBJECT_CLASS(Class)->finalize = peer_node_finalize;
}

static void peer_node_init(PeerNode*) {}

namespace {

// The tree model asks for a row's children when it expands the row.
GListModel* ChildrenOf(gpointer Item, gpointer) {
    PeerNode* node = PEER_NODE(Item);
    return node->children != nullptr ? G_LIST_MODEL(g_object_ref(node->children)) : nullptr;
}

// The store a row's item is in: its parent's children, or the top level's.
GListStore* StoreOf(GtkTreeListRow* Row, GListStore* Top) {
    GtkTreeListRow* parent = gtk_tree_list_row_get_parent(Row);
    if (parent == nullptr)
        return Top;
    auto* above = static_cast<PeerNode*>(gtk_tree_list_row_get_item(parent));
    GListStore* store = above->children;
    g_object_unref(above);
    g_object_unref(parent);
    return store;
}

// Whether an ancestor of the row is selected, which takes the row with it.
bool UnderChosen(GtkTreeListRow* Row, GtkBitset* Chosen) {
    bool under = false;
    for (GtkTreeListRow* above = gtk_tree_list_row_get_parent(Row); above != nullptr;) {
        under = under || gtk_bitset_contains(Chosen, gtk_tree_list_row_get_position(above));
        GtkTreeListRow* next = gtk_tree_list_row_get_parent(above);
        g_object_unref(above);
        above = next;
    }
    return under;
}

// Visits the nodes of a store and their children in pre-order.
void Walk(GListModel* Store, std::uintptr_t& Sum) {
    const guint count = g_list_model_get_n_items(Store);
    for (guint i = 0; i < count; ++i) {
        auto* node = static_cast<PeerNode*>(g_list_model_get_item(Store, i));
        Sum += reinterpret_cast<std::uintptr_t>(node);
        if (node->children != nullptr)
            Walk(G_LIST_MODEL(node->children), Sum);
        g_object_unref(node);
    }
}

} // namespace

int main() {
    using bench::TimeMs;
    GListStore* top = g_list_store_new(PEER_TYPE_NODE);
    GtkTreeListModel* tree = nullptr;
    GtkSelectionModel* selection = nullptr;
    std::vector<PeerNode*> nodes;
    nodes.reserve(peers::kNodes);
    const std::size_t heapBefore = peers::HeapInUse();
    const double build = TimeMs([&] {
        for (int i = 0; i < peers::kNodes; ++i) {
            const int parent = peers::ParentOf(i);
            auto* node = static_cast<PeerNode*>(g_object_new(PEER_TYPE_NODE, nullptr));
            node->text = g_strdup(peers::TextOf(i).c_str());
            GListStore* store = top;
            if (parent >= 0) {
                PeerNode* above = nodes[static_cast<std::size_t>(parent)];
                if (above->children == nullptr)
                    above->children = g_list_store_new(PEER_TYPE_NODE);
                store = above->children;
            }
            g_list_store_append(store, node);
            g_object_unref(node);
            nodes.push_back(node);
        }
        // The tree model takes the top-level store, and the selection the tree model.
        tree =
            gtk_tree_list_model_new(G_LIST_MODEL(top), FALSE, TRUE, ChildrenOf, nullptr, nullptr);
        selection = GTK_SELECTION_MODEL(gtk_multi_selection_new(G_LIST_MODEL(tree)));
    });
    peers::Print("build ms", build);
    peers::Print("heap per node B",
                 static_cast<double>(peers::HeapInUse() - heapBefore) / peers::kNodes);
    // A program visits its own items through their stores; the tree model's rows (a row object
    // looked up and made for each position) take four to five times as long.
    peers::Print("walk ms", TimeMs([&] {
                     std::uintptr_t sum = 0;
                     Walk(G_LIST_MODEL(top), sum);
                     gSink = sum;
                 }));
    peers::Print("select all ms", TimeMs([&] { gtk_selection_model_select_all(selection); }));
    peers::Print("clear the selection ms",
                 TimeMs([&] { gtk_selection_model_unselect_all(selection); }));
    // The same nodes as ours: every tenth in pre-order, selected; one inside a chosen subtree
    // goes with it, so only the others are taken from their stores.
    GtkBitset* every10th = gtk_bitset_new_empty();
    for (guint row = 0; row < static_cast<guint>(peers::kNodes); row += peers::kDeleteStep)
        gtk_bitset_add(every10th, row);
    gtk_selection_model_set_selection(selection, every10th, every10th);
    gtk_bitset_unref(every10th);
    GtkBitset* chosen = gtk_selection_model_get_selection(selection);
    std::vector<std::pair<GListStore*, gpointer>> doomed;
    GtkBitsetIter iter;
    guint position = 0;
    for (bool more = gtk_bitset_iter_init_first(&iter, chosen, &position); more;
         more = gtk_bitset_iter_next(&iter, &position)) {
        GtkTreeListRow* row = gtk_tree_list_model_get_row(tree, position);
        if (!UnderChosen(row, chosen)) {
            gpointer node = gtk_tree_list_row_get_item(row);
            doomed.emplace_back(StoreOf(row, top), node);
            g_object_unref(node);
        }
        g_object_unref(row);
    }
    gtk_bitset_unref(chosen);
    peers::Print("delete every 10th node ms", TimeMs([&] {
                     // The selection is cleared first: it moves every selected position after
                     // a removed row, which for these removals one by one takes over a minute.
                     gtk_selection_model_unselect_all(selection);
                     for (const auto& [store, node] : doomed) {
                         guint at = 0;
                         if (g_list_store_find(store, node, &at))
                             g_list_store_remove(store, at);
                     }
                 }));
    peers::Print("clear ms", TimeMs([&] { g_list_store_remove_all(top); }));
    g_object_unref(selection);
    return 0;
}
