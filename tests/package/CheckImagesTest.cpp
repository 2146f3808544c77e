// The built-in check image strip: its squares, its transparent colour, and the button colours
// that follow the desktop.

#include <mkTreeView/CheckImages.h>

#include "CheckPictures.h"

#include <gfx/Bitmap.h>
#include <gfx/ImgList.h>
#include <gfx/SysColors.h>

#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CheckImagesTest : public ::testing::Test {
protected:
    void TearDown() override {
        kernel::ResetSysColors();
        kernel::SetScreenDpi(kernel::DefaultScreenDpi);
        LoadCheckImages(CheckImages());
    }
    // The colour of one pixel of a check image, drawn onto magenta so that transparent pixels
    // show as magenta.
    static TColor PixelOf(TImageList* List, Integer Index, Integer X, Integer Y) {
        return PixelAt(List, Index, X, Y, 16);
    }
    static TColor PixelAt(TImageList* List, Integer Index, Integer X, Integer Y, Integer Side) {
        TBitmap target;
        target.SetSize(Side, Side);
        target.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        target.GetCanvas()->FillRect(TRect(0, 0, Side, Side));
        List->Draw(target.GetCanvas(), 0, 0, Index);
        return target.GetCanvas()->GetPixels(X, Y);
    }
};

TEST_F(CheckImagesTest, TheStripHoldsFourteenSquaresWithATransparentFirstOne) {
    TImageList* list = CheckImages();
    ASSERT_EQ(list->GetCount(), 14);
    EXPECT_EQ(list->GetWidth(), 16);
    EXPECT_EQ(list->GetHeight(), 16);
    for (Integer y = 0; y < 16; ++y)
        for (Integer x = 0; x < 16; ++x)
            ASSERT_EQ(PixelOf(list, 0, x, y), clFuchsia) << x << "," << y;
    // The corners of a check box are transparent; its middle is white unchecked and black under
    // the check mark.
    EXPECT_EQ(PixelOf(list, 1, 0, 0), clFuchsia);
    EXPECT_EQ(PixelOf(list, 1, 7, 7), clWhite);
    EXPECT_EQ(PixelOf(list, 2, 7, 8), clBlack);
}

TEST_F(CheckImagesTest, ButtonFaceAndShadowFollowTheSystemColours) {
    TImageList* list = CheckImages();
    EXPECT_EQ(ColorToRGB(PixelOf(list, 3, 7, 7)), GetSysColor(COLOR_BTNFACE));
    const int indexes[] = {COLOR_BTNFACE, COLOR_BTNSHADOW};
    const COLORREF colors[] = {RGB(10, 200, 30), RGB(90, 20, 150)};
    SetSysColors(2, indexes, colors);
    LoadCheckImages(list);
    EXPECT_EQ(ColorToRGB(PixelOf(list, 3, 7, 7)), colors[0]);
    EXPECT_EQ(ColorToRGB(PixelOf(list, 1, 1, 1)), colors[1]);
    // The white inside of an enabled box stays white.
    EXPECT_EQ(PixelOf(list, 1, 7, 7), clWhite);
}

// The pictures drawn from their description at 16 pixels are the resource's strip exactly, in
// the classic colours and in others.
TEST_F(CheckImagesTest, ThePicturesDrawnAtSixteenPixelsAreTheStripsPixelForPixel) {
    const int indexes[] = {COLOR_BTNFACE, COLOR_BTNSHADOW};
    const COLORREF colors[] = {RGB(10, 200, 30), RGB(90, 20, 150)};
    for (const bool desktopColours : {false, true}) {
        if (desktopColours)
            SetSysColors(2, indexes, colors);
        TBitmap strip;
        LoadMappedBitmap(&strip, CheckImageResourceName);
        TCheckPictureColors pictureColors;
        pictureColors.Shadow = static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW));
        pictureColors.Face = static_cast<TColor>(GetSysColor(COLOR_BTNFACE));
        TBitmap picture;
        picture.SetSize(16, 16);
        ASSERT_EQ(strip.GetWidth(), 16 * CheckPictureCount);
        for (Integer i = 0; i < CheckPictureCount; ++i) {
            DrawCheckPicture(picture.GetCanvas(), i, 16, pictureColors);
            for (Integer y = 0; y < 16; ++y)
                for (Integer x = 0; x < 16; ++x)
                    ASSERT_EQ(picture.GetCanvas()->GetPixels(x, y),
                              strip.GetCanvas()->GetPixels(i * 16 + x, y))
                        << "picture " << i << " at " << x << "," << y
                        << (desktopColours ? " in the desktop's colours" : "");
        }
    }
}

// On a finer screen the pictures are drawn at its size: one-pixel lines stay one pixel at 1.5
// and grow to whole multiples at whole scales, and no picture is its 16-pixel self grown.
TEST_F(CheckImagesTest, OnAFinerScreenThePicturesAreDrawnAtItsSize) {
    struct Row {
        int Dpi;
        Integer Side;
        Integer Stroke;
    };
    const Row rows[] = {{120, 20, 1}, {144, 24, 1}, {168, 28, 1}, {192, 32, 2}, {288, 48, 3}};
    for (const Row& row : rows) {
        kernel::SetScreenDpi(row.Dpi);
        TImageList* list = CheckImages();
        LoadCheckImages(list);
        ASSERT_EQ(list->GetWidth(), row.Side) << row.Dpi;
        ASSERT_EQ(list->GetCount(), CheckPictureCount) << row.Dpi;
        // The unchecked box's top edge: the shadow line, then the black one, each one stroke.
        const Integer middle = row.Side / 2;
        Integer shadow = 0;
        Integer black = 0;
        for (Integer y = 0; y < row.Side; ++y) {
            const TColor c = PixelAt(list, 1, middle, y, row.Side);
            if (c == static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)) && black == 0)
                ++shadow;
            else if (c == clBlack)
                ++black;
            else if (black > 0)
                break;
        }
        EXPECT_EQ(shadow, row.Stroke) << row.Dpi;
        EXPECT_EQ(black, row.Stroke) << row.Dpi;
    }
}

} // namespace
