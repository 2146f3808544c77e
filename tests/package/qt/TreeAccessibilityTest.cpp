// The tree on a Qt form as screen readers see it, walked through Qt's accessibility API: a tree
// whose shown nodes are items below their parents (level and position), with text, expanded or
// collapsed, check marks (partly checked too) and disabled nodes; the actions expand, collapse
// and toggle; and the caret as the focused item.

#include <mkTreeView/mkTreeView.h>

#include <qtbackend/mkTreeViewWidget.h>

#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace {

TEST(TreeAccessibility, ShownNodesAreItemsWithTheirStatesActionsAndTheCaretsFocus) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* widget = new mkTreeViewWidget(&form);
    layout->addWidget(widget);
    TmkTreeView* tree = widget->tree();
    tree->SetOptions(tree->GetOptions().Include(moCheckSupport));
    TmkTreeViewNodes* items = tree->GetItems();
    TmkTreeViewNode* garden = items->AddChild(nullptr, "Garden");
    garden->SetCheckType(mktCheckBoxGrayed);
    TmkTreeViewNode* veg = items->AddChild(garden, "Veg");
    veg->SetCheckType(mktCheckBoxGrayed);
    TmkTreeViewNode* carrots = items->AddChild(veg, "Carrots");
    TmkTreeViewNode* leeks = items->AddChild(veg, "Leeks");
    carrots->SetCheckState(mksChecked);
    leeks->SetEnabled(false);
    TmkTreeViewNode* shed = items->AddChild(nullptr, "Shed");
    tree->FullExpand();
    form.resize(240, 200);
    form.show();
    QCoreApplication::processEvents();
    kernel::PumpMessages();

    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Tree);
    ASSERT_EQ(root->childCount(), 2);
    QAccessibleInterface* gardenItem = root->child(0);
    EXPECT_EQ(gardenItem->role(), QAccessible::TreeItem);
    EXPECT_EQ(gardenItem->text(QAccessible::Name), "Garden");
    EXPECT_EQ(root->child(1)->text(QAccessible::Name), "Shed");
    EXPECT_EQ(root->indexOfChild(root->child(1)), 1);
    EXPECT_TRUE(gardenItem->state().expanded);
    ASSERT_EQ(gardenItem->childCount(), 1);
    QAccessibleInterface* vegItem = gardenItem->child(0);
    EXPECT_EQ(vegItem->parent(), gardenItem) << "the level comes from the parents";
    EXPECT_TRUE(vegItem->state().checkable);
    EXPECT_TRUE(vegItem->state().checkStateMixed) << "one of two children checked";
    ASSERT_EQ(vegItem->childCount(), 2);
    QAccessibleInterface* carrotsItem = vegItem->child(0);
    QAccessibleInterface* leeksItem = vegItem->child(1);
    EXPECT_EQ(vegItem->indexOfChild(leeksItem), 1) << "the position among the siblings";
    EXPECT_TRUE(carrotsItem->state().checked);
    EXPECT_FALSE(leeksItem->state().checked);
    EXPECT_TRUE(leeksItem->state().disabled);
    EXPECT_FALSE(carrotsItem->state().disabled);

    QAccessibleActionInterface* carrotsActions = carrotsItem->actionInterface();
    ASSERT_NE(carrotsActions, nullptr);
    EXPECT_TRUE(carrotsActions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    carrotsActions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(carrots->GetCheckState(), mksUnchecked);
    EXPECT_FALSE(leeksItem->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()))
        << "a disabled node's mark does not toggle";

    vegItem->actionInterface()->doAction("Collapse");
    EXPECT_FALSE(veg->GetExpanded());
    EXPECT_TRUE(vegItem->state().collapsed);
    EXPECT_EQ(vegItem->childCount(), 0) << "hidden nodes are no items";
    vegItem->actionInterface()->doAction("Expand");
    EXPECT_TRUE(veg->GetExpanded());

    // The caret is the focused item once the tree has the focus. (Qt delivers the focus and
    // selection events only while a screen reader listens, which no offscreen test can arrange.)
    QApplication::setActiveWindow(&form);
    widget->setFocus();
    tree->SetSelection(shed);
    QAccessibleInterface* focused = root->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), "Shed");
    EXPECT_TRUE(focused->state().focused);
    EXPECT_TRUE(focused->state().selected);
    EXPECT_FALSE(gardenItem->state().selected);
}

} // namespace
