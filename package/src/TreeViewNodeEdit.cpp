// A node's label edit, started in the native control.

#include <mkTreeView/TreeViewNode.h>

#include <comctl/TreeView.h>

bool TmkTreeViewNode::EditText() {
    if (FItemId == nullptr)
        return false;
    return SendMessage(GetHandle(), TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(FItemId)) != 0;
}

void TmkTreeViewNode::EndEdit(bool Cancel) {
    if (FItemId == nullptr)
        return;
    SendMessage(GetHandle(), TVM_ENDEDITLABELNOW, Cancel ? TRUE : FALSE, 0);
}
