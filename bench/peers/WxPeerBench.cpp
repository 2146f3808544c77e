// wxTreeCtrl's side of the peer table (PeerWork.h), through wxWidgets 3.2's public interface
// only: a multiple-selection tree with a hidden root on a frame that is never shown, as the work
// is the model's, as ours is. wxGTK opens a display when it starts, so scripts/run-bench.sh runs
// this under a virtual one.

#include "../BenchCommon.h"
#include "PeerWork.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <vector>

namespace {

volatile std::uintptr_t gSink = 0;

// Sums the items below Parent in pre-order.
void Walk(const wxTreeCtrl& Tree, const wxTreeItemId& Parent, std::uintptr_t& Sum) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = Tree.GetFirstChild(Parent, cookie); item.IsOk();
         item = Tree.GetNextChild(Parent, cookie)) {
        Sum += reinterpret_cast<std::uintptr_t>(item.GetID());
        Walk(Tree, item, Sum);
    }
}

// The items to delete, the same as ours: every tenth in pre-order (Index counts the items seen),
// but for one inside the subtree of another chosen one, which goes with it.
void Choose(const wxTreeCtrl& Tree, const wxTreeItemId& Parent, bool UnderChosen, int& Index,
            std::vector<wxTreeItemId>& Doomed) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = Tree.GetFirstChild(Parent, cookie); item.IsOk();
         item = Tree.GetNextChild(Parent, cookie)) {
        const bool chosen = Index++ % peers::kDeleteStep == 0;
        if (chosen && !UnderChosen)
            Doomed.push_back(item);
        Choose(Tree, item, UnderChosen || chosen, Index, Doomed);
    }
}

} // namespace

int main(int argc, char** argv) {
    using bench::TimeMs;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets cannot start here (no display?)\n");
        return 1;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "peer");
    auto* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(800, 600),
                                wxTR_DEFAULT_STYLE | wxTR_MULTIPLE | wxTR_HIDE_ROOT);
    const wxTreeItemId root = tree->AddRoot("root");
    std::vector<wxTreeItemId> items;
    items.reserve(peers::kNodes);
    const std::size_t heapBefore = peers::HeapInUse();
    const double build = TimeMs([&] {
        for (int i = 0; i < peers::kNodes; ++i) {
            const int parent = peers::ParentOf(i);
            items.push_back(
                tree->AppendItem(parent < 0 ? root : items[static_cast<std::size_t>(parent)],
                                 wxString::FromAscii(peers::TextOf(i).c_str())));
        }
    });
    peers::Print("build ms", build);
    peers::Print("heap per node B",
                 static_cast<double>(peers::HeapInUse() - heapBefore) / peers::kNodes);
    peers::Print("walk ms", TimeMs([&] {
                     std::uintptr_t sum = 0;
                     Walk(*tree, root, sum);
                     gSink = sum;
                 }));
    // Selecting items one by one grows with the square of their number unless the control is
    // frozen (200,000 took 52 s here), so a program selecting many freezes it first; thawing it
    // then takes most of the time. SelectChildren is slower still and leaves only the children
    // of the one parent selected.
    peers::Cap selectCap;
    const double selectAll = TimeMs([&] {
        tree->Freeze();
        for (std::size_t i = 0; i < items.size() && !selectCap.Passed(i); ++i)
            tree->SelectItem(items[i]);
        tree->Thaw();
    });
    peers::Print("select all ms", selectAll, selectCap);
    peers::Print("clear the selection ms", TimeMs([&] { tree->UnselectAll(); }));
    std::vector<wxTreeItemId> doomed;
    int index = 0;
    Choose(*tree, root, false, index, doomed);
    peers::Cap deleteCap;
    const double deleteEvery10th = TimeMs([&] {
        for (std::size_t i = 0; i < doomed.size() && !deleteCap.Passed(i); ++i)
            tree->Delete(doomed[i]);
    });
    peers::Print("delete every 10th node ms", deleteEvery10th, deleteCap);
    peers::Print("clear ms", TimeMs([&] { tree->DeleteAllItems(); }));
    delete frame;
    wxEntryCleanup();
    return 0;
}
