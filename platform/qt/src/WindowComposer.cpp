#include <qtbackend/WindowComposer.h>

#include "BackingImage.h"

#include <gfx/Gdi.h>
#include <win/Kernel.h>

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <vector>

namespace qtbackend {
namespace {

// The children of a window from the bottom of the z-order to the top, so that painting them in
// this order leaves the topmost one visible where siblings overlap.
std::vector<HWND> ChildrenBottomUp(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    std::reverse(children.begin(), children.end());
    return children;
}

bool HasVisibleStyle(HWND hwnd) {
    return (static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & WS_VISIBLE) != 0;
}

// The kernel draws a window's frame and scroll bars itself, in window coordinates, into any
// device context; they are drawn into a scratch bitmap of the window's size and the ring around
// the client area is shown from it.
void PaintNonClient(QPainter& painter, HWND hwnd, const QRect& outer, const QRect& client) {
    HBITMAP scratch = CreateCompatibleBitmap(nullptr, outer.width(), outer.height());
    HDC dc = CreateCompatibleDC(nullptr);
    if (!scratch || !dc) {
        DeleteDC(dc);
        DeleteObject(scratch);
        return;
    }
    const HGDIOBJ previous = SelectObject(dc, scratch);
    kernel::PaintNonClient(hwnd, dc);
    SelectObject(dc, previous);
    DeleteDC(dc);
    painter.setClipRegion(QRegion(outer).subtracted(QRegion(client)), Qt::IntersectClip);
    painter.drawImage(outer.topLeft(), kernel::BitmapImage(scratch));
    DeleteObject(scratch);
}

} // namespace

void ComposeWindow(QPainter& painter, HWND hwnd, QPoint origin, const QRect& clip) {
    RECT windowRect;
    RECT clientRect;
    if (!GetWindowRect(hwnd, &windowRect) || !GetClientRect(hwnd, &clientRect)) {
        return;
    }
    const QRect outer = QRect(origin, QSize(windowRect.Width(), windowRect.Height()));
    const QRect visible = outer & clip;
    if (visible.isEmpty()) {
        return;
    }
    const RECT clientInWindow = kernel::GetClientAreaInWindow(hwnd);
    const QPoint clientTopLeft = origin + QPoint(clientInWindow.Left, clientInWindow.Top);
    const QRect client = QRect(clientTopLeft, QSize(clientRect.Width(), clientRect.Height()));

    painter.save();
    painter.setClipRect(visible);
    // Most repaints touch only client areas; the frame is drawn only when it shows.
    if (client != outer && !client.contains(visible)) {
        PaintNonClient(painter, hwnd, outer, client);
    }
    painter.restore();
    const QRect clientVisible = client & visible;
    if (const QImage* store = BackingImage(hwnd); store && !clientVisible.isEmpty()) {
        painter.save();
        painter.setClipRect(clientVisible);
        painter.drawImage(client.topLeft(), *store);
        painter.restore();
    }

    if (clientVisible.isEmpty()) {
        return;
    }
    for (HWND child : ChildrenBottomUp(hwnd)) {
        RECT childRect;
        if (!HasVisibleStyle(child) || !GetWindowRect(child, &childRect)) {
            continue;
        }
        // Child windows are placed in their parent's client coordinates.
        POINT childOrigin{childRect.Left, childRect.Top};
        ScreenToClient(hwnd, &childOrigin);
        const QPoint childTopLeft = clientTopLeft + QPoint(childOrigin.X, childOrigin.Y);
        ComposeWindow(painter, child, childTopLeft, clientVisible);
    }
}

QImage GrabWindow(HWND hwnd) {
    RECT windowRect;
    if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &windowRect) || windowRect.IsEmpty()) {
        return {};
    }
    kernel::PaintPending(GetAncestorTopLevel(hwnd));
    QImage image(windowRect.Width(), windowRect.Height(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    ComposeWindow(painter, hwnd, QPoint(0, 0), image.rect());
    painter.end();
    return image;
}

bool SaveScreenshot(HWND hwnd, const QString& path) {
    const QImage image = GrabWindow(hwnd);
    return !image.isNull() && image.save(path, "PNG");
}

} // namespace qtbackend
