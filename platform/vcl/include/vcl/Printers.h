#pragma once
// The application-wide printer object `Printer`. A program starts a print job with a title,
// draws on the printer's canvas, and ends the job (or aborts it, and nothing is printed).
//
// The printer itself is an interface a backend fills (IPrinterBackend): the Qt backend prints on
// a configured printer or writes a PDF file, and tests install a TRecordingPrinterBackend. The
// canvas draws on a page context of the drawing layer (kernel::CreatePageDC): copies of pictures
// onto it (StretchDIBits, BitBlt, StretchBlt, TCanvas::Draw and StretchDraw) reach the page as
// whole images; other drawing (text, lines, fills) does not reach the page. Printer errors are
// EPrinter (platform/base).

#include <base/Exceptions.h>
#include <base/Object.h>
#include <gfx/Canvas.h>
#include <gfx/GdiDib.h>

#include <memory>
#include <vector>

// One page as the device has it: its printable area in device pixels and its resolution.
struct TPrintPage {
    // The width of the printable area in device pixels.
    Integer Width = 0;
    // The height of the printable area in device pixels.
    Integer Height = 0;
    // The horizontal resolution in dots per inch.
    Integer DpiX = 0;
    // The vertical resolution in dots per inch.
    Integer DpiY = 0;
};

// What a job asks of the backend: the title (the name in the print queue and the document's
// title), the printer chosen by index into the backend's list, and the output file for a printer
// that writes files.
struct TPrintJob {
    // The job's title.
    String Title;
    // The printer, as an index into the backend's list.
    Integer PrinterIndex = -1;
    // The output file, for a printer that writes files.
    String FileName;
};

// The printing device behind the application's printer; a screen backend or a test installs one.
class IPrinterBackend {
public:
    virtual ~IPrinterBackend() = default;
    // The names of the printers the backend offers.
    virtual std::vector<String> GetPrinters() = 0;
    // The index of the printer used when the program chooses none; -1 when there is none.
    virtual Integer GetDefaultPrinter() = 0;
    // Starts a job on its first page. Raises EPrinter when the job cannot start.
    virtual TPrintPage BeginDoc(const TPrintJob& Job) = 0;
    // Ends the current page and starts the next one.
    virtual void NewPage() = 0;
    // Puts a picture on the current page. Raises EPrinter when the device refuses it.
    virtual void DrawPicture(const kernel::PagePicture& Picture) = 0;
    // Finishes the job. Raises EPrinter when the output cannot be completed.
    virtual void EndDoc() = 0;
    // Throws the job away: nothing of it is printed or kept.
    virtual void Abort() = 0;
};

// The application's printer: print jobs with a title, pages and a canvas.
class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;

    // The backend in use; the printer does not own it. Null means no printer is installed, so
    // that BeginDoc raises EPrinter. Changing it while printing raises EPrinter.
    void SetBackend(IPrinterBackend* Backend);
    // The backend in use; nil for none.
    IPrinterBackend* GetBackend() const { return FBackend; }

    // The title of the next job.
    const String& GetTitle() const { return FTitle; }
    // Sets the title of the next job.
    void SetTitle(const String& Value) { FTitle = Value; }
    // The file a printer that writes files (the PDF printer) writes to.
    const String& GetFileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }

    // The names of the backend's printers; empty without a backend.
    std::vector<String> GetPrinters();
    // The chosen printer; -1 chooses the backend's default. An index outside the list raises
    // EPrinter.
    Integer GetPrinterIndex();
    void SetPrinterIndex(Integer Value);

    // Starts a job titled Title on the chosen printer; raises EPrinter when there is no printer,
    // a job is already running, or the backend cannot start one.
    void BeginDoc();
    // Finishes the job; raises EPrinter when none is running or the output fails.
    void EndDoc();
    // Throws the running job away; does nothing when none is running, so it is safe in cleanup.
    void Abort();
    // Ends the current page and starts the next one; raises EPrinter when not printing.
    void NewPage();

    // Whether a job is running.
    bool GetPrinting() const { return FPrinting; }
    // Whether the last job was aborted.
    bool GetAborted() const { return FAborted; }
    // The number of the current page, from 1; 0 when not printing.
    Integer GetPageNumber() const { return FPageNumber; }
    // The printable area of the page, in device pixels; 0 when not printing.
    Integer GetPageWidth() const { return FPage.Width; }
    // The height of the printable area, in device pixels; 0 when not printing.
    Integer GetPageHeight() const { return FPage.Height; }
    // The canvas on the current page; raises EPrinter when not printing.
    TCanvas* GetCanvas();

private:
    IPrinterBackend& Backend();
    void ClosePage();

    IPrinterBackend* FBackend = nullptr;
    String FTitle;
    String FFileName;
    Integer FPrinterIndex = -1;
    bool FPrinting = false;
    bool FAborted = false;
    Integer FPageNumber = 0;
    TPrintPage FPage;
    HDC FPageDC = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    // A picture the backend refused, raised again when the job ends: drawing calls cannot carry
    // an exception out through the drawing layer.
    std::unique_ptr<String> FPictureError;
};

// The application-wide printer, made on first use.
TPrinter* Printer();
// Replaces the application-wide printer (which then belongs to the caller) and returns the old
// one, which the caller then owns; nullptr makes a new one on the next use of Printer().
TPrinter* SetPrinter(TPrinter* Value);

// A backend that prints nothing and keeps every call, for tests: the calls as lines of text
// ("BeginDoc \"Title\" printer=0 file=out.pdf", "NewPage", "Picture 472,472 2362x945 from
// 400x160", "EndDoc", "Abort") and the pictures of the last job.
class TRecordingPrinterBackend : public IPrinterBackend {
public:
    // The Printers list.
    std::vector<String> GetPrinters() override { return Printers; }
    Integer GetDefaultPrinter() override { return Printers.empty() ? -1 : 0; }
    TPrintPage BeginDoc(const TPrintJob& Job) override;
    // Records "NewPage".
    void NewPage() override;
    void DrawPicture(const kernel::PagePicture& Picture) override;
    void EndDoc() override;
    void Abort() override;

    // What the device is: its printers, page and resolution.
    std::vector<String> Printers{"Recording printer"};
    // The page every job gets.
    TPrintPage Page{4960, 7015, 600, 600};
    // When not empty, BeginDoc or DrawPicture raises EPrinter with this message.
    String FailBeginDoc;
    // When not empty, DrawPicture raises EPrinter with this message.
    String FailPicture;

    // The calls received, one line each.
    std::vector<String> Calls;
    // The last job started.
    TPrintJob LastJob;
    // The pictures of the last job.
    std::vector<kernel::PagePicture> Pictures;
};
