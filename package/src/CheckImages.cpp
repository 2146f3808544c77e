#include <mkTreeView/CheckImages.h>

#include "CheckPictures.h"

#include <base/MemoryStream.h>
#include <base/SysUtils.h>
#include <gfx/Bitmap.h>
#include <gfx/BitmapResources.h>
#include <gfx/Gdi.h>
#include <gfx/ImgList.h>
#include <gfx/SysColors.h>
#include <gfx/UxTheme.h>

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
    {BP_CHECKBOX, CBS_UNCHECKEDNORMAL},      {BP_CHECKBOX, CBS_CHECKEDNORMAL},
    {BP_CHECKBOX, CBS_UNCHECKEDDISABLED},    {BP_CHECKBOX, CBS_MIXEDNORMAL},
    {BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL},   {BP_RADIOBUTTON, RBS_CHECKEDNORMAL},
    {BP_RADIOBUTTON, RBS_UNCHECKEDDISABLED}, {BP_RADIOBUTTON, RBS_CHECKEDDISABLED},
};

// The classic pictures at the screen's own size, in the desktop's shadow and face colours.
void AddClassicPictures(TImageList* ImageList, Integer Side) {
    TCheckPictureColors colors;
    colors.Shadow = static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW));
    colors.Face = static_cast<TColor>(GetSysColor(COLOR_BTNFACE));
    TBitmap square;
    square.SetSize(Side, Side);
    for (Integer i = 0; i < CheckPictureCount; ++i) {
        DrawCheckPicture(square.GetCanvas(), i, Side, colors);
        ImageList->AddMasked(&square, colors.Transparent);
    }
}

// The button's face in the push-button pictures, inside its light, black and shadow edges, in
// cells of the 16-cell picture: where the glyphs are.
constexpr TRect kButtonFace{1, 3, 13, 12};
// The raised button itself.
constexpr TRect kButton{0, 2, 15, 14};
// The clock of image 12 is a face, not a button.
constexpr Integer kClockImage = 12;
// The padlock of image 13 is the disabled form of the other buttons.
constexpr Integer kPadlockImage = 13;

RECT CellsToPixels(const TRect& Cells, Integer Side) {
    return {MulDiv(Cells.Left, Side, kPlainSide), MulDiv(Cells.Top, Side, kPlainSide),
            MulDiv(Cells.Right, Side, kPlainSide), MulDiv(Cells.Bottom, Side, kPlainSide)};
}

// The push-button pictures under a style: the style's button in its colours, with the classic
// picture's glyph on it (its black in the button text colour, its red kept), all at the screen's
// own size. The clock has no button: its face is the window colour, its rim the text colour.
void AddThemedButtons(TImageList* ImageList, HTHEME Theme, Integer Side) {
    const TColor window = static_cast<TColor>(GetSysColor(COLOR_WINDOW));
    TBitmap classic;
    classic.SetSize(Side, Side);
    TBitmap square;
    square.SetSize(Side, Side);
    TCanvas* canvas = square.GetCanvas();
    for (Integer i = kFirstButtonImage; i < CheckPictureCount; ++i) {
        DrawCheckPicture(classic.GetCanvas(), i, Side, TCheckPictureColors{});
        canvas->GetBrush()->SetColor(window);
        canvas->FillRect(TRect{0, 0, Side, Side});
        RECT glyphArea{0, 0, Side, Side};
        if (i != kClockImage) {
            const RECT button = CellsToPixels(kButton, Side);
            DrawThemeBackground(Theme, canvas->GetHandle(), BP_PUSHBUTTON,
                                i == kPadlockImage ? PBS_DISABLED : PBS_NORMAL, &button);
            glyphArea = CellsToPixels(kButtonFace, Side);
        }
        const TColor text =
            static_cast<TColor>(GetSysColor(i == kClockImage ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        for (Integer y = glyphArea.Top; y < glyphArea.Bottom; ++y)
            for (Integer x = glyphArea.Left; x < glyphArea.Right; ++x) {
                const TColor pixel = classic.GetCanvas()->GetPixels(x, y);
                if (pixel == clBlack || pixel == clRed)
                    canvas->SetPixels(x, y, pixel == clRed ? clRed : text);
            }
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

// The images are as large as 16 pixels at 96 dots per inch, so that the marks keep their size
// beside the text, and drawn at the screen's own pixels, so that their edges stay sharp: the
// classic pictures from their description, or the style's.
void LoadCheckImages(TImageList* ImageList) {
    ImageList->Clear();
    const Integer side = kernel::ScaleToScreen(kPlainSide);
    ImageList->SetHeight(side);
    ImageList->SetWidth(side);
    if (HTHEME theme = OpenThemeData(nullptr, "BUTTON")) {
        AddThemedMarks(ImageList, theme, side);
        AddThemedButtons(ImageList, theme, side);
        CloseThemeData(theme);
        return;
    }
    AddClassicPictures(ImageList, side);
}

TImageList* CheckImages() {
    static const std::unique_ptr<TImageList> list = [] {
        auto made = std::make_unique<TImageList>();
        LoadCheckImages(made.get());
        return made;
    }();
    return list.get();
}
