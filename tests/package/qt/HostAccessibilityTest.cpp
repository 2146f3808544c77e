// Any host widget exposes the kernel windows it hosts, not only mkTreeViewWidget: a plain
// KernelHostWidget holding a tree (as the demo and the form designer hold theirs) is read as that
// tree, and one holding two controls is a pane with both below it.

#include <mkTreeView/mkTreeView.h>

#include "ReflectNotifications.h"

#include <qtbackend/KernelHostWidget.h>

#include <comctl/CommCtrl.h>
#include <comctl/Edit.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>

#include <memory>

namespace {

// Each test puts a KernelHostWidget on the stack, routes notifications back through
// ReflectNotifications, parents kernel controls to the host's handle, shows it and then reads the
// result through QAccessible. Settle runs Qt's queue first and the kernel's second, so that work
// pending in both is done before the interface is queried. The host is declared before the tree,
// so the tree goes first even when an ASSERT leaves the test early.
void Settle() {
    QCoreApplication::processEvents();
    kernel::PumpMessages();
}

TEST(HostAccessibility, APlainHostWidgetIsTheTreeItHolds) {
    qtbackend::KernelHostWidget host;
    ReflectNotifications(host);
    host.resize(240, 200);
    auto tree = std::make_unique<TmkTreeView>(nullptr);
    tree->SetName("Plants");
    // No border, because the row is later expected to be exactly as wide as the whole widget.
    tree->SetBorderStyle(bsNone);
    tree->SetParentWindow(host.Handle());
    tree->SetBounds(0, 0, 240, 200);
    tree->SetVisible(true);
    TmkTreeViewNode* garden = tree->GetItems()->AddChild(nullptr, "Garden");
    tree->GetItems()->AddChild(garden, "Carrots");
    // Carrots counts as a child of the Garden item only while Garden is expanded.
    garden->Expand(false);
    host.show();
    Settle();

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&host);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Tree);
    EXPECT_EQ(iface->text(QAccessible::Name), "Plants") << "the control's Name";
    ASSERT_EQ(iface->childCount(), 1);
    QAccessibleInterface* gardenItem = iface->child(0);
    EXPECT_EQ(gardenItem->role(), QAccessible::TreeItem);
    EXPECT_EQ(gardenItem->text(QAccessible::Name), "Garden");
    ASSERT_EQ(gardenItem->childCount(), 1);
    EXPECT_EQ(gardenItem->child(0)->text(QAccessible::Name), "Carrots");
    // Compares pointers: going down to a child and back up must give the very same interface
    // object, not an equal one.
    EXPECT_EQ(gardenItem->child(0)->parent(), gardenItem);
    // The whole row, within the widget.
    const QRect row = gardenItem->rect();
    EXPECT_EQ(row.width(), iface->rect().width());
    EXPECT_TRUE(iface->rect().contains(row.topLeft()));
    tree.reset();
}

TEST(HostAccessibility, AHostOfSeveralControlsIsAPaneWithEachBelowIt) {
    qtbackend::KernelHostWidget host;
    ReflectNotifications(host);
    host.resize(300, 200);
    auto tree = std::make_unique<TmkTreeView>(nullptr);
    tree->SetParentWindow(host.Handle());
    tree->SetBounds(0, 0, 200, 200);
    tree->SetVisible(true);
    tree->GetItems()->AddChild(nullptr, "Garden");
    InitCommonControls();
    // Made directly through the kernel API, with no control object to own it or give it a Name. It
    // starts at x = 200, where the tree ends, and its 100 pixels fill the host's width of 300.
    const HWND edit = CreateWindowEx(0, WC_EDIT, "carrots", WS_CHILD | WS_VISIBLE, 200, 0, 100, 24,
                                     host.Handle(), nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    host.show();
    Settle();

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&host);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Client);
    ASSERT_EQ(iface->childCount(), 2);
    // The children are expected in the order they were put into the host: the tree first, the edit
    // second.
    QAccessibleInterface* treePart = iface->child(0);
    QAccessibleInterface* editPart = iface->child(1);
    EXPECT_EQ(treePart->role(), QAccessible::Tree);
    EXPECT_EQ(treePart->childCount(), 1);
    EXPECT_EQ(treePart->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(editPart), 1);
    EXPECT_EQ(editPart->role(), QAccessible::EditableText);
    // The name comes from the window's text here, while the tree in the test above is named by its
    // control's Name.
    EXPECT_EQ(editPart->text(QAccessible::Name), "carrots");
    tree.reset();
}

} // namespace
