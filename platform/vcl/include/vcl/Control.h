#pragma once
// TControl: a component that has a place on a parent, a look (colour, font, cursor) and that
// turns mouse messages into events. Controls without a window of their own receive their mouse
// messages from the windowed parent (see TWinControl::IsControlMouseMsg).
//
// Messages reach a control through Perform or its window. They go to WindowProc, which is WndProc
// unless the application replaced it, then to Dispatch. Each class that handles messages overrides
// Dispatch with one switch that hands each message to a named handler; a handler that wants the
// inherited handling calls its base class's Dispatch, which finds the base class's handler for the
// same message or, at the end, DefaultHandler.

#include <vcl/Component.h>
#include <vcl/Messages.h>

#include <gfx/Brush.h>
#include <gfx/Color.h>
#include <gfx/Font.h>

#include <functional>
#include <memory>

class TWinControl;
class TDragObject;
class TDragImageList;
// Pop-up menus belong to a later part of the library; controls only keep the pointer.
class TPopupMenu;

// A key or mouse button held during an input event, or a double click.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
// The keys and buttons held during an input event.
using TShiftState = TSet<TShiftStateItem, ssDouble>;

// A mouse button.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A trait of a control's class: what it accepts, captures, shows and reports.
enum TControlStyleItem {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
};
// The traits of a control's class.
using TControlStyle = TSet<TControlStyleItem, csMenuEvents>;

// A passing state of a control, such as a left button held down on it.
enum TControlStateItem {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle,
    csDocking,
};
// The passing states of a control.
using TControlState = TSet<TControlStateItem, csDocking>;

// Whether a drag starts by itself on a left press (dmAutomatic) or only by BeginDrag.
enum TDragMode { dmManual, dmAutomatic };
// What a drag does: drags (dkDrag) or docks (dkDock).
enum TDragKind { dkDrag, dkDock };
// Where a drag is over a control: entering, leaving or moving over it.
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// How a control names its help: by keyword or by context number.
enum THelpType { htKeyword, htContext };

// Cursor identifiers; negative values are the built-in cursors.
using TCursor = SmallInt;
// The cursor of the window class.
constexpr TCursor crDefault = 0;
// No cursor shown.
constexpr TCursor crNone = -1;
// The arrow.
constexpr TCursor crArrow = -2;
// The cross-hair.
constexpr TCursor crCross = -3;
// The text beam.
constexpr TCursor crIBeam = -4;
// The diagonal sizing arrows from bottom-left to top-right.
constexpr TCursor crSizeNESW = -6;
// The vertical sizing arrows.
constexpr TCursor crSizeNS = -7;
// The diagonal sizing arrows from top-left to bottom-right.
constexpr TCursor crSizeNWSE = -8;
// The horizontal sizing arrows.
constexpr TCursor crSizeWE = -9;
// The upward arrow.
constexpr TCursor crUpArrow = -10;
// The hourglass.
constexpr TCursor crHourGlass = -11;
// The cursor of a drag over a target that accepts it.
constexpr TCursor crDrag = -12;
// The cursor of a drag over a target that refuses it.
constexpr TCursor crNoDrop = -13;
// The horizontal splitter.
constexpr TCursor crHSplit = -14;
// The vertical splitter.
constexpr TCursor crVSplit = -15;
// The cursor of a drag of several items.
constexpr TCursor crMultiDrag = -16;
// The slashed circle.
constexpr TCursor crNo = -18;
// The pointing hand.
constexpr TCursor crHandPoint = -21;
// The four-way sizing arrows.
constexpr TCursor crSizeAll = -22;
// The kernel cursor that shows a cursor identifier.
HCURSOR CursorHandle(TCursor Cursor);

// Asked before a control's context menu pops up; MousePos is in client coordinates, or (-1, -1)
// when the keyboard asked. A handler that sets Handled shows its own menu or none.
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
// Reports a mouse button going down or up, with the held keys and the point in client coordinates.
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       Integer X, Integer Y)>;
// Reports a mouse move with the held keys and the point in client coordinates.
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
// Reports a key going down or up, with its virtual-key code (which may be changed) and the held
// keys.
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
// Reports a typed character, which may be changed.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// Asked whether the control accepts Source dragged over its client point; sets Accept.
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y,
                                          TDragState State, bool& Accept)>;
// Reports Source dropped on the control's client point.
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
// Reports a drag of the control starting; may supply the drag object.
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
// Reports a drag of the control ending on Target (nil without a drop) at its client point.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;

// The shift set of a mouse message's MK_* flags, with Alt read from the keyboard state.
TShiftState KeysToShiftState(WPARAM Keys);
// The shift set of a key message: Shift and Ctrl from the keyboard state, Alt from the key data.
TShiftState KeyDataToShiftState(LPARAM KeyData);

// How automatic dragging starts: at once, or after the mouse moved DragThreshold pixels.
struct TMouseSettings {
    // Whether automatic drags start at once.
    bool DragImmediate = true;
    // How many pixels the mouse moves before an automatic drag that does not start at once begins.
    Integer DragThreshold = 5;
};
// The process's mouse settings.
extern TMouseSettings Mouse;

class TControl : public TComponent {
public:
    // Makes a visible, enabled control without a parent, owned by AOwner.
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // A control whose caption is its name (csSetCaption) keeps them equal when renamed.
    void SetName(const String& NewName) override;

    // Messages.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    // Where Perform and the window send messages; WndProc unless the application replaced it.
    // A replacement usually keeps the previous value and calls it for what it does not handle.
    std::function<void(TMessage&)> WindowProc;
    // Hands a message to the handler this class has for it, or to DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    // The handling of a message no handler took; a control without a window answers the text
    // messages from its own text.
    virtual void DefaultHandler(TMessage& Message);

    // Place.
    TWinControl* GetParent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    // The left edge in the parent's client coordinates.
    Integer GetLeft() const { return FLeft; }
    // The top edge in the parent's client coordinates.
    Integer GetTop() const { return FTop; }
    // The width in pixels.
    Integer GetWidth() const { return FWidth; }
    // The height in pixels.
    Integer GetHeight() const { return FHeight; }
    // Moves the left edge.
    void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    // Moves the top edge.
    void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    // Sets the width.
    void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    // Sets the height.
    void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Moves and sizes the control in one step.
    virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    // The control's rectangle in the parent's client coordinates.
    TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    // Moves and sizes the control to a rectangle.
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    // The client area, with its origin at 0, 0.
    virtual TRect GetClientRect();
    // The width of the client area.
    Integer GetClientWidth() { return GetClientRect().Width(); }
    // The height of the client area.
    Integer GetClientHeight() { return GetClientRect().Height(); }
    // Sizes the control so that its client area has that width.
    void SetClientWidth(Integer Value);
    // Sizes the control so that its client area has that height.
    void SetClientHeight(Integer Value);
    // The screen point of the client area's top-left corner.
    virtual TPoint GetClientOrigin();
    // A client point in screen coordinates.
    TPoint ClientToScreen(TPoint Point);
    // A screen point in client coordinates.
    TPoint ScreenToClient(TPoint Point);

    // Look and state.
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    // Makes the control visible.
    void Show() { SetVisible(true); }
    // Hides the control.
    void Hide() { SetVisible(false); }
    // Whether the control takes input.
    virtual bool GetEnabled() const { return FEnabled; }
    // Lets the control take input, or not.
    virtual void SetEnabled(bool Value);
    // The background colour.
    TColor GetColor() const { return FColor; }
    // Sets the background colour, which clears ParentColor.
    void SetColor(TColor Value);
    // Whether the control takes its parent's colour.
    bool GetParentColor() const { return FParentColor; }
    // Makes the control take its parent's colour, or its own again.
    void SetParentColor(bool Value);
    // The font of the control's text.
    TFont* GetFont() const { return FFont.get(); }
    // Copies a font into the control's font.
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    // Whether the control takes its parent's font.
    bool GetParentFont() const { return FParentFont; }
    // Makes the control take its parent's font, or its own again.
    void SetParentFont(bool Value);
    // The control's text (its caption or contents).
    String GetText();
    // Sets the control's text.
    void SetText(const String& Value);
    // The text of the control's tool tip.
    const String& GetHint() const { return FHint; }
    // Sets the text of the control's tool tip.
    void SetHint(const String& Value) { FHint = Value; }
    // Whether the control shows its tool tip.
    bool GetShowHint() const { return FShowHint; }
    // Sets whether the control shows its tool tip, which clears ParentShowHint.
    void SetShowHint(bool Value);
    // Whether the control takes ShowHint from its parent.
    bool GetParentShowHint() const { return FParentShowHint; }
    // Makes the control take ShowHint from its parent, or keep its own.
    void SetParentShowHint(bool Value);
    // The cursor shown over the control.
    TCursor GetCursor() const { return FCursor; }
    // Sets the cursor shown over the control.
    void SetCursor(TCursor Value);
    // The control's context menu; nil for none.
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    // The control is told when the menu is freed and forgets it.
    void SetPopupMenu(TPopupMenu* Value);
    // The help context number of the control; 0 for none.
    Integer GetHelpContext() const { return FHelpContext; }
    // Sets the help context number.
    void SetHelpContext(Integer Value) { FHelpContext = Value; }
    // The help keyword of the control.
    const String& GetHelpKeyword() const { return FHelpKeyword; }
    // Sets the help keyword.
    void SetHelpKeyword(const String& Value) { FHelpKeyword = Value; }
    // Whether help is asked by keyword or by context number.
    THelpType GetHelpType() const { return FHelpType; }
    // Sets whether help is asked by keyword or by context number.
    void SetHelpType(THelpType Value) { FHelpType = Value; }
    // The traits of the control's class.
    TControlStyle GetControlStyle() const { return FControlStyle; }
    // Sets the traits of the control's class.
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    // The control's passing states.
    TControlState GetControlState() const { return FControlState; }
    // Sets the control's passing states.
    void SetControlState(TControlState Value) { FControlState = Value; }

    // Painting.
    virtual void Invalidate();
    // Paints what is invalid at once.
    virtual void Update();
    // Invalidates the control and paints it at once.
    virtual void Repaint();
    // Repaint.
    void Refresh() { Repaint(); }

    // Mouse capture: windowed controls capture their window; others their parent's window.
    bool GetMouseCapture() const;
    void SetMouseCapture(bool Value);

    // Dragging. A drag starts at once (Immediate) or once the mouse has moved Threshold pixels
    // (-1: the default threshold); it ends with a drop, or without one when cancelled.
    TDragMode GetDragMode() const { return FDragMode; }
    virtual void SetDragMode(TDragMode Value) { FDragMode = Value; }
    // What a drag of this control does.
    TDragKind GetDragKind() const { return FDragKind; }
    // Sets what a drag of this control does.
    void SetDragKind(TDragKind Value) { FDragKind = Value; }
    // The cursor shown while this control is dragged over a target that accepts it.
    TCursor GetDragCursor() const { return FDragCursor; }
    // Sets that cursor.
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    // Starts dragging this control.
    void BeginDrag(bool Immediate, Integer Threshold = -1);
    // Ends the drag of this control, with a drop or without.
    void EndDrag(bool Drop);
    // Whether this control is being dragged.
    bool Dragging() const;
    // The image list shown while this control is dragged; none by default.
    virtual TDragImageList* GetDragImages() { return nullptr; }

    // Called on a click.
    TNotifyEvent OnClick;
    // Called on a double click.
    TNotifyEvent OnDblClick;
    // Called when a mouse button goes down over the control.
    TMouseEvent OnMouseDown;
    // Called when a mouse button goes up over the control.
    TMouseEvent OnMouseUp;
    // Asked before the control's context menu pops up.
    TContextPopupEvent OnContextPopup;
    // Called when the mouse moves over the control.
    TMouseMoveEvent OnMouseMove;
    // Called after the control changed its size.
    TNotifyEvent OnResize;
    // Asked whether the control accepts what is dragged over it.
    TDragOverEvent OnDragOver;
    // Called when something is dropped on the control.
    TDragDropEvent OnDragDrop;
    // Called when a drag of this control starts; may supply the drag object.
    TStartDragEvent OnStartDrag;
    // Called when a drag of this control ends, with the target or nil.
    TEndDragEvent OnEndDrag;

protected:
    // Handles each message that reaches the control (mouse messages first as its traits want them),
    // then hands it to Dispatch.
    virtual void WndProc(TMessage& Message);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Event methods; overrides call the inherited one to keep the events.
    virtual void Click();
    // Calls OnDblClick.
    virtual void DblClick();
    // Calls OnMouseDown.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    // Calls OnMouseUp.
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    // Calls OnMouseMove.
    virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
    // Calls OnResize.
    virtual void Resize();
    // Calls OnStartDrag.
    virtual void DoStartDrag(TDragObject*& DragObject);
    // Calls OnEndDrag.
    virtual void DoEndDrag(TObject* Target, Integer X, Integer Y);
    // Asks OnDragOver whether the control accepts Source.
    virtual void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept);
    // Calls OnDragDrop.
    virtual void DragDrop(TObject* Source, Integer X, Integer Y);
    // The drag pending on a left button press of a control in automatic drag mode.
    virtual void BeginAutoDrag();

    // The font and colour that the parent hands down when ParentFont / ParentColor are set.
    virtual void FontChanged();
    // Invalidates the control's area on its parent's window; the background is erased unless
    // IsOpaque.
    void InvalidateControl(bool IsVisible, bool IsOpaque);

    // Adds a passing state.
    void IncludeControlState(TControlStateItem Item) { FControlState.Include(Item); }
    // Removes a passing state.
    void ExcludeControlState(TControlStateItem Item) { FControlState.Exclude(Item); }

    friend class TWinControl;
    friend class TDragObject;
    friend class TDragControlObject;
    // Ends the drag in progress, with a drop or without.
    friend void DragDone(bool Drop);
    // Starts a drag of Control, at once or after Threshold pixels (see vcl/DragObject.h).
    friend void DragInitControl(TControl* Control, bool Immediate, Integer Threshold);
    // Moves the drag in progress to a screen point.
    friend void DragTo(TPoint Pos);

    // The parent control.
    TWinControl* FParent = nullptr;
    // The left edge.
    Integer FLeft = 0;
    // The top edge.
    Integer FTop = 0;
    // The width.
    Integer FWidth = 0;
    // The height.
    Integer FHeight = 0;
    // Whether the control is visible.
    bool FVisible = true;
    // Whether the control takes input.
    bool FEnabled = true;
    // The background colour.
    TColor FColor = clWindow;
    // Whether the control takes its parent's colour.
    bool FParentColor = true;
    // Whether the control takes its parent's font.
    bool FParentFont = true;
    // The control's text.
    String FText;
    // The traits of the control's class.
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // The passing states of the control.
    TControlState FControlState;

private:
    void HandleMouseMessage(TMessage& Message);
    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    void DoDragMsg(TMessage& Message);
    void SendCancelMode();
    void CaptureWhileHeld(int ButtonKey);

    void WMMouseMove(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMRButtonDown(TMessage& Message);
    void WMRButtonDblClk(TMessage& Message);
    void WMRButtonUp(TMessage& Message);
    void WMMButtonDown(TMessage& Message);
    void WMMButtonDblClk(TMessage& Message);
    void WMMButtonUp(TMessage& Message);
    void WMCancelMode(TMessage& Message);
    void WMContextMenu(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMParentColorChanged(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void CMParentShowHintChanged(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMDrag(TMessage& Message);

    std::unique_ptr<TFont> FFont;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr;
    Integer FHelpContext = 0;
    String FHelpKeyword;
    THelpType FHelpType = htContext;
    TDragMode FDragMode = dmManual;
    TDragKind FDragKind = dkDrag;
    TCursor FDragCursor = crDrag;
};

// The control that holds the mouse capture, or null.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
