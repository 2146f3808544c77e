#include <qtbackend/QtPrinterBackend.h>

#include "StreamDevice.h"

#include <base/AtomicFile.h>
#include <base/Consts.h>
#include <base/Format.h>
#include <base/SysUtils.h>

#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qtbackend {

namespace {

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
    ClosePdf();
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
    QPagedPaintDevice* device = FPrinter.get();
    if (FPdf) {
        OpenPdf(Job.Title);
        device = FPdfWriter.get();
    } else {
        // The document name is the job's name in the queue.
        FPrinter->setDocName(QString::fromStdString(Job.Title));
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device)) {
        ClosePdf();
        throw EPrinter(
            Format(SCannotStart, FPdf ? FOutputFile : FPrinter->printerName().toStdString()));
    }
    // A tree's picture is text and thin lines: kept lossless, it stays sharp in the file.
    painter->setRenderHint(QPainter::LosslessImageRendering);
    FPainter = std::move(painter);
    FDevice = device;
    const int resolution = FPrinter->resolution();
    const QRect area = device->pageLayout().paintRectPixels(resolution);
    return TPrintPage{area.width(), area.height(), resolution, resolution};
}

// The PDF is written by Qt's PDF writer, on the page and at the resolution the printer is set
// to, into a save of the file that replaces it only when the job ends whole: a failed or aborted
// job leaves an earlier file of that name as it was. The writer writes through a device that
// sees every write error, as Qt's own PDF files report none.
void QtPrinterBackend::OpenPdf(const String& Title) {
    FOutputFile = QFileInfo(FPrinter->outputFileName()).absoluteFilePath().toStdString();
    try {
        FSave = std::make_unique<TAtomicSave>(FOutputFile);
    } catch (const Exception& error) {
        throw EPrinter(Format(SCannotStart, FOutputFile) + ". " + error.Message());
    }
    FPdfDevice = std::make_unique<StreamDevice>(FSave->Stream());
    FPdfWriter = std::make_unique<QPdfWriter>(FPdfDevice.get());
    FPdfWriter->setResolution(FPrinter->resolution());
    FPdfWriter->setPageLayout(FPrinter->pageLayout());
    // The title of the file, as a print queue shows a job's name.
    FPdfWriter->setTitle(QString::fromStdString(Title));
}

void QtPrinterBackend::ClosePdf() {
    FPdfWriter.reset();
    FPdfDevice.reset();
    FSave.reset();
}

// Replaces the PDF file by the one written, when all of it was: the painter ended well, no write
// failed, and the file could be flushed and renamed. Otherwise the file written is removed, and
// the error names the file and the system's reason.
void QtPrinterBackend::CommitPdf(bool Ended) {
    FPdfWriter.reset();
    const int error = FPdfDevice->Error();
    FPdfDevice.reset();
    const std::unique_ptr<TAtomicSave> save = std::move(FSave);
    if (error != 0)
        throw EPrinter(Format(SFileSaveError, FOutputFile, SysErrorMessage(error)));
    if (!Ended)
        throw EPrinter(Format(SCannotFinish, FOutputFile));
    try {
        save->Commit();
    } catch (const Exception& failure) {
        throw EPrinter(failure.Message());
    }
}

void QtPrinterBackend::NewPage() {
    if (!FPainter)
        throw EPrinter(SNoJob);
    FDevice->newPage();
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
    FDevice = nullptr;
}

void QtPrinterBackend::EndDoc() {
    if (!FPainter)
        throw EPrinter(SNoJob);
    const bool done = FPainter->end();
    Finish();
    if (FPdf) {
        CommitPdf(done);
        return;
    }
    if (!done)
        throw EPrinter(Format(SCannotFinish, FPrinter->printerName().toStdString()));
}

void QtPrinterBackend::Abort() {
    if (!FPainter)
        return;
    if (!FPdf)
        FPrinter->abort();
    FPainter->end();
    Finish();
    // An aborted job prints nothing, and leaves no half-written file behind.
    ClosePdf();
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
