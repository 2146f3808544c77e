// System metrics, beeps and the reset between tests.

#include "KernelFixture.h"

#include <gfx/Gdi.h>

#include <algorithm>
#include <string>

namespace {

// Screen size and dpi belong to the kernel, not to the fixture, so a value set by one test would
// still be in force in the next. The teardown therefore puts both back, and does so before the
// base fixture takes down its own state.
class SystemTest : public KernelTest {
protected:
    void TearDown() override {
        kernel::SetScreenSize(1920, 1080);
        kernel::SetScreenDpi(kernel::DefaultScreenDpi);
        KernelTest::TearDown();
    }
};

TEST_F(SystemTest, ScreenSizeFollowsTheBackend) {
    kernel::SetScreenSize(1280, 720);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 720);
}

// Metrics grow with the screen's resolution, since coordinates are the screen's own pixels;
// one-pixel borders and the two-pixel 3-D edge keep their lines.
TEST_F(SystemTest, MetricsFollowTheScreenResolution) {
    struct Row {
        int Index;
        int At96;
        int At192;
    };
    // At 192 dpi the scaled metrics are twice their value at 96, so SM_CXDRAG goes from 4 to 8,
    // while SM_CXBORDER stays at 1 and SM_CXEDGE at 2.
    const Row rows[] = {{SM_CXVSCROLL, 16, 32}, {SM_CYHSCROLL, 16, 32}, {SM_CXSMICON, 16, 32},
                        {SM_CXICON, 32, 64},    {SM_CXDRAG, 4, 8},      {SM_CXDOUBLECLK, 4, 8},
                        {SM_CXBORDER, 1, 1},    {SM_CXEDGE, 2, 2}};
    for (const Row& r : rows) {
        // Both resolutions are set inside the loop because the row before has left the screen at
        // 192 dpi.
        kernel::SetScreenDpi(96);
        EXPECT_EQ(GetSystemMetrics(r.Index), r.At96) << "metric " << r.Index;
        kernel::SetScreenDpi(192);
        EXPECT_EQ(GetSystemMetrics(r.Index), r.At192) << "metric " << r.Index;
    }
    kernel::SetScreenDpi(96);
}

// A colour change reaches every top-level window once, and each repaints with its children; a
// window that destroys another while it hears the news does not break the broadcast.
TEST_F(SystemTest, SysColorChangeReachesTopLevelWindowsAndRepaintsThem) {
    const HWND first = MakeTop({0, 0, 100, 100});
    const HWND child = MakeChild(first, {0, 0, 50, 50});
    const HWND doomed = MakeTop({0, 0, 100, 100});
    const HWND last = MakeTop({0, 0, 100, 100});
    // The paints owed from creation are delivered here; left pending, they would show up in the
    // painted list at the end even if the broadcast invalidated nothing.
    kernel::PumpMessages();
    onMessage = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Whichever other window hears the news first destroys the doomed one. The IsWindow check
        // keeps the second listener from trying again, and the doomed window is expected to be
        // gone before its own turn comes.
        if (msg == WM_SYSCOLORCHANGE && IsWindow(doomed) && hwnd != doomed)
            DestroyWindow(doomed);
        return std::nullopt;
    };
    log.clear();

    kernel::BroadcastSysColorChange();

    std::vector<HWND> told;
    for (const Recorded& r : Only(WM_SYSCOLORCHANGE))
        told.push_back(r.hwnd);
    // Both lists are sorted because the order in which windows are told is not part of what is
    // checked, only that no window is missing or told twice.
    std::sort(told.begin(), told.end());
    std::vector<HWND> expected{first, last};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(told, expected) << "children hear it from their top-level window, if at all";
    // The broadcast's own messages are dropped so that the list below holds only what the pump
    // delivers.
    log.clear();
    kernel::PumpMessages();
    std::vector<HWND> painted;
    for (const Recorded& r : Only(WM_PAINT))
        painted.push_back(r.hwnd);
    std::sort(painted.begin(), painted.end());
    // The child joins the list here: it was not told of the change, yet it must repaint along with
    // its top-level window.
    expected = {first, child, last};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(painted, expected);
}

class BeepBackend : public kernel::ScreenBackend {
public:
    void Beep(UINT type) override { types.push_back(type); }
    std::vector<UINT> types;
};

TEST_F(SystemTest, BeepsAreRecordedWithTheirTimeAndForwarded) {
    BeepBackend backend;
    kernel::SetScreenBackend(&backend);
    kernel::AdvanceClock(70);
    MessageBeep(MB_ICONEXCLAMATION);
    // The backend is a local, so it is unhooked before it goes out of scope. The kernel keeps its
    // own list of beeps, which can still be read afterwards.
    kernel::SetScreenBackend(nullptr);
    ASSERT_EQ(kernel::Beeps().size(), 1u);
    EXPECT_EQ(kernel::Beeps()[0].type, MB_ICONEXCLAMATION);
    // The clock starts the test at 0, so advancing it by 70 stamps the beep with 70.
    EXPECT_EQ(kernel::Beeps()[0].time, 70u);
    EXPECT_EQ(backend.types, std::vector<UINT>{MB_ICONEXCLAMATION});
    kernel::ClearBeeps();
    EXPECT_TRUE(kernel::Beeps().empty());
}

TEST_F(SystemTest, ResetDestroysWindowsWithTheirMessagesAndKeepsClasses) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    // Timer, focus, held key and clock each leave something for the reset to undo. The clock stops
    // at 5, before the timer's first tick at 10, so the timer is still pending when the reset
    // comes.
    SetTimer(top, 1, 10, nullptr);
    SetFocus(top);
    kernel::InputKey(VK_SHIFT, true, {true, false, false});
    kernel::AdvanceClock(5);
    log.clear();
    kernel::Reset();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_EQ(Sequence({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<std::pair<HWND, UINT>>{{top, WM_DESTROY}, {top, WM_NCDESTROY}}));
    EXPECT_EQ(GetTickCount(), 0u);
    // GetKeyState sets the top bit of its signed result while a key is down, so a value of zero or
    // more means that Shift is up again.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetFocus(), nullptr);
    WNDCLASS wc;
    EXPECT_TRUE(GetClassInfo(nullptr, SpyClass, &wc));
    log.clear();
    // A 10 ms timer that survived the reset would tick within these 100 ms and leave a record in
    // the log.
    kernel::AdvanceClock(100);
    EXPECT_TRUE(log.empty());
}

// All three notifications go into one list, so a comparison checks their order as well as their
// number.
class SurfaceBackend : public kernel::ScreenBackend {
public:
    void TopLevelCreated(HWND hwnd) override { events.emplace_back("created", hwnd); }
    void TopLevelShown(HWND hwnd, bool visible) override {
        events.emplace_back(visible ? "shown" : "hidden", hwnd);
    }
    void TopLevelDestroyed(HWND hwnd) override { events.emplace_back("destroyed", hwnd); }
    std::vector<std::pair<std::string, HWND>> events;
};

TEST_F(SystemTest, BackendFollowsTopLevelWindowsThroughReset) {
    SurfaceBackend backend;
    kernel::SetScreenBackend(&backend);
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    // The child adds nothing to the expected events, since the backend hears of top-level windows
    // only.
    MakeChild(top, Bounds(0, 0, 5, 5));
    // A window whose creation is refused is never announced.
    onMessage = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_CREATE ? std::optional<LRESULT>(-1) : std::nullopt;
    };
    EXPECT_EQ(MakeTop(Bounds(0, 0, 10, 10)), nullptr);
    onMessage = nullptr;
    // The backend is still attached during the reset, so it hears the window being hidden and then
    // destroyed, and it must remain attached afterwards.
    kernel::Reset();
    EXPECT_EQ(kernel::GetScreenBackend(), &backend);
    kernel::SetScreenBackend(nullptr);
    const std::vector<std::pair<std::string, HWND>> expected = {
        {"created", top}, {"shown", top}, {"hidden", top}, {"destroyed", top}};
    EXPECT_EQ(backend.events, expected);
}

} // namespace
