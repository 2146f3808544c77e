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

struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    Integer X = 0;
    Integer Y = 0;
    Integer Width = 0;
    Integer Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASS WindowClass;
    String WinClassName;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The window, made first if there is none. Raises EInvalidOperation when a child window is
    // needed but the control has no parent window.
    HWND GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }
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
    TControl* GetControl(Integer Index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(const TControl* Control) const;
    // Sends the message to every child control, stopping at the first one that sets a result.
    void Broadcast(TMessage& Message);
    void NotifyControls(UINT Msg);
    // The window-less child control at a client point, the topmost one first.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled);

    // Focus and keys.
    virtual bool CanFocus();
    bool Focused() const;
    virtual void SetFocus();
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    Integer GetTabOrder() const;
    void SetTabOrder(Integer Value);
    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool GetParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);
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

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    void WndProc(TMessage& Message) override;

    virtual void CreateParams(TCreateParams& Params);
    // Makes the window class a subclass of the system class ControlClassName.
    void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
    virtual void CreateHandle();
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();

    // Hands a mouse message on to the window-less child under it (or holding the capture).
    bool IsControlMouseMsg(TMessage& Message);
    void UpdateControlState();
    void UpdateShowing();
    // The control's bounds as its window has them now.
    void UpdateBounds();

    // The key events of a key message; true when a handler consumed the key. A control that
    // hooks a window it hosts (an edit, say) hands that window's keys to these.
    bool DoKeyDown(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    bool DoKeyPress(TMessage& Message);
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DoEnter();
    virtual void DoExit();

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
TCustomForm* GetParentForm(TControl* Control);
