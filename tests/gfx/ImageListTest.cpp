// Image lists: masked drawing, drawing styles, overlays, removal, and TImageList's change links.

#include <gfx/ImgList.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// At 4 pixels, the border of one pixel leaves an opaque square of 2 x 2 in the middle, at offsets
// 1 and 2.
constexpr int Size = 4;
constexpr COLORREF Key = RGB(255, 0, 255);
constexpr COLORREF Face = RGB(0, 0, 128);
constexpr COLORREF Ground = RGB(0, 255, 0);

// A Size x Size image: the key colour on the border, the face colour inside.
HBITMAP FaceImage(COLORREF face = Face, int count = 1) {
    HDC dc = CreateCompatibleDC(nullptr);
    // With a count above one the images lie side by side in one strip, the layout that the add
    // functions split up again.
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, Size * count, Size);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int i = 0; i < count; ++i) {
        HBRUSH key = CreateSolidBrush(Key);
        HBRUSH inner = CreateSolidBrush(face);
        const RECT all{i * Size, 0, (i + 1) * Size, Size};
        // The inner rectangle is one pixel smaller on each side. For the second image, all spans x
        // 4 to 8 and middle x 5 to 7, with the right edges exclusive.
        const RECT middle{i * Size + 1, 1, (i + 1) * Size - 1, Size - 1};
        FillRect(dc, &all, key);
        FillRect(dc, &middle, inner);
        DeleteObject(key);
        DeleteObject(inner);
    }
    // The bitmap has to be out of the context before it is returned, so that others can select it.
    // The caller owns it and must delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// Holds a list with one masked image at index 0 and a 16 x 16 surface in the ground colour. Tests
// draw at (4, 4) and read pixels back, so the ground colour marks places that drawing left alone.
class ImageListDraw : public ::testing::Test {
protected:
    void SetUp() override {
        List = ImageList_Create(Size, Size, ILC_COLOR32 | ILC_MASK, 4, 4);
        HBITMAP image = FaceImage();
        // The list keeps its own copy of the pixels, with the key colour turned into the mask, so
        // the source bitmap can be deleted straight away.
        ImageList_AddMasked(List, image, Key);
        DeleteObject(image);
        Dc = CreateCompatibleDC(nullptr);
        Surface = CreateCompatibleBitmap(nullptr, 16, 16);
        Old = SelectObject(Dc, Surface);
        Clear();
    }
    void TearDown() override {
        ImageList_Destroy(List);
        // A bitmap cannot be deleted while it is selected, so the original one goes back in before
        // Surface is deleted.
        SelectObject(Dc, Old);
        DeleteObject(Surface);
        DeleteDC(Dc);
    }
    void Clear() {
        HBRUSH brush = CreateSolidBrush(Ground);
        const RECT all{0, 0, 16, 16};
        FillRect(Dc, &all, brush);
        DeleteObject(brush);
    }
    // The pixel at the image's corner (transparent) and centre (opaque) when drawn at (4, 4).
    COLORREF Corner() { return GetPixel(Dc, 4, 4); }
    COLORREF Centre() { return GetPixel(Dc, 5, 5); }

    HIMAGELIST List = nullptr;
    HDC Dc = nullptr;
    HBITMAP Surface = nullptr;
    HGDIOBJ Old = nullptr;
};

TEST_F(ImageListDraw, DrawingStyles) {
    struct Row {
        const char* Name;
        COLORREF ListBackground;
        UINT Style;
        COLORREF Corner;
        COLORREF Centre;
    };
    // Differs from the key, face and ground colours, so a pixel of this colour can only be the
    // list's background.
    const COLORREF bk = RGB(255, 255, 0);
    const Row rows[] = {
        {"masked, no background", CLR_NONE, ILD_NORMAL, Ground, Face},
        {"background fills the mask", bk, ILD_NORMAL, bk, Face},
        {"transparent ignores the background", bk, ILD_TRANSPARENT, Ground, Face},
        {"mask only", CLR_NONE, ILD_MASK, RGB(255, 255, 255), RGB(0, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        // Earlier rows leave pixels behind that would pass for the result of this one.
        Clear();
        ImageList_SetBkColor(List, r.ListBackground);
        ASSERT_TRUE(ImageList_Draw(List, 0, Dc, 4, 4, r.Style));
        EXPECT_EQ(Corner(), r.Corner);
        EXPECT_EQ(Centre(), r.Centre);
        // The image covers 4 to 7, so (8, 8) is the first pixel diagonally beyond it.
        EXPECT_EQ(GetPixel(Dc, 8, 8), Ground) << "nothing past the image";
    }
}

TEST_F(ImageListDraw, SelectedBlendsWithTheHighlightAndLeavesTheMaskAlone) {
    // Zero width and height mean the full image size. White is passed as the blend colour, so the
    // face (0, 0, 128) becomes (127, 127, 191): each channel is averaged with 255 and rounded
    // down.
    ImageList_DrawEx(List, 0, Dc, 4, 4, 0, 0, CLR_NONE, RGB(255, 255, 255), ILD_SELECTED);
    EXPECT_EQ(Corner(), Ground);
    EXPECT_EQ(Centre(), RGB(127, 127, 191)) << "half way from the face to white";
}

TEST_F(ImageListDraw, HonoursClipAndViewportOrigin) {
    SetViewportOrgEx(Dc, 2, 2, nullptr);
    // Clip and image overlap in device pixels 4 and 5. Pixel (5, 5) must therefore be drawn, while
    // (6, 6), opaque in the image, must not.
    IntersectClipRect(Dc, 0, 0, 4, 4);             // device 2..6
    ImageList_Draw(List, 0, Dc, 2, 2, ILD_NORMAL); // device 4..8
    // Origin and clip are reset before reading, because GetPixel takes logical coordinates and
    // fails outside the clip region.
    SetViewportOrgEx(Dc, 0, 0, nullptr);
    SelectClipRgn(Dc, nullptr);
    EXPECT_EQ(Centre(), Face);
    EXPECT_EQ(GetPixel(Dc, 6, 6), Ground) << "clipped away";
}

TEST_F(ImageListDraw, OverlayIsDrawnOnTopOfTheImage) {
    HBITMAP overlay = FaceImage(RGB(255, 0, 0));
    const int index = ImageList_AddMasked(List, overlay, Key);
    DeleteObject(overlay);
    // The fixture's image has index 0, so the overlay is stored as image 1. Overlay numbers are a
    // separate, one-based series that SetOverlayImage links to an image index.
    ASSERT_EQ(index, 1);
    ASSERT_TRUE(ImageList_SetOverlayImage(List, index, 1));
    ImageList_Draw(List, 0, Dc, 4, 4, ILD_NORMAL | INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(Centre(), RGB(255, 0, 0));
    // The overlay's own border is masked out as well, so the ground still shows at the corner.
    EXPECT_EQ(Corner(), Ground);
    // Drawing the same image without the overlay bits must give the plain face, since an overlay
    // belongs to the call and not to the image.
    Clear();
    ImageList_Draw(List, 0, Dc, 4, 4, ILD_NORMAL);
    EXPECT_EQ(Centre(), Face);
}

TEST_F(ImageListDraw, AddingAStripAddsOneImagePerWidth) {
    HBITMAP strip = FaceImage(RGB(255, 0, 0), 3);
    // The strip is 12 pixels wide and makes 12 / 4 = 3 images. The result is the index of the
    // first one added, 1, and the total becomes 4.
    EXPECT_EQ(ImageList_AddMasked(List, strip, Key), 1);
    DeleteObject(strip);
    EXPECT_EQ(ImageList_GetImageCount(List), 4);
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(List, &cx, &cy);
    EXPECT_EQ(cx, Size);
    EXPECT_EQ(cy, Size);
}

TEST_F(ImageListDraw, RemovingShiftsImagesAndClearsTheirOverlay) {
    HBITMAP red = FaceImage(RGB(255, 0, 0));
    ImageList_AddMasked(List, red, Key);
    DeleteObject(red);
    ImageList_SetOverlayImage(List, 0, 1);
    // The list holds the blue face at 0 and the red one at 1, with overlay 1 naming image 0.
    // Removing that image moves red down to index 0.
    ASSERT_TRUE(ImageList_Remove(List, 0));
    EXPECT_EQ(ImageList_GetImageCount(List), 1);
    ImageList_Draw(List, 0, Dc, 4, 4, ILD_NORMAL | INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(Centre(), RGB(255, 0, 0)) << "the former image 1, with no overlay";
    // Indexes past the end are reported by a false result at this level, whereas TImageList raises
    // an exception.
    EXPECT_FALSE(ImageList_Remove(List, 5));
    EXPECT_FALSE(ImageList_Draw(List, 3, Dc, 0, 0, ILD_NORMAL));
}

TEST_F(ImageListDraw, SeparateMaskBitmapAndReplace) {
    // A mask that is white (transparent) only in its left column.
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory context holds a monochrome bitmap, so a bitmap compatible with it is monochrome
    // too, which is the format a mask needs.
    HBITMAP mask = CreateCompatibleBitmap(dc, Size, Size);
    HGDIOBJ old = SelectObject(dc, mask);
    PatBlt(dc, 0, 0, Size, Size, BLACKNESS);
    PatBlt(dc, 0, 0, 1, Size, WHITENESS);
    SelectObject(dc, old);
    DeleteDC(dc);
    HBITMAP image = FaceImage(RGB(255, 0, 0));
    // No key colour is involved here: transparency comes from the mask alone, and the key-coloured
    // border counts as ordinary pixels.
    ASSERT_TRUE(ImageList_Replace(List, 0, image, mask));
    DeleteObject(image);
    DeleteObject(mask);
    ImageList_Draw(List, 0, Dc, 4, 4, ILD_NORMAL);
    // This is image pixel (0, 1), in the white mask column, so the ground shows through; (5, 4) is
    // image pixel (1, 0), where the mask is black.
    EXPECT_EQ(GetPixel(Dc, 4, 5), Ground);
    EXPECT_EQ(GetPixel(Dc, 5, 4), Key) << "the image's own border shows where the mask is black";
}

// ---- TImageList
// ----------------------------------------------------------------------------------

std::unique_ptr<TBitmap> FaceBitmap() {
    auto bitmap = std::make_unique<TBitmap>();
    // The handle is passed on to the TBitmap and, unlike in the fixture, not deleted here.
    bitmap->SetHandle(FaceImage());
    return bitmap;
}

TEST(ImageListClass, ChangeLinksHearEveryChangeInOrder) {
    TImageList list(Size, Size);
    std::vector<std::string> heard;
    TChangeLink first;
    TChangeLink second;
    first.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        heard.push_back("first");
    };
    second.OnChange = [&](TObject*) { heard.push_back("second"); };
    // The list's own handler is set before the links are registered, yet it is expected last:
    // links are called in order of registration, then the list itself.
    list.OnChange = [&](TObject*) { heard.push_back("list"); };
    list.RegisterChanges(&first);
    list.RegisterChanges(&second);
    EXPECT_EQ(first.GetSender(), &list);

    const auto image = FaceBitmap();
    list.AddMasked(image.get(), static_cast<TColor>(Key));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "list"}));

    struct Row {
        const char* Name;
        std::function<void()> Change;
    };
    // The order of rows matters. Replace and delete need an image at index 0, so they come before
    // clear, and the new size comes last because the image is 4 x 4 and would no longer match.
    const Row rows[] = {
        {"add", [&] { list.Add(image.get(), nullptr); }},
        {"replace", [&] { list.Replace(0, image.get(), nullptr); }},
        {"delete", [&] { list.Delete(0); }},
        {"background", [&] { list.SetBkColor(clRed); }},
        {"style", [&] { list.SetDrawingStyle(dsSelected); }},
        {"clear", [&] { list.Clear(); }},
        {"size", [&] { list.SetSize(8, 8); }},
    };
    for (const Row& r : rows) {
        heard.clear();
        r.Change();
        EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "list"})) << r.Name;
    }
    list.UnRegisterChanges(&first);
    EXPECT_EQ(first.GetSender(), nullptr);
    heard.clear();
    // The list is already empty after the size row, but Clear still notifies. The unregistered
    // link must stay silent while the others keep their order.
    list.Clear();
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "list"}));
}

// A new size empties the list but keeps its handle, which windows may hold.
TEST(ImageListClass, ANewSizeKeepsTheHandleAndEmptiesTheList) {
    TImageList list(Size, Size);
    const auto image = FaceBitmap();
    list.AddMasked(image.get(), static_cast<TColor>(Key));
    // Taken before the resize, so the size read through this handle below shows that the same list
    // was changed in place.
    const HIMAGELIST handle = list.GetHandle();
    list.SetSize(2 * Size, 2 * Size);
    EXPECT_EQ(list.GetHandle(), handle);
    EXPECT_EQ(list.GetCount(), 0);
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(handle, &cx, &cy);
    EXPECT_EQ(cx, 2 * Size);
    EXPECT_EQ(cy, 2 * Size);
    // A zero width is refused, and the width set earlier must survive the failed call.
    EXPECT_THROW(list.SetSize(0, Size), EInvalidOperation);
    EXPECT_EQ(list.GetWidth(), 2 * Size);
}

TEST(ImageListClass, LinksAreClearedWhenTheListGoesFirstAndLeaveWhenTheyGoFirst) {
    // Has no OnChange handler, so the Clear below also covers notifying a link that has nothing to
    // call.
    TChangeLink survivor;
    auto list = std::make_unique<TImageList>(Size, Size);
    list->RegisterChanges(&survivor);
    {
        // Leaves its scope while still registered. Its destructor has to take it off the list, or
        // the Clear below would reach a dead object.
        TChangeLink shortLived;
        shortLived.OnChange = [](TObject*) { ADD_FAILURE() << "destroyed link was called"; };
        list->RegisterChanges(&shortLived);
    }
    list->Clear();
    // The link outlives the list here, so the list must reset the link's sender when it is
    // destroyed, or a dangling pointer would remain.
    list.reset();
    EXPECT_EQ(survivor.GetSender(), nullptr);
}

TEST(ImageListClass, DrawsEnabledAndGreyed) {
    TImageList list(Size, Size);
    const auto image = FaceBitmap();
    list.AddMasked(image.get(), static_cast<TColor>(Key));
    TBitmap target;
    target.SetSize(12, 12);
    target.GetCanvas()->GetBrush()->SetColor(clLime);
    target.GetCanvas()->FillRect(Rect(0, 0, 12, 12));
    // The image corner falls on (2, 2), where the mask lets lime through, and the face begins at
    // (3, 3).
    list.Draw(target.GetCanvas(), 2, 2, 0);
    EXPECT_EQ(target.GetCanvas()->GetPixels(3, 3), static_cast<TColor>(Face));
    EXPECT_EQ(target.GetCanvas()->GetPixels(2, 2), clLime);

    // Greyed drawing paints the shape in the highlight colour, shifted one pixel right and down,
    // with the shadow colour on top. The shape covers 7 and 8, so at (9, 9) the highlight is left
    // uncovered.
    list.Draw(target.GetCanvas(), 6, 6, 0, false);
    EXPECT_EQ(target.GetCanvas()->GetPixels(7, 7), ColorToRGB(clBtnShadow));
    EXPECT_EQ(target.GetCanvas()->GetPixels(9, 9), ColorToRGB(clBtnHighlight))
        << "the highlight shows below and right of the shape";
    EXPECT_EQ(target.GetCanvas()->GetPixels(6, 6), clLime);
}

TEST(ImageListClass, GetBitmapAndAssignCopyImages) {
    TImageList list(Size, Size);
    const auto image = FaceBitmap();
    list.AddMasked(image.get(), static_cast<TColor>(Key));
    TBitmap copy;
    list.GetBitmap(0, &copy);
    EXPECT_EQ(copy.GetWidth(), Size);
    EXPECT_EQ(copy.GetCanvas()->GetPixels(1, 1), static_cast<TColor>(Face));
    // A masked-out pixel comes back as white, not as the key colour that the source image had
    // there.
    EXPECT_EQ(copy.GetCanvas()->GetPixels(0, 0), clWhite);

    // Starts with the default size, so the width checked below must have come across with the
    // assignment.
    TImageList other;
    other.Assign(&list);
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_EQ(other.GetWidth(), Size);
    TBitmap target;
    target.SetSize(Size, Size);
    target.GetCanvas()->GetBrush()->SetColor(clLime);
    target.GetCanvas()->FillRect(Rect(0, 0, Size, Size));
    other.Draw(target.GetCanvas(), 0, 0, 0);
    EXPECT_EQ(target.GetCanvas()->GetPixels(0, 0), clLime) << "the mask travelled too";
    EXPECT_EQ(target.GetCanvas()->GetPixels(1, 1), static_cast<TColor>(Face));
}

TEST(ImageListClass, BadIndexesRaise) {
    TImageList list(Size, Size);
    EXPECT_THROW(list.Delete(0), EInvalidOperation);
    // The index is rejected with an exception even though no bitmaps are given.
    EXPECT_THROW(list.Replace(-1, nullptr, nullptr), EInvalidOperation);
    EXPECT_THROW(TImageList(0, Size), EInvalidOperation);
}

} // namespace
