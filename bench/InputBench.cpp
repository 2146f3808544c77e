// The tree control's mouse and keyboard selection at scale, driven by input through the
// kernel's queue as a user's would arrive: a rubber band over one page, a Shift+click range and
// Shift+End, each on a tree of a million nodes (100,000 parents with 9 children each, all
// expanded) and, for comparison, on the same shape a tenth and a hundredth of the size or over
// a tenth of the rows. Work that follows the rows covered keeps its time when only the tree
// grows, and grows tenfold with the rows.

#include "BenchCommon.h"

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>
#include <win/Kernel.h>

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;

class TBench {
public:
    explicit TBench(int Parents) {
        kernel::Reset();
        FForm = std::make_unique<TForm>(nullptr);
        FForm->SetBounds(0, 0, 500, 700);
        FForm->Show();
        FTree = new TCustommkTreeView(FForm.get());
        FTree->SetBounds(0, 0, 400, 640);
        FTree->SetParent(FForm.get());
        TTreeOptions options = FTree->GetOptions();
        FTree->SetOptions(options.Include(moMultiSelect).Exclude(moAutoScroll));
        TmkTreeViewNodes* items = FTree->GetItems();
        items->BeginUpdate();
        for (int p = 0; p < Parents; ++p) {
            TmkTreeViewNode* parent = items->AddChild(nullptr, "Parent");
            for (int c = 0; c < kChildren; ++c)
                items->AddChild(parent, "Child");
        }
        items->EndUpdate();
        FTree->FullExpand();
        kernel::PumpMessages();
        items->FillCache();
    }

    // The nodes go in one Clear before the window does (a window destroyed with its nodes frees
    // them one by one), and without a caret (a caret that moves on with each deletion costs a
    // walk each time).
    ~TBench() {
        FTree->SetSelection(nullptr);
        FTree->GetItems()->Clear();
    }

    TCustommkTreeView* Tree() const { return FTree; }
    TmkTreeViewNode* Node(int Index) const { return FTree->GetItems()->GetNodeFromIndex(Index); }

    // Scrolls a node to the top row.
    void Top(int Index) {
        FTree->SetTopItem(Node(Index));
        kernel::PumpMessages();
    }
    TPoint OnForm(TPoint P) const {
        POINT p{P.X, P.Y};
        ClientToScreen(FTree->GetHandle(), &p);
        ScreenToClient(FForm->GetHandle(), &p);
        return {p.X, p.Y};
    }
    void Button(TPoint P, bool Down, kernel::Modifiers M = {}) {
        kernel::InputMouseButton(FForm->GetHandle(), OnForm(P), kernel::MouseButton::Left, Down, M);
    }
    void Move(TPoint P) { kernel::InputMouseMove(FForm->GetHandle(), OnForm(P), {}); }
    void Click(TmkTreeViewNode* Node, kernel::Modifiers M = {}) {
        const TRect r = Node->DisplayRect(true);
        const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        kernel::HoldInput();
        Button(p, true, M);
        Button(p, false, M);
        kernel::ReleaseInput();
        // A later press on the same spot must not count as a double click.
        kernel::AdvanceClock(GetDoubleClickTime() + 1);
    }
    void Key(UINT Vk, kernel::Modifiers M) {
        kernel::InputKey(Vk, true, M);
        kernel::InputKey(Vk, false, M);
    }

    // A band from right of the top row's label down to the bottom of the window, in steps of
    // one row, then released.
    double Band() {
        const TRect first = FTree->GetTopItem()->DisplayRect(true);
        const TPoint origin{first.Right + 30, first.Top + 2};
        const int rowHeight = first.Height();
        return TimeMs([&] {
            kernel::HoldInput();
            Button(origin, true);
            for (int y = origin.Y + rowHeight; y < FTree->GetClientHeight(); y += rowHeight)
                Move({4, y});
            Button({4, FTree->GetClientHeight() - 2}, false);
            kernel::ReleaseInput();
        });
    }

private:
    std::unique_ptr<TForm> FForm;
    TCustommkTreeView* FTree = nullptr;
};

struct TRow {
    std::string Operation;
    double Ms = 0;
    // The nodes selected afterwards, or the nodes the hit tests found.
    int Nodes = 0;
};

// Points per row that a page's hit test asks about, spread over the row's width.
constexpr int kHitColumns = 8;

// GetNodeAt at every point of a grid over the window, in the middle of the tree; the median of
// a few runs, each far below a millisecond.
void HitTestPage(std::vector<TRow>& rows, int Parents) {
    TBench bench(Parents);
    const int nodes = Parents * (kChildren + 1);
    bench.Top(nodes / 2);
    TCustommkTreeView* tree = bench.Tree();
    const int rowHeight = tree->GetTopItem()->DisplayRect(false).Height();
    const int width = tree->GetClientWidth();
    int found = 0;
    const double ms = MedianMs([&] {
        found = 0;
        for (int y = rowHeight / 2; y < tree->GetClientHeight(); y += rowHeight)
            for (int x = 0; x < width; x += width / kHitColumns)
                found += tree->GetNodeAt(x, y) != nullptr;
    });
    rows.push_back({"GetNodeAt over a page (median), middle of " + std::to_string(nodes) + " nodes",
                    ms, found});
}

void Band(std::vector<TRow>& rows, int Parents) {
    TBench bench(Parents);
    const int nodes = Parents * (kChildren + 1);
    bench.Top(nodes / 2);
    const double ms = bench.Band();
    rows.push_back({"rubber band over one page, middle of " + std::to_string(nodes) + " nodes", ms,
                    bench.Tree()->GetItems()->GetSelectedCount()});
}

void ShiftClick(std::vector<TRow>& rows, int Parents, int Range) {
    TBench bench(Parents);
    const int nodes = Parents * (kChildren + 1);
    const int from = nodes / 2 - Range / 2;
    bench.Top(from);
    bench.Click(bench.Node(from));
    bench.Top(from + Range - 1);
    TmkTreeViewNode* to = bench.Node(from + Range - 1);
    const double ms = TimeMs([&] { bench.Click(to, {true, false, false}); });
    rows.push_back({"Shift+click over " + std::to_string(Range) + " rows of " +
                        std::to_string(nodes) + " nodes",
                    ms, bench.Tree()->GetItems()->GetSelectedCount()});
}

void ShiftEnd(std::vector<TRow>& rows, int Parents, int FromEnd) {
    TBench bench(Parents);
    const int nodes = Parents * (kChildren + 1);
    const int from = nodes - FromEnd;
    bench.Top(from);
    bench.Click(bench.Node(from));
    bench.Tree()->SetFocus();
    const double ms = TimeMs([&] { bench.Key(VK_END, {true, false, false}); });
    rows.push_back({"Shift+End over " + std::to_string(FromEnd) + " rows of " +
                        std::to_string(nodes) + " nodes",
                    ms, bench.Tree()->GetItems()->GetSelectedCount()});
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<TRow> rows;
    Band(rows, kParents / 100);
    Band(rows, kParents);
    ShiftClick(rows, kParents, 10000);
    ShiftClick(rows, kParents, 100000);
    ShiftClick(rows, kParents / 10, 100000);
    ShiftEnd(rows, kParents, kNodes / 10);
    ShiftEnd(rows, kParents, kNodes);
    HitTestPage(rows, kParents);
    std::printf("%-62s %10s %10s\n", "operation", "ms", "nodes");
    for (const TRow& row : rows)
        std::printf("%-62s %10.3f %10d\n", row.Operation.c_str(), row.Ms, row.Nodes);
    return 0;
}
