#pragma once
// The picture a design-time package ships for a component class, as a Qt icon for a palette or
// a widget box: the bitmap resource named after the class in capitals, with the colour of its
// bottom-left pixel shown through.

#include <base/Types.h>

#include <QIcon>

namespace qtbackend {

// A null icon when the package registered no such bitmap or it cannot be read.
QIcon PaletteIcon(const String& ClassName);

} // namespace qtbackend
