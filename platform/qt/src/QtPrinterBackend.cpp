#include <qtbackend/QtPrinterBackend.h>

#include <base/Format.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <filesystem>
#include <system_error>

namespace qtbackend {

namespace {

// The name a PDF has while it is written.
const QString PartialSuffix = QStringLiteral(".partial");

constexpr char SNoFileName[] = "The PDF printer has no file name to write to";
constexpr char SCannotStart[] = "Cannot start the print job on %s";
constexpr char SNoJob[] = "No print job is running";
constexpr char SCannotFinish[] = "The print job on %s could not be completed";

QStringList SystemPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

} // namespace

QtPrinterBackend::QtPrinterBackend()
    : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

QtPrinterBackend::~QtPrinterBackend() {
    if (FPainter && FPainter->isActive())
        Abort();
}

std::vector<String> QtPrinterBackend::GetPrinters() {
    std::vector<String> names;
    for (const QString& name : SystemPrinters())
        names.push_back(name.toStdString());
    names.emplace_back(PdfPrinterName);
    return names;
}

Integer QtPrinterBackend::GetDefaultPrinter() {
    const QStringList printers = SystemPrinters();
    const qsizetype index = printers.indexOf(QPrinterInfo::defaultPrinterName());
    return index >= 0 ? static_cast<Integer>(index) : static_cast<Integer>(printers.size());
}

void QtPrinterBackend::Configure(const TPrintJob& Job) {
    const QStringList printers = SystemPrinters();
    FPdf = Job.PrinterIndex < 0 || Job.PrinterIndex >= printers.size();
    if (FPdf) {
        if (Job.FileName.empty())
            throw EPrinter(SNoFileName);
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        // Made absolute here, as Qt's print dialog would otherwise place a relative name in the
        // home folder rather than the current one.
        FPrinter->setOutputFileName(
            QFileInfo(QString::fromStdString(Job.FileName)).absoluteFilePath());
        FPrinter->setResolution(PdfResolution);
        FPrinter->setPageSize(QPageSize(QPageSize::A4));
        // A file has no unprintable edge: the printable area is the whole page.
        FPrinter->setFullPage(true);
    } else {
        FPrinter = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printers[Job.PrinterIndex]),
                                              QPrinter::HighResolution);
    }
}

TPrintPage QtPrinterBackend::BeginDoc(const TPrintJob& Job) {
    if (FPainter)
        throw EPrinter("Printing in progress");
    if (!std::exchange(FUseDialogSettings, false))
        Configure(Job);
    else
        FPdf = FPrinter->outputFormat() == QPrinter::PdfFormat;
    FOutputFile.clear();
    FPartFile.clear();
    if (FPdf) {
        // The PDF is written beside its file and renamed over it when the job ends, so that a
        // failed or aborted job leaves an earlier file of that name whole.
        const QString target = QFileInfo(FPrinter->outputFileName()).absoluteFilePath();
        FOutputFile = target.toStdString();
        FPartFile = (target + PartialSuffix).toStdString();
        FPrinter->setOutputFileName(QString::fromStdString(FPartFile));
    }
    // The document name is the job's name in the queue and the title of a PDF file.
    FPrinter->setDocName(QString::fromStdString(Job.Title));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(FPrinter.get())) {
        if (FPdf)
            QFile::remove(QString::fromStdString(FPartFile));
        throw EPrinter(
            Format(SCannotStart, FPdf ? FOutputFile : FPrinter->printerName().toStdString()));
    }
    // A tree's picture is text and thin lines: kept lossless, it stays sharp in the file.
    painter->setRenderHint(QPainter::LosslessImageRendering);
    FPainter = std::move(painter);
    const QRect area = FPrinter->pageLayout().paintRectPixels(FPrinter->resolution());
    return TPrintPage{area.width(), area.height(), FPrinter->resolution(), FPrinter->resolution()};
}

void QtPrinterBackend::NewPage() {
    if (!FPainter)
        throw EPrinter(SNoJob);
    FPrinter->newPage();
}

void QtPrinterBackend::DrawPicture(const kernel::PagePicture& Picture) {
    if (!FPainter)
        throw EPrinter(SNoJob);
    // The pixels are borrowed, not copied: the image lives only for this call.
    const QImage image(reinterpret_cast<const uchar*>(Picture.Pixels.data()), Picture.PixelWidth,
                       Picture.PixelHeight, Picture.PixelWidth * 4, QImage::Format_RGB32);
    FPainter->drawImage(QRectF(Picture.X, Picture.Y, Picture.Width, Picture.Height), image);
}

void QtPrinterBackend::Finish() {
    FPainter.reset();
}

void QtPrinterBackend::EndDoc() {
    if (!FPainter)
        throw EPrinter(SNoJob);
    bool done = FPainter->end();
    Finish();
    if (FPdf) {
        std::error_code error;
        if (done)
            std::filesystem::rename(FPartFile, FOutputFile, error);
        if (!done || error) {
            std::filesystem::remove(FPartFile, error);
            done = false;
        }
    }
    if (!done)
        throw EPrinter(
            Format(SCannotFinish, FPdf ? FOutputFile : FPrinter->printerName().toStdString()));
}

void QtPrinterBackend::Abort() {
    if (!FPainter)
        return;
    FPrinter->abort();
    FPainter->end();
    Finish();
    // An aborted job prints nothing, and leaves no half-written file behind.
    if (FPdf)
        QFile::remove(QString::fromStdString(FPartFile));
}

bool QtPrinterBackend::ExecPrintDialog(TPrinter* Printer, QWidget* Parent) {
    TPrintJob job{Printer->GetTitle(), Printer->GetPrinterIndex(), Printer->GetFileName()};
    if (job.FileName.empty())
        job.FileName = "tree.pdf";
    Configure(job);
    QPrintDialog dialog(FPrinter.get(), Parent);
    FUseDialogSettings = dialog.exec() == QDialog::Accepted;
    return FUseDialogSettings;
}

QtPrinterBackend* InstallPrinter() {
    // Never destroyed: the printer object may use it until the program's very end, after Qt's
    // application object is gone.
    static auto* backend = new QtPrinterBackend;
    Printer()->SetBackend(backend);
    return backend;
}

} // namespace qtbackend
