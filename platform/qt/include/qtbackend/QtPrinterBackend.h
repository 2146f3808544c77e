#pragma once
// The printer backend on Qt's print support. Its printers are the ones Qt finds (CUPS printers
// where one is configured) followed by a printer that writes a PDF file, whose file name is the
// TPrinter's FileName. The default is the system's default printer, or the PDF printer when
// there is none. A job's title becomes the print queue's name and the PDF's title; pictures go
// onto the page as images, in device pixels from the printable area's origin. The PDF printer's
// page is A4 and its printable area the whole page; the file is written beside its name and
// renamed over it when the job ends, so an aborted or failed job leaves an earlier file whole.

#include <vcl/Printers.h>

#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace qtbackend {

// The name of the printer that writes PDF files.
constexpr char PdfPrinterName[] = "PDF file";
// The resolution of PDF output: fine enough that a printed tree keeps its pixels sharp.
constexpr int PdfResolution = 600;

class QtPrinterBackend final : public IPrinterBackend {
public:
    QtPrinterBackend();
    ~QtPrinterBackend() override;

    std::vector<String> GetPrinters() override;
    Integer GetDefaultPrinter() override;
    TPrintPage BeginDoc(const TPrintJob& Job) override;
    void NewPage() override;
    void DrawPicture(const kernel::PagePicture& Picture) override;
    void EndDoc() override;
    void Abort() override;

    // Runs Qt's print dialog for Printer. When the user accepts, the next job prints as the
    // dialog chose (printer, or file and format) instead of Printer's choice, and true is
    // returned. Needs a QApplication.
    bool ExecPrintDialog(TPrinter* Printer, QWidget* Parent);

private:
    void Configure(const TPrintJob& Job);
    void Finish();

    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FPainter;
    bool FUseDialogSettings = false;
    bool FPdf = false;
    String FOutputFile;
    String FPartFile;
};

// Installs one QtPrinterBackend as the backend of the application-wide Printer and returns it.
// Needs a QGuiApplication.
QtPrinterBackend* InstallPrinter();

} // namespace qtbackend
