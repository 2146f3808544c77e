#include <mkTreeView/CheckImages.h>

#include <base/MemoryStream.h>
#include <base/SysUtils.h>
#include <gfx/Bitmap.h>
#include <gfx/BitmapResources.h>
#include <gfx/Gdi.h>
#include <gfx/ImgList.h>
#include <gfx/SysColors.h>
#include <gfx/UxTheme.h>

#include <algorithm>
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

namespace {

// The strip's side at 96 dots per inch.
constexpr Integer kPlainSide = 16;
// The first of the push-button images (9 to 13).
constexpr Integer kFirstButtonImage = 9;

// The theme's part and state for each mark image 1 to 8. Image 4 is the partly checked box (the
// style's own "no change" indicator, plainly unlike the checked one), and stands for the checked
// disabled box too, as in the classic strip.
struct ThemedMark {
    int Part;
    int State;
};
constexpr ThemedMark ThemedMarks[] = {
    {BP_CHECKBOX, CBS_UNCHECKEDNORMAL},    {BP_CHECKBOX, CBS_CHECKEDNORMAL},
    {BP_CHECKBOX, CBS_UNCHECKEDDISABLED},  {BP_CHECKBOX, CBS_MIXEDNORMAL},
    {BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL}, {BP_RADIOBUTTON, RBS_CHECKEDNORMAL},
    {BP_RADIOBUTTON, RBS_UNCHECKEDDISABLED}, {BP_RADIOBUTTON, RBS_CHECKEDDISABLED},
};

// The strip's pictures, each grown from the resource's square to a side of Shown pixels.
void AddStripPictures(TImageList* ImageList, Integer Shown) {
    TBitmap strip;
    LoadMappedBitmap(&strip, CheckImageResourceName);
    const Integer size = strip.GetHeight();
    const TColor transparent = strip.GetCanvas()->GetPixels(0, 0);
    TBitmap square;
    square.SetSize(Shown, Shown);
    for (Integer i = 0; i < strip.GetWidth() / size; ++i) {
        square.GetCanvas()->CopyRect(TRect{0, 0, Shown, Shown}, strip.GetCanvas(),
                                     TRect{i * size, 0, (i + 1) * size, size});
        ImageList->AddMasked(&square, transparent);
    }
}

// The strip as the resource holds it, with its own palette.
void LoadPlainStrip(TBitmap* Strip) {
    TMemoryStream stream;
    stream.Write(CheckImageStrip, static_cast<Integer>(CheckImageStripSize));
    stream.SetPosition(0);
    Strip->LoadFromStream(&stream);
}

// The raised button of the push-button pictures: 15 by 12 pixels from the second row, and its
// face inside the light, black and grey edges, where the glyphs are.
constexpr TRect kPlainButton{0, 2, 15, 14};
constexpr TRect kPlainButtonFace{1, 3, 13, 12};
// The clock of image 12 is a face, not a button.
constexpr Integer kClockImage = 12;
// The padlock of image 13 is the disabled form of the other buttons.
constexpr Integer kPadlockImage = 13;

// The push-button pictures under a style: the style's button at the screen's own size in the
// style's colours, with the strip's glyph on it in the button text colour (red stays red), grown
// by the screen's whole scale below its ratio, so that the glyph stays sharp and inside.
void AddThemedButtons(TImageList* ImageList, HTHEME Theme, Integer Side) {
    TBitmap strip;
    LoadPlainStrip(&strip);
    const Integer size = strip.GetHeight();
    const Integer grow = std::max<Integer>(1, Side / size);
    const Integer offset = (Side - size * grow) / 2;
    const TColor window = static_cast<TColor>(GetSysColor(COLOR_WINDOW));
    TBitmap square;
    square.SetSize(Side, Side);
    TCanvas* canvas = square.GetCanvas();
    canvas->GetBrush()->SetColor(window);
    for (Integer i = kFirstButtonImage; i < strip.GetWidth() / size; ++i) {
        canvas->FillRect(TRect{0, 0, Side, Side});
        if (i != kClockImage) {
            const RECT button{MulDiv(kPlainButton.Left, Side, size),
                              MulDiv(kPlainButton.Top, Side, size),
                              MulDiv(kPlainButton.Right, Side, size),
                              MulDiv(kPlainButton.Bottom, Side, size)};
            DrawThemeBackground(Theme, canvas->GetHandle(), BP_PUSHBUTTON,
                                i == kPadlockImage ? PBS_DISABLED : PBS_NORMAL, &button);
        }
        const TColor text =
            static_cast<TColor>(GetSysColor(i == kClockImage ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        for (Integer y = 0; y < size; ++y)
            for (Integer x = 0; x < size; ++x) {
                const TColor pixel = strip.GetCanvas()->GetPixels(i * size + x, y);
                const bool onFace = x >= kPlainButtonFace.Left && x < kPlainButtonFace.Right &&
                                    y >= kPlainButtonFace.Top && y < kPlainButtonFace.Bottom;
                if ((pixel != clBlack && pixel != clRed) || (i != kClockImage && !onFace))
                    continue;
                canvas->GetBrush()->SetColor(pixel == clRed ? clRed : text);
                canvas->FillRect(TRect{offset + x * grow, offset + y * grow,
                                       offset + (x + 1) * grow, offset + (y + 1) * grow});
            }
        canvas->GetBrush()->SetColor(window);
        ImageList->AddMasked(&square, window);
    }
}

// The marks drawn by the style at the screen's own size, on the window colour, which is left
// out as transparent, so that a tree of another colour shows its own around them.
void AddThemedMarks(TImageList* ImageList, HTHEME Theme, Integer Side) {
    const TColor window = static_cast<TColor>(GetSysColor(COLOR_WINDOW));
    TBitmap square;
    square.SetSize(Side, Side);
    TCanvas* canvas = square.GetCanvas();
    canvas->GetBrush()->SetColor(window);
    canvas->FillRect(TRect{0, 0, Side, Side});
    ImageList->AddMasked(&square, window); // image 0, empty
    for (const ThemedMark& mark : ThemedMarks) {
        canvas->FillRect(TRect{0, 0, Side, Side});
        SIZE size{Side, Side};
        if (!GetThemePartSize(Theme, mark.Part, mark.State, &size))
            size = SIZE{Side, Side};
        const Integer left = (Side - size.cx) / 2;
        const Integer top = (Side - size.cy) / 2;
        const RECT box{left, top, left + size.cx, top + size.cy};
        DrawThemeBackground(Theme, canvas->GetHandle(), mark.Part, mark.State, &box);
        ImageList->AddMasked(&square, window);
    }
}

} // namespace

// Without visual styles, on a screen finer than 96 dots per inch the images grow by the
// screen's whole scale, each pixel becoming a square of pixels, so that the marks keep their size
// beside the text and their edges stay sharp. With visual styles the style draws the marks at
// the screen's own size.
void LoadCheckImages(TImageList* ImageList) {
    ImageList->Clear();
    if (HTHEME theme = OpenThemeData(nullptr, "BUTTON")) {
        const Integer side = kernel::ScaleToScreen(kPlainSide);
        ImageList->SetHeight(side);
        ImageList->SetWidth(side);
        AddThemedMarks(ImageList, theme, side);
        AddThemedButtons(ImageList, theme, side);
        CloseThemeData(theme);
        return;
    }
    const Integer shown = kPlainSide * kernel::WholeScreenScale();
    ImageList->SetHeight(shown);
    ImageList->SetWidth(shown);
    AddStripPictures(ImageList, shown);
}

TImageList* CheckImages() {
    static const std::unique_ptr<TImageList> list = [] {
        auto made = std::make_unique<TImageList>();
        LoadCheckImages(made.get());
        return made;
    }();
    return list.get();
}
