// Timers on the virtual clock.

#include "KernelFixture.h"

namespace {

// Each test starts with one top-level window and an empty log. The message handler stamps WM_TIMER
// records with the clock, Fired() reads those stamps back, and a test sets react to run code
// inside the timer's handler.
class TimersTest : public KernelTest {
protected:
    // (timer id, clock time) of every WM_TIMER, in order.
    std::vector<std::pair<UINT_PTR, DWORD>> Fired() const {
        std::vector<std::pair<UINT_PTR, DWORD>> out;
        for (const Recorded& r : log) {
            if (r.msg == WM_TIMER) {
                out.emplace_back(r.wParam, static_cast<DWORD>(r.lParam));
            }
        }
        return out;
    }

    void SetUp() override {
        KernelTest::SetUp();
        top = MakeTop(Bounds(0, 0, 10, 10));
        // Messages left over from creating the window are delivered now, before the log is
        // cleared, so that they cannot mix with those a test causes.
        kernel::PumpMessages();
        // The recorded lParam of WM_TIMER is replaced by the time it fired at.
        onMessage = [this](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_TIMER) {
                // The spy has already logged this message, so the last record is the one being
                // handled. It is stamped before react runs, because react may cause further
                // messages and then the last record would be another one.
                log.back().lParam = static_cast<LPARAM>(GetTickCount());
                if (react) {
                    react(w);
                }
                return 0;
            }
            return std::nullopt;
        };
        log.clear();
    }

    HWND top = nullptr;
    // Called with the timer id from within WM_TIMER; left empty, it is skipped.
    std::function<void(UINT_PTR)> react;
};

TEST_F(TimersTest, FireInDueOrderOncePerPeriodCovered) {
    struct Case {
        const char* name;
        std::vector<std::pair<UINT_PTR, UINT>> timers; // id, period
        DWORD advance;
        std::vector<std::pair<UINT_PTR, DWORD>> expected;
    };
    // With periods 30 and 50 over 100 ms, timer 1 is due at 30, 60 and 90 and timer 2 at 50 and
    // 100, and the calls come merged by time. When two are due together, the one set first goes
    // first: 7 comes before 3, so the id does not decide. A period of 1 counts as 10, giving ticks
    // at 10 and 20 within 25 ms.
    const Case cases[] = {
        {"NotYetDue", {{1, 100}}, 99, {}},
        {"ExactlyDue", {{1, 100}}, 100, {{1, 100}}},
        {"SeveralPeriods", {{1, 30}}, 100, {{1, 30}, {1, 60}, {1, 90}}},
        {"TwoInterleaved", {{1, 30}, {2, 50}}, 100, {{1, 30}, {2, 50}, {1, 60}, {1, 90}, {2, 100}}},
        {"SameDueKeepsSetOrder", {{7, 40}, {3, 40}}, 40, {{7, 40}, {3, 40}}},
        {"ShortPeriodIsClampedToTenMs", {{1, 1}}, 25, {{1, 10}, {1, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset puts the clock back to 0 and drops the timers of the case before. It also
        // destroys the window, so a new one has to be made.
        kernel::Reset();
        top = MakeTop(Bounds(0, 0, 10, 10));
        kernel::PumpMessages();
        log.clear();
        for (auto [id, period] : c.timers) {
            EXPECT_NE(SetTimer(top, id, period, nullptr), 0u);
        }
        kernel::AdvanceClock(c.advance);
        EXPECT_EQ(Fired(), c.expected);
        // The clock ends at the full advance, not at the last timer that fired: 99 in the first
        // case, where none did.
        EXPECT_EQ(GetTickCount(), c.advance);
    }
}

TEST_F(TimersTest, KillInsideHandlerStopsIt) {
    SetTimer(top, 1, 10, nullptr);
    SetTimer(top, 2, 15, nullptr);
    react = [&](UINT_PTR id) {
        if (id == 1) {
            KillTimer(top, 2);
            // Timer 1 kills itself while its own tick is being handled, so it must not be set
            // going again when the handler returns. Timer 2, due at 15, is killed at 10 and does
            // not fire at all.
            KillTimer(top, 1);
        }
    };
    kernel::AdvanceClock(100);
    EXPECT_EQ(Fired(), (std::vector<std::pair<UINT_PTR, DWORD>>{{1, 10}}));
}

TEST_F(TimersTest, ResetReplacesTheTimerAndItsPeriod) {
    SetTimer(top, 1, 10, nullptr);
    kernel::AdvanceClock(5);
    SetTimer(top, 1, 20, nullptr); // due at 25 now, not at 10
    react = [&](UINT_PTR id) {
        // The first tick at 25 is followed by one at 45, where the period becomes 50. The next is
        // then due at 95 and the one after at 145, past the end of the run at 100.
        if (GetTickCount() == 45) {
            SetTimer(top, 1, 50, nullptr); // re-set from inside its own handler
        }
    };
    kernel::AdvanceClock(95);
    EXPECT_EQ(Fired(), (std::vector<std::pair<UINT_PTR, DWORD>>{{1, 25}, {1, 45}, {1, 95}}));
}

TEST_F(TimersTest, KillTimerFailsForUnknownTimer) {
    EXPECT_FALSE(KillTimer(top, 5));
    SetTimer(top, 5, 10, nullptr);
    EXPECT_TRUE(KillTimer(top, 5));
    EXPECT_FALSE(KillTimer(top, 5));
}

// A timer procedure is a plain function pointer and cannot capture anything, so its calls are
// collected in a variable outside the test. The test clears it first.
std::vector<std::pair<UINT_PTR, DWORD>> procCalls;
void RecordProc(HWND, UINT msg, UINT_PTR id, DWORD time) {
    procCalls.emplace_back(id, time);
}

TEST_F(TimersTest, TimerProcsAndWindowlessTimersWithGeneratedIds) {
    procCalls.clear();
    // With no window and an id of 0 the kernel picks the id and returns it, and that id is what
    // the procedure receives and what KillTimer needs.
    const UINT_PTR a = SetTimer(nullptr, 0, 10, &RecordProc);
    const UINT_PTR b = SetTimer(nullptr, 0, 15, &RecordProc);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    SetTimer(top, 4, 20, &RecordProc);
    kernel::AdvanceClock(20);
    // At time 20 the second tick of a and the first of timer 4 fall together, and a goes first.
    // The next tick of b would be at 30.
    EXPECT_EQ(procCalls,
              (std::vector<std::pair<UINT_PTR, DWORD>>{{a, 10}, {b, 15}, {a, 20}, {4, 20}}));
    // A procedure timer does not reach the window procedure.
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(KillTimer(nullptr, a));
}

TEST_F(TimersTest, PostedMessagesAreDispatchedBeforeEachTimer) {
    SetTimer(top, 1, 10, nullptr);
    PostMessage(top, WM_USER, 0, 0);
    kernel::AdvanceClock(10);
    EXPECT_EQ(Sequence({WM_USER, WM_TIMER}),
              (std::vector<std::pair<HWND, UINT>>{{top, WM_USER}, {top, WM_TIMER}}));
}

class RecordingBackend : public kernel::ScreenBackend {
public:
    void TimersChanged(DWORD nextDue) override { reported.push_back(nextDue); }
    std::vector<DWORD> reported;
};

TEST_F(TimersTest, BackendHearsTheNextDueTime) {
    RecordingBackend backend;
    kernel::SetScreenBackend(&backend);
    SetTimer(top, 1, 100, nullptr);
    SetTimer(top, 2, 30, nullptr);
    KillTimer(top, 2);
    KillTimer(top, 1);
    kernel::SetScreenBackend(nullptr);
    // The clock stands at 0, so due times equal periods: 100 for the first timer, 30 once a
    // shorter one is added, 100 again when that one is killed, and 0xFFFFFFFF when no timer is
    // left.
    EXPECT_EQ(backend.reported, (std::vector<DWORD>{100, 30, 100, 0xFFFFFFFF}));
}

} // namespace
