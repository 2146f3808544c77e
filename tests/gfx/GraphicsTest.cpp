// Colours, fonts, canvases and bitmaps of the class library.

#include <gfx/Graphics.h>

#include <base/Exceptions.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Named colours such as clRed convert to fixed values, while clWindow and clHighlight stand for
// entries in the system colour table and are read at the time of the call.
TEST(Color, ColorToRGBLooksUpSystemColoursNow) {
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(ColorToRGB(clWindow), GetSysColor(COLOR_WINDOW));
    const int index = COLOR_HIGHLIGHT;
    const COLORREF changed = RGB(10, 20, 30);
    // The table is altered after clWindow has been converted, so a conversion that kept values
    // from an earlier lookup would miss the new highlight.
    SetSysColors(1, &index, &changed);
    EXPECT_EQ(ColorToRGB(clHighlight), changed);
    // The system colours are shared by the whole process; without the reset, later tests would see
    // the altered highlight.
    kernel::ResetSysColors();
}

TEST(Font, SizeAndHeightConvertAt96PixelsPerInch) {
    struct Row {
        Integer Size;
        Integer Height;
    };
    // A size in points becomes a height of -(size * 96 / 72), rounded to the nearest pixel: 8
    // points give 10.67, hence -11, and 10 points give 13.33, hence -13. The minus sign is the
    // LOGFONT convention for character height without internal leading.
    const Row sizes[] = {{8, -11}, {9, -12}, {10, -13}, {11, -15}, {12, -16}, {14, -19}, {72, -96}};
    for (const Row& r : sizes) {
        TFont font;
        font.SetSize(r.Size);
        EXPECT_EQ(font.GetHeight(), r.Height) << "size " << r.Size;
    }
    // The way back is -(height * 72 / 96), again rounded: -11 gives 8.25, hence 8, and -13 gives
    // 9.75, hence 10. A positive height, which means the full cell height, yields a negative size,
    // so 16 reads back as -12.
    const Row heights[] = {{8, -11}, {10, -13}, {11, -15}, {12, -16}, {-12, 16}};
    for (const Row& r : heights) {
        TFont font;
        font.SetHeight(r.Height);
        EXPECT_EQ(font.GetSize(), r.Size) << "height " << r.Height;
    }
}

// On a finer screen the default font and sizes given in points take more pixels, as do the
// stock fonts; a font made before the change keeps its own resolution.
TEST(Font, NewFontsAndStockFontsFollowTheScreenResolution) {
    // Must be made before SetScreenDpi, because a font takes its resolution from the screen when
    // it is constructed.
    TFont before;
    kernel::SetScreenDpi(192);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 192);
    TFont font;
    EXPECT_EQ(font.GetPixelsPerInch(), 192);
    // 8 * 192 / 72 is 21.33, which rounds to 21 pixels; the 12 points set below come out at
    // exactly 32.
    EXPECT_EQ(font.GetHeight(), -21) << "8 points at 192 dots per inch";
    EXPECT_EQ(font.GetSize(), TFont::DefaultSize);
    font.SetSize(12);
    EXPECT_EQ(font.GetHeight(), -32);
    EXPECT_EQ(before.GetHeight(), -11);
    // Stock fonts are fetched again after the resolution changes, since the new height is expected
    // from a fresh GetStockObject call.
    LOGFONT gui;
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    EXPECT_EQ(gui.lfHeight, -21);
    EXPECT_EQ(kernel::WholeScreenScale(), 2);

    // The scale is the resolution divided by 96. 144 gives 1.5, so 16 becomes 24 and the whole
    // scale rounds up to 2; 120 gives 1.25, which rounds down to 1.
    kernel::SetScreenDpi(144);
    EXPECT_EQ(kernel::ScaleToScreen(16), 24);
    EXPECT_EQ(kernel::WholeScreenScale(), 2) << "one and a half rounds up";
    kernel::SetScreenDpi(120);
    EXPECT_EQ(kernel::WholeScreenScale(), 1);
    // A rejected value leaves the previous resolution in force, so 120 is expected here and not
    // the default of 96.
    kernel::SetScreenDpi(10);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 120) << "an absurd resolution is ignored";

    // The resolution is process-wide state, and the other font tests count on 96 pixels per inch.
    // The stock font has to return to its old height as well.
    kernel::SetScreenDpi(kernel::DefaultScreenDpi);
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    EXPECT_EQ(gui.lfHeight, -11);
}

// Setting a property to the value it already has must stay silent, and an Assign that alters
// several properties at once must notify once, not once per property. The "same" rows rely on a
// new font starting at 8 points with DefaultName.
TEST(Font, OnChangeFiresOncePerChange) {
    struct Row {
        const char* Name;
        std::function<void(TFont&)> Action;
        int Fires;
    };
    const Row rows[] = {
        {"size", [](TFont& f) { f.SetSize(12); }, 1},
        {"same size", [](TFont& f) { f.SetSize(8); }, 0},
        {"name", [](TFont& f) { f.SetName("Arial"); }, 1},
        {"same name", [](TFont& f) { f.SetName(TFont::DefaultName); }, 0},
        {"style",
         [](TFont& f) {
             f.SetStyle({fsBold, fsItalic});
         },
         1},
        {"colour", [](TFont& f) { f.SetColor(clRed); }, 1},
        {"pitch", [](TFont& f) { f.SetPitch(fpFixed); }, 1},
        {"charset", [](TFont& f) { f.SetCharset(SYMBOL_CHARSET); }, 1},
        {"assign different",
         [](TFont& f) {
             // Name, size and style all differ from the defaults, yet the row expects a single
             // notification for the whole assignment.
             TFont other;
             other.SetName("Courier New");
             other.SetSize(20);
             other.SetStyle({fsUnderline});
             f.Assign(&other);
         },
         1},
        {"assign equal",
         [](TFont& f) {
             // Two freshly made fonts are equal, so assigning one to the other changes nothing and
             // must not fire.
             TFont other;
             f.Assign(&other);
         },
         0},
    };
    for (const Row& r : rows) {
        // A new font and counter for each row keep the changes of one row from turning the next
        // into a different case.
        TFont font;
        int fires = 0;
        font.OnChange = [&](TObject* sender) {
            EXPECT_EQ(sender, &font);
            ++fires;
        };
        r.Action(font);
        EXPECT_EQ(fires, r.Fires) << r.Name;
    }
}

TEST(Font, AssignCopiesEveryProperty) {
    TFont source;
    source.SetName("Times New Roman");
    source.SetSize(14);
    source.SetStyle({fsBold, fsStrikeOut});
    source.SetColor(clBlue);
    source.SetPitch(fpVariable);
    TFont copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.GetName(), "Times New Roman");
    // The height is compared with the source instead of a literal, so this check does not depend
    // on the screen resolution.
    EXPECT_EQ(copy.GetHeight(), source.GetHeight());
    EXPECT_EQ(copy.GetStyle(), source.GetStyle());
    EXPECT_EQ(copy.GetColor(), clBlue);
    EXPECT_EQ(copy.GetPitch(), fpVariable);
    // A brush cannot be converted to a font, and Assign reports that with an exception instead of
    // ignoring it.
    TBrush brush;
    EXPECT_THROW(copy.Assign(&brush), EConvertError);
}

TEST(Font, HandleFollowsChangesAndOldHandleIsFreed) {
    TFont font;
    HFONT first = font.GetHandle();
    ASSERT_NE(first, nullptr);
    // The handle is created on demand and then kept, so repeated calls return the same one until a
    // property changes.
    EXPECT_EQ(font.GetHandle(), first) << "made once";
    font.SetStyle({fsBold});
    // GetObjectType returns 0 for a handle that no longer exists. This has to be checked before
    // the next GetHandle, because the new font could be given the same handle value.
    EXPECT_EQ(GetObjectType(first), 0u);
    LOGFONT log;
    // A failed call would leave log unfilled, so the test stops here instead of comparing garbage
    // below.
    ASSERT_TRUE(GetObject(font.GetHandle(), sizeof log, &log));
    EXPECT_EQ(log.lfWeight, FW_BOLD);
    EXPECT_EQ(log.lfHeight, font.GetHeight());
    EXPECT_STREQ(log.lfFaceName, TFont::DefaultName);
}

TEST(Brush, ColourMakesAClearBrushSolid) {
    TBrush brush;
    // A clear brush is expressed to GDI as BS_NULL, which paints nothing.
    brush.SetStyle(bsClear);
    LOGBRUSH log;
    GetObject(brush.GetHandle(), sizeof log, &log);
    EXPECT_EQ(log.lbStyle, BS_NULL);
    // Setting a colour also switches the style from bsClear to bsSolid, otherwise the new colour
    // would have no visible effect. The handle must be fetched again to see it.
    brush.SetColor(clRed);
    EXPECT_EQ(brush.GetStyle(), bsSolid);
    GetObject(brush.GetHandle(), sizeof log, &log);
    EXPECT_EQ(log.lbStyle, BS_SOLID);
    EXPECT_EQ(log.lbColor, RGB(255, 0, 0));
}

// ---- Canvas
// --------------------------------------------------------------------------------------

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bitmap.SetSize(60, 40);
        Canvas = Bitmap.GetCanvas();
    }
    TBitmap Bitmap;
    TCanvas* Canvas = nullptr;
};

TEST_F(CanvasTest, BrushChangesTakeEffectBetweenOperations) {
    Canvas->GetBrush()->SetColor(clRed);
    Canvas->FillRect(Rect(0, 0, 10, 10));
    // The first fill has already put the red brush to use; the second has to pick up the changed
    // colour, not the brush selected earlier.
    Canvas->GetBrush()->SetColor(clBlue);
    Canvas->FillRect(Rect(10, 0, 20, 10));
    EXPECT_EQ(Canvas->GetPixels(5, 5), clRed);
    EXPECT_EQ(Canvas->GetPixels(15, 5), clBlue);
}

TEST_F(CanvasTest, FontChangesTakeEffectBetweenOperations) {
    // Measuring first makes the canvas use the default font, so the second width shows whether the
    // larger size replaced it.
    const Integer small = Canvas->TextWidth("Wide text");
    Canvas->GetFont()->SetSize(20);
    EXPECT_GT(Canvas->TextWidth("Wide text"), small);
    EXPECT_EQ(Canvas->TextHeight("x"), Canvas->TextExtent("x").cy);
}

TEST_F(CanvasTest, TextOutUsesFontColourAndMovesThePen) {
    Canvas->GetFont()->SetColor(clGreen);
    // With a clear brush the text background is left unpainted, so green pixels can only come from
    // the glyphs.
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->TextOut(2, 2, "Hi");
    const TSize extent = Canvas->TextExtent("Hi");
    // The pen moves right by the width of the text and keeps its y coordinate, ready for more text
    // on the same line.
    EXPECT_EQ(Canvas->GetPenPos(), (TPoint{2 + extent.cx, 2}));
    bool found = false;
    // Where the glyphs fall depends on the font, so the whole text cell is searched until one
    // pixel of the exact font colour turns up.
    for (int y = 2; y < 2 + extent.cy && !found; ++y)
        for (int x = 2; x < 2 + extent.cx && !found; ++x)
            found = Canvas->GetPixels(x, y) == clGreen;
    EXPECT_TRUE(found);
}

TEST_F(CanvasTest, TextRectFillsAndClipsToTheRectangle) {
    Canvas->GetBrush()->SetColor(clYellow);
    Canvas->GetFont()->SetColor(clBlack);
    const TRect r = Rect(5, 5, 25, 25);
    // Twelve wide letters starting at x = 6 run well past the right edge at 25, so clipping is put
    // to work.
    Canvas->TextRect(r, 6, 6, "WWWWWWWWWWWW");
    // Right and bottom edges are exclusive, which makes (24, 24) the last pixel inside the
    // rectangle and column 25 the first that must stay white.
    EXPECT_EQ(Canvas->GetPixels(24, 24), clYellow);
    for (int y = 0; y < 40; ++y)
        for (int x = 25; x < 60; ++x)
            ASSERT_EQ(Canvas->GetPixels(x, y), clWhite) << x << "," << y;
}

TEST_F(CanvasTest, PenDrawsLinesAndRectangles) {
    Canvas->GetPen()->SetColor(clRed);
    Canvas->MoveTo(0, 30);
    Canvas->LineTo(20, 30);
    EXPECT_EQ(Canvas->GetPixels(10, 30), clRed);
    Canvas->GetBrush()->SetColor(clBlue);
    // The outline takes the pen colour and the inside the brush colour, so (30, 5) is red and (35,
    // 10) blue.
    Canvas->Rectangle(30, 5, 40, 15);
    EXPECT_EQ(Canvas->GetPixels(30, 5), clRed);
    EXPECT_EQ(Canvas->GetPixels(35, 10), clBlue);
    Canvas->SetPixels(50, 35, clGreen);
    EXPECT_EQ(Canvas->GetPixels(50, 35), clGreen);
}

TEST_F(CanvasTest, CopyRectUsesCopyMode) {
    TBitmap other;
    other.SetSize(10, 10);
    other.GetCanvas()->GetBrush()->SetColor(clRed);
    other.GetCanvas()->FillRect(Rect(0, 0, 10, 10));
    // cmSrcInvert combines source and destination with exclusive or: red FF0000 over the white
    // background FFFFFF leaves 00FFFF, which is cyan.
    Canvas->SetCopyMode(cmSrcInvert);
    Canvas->CopyRect(Rect(0, 0, 10, 10), other.GetCanvas(), Rect(0, 0, 10, 10));
    EXPECT_EQ(Canvas->GetPixels(3, 3), static_cast<TColor>(RGB(0, 255, 255)));
}

TEST(Canvas, WithoutAContextItRefusesToDraw) {
    TCanvas canvas;
    EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

// ---- Bitmap
// --------------------------------------------------------------------------------------

TEST(Bitmap, ResizingKeepsPixelsAndFillsNewOnesWhite) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.GetCanvas()->GetBrush()->SetColor(clRed);
    bitmap.GetCanvas()->FillRect(Rect(0, 0, 4, 4));
    // One dimension grows while the other shrinks. Column 3 still belongs to the old red area, and
    // column 4 is the first new one.
    bitmap.SetSize(8, 2);
    EXPECT_EQ(bitmap.GetWidth(), 8);
    EXPECT_EQ(bitmap.GetHeight(), 2);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(3, 1), clRed);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(4, 1), clWhite);
    bitmap.SetSize(0, 0);
    EXPECT_TRUE(bitmap.Empty());
}

TEST(Bitmap, HandleCanBeSelectedElsewhereAfterCanvasDrawing) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.GetCanvas()->GetBrush()->SetColor(clBlue);
    bitmap.GetCanvas()->FillRect(Rect(0, 0, 4, 4));
    HDC dc = CreateCompatibleDC(nullptr);
    // GDI lets a bitmap be selected into one device context at a time, so this succeeds only if
    // GetHandle has taken the bitmap out of the canvas's own context.
    HGDIOBJ old = SelectObject(dc, bitmap.GetHandle());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));
    // The bitmap must leave this context before the canvas can select it again below.
    SelectObject(dc, old);
    DeleteDC(dc);
    bitmap.GetCanvas()->SetPixels(0, 0, clRed);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(0, 0), clRed) << "the canvas takes it back";
}

TEST(Bitmap, MonochromeKeepsWhiteAndBlackensTheRest) {
    TBitmap bitmap;
    bitmap.SetSize(2, 1);
    // Only the left pixel is coloured; the right one keeps the white of a new bitmap. Yellow is
    // light, yet turns black, so the conversion goes by equality with white and not by brightness.
    bitmap.GetCanvas()->SetPixels(0, 0, clYellow);
    bitmap.SetMonochrome(true);
    EXPECT_TRUE(bitmap.GetMonochrome());
    EXPECT_EQ(bitmap.GetPixelFormat(), pf1bit);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(0, 0), clBlack);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(1, 0), clWhite);
}

TEST(Bitmap, TransparentDrawLeavesTheTransparentColourOut) {
    TBitmap sprite;
    sprite.SetSize(4, 4);
    sprite.GetCanvas()->GetBrush()->SetColor(clFuchsia);
    sprite.GetCanvas()->FillRect(Rect(0, 0, 4, 4));
    sprite.GetCanvas()->GetBrush()->SetColor(clNavy);
    // Covers pixels 1 and 2 in both directions and leaves a fuchsia border one pixel wide, which
    // includes the bottom-left corner that supplies the transparent colour.
    sprite.GetCanvas()->FillRect(Rect(1, 1, 3, 3));
    sprite.SetTransparent(true);
    EXPECT_EQ(sprite.GetTransparentColor(), clFuchsia) << "the bottom-left pixel";

    TBitmap target;
    target.SetSize(8, 8);
    target.GetCanvas()->GetBrush()->SetColor(clLime);
    target.GetCanvas()->FillRect(Rect(0, 0, 8, 8));
    // Drawn at (2, 2), the sprite's corner lands on (2, 2) and its navy centre starts at (3, 3).
    target.GetCanvas()->Draw(2, 2, &sprite);
    EXPECT_EQ(target.GetCanvas()->GetPixels(2, 2), clLime);
    EXPECT_EQ(target.GetCanvas()->GetPixels(3, 3), clNavy);

    sprite.SetTransparent(false);
    target.GetCanvas()->Draw(2, 2, &sprite);
    EXPECT_EQ(target.GetCanvas()->GetPixels(2, 2), clFuchsia);
}

TEST(Bitmap, StretchDrawScales) {
    TBitmap dot;
    dot.SetSize(1, 1);
    dot.GetCanvas()->SetPixels(0, 0, clRed);
    TBitmap target;
    target.SetSize(10, 10);
    // The single pixel is spread over columns and rows 2 to 5; 6 is the exclusive edge and stays
    // white.
    target.GetCanvas()->StretchDraw(Rect(2, 2, 6, 6), &dot);
    EXPECT_EQ(target.GetCanvas()->GetPixels(2, 2), clRed);
    EXPECT_EQ(target.GetCanvas()->GetPixels(5, 5), clRed);
    EXPECT_EQ(target.GetCanvas()->GetPixels(6, 6), clWhite);
}

TEST(Bitmap, AssignCopiesPixelsIndependently) {
    TBitmap source;
    source.SetSize(3, 3);
    source.GetCanvas()->SetPixels(1, 1, clRed);
    TBitmap copy;
    copy.Assign(&source);
    // Changing the source after the assignment shows that the copy does not follow it.
    source.GetCanvas()->SetPixels(1, 1, clBlue);
    EXPECT_EQ(copy.GetCanvas()->GetPixels(1, 1), clRed);
    EXPECT_EQ(copy.GetWidth(), 3);
}

} // namespace

namespace {

TEST(GraphicsHandles, EveryObjectIsFreedWithItsOwner) {
    // The count is compared with its value at the start, not with zero, because other objects may
    // be alive already.
    const int before = kernel::LiveGdiObjects();
    {
        // The drawing calls between property changes put each font and brush to use before it is
        // replaced, so replaced handles count too. The inner block destroys the copy, the list and
        // the bitmap before the final count.
        TBitmap bitmap;
        bitmap.SetSize(20, 20);
        TCanvas* canvas = bitmap.GetCanvas();
        canvas->GetFont()->SetSize(12);
        canvas->TextOut(0, 0, "x");
        canvas->GetFont()->SetStyle({fsBold});
        canvas->TextOut(0, 0, "y");
        canvas->GetBrush()->SetColor(clRed);
        canvas->FillRect(Rect(0, 0, 5, 5));
        canvas->GetBrush()->SetStyle(bsCross);
        canvas->Rectangle(0, 0, 9, 9);
        canvas->GetPen()->SetColor(clBlue);
        canvas->LineTo(5, 5);
        TImageList list(4, 4);
        list.AddMasked(&bitmap, clRed);
        list.Draw(canvas, 10, 10, 0);
        list.Draw(canvas, 10, 10, 0, false);
        TBitmap copy;
        copy.Assign(&bitmap);
        copy.SetMonochrome(true);
        copy.GetCanvas()->FillRect(Rect(0, 0, 2, 2));
    }
    EXPECT_EQ(kernel::LiveGdiObjects(), before);
}

} // namespace
