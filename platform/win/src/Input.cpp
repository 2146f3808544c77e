// Focus, capture, the cursor, the key state and the injection of user input.
//
// Input from the backend (or from a test) arrives in the client coordinates of a top-level
// window. The kernel finds the window it belongs to, keeps the key and button state that
// GetKeyState reports, recognises double clicks, and sends the messages synchronously, so that a
// test sees their effects as soon as the call returns.

#include "KernelState.h"

#include <cstdlib>

using namespace kernel::detail;
using kernel::Modifiers;
using kernel::MouseButton;

namespace {

constexpr unsigned char KeyDown = 0x80;
constexpr unsigned char KeyToggled = 0x01;
// Bits of a key message's lParam.
constexpr LPARAM KeyRepeatOnce = 1;
constexpr LPARAM KeyAltContext = LPARAM{1} << 29;
constexpr LPARAM KeyWasDown = LPARAM{1} << 30;
constexpr LPARAM KeyReleased = LPARAM{1} << 31;

bool InSubtree(HWND root, HWND hwnd) {
    return hwnd && (hwnd == root || IsChild(root, hwnd));
}

void SetKey(UINT vk, bool down) {
    auto& key = State().keys[vk & 0xFF];
    if (down && !(key & KeyDown)) {
        key ^= KeyToggled;
    }
    key = down ? (key | KeyDown) : (key & ~KeyDown);
}

void ApplyModifiers(const Modifiers& mods) {
    SetKey(VK_SHIFT, mods.Shift);
    SetKey(VK_CONTROL, mods.Ctrl);
    SetKey(VK_MENU, mods.Alt);
}

bool IsDown(UINT vk) {
    return (State().keys[vk & 0xFF] & KeyDown) != 0;
}

WPARAM MouseFlags() {
    WPARAM flags = 0;
    if (IsDown(VK_LBUTTON)) {
        flags |= MK_LBUTTON;
    }
    if (IsDown(VK_RBUTTON)) {
        flags |= MK_RBUTTON;
    }
    if (IsDown(VK_MBUTTON)) {
        flags |= MK_MBUTTON;
    }
    if (IsDown(VK_SHIFT)) {
        flags |= MK_SHIFT;
    }
    if (IsDown(VK_CONTROL)) {
        flags |= MK_CONTROL;
    }
    return flags;
}

LPARAM ClientLParam(HWND hwnd, POINT screen) {
    const POINT origin = ClientOrigin(hwnd);
    return MAKELPARAM(screen.X - origin.X, screen.Y - origin.Y);
}

bool InClient(HWND hwnd, POINT screen) {
    Window* w = Find(hwnd);
    const POINT origin = ClientOrigin(hwnd);
    return w && PtInRect(Bounds(origin.X, origin.Y, w->clientSize.cx, w->clientSize.cy), screen);
}

UINT ButtonKey(MouseButton button) {
    switch (button) {
    case MouseButton::Right:
        return VK_RBUTTON;
    case MouseButton::Middle:
        return VK_MBUTTON;
    default:
        return VK_LBUTTON;
    }
}

UINT ButtonMessage(MouseButton button, bool down, bool doubleClick) {
    const UINT base = button == MouseButton::Right    ? WM_RBUTTONDOWN
                      : button == MouseButton::Middle ? WM_MBUTTONDOWN
                                                      : WM_LBUTTONDOWN;
    // Each button's messages come in the order down, up, double click.
    return doubleClick ? base + 2 : down ? base : base + 1;
}

// Starts an input event: the modifiers, the cursor and the message time.
POINT BeginMouseEvent(HWND topLevel, POINT clientPoint, const Modifiers& mods) {
    auto& s = State();
    ApplyModifiers(mods);
    const POINT origin = ClientOrigin(topLevel);
    s.cursorPos = {origin.X + clientPoint.X, origin.Y + clientPoint.Y};
    s.messageTime = kernel::GetClock().Now();
    s.messagePos = static_cast<DWORD>(MAKELPARAM(s.cursorPos.X, s.cursorPos.Y));
    return s.cursorPos;
}

// A second press of the same button on the same window, soon enough and close enough to the
// first, is a double click when the window's class asks for them.
bool IsDoubleClick(HWND target, MouseButton button, POINT screen) {
    auto& s = State();
    auto& last = s.lastClick;
    const DWORD now = kernel::GetClock().Now();
    Window* w = Find(target);
    const bool wanted = w && (w->cls->wc.style & CS_DBLCLKS);
    const bool repeat =
        last.valid && last.hwnd == target && last.button == button &&
        now - last.time <= GetDoubleClickTime() &&
        std::abs(screen.X - last.screen.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(screen.Y - last.screen.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (wanted && repeat) {
        // A third press starts a new click rather than making another double click.
        last.valid = false;
        return true;
    }
    last.hwnd = target;
    last.button = button;
    last.time = now;
    last.screen = screen;
    last.valid = true;
    return false;
}

void LeaveLastMoveTarget(HWND next) {
    auto& s = State();
    const HWND last = s.lastMoveTarget;
    if (last && last != next) {
        s.lastMoveTarget = nullptr;
        SendMessage(last, WM_MOUSELEAVE, 0, 0);
    }
}

} // namespace

namespace kernel::detail {

void ReleaseForDestroy(HWND hwnd) {
    auto& s = State();
    if (InSubtree(hwnd, s.barTracking.hwnd)) {
        s.barTracking = {};
    }
    if (InSubtree(hwnd, s.capture)) {
        const HWND old = s.capture;
        s.capture = nullptr;
        if (s.backend) {
            s.backend->CaptureChanged(nullptr);
        }
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    }
    if (InSubtree(hwnd, s.focus)) {
        const HWND old = s.focus;
        s.focus = nullptr;
        SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    for (auto it = s.lastFocus.begin(); it != s.lastFocus.end();) {
        it = (InSubtree(hwnd, it->first) || InSubtree(hwnd, it->second)) ? s.lastFocus.erase(it)
                                                                         : std::next(it);
    }
}

} // namespace kernel::detail

// The focus moves before WM_KILLFOCUS is sent, so the losing window sees the new focus in
// GetFocus; if its handler moves the focus elsewhere, the window this call named never gets
// WM_SETFOCUS.
HWND SetFocus(HWND hwnd) {
    auto& s = State();
    Window* w = Find(hwnd);
    if (hwnd && (!w || w->destroying)) {
        return nullptr;
    }
    const HWND old = s.focus;
    if (old == hwnd) {
        return old;
    }
    s.focus = hwnd;
    if (hwnd) {
        s.active = TopLevelOf(hwnd);
    }
    if (Find(old)) {
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (hwnd && s.focus == hwnd && Find(hwnd)) {
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(Find(old) ? old : nullptr), 0);
    }
    return Find(old) ? old : nullptr;
}

HWND GetFocus() {
    return State().focus;
}

HWND GetActiveWindow() {
    return State().active;
}

HWND SetActiveWindow(HWND hwnd) {
    auto& s = State();
    if (hwnd && !Find(hwnd)) {
        return nullptr;
    }
    const HWND old = s.active;
    s.active = TopLevelOf(hwnd);
    if (s.active && !InSubtree(s.active, s.focus)) {
        SetFocus(s.active);
    }
    return old;
}

HWND SetCapture(HWND hwnd) {
    auto& s = State();
    if (hwnd && !Find(hwnd)) {
        return nullptr;
    }
    const HWND old = s.capture;
    if (old == hwnd) {
        return old;
    }
    s.capture = hwnd;
    if (s.backend) {
        s.backend->CaptureChanged(hwnd);
    }
    if (Find(old)) {
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return old;
}

BOOL ReleaseCapture() {
    auto& s = State();
    const HWND old = s.capture;
    if (!old) {
        return TRUE;
    }
    s.capture = nullptr;
    if (s.backend) {
        s.backend->CaptureChanged(nullptr);
    }
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return State().capture;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) {
        return FALSE;
    }
    *point = State().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    State().cursorPos = {x, y};
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& s = State();
    const HCURSOR old = s.cursor;
    s.cursor = cursor;
    if (old != cursor && s.backend) {
        s.backend->CursorChanged(cursor);
    }
    return old;
}

HCURSOR GetCursor() {
    return State().cursor;
}

// Cursors are identified by their standard ids; the backend turns an id into a shape.
HCURSOR LoadCursor(HINSTANCE instance, HCURSOR id) {
    return id;
}

SmallInt GetKeyState(int virtualKey) {
    const unsigned char key = State().keys[virtualKey & 0xFF];
    // Down keys have the high bit set (a negative value); the low bit is the toggle state.
    return static_cast<SmallInt>(((key & KeyDown) ? 0xFF80 : 0) | (key & KeyToggled));
}

SmallInt GetAsyncKeyState(int virtualKey) {
    return static_cast<SmallInt>(IsDown(static_cast<UINT>(virtualKey)) ? 0x8000 : 0);
}

namespace kernel {

void InputMouseMove(HWND topLevel, POINT clientPoint, Modifiers mods) {
    if (!Find(topLevel)) {
        return;
    }
    auto& s = State();
    const POINT screen = BeginMouseEvent(topLevel, clientPoint, mods);
    if (s.barTracking.hwnd) {
        HandleBarMouseMove(screen);
        return;
    }
    HWND target = s.capture ? s.capture : WindowAtIn(topLevel, screen);
    if (target && !s.capture && !InClient(target, screen)) {
        // Over a border or a scroll bar: no client mouse message, but the window still chooses
        // the cursor for the part it is over.
        LeaveLastMoveTarget(nullptr);
        const LPARAM at = MAKELPARAM(screen.X, screen.Y);
        const auto hit = static_cast<Integer>(SendMessage(target, WM_NCHITTEST, 0, at));
        if (Find(target)) {
            SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                        MAKELPARAM(hit, WM_MOUSEMOVE));
        }
        return;
    }
    LeaveLastMoveTarget(target);
    if (!target) {
        return;
    }
    s.lastMoveTarget = target;
    if (!s.capture) {
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<Integer>(HTCLIENT), WM_MOUSEMOVE));
    }
    if (Find(target)) {
        SendMessage(target, WM_MOUSEMOVE, MouseFlags(), ClientLParam(target, screen));
    }
}

void InputMouseButton(HWND topLevel, POINT clientPoint, MouseButton button, bool down,
                      Modifiers mods) {
    if (!Find(topLevel)) {
        return;
    }
    auto& s = State();
    const POINT screen = BeginMouseEvent(topLevel, clientPoint, mods);
    SetKey(ButtonKey(button), down);
    if (s.barTracking.hwnd) {
        if (!down && button == MouseButton::Left) {
            HandleBarMouseUp(screen);
        }
        return;
    }
    const HWND target = s.capture ? s.capture : WindowAtIn(topLevel, screen);
    if (!target) {
        return;
    }
    if (!s.capture && !InClient(target, screen)) {
        if (down && button == MouseButton::Left) {
            const POINT origin = WindowOrigin(target);
            HandleBarMouseDown(target, {screen.X - origin.X, screen.Y - origin.Y});
        }
        return;
    }
    const bool doubleClick = down && IsDoubleClick(target, button, screen);
    SendMessage(target, ButtonMessage(button, down, doubleClick), MouseFlags(),
                ClientLParam(target, screen));
}

// The wheel goes to the focus window, as keys do; its position is in screen coordinates.
void InputMouseWheel(HWND topLevel, POINT clientPoint, int delta, Modifiers mods) {
    if (!Find(topLevel)) {
        return;
    }
    auto& s = State();
    const POINT screen = BeginMouseEvent(topLevel, clientPoint, mods);
    const HWND target = s.focus ? s.focus : WindowAtIn(topLevel, screen);
    if (!target) {
        return;
    }
    SendMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<Integer>(MouseFlags()), delta),
                MAKELPARAM(screen.X, screen.Y));
}

void InputMouseLeave(HWND topLevel) {
    auto& s = State();
    if (s.lastMoveTarget && TopLevelOf(s.lastMoveTarget) == topLevel) {
        LeaveLastMoveTarget(nullptr);
    }
}

void InputKey(UINT virtualKey, bool down, Modifiers mods, const AnsiString& text) {
    auto& s = State();
    ApplyModifiers(mods);
    const bool wasDown = IsDown(virtualKey);
    SetKey(virtualKey, down);
    s.messageTime = GetClock().Now();
    const HWND target = s.focus ? s.focus : s.active;
    if (!Find(target)) {
        return;
    }
    // Alt turns keys into system keys, and so does F10, the menu key of the window system. Alt
    // with Ctrl is AltGr on many keyboards, which types ordinary characters.
    const bool altOnly = mods.Alt && !mods.Ctrl;
    const bool system = altOnly || virtualKey == VK_F10;
    LPARAM lParam = KeyRepeatOnce;
    if (mods.Alt) {
        lParam |= KeyAltContext;
    }
    if (wasDown || !down) {
        lParam |= KeyWasDown;
    }
    if (!down) {
        lParam |= KeyReleased;
    }
    const UINT msg =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    SendMessage(target, msg, virtualKey, lParam);
    if (!down) {
        return;
    }
    for (const char c : text) {
        if (!Find(target)) {
            break;
        }
        SendMessage(target, altOnly ? WM_SYSCHAR : WM_CHAR,
                    static_cast<WPARAM>(static_cast<unsigned char>(c)), lParam);
    }
}

void InputFocus(HWND topLevel, bool focused) {
    auto& s = State();
    if (!Find(topLevel)) {
        return;
    }
    if (focused) {
        s.active = topLevel;
        if (!InSubtree(topLevel, s.focus)) {
            const auto it = s.lastFocus.find(topLevel);
            const HWND restore =
                it != s.lastFocus.end() && InSubtree(topLevel, it->second) ? it->second : topLevel;
            SetFocus(restore);
        }
        return;
    }
    if (InSubtree(topLevel, s.focus)) {
        s.lastFocus[topLevel] = s.focus;
        SetFocus(nullptr);
    }
    if (s.active == topLevel) {
        s.active = nullptr;
    }
}

} // namespace kernel
