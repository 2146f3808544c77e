#pragma once
// The kernel's private state: the window table, the class registry, the posted-message queue,
// timers, focus, capture and input state. Every unit of the kernel works on this one record; it
// is not part of the layer's interface.
//
// Window records are reached only through their handles. Code that calls out to a window
// procedure never keeps a Window pointer across the call, because the procedure may destroy the
// window (or others) and the record is freed when DestroyWindow returns.

#include <win/Kernel.h>
#include <win/WinUser.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kernel::detail {

// A registered window class. Windows share the record, so unregistering a class that still has
// windows leaves those windows working.
struct ClassEntry {
    std::string name;
    std::string menuName;
    WNDCLASS wc;
};

// The state of one of a window's two standard scroll bars.
struct ScrollBarState {
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
    bool shown = false;
    bool disabled = false;
    bool tracking = false;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const ClassEntry> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    std::string text;
    HWND parent = nullptr; // the parent of a child window
    HWND owner = nullptr;  // the owner of a top-level window
    // Children in z-order, the topmost first.
    std::vector<HWND> children;
    // The window rectangle, relative to the parent's client area (screen for top-level windows).
    RECT rect;
    // The client size last reported with WM_SIZE.
    SIZE clientSize;
    std::vector<unsigned char> extra;
    ScrollBarState bars[2];

    // Invalidation: a bounding box of everything invalidated since the last paint.
    RECT update;
    bool erase = false;
    bool internalPaint = false;
    bool redraw = true;
    // Counts invalidations, so that a WM_PAINT handler that neither paints nor invalidates can
    // be recognised and the window validated instead of being asked to paint forever.
    std::uint64_t invalidations = 0;
    HBITMAP backing = nullptr;

    bool destroying = false;
    // Whether the backend was told of this top-level window (creation may fail before that).
    bool announced = false;
};

struct Slot {
    std::unique_ptr<Window> window;
    std::uint32_t generation = 1;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    DWORD due = 0;
    std::uint64_t sequence = 0; // orders timers that fall due at the same moment
};

// Which part of a scroll bar the mouse pressed, while the kernel tracks it.
enum class BarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct BarTracking {
    HWND hwnd = nullptr;
    int bar = SB_VERT;
    BarPart part = BarPart::None;
    int grabOffset = 0;       // mouse offset from the thumb's start, along the bar
    UINT_PTR repeatTimer = 0; // repeats a held arrow or page press
};

// Which piece of a scroll bar the mouse is over, for a style that shows it.
struct BarHover {
    HWND hwnd = nullptr;
    int bar = SB_VERT;
    BarPart part = BarPart::None;
};

// A device context handed out by GetDC or BeginPaint on a window's backing store.
struct WindowDC {
    HDC hdc = nullptr;
    HWND hwnd = nullptr;
    HGDIOBJ oldBitmap = nullptr;
};

// One piece of user input as the backend (or a test) reported it, waiting in the input queue.
// It becomes a message only when it is taken from the queue, so that the capture, the focus and
// the key state of that moment decide where it goes, as the window system decides it.
enum class InputKind { Move, Button, Wheel, Leave, Key, Focus };

struct InputEvent {
    InputKind kind = InputKind::Move;
    HWND topLevel = nullptr;
    POINT point; // client coordinates of the top-level window
    MouseButton button = MouseButton::Left;
    bool down = false; // a button or key pressed; for Focus, gained
    int delta = 0;
    Modifiers mods;
    UINT key = 0;
    std::string text;
    DWORD time = 0;
};

struct KernelState {
    std::map<std::string, std::shared_ptr<ClassEntry>> classes; // keyed by lower-case name
    std::vector<Slot> slots;
    std::deque<std::uint32_t> freeSlots;
    std::vector<HWND> topLevels; // z-order, the topmost first

    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    // Messages an input event made beyond its first one (the characters of a key), taken before
    // the next input event.
    std::deque<MSG> inputReady;
    // How many waits for events are running: input that arrives meanwhile is only queued, for
    // the loop that waits to take.
    int waitDepth = 0;
    // How many scripts hold the input back (kernel::HoldInput).
    int holdDepth = 0;
    bool quitPosted = false;
    int quitCode = 0;
    DWORD messageTime = 0;
    DWORD messagePos = 0;

    std::shared_ptr<Clock> clock;
    ScreenBackend* backend = nullptr;
    std::vector<Timer> timers;
    std::uint64_t timerSequence = 0;
    UINT_PTR nextThreadTimerId = 0;
    DWORD reportedNextDue = 0xFFFFFFFF;

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    POINT cursorPos;
    unsigned char keys[256] = {};
    HWND lastMoveTarget = nullptr;
    // The window that had the focus when its top-level window lost activation, to restore it.
    std::map<HWND, HWND> lastFocus;
    // The last button press, for double-click detection.
    struct {
        HWND hwnd = nullptr;
        MouseButton button = MouseButton::Left;
        DWORD time = 0;
        POINT screen;
        bool valid = false;
    } lastClick;
    BarTracking barTracking;
    BarHover barHover;

    std::vector<WindowDC> dcs;
    std::vector<BeepRecord> beeps;
};

KernelState& State();

// The window behind a handle, or null for a stale or foreign handle.
Window* Find(HWND hwnd);

// Frees a window record; the handle becomes stale.
void FreeWindow(HWND hwnd);
// Gives the record a slot and a handle; nullptr when the table is full.
HWND AllocateWindow(std::unique_ptr<Window> window);

// The top-level ancestor of a window (the window itself when it has no parent).
HWND TopLevelOf(HWND hwnd);

// Whether a window and all its ancestors are visible.
bool IsShowing(HWND hwnd);

// The width of the border a window's styles give it. Top-level windows get their frame from the
// host's window system, so only child windows have kernel-drawn borders.
int BorderWidth(const Window& w);

// The client rectangle in window coordinates (inside borders and scroll bars).
RECT ClientInWindow(const Window& w);

// Recomputes the client area after a change of borders or scroll bars, reallocating the backing
// store and sending WM_SIZE when the client size changed.
void FrameChanged(HWND hwnd);

// Calls the backend's NeedsRepaint for the window's top-level window, when one is installed.
void NotifyNeedsRepaint(HWND hwnd);

// Tells the backend when the earliest timer due time changed.
void ReportTimers();

// Removes every timer and posted message of a window that is being destroyed.
void DropTimersOf(HWND hwnd);
void DropPostedOf(HWND hwnd);

// Takes capture, focus and scroll-bar tracking away from a window and its descendants before
// they are destroyed, telling the windows that lose them.
void ReleaseForDestroy(HWND hwnd);

// Frees the backing store of a window.
void DropBackingStore(Window& w);

// Sends WM_PAINT to a window that needs painting, validating it afterwards when the handler did
// neither paint nor invalidate. Returns whether a message was sent.
bool DeliverPaint(HWND hwnd);

// Whether the window has something to paint and may be painted now.
bool NeedsPaint(const Window& w);

// Fires one timer (by its position in the timer list), rescheduling it first from the given
// time.
void FireTimer(std::size_t index, DWORD scheduledFrom);

// Dispatches every posted message and every queued input, including what arrives meanwhile.
void DispatchPosted();

// Takes (or, without remove, looks at) the next message that the input queue holds, when it
// matches the filter. An input event that makes no message (a leave, a focus change, a press on a
// scroll bar) is handled as it is taken.
bool PeekInput(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
// Dispatches every queued input event, in order.
void DeliverInput();
// Waits once for the backend's events, letting their input only queue. False without a backend.
bool WaitForEvents();

// The mouse on a window's scroll bars: a press (in window coordinates) starts tracking a part of
// a bar; moves and the release go to the tracked bar until it ends.
bool HandleBarMouseDown(HWND hwnd, POINT windowPoint);
bool HandleBarMouseMove(POINT screenPoint);
bool HandleBarMouseUp(POINT screenPoint);
// The mouse over a window's frame at a point in window coordinates, or off every frame: the
// piece of a styled bar it is over.
void NoteBarHover(HWND hwnd, POINT windowPoint);
void ClearBarHover();

// Window coordinates to screen coordinates: the screen position of a window's top-left corner.
POINT WindowOrigin(HWND hwnd);
// The screen position of a window's client origin.
POINT ClientOrigin(HWND hwnd);

// The deepest visible, enabled window at a screen point: among all top-level windows, or within
// one top-level window.
HWND WindowAt(POINT screen);
HWND WindowAtIn(HWND topLevel, POINT screen);

// Closes every device context still open on a backing store.
void ResetPainting();

} // namespace kernel::detail
