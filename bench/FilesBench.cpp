// Tree files, sorting and moving at scale, beside the same work on QTreeWidget in one process:
// a million nodes (100,000 parents with 9 children each) saved and loaded in both formats,
// 100,000 siblings sorted, and a 100,000-node subtree moved. Prints milliseconds, throughput
// for the file rows, and our time's ratio to Qt's where Qt does comparable work (for loading,
// building the same tree in a QTreeWidget).

#include "BenchCommon.h"

#include <mkTreeView/mkTreeView.h>

#include <base/MemoryStream.h>
#include <vcl/Form.h>
#include <win/Kernel.h>

#include <QApplication>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace bench;

// This sizes two workloads: the sorted sibling list, and the moved subtree, where kSiblings /
// (kChildren + 1) parents with kChildren children each add up to kSiblings nodes. Both sides use
// it, so changing it keeps them comparable, but the row titles spell out 100,000 as text.
constexpr int kSiblings = 100000;

// RunOurs appends the rows with the default Qt value; RunQt then fills in Qt by position, and main
// prints what is set.
struct TRow {
    std::string Operation;
    double Ours = 0;
    double Qt = -1; // below 0: no comparable Qt work
    double Bytes = 0;
    // 0 marks a row without a file, for which main leaves out both throughput columns and never
    // reads Bytes.
    int Nodes = 0;
};

// The generator is created anew from kSeed on every call, so the separate calls in RunOurs and
// RunQt yield the same texts in the same order and both sides sort identical input.
std::vector<std::string> RandomTexts(int Count) {
    std::mt19937 random(kSeed);
    // The distribution draws int because the standard does not allow char as its type; each letter
    // is cast back when appended.
    std::uniform_int_distribution<int> letter('a', 'z');
    std::vector<std::string> texts(static_cast<std::size_t>(Count));
    for (std::string& text : texts)
        for (int i = 0; i < 8; ++i)
            text += static_cast<char>(letter(random));
    return texts;
}

void BuildOurs(TmkTreeViewNodes* Items) {
    Items->BeginUpdate();
    for (int p = 0; p < kParents; ++p) {
        TmkTreeViewNode* parent = Items->AddChild(nullptr, "Parent " + std::to_string(p));
        for (int c = 0; c < kChildren; ++c)
            Items->AddChild(parent, "Child");
    }
    Items->EndUpdate();
}

TCustommkTreeView* NewTree(TForm* Form) {
    auto* tree = new TCustommkTreeView(Form);
    tree->SetBounds(0, 0, 800, 600);
    tree->SetParent(Form);
    // Creates the window handle now, so that its cost does not fall into the first timed
    // operation.
    tree->HandleNeeded();
    return tree;
}

// The order of the rows is a contract with RunQt, which addresses them by index: 0 and 1 are the
// saves, 2 and 3 the loads, 4 the sort, 5 the move. A row inserted or reordered here needs the
// indexes there changed too.
void RunOurs(std::vector<TRow>& rows, const std::string& Dir) {
    kernel::Reset();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 800, 600);
    form->Show();
    TCustommkTreeView* tree = NewTree(form);
    BuildOurs(tree->GetItems());

    const std::string binary = Dir + "/bench.mkt";
    const std::string text = Dir + "/bench.txt";
    rows.push_back(
        {"save 1,000,000 nodes, binary", TimeMs([&] { tree->SaveToFile(binary, true); })});
    rows.back().Bytes = static_cast<double>(std::filesystem::file_size(binary));
    rows.back().Nodes = kNodes;
    rows.push_back({"save 1,000,000 nodes, text", TimeMs([&] { tree->SaveToFile(text, false); })});
    rows.back().Bytes = static_cast<double>(std::filesystem::file_size(text));
    rows.back().Nodes = kNodes;
    // Emptied outside the timer, so that the load starts from an empty tree and does not include
    // freeing the million nodes just saved.
    tree->GetItems()->Clear();
    rows.push_back(
        {"load 1,000,000 nodes, binary (Qt: build)", TimeMs([&] { tree->LoadFromFile(binary); })});
    rows.back().Bytes = static_cast<double>(std::filesystem::file_size(binary));
    // Taken from the tree after loading rather than from kNodes, so nodes/s reflects what the load
    // really produced.
    rows.back().Nodes = tree->GetItems()->GetCount();
    tree->GetItems()->Clear();
    rows.push_back(
        {"load 1,000,000 nodes, text (Qt: build)", TimeMs([&] { tree->LoadFromFile(text); })});
    rows.back().Bytes = static_cast<double>(std::filesystem::file_size(text));
    rows.back().Nodes = tree->GetItems()->GetCount();
    tree->GetItems()->Clear();

    // 100,000 siblings under one parent, in random order.
    const std::vector<std::string> texts = RandomTexts(kSiblings);
    TmkTreeViewNodes* items = tree->GetItems();
    items->BeginUpdate();
    TmkTreeViewNode* parent = items->AddChild(nullptr, "siblings");
    for (const std::string& t : texts)
        items->AddChild(parent, t);
    items->EndUpdate();
    rows.push_back({"sort 100,000 siblings", TimeMs([&] { parent->AlphaSort(); })});
    items->Clear();

    // A subtree of 100,000 nodes (10,000 parents with 9 children) moved under another node.
    items->BeginUpdate();
    TmkTreeViewNode* subtree = items->AddChild(nullptr, "subtree");
    // 100,000 / (9 + 1) gives 10,000 parents; with their children that is 100,000 nodes below the
    // subtree's own root.
    for (int p = 0; p < kSiblings / (kChildren + 1); ++p) {
        TmkTreeViewNode* node = items->AddChild(subtree, "Parent");
        for (int c = 0; c < kChildren; ++c)
            items->AddChild(node, "Child");
    }
    TmkTreeViewNode* target = items->AddChild(nullptr, "target");
    items->EndUpdate();
    rows.push_back(
        {"move a 100,000-node subtree", TimeMs([&] { subtree->MoveTo(target, naAddChild); })});
    delete form;
    kernel::Reset();
}

// Needs the six rows of RunOurs to exist already, since it only writes into them. Each block has
// its own widget, destroyed at the end of the block and outside the timer.
void RunQt(std::vector<TRow>& rows) {
    {
        QTreeWidget widget;
        const double build = TimeMs([&] {
            QList<QTreeWidgetItem*> parents;
            parents.reserve(kParents);
            for (int p = 0; p < kParents; ++p) {
                auto* parent = new QTreeWidgetItem(QStringList{QStringLiteral("Parent %1").arg(p)});
                for (int c = 0; c < kChildren; ++c)
                    new QTreeWidgetItem(parent, QStringList{QStringLiteral("Child")});
                parents.append(parent);
            }
            // The items are built detached and handed over in one call, which spares the widget a
            // separate insertion for each parent.
            widget.addTopLevelItems(parents);
        });
        // One build time serves both load rows, as the file format makes no difference to building
        // the tree in Qt.
        rows[2].Qt = build;
        rows[3].Qt = build;
    }
    {
        QTreeWidget widget;
        auto* parent = new QTreeWidgetItem(QStringList{QStringLiteral("siblings")});
        for (const std::string& t : RandomTexts(kSiblings))
            new QTreeWidgetItem(parent, QStringList{QString::fromStdString(t)});
        widget.addTopLevelItem(parent);
        rows[4].Qt = TimeMs([&] { parent->sortChildren(0, Qt::AscendingOrder); });
    }
    {
        QTreeWidget widget;
        auto* subtree = new QTreeWidgetItem(QStringList{QStringLiteral("subtree")});
        for (int p = 0; p < kSiblings / (kChildren + 1); ++p) {
            auto* node = new QTreeWidgetItem(subtree, QStringList{QStringLiteral("Parent")});
            for (int c = 0; c < kChildren; ++c)
                new QTreeWidgetItem(node, QStringList{QStringLiteral("Child")});
        }
        auto* target = new QTreeWidgetItem(QStringList{QStringLiteral("target")});
        widget.addTopLevelItem(subtree);
        widget.addTopLevelItem(target);
        rows[5].Qt = TimeMs([&] {
            // Index 0 is the subtree, which was added before the target. Taking it detaches it
            // without deleting it, and addChild then passes ownership to the target.
            QTreeWidgetItem* taken = widget.takeTopLevelItem(0);
            target->addChild(taken);
        });
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The process id keeps the files of benchmarks running at the same time apart.
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("mktree-files-bench-" + std::to_string(getpid())))
                                .string();
    std::filesystem::create_directories(dir);
    std::vector<TRow> rows;
    RunOurs(rows, dir);
    RunQt(rows);
    std::filesystem::remove_all(dir);

    std::printf("%-44s %10s %10s %8s %10s %12s\n", "operation", "ours ms", "Qt ms", "ratio", "MB/s",
                "nodes/s");
    for (const TRow& row : rows) {
        std::printf("%-44s %10.1f ", row.Operation.c_str(), row.Ours);
        // The save rows keep -1 and print dashes. Otherwise 50 ms against Qt's 100 ms prints a
        // ratio of 0.50.
        if (row.Qt >= 0)
            std::printf("%10.1f %8.2f ", row.Qt, row.Ours / row.Qt);
        else
            std::printf("%10s %8s ", "-", "-");
        // Bytes become megabytes and milliseconds become seconds: 50,000,000 bytes and 1,000,000
        // nodes in 2,000 ms print 25.0 MB/s and 500000 nodes/s.
        if (row.Nodes > 0)
            std::printf("%10.1f %12.0f", row.Bytes / 1e6 / (row.Ours / 1e3),
                        row.Nodes / (row.Ours / 1e3));
        std::printf("\n");
    }
    std::printf("(ratio: our time divided by Qt's; below 1 means we are faster. Qt has no tree\n"
                " file, so loading is compared with building the same tree in a QTreeWidget.)\n");
    return 0;
}
