/*
 * Runs drag and drop, one drag at a time, with its state in the shared Drag record.
 * DragInitControl gets a drag object from the source control or makes one, and DragInit gives the
 * mouse to a hidden capture window. That window's messages drive DragTo, which finds the target
 * and sends it enter, move and leave, and DragDone, which drops or cancels and then clears the
 * state. Handlers called on the way may end the drag, so the code checks Drag.Object again after
 * calling them. TDragImageList draws the moving picture straight onto windows and puts back the
 * pixels it covered.
 */
#include <vcl/DragObject.h>

#include <vcl/UtilWindow.h>
#include <vcl/WinControl.h>

#include <gfx/Gdi.h>
#include <gfx/ImageList.h>

#include <cstdlib>

namespace {

// The one drag in progress.
struct DragState {
    TControl* Control = nullptr;
    TDragObject* Object = nullptr;
    TDragImageList* ImageList = nullptr;
    HWND CaptureWindow = nullptr;
    TPoint StartPos;
    // How far, in pixels, the mouse must go on either axis before a waiting drag starts.
    Integer Threshold = 0;
    // False while a drag that waits for its threshold has not started moving yet.
    bool Active = false;
    // The current target's answer to the last move: whether it would take the drop there.
    bool Accepted = false;
};
DragState Drag;

void DragCaptureWndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEMOVE: {
        POINT p{};
        // The cursor's screen position is used because the message's own coordinates are relative
        // to the hidden window.
        GetCursorPos(&p);
        DragTo(p);
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        DragDone(true);
        break;
    case WM_CAPTURECHANGED:
        // Someone else took the mouse: the drag cannot go on.
        if (reinterpret_cast<HWND>(Message.LParam) != Drag.CaptureWindow)
            DragDone(false);
        break;
    case WM_KEYDOWN:
        if (Message.WParam == VK_ESCAPE)
            DragDone(false);
        break;
    default:
        Message.Result =
            DefWindowProc(Drag.CaptureWindow, Message.Msg, Message.WParam, Message.LParam);
    }
}

// Sends CM_DRAG to the current target and returns whether it accepts the drop.
bool SendDragMessageTo(TDragMessage DragMsg) {
    TDragObject* object = Drag.Object;
    if (object == nullptr || object->GetDragTarget() == nullptr)
        return false;
    // The record lives on the stack, so a target may use it only while it handles the message.
    TDragRec rec;
    rec.Pos = object->GetDragPos();
    rec.Source = object;
    rec.Target = object->GetDragTarget();
    TControl* target = object->GetDragTarget();
    return target->Perform(CM_DRAG, DragMsg, reinterpret_cast<LPARAM>(&rec)) != 0;
}

} // namespace

TControl* GetDragControl() {
    return Drag.Control;
}
TDragObject* GetDragObject() {
    return Drag.Object;
}

// Losing the source ends the drag; losing the target only makes the drag forget it, and the next
// move looks for a new one.
void DragControlDestroyed(TControl* Control) {
    if (Drag.Control == Control)
        CancelDrag();
    else if (Drag.Object != nullptr && Drag.Object->FDragTarget == Control)
        Drag.Object->FDragTarget = nullptr;
}

void CancelDrag() {
    if (Drag.Object != nullptr)
        DragDone(false);
}

// Drag images.

bool TDragImageList::SetDragImage(Integer Index, Integer HotSpotX, Integer HotSpotY) {
    // An index outside the list leaves the earlier image and hot spot in place; with 3 images, 0
    // to 2 are taken.
    if (Index < 0 || Index >= GetCount())
        return false;
    FDragIndex = Index;
    FDragHotspot = {HotSpotX, HotSpotY};
    return true;
}

TDragImageList::~TDragImageList() {
    EraseImage();
}

bool TDragImageList::BeginDrag(HWND Window, Integer X, Integer Y) {
    EraseImage();
    FDragWindow = Window;
    FDragPos = {X, Y};
    FDragging = true;
    FShown = true;
    DrawImage();
    return true;
}

bool TDragImageList::DragMove(Integer X, Integer Y) {
    if (!FDragging)
        return false;
    // Erase first, while the saved pixels still match the old place. Drawing first would save a
    // background that may contain the image itself.
    EraseImage();
    FDragPos = {X, Y};
    DrawImage();
    return true;
}

// Tells whether a drag image was active; calling it again is harmless and gives false.
bool TDragImageList::EndDrag() {
    const bool was = FDragging;
    EraseImage();
    FDragging = false;
    FDragWindow = nullptr;
    return was;
}

void TDragImageList::HideDragImage() {
    EraseImage();
    // FDragging stays set, so DragMove goes on recording the position and ShowDragImage can bring
    // the image back there.
    FShown = false;
}

void TDragImageList::ShowDragImage() {
    FShown = true;
    // A drawn image has FDrawnWindow set; drawing over it would lose the bitmap with the pixels
    // beneath.
    if (FDragging && FDrawnWindow == nullptr)
        DrawImage();
}

// Saves the pixels under the image's place in the window under the cursor, then draws the image
// there. The window paints what it owes first, so that the saved pixels are current.
void TDragImageList::DrawImage() {
    if (!FDragging || !FShown || FDragIndex < 0 || FDragIndex >= GetCount())
        return;
    const HWND window = WindowFromPoint(POINT{FDragPos.X, FDragPos.Y});
    if (window == nullptr)
        return;
    UpdateWindow(window);
    // The hot spot is the image's point that lies on the cursor: at (100, 80) with a hot spot of
    // (8, 8) the image's corner is at (92, 72) on the screen, then converted to the window's
    // client coordinates.
    POINT at{FDragPos.X - FDragHotspot.X, FDragPos.Y - FDragHotspot.Y};
    ScreenToClient(window, &at);
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    FUnder = CreateCompatibleBitmap(dc, GetWidth(), GetHeight());
    HGDIOBJ old = SelectObject(memory, FUnder);
    BitBlt(memory, 0, 0, GetWidth(), GetHeight(), dc, at.X, at.Y, SRCCOPY);
    // The bitmap is taken out of the memory context before that is deleted, because FUnder must
    // outlive it for EraseImage.
    SelectObject(memory, old);
    DeleteDC(memory);
    ImageList_Draw(GetHandle(), FDragIndex, dc, at.X, at.Y, ILD_NORMAL);
    ReleaseDC(window, dc);
    // The window is remembered because the cursor may be over another one by the time the image is
    // erased.
    FDrawnWindow = window;
    FDrawnAt = {at.X, at.Y};
}

void TDragImageList::EraseImage() {
    const HWND window = FDrawnWindow;
    FDrawnWindow = nullptr;
    // No saved pixels means nothing is drawn, so repeated calls do nothing.
    if (FUnder == nullptr)
        return;
    // If the window has gone meanwhile, its pixels need no restoring and only the bitmap is freed.
    if (window != nullptr && IsWindow(window)) {
        HDC dc = GetDC(window);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, FUnder);
        BitBlt(dc, FDrawnAt.X, FDrawnAt.Y, GetWidth(), GetHeight(), memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(window, dc);
    }
    DeleteObject(FUnder);
    FUnder = nullptr;
}

// Drag objects.

TDragObject::~TDragObject() {
    // Lets DragTo and DragDone see that the object is gone instead of using a dangling pointer.
    if (Drag.Object == this)
        Drag.Object = nullptr;
}

void TDragObject::HideDragImage() {
    if (TDragImageList* images = GetDragImages())
        images->HideDragImage();
}

void TDragObject::ShowDragImage() {
    if (TDragImageList* images = GetDragImages())
        images->ShowDragImage();
}

TCursor TDragControlObject::GetDragCursor(bool Accepted, Integer X, Integer Y) {
    return Accepted ? FControl->GetDragCursor() : crNoDrop;
}

void TDragControlObject::Finished(TObject* Target, Integer X, Integer Y, bool Accepted) {
    // After a refused or cancelled drag the source is told of no target.
    FControl->DoEndDrag(Accepted ? Target : nullptr, X, Y);
}

namespace {

// The drag object that the machinery makes when the source supplies none.
class TAutoDragControlObject final : public TDragControlObject {
public:
    explicit TAutoDragControlObject(TControl* AControl) : TDragControlObject(AControl) {
        // Nobody else owns this object, so DragDone deletes it when the drag ends.
        FAutoFree = true;
    }
};

} // namespace

// The machinery.

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
    HWND window = WindowFromPoint(Pos);
    TWinControl* control = nullptr;
    // A window of another kind inside a control (an edit, say) drags onto that control.
    while (window != nullptr && (control = FindControl(window)) == nullptr)
        window = GetParent(window);
    if (control == nullptr)
        return nullptr;
    TControl* target = control;
    // ControlAtPos finds children without a window, which WindowFromPoint cannot see; such a child
    // takes precedence over the control it lies in.
    if (TControl* child = control->ControlAtPos(control->ScreenToClient(Pos), AllowDisabled))
        target = child;
    return target;
}

void DragInitControl(TControl* Control, bool Immediate, Integer Threshold) {
    TDragObject* object = nullptr;
    Drag.Control = Control;
    try {
        Control->DoStartDrag(object);
        if (Drag.Control != Control)
            return; // the start handler ended the drag itself
        if (object == nullptr)
            object = new TAutoDragControlObject(Control);
        DragInit(object, Immediate, Threshold);
    } catch (...) {
        Drag.Control = nullptr;
        throw;
    }
}

// Resets what an earlier drag left in the object, which a source may use again. An immediate drag
// shows its image and tells the target under the cursor at once; otherwise nothing is seen until
// DragTo passes the threshold.
void DragInit(TDragObject* Object, bool Immediate, Integer Threshold) {
    Drag.Object = Object;
    Object->FDragTarget = nullptr;
    Object->FCancelling = false;
    Object->FDropped = false;
    POINT start{};
    GetCursorPos(&start);
    Drag.StartPos = start;
    Object->FDragPos = start;
    Drag.Threshold = Threshold;
    Drag.Active = false;
    Drag.Accepted = false;
    Drag.ImageList = Object->GetDragImages();
    Drag.CaptureWindow = AllocateHWnd(&DragCaptureWndProc);
    Object->FDragHandle = Drag.CaptureWindow;
    SetCapture(Drag.CaptureWindow);
    if (Immediate) {
        Drag.Active = true;
        if (Drag.ImageList != nullptr)
            Drag.ImageList->BeginDrag(nullptr, start.X, start.Y);
        DragTo(start);
    }
}

void DragTo(TPoint Pos) {
    TDragObject* object = Drag.Object;
    if (object == nullptr)
        return;
    // One axis is enough: with a threshold of 5 and a start at (100, 100), (104, 103) still waits,
    // while (105, 100) starts the drag.
    const bool beyondThreshold = std::abs(Drag.StartPos.X - Pos.X) >= Drag.Threshold ||
                                 std::abs(Drag.StartPos.Y - Pos.Y) >= Drag.Threshold;
    // A drag that waits for its threshold starts moving once the mouse has gone that far.
    if (!Drag.Active) {
        if (!beyondThreshold)
            return;
        Drag.Active = true;
        if (Drag.ImageList != nullptr)
            Drag.ImageList->BeginDrag(nullptr, Drag.StartPos.X, Drag.StartPos.Y);
    }
    TControl* target = FindDragTarget(Pos, false);
    if (target != object->FDragTarget) {
        Drag.Accepted = false;
        // The leave message goes out while FDragTarget and FDragPos still describe the old target;
        // only then are they changed for the enter message. On the first move there is no old
        // target and nothing is sent.
        SendDragMessageTo(dmDragLeave);
        if (Drag.Object != object)
            return;
        object->FDragTarget = target;
        object->FDragPos = Pos;
        SendDragMessageTo(dmDragEnter);
        if (Drag.Object != object)
            return;
    }
    object->FDragPos = Pos;
    if (object->FDragTarget != nullptr)
        object->FDragTargetPos = object->FDragTarget->ScreenToClient(Pos);
    const bool accepted = SendDragMessageTo(dmDragMove);
    // The answer is stored only if the drag still runs, since DragDone has already reset Accepted
    // otherwise. The object may be deleted by then too.
    if (Drag.Object != object)
        return;
    Drag.Accepted = accepted;
    const TCursor cursor = object->GetDragCursor(accepted, Pos.X, Pos.Y);
    if (Drag.ImageList != nullptr) {
        // The image is shown over no control at all or over one with csDisplayDragImage. Over
        // others it is ended, and begun anew once the cursor reaches a place that allows it.
        if (target == nullptr || target->GetControlStyle().Contains(csDisplayDragImage)) {
            Drag.ImageList->SetDragCursor(cursor);
            if (!Drag.ImageList->GetDragging())
                Drag.ImageList->BeginDrag(nullptr, Pos.X, Pos.Y);
            else
                Drag.ImageList->DragMove(Pos.X, Pos.Y);
        } else {
            Drag.ImageList->EndDrag();
        }
    }
    SetCursor(CursorHandle(cursor));
}

void DragDone(bool Drop) {
    TDragObject* object = Drag.Object;
    if (object == nullptr || object->FCancelling)
        return;
    // Guards against a second entry: releasing the capture or a target's handler can lead back
    // here.
    object->FCancelling = true;
    object->FDropped = Drop;
    const HWND capture = Drag.CaptureWindow;
    // Cleared before the release, with the handle kept in a local for the final DeallocateHWnd.
    Drag.CaptureWindow = nullptr;
    if (GetCapture() == capture)
        ReleaseCapture();
    // The image goes before the target hears of the drop; later, the old pixels would be put back
    // over what the target has drawn since.
    if (Drag.ImageList != nullptr)
        Drag.ImageList->EndDrag();
    TControl* target = object->FDragTarget;
    TPoint targetPos;
    if (target != nullptr)
        targetPos = target->ScreenToClient(object->FDragPos);
    // A target that accepted the last move is dropped on, and hears nothing else: what it shows
    // for the drop (a highlight, say) stays. A target that refused, or one that a cancelled drag
    // was over, hears that the drag leaves it.
    const bool accepted = Drop && Drag.Accepted && target != nullptr;
    // Must come before the state is cleared, because SendDragMessageTo reads the object and its
    // target from it.
    SendDragMessageTo(accepted ? dmDragDrop : dmDragLeave);
    // Cleared before Finished, so that its handler finds no drag in progress. The rest of this
    // function works from locals.
    Drag.Object = nullptr;
    Drag.Control = nullptr;
    Drag.ImageList = nullptr;
    Drag.Active = false;
    Drag.Accepted = false;
    SetCursor(CursorHandle(crDefault));
    try {
        object->Finished(accepted ? target : nullptr, targetPos.X, targetPos.Y, accepted);
    } catch (...) {
        // A failing end handler must not leak the object or the capture window, so both are freed
        // here as on the normal way out.
        if (object->GetAutoFree())
            delete object;
        DeallocateHWnd(capture);
        throw;
    }
    if (object->GetAutoFree())
        delete object;
    DeallocateHWnd(capture);
}
