// Creating and destroying windows, stale handles, long values and subclassing.

#include "KernelFixture.h"

namespace {

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class WindowTest : public KernelTest {};

TEST_F(WindowTest, CreationSendsNcCreateCreateSizeMoveThenShows) {
    const HWND top = MakeTop(Bounds(10, 20, 200, 100));
    ASSERT_TRUE(IsWindow(top));
    const std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_NCCREATE}, {top, WM_CREATE}, {top, WM_SIZE}, {top, WM_MOVE}, {top, WM_SHOWWINDOW}};
    // No pump is needed before this check, because all five messages are sent while the window is
    // being created.
    EXPECT_EQ(Sequence({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}), expected);
    // WM_SIZE packs the client size into lParam, the width in the low word and the height in the
    // high word: here 200 and 100, the full size given to MakeTop.
    const Recorded size = Only(WM_SIZE).front();
    EXPECT_EQ(LOWORD(size.lParam), 200);
    EXPECT_EQ(HIWORD(size.lParam), 100);
    EXPECT_TRUE(IsWindowVisible(top));
}

TEST_F(WindowTest, RefusedCreationReturnsNullAndLeavesNoWindow) {
    struct Case {
        const char* name;
        UINT refused;
        LRESULT answer;
    };
    // The two messages are refused by different answers: WM_NCCREATE by FALSE, WM_CREATE by -1.
    const Case cases[] = {{"NcCreateFalse", WM_NCCREATE, FALSE}, {"CreateMinusOne", WM_CREATE, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        HWND seen = nullptr;
        onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // MakeTop returns null for a refused window, so the handler is the only place where
            // its handle can be caught for the check below.
            seen = h;
            if (m == c.refused) {
                return c.answer;
            }
            return std::nullopt;
        };
        EXPECT_EQ(MakeTop(Bounds(0, 0, 10, 10)), nullptr);
        EXPECT_FALSE(IsWindow(seen));
        EXPECT_TRUE(Only(WM_SIZE).empty());
        // Even a window refused at its first message is still sent WM_NCDESTROY as its last, so a
        // procedure can release there whatever it set up.
        EXPECT_EQ(log.back().msg, WM_NCDESTROY);
    }
}

TEST_F(WindowTest, ChildNeedsAParent) {
    // Two separate reasons for refusal: a WS_CHILD window without a parent, then a class name that
    // was not registered.
    EXPECT_EQ(
        CreateWindowEx(0, SpyClass, "", WS_CHILD, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(
        CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST_F(WindowTest, ClassNamesAreCaseInsensitive) {
    const HWND top =
        CreateWindowEx(0, "sPy", "", 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    char name[16];
    // The lookup ignores case, but the name comes back as it was registered, "Spy" and not "sPy".
    // The 3 leaves out the terminator.
    ASSERT_EQ(GetClassName(top, name, sizeof name), 3);
    EXPECT_STREQ(name, "Spy");
}

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    const HWND top = MakeTop(Bounds(0, 0, 100, 100));
    const HWND a = MakeChild(top, Bounds(0, 0, 50, 50));
    const HWND a1 = MakeChild(a, Bounds(0, 0, 10, 10));
    const HWND b = MakeChild(top, Bounds(50, 0, 50, 50));
    log.clear();
    ASSERT_TRUE(DestroyWindow(top));
    // WM_DESTROY goes down the tree, a parent before its children and one branch before the next:
    // top, a, a1, b. WM_NCDESTROY goes up, so a1 comes before a, and top is last of all. A
    // procedure can thus still reach its children during WM_DESTROY.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_DESTROY},  {a, WM_DESTROY},   {a1, WM_DESTROY},  {b, WM_DESTROY},
        {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(Sequence({WM_DESTROY, WM_NCDESTROY}), expected);
    for (HWND h : {top, a, a1, b}) {
        EXPECT_FALSE(IsWindow(h));
    }
}

TEST_F(WindowTest, WindowIsHiddenWhileItHearsWmDestroy) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    // Starts as true so that the test also fails if WM_DESTROY does not arrive.
    bool visibleInDestroy = true;
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY) {
            visibleInDestroy = IsWindowVisible(h);
        }
        return std::nullopt;
    };
    DestroyWindow(top);
    EXPECT_FALSE(visibleInDestroy);
}

TEST_F(WindowTest, StaleHandleFailsQuietlyEverywhere) {
    const HWND top = MakeTop(Bounds(0, 0, 50, 50));
    DestroyWindow(top);
    // The slot is reused by the next window; the old handle must not reach it.
    const HWND next = MakeTop(Bounds(0, 0, 50, 50));
    // The handle must differ from the old one even though the slot is the same, otherwise the
    // calls below would act on the new window.
    ASSERT_NE(next, top);
    // From here on the log must stay empty, which shows that no call below reached a window
    // procedure, neither the old window's nor that of the new window in its slot.
    log.clear();
    RECT r;
    POINT p{1, 1};
    SCROLLINFO si;
    // The other arguments are filled in properly, so that a failure can only come from the handle.
    si.fMask = SIF_ALL;
    PAINTSTRUCT ps;
    EXPECT_FALSE(IsWindow(top));
    EXPECT_EQ(SendMessage(top, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessage(top, WM_USER, 1, 2));
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_FALSE(SetWindowText(top, "x"));
    EXPECT_EQ(SetWindowLongPtr(top, GWLP_USERDATA, 5), 0);
    EXPECT_EQ(GetWindowLongPtr(top, GWLP_USERDATA), 0);
    EXPECT_FALSE(GetClientRect(top, &r));
    EXPECT_FALSE(MoveWindow(top, 0, 0, 5, 5, TRUE));
    EXPECT_FALSE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(InvalidateRect(top, nullptr, TRUE));
    EXPECT_FALSE(ClientToScreen(top, &p));
    EXPECT_EQ(SetTimer(top, 1, 10, nullptr), 0u);
    EXPECT_EQ(SetFocus(top), nullptr);
    EXPECT_EQ(SetCapture(top), nullptr);
    // The failed SetFocus and SetCapture must not have left the stale handle recorded as the focus
    // or the capture.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SetScrollInfo(top, SB_VERT, &si, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(top, SB_VERT, &si));
    EXPECT_EQ(BeginPaint(top, &ps), nullptr);
    EXPECT_EQ(GetDC(top), nullptr);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_TRUE(log.empty());
    // The 5 written through the old handle must not have ended up in the window that now has the
    // slot.
    EXPECT_EQ(GetWindowLongPtr(next, GWLP_USERDATA), 0);
}

TEST_F(WindowTest, HandlesFitInThirtyTwoBitsAndStayStaleAcrossSlotReuse) {
    std::vector<HWND> gone;
    const HWND keeper = MakeTop(Bounds(0, 0, 5, 5));
    // The keeper stays alive throughout while the other windows come and go, so slots are reused
    // next to a live window that must not be disturbed.
    for (int i = 0; i < 200; ++i) {
        const HWND h = MakeTop(Bounds(0, 0, 5, 5));
        const auto value = reinterpret_cast<std::uintptr_t>(h);
        // Below 2^31 the sign bit of a 32-bit field stays clear. With that bit set, widening the
        // signed value back to 64 bits would fill the upper half with ones and give a different
        // handle.
        ASSERT_LT(value, std::uintptr_t{1} << 31);
        // A handle kept in a signed 32-bit field comes back as the same window.
        const auto narrowed = static_cast<std::int32_t>(value);
        EXPECT_EQ(reinterpret_cast<HWND>(static_cast<std::intptr_t>(narrowed)), h);
        DestroyWindow(h);
        gone.push_back(h);
    }
    // All 200 old handles are tested at the end and not one by one, since a later reuse of the
    // slot could make an earlier handle valid again.
    EXPECT_TRUE(std::none_of(gone.begin(), gone.end(), [](HWND h) { return IsWindow(h); }));
    EXPECT_TRUE(IsWindow(keeper));
}

TEST_F(WindowTest, WindowMayDestroyItselfFromItsOwnProcedure) {
    const HWND top = MakeTop(Bounds(0, 0, 50, 50));
    const HWND child = MakeChild(top, Bounds(0, 0, 10, 10));
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            // The window is destroyed while its own procedure is still running for WM_USER, so the
            // kernel has to finish this send without relying on the window. The 7 must still reach
            // the caller.
            DestroyWindow(h);
            // Calls made after the window is gone fail quietly.
            EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 0);
            return 7;
        }
        return std::nullopt;
    };
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 7);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    // The message sent to the destroyed window is not logged, so it did not get as far as the
    // procedure.
    EXPECT_TRUE(Only(WM_USER + 1).empty());
}

TEST_F(WindowTest, DestroyReleasesFocusCaptureTimersAndPostedMessages) {
    const HWND top = MakeTop(Bounds(0, 0, 100, 100));
    const HWND child = MakeChild(top, Bounds(0, 0, 50, 50));
    const HWND other = MakeChild(top, Bounds(50, 0, 50, 50));
    // The child takes the focus, the capture, a timer and a posted message, one thing of each kind
    // that could outlive it.
    SetFocus(child);
    SetCapture(child);
    SetTimer(child, 1, 10, nullptr);
    PostMessage(child, WM_USER, 0, 0);
    log.clear();
    DestroyWindow(child);
    // Capture and focus are given up before WM_DESTROY, so the child hears of both losses while it
    // is still a whole window.
    const std::vector<std::pair<HWND, UINT>> expected = {{child, WM_CAPTURECHANGED},
                                                         {child, WM_KILLFOCUS},
                                                         {child, WM_DESTROY},
                                                         {child, WM_NCDESTROY}};
    EXPECT_EQ(Sequence({WM_CAPTURECHANGED, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}), expected);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    log.clear();
    // Long enough for ten ticks of the 10 ms timer; the pump then would deliver the posted message
    // if it were still queued.
    kernel::AdvanceClock(100);
    kernel::PumpMessages();
    EXPECT_TRUE(Only(WM_TIMER).empty());
    EXPECT_TRUE(Only(WM_USER).empty());
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(WindowTest, OwnedPopupsAreDestroyedWithTheirOwner) {
    const HWND owner = MakeTop(Bounds(0, 0, 100, 100));
    const HWND child = MakeChild(owner, Bounds(0, 0, 10, 10));
    const HWND popup =
        CreateWindowEx(0, SpyClass, "", WS_POPUP, 0, 0, 10, 10, child, nullptr, nullptr, nullptr);
    // The popup was created with the child as its owner, but a child cannot own a window, so
    // ownership goes to the top-level window above it. GetParent gives the same answer for an
    // owned popup.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);
    log.clear();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
    // The popup hears WM_DESTROY before its owner does, so owned windows go first.
    EXPECT_EQ(Sequence({WM_DESTROY}).front(), std::make_pair(popup, WM_DESTROY));
}

LRESULT PrefixProcA(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT PrefixProcB(HWND h, UINT m, WPARAM w, LPARAM l);
// A window procedure is a plain function pointer with nowhere to keep data, so the procedure that
// each subclass replaced is held here for it to call.
WNDPROC oldA = nullptr;
WNDPROC oldB = nullptr;

// Each subclass adds its digit to the answer of the procedure below it.
LRESULT PrefixProcA(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The replaced procedure runs first and its answer is then extended, so the digits read from
    // the innermost procedure to the outermost. Other messages pass through with their answer
    // unchanged, which creation and destruction depend on.
    const LRESULT below = CallWindowProc(oldA, h, m, w, l);
    return m == WM_USER ? below * 10 + 1 : below;
}
LRESULT PrefixProcB(HWND h, UINT m, WPARAM w, LPARAM l) {
    const LRESULT below = CallWindowProc(oldB, h, m, w, l);
    return m == WM_USER ? below * 10 + 2 : below;
}

TEST_F(WindowTest, SubclassingChainsAndUnwinds) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    onMessage = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            return 9;
        }
        return std::nullopt;
    };
    oldA = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PrefixProcA)));
    // SetWindowLongPtr returns the procedure it replaces, which is the one the new procedure must
    // pass its messages on to.
    EXPECT_EQ(oldA, &KernelTest::SpyProc);
    oldB = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PrefixProcB)));
    EXPECT_EQ(oldB, &PrefixProcA);
    // The spy answers 9, PrefixProcA makes it 9 * 10 + 1 = 91, and PrefixProcB, on top, makes it
    // 91 * 10 + 2 = 912.
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 912);
    // Unsubclassing the top level puts the first subclass back on top.
    SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldB));
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 91);
    // Subclasses come off in the reverse of the order they went on. Putting back oldA leaves only
    // the spy, which answers 9.
    SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldA));
    EXPECT_EQ(SendMessage(top, WM_USER, 0, 0), 9);
}

TEST_F(WindowTest, StyleChangeSendsChangingThenChangedAndMayBeAdjusted) {
    const HWND top = MakeTop(Bounds(0, 0, 10, 10));
    onMessage = [](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        // The same message is used for the extended style, and wParam tells which of the two is
        // changing.
        if (m == WM_STYLECHANGING && w == static_cast<WPARAM>(GWL_STYLE)) {
            // lParam points to the kernel's structure, and what the handler leaves in styleNew is
            // what gets stored. That is how WS_TABSTOP appears in the style read back below
            // although the caller did not ask for it.
            reinterpret_cast<STYLESTRUCT*>(l)->styleNew |= WS_TABSTOP;
        }
        return std::nullopt;
    };
    log.clear();
    const auto old = static_cast<DWORD>(GetWindowLongPtr(top, GWL_STYLE));
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongPtr(top, GWL_STYLE, old | WS_BORDER)), old);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtr(top, GWL_STYLE)), old | WS_BORDER | WS_TABSTOP);
    const std::vector<std::pair<HWND, UINT>> expected = {{top, WM_STYLECHANGING},
                                                         {top, WM_STYLECHANGED}};
    EXPECT_EQ(Sequence({WM_STYLECHANGING, WM_STYLECHANGED}), expected);
}

TEST_F(WindowTest, LongValuesRoundTrip) {
    WNDCLASS wc;
    wc.lpfnWndProc = &KernelTest::SpyProc;
    // Room for two values, at the byte offsets 0 and sizeof(LONG_PTR).
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.lpszClassName = "SpyWithExtra";
    RegisterClass(&wc);
    const HWND top =
        CreateWindowEx(0, "SpyWithExtra", "", 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    const HWND child = MakeChild(top, Bounds(0, 0, 1, 1), 42);
    struct Case {
        HWND hwnd;
        int index;
        LONG_PTR value;
    };
    // Negative indexes name the built-in values, while indexes from 0 up are byte offsets into the
    // window's extra bytes. The -5 shows that a stored value keeps its sign.
    const Case cases[] = {{top, GWLP_USERDATA, 1234},
                          {child, GWLP_ID, 77},
                          {top, GWL_EXSTYLE, WS_EX_TOOLWINDOW},
                          {top, 0, -5},
                          {top, static_cast<int>(sizeof(LONG_PTR)), 99}};
    // Checked before the loop, which replaces the child's id 42 with 77.
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SetWindowLongPtr(c.hwnd, c.index, c.value);
        EXPECT_EQ(GetWindowLongPtr(c.hwnd, c.index), c.value);
    }
    // Beyond the extra bytes nothing is stored.
    EXPECT_EQ(SetWindowLongPtr(top, 2 * sizeof(LONG_PTR), 1), 0);
    EXPECT_EQ(GetWindowLongPtr(top, 2 * sizeof(LONG_PTR)), 0);
}

TEST_F(WindowTest, TextGoesThroughTheWindowProcedure) {
    const HWND top = MakeTop(Bounds(0, 0, 5, 5));
    ASSERT_TRUE(SetWindowText(top, "Hello"));
    EXPECT_EQ(GetWindowTextLength(top), 5);
    char buffer[4];
    // Four bytes hold three characters and the terminator, so "Hello" is cut to "Hel", and the
    // result counts the characters copied rather than the full length of 5.
    EXPECT_EQ(GetWindowText(top, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Hel");
    EXPECT_EQ(Only(WM_SETTEXT).size(), 1u);
}

TEST_F(WindowTest, SetParentMovesAWindowBetweenParentsKeepingItsPlace) {
    const HWND a = MakeTop(Bounds(0, 0, 100, 100));
    const HWND b = MakeTop(Bounds(200, 0, 100, 100));
    const HWND child = MakeChild(a, Bounds(10, 10, 20, 20));
    // SetParent returns the parent the window had before.
    EXPECT_EQ(SetParent(child, b), a);
    EXPECT_EQ(GetParent(child), b);
    EXPECT_EQ(GetWindow(a, GW_CHILD), nullptr);
    EXPECT_EQ(GetWindow(b, GW_CHILD), child);
    RECT r;
    GetWindowRect(child, &r);
    // The child keeps its position within the parent, not on the screen: 10,10 inside a parent at
    // 200,0 is 210,10 on the screen.
    EXPECT_EQ(r, Bounds(210, 10, 20, 20));
    // A window cannot become its own descendant.
    EXPECT_EQ(SetParent(b, child), nullptr);
    EXPECT_EQ(GetParent(b), nullptr);
    // The child goes down with its new parent, and the old one is untouched.
    DestroyWindow(b);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(IsWindow(a));
}

TEST_F(WindowTest, SiblingsKeepCreationOrderAndRestack) {
    const HWND top = MakeTop(Bounds(0, 0, 100, 100));
    const HWND a = MakeChild(top, Bounds(0, 0, 10, 10));
    const HWND b = MakeChild(top, Bounds(0, 0, 10, 10));
    const HWND c = MakeChild(top, Bounds(0, 0, 10, 10));
    // A new sibling is added below the existing ones, so the list from the top is a, b, c, and
    // GW_CHILD gives its topmost entry.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    // The flags leave position and size alone, so the zeros are ignored and only the order
    // changes: b, c, a after this call, and c, b, a once c is moved to the top.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c);
    // The topmost child wins where siblings overlap.
    EXPECT_EQ(ChildWindowFromPoint(top, {5, 5}), c);
    EXPECT_TRUE(IsChild(top, a));
    EXPECT_FALSE(IsChild(a, top));
}

} // namespace
