#pragma once
// The objects behind the drawing layer's handles and the state of a device context. Private to
// the layer: only its sources see Qt.

#include <gfx/Gdi.h>
#include <gfx/GdiDib.h>

#include <QFont>
#include <QImage>
#include <QRegion>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace gdi {

// Surfaces store 0xFFRRGGBB; monochrome surfaces hold only opaque black and opaque white.
constexpr std::uint32_t MonoBlack = 0xFF000000u;
constexpr std::uint32_t MonoWhite = 0xFFFFFFFFu;

inline std::uint32_t ToPixel(COLORREF c) {
    return 0xFF000000u | (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) |
           GetBValue(c);
}
inline COLORREF ToColorRef(std::uint32_t px) {
    return RGB(static_cast<Byte>(px >> 16), static_cast<Byte>(px >> 8), static_cast<Byte>(px));
}
// A colour drawn on a monochrome surface becomes white when it is light, black otherwise.
inline std::uint32_t ToMono(std::uint32_t px) {
    const int sum = ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF);
    return sum >= 3 * 128 ? MonoWhite : MonoBlack;
}

struct DC;

struct Bitmap final : HBITMAP__ {
    QImage Image; // Format_RGB32
    bool Mono = false;
    bool Stock = false;         // the 1x1 monochrome surface of every fresh memory context
    DC* SelectedInto = nullptr; // never set for the stock surface, which all fresh contexts share
};

enum class BrushKind { Solid, Null, Pattern, Hatch };

struct Brush final : HBRUSH__ {
    BrushKind Kind = BrushKind::Solid;
    COLORREF Color = 0;
    int Hatch = 0;
    QImage Pattern; // Format_RGB32
    bool PatternMono = false;
    bool Stock = false;
};

struct Pen final : HPEN__ {
    int Style = PS_SOLID;
    int Width = 1;
    COLORREF Color = 0;
    bool Stock = false;
};

struct Font final : HFONT__ {
    LOGFONT Log;
    QFont QtFont;
    bool Stock = false;
    // QtFont as text is drawn with it, for text without and with antialiasing (see ForDrawing):
    // kept, so that Qt keeps the font engine it found for it rather than looking one up in its
    // font database for every run of text drawn.
    mutable std::optional<QFont> Drawing[2];

    void SetQtFont(QFont Value) {
        QtFont = std::move(Value);
        Drawing[0].reset();
        Drawing[1].reset();
    }
};

struct Region final : HRGN__ {
    QRegion Area;
};

struct Palette final : HPALETTE__ {
    std::vector<PALETTEENTRY> Entries;
    bool Stock = false;
};

// What SaveDC keeps.
struct DCState {
    Bitmap* Surface = nullptr;
    Font* SelectedFont = nullptr;
    Brush* SelectedBrush = nullptr;
    Pen* SelectedPen = nullptr;
    Palette* SelectedPalette = nullptr;
    COLORREF TextColor = RGB(0, 0, 0);
    COLORREF BkColor = RGB(255, 255, 255);
    int BkMode = OPAQUE;
    int Rop2 = R2_COPYPEN;
    UINT TextAlign = TA_LEFT | TA_TOP;
    POINT ViewportOrg;
    POINT BrushOrg;
    POINT CurrentPos;
    std::optional<QRegion> Clip; // device coordinates
};

struct DC {
    DCState State;
    std::vector<DCState> Saved;
    std::optional<QRegion> SystemClip; // device coordinates
    std::map<int, int> Caps;           // GetDeviceCaps answers that differ from the screen's
    // Set for a page of a device that keeps pictures as pictures: copies onto it are handed to
    // the sink instead of being drawn into the surface.
    kernel::PagePictureSink PageSink;
    Bitmap* OwnSurface = nullptr; // a page context's own surface, freed with it
};

// The 1x1 monochrome surface of a memory context with no bitmap selected.
Bitmap* StockSurface();

// Handle checks: a handle that was never issued or is already freed yields nullptr.
DC* ToDC(HDC dc);
Bitmap* ToBitmap(HGDIOBJ h);
Brush* ToBrush(HGDIOBJ h);
Pen* ToPen(HGDIOBJ h);
Font* ToFont(HGDIOBJ h);
Region* ToRegion(HGDIOBJ h);
Palette* ToPalette(HGDIOBJ h);

// Brings a fresh object under the registry and returns it.
template <typename T> T* Register(T* object);
void RegisterObject(HGDIOBJ__* object);

// The brush FillRect uses for a system colour index + 1 handle, or the brush itself.
Brush* ResolveBrush(HBRUSH brush);

// Where drawing may land: the surface, the system clip and the clip region, in device
// coordinates.
QRegion DrawableRegion(const DC& dc);

// The font in effect: the selected one or the default GUI font.
const Font& CurrentFont(const DC& dc);

// Makes sure a QGuiApplication exists (fonts and text need one).
void EnsureGuiApplication();

// Turns an ANSI byte string into text for Qt.
QString AnsiToQString(const char* text, int count);
QString AnsiToQString(const std::string& text);
std::string QStringToAnsi(const QString& text);

// Device rectangle of a logical one, normalised; empty when the rectangle is.
QRect LogicalToDevice(const DC& dc, int left, int top, int right, int bottom);

// Forces a monochrome surface back to pure black and white after Qt drew on it.
void ThresholdMono(Bitmap& surface, const QRect& area);

// Builds the QFont for a LOGFONT, mapping the window system's face names to installed fonts.
QFont MakeQFont(const LOGFONT& log);

// Draws one run of text with its top-left corner at a device point: the background box when the
// mode is opaque, then the glyphs in the text colour. dx, when given, places each character.
void DrawRun(DC& dc, const QString& text, QPoint topLeft, const QRegion& clip,
             const std::vector<int>* dx);
// Copies an ARGB image to a logical point of the context, leaving out pixels of alpha 0. Clip,
// viewport and a monochrome surface are honoured.
void PutImage(DC& dc, int x, int y, const QImage& argb);

// Whether the screen is a palette device (kernel::SetPaletteDisplay).
bool PaletteDisplay();

// The index of the palette entry nearest to a colour.
int NearestPaletteIndex(const std::vector<PALETTEENTRY>& entries, COLORREF color);

// Hands a copy onto a page context to its sink as a picture (SRCCOPY only), at full 32-bit
// coordinates.
BOOL CopyToPage(DC& dest, DC& source, int x, int y, int width, int height, int sx, int sy,
                int sourceWidth, int sourceHeight);

// The current font as text is drawn with (antialiased or not).
QFont DrawingFont(const DC& dc);

template <typename T> T* Register(T* object) {
    RegisterObject(object);
    return object;
}

} // namespace gdi
