// Focus, capture and the routing of injected mouse and keyboard input.

#include "KernelFixture.h"

namespace {

using kernel::Modifiers;
using kernel::MouseButton;

class InputTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // In top's client coordinates left spans 10 to 110 both ways, right starts at (150, 10)
        // and inner at (170, 30).
        top = MakeTop(Bounds(100, 50, 300, 200));
        left = MakeChild(top, Bounds(10, 10, 100, 100), 1);
        right = MakeChild(top, Bounds(150, 10, 100, 100), 2);
        inner = MakeChild(right, Bounds(20, 20, 40, 40), 3);
        // Messages queued while the windows were made are delivered now and then wiped, so a
        // test's log holds only what it causes itself.
        kernel::PumpMessages();
        log.clear();
    }

    // The injection calls take points in top's client area, so a child's own point is converted
    // first: (1, 2) in inner becomes (171, 32).
    POINT ClientPoint(HWND hwnd, int x, int y) const {
        POINT p{x, y};
        MapWindowPoints(hwnd, top, &p, 1);
        return p;
    }

    HWND top = nullptr;
    HWND left = nullptr;
    HWND right = nullptr;
    HWND inner = nullptr;
};

TEST_F(InputTest, SetFocusSendsKillThenSetWithTheOtherWindow) {
    EXPECT_EQ(SetFocus(left), nullptr);
    log.clear();
    EXPECT_EQ(SetFocus(right), left);
    ASSERT_EQ(Sequence({WM_KILLFOCUS, WM_SETFOCUS}),
              (std::vector<std::pair<HWND, UINT>>{{left, WM_KILLFOCUS}, {right, WM_SETFOCUS}}));
    // Each message carries the other party in wParam: the loser learns who gains the focus, the
    // gainer who lost it.
    EXPECT_EQ(reinterpret_cast<HWND>(Only(WM_KILLFOCUS)[0].wParam), right);
    EXPECT_EQ(reinterpret_cast<HWND>(Only(WM_SETFOCUS)[0].wParam), left);
    EXPECT_EQ(GetFocus(), right);
    EXPECT_EQ(GetActiveWindow(), top);
    log.clear();
    SetFocus(right);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, FocusMovedAwayInsideKillFocusWins) {
    SetFocus(left);
    // The handler moves the focus while the outer SetFocus(right) is still sending WM_KILLFOCUS.
    // When that call resumes it must see that the focus is elsewhere and send right no
    // WM_SETFOCUS, or two windows would believe they have it.
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KILLFOCUS && h == left) {
            SetFocus(inner);
        }
        return std::nullopt;
    };
    SetFocus(right);
    EXPECT_EQ(GetFocus(), inner);
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [&](const Recorded& r) {
        return r.hwnd == right && r.msg == WM_SETFOCUS;
    }));
}

TEST_F(InputTest, CaptureChangesAreReportedToTheLosingWindow) {
    EXPECT_EQ(SetCapture(left), nullptr);
    EXPECT_EQ(SetCapture(right), left);
    EXPECT_EQ(GetCapture(), right);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    const auto changes = Only(WM_CAPTURECHANGED);
    // Two, not three: the first SetCapture took the mouse from nobody. lParam names the new
    // holder, which is null when the capture is just released.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].hwnd, left);
    EXPECT_EQ(reinterpret_cast<HWND>(changes[0].lParam), right);
    EXPECT_EQ(changes[1].hwnd, right);
    EXPECT_EQ(changes[1].lParam, 0);
}

TEST_F(InputTest, MouseGoesToTheDeepestChildInClientCoordinates) {
    struct Case {
        const char* name;
        HWND window;
        POINT local;
    };
    // The Right point lies beyond inner, which ends at 60 within right, and the Parent point is
    // below all the children, so both test a miss.
    const Case cases[] = {{"Left", left, {5, 6}},
                          {"Right", right, {70, 80}},
                          {"InnerChild", inner, {1, 2}},
                          {"Parent", top, {120, 150}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        kernel::InputMouseButton(top, ClientPoint(c.window, c.local.X, c.local.Y),
                                 MouseButton::Left, true, Modifiers{});
        const auto downs = Only(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].hwnd, c.window);
        EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), c.local.X);
        EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), c.local.Y);
        // Released, with the clock then moved on by 1000, so that the next case's press starts
        // with the button up and is not taken for a double click.
        kernel::InputMouseButton(top, ClientPoint(c.window, c.local.X, c.local.Y),
                                 MouseButton::Left, false, Modifiers{});
        kernel::AdvanceClock(1000);
    }
}

TEST_F(InputTest, HiddenAndDisabledChildrenDoNotTakeTheMouse) {
    ShowWindow(inner, SW_HIDE);
    // (25, 25) in right is where inner sits, since inner spans 20 to 60; once hidden or disabled,
    // a child lets the mouse through to its parent.
    kernel::InputMouseMove(top, ClientPoint(right, 25, 25), Modifiers{});
    EnableWindow(left, FALSE);
    kernel::InputMouseMove(top, ClientPoint(left, 5, 5), Modifiers{});
    EXPECT_EQ(Sequence({WM_MOUSEMOVE}),
              (std::vector<std::pair<HWND, UINT>>{{right, WM_MOUSEMOVE}, {top, WM_MOUSEMOVE}}));
}

TEST_F(InputTest, CaptureTakesTheMouseEvenOutsideWithNegativeCoordinates) {
    SetCapture(inner);
    log.clear();
    kernel::InputMouseMove(top, ClientPoint(left, 5, 5), Modifiers{});
    const auto moves = Only(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, inner);
    POINT expected{5, 5};
    // The point is (15, 15) in top and inner begins at (170, 30), so inner sees (-155, -15). The
    // sign survives because GET_X_LPARAM reads a signed 16-bit word.
    MapWindowPoints(left, inner, &expected, 1);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), expected.X);
    EXPECT_LT(GET_X_LPARAM(moves[0].lParam), 0);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), expected.Y);
}

TEST_F(InputTest, MouseFlagsCarryButtonsAndModifiers) {
    const POINT at = ClientPoint(left, 5, 5);
    kernel::InputMouseButton(top, at, MouseButton::Left, true, Modifiers{true, false, false});
    kernel::InputMouseButton(top, at, MouseButton::Right, true, Modifiers{true, true, false});
    kernel::InputMouseMove(top, at, Modifiers{false, true, false});
    kernel::InputMouseButton(top, at, MouseButton::Left, false, Modifiers{false, true, false});
    struct Expect {
        UINT msg;
        WPARAM flags;
    };
    // Flags give the state after the event: a press includes its own button and a release leaves
    // it out. The left button stays set through the first three rows because it is not released
    // until the fourth.
    const Expect expected[] = {{WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT},
                               {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL},
                               {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON | MK_CONTROL},
                               {WM_LBUTTONUP, MK_RBUTTON | MK_CONTROL}};
    std::vector<Recorded> mouse;
    std::copy_if(log.begin(), log.end(), std::back_inserter(mouse),
                 [](const Recorded& r) { return r.msg >= WM_MOUSEFIRST && r.msg <= WM_MOUSELAST; });
    ASSERT_EQ(mouse.size(), std::size(expected));
    for (std::size_t i = 0; i < mouse.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mouse[i].msg, expected[i].msg);
        EXPECT_EQ(mouse[i].wParam, expected[i].flags);
    }
    // A key that is down makes GetKeyState negative. The right button was never released, and Ctrl
    // comes from the modifiers of the last injected event.
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    POINT cursor;
    GetCursorPos(&cursor);
    POINT expectedCursor = at;
    ClientToScreen(top, &expectedCursor);
    EXPECT_EQ(cursor, expectedCursor);
}

TEST_F(InputTest, SecondPressBecomesDoubleClickByTimeAndDistance) {
    // The double-click area is centred on the first press, so half the metric is allowed in each
    // direction; half still counts and half + 1 does not.
    const int half = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    const auto limit = static_cast<DWORD>(GetDoubleClickTime());
    const MouseButton L = MouseButton::Left;
    const MouseButton R = MouseButton::Right;
    struct Case {
        const char* name;
        MouseButton first;
        MouseButton second;
        DWORD delay;
        POINT offset;
        const char* cls;
        UINT expected;
    };
    const Case cases[] = {
        {"Quick", L, L, 100, {0, 0}, SpyClass, WM_LBUTTONDBLCLK},
        {"AtTheTimeLimit", L, L, limit, {0, 0}, SpyClass, WM_LBUTTONDBLCLK},
        {"TooSlow", L, L, limit + 1, {0, 0}, SpyClass, WM_LBUTTONDOWN},
        {"AtTheDistanceLimit", L, L, 100, {half, -half}, SpyClass, WM_LBUTTONDBLCLK},
        {"TooFarAcross", L, L, 100, {half + 1, 0}, SpyClass, WM_LBUTTONDOWN},
        {"TooFarDown", L, L, 100, {0, half + 1}, SpyClass, WM_LBUTTONDOWN},
        {"OtherButton", L, R, 100, {0, 0}, SpyClass, WM_RBUTTONDOWN},
        {"RightTwice", R, R, 100, {0, 0}, SpyClass, WM_RBUTTONDBLCLK},
        {"ClassWithoutDoubleClicks", L, L, 100, {0, 0}, PlainSpyClass, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh clock and no remembered press. Only top is made again
        // afterwards, so left, right and inner must not be used in this loop.
        kernel::Reset();
        top = MakeTop(Bounds(0, 0, 200, 200), WS_VISIBLE, c.cls);
        const POINT p{50, 50};
        kernel::InputMouseButton(top, p, c.first, true, {});
        kernel::InputMouseButton(top, p, c.first, false, {});
        kernel::AdvanceClock(c.delay);
        log.clear();
        kernel::InputMouseButton(top, {p.X + c.offset.X, p.Y + c.offset.Y}, c.second, true, {});
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().msg, c.expected);
    }
}

TEST_F(InputTest, ThirdQuickPressIsAPlainPressAgain) {
    const POINT p{20, 20};
    // Presses come at 0, 50 and 100. The third is close enough to the second in time, but that one
    // already completed a pair, so the third starts a new one.
    for (int i = 0; i < 3; ++i) {
        kernel::InputMouseButton(top, p, MouseButton::Left, true, {});
        kernel::InputMouseButton(top, p, MouseButton::Left, false, {});
        kernel::AdvanceClock(50);
    }
    EXPECT_EQ(Sequence({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<std::pair<HWND, UINT>>{
                  {left, WM_LBUTTONDOWN}, {left, WM_LBUTTONDBLCLK}, {left, WM_LBUTTONDOWN}}));
}

TEST_F(InputTest, KeysGoToTheFocusWindowFollowedByTheirCharacters) {
    SetFocus(inner);
    log.clear();
    // One press with the text Ab gives a WM_KEYDOWN and a WM_CHAR per character. The next call
    // repeats the key with no text and so adds a WM_KEYDOWN alone.
    kernel::InputKey('A', true, Modifiers{true, false, false}, "Ab");
    kernel::InputKey('A', true, Modifiers{true, false, false}, "");
    kernel::InputKey('A', false, Modifiers{});
    kernel::InputKey('X', true, Modifiers{false, false, true});
    // Ctrl with Alt is AltGr, which types a plain character.
    kernel::InputKey('Q', true, Modifiers{false, true, true}, "@");
    const std::vector<std::pair<HWND, UINT>> expected = {
        {inner, WM_KEYDOWN}, {inner, WM_CHAR},       {inner, WM_CHAR},    {inner, WM_KEYDOWN},
        {inner, WM_KEYUP},   {inner, WM_SYSKEYDOWN}, {inner, WM_KEYDOWN}, {inner, WM_CHAR}};
    const auto keys = Sequence({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR});
    EXPECT_EQ(keys, expected);
    const auto chars = Only(WM_CHAR);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('b'));
    const auto downs = Only(WM_KEYDOWN);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('A'));
    // In lParam the low 16 bits count repeats, bit 30 says the key was down before, bit 31 marks a
    // release and bit 29 that Alt is held.
    EXPECT_EQ(downs[0].lParam & 0xFFFF, 1);
    EXPECT_EQ(downs[0].lParam & (LPARAM{1} << 30), 0);
    // Auto-repeat: the key was already down.
    EXPECT_NE(downs[1].lParam & (LPARAM{1} << 30), 0);
    EXPECT_NE(Only(WM_KEYUP)[0].lParam & (LPARAM{1} << 31), 0);
    EXPECT_NE(Only(WM_SYSKEYDOWN)[0].lParam & (LPARAM{1} << 29), 0);
}

TEST_F(InputTest, KeyDownThatDestroysTheWindowSwallowsItsCharacters) {
    SetFocus(inner);
    // The window dies between the key press and its text. The carriage return must then be
    // dropped, not sent to the dead handle or to another window.
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN) {
            DestroyWindow(h);
        }
        return std::nullopt;
    };
    kernel::InputKey(VK_RETURN, true, {}, "\r");
    EXPECT_TRUE(Only(WM_CHAR).empty());
    EXPECT_FALSE(IsWindow(inner));
}

TEST_F(InputTest, WheelGoesToTheFocusWindowWithDeltaAndScreenPosition) {
    SetFocus(left);
    log.clear();
    // The pointer is over right while left has the focus, so the target shows which of them
    // decides. (3, 4) in right is (153, 14) in top and (253, 64) on screen; the wheel message
    // reports the screen point, not a client one.
    const POINT at = ClientPoint(right, 3, 4);
    kernel::InputMouseWheel(top, at, -120, Modifiers{false, true, false});
    const auto wheels = Only(WM_MOUSEWHEEL);
    ASSERT_FALSE(wheels.empty());
    EXPECT_EQ(wheels[0].hwnd, left);
    EXPECT_EQ(static_cast<SmallInt>(HIWORD(wheels[0].wParam)), -120);
    EXPECT_EQ(LOWORD(wheels[0].wParam), MK_CONTROL);
    POINT screen = at;
    ClientToScreen(top, &screen);
    EXPECT_EQ(GET_X_LPARAM(wheels[0].lParam), screen.X);
    EXPECT_EQ(GET_Y_LPARAM(wheels[0].lParam), screen.Y);
}

TEST_F(InputTest, LeavingSendsMouseLeaveToTheLastMoveTarget) {
    kernel::InputMouseMove(top, ClientPoint(left, 5, 5), {});
    // Passing into another window makes left hear WM_MOUSELEAVE before inner gets its move. The
    // pointer then leaves from inner, the last target, and left is not told again.
    kernel::InputMouseMove(top, ClientPoint(inner, 5, 5), {});
    kernel::InputMouseLeave(top);
    EXPECT_EQ(Sequence({WM_MOUSEMOVE, WM_MOUSELEAVE}),
              (std::vector<std::pair<HWND, UINT>>{{left, WM_MOUSEMOVE},
                                                  {left, WM_MOUSELEAVE},
                                                  {inner, WM_MOUSEMOVE},
                                                  {inner, WM_MOUSELEAVE}}));
}

TEST_F(InputTest, CursorComesFromTheClassUnlessAParentDecides) {
    WNDCLASS wc;
    wc.lpfnWndProc = &KernelTest::SpyProc;
    wc.hCursor = IDC_IBEAM;
    wc.lpszClassName = "IBeamSpy";
    RegisterClass(&wc);
    const HWND text = MakeChild(left, Bounds(0, 0, 20, 20), 9, WS_VISIBLE, "IBeamSpy");
    kernel::InputMouseMove(top, ClientPoint(text, 5, 5), {});
    EXPECT_EQ(GetCursor(), IDC_IBEAM);
    kernel::InputMouseMove(top, ClientPoint(left, 50, 50), {});
    EXPECT_EQ(GetCursor(), IDC_ARROW);
    // Over the scroll bar of an I-beam window the arrow shows.
    SCROLLINFO si;
    // A range up to 99 with a page of 10 leaves something to scroll, so text gets a vertical bar
    // inside its 20 by 20 area. The next client point uses x = 1 to stay left of it.
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = 99;
    si.nPage = 10;
    SetScrollInfo(text, SB_VERT, &si, TRUE);
    RECT bar;
    ASSERT_TRUE(kernel::GetScrollBarPartRect(text, SB_VERT, SB_ENDSCROLL, &bar));
    kernel::InputMouseMove(top, ClientPoint(text, 1, 5), {});
    EXPECT_EQ(GetCursor(), IDC_IBEAM);
    RECT window;
    GetWindowRect(text, &window);
    // The part rectangle is relative to the window's corner, so the window's screen position is
    // added, then 2 to land inside the bar. The sum is a screen point and must go back to top's
    // client area for the injection.
    POINT overBar{window.Left + bar.Left + 2, window.Top + bar.Top + 2};
    ScreenToClient(top, &overBar);
    kernel::InputMouseMove(top, overBar, {});
    EXPECT_EQ(GetCursor(), IDC_ARROW);
    // WM_SETCURSOR for text is offered to its ancestors first. Answering TRUE at top ends the
    // search, so the I-beam of the class does not replace the hand.
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_SETCURSOR && h == top) {
            SetCursor(IDC_HAND);
            return TRUE;
        }
        return std::nullopt;
    };
    kernel::InputMouseMove(top, ClientPoint(text, 6, 6), {});
    EXPECT_EQ(GetCursor(), IDC_HAND);
}

TEST_F(InputTest, TopLevelFocusRestoresTheLastFocusedChild) {
    SetFocus(inner);
    kernel::InputFocus(top, false);
    // Losing the focus clears it, but inner, a grandchild of top, is remembered and gets it back
    // instead of top taking the focus itself.
    EXPECT_EQ(GetFocus(), nullptr);
    kernel::InputFocus(top, true);
    EXPECT_EQ(GetFocus(), inner);
}

} // namespace

namespace {

// A press handler that tracks the press itself, as the native controls do: it takes the mouse
// messages that follow from the queue until the release.
class QueueTest : public InputTest {
protected:
    // Filled in step: entry i of heldWhileTracking is the left button's state right after
    // tracked[i] was taken.
    std::vector<UINT> tracked;
    std::vector<bool> heldWhileTracking;

    void TrackPresses(HWND window) {
        onMessage = [this, window](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (hwnd != window || msg != WM_LBUTTONDOWN) {
                return std::nullopt;
            }
            // Taken before the loop, so that queued moves outside the window are still addressed
            // to it as they are read.
            SetCapture(hwnd);
            MSG m;
            // Ends at the release or when the queue is empty, so a press without a release does
            // not hang. Messages taken here are not dispatched and therefore never reach the log.
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                tracked.push_back(m.message);
                heldWhileTracking.push_back(GetKeyState(VK_LBUTTON) < 0);
                if (m.message == WM_LBUTTONUP) {
                    break;
                }
            }
            // Given up before returning, so that messages after the release go to the window under
            // the pointer again.
            ReleaseCapture();
            return 0;
        };
    }
};

TEST_F(QueueTest, AHeldGestureIsReadByTheLoopInsideItsPress) {
    TrackPresses(left);
    kernel::HoldInput();
    kernel::InputMouseButton(top, ClientPoint(left, 5, 5), MouseButton::Left, true, {});
    // Far outside the window: the capture taken inside the press decides where it goes.
    kernel::InputMouseMove(top, ClientPoint(right, 5, 5), {});
    kernel::InputMouseButton(top, ClientPoint(right, 5, 5), MouseButton::Left, false, {});
    kernel::InputMouseMove(top, ClientPoint(right, 6, 6), {});
    EXPECT_TRUE(log.empty()) << "held input waits";
    // Delivery begins here. The press goes to left, whose handler takes the first move and the
    // release from the queue itself; the remaining move finds no capture and goes to right.
    kernel::ReleaseInput();
    EXPECT_EQ(tracked, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));
    EXPECT_EQ(heldWhileTracking, (std::vector<bool>{true, false}))
        << "the key state follows each message as it is taken";
    EXPECT_EQ(Sequence({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}),
              (std::vector<std::pair<HWND, UINT>>{{left, WM_LBUTTONDOWN}, {right, WM_MOUSEMOVE}}))
        << "only the move after the tracked release reaches a window procedure";
}

TEST_F(QueueTest, WithoutAScreenAnEmptyQueueEndsAWaitAtOnce) {
    EXPECT_FALSE(WaitMessage());
    SetFocus(left);
    kernel::HoldInput();
    kernel::InputKey('A', true, {});
    EXPECT_TRUE(WaitMessage());
    MSG m;
    // PM_NOREMOVE leaves the key at the head of the queue, which is why the mouse-only peek below
    // must fail.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_KEYDOWN, WM_KEYUP, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        << "input is taken in order: a filter does not skip the key";
    kernel::ReleaseInput();
    EXPECT_FALSE(WaitMessage());
}

} // namespace
