#pragma once
// Between Qt's device-independent pixels and the kernel's coordinates. The kernel works in the
// screen's own pixels, as the window system does for programs that know the screen's resolution:
// at a device pixel ratio of 2 it reports 192 dots per inch, its windows are twice as many pixels
// wide as their Qt widgets, and their backing stores are shown pixel for pixel, so nothing is
// scaled up on the way to the screen.

#include <gfx/Gdi.h>
#include <win/WinUser.h>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <cmath>

namespace qtbackend {

// Kernel pixels per Qt pixel: the kernel's resolution over the plain 96 dots per inch.
inline double ScreenScale() {
    return static_cast<double>(GetDeviceCaps(nullptr, LOGPIXELSX)) / kernel::DefaultScreenDpi;
}

// A Qt length in kernel pixels.
inline int ToKernel(double qtLength) {
    return static_cast<int>(std::lround(qtLength * ScreenScale()));
}

// A Qt point in kernel pixels.
inline POINT ToKernel(const QPointF& qtPoint) {
    return {ToKernel(qtPoint.x()), ToKernel(qtPoint.y())};
}

// A kernel length in Qt pixels.
inline int FromKernel(int kernelLength) {
    return static_cast<int>(std::lround(kernelLength / ScreenScale()));
}

// A kernel point in Qt pixels.
inline QPoint FromKernel(POINT kernelPoint) {
    return {FromKernel(kernelPoint.X), FromKernel(kernelPoint.Y)};
}

// A kernel rectangle in Qt pixels: its corners are converted, so that neighbouring rectangles
// stay neighbours.
inline QRect FromKernel(const RECT& r) {
    const QPoint topLeft = FromKernel(POINT{r.Left, r.Top});
    const QPoint bottomRight = FromKernel(POINT{r.Right, r.Bottom});
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

// A Qt rectangle in kernel pixels, grown to whole kernel pixels so that it covers all of them.
inline QRect ToKernelCovering(const QRect& r) {
    const double s = ScreenScale();
    const int left = static_cast<int>(std::floor(r.left() * s));
    const int top = static_cast<int>(std::floor(r.top() * s));
    const int right = static_cast<int>(std::ceil((r.left() + r.width()) * s));
    const int bottom = static_cast<int>(std::ceil((r.top() + r.height()) * s));
    return QRect(left, top, right - left, bottom - top);
}

} // namespace qtbackend
