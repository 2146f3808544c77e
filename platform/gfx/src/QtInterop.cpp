// The drawing layer's objects for the Qt screen backend.

#include <gfx/QtInterop.h>

#include "GdiObjects.h"

namespace kernel {

// Gives Qt code the images and fonts behind kernel handles and makes bitmaps from Qt images.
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
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, image.width(), image.height());
    // Converting to RGB32 drops any alpha channel; the caller's image is left unchanged.
    if (bitmap)
        gdi::ToBitmap(bitmap)->Image = image.convertToFormat(QImage::Format_RGB32);
    return bitmap;
}

QFont ToQFont(HFONT font) {
    gdi::Font* f = gdi::ToFont(font);
    // A handle that does not resolve falls back to the stock GUI font.
    if (!f)
        f = gdi::ToFont(GetStockObject(DEFAULT_GUI_FONT));
    return f->QtFont;
}

} // namespace kernel
