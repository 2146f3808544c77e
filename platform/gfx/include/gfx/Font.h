#pragma once
// TFont: a font of the class library, described by name, height, style, pitch, colour and
// character set, with a drawing-layer font handle made on demand.

#include <base/Set.h>
#include <gfx/Color.h>
#include <gfx/Gdi.h>
#include <gfx/GraphicsObject.h>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle, fsStrikeOut>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = Byte;
using TFontName = String;

class TFont : public TGraphicsObject {
public:
    // The class library's default font: 8 points of "MS Sans Serif", in the window text colour,
    // at the screen's resolution (11 pixels high at 96 dots per inch).
    static constexpr Integer DefaultSize = 8;
    static constexpr char DefaultName[] = "MS Sans Serif";

    TFont();
    ~TFont() override;

    void Assign(TPersistent* Source) override;

    HFONT GetHandle();
    // Takes the font's description from a font handle (which stays the caller's).
    void SetHandle(HFONT font);

    const TFontName& GetName() const { return FName; }
    void SetName(const TFontName& name);
    // Height in pixels: negative for the character height, positive for the cell height.
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer height);
    // Size in points at PixelsPerInch: Height = -Size * PixelsPerInch / 72, rounded.
    Integer GetSize() const;
    void SetSize(Integer size);
    Integer GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer ppi);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TFontPitch GetPitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset charset);

protected:
    HGDIOBJ DetachHandle() override;

private:
    LOGFONT MakeLogFont() const;

    TFontName FName = DefaultName;
    Integer FHeight;
    Integer FPixelsPerInch;
    TFontStyles FStyle;
    TFontPitch FPitch = fpDefault;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    HFONT FHandle = nullptr;
};
