#pragma once
// The printer backend on Qt's print support. Its printers are the ones Qt finds (CUPS printers
// where one is configured) followed by a printer that writes a PDF file, whose file name is the
// TPrinter's FileName. The default is the system's default printer, or the PDF printer when
// there is none. A job's title becomes the print queue's name and the PDF's title; pictures go
// onto the page as images, in device pixels from the printable area's origin. The PDF printer's
// page is A4 and its printable area the whole page; the file is saved as every file is
// (base/AtomicFile.h): written to a hidden temporary file beside its name and renamed over it
// when the job ends whole, so an aborted or failed job (a full disk) leaves an earlier file whole
// and raises EPrinter naming the file and the system's reason.

#include <vcl/Printers.h>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class QWidget;
class TAtomicSave;

namespace qtbackend {

class StreamDevice;

// The name of the printer that writes PDF files.
constexpr char PdfPrinterName[] = "PDF file";
// The resolution of PDF output: fine enough that a printed tree keeps its pixels sharp.
constexpr int PdfResolution = 600;

class QtPrinterBackend final : public IPrinterBackend {
public:
    QtPrinterBackend();
    ~QtPrinterBackend() override;

    // The names of the printers Qt finds, then the PDF printer.
    std::vector<String> GetPrinters() override;
    // The index of the system's default printer, or of the PDF printer when there is none.
    Integer GetDefaultPrinter() override;
    // Starts a print job on the job's printer and returns its first page.
    TPrintPage BeginDoc(const TPrintJob& Job) override;
    // Ends the page and starts the next one.
    void NewPage() override;
    // Paints a picture onto the current page.
    void DrawPicture(const kernel::PagePicture& Picture) override;
    // Ends the job; a PDF file replaces the old one only now.
    void EndDoc() override;
    // Abandons the job; a PDF file being written is thrown away.
    void Abort() override;

    // Runs Qt's print dialog for Printer. When the user accepts, the next job prints as the
    // dialog chose (printer, or file and format) instead of Printer's choice, and true is
    // returned. Needs a QApplication.
    bool ExecPrintDialog(TPrinter* Printer, QWidget* Parent);

private:
    void Configure(const TPrintJob& Job);
    void Finish();
    void OpenPdf(const String& Title);
    void CommitPdf(bool Ended);
    void ClosePdf();

    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FPainter;
    // What the painter paints on: the printer, or the PDF writer.
    QPagedPaintDevice* FDevice = nullptr;
    bool FUseDialogSettings = false;
    bool FPdf = false;
    String FOutputFile;
    // A PDF job's file, the device its writer writes through, and the writer.
    std::unique_ptr<TAtomicSave> FSave;
    std::unique_ptr<StreamDevice> FPdfDevice;
    std::unique_ptr<QPdfWriter> FPdfWriter;
};

// Installs one QtPrinterBackend as the backend of the application-wide Printer and returns it.
// Needs a QGuiApplication.
QtPrinterBackend* InstallPrinter();

} // namespace qtbackend
