/*
 * Builds a Qt menu from a tree of menu items and runs it until the user chooses or dismisses. Fill
 * hangs each plain item's pointer on its action, and Show reads it back from the chosen action, so
 * the items must outlive the call.
 */
#include <qtbackend/PopupMenuDisplay.h>

#include "AnsiText.h"
#include <qtbackend/ScreenScale.h>

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace qtbackend {
namespace {

// Captions mark their accelerator with '&' as Qt's do, so they pass unchanged.
void Fill(QMenu* menu, TMenuItem* parent) {
    for (Integer i = 0; i < parent->GetCount(); ++i) {
        TMenuItem* item = parent->GetItem(i);
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        const QString caption = FromAnsi(item->GetCaption());
        if (item->GetCount() > 0) {
            QMenu* sub = menu->addMenu(caption);
            sub->setEnabled(item->GetEnabled());
            Fill(sub, item);
            continue;
        }
        QAction* action = menu->addAction(caption);
        action->setEnabled(item->GetEnabled());
        // Qt ignores setChecked on an action that is not checkable, so this comes first; unchecked
        // items stay plain commands.
        action->setCheckable(item->GetChecked());
        action->setChecked(item->GetChecked());
        action->setData(QVariant::fromValue(static_cast<void*>(item)));
    }
}

} // namespace

TMenuItem* PopupMenuDisplay::Show(TPopupMenu* Menu, TPoint ScreenPos) {
    QMenu menu;
    Fill(&menu, Menu->GetItems());
    QAction* chosen = menu.exec(FromKernel(POINT{ScreenPos.X, ScreenPos.Y}));
    return chosen != nullptr ? static_cast<TMenuItem*>(chosen->data().value<void*>()) : nullptr;
}

} // namespace qtbackend
