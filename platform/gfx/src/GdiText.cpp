// Fonts and text: the Qt application that fonts need, the mapping of the window system's font
// names to installed fonts, text output, DrawText's layout and text metrics.

#include "GdiObjects.h"

#include <base/CodePage.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace gdi {
namespace {

// A LOGFONT height of 0 asks for the default size: 10 points at 96 dots per inch.
constexpr int DefaultPixelSize = 13;
// Larger requests are clamped, so a malformed font cannot make Qt rasterise huge glyphs.
constexpr int MaxPixelSize = 2048;
// The size at which cell heights are measured to turn them into character heights.
constexpr int ProbePixelSize = 100;

bool Antialiasing = false;

QString MapFaceName(const char* face, Byte pitchAndFamily) {
    const QString name = QString::fromLatin1(face).trimmed().toLower();
    static const char* const Sans[] = {"ms sans serif", "microsoft sans serif", "tahoma", "arial",
                                       "ms shell dlg",  "ms shell dlg 2",       "system", "verdana",
                                       "segoe ui"};
    static const char* const Mono[] = {"courier new", "courier",        "fixedsys",
                                       "terminal",    "lucida console", "consolas"};
    static const char* const Serif[] = {"times new roman", "times", "ms serif", "georgia"};
    for (const char* n : Sans)
        if (name == QLatin1String(n))
            return QStringLiteral("Liberation Sans");
    for (const char* n : Mono)
        if (name == QLatin1String(n))
            return QStringLiteral("Liberation Mono");
    for (const char* n : Serif)
        if (name == QLatin1String(n))
            return QStringLiteral("Liberation Serif");
    if (!name.isEmpty())
        return QString::fromLatin1(face).trimmed();
    // No name: choose by the requested pitch and family.
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN)
        return QStringLiteral("Liberation Mono");
    if ((pitchAndFamily & 0xF0) == FF_ROMAN)
        return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

QString FallbackFace(const QString& family) {
    if (family == QLatin1String("Liberation Mono"))
        return QStringLiteral("DejaVu Sans Mono");
    if (family == QLatin1String("Liberation Serif"))
        return QStringLiteral("DejaVu Serif");
    return QStringLiteral("DejaVu Sans");
}

const QFont& ForDrawing(const Font& font) {
    std::optional<QFont>& drawing = font.Drawing[Antialiasing ? 1 : 0];
    if (!drawing) {
        drawing = font.QtFont;
        drawing->setStyleStrategy(
            Antialiasing ? QFont::PreferAntialias
                         : QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    }
    return *drawing;
}

} // namespace

void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    // Text needs a font database, which only a GUI application has. A program that shows real
    // windows creates its own application first; everything else gets an offscreen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "mktree";
    static char* argv[] = {name, nullptr};
    // Never destroyed: drawing objects may outlive main's locals, and Qt must outlive them.
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
}

QString AnsiToQString(const char* text, int count) {
    if (!text)
        return {};
    const std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return QString::fromStdU16String(AnsiToUtf16(AnsiString(text, n)));
}

QString AnsiToQString(const std::string& text) {
    return QString::fromStdU16String(AnsiToUtf16(text));
}

std::string QStringToAnsi(const QString& text) {
    return Utf16ToAnsi(text.toStdU16String());
}

QFont MakeQFont(const LOGFONT& log) {
    EnsureGuiApplication();
    QFont f;
    const QString family = MapFaceName(log.lfFaceName, log.lfPitchAndFamily);
    f.setFamilies({family, FallbackFace(family)});
    f.setWeight(
        QFont::Weight(std::clamp<int>(log.lfWeight == 0 ? FW_NORMAL : log.lfWeight, 1, 1000)));
    f.setItalic(log.lfItalic != 0);
    f.setUnderline(log.lfUnderline != 0);
    f.setStrikeOut(log.lfStrikeOut != 0);
    f.setHintingPreference(QFont::PreferFullHinting);
    int pixels = kernel::ScaleToScreen(DefaultPixelSize);
    if (log.lfHeight < 0) {
        pixels = log.lfHeight == std::numeric_limits<LongInt>::min() ? MaxPixelSize : -log.lfHeight;
    } else if (log.lfHeight > 0) {
        // A positive height is the cell height (ascent + descent); the character height is what
        // remains after the font's internal leading.
        QFont probe = f;
        probe.setPixelSize(ProbePixelSize);
        const QFontMetrics fm(probe);
        const int cell = std::max(1, fm.ascent() + fm.descent());
        pixels = static_cast<int>(std::lround(double(log.lfHeight) * ProbePixelSize / cell));
    }
    f.setPixelSize(std::clamp(pixels, 1, MaxPixelSize));
    return f;
}

void DrawRun(DC& dc, const QString& text, QPoint topLeft, const QRegion& clip,
             const std::vector<int>* dx) {
    const QFont& font = ForDrawing(CurrentFont(dc));
    const QFontMetrics fm(font);
    const bool mono = dc.State.Surface->Mono;
    // The run's box is needed only for an opaque background and for a monochrome surface; laying
    // the text out to measure it costs as much as drawing it.
    int width = 0;
    if (dc.State.BkMode == OPAQUE || mono) {
        if (dx)
            for (int step : *dx)
                width += step;
        else
            width = fm.horizontalAdvance(text);
    }
    auto fit = [mono](COLORREF c) {
        const std::uint32_t px = ToPixel(c);
        return QColor::fromRgb(mono ? ToMono(px) : px);
    };
    QPainter painter(&dc.State.Surface->Image);
    painter.setClipRegion(clip);
    const QRect box(topLeft, QSize(width, fm.ascent() + fm.descent()));
    if (dc.State.BkMode == OPAQUE)
        painter.fillRect(box, fit(dc.State.BkColor));
    painter.setFont(font);
    painter.setPen(fit(dc.State.TextColor));
    const int baseline = topLeft.y() + fm.ascent();
    if (!dx) {
        painter.drawText(QPoint(topLeft.x(), baseline), text);
    } else {
        int x = topLeft.x();
        for (qsizetype i = 0; i < text.size(); ++i) {
            painter.drawText(QPoint(x, baseline), QString(text[i]));
            x += i < static_cast<qsizetype>(dx->size()) ? (*dx)[i] : fm.horizontalAdvance(text[i]);
        }
    }
    painter.end();
    if (mono)
        ThresholdMono(*dc.State.Surface, box);
}

QFont DrawingFont(const DC& dc) {
    return ForDrawing(CurrentFont(dc));
}

namespace {

// The device top-left corner of text placed at a logical point with the context's alignment.
QPoint AlignedTopLeft(const DC& dc, int x, int y, int width) {
    const QFontMetrics fm(DrawingFont(dc));
    const UINT align = dc.State.TextAlign;
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= fm.ascent();
    else if (align & TA_BOTTOM)
        top -= fm.ascent() + fm.descent();
    return {left + dc.State.ViewportOrg.X, top + dc.State.ViewportOrg.Y};
}

} // namespace
} // namespace gdi

using namespace gdi;

BOOL TextOut(HDC h, int x, int y, const char* text, int count) {
    const std::size_t length =
        count < 0 ? (text ? std::strlen(text) : 0) : static_cast<std::size_t>(count);
    return ExtTextOut(h, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL ExtTextOut(HDC h, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                const INT* dx) {
    DC* dc = ToDC(h);
    if (!dc || (count > 0 && !text))
        return 0;
    QRegion clip = DrawableRegion(*dc);
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        const QRect r = LogicalToDevice(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
        if (options & ETO_OPAQUE) {
            const HBRUSH bk = CreateSolidBrush(dc->State.BkColor);
            FillRect(h, rect, bk);
            DeleteObject(bk);
        }
        if (options & ETO_CLIPPED)
            clip &= r;
    }
    if (count == 0)
        return 1;
    const QString s = AnsiToQString(text, static_cast<int>(count));
    std::optional<std::vector<int>> steps;
    int width = 0;
    if (dx) {
        steps.emplace(dx, dx + s.size());
        for (int step : *steps)
            width += step;
    } else {
        width = QFontMetrics(DrawingFont(*dc)).horizontalAdvance(s);
    }
    DrawRun(*dc, s, AlignedTopLeft(*dc, x, y, width), clip, steps ? &*steps : nullptr);
    return 1;
}

BOOL GetTextExtentPoint32(HDC h, const char* text, int count, SIZE* size) {
    DC* dc = ToDC(h);
    if (!dc || !size || (count > 0 && !text))
        return 0;
    const QFontMetrics fm(DrawingFont(*dc));
    size->cx = fm.horizontalAdvance(AnsiToQString(text, count));
    size->cy = fm.ascent() + fm.descent();
    return 1;
}

BOOL GetTextMetrics(HDC h, TEXTMETRIC* tm) {
    DC* dc = ToDC(h);
    if (!dc || !tm)
        return 0;
    const Font& font = CurrentFont(*dc);
    const QFontMetrics fm(DrawingFont(*dc));
    *tm = TEXTMETRIC{};
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = std::max(0, tm->tmHeight - font.QtFont.pixelSize());
    tm->tmExternalLeading = std::max(0, fm.leading());
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    tm->tmWeight = font.Log.lfWeight == 0 ? FW_NORMAL : font.Log.lfWeight;
    tm->tmItalic = font.Log.lfItalic;
    tm->tmUnderlined = font.Log.lfUnderline;
    tm->tmStruckOut = font.Log.lfStrikeOut;
    tm->tmCharSet = font.Log.lfCharSet;
    // The window system's quirk: the low bit set means a variable pitch. The font is an outline
    // font (bits 1 and 2).
    constexpr Byte VariablePitchBit = 0x01;
    constexpr Byte OutlineFontBits = 0x06;
    const bool fixed = QFontInfo(font.QtFont).fixedPitch();
    tm->tmPitchAndFamily = static_cast<Byte>((font.Log.lfPitchAndFamily & 0xF0) |
                                             (fixed ? 0 : VariablePitchBit) | OutlineFontBits);
    return 1;
}

int GetTextFace(HDC h, int count, char* faceName) {
    DC* dc = ToDC(h);
    if (!dc)
        return 0;
    const char* face = CurrentFont(*dc).Log.lfFaceName;
    const int length = static_cast<int>(std::strlen(face));
    if (!faceName)
        return length + 1;
    if (count <= 0)
        return 0;
    const int copied = std::min(length, count - 1);
    std::memcpy(faceName, face, static_cast<std::size_t>(copied));
    faceName[copied] = '\0';
    return copied;
}

namespace kernel {
void SetTextAntialiasing(bool enabled) {
    gdi::Antialiasing = enabled;
}
bool TextAntialiasing() {
    return gdi::Antialiasing;
}
} // namespace kernel

// GCC announces AddressSanitizer with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define MK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MK_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(MK_ADDRESS_SANITIZER)
// Fontconfig keeps its configuration for the life of the process and LeakSanitizer reports it at
// exit. The allocation is the font library's, not ours; every program that draws text has it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
