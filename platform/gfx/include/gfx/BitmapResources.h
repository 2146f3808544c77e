#pragma once
// Bitmap resources: .bmp images registered under a name at start-up (a package registers the
// images it ships) and loaded by that name later, as the window system's resources are. Names
// compare without regard to case.

#include <base/Exceptions.h>
#include <base/Types.h>
#include <gfx/GdiTypes.h>

#include <cstddef>
#include <vector>

// The error of a bitmap resource that is not there.
MK_DECLARE_EXCEPTION(EResNotFound, Exception);

// Registers (or replaces) the bytes of a .bmp file under a name. The bytes are copied.
void RegisterBitmapResource(const String& name, const void* bytes, std::size_t size);
inline void RegisterBitmapResource(const String& name, const std::vector<Byte>& bytes) {
    RegisterBitmapResource(name, bytes.data(), bytes.size());
}
// Whether a resource of that name is registered.
bool BitmapResourceExists(const String& name);
// A new bitmap from the named resource, the caller's to free; nullptr when there is no such
// resource or it is not a valid bitmap.
HBITMAP LoadBitmapResource(const String& name);
