// Long sibling lists and deep chains, where a careless structure turns quadratic, beside the same
// work on QTreeWidget in one process: 100,000 siblings cleared, deleted one by one from the front
// and from the back, deleted as the caret node one after the other, and half of them deleted as a
// selection, each under a node and at the top level; a chain of 5,000, 10,000 and 20,000 levels
// expanded and collapsed completely; and the heap one node costs in a tree of a million (ours:
// node and native item; Qt: one item of each of its models). Prints ours, Qt's and the ratio.

#include "BenchCommon.h"

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>
#include <win/Kernel.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kSiblings = 100000;
// The large selections take every this many-th sibling.
constexpr Integer kLargeSelectionStep = 10;

// 10000000 as "10,000,000".
std::string Thousands(int Value) {
    std::string digits = std::to_string(Value);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

struct TRow {
    std::string Operation;
    double Ours = 0;
    double Qt = 0;
    const char* Unit = "ms";
};

// Each row is printed as soon as it is measured, so that a long run shows its progress.
void Print(const TRow& Row) {
    std::printf("%-66s %8.1f%-2s %8.1f%-2s %8.2f\n", Row.Operation.c_str(), Row.Ours, Row.Unit,
                Row.Qt, Row.Unit, Row.Ours / Row.Qt);
    std::fflush(stdout);
}

struct TOurs {
    TForm* Form = nullptr;
    TCustommkTreeView* Tree = nullptr;
    TmkTreeViewNodes* Items = nullptr;

    TOurs() {
        kernel::Reset();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 800, 600);
        Form->Show();
        Tree = new TCustommkTreeView(Form);
        Tree->SetBounds(0, 0, 800, 600);
        Tree->SetParent(Form);
        Tree->SetOptions(Tree->GetOptions() + TTreeOptions{moMultiSelect});
        Items = Tree->GetItems();
    }
    ~TOurs() {
        delete Form;
        kernel::Reset();
    }
    // The siblings under a node (expanded) or at the top level; returns their parent (nil for
    // the top level).
    TmkTreeViewNode* Siblings(bool UnderNode) {
        Items->BeginUpdate();
        TmkTreeViewNode* parent = UnderNode ? Items->AddChild(nullptr, "parent") : nullptr;
        for (int i = 0; i < kSiblings; ++i)
            Items->AddChild(parent, "node");
        Items->EndUpdate();
        if (parent != nullptr)
            parent->Expand(false);
        return parent;
    }
    TmkTreeViewNode* First(TmkTreeViewNode* Parent) {
        return Parent != nullptr ? Parent->GetFirstChild() : Items->GetFirstNode();
    }
    TmkTreeViewNode* Last(TmkTreeViewNode* Parent) {
        const TmkTreeViewNode* list = Parent != nullptr ? Parent : Items->GetRoot();
        return list->GetLastChild();
    }
};

struct TWidget {
    QTreeWidget Tree;
    TWidget() { Tree.resize(800, 600); }
    QTreeWidgetItem* Siblings(bool UnderNode) {
        QList<QTreeWidgetItem*> items;
        items.reserve(kSiblings);
        for (int i = 0; i < kSiblings; ++i)
            items.append(new QTreeWidgetItem(QStringList{QStringLiteral("node")}));
        if (!UnderNode) {
            Tree.addTopLevelItems(items);
            return nullptr;
        }
        auto* parent = new QTreeWidgetItem(QStringList{QStringLiteral("parent")});
        parent->addChildren(items);
        Tree.addTopLevelItem(parent);
        parent->setExpanded(true);
        return parent;
    }
    QTreeWidgetItem* Take(QTreeWidgetItem* Parent, bool Front) {
        if (Parent != nullptr)
            return Parent->takeChild(Front ? 0 : Parent->childCount() - 1);
        return Tree.takeTopLevelItem(Front ? 0 : Tree.topLevelItemCount() - 1);
    }
};

void SiblingRows() {
    for (const bool underNode : {true, false}) {
        const std::string where = underNode ? " under a node" : " at the top level";
        {
            // A few milliseconds each: the median of five fresh lists on each side.
            TRow row{"clear 100,000 siblings" + where + " (median of 5)"};
            std::vector<double> ours(5);
            std::vector<double> qt(5);
            for (std::size_t run = 0; run < ours.size(); ++run) {
                TOurs tree;
                tree.Siblings(underNode);
                ours[run] = TimeMs([&] { tree.Items->Clear(); });
                TWidget widget;
                widget.Siblings(underNode);
                qt[run] = TimeMs([&] { widget.Tree.clear(); });
            }
            row.Ours = Median(ours);
            row.Qt = Median(qt);
            Print(row);
        }
        for (const bool front : {true, false}) {
            TRow row{std::string("delete 100,000 siblings one by one from the ") +
                     (front ? "front" : "back") + where};
            TOurs ours;
            TmkTreeViewNode* parent = ours.Siblings(underNode);
            row.Ours = TimeMs([&] {
                for (int i = 0; i < kSiblings; ++i)
                    (front ? ours.First(parent) : ours.Last(parent))->Delete();
            });
            TWidget widget;
            QTreeWidgetItem* qtParent = widget.Siblings(underNode);
            row.Qt = TimeMs([&] {
                for (int i = 0; i < kSiblings; ++i)
                    delete widget.Take(qtParent, front);
            });
            Print(row);
        }
        {
            // Each deletion moves the caret to the next sibling, which is then made visible.
            TRow row{"delete the caret node 100,000 times, front to back" + where};
            TOurs ours;
            ours.Tree->SetSelection(ours.First(ours.Siblings(underNode)));
            row.Ours = TimeMs([&] {
                for (int i = 0; i < kSiblings; ++i)
                    ours.Tree->GetSelection()->Delete();
            });
            TWidget widget;
            QTreeWidgetItem* qtParent = widget.Siblings(underNode);
            widget.Tree.setCurrentItem(qtParent != nullptr ? qtParent->child(0)
                                                           : widget.Tree.topLevelItem(0));
            row.Qt = TimeMs([&] {
                for (int i = 0; i < kSiblings; ++i)
                    delete widget.Tree.currentItem();
            });
            Print(row);
        }
        {
            TRow row{"delete every other of 100,000 siblings as the selection" + where};
            TOurs ours;
            TmkTreeViewNode* parent = ours.Siblings(underNode);
            const TmkTreeViewNode* list = parent != nullptr ? parent : ours.Items->GetRoot();
            for (Integer i = 0; i < list->GetCount(); i += 2)
                ours.Items->SelectNode(list->GetChildList()[i], stSet);
            row.Ours = TimeMs([&] { ours.Items->DeleteSelected(); });
            // Qt's side deletes the same items, taken from a list made beforehand: selecting
            // 50,000 separate rows in its selection model first would time that model's
            // bookkeeping of 50,000 ranges rather than the deletion.
            TWidget widget;
            QTreeWidgetItem* qtParent = widget.Siblings(underNode);
            QList<QTreeWidgetItem*> chosen;
            for (int i = 0; i < kSiblings; i += 2)
                chosen.append(qtParent != nullptr ? qtParent->child(i)
                                                  : widget.Tree.topLevelItem(i));
            row.Qt = TimeMs([&] { qDeleteAll(chosen); });
            Print(row);
        }
    }
}

// The long sibling lists of the large trees: every tenth of a million and of ten million siblings
// under a node, deleted as one selection. Ours only: QTreeWidget takes each deleted item out of
// its parent's list one at a time, and at these counts that alone runs for minutes.
void LargeSelectionRows() {
    for (const int count : {1000000, 10000000}) {
        TOurs ours;
        ours.Items->BeginUpdate();
        TmkTreeViewNode* parent = ours.Items->AddChild(nullptr, "parent");
        for (int i = 0; i < count; ++i)
            ours.Items->AddChild(parent, "node");
        ours.Items->EndUpdate();
        parent->Expand(false);
        for (Integer i = 0; i < parent->GetCount(); i += kLargeSelectionStep)
            ours.Items->SelectNode(parent->GetChildList()[i], stSet);
        const double ms = TimeMs([&] { ours.Items->DeleteSelected(); });
        std::printf(
            "%-66s %8.1fms %10s %8s\n",
            ("delete every 10th of " + Thousands(count) + " siblings as the selection").c_str(), ms,
            "-", "-");
        std::fflush(stdout);
    }
}

void ChainRows() {
    for (const int depth : {5000, 10000, 20000}) {
        TOurs ours;
        TmkTreeViewNode* node = nullptr;
        ours.Items->BeginUpdate();
        for (int level = 0; level < depth; ++level)
            node = ours.Items->AddChild(node, "level");
        ours.Items->EndUpdate();
        QTreeWidget widget;
        QTreeWidgetItem* item = new QTreeWidgetItem(QStringList{QStringLiteral("level")});
        widget.addTopLevelItem(item);
        for (int level = 1; level < depth; ++level)
            item = new QTreeWidgetItem(item, QStringList{QStringLiteral("level")});
        const std::string levels = std::to_string(depth);
        TRow expand{"expand every level of a chain of " + levels};
        expand.Ours = TimeMs([&] { ours.Tree->FullExpand(); });
        expand.Qt = TimeMs([&] { widget.expandAll(); });
        Print(expand);
        TRow collapse{"collapse every level of a chain of " + levels};
        collapse.Ours = TimeMs([&] { ours.Tree->FullCollapse(); });
        collapse.Qt = TimeMs([&] { widget.collapseAll(); });
        Print(collapse);
    }
}

// The heap in use grows by this much per node while a million are built.
double HeapPerNode(const std::function<void()>& Build) {
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    Build();
    const std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    return static_cast<double>(after - before) / kNodes;
}

void MemoryRows() {
    TRow row{"heap per node of 1,000,000 (QStandardItemModel beside)"};
    row.Unit = "B";
    {
        TOurs ours;
        row.Ours = HeapPerNode([&] {
            ours.Items->BeginUpdate();
            for (int p = 0; p < kParents; ++p) {
                TmkTreeViewNode* parent = ours.Items->AddChild(nullptr, "Parent");
                for (int c = 0; c < kChildren; ++c)
                    ours.Items->AddChild(parent, "Child");
            }
            ours.Items->EndUpdate();
        });
    }
    {
        QStandardItemModel model;
        row.Qt = HeapPerNode([&] {
            for (int p = 0; p < kParents; ++p) {
                auto* parent = new QStandardItem(QStringLiteral("Parent"));
                for (int c = 0; c < kChildren; ++c)
                    parent->appendRow(new QStandardItem(QStringLiteral("Child")));
                model.appendRow(parent);
            }
        });
    }
    Print(row);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%-66s %10s %10s %8s\n", "operation", "ours", "QTreeWidget", "ratio");
    MemoryRows();
    SiblingRows();
    LargeSelectionRows();
    ChainRows();
    std::printf("(ratio: ours divided by Qt's; below 1 means we are faster or smaller)\n");
    return 0;
}
