#pragma once
// What TImageList needs of the image lists beyond their public calls.

#include <gfx/ImageList.h>

#include <QImage>

namespace gdi {
// The shape of an image for disabled drawing: its darker opaque pixels in the colour, the rest
// with alpha 0. A null image for an invalid list or index.
QImage DisabledImage(HIMAGELIST himl, int index, COLORREF color);
// Puts an ARGB image on a context (see PutImage).
void PutImageOnDC(HDC dc, int x, int y, const QImage& argb);
} // namespace gdi
