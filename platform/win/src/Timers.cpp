// The kernel's clock and timers.
//
// Timers are kept per (window, id). They fire from the message loop as WM_TIMER made up when
// the queue is empty, from kernel::AdvanceClock on the virtual clock, or from FireDueTimers when
// a backend with a real clock says the time has come. A timer is rescheduled before its handler
// runs, so a handler may kill or re-set it (or any other timer) safely.

#include "KernelState.h"

#include <algorithm>
#include <chrono>

using namespace kernel::detail;

namespace {

// The shortest and longest intervals a timer can have; shorter and longer requests are clamped,
// as the window system does.
constexpr UINT MinimumElapse = 10;
constexpr UINT MaximumElapse = 0x7FFFFFFF;
constexpr DWORD NoTimer = 0xFFFFFFFF;
// Timers without a window get ids from here on, far from the small ids programs choose.
constexpr UINT_PTR FirstThreadTimerId = 0x7F00;

bool DueBy(const Timer& t, DWORD time) {
    return static_cast<std::int32_t>(t.due - time) <= 0;
}

// The index of the earliest timer due by the given time, or -1.
long EarliestDueBy(DWORD time) {
    const auto& timers = State().timers;
    long best = -1;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (!DueBy(timers[i], time)) {
            continue;
        }
        if (best < 0) {
            best = static_cast<long>(i);
            continue;
        }
        const Timer& b = timers[static_cast<std::size_t>(best)];
        const auto diff = static_cast<std::int32_t>(timers[i].due - b.due);
        if (diff < 0 || (diff == 0 && timers[i].sequence < b.sequence)) {
            best = static_cast<long>(i);
        }
    }
    return best;
}

std::vector<Timer>::iterator FindTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = State().timers;
    return std::find_if(timers.begin(), timers.end(),
                        [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

} // namespace

namespace kernel {

SystemClock::SystemClock()
    : FStartNs(std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count()) {}

DWORD SystemClock::Now() const {
    const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
    return static_cast<DWORD>((ns - FStartNs) / 1000000);
}

void SetClock(std::shared_ptr<Clock> clock) {
    State().clock = clock ? std::move(clock) : std::make_shared<VirtualClock>();
}

Clock& GetClock() {
    auto& s = State();
    if (!s.clock) {
        s.clock = std::make_shared<VirtualClock>();
    }
    return *s.clock;
}

void AdvanceClock(DWORD ms) {
    auto* clock = dynamic_cast<VirtualClock*>(&GetClock());
    if (!clock) {
        FireDueTimers();
        return;
    }
    const DWORD target = clock->Now() + ms;
    for (;;) {
        DispatchPosted();
        const long index = EarliestDueBy(target);
        if (index < 0) {
            break;
        }
        const DWORD due = State().timers[static_cast<std::size_t>(index)].due;
        if (static_cast<std::int32_t>(due - clock->Now()) > 0) {
            clock->Set(due);
        }
        // A periodic timer keeps its cadence from its due time, so a long span fires it once
        // per period it covers.
        FireTimer(static_cast<std::size_t>(index), due);
    }
    clock->Set(target);
    DispatchPosted();
}

void FireDueTimers() {
    const DWORD now = GetClock().Now();
    for (;;) {
        const long index = EarliestDueBy(now);
        if (index < 0) {
            break;
        }
        FireTimer(static_cast<std::size_t>(index), now);
    }
}

} // namespace kernel

namespace kernel::detail {

void FireTimer(std::size_t index, DWORD scheduledFrom) {
    auto& s = State();
    Timer& t = s.timers[index];
    t.due = scheduledFrom + t.period;
    MSG m;
    m.hwnd = t.hwnd;
    m.message = WM_TIMER;
    m.wParam = t.id;
    m.lParam = reinterpret_cast<LPARAM>(t.proc);
    m.time = GetClock().Now();
    m.pt = s.cursorPos;
    ReportTimers();
    if (m.hwnd || m.lParam) {
        DispatchMessage(&m);
    } else {
        // A timer with neither window nor procedure is a thread message for the program's loop.
        s.posted.push_back(m);
    }
}

void ReportTimers() {
    auto& s = State();
    DWORD next = NoTimer;
    const DWORD now = GetClock().Now();
    for (const Timer& t : s.timers) {
        if (next == NoTimer ||
            static_cast<std::int32_t>(t.due - now) < static_cast<std::int32_t>(next - now)) {
            next = t.due;
        }
    }
    if (next != s.reportedNextDue) {
        s.reportedNextDue = next;
        if (s.backend) {
            s.backend->TimersChanged(next);
        }
    }
}

void DropTimersOf(HWND hwnd) {
    auto& timers = State().timers;
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
    if (timers.size() != before) {
        ReportTimers();
    }
}

} // namespace kernel::detail

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !Find(hwnd)) {
        return 0;
    }
    auto& s = State();
    auto existing = FindTimer(hwnd, id);
    if (!hwnd && (id == 0 || existing == s.timers.end())) {
        // A timer without a window always gets a fresh id unless it names one it already has.
        if (s.nextThreadTimerId < FirstThreadTimerId) {
            s.nextThreadTimerId = FirstThreadTimerId;
        }
        do {
            id = s.nextThreadTimerId++;
        } while (FindTimer(nullptr, id) != s.timers.end());
        existing = s.timers.end();
    }
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.period = std::clamp(elapseMs, MinimumElapse, MaximumElapse);
    t.proc = proc;
    t.due = kernel::GetClock().Now() + t.period;
    t.sequence = ++s.timerSequence;
    if (existing != s.timers.end()) {
        *existing = t;
    } else {
        s.timers.push_back(t);
    }
    ReportTimers();
    // Success must be non-zero even for a window timer with id 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = State().timers;
    const auto it = FindTimer(hwnd, id);
    if (it == timers.end()) {
        return FALSE;
    }
    timers.erase(it);
    ReportTimers();
    return TRUE;
}

DWORD GetTickCount() {
    return kernel::GetClock().Now();
}
