// The kernel's timers and posted messages run on Qt's event loop with the machine's clock. These
// are the only tests that wait in real time; each ends as soon as what it waits for happens.

#include "BackendFixture.h"

namespace qttest {
namespace {

constexpr UINT kTimerPeriodMs = 15;
constexpr UINT_PTR kTimerId = 7;

class EventLoop : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        FWindow = CreateSpy(WS_OVERLAPPED, Bounds(0, 0, 50, 50), RGB(0, 0, 0));
    }
    HWND FWindow = nullptr;
};

TEST_F(EventLoop, TimersFireRepeatedlyFromTheEventLoop) {
    SetTimer(FWindow, kTimerId, kTimerPeriodMs, nullptr);
    const bool fired = RunUntil([&] { return MessagesOf(FWindow, {WM_TIMER}).size() >= 3; });
    ASSERT_TRUE(fired);
    for (const Recorded& r : MessagesOf(FWindow, {WM_TIMER})) {
        EXPECT_EQ(r.wParam, kTimerId);
    }
}

TEST_F(EventLoop, PostedMessagesArriveInOrderWithoutAnExplicitPump) {
    PostMessage(FWindow, WM_APP, 1, 0);
    PostMessage(FWindow, WM_APP, 2, 0);
    ASSERT_TRUE(RunUntil([&] { return MessagesOf(FWindow, {WM_APP}).size() == 2; }));
    const auto got = MessagesOf(FWindow, {WM_APP});
    EXPECT_EQ(got[0].wParam, 1u);
    EXPECT_EQ(got[1].wParam, 2u);
}

} // namespace
} // namespace qttest
