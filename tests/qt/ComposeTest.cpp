// The picture of a kernel window tree that the screen shows: each window at its place, children
// clipped to their parents, hidden windows left out, and the Qt window painting the same.

#include "BackendFixture.h"

#include <qtbackend/WindowComposer.h>

#include <QTemporaryDir>

namespace qttest {
namespace {

// The three fills are distinct, so the colour of one pixel tells which window was drawn there.
constexpr COLORREF kTopFill = RGB(220, 30, 30);
constexpr COLORREF kChildFill = RGB(30, 30, 220);
constexpr COLORREF kGrandchildFill = RGB(30, 180, 30);

// Builds three nested windows, each of a single fill, so that a test can probe single pixels of
// the composed picture. In the child's coordinates the grandchild starts at 50 and is 60 wide, so
// it reaches 110 while the child ends at 80.
class Compose : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        FTop = CreateSpy(WS_OVERLAPPED | WS_VISIBLE, Bounds(10, 10, 200, 160), kTopFill);
        FChild = CreateSpy(WS_CHILD | WS_VISIBLE, Bounds(20, 30, 80, 60), kChildFill, FTop);
        // Reaches past the right edge of its parent, where it must not show.
        FGrandchild =
            CreateSpy(WS_CHILD | WS_VISIBLE, Bounds(50, 10, 60, 20), kGrandchildFill, FChild);
    }

    // Moves a client point of `hwnd` to picture coordinates by adding the window's client origin
    // within FTop. The point only has to fall inside the picture, not inside `hwnd`, so tests can
    // also probe just beyond a window's edge.
    QColor At(const QImage& image, HWND hwnd, POINT client) const {
        return image.pixelColor(ClientOriginIn(FTop, hwnd) + QPoint(client.X, client.Y));
    }

    HWND FTop = nullptr;
    HWND FChild = nullptr;
    HWND FGrandchild = nullptr;
};

TEST_F(Compose, ChildrenShowAtTheirPlaceClippedToTheirParents) {
    const QImage image = qtbackend::GrabWindow(FTop);
    RECT outer;
    GetWindowRect(FTop, &outer);
    // The picture covers the whole window rectangle, not just the client area. A wrong size ends
    // the test here, because the probes below would then read meaningless pixels.
    ASSERT_EQ(image.size(), QSize(outer.Width(), outer.Height()));

    RECT child;
    GetClientRect(FChild, &child);
    struct Probe {
        const char* name;
        HWND window;
        POINT point;
        COLORREF expected;
    };
    // Each point is in the client coordinates of its own window, which need not be the window
    // expected to show there. Right is exclusive, so child.Right is the first column beside the
    // child. The last probe, at (82, 12), lies within the grandchild's own 50 to 110 by 10 to 30,
    // so without clipping it would show the grandchild's fill.
    const Probe probes[] = {
        {"top-level", FTop, {2, 2}, kTopFill},
        {"child's corner", FChild, {0, 0}, kChildFill},
        {"child's far corner", FChild, {child.Right - 1, child.Bottom - 1}, kChildFill},
        {"beside the child", FChild, {child.Right, 0}, kTopFill},
        {"grandchild", FGrandchild, {1, 1}, kGrandchildFill},
        {"grandchild past its parent", FChild, {child.Right + 2, 12}, kTopFill},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        EXPECT_EQ(At(image, probe.window, probe.point), ToQColor(probe.expected));
    }
}

TEST_F(Compose, HiddenChildrenAreLeftOut) {
    ShowWindow(FChild, SW_HIDE);
    const QImage image = qtbackend::GrabWindow(FTop);
    // The hidden child still has a position, so At can translate the point, but the parent's fill
    // must show through.
    EXPECT_EQ(At(image, FChild, {1, 1}), ToQColor(kTopFill));
}

TEST_F(Compose, LaterPaintsShowInTheNextPicture) {
    // The spy keeps its fill in GWLP_USERDATA, so changing that value changes what the next paint
    // draws. The invalidation marks the old pixels stale, and since no messages are pumped before
    // the grab, GrabWindow itself has to bring the pending paint into the picture.
    SetWindowLongPtr(FChild, GWLP_USERDATA, static_cast<LONG_PTR>(kGrandchildFill));
    InvalidateRect(FChild, nullptr, TRUE);
    const QImage image = qtbackend::GrabWindow(FTop);
    EXPECT_EQ(At(image, FChild, {1, 1}), ToQColor(kGrandchildFill));
}

TEST_F(Compose, TheQtWindowPaintsWhatGrabWindowComposes) {
    qtbackend::KernelHostWidget* surface = SurfaceOf(FTop);
    ASSERT_NE(surface, nullptr);
    const QImage expected = qtbackend::GrabWindow(FTop);
    // QImage's comparison includes the pixel format, so the widget's picture is converted first
    // and only the pixels decide.
    const QImage shown = surface->grab().toImage().convertToFormat(expected.format());
    EXPECT_EQ(shown, expected);
}

TEST_F(Compose, ScrollBarsShowBesideTheClientArea) {
    // Starts at x = 100, just where FChild ends (20 + 80), and ends at (180, 140) inside the 200
    // by 160 parent, so neither overlap nor clipping disturbs the probes.
    HWND scrolled = CreateSpy(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                              Bounds(100, 80, 80, 60), kChildFill, FTop);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    // A page of 10 against a maximum of 99 leaves something to scroll. Under Win32 rules a page
    // covering the whole range would let the bars disappear.
    info.nMax = 99;
    info.nPage = 10;
    SetScrollInfo(scrolled, SB_VERT, &info, TRUE);
    SetScrollInfo(scrolled, SB_HORZ, &info, TRUE);
    RECT client;
    GetClientRect(scrolled, &client);
    RECT outer;
    GetWindowRect(scrolled, &outer);
    // A client area smaller than the window proves that the bars took their room from it, which
    // the probes past its edges depend on.
    ASSERT_LT(client.Width(), outer.Width());
    ASSERT_LT(client.Height(), outer.Height());

    const QImage image = qtbackend::GrabWindow(FTop);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // Half a bar's thickness past the client edge is the middle of the bar. The bar's own colours
    // are left open; it only must not show the child's fill, while the last client pixel still
    // must.
    EXPECT_NE(At(image, scrolled, {client.Right + bar / 2, client.Bottom / 2}),
              ToQColor(kChildFill));
    EXPECT_NE(At(image, scrolled, {client.Right / 2, client.Bottom + bar / 2}),
              ToQColor(kChildFill));
    EXPECT_EQ(At(image, scrolled, {client.Right - 1, client.Bottom - 1}), ToQColor(kChildFill));
}

TEST_F(Compose, ScreenshotsAreWrittenAsPngOrReportAFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("shot.png");
    ASSERT_TRUE(qtbackend::SaveScreenshot(FTop, path));
    QImage saved(path, "PNG");
    // A PNG may be read back in another pixel format, so it is converted before the comparison.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), qtbackend::GrabWindow(FTop));

    EXPECT_FALSE(qtbackend::SaveScreenshot(FTop, dir.filePath("missing/folder/shot.png")));
    DestroyWindow(FGrandchild);
    DestroyWindow(FChild);
    DestroyWindow(FTop);
    // This path was written successfully above, so the failure can only come from the destroyed
    // window.
    EXPECT_FALSE(qtbackend::SaveScreenshot(FTop, path));
}

} // namespace
} // namespace qttest
