/*
 * Gives a test its own memory context with a 48x32 colour bitmap selected into it, so that drawing
 * can be checked by reading pixels back. SetUp creates the surface and paints it white, the test
 * draws through Dc, and TearDown takes the bitmap out before freeing it.
 */
#pragma once
// A memory context on a small colour bitmap, filled white, for reading back what was drawn.

#include <gfx/Gdi.h>

#include <gtest/gtest.h>

#include <vector>

class GdiSurface : public ::testing::Test {
protected:
    static constexpr int Width = 48;
    static constexpr int Height = 32;
    static constexpr COLORREF White = RGB(255, 255, 255);
    static constexpr COLORREF Red = RGB(255, 0, 0);
    static constexpr COLORREF Blue = RGB(0, 0, 255);

    void SetUp() override {
        Dc = CreateCompatibleDC(nullptr);
        Surface = CreateCompatibleBitmap(nullptr, Width, Height);
        Previous = SelectObject(Dc, Surface);
        Fill(White);
    }
    void TearDown() override {
        // A bitmap that is still selected cannot be freed, so the previous one goes back first.
        SelectObject(Dc, Previous);
        DeleteObject(Surface);
        DeleteDC(Dc);
    }

    void Fill(COLORREF color, RECT r = {0, 0, Width, Height}) { Fill(Dc, color, r); }
    static void Fill(HDC dc, COLORREF color, RECT r) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(Dc, x, y); }
    // Every pixel of the surface, in device coordinates.
    std::vector<COLORREF> Snapshot() const {
        // GetPixel takes logical coordinates, so the origin is subtracted: with an origin of 5,
        // device column 0 is read as -5.
        POINT origin;
        GetViewportOrgEx(Dc, &origin);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                pixels.push_back(GetPixel(Dc, x - origin.X, y - origin.Y));
        return pixels;
    }

    HDC Dc = nullptr;
    HBITMAP Surface = nullptr;
    HGDIOBJ Previous = nullptr;
};
