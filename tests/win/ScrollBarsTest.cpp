// Scroll bar state, clamping, appearance and the mouse on the bars.

#include "KernelFixture.h"

namespace {

using kernel::Modifiers;
using kernel::MouseButton;

// Checks how scroll values are clamped, when a bar appears and takes client width, and which
// WM_VSCROLL requests the mouse produces. The fixture puts a bordered view inside a top-level
// window; tests set the view's scroll state, find a bar part and feed mouse input to the top-level
// window. Input is given in the top-level window's client coordinates, so bar rectangles are
// converted first. The spy view does not act on scroll requests, so its position stays put unless
// a test sets it. Auto-repeat runs on the kernel's clock, which tests advance by hand.
class ScrollBarsTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        top = MakeTop(Bounds(0, 0, 400, 300));
        view = MakeChild(top, Bounds(10, 10, 200, 150), 1, WS_VISIBLE | WS_BORDER);
        kernel::PumpMessages();
        log.clear();
    }

    SCROLLINFO Info(int bar) {
        SCROLLINFO si;
        // Chooses the fields GetScrollInfo fills in, so it must be set before the call.
        si.fMask = SIF_ALL;
        GetScrollInfo(view, bar, &si);
        return si;
    }

    void SetAll(int bar, int nMin, int nMax, UINT page, int pos, UINT extra = 0) {
        SCROLLINFO si;
        // Replaces range, page and position in one call, so clamping sees the new values together.
        // The extra flags let a caller add SIF_DISABLENOSCROLL.
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | extra;
        si.nMin = nMin;
        si.nMax = nMax;
        si.nPage = page;
        si.nPos = pos;
        SetScrollInfo(view, bar, &si, TRUE);
    }

    // The centre of a scroll bar part, in the top-level window's client coordinates.
    POINT PartCentre(int bar, int part) {
        RECT r;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(kernel::GetScrollBarPartRect(view, bar, part, &r));
        return WindowToTop({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }

    POINT WindowToTop(POINT windowPoint) {
        RECT wr;
        GetWindowRect(view, &wr);
        // Bar parts are measured from the corner of the whole window, border included, so the
        // window rectangle is the base and not the client area. With the view at (10, 10), window
        // point (5, 7) becomes (15, 17).
        POINT p{wr.Left + windowPoint.X, wr.Top + windowPoint.Y};
        ScreenToClient(top, &p);
        return p;
    }

    std::vector<std::pair<int, int>> Scrolls() const {
        std::vector<std::pair<int, int>> out;
        for (const Recorded& r : log) {
            if (r.msg == WM_VSCROLL && r.hwnd == view) {
                // The low word of wParam is the request code and the high word the position, which
                // is 0 for requests other than the thumb ones in these tests.
                out.emplace_back(LOWORD(r.wParam), static_cast<int>(HIWORD(r.wParam)));
            }
        }
        return out;
    }

    HWND top = nullptr;
    HWND view = nullptr;
};

TEST_F(ScrollBarsTest, ValuesAreClampedAsTheWindowSystemDoes) {
    struct Case {
        const char* name;
        int nMin, nMax;
        UINT page;
        int pos;
        UINT expectedPage;
        int expectedPos;
    };
    // The highest position is nMax - (page - 1), or nMax when the page is 0. So 0..99 with page 10
    // stops at 99 - 9 = 90, and -50..-10 with page 5 stops at -10 - 4 = -14. A page of 50 on 0..9
    // is cut to the 10 positions there are, which leaves only position 0.
    const Case cases[] = {
        {"InRange", 0, 99, 10, 50, 10, 50},           {"PosBelowMin", 0, 99, 10, -5, 10, 0},
        {"PosBeyondLastPage", 0, 99, 10, 95, 10, 90}, {"PosAtLastPage", 0, 99, 10, 90, 10, 90},
        {"NoPageMeansMax", 0, 99, 0, 200, 0, 99},     {"PageOfOne", 0, 99, 1, 200, 1, 99},
        {"PageLargerThanRange", 0, 9, 50, 5, 10, 0},  {"NegativeRange", -50, -10, 5, 0, 5, -14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAll(SB_VERT, c.nMin, c.nMax, c.page, c.pos);
        const SCROLLINFO si = Info(SB_VERT);
        EXPECT_EQ(si.nMin, c.nMin);
        EXPECT_EQ(si.nMax, c.nMax);
        EXPECT_EQ(si.nPage, c.expectedPage);
        EXPECT_EQ(si.nPos, c.expectedPos);
        EXPECT_EQ(GetScrollPos(view, SB_VERT), c.expectedPos);
    }
}

TEST_F(ScrollBarsTest, InvertedRangeIsRefused) {
    SetAll(SB_VERT, 0, 50, 10, 0);
    // The minimum lies above the maximum, so the call must leave the earlier range of 0..50 in
    // place.
    SetAll(SB_VERT, 10, 5, 10, 0);
    EXPECT_EQ(Info(SB_VERT).nMax, 50);
    EXPECT_FALSE(SetScrollRange(view, SB_VERT, 9, 3, TRUE));
}

TEST_F(ScrollBarsTest, BarAppearsWhenRangeExceedsPageAndShrinksClient) {
    RECT before;
    GetClientRect(view, &before);
    log.clear();
    SetAll(SB_VERT, 0, 99, 10, 0);
    RECT after;
    GetClientRect(view, &after);
    EXPECT_EQ(after.Width(), before.Width() - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(after.Height(), before.Height());
    EXPECT_NE(GetWindowLongPtr(view, GWL_STYLE) & WS_VSCROLL, 0);
    const auto sizes = Only(WM_SIZE);
    // Showing the bar changes the client width once, so one WM_SIZE is due, with the new width in
    // the low word of lParam.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lParam), after.Width());

    // The whole range fits the page: the bar goes, unless it is asked to stay disabled.
    SetAll(SB_VERT, 0, 9, 10, 0);
    // The range 0..9 has ten positions and the page shows all ten, so there is nothing to scroll.
    EXPECT_EQ(GetWindowLongPtr(view, GWL_STYLE) & WS_VSCROLL, 0);
    SetAll(SB_VERT, 0, 9, 10, 0, SIF_DISABLENOSCROLL);
    EXPECT_NE(GetWindowLongPtr(view, GWL_STYLE) & WS_VSCROLL, 0);
    RECT disabled;
    GetClientRect(view, &disabled);
    // A disabled bar takes the same width as a working one.
    EXPECT_EQ(disabled, after);

    ShowScrollBar(view, SB_BOTH, FALSE);
    GetClientRect(view, &after);
    EXPECT_EQ(after, before);
}

TEST_F(ScrollBarsTest, ClicksOnArrowsAndTrackSendScrollRequests) {
    SetAll(SB_VERT, 0, 99, 10, 40);
    const POINT up = PartCentre(SB_VERT, SB_LINEUP);
    const POINT down = PartCentre(SB_VERT, SB_LINEDOWN);
    RECT thumb;
    ASSERT_TRUE(kernel::GetScrollBarPartRect(view, SB_VERT, SB_THUMBTRACK, &thumb));
    // Three pixels beyond either end of the thumb is bare track. Position 40 of 0..90 leaves track
    // on both sides.
    const POINT aboveThumb = WindowToTop({(thumb.Left + thumb.Right) / 2, thumb.Top - 3});
    const POINT belowThumb = WindowToTop({(thumb.Left + thumb.Right) / 2, thumb.Bottom + 3});
    log.clear();
    // The points computed above stay right for all four clicks, because no request moves the
    // thumb.
    for (POINT p : {up, down, aboveThumb, belowThumb}) {
        kernel::InputMouseButton(top, p, MouseButton::Left, true, {});
        kernel::InputMouseButton(top, p, MouseButton::Left, false, {});
        // Time passes after each release, so a repeat that failed to stop would add extra requests
        // to the log.
        kernel::AdvanceClock(1000);
    }
    const std::vector<std::pair<int, int>> expected = {
        {SB_LINEUP, 0}, {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0},
        {SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(), expected);
    // Clicks on the bar are not client clicks.
    EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
}

TEST_F(ScrollBarsTest, HeldArrowRepeats) {
    SetAll(SB_VERT, 0, 99, 10, 40);
    const POINT down = PartCentre(SB_VERT, SB_LINEDOWN);
    log.clear();
    kernel::InputMouseButton(top, down, MouseButton::Left, true, {});
    // The press sends the first request; the clock then drives the repeats while the button is
    // held.
    kernel::AdvanceClock(1000);
    kernel::InputMouseButton(top, down, MouseButton::Left, false, {});
    const auto scrolls = Scrolls();
    // At least four entries: the first request, two or more repeats and the closing SB_ENDSCROLL.
    ASSERT_GT(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[1].first, SB_LINEDOWN);
    EXPECT_EQ(scrolls.back().first, SB_ENDSCROLL);
    kernel::AdvanceClock(1000);
    EXPECT_EQ(Scrolls().size(), scrolls.size());
}

TEST_F(ScrollBarsTest, DraggingTheThumbTracksThenSetsThePosition) {
    SetAll(SB_VERT, 0, 99, 10, 0);
    RECT thumb;
    ASSERT_TRUE(kernel::GetScrollBarPartRect(view, SB_VERT, SB_THUMBTRACK, &thumb));
    RECT lastArrow;
    kernel::GetScrollBarPartRect(view, SB_VERT, SB_LINEDOWN, &lastArrow);
    const int x = (thumb.Left + thumb.Right) / 2;
    log.clear();
    // Grabs the thumb two pixels below its top edge, inside the thumb and not on the track.
    kernel::InputMouseButton(top, WindowToTop({x, thumb.Top + 2}), MouseButton::Left, true, {});
    // Far past the end of the track: the thumb stops at the last position.
    kernel::InputMouseMove(top, WindowToTop({x + 40, lastArrow.Bottom + 50}), {});
    SCROLLINFO si;
    si.fMask = SIF_TRACKPOS | SIF_POS;
    GetScrollInfo(view, SB_VERT, &si);
    // The drag stops at 99 - 9 = 90. Only the track position follows the mouse; nPos stays 0
    // because the view never sets it.
    EXPECT_EQ(si.nTrackPos, 90);
    EXPECT_EQ(si.nPos, 0);
    // Released well below the bar, yet the drag still ends properly: the final position is sent
    // first, then SB_ENDSCROLL.
    kernel::InputMouseButton(top, WindowToTop({x, lastArrow.Bottom + 50}), MouseButton::Left, false,
                             {});
    const std::vector<std::pair<int, int>> expected = {
        {SB_THUMBTRACK, 90}, {SB_THUMBPOSITION, 90}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(), expected);
}

TEST_F(ScrollBarsTest, DisabledBarIgnoresClicks) {
    SetAll(SB_VERT, 0, 99, 10, 40);
    EnableScrollBar(view, SB_VERT, ESB_DISABLE_BOTH);
    kernel::InputMouseButton(top, PartCentre(SB_VERT, SB_LINEDOWN), MouseButton::Left, true, {});
    // Not even SB_ENDSCROLL may be sent, since no scroll was started.
    EXPECT_TRUE(Scrolls().empty());
}

} // namespace
