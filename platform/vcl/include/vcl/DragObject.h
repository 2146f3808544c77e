#pragma once
// Dragging between controls. One drag runs at a time: it starts with BeginDrag on the source
// control, follows the mouse through a capture window of its own, asks the control under the
// cursor with CM_DRAG whether it accepts the drop (OnDragOver), and ends with a drop on that
// control (OnDragDrop) when it accepted the last move, or else with a drag leave; the source
// hears of the end through OnEndDrag.

#include <vcl/Control.h>

#include <gfx/ImgList.h>

enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };

// What the LParam of CM_DRAG points to; the WParam is the TDragMessage. A control answers
// dmDragEnter, dmDragLeave and dmDragMove with 1 when it accepts a drop, and dmFindTarget with the
// control (as an LRESULT) that is the target at Pos. The answer to the last dmDragMove decides
// whether the release drops: an accepting target then gets dmDragDrop and no dmDragLeave.
struct TDragRec {
    TPoint Pos; // screen coordinates
    TDragObject* Source = nullptr;
    TControl* Target = nullptr;
    bool Docking = false;
};

// The image list shown while dragging. The list's images stay the caller's business; the drag
// machinery tells it where the cursor is, and hides and shows it around painting. The drag image
// is drawn into the window under the cursor, over what that window shows, and the pixels it
// covered are put back when it moves on or goes; a window that paints while the image shows
// hides it first (HideDragImage), so that the pixels put back are never stale.
class TDragImageList : public TImageList {
public:
    using TImageList::TImageList;
    ~TDragImageList() override;

    // Chooses the image shown while dragging and the point of it that follows the cursor.
    bool SetDragImage(Integer Index, Integer HotSpotX, Integer HotSpotY);
    Integer GetDragIndex() const { return FDragIndex; }
    TPoint GetDragHotspot() const { return FDragHotspot; }
    virtual bool BeginDrag(HWND Window, Integer X, Integer Y);
    virtual bool DragMove(Integer X, Integer Y);
    virtual bool EndDrag();
    virtual void HideDragImage();
    virtual void ShowDragImage();
    bool GetDragging() const { return FDragging; }
    bool GetDragImageVisible() const { return FDragging && FShown; }
    TPoint GetDragPos() const { return FDragPos; }
    TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }

private:
    void DrawImage();
    void EraseImage();

    // Where the image is drawn now: the window, the top-left corner in its client coordinates,
    // and the pixels it covers.
    HWND FDrawnWindow = nullptr;
    TPoint FDrawnAt;
    HBITMAP FUnder = nullptr;
    Integer FDragIndex = 0;
    TPoint FDragHotspot;
    TPoint FDragPos;
    HWND FDragWindow = nullptr;
    bool FDragging = false;
    bool FShown = true;
    TCursor FDragCursor = crDrag;
};

class TDragObject : public TObject {
public:
    ~TDragObject() override;

    TControl* GetDragTarget() const { return FDragTarget; }
    TPoint GetDragPos() const { return FDragPos; }
    TPoint GetDragTargetPos() const { return FDragTargetPos; }
    bool GetDropped() const { return FDropped; }
    bool GetCancelling() const { return FCancelling; }

    virtual TDragImageList* GetDragImages() { return nullptr; }
    virtual TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) {
        return Accepted ? crDrag : crNoDrop;
    }
    // Called when the drag has ended; Accepted tells whether Target took the drop.
    virtual void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) {}
    void HideDragImage();
    void ShowDragImage();
    // Drag objects made by the machinery itself are freed by it when the drag ends.
    bool GetAutoFree() const { return FAutoFree; }

protected:
    bool FAutoFree = false;

private:
    friend void DragInit(TDragObject* Object, bool Immediate, Integer Threshold);
    friend void DragTo(TPoint Pos);
    friend void DragDone(bool Drop);
    friend void DragControlDestroyed(TControl* Control);
    TControl* FDragTarget = nullptr;
    HWND FDragHandle = nullptr;
    TPoint FDragPos;
    TPoint FDragTargetPos;
    bool FDropped = false;
    bool FCancelling = false;
};

// A drag whose source is a control; the control's drag images and events take part.
class TDragControlObject : public TDragObject {
public:
    explicit TDragControlObject(TControl* AControl) : FControl(AControl) {}
    TControl* GetControl() const { return FControl; }
    TDragImageList* GetDragImages() override { return FControl->GetDragImages(); }
    TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
    void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override;

private:
    TControl* FControl;
};

// The control being dragged and the drag object of the drag in progress, or null.
TControl* GetDragControl();
TDragObject* GetDragObject();
// Ends the drag in progress without a drop.
void CancelDrag();
// Called by a control that goes away: a drag from it ends, and a drag over it loses its target.
void DragControlDestroyed(TControl* Control);

// The machinery, for controls and tests. DragInitControl asks the control for a drag object
// (DoStartDrag) and starts the drag with it.
void DragInitControl(TControl* Control, bool Immediate, Integer Threshold);
void DragInit(TDragObject* Object, bool Immediate, Integer Threshold);
void DragTo(TPoint Pos);
void DragDone(bool Drop);
// The control under a screen point that would receive CM_DRAG, or null.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);
