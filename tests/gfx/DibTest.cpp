// Device-independent bitmaps, palettes and page contexts: what GetDIBits writes, what
// StretchDIBits draws, how the screen answers as a palette device, and that a page context keeps
// copied pictures whole at full 32-bit coordinates.

#include "GdiFixture.h"

#include <gfx/GdiDib.h>

#include <cstring>
#include <vector>

namespace {

// A BITMAPINFO with room for a full colour table.
struct DibInfo {
    DibInfo(LongInt width, LongInt height, Word bits) {
        Info().bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        Info().bmiHeader.biWidth = width;
        Info().bmiHeader.biHeight = height;
        Info().bmiHeader.biPlanes = 1;
        Info().bmiHeader.biBitCount = bits;
    }
    BITMAPINFO& Info() { return *reinterpret_cast<BITMAPINFO*>(Storage.data()); }
    RGBQUAD Color(int i) { return Info().bmiColors[i]; }
    std::vector<Byte> Storage = std::vector<Byte>(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
};

class DibTest : public GdiSurface {
protected:
    void TearDown() override {
        kernel::SetPaletteDisplay(false);
        GdiSurface::TearDown();
    }
    // A 3x2 bitmap: red, green, blue on top; white, black, grey below.
    HBITMAP Picture() {
        HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 3, 2);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const COLORREF colors[] = {RGB(255, 0, 0),     RGB(0, 255, 0), RGB(0, 0, 255),
                                   RGB(255, 255, 255), RGB(0, 0, 0),   RGB(128, 128, 128)};
        for (int i = 0; i < 6; ++i)
            SetPixel(dc, i % 3, i / 3, colors[i]);
        SelectObject(dc, old);
        DeleteDC(dc);
        return bitmap;
    }
};

TEST_F(DibTest, GetDIBitsCompletesTheHeaderThenCopiesPaddedBottomUpRows) {
    HBITMAP bitmap = Picture();
    DibInfo natural(0, 0, 0);
    EXPECT_EQ(GetDIBits(Dc, bitmap, 0, 2, nullptr, &natural.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(natural.Info().bmiHeader.biWidth, 3);
    EXPECT_EQ(natural.Info().bmiHeader.biBitCount, 32);

    DibInfo info(3, 2, 24);
    ASSERT_EQ(GetDIBits(Dc, bitmap, 0, 2, nullptr, &info.Info(), DIB_RGB_COLORS), 2);
    // Three 24-bit pixels are 9 bytes, padded to 12 per row.
    ASSERT_EQ(info.Info().bmiHeader.biSizeImage, 24u);
    std::vector<Byte> bits(24, 0xAA);
    ASSERT_EQ(GetDIBits(Dc, bitmap, 0, 2, bits.data(), &info.Info(), DIB_RGB_COLORS), 2);
    const std::vector<Byte> expected = {
        255, 255, 255, 0, 0,   0, 128, 128, 128, 0, 0, 0, // the bottom row first, blue-green-red
        0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0};
    EXPECT_EQ(bits, expected);
    DeleteObject(bitmap);
}

TEST_F(DibTest, EightBitDibsTakeTheSelectedPalettesNearestColours) {
    HBITMAP bitmap = Picture();
    std::vector<Byte> storage(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    log->palNumEntries = 3;
    PALETTEENTRY* entries = log->palPalEntry;
    entries[0] = {0, 0, 0, 0};
    entries[1] = {250, 10, 10, 0};
    entries[2] = {255, 255, 255, 0};
    HPALETTE palette = CreatePalette(log);
    HPALETTE old = SelectPalette(Dc, palette, 1);
    DibInfo info(3, 2, 8);
    std::vector<Byte> bits(8);
    ASSERT_EQ(GetDIBits(Dc, bitmap, 0, 2, bits.data(), &info.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.Color(1).rgbRed, 250);
    // Bottom row white, black, grey; top row red, green, blue (rows padded to 4 bytes). The
    // grey is nearer the dark red than black or white.
    const std::vector<Byte> expected = {2, 0, 1, 0, 1, 0, 0, 0};
    EXPECT_EQ(bits, expected);

    // Drawn back, each index shows its palette colour.
    StretchDIBits(Dc, 0, 0, 3, 2, 0, 0, 3, 2, bits.data(), &info.Info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(Pixel(0, 0), RGB(250, 10, 10));
    EXPECT_EQ(Pixel(0, 1), RGB(255, 255, 255));
    SelectPalette(Dc, old, 1);
    EXPECT_TRUE(DeleteObject(palette));
    DeleteObject(bitmap);
}

TEST_F(DibTest, StretchDIBitsScalesAndCountsSourceRowsFromTheBottom) {
    // A 2x2 DIB, bottom-up: bottom row blue, blue; top row red, white.
    DibInfo info(2, 2, 32);
    const std::vector<Byte> bits = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0};
    EXPECT_EQ(StretchDIBits(Dc, 10, 10, 8, 8, 0, 0, 2, 2, bits.data(), &info.Info(), DIB_RGB_COLORS,
                            SRCCOPY),
              2);
    EXPECT_EQ(Pixel(10, 10), Red);
    EXPECT_EQ(Pixel(17, 13), White);
    EXPECT_EQ(Pixel(13, 17), Blue);
    // The source row 0 of a bottom-up DIB is its bottom row.
    Fill(White);
    StretchDIBits(Dc, 0, 0, 4, 4, 0, 0, 1, 1, bits.data(), &info.Info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(Pixel(2, 2), Blue);
}

TEST_F(DibTest, TheScreenAnswersAsAPaletteDeviceOnRequest) {
    // A colour context answers for the screen it is compatible with.
    EXPECT_EQ(GetDeviceCaps(Dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(RealizePalette(Dc), 0u);
    kernel::SetPaletteDisplay(true);
    EXPECT_NE(GetDeviceCaps(Dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(Dc, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(Dc, SIZEPALETTE), 256);
    EXPECT_GT(RealizePalette(Dc), 0u);
}

TEST_F(DibTest, APageKeepsCopiedPicturesWholeAtFullCoordinates) {
    std::vector<kernel::PagePicture> pictures;
    HDC page = kernel::CreatePageDC(4960, 7015, 600, 600,
                                    [&](const kernel::PagePicture& p) { pictures.push_back(p); });
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetDeviceCaps(page, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(page, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(page, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(SelectObject(page, Surface), nullptr) << "a page has no bitmap to replace";

    Fill(Red, {0, 0, 2, 1});
    // Mirrored horizontally, far beyond 16-bit coordinates.
    StretchBlt(page, 70000 + 200, 80000, -200, 100, Dc, 0, 0, 4, 2, SRCCOPY);
    // Other raster operations cannot mix with a page and are refused.
    EXPECT_FALSE(BitBlt(page, 0, 0, 4, 2, Dc, 0, 0, SRCINVERT));
    DeleteDC(page);

    ASSERT_EQ(pictures.size(), 1u);
    const kernel::PagePicture& p = pictures[0];
    EXPECT_EQ(p.X, 70000);
    EXPECT_EQ(p.Y, 80000);
    EXPECT_EQ(p.Width, 200);
    EXPECT_EQ(p.Height, 100);
    ASSERT_EQ(p.PixelWidth, 4);
    ASSERT_EQ(p.PixelHeight, 2);
    EXPECT_EQ(p.Pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(p.Pixels[3], 0xFFFF0000u);
}

} // namespace
