// The class library's pop-up menus on the screen: TPopupMenu::Popup shows a QMenu with the
// items, and the item the user picks runs its OnClick once the menu is closed.

#include "BackendFixture.h"

#include <qtbackend/PopupMenuDisplay.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace qttest {
namespace {

class PopupMenu : public BackendTest {};

TMenuItem* Item(const char* Caption, bool Enabled, std::vector<std::string>& Clicks) {
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(Caption);
    item->SetEnabled(Enabled);
    item->OnClick = [&Clicks, Caption](TObject*) { Clicks.push_back(Caption); };
    return item;
}

TEST_F(PopupMenu, ShowsTheItemsAtThePointAndRunsTheOneChosen) {
    qtbackend::PopupMenuDisplay display;
    SetPopupMenuDisplay(&display);
    std::vector<std::string> clicks;
    TPopupMenu menu(nullptr);
    menu.GetItems()->Add(Item("Open", true, clicks));
    menu.GetItems()->Add(Item("-", true, clicks));
    menu.GetItems()->Add(Item("Locked", false, clicks));
    menu.GetItems()->Add(Item("Close", true, clicks));
    QStringList shown;
    QPoint where;
    // The menu runs its own loop; the user's choice comes from inside it.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        where = popup->pos();
        for (QAction* action : popup->actions())
            shown << (action->isSeparator() ? "-"
                                            : action->text() + (action->isEnabled() ? "" : "*"));
        // The user moves onto the last item and presses Return.
        popup->setActiveAction(popup->actions().last());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &enter);
    });
    menu.Popup(120, 80);
    SetPopupMenuDisplay(nullptr);
    EXPECT_EQ(shown, (QStringList{"Open", "-", "Locked*", "Close"}));
    EXPECT_EQ(where, QPoint(120, 80));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Close"}));
}

} // namespace
} // namespace qttest
