// The tree's answer to a screen reader's question for its accessible object.

#include <mkTreeView/CustomTreeView.h>

#include "TreeViewAccessible.h"

void TCustommkTreeView::WMGetObject(TMessage& Message) {
    if (static_cast<LONG>(Message.LParam) != OBJID_CLIENT) {
        TWinControl::Dispatch(Message);
        return;
    }
    // A window made again (RecreateWnd) is described by an object of its own.
    if (FAccessible == nullptr || FAccessible->Tree() != GetHandle())
        FAccessible = std::make_unique<TmkTreeViewAccessible>(this);
    Message.Result = reinterpret_cast<LRESULT>(FAccessible.get());
}
