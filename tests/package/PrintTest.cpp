// Printing the tree on the application's printer, judged by what a recording printer receives:
// whether a job starts, where the picture lands in device pixels, what the picture holds, and
// that a failure aborts the job without leaking the picture.

#include "TreeFixture.h"

#include <gfx/Bitmap.h>
#include <vcl/Printers.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace mktest;

namespace {

class PrintTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        Printer()->SetBackend(&Device);
        BuildSample();
        // Two rows high, so that the tree scrolls and its picture is the whole scrollable tree.
        Tree->SetBounds(10, 10, 200, 2 * ItemHeight() + 4);
    }
    void TearDown() override {
        Printer()->SetBackend(nullptr);
        kernel::SetPaletteDisplay(false);
        TreeTest::TearDown();
    }
    Integer ItemHeight() { return static_cast<Integer>(Send(TVM_GETITEMHEIGHT, 0, nullptr)); }

    TRecordingPrinterBackend Device;
};

TEST_F(PrintTest, AnEmptyTreeStartsNoJob) {
    Items->Clear();
    Tree->Print(20, 20, 100, "Empty");
    EXPECT_TRUE(Device.Calls.empty());
}

TEST_F(PrintTest, AWidthThatIsNotPositiveIsRefusedBeforeAnyJob) {
    EXPECT_THROW(Tree->Print(20, 20, 0, "None"), EmkTreeViewError);
    EXPECT_TRUE(Device.Calls.empty());
}

struct Placement {
    const char* Name;
    Integer DpiX, DpiY;
    Integer Left, Top, Width;
    LongInt X, Y, W;
};

TEST_F(PrintTest, PlacesThePictureInDevicePixelsFromMillimetres) {
    const Placement rows[] = {
        {"600 dpi", 600, 600, 20, 20, 100, 472, 472, 2362},
        {"300 by 600 dpi", 300, 600, 20, 20, 100, 236, 472, 1181},
        // Past 65535 device pixels the place is kept whole, not wrapped to 16 bits.
        {"far out at 2400 dpi", 2400, 2400, 1000, 2000, 100, 94488, 188976, 9449},
    };
    for (const Placement& row : rows) {
        SCOPED_TRACE(row.Name);
        Device.Calls.clear();
        Device.Page.DpiX = row.DpiX;
        Device.Page.DpiY = row.DpiY;
        Tree->Print(row.Left, row.Top, row.Width, "Tree of tests");
        ASSERT_EQ(Device.Calls.size(), 3u);
        EXPECT_EQ(Device.Calls[0], "BeginDoc \"Tree of tests\" printer=0 file=");
        EXPECT_EQ(Device.Calls[2], "EndDoc");
        ASSERT_EQ(Device.Pictures.size(), 1u);
        const kernel::PagePicture& picture = Device.Pictures[0];
        EXPECT_EQ(picture.X, row.X);
        EXPECT_EQ(picture.Y, row.Y);
        EXPECT_EQ(picture.Width, row.W);
        // The height keeps the picture's proportions, on the device's own scale.
        const double height = static_cast<double>(row.W) * picture.PixelHeight /
                              picture.PixelWidth * row.DpiY / row.DpiX;
        EXPECT_LE(std::abs(picture.Height - height), 1.0) << picture.Height;
    }
    EXPECT_FALSE(Printer()->GetPrinting());
}

TEST_F(PrintTest, ThePictureIsTheShownTreeWithoutCollapsedBranches) {
    Tree->FullExpand();
    Tree->Print(10, 10, 50, "Expanded");
    ASSERT_EQ(Device.Pictures.size(), 1u);
    const Integer rows = ItemHeight();
    // A, B, B1 and C are shown while A is collapsed; all seven nodes once it is expanded.
    EXPECT_EQ(Device.Pictures[0].PixelHeight, 7 * rows);
    EXPECT_EQ(Device.Pictures[0].PixelWidth, Tree->GetClientWidth());
    N("A")->SetExpanded(false);
    Tree->Print(10, 10, 50, "Collapsed");
    ASSERT_EQ(Device.Pictures.size(), 1u);
    EXPECT_EQ(Device.Pictures[0].PixelHeight, 4 * rows);

    // The picture holds what the control draws: the same pixels as its own copy of the tree.
    TBitmap shown;
    shown.SetWidth(Tree->GetCanvasWidth());
    shown.SetHeight(Tree->GetCanvasHeight());
    Tree->DrawTree(shown.GetCanvas());
    const kernel::PagePicture& picture = Device.Pictures[0];
    int differing = 0;
    for (int y = 0; y < picture.PixelHeight; ++y)
        for (int x = 0; x < picture.PixelWidth; ++x) {
            const std::uint32_t px =
                picture.Pixels[static_cast<std::size_t>(y) * picture.PixelWidth + x];
            const TColor expected = shown.GetCanvas()->GetPixels(x, y);
            differing += RGB(px >> 16, px >> 8, px) != static_cast<COLORREF>(expected);
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(PrintTest, AnExceptionInsideTheJobAbortsItAndFreesThePicture) {
    struct Row {
        const char* Name;
        Integer ExtraNodes;      // makes the tree too tall for one picture
        const char* FailPicture; // the printer refuses the picture
    };
    const Row rows[] = {
        {"a tree too tall for a picture", kernel::MaxBitmapSide / ItemHeight() + 1, ""},
        {"a picture the printer refuses", 0, "The printer refuses pictures"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Restart();
        BuildSample();
        // A first job gives the printer's canvas its drawing objects, which it keeps.
        Tree->Print(20, 20, 100, "Warm-up");
        for (Integer i = 0; i < row.ExtraNodes; ++i)
            Items->AddChild(nullptr, "Row");
        Device.Calls.clear();
        Device.FailPicture = row.FailPicture;
        const int objects = kernel::LiveGdiObjects();
        EXPECT_THROW(Tree->Print(20, 20, 100, "Failing"), Exception);
        ASSERT_FALSE(Device.Calls.empty());
        EXPECT_EQ(Device.Calls.back(), "Abort");
        EXPECT_EQ(std::count(Device.Calls.begin(), Device.Calls.end(), "EndDoc"), 0);
        EXPECT_FALSE(Printer()->GetPrinting());
        EXPECT_EQ(kernel::LiveGdiObjects(), objects);
    }
}

TEST_F(PrintTest, APrinterThatCannotStartRaisesAndLeaksNothing) {
    const int objects = kernel::LiveGdiObjects();
    Device.FailBeginDoc = "The printer is out of paper";
    EXPECT_THROW(Tree->Print(20, 20, 100, "Refused"), EPrinter);
    EXPECT_EQ(Device.Calls.size(), 1u);
    EXPECT_EQ(kernel::LiveGdiObjects(), objects);
    Printer()->SetBackend(nullptr);
    EXPECT_THROW(Tree->Print(20, 20, 100, "No printer"), EPrinter);
}

TEST_F(PrintTest, APaletteScreenSendsEightBitPixelsThroughTheBitmapsPalette) {
    kernel::SetPaletteDisplay(true);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(3, 2);
    const TColor colors[] = {clRed, clWhite, static_cast<TColor>(RGB(10, 20, 30))};
    for (int x = 0; x < 3; ++x)
        bitmap.GetCanvas()->SetPixels(x, 0, colors[x]);
    HPALETTE palette = bitmap.GetPalette();
    Printer()->BeginDoc();
    StretchBitmapToPrinter(Printer()->GetCanvas()->GetHandle(), 70000, 5, 30, 20, &bitmap);
    Printer()->EndDoc();
    ASSERT_EQ(Device.Pictures.size(), 1u);
    const kernel::PagePicture& picture = Device.Pictures[0];
    EXPECT_EQ(picture.X, 70000);
    EXPECT_EQ(picture.Width, 30);
    // Colours of the palette pass unchanged; others take the nearest palette colour.
    for (int x = 0; x < 3; ++x) {
        const COLORREF nearest = [&] {
            PALETTEENTRY e;
            GetPaletteEntries(palette, GetNearestPaletteIndex(palette, ColorToRGB(colors[x])), 1,
                              &e);
            return RGB(e.peRed, e.peGreen, e.peBlue);
        }();
        const std::uint32_t px = picture.Pixels[x];
        EXPECT_EQ(RGB(px >> 16, px >> 8, px), nearest) << x;
    }
    EXPECT_EQ(picture.Pixels[0], 0xFFFF0000u);
    // The bitmap has its handle and palette back.
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
    EXPECT_EQ(bitmap.GetPalette(), palette);
}

} // namespace
