#pragma once
// One image of a class-library image list as a Qt pixmap, for Qt widgets that show the images a
// control uses (the image buttons of a dialog, for example).

#include <QPixmap>

class TImageList;

namespace qtbackend {

// The image at index on the list's background colour (white when it has none); a null pixmap for
// an index out of range.
QPixmap ImageListPixmap(TImageList* List, int Index);

} // namespace qtbackend
