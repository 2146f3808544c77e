#pragma once
// The drawing layer's objects as Qt sees them. Only the Qt screen backend includes this header:
// it shows backing stores on screen and needs fonts for its own widgets. Nothing else above the
// drawing layer may see a Qt type.

#include <gfx/GdiTypes.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <functional>

namespace kernel {

// The pixels of a bitmap (Format_RGB32; a monochrome bitmap holds only black and white). A null
// image for a handle that is not a live bitmap. Valid until the bitmap is freed.
const QImage& BitmapImage(HBITMAP bitmap);
// The same, for drawing into; nullptr for a handle that is not a live bitmap. Keep to 32-bit
// RGB pixels, and to black and white on a monochrome bitmap.
QImage* MutableBitmapImage(HBITMAP bitmap);
// A new colour bitmap with a copy of the image's pixels (the caller frees it with DeleteObject);
// nullptr for a null or oversized image.
HBITMAP CreateBitmapFromImage(const QImage& image);
// The Qt font a font handle draws with; the default GUI font for an invalid handle.
QFont ToQFont(HFONT font);
// Lets a painter draw into a logical rectangle of a context, for a styled theme service. The
// painter works on a copy of the rectangle's pixels at the screen's own resolution (its device
// pixel ratio is the screen's dots per inch over 96, so paint's rectangle is in pixels of 96 dots
// per inch) and what it leaves goes back within the context's clipping. False for an invalid
// context or an empty rectangle.
bool PaintOnDC(HDC dc, const RECT& rect,
               const std::function<void(QPainter& painter, const QRectF& area)>& paint);

} // namespace kernel
