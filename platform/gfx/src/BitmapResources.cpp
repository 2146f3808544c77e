// The registry of bitmap resources.

#include <gfx/BitmapResources.h>

#include "BmpCodec.h"
#include "GdiObjects.h"

#include <base/MemoryStream.h>
#include <base/SysUtils.h>

#include <map>
#include <vector>

namespace {
// Keeps .bmp files in memory by name and turns them into GDI bitmaps on demand. Registration
// copies the bytes into one shared map under the upper-cased name; loading decodes them afresh on
// each call. The map is a function-local static, so it is built on first use, even during static
// initialisation elsewhere.
std::map<String, std::vector<Byte>>& Resources() {
    static std::map<String, std::vector<Byte>> resources;
    return resources;
}
} // namespace

void RegisterBitmapResource(const String& name, const void* bytes, std::size_t size) {
    const auto* first = static_cast<const Byte*>(bytes);
    // A null pointer gives an empty entry whatever the size says, and a repeated name replaces the
    // earlier bytes.
    Resources()[UpperCase(name)] = std::vector<Byte>(first, first + (bytes ? size : 0));
}

bool BitmapResourceExists(const String& name) {
    return Resources().count(UpperCase(name)) != 0;
}

HBITMAP LoadBitmapResource(const String& name) {
    const auto it = Resources().find(UpperCase(name));
    if (it == Resources().end())
        return nullptr;
    TMemoryStream stream;
    stream.WriteBuffer(it->second.data(), static_cast<Integer>(it->second.size()));
    stream.SetPosition(0);
    try {
        gdi::BmpImage decoded = gdi::ReadBmp(stream);
        // A fresh memory DC holds a 1-bit bitmap, so a bitmap compatible with it is monochrome
        // too.
        HDC reference = decoded.Mono ? CreateCompatibleDC(nullptr) : nullptr;
        HBITMAP bitmap =
            CreateCompatibleBitmap(reference, decoded.Image.width(), decoded.Image.height());
        if (reference)
            DeleteDC(reference);
        if (bitmap)
            gdi::ToBitmap(bitmap)->Image = std::move(decoded.Image);
        return bitmap;
    } catch (const EInvalidGraphic&) {
        return nullptr;
    }
}
