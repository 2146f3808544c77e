#pragma once
// Dragging between controls. One drag runs at a time: it starts with BeginDrag on the source
// control, follows the mouse through a capture window of its own, asks the control under the
// cursor with CM_DRAG whether it accepts the drop (OnDragOver), and ends with a drop on that
// control (OnDragDrop) when it accepted the last move, or else with a drag leave; the source
// hears of the end through OnEndDrag.

#include <vcl/Control.h>

#include <gfx/ImgList.h>

// What a CM_DRAG message tells a control about the drag.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };

// What the LParam of CM_DRAG points to; the WParam is the TDragMessage. A control answers
// dmDragEnter, dmDragLeave and dmDragMove with 1 when it accepts a drop, and dmFindTarget with the
// control (as an LRESULT) that is the target at Pos. The answer to the last dmDragMove decides
// whether the release drops: an accepting target then gets dmDragDrop and no dmDragLeave.
struct TDragRec {
    TPoint Pos; // screen coordinates
    // The drag.
    TDragObject* Source = nullptr;
    // The target control, for dmFindTarget's answer and the drop.
    TControl* Target = nullptr;
    // Whether the drag docks rather than drags.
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
    // The index of the image shown while dragging.
    Integer GetDragIndex() const { return FDragIndex; }
    // The point of the image that follows the cursor.
    TPoint GetDragHotspot() const { return FDragHotspot; }
    // Starts showing the drag image over Window at its client point X, Y.
    virtual bool BeginDrag(HWND Window, Integer X, Integer Y);
    // Moves the drag image to the client point X, Y of the window it started over.
    virtual bool DragMove(Integer X, Integer Y);
    // Stops showing the drag image and puts back the pixels it covered.
    virtual bool EndDrag();
    // Hides the drag image, as a window does before it paints.
    virtual void HideDragImage();
    // Shows the drag image again.
    virtual void ShowDragImage();
    // Whether a drag with this image list runs.
    bool GetDragging() const { return FDragging; }
    // Whether the drag image shows now.
    bool GetDragImageVisible() const { return FDragging && FShown; }
    // Where the cursor is, as DragMove last heard.
    TPoint GetDragPos() const { return FDragPos; }
    // The cursor shown while dragging with this image list.
    TCursor GetDragCursor() const { return FDragCursor; }
    // Sets the cursor shown while dragging with this image list.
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

// The drag in progress: its target, its positions, its images and cursor, and how it ended.
class TDragObject : public TObject {
public:
    ~TDragObject() override;

    // The control the drag is over; nil for none.
    TControl* GetDragTarget() const { return FDragTarget; }
    // The cursor's screen point.
    TPoint GetDragPos() const { return FDragPos; }
    // The cursor's point in the target's client coordinates.
    TPoint GetDragTargetPos() const { return FDragTargetPos; }
    // Whether the drag ended with a drop.
    bool GetDropped() const { return FDropped; }
    // Whether the drag is being cancelled.
    bool GetCancelling() const { return FCancelling; }

    // The image list shown while dragging; none by default.
    virtual TDragImageList* GetDragImages() { return nullptr; }
    // The cursor over a target that accepts the drop or refuses it.
    virtual TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) {
        return Accepted ? crDrag : crNoDrop;
    }
    // Called when the drag has ended; Accepted tells whether Target took the drop.
    virtual void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) {}
    // Hides the drag image, if there is one.
    void HideDragImage();
    // Shows the drag image again, if there is one.
    void ShowDragImage();
    // Drag objects made by the machinery itself are freed by it when the drag ends.
    bool GetAutoFree() const { return FAutoFree; }

protected:
    // Set for drag objects the machinery made, which it frees when the drag ends.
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
    // A drag of AControl.
    explicit TDragControlObject(TControl* AControl) : FControl(AControl) {}
    // The control being dragged.
    TControl* GetControl() const { return FControl; }
    // The dragged control's drag images.
    TDragImageList* GetDragImages() override { return FControl->GetDragImages(); }
    // The dragged control's drag cursor over an accepting target, else the refusing cursor.
    TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
    void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override;

private:
    TControl* FControl;
};

// The control being dragged and the drag object of the drag in progress, or null.
TControl* GetDragControl();
// The drag object of the drag in progress; nil for none.
TDragObject* GetDragObject();
// Ends the drag in progress without a drop.
void CancelDrag();
// Called by a control that goes away: a drag from it ends, and a drag over it loses its target.
void DragControlDestroyed(TControl* Control);

// The machinery, for controls and tests. DragInitControl asks the control for a drag object
// (DoStartDrag) and starts the drag with it.
void DragInitControl(TControl* Control, bool Immediate, Integer Threshold);
// Starts a drag with Object, at once or after the mouse moved Threshold pixels.
void DragInit(TDragObject* Object, bool Immediate, Integer Threshold);
// Moves the drag in progress to a screen point: finds the target, asks it, sets the cursor.
void DragTo(TPoint Pos);
// Ends the drag in progress, with a drop on an accepting target or without.
void DragDone(bool Drop);
// The control under a screen point that would receive CM_DRAG, or null.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);
