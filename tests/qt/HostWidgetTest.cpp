// KernelHostWidget both ways: inside a Qt form, where it keeps its kernel window's size equal to
// its own, and as the Qt window of a top-level kernel window, which follows the kernel.

#include "BackendFixture.h"

#include <base/CodePage.h>
#include <base/Exceptions.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace qttest {
namespace {

using qtbackend::KernelHostWidget;

class HostWidget : public BackendTest {};

TEST_F(HostWidget, KeepsItsKernelWindowTheSizeOfTheWidget) {
    QWidget form;
    auto* host = new KernelHostWidget(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host);
    form.resize(230, 140);
    form.show();
    RECT client;
    ASSERT_TRUE(GetClientRect(host->Handle(), &client));
    EXPECT_EQ(client.Width(), host->width());
    EXPECT_EQ(client.Height(), host->height());
    EXPECT_TRUE(IsWindowVisible(host->Handle()));

    form.resize(310, 90);
    QCoreApplication::processEvents();
    GetClientRect(host->Handle(), &client);
    EXPECT_EQ(client.Width(), 310);
    EXPECT_EQ(client.Height(), 90);
}

// Popups of a hosted control (tool tips) are placed in screen coordinates from the kernel window's
// position, so that position follows the form around the screen.
TEST_F(HostWidget, FollowsTheFormAcrossTheScreen) {
    QWidget form;
    auto* host = new KernelHostWidget(&form);
    host->setGeometry(15, 25, 100, 60);
    form.move(200, 150);
    form.show();
    form.move(260, 190);
    QCoreApplication::processEvents();
    RECT rect;
    GetWindowRect(host->Handle(), &rect);
    const QPoint origin = host->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(QPoint(rect.Left, rect.Top), origin);
}

// The kernel counts the screen's own pixels: at twice the plain resolution its window is twice
// the widget's size, input points are doubled on the way in, and the composed picture puts each
// kernel window where the widget's own coordinates say.
TEST_F(HostWidget, AtTwiceTheResolutionTheKernelCountsScreenPixels) {
    kernel::SetScreenDpi(2 * kernel::DefaultScreenDpi);
    QWidget form;
    auto* host = new KernelHostWidget(&form);
    host->setGeometry(0, 0, 100, 60);
    HWND spy =
        CreateSpy(WS_CHILD | WS_VISIBLE, Bounds(20, 20, 40, 40), RGB(0, 90, 0), host->Handle());
    form.show();
    QCoreApplication::processEvents();
    RECT client;
    GetClientRect(host->Handle(), &client);
    EXPECT_EQ(client.Width(), 200);
    EXPECT_EQ(client.Height(), 120);

    const QPointF local(15, 15);
    QMouseEvent press(QEvent::MouseButtonPress, local, host->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &press);
    const std::vector<Recorded> downs = MessagesOf(spy, {WM_LBUTTONDOWN});
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 10) << "widget 15 is kernel 30, 10 into the spy";
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 10);

    const QImage picture = host->grab().toImage();
    EXPECT_EQ(picture.pixelColor(15, 15), ToQColor(RGB(0, 90, 0)));
    EXPECT_NE(picture.pixelColor(35, 35), ToQColor(RGB(0, 90, 0))) << "the spy ends at 30";
    kernel::SetScreenDpi(kernel::DefaultScreenDpi);
}

TEST_F(HostWidget, ShowsAndDestroysTheWindowItHosts) {
    HWND hosted = nullptr;
    {
        QWidget form;
        auto* host = new KernelHostWidget(&form);
        hosted = host->Handle();
        HWND child = CreateSpy(WS_CHILD | WS_VISIBLE, Bounds(5, 5, 20, 20), RGB(0, 90, 0), hosted);
        form.show();
        // A window inside a form gets no Qt window of its own.
        EXPECT_EQ(SurfaceOf(hosted), host);
        EXPECT_TRUE(IsWindowVisible(child));
    }
    EXPECT_FALSE(IsWindow(hosted));
}

TEST_F(HostWidget, PassesContainerMessagesToItsOwner) {
    KernelHostWidget host;
    std::vector<UINT> codes;
    host.OnMessage = [&](UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
        if (msg != WM_NOTIFY) {
            return false;
        }
        codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        result = 1;
        return true;
    };
    HWND child = CreateSpy(WS_CHILD, Bounds(0, 0, 10, 10), RGB(0, 0, 0), host.Handle());
    NMHDR header;
    header.hwndFrom = child;
    header.code = 42;
    EXPECT_EQ(SendMessage(GetParent(child), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 1);
    EXPECT_EQ(codes, std::vector<UINT>{42});
}

TEST_F(HostWidget, AdoptsOnlyWindowsWithoutKernelParent) {
    HWND top = CreateSpy(WS_OVERLAPPED, Bounds(0, 0, 120, 70), RGB(0, 0, 0));
    HWND child = CreateSpy(WS_CHILD, Bounds(0, 0, 10, 10), RGB(0, 0, 0), top);
    EXPECT_THROW(KernelHostWidget{child}, EInvalidOperation);
    KernelHostWidget host(top);
    EXPECT_EQ(host.Handle(), top);
    EXPECT_EQ(host.size(), QSize(120, 70));
}

TEST_F(HostWidget, AdoptingAShownWindowRetiresItsOwnQtWindow) {
    HWND top = CreateSpy(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 120, 70), RGB(0, 0, 0));
    QPointer<KernelHostWidget> surface = SurfaceOf(top);
    ASSERT_TRUE(surface);
    KernelHostWidget host(top);
    EXPECT_EQ(SurfaceOf(top), &host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(surface.isNull());
    EXPECT_TRUE(IsWindow(top));
}

TEST_F(HostWidget, TopLevelWindowsGetAQtWindowThatFollowsThem) {
    HWND top = CreateSpy(WS_OVERLAPPED, Bounds(30, 40, 150, 100), RGB(0, 0, 0));
    EXPECT_EQ(SurfaceOf(top), nullptr);
    SetWindowText(top, Utf8ToAnsi("Caf\xC3\xA9").c_str()); // in whatever the code page is
    ShowWindow(top, SW_SHOW);
    KernelHostWidget* surface = SurfaceOf(top);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isVisible());
    EXPECT_EQ(surface->windowTitle(), QString::fromUtf8("Caf\u00E9"));

    SetWindowPos(top, nullptr, 60, 70, 210, 120, SWP_NOZORDER);
    EXPECT_EQ(surface->geometry(), QRect(60, 70, 210, 120));
    surface->resize(180, 90);
    RECT rect;
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect.Width(), 180);
    EXPECT_EQ(rect.Height(), 90);

    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(surface->isVisible());
}

TEST_F(HostWidget, ClosingTheQtWindowAsksTheKernelWindow) {
    HWND top = CreateSpy(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 100, 80), RGB(0, 0, 0));
    QPointer<KernelHostWidget> surface = SurfaceOf(top);
    ASSERT_TRUE(surface);
    surface->close();
    EXPECT_EQ(MessagesOf(top, {WM_CLOSE}).size(), 1u);
    // The spy lets DefWindowProc close it, which destroys the window and then its Qt window.
    EXPECT_FALSE(IsWindow(top));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(surface.isNull());
}

// A program may delete a Qt window (at exit, say); the kernel window and its data stay, and a
// later show gives it a new Qt window.
TEST_F(HostWidget, DeletingAQtWindowLeavesTheKernelWindowAlone) {
    constexpr COLORREF fill = RGB(1, 2, 3);
    HWND top = CreateSpy(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 80, 60), fill);
    delete SurfaceOf(top);
    EXPECT_TRUE(IsWindow(top));
    EXPECT_EQ(static_cast<COLORREF>(GetWindowLongPtr(top, GWLP_USERDATA)), fill);
    EXPECT_EQ(SurfaceOf(top), nullptr);
    ShowWindow(top, SW_HIDE);
    ShowWindow(top, SW_SHOW);
    EXPECT_NE(SurfaceOf(top), nullptr);
}

struct TabRow {
    const char* name;
    LRESULT dialogCode;
    bool kernelGetsTab;
};

// In a form, Tab moves the Qt focus on unless the focused kernel control asks for the key.
TEST_F(HostWidget, TabGoesToTheControlOnlyWhenItAsksForIt) {
    const TabRow rows[] = {
        {"control wants arrows only", DLGC_WANTARROWS, false},
        {"control wants tab", DLGC_WANTTAB, true},
        {"control wants every key", DLGC_WANTALLKEYS, true},
    };
    for (const TabRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget form;
        auto* host = new KernelHostWidget(&form);
        auto* next = new QLineEdit(&form);
        next->move(0, 100);
        HWND control =
            CreateSpy(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 20), RGB(0, 0, 0), host->Handle());
        form.show();
        QApplication::setActiveWindow(&form);
        host->setFocus();
        SetFocus(control);
        DialogCode = row.dialogCode;
        Log.clear();

        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
        QCoreApplication::sendEvent(host, &tab);
        const auto keys = MessagesOf(control, {WM_KEYDOWN});
        EXPECT_EQ(keys.size() == 1 && keys[0].wParam == VK_TAB, row.kernelGetsTab);
        EXPECT_EQ(QApplication::focusWidget() == next, !row.kernelGetsTab);
    }
}

struct KindRow {
    const char* name;
    DWORD style;
    bool popup;
};

TEST_F(HostWidget, PopupsBecomeFramelessWindowsThatTakeNoFocus) {
    const KindRow rows[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, false},
        {"popup", WS_POPUP, true},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.name);
        HWND top = CreateSpy(row.style | WS_VISIBLE, Bounds(0, 0, 60, 20), RGB(0, 0, 0));
        KernelHostWidget* surface = SurfaceOf(top);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->windowType() == Qt::ToolTip, row.popup);
        EXPECT_EQ(surface->windowFlags().testFlag(Qt::FramelessWindowHint), row.popup);
        EXPECT_EQ(surface->focusPolicy() == Qt::NoFocus, row.popup);
    }
}

} // namespace
} // namespace qttest
