/*
 * Joins controls to native windows: it creates and destroys the windows, routes their messages,
 * and keeps children, bounds, focus and tab order in step with them. A message enters at
 * ControlWndProc, which finds the control in a shared map, and goes through MainWndProc and the
 * replaceable WindowProc towards WndProc and Dispatch; DefaultHandler passes messages on to the
 * class's own procedure. Windows are made late, the parent's before the child's, either on demand
 * through GetHandle or when UpdateShowing finds that a control should be visible. A control can
 * outlive its window, so its fields keep what the next window needs.
 */
#include <vcl/WinControl.h>

#include <vcl/Application.h>
#include <vcl/ControlCanvas.h>
#include <vcl/DragObject.h>
#include <vcl/Form.h>

#include <base/Consts.h>

#include <win/WindowObjects.h>

#include <algorithm>

namespace {

// Which control each window belongs to. A window is bound to its control by the first message
// it receives while the control creates it, and unbound when it is destroyed.
TWindowObjects<TWinControl*>& WindowControls() {
    static TWindowObjects<TWinControl*> controls;
    return controls;
}

// The control whose window is being created; its window's first message binds the two.
TWinControl* CreationControl = nullptr;

constexpr UINT WM_KEYFIRST = WM_KEYDOWN;
constexpr UINT WM_KEYLAST = 0x0108;

// Drops the binding only while it still points at this control, so a second call, or a call after
// the window was bound to another control, changes nothing.
void Unbind(HWND hwnd, const TWinControl* control) {
    auto& controls = WindowControls();
    if (hwnd != nullptr && controls.Find(hwnd) == control)
        controls.Erase(hwnd);
}

} // namespace

// The window procedure of every control's window class.
LRESULT ControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& controls = WindowControls();
    TWinControl* control = controls.Find(hwnd);
    if (control == nullptr) {
        if (CreationControl == nullptr)
            return DefWindowProc(hwnd, msg, wParam, lParam);
        control = CreationControl;
        // Cleared at the first message, so that other windows made while this one is still being
        // created are not bound to the same control.
        CreationControl = nullptr;
        control->FHandle = hwnd;
        controls.Bind(hwnd, control);
    }
    TMessage message{msg, wParam, lParam, 0};
    control->MainWndProc(message);
    // Works from hwnd, because WMNCDestroy sets the control's own FHandle to null.
    if (msg == WM_NCDESTROY)
        controls.Erase(hwnd);
    return message.Result;
}

TWinControl* FindControl(HWND hwnd) {
    if (hwnd == nullptr)
        return nullptr;
    return WindowControls().Find(hwnd);
}

// Sends a notification that reached a parent back to the control it came from, with the number
// raised by CN_BASE so that it is not taken for a message to the control's own window. False means
// that the handle belongs to no control, and Message is then untouched.
bool DoControlMsg(HWND ControlHandle, TMessage& Message) {
    TWinControl* control = FindControl(ControlHandle);
    if (control == nullptr)
        return false;
    Message.Result = control->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return true;
}

// Climbs to the outermost parent and returns it only if that is a form, so a form placed inside
// another parent yields the outer one.
TCustomForm* GetParentForm(TControl* Control) {
    while (Control != nullptr && Control->GetParent() != nullptr)
        Control = Control->GetParent();
    return dynamic_cast<TCustomForm*>(Control);
}

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
    FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
    Destroying();
    // Messages that the window's destruction brings must not reach a replaced WindowProc that
    // belongs to a part of the object that is already gone.
    WindowProc = [this](TMessage& Message) { TWinControl::WndProc(Message); };
    if (FParent != nullptr)
        RemoveFocus(true);
    // The system destroys child windows together with this one, and WMNCDestroy clears the
    // children's handles, so the loop below deletes controls whose windows are already gone. The
    // text is not saved as in DestroyWnd, since no further window follows.
    if (FHandle != nullptr)
        DestroyWindowHandle();
    // Child controls go with their parent, the last one first; each leaves its owner itself.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        FControls.pop_back();
        if (auto* win = dynamic_cast<TWinControl*>(child))
            std::erase(FTabList, win);
        child->FParent = nullptr;
        delete child;
    }
    // Leaving the parent here, while this is still a windowed control, takes it out of the
    // parent's tab order too.
    SetParent(nullptr);
}

// The window.

HWND TWinControl::GetHandle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle != nullptr)
        return;
    if (FParent != nullptr)
        FParent->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateHandle() {
    if (FHandle != nullptr)
        return;
    CreateWnd();
    // The window goes just below the window of the next sibling in the parent's list that has
    // one, or on top when there is none, so that later controls lie above earlier ones.
    if (FParent != nullptr) {
        HWND insertAfter = HWND_TOP;
        const auto& siblings = FParent->FControls;
        auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end())
            ++it;
        // With siblings A, B and C, where only A and C have windows, creating B finds C and puts B
        // just below it, which is still above A.
        for (; it != siblings.end(); ++it) {
            if (auto* w = dynamic_cast<TWinControl*>(*it); w != nullptr && w->FHandle != nullptr) {
                insertAfter = w->FHandle;
                break;
            }
        }
        SetWindowPos(FHandle, insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Describes the window from the control's fields, so a recreated window comes back with the same
// text, bounds and styles. The whole structure is reset here, so CreateSubClass has to come
// afterwards.
void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams{};
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls))
        Params.Style |= WS_CLIPCHILDREN;
    if (!GetComponentState().Contains(csDesigning) && !GetEnabled())
        Params.Style |= WS_DISABLED;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent != nullptr ? FParent->GetHandle() : FParentWindow;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.lpfnWndProc = &DefWindowProc;
    Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Params.WindowClass.hbrBackground = nullptr;
    Params.WindowClass.hInstance = nullptr;
    Params.WinClassName = ClassName();
}

// Takes over the settings of an existing window class, its procedure above all, so that CreateWnd
// can register them under the control's own class name. A null name leaves Params as they are.
void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
    if (ControlClassName == nullptr)
        return;
    const HINSTANCE saveInstance = Params.WindowClass.hInstance;
    if (!GetClassInfo(saveInstance, ControlClassName, &Params.WindowClass) &&
        !GetClassInfo(nullptr, ControlClassName, &Params.WindowClass))
        // Going on would make a plain window where a control of the system class is expected.
        throw EInvalidOperation(String("Window class \"") + ControlClassName +
                                "\" is not registered");
    // GetClassInfo fills in the whole structure, so the instance that CreateWnd registers the
    // class under has to be put back.
    Params.WindowClass.hInstance = saveInstance;
    Params.WindowClass.style |= CS_VREDRAW | CS_HREDRAW;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // A child window cannot exist without a parent. While the owner is still being read, the
    // owner's window stands in for the missing one; otherwise creation stops with an exception
    // that names the control.
    if (params.WndParent == nullptr && (params.Style & WS_CHILD) != 0) {
        auto* owner = dynamic_cast<TWinControl*>(GetOwner());
        if (owner != nullptr && owner->GetComponentState().Contains(csReading))
            params.WndParent = owner->GetHandle();
        else
            throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
    }
    // Must be taken before ControlWndProc replaces it below, or DefaultHandler would call
    // ControlWndProc again and never end.
    FDefWndProc = params.WindowClass.lpfnWndProc;
    WNDCLASS registered;
    const bool isRegistered =
        GetClassInfo(params.WindowClass.hInstance, params.WinClassName.c_str(), &registered);
    // A class of this name with another procedure would not lead messages to the control, so it is
    // replaced. One that already has ControlWndProc is reused as it stands.
    if (!isRegistered || registered.lpfnWndProc != &ControlWndProc) {
        if (isRegistered)
            UnregisterClass(params.WinClassName.c_str(), params.WindowClass.hInstance);
        params.WindowClass.lpfnWndProc = &ControlWndProc;
        params.WindowClass.lpszClassName = params.WinClassName.c_str();
        if (RegisterClass(&params.WindowClass) == 0)
            throw EOSError("Cannot register the window class \"" + params.WinClassName + "\"");
    }
    CreationControl = this;
    try {
        CreateWindowHandle(params);
    } catch (...) {
        // Left set, it would tie the next unbound window that reaches ControlWndProc to this
        // control.
        CreationControl = nullptr;
        throw;
    }
    CreationControl = nullptr;
    if (FHandle == nullptr)
        throw EOSError("Cannot create the window of control '" + GetName() + "'");
    // Child windows send their ID along with command notifications; the handle serves as an ID
    // that no sibling shares. An ID that is already set is kept.
    if ((GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) != 0 &&
        GetWindowLongPtr(FHandle, GWLP_ID) == 0)
        SetWindowLongPtr(FHandle, GWLP_ID, reinterpret_cast<LONG_PTR>(FHandle));
    UpdateBounds();
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()->GetHandle()), 1);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    HWND created =
        CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(),
                       Params.Style, Params.X, Params.Y, Params.Width, Params.Height,
                       Params.WndParent, nullptr, Params.WindowClass.hInstance, Params.Param);
    if (created == nullptr && FHandle != nullptr) {
        // The window refused its creation after its first message had bound it.
        Unbind(FHandle, this);
    }
    FHandle = created;
}

// Child controls go first, so that each DestroyWnd can still read its text from a live window;
// destroying this window first would take theirs along before the text was saved.
void TWinControl::DestroyHandle() {
    if (FHandle == nullptr)
        return;
    for (TControl* c : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(c))
            win->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    // The window held the text while it existed; the control keeps it for the next window.
    FText = GetText();
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    // Kept in a local because WMNCDestroy sets FHandle to null during DestroyWindow. The cleanup
    // after the call then runs a second time without effect, since Unbind finds nothing left to
    // erase.
    const HWND handle = FHandle;
    if (handle == nullptr)
        return;
    FreeDeviceContexts(this);
    FControlState.Include(csDestroyingHandle);
    try {
        DestroyWindow(handle);
    } catch (...) {
        FControlState.Exclude(csDestroyingHandle);
        throw;
    }
    FControlState.Exclude(csDestroyingHandle);
    Unbind(handle, this);
    FHandle = nullptr;
    FShowing = false;
}

void TWinControl::RecreateWnd() {
    if (FHandle != nullptr)
        Perform(CM_RECREATEWND, 0, 0);
}

// The focus is read before the window goes, since a new window does not inherit it.
// UpdateControlState makes the new window only if the control should be showing; otherwise FHandle
// stays null and the focus is not restored.
void TWinControl::CMRecreateWnd(TMessage&) {
    const bool wasFocused = Focused();
    DestroyHandle();
    UpdateControlState();
    if (wasFocused && FHandle != nullptr)
        ::SetFocus(FHandle);
}

void TWinControl::SetParentWindow(HWND Value) {
    if (FParent != nullptr || FParentWindow == Value)
        return;
    // Only a move from one outside parent window to another keeps the window. If either is null
    // the window is destroyed, and UpdateControlState makes a new one when the control can show.
    if (FHandle != nullptr && FParentWindow != nullptr && Value != nullptr) {
        FParentWindow = Value;
        ::SetParent(FHandle, Value);
    } else {
        DestroyHandle();
        FParentWindow = Value;
    }
    UpdateControlState();
}

// Showing.

void TWinControl::UpdateControlState() {
    // One ancestor that is not showing ends the search: nothing inside it can be seen, and its own
    // UpdateShowing visits its windowed children once it is shown. The outermost control must be a
    // form or have an outside parent window, or there is nowhere to show.
    TWinControl* control = this;
    while (control->FParent != nullptr) {
        control = control->FParent;
        if (!control->FShowing)
            return;
    }
    if (dynamic_cast<TCustomForm*>(control) != nullptr || control->FParentWindow != nullptr)
        UpdateShowing();
}

// Brings windows in line with visibility, from this control downwards. A control that should be
// hidden keeps the window it has but gets none made for it, and its children are not visited.
void TWinControl::UpdateShowing() {
    const bool designing =
        GetComponentState().Contains(csDesigning) && !FControlStyle.Contains(csNoDesignVisible);
    const bool show = (FVisible || designing) && !FControlState.Contains(csReadingState);
    if (show) {
        if (FHandle == nullptr)
            CreateHandle();
        // A child may be removed while its siblings are being shown, so the list is copied.
        const std::vector<TControl*> children = FControls;
        for (TControl* c : children)
            if (auto* win = dynamic_cast<TWinControl*>(c))
                win->UpdateShowing();
    }
    if (FHandle != nullptr && FShowing != show) {
        // Set before the message, as CMShowingChanged reads it to choose between showing and
        // hiding; an exception puts the old value back, so a later call tries again.
        FShowing = show;
        try {
            Perform(CM_SHOWINGCHANGED, 0, 0);
        } catch (...) {
            FShowing = !show;
            throw;
        }
    }
}

void TWinControl::CMShowingChanged(TMessage&) {
    ShowWindow(FHandle, FShowing ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::CMVisibleChanged(TMessage&) {
    if (!FVisible && FParent != nullptr)
        RemoveFocus(false);
    UpdateControlState();
}

// Children.

TControl* TWinControl::GetControl(Integer Index) const {
    if (Index < 0 || Index >= GetControlCount())
        ListError(SListIndexError, Index);
    return FControls[static_cast<std::size_t>(Index)];
}

// New controls go to the end of the list, which is the top of the stacking order, and windowed
// ones also to the end of the tab order. The inherited properties and the showing are left out
// while the control is being read.
void TWinControl::InsertControl(TControl* AControl) {
    if (AControl == nullptr || AControl->FParent == this)
        return;
    FControls.push_back(AControl);
    AControl->FParent = this;
    auto* win = dynamic_cast<TWinControl*>(AControl);
    if (win != nullptr)
        FTabList.push_back(win);
    if (!AControl->GetComponentState().Contains(csReading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        if (win != nullptr) {
            win->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
            win->UpdateControlState();
        } else if (HandleAllocated()) {
            AControl->Invalidate();
        }
    }
    // Sent with 1 after an insertion and with 0 before a removal, so in both cases the control is
    // in FControls when the message goes out.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    if (AControl == nullptr || AControl->FParent != this)
        return;
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
        // Done while FParent is still set, since RemoveFocus hands the focus to the parent's
        // window. DestroyHandle keeps the text in the control for a window under a later parent.
        win->RemoveFocus(true);
        win->DestroyHandle();
        std::erase(FTabList, win);
    } else if (HandleAllocated()) {
        AControl->InvalidateControl(AControl->GetVisible(), false);
    }
    std::erase(FControls, AControl);
    AControl->FParent = nullptr;
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    while (Control != nullptr && Control != this)
        Control = Control->GetParent();
    return Control != nullptr;
}

// Hands the same message to the children in turn until one leaves a nonzero result. Walking a copy
// keeps the loop's iterators valid when a handler changes FControls.
void TWinControl::Broadcast(TMessage& Message) {
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
        c->WindowProc(Message);
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    TMessage message{Msg, 0, 0, 0};
    Broadcast(message);
}

// Searches from the end of the list, as later controls lie on top, and passes over windowed
// children, which get their own mouse messages from the system. Pos is in this control's client
// coordinates.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (dynamic_cast<TWinControl*>(c) != nullptr)
            continue;
        const bool enabled = c->GetEnabled() || AllowDisabled;
        if (c->GetVisible() && enabled && PtInRect(c->GetBoundsRect(), Pos))
            return c;
    }
    return nullptr;
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
    TControl* control = nullptr;
    // While this window has the capture, the message belongs to the window-less child that holds
    // it, even when the pointer is outside that child. If no such child holds it, the message
    // stays with this control.
    if (FHandle != nullptr && GetCapture() == FHandle) {
        TControl* capture = GetCaptureControl();
        if (capture != nullptr && capture != this && capture->GetParent() == this)
            control = capture;
    } else {
        control = ControlAtPos(MessagePos(Message), false);
    }
    if (control == nullptr)
        return false;
    // The child expects coordinates relative to itself: a point at (50, 40) reaches a child with
    // Left 30 and Top 10 as (20, 30).
    const TPoint p = MessagePos(Message);
    Message.Result =
        control->Perform(Message.Msg, Message.WParam,
                         PointToLParam({p.X - control->GetLeft(), p.Y - control->GetTop()}));
    return true;
}

// Geometry and painting.

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    // Stored first, so a control without a window has its bounds too; with a window, the move and
    // size messages call UpdateBounds, which replaces them with what the window really got.
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FHandle != nullptr)
        MoveWindow(FHandle, ALeft, ATop, AWidth, AHeight, TRUE);
}

void TWinControl::UpdateBounds() {
    RECT r{};
    GetWindowRect(FHandle, &r);
    POINT topLeft = r.TopLeft();
    // A child's position is in its parent's client coordinates; a top-level window's is on
    // the screen.
    const HWND parent = ::GetParent(FHandle);
    // For a popup window GetParent can return its owner, so WS_CHILD decides. For a child at
    // screen position (130, 90) in a parent whose client area starts at (100, 50), Left becomes 30
    // and Top 40.
    if (parent != nullptr && (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) != 0)
        ::ScreenToClient(parent, &topLeft);
    FLeft = topLeft.X;
    FTop = topLeft.Y;
    FWidth = r.Width();
    FHeight = r.Height();
}

TRect TWinControl::GetClientRect() {
    RECT r{};
    ::GetClientRect(GetHandle(), &r);
    return r;
}

TPoint TWinControl::GetClientOrigin() {
    POINT p{0, 0};
    ::ClientToScreen(GetHandle(), &p);
    return p;
}

void TWinControl::Invalidate() {
    if (FHandle != nullptr)
        InvalidateRect(FHandle, nullptr, FControlStyle.Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
    if (FHandle != nullptr)
        UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

// A window-less child under the point is asked for its context menu first; the window's own
// handling follows when the child has none.
void TWinControl::WMContextMenu(TMessage& Message) {
    const TPoint screen{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    // The keyboard sends -1, -1 in place of a position, so there is no point at which to look for
    // a child and the control itself answers.
    const bool fromKeyboard = screen.X == -1 && screen.Y == -1;
    if (!fromKeyboard) {
        if (TControl* child = ControlAtPos(ScreenToClient(screen), false))
            if (child->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam) != 0) {
                Message.Result = 1;
                return;
            }
    }
    TControl::WMContextMenu(Message);
}

// A windowed control's background is its Color, through its brush.
void TWinControl::WMEraseBkgnd(TMessage& Message) {
    RECT client{};
    ::GetClientRect(FHandle, &client);
    FillRect(reinterpret_cast<HDC>(Message.WParam), &client, FBrush->GetHandle());
    Message.Result = 1;
}

void TWinControl::WMSize(TMessage& Message) {
    UpdateBounds();
    TControl::Dispatch(Message);
    if (!GetComponentState().Contains(csLoading))
        Resize();
}

void TWinControl::WMMove(TMessage& Message) {
    UpdateBounds();
    TControl::Dispatch(Message);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
    // Runs before the handle is cleared, because DefaultHandler passes a message to the window's
    // procedure only while FHandle is set.
    TControl::Dispatch(Message);
    Unbind(FHandle, this);
    FHandle = nullptr;
    FShowing = false;
}

// Messages.

void TWinControl::MainWndProc(TMessage& Message) {
    // Device contexts that canvases take while handling a message are given back once the
    // outermost message is handled, so that no canvas keeps one between messages.
    static int depth = 0;
    struct Nesting {
        Nesting() { ++depth; }
        ~Nesting() {
            if (--depth == 0)
                FreeDeviceContexts();
        }
    } nesting;
    // Exceptions stop here, since they must not unwind through the system code that called the
    // window procedure.
    try {
        WindowProc(Message);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TWinControl::WndProc(TMessage& Message) {
    const UINT msg = Message.Msg;
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
        if (IsControlMouseMsg(Message)) {
            // The window-less child took it; the window itself only gets the system's handling.
            if (Message.Result == 0 && FHandle != nullptr)
                DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
    } else if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
        // While this control is dragged the keyboard belongs to the drag: Escape cancels it.
        if (Dragging()) {
            if (msg == WM_KEYDOWN && Message.WParam == VK_ESCAPE)
                CancelDrag();
            return;
        }
    } else if (msg == WM_MOUSELEAVE) {
        Application->NoteMouseControl(nullptr);
    } else if (msg == WM_CANCELMODE) {
        TControl* capture = GetCaptureControl();
        if (FHandle != nullptr && GetCapture() == FHandle && capture != nullptr &&
            capture != this && capture->GetParent() == this)
            capture->Perform(WM_CANCELMODE, 0, 0);
    }
    TControl::WndProc(Message);
}

// Handlers called from here reach the inherited handling by naming TControl::Dispatch; an
// unqualified call would bring them back to this switch without end.
void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NOTIFY:
        WMNotify(Message);
        return;
    case WM_COMMAND:
        WMCommand(Message);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        WMKeyDown(Message);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        WMKeyUp(Message);
        return;
    case WM_CHAR:
        WMChar(Message);
        return;
    case WM_SETFOCUS:
        WMSetFocus(Message);
        return;
    case WM_KILLFOCUS:
        WMKillFocus(Message);
        return;
    case WM_SIZE:
        WMSize(Message);
        return;
    case WM_ERASEBKGND:
        WMEraseBkgnd(Message);
        return;
    case WM_CONTEXTMENU:
        WMContextMenu(Message);
        return;
    case WM_MOVE:
        WMMove(Message);
        return;
    case WM_NCDESTROY:
        WMNCDestroy(Message);
        return;
    case CM_SHOWINGCHANGED:
        CMShowingChanged(Message);
        return;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(Message);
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
    case CM_CTL3DCHANGED:
        CMCtl3DChanged(Message);
        return;
    case CM_PARENTCTL3DCHANGED:
        CMParentCtl3DChanged(Message);
        return;
    case CM_RECREATEWND:
        CMRecreateWnd(Message);
        return;
    case CM_SHOWHINTCHANGED:
        CMShowHintChanged(Message);
        return;
    case WM_SYSCOLORCHANGE:
        WMSysColorChange(Message);
        return;
    case CM_SYSCOLORCHANGE:
        CMSysColorChange(Message);
        return;
    default:
        TControl::Dispatch(Message);
    }
}

void TWinControl::DefaultHandler(TMessage& Message) {
    if (FHandle != nullptr) {
        // FDefWndProc is the procedure that the window class had before ControlWndProc took its
        // place, so a control built on a system class keeps that class's behaviour.
        Message.Result =
            CallWindowProc(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TControl::DefaultHandler(Message);
}

void TWinControl::WMNotify(TMessage& Message) {
    const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
    if (header == nullptr || !DoControlMsg(header->hwndFrom, Message))
        TControl::Dispatch(Message);
}

void TWinControl::WMCommand(TMessage& Message) {
    // LParam is null for menu commands, so DoControlMsg finds no control and the command gets the
    // inherited handling.
    if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message))
        TControl::Dispatch(Message);
}

// Property changes.

void TWinControl::CMEnabledChanged(TMessage&) {
    if (!GetEnabled() && FParent != nullptr)
        RemoveFocus(false);
    if (FHandle != nullptr && !GetComponentState().Contains(csDesigning))
        EnableWindow(FHandle, GetEnabled() ? TRUE : FALSE);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    TControl::Dispatch(Message);
    FBrush->SetColor(FColor);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message) {
    TControl::Dispatch(Message);
    if (FHandle != nullptr)
        Perform(WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()->GetHandle()), 0);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::SetCtl3D(bool Value) {
    if (FCtl3D == Value)
        return;
    FCtl3D = Value;
    // A value set directly ends the link to the parent's; CMParentCtl3DChanged also comes through
    // here and sets the link again afterwards.
    FParentCtl3D = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
    if (FParentCtl3D == Value)
        return;
    FParentCtl3D = Value;
    if (FParent != nullptr && !GetComponentState().Contains(csReading))
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
    NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage& Message) {
    if (!FParentCtl3D)
        return;
    // A nonzero WParam means that LParam carries the value; NotifyControls sends 0, and the value
    // is then read from the parent.
    if (Message.WParam != 0)
        SetCtl3D(Message.LParam != 0);
    else if (FParent != nullptr)
        SetCtl3D(FParent->FCtl3D);
    FParentCtl3D = true;
}

void TWinControl::CMShowHintChanged(TMessage&) {
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

// The system tells top-level windows that its colours changed; controls hear it from their
// parents as CM_SYSCOLORCHANGE.
void TWinControl::WMSysColorChange(TMessage&) {
    Perform(CM_SYSCOLORCHANGE, 0, 0);
}

void TWinControl::CMSysColorChange(TMessage& Message) {
    // Windowed children handle the message in their own Dispatch and broadcast it further, which
    // carries it down the tree unless a nonzero result stops it.
    Broadcast(Message);
}

// Focus.

bool TWinControl::CanFocus() {
    TControl* control = this;
    while (control != nullptr) {
        // An outermost form counts as focusable even while hidden or disabled; every other control
        // on the way up must be both visible and enabled.
        const bool isTopForm =
            control->GetParent() == nullptr && dynamic_cast<TCustomForm*>(control) != nullptr;
        if (!isTopForm && !(control->GetVisible() && control->GetEnabled()))
            return false;
        control = control->GetParent();
    }
    return true;
}

bool TWinControl::Focused() const {
    return FHandle != nullptr && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::SetFocus(GetHandle());
}

// Acts when the focus is on this window or on one inside it, and hands it to the parent's window,
// or to no window when the parent has none. Focus elsewhere is left alone.
void TWinControl::RemoveFocus(bool) {
    const HWND focus = GetFocus();
    if (FHandle == nullptr || focus == nullptr)
        return;
    if (focus == FHandle || IsChild(FHandle, focus)) {
        HWND next = FParent != nullptr && FParent->FHandle != nullptr ? FParent->FHandle : nullptr;
        ::SetFocus(next);
    }
}

void TWinControl::WMSetFocus(TMessage& Message) {
    TControl::Dispatch(Message);
    DoEnter();
}

void TWinControl::WMKillFocus(TMessage& Message) {
    TControl::Dispatch(Message);
    DoExit();
}

void TWinControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit)
        OnExit(this);
}

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value)
        return;
    FTabStop = Value;
    if (FHandle != nullptr) {
        LONG_PTR style = GetWindowLongPtr(FHandle, GWL_STYLE);
        style = Value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtr(FHandle, GWL_STYLE, style);
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

Integer TWinControl::GetTabOrder() const {
    if (FParent == nullptr)
        return -1;
    const auto& list = FParent->FTabList;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

void TWinControl::SetTabOrder(Integer Value) {
    if (FParent == nullptr)
        return;
    auto& list = FParent->FTabList;
    const Integer current = GetTabOrder();
    if (current < 0)
        return;
    const Integer last = static_cast<Integer>(list.size()) - 1;
    // A value outside the list, negative ones included, means the last place.
    if (Value < 0 || Value > last)
        Value = last;
    if (Value == current)
        return;
    // Value is the final place, counted after the removal: moving A from 0 to 2 in A, B, C, D
    // first leaves B, C, D and then gives B, C, A, D.
    list.erase(list.begin() + current);
    list.insert(list.begin() + Value, this);
}

// Keys.

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

// Returns true when the key was swallowed. A form with key preview goes first and may change the
// key in Message before the control reads it; the comparison with this ends the recursion once the
// form itself is running. The form sees the key even when the control has csNoStdEvents.
bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form != this && form->GetKeyPreview() &&
        static_cast<TWinControl*>(form)->DoKeyDown(Message))
        return true;
    if (FControlStyle.Contains(csNoStdEvents))
        return false;
    Word key = LOWORD(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    // A handler may change the key that the window's own handling sees, or swallow it.
    Message.WParam = key;
    return key == 0;
}

// Nothing is remembered from DoKeyDown, so a key whose press was swallowed still has its release
// offered to the handlers here.
bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form != this && form->GetKeyPreview() &&
        static_cast<TWinControl*>(form)->DoKeyUp(Message))
        return true;
    if (FControlStyle.Contains(csNoStdEvents))
        return false;
    Word key = LOWORD(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form != this && form->GetKeyPreview() &&
        static_cast<TWinControl*>(form)->DoKeyPress(Message))
        return true;
    if (FControlStyle.Contains(csNoStdEvents))
        return false;
    char key = static_cast<char>(Message.WParam & 0xFF);
    KeyPress(key);
    // Goes through unsigned char because char may be signed: byte 0xE9 would otherwise be widened
    // as a negative number and leave the range 0 to 255.
    Message.WParam = static_cast<unsigned char>(key);
    return key == '\0';
}

void TWinControl::WMKeyDown(TMessage& Message) {
    // A swallowed key gets no inherited handling, and Message.Result stays as it was.
    if (!DoKeyDown(Message))
        TControl::Dispatch(Message);
}

void TWinControl::WMKeyUp(TMessage& Message) {
    if (!DoKeyUp(Message))
        TControl::Dispatch(Message);
}

void TWinControl::WMChar(TMessage& Message) {
    if (!DoKeyPress(Message))
        TControl::Dispatch(Message);
}
