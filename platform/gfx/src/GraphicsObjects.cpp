// Colours, fonts, pens and brushes of the class library.

#include <gfx/Brush.h>
#include <gfx/Color.h>
#include <gfx/Font.h>
#include <gfx/Pen.h>

#include <base/CodePage.h>

#include <algorithm>
#include <cstring>
#include <utility>

// Keeps the drawing attributes of fonts, pens and brushes and turns them into window-system
// handles on demand. GetHandle builds a handle from the current fields the first time it is asked
// and caches it in FHandle. A setter that alters a field goes through Changed, which detaches that
// handle, so the next GetHandle builds a new one. Font colour and resolution, which are not part
// of the handle, have setters that leave it in place. System colours are resolved here through the
// colour table when a pen or brush handle is made.
COLORREF ColorToRGB(TColor color) {
    if (IsSystemColor(color))
        return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color);
}

// The order matters: the old handle is detached before OnChange runs, so a handler that calls
// GetHandle gets one built from the new values. The old handle is deleted only afterwards, so it
// still exists while the handler replaces it.
void TGraphicsObject::Changed() {
    HGDIOBJ old = DetachHandle();
    if (OnChange)
        OnChange(this);
    if (old)
        DeleteObject(old);
}

namespace {
// Sets a field and reports the change, unless the value is the one it already has.
template <typename Owner, typename T, typename Report>
void Update(T& field, const T& value, Report report) {
    if (field == value)
        return;
    // Stored before the report, so that an OnChange handler reads the new value.
    field = value;
    report();
}
constexpr Integer PointsPerInch = 72;
} // namespace

// ---- TFont
// ---------------------------------------------------------------------------------------

// A new font measures sizes at the screen's resolution, as the class library's fonts do, so that
// the default size and sizes given in points take the screen's pixels.
TFont::TFont()
    : FHeight(-MulDiv(DefaultSize, GetDeviceCaps(nullptr, LOGPIXELSY), PointsPerInch)),
      FPixelsPerInch(GetDeviceCaps(nullptr, LOGPIXELSY)) {}

TFont::~TFont() {
    if (FHandle)
        DeleteObject(FHandle);
}

// Copies the fields directly instead of calling the setters, so that several differences lead to
// one Changed and equal fonts to none. A source that is null or no TFont goes to the base class.
void TFont::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TFont*>(Source);
    if (!other) {
        TGraphicsObject::Assign(Source);
        return;
    }
    if (other == this)
        return;
    // Compared before copying, since afterwards the two fonts would always look equal.
    const bool same = FName == other->FName && FHeight == other->FHeight &&
                      FPixelsPerInch == other->FPixelsPerInch && FStyle == other->FStyle &&
                      FPitch == other->FPitch && FColor == other->FColor &&
                      FCharset == other->FCharset;
    FName = other->FName;
    FHeight = other->FHeight;
    FPixelsPerInch = other->FPixelsPerInch;
    FStyle = other->FStyle;
    FPitch = other->FPitch;
    FColor = other->FColor;
    FCharset = other->FCharset;
    if (!same)
        Changed();
}

LOGFONT TFont::MakeLogFont() const {
    LOGFONT log;
    log.lfHeight = FHeight;
    log.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    log.lfItalic = FStyle.Contains(fsItalic);
    log.lfUnderline = FStyle.Contains(fsUnderline);
    log.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    log.lfCharSet = FCharset;
    log.lfPitchAndFamily = FPitch == fpFixed      ? FIXED_PITCH
                           : FPitch == fpVariable ? VARIABLE_PITCH
                                                  : DEFAULT_PITCH;
    // One place of lfFaceName is kept for the terminator, so a longer name is cut to at most
    // LF_FACESIZE - 1 bytes.
    const std::size_t length = AnsiCutLength(FName, LF_FACESIZE - 1);
    std::memcpy(log.lfFaceName, FName.data(), length);
    log.lfFaceName[length] = '\0';
    return log;
}

HFONT TFont::GetHandle() {
    if (!FHandle) {
        const LOGFONT log = MakeLogFont();
        FHandle = CreateFontIndirect(&log);
    }
    return FHandle;
}

// Takes over the description of a font, not the handle itself: the fields are read from it and the
// next GetHandle creates a font of its own. Colour and resolution stay as they were, and a handle
// that GetObject cannot read changes nothing.
void TFont::SetHandle(HFONT font) {
    LOGFONT log;
    if (!GetObject(font, sizeof log, &log))
        return;
    FName = log.lfFaceName;
    FHeight = log.lfHeight;
    FStyle = {};
    // Weights collapse to two: 600 and above becomes bold and comes back from MakeLogFont as
    // FW_BOLD, while 500 becomes normal.
    if (log.lfWeight >= FW_SEMIBOLD)
        FStyle.Include(fsBold);
    if (log.lfItalic)
        FStyle.Include(fsItalic);
    if (log.lfUnderline)
        FStyle.Include(fsUnderline);
    if (log.lfStrikeOut)
        FStyle.Include(fsStrikeOut);
    FCharset = log.lfCharSet;
    // The low two bits hold the pitch; the font family in the upper bits is dropped.
    const Byte pitch = log.lfPitchAndFamily & 0x03;
    FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    Changed();
}

HGDIOBJ TFont::DetachHandle() {
    return std::exchange(FHandle, nullptr);
}

void TFont::SetName(const TFontName& name) {
    // An empty name would leave the choice to the font mapper; the class library keeps the
    // current name instead.
    if (!name.empty())
        Update<TFont>(FName, name, [this] { Changed(); });
}
void TFont::SetHeight(Integer height) {
    Update<TFont>(FHeight, height, [this] { Changed(); });
}
// The inverse of SetSize: at 96 pixels per inch a height of -13 gives 9.75, which MulDiv rounds to
// 10. A positive height gives a negative size.
Integer TFont::GetSize() const {
    return -MulDiv(FHeight, PointsPerInch, FPixelsPerInch);
}
// A size in points becomes a negative height, which the window system takes as character height
// without internal leading. For example, 10 points at 96 pixels per inch give 13.33, stored as
// -13.
void TFont::SetSize(Integer size) {
    SetHeight(-MulDiv(size, FPixelsPerInch, PointsPerInch));
}
void TFont::SetPixelsPerInch(Integer ppi) {
    // The resolution only converts between size and height; it changes no drawing by itself.
    if (ppi > 0)
        FPixelsPerInch = ppi;
}
void TFont::SetStyle(TFontStyles style) {
    Update<TFont>(FStyle, style, [this] { Changed(); });
}
void TFont::SetPitch(TFontPitch pitch) {
    Update<TFont>(FPitch, pitch, [this] { Changed(); });
}
void TFont::SetColor(TColor color) {
    // The colour is not part of the font handle, so the handle stays.
    if (FColor == color)
        return;
    FColor = color;
    if (OnChange)
        OnChange(this);
}
void TFont::SetCharset(TFontCharset charset) {
    Update<TFont>(FCharset, charset, [this] { Changed(); });
}

// ---- TPen
// ----------------------------------------------------------------------------------------

TPen::~TPen() {
    if (FHandle)
        DeleteObject(FHandle);
}

void TPen::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TPen*>(Source);
    if (!other) {
        TGraphicsObject::Assign(Source);
        return;
    }
    if (other == this || (FColor == other->FColor && FWidth == other->FWidth &&
                          FStyle == other->FStyle && FMode == other->FMode))
        return;
    FColor = other->FColor;
    FWidth = other->FWidth;
    FStyle = other->FStyle;
    FMode = other->FMode;
    Changed();
}

HPEN TPen::GetHandle() {
    // The style is passed on as its number, so the values of TPenStyle must match the PS_
    // constants. FMode is not part of the handle; Rop2 supplies it separately.
    if (!FHandle)
        FHandle = CreatePen(static_cast<int>(FStyle), FWidth, ColorToRGB(FColor));
    return FHandle;
}

HGDIOBJ TPen::DetachHandle() {
    return std::exchange(FHandle, nullptr);
}

void TPen::SetColor(TColor color) {
    Update<TPen>(FColor, color, [this] { Changed(); });
}
void TPen::SetWidth(Integer width) {
    if (width >= 0)
        Update<TPen>(FWidth, width, [this] { Changed(); });
}
void TPen::SetStyle(TPenStyle style) {
    Update<TPen>(FStyle, style, [this] { Changed(); });
}
void TPen::SetMode(TPenMode mode) {
    Update<TPen>(FMode, mode, [this] { Changed(); });
}

// Translates the mode by position, so the table must keep the order of TPenMode: value 0 gives
// R2_BLACK and value 4 gives R2_COPYPEN.
int TPen::Rop2() const {
    static constexpr int Modes[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                    R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                    R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                    R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    return Modes[FMode];
}

// ---- TBrush
// --------------------------------------------------------------------------------------

TBrush::~TBrush() {
    if (FHandle)
        DeleteObject(FHandle);
}

void TBrush::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TBrush*>(Source);
    if (!other) {
        TGraphicsObject::Assign(Source);
        return;
    }
    if (other == this || (FColor == other->FColor && FStyle == other->FStyle))
        return;
    FColor = other->FColor;
    FStyle = other->FStyle;
    Changed();
}

HBRUSH TBrush::GetHandle() {
    if (!FHandle) {
        // Hatch styles are mapped by their distance from bsHorizontal, so they must follow it in
        // the order of the HS_ constants. A clear brush uses the shared stock brush and ignores
        // FColor.
        if (FStyle == bsSolid)
            FHandle = CreateSolidBrush(ColorToRGB(FColor));
        else if (FStyle == bsClear)
            FHandle = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        else
            FHandle = CreateHatchBrush(FStyle - bsHorizontal + HS_HORIZONTAL, ColorToRGB(FColor));
    }
    return FHandle;
}

HGDIOBJ TBrush::DetachHandle() {
    return std::exchange(FHandle, nullptr);
}

// Giving a clear brush a colour makes it solid, even when the colour equals the stored one; that
// is why the early return also checks the style.
void TBrush::SetColor(TColor color) {
    if (FColor == color && FStyle != bsClear)
        return;
    FColor = color;
    if (FStyle == bsClear)
        FStyle = bsSolid;
    Changed();
}
void TBrush::SetStyle(TBrushStyle style) {
    Update<TBrush>(FStyle, style, [this] { Changed(); });
}
