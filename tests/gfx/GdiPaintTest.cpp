// Fills, clipping, origins, raster operations and lines, read back pixel by pixel.

#include "GdiFixture.h"

#include <gfx/SysColors.h>

#include <functional>
#include <string>

namespace {

// One probe: a pixel and the colour it must show. Tests keep these in tables and print the
// position on failure, so that a wrong edge can be told from a wrong corner.
struct PointColor {
    int X;
    int Y;
    COLORREF Expected;
};

using GdiPaint = GdiSurface;

TEST_F(GdiPaint, FillRectCoversLeftTopAndExcludesRightBottom) {
    Fill(Red, {5, 6, 15, 12});
    // The fill covers columns 5 to 14 and rows 6 to 11. So (14, 11) is the last red pixel, while
    // column 15 and row 12 must still be white.
    const PointColor probes[] = {{5, 6, Red},     {14, 11, Red}, {15, 11, White},
                                 {14, 12, White}, {4, 6, White}, {5, 5, White}};
    for (const PointColor& p : probes)
        EXPECT_EQ(Pixel(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
}

TEST_F(GdiPaint, FrameRectDrawsOnlyTheBorder) {
    HBRUSH brush = CreateSolidBrush(Blue);
    const RECT r{4, 4, 12, 10};
    FrameRect(Dc, &r, brush);
    DeleteObject(brush);
    // The frame is one pixel thick and lies inside the rectangle: columns 4 and 11, rows 4 and 9.
    // The inner corners (5, 5) and (10, 8) stay white, as do column 12 and row 10 just outside.
    const PointColor probes[] = {{4, 4, Blue},  {11, 9, Blue},  {11, 4, Blue},  {4, 9, Blue},
                                 {5, 5, White}, {10, 8, White}, {12, 4, White}, {4, 10, White}};
    for (const PointColor& p : probes)
        EXPECT_EQ(Pixel(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
}

TEST_F(GdiPaint, SystemColourIndexPlusOneWorksAsBrush) {
    const RECT r{0, 0, 4, 4};
    // A brush argument may also be a system colour index plus one, cast to a handle. The added one
    // keeps index 0 distinct from a null handle.
    FillRect(Dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1)));
    EXPECT_EQ(Pixel(1, 1), GetSysColor(COLOR_HIGHLIGHT));
}

// Each row prepares the context, fills the whole logical surface red, and probes device pixels.
struct ClipCase {
    const char* Name;
    // Sets up the clip and origin that the red fill then has to obey. It runs on a newly built
    // context, so it need not undo anything.
    std::function<void(HDC)> Prepare;
    std::vector<PointColor> Probes; // device coordinates
};

TEST_F(GdiPaint, ClippingAndViewportOrigin) {
    const ClipCase cases[] = {
        {"intersect limits drawing",
         [](HDC dc) { IntersectClipRect(dc, 10, 10, 20, 20); },
         {{10, 10, Red}, {19, 19, Red}, {9, 10, White}, {20, 19, White}}},
        {"exclude leaves a hole",
         [](HDC dc) { ExcludeClipRect(dc, 10, 10, 20, 20); },
         {{9, 9, Red}, {10, 10, White}, {19, 19, White}, {20, 20, Red}}},
        {"null region removes the clip",
         [](HDC dc) {
             IntersectClipRect(dc, 10, 10, 20, 20);
             // A null region means no clip at all, not an empty one, so the fill reaches both far
             // corners of the surface.
             SelectClipRgn(dc, nullptr);
         },
         {{0, 0, Red}, {47, 31, Red}}},
        {"origin shifts drawing",
         [](HDC dc) { SetViewportOrgEx(dc, 5, 7, nullptr); },
         {{4, 6, White}, {5, 7, Red}, {47, 31, Red}}},
        {"clip stays where it was set when the origin moves",
         [](HDC dc) {
             IntersectClipRect(dc, 10, 10, 20, 20);
             // The clip is held in device coordinates, so it stays at 10 to 19 while the origin
             // moves by 3. Had it moved along, (10, 10) would be white and (20, 20) red.
             OffsetViewportOrgEx(dc, 3, 3, nullptr);
         },
         {{10, 10, Red}, {19, 19, Red}, {20, 20, White}}},
        {"clip given in logical coordinates",
         [](HDC dc) {
             SetViewportOrgEx(dc, 3, 3, nullptr);
             // With the origin at 3, logical 10 to 20 becomes device 13 to 23. Device 12 is
             // therefore white, 13 the first red pixel and 22 the last.
             IntersectClipRect(dc, 10, 10, 20, 20);
         },
         {{12, 12, White}, {13, 13, Red}, {22, 22, Red}, {23, 23, White}}},
        {"RestoreDC brings back clip and origin",
         [](HDC dc) {
             // Clip and origin are both changed after the save, so one restore has to undo both. A
             // leftover clip would keep (47, 31) white, and a leftover origin would keep (0, 0)
             // white.
             const int saved = SaveDC(dc);
             IntersectClipRect(dc, 0, 0, 1, 1);
             SetViewportOrgEx(dc, 9, 9, nullptr);
             RestoreDC(dc, saved);
         },
         {{0, 0, Red}, {47, 31, Red}}},
        {"system clip survives removing the program's clip",
         [](HDC dc) {
             // The system clip is kept apart from the program's own clip. Removing the latter with
             // a null region still leaves drawing confined to the first 8 columns and rows.
             const RECT system{0, 0, 8, 8};
             kernel::SetSystemClip(dc, &system);
             SelectClipRgn(dc, nullptr);
         },
         {{7, 7, Red}, {8, 8, White}}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rebuilding the fixture gives the case a white surface with no clip or origin left over
        // from the one before. The last surface is released by the framework's own TearDown call.
        TearDown();
        SetUp();
        c.Prepare(Dc);
        Fill(Red);
        // The probes are in device coordinates and may lie outside the clip, where GetPixel
        // returns CLR_INVALID. Origin and clips are therefore reset after the fill and before the
        // first read.
        SetViewportOrgEx(Dc, 0, 0, nullptr);
        SelectClipRgn(Dc, nullptr);
        kernel::SetSystemClip(Dc, nullptr);
        for (const PointColor& p : c.Probes)
            EXPECT_EQ(Pixel(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
    }
}

TEST_F(GdiPaint, GetClipBoxReportsTheClipInLogicalCoordinates) {
    SetViewportOrgEx(Dc, 4, 2, nullptr);
    IntersectClipRect(Dc, 10, 10, 20, 15);
    // In device coordinates the clip is {14, 12, 24, 17}. The query must take the origin off again
    // and return the numbers that were passed in.
    RECT box;
    EXPECT_EQ(GetClipBox(Dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{10, 10, 20, 15}));
    // Column 9 is just left of the clip, and a read outside the clip yields CLR_INVALID instead of
    // the stored colour.
    EXPECT_EQ(GetPixel(Dc, 9, 10), CLR_INVALID);
}

TEST_F(GdiPaint, FocusRectDrawnTwiceRestoresEveryPixel) {
    // A background with many colours shows any pixel the second XOR misses.
    for (int x = 0; x < Width; ++x)
        Fill(RGB(static_cast<Byte>(x * 5), 100, static_cast<Byte>(255 - x * 5)),
             {x, 0, x + 1, Height});
    const auto before = Snapshot();
    const RECT r{3, 4, 30, 20};
    DrawFocusRect(Dc, &r);
    const auto once = Snapshot();
    EXPECT_NE(once, before);
    // Snapshot stores row after row, so y * Width + x selects the pixel (10, 10), well inside the
    // frame.
    EXPECT_EQ(once[10 * Width + 10], before[10 * Width + 10]) << "the inside is not touched";
    DrawFocusRect(Dc, &r);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GdiPaint, FocusRectIsDotted) {
    const RECT r{2, 2, 20, 10};
    DrawFocusRect(Dc, &r);
    // Walks the top edge from its second column, 3, to its last, 19, comparing each pixel with its
    // left neighbour. Exactly one of the two must be white, which rules out both solid runs and
    // gaps of two pixels.
    for (int x = 3; x < 20; ++x)
        EXPECT_NE(Pixel(x - 1, 2) == White, Pixel(x, 2) == White) << "alternating at " << x;
}

// Source pixel S, destination pixel D, brush pattern P, as bit patterns in one colour channel.
struct RopCase {
    const char* Name;
    DWORD Rop;
    // The value expected in red, green and blue alike, since source, destination and brush are all
    // greys.
    Byte Expected;
};

TEST_F(GdiPaint, BitBltRasterOperations) {
    // Read bit by bit, the three patterns run through all eight combinations of S, D and P, so a
    // single pixel checks the full truth table of an operation. SRCERASE, for example, gives
    // 11001100 & 01010101 = 01000100.
    constexpr Byte S = 0b11001100;
    constexpr Byte D = 0b10101010;
    constexpr Byte P = 0b11110000;
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, S},
        {"SRCAND", SRCAND, S & D},
        {"SRCPAINT", SRCPAINT, S | D},
        {"SRCINVERT", SRCINVERT, S ^ D},
        {"SRCERASE", SRCERASE, static_cast<Byte>(S & ~D)},
        {"NOTSRCCOPY", NOTSRCCOPY, static_cast<Byte>(~S)},
        {"MERGECOPY", MERGECOPY, P & S},
        {"MERGEPAINT", MERGEPAINT, static_cast<Byte>(~S | D)},
        {"PATCOPY", PATCOPY, P},
        {"PATINVERT", PATINVERT, P ^ D},
        {"DSTINVERT", DSTINVERT, static_cast<Byte>(~D)},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFF},
    };
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP sourceBitmap = CreateCompatibleBitmap(nullptr, 4, 4);
    HGDIOBJ old = SelectObject(source, sourceBitmap);
    Fill(source, RGB(S, S, S), {0, 0, 4, 4});
    HBRUSH pattern = CreateSolidBrush(RGB(P, P, P));
    HGDIOBJ oldBrush = SelectObject(Dc, pattern);
    for (const RopCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Many of the operations read the destination, so it has to hold D again before the next
        // one runs.
        Fill(RGB(D, D, D));
        ASSERT_TRUE(BitBlt(Dc, 2, 2, 4, 4, source, 0, 0, c.Rop));
        EXPECT_EQ(Pixel(3, 3), RGB(c.Expected, c.Expected, c.Expected));
        // The target covers 2 to 5 in both directions, which makes (6, 6) the first pixel past its
        // corner.
        EXPECT_EQ(Pixel(6, 6), RGB(D, D, D)) << "outside the target";
    }
    // Brush and bitmap are taken out of their contexts before deletion, because a selected object
    // is not freed.
    SelectObject(Dc, oldBrush);
    DeleteObject(pattern);
    SelectObject(source, old);
    DeleteObject(sourceBitmap);
    DeleteDC(source);
}

TEST_F(GdiPaint, BlitsConvertBetweenColourAndMonochrome) {
    HDC mono = CreateCompatibleDC(nullptr);
    // The bitmap takes its format from the context it is made compatible with. A new memory
    // context is monochrome, so this gives one bit per pixel, where passing nullptr gives a colour
    // bitmap.
    HBITMAP maskBitmap = CreateCompatibleBitmap(mono, 4, 1);
    BITMAP info;
    GetObject(maskBitmap, sizeof info, &info);
    ASSERT_EQ(info.bmBitsPixel, 1) << "a fresh memory context is monochrome";
    HGDIOBJ old = SelectObject(mono, maskBitmap);

    // Colour to monochrome: the source's background colour becomes white, the rest black.
    Fill(Red, {0, 0, 2, 1});
    Fill(Blue, {2, 0, 4, 1});
    SetBkColor(Dc, Blue);
    BitBlt(mono, 0, 0, 4, 1, Dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono, 3, 0), RGB(255, 255, 255));

    // Monochrome to colour: black takes the text colour, white the background colour.
    SetTextColor(Dc, RGB(0, 128, 0));
    SetBkColor(Dc, RGB(255, 255, 0));
    // The mask now holds black, black, white, white. Here the colours come from the destination
    // context, so columns 10 and 11 turn green and 12 and 13 yellow.
    BitBlt(Dc, 10, 10, 4, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(Pixel(10, 10), RGB(0, 128, 0));
    EXPECT_EQ(Pixel(13, 10), RGB(255, 255, 0));

    SelectObject(mono, old);
    DeleteObject(maskBitmap);
    DeleteDC(mono);
}

TEST_F(GdiPaint, StretchBltScalesAndMirrors) {
    // A 2x1 source of red and blue, stretched to 8x4: each half covers four columns.
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 1);
    HGDIOBJ old = SelectObject(source, bitmap);
    SetPixel(source, 0, 0, Red);
    SetPixel(source, 1, 0, Blue);
    StretchBlt(Dc, 0, 0, 8, 4, source, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(Pixel(0, 0), Red);
    EXPECT_EQ(Pixel(3, 3), Red);
    EXPECT_EQ(Pixel(4, 0), Blue);
    EXPECT_EQ(Pixel(7, 3), Blue);
    EXPECT_EQ(Pixel(8, 0), White);
    // A source starting at column 2 with width -2 is read from right to left. Blue therefore lands
    // on columns 20 to 23 and red on 24 to 27.
    StretchBlt(Dc, 20, 0, 8, 4, source, 2, 0, -2, 1, SRCCOPY);
    EXPECT_EQ(Pixel(20, 0), Blue);
    EXPECT_EQ(Pixel(27, 0), Red);
    SelectObject(source, old);
    DeleteObject(bitmap);
    DeleteDC(source);
}

TEST_F(GdiPaint, MonochromePatternBrushUsesTextAndBackgroundColoursFromBrushOrigin) {
    // Rows are padded to 16 bits; 0x80 sets the first pixel of a 2x1 pattern white.
    const Byte bits[] = {0x80, 0x00};
    HBITMAP pattern = CreateBitmap(2, 1, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(pattern);
    // The brush keeps its own copy of the pattern, so the bitmap can go before the brush is first
    // used.
    DeleteObject(pattern);
    SetTextColor(Dc, Red);
    SetBkColor(Dc, Blue);
    const RECT r{0, 0, 4, 1};
    FillRect(Dc, &r, brush);
    // The set bit is white and takes the background colour, blue. The clear bit is black and takes
    // the text colour, red.
    EXPECT_EQ(Pixel(0, 0), Blue);
    EXPECT_EQ(Pixel(1, 0), Red);
    // Moving the brush origin by one pixel shifts the two-pixel pattern by half its length, so the
    // same fill now shows the colours swapped.
    SetBrushOrgEx(Dc, 1, 0, nullptr);
    FillRect(Dc, &r, brush);
    EXPECT_EQ(Pixel(0, 0), Red);
    EXPECT_EQ(Pixel(1, 0), Blue);
    DeleteObject(brush);
}

TEST_F(GdiPaint, LineToLeavesOutTheEndPointAndMovesThere) {
    // No pen has been selected, so the line is drawn with the context's default black pen.
    MoveToEx(Dc, 2, 5, nullptr);
    LineTo(Dc, 10, 5);
    EXPECT_EQ(Pixel(2, 5), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(9, 5), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(10, 5), White);
    // The end point is not drawn but does become the current position, so a following LineTo would
    // start on it without drawing a pixel twice.
    POINT pos;
    GetCurrentPositionEx(Dc, &pos);
    EXPECT_EQ(pos, (POINT{10, 5}));
}

TEST_F(GdiPaint, PenStylesAndMixModes) {
    struct Case {
        const char* Name;
        int Style;
        int Rop2;
        // Colours expected at the first two pixels of the line. Two neighbours are enough to tell
        // a solid line from a dotted one.
        COLORREF At0;
        COLORREF At1;
    };
    const Case cases[] = {
        {"solid copies the pen", PS_SOLID, R2_COPYPEN, Red, Red},
        {"dot skips every other pixel", PS_DOT, R2_COPYPEN, Red, White},
        {"null pen draws nothing", PS_NULL, R2_COPYPEN, White, White},
        {"not inverts the destination", PS_SOLID, R2_NOT, RGB(0, 0, 0), RGB(0, 0, 0)},
        {"xor combines", PS_SOLID, R2_XORPEN, RGB(0, 255, 255), RGB(0, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(White);
        HPEN pen = CreatePen(c.Style, 1, Red);
        HGDIOBJ old = SelectObject(Dc, pen);
        // The mix mode combines the pen with the white surface. R2_NOT ignores the pen and turns
        // white to black, while R2_XORPEN with red gives 255^255, 0^255, 0^255, which is (0, 255,
        // 255).
        SetROP2(Dc, c.Rop2);
        MoveToEx(Dc, 0, 3, nullptr);
        LineTo(Dc, 10, 3);
        EXPECT_EQ(Pixel(0, 3), c.At0);
        EXPECT_EQ(Pixel(1, 3), c.At1);
        // The mode belongs to the context and would carry over into the next case, so it is set
        // back along with the pen.
        SetROP2(Dc, R2_COPYPEN);
        SelectObject(Dc, old);
        DeleteObject(pen);
    }
}

TEST_F(GdiPaint, RectangleFillsWithBrushAndOutlinesWithPen) {
    HBRUSH brush = CreateSolidBrush(Blue);
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    HGDIOBJ oldBrush = SelectObject(Dc, brush);
    HGDIOBJ oldPen = SelectObject(Dc, pen);
    // The outline is drawn inside the box, on columns 2 and 9 and rows 2 and 7. The brush fills
    // what lies between, and column 10 and row 8 stay untouched.
    Rectangle(Dc, 2, 2, 10, 8);
    const PointColor probes[] = {{2, 2, Red},  {9, 7, Red},    {9, 2, Red},
                                 {5, 5, Blue}, {10, 7, White}, {9, 8, White}};
    for (const PointColor& p : probes)
        EXPECT_EQ(Pixel(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
    SelectObject(Dc, oldBrush);
    SelectObject(Dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

TEST_F(GdiPaint, EllipseStaysInsideItsBox) {
    HBRUSH brush = CreateSolidBrush(Blue);
    HGDIOBJ old = SelectObject(Dc, brush);
    Ellipse(Dc, 4, 4, 24, 20);
    SelectObject(Dc, old);
    DeleteObject(brush);
    EXPECT_EQ(Pixel(14, 12), Blue) << "centre filled";
    EXPECT_EQ(Pixel(4, 4), White) << "corner outside the ellipse";
    // Row 20 is the box's excluded bottom edge. The whole row is scanned, so the check does not
    // depend on where the curve reaches lowest.
    for (int x = 0; x < Width; ++x)
        EXPECT_EQ(Pixel(x, 20), White) << "bottom edge excluded at " << x;
}

TEST_F(GdiPaint, DrawingOnMonochromeKeepsPureBlackAndWhite) {
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(mono, 8, 8);
    HGDIOBJ old = SelectObject(mono, bitmap);
    // One bit per pixel cannot hold a grey, so a light one must become white and a dark one black.
    // Both values lie well away from the middle, and the test does not fix the exact threshold.
    Fill(mono, RGB(200, 200, 200), {0, 0, 4, 8});
    Fill(mono, RGB(60, 60, 60), {4, 0, 8, 8});
    EXPECT_EQ(GetPixel(mono, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono, 5, 1), RGB(0, 0, 0));
    SelectObject(mono, old);
    DeleteObject(bitmap);
    DeleteDC(mono);
}

// ---- Objects
// -------------------------------------------------------------------------------------

TEST_F(GdiPaint, SelectObjectReturnsThePreviousObject) {
    HBRUSH a = CreateSolidBrush(Red);
    HBRUSH b = CreateSolidBrush(Blue);
    HGDIOBJ stock = SelectObject(Dc, a);
    // A new context starts out with the stock white brush, so that is what the first selection
    // hands back.
    EXPECT_EQ(stock, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(Dc, b), a);
    EXPECT_EQ(GetCurrentObject(Dc, OBJ_BRUSH), b);
    SelectObject(Dc, stock);
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(GdiPaint, ObjectInUseIsNotFreed) {
    HPEN pen = CreatePen(PS_SOLID, 1, Red);
    HGDIOBJ old = SelectObject(Dc, pen);
    EXPECT_FALSE(DeleteObject(pen)) << "still selected";
    // The refused deletion must leave the pen intact, so its handle still has to report a pen.
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    SelectObject(Dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u) << "a freed handle is recognised as stale";
}

TEST_F(GdiPaint, RestoreDCByAbsoluteAndRelativeLevel) {
    HBRUSH red = CreateSolidBrush(Red);
    HBRUSH blue = CreateSolidBrush(Blue);
    const int first = SaveDC(Dc);
    SelectObject(Dc, red);
    SetTextColor(Dc, Red);
    EXPECT_EQ(SaveDC(Dc), first + 1);
    SelectObject(Dc, blue);
    SetTextColor(Dc, Blue);
    // A negative level counts back from the newest save, so -1 returns to the red state. The
    // absolute level then goes back to the state before either brush was selected.
    ASSERT_TRUE(RestoreDC(Dc, -1));
    EXPECT_EQ(GetCurrentObject(Dc, OBJ_BRUSH), red);
    EXPECT_EQ(GetTextColor(Dc), Red);
    ASSERT_TRUE(RestoreDC(Dc, first));
    EXPECT_EQ(GetCurrentObject(Dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(RestoreDC(Dc, first)) << "that state was used up";
    // The context holds its stock brush again, so neither brush is in use and both can be freed.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
}

TEST_F(GdiPaint, BitmapSelectsIntoOneContextOnly) {
    HDC other = CreateCompatibleDC(nullptr);
    // SetUp has already selected Surface into Dc, so the second context must refuse it and answer
    // with null.
    EXPECT_EQ(SelectObject(other, Surface), nullptr);
    DeleteDC(other);
}

TEST_F(GdiPaint, StockObjectsSurviveDeleteObject) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // Deleting a stock object reports success but does nothing, and the fill that follows proves
    // that the brush still works.
    EXPECT_TRUE(DeleteObject(black));
    const RECT r{0, 0, 2, 2};
    FillRect(Dc, &r, static_cast<HBRUSH>(black));
    EXPECT_EQ(Pixel(0, 0), RGB(0, 0, 0));
}

TEST_F(GdiPaint, CreateBitmapReadsPaddedRows) {
    // 3x2 at 24 bits: rows of 9 bytes padded to 10.
    const Byte bits[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, //
                         1, 2, 3,   4, 5,   6, 7,   8, 9, 0};
    // Rows are given top down with pixels in blue, green, red order. The last pixel of the second
    // row is the bytes 7, 8, 9, which read back as RGB(9, 8, 7).
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 24, bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), Red);
    EXPECT_EQ(GetPixel(dc, 2, 0), Blue);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(9, 8, 7));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(GdiPaint, DeviceCapsDescribeTheScreenUnlessTheContextStandsForAnotherDevice) {
    EXPECT_EQ(GetDeviceCaps(Dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(Dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(Dc, BITSPIXEL), 32);
    // The override belongs to this one context. The context created afterwards still answers 96,
    // so the setting has not leaked into the screen's values.
    kernel::SetDeviceCaps(Dc, LOGPIXELSX, 600);
    EXPECT_EQ(GetDeviceCaps(Dc, LOGPIXELSX), 600);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(other, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(other, BITSPIXEL), 1) << "a fresh memory context is monochrome";
    DeleteDC(other);
}

TEST(GdiLimits, OversizedBitmapsAreRefused) {
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -3, 5), nullptr);
    // Here the sides are positive, and it is the sheer size that gets the bitmap refused.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, kernel::MaxBitmapSide, kernel::MaxBitmapSide),
              nullptr);
}

TEST(GdiSysColors, SetSysColorsRecoloursTheCachedBrush) {
    HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    const int index = COLOR_WINDOW;
    const COLORREF color = RGB(1, 2, 3);
    SetSysColors(1, &index, &color);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), color);
    // The handle fetched before the change must stay the same and report the new colour, so code
    // that kept it paints with the current colour.
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), brush);
    LOGBRUSH log;
    GetObject(brush, sizeof log, &log);
    EXPECT_EQ(log.lbColor, color);
    // System colours are shared across contexts, so without this reset the changed window colour
    // would carry over into later tests.
    kernel::ResetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
}

} // namespace
