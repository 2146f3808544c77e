// Text output, DrawText's layout and font metrics. Positions come from the font's own answers,
// never from pixel counts that depend on the installed fonts.

#include "GdiFixture.h"

#include <cstring>
#include <string>

namespace {

// Replaces the small surface with a 200x60 one that has a font and a dark blue text colour
// selected. No fill or background here uses that blue, so BoxOf(Ink) finds text pixels alone, and
// tests compare the box with extents measured in the same font.
class GdiText : public GdiSurface {
protected:
    static constexpr int TextWidth = 200;
    static constexpr int TextHeight = 60;
    static constexpr COLORREF Ink = RGB(0, 0, 128);

    // The base SetUp is not called, since it would create a context and bitmap that these
    // assignments then lose. The same members are filled instead, so the base TearDown can release
    // them.
    void SetUp() override {
        Dc = CreateCompatibleDC(nullptr);
        Surface = CreateCompatibleBitmap(nullptr, TextWidth, TextHeight);
        Previous = SelectObject(Dc, Surface);
        Fill(White, {0, 0, TextWidth, TextHeight});
        LOGFONT log;
        // A negative height asks for a character height of 13 pixels without internal leading. A
        // positive one would ask for the height of the whole cell.
        log.lfHeight = -13;
        std::strcpy(log.lfFaceName, "MS Sans Serif");
        Font = CreateFontIndirect(&log);
        OldFont = SelectObject(Dc, Font);
        SetTextColor(Dc, Ink);
    }
    void TearDown() override {
        // The font must leave the context before it can be deleted, and the context must still
        // exist for that, so the base class cleans up last.
        SelectObject(Dc, OldFont);
        DeleteObject(Font);
        GdiSurface::TearDown();
    }

    SIZE Extent(const std::string& s) {
        SIZE size;
        GetTextExtentPoint32(Dc, s.c_str(), static_cast<int>(s.size()), &size);
        return size;
    }
    TEXTMETRIC Metrics() {
        TEXTMETRIC tm;
        GetTextMetrics(Dc, &tm);
        return tm;
    }
    // The bounding box of the pixels in a colour; empty when there are none.
    RECT BoxOf(COLORREF color) {
        // The box starts inside out, so the first match sets all four sides. The + 1 makes right
        // and bottom exclusive: a lone pixel at (3, 4) gives {3, 4, 4, 5}. With no match the box
        // stays inverted and is returned as an empty rectangle.
        RECT box{TextWidth, TextHeight, 0, 0};
        for (int y = 0; y < TextHeight; ++y)
            for (int x = 0; x < TextWidth; ++x)
                if (GetPixel(Dc, x, y) == color) {
                    box.Left = std::min(box.Left, x);
                    box.Top = std::min(box.Top, y);
                    box.Right = std::max(box.Right, x + 1);
                    box.Bottom = std::max(box.Bottom, y + 1);
                }
        return box.IsEmpty() ? RECT{} : box;
    }
    // Shared edges count as inside, so ink may touch the border of its extent.
    static bool Inside(const RECT& inner, const RECT& outer) {
        return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
               inner.Bottom <= outer.Bottom;
    }

    HFONT Font = nullptr;
    HGDIOBJ OldFont = nullptr;
};

TEST_F(GdiText, TextOutDrawsInkOnlyInsideItsExtentWithTheBackgroundMode) {
    struct Case {
        const char* Name;
        int Mode;
        bool BackgroundPainted;
    };
    const Case cases[] = {{"opaque", OPAQUE, true}, {"transparent", TRANSPARENT, false}};
    const COLORREF background = RGB(255, 255, 0);
    const std::string text = "Hello";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(White, {0, 0, TextWidth, TextHeight});
        SetBkMode(Dc, c.Mode);
        SetBkColor(Dc, background);
        // A length of -1 means that the text runs up to its terminating zero.
        TextOut(Dc, 10, 8, text.c_str(), -1);
        const SIZE size = Extent(text);
        const RECT extent{10, 8, 10 + size.cx, 8 + size.cy};
        const RECT ink = BoxOf(Ink);
        ASSERT_FALSE(ink.IsEmpty()) << "text was drawn in the text colour";
        EXPECT_TRUE(Inside(ink, extent));
        // In opaque mode the background must reach all four edges of the measured extent, not just
        // surround the letters. In transparent mode none of it may appear.
        const RECT painted = BoxOf(background);
        if (c.BackgroundPainted)
            EXPECT_EQ(painted, extent);
        else
            EXPECT_TRUE(painted.IsEmpty());
    }
}

TEST_F(GdiText, ExtTextOutOpaqueFillsAndClipsToItsRectangle) {
    SetBkColor(Dc, RGB(0, 255, 0));
    const RECT r{10, 10, 30, 30};
    const std::string text = "WWWWWWWWWW";
    // Ten wide letters starting at column 12 overrun a rectangle that ends at 30, so the ink stays
    // inside only if clipping works. The two corner probes show that the background fills the
    // whole rectangle, not just the text's cell.
    ExtTextOut(Dc, 12, 12, ETO_OPAQUE | ETO_CLIPPED, &r, text.c_str(),
               static_cast<UINT>(text.size()), nullptr);
    EXPECT_EQ(GetPixel(Dc, 10, 10), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(Dc, 29, 29), RGB(0, 255, 0));
    const RECT ink = BoxOf(Ink);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(Inside(ink, r));
}

TEST_F(GdiText, MetricsAgreeWithTheRequestedHeight) {
    struct Case {
        const char* Name;
        LongInt Height;
    };
    const Case cases[] = {{"character height", -20}, {"cell height", 20}, {"default", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LOGFONT log;
        log.lfHeight = c.Height;
        std::strcpy(log.lfFaceName, "Arial");
        HFONT font = CreateFontIndirect(&log);
        HGDIOBJ old = SelectObject(Dc, font);
        const TEXTMETRIC tm = Metrics();
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(Extent("x").cy, tm.tmHeight);
        // For -20 the cell height less its internal leading must be exactly 20. For 20 the cell
        // itself is meant, with one pixel of tolerance. Zero leaves the size to the font system,
        // so any positive height will do.
        if (c.Height < 0)
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.Height);
        else if (c.Height > 0)
            EXPECT_NEAR(tm.tmHeight, c.Height, 1);
        else
            EXPECT_GT(tm.tmHeight, 0);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        SelectObject(Dc, old);
        DeleteObject(font);
    }
}

TEST_F(GdiText, BoldTextIsWider) {
    const SIZE normal = Extent("Mmmmmm");
    LOGFONT log;
    // Starting from the description of the current font keeps face and height the same, so weight
    // alone can explain the difference in width.
    GetObject(Font, sizeof log, &log);
    log.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirect(&log);
    SelectObject(Dc, bold);
    EXPECT_GT(Extent("Mmmmmm").cx, normal.cx);
    SelectObject(Dc, Font);
    DeleteObject(bold);
}

TEST_F(GdiText, CalcRectMeasuresWithoutDrawing) {
    struct Case {
        const char* Name;
        const char* Text;
        UINT Format;
        const char* Measured; // the text whose extent the rectangle must have
        int Lines;
    };
    const Case cases[] = {
        {"single line", "Item", DT_SINGLELINE, "Item", 1},
        {"prefix removed", "&File", DT_SINGLELINE, "File", 1},
        {"prefix kept with DT_NOPREFIX", "&File", DT_SINGLELINE | DT_NOPREFIX, "&File", 1},
        {"double ampersand", "a&&b", DT_SINGLELINE, "a&b", 1},
        {"line breaks", "one\r\ntwo\nthree", DT_LEFT, "three", 3},
        {"word break", "three three three", DT_WORDBREAK, "three", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The rectangle is exactly as wide as the measured text. In the word break case one
        // "three" fits on a line, so the text must break at both spaces and come out three lines
        // high.
        RECT r{5, 5, 5 + Extent(c.Measured).cx, 100};
        const int height = DrawText(Dc, c.Text, -1, &r, c.Format | DT_CALCRECT);
        EXPECT_EQ(height, c.Lines * Metrics().tmHeight);
        EXPECT_EQ(r.Bottom - r.Top, height);
        EXPECT_EQ(r.Right - r.Left, Extent(c.Measured).cx);
        EXPECT_TRUE(BoxOf(Ink).IsEmpty());
    }
}

TEST_F(GdiText, DrawTextAlignsInItsRectangle) {
    struct Case {
        const char* Name;
        UINT Format;
    };
    const Case cases[] = {{"left", DT_LEFT}, {"center", DT_CENTER}, {"right", DT_RIGHT}};
    const std::string text = "Centre";
    const RECT r{10, 10, 190, 50};
    const int width = Extent(text).cx;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(White, {0, 0, TextWidth, TextHeight});
        // DrawText gets a pointer to the rectangle, so it works on a copy and r stays valid for
        // the expectations and the next case.
        RECT draw = r;
        DrawText(Dc, text.c_str(), -1, &draw, c.Format | DT_SINGLELINE | DT_VCENTER);
        // Centred text has half of the free width on its left: if it were 40 wide, it would start
        // at 10 + (180 - 40) / 2 = 80.
        const int expectedLeft = c.Format == DT_LEFT    ? r.Left
                                 : c.Format == DT_RIGHT ? r.Right - width
                                                        : r.Left + (r.Width() - width) / 2;
        const int top = r.Top + (r.Height() - Metrics().tmHeight) / 2;
        const RECT box{expectedLeft, top, expectedLeft + width, top + Metrics().tmHeight};
        const RECT ink = BoxOf(Ink);
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_TRUE(Inside(ink, box))
            << ink.Left << " " << ink.Top << " " << ink.Right << " " << ink.Bottom;
    }
}

TEST_F(GdiText, DrawTextKeepsLongTextInsideItsRectangle) {
    struct Case {
        const char* Name;
        UINT Format;
        bool Overflows;
    };
    const Case cases[] = {
        {"clipped", DT_SINGLELINE, false},
        {"ellipsis", DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP, false},
        {"no clip", DT_SINGLELINE | DT_NOCLIP, true},
    };
    const std::string text = "A rather long label for a small rectangle";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(White, {0, 0, TextWidth, TextHeight});
        RECT r{10, 10, 60, 40};
        DrawText(Dc, text.c_str(), -1, &r, c.Format);
        const RECT ink = BoxOf(Ink);
        ASSERT_FALSE(ink.IsEmpty());
        // The text starts at the left edge, so it can overflow only to the right. The ellipsis
        // case turns clipping off, which means the shortening itself has to make the text fit.
        EXPECT_EQ(ink.Right > r.Right, c.Overflows);
    }
}

TEST_F(GdiText, TextOnMonochromeIsBlackOnWhite) {
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(mono, 40, 20);
    HGDIOBJ old = SelectObject(mono, bitmap);
    HGDIOBJ oldFont = SelectObject(mono, Font);
    Fill(mono, White, {0, 0, 40, 20});
    // The font was selected into this context but no colours were set, so the text comes out in
    // the default black on white.
    TextOut(mono, 2, 2, "Ab", 2);
    int black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const COLORREF px = GetPixel(mono, x, y);
            ASSERT_TRUE(px == White || px == RGB(0, 0, 0));
            // The comparison adds one for a black pixel. The count guards against a surface that
            // passes the colour check merely because no text was drawn.
            black += px == RGB(0, 0, 0);
        }
    EXPECT_GT(black, 0);
    SelectObject(mono, oldFont);
    SelectObject(mono, old);
    DeleteObject(bitmap);
    DeleteDC(mono);
}

} // namespace
