#pragma once
// The message record that the class library's message handlers receive, and the message numbers
// that the class library adds to the window system's own: control messages (CM_*) that controls
// send each other when a property changes, and notification messages (CN_*) through which a
// parent window hands a child's notification back to the child itself.

#include <win/WinUser.h>

// One message as it travels through a control's WindowProc, Dispatch and handlers. A handler
// stores its answer in Result; what reaches the window system's procedure returns its result
// there too.
struct TMessage {
    // The message number.
    UINT Msg = 0;
    // The first parameter.
    WPARAM WParam = 0;
    // The second parameter.
    LPARAM LParam = 0;
    // The answer.
    LRESULT Result = 0;
};

// The client point that a mouse message carries in its LParam.
inline TPoint MessagePos(const TMessage& Message) {
    return {GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
}
// A client point packed into a mouse message's LParam.
inline LPARAM PointToLParam(TPoint P) {
    return MAKELPARAM(P.X, P.Y);
}

// Control messages.
constexpr UINT CM_BASE = 0xB000;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
// Sent to a child so that it takes its parent's font when ParentFont is set.
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
// Sent to a child so that it takes its parent's colour when ParentColor is set.
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_HITTEST = CM_BASE + 10;
// Sent to a control after its Visible changed.
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
// Sent to a control after its Enabled changed.
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
// Sent to a control after its Color changed.
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
// Sent to a control after its Font changed.
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
// Sent to a control after its Cursor changed.
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
// Sent to a control after its Ctl3D changed.
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
// Sent to a child so that it takes its parent's Ctl3D when ParentCtl3D is set.
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
// Sent to a control after its text changed.
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
// Sent to the control the mouse moved onto.
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
// Sent to the control the mouse left.
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
// Sent to a windowed control when it starts or stops showing.
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_ENTER = CM_BASE + 26;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_EXIT = CM_BASE + 27;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
// Posted to the application's window to free the forms released meanwhile.
constexpr UINT CM_RELEASE = CM_BASE + 33;
// Sent to a control after its ShowHint changed.
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
// Sent to a child so that it takes its parent's ShowHint when ParentShowHint is set.
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
// Sent to controls after the system colours changed.
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_WININICHANGE = CM_BASE + 37;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
// Sent to a windowed control after its TabStop changed.
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_CHILDKEY = CM_BASE + 46;
// A drag over a control; WParam the TDragMessage, LParam the TDragRec.
constexpr UINT CM_DRAG = CM_BASE + 47;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
// Asks a windowed control to destroy and re-create its window.
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
// Sent to a windowed control when a child is inserted (LParam 1) or removed (0); WParam the child.
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_CHANGED = CM_BASE + 55;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
// A control message of the class library, numbered as it numbers it; this platform does not send
// it.
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;

// Notification messages: the window system's message number offset by CN_BASE.
constexpr UINT CN_BASE = 0xBC00;
// A child window's WM_NOTIFY, handed back to the child control.
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
// A child window's WM_COMMAND, handed back to the child control.
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
// WM_KEYDOWN, as the class library numbers it for a control's own key handling.
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
// WM_KEYUP, as the class library numbers it for a control's own key handling.
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
// WM_CHAR, as the class library numbers it for a control's own key handling.
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
// WM_SYSKEYDOWN, as the class library numbers it for a control's own key handling.
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
// WM_SYSCHAR, as the class library numbers it for a control's own key handling.
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
// WM_HSCROLL as the class library numbers it for a child control; this platform does not send it.
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
// WM_VSCROLL as the class library numbers it for a child control; this platform does not send it.
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
