// How the model's operations grow with the tree: every operation of the other benchmarks on
// three shapes of tree at 10,000, 100,000, 1,000,000 and 10,000,000 nodes, each node with a text
// of its own. Prints per shape one row per operation with the nanoseconds per node of the tree at
// each size and the growth exponent over the last tenfold step, up to the largest size (1 is
// linear; the smaller trees fit the processor's caches, so that measured from them every
// operation would look worse than linear). Ours only: the peers' columns are in the other
// benchmarks.
//   scale_bench [largest size [shape [runs [detail]]]]
// (default 10000000, every shape, and three runs of the trees above 100,000 nodes; "all" names
// every shape; "detail" adds per shape the page faults and the kernel's time of each row).
//
// Two reference rows read the same nodes without the tree: once each in the tree's order, and a
// tenth of them at random, from a plain vector of their addresses. They do no work of the
// model, so what they grow by beyond 1 is the memory system's share (caches and address
// translation that no longer hold the working set), which the model's walks over the nodes pay
// as well.
//
// The saves are timed writing to the null device, and the loads read files on a memory file
// system (/dev/shm) where there is one, so that the rows time the component's writing and
// reading, not the storage's: a file of a few hundred megabytes on a disk is timed by its
// writeback and by what the other processes of the machine write meanwhile, and one on a memory
// file system by the system's finding fresh pages for it.
//
// The shapes: flat (every node at the top level), balanced (a complete tree with ten children
// per node) and deep (chains of a hundred levels under the top level).

#include "BenchCommon.h"
#include "OurTree.h"

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>
#include <win/Kernel.h>

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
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
// Larger trees are measured this many times by default: a single run of a tree of millions of
// nodes says as much about what the other processes of the machine do meanwhile.
constexpr int kLargeRuns = 3;
// Where the files go when the system has a memory file system there.
constexpr const char* kMemoryFolder = "/dev/shm";
// The saves are timed writing to the null device: the component's whole work of saving, without
// the system's of storing the bytes. The files the loads read are saved afterwards, untimed.
constexpr const char* kNoFile = "/dev/null";

const char* const kOperations[] = {
    "build (AddChild in an update)",
    "walk all nodes (GetNext)",
    "look up a tenth by absolute index",
    "expand all",
    "collapse all",
    "select all",
    "clear the selection",
    "save, binary (to /dev/null)",
    "save, text (to /dev/null)",
    "load, binary",
    "load, text",
    "delete every 10th node as the selection",
    "clear",
    "reference: nodes read in order (vector)",
    "reference: a tenth read at random (vector)",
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

// One operation's wall-clock time, the minor page faults it took (each a fresh page of memory
// from the system) and the time the system spent on its behalf.
struct TSample {
    double Ms = 0;
    double Faults = 0;
    double KernelMs = 0;
};

double KernelMsOf(const rusage& Usage) {
    return Usage.ru_stime.tv_sec * 1e3 + Usage.ru_stime.tv_usec / 1e3;
}

TSample Sample(const std::function<void()>& Work) {
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    TSample sample;
    sample.Ms = TimeMs(Work);
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    sample.Faults = static_cast<double>(after.ru_minflt - before.ru_minflt);
    sample.KernelMs = KernelMsOf(after) - KernelMsOf(before);
    return sample;
}

// Memory the process frees stays with it, however large the block: the heap takes every
// allocation (none gets a mapping of its own) and is never trimmed. A tree of millions of nodes
// then reuses the memory of the run before it, as the smaller trees do by themselves; otherwise
// its large blocks (a child list or the node cache of tens of megabytes) would be fresh pages
// from the system in every run, and the exponent from the smaller trees to it would measure the
// system's clearing of pages rather than the tree's work. The first run of each size pays for
// the pages; the median of several does not.
void KeepFreedMemory() {
    mallopt(M_MMAP_MAX, 0);
    // -1: never trim, however much is free at the top of the heap (a whole tree of gigabytes).
    mallopt(M_TRIM_THRESHOLD, -1);
}

// The folder of the files saved and loaded.
std::filesystem::path FileFolder() {
    std::error_code error;
    if (std::filesystem::is_directory(kMemoryFolder, error) && access(kMemoryFolder, W_OK) == 0)
        return kMemoryFolder;
    return std::filesystem::temp_directory_path();
}

// Reads the first word of every node in Nodes, in order: the memory traffic of a walk over the
// nodes, without the model's work.
TSample ReadNodes(const std::vector<TmkTreeViewNode*>& Nodes) {
    return Sample([&] {
        std::uintptr_t sum = 0;
        for (TmkTreeViewNode* node : Nodes)
            sum += *reinterpret_cast<const std::uintptr_t*>(node);
        gSink = sum;
    });
}

// Reads the first word of the nodes at the given indexes of Nodes, as the lookups do.
TSample ReadNodesAt(const std::vector<TmkTreeViewNode*>& Nodes,
                    const std::vector<Integer>& Indexes) {
    return Sample([&] {
        std::uintptr_t sum = 0;
        for (Integer index : Indexes)
            sum += *reinterpret_cast<const std::uintptr_t*>(Nodes[static_cast<std::size_t>(index)]);
        gSink = sum;
    });
}

// One run of every operation on a fresh tree, in the order of kOperations.
std::vector<TSample> RunOnce(TShape Shape, int Count) {
    std::vector<TSample> ms;
    kernel::Reset();
    auto form = std::make_unique<TForm>(nullptr);
    TCustommkTreeView* tree = NewOurTree(form.get());
    TmkTreeViewNodes* items = tree->GetItems();
    ms.push_back(Sample([&] { Build(items, Shape, Count); }));
    ms.push_back(Sample([&] {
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
    ms.push_back(Sample([&] {
        std::uintptr_t sum = 0;
        for (Integer index : lookups)
            sum += static_cast<std::uintptr_t>(items->GetNodeFromIndex(index)->GetAbsoluteIndex());
        gSink = sum;
    }));
    ms.push_back(Sample([&] { tree->FullExpand(); }));
    ms.push_back(Sample([&] { tree->FullCollapse(); }));
    ms.push_back(Sample([&] { items->SelectAll(); }));
    ms.push_back(Sample([&] { tree->ClearSelection(); }));
    const std::filesystem::path dir = FileFolder();
    const std::string binary = dir / ("mktree-scale-" + std::to_string(getpid()) + ".mkt");
    const std::string text = dir / ("mktree-scale-" + std::to_string(getpid()) + ".txt");
    ms.push_back(Sample([&] { tree->SaveToFile(kNoFile, true); }));
    ms.push_back(Sample([&] { tree->SaveToFile(kNoFile, false); }));
    tree->SaveToFile(binary, true);
    tree->SaveToFile(text, false);
    items->Clear();
    ms.push_back(Sample([&] { tree->LoadFromFile(binary); }));
    items->Clear();
    ms.push_back(Sample([&] { tree->LoadFromFile(text); }));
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
    ms.push_back(Sample([&] { items->DeleteSelected(); }));
    // The rest of the tree goes in the last row; a tree emptied by the deletion is built again.
    if (items->GetCount() == 0)
        Build(items, Shape, Count);
    ms.push_back(Sample([&] { items->Clear(); }));
    // The references read the nodes of a tree built again, in the order of the walk.
    Build(items, Shape, Count);
    std::vector<TmkTreeViewNode*> nodes;
    nodes.reserve(static_cast<std::size_t>(Count));
    for (TmkTreeViewNode* node = items->GetFirstNode(); node; node = node->GetNext())
        nodes.push_back(node);
    ms.push_back(ReadNodes(nodes));
    ms.push_back(ReadNodesAt(nodes, lookups));
    form.reset();
    kernel::Reset();
    return ms;
}

// The median of each operation over the runs, each measure on its own.
std::vector<TSample> Measure(TShape Shape, int Count, int LargeRuns) {
    const int runs = Count <= kSmallTree ? kSmallRuns : LargeRuns;
    std::vector<std::vector<TSample>> samples(kOperationCount);
    for (int run = 0; run < runs; ++run) {
        const std::vector<TSample> once = RunOnce(Shape, Count);
        for (std::size_t op = 0; op < kOperationCount; ++op)
            samples[op].push_back(once[op]);
    }
    std::vector<TSample> medians;
    for (const std::vector<TSample>& op : samples) {
        const auto median = [&op](double TSample::*Field) {
            std::vector<double> values;
            for (const TSample& sample : op)
                values.push_back(sample.*Field);
            return Median(std::move(values));
        };
        medians.push_back(
            {median(&TSample::Ms), median(&TSample::Faults), median(&TSample::KernelMs)});
    }
    return medians;
}

// One table: a row per operation with Value(sample) per node (times Scale) at each size and, with
// Growth, the exponent of the wall-clock time over the last tenfold step.
void PrintTable(const std::string& Title, const std::vector<int>& Sizes,
                const std::vector<std::vector<TSample>>& Samples, double Scale,
                double (*Value)(const TSample&), bool Growth) {
    const std::size_t to = Sizes.size() - 1;
    const std::size_t from = to > 0 ? to - 1 : 0;
    Growth = Growth && to > from;
    std::printf("\n%-42s", Title.c_str());
    for (const int size : Sizes)
        std::printf(" %9d", size);
    std::printf(Growth ? " %9s\n" : "\n", "exponent");
    for (std::size_t op = 0; op < kOperationCount; ++op) {
        std::printf("%-42s", kOperations[op]);
        for (std::size_t s = 0; s < Sizes.size(); ++s)
            std::printf(" %9.1f", Value(Samples[s][op]) * Scale / Sizes[s]);
        if (Growth)
            std::printf(" %9.2f", std::log(Samples[to][op].Ms / Samples[from][op].Ms) /
                                      std::log(static_cast<double>(Sizes[to]) / Sizes[from]));
        std::printf("\n");
        std::fflush(stdout);
    }
}

// Per shape the nanoseconds per node and their growth; with Detail, also the page faults (each
// a fresh page from the system) and the kernel's time, counted in the system's clock ticks so
// that only the larger trees' figures say much.
void PrintShape(const char* Name, TShape Shape, const std::vector<int>& Sizes, int LargeRuns,
                bool Detail) {
    std::vector<std::vector<TSample>> samples;
    for (const int size : Sizes)
        samples.push_back(Measure(Shape, size, LargeRuns));
    const std::string name = Name;
    PrintTable(
        name + ", ns per node at", Sizes, samples, 1e6,
        [](const TSample& Sample) { return Sample.Ms; }, true);
    if (!Detail)
        return;
    PrintTable(
        name + ", page faults per 1000 nodes", Sizes, samples, 1e3,
        [](const TSample& Sample) { return Sample.Faults; }, false);
    PrintTable(
        name + ", kernel ns per node", Sizes, samples, 1e6,
        [](const TSample& Sample) { return Sample.KernelMs; }, false);
}

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int largest = argc > 1 ? std::atoi(argv[1]) : 10000000;
    std::vector<int> sizes;
    for (int size = 10000; size <= largest; size *= 10)
        sizes.push_back(size);
    std::printf("(growth exponent from %d nodes to %d: 1 is linear)\n",
                sizes.size() > 1 ? sizes[sizes.size() - 2] : sizes.back(), sizes.back());
    const std::string only = argc > 2 && std::string(argv[2]) != "all" ? argv[2] : "";
    const int largeRuns = argc > 3 ? std::max(1, std::atoi(argv[3])) : kLargeRuns;
    const bool detail = argc > 4 && std::string(argv[4]) == "detail";
    for (const auto& [name, shape] :
         {std::pair{"flat", TShape::Flat}, std::pair{"balanced", TShape::Balanced},
          std::pair{"deep", TShape::Deep}})
        if (only.empty() || only == name)
            PrintShape(name, shape, sizes, largeRuns, detail);
    std::printf("\n(flat: every node at the top level; balanced: ten children per node; deep: "
                "chains of %d levels.\n Saves write to /dev/null, loads read files in %s. Trees "
                "up to %d nodes are measured\n %d times, larger ones %d times, and the median "
                "counts; freed memory stays with the process, so\n that a run reuses the memory of "
                "the run before. The references read the first word of\n each node from a vector "
                "of the nodes: their growth is the memory system's.)\n",
                kChainLength, FileFolder().c_str(), kSmallTree, kSmallRuns, largeRuns);
    return 0;
}
