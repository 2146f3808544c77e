/*
 * Turns one image of an image list into a Qt pixmap.
 */
#include <qtbackend/ImageListPixmap.h>

#include <gfx/Bitmap.h>
#include <gfx/ImgList.h>
#include <gfx/QtInterop.h>

namespace qtbackend {

QPixmap ImageListPixmap(TImageList* List, int Index) {
    // A null list or an index outside it gives a null pixmap.
    if (List == nullptr || Index < 0 || Index >= List->GetCount())
        return {};
    TBitmap scratch;
    List->GetBitmap(Index, &scratch);
    return QPixmap::fromImage(kernel::BitmapImage(scratch.GetHandle()));
}

} // namespace qtbackend
