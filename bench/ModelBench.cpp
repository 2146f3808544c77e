// The tree model against QTreeWidget and QStandardItemModel on the same work, in one process:
// a million nodes (100,000 parents with 9 children each) built inside an update bracket, walked
// in pre-order, looked up by 100,000 random absolute indexes, all selected, the selection
// cleared, 100,000 nodes deleted as a selection, and everything cleared. Prints one row per
// operation with the three times and our time's ratio to each of Qt's. Each side builds and
// clears once before the measured runs, so that all of them build in memory the process
// already has.

#include "BenchCommon.h"
#include "BenchTree.h"

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>
#include <win/Kernel.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace bench;

constexpr int kLookups = 100000;

struct TRow {
    const char* Operation;
    double Ours = 0;
    double Widget = 0;
    double Model = 0;
};

// Guards against the optimiser dropping a walk whose result nobody reads.
volatile std::uintptr_t gSink = 0;

// The parent row and child row (-1 for the parent itself) of an absolute index in the
// benchmark's regular tree, which is how Qt's models are addressed.
std::pair<int, int> RowsOf(int absolute) {
    return {absolute / (kChildren + 1), absolute % (kChildren + 1) - 1};
}

void BuildOurs(TmkTreeViewNodes* items) {
    items->BeginUpdate();
    for (int p = 0; p < kParents; ++p) {
        TmkTreeViewNode* parent = items->AddChild(nullptr, "Parent");
        for (int c = 0; c < kChildren; ++c)
            items->AddChild(parent, "Child");
    }
    items->EndUpdate();
}

void BuildWidget(QTreeWidget& tree) {
    tree.setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> parents;
    parents.reserve(kParents);
    for (int p = 0; p < kParents; ++p) {
        auto* parent = new QTreeWidgetItem(QStringList{QStringLiteral("Parent")});
        for (int c = 0; c < kChildren; ++c)
            new QTreeWidgetItem(parent, QStringList{QStringLiteral("Child")});
        parents.append(parent);
    }
    tree.addTopLevelItems(parents);
    tree.setUpdatesEnabled(true);
}

void BuildModel(QStandardItemModel& model) {
    QStandardItem* root = model.invisibleRootItem();
    QList<QStandardItem*> parents;
    parents.reserve(kParents);
    for (int p = 0; p < kParents; ++p) {
        auto* parent = new QStandardItem(QStringLiteral("Parent"));
        QList<QStandardItem*> children;
        children.reserve(kChildren);
        for (int c = 0; c < kChildren; ++c)
            children.append(new QStandardItem(QStringLiteral("Child")));
        parent->appendRows(children);
        parents.append(parent);
    }
    root->appendRows(parents);
}

TCustommkTreeView* TreeOf(const TForm& form) {
    return static_cast<TCustommkTreeView*>(form.GetControl(0));
}

// Fresh memory is expensive, on a virtual machine above all: whichever side first builds a
// million nodes would pay for the process's heap growing, and the others would build in the
// memory it freed. So each side builds and clears its tree once, untimed, before anything is
// measured.
void WarmUp() {
    kernel::Reset();
    auto* form = new TForm(nullptr);
    TmkTreeViewNodes* items = NewTree(form)->GetItems();
    BuildOurs(items);
    items->Clear();
    delete form;
    kernel::Reset();
    {
        QTreeWidget tree;
        BuildWidget(tree);
        tree.clear();
    }
    QStandardItemModel model;
    BuildModel(model);
    model.clear();
}

// A build takes long enough to be timed alone, but one run on this kind of machine can be a
// fifth off either way: each side builds its tree this many times, each time into a new empty
// one, and the row shows the median. The last tree stays for the rows that follow.
constexpr int kBuildRuns = 3;

template <typename Tree>
std::unique_ptr<Tree> MedianBuild(double& median,
                                  const std::function<std::unique_ptr<Tree>()>& make,
                                  const std::function<void(Tree&)>& build) {
    std::unique_ptr<Tree> tree;
    std::vector<double> times;
    for (int run = 0; run < kBuildRuns; ++run) {
        tree.reset();
        tree = make();
        times.push_back(TimeMs([&] { build(*tree); }));
    }
    median = Median(std::move(times));
    return tree;
}

void RunOurs(std::vector<TRow>& rows, const std::vector<int>& lookups) {
    std::unique_ptr<TForm> form = MedianBuild<TForm>(
        rows[0].Ours,
        [] {
            kernel::Reset();
            auto form = std::make_unique<TForm>(nullptr);
            NewTree(form.get());
            return form;
        },
        [](TForm& form) { BuildOurs(TreeOf(form)->GetItems()); });
    TCustommkTreeView* tree = TreeOf(*form);
    TmkTreeViewNodes* items = tree->GetItems();

    rows[1].Ours = TimeMs([&] {
        std::uintptr_t sum = 0;
        for (TmkTreeViewNode* node = items->GetFirstNode(); node != nullptr; node = node->GetNext())
            sum += reinterpret_cast<std::uintptr_t>(node);
        gSink = sum;
    });
    rows[2].Ours = TimeMs([&] {
        std::uintptr_t sum = 0;
        for (int index : lookups)
            sum += static_cast<std::uintptr_t>(items->GetNodeFromIndex(index)->GetAbsoluteIndex());
        gSink = sum;
    });
    rows[3].Ours = TimeMs([&] { items->SelectAll(); });
    rows[4].Ours = TimeMs([&] { tree->ClearSelection(); });
    for (TmkTreeViewNode* parent = items->GetFirstNode(); parent != nullptr;
         parent = parent->GetNextSibling())
        items->SelectNode(parent->GetFirstChild(), stSet);
    rows[5].Ours = TimeMs([&] { items->DeleteSelected(); });
    rows[6].Ours = TimeMs([&] { items->Clear(); });
    form.reset();
    kernel::Reset();
}

void RunWidget(std::vector<TRow>& rows, const std::vector<int>& lookups) {
    const std::unique_ptr<QTreeWidget> built = MedianBuild<QTreeWidget>(
        rows[0].Widget,
        [] {
            auto tree = std::make_unique<QTreeWidget>();
            tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
            tree->resize(800, 600);
            return tree;
        },
        [](QTreeWidget& tree) { BuildWidget(tree); });
    QTreeWidget& tree = *built;
    rows[1].Widget = TimeMs([&] {
        std::uintptr_t sum = 0;
        for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it)
            sum += reinterpret_cast<std::uintptr_t>(*it);
        gSink = sum;
    });
    rows[2].Widget = TimeMs([&] {
        std::uintptr_t sum = 0;
        for (int index : lookups) {
            const auto [parentRow, childRow] = RowsOf(index);
            QTreeWidgetItem* item = tree.topLevelItem(parentRow);
            if (childRow >= 0)
                item = item->child(childRow);
            sum += reinterpret_cast<std::uintptr_t>(item);
        }
        gSink = sum;
    });
    QAbstractItemModel* model = tree.model();
    rows[3].Widget = TimeMs([&] {
        QItemSelection all;
        all.select(model->index(0, 0), model->index(kParents - 1, 0));
        for (int p = 0; p < kParents; ++p) {
            const QModelIndex parent = model->index(p, 0);
            all.select(model->index(0, 0, parent), model->index(kChildren - 1, 0, parent));
        }
        tree.selectionModel()->select(all, QItemSelectionModel::Select);
    });
    rows[4].Widget = TimeMs([&] { tree.selectionModel()->clearSelection(); });
    // The deletion runs on a tree of its own: the selection model of the first one still carries
    // the history of the steps before, which would make Qt's side pay for them.
    tree.clear();
    QTreeWidget fresh;
    fresh.resize(800, 600);
    BuildWidget(fresh);
    rows[5].Widget = TimeMs([&] {
        for (int p = 0; p < kParents; ++p)
            delete fresh.topLevelItem(p)->takeChild(0);
    });
    rows[6].Widget = TimeMs([&] { fresh.clear(); });
}

void RunModel(std::vector<TRow>& rows, const std::vector<int>& lookups) {
    const std::unique_ptr<QStandardItemModel> built = MedianBuild<QStandardItemModel>(
        rows[0].Model, [] { return std::make_unique<QStandardItemModel>(); },
        [](QStandardItemModel& model) { BuildModel(model); });
    QStandardItemModel& model = *built;
    QItemSelectionModel selection(&model);
    rows[1].Model = TimeMs([&] {
        std::uintptr_t sum = 0;
        QStandardItem* root = model.invisibleRootItem();
        std::vector<std::pair<QStandardItem*, int>> stack{{root, 0}};
        while (!stack.empty()) {
            auto& [item, next] = stack.back();
            if (next >= item->rowCount()) {
                stack.pop_back();
                continue;
            }
            QStandardItem* child = item->child(next++);
            sum += reinterpret_cast<std::uintptr_t>(child);
            if (child->hasChildren())
                stack.emplace_back(child, 0);
        }
        gSink = sum;
    });
    rows[2].Model = TimeMs([&] {
        std::uintptr_t sum = 0;
        for (int index : lookups) {
            const auto [parentRow, childRow] = RowsOf(index);
            QModelIndex found = model.index(parentRow, 0);
            if (childRow >= 0)
                found = model.index(childRow, 0, found);
            sum += static_cast<std::uintptr_t>(found.row());
        }
        gSink = sum;
    });
    rows[3].Model = TimeMs([&] {
        QItemSelection all;
        all.select(model.index(0, 0), model.index(kParents - 1, 0));
        for (int p = 0; p < kParents; ++p) {
            const QModelIndex parent = model.index(p, 0);
            all.select(model.index(0, 0, parent), model.index(kChildren - 1, 0, parent));
        }
        selection.select(all, QItemSelectionModel::Select);
    });
    rows[4].Model = TimeMs([&] { selection.clearSelection(); });
    model.clear();
    QStandardItemModel fresh;
    BuildModel(fresh);
    rows[5].Model = TimeMs([&] {
        for (int p = 0; p < kParents; ++p)
            fresh.item(p)->removeRow(0);
    });
    rows[6].Model = TimeMs([&] { fresh.clear(); });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<int> lookups(kLookups);
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> anyNode(0, kNodes - 1);
    for (int& index : lookups)
        index = anyNode(random);

    std::vector<TRow> rows{
        {"build 1,000,000 nodes, median of 3 (AddChild in an update)"},
        {"walk all nodes (GetNext)"},
        {"look up 100,000 random absolute indexes"},
        {"select all"},
        {"clear the selection"},
        {"delete 100,000 selected nodes"},
        {"clear"},
    };
    WarmUp();
    RunOurs(rows, lookups);
    RunWidget(rows, lookups);
    RunModel(rows, lookups);

    std::printf("%-60s %10s %12s %10s %12s %10s\n", "operation", "ours ms", "QTreeWidget", "ratio",
                "QStdItemMdl", "ratio");
    for (const TRow& row : rows)
        std::printf("%-60s %10.1f %12.1f %10.2f %12.1f %10.2f\n", row.Operation, row.Ours,
                    row.Widget, row.Ours / row.Widget, row.Model, row.Ours / row.Model);
    std::printf("(ratio: our time divided by Qt's; below 1 means we are faster)\n");
    return 0;
}
