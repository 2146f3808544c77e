// Sent and posted messages, the message loop and the made-up WM_PAINT.

#include "KernelFixture.h"

namespace {

// Checks the order in which sent and posted messages reach a window procedure, how the queue is
// read and when WM_PAINT appears. The spy procedure logs a message before it asks onMessage, so
// nested sends show up in the order they were entered. Posted messages wait until something
// dispatches them: kernel::PumpMessages, kernel::AdvanceClock or the loop written out with
// GetMessage.
class MessagesTest : public KernelTest {};

TEST_F(MessagesTest, SendMessageIsReentrantAcrossWindows) {
    const HWND a = MakeTop(Bounds(0, 0, 10, 10));
    const HWND b = MakeTop(Bounds(0, 0, 10, 10));
    // a counts down through b and itself; every level adds its depth to the answer.
    onMessage = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER) {
            return std::nullopt;
        }
        // Ends the recursion. WPARAM is unsigned, so going on from 0 would wrap w - 1 round to a
        // huge count.
        if (w == 0) {
            return 0;
        }
        return static_cast<LRESULT>(w) + SendMessage(h == a ? b : a, WM_USER, w - 1, 0);
    };
    log.clear();
    EXPECT_EQ(SendMessage(a, WM_USER, 50, 0), 50 * 51 / 2);
    const auto calls = Only(WM_USER);
    // Depths 50 down to 0 make 51 calls, so calls[i] carries wParam 50 - i, with a at the even
    // indexes and b at the odd ones.
    ASSERT_EQ(calls.size(), 51u);
    EXPECT_EQ(calls[0].hwnd, a);
    EXPECT_EQ(calls[1].hwnd, b);
    EXPECT_EQ(calls[50].wParam, 0u);
}

TEST_F(MessagesTest, SentMessagesRunAtOncePostedOnesWaitForTheLoop) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    log.clear();
    PostMessage(top, WM_USER + 1, 0, 0);
    SendMessage(top, WM_USER + 2, 0, 0);
    PostMessage(top, WM_USER + 3, 0, 0);
    EXPECT_EQ(Sequence({WM_USER + 1, WM_USER + 2, WM_USER + 3}),
              (std::vector<std::pair<HWND, UINT>>{{top, WM_USER + 2}}));
    // A message posted while another is handled queues behind those already waiting.
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 1) {
            PostMessage(h, WM_USER + 4, 0, 0);
        }
        return std::nullopt;
    };
    // Three posted messages, counting the one the handler adds, plus the WM_PAINT that a newly
    // made visible window is owed.
    EXPECT_EQ(kernel::PumpMessages(), 4);
    const std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_USER + 2}, {top, WM_USER + 1}, {top, WM_USER + 3}, {top, WM_USER + 4}};
    EXPECT_EQ(Sequence({WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}), expected);
}

TEST_F(MessagesTest, PeekFiltersAndLeavesOrRemoves) {
    const HWND a = MakeTop(Bounds(0, 0, 10, 10));
    const HWND b = MakeTop(Bounds(0, 0, 10, 10));
    // Uses up the creation paints, which the unfiltered peek at the end would otherwise find.
    kernel::PumpMessages();
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    MSG m;
    // The window filter passes over the older message for a, and PM_NOREMOVE leaves b's message
    // for the next peek.
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    EXPECT_FALSE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, GetMessageLoopEndsWithPostQuitMessage) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    onMessage = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            // Called while the second posted message still waits; the quit is reported only after
            // that one is delivered.
            PostQuitMessage(3);
        }
        return std::nullopt;
    };
    PostMessage(top, WM_USER, 0, 0);
    PostMessage(top, WM_USER + 1, 0, 0);
    MSG m;
    std::vector<UINT> seen;
    // GetMessage returns zero for WM_QUIT, so the quit never enters seen, but m still holds it and
    // its exit code after the loop.
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
        seen.push_back(m.message);
    }
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    // The message posted before the quit was still delivered.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_USER + 1), 1);
}

TEST_F(MessagesTest, PaintIsMadeUpOnlyWhenTheQueueIsEmpty) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    kernel::PumpMessages();
    log.clear();
    // Invalidated before the post, so the expected order cannot come from the order of these two
    // calls.
    InvalidateRect(top, nullptr, FALSE);
    PostMessage(top, WM_USER, 0, 0);
    kernel::PumpMessages();
    const std::vector<std::pair<HWND, UINT>> expected = {{top, WM_USER}, {top, WM_PAINT}};
    EXPECT_EQ(Sequence({WM_USER, WM_PAINT}), expected);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
}

TEST_F(MessagesTest, PaintHandlerThatDoesNotPaintIsNotAskedForEver) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    onMessage = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT) {
            // Answers without BeginPaint, so the handler itself validates nothing; the kernel must
            // drop the region or the pump would keep finding a paint.
            return 0;
        }
        return std::nullopt;
    };
    kernel::PumpMessages();
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
}

TEST_F(MessagesTest, MessageTimeFollowsTheClock) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    kernel::AdvanceClock(1234);
    EXPECT_EQ(GetTickCount(), 1234u);
    PostMessage(top, WM_USER, 0, 0);
    DWORD seenTime = 0;
    onMessage = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            seenTime = GetMessageTime();
        }
        return std::nullopt;
    };
    // Advancing the clock also delivers the waiting message. Its time is that of the post, 1234,
    // not the later 1244.
    kernel::AdvanceClock(10);
    EXPECT_EQ(seenTime, 1234u);
}

} // namespace
