// The application's printer object on a recording backend: the job's course, its errors, and
// pictures drawn on its canvas reaching the page whole.

#include <vcl/Printers.h>

#include <gfx/Bitmap.h>

#include <gtest/gtest.h>

namespace {

// The printer is given the address of the recording device. Device is declared first and so
// destroyed last, which keeps that address valid for the printer's whole life.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { Subject.SetBackend(&Device); }

    TRecordingPrinterBackend Device;
    TPrinter Subject;
};

// The title, printer and file set beforehand must all arrive with the start of the job. While it
// runs, a second BeginDoc and a change of printer raise, and neither leaves a call in the device's
// record.
TEST_F(PrinterTest, AJobRunsFromBeginDocToEndDocWithItsTitleAndPrinter) {
    Device.Printers = {"First", "Second"};
    Subject.SetPrinterIndex(1);
    Subject.SetTitle("Quarterly tree");
    Subject.SetFileName("out.pdf");
    Subject.BeginDoc();
    EXPECT_TRUE(Subject.GetPrinting());
    EXPECT_EQ(Subject.GetPageWidth(), Device.Page.Width);
    EXPECT_EQ(GetDeviceCaps(Subject.GetCanvas()->GetHandle(), LOGPIXELSY), Device.Page.DpiY);
    EXPECT_THROW(Subject.BeginDoc(), EPrinter);
    EXPECT_THROW(Subject.SetPrinterIndex(0), EPrinter);
    Subject.EndDoc();
    EXPECT_FALSE(Subject.GetPrinting());
    EXPECT_FALSE(Subject.GetAborted());
    const std::vector<String> calls = {"BeginDoc \"Quarterly tree\" printer=1 file=out.pdf",
                                       "EndDoc"};
    EXPECT_EQ(Device.Calls, calls);
}

TEST_F(PrinterTest, MisuseRaisesThePrinterError) {
    // EndDoc and the canvas both need a running job.
    EXPECT_THROW(Subject.EndDoc(), EPrinter);
    EXPECT_THROW(Subject.GetCanvas(), EPrinter);
    EXPECT_THROW(Subject.SetPrinterIndex(1), EPrinter);
    Subject.Abort(); // nothing to abort: no error, no call
    EXPECT_TRUE(Device.Calls.empty());
    // Without a backend there is nothing to print on: starting a job raises, while the printer
    // list is merely empty.
    Subject.SetBackend(nullptr);
    EXPECT_THROW(Subject.BeginDoc(), EPrinter);
    EXPECT_TRUE(Subject.GetPrinters().empty());
}

// The rectangle from 100,200 to 500,500 makes a picture of 400 by 300. The bitmap is sent in its
// own size of 4x3 and not scaled beforehand.
TEST_F(PrinterTest, ABitmapDrawnOnTheCanvasReachesThePageWhole) {
    TBitmap bitmap;
    bitmap.SetSize(4, 3);
    bitmap.GetCanvas()->SetPixels(0, 0, clBlue);
    Subject.BeginDoc();
    Subject.GetCanvas()->StretchDraw(TRect{100, 200, 500, 500}, &bitmap);
    Subject.EndDoc();
    ASSERT_EQ(Device.Pictures.size(), 1u);
    // Entry 0 is the BeginDoc call, so the picture is entry 1.
    EXPECT_EQ(Device.Calls[1], "Picture 100,200 400x300 from 4x3");
    EXPECT_EQ(Device.Pictures[0].Pixels[0], 0xFF0000FFu);
}

// Draw itself does not raise when the device refuses the picture. The error comes out at EndDoc,
// which aborts the job, so the last call the device sees is "Abort".
TEST_F(PrinterTest, APictureTheDeviceRefusesFailsTheJobInsteadOfPrintingWithoutIt) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    Device.FailPicture = "Out of toner";
    Subject.BeginDoc();
    Subject.GetCanvas()->Draw(0, 0, &bitmap);
    EXPECT_THROW(Subject.EndDoc(), EPrinter);
    EXPECT_TRUE(Subject.GetAborted());
    EXPECT_FALSE(Subject.GetPrinting());
    EXPECT_EQ(Device.Calls.back(), "Abort");
}

} // namespace
