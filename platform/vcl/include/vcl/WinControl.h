#pragma once
// TWinControl: a control with a window of the kernel. The window is made on demand: asking for
// Handle, showing the control on a shown parent, or anything that must talk to the window creates
// it (HandleNeeded -> CreateHandle -> CreateWnd -> CreateParams / CreateWindowHandle). The control
// may destroy and re-create the window at any time (DestroyHandle, RecreateWnd); what the window
// holds must be saved in DestroyWnd and restored in CreateWnd by controls that care.
//
// Every window of a control is of a class registered under the control's class name, whose
// window procedure is a shared entry point that finds the control of the window and calls its
// MainWndProc. A control built on a system class (CreateSubClass) keeps that class's procedure as
// its default procedure: DefaultHandler hands every message that no handler consumed to it.
//
// A windowed parent sends WM_NOTIFY and WM_COMMAND that come from a child control's window back
// to that child as CN_NOTIFY and CN_COMMAND and answers with the child's result.

#include <vcl/Control.h>

#include <vector>

// What a windowed control's window is made with: CreateParams fills it, CreateWindowHandle uses it.
struct TCreateParams {
    // The window's text.
    String Caption;
    // The window's styles (WS_*).
    DWORD Style = 0;
    // The window's extended styles (WS_EX_*).
    DWORD ExStyle = 0;
    // The left edge in the parent window's client coordinates.
    Integer X = 0;
    // The top edge in the parent window's client coordinates.
    Integer Y = 0;
    // The width.
    Integer Width = 0;
    // The height.
    Integer Height = 0;
    // The parent window, or nil for a top-level window.
    HWND WndParent = nullptr;
    // The creation parameter passed to the window.
    void* Param = nullptr;
    // The window class the control's class registers.
    WNDCLASS WindowClass;
    // The name of that window class.
    String WinClassName;
};

class TWinControl : public TControl {
public:
    // Makes the control without a window, owned by AOwner.
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The window, made first if there is none. Raises EInvalidOperation when a child window is
    // needed but the control has no parent window.
    HWND GetHandle();
    // Whether the control has its window.
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Makes the window when there is none.
    void HandleNeeded();
    // Destroys the window of this control and of its windowed children.
    void DestroyHandle();
    // Destroys the window and makes a new one when the control is showing (through
    // CM_RECREATEWND, so that controls may take part).
    void RecreateWnd();
    // The procedure that gets what no handler consumed: the system class's one for subclassed
    // system classes, DefWindowProc otherwise.
    WNDPROC GetDefWndProc() const { return FDefWndProc; }

    // A window of another toolkit or of the kernel that hosts this parentless control.
    HWND GetParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND Value);
    // True when this control and all its parents are visible and the top one is a form or hosted
    // in a parent window, i.e. when its window is (or will be) shown.
    bool GetShowing() const { return FShowing; }

    // Children.
    Integer GetControlCount() const { return static_cast<Integer>(FControls.size()); }
    // The child control at Index.
    TControl* GetControl(Integer Index) const;
    // Makes AControl a child of this control.
    void InsertControl(TControl* AControl);
    // Takes AControl out of this control's children.
    void RemoveControl(TControl* AControl);
    // Whether Control is this control or lies inside it.
    bool ContainsControl(const TControl* Control) const;
    // Sends the message to every child control, stopping at the first one that sets a result.
    void Broadcast(TMessage& Message);
    // Broadcast with a message of that number and no parameters.
    void NotifyControls(UINT Msg);
    // The window-less child control at a client point, the topmost one first.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled);

    // Focus and keys.
    virtual bool CanFocus();
    // Whether the control's window has the focus.
    bool Focused() const;
    // Gives the control's window the focus.
    virtual void SetFocus();
    // Whether Tab stops at the control.
    bool GetTabStop() const { return FTabStop; }
    // Sets whether Tab stops at the control.
    void SetTabStop(bool Value);
    // The control's place in its parent's tab order; -1 without a parent.
    Integer GetTabOrder() const;
    // Moves the control to a place in its parent's tab order.
    void SetTabOrder(Integer Value);
    // Whether the control has the three-dimensional look.
    bool GetCtl3D() const { return FCtl3D; }
    // Sets whether the control has the three-dimensional look, which clears ParentCtl3D.
    void SetCtl3D(bool Value);
    // Whether the control takes Ctl3D from its parent.
    bool GetParentCtl3D() const { return FParentCtl3D; }
    // Makes the control take Ctl3D from its parent, or keep its own.
    void SetParentCtl3D(bool Value);
    // The brush the window's background is erased with.
    TBrush* GetBrush() const { return FBrush.get(); }

    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    TRect GetClientRect() override;
    TPoint GetClientOrigin() override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;

    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    // The entry point of the window: WindowProc, with any exception handed to the application.
    void MainWndProc(TMessage& Message);

    // Called when the control gets the focus.
    TNotifyEvent OnEnter;
    // Called when the control loses the focus.
    TNotifyEvent OnExit;
    // Called when a key goes down while the control has the focus.
    TKeyEvent OnKeyDown;
    // Called when a key goes up while the control has the focus.
    TKeyEvent OnKeyUp;
    // Called for each character typed while the control has the focus.
    TKeyPressEvent OnKeyPress;

protected:
    void WndProc(TMessage& Message) override;

    // Fills in what the window is made with: class, styles, place and parent.
    virtual void CreateParams(TCreateParams& Params);
    // Makes the window class a subclass of the system class ControlClassName.
    void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
    // Makes the window (CreateWnd) and puts it in its place among its siblings' windows.
    virtual void CreateHandle();
    // Registers the window class when needed and makes the window with CreateParams.
    virtual void CreateWnd();
    // Makes the window as Params say.
    virtual void CreateWindowHandle(const TCreateParams& Params);
    // Destroys the window; controls that keep state in it save it here first.
    virtual void DestroyWnd();
    // Destroys the window itself.
    virtual void DestroyWindowHandle();

    // Hands a mouse message on to the window-less child under it (or holding the capture).
    bool IsControlMouseMsg(TMessage& Message);
    // Shows or hides the window to match when every parent is showing.
    void UpdateControlState();
    // Makes the window and its children's windows when the control shows, and shows or hides them.
    void UpdateShowing();
    // The control's bounds as its window has them now.
    void UpdateBounds();

    // The key events of a key message; true when a handler consumed the key. A control that
    // hooks a window it hosts (an edit, say) hands that window's keys to these.
    bool DoKeyDown(TMessage& Message);
    // OnKeyUp for a key message; true when a handler consumed the key.
    bool DoKeyUp(TMessage& Message);
    // OnKeyPress for a character message; true when a handler consumed it.
    bool DoKeyPress(TMessage& Message);
    // Calls OnKeyDown.
    virtual void KeyDown(Word& Key, TShiftState Shift);
    // Calls OnKeyUp.
    virtual void KeyUp(Word& Key, TShiftState Shift);
    // Calls OnKeyPress.
    virtual void KeyPress(char& Key);
    // Calls OnEnter.
    virtual void DoEnter();
    // Calls OnExit.
    virtual void DoExit();

    // The control's window; nil while it has none.
    HWND FHandle = nullptr;

private:
    friend LRESULT ControlWndProc(HWND, UINT, WPARAM, LPARAM);

    void RemoveFocus(bool Removing);

    void WMNotify(TMessage& Message);
    void WMCommand(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMKeyUp(TMessage& Message);
    void WMChar(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMContextMenu(TMessage& Message);
    void WMMove(TMessage& Message);
    void WMNCDestroy(TMessage& Message);
    void CMShowingChanged(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMCtl3DChanged(TMessage& Message);
    void CMParentCtl3DChanged(TMessage& Message);
    void CMRecreateWnd(TMessage& Message);
    void CMShowHintChanged(TMessage& Message);
    void WMSysColorChange(TMessage& Message);
    void CMSysColorChange(TMessage& Message);

    WNDPROC FDefWndProc = nullptr;
    HWND FParentWindow = nullptr;
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    std::unique_ptr<TBrush> FBrush;
    bool FShowing = false;
    bool FTabStop = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
};

// The control whose window is hwnd, or null.
TWinControl* FindControl(HWND hwnd);
// Sends Message back to the control whose window is ControlHandle as the matching CN_* message
// and stores its answer in Message.Result. False when that window is no control's. A window that
// hosts controls without being one (through ParentWindow) calls this for WM_NOTIFY and
// WM_COMMAND, as windowed controls do for their children.
bool DoControlMsg(HWND ControlHandle, TMessage& Message);
// The top-level form of a control, or null.
class TCustomForm;
// The form at the top of a control's parents (the control itself when it is one); nil when that is
// no form.
TCustomForm* GetParentForm(TControl* Control);
