#pragma once
// The window kernel's programming interface: window classes, windows, messages, timers, focus,
// capture, scroll bars, invalidation and painting. Names, parameters and semantics follow the
// window system the component was written for, so code written for it reads the same here.

#include <gfx/GdiTypes.h>
#include <win/Messages.h>
#include <win/WinTypes.h>

// A window class: its styles, window procedure, extra bytes, cursor, background and name.
struct WNDCLASS {
    // The class styles (CS_*).
    UINT style = 0;
    // The window procedure of the class's windows.
    WNDPROC lpfnWndProc = nullptr;
    // Extra bytes per class.
    int cbClsExtra = 0;
    // Extra bytes per window.
    int cbWndExtra = 0;
    // The instance that registers the class.
    HINSTANCE hInstance = nullptr;
    // The cursor over the class's windows.
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr; // a brush, or (system colour index + 1) cast to HBRUSH
    // The menu resource name; unused here.
    const char* lpszMenuName = nullptr;
    // The class name.
    const char* lpszClassName = nullptr;
};

// What WM_NCCREATE and WM_CREATE tell a new window about itself.
struct CREATESTRUCT {
    // The param of CreateWindowEx.
    void* lpCreateParams = nullptr;
    // The instance.
    HINSTANCE hInstance = nullptr;
    // The menu, or for a child window its control identifier.
    HMENU hMenu = nullptr;
    // The parent window.
    HWND hwndParent = nullptr;
    // The height.
    int cy = 0;
    // The width.
    int cx = 0;
    // The top edge.
    int y = 0;
    // The left edge.
    int x = 0;
    // The styles (WS_*).
    LONG_PTR style = 0;
    // The window's text.
    const char* lpszName = nullptr;
    // The class name.
    const char* lpszClass = nullptr;
    // The extended styles (WS_EX_*).
    DWORD dwExStyle = 0;
};

// The old and new styles that WM_STYLECHANGING and WM_STYLECHANGED carry.
struct STYLESTRUCT {
    // The styles before the change.
    DWORD styleOld = 0;
    // The styles after the change.
    DWORD styleNew = 0;
};

// The place that WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry.
struct WINDOWPOS {
    // The window.
    HWND hwnd = nullptr;
    // The window it goes after in the Z order.
    HWND hwndInsertAfter = nullptr;
    // The left edge.
    int x = 0;
    // The top edge.
    int y = 0;
    // The width.
    int cx = 0;
    // The height.
    int cy = 0;
    // The SWP_* flags.
    UINT flags = 0;
};

// A queued message.
struct MSG {
    // The window it is for.
    HWND hwnd = nullptr;
    // The message number.
    UINT message = 0;
    // The first parameter.
    WPARAM wParam = 0;
    // The second parameter.
    LPARAM lParam = 0;
    // The clock's time when it was queued.
    DWORD time = 0;
    // The cursor's screen point when it was queued.
    POINT pt;
};

// What BeginPaint hands the window procedure.
struct PAINTSTRUCT {
    // The paint context.
    HDC hdc = nullptr;
    // Whether the background still needs erasing.
    BOOL fErase = 0;
    // The rectangle to paint, in client coordinates.
    RECT rcPaint;
};

// A scroll bar's range, page, position and tracking position.
struct SCROLLINFO {
    // The size of the record.
    UINT cbSize = sizeof(SCROLLINFO);
    // Which of the other fields count (SIF_*).
    UINT fMask = 0;
    // The lowest position.
    int nMin = 0;
    // The highest position.
    int nMax = 0;
    // The page size.
    UINT nPage = 0;
    // The position.
    int nPos = 0;
    // The position while the thumb is dragged.
    int nTrackPos = 0;
};

// Header of every WM_NOTIFY parameter block.
struct NMHDR {
    // The window that sends the notification.
    HWND hwndFrom = nullptr;
    // Its control identifier.
    UINT_PTR idFrom = 0;
    // The notification code.
    UINT code = 0;
};

// Classes and windows.
ATOM RegisterClass(const WNDCLASS* wc);
// Unregisters a class; FALSE when no class has that name.
BOOL UnregisterClass(const char* className, HINSTANCE instance);
// Reads a registered class into wc.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc);
// Makes a window of a registered class; nil on failure.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
// Destroys a window and its children.
BOOL DestroyWindow(HWND hwnd);
// Whether a handle names a live window.
BOOL IsWindow(HWND hwnd);
// Whether hwnd is a child or further descendant of parent.
BOOL IsChild(HWND parent, HWND hwnd);
// The parent window; nil for a top-level window.
HWND GetParent(HWND hwnd);
// Gives a window another parent (nil: top level) and returns the old one.
HWND SetParent(HWND child, HWND newParent);
// The window in the given relation (GW_*) to hwnd.
HWND GetWindow(HWND hwnd, UINT relation);
// The top-level window that holds hwnd.
HWND GetAncestorTopLevel(HWND hwnd);
// Copies the window's class name into buffer; returns its length.
int GetClassName(HWND hwnd, char* buffer, int size);
// A value of the window (GWL_*, GWLP_*).
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
// Sets a value of the window and returns the old one.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
// The control identifier of a child window.
int GetDlgCtrlID(HWND hwnd);
// Sets the window's text.
BOOL SetWindowText(HWND hwnd, const char* text);
// Copies the window's text into buffer; returns its length.
int GetWindowText(HWND hwnd, char* buffer, int size);
// The length of the window's text.
int GetWindowTextLength(HWND hwnd);

// Geometry. Window rectangles are in screen coordinates, client rectangles start at 0,0.
BOOL GetClientRect(HWND hwnd, RECT* rect);
// The window's rectangle in screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// Moves and sizes a window.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Moves, sizes and reorders a window as flags say.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Shows or hides a window (SW_*).
BOOL ShowWindow(HWND hwnd, int command);
// Whether the window and all its parents are visible.
BOOL IsWindowVisible(HWND hwnd);
// Enables or disables a window's input.
BOOL EnableWindow(HWND hwnd, BOOL enable);
// Whether the window takes input.
BOOL IsWindowEnabled(HWND hwnd);
// A screen point in the window's client coordinates.
BOOL ScreenToClient(HWND hwnd, POINT* point);
// A client point in screen coordinates.
BOOL ClientToScreen(HWND hwnd, POINT* point);
// Maps points from one window's client coordinates to another's (nil: the screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The window at a screen point.
HWND WindowFromPoint(POINT screenPoint);
// The child of parent at a client point, or parent itself.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// Window procedures and messages.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls a window procedure with a message.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends a message to the window's procedure and returns its answer.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues a message for the window.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT with the exit code.
void PostQuitMessage(int exitCode);
// Waits for a message: posted messages first, then WM_PAINT for a window with something to
// paint, then WM_TIMER for a due timer. While it waits, a screen backend processes its events;
// without one, the virtual clock jumps to the next timer. When nothing can ever arrive (no
// backend, no timer) it returns FALSE with WM_QUIT instead of blocking for ever.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Takes (PM_REMOVE) or looks at the next message without waiting; FALSE when there is none.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Returns when a message may be there to take: at once when one is queued, else after the screen
// backend's next events. Without a backend nothing can arrive while it waits, so it returns
// FALSE at once when nothing is queued.
BOOL WaitMessage();
// Does nothing and returns FALSE: kernel::InputKey already sends WM_CHAR for the characters a
// key types, so there is nothing left to translate.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of the message's window.
LRESULT DispatchMessage(const MSG* msg);
// The time of the message last taken.
DWORD GetMessageTime();
// The cursor position of the message last taken, packed as x and y.
DWORD GetMessagePos();

// Timers run on the kernel's clock (kernel::GetClock in Kernel.h).
// Setting an id that the window already has replaces that timer. Intervals below 10 ms are
// raised to 10 ms. A timer without a window gets a fresh id, which is returned.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
// Stops a timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// The kernel clock's milliseconds.
DWORD GetTickCount();

// Focus, capture, cursor and keys.
HWND SetFocus(HWND hwnd);
// The window with the focus; nil for none.
HWND GetFocus();
// The active top-level window.
HWND GetActiveWindow();
// Activates a top-level window and returns the old one.
HWND SetActiveWindow(HWND hwnd);
// Sends the mouse to hwnd until ReleaseCapture; returns the previous capture window.
HWND SetCapture(HWND hwnd);
// Ends the mouse capture.
BOOL ReleaseCapture();
// The window that has the mouse capture; nil for none.
HWND GetCapture();
// The cursor's screen point.
BOOL GetCursorPos(POINT* point);
// Moves the cursor to a screen point.
BOOL SetCursorPos(int x, int y);
// Sets the cursor shape and returns the old one.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor shape.
HCURSOR GetCursor();
// A standard cursor (IDC_*).
HCURSOR LoadCursor(HINSTANCE instance, HCURSOR id);
// A key's state as the kernel's input has set it: the high bit when down, the low bit when toggled.
SmallInt GetKeyState(int virtualKey);
// A key's state now: the high bit when down.
SmallInt GetAsyncKeyState(int virtualKey);
// The longest time between the clicks of a double click, in milliseconds.
UINT GetDoubleClickTime();
// A system measure (SM_*).
int GetSystemMetrics(int index);
// Sounds a beep of the type through the screen backend and records it (see kernel::Beeps).
BOOL MessageBeep(UINT type);

// Scroll bars.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
// Reads the parts of a scroll bar that info's mask names.
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
// Sets a scroll bar's position and returns the old one.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
// A scroll bar's position.
int GetScrollPos(HWND hwnd, int bar);
// Sets a scroll bar's range.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
// Reads a scroll bar's range.
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
// Shows or hides a scroll bar.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// Enables or disables a scroll bar's arrows (ESB_*).
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// Invalidation and painting. Every window paints into a backing store of its own client size.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Takes a rectangle (nil: all) out of the update region.
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The bounds of the update region; FALSE when it is empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Paints the window now if it has something to paint.
BOOL UpdateWindow(HWND hwnd);
// Invalidates, validates or paints a window as flags (RDW_*) say.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Scrolls the client area, moving its pixels and invalidating what is uncovered.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip,
                   HRGN updateRegion, RECT* updateRect, UINT flags);
// Starts painting: a context on the backing store clipped to the update region.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
// Ends painting and validates what was painted.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A context for drawing on the window outside painting.
HDC GetDC(HWND hwnd);
// Gives back a context from GetDC.
int ReleaseDC(HWND hwnd, HDC hdc);
