/*
 * Looks up a bitmap resource by the upper-cased class name and makes an icon of it, clearing every
 * pixel that matches the bottom-left one; a failed step gives an empty icon.
 */
#include <qtbackend/PaletteIcon.h>

#include <base/SysUtils.h>
#include <gfx/BitmapResources.h>
#include <gfx/Gdi.h>
#include <gfx/QtInterop.h>

#include <QImage>
#include <QPixmap>

namespace qtbackend {

QIcon PaletteIcon(const String& ClassName) {
    const String resource = UpperCase(ClassName);
    if (!BitmapResourceExists(resource))
        return QIcon();
    HBITMAP bitmap = LoadBitmapResource(resource);
    if (bitmap == nullptr)
        return QIcon();
    // ARGB32 gives each pixel the alpha that the loop below sets to 0.
    QImage image = kernel::BitmapImage(bitmap).convertToFormat(QImage::Format_ARGB32);
    DeleteObject(bitmap);
    if (image.isNull())
        return QIcon();
    // Read before the loop, which clears this pixel too; with 24 rows it is in row 23.
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == transparent)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QIcon(QPixmap::fromImage(image));
}

} // namespace qtbackend
