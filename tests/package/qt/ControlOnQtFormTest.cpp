// The tree control placed on a Qt form through the Qt backend's host widget behaves as it does
// on a kernel parent: notifications come back to it, its window can be re-created, and what it
// paints (its own row colours) shows in the Qt widget.

#include <mkTreeView/mkTreeView.h>

#include "ReflectNotifications.h"

#include <comctl/TreeView.h>
#include <qtbackend/KernelHostWidget.h>
#include <qtbackend/QtScreenBackend.h>

#include <vcl/Messages.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace {

TEST(ControlOnQtForm, NotifiesRecreatesAndPaintsAsOnAKernelParent) {
    QWidget form;
    auto* host = new qtbackend::KernelHostWidget(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host);
    form.resize(240, 180);

    auto tree = std::make_unique<TmkTreeView>(nullptr);
    tree->SetParentWindow(host->Handle());
    ReflectNotifications(*host);
    tree->SetBounds(0, 0, 240, 180);
    tree->SetVisible(true);
    std::vector<std::string> events;
    tree->OnChange = [&](TObject*, TmkTreeViewNode* Node) {
        events.push_back("Change:" + (Node ? Node->GetText() : std::string("nil")));
    };
    tree->OnExpanded = [&](TObject*, TmkTreeViewNode* Node) {
        events.push_back("Expanded:" + Node->GetText());
    };
    TmkTreeViewNodes* items = tree->GetItems();
    TmkTreeViewNode* parent = items->AddChild(nullptr, "parent");
    items->AddChild(parent, "child");
    TmkTreeViewNode* yellow = items->AddChild(nullptr, "yellow");
    yellow->SetColor(clYellow);
    form.show();
    QCoreApplication::processEvents();
    kernel::PumpMessages();
    events.clear();

    // What the user does to the native control comes back as events.
    SendMessage(tree->GetHandle(), TVM_EXPAND, TVE_EXPAND,
                reinterpret_cast<LPARAM>(parent->GetItemId()));
    SendMessage(tree->GetHandle(), TVM_SELECTITEM, TVGN_CARET,
                reinterpret_cast<LPARAM>(yellow->GetItemId()));
    const std::vector<std::string> expected = {"Expanded:parent", "Change:yellow"};
    EXPECT_EQ(events, expected);

    // A re-created window gets its nodes and caret back.
    TTreeOptions options = tree->GetOptions();
    tree->SetOptions(options.Include(moReadOnly));
    TmkTreeViewNode* caret = tree->GetSelection();
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret->GetText(), "yellow");
    EXPECT_EQ(items->GetCount(), 3);

    // The unselected yellow row shows yellow in the Qt widget.
    caret->SetColor(clYellow);
    tree->SetSelection(items->GetFirstNode());
    QCoreApplication::processEvents();
    kernel::PumpMessages();
    RECT label{};
    TreeView_GetItemRect(tree->GetHandle(), caret->GetItemId(), &label, TRUE);
    POINT corner{label.Left + 1, label.Top + 1};
    ClientToScreen(tree->GetHandle(), &corner);
    ScreenToClient(host->Handle(), &corner);
    const QImage shot = host->grab().toImage();
    EXPECT_EQ(shot.pixelColor(corner.X, corner.Y), QColor(255, 255, 0));

    host->OnMessage = nullptr;
    tree.reset();
}

} // namespace
