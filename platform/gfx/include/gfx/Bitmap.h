#pragma once
// TBitmap: an image the program can draw on through its canvas, draw onto other canvases (also
// transparently), and load from or save to Windows .bmp files.
//
// The pixels live in a drawing-layer bitmap: monochrome for pf1bit, 32-bit colour for every other
// format. PixelFormat chooses the depth that SaveToStream writes; colours are reduced to that
// depth's palette only when saving.

#include <base/Persistent.h>
#include <base/Stream.h>
#include <gfx/Canvas.h>
#include <gfx/Color.h>
#include <gfx/Gdi.h>
#include <gfx/GdiDib.h>

#include <memory>

// The bit depth a bitmap is saved with; pfDevice and pfCustom save as 32 bits.
enum TPixelFormat {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};
// Where the transparent colour comes from: the bottom-left pixel, or TransparentColor.
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;

    void Assign(TPersistent* Source) override;

    // Whether the bitmap has no pixels.
    bool Empty() const { return FHandle == nullptr; }
    // The width in pixels.
    Integer GetWidth() const { return FWidth; }
    // The height in pixels.
    Integer GetHeight() const { return FHeight; }
    // Resizing keeps the pixels that still fit; new pixels are white.
    void SetWidth(Integer width) { SetSize(width, FHeight); }
    // Sets the height; as SetWidth.
    void SetHeight(Integer height) { SetSize(FWidth, height); }
    // Sets width and height at once; as SetWidth.
    void SetSize(Integer width, Integer height);

    // The bit depth SaveToStream writes.
    TPixelFormat GetPixelFormat() const { return FPixelFormat; }
    // Sets the bit depth SaveToStream writes.
    void SetPixelFormat(TPixelFormat format);
    // True when the pixels are black and white only (the handle is a monochrome bitmap).
    bool GetMonochrome() const;
    // Going monochrome turns white pixels white and all others black.
    void SetMonochrome(bool monochrome);

    // The canvas draws into the bitmap. It holds the bitmap selected into its own context until
    // something asks for the Handle.
    TCanvas* GetCanvas();
    // The bitmap handle, taken out of the canvas's context so that it can be selected elsewhere.
    // It stays owned by this object; nullptr when the bitmap is empty.
    HBITMAP GetHandle();
    // Adopts a bitmap handle (which becomes this object's to free); nullptr empties the bitmap.
    void SetHandle(HBITMAP bitmap);
    // Gives up the handle to the caller and leaves the bitmap empty.
    HBITMAP ReleaseHandle();

    // The logical palette that shows the bitmap's colours on a palette device: black and white
    // for pf1bit, the sixteen standard colours for pf4bit, and otherwise a 256-colour palette
    // that spreads evenly over the colour cube. Made on demand; the bitmap owns it.
    HPALETTE GetPalette();
    // Adopts a palette (which becomes this object's to free); nullptr drops the current one.
    void SetPalette(HPALETTE palette);
    // Gives up the palette to the caller; the bitmap makes a new one when asked again.
    HPALETTE ReleasePalette();

    // Whether Draw leaves out the transparent colour.
    bool GetTransparent() const { return FTransparent; }
    // Sets whether Draw leaves out the transparent colour.
    void SetTransparent(bool transparent);
    // In tmAuto mode the colour of the bottom-left pixel.
    TColor GetTransparentColor();
    // clDefault returns to tmAuto; any other colour fixes it.
    void SetTransparentColor(TColor color);
    // Where the transparent colour comes from.
    TTransparentMode GetTransparentMode() const { return FTransparentMode; }
    // Sets where the transparent colour comes from.
    void SetTransparentMode(TTransparentMode mode);

    // Windows .bmp files: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed (16 and 32 bits
    // also with bit fields), bottom-up or top-down. A malformed file raises EInvalidGraphic and
    // leaves the bitmap as it was. Reading stops after the pixel data.
    void LoadFromStream(TStream* stream);
    // Writes a .bmp file of PixelFormat's depth at the stream's position.
    void SaveToStream(TStream* stream);
    // LoadFromStream on a file.
    void LoadFromFile(const String& fileName);
    // SaveToStream into a file, which is replaced whole or not at all.
    void SaveToFile(const String& fileName);
    // Loads a bitmap registered with RegisterBitmapResource; raises EResNotFound when there is
    // none of that name.
    void LoadFromResourceName(const String& name);

    // Draws the bitmap stretched into the rectangle of the canvas, leaving out the transparent
    // colour when Transparent is set.
    void Draw(TCanvas* canvas, const TRect& rect);

    // Called after every change of the bitmap.
    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) override;
    // Calls OnChange.
    void Changed();

private:
    class TBitmapCanvas;
    friend class TBitmapCanvas;

    void FreeContext();
    void Replace(HBITMAP bitmap, TPixelFormat format);

    HBITMAP FHandle = nullptr;
    HPALETTE FPalette = nullptr;
    Integer FWidth = 0;
    Integer FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    bool FTransparent = false;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
    std::unique_ptr<TCanvas> FCanvas;
};
