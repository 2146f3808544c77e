// Printing the tree to a real PDF through the Qt printer backend, headless, and reading the file
// back with poppler's tools: one page, the job's title, one embedded image of the tree's size,
// and, rendered to pixels, the tree's picture at the place and size asked for.

#include <mkTreeView/mkTreeView.h>

#include <qtbackend/QtPrinterBackend.h>

#include <comctl/TreeView.h>

#include <gfx/Bitmap.h>
#include <vcl/Form.h>
#include <vcl/Printers.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <SmallDisk.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <base/SysUtils.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

// Renders at 127 dots per inch, so that one millimetre is five pixels.
constexpr int RenderDpi = 127;
constexpr double PixelsPerMillimetre = RenderDpi / 25.4;
// Colours may drift a little where the renderer smooths the scaled image.
constexpr int ColourTolerance = 48;

QString RunTool(const QString& Program, const QStringList& Arguments) {
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return "failed: " + Program + " " + process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool Near(QRgb A, COLORREF B) {
    return std::abs(qRed(A) - GetRValue(B)) <= ColourTolerance &&
           std::abs(qGreen(A) - GetGValue(B)) <= ColourTolerance &&
           std::abs(qBlue(A) - GetBValue(B)) <= ColourTolerance;
}

TEST(PrintToPdf, WritesOnePageWithTheTitleAndTheTreesPictureInPlace) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.filePath("tree.pdf").toStdString();

    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 300);
    auto* tree = new TCustommkTreeView(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 180, 120);
    TmkTreeViewNodes* items = tree->GetItems();
    TmkTreeViewNode* parent = items->AddChild(nullptr, "Printed parent");
    items->AddChild(parent, "Printed child")->SetColor(clYellow);
    items->AddChild(nullptr, "Second");
    parent->Expand(false);
    // A window paints only while it shows.
    form->Show();
    // A coloured background makes the picture's edges visible on the white page.
    SendMessage(tree->GetHandle(), TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(clAqua)));

    qtbackend::InstallPrinter();
    const std::vector<String> printers = Printer()->GetPrinters();
    const auto pdfPrinter = std::find(printers.begin(), printers.end(), qtbackend::PdfPrinterName);
    ASSERT_NE(pdfPrinter, printers.end());
    Printer()->SetPrinterIndex(static_cast<Integer>(pdfPrinter - printers.begin()));
    Printer()->SetFileName(pdf);
    const Integer left = 20;
    const Integer top = 30;
    const Integer width = 100;
    tree->Print(left, top, width, "Tree of the PDF test");

    const QString info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Tree of the PDF test\\n")))
        << info.toStdString();
    // The picture is an image in the file, of the tree's own size, not a drawing of it.
    const Integer pictureWidth = tree->GetCanvasWidth();
    const Integer pictureHeight = tree->GetCanvasHeight();
    const QString images = RunTool("pdfimages", {"-list", QString::fromStdString(pdf)});
    EXPECT_TRUE(images.contains(
        QRegularExpression(QString("image\\s+%1\\s+%2\\s").arg(pictureWidth).arg(pictureHeight))))
        << images.toStdString();

    const QString png = folder.filePath("page");
    RunTool("pdftoppm", {"-r", QString::number(RenderDpi), "-png", "-singlefile",
                         QString::fromStdString(pdf), png});
    QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_RGB32);

    // Where the picture landed: the bounding box of everything that is not white paper.
    QRect found;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                found |= QRect(x, y, 1, 1);
    const double expectedWidth = width * PixelsPerMillimetre;
    const double expectedHeight = expectedWidth * pictureHeight / pictureWidth;
    EXPECT_NEAR(found.left(), left * PixelsPerMillimetre, 1.5);
    EXPECT_NEAR(found.top(), top * PixelsPerMillimetre, 1.5);
    EXPECT_NEAR(found.width(), expectedWidth, 2.0);
    EXPECT_NEAR(found.height(), expectedHeight, 2.0);

    // What landed there is the tree's picture: each of its pixels, sampled at its centre.
    TBitmap shown;
    shown.SetSize(pictureWidth, pictureHeight);
    tree->DrawTree(shown.GetCanvas());
    int matching = 0;
    for (int sy = 0; sy < pictureHeight; ++sy)
        for (int sx = 0; sx < pictureWidth; ++sx) {
            const int x =
                found.left() + static_cast<int>((sx + 0.5) * found.width() / pictureWidth);
            const int y =
                found.top() + static_cast<int>((sy + 0.5) * found.height() / pictureHeight);
            matching += Near(page.pixel(x, y), ColorToRGB(shown.GetCanvas()->GetPixels(sx, sy)));
        }
    EXPECT_GE(matching, pictureWidth * pictureHeight * 95 / 100);

    Printer()->SetBackend(nullptr);
}

} // namespace

namespace {

TEST(PrintToPdf, AnAbortedJobLeavesAnEarlierFileWholeAndNoPartBehind) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("kept.pdf");
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    qtbackend::InstallPrinter();
    const std::vector<String> printers = Printer()->GetPrinters();
    Printer()->SetPrinterIndex(static_cast<Integer>(
        std::find(printers.begin(), printers.end(), qtbackend::PdfPrinterName) - printers.begin()));
    Printer()->SetFileName(pdf.toStdString());
    Printer()->BeginDoc();
    Printer()->Abort();
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.pdf"});
    Printer()->SetBackend(nullptr);
}

// Chooses the PDF printer of the Qt backend, writing to FileName.
void ChoosePdfPrinter(const std::string& FileName) {
    qtbackend::InstallPrinter();
    const std::vector<String> printers = Printer()->GetPrinters();
    Printer()->SetPrinterIndex(static_cast<Integer>(
        std::find(printers.begin(), printers.end(), qtbackend::PdfPrinterName) - printers.begin()));
    Printer()->SetFileName(FileName);
}

// While a job runs, its file is a hidden temporary one of the same unique naming as every other
// save's, so that two jobs writing the same file never share one.
TEST(PrintToPdf, AJobWritesAHiddenTemporaryFileOfItsOwn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ChoosePdfPrinter(folder.filePath("job.pdf").toStdString());
    Printer()->BeginDoc();
    const QStringList during = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    Printer()->EndDoc();
    ASSERT_EQ(during.size(), 1) << during.join(' ').toStdString();
    EXPECT_TRUE(during[0].contains(QRegularExpression("^\\.job\\.pdf\\.[0-9]+\\.[0-9]+\\.tmp$")))
        << during[0].toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"job.pdf"});
    Printer()->SetBackend(nullptr);
}

// A PDF that does not fit on the disk does not replace the file printed before: the job fails
// naming the file and the system's reason, and leaves nothing of its own behind.
TEST(PrintToPdf, AFullDiskKeepsTheEarlierFileAndNamesTheFileAndTheReason) {
    TSmallDisk disk("print-full-disk");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const std::string pdf = disk.Path("kept.pdf");
    {
        QFile earlier(QString::fromStdString(pdf));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    disk.Fill();
    auto form = std::make_unique<TForm>(nullptr);
    auto* tree = new TCustommkTreeView(form.get());
    tree->SetParent(form.get());
    tree->GetItems()->AddChild(nullptr, "Printed");
    form->Show();
    ChoosePdfPrinter(pdf);
    if (const auto error = RaisedBy<EPrinter>([&] { tree->Print(10, 10, 100, "Full disk"); })) {
        EXPECT_NE(error->Message().find("\"" + pdf + "\""), String::npos) << error->Message();
        EXPECT_NE(error->Message().find(SysErrorMessage(ENOSPC)), String::npos) << error->Message();
    }
    QFile kept(QString::fromStdString(pdf));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    QStringList entries = QDir(QFileInfo(kept).path()).entryList(QDir::Files | QDir::Hidden);
    entries.removeAll(TSmallDisk::FillerName);
    EXPECT_EQ(entries, QStringList{"kept.pdf"});
    Printer()->SetBackend(nullptr);
}

} // namespace
