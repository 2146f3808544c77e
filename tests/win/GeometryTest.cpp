// Window and client rectangles, the non-client frame and coordinate mapping.

#include "KernelFixture.h"

namespace {

class GeometryTest : public KernelTest {};

TEST_F(GeometryTest, ClientAreaLiesInsideBordersAndBars) {
    const HWND top = MakeTop(Bounds(100, 200, 400, 300));
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        int inset; // client origin inside the window
        int width, height;
    };
    // An edge shrinks the client area on both sides, as in Border: 100 - 2 = 98 and 50 - 2 = 48.
    // Scroll bars take space only at the right and bottom, so they narrow the area without moving
    // its origin.
    const Case cases[] = {
        {"Plain", 0, 0, 0, 100, 50},
        {"Border", WS_BORDER, 0, 1, 98, 48},
        {"ClientEdge", 0, WS_EX_CLIENTEDGE, edge, 100 - 2 * edge, 50 - 2 * edge},
        {"BothBars", WS_VSCROLL | WS_HSCROLL, 0, 0, 100 - bar, 50 - bar},
        {"EdgeAndBar", WS_VSCROLL, WS_EX_CLIENTEDGE, edge, 100 - 2 * edge - bar, 50 - 2 * edge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND child =
            MakeChild(top, Bounds(10, 20, 100, 50), 1, WS_VISIBLE | c.style, SpyClass, c.exStyle);
        RECT client;
        GetClientRect(child, &client);
        EXPECT_EQ(client, Rect(0, 0, c.width, c.height));
        RECT window;
        GetWindowRect(child, &window);
        // Screen coordinates, 100 + 10 and 200 + 20, whatever the frame; the client origin lies
        // further in by the inset.
        EXPECT_EQ(window, Bounds(110, 220, 100, 50));
        POINT p{0, 0};
        ClientToScreen(child, &p);
        EXPECT_EQ(p, Point(110 + c.inset, 220 + c.inset));
        ScreenToClient(child, &p);
        EXPECT_EQ(p, Point(0, 0));
        EXPECT_EQ(kernel::GetClientAreaInWindow(child),
                  Bounds(c.inset, c.inset, c.width, c.height));
        DestroyWindow(child);
    }
}

TEST_F(GeometryTest, MapWindowPointsBetweenSiblingsAndScreen) {
    const HWND top = MakeTop(Bounds(100, 200, 400, 300));
    const HWND a = MakeChild(top, Bounds(10, 20, 50, 50));
    const HWND b = MakeChild(top, Bounds(70, 5, 50, 50), 2, WS_VISIBLE | WS_BORDER);
    POINT pts[2] = {{0, 0}, {3, 4}};
    const int packed = MapWindowPoints(a, b, pts, 2);
    // On screen a's client origin is (110, 220) and b's is (171, 206), one pixel in for the
    // border. So (0, 0) in a becomes (-61, 14) in b.
    EXPECT_EQ(pts[0], Point(10 - 71, 20 - 6));
    EXPECT_EQ(pts[1], Point(13 - 71, 24 - 6));
    // The return value packs the shift as two 16-bit words; without the signed cast -61 would read
    // as 65475.
    EXPECT_EQ(static_cast<SmallInt>(LOWORD(packed)), -61);
    EXPECT_EQ(static_cast<SmallInt>(HIWORD(packed)), 14);
    POINT s{1, 1};
    MapWindowPoints(a, nullptr, &s, 1);
    EXPECT_EQ(s, Point(111, 221));
}

TEST_F(GeometryTest, WindowFromPointFindsTheDeepestVisibleWindow) {
    const HWND top = MakeTop(Bounds(100, 200, 400, 300));
    const HWND a = MakeChild(top, Bounds(10, 20, 100, 100));
    const HWND inner = MakeChild(a, Bounds(5, 5, 10, 10));
    const HWND hidden = MakeChild(top, Bounds(200, 20, 100, 100), 3, 0);
    struct Case {
        POINT screen;
        HWND expected;
    };
    // The first point is in both a and inner, and the deeper one wins. The third lies inside
    // hidden, which spans 300 to 400 across on screen, and so falls through to top.
    const Case cases[] = {
        {{116, 226}, inner}, {{150, 260}, a}, {{350, 260}, top}, {{50, 50}, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(WindowFromPoint(c.screen), c.expected);
    }
    // This call takes client coordinates of the parent and, unlike WindowFromPoint, does count
    // hidden children. A point on no child gives the parent, one outside it null.
    EXPECT_EQ(ChildWindowFromPoint(top, {250, 50}), hidden);
    EXPECT_EQ(ChildWindowFromPoint(top, {5, 5}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, {-5, 5}), nullptr);
}

TEST_F(GeometryTest, ShowAndEnableReportTheirPreviousState) {
    const HWND top = MakeTop(Bounds(0, 0, 50, 50), 0);
    log.clear();
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(EnableWindow(top, FALSE));
    EXPECT_FALSE(IsWindowEnabled(top));
    EXPECT_TRUE(EnableWindow(top, TRUE));
    // Three ShowWindow calls yield two messages, since showing a window already shown changes
    // nothing. EnableWindow's result tells whether the window was disabled before, hence false,
    // then true.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_SHOWWINDOW}, {top, WM_SHOWWINDOW}, {top, WM_ENABLE}, {top, WM_ENABLE}};
    EXPECT_EQ(Sequence({WM_SHOWWINDOW, WM_ENABLE}), expected);
    EXPECT_EQ(Only(WM_SHOWWINDOW)[1].wParam, static_cast<WPARAM>(FALSE));
}

TEST_F(GeometryTest, ChildOfHiddenParentIsNotVisible) {
    const HWND top = MakeTop(Bounds(0, 0, 50, 50), 0);
    const HWND child = MakeChild(top, Bounds(0, 0, 5, 5));
    // The child carries its own visible style; one hidden ancestor is enough to make the answer
    // false.
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
}

} // namespace
