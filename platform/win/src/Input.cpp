// Focus, capture, the cursor, the key state and the input queue.
//
// Input from the backend (or from a test) arrives in the client coordinates of a top-level
// window and waits in the input queue. It becomes a message when a message loop takes it: only
// then does the kernel find the window it goes to (the capture and the focus of that moment
// decide), update the key and button state that GetKeyState reports and recognise double
// clicks. So a modal loop inside a message (a tree tracking a press) reads the moves and the
// release that follow the press, on a real screen and in a scripted test alike.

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

// The buttons held and the modifiers of an event, as the MK_* flags of its message. A button
// event changes its own button's state before its message is made.
WPARAM MouseFlags(const Modifiers& mods, UINT changedButton = 0, bool changedDown = false) {
    const auto held = [&](UINT vk) { return vk == changedButton ? changedDown : IsDown(vk); };
    WPARAM flags = 0;
    if (held(VK_LBUTTON)) {
        flags |= MK_LBUTTON;
    }
    if (held(VK_RBUTTON)) {
        flags |= MK_RBUTTON;
    }
    if (held(VK_MBUTTON)) {
        flags |= MK_MBUTTON;
    }
    if (mods.Shift) {
        flags |= MK_SHIFT;
    }
    if (mods.Ctrl) {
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

POINT ScreenPoint(const InputEvent& e) {
    const POINT origin = ClientOrigin(e.topLevel);
    return {origin.X + e.point.X, origin.Y + e.point.Y};
}

// Takes a mouse event: the modifiers, the cursor and the message time become the kernel's.
void TakeMouseEvent(const InputEvent& e, POINT screen) {
    auto& s = State();
    ApplyModifiers(e.mods);
    s.cursorPos = screen;
    s.messageTime = e.time;
    s.messagePos = static_cast<DWORD>(MAKELPARAM(screen.X, screen.Y));
}

// A second press of the same button on the same window, soon enough and close enough to the
// first, is a double click when the window's class asks for them. Only a press that is taken
// from the queue (commit) is remembered for the next one.
bool IsDoubleClick(HWND target, MouseButton button, POINT screen, DWORD now, bool commit) {
    auto& s = State();
    auto& last = s.lastClick;
    Window* w = Find(target);
    const bool wanted = w && (w->cls->wc.style & CS_DBLCLKS);
    const bool repeat =
        last.valid && last.hwnd == target && last.button == button &&
        now - last.time <= GetDoubleClickTime() &&
        std::abs(screen.X - last.screen.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(screen.Y - last.screen.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (!commit) {
        return wanted && repeat;
    }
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

// ---- From input events to messages ----

namespace {

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const InputEvent& e,
                POINT screen) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = e.time;
    m.pt = screen;
    return m;
}

bool TranslateMove(const InputEvent& e, bool commit, MSG& out) {
    auto& s = State();
    const POINT screen = ScreenPoint(e);
    if (commit) {
        TakeMouseEvent(e, screen);
    }
    if (s.barTracking.hwnd) {
        if (commit) {
            HandleBarMouseMove(screen);
        }
        return false;
    }
    const HWND target = s.capture ? s.capture : WindowAtIn(e.topLevel, screen);
    if (target && !s.capture && !InClient(target, screen)) {
        // Over a border or a scroll bar: no client mouse message, but the window still chooses
        // the cursor for the part it is over.
        if (commit) {
            LeaveLastMoveTarget(nullptr);
            const POINT origin = WindowOrigin(target);
            NoteBarHover(target, {screen.X - origin.X, screen.Y - origin.Y});
            const LPARAM at = MAKELPARAM(screen.X, screen.Y);
            const auto hit = static_cast<Integer>(SendMessage(target, WM_NCHITTEST, 0, at));
            if (Find(target)) {
                SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                            MAKELPARAM(hit, WM_MOUSEMOVE));
            }
        }
        return false;
    }
    if (commit) {
        ClearBarHover();
        LeaveLastMoveTarget(target);
    }
    if (!target) {
        return false;
    }
    if (commit) {
        s.lastMoveTarget = target;
        if (!s.capture) {
            SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                        MAKELPARAM(static_cast<Integer>(HTCLIENT), WM_MOUSEMOVE));
        }
    }
    if (!Find(target)) {
        return false;
    }
    out = MakeMessage(target, WM_MOUSEMOVE, MouseFlags(e.mods), ClientLParam(target, screen), e,
                      screen);
    return true;
}

bool TranslateButton(const InputEvent& e, bool commit, MSG& out) {
    auto& s = State();
    const POINT screen = ScreenPoint(e);
    const UINT key = ButtonKey(e.button);
    if (commit) {
        TakeMouseEvent(e, screen);
        SetKey(key, e.down);
    }
    if (s.barTracking.hwnd) {
        if (commit && !e.down && e.button == MouseButton::Left) {
            HandleBarMouseUp(screen);
        }
        return false;
    }
    const HWND target = s.capture ? s.capture : WindowAtIn(e.topLevel, screen);
    if (!target) {
        return false;
    }
    if (!s.capture && !InClient(target, screen)) {
        if (commit && e.down && e.button == MouseButton::Left) {
            const POINT origin = WindowOrigin(target);
            HandleBarMouseDown(target, {screen.X - origin.X, screen.Y - origin.Y});
        }
        return false;
    }
    const bool doubleClick = e.down && IsDoubleClick(target, e.button, screen, e.time, commit);
    out = MakeMessage(target, ButtonMessage(e.button, e.down, doubleClick),
                      MouseFlags(e.mods, key, e.down), ClientLParam(target, screen), e, screen);
    return true;
}

// The wheel goes to the focus window, as keys do; its position is in screen coordinates.
bool TranslateWheel(const InputEvent& e, bool commit, MSG& out) {
    auto& s = State();
    const POINT screen = ScreenPoint(e);
    if (commit) {
        TakeMouseEvent(e, screen);
    }
    const HWND target = s.focus ? s.focus : WindowAtIn(e.topLevel, screen);
    if (!target) {
        return false;
    }
    out = MakeMessage(target, WM_MOUSEWHEEL,
                      MAKEWPARAM(static_cast<Integer>(MouseFlags(e.mods)), e.delta),
                      MAKELPARAM(screen.X, screen.Y), e, screen);
    return true;
}

// A key goes to the focus window; the characters it typed follow it as WM_CHAR (WM_SYSCHAR with
// Alt), each taken from the queue after it.
bool TranslateKey(const InputEvent& e, bool commit, MSG& out) {
    auto& s = State();
    const bool wasDown = IsDown(e.key);
    if (commit) {
        ApplyModifiers(e.mods);
        SetKey(e.key, e.down);
        s.messageTime = e.time;
    }
    const HWND target = s.focus ? s.focus : s.active;
    if (!Find(target)) {
        return false;
    }
    // Alt turns keys into system keys, and so does F10, the menu key of the window system. Alt
    // with Ctrl is AltGr on many keyboards, which types ordinary characters.
    const bool altOnly = e.mods.Alt && !e.mods.Ctrl;
    const bool system = altOnly || e.key == VK_F10;
    LPARAM lParam = KeyRepeatOnce;
    if (e.mods.Alt) {
        lParam |= KeyAltContext;
    }
    if (wasDown || !e.down) {
        lParam |= KeyWasDown;
    }
    if (!e.down) {
        lParam |= KeyReleased;
    }
    const UINT msg =
        e.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    out = MakeMessage(target, msg, e.key, lParam, e, s.cursorPos);
    if (commit && e.down) {
        for (const char c : e.text) {
            s.inputReady.push_back(MakeMessage(target, altOnly ? WM_SYSCHAR : WM_CHAR,
                                               static_cast<WPARAM>(static_cast<unsigned char>(c)),
                                               lParam, e, s.cursorPos));
        }
    }
    return true;
}

void TakeFocusEvent(const InputEvent& e) {
    auto& s = State();
    const HWND topLevel = e.topLevel;
    if (!Find(topLevel)) {
        return;
    }
    if (e.down) {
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

// The message an input event makes, if any. With commit the event is being taken: the kernel's
// state follows it and what it causes besides its message (cursor questions, leave reports,
// focus changes) happens now.
bool Translate(const InputEvent& e, bool commit, MSG& out) {
    switch (e.kind) {
    case InputKind::Move:
        return Find(e.topLevel) && TranslateMove(e, commit, out);
    case InputKind::Button:
        return Find(e.topLevel) && TranslateButton(e, commit, out);
    case InputKind::Wheel:
        return Find(e.topLevel) && TranslateWheel(e, commit, out);
    case InputKind::Key:
        return TranslateKey(e, commit, out);
    case InputKind::Leave:
        if (commit) {
            auto& s = State();
            if (s.lastMoveTarget && TopLevelOf(s.lastMoveTarget) == e.topLevel) {
                LeaveLastMoveTarget(nullptr);
            }
            ClearBarHover();
        }
        return false;
    case InputKind::Focus:
        if (commit) {
            TakeFocusEvent(e);
        }
        return false;
    }
    return false;
}

bool Matches(const MSG& m, HWND filter, UINT filterMin, UINT filterMax) {
    const bool inRange =
        (filterMin == 0 && filterMax == 0) || (m.message >= filterMin && m.message <= filterMax);
    return inRange && (!filter || filter == m.hwnd || IsChild(filter, m.hwnd));
}

// Queues an event. Outside a wait nobody else will take it, so it is delivered at once, in
// order behind what was queued before; inside one, the waiting loop takes it.
void Enqueue(InputEvent e) {
    auto& s = State();
    e.time = kernel::GetClock().Now();
    s.input.push_back(std::move(e));
    if (s.waitDepth == 0 && s.holdDepth == 0) {
        DeliverInput();
    }
}

} // namespace

namespace kernel::detail {

bool PeekInput(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    auto& s = State();
    for (;;) {
        if (!s.inputReady.empty()) {
            const MSG m = s.inputReady.front();
            if (!Find(m.hwnd)) {
                s.inputReady.pop_front();
                continue;
            }
            if (!Matches(m, filter, filterMin, filterMax)) {
                return false;
            }
            if (remove) {
                s.inputReady.pop_front();
            }
            *msg = m;
            return true;
        }
        if (s.input.empty()) {
            return false;
        }
        // Input is taken in order: an event whose message the filter refuses blocks the ones
        // behind it.
        MSG m;
        const bool makes = Translate(s.input.front(), false, m);
        if (makes && !Matches(m, filter, filterMin, filterMax)) {
            return false;
        }
        if (!remove) {
            if (makes) {
                *msg = m;
            }
            return makes;
        }
        const InputEvent e = std::move(s.input.front());
        s.input.pop_front();
        if (Translate(e, true, m)) {
            // What the event caused on the way may have moved it elsewhere; it waits then.
            s.inputReady.push_front(m);
        }
    }
}

void DeliverInput() {
    MSG m;
    while (PeekInput(&m, nullptr, 0, 0, true)) {
        DispatchMessage(&m);
    }
}

bool WaitForEvents() {
    auto& s = State();
    if (!s.backend) {
        return false;
    }
    ++s.waitDepth;
    struct Leave {
        ~Leave() {
            auto& st = State();
            --st.waitDepth;
            // A pump the backend skipped while the kernel waited is asked for again.
            if (st.waitDepth == 0 && st.backend &&
                (!st.posted.empty() || !st.input.empty() || !st.inputReady.empty())) {
                st.backend->MessagesPosted();
            }
        }
    } leave;
    s.backend->WaitForEvents();
    return true;
}

} // namespace kernel::detail

BOOL WaitMessage() {
    auto& s = State();
    if (!s.posted.empty() || !s.input.empty() || !s.inputReady.empty()) {
        return TRUE;
    }
    return WaitForEvents() ? TRUE : FALSE;
}

namespace kernel {

bool IsWaitingForEvents() {
    return State().waitDepth > 0;
}

void HoldInput() {
    ++State().holdDepth;
}

void ReleaseInput() {
    auto& s = State();
    if (s.holdDepth > 0 && --s.holdDepth == 0 && s.waitDepth == 0) {
        DeliverInput();
    }
}

void InputMouseMove(HWND topLevel, POINT clientPoint, Modifiers mods) {
    InputEvent e;
    e.kind = InputKind::Move;
    e.topLevel = topLevel;
    e.point = clientPoint;
    e.mods = mods;
    Enqueue(std::move(e));
}

void InputMouseButton(HWND topLevel, POINT clientPoint, MouseButton button, bool down,
                      Modifiers mods) {
    InputEvent e;
    e.kind = InputKind::Button;
    e.topLevel = topLevel;
    e.point = clientPoint;
    e.button = button;
    e.down = down;
    e.mods = mods;
    Enqueue(std::move(e));
}

void InputMouseWheel(HWND topLevel, POINT clientPoint, int delta, Modifiers mods) {
    InputEvent e;
    e.kind = InputKind::Wheel;
    e.topLevel = topLevel;
    e.point = clientPoint;
    e.delta = delta;
    e.mods = mods;
    Enqueue(std::move(e));
}

void InputMouseLeave(HWND topLevel) {
    InputEvent e;
    e.kind = InputKind::Leave;
    e.topLevel = topLevel;
    Enqueue(std::move(e));
}

void InputKey(UINT virtualKey, bool down, Modifiers mods, const AnsiString& text) {
    InputEvent e;
    e.kind = InputKind::Key;
    e.key = virtualKey;
    e.down = down;
    e.mods = mods;
    e.text = text;
    Enqueue(std::move(e));
}

void InputFocus(HWND topLevel, bool focused) {
    InputEvent e;
    e.kind = InputKind::Focus;
    e.topLevel = topLevel;
    e.down = focused;
    Enqueue(std::move(e));
}

} // namespace kernel
