// The built-in check image strip: its squares, its transparent colour, and the button colours
// that follow the desktop.

#include <mkTreeView/CheckImages.h>

#include <gfx/Bitmap.h>
#include <gfx/ImgList.h>
#include <gfx/SysColors.h>

#include <gtest/gtest.h>

namespace {

class CheckImagesTest : public ::testing::Test {
protected:
    void TearDown() override {
        kernel::ResetSysColors();
        LoadCheckImages(CheckImages());
    }
    // The colour of one pixel of a check image, drawn onto magenta so that transparent pixels
    // show as magenta.
    static TColor PixelOf(TImageList* List, Integer Index, Integer X, Integer Y) {
        TBitmap target;
        target.SetSize(16, 16);
        target.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        target.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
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

} // namespace
