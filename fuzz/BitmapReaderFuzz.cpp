// Feeds arbitrary bytes to the .bmp reader: it must either load a bitmap or raise the platform's
// graphic error, never crash, hang or allocate beyond what the input can describe.
#include <base/Exceptions.h>
#include <base/MemoryStream.h>
#include <gfx/Bitmap.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<Integer>(size));
    stream.SetPosition(0);
    TBitmap bitmap;
    try {
        bitmap.LoadFromStream(&stream);
        // A bitmap that loaded must be usable.
        if (bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0)
            (void)bitmap.GetCanvas()->GetPixels(0, 0);
    } catch (const Exception&) {
        // Malformed input is expected to be refused with the platform's error.
    }
    return 0;
}
