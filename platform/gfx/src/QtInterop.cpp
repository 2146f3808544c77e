// The drawing layer's objects for the Qt screen backend.

#include <gfx/QtInterop.h>

#include "GdiObjects.h"

namespace kernel {

// Gives Qt code access to the drawing layer's bitmaps, fonts and device contexts. Bitmap handles
// are resolved to the QImage inside them, so readers and writers work on the bitmap's own pixels
// and not on a copy. A handle that is no bitmap yields a shared null image here and a null pointer
// from the mutable variant. PaintOnDC goes the other way and lets a QPainter draw on a context
// through a temporary image.
const QImage& BitmapImage(HBITMAP bitmap) {
    static const QImage none;
    gdi::Bitmap* b = gdi::ToBitmap(bitmap);
    return b ? b->Image : none;
}

QImage* MutableBitmapImage(HBITMAP bitmap) {
    gdi::Bitmap* b = gdi::ToBitmap(bitmap);
    return b ? &b->Image : nullptr;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
    if (image.isNull())
        return nullptr;
    // The new bitmap's image is then replaced whole; the conversion to RGB32 drops any alpha
    // channel.
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, image.width(), image.height());
    if (bitmap)
        gdi::ToBitmap(bitmap)->Image = image.convertToFormat(QImage::Format_RGB32);
    return bitmap;
}

QFont ToQFont(HFONT font) {
    gdi::Font* f = gdi::ToFont(font);
    if (!f)
        f = gdi::ToFont(GetStockObject(DEFAULT_GUI_FONT));
    return f->QtFont;
}

bool PaintOnDC(HDC dc, const RECT& rect,
               const std::function<void(QPainter& painter, const QRectF& area)>& paint) {
    gdi::DC* d = gdi::ToDC(dc);
    if (!d)
        return false;
    const QRect device = gdi::LogicalToDevice(*d, rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (device.isEmpty())
        return false;
    // Pixels outside the surface stay transparent, so that nothing is put back there.
    QImage work(device.size(), QImage::Format_ARGB32_Premultiplied);
    work.fill(Qt::transparent);
    {
        QPainter copy(&work);
        copy.drawImage(QPoint(0, 0), d->State.Surface->Image, device);
    }
    // The painter works in units of the default screen resolution: at a ratio of 1.25, an area 250
    // device pixels wide is presented as 200.
    const qreal ratio = static_cast<qreal>(GetDeviceCaps(dc, LOGPIXELSX)) / DefaultScreenDpi;
    work.setDevicePixelRatio(ratio);
    {
        QPainter painter(&work);
        paint(painter, QRectF(0, 0, device.width() / ratio, device.height() / ratio));
    }
    // Back to plain pixels before the image is put on the context, as it already has the device
    // size.
    work.setDevicePixelRatio(1);
    gdi::PutImage(*d, rect.Left, rect.Top, work.convertToFormat(QImage::Format_ARGB32));
    return true;
}

} // namespace kernel
