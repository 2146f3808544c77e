// mkTreeViewWidget: the tree control as a Qt widget that does its own hosting. It fills its place
// in a layout, passes the control's notifications back to it, takes and gives up the focus with
// Tab like any widget, and takes the control and its window with it when it goes.

#include <mkTreeView/mkTreeView.h>

#include <comctl/TreeView.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Window comes first because the other members take its address as their parent, and being their
// parent it deletes them when the form goes. The order in which they are created is also Qt's Tab
// order: Before, Tree, After.
struct Form {
    QWidget Window;
    QLineEdit* Before = new QLineEdit(&Window);
    mkTreeViewWidget* Tree = new mkTreeViewWidget(&Window);
    QLineEdit* After = new QLineEdit(&Window);

    Form() {
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Before);
        layout->addWidget(Tree);
        layout->addWidget(After);
        Window.resize(240, 300);
    }

    // The window is made active because a widget has the keyboard focus only inside the active
    // window.
    void Show() {
        Window.show();
        QApplication::setActiveWindow(&Window);
        QCoreApplication::processEvents();
        kernel::PumpMessages();
    }
};

// sendEvent delivers before it returns, so a caller can check the outcome at once without running
// the event loop.
void Press(QWidget* widget, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

TEST(TreeWidget, FillsItsPlaceInALayoutAndPassesNotificationsBack) {
    // Kept outside the block so that the handle's value is still there to test after the form has
    // gone.
    HWND window = nullptr;
    {
        Form form;
        TmkTreeView* tree = form.Tree->tree();
        TmkTreeViewNode* parent = tree->GetItems()->AddChild(nullptr, "parent");
        tree->GetItems()->AddChild(parent, "child");
        std::vector<std::string> expanded;
        tree->OnExpanded = [&](TObject*, TmkTreeViewNode* Node) {
            expanded.push_back(Node->GetText());
        };
        form.Show();
        EXPECT_TRUE(form.Tree->sizeHint().isValid());
        EXPECT_EQ(tree->GetWidth(), form.Tree->width());
        EXPECT_EQ(tree->GetHeight(), form.Tree->height());

        // A second size shows that the control follows its widget, not just that it started at the
        // right size.
        form.Window.resize(300, 400);
        QCoreApplication::processEvents();
        EXPECT_EQ(tree->GetWidth(), form.Tree->width());
        EXPECT_EQ(tree->GetHeight(), form.Tree->height());

        window = tree->GetHandle();
        // The control reports the expansion to its parent window, so OnExpanded runs only if the
        // widget hands that notification back.
        SendMessage(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent->GetItemId()));
        EXPECT_EQ(expanded, std::vector<std::string>{"parent"});
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST(TreeWidget, TabMovesTheFocusInAndOutAndKeysReachTheTree) {
    Form form;
    TmkTreeView* tree = form.Tree->tree();
    TmkTreeViewNode* first = tree->GetItems()->AddChild(nullptr, "first");
    tree->GetItems()->AddChild(nullptr, "second");
    // Starting from the first node gives the Down key one row to move to.
    tree->SetSelection(first);
    form.Show();
    form.Before->setFocus();

    Press(form.Before, Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), form.Tree);
    // Qt and the kernel each keep a focus of their own, so both are checked.
    EXPECT_EQ(GetFocus(), tree->GetHandle());

    Press(form.Tree, Qt::Key_Down);
    ASSERT_NE(tree->GetSelection(), nullptr);
    EXPECT_EQ(tree->GetSelection()->GetText(), "second");

    Press(form.Tree, Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), form.After);
    // After has no kernel window, so the kernel's focus must end up empty, not stay on the tree.
    EXPECT_EQ(GetFocus(), nullptr);
}

} // namespace
