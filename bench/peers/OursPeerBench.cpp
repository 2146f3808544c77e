// Our side of the peer table (PeerWork.h): the tree control's collection on a form.

#include "../BenchCommon.h"
#include "../OurTree.h"
#include "PeerWork.h"

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>
#include <win/Kernel.h>

#include <QApplication>

#include <vector>

namespace {

// Takes the walk's sum: a volatile write must be carried out, so the compiler cannot drop the loop
// that computes it.
volatile std::uintptr_t gSink = 0;

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set
    // before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using bench::TimeMs;
    kernel::Reset();
    auto* form = new TForm(nullptr);
    TCustommkTreeView* tree = bench::NewOurTree(form);
    TmkTreeViewNodes* items = tree->GetItems();
    std::vector<TmkTreeViewNode*> nodes;
    // Reserved before heapBefore is read, so the vector's own memory stays out of the heap per
    // node.
    nodes.reserve(peers::kNodes);
    const std::size_t heapBefore = peers::HeapInUse();
    const double build = TimeMs([&] {
        items->BeginUpdate();
        for (int i = 0; i < peers::kNodes; ++i) {
            const int parent = peers::ParentOf(i);
            // A parent's index is always below its child's (node 25 goes under node 1), so
            // nodes[parent] is already filled.
            nodes.push_back(
                items->AddChild(parent < 0 ? nullptr : nodes[parent], peers::TextOf(i)));
        }
        items->EndUpdate();
    });
    peers::Print("build ms", build);
    peers::Print("heap per node B",
                 static_cast<double>(peers::HeapInUse() - heapBefore) / peers::kNodes);
    peers::Print("walk ms", TimeMs([&] {
                     std::uintptr_t sum = 0;
                     for (TmkTreeViewNode* node = items->GetFirstNode(); node;
                          node = node->GetNext())
                         sum += reinterpret_cast<std::uintptr_t>(node);
                     gSink = sum;
                 }));
    peers::Print("select all ms", TimeMs([&] { items->SelectAll(); }));
    peers::Print("clear the selection ms", TimeMs([&] { tree->ClearSelection(); }));
    // Counts in pre-order, which is not the order of nodes: the second node visited is nodes[10],
    // the first child of nodes[0].
    Integer index = 0;
    for (TmkTreeViewNode* node = items->GetFirstNode(); node; node = node->GetNext(), ++index)
        if (index % peers::kDeleteStep == 0)
            items->SelectNode(node, stSet);
    // Choosing the nodes above is not timed. From here on nodes holds pointers to deleted nodes
    // and must not be followed.
    peers::Print("delete every 10th node ms", TimeMs([&] { items->DeleteSelected(); }));
    peers::Print("clear ms", TimeMs([&] { items->Clear(); }));
    delete form;
    kernel::Reset();
    return 0;
}
