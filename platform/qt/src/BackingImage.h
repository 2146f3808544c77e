#pragma once
// The picture behind a kernel window's backing store, as the drawing layer hands it to Qt.

#include <gfx/QtInterop.h>
#include <win/Kernel.h>

#include <QImage>

namespace qtbackend {

// nullptr for a window without a backing store (no area, or gone).
inline const QImage* BackingImage(HWND hwnd) {
    const HBITMAP store = kernel::GetBackingStore(hwnd);
    if (!store) {
        return nullptr;
    }
    const QImage& image = kernel::BitmapImage(store);
    return image.isNull() ? nullptr : &image;
}

} // namespace qtbackend
