// The control as a drag source and as a drop target: a picture of the dragged node follows the
// cursor, the drop highlight follows the node under the cursor, a collapsed target opens after a
// second's pause, and the edges scroll the tree (DoAutoScroll). The application decides what a
// drop does.

#include <mkTreeView/CustomTreeView.h>

#include "CustomTreeViewDoor.h"

#include <comctl/TreeView.h>
#include <gfx/Bitmap.h>
#include <gfx/ImageList.h>

namespace {

// The point of the drag image that sits under the cursor.
constexpr Integer DragHotSpot = 2;

// Copies the first image of a native image list into an image list of the class library.
void TakeImage(TDragImageList* Images, HIMAGELIST Source) {
    int width = 0;
    int height = 0;
    if (!ImageList_GetIconSize(Source, &width, &height) || ImageList_GetImageCount(Source) < 1)
        return;
    TBitmap picture;
    picture.SetSize(width, height);
    ImageList_Draw(Source, 0, picture.GetCanvas()->GetHandle(), 0, 0, ILD_NORMAL);
    Images->SetSize(width, height);
    Images->Add(&picture, nullptr);
}

} // namespace

TPoint TCustommkTreeView::ScreenToClientEx(const TPoint& P) {
    POINT p{P.X, P.Y};
    MapWindowPoints(nullptr, GetHandle(), &p, 1);
    return {p.X, p.Y};
}

TDragImageList* TCustommkTreeView::GetDragImages() {
    return FDragImageList->GetCount() > 0 ? FDragImageList.get() : nullptr;
}

void TCustommkTreeView::DoStartDrag(TDragObject*& DragObject) {
    TWinControl::DoStartDrag(DragObject);
    TmkTreeViewNode* node = FDragNode;
    FDragNode = nullptr;
    if (node == nullptr)
        node = TCustommkTreeViewDoor::NodeUnderCursor(*this);
    if (node == nullptr)
        return;
    const auto image = reinterpret_cast<HIMAGELIST>(SendMessage(
        GetHandle(), TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(node->GetItemId())));
    // Without a new picture the drag shows the previous one, if any.
    if (image != nullptr) {
        FDragImageList->Clear();
        TakeImage(FDragImageList.get(), image);
        ImageList_Destroy(image);
        FDragImageList->SetDragImage(0, DragHotSpot, DragHotSpot);
    }
    FDragExpandTimer->SetEnabled(true);
}

void TCustommkTreeView::DoEndDrag(TObject* Target, Integer X, Integer Y) {
    FDragExpandTimer->SetEnabled(false);
    TWinControl::DoEndDrag(Target, X, Y);
    FItems->Repaint(GetDropTarget());
    FItems->Repaint(GetSelection());
}

void TCustommkTreeViewDoor::CMDrag(TCustommkTreeView& Self, TMessage& Message) {
    Self.TWinControl::Dispatch(Message);
    auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
    switch (static_cast<TDragMessage>(Message.WParam)) {
    case dmDragMove: {
        const TPoint p = Self.ScreenToClientEx(rec->Pos);
        Self.DoDragOver(rec->Source, p.X, p.Y, Message.Result != 0);
        break;
    }
    case dmDragLeave:
        if (rec->Source != nullptr)
            rec->Source->HideDragImage();
        Self.SetDropTarget(nullptr);
        if (rec->Source != nullptr)
            rec->Source->ShowDragImage();
        // A drag that leaves stops scrolling and opening nodes here.
        Self.FScrollTimer->SetEnabled(false);
        Self.FDragExpandTimer->SetEnabled(false);
        break;
    case dmDragDrop:
        // The drop highlight stays where the drop went, until the application clears it or
        // the next drag leaves the control. Scrolling and opening nodes end with the drag.
        Self.FDragOverObject = nullptr;
        Self.FDragDetected = false;
        Self.FScrollTimer->SetEnabled(false);
        Self.FDragExpandTimer->SetEnabled(false);
        break;
    default:
        break;
    }
}

// The drop highlight follows the node under the cursor whether or not the drop is accepted; over
// empty space the last target stays highlighted. Every new target starts the expand count anew.
void TCustommkTreeView::DoDragOver(TDragObject* Source, Integer X, Integer Y, bool CanDrop) {
    FDragOverObject = Source;
    if (FOptions.Contains(moAutoScroll))
        DoAutoScroll(X, Y);
    TmkTreeViewNode* node = GetNodeAt(X, Y);
    if (node == nullptr || node == GetDropTarget())
        return;
    FDragExpandTimer->SetEnabled(false);
    if (Source != nullptr)
        Source->HideDragImage();
    node->SetDropTarget(true);
    if (Source != nullptr)
        Source->ShowDragImage();
    FDragExpandTimer->SetEnabled(true);
}

void TCustommkTreeView::DoDragExpand(TObject*) {
    FDragExpandTimer->SetEnabled(false);
    TmkTreeViewNode* target = GetDropTarget();
    if (target == nullptr || !target->GetChildren() || target->GetExpanded())
        return;
    TDragObject* over = FDragOverObject;
    if (over != nullptr)
        over->HideDragImage();
    target->Expand(false);
    UpdateWindow(GetHandle());
    if (over != nullptr && FDragOverObject == over)
        over->ShowDragImage();
}
