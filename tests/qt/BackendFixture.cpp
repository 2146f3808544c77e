/*
 * Gives each test a newly reset kernel with the Qt backend on top, and windows whose traffic and
 * pixels are easy to check. SetUp registers the window class that CreateSpy needs, and SpyProc
 * then appends to a static log that MessagesOf filters. A window's fill colour travels in its user
 * data, from CreateSpy to the paint branch of SpyProc.
 */
#include "BackendFixture.h"

#include <QCoreApplication>
#include <algorithm>

namespace qttest {
namespace {

constexpr const char* kSpyClass = "QtBackendSpy";

} // namespace

std::vector<Recorded> BackendTest::Log;
LRESULT BackendTest::DialogCode = 0;

void BackendTest::SetUp() {
    App();
    kernel::Reset();
    qtbackend::Install(App());
    // Both are static and would otherwise carry over from the test before.
    Log.clear();
    DialogCode = 0;
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &BackendTest::SpyProc;
    wc.hCursor = IDC_ARROW;
    wc.lpszClassName = kSpyClass;
    RegisterClass(&wc);
}

void BackendTest::TearDown() {
    for (HWND top : FTopLevels) {
        DestroyWindow(top);
    }
    kernel::Reset();
    // Qt windows of destroyed kernel windows go once the event loop gets to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

HWND BackendTest::CreateSpy(DWORD style, const RECT& bounds, COLORREF fill, HWND parent,
                            DWORD exStyle) {
    HWND hwnd = CreateWindowEx(exStyle, kSpyClass, "spy", style, bounds.Left, bounds.Top,
                               bounds.Width(), bounds.Height(), parent, nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(fill));
    // Children are not listed, since destroying a top-level window destroys them too.
    if (!parent) {
        FTopLevels.push_back(hwnd);
    }
    // User data is zero until CreateWindowEx has returned, so anything painted earlier was black
    // and has to be painted again.
    InvalidateRect(hwnd, nullptr, TRUE);
    return hwnd;
}

std::vector<Recorded> BackendTest::MessagesOf(HWND hwnd, std::initializer_list<UINT> which) const {
    std::vector<Recorded> result;
    std::copy_if(Log.begin(), Log.end(), std::back_inserter(result), [&](const Recorded& r) {
        return r.hwnd == hwnd && std::find(which.begin(), which.end(), r.msg) != which.end();
    });
    return result;
}

qtbackend::KernelHostWidget* BackendTest::SurfaceOf(HWND topLevel) const {
    return qtbackend::QtScreenBackend::Instance()->WidgetFor(topLevel);
}

LRESULT BackendTest::SpyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Logged before it is handled, so messages sent meanwhile come after it.
    Log.push_back({hwnd, msg, wParam, lParam});
    if (msg == WM_GETDLGCODE) {
        return DialogCode;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint also validates the window; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush =
            CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// With the outer corner at (100, 50) and the client origin at (104, 70) on the screen, the result
// is (4, 20).
QPoint ClientOriginIn(HWND topLevel, HWND hwnd) {
    RECT outer;
    GetWindowRect(topLevel, &outer);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return {origin.X - outer.Left, origin.Y - outer.Top};
}

} // namespace qttest
