#pragma once
// Composition of a kernel window tree into one picture, as the screen shows it: each window's
// backing store at its place, children over their parents and clipped to them, with the frame
// and scroll bars of every window that has them. The Qt windows paint through it, and programs
// and tests use it to take screenshots without a display.

#include <win/WinUser.h>

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace qtbackend {

// Draws `hwnd` and its visible children with the window's outer top-left corner at `origin`,
// touching nothing outside `clip` (in the painter's coordinates). Paints nothing pending: call
// kernel::PaintPending first when the picture should be current.
void ComposeWindow(QPainter& painter, HWND hwnd, QPoint origin, const QRect& clip);

// Paints what is pending, then composes the window into an image of its outer size. A null
// image for a window that does not exist or has no area.
QImage GrabWindow(HWND hwnd);

// Writes GrabWindow(hwnd) to a PNG file. Returns false when there is nothing to save or the
// file cannot be written.
bool SaveScreenshot(HWND hwnd, const QString& path);

} // namespace qtbackend
