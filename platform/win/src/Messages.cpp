// Sending, posting, retrieving and dispatching messages.
//
// SendMessage calls the window procedure directly, so a handler may send to itself or to other
// windows and nest as deeply as the stack allows. Posted messages wait in one queue for the
// kernel's thread and are taken first, then the input queue's messages (Input.cpp); WM_PAINT
// and WM_TIMER are never queued but made up when both queues are empty, WM_PAINT for a window
// with something to paint and WM_TIMER for a timer that is due, in that order of priority.

#include "KernelState.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace kernel::detail;

namespace {

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return message >= filterMin && message <= filterMax;
}

bool MatchesWindow(HWND filter, HWND hwnd) {
    return !filter || filter == hwnd || IsChild(filter, hwnd);
}

DWORD PackedCursorPos() {
    const POINT p = State().cursorPos;
    return static_cast<DWORD>(MAKELPARAM(p.X, p.Y));
}

// Finds a window that needs painting, parents before their children, in z-order.
HWND FindPaintTarget(HWND hwnd, HWND filter) {
    Window* w = Find(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) {
        return nullptr;
    }
    if (NeedsPaint(*w) && MatchesWindow(filter, hwnd)) {
        return hwnd;
    }
    for (HWND child : w->children) {
        if (HWND target = FindPaintTarget(child, filter)) {
            return target;
        }
    }
    return nullptr;
}

HWND FindPaintTarget(HWND filter) {
    for (HWND top : State().topLevels) {
        if (HWND target = FindPaintTarget(top, filter)) {
            return target;
        }
    }
    return nullptr;
}

// The index of the earliest due timer matching the filter, or -1.
long FindDueTimer(HWND filter) {
    auto& s = State();
    const DWORD now = kernel::GetClock().Now();
    long best = -1;
    for (std::size_t i = 0; i < s.timers.size(); ++i) {
        const Timer& t = s.timers[i];
        if (static_cast<std::int32_t>(t.due - now) > 0 ||
            (filter && !MatchesWindow(filter, t.hwnd))) {
            continue;
        }
        if (best < 0) {
            best = static_cast<long>(i);
            continue;
        }
        const Timer& b = s.timers[static_cast<std::size_t>(best)];
        const auto diff = static_cast<std::int32_t>(t.due - b.due);
        if (diff < 0 || (diff == 0 && t.sequence < b.sequence)) {
            best = static_cast<long>(i);
        }
    }
    return best;
}

void Stamp(MSG* msg) {
    msg->time = kernel::GetClock().Now();
    msg->pt = State().cursorPos;
}

} // namespace

namespace kernel::detail {

void DispatchPosted() {
    auto& s = State();
    for (;;) {
        if (!s.posted.empty()) {
            const MSG m = s.posted.front();
            s.posted.pop_front();
            DispatchMessage(&m);
            continue;
        }
        MSG m;
        if (!PeekInput(&m, nullptr, 0, 0, true)) {
            return;
        }
        DispatchMessage(&m);
    }
}

void DropPostedOf(HWND hwnd) {
    const auto of = [hwnd](const MSG& m) { return m.hwnd == hwnd; };
    auto& q = State().posted;
    q.erase(std::remove_if(q.begin(), q.end(), of), q.end());
    auto& ready = State().inputReady;
    ready.erase(std::remove_if(ready.begin(), ready.end(), of), ready.end());
}

} // namespace kernel::detail

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w || !w->proc) {
        return 0;
    }
    return w->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A message for no window is a thread message: GetMessage returns it and DispatchMessage
    // ignores it.
    if (hwnd && !Find(hwnd)) {
        return FALSE;
    }
    auto& s = State();
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    Stamp(&m);
    s.posted.push_back(m);
    if (s.backend) {
        s.backend->MessagesPosted();
    }
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    auto& s = State();
    s.quitPosted = true;
    s.quitCode = exitCode;
    if (s.backend) {
        s.backend->MessagesPosted();
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    auto& s = State();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    MSG found;
    bool have = false;
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (InRange(it->message, filterMin, filterMax) && MatchesWindow(hwnd, it->hwnd)) {
            found = *it;
            have = true;
            if (remove) {
                s.posted.erase(it);
            }
            break;
        }
    }
    if (!have && PeekInput(&found, hwnd, filterMin, filterMax, remove)) {
        have = true;
    }
    if (!have && s.quitPosted && InRange(WM_QUIT, filterMin, filterMax)) {
        found.message = WM_QUIT;
        found.wParam = static_cast<WPARAM>(s.quitCode);
        Stamp(&found);
        have = true;
        if (remove) {
            s.quitPosted = false;
        }
    }
    if (!have && InRange(WM_PAINT, filterMin, filterMax)) {
        if (HWND target = FindPaintTarget(hwnd)) {
            found.hwnd = target;
            found.message = WM_PAINT;
            Stamp(&found);
            have = true;
        }
    }
    if (!have && InRange(WM_TIMER, filterMin, filterMax)) {
        const long index = FindDueTimer(hwnd);
        if (index >= 0) {
            Timer& t = s.timers[static_cast<std::size_t>(index)];
            found.hwnd = t.hwnd;
            found.message = WM_TIMER;
            found.wParam = t.id;
            found.lParam = reinterpret_cast<LPARAM>(t.proc);
            Stamp(&found);
            have = true;
            if (remove) {
                t.due = found.time + t.period;
                ReportTimers();
            }
        }
    }
    if (!have) {
        return FALSE;
    }
    if (remove) {
        s.messageTime = found.time;
        s.messagePos = static_cast<DWORD>(MAKELPARAM(found.pt.X, found.pt.Y));
    }
    if (msg) {
        *msg = found;
    }
    return TRUE;
}

// With no backend and no timer left, nothing can ever arrive; GetMessage then reports the end
// of the loop as if WM_QUIT had been posted, instead of blocking for ever.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    auto& s = State();
    MSG local;
    MSG* out = msg ? msg : &local;
    for (;;) {
        if (PeekMessage(out, hwnd, filterMin, filterMax, PM_REMOVE)) {
            return out->message == WM_QUIT ? FALSE : TRUE;
        }
        if (WaitForEvents()) {
            continue;
        }
        if (s.timers.empty()) {
            *out = MSG{};
            out->message = WM_QUIT;
            return FALSE;
        }
        // Idle until the earliest timer is due: the virtual clock jumps there, the system clock
        // is waited for.
        DWORD next = s.timers.front().due;
        for (const Timer& t : s.timers) {
            if (static_cast<std::int32_t>(t.due - next) < 0) {
                next = t.due;
            }
        }
        auto& clock = kernel::GetClock();
        if (auto* virtualClock = dynamic_cast<kernel::VirtualClock*>(&clock)) {
            if (static_cast<std::int32_t>(next - virtualClock->Now()) > 0) {
                virtualClock->Set(next);
            }
        } else {
            const auto wait = static_cast<std::int32_t>(next - clock.Now());
            if (wait > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            }
        }
    }
}

// Keyboard input already arrives with its characters (kernel::InputKey sends WM_CHAR after the
// key), so there is nothing left to translate.
BOOL TranslateMessage(const MSG* msg) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || (!msg->hwnd && msg->message != WM_TIMER)) {
        return 0;
    }
    auto& s = State();
    const DWORD savedTime = s.messageTime;
    s.messageTime = msg->time;
    LRESULT result = 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a timer that is still set with this procedure may be called through lParam; a
        // forged or stale WM_TIMER calls nothing.
        const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        const bool known = std::any_of(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
            return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
        });
        if (known) {
            proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        }
    } else if (msg->message == WM_PAINT) {
        DeliverPaint(msg->hwnd);
    } else if (msg->hwnd) {
        result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    s.messageTime = savedTime;
    return result;
}

DWORD GetMessageTime() {
    const auto& s = State();
    return s.messageTime ? s.messageTime : kernel::GetClock().Now();
}

DWORD GetMessagePos() {
    const auto& s = State();
    return s.messageTime ? s.messagePos : PackedCursorPos();
}

namespace kernel {

int PumpMessages() {
    auto& s = State();
    int count = 0;
    for (;;) {
        if (!s.posted.empty()) {
            MSG m = s.posted.front();
            s.posted.pop_front();
            DispatchMessage(&m);
            ++count;
            continue;
        }
        if (MSG m; PeekInput(&m, nullptr, 0, 0, true)) {
            DispatchMessage(&m);
            ++count;
            continue;
        }
        if (HWND target = FindPaintTarget(nullptr)) {
            DeliverPaint(target);
            ++count;
            continue;
        }
        MSG m;
        if (PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            DispatchMessage(&m);
            ++count;
            continue;
        }
        return count;
    }
}

} // namespace kernel
