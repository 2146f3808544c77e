// TTimer on the kernel's virtual clock.

#include <vcl/Timer.h>

#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TimerTest, FiresOnTheVirtualClockWhileEnabledWithAnInterval) {
    kernel::Reset();
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    };
    timer.SetInterval(100);

    struct Step {
        const char* name;
        std::function<void()> change;
        DWORD advance;
        int expectedTicks;
    };
    // Each step starts from the state the one before left, so their order matters. After 250 the
    // old count stands at 50; the new interval of 50 starts afresh, so 120 gives ticks at 50 and
    // 100. In the last step 150 and 50 add up to 200 and give one tick, where a restarted count
    // would give none.
    const Step steps[] = {
        {"runs every interval", [] {}, 250, 2},
        {"a new interval starts counting now", [&] { timer.SetInterval(50); }, 120, 2},
        {"disabled", [&] { timer.SetEnabled(false); }, 500, 0},
        {"enabled again", [&] { timer.SetEnabled(true); }, 50, 1},
        {"interval zero stops it", [&] { timer.SetInterval(0); }, 500, 0},
        {"an interval again", [&] { timer.SetInterval(200); }, 400, 2},
        {"the same interval keeps the count going",
         [&] {
             kernel::AdvanceClock(150);
             timer.SetInterval(200);
         },
         50, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Cleared after the change, so just the ticks of the advance below count.
        ticks = 0;
        kernel::AdvanceClock(step.advance);
        EXPECT_EQ(ticks, step.expectedTicks);
    }
}

TEST(TimerTest, HandlerMayStopItsOwnTimer) {
    kernel::Reset();
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
    };

    // Ten intervals pass in one call, so a single tick shows that disabling takes effect at once.
    kernel::AdvanceClock(100);

    EXPECT_EQ(ticks, 1);
}

} // namespace
