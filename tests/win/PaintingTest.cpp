// Invalidation, erasing and painting into the backing stores.

#include "KernelFixture.h"

#include <gfx/Gdi.h>
#include <gfx/SysColors.h>

namespace {

// Checks how update regions grow and are cleared, when backgrounds are erased, and which pixels
// end up in each window's backing store. The fixture makes a 100 by 80 window and pumps away its
// first paint, so a test starts with nothing invalid and an empty log. A typical test installs a
// WM_PAINT handler, invalidates an area, forces the paint and then reads pixels or the log.
// Handlers stay in onMessage until replaced, so they also serve child windows.
constexpr COLORREF Red = RGB(255, 0, 0);

class PaintingTest : public KernelTest {
protected:
    void SetUp() override {
        // Must come first: it resets the kernel and registers the class that MakeTop needs.
        KernelTest::SetUp();
        top = MakeTop(Bounds(0, 0, 100, 80));
        kernel::PumpMessages();
        log.clear();
    }

    // Reads a pixel of a window's backing store.
    static COLORREF Pixel(HWND hwnd, int x, int y) {
        HDC dc = CreateCompatibleDC(nullptr);
        // A memory DC gives access to the store's bitmap without going through the window, so no
        // update region or client clipping affects the read. A point outside the bitmap yields
        // CLR_INVALID.
        HGDIOBJ old = SelectObject(dc, kernel::GetBackingStore(hwnd));
        const COLORREF c = GetPixel(dc, x, y);
        // Takes the store out of the DC before the DC is deleted; the bitmap belongs to the kernel
        // and is not freed here.
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }

    // Paints the whole client area in a colour; what lands is limited by the update region.
    void PaintWith(COLORREF colour) {
        // Captures the colour by value, because the handler runs after PaintWith has returned.
        // Messages other than WM_PAINT still go to DefWindowProc, erasing included.
        onMessage = [colour](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT) {
                return std::nullopt;
            }
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT all;
            GetClientRect(h, &all);
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            EndPaint(h, &ps);
            return 0;
        };
    }

    HWND top = nullptr;
};

TEST_F(PaintingTest, InvalidationAccumulatesABoundingBox) {
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    const RECT a = Bounds(10, 10, 5, 5);
    const RECT b = Bounds(30, 20, 10, 10);
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(top, &b, FALSE);
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    // The boxes span 10..15 by 10..15 and 30..40 by 20..30. Their union also covers area that
    // neither call named, since one rectangle is kept.
    EXPECT_EQ(update, Rect(10, 10, 40, 30));
    // Outside the client area nothing is invalid.
    ValidateRect(top, nullptr);
    const RECT outside = Bounds(200, 200, 5, 5);
    InvalidateRect(top, &outside, TRUE);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
}

TEST_F(PaintingTest, PaintReachesTheBackingStoreOnlyInsideTheUpdateRect) {
    // A full blue paint first gives a known colour for the pixels that the red paint must leave
    // alone.
    PaintWith(RGB(0, 0, 255));
    InvalidateRect(top, nullptr, TRUE);
    UpdateWindow(top);
    PaintWith(Red);
    // Covers x 20..50 and y 10..30: (25, 15) is inside, (60, 15) is in the same rows but to the
    // right, and (5, 5) is outside both ways.
    const RECT part = Bounds(20, 10, 30, 20);
    InvalidateRect(top, &part, FALSE);
    UpdateWindow(top);
    EXPECT_EQ(Pixel(top, 25, 15), Red);
    EXPECT_EQ(Pixel(top, 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(top, 60, 15), RGB(0, 0, 255));
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
}

TEST_F(PaintingTest, BeginPaintErasesOnlyWhenAsked) {
    struct Case {
        const char* name;
        BOOL erase;
        // Empty leaves WM_ERASEBKGND to DefWindowProc, which fills with the class brush. A value
        // of 0 says the background was not erased, so BeginPaint reports fErase as TRUE and the
        // red pixels remain.
        std::optional<LRESULT> eraseAnswer;
        bool expectErase;
        BOOL expectFErase;
        COLORREF expectPixel;
    };
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const Case cases[] = {
        {"NoErase", FALSE, std::nullopt, false, FALSE, Red},
        {"DefaultEraseFillsClassBrush", TRUE, std::nullopt, true, FALSE, window},
        {"HandlerDeclinesErase", TRUE, 0, true, TRUE, Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Start from a red store.
            HDC dc = GetDC(top);
            HBRUSH brush = CreateSolidBrush(Red);
            RECT all{0, 0, 100, 80};
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            ReleaseDC(top, dc);
        }
        // Neither TRUE nor FALSE, so a WM_PAINT that never arrives fails the comparison below.
        BOOL fErase = -1;
        onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Tests whether an answer is present, not its value, so an answer of 0 is returned
            // too.
            if (m == WM_ERASEBKGND && c.eraseAnswer) {
                return c.eraseAnswer;
            }
            if (m == WM_PAINT) {
                PAINTSTRUCT ps;
                BeginPaint(h, &ps);
                fErase = ps.fErase;
                EXPECT_EQ(ps.rcPaint, Rect(0, 0, 100, 80));
                EndPaint(h, &ps);
                return 0;
            }
            return std::nullopt;
        };
        log.clear();
        InvalidateRect(top, nullptr, c.erase);
        UpdateWindow(top);
        EXPECT_EQ(!Only(WM_ERASEBKGND).empty(), c.expectErase);
        EXPECT_EQ(fErase, c.expectFErase);
        EXPECT_EQ(Pixel(top, 50, 40), c.expectPixel);
    }
}

TEST_F(PaintingTest, SetRedrawFalseHoldsPaintsUntilTrue) {
    SendMessage(top, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(top, nullptr, TRUE);
    // The three calls try each route to a paint: the message loop, a direct update and the
    // kernel's own pass over pending windows.
    kernel::PumpMessages();
    UpdateWindow(top);
    kernel::PaintPending(top);
    EXPECT_TRUE(Only(WM_PAINT).empty());
    SendMessage(top, WM_SETREDRAW, TRUE, 0);
    kernel::PumpMessages();
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
}

TEST_F(PaintingTest, ScrollWindowExMovesPixelsAndInvalidatesTheUncoveredStrip) {
    // Ten horizontal bands of distinct colours.
    HDC dc = GetDC(top);
    // Eight bands of ten rows fill the 80 rows. The red value divided by 30 names the band a pixel
    // came from.
    for (int band = 0; band < 8; ++band) {
        HBRUSH brush = CreateSolidBrush(RGB(band * 30, 0, 0));
        RECT r{0, band * 10, 100, band * 10 + 10};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    ReleaseDC(top, dc);
    // Drawing through GetDC does not validate, and any leftover region would blur the strip
    // checked below.
    ValidateRect(top, nullptr);
    struct Case {
        int dy;
        RECT uncovered;
        int sampleY;
        int sourceBand;
    };
    RECT update;
    const int kind =
        ScrollWindowEx(top, 0, -20, nullptr, nullptr, nullptr, &update, SW_INVALIDATE | SW_ERASE);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(update, Rect(0, 60, 100, 80));
    // Rows move up by 20, so row 5 shows what was at row 25, band 2, and row 55 shows row 75, band
    // 7. Rows 60..80 have no source and become invalid.
    EXPECT_EQ(Pixel(top, 50, 5), RGB(2 * 30, 0, 0));
    EXPECT_EQ(Pixel(top, 50, 55), RGB(7 * 30, 0, 0));
    RECT invalid;
    ASSERT_TRUE(GetUpdateRect(top, &invalid, FALSE));
    EXPECT_EQ(invalid, update);

    // Scrolling back down moves the invalid strip with the pixels and adds the new one on top.
    ScrollWindowEx(top, 0, 10, nullptr, nullptr, nullptr, &update, SW_INVALIDATE);
    EXPECT_EQ(update, Rect(0, 0, 100, 10));
    EXPECT_EQ(Pixel(top, 50, 15), RGB(2 * 30, 0, 0));
    ASSERT_TRUE(GetUpdateRect(top, &invalid, FALSE));
    // The old strip 60..80 moves to 70..90 and is cut at 80. Joined with the new strip 0..10, its
    // bounding box is the whole client area.
    EXPECT_EQ(invalid, Rect(0, 0, 100, 80));
}

TEST_F(PaintingTest, ChildrenPaintIntoStoresOfTheirOwnAfterTheirParent) {
    const HWND child = MakeChild(top, Bounds(10, 10, 30, 20));
    PaintWith(Red);
    log.clear();
    // Invalidates the parent only. The child paints because it is new and still owes its first
    // paint.
    InvalidateRect(top, nullptr, TRUE);
    kernel::PaintPending(top);
    EXPECT_EQ(Sequence({WM_PAINT}),
              (std::vector<std::pair<HWND, UINT>>{{top, WM_PAINT}, {child, WM_PAINT}}));
    EXPECT_EQ(Pixel(child, 29, 19), Red);
    // The child is 30 wide, so x = 30 lies just past its store, which shows that the store has the
    // child's size and not the parent's.
    EXPECT_EQ(Pixel(child, 30, 0), CLR_INVALID);
}

TEST_F(PaintingTest, ResizeGivesAFreshInvalidStoreAndReportsTheSize) {
    ValidateRect(top, nullptr);
    log.clear();
    // Same position and size as before, so neither message may be sent.
    MoveWindow(top, 0, 0, 100, 80, TRUE);
    EXPECT_TRUE(Only(WM_SIZE).empty());
    EXPECT_TRUE(Only(WM_MOVE).empty());
    MoveWindow(top, 5, 0, 120, 90, TRUE);
    ASSERT_EQ(Only(WM_SIZE).size(), 1u);
    EXPECT_EQ(Only(WM_MOVE).size(), 1u);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update, Rect(0, 0, 120, 90));
    BITMAP bm;
    GetObject(kernel::GetBackingStore(top), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 120);
    EXPECT_EQ(bm.bmHeight, 90);
}

TEST_F(PaintingTest, RedrawWindowFlags) {
    const HWND child = MakeChild(top, Bounds(10, 10, 30, 20));
    struct Case {
        const char* name;
        bool startInvalid;
        UINT flags;
        bool topInvalid;
        bool childInvalid;
        // The exact paint and erase messages expected during the RedrawWindow call, in order; an
        // empty list means that it only changes regions.
        std::vector<std::pair<HWND, UINT>> sent;
    };
    const Case cases[] = {
        {"Invalidate", false, RDW_INVALIDATE, true, false, {}},
        {"InvalidateAllChildren", false, RDW_INVALIDATE | RDW_ALLCHILDREN, true, true, {}},
        {"UpdateNow", false, RDW_INVALIDATE | RDW_UPDATENOW, false, false, {{top, WM_PAINT}}},
        {"UpdateNowAllChildren",
         false,
         RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW,
         false,
         false,
         {{top, WM_PAINT}, {child, WM_PAINT}}},
        {"EraseNowLeavesThePaint",
         false,
         RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW,
         true,
         false,
         {{top, WM_ERASEBKGND}}},
        {"ValidateAllChildren", true, RDW_VALIDATE | RDW_ALLCHILDREN, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the child's first paint and whatever the previous case left invalid, such as the
        // top window after "Invalidate".
        kernel::PumpMessages();
        if (c.startInvalid) {
            InvalidateRect(top, nullptr, FALSE);
            InvalidateRect(child, nullptr, FALSE);
        }
        log.clear();
        RedrawWindow(top, nullptr, nullptr, c.flags);
        // With a null rectangle GetUpdateRect only tells whether anything is invalid.
        EXPECT_EQ(GetUpdateRect(top, nullptr, FALSE) != FALSE, c.topInvalid);
        EXPECT_EQ(GetUpdateRect(child, nullptr, FALSE) != FALSE, c.childInvalid);
        EXPECT_EQ(Sequence({WM_PAINT, WM_ERASEBKGND}), c.sent);
    }
}

// Keeps each window it is asked to repaint, in order and with repeats, so a test can look at the
// latest request.
class RepaintBackend : public kernel::ScreenBackend {
public:
    void NeedsRepaint(HWND topLevel) override { asked.push_back(topLevel); }
    std::vector<HWND> asked;
};

TEST_F(PaintingTest, BackendHearsOfInvalidationOfAnyWindowAsItsTopLevel) {
    const HWND child = MakeChild(top, Bounds(10, 10, 30, 20));
    kernel::PumpMessages();
    RepaintBackend backend;
    kernel::SetScreenBackend(&backend);
    InvalidateRect(child, nullptr, FALSE);
    // Detached before the assertions, since a failing ASSERT leaves the test at once and the
    // kernel would keep a pointer to a dead local.
    kernel::SetScreenBackend(nullptr);
    ASSERT_FALSE(backend.asked.empty());
    EXPECT_EQ(backend.asked.back(), top);
}

} // namespace
