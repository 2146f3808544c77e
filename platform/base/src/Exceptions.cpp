#include <base/Exceptions.h>

// The exception classes are header-only; this unit anchors the library until the rest of the
// layer lands beside it.
