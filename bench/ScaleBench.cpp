// How the model's operations grow with the tree: every operation of the other benchmarks on
// three shapes of tree at 10,000, 100,000, 1,000,000 and 10,000,000 nodes, each node with a text
// of its own. Prints per shape one row per operation with the nanoseconds per node of the tree at
// each size and the growth exponent over the last tenfold step, up to the largest size (1 is
// linear; the smaller trees fit the processor's caches and memory the process already has, so
// that measured from them every operation would look worse than linear). Ours only: the peers'
// columns are in the other benchmarks.
//   scale_bench [largest size [shape]]   (default 10000000 and every shape)
//
// The shapes: flat (every node at the top level), balanced (a complete tree with ten children
// per node) and deep (chains of a hundred levels under the top level).

#include "BenchCommon.h"
#include "OurTree.h"

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>
#include <win/Kernel.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace bench;

enum class TShape { Flat, Balanced, Deep };

constexpr int kFanOut = 10;
constexpr int kChainLength = 100;
// Every this many-th node, in absolute order, is selected for the deletion.
constexpr int kDeleteStep = 10;
// A tenth of the nodes are looked up by absolute index.
constexpr int kLookupShare = 10;
// Trees up to this size are measured this many times, and the median counts.
constexpr int kSmallTree = 100000;
constexpr int kSmallRuns = 5;

const char* const kOperations[] = {
    "build (AddChild in an update)",
    "walk all nodes (GetNext)",
    "look up a tenth by absolute index",
    "expand all",
    "collapse all",
    "select all",
    "clear the selection",
    "save, binary",
    "save, text",
    "load, binary",
    "load, text",
    "delete every 10th node as the selection",
    "clear",
};
constexpr std::size_t kOperationCount = std::size(kOperations);

volatile std::uintptr_t gSink = 0;

// A text of its own for each node, twelve characters long.
String TextOf(int Index) {
    char text[16];
    std::snprintf(text, sizeof text, "n%011d", Index);
    return text;
}

void Build(TmkTreeViewNodes* Items, TShape Shape, int Count) {
    Items->BeginUpdate();
    std::vector<TmkTreeViewNode*> nodes;
    if (Shape == TShape::Balanced)
        nodes.reserve(static_cast<std::size_t>(Count));
    TmkTreeViewNode* previous = nullptr;
    for (int i = 0; i < Count; ++i) {
        TmkTreeViewNode* parent = nullptr;
        switch (Shape) {
        case TShape::Flat:
            break;
        case TShape::Balanced:
            // The first ten are the top level; node i's parent is node i / 10 - 1.
            parent = i < kFanOut ? nullptr : nodes[static_cast<std::size_t>(i / kFanOut - 1)];
            break;
        case TShape::Deep:
            parent = i % kChainLength == 0 ? nullptr : previous;
            break;
        }
        previous = Items->AddChild(parent, TextOf(i));
        if (Shape == TShape::Balanced)
            nodes.push_back(previous);
    }
    Items->EndUpdate();
}

// One run of every operation on a fresh tree; milliseconds in the order of kOperations.
std::vector<double> RunOnce(TShape Shape, int Count) {
    std::vector<double> ms;
    kernel::Reset();
    auto form = std::make_unique<TForm>(nullptr);
    TCustommkTreeView* tree = NewOurTree(form.get());
    TmkTreeViewNodes* items = tree->GetItems();
    ms.push_back(TimeMs([&] { Build(items, Shape, Count); }));
    ms.push_back(TimeMs([&] {
        std::uintptr_t sum = 0;
        for (TmkTreeViewNode* node = items->GetFirstNode(); node; node = node->GetNext())
            sum += reinterpret_cast<std::uintptr_t>(node);
        gSink = sum;
    }));
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<Integer> anyNode(0, Count - 1);
    std::vector<Integer> lookups(static_cast<std::size_t>(Count / kLookupShare));
    for (Integer& index : lookups)
        index = anyNode(random);
    ms.push_back(TimeMs([&] {
        std::uintptr_t sum = 0;
        for (Integer index : lookups)
            sum += static_cast<std::uintptr_t>(items->GetNodeFromIndex(index)->GetAbsoluteIndex());
        gSink = sum;
    }));
    ms.push_back(TimeMs([&] { tree->FullExpand(); }));
    ms.push_back(TimeMs([&] { tree->FullCollapse(); }));
    ms.push_back(TimeMs([&] { items->SelectAll(); }));
    ms.push_back(TimeMs([&] { tree->ClearSelection(); }));
    // The files go where files_bench puts its own.
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string binary = dir / ("mktree-scale-" + std::to_string(getpid()) + ".mkt");
    const std::string text = dir / ("mktree-scale-" + std::to_string(getpid()) + ".txt");
    ms.push_back(TimeMs([&] { tree->SaveToFile(binary, true); }));
    ms.push_back(TimeMs([&] { tree->SaveToFile(text, false); }));
    items->Clear();
    ms.push_back(TimeMs([&] { tree->LoadFromFile(binary); }));
    items->Clear();
    ms.push_back(TimeMs([&] { tree->LoadFromFile(text); }));
    std::filesystem::remove(binary);
    std::filesystem::remove(text);
    if (items->GetCount() != Count)
        std::fprintf(stderr, "loaded %d of %d nodes\n", items->GetCount(), Count);
    items->FillCache();
    std::vector<TmkTreeViewNode*> chosen;
    for (Integer i = 0; i < Count; i += kDeleteStep)
        chosen.push_back(items->GetNodeFromIndex(i));
    for (TmkTreeViewNode* node : chosen)
        items->SelectNode(node, stSet);
    ms.push_back(TimeMs([&] { items->DeleteSelected(); }));
    // The rest of the tree goes in the last row; a tree emptied by the deletion is built again.
    if (items->GetCount() == 0)
        Build(items, Shape, Count);
    ms.push_back(TimeMs([&] { items->Clear(); }));
    form.reset();
    kernel::Reset();
    return ms;
}

// The median of each operation over the runs.
std::vector<double> Measure(TShape Shape, int Count) {
    const int runs = Count <= kSmallTree ? kSmallRuns : 1;
    std::vector<std::vector<double>> times(kOperationCount);
    for (int run = 0; run < runs; ++run) {
        const std::vector<double> ms = RunOnce(Shape, Count);
        for (std::size_t op = 0; op < kOperationCount; ++op)
            times[op].push_back(ms[op]);
    }
    std::vector<double> medians;
    for (std::vector<double>& op : times)
        medians.push_back(Median(std::move(op)));
    return medians;
}

void PrintShape(const char* Name, TShape Shape, const std::vector<int>& Sizes) {
    std::vector<std::vector<double>> ms;
    for (const int size : Sizes)
        ms.push_back(Measure(Shape, size));
    std::printf("\n%-42s", (std::string(Name) + ", ns per node at").c_str());
    for (const int size : Sizes)
        std::printf(" %9d", size);
    std::printf(" %9s\n", "exponent");
    const std::size_t to = Sizes.size() - 1;
    const std::size_t from = to > 0 ? to - 1 : 0;
    for (std::size_t op = 0; op < kOperationCount; ++op) {
        std::printf("%-42s", kOperations[op]);
        for (std::size_t s = 0; s < Sizes.size(); ++s)
            std::printf(" %9.1f", ms[s][op] * 1e6 / Sizes[s]);
        if (to > from)
            std::printf(" %9.2f", std::log(ms[to][op] / ms[from][op]) /
                                      std::log(static_cast<double>(Sizes[to]) / Sizes[from]));
        std::printf("\n");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int largest = argc > 1 ? std::atoi(argv[1]) : 10000000;
    std::vector<int> sizes;
    for (int size = 10000; size <= largest; size *= 10)
        sizes.push_back(size);
    std::printf("(growth exponent from %d nodes to %d: 1 is linear)\n",
                sizes.size() > 1 ? sizes[sizes.size() - 2] : sizes.back(), sizes.back());
    const std::string only = argc > 2 ? argv[2] : "";
    for (const auto& [name, shape] :
         {std::pair{"flat", TShape::Flat}, std::pair{"balanced", TShape::Balanced},
          std::pair{"deep", TShape::Deep}})
        if (only.empty() || only == name)
            PrintShape(name, shape, sizes);
    std::printf("\n(flat: every node at the top level; balanced: ten children per node; deep: "
                "chains of %d levels.\n Files are saved to and loaded from the temporary folder; "
                "trees up to %d nodes are\n measured %d times and the median counts.)\n",
                kChainLength, kSmallTree, kSmallRuns);
    return 0;
}
