// TBitmap: pixels in a drawing-layer bitmap, a canvas on a memory context, and .bmp files.

#include <gfx/Bitmap.h>
#include <gfx/BitmapResources.h>

#include "BmpCodec.h"
#include "GdiObjects.h"

#include <base/MemoryStream.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {
constexpr char SInvalidBitmapSize[] = "Invalid bitmap size";

// The result is nullptr for a handle that is not a bitmap; SetHandle relies on that to refuse one.
gdi::Bitmap* Pixels(HBITMAP handle) {
    return gdi::ToBitmap(handle);
}

// A new bitmap of the size, monochrome or colour, filled white.
HBITMAP NewBitmap(Integer width, Integer height, bool mono) {
    // A new memory context starts with a monochrome bitmap selected, so a bitmap compatible with
    // it is monochrome too. Without a reference the result is a colour bitmap.
    HDC reference = mono ? CreateCompatibleDC(nullptr) : nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(reference, width, height);
    if (reference)
        DeleteDC(reference);
    // The reference context is already freed here, so the exception leaks nothing.
    if (!bitmap)
        throw EInvalidGraphic(SInvalidBitmapSize);
    Pixels(bitmap)->Image.fill(gdi::MonoWhite);
    return bitmap;
}

TPixelFormat FormatOfDepth(int bits) {
    switch (bits) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 16:
        return pf16bit;
    case 24:
        return pf24bit;
    // Any depth not listed above, 32 included, counts as pf32bit.
    default:
        return pf32bit;
    }
}

int DepthOfFormat(TPixelFormat format) {
    switch (format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    // Both share a depth of 16, so the mapping does not round-trip: pf15bit gives 16, and
    // FormatOfDepth(16) gives pf16bit.
    case pf15bit:
    case pf16bit:
        return 16;
    case pf24bit:
        return 24;
    // pfDevice ends here as well, so a bitmap in the device format is saved with a depth of 32.
    default:
        return 32;
    }
}
} // namespace

// The canvas of a bitmap: a memory context with the bitmap selected, made when drawing starts
// and given up when the bitmap's handle is needed elsewhere.
class TBitmap::TBitmapCanvas final : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override { FreeContext(); }

    // The order matters: the canvas lets go of the context first, then the earlier bitmap is
    // selected back so that ours is free for other contexts, and then the context is deleted. With
    // no context the call does nothing.
    void FreeContext() {
        if (!FDC)
            return;
        SetHandle(nullptr);
        if (FOldBitmap)
            SelectObject(FDC, FOldBitmap);
        DeleteDC(FDC);
        FDC = nullptr;
        FOldBitmap = nullptr;
    }

protected:
    void CreateHandle() override {
        FreeContext();
        FDC = CreateCompatibleDC(nullptr);
        // Without a bitmap the context keeps its own default one, so drawing does not reach the
        // TBitmap.
        if (FBitmap->FHandle)
            FOldBitmap = SelectObject(FDC, FBitmap->FHandle);
        SetHandle(FDC);
    }

private:
    // Not owned: the TBitmap owns this canvas and destroys it before its own handle.
    TBitmap* FBitmap;
    HDC FDC = nullptr;
    HGDIOBJ FOldBitmap = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas goes first, because its context may still have the bitmap selected when the
    // handle is deleted.
    FCanvas.reset();
    if (FHandle)
        DeleteObject(FHandle);
    if (FPalette)
        DeleteObject(FPalette);
}

void TBitmap::FreeContext() {
    if (FCanvas)
        static_cast<TBitmapCanvas*>(FCanvas.get())->FreeContext();
}

void TBitmap::Changed() {
    if (OnChange)
        OnChange(this);
}

// Takes ownership of bitmap and frees the handle it replaces, after the canvas context has let go
// of it. Width and height are read back from the bitmap itself; nullptr gives 0 by 0. Listeners
// are told last, when handle, format and size agree.
void TBitmap::Replace(HBITMAP bitmap, TPixelFormat format) {
    FreeContext();
    if (FHandle && FHandle != bitmap)
        DeleteObject(FHandle);
    FHandle = bitmap;
    FPixelFormat = format;
    BITMAP info;
    if (bitmap && GetObject(bitmap, sizeof info, &info)) {
        FWidth = info.bmWidth;
        FHeight = info.bmHeight;
    } else {
        FHandle = nullptr;
        FWidth = 0;
        FHeight = 0;
    }
    Changed();
}

// Makes an independent copy before the old picture is given up, so a failed allocation leaves the
// old one in place. A null Source empties the bitmap and sets pfDevice but keeps the transparency
// settings; a source of another class is left to TPersistent.
void TBitmap::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TBitmap*>(Source);
    if (!other && Source) {
        TPersistent::Assign(Source);
        return;
    }
    if (other == this)
        return;
    HBITMAP copy = nullptr;
    if (other && other->FHandle) {
        gdi::Bitmap* source = Pixels(other->FHandle);
        copy = NewBitmap(other->FWidth, other->FHeight, source->Mono);
        // Plain QImage assignment would share the pixel data; copy() gives the new bitmap its own
        // at once.
        Pixels(copy)->Image = source->Image.copy();
    }
    if (other) {
        FTransparent = other->FTransparent;
        FTransparentColor = other->FTransparentColor;
        FTransparentMode = other->FTransparentMode;
    }
    Replace(copy, other ? other->FPixelFormat : pfDevice);
}

void TBitmap::AssignTo(TPersistent* Dest) {
    TPersistent::AssignTo(Dest);
}

void TBitmap::SetSize(Integer width, Integer height) {
    if (width == FWidth && height == FHeight)
        return;
    if (width <= 0 || height <= 0) {
        // An empty bitmap still remembers the side that was set, so that setting the width and
        // then the height makes a bitmap of both.
        Replace(nullptr, FPixelFormat);
        // Set after Replace, which has just zeroed both sides. Negative sides become 0:
        // SetSize(-3, 8) leaves 0 by 8.
        FWidth = std::max(width, 0);
        FHeight = std::max(height, 0);
        return;
    }
    HBITMAP bitmap = NewBitmap(width, height, FPixelFormat == pf1bit);
    // Keeps the overlapping top-left part at 4 bytes a pixel; the rest stays white from NewBitmap.
    // Going from 10 by 10 to 20 by 5 copies 5 rows of 40 bytes.
    if (FHandle) {
        const QImage& old = Pixels(FHandle)->Image;
        QImage& image = Pixels(bitmap)->Image;
        for (int y = 0; y < std::min(height, FHeight); ++y)
            std::memcpy(image.scanLine(y), old.constScanLine(y),
                        static_cast<std::size_t>(std::min(width, FWidth)) * 4);
    }
    Replace(bitmap, FPixelFormat);
}

bool TBitmap::GetMonochrome() const {
    return FHandle && Pixels(FHandle)->Mono;
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == FPixelFormat)
        return;
    const bool mono = format == pf1bit;
    // Storage differs only between monochrome and colour, so other changes just record the format.
    // Going from pf24bit to pf8bit leaves the pixels as they are, and SaveToStream then asks for 8
    // bits.
    if (!FHandle || Pixels(FHandle)->Mono == mono) {
        FPixelFormat = format;
        Changed();
        return;
    }
    HBITMAP bitmap = NewBitmap(FWidth, FHeight, mono);
    QImage& image = Pixels(bitmap)->Image;
    image = Pixels(FHandle)->Image.copy();
    if (mono) {
        // As the window system converts colour to monochrome: the background (white) stays
        // white and every other colour becomes black.
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            // The unused top byte is forced on so that colour alone decides: 0x00FFFFFF counts as
            // white, while the near-white 0xFFFEFEFE turns black.
            for (int x = 0; x < image.width(); ++x)
                row[x] = (row[x] | 0xFF000000u) == gdi::MonoWhite ? gdi::MonoWhite : gdi::MonoBlack;
        }
    }
    Replace(bitmap, format);
}

void TBitmap::SetMonochrome(bool monochrome) {
    // With no handle GetMonochrome is false, so asking for monochrome records pf1bit, and SetSize
    // later makes a monochrome bitmap.
    if (monochrome != GetMonochrome() || (monochrome && FPixelFormat != pf1bit))
        SetPixelFormat(monochrome ? pf1bit : pfDevice);
}

// The canvas is made on first use and kept until the bitmap is destroyed. FreeContext drops its
// device context but not the object, so the pointer outlives changes of the handle. Drawing on it
// is reported through the bitmap's OnChange.
TCanvas* TBitmap::GetCanvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        FCanvas->OnChange = [this](TObject*) { Changed(); };
    }
    return FCanvas.get();
}

HBITMAP TBitmap::GetHandle() {
    // A bitmap can be selected into one context at a time, so the canvas gives it up before the
    // caller gets it. Ownership stays here, unlike with ReleaseHandle.
    FreeContext();
    return FHandle;
}

void TBitmap::SetHandle(HBITMAP bitmap) {
    if (bitmap == FHandle)
        return;
    // Checked before Replace, so a bad handle raises an exception and leaves the present picture
    // alone. An accepted handle belongs to this object from then on; nullptr empties it.
    gdi::Bitmap* pixels = Pixels(bitmap);
    if (bitmap && !pixels)
        throw EInvalidGraphic("Bitmap handle is not valid");
    Replace(bitmap, pixels && pixels->Mono ? pf1bit : pfDevice);
}

HBITMAP TBitmap::ReleaseHandle() {
    FreeContext();
    // The handle is cleared without being freed: the caller now owns it and must delete it.
    HBITMAP handle = std::exchange(FHandle, nullptr);
    FWidth = 0;
    FHeight = 0;
    Changed();
    return handle;
}

HPALETTE TBitmap::GetPalette() {
    if (FPalette)
        return FPalette;
    // Formats deeper than 8 bits, and pfDevice, also get the 8-bit standard palette. The palette
    // made here is kept and returned again until SetPalette or ReleasePalette takes it away.
    const int bits = FPixelFormat == pf1bit ? 1 : FPixelFormat == pf4bit ? 4 : 8;
    const std::vector<std::uint32_t> colors = gdi::StandardPalette(bits);
    // LOGPALETTE is a header followed by its entries, so room for all of them is allocated.
    std::vector<Byte> storage(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<Word>(colors.size());
    PALETTEENTRY* entries = log->palPalEntry;
    // Colours are packed with red above green above blue, and the casts drop the higher bits:
    // 0xFF8040 gives red 0xFF, green 0x80 and blue 0x40.
    for (std::size_t i = 0; i < colors.size(); ++i)
        entries[i] = {static_cast<Byte>(colors[i] >> 16), static_cast<Byte>(colors[i] >> 8),
                      static_cast<Byte>(colors[i]), 0};
    FPalette = CreatePalette(log);
    return FPalette;
}

void TBitmap::SetPalette(HPALETTE palette) {
    if (palette == FPalette)
        return;
    if (FPalette)
        DeleteObject(FPalette);
    // The palette is now owned here and is freed by the next SetPalette or the destructor, unless
    // ReleasePalette hands it out.
    FPalette = palette;
}

HPALETTE TBitmap::ReleasePalette() {
    return std::exchange(FPalette, nullptr);
}

void TBitmap::SetTransparent(bool transparent) {
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    Changed();
}

TColor TBitmap::GetTransparentColor() {
    if (FTransparentMode == tmFixed)
        return FTransparentColor;
    if (!FHandle)
        return clDefault;
    // In automatic mode the bottom-left pixel is the transparent colour; for a height of 16 that
    // is row 15, as rows count from the top.
    const std::uint32_t px = Pixels(FHandle)->Image.pixel(0, FHeight - 1);
    return static_cast<TColor>(gdi::ToColorRef(px));
}

void TBitmap::SetTransparentColor(TColor color) {
    FTransparentColor = color;
    // Setting clDefault returns to automatic mode; any other colour fixes it.
    FTransparentMode = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == FTransparentMode)
        return;
    FTransparentMode = mode;
    if (mode == tmAuto)
        FTransparentColor = clDefault;
    Changed();
}

void TBitmap::LoadFromStream(TStream* stream) {
    if (!stream)
        throw EInvalidGraphic("Bitmap image is not valid: there is no stream");
    // Decoding and allocation come before Replace, so an exception from either leaves the current
    // picture in place.
    gdi::BmpImage decoded = gdi::ReadBmp(*stream);
    HBITMAP bitmap = NewBitmap(decoded.Image.width(), decoded.Image.height(), decoded.Mono);
    Pixels(bitmap)->Image = std::move(decoded.Image);
    Replace(bitmap, FormatOfDepth(decoded.BitsPerPixel));
}

void TBitmap::SaveToStream(TStream* stream) {
    // An empty bitmap writes nothing and raises no error.
    if (!stream || !FHandle)
        return;
    FreeContext();
    gdi::WriteBmp(*stream, Pixels(FHandle)->Image, DepthOfFormat(FPixelFormat));
}

// The file is read whole first: the decoder checks lengths against the bytes left, which a pipe
// or a device does not report.
void TBitmap::LoadFromFile(const String& fileName) {
    TMemoryStream memory;
    memory.LoadFromFile(fileName);
    LoadFromStream(&memory);
}

// The image is encoded first and then saved atomically, so a failed save leaves the old file
// whole and no file but the target is touched.
void TBitmap::SaveToFile(const String& fileName) {
    TMemoryStream memory;
    SaveToStream(&memory);
    memory.SaveToFile(fileName);
}

void TBitmap::LoadFromResourceName(const String& name) {
    HBITMAP bitmap = LoadBitmapResource(name);
    if (!bitmap)
        throw EResNotFound("Resource " + name + " not found");
    Replace(bitmap, Pixels(bitmap)->Mono ? pf1bit : pfDevice);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
    if (!canvas || !FHandle)
        return;
    // The bitmap may still be selected into its own canvas, and it has to be free before the
    // temporary context below can select it.
    FreeContext();
    HDC dest = canvas->GetHandle();
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, FHandle);
    if (FTransparent) {
        // This path leaves out the canvas's copy mode; pixels of the transparent colour are
        // skipped instead.
        TransparentBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, FWidth,
                       FHeight, ColorToRGB(GetTransparentColor()));
    } else {
        // A monochrome bitmap shows black and white wherever it is drawn.
        const bool mono = GetMonochrome();
        // A blit from a monochrome source takes its two colours from the destination's text and
        // background colours, so these are set to black and white and put back afterwards.
        const COLORREF text = mono ? SetTextColor(dest, RGB(0, 0, 0)) : 0;
        const COLORREF back = mono ? SetBkColor(dest, RGB(255, 255, 255)) : 0;
        StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, FWidth,
                   FHeight, canvas->GetCopyMode());
        if (mono) {
            SetTextColor(dest, text);
            SetBkColor(dest, back);
        }
    }
    // Deselected before the context is deleted, so that the handle can be selected elsewhere
    // again.
    SelectObject(source, old);
    DeleteDC(source);
}
