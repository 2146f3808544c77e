#pragma once
// TFont: a font of the class library, described by name, height, style, pitch, colour and
// character set, with a drawing-layer font handle made on demand.

#include <base/Set.h>
#include <gfx/Color.h>
#include <gfx/Gdi.h>
#include <gfx/GraphicsObject.h>

// A font style: bold, italic, underlined, struck out.
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// A set of font styles.
using TFontStyles = TSet<TFontStyle, fsStrikeOut>;
// A font's pitch: the font's own, variable or fixed.
enum TFontPitch { fpDefault, fpVariable, fpFixed };
// A character set number (DEFAULT_CHARSET, ANSI_CHARSET, ...).
using TFontCharset = Byte;
// A font's face name.
using TFontName = String;

class TFont : public TGraphicsObject {
public:
    // The class library's default font: 8 points of "MS Sans Serif", in the window text colour,
    // at the screen's resolution (11 pixels high at 96 dots per inch).
    static constexpr Integer DefaultSize = 8;
    // The face name of the default font.
    static constexpr char DefaultName[] = "MS Sans Serif";

    TFont();
    ~TFont() override;

    void Assign(TPersistent* Source) override;

    // The font's drawing object, made on first use.
    HFONT GetHandle();
    // Takes the font's description from a font handle (which stays the caller's).
    void SetHandle(HFONT font);

    // The face name.
    const TFontName& GetName() const { return FName; }
    // Sets the face name.
    void SetName(const TFontName& name);
    // Height in pixels: negative for the character height, positive for the cell height.
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer height);
    // Size in points at PixelsPerInch: Height = -Size * PixelsPerInch / 72, rounded.
    Integer GetSize() const;
    void SetSize(Integer size);
    // The resolution Size converts at, in dots per inch.
    Integer GetPixelsPerInch() const { return FPixelsPerInch; }
    // Sets the resolution Size converts at; values below 1 are ignored.
    void SetPixelsPerInch(Integer ppi);
    // The font's styles.
    TFontStyles GetStyle() const { return FStyle; }
    // Sets the font's styles.
    void SetStyle(TFontStyles style);
    // The font's pitch.
    TFontPitch GetPitch() const { return FPitch; }
    // Sets the font's pitch.
    void SetPitch(TFontPitch pitch);
    // The colour text is drawn in.
    TColor GetColor() const { return FColor; }
    // Sets the colour text is drawn in.
    void SetColor(TColor color);
    // The font's character set.
    TFontCharset GetCharset() const { return FCharset; }
    // Sets the font's character set.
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
