// Printing a picture of the tree: the whole tree is drawn into an off-screen bitmap and stretched
// onto one page of the application's printer through a device-independent bitmap.

#include <mkTreeView/CustomTreeView.h>

#include <base/Format.h>
#include <base/GlobalMemory.h>
#include <gfx/Bitmap.h>
#include <gfx/GdiDib.h>
#include <vcl/Printers.h>
#include <win/WinUser.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr float MillimetresPerInch = 25.4f;
// A palette device shows 256 colours; any other takes 24-bit pixels and no colour table.
constexpr int PaletteColors = 256;
constexpr Word PaletteBits = 8;
constexpr Word TrueColorBits = 24;

constexpr char SBadPrintWidth[] = "The printed width of the tree must be positive (%d mm)";
constexpr char STooLarge[] =
    "The tree's picture of %d x %d pixels is too large to print; collapse some branches";
constexpr char SNoArea[] = "The tree has no area to print";
constexpr char SPlacementRange[] = "The tree's place on the page is out of range";
constexpr char SNoGlobalMemory[] = "Not enough memory for the tree's picture";
constexpr char SPictureRefused[] = "The printer did not take the tree's picture";

// Rounds to the nearest integer, halves to even (the rounding mode in effect by default), and
// refuses a result that an Integer cannot hold.
Integer RoundToInteger(double Value) {
    const double rounded = std::nearbyint(Value);
    if (!(rounded >= std::numeric_limits<Integer>::min() &&
          rounded <= std::numeric_limits<Integer>::max()))
        throw EPrinter(SPlacementRange);
    return static_cast<Integer>(rounded);
}

// Everything StretchBitmapToPrinter borrows or allocates, given back or freed when it ends,
// also when an exception passes.
class TTransfer {
public:
    explicit TTransfer(TBitmap* Bitmap) : FBitmap(Bitmap), FFormat(Bitmap->GetPixelFormat()) {}
    ~TTransfer() {
        if (FScreen)
            ReleaseDC(nullptr, FScreen);
        if (FBlock) {
            GlobalUnlock(FBlock);
            GlobalFree(FBlock);
        }
        if (FHandle) {
            FBitmap->SetHandle(FHandle);
            FBitmap->SetPixelFormat(FFormat);
        }
        FBitmap->SetPalette(FPalette);
    }
    TTransfer(const TTransfer&) = delete;
    TTransfer& operator=(const TTransfer&) = delete;

    void Borrow(bool WithPalette) {
        if (WithPalette)
            FBitmap->GetPalette();
        FPalette = FBitmap->ReleasePalette();
        FHandle = FBitmap->ReleaseHandle();
    }
    Byte* Allocate(std::size_t Size) {
        FBlock = GlobalAlloc(GMEM_MOVEABLE, Size);
        auto* bits = static_cast<Byte*>(GlobalLock(FBlock));
        if (!bits)
            throw EOutOfMemory(SNoGlobalMemory);
        return bits;
    }

    HDC FScreen = nullptr;
    HBITMAP FHandle = nullptr;
    HPALETTE FPalette = nullptr;

private:
    TBitmap* FBitmap;
    TPixelFormat FFormat;
    HGLOBAL FBlock = nullptr;
};

// The native control brings its scroll bars up to date through a message it posts to itself
// once a burst of changes is over. A program that expands nodes and prints at once must still
// get the tree as it is now, so that deferred work of the control (its private messages, never
// input or timers) is done before the tree is measured.
void FinishDeferredLayout(HWND Wnd) {
    MSG msg;
    while (PeekMessage(&msg, Wnd, WM_USER, WM_APP - 1, PM_REMOVE))
        DispatchMessage(&msg);
}

} // namespace

void StretchBitmapToPrinter(HDC DC, Integer X, Integer Y, Integer Width, Integer Height,
                            TBitmap* Bitmap) {
    TTransfer transfer(Bitmap);
    transfer.FScreen = GetDC(nullptr);
    const bool palette = (GetDeviceCaps(transfer.FScreen, RASTERCAPS) & RC_PALETTE) != 0;
    const int colors = palette ? PaletteColors : 1;
    // BITMAPINFO is a header followed by its colour table; room for the whole table, zeroed.
    std::vector<Byte> infoStorage(sizeof(BITMAPINFOHEADER) +
                                  static_cast<std::size_t>(colors) * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(infoStorage.data());
    BITMAPINFOHEADER& header = info->bmiHeader;
    const Integer width = Bitmap->GetWidth();
    const Integer height = Bitmap->GetHeight();
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = palette ? PaletteBits : TrueColorBits;
    header.biCompression = BI_RGB;
    header.biClrUsed = palette ? PaletteColors : 0;
    header.biClrImportant = header.biClrUsed;

    transfer.Borrow(palette);
    HPALETTE previous = nullptr;
    if (palette && transfer.FPalette) {
        previous = SelectPalette(transfer.FScreen, transfer.FPalette, TRUE);
        RealizePalette(transfer.FScreen);
    }
    if (!GetDIBits(transfer.FScreen, transfer.FHandle, 0, static_cast<UINT>(height), nullptr, info,
                   DIB_RGB_COLORS))
        throw EPrinter(SPictureRefused);
    Byte* bits = transfer.Allocate(header.biSizeImage);
    if (!GetDIBits(transfer.FScreen, transfer.FHandle, 0, static_cast<UINT>(height), bits, info,
                   DIB_RGB_COLORS))
        throw EPrinter(SPictureRefused);
    if (palette && transfer.FPalette) {
        std::vector<PALETTEENTRY> entries(PaletteColors);
        const UINT count = GetPaletteEntries(transfer.FPalette, 0, PaletteColors, entries.data());
        RGBQUAD* table = info->bmiColors;
        for (UINT i = 0; i < count; ++i)
            table[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
        SelectPalette(transfer.FScreen, previous, TRUE);
        RealizePalette(transfer.FScreen);
    }
    ReleaseDC(nullptr, transfer.FScreen);
    transfer.FScreen = nullptr;

    HPALETTE targetPrevious = nullptr;
    if (palette && transfer.FPalette) {
        targetPrevious = SelectPalette(DC, transfer.FPalette, TRUE);
        RealizePalette(DC);
    }
    const int rows = StretchDIBits(DC, X, Y, Width, Height, 0, 0, width, height, bits, info,
                                   DIB_RGB_COLORS, SRCCOPY);
    if (targetPrevious) {
        SelectPalette(DC, targetPrevious, TRUE);
        RealizePalette(DC);
    }
    if (rows == 0)
        throw EPrinter(SPictureRefused);
}

void TCustommkTreeView::Print(Integer Left, Integer Top, Integer Width, const String& Title) {
    if (FItems->GetCount() == 0)
        return;
    if (Width <= 0)
        throw EmkTreeViewError(Format(SBadPrintWidth, Width));
    auto bitmap = std::make_unique<TBitmap>();
    TPrinter* printer = Printer();
    printer->SetTitle(Title);
    printer->BeginDoc();
    try {
        FinishDeferredLayout(GetHandle());
        const Integer width = GetCanvasWidth();
        const Integer height = GetCanvasHeight();
        if (width > kernel::MaxBitmapSide || height > kernel::MaxBitmapSide ||
            std::int64_t{width} * height > kernel::MaxBitmapPixels)
            throw EmkTreeViewError(Format(STooLarge, width, height));
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetWidth(width);
        bitmap->SetHeight(height);
        if (bitmap->Empty())
            throw EmkTreeViewError(SNoArea);
        DrawTree(bitmap->GetCanvas());
        HDC dc = printer->GetCanvas()->GetHandle();
        const float scaleX = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSX)) / MillimetresPerInch;
        const float scaleY = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSY)) / MillimetresPerInch;
        const Integer x = RoundToInteger(static_cast<double>(Left) * scaleX);
        const Integer y = RoundToInteger(static_cast<double>(Top) * scaleY);
        const Integer w = RoundToInteger(static_cast<double>(Width) * scaleX);
        const Integer h = RoundToInteger(static_cast<double>(bitmap->GetHeight()) * scaleY * w /
                                         bitmap->GetWidth() / scaleX);
        StretchBitmapToPrinter(dc, x, y, w, h, bitmap.get());
        printer->EndDoc();
    } catch (...) {
        printer->Abort();
        throw;
    }
}
