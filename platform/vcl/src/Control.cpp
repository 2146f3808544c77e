/*
 * Gives a control its place, look, mouse events, context menu and drag and drop, whether or not it
 * has a window of its own. Messages sent with Perform go through the replaceable WindowProc to
 * WndProc, which tracks the left button and may start a drag, and then to Dispatch, which picks a
 * handler or falls back to DefaultHandler. Setters such as those of colour and visibility store
 * the new value first and then send a CM_ message to the control itself. A control without a
 * window paints, captures the mouse and finds its screen position through its parent, with
 * CaptureControl recording whom the parent's capture serves.
 */
#include <vcl/Control.h>

#include <vcl/Application.h>
#include <vcl/DragObject.h>
#include <vcl/Menus.h>
#include <vcl/WinControl.h>

#include <cstdlib>

TMouseSettings Mouse;

namespace {

// Controls without a window capture the mouse through their parent's window; this remembers
// which control the captured messages are for.
TControl* CaptureControl = nullptr;

// The double-click messages follow the button-down ones by the same distance for every button.
constexpr UINT DblClkToDown = WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;

} // namespace

// crNone gives a null handle, meaning no cursor is shown, while a value without a case here falls
// back to the arrow.
HCURSOR CursorHandle(TCursor Cursor) {
    switch (Cursor) {
    case crIBeam:
        return IDC_IBEAM;
    case crHourGlass:
        return IDC_WAIT;
    case crCross:
        return IDC_CROSS;
    case crSizeAll:
        return IDC_SIZEALL;
    case crNo:
    case crNoDrop:
        return IDC_NO;
    case crHandPoint:
        return IDC_HAND;
    case crNone:
        return nullptr;
    default:
        return IDC_ARROW;
    }
}

// The message's key flags have no bit for Alt, so that is asked of the keyboard state, where a
// negative result means the key is down. Keys with MK_SHIFT and MK_LBUTTON set gives ssShift and
// ssLeft.
TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState result;
    if (Keys & MK_SHIFT)
        result.Include(ssShift);
    if (Keys & MK_CONTROL)
        result.Include(ssCtrl);
    if (Keys & MK_LBUTTON)
        result.Include(ssLeft);
    if (Keys & MK_RBUTTON)
        result.Include(ssRight);
    if (Keys & MK_MBUTTON)
        result.Include(ssMiddle);
    if (GetKeyState(VK_MENU) < 0)
        result.Include(ssAlt);
    return result;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
    // Bit 29 of a key message's data tells that Alt was down.
    constexpr LPARAM AltMask = 0x20000000;
    TShiftState result;
    if (GetKeyState(VK_SHIFT) < 0)
        result.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        result.Include(ssCtrl);
    if (KeyData & AltMask)
        result.Include(ssAlt);
    return result;
}

// CaptureControl counts only while its parent's window still holds the capture. If another window
// has taken it, the stale entry is passed over and the answer is that window's control, or null
// when the window is no control's.
TControl* GetCaptureControl() {
    const HWND capture = GetCapture();
    if (capture == nullptr) {
        CaptureControl = nullptr;
        return nullptr;
    }
    if (CaptureControl != nullptr && CaptureControl->GetParent() != nullptr &&
        CaptureControl->GetParent()->HandleAllocated() &&
        CaptureControl->GetParent()->GetHandle() == capture)
        return CaptureControl;
    return FindControl(capture);
}

// The old capture is dropped first, so null simply releases the mouse. A control with neither a
// window nor a parent gets no capture.
void SetCaptureControl(TControl* Control) {
    ReleaseCapture();
    CaptureControl = nullptr;
    if (Control == nullptr)
        return;
    if (auto* win = dynamic_cast<TWinControl*>(Control)) {
        SetCapture(win->GetHandle());
        return;
    }
    if (Control->GetParent() != nullptr) {
        CaptureControl = Control;
        SetCapture(Control->GetParent()->GetHandle());
    }
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    // WindowProc can be replaced by a hook, and Perform calls whatever stands there; the default
    // leads to the virtual WndProc.
    WindowProc = [this](TMessage& Message) { WndProc(Message); };
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
    // A drag or a capture that names this control must not outlive it.
    DragControlDestroyed(this);
    if (CaptureControl == this)
        SetCaptureControl(nullptr);
    Application->ControlDestroyed(this);
    // The parent holds a bare pointer to this control, so the control must leave its list before
    // the memory goes.
    SetParent(nullptr);
}

void TControl::SetName(const String& NewName) {
    // The text follows the name only while the two are equal, which has to be settled before the
    // name changes. Renaming "Button1" to "OkButton" changes a text "Button1" but leaves "Save"
    // alone; during loading the text is not touched.
    const bool ownerLoading = GetOwner() != nullptr && dynamic_cast<TControl*>(GetOwner()) &&
                              GetOwner()->GetComponentState().Contains(csLoading);
    const bool changeText = FControlStyle.Contains(csSetCaption) &&
                            !GetComponentState().Contains(csLoading) && GetName() == GetText() &&
                            !ownerLoading;
    TComponent::SetName(NewName);
    if (changeText)
        SetText(NewName);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage message{Msg, WParam, LParam, 0};
    WindowProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message) {
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        if (!FControlStyle.Contains(csDoubleClicks)) {
            switch (Message.Msg) {
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
            case WM_MBUTTONDBLCLK:
                // The right button's double click 0x0206 becomes 0x0204, its button-down message.
                // As this comes before the switch below, the second press is treated as a plain
                // press from here on.
                Message.Msg -= DblClkToDown;
                break;
            }
        }
        switch (Message.Msg) {
        case WM_MOUSEMOVE:
            Application->NoteMouseControl(this);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // In automatic drag mode a left press starts a drag instead of reaching the
            // handlers; the press never becomes a click.
            if (FDragMode == dmAutomatic && FDragKind == dkDrag &&
                !GetComponentState().Contains(csDesigning)) {
                BeginAutoDrag();
                return;
            }
            FControlState.Include(csLButtonDown);
            break;
        case WM_LBUTTONUP:
            FControlState.Exclude(csLButtonDown);
            break;
        }
    }
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        WMMouseMove(Message);
        return;
    case WM_LBUTTONDOWN:
        WMLButtonDown(Message);
        return;
    case WM_LBUTTONDBLCLK:
        WMLButtonDblClk(Message);
        return;
    case WM_LBUTTONUP:
        WMLButtonUp(Message);
        return;
    case WM_RBUTTONDOWN:
        WMRButtonDown(Message);
        return;
    case WM_RBUTTONDBLCLK:
        WMRButtonDblClk(Message);
        return;
    case WM_RBUTTONUP:
        WMRButtonUp(Message);
        return;
    case WM_MBUTTONDOWN:
        WMMButtonDown(Message);
        return;
    case WM_MBUTTONDBLCLK:
        WMMButtonDblClk(Message);
        return;
    case WM_MBUTTONUP:
        WMMButtonUp(Message);
        return;
    case WM_CANCELMODE:
        WMCancelMode(Message);
        return;
    case WM_CONTEXTMENU:
        WMContextMenu(Message);
        return;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(Message);
        return;
    case CM_COLORCHANGED:
        CMColorChanged(Message);
        return;
    case CM_FONTCHANGED:
        CMFontChanged(Message);
        return;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(Message);
        return;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(Message);
        return;
    case CM_PARENTSHOWHINTCHANGED:
        CMParentShowHintChanged(Message);
        return;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(Message);
        return;
    case CM_DRAG:
        CMDrag(Message);
        return;
    default:
        DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    // A control without a window answers the text messages from its own text.
    switch (Message.Msg) {
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(FText.size());
        break;
    case WM_SETTEXT:
        FText =
            Message.LParam != 0 ? String(reinterpret_cast<const char*>(Message.LParam)) : String();
        Message.Result = 1;
        break;
    default:
        break;
    }
}

// Place.

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent)
        return;
    if (AParent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    // The control leaves the old parent before it joins the new one, so it is never in two child
    // lists. The parents do the work, and FParent is not set here.
    if (FParent != nullptr)
        FParent->RemoveControl(this);
    if (AParent != nullptr)
        AParent->InsertControl(this);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    // The old place is marked for repainting before the fields change, with its background erased
    // because the control no longer covers it; Invalidate below marks the new place.
    InvalidateControl(FVisible, false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    Invalidate();
    Resize();
}

TRect TControl::GetClientRect() {
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(Integer Value) {
    // Adds whatever the frame takes: at width 100 with a client width of 96, asking for 200 sets
    // 204.
    SetWidth(FWidth - GetClientWidth() + Value);
}

void TControl::SetClientHeight(Integer Value) {
    SetHeight(FHeight - GetClientHeight() + Value);
}

// Walks up the parents until one knows its own origin. With the parent's client area at (100, 50)
// and the control at Left 8, Top 12, the result is (108, 62).
TPoint TControl::GetClientOrigin() {
    if (FParent == nullptr)
        throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
    const TPoint origin = FParent->GetClientOrigin();
    return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint Point) {
    const TPoint origin = GetClientOrigin();
    return {Point.X + origin.X, Point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint Point) {
    const TPoint origin = GetClientOrigin();
    return {Point.X - origin.X, Point.Y - origin.Y};
}

// Look and state.

void TControl::SetVisible(bool Value) {
    if (FVisible == Value)
        return;
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
    if (FColor == Value)
        return;
    FColor = Value;
    // A colour set directly ends the following of the parent; CMParentColorChanged sets the flag
    // again when the colour came from there.
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value)
        return;
    FParentColor = Value;
    // While csReading is set the parent's colour is not fetched, so only the flag changes. The
    // zero WParam makes the handler ask FParent.
    if (FParent != nullptr && !GetComponentState().Contains(csReading))
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value)
        return;
    FParentFont = Value;
    if (FParent != nullptr && !GetComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::FontChanged() {
    // A change made inside the font object also lands here, through FFont->OnChange, and counts as
    // the control's own font.
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

String TControl::GetText() {
    // Once a window exists its text is the valid one, since the user may have edited it, and FText
    // may be behind. The buffer has one extra byte for the terminating null: "Save" needs 5, and
    // the resize cuts it back to 4.
    if (auto* win = dynamic_cast<TWinControl*>(this); win != nullptr && win->HandleAllocated()) {
        const int length = GetWindowTextLength(win->GetHandle());
        String text(static_cast<std::size_t>(length) + 1, '\0');
        const int copied = GetWindowText(win->GetHandle(), text.data(), length + 1);
        text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
        return text;
    }
    return FText;
}

void TControl::SetText(const String& Value) {
    if (GetText() == Value)
        return;
    // FText is stored in either case; the window, if there is one, gets its own copy because
    // GetText reads from there.
    FText = Value;
    if (auto* win = dynamic_cast<TWinControl*>(this); win != nullptr && win->HandleAllocated())
        SetWindowText(win->GetHandle(), Value.c_str());
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
    if (FShowHint == Value)
        return;
    FShowHint = Value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
    if (FParentShowHint == Value)
        return;
    FParentShowHint = Value;
    if (FParent != nullptr && !GetComponentState().Contains(csReading))
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value)
        return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

// Painting. A control without a window paints on its parent's window.

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    if (FParent == nullptr || !FParent->HandleAllocated() || !IsVisible)
        return;
    const TRect r = GetBoundsRect();
    // The bounds are already in the parent's client coordinates. An opaque control paints its
    // whole area, so the parent's background is not erased under it, which avoids flicker.
    InvalidateRect(FParent->GetHandle(), &r, IsOpaque ? FALSE : TRUE);
}

void TControl::Invalidate() {
    InvalidateControl(FVisible, FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
    if (FParent != nullptr)
        FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

bool TControl::GetMouseCapture() const {
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
    // Giving up a capture held by another control does nothing, so a release handler cannot take
    // the mouse away from someone else.
    if (GetMouseCapture() == Value)
        return;
    SetCaptureControl(Value ? this : nullptr);
}

// Events.

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::Resize() {
    if (OnResize)
        OnResize(this);
}

// Mouse handlers.

void TControl::SendCancelMode() {
    // Another control that tracks the mouse (a capture, a pressed button) lets go first.
    TControl* capture = GetCaptureControl();
    if (capture != nullptr && capture != this)
        capture->Perform(WM_CANCELMODE, 0, 0);
}

// A native control may finish the whole click inside the default handling (it takes the moves
// and the release from the input queue itself); a capture taken after that would outlive the
// click and keep every other window from the mouse. So the capture is taken only while the
// button is still held.
void TControl::CaptureWhileHeld(int ButtonKey) {
    if (FControlStyle.Contains(csCaptureMouse) && GetKeyState(ButtonKey) < 0)
        SetMouseCapture(true);
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
    if (FControlStyle.Contains(csNoStdEvents))
        return;
    const TPoint p = MessagePos(Message);
    MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
    if (FControlStyle.Contains(csNoStdEvents))
        return;
    const TPoint p = MessagePos(Message);
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::WMMouseMove(TMessage& Message) {
    // The default handling comes first here and in the button handlers, so an event handler sees
    // the control as the press or move left it.
    DefaultHandler(Message);
    if (FControlStyle.Contains(csNoStdEvents))
        return;
    const TPoint p = MessagePos(Message);
    MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::WMLButtonDown(TMessage& Message) {
    SendCancelMode();
    DefaultHandler(Message);
    CaptureWhileHeld(VK_LBUTTON);
    // Remembers that the press began here; WMLButtonUp makes a click only when it is still set.
    if (FControlStyle.Contains(csClickEvents))
        FControlState.Include(csClicked);
    DoMouseDown(Message, mbLeft, {});
}

// Does not set csClicked, so the release that follows gives no second Click: a double click yields
// OnClick once, for the first press, and OnDblClick once.
void TControl::WMLButtonDblClk(TMessage& Message) {
    SendCancelMode();
    DefaultHandler(Message);
    CaptureWhileHeld(VK_LBUTTON);
    if (FControlStyle.Contains(csClickEvents))
        DblClick();
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message) {
    DefaultHandler(Message);
    // The mouse is let go before Click, so a handler that opens a window or menu does not run with
    // the capture held.
    if (FControlStyle.Contains(csCaptureMouse))
        SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        // Cleared before Click, because a handler that runs a message loop could otherwise see
        // another release turn into a second click.
        FControlState.Exclude(csClicked);
        // A release outside the client area is no click, though OnMouseUp still comes. In a client
        // area 80 wide, x from 0 to 79 counts as inside.
        if (PtInRect(GetClientRect(), MessagePos(Message)))
            Click();
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) {
    // The right and middle buttons follow the left one's order but never set csClicked, so they
    // raise no click.
    SendCancelMode();
    DefaultHandler(Message);
    CaptureWhileHeld(VK_RBUTTON);
    DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonDblClk(TMessage& Message) {
    SendCancelMode();
    DefaultHandler(Message);
    CaptureWhileHeld(VK_RBUTTON);
    DoMouseDown(Message, mbRight, {ssDouble});
}

void TControl::WMRButtonUp(TMessage& Message) {
    DefaultHandler(Message);
    if (FControlStyle.Contains(csCaptureMouse))
        SetMouseCapture(false);
    DoMouseUp(Message, mbRight);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu = Value;
    // Asks to be told when the menu is destroyed, so that Notification below can clear FPopupMenu.
    if (Value != nullptr)
        Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
    // The base call must stay: it removes the link and passes the news to owned components.
    TComponent::Notification(AComponent, Operation);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
    if (OnContextPopup)
        OnContextPopup(this, MousePos, Handled);
}

// The context menu: OnContextPopup first, then the PopupMenu property's menu where it pops up
// by itself; otherwise the request goes on to the parent.
void TControl::WMContextMenu(TMessage& Message) {
    const TPoint screen{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    // A request from the keyboard carries (-1, -1) in place of a mouse position. OnContextPopup
    // gets that pair unchanged, and the menu opens at the client area's top left corner.
    const bool fromKeyboard = screen.X == -1 && screen.Y == -1;
    const TPoint client = fromKeyboard ? screen : ScreenToClient(screen);
    bool handled = false;
    DoContextPopup(client, handled);
    if (handled) {
        Message.Result = 1;
        return;
    }
    TPopupMenu* menu = FPopupMenu;
    if (menu == nullptr || !menu->GetAutoPopup()) {
        DefaultHandler(Message);
        return;
    }
    SendCancelMode();
    menu->SetPopupComponent(this);
    const TPoint at = fromKeyboard ? ClientToScreen(TPoint{0, 0}) : screen;
    menu->Popup(at.X, at.Y);
    Message.Result = 1;
}

void TControl::WMMButtonDown(TMessage& Message) {
    SendCancelMode();
    DefaultHandler(Message);
    CaptureWhileHeld(VK_MBUTTON);
    DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonDblClk(TMessage& Message) {
    SendCancelMode();
    DefaultHandler(Message);
    CaptureWhileHeld(VK_MBUTTON);
    DoMouseDown(Message, mbMiddle, {ssDouble});
}

void TControl::WMMButtonUp(TMessage& Message) {
    DefaultHandler(Message);
    if (FControlStyle.Contains(csCaptureMouse))
        SetMouseCapture(false);
    DoMouseUp(Message, mbMiddle);
}

void TControl::WMCancelMode(TMessage& Message) {
    DefaultHandler(Message);
    if (GetMouseCapture()) {
        SetMouseCapture(false);
        // A cancelled press must not turn into a click at the next button release.
        FControlState.Exclude(csClicked);
        FControlState.Exclude(csLButtonDown);
    }
}

// Property change messages.

void TControl::CMEnabledChanged(TMessage&) {
    Invalidate();
}

void TControl::CMColorChanged(TMessage&) {
    Invalidate();
}

void TControl::CMFontChanged(TMessage&) {
    Invalidate();
}

void TControl::CMParentColorChanged(TMessage& Message) {
    if (!FParentColor)
        return;
    // A nonzero WParam means the sender put the colour in LParam; otherwise it is read from the
    // parent.
    if (Message.WParam != 0)
        SetColor(static_cast<TColor>(Message.LParam));
    else if (FParent != nullptr)
        SetColor(FParent->GetColor());
    // SetColor clears the flag when the colour changes, so without this line the control would
    // follow its parent once and then stop.
    FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& Message) {
    if (!FParentFont)
        return;
    if (Message.WParam != 0)
        SetFont(reinterpret_cast<TFont*>(Message.LParam));
    else if (FParent != nullptr)
        SetFont(FParent->GetFont());
    // As with the colour, a font change runs FontChanged, which clears this flag.
    FParentFont = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!FParentShowHint || FParent == nullptr)
        return;
    SetShowHint(FParent->GetShowHint());
    FParentShowHint = true;
}

void TControl::CMVisibleChanged(TMessage&) {
    // Passes true rather than FVisible: when the control is being hidden FVisible is already
    // false, and its old place would not be repainted.
    InvalidateControl(true, false);
}

// Dragging.

void TControl::BeginAutoDrag() {
    // WndProc calls this before csLButtonDown is set for the press, so BeginDrag has no release to
    // send for it.
    BeginDrag(Mouse.DragImmediate, Mouse.DragThreshold);
}

void TControl::BeginDrag(bool Immediate, Integer Threshold) {
    if (GetDragControl() != nullptr)
        return;
    // The press that starts the drag is over for the control: its handlers see the release
    // now, because the drag's capture takes the real one.
    if (FControlState.Contains(csLButtonDown)) {
        POINT p{};
        GetCursorPos(&p);
        p = ScreenToClient(p);
        Perform(WM_LBUTTONUP, 0, PointToLParam(p));
    }
    if (Threshold < 0)
        Threshold = Mouse.DragThreshold;
    DragInitControl(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop) {
    if (Dragging())
        DragDone(Drop);
}

bool TControl::Dragging() const {
    return GetDragControl() == this;
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (OnStartDrag)
        OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y);
}

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    // Without a handler the control refuses the drop. With one, Accept starts as true, so a
    // handler that leaves it alone accepts.
    Accept = static_cast<bool>(OnDragOver);
    if (Accept)
        OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

// dmFindTarget answers with the control under the point, preferring a window-less child; the
// enter, leave, move and drop messages are forwarded to rec->Target, which may be such a child
// with no window to get them itself.
void TControl::CMDrag(TMessage& Message) {
    auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
    switch (static_cast<TDragMessage>(Message.WParam)) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove:
    case dmDragDrop:
        if (rec->Target != nullptr)
            rec->Target->DoDragMsg(Message);
        break;
    case dmFindTarget: {
        TControl* target = this;
        if (auto* win = dynamic_cast<TWinControl*>(this)) {
            if (TControl* child = win->ControlAtPos(ScreenToClient(rec->Pos), false))
                target = child;
        }
        Message.Result = reinterpret_cast<LRESULT>(target);
        break;
    }
    default:
        break;
    }
}

void TControl::DoDragMsg(TMessage& Message) {
    auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
    // The events name the dragged control as the source when the drag is a control's.
    TObject* source = rec->Source;
    if (auto* controlObject = dynamic_cast<TDragControlObject*>(rec->Source))
        source = controlObject->GetControl();
    const TPoint p = ScreenToClient(rec->Pos);
    switch (static_cast<TDragMessage>(Message.WParam)) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
        bool accepts = true;
        // The message number is cast straight to TDragState, so enter, leave and move must keep
        // the same numbers in both enumerations.
        DragOver(source, p.X, p.Y, static_cast<TDragState>(Message.WParam), accepts);
        Message.Result = accepts ? 1 : 0;
        break;
    }
    case dmDragDrop:
        DragDrop(source, p.X, p.Y);
        break;
    default:
        break;
    }
}
