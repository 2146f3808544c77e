// Registry files are outside input: whatever their bytes, reading them either gives keys or
// raises the registry error, and what was read writes back to a text that reads the same.
#include <vcl/RegistryFile.h>

#include <base/Exceptions.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(reinterpret_cast<const char*>(data), size);
    TRegKeyNode root;
    try {
        ParseRegistryText(text, root, "fuzz.reg");
    } catch (const ERegistryException&) {
        return 0;
    }
    const String written = FormatRegistryText(root, "\\Machine");
    TRegKeyNode again;
    ParseRegistryText(written, again, "again.reg");
    if (FormatRegistryText(again, "\\Machine") != written)
        std::abort();
    return 0;
}
