// The demo program: a top-level kernel window on the Qt backend that paints, answers clicks and
// keys, and runs Qt's event loop. Without a display it renders offscreen, writes a screenshot
// and exits.

#include "DemoTree.h"

#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/WindowComposer.h>

#include <gfx/Gdi.h>
#include <gfx/SysColors.h>
#include <win/Kernel.h>

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kFrameClass = "mkTreeDemoFrame";
constexpr const char* kCanvasClass = "mkTreeDemoCanvas";
constexpr const char* kDefaultScreenshot = "mktree-demo.png";
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kMargin = 12;
constexpr int kTitleHeight = 28;
constexpr int kSwatchSize = 40;
constexpr int kMarkerRadius = 5;
constexpr int kFanLines = 8;
constexpr UINT_PTR kCanvasId = 1;
constexpr UINT_PTR kTreeId = 2;
// The canvas takes this share (in fifths) of the width beside the tree.
constexpr int kCanvasFifths = 2;

// What the canvas shows about the user's last actions.
struct DemoState {
    POINT lastClick{-1, -1};
    std::string lastKey = "(none)";
};
DemoState gState;

struct Options {
    bool offscreen = false;
    std::string screenshot = kDefaultScreenshot;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            options.offscreen = true;
            options.screenshot = argv[++i];
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!hasDisplay || (platform && std::strcmp(platform, "offscreen") == 0)) {
        options.offscreen = true;
    }
    return options;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawLabel(HDC dc, int x, int y, const std::string& text) {
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void PaintCanvas(HWND hwnd, HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));

    const COLORREF swatches[] = {RGB(200, 40, 40), RGB(40, 160, 60), RGB(40, 80, 200),
                                 RGB(230, 180, 30)};
    int x = kMargin;
    for (COLORREF colour : swatches) {
        FillSolid(dc, Bounds(x, kMargin, kSwatchSize, kSwatchSize), colour);
        x += kSwatchSize + kMargin;
    }

    // Two lines of text under the swatches tell what the user did last.
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    const int textTop = 2 * kMargin + kSwatchSize;
    DrawLabel(dc, kMargin, textTop, "Last key: " + gState.lastKey);
    if (gState.lastClick.X >= 0) {
        DrawLabel(dc, kMargin, textTop + lineHeight,
                  "Clicked at " + std::to_string(gState.lastClick.X) + ", " +
                      std::to_string(gState.lastClick.Y));
    }

    // A fan of lines, so that line drawing shows at a glance.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 128));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int fanTop = textTop + 2 * lineHeight + kMargin;
    for (int step = 0; step <= kFanLines; ++step) {
        MoveToEx(dc, kMargin, client.Bottom - kMargin, nullptr);
        LineTo(dc, kMargin + step * (client.Width() - 2 * kMargin) / kFanLines, fanTop);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    if (gState.lastClick.X >= 0) {
        HBRUSH marker = CreateSolidBrush(RGB(220, 0, 120));
        HGDIOBJ oldBrush = SelectObject(dc, marker);
        Ellipse(dc, gState.lastClick.X - kMarkerRadius, gState.lastClick.Y - kMarkerRadius,
                gState.lastClick.X + kMarkerRadius + 1, gState.lastClick.Y + kMarkerRadius + 1);
        SelectObject(dc, oldBrush);
        DeleteObject(marker);
    }
}

LRESULT CanvasProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintCanvas(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        gState.lastClick = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        SetFocus(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        gState.lastKey = "virtual key " + std::to_string(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_CHAR:
        gState.lastKey += " '" + std::string(1, static_cast<char>(wParam)) + "'";
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

HWND ChildById(HWND parent, UINT_PTR id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (static_cast<UINT_PTR>(GetDlgCtrlID(child)) == id) {
            return child;
        }
    }
    return nullptr;
}

void LayoutFrame(HWND frame) {
    RECT client;
    GetClientRect(frame, &client);
    const int top = kTitleHeight + kMargin;
    const int height = client.Height() - top - kMargin;
    const int room = client.Width() - 3 * kMargin;
    const int canvasWidth = room * kCanvasFifths / 5;
    if (HWND canvas = ChildById(frame, kCanvasId)) {
        MoveWindow(canvas, kMargin, top, canvasWidth, height, TRUE);
    }
    if (HWND tree = ChildById(frame, kTreeId)) {
        MoveWindow(tree, 2 * kMargin + canvasWidth, top, room - canvasWidth, height, TRUE);
    }
}

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawLabel(dc, kMargin, kMargin,
                  "mkTreeView demo - click and type on the left, browse the tree on the right");
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SIZE:
        LayoutFrame(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        QCoreApplication::quit();
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void RegisterClasses() {
    WNDCLASS frame;
    frame.lpfnWndProc = &FrameProc;
    frame.hCursor = IDC_ARROW;
    frame.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
    frame.lpszClassName = kFrameClass;
    RegisterClass(&frame);

    WNDCLASS canvas;
    canvas.style = CS_DBLCLKS;
    canvas.lpfnWndProc = &CanvasProc;
    canvas.hCursor = IDC_CROSS;
    canvas.lpszClassName = kCanvasClass;
    RegisterClass(&canvas);
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (options.offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    qtbackend::Install(app);
    RegisterClasses();

    HWND frame = CreateWindowEx(0, kFrameClass, "mkTreeView demo", WS_OVERLAPPEDWINDOW, 100, 100,
                                kFrameWidth, kFrameHeight, nullptr, nullptr, nullptr, nullptr);
    CreateWindowEx(WS_EX_CLIENTEDGE, kCanvasClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                   reinterpret_cast<HMENU>(kCanvasId), nullptr, nullptr);
    if (HWND tree = CreateDemoTree(frame, kTreeId)) {
        SetFocus(tree);
    }
    LayoutFrame(frame);
    ShowWindow(frame, SW_SHOW);

    if (options.offscreen) {
        kernel::PumpMessages();
        if (!qtbackend::SaveScreenshot(frame, QString::fromStdString(options.screenshot))) {
            std::fprintf(stderr, "mktree-demo: cannot write the screenshot %s\n",
                         options.screenshot.c_str());
            return 1;
        }
        std::printf("mktree-demo: no display; screenshot written to %s\n",
                    QFileInfo(QString::fromStdString(options.screenshot))
                        .absoluteFilePath()
                        .toLocal8Bit()
                        .constData());
        DestroyWindow(frame);
        return 0;
    }
    return app.exec();
}
