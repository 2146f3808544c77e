#pragma once
// The kernel's own interface beyond the window system's calls: its clock, the way a screen
// backend (or a test) feeds user input in, the backend hook that gives windows a real surface,
// and access to each window's backing store. Programs install the Qt backend at start; tests use
// the headless kernel with a virtual clock.

#include <win/WinUser.h>

#include <functional>
#include <memory>
#include <vector>

namespace kernel {

// Milliseconds since an arbitrary start. The kernel's timers, message times and double-click
// detection all read this clock.
class Clock {
public:
    virtual ~Clock() = default;
    // The clock's time in milliseconds.
    virtual DWORD Now() const = 0;
};

// A clock that moves only when told to. Installed by default, so tests are deterministic.
class VirtualClock final : public Clock {
public:
    // The time it was last set to.
    DWORD Now() const override { return FNow; }
    // Sets the time.
    void Set(DWORD now) { FNow = now; }

private:
    DWORD FNow = 0;
};

// The monotonic clock of the machine, for programs.
class SystemClock final : public Clock {
public:
    SystemClock();
    // The milliseconds since the clock was made.
    DWORD Now() const override;

private:
    std::int64_t FStartNs = 0;
};

// Installs the kernel's clock.
void SetClock(std::shared_ptr<Clock> clock);
// The kernel's clock.
Clock& GetClock();

// Moves the virtual clock forward by ms, firing every timer that falls due on the way, in the
// order of their due times (a timer due several times fires several times). Posted messages are
// dispatched before each timer fires. Requires the virtual clock to be installed.
void AdvanceClock(DWORD ms);

// Dispatches every queued message, then pending paints, until nothing is left. Timers fire only
// if they are due on the current clock. Returns the number of messages dispatched.
int PumpMessages();

// Hooks through which a screen backend gives top-level windows a real surface. All calls happen
// on the kernel's thread. A window without parent is a top-level window; child windows are
// composed into their top-level window by the backend from their own backing stores.
class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;
    // A top-level window was made.
    virtual void TopLevelCreated(HWND hwnd) {}
    // A top-level window is being destroyed.
    virtual void TopLevelDestroyed(HWND hwnd) {}
    // A top-level window was shown or hidden.
    virtual void TopLevelShown(HWND hwnd, bool visible) {}
    // A top-level window was moved or sized; its rectangle in screen coordinates.
    virtual void TopLevelMoved(HWND hwnd, const RECT& screenRect) {}
    // A top-level window's text changed.
    virtual void TopLevelTextChanged(HWND hwnd) {}
    // Some window of the top-level window needs painting (or has been painted and must be shown).
    virtual void NeedsRepaint(HWND topLevel) {}
    // Messages were posted; the backend should call PumpMessages() soon.
    virtual void MessagesPosted() {}
    // The earliest timer due time changed (0xFFFFFFFF: none); the backend should call
    // FireDueTimers() at that time.
    virtual void TimersChanged(DWORD nextDue) {}
    // The mouse capture went to another window (nil: none).
    virtual void CaptureChanged(HWND capture) {}
    // The cursor changed.
    virtual void CursorChanged(HCURSOR cursor) {}
    // MessageBeep was called with this type.
    virtual void Beep(UINT type) {}
    // Lets the backend process its own pending events without waiting.
    virtual void ProcessEvents() {}
    // Waits until at least one event of the backend has arrived and processes what arrived.
    // Message loops that have nothing to take call it; input that the backend reports
    // meanwhile only queues, for the waiting loop to take.
    virtual void WaitForEvents() { ProcessEvents(); }
};

// Installs the screen backend; nil for none.
void SetScreenBackend(ScreenBackend* backend);
// The screen backend; nil for none.
ScreenBackend* GetScreenBackend();

// Fires the timers that are due on the current clock. For backends with a real clock.
void FireDueTimers();

// Every MessageBeep is recorded, so tests can see that the control beeped.
struct BeepRecord {
    // The type MessageBeep was called with.
    UINT type = 0;
    // The clock's time at the call.
    DWORD time = 0;
};
// The beeps since the last ClearBeeps.
const std::vector<BeepRecord>& Beeps();
// Forgets the recorded beeps.
void ClearBeeps();

// Mouse buttons and keyboard modifiers as the backend reports them.
enum class MouseButton { Left, Right, Middle };
// The modifier keys held during an input event.
struct Modifiers {
    // Shift is held.
    bool Shift = false;
    // Ctrl is held.
    bool Ctrl = false;
    // Alt is held.
    bool Alt = false;
};

// User input, in the coordinates of a top-level window's client area. Each call queues one event
// in the kernel's input queue. When a message loop takes it (GetMessage, PeekMessage,
// PumpMessages), the kernel routes it to the window under the point or to the capture window,
// updates the key and button state that GetKeyState reports and the cursor position, detects
// double clicks by the system's time and distance (for classes with CS_DBLCLKS) and hands out
// the message the window system would. Outside a wait for events and outside HoldInput the
// queued input is delivered before the call returns; inside a wait (a modal loop that tracks a
// press) the loop takes it.
void InputMouseMove(HWND topLevel, POINT clientPoint, Modifiers mods);
// A mouse button goes down or up at a client point.
void InputMouseButton(HWND topLevel, POINT clientPoint, MouseButton button, bool down,
                      Modifiers mods);
// The wheel turns at a client point; delta in 120ths of a notch, positive away from the user.
void InputMouseWheel(HWND topLevel, POINT clientPoint, int delta, Modifiers mods);
// The window that last received a mouse move gets WM_MOUSELEAVE when the mouse leaves the
// top-level window, and also when a move goes to another window or onto a border or scroll bar,
// so that hot-tracking controls always learn that the mouse has gone.
void InputMouseLeave(HWND topLevel);
// A key goes to the focus window: WM_KEYDOWN / WM_KEYUP (WM_SYSKEY* with Alt). `text` holds the
// characters the key typed, in the ANSI code page; each byte follows as WM_CHAR.
void InputKey(UINT virtualKey, bool down, Modifiers mods, const AnsiString& text = {});
// Focus moves in or out of a top-level window (the backend's window activation).
void InputFocus(HWND topLevel, bool focused);

// Holds queued input back until the matching ReleaseInput, which delivers it all; so a test
// scripts a whole gesture (press, moves, release) that a modal loop inside the press then reads,
// as it would read a user's. Holds nest.
void HoldInput();
// Ends one HoldInput; the last one delivers the input held back.
void ReleaseInput();

// Whether a message loop is waiting for the backend's events (see ScreenBackend::WaitForEvents);
// a backend does not pump messages itself then.
bool IsWaitingForEvents();

// The backing store of a window: a 32-bit bitmap of its client size that BeginPaint and GetDC
// draw into. Valid until the window is resized or destroyed.
HBITMAP GetBackingStore(HWND hwnd);

// The non-client area of a window: its border and its standard scroll bars, which the kernel
// draws itself. PaintNonClient draws them into a context whose origin is the window's top-left
// corner; the backend composes the backing store over it at GetClientAreaInWindow, which is
// also in window coordinates.
void PaintNonClient(HWND hwnd, HDC dc);
// The client area's rectangle in window coordinates.
RECT GetClientAreaInWindow(HWND hwnd);
// The rectangle, in window coordinates, of a part of a shown scroll bar: SB_LINEUP and
// SB_LINEDOWN for the arrows, SB_THUMBTRACK for the thumb, anything else for the whole bar.
// False when the bar is hidden or the part (a thumb) is not there.
bool GetScrollBarPartRect(HWND hwnd, int bar, int part, RECT* rect);

// Paints every window of the top-level window that has an update region, children after their
// parents, so that the backend can show the composed result.
void PaintPending(HWND topLevel);

// Tells every top-level window that the system colours changed (WM_SYSCOLORCHANGE), as the
// window system does after the user's colour scheme changes, and repaints each of them with all
// its children. A window may destroy windows while it handles the message.
void BroadcastSysColorChange();

// Destroys every window and timer, clears every queue and key state and reinstalls the virtual
// clock at 0. Tests call this between cases. Registered window classes stay registered: they
// belong to the code that registered them, which may do so only once.
void Reset();

} // namespace kernel
