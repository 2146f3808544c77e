// A small window with one tree, for checking what a screen reader's client reads and hears:
// a mkTreeViewWidget, or with --qtreewidget Qt's own QTreeWidget with checkable items, built
// the same, so that one client script measures both. The tree (named "Plants"):
//
//   Garden              (three-state box: partly checked)
//     Carrots           (checked)
//     Leeks             (unchecked, disabled)
//   Shed                (collapsed, one child)
//     Spade
//
// Keys that change the tree by code, as a program would: F5 adds "Pond" at the end, F6 deletes
// it, F7 renames "Carrots" to "Onions", F8 checks "Leeks" (enabling it first). Escape closes the
// window and ends the program, taking the tree down while a screen reader listens.
#include <mkTreeView/mkTreeView.h>

#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <QApplication>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>
#include <functional>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Changes {
    std::function<void()> Add, Delete, Rename, CheckLeeks;
};

Changes BuildOurs(QVBoxLayout* layout) {
    auto* widget = new mkTreeViewWidget(nullptr);
    layout->addWidget(widget);
    TmkTreeView* tree = widget->tree();
    tree->SetName("Plants");
    tree->SetOptions(tree->GetOptions().Include(moCheckSupport).Include(moMultiSelect));
    TmkTreeViewNodes* items = tree->GetItems();
    items->GetRoot()->SetCheckType(mktCheckBoxGrayed);
    TmkTreeViewNode* garden = items->AddChild(nullptr, "Garden");
    garden->SetCheckType(mktCheckBoxGrayed);
    TmkTreeViewNode* carrots = items->AddChild(garden, "Carrots");
    TmkTreeViewNode* leeks = items->AddChild(garden, "Leeks");
    TmkTreeViewNode* shed = items->AddChild(nullptr, "Shed");
    items->AddChild(shed, "Spade");
    carrots->SetCheckState(mksChecked);
    leeks->SetEnabled(false);
    garden->Expand(false);
    tree->SetSelection(garden);
    return {[items] { items->AddChild(nullptr, "Pond"); },
            [items] {
                for (TmkTreeViewNode* n = items->GetFirstNode(); n; n = n->GetNextSibling())
                    if (n->GetText() == "Pond") {
                        n->Delete();
                        return;
                    }
            },
            [carrots] { carrots->SetText("Onions"); },
            [leeks] {
                leeks->SetEnabled(true);
                leeks->SetCheckState(mksChecked);
            }};
}

Changes BuildWidget(QVBoxLayout* layout) {
    auto* tree = new QTreeWidget;
    layout->addWidget(tree);
    tree->setAccessibleName("Plants");
    tree->setHeaderHidden(true);
    const auto item = [](QTreeWidgetItem* parent, const char* text, Qt::CheckState check) {
        auto* made = new QTreeWidgetItem(parent, QStringList{QString::fromLatin1(text)});
        made->setFlags(made->flags() | Qt::ItemIsUserCheckable);
        made->setCheckState(0, check);
        return made;
    };
    auto* garden = new QTreeWidgetItem(tree, QStringList{"Garden"});
    garden->setFlags(garden->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    // A check state of its own makes the box show; its children then decide which.
    garden->setCheckState(0, Qt::Unchecked);
    QTreeWidgetItem* carrots = item(garden, "Carrots", Qt::Checked);
    QTreeWidgetItem* leeks = item(garden, "Leeks", Qt::Unchecked);
    leeks->setDisabled(true);
    auto* shed = new QTreeWidgetItem(tree, QStringList{"Shed"});
    shed->setFlags(shed->flags() | Qt::ItemIsUserCheckable);
    shed->setCheckState(0, Qt::Unchecked);
    item(shed, "Spade", Qt::Unchecked);
    garden->setExpanded(true);
    tree->setCurrentItem(garden);
    return {[tree] { new QTreeWidgetItem(tree, QStringList{"Pond"}); },
            [tree] {
                const auto found = tree->findItems("Pond", Qt::MatchExactly);
                if (!found.isEmpty())
                    delete found.first();
            },
            [carrots] { carrots->setText(0, "Onions"); },
            [leeks] {
                leeks->setDisabled(false);
                leeks->setCheckState(0, Qt::Checked);
            }};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qtbackend::Install(app);
    const bool widget = argc > 1 && std::strcmp(argv[1], "--qtreewidget") == 0;
    QWidget window;
    window.setWindowTitle(widget ? "a11y probe: QTreeWidget" : "a11y probe: mkTreeViewWidget");
    auto* layout = new QVBoxLayout(&window);
    const Changes changes = widget ? BuildWidget(layout) : BuildOurs(layout);
    const std::pair<Qt::Key, std::function<void()>> keys[] = {
        {Qt::Key_F5, changes.Add},
        {Qt::Key_F6, changes.Delete},
        {Qt::Key_F7, changes.Rename},
        {Qt::Key_F8, changes.CheckLeeks},
    };
    for (const auto& [key, change] : keys)
        QObject::connect(new QShortcut(QKeySequence(key), &window), &QShortcut::activated, change);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &window), &QShortcut::activated,
                     &window, &QWidget::close);
    window.resize(kWidth, kHeight);
    window.show();
    return app.exec();
}
