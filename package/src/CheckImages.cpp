#include <mkTreeView/CheckImages.h>

#include <base/MemoryStream.h>
#include <base/SysUtils.h>
#include <gfx/Bitmap.h>
#include <gfx/BitmapResources.h>
#include <gfx/Gdi.h>
#include <gfx/ImgList.h>
#include <gfx/SysColors.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

extern const unsigned char CheckImageStrip[];
extern const std::size_t CheckImageStripSize;

namespace {

// Palette entries of a 16-colour bitmap file: 14 bytes of file header, 40 of info header,
// then four bytes (blue, green, red, 0) per entry.
constexpr std::size_t ShadowEntryOffset = 14 + 40 + 7 * 4;
constexpr std::size_t FaceEntryOffset = ShadowEntryOffset + 4;

void PutPaletteEntry(std::vector<Byte>& File, std::size_t Offset, COLORREF Color) {
    File[Offset] = GetBValue(Color);
    File[Offset + 1] = GetGValue(Color);
    File[Offset + 2] = GetRValue(Color);
    File[Offset + 3] = 0;
}

// The strip is registered when the library is loaded, so that it can also be loaded by name
// like any other bitmap resource.
const bool Registered = [] {
    RegisterBitmapResource(CheckImageResourceName, CheckImageStrip, CheckImageStripSize);
    return true;
}();

} // namespace

// The platform's bitmaps keep 32-bit pixels and choose a palette only when saved, so the
// mapping patches the palette of the resource file itself rather than of a re-saved copy.
void LoadMappedBitmap(TBitmap* Bitmap, const String& ResourceName) {
    if (!SameText(ResourceName, CheckImageResourceName))
        throw EResNotFound("Resource " + ResourceName + " not found");
    std::vector<Byte> file(CheckImageStrip, CheckImageStrip + CheckImageStripSize);
    PutPaletteEntry(file, ShadowEntryOffset, GetSysColor(COLOR_BTNSHADOW));
    PutPaletteEntry(file, FaceEntryOffset, GetSysColor(COLOR_BTNFACE));
    TMemoryStream stream;
    stream.Write(file.data(), static_cast<Integer>(file.size()));
    stream.SetPosition(0);
    Bitmap->LoadFromStream(&stream);
}

// On a screen finer than 96 dots per inch the images grow by the screen's whole scale, each pixel
// becoming a square of pixels, so that the marks keep their size beside the text and their edges
// stay sharp.
void LoadCheckImages(TImageList* ImageList) {
    TBitmap strip;
    LoadMappedBitmap(&strip, CheckImageResourceName);
    const Integer size = strip.GetHeight();
    const Integer shown = size * kernel::WholeScreenScale();
    ImageList->Clear();
    ImageList->SetHeight(shown);
    ImageList->SetWidth(shown);
    const TColor transparent = strip.GetCanvas()->GetPixels(0, 0);
    TBitmap square;
    square.SetSize(shown, shown);
    for (Integer i = 0; i < strip.GetWidth() / size; ++i) {
        square.GetCanvas()->CopyRect(TRect{0, 0, shown, shown}, strip.GetCanvas(),
                                     TRect{i * size, 0, (i + 1) * size, size});
        ImageList->AddMasked(&square, transparent);
    }
}

TImageList* CheckImages() {
    static const std::unique_ptr<TImageList> list = [] {
        auto made = std::make_unique<TImageList>();
        LoadCheckImages(made.get());
        return made;
    }();
    return list.get();
}
