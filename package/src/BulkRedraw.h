#pragma once
// Turns the native control's redrawing off for the length of one bulk operation of the model
// (clearing, deleting or selecting many nodes), so that the control does not work out and
// invalidate the row of every node it changes; turning it back on repaints the control once.
// Inside the collection's own BeginUpdate/EndUpdate redrawing is off already and this does
// nothing.

#include <mkTreeView/CustomTreeView.h>

#include <comctl/CommCtrl.h>

class TBulkRedraw {
public:
    explicit TBulkRedraw(TmkTreeViewNodes* Nodes) {
        TCustommkTreeView* tree = Nodes->GetOwner();
        if (Nodes->IsUpdating() || !tree->HandleAllocated())
            return;
        FHandle = tree->GetHandle();
        SendMessage(FHandle, WM_SETREDRAW, 0, 0);
    }
    ~TBulkRedraw() {
        if (FHandle != nullptr && IsWindow(FHandle))
            SendMessage(FHandle, WM_SETREDRAW, 1, 0);
    }
    TBulkRedraw(const TBulkRedraw&) = delete;
    TBulkRedraw& operator=(const TBulkRedraw&) = delete;

private:
    HWND FHandle = nullptr;
};
