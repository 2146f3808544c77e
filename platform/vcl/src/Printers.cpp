/*
 * Runs a print job by letting the program draw on a page device context and passing the resulting
 * pictures to a replaceable backend. BeginDoc starts the backend's job and makes the page DC,
 * GetCanvas attaches a canvas to it, and EndDoc or Abort closes the page before telling the
 * backend. An error met while a picture is drawn is kept in FPictureError until EndDoc. The
 * recording backend logs its calls, keeps the pictures and can be told to fail.
 */
#include <vcl/Printers.h>

#include <base/Format.h>

#include <utility>

namespace {

constexpr char SNoPrinter[] = "There is no printer: no print backend is installed";
constexpr char SPrinting[] = "Printing in progress";
constexpr char SNotPrinting[] = "Printer is not currently printing";
constexpr char SPrinterIndexError[] = "Printer index out of range";
constexpr char SBadPage[] = "The printer reported a page it cannot draw on";

TPrinter*& GlobalPrinter() {
    static TPrinter* printer = nullptr;
    return printer;
}

} // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
    // A job left running is thrown away rather than half printed.
    Abort();
}

void TPrinter::SetBackend(IPrinterBackend* Backend) {
    if (FPrinting)
        throw EPrinter(SPrinting);
    FBackend = Backend;
    // An index chosen earlier counted in the old backend's list, so it goes back to -1, which
    // stands for the default printer.
    FPrinterIndex = -1;
}

IPrinterBackend& TPrinter::Backend() {
    if (!FBackend)
        throw EPrinter(SNoPrinter);
    return *FBackend;
}

std::vector<String> TPrinter::GetPrinters() {
    return FBackend ? FBackend->GetPrinters() : std::vector<String>{};
}

Integer TPrinter::GetPrinterIndex() {
    if (FPrinterIndex >= 0 || !FBackend)
        return FPrinterIndex;
    return FBackend->GetDefaultPrinter();
}

void TPrinter::SetPrinterIndex(Integer Value) {
    if (FPrinting)
        throw EPrinter(SPrinting);
    // With three printers, -1 to 2 are accepted. Without a backend the list is empty and only -1
    // passes.
    if (Value < -1 || Value >= static_cast<Integer>(GetPrinters().size()))
        throw EPrinter(SPrinterIndexError);
    FPrinterIndex = Value;
}

void TPrinter::BeginDoc() {
    if (FPrinting)
        throw EPrinter(SPrinting);
    IPrinterBackend& backend = Backend();
    TPrintJob job{FTitle, GetPrinterIndex(), FFileName};
    const TPrintPage page = backend.BeginDoc(job);
    // From here the backend has a job, so every failure has to abort it.
    FPictureError.reset();
    FPageDC = kernel::CreatePageDC(page.Width, page.Height, page.DpiX, page.DpiY,
                                   [this](const kernel::PagePicture& Picture) {
                                       // Only the first failure is kept, and later pictures are
                                       // skipped, because EndDoc will abort the job anyway.
                                       if (FPictureError)
                                           return;
                                       try {
                                           FBackend->DrawPicture(Picture);
                                       } catch (const std::exception& e) {
                                           FPictureError = std::make_unique<String>(e.what());
                                       }
                                   });
    if (!FPageDC) {
        // FPrinting is still false here, so the printer's own Abort would return at once; the
        // backend has to be told directly.
        backend.Abort();
        throw EPrinter(SBadPage);
    }
    FPage = page;
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
}

void TPrinter::ClosePage() {
    // The canvas object is kept for the next job, so it must let go of the DC before that is
    // deleted.
    if (FCanvas)
        FCanvas->SetHandle(nullptr);
    if (FPageDC)
        DeleteDC(FPageDC);
    FPageDC = nullptr;
    FPage = TPrintPage{};
    FPrinting = false;
    FPageNumber = 0;
}

void TPrinter::EndDoc() {
    if (!FPrinting)
        throw EPrinter(SNotPrinting);
    std::unique_ptr<String> error = std::move(FPictureError);
    // Closing first resets FPrinting, so the printer can begin another job even when the calls
    // below throw.
    ClosePage();
    if (error) {
        FAborted = true;
        FBackend->Abort();
        throw EPrinter(*error);
    }
    FBackend->EndDoc();
}

void TPrinter::Abort() {
    if (!FPrinting)
        return;
    FPictureError.reset();
    ClosePage();
    FAborted = true;
    FBackend->Abort();
}

void TPrinter::NewPage() {
    if (!FPrinting)
        throw EPrinter(SNotPrinting);
    FBackend->NewPage();
    ++FPageNumber;
}

TCanvas* TPrinter::GetCanvas() {
    if (!FPrinting)
        throw EPrinter(SNotPrinting);
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>();
    // ClosePage took the handle away, so the first call in each job attaches the current page DC.
    if (!FCanvas->HandleAllocated())
        FCanvas->SetHandle(FPageDC);
    return FCanvas.get();
}

TPrinter* Printer() {
    TPrinter*& printer = GlobalPrinter();
    if (!printer)
        printer = new TPrinter;
    return printer;
}

TPrinter* SetPrinter(TPrinter* Value) {
    // The previous printer is returned, not deleted. After a null Value, the next call to Printer
    // makes a new one.
    return std::exchange(GlobalPrinter(), Value);
}

// ---- The recording backend ---------------------------------------------------------------------

TPrintPage TRecordingPrinterBackend::BeginDoc(const TPrintJob& Job) {
    Calls.push_back(
        Format("BeginDoc \"%s\" printer=%d file=%s", Job.Title, Job.PrinterIndex, Job.FileName));
    // The call is logged before it fails, and LastJob and Pictures keep what the previous job
    // left.
    if (!FailBeginDoc.empty())
        throw EPrinter(FailBeginDoc);
    LastJob = Job;
    Pictures.clear();
    return Page;
}

void TRecordingPrinterBackend::NewPage() {
    Calls.push_back("NewPage");
}

void TRecordingPrinterBackend::DrawPicture(const kernel::PagePicture& Picture) {
    Calls.push_back(Format("Picture %d,%d %dx%d from %dx%d", Picture.X, Picture.Y, Picture.Width,
                           Picture.Height, Picture.PixelWidth, Picture.PixelHeight));
    if (!FailPicture.empty())
        throw EPrinter(FailPicture);
    Pictures.push_back(Picture);
}

void TRecordingPrinterBackend::EndDoc() {
    Calls.push_back("EndDoc");
}

void TRecordingPrinterBackend::Abort() {
    Calls.push_back("Abort");
}
