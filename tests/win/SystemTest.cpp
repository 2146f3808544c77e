// System metrics, beeps and the reset between tests.

#include "KernelFixture.h"

#include <gfx/Gdi.h>

#include <string>

namespace {

class SystemTest : public KernelTest {
protected:
    void TearDown() override {
        kernel::SetScreenSize(1920, 1080);
        KernelTest::TearDown();
    }
};

TEST_F(SystemTest, ScreenSizeFollowsTheBackend) {
    kernel::SetScreenSize(1280, 720);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 720);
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
    kernel::SetScreenBackend(nullptr);
    ASSERT_EQ(kernel::Beeps().size(), 1u);
    EXPECT_EQ(kernel::Beeps()[0].type, MB_ICONEXCLAMATION);
    EXPECT_EQ(kernel::Beeps()[0].time, 70u);
    EXPECT_EQ(backend.types, std::vector<UINT>{MB_ICONEXCLAMATION});
    kernel::ClearBeeps();
    EXPECT_TRUE(kernel::Beeps().empty());
}

TEST_F(SystemTest, ResetDestroysWindowsWithTheirMessagesAndKeepsClasses) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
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
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetFocus(), nullptr);
    WNDCLASS wc;
    EXPECT_TRUE(GetClassInfo(nullptr, SpyClass, &wc));
    log.clear();
    kernel::AdvanceClock(100);
    EXPECT_TRUE(log.empty());
}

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
    MakeChild(top, Bounds(0, 0, 5, 5));
    // A window whose creation is refused is never announced.
    onMessage = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_CREATE ? std::optional<LRESULT>(-1) : std::nullopt;
    };
    EXPECT_EQ(MakeTop(Bounds(0, 0, 10, 10)), nullptr);
    onMessage = nullptr;
    kernel::Reset();
    EXPECT_EQ(kernel::GetScreenBackend(), &backend);
    kernel::SetScreenBackend(nullptr);
    const std::vector<std::pair<std::string, HWND>> expected = {
        {"created", top}, {"shown", top}, {"hidden", top}, {"destroyed", top}};
    EXPECT_EQ(backend.events, expected);
}

} // namespace
