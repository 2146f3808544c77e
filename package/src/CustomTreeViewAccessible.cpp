// The tree's answer to a screen reader's question for its accessible object.

#include <mkTreeView/CustomTreeView.h>

#include "CustomTreeViewDoor.h"
#include "TreeViewAccessible.h"

void TCustommkTreeViewDoor::WMGetObject(TCustommkTreeView& Self, TMessage& Message) {
    if (static_cast<LONG>(Message.LParam) != OBJID_CLIENT) {
        Self.TWinControl::Dispatch(Message);
        return;
    }
    // A window made again (RecreateWnd) is described by an object of its own.
    if (Self.FAccessible == nullptr || Self.FAccessible->Tree() != Self.GetHandle())
        Self.FAccessible = std::make_unique<TmkTreeViewAccessible>(&Self);
    Message.Result = reinterpret_cast<LRESULT>(Self.FAccessible.get());
}
