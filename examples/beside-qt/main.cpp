// The same small tree twice in one window: a TmkTreeView on the left, Qt's own QTreeWidget on
// the right, so that the two can be compared under any Qt style and palette. The tree takes the
// look of the style (visual styles are on by default for mkTreeViewWidget); --classic turns them
// off first and shows the classic pictures. docs/platform/qt.md shows its screenshots.
//
//   tree-beside-qt [--classic]       (QT_STYLE_OVERRIDE and QT_SCALE_FACTOR choose the rest)

#include <mkTreeView/mkTreeView.h>
#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <vcl/Application.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

void FillTree(TmkTreeView* Tree) {
    Tree->SetOptions(Tree->GetOptions().Include(moCheckSupport));
    TmkTreeViewNodes* items = Tree->GetItems();
    items->SetCheckType(mktCheckBoxGrayed); // three-state boxes at the top level
    TmkTreeViewNode* fruit = items->AddChild(nullptr, "Fruit");
    fruit->SetCheckType(mktCheckBoxGrayed);
    items->AddChild(fruit, "Apples");
    TmkTreeViewNode* pears = items->AddChild(fruit, "Pears");
    pears->SetCheckState(mksChecked); // Fruit is now partly checked
    items->AddChild(fruit, "Plums");
    TmkTreeViewNode* vegetables = items->AddChild(nullptr, "Vegetables");
    vegetables->SetCheckType(mktCheckBoxGrayed);
    items->AddChild(vegetables, "Carrots");
    items->AddChild(vegetables, "Leeks");
    fruit->Expand(false);
    Tree->SetSelection(pears);
}

QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const char* text, Qt::CheckState state) {
    auto* item = new QTreeWidgetItem(parent, QStringList{QString::fromUtf8(text)});
    item->setCheckState(0, state);
    return item;
}

void FillQtTree(QTreeWidget* Tree) {
    Tree->setHeaderHidden(true);
    auto* fruit = new QTreeWidgetItem(Tree, QStringList{"Fruit"});
    fruit->setCheckState(0, Qt::PartiallyChecked);
    AddItem(fruit, "Apples", Qt::Unchecked);
    QTreeWidgetItem* pears = AddItem(fruit, "Pears", Qt::Checked);
    AddItem(fruit, "Plums", Qt::Unchecked);
    auto* vegetables = new QTreeWidgetItem(Tree, QStringList{"Vegetables"});
    vegetables->setCheckState(0, Qt::Unchecked);
    AddItem(vegetables, "Carrots", Qt::Unchecked);
    AddItem(vegetables, "Leeks", Qt::Unchecked);
    fruit->setExpanded(true);
    Tree->setCurrentItem(pears);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qtbackend::Install(app);
    if (argc > 1 && std::strcmp(argv[1], "--classic") == 0)
        Application->SetVisualStyles(false); // chosen, so the widget's default does not apply

    QWidget form;
    form.setWindowTitle("mkTreeView beside QTreeWidget");
    auto* layout = new QHBoxLayout(&form);
    auto* ours = new mkTreeViewWidget(&form);
    auto* theirs = new QTreeWidget(&form);
    layout->addWidget(ours, 1);
    layout->addWidget(theirs, 1);
    FillTree(ours->tree());
    FillQtTree(theirs);
    form.resize(360, 170);
    form.show();
    form.activateWindow();
    ours->setFocus();

    // Without a screen (the examples run offscreen in CI) the form is shown once and the program
    // ends, saying which look the tree has.
    if (QGuiApplication::platformName() == "offscreen") {
        QTimer::singleShot(0, &app, [&] {
            std::printf("visual styles: %s\n", Application->GetVisualStyles() ? "on" : "off");
            app.quit();
        });
    }
    return app.exec();
}
