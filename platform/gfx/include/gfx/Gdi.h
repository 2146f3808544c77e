#pragma once
// The drawing layer's device-context interface: memory device contexts, drawing objects
// (bitmaps, brushes, pens, fonts, rectangular regions), raster operations and text. Names,
// parameters and semantics follow the window system the component was written for. Drawing is
// raster: every device context draws into a bitmap, 32-bit colour or 1-bit monochrome.
//
// Coordinates are logical: a device point is a logical point plus the viewport origin. Clip
// rectangles are given in logical coordinates and stored in device coordinates, so moving the
// viewport origin later does not move an existing clip region.
//
// Strings are byte strings in the ANSI code page. A count of -1 means "up to the terminating
// zero byte".

#include <gfx/GdiTypes.h>

#include <cstdint>

// The window system's integer names, spelled exactly as the window kernel spells them so that
// both headers can be included together.
using BOOL = int;
// An unsigned 32-bit integer.
using UINT = std::uint32_t;
// An unsigned 32-bit integer.
using DWORD = std::uint32_t;
// A signed integer.
using INT = int;

// ---- Stock objects -----------------------------------------------------------------------------

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// ---- Object records ----------------------------------------------------------------------------

// The kinds GetObjectType reports.
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_MEMDC = 10;

// What GetObject tells of a bitmap.
struct BITMAP {
    // Zero.
    LongInt bmType = 0;
    // The width in pixels.
    LongInt bmWidth = 0;
    // The height in pixels.
    LongInt bmHeight = 0;
    // The bytes of one row.
    LongInt bmWidthBytes = 0;
    // The number of planes: 1.
    Word bmPlanes = 1;
    // The bits per pixel.
    Word bmBitsPixel = 0;
    // The pixels; nil here.
    void* bmBits = nullptr;
};

constexpr int LF_FACESIZE = 32;

// The description of a font.
struct LOGFONT {
    // The height: negative for the character height, positive for the cell height.
    LongInt lfHeight = 0;
    // The average character width; 0 for the font's own.
    LongInt lfWidth = 0;
    // The angle of the text line in tenths of a degree.
    LongInt lfEscapement = 0;
    // The angle of each character in tenths of a degree.
    LongInt lfOrientation = 0;
    // The weight (FW_*).
    LongInt lfWeight = 0;
    // Nonzero for italic.
    Byte lfItalic = 0;
    // Nonzero for underlined.
    Byte lfUnderline = 0;
    // Nonzero for struck out.
    Byte lfStrikeOut = 0;
    // The character set (*_CHARSET).
    Byte lfCharSet = 0;
    // How closely the font must match; kept as given.
    Byte lfOutPrecision = 0;
    // How characters are clipped; kept as given.
    Byte lfClipPrecision = 0;
    // The output quality; kept as given.
    Byte lfQuality = 0;
    // The pitch (*_PITCH) or-ed with the family (FF_*).
    Byte lfPitchAndFamily = 0;
    // The face name.
    char lfFaceName[LF_FACESIZE] = {};
};

constexpr LongInt FW_DONTCARE = 0;
constexpr LongInt FW_THIN = 100;
constexpr LongInt FW_LIGHT = 300;
constexpr LongInt FW_NORMAL = 400;
constexpr LongInt FW_MEDIUM = 500;
constexpr LongInt FW_SEMIBOLD = 600;
constexpr LongInt FW_BOLD = 700;
constexpr LongInt FW_HEAVY = 900;

constexpr Byte ANSI_CHARSET = 0;
constexpr Byte DEFAULT_CHARSET = 1;
constexpr Byte SYMBOL_CHARSET = 2;
constexpr Byte OEM_CHARSET = 255;

constexpr Byte DEFAULT_PITCH = 0;
constexpr Byte FIXED_PITCH = 1;
constexpr Byte VARIABLE_PITCH = 2;
constexpr Byte FF_DONTCARE = 0x00;
constexpr Byte FF_ROMAN = 0x10;
constexpr Byte FF_SWISS = 0x20;
constexpr Byte FF_MODERN = 0x30;
constexpr Byte FF_SCRIPT = 0x40;
constexpr Byte FF_DECORATIVE = 0x50;

// What GetTextMetrics tells of the selected font.
struct TEXTMETRIC {
    // The height of a line of text.
    LongInt tmHeight = 0;
    // The height above the baseline.
    LongInt tmAscent = 0;
    // The depth below the baseline.
    LongInt tmDescent = 0;
    // The space for accents inside tmHeight.
    LongInt tmInternalLeading = 0;
    // The space the font suggests between lines.
    LongInt tmExternalLeading = 0;
    // The average character width.
    LongInt tmAveCharWidth = 0;
    // The widest character's width.
    LongInt tmMaxCharWidth = 0;
    // The weight (FW_*).
    LongInt tmWeight = 0;
    // The extra width of simulated bold or italic text.
    LongInt tmOverhang = 0;
    // The horizontal resolution the font was designed for.
    LongInt tmDigitizedAspectX = 96;
    // The vertical resolution the font was designed for.
    LongInt tmDigitizedAspectY = 96;
    // The first character the font defines.
    char tmFirstChar = 0x20;
    // The last character the font defines.
    char tmLastChar = static_cast<char>(0xFF);
    // The character drawn for one the font lacks.
    char tmDefaultChar = '?';
    // The character that separates words.
    char tmBreakChar = ' ';
    // Nonzero for italic.
    Byte tmItalic = 0;
    // Nonzero for underlined.
    Byte tmUnderlined = 0;
    // Nonzero for struck out.
    Byte tmStruckOut = 0;
    // The pitch and family bits.
    Byte tmPitchAndFamily = 0;
    // The character set.
    Byte tmCharSet = 0;
};

// The description of a brush.
struct LOGBRUSH {
    // The style (BS_*).
    UINT lbStyle = 0;
    // The colour.
    COLORREF lbColor = 0;
    // The hatch style (HS_*) of a hatched brush.
    std::uintptr_t lbHatch = 0;
};

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;

constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// The description of a pen.
struct LOGPEN {
    // The style (PS_*).
    UINT lopnStyle = 0;
    // The width in its X.
    POINT lopnWidth;
    // The colour.
    COLORREF lopnColor = 0;
};

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// ---- Modes
// ---------------------------------------------------------------------------------------

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Ternary raster operations: the third byte is the truth table over pattern, source and
// destination, which is how every code is evaluated, including those not named here.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Source OR destination.
constexpr DWORD SRCPAINT = 0x00EE0086;
// Source AND destination.
constexpr DWORD SRCAND = 0x008800C6;
// Source XOR destination.
constexpr DWORD SRCINVERT = 0x00660046;
// Source AND inverted destination.
constexpr DWORD SRCERASE = 0x00440328;
// The inverted source.
constexpr DWORD NOTSRCCOPY = 0x00330008;
// The inverse of source OR destination.
constexpr DWORD NOTSRCERASE = 0x001100A6;
// Source AND brush.
constexpr DWORD MERGECOPY = 0x00C000CA;
// Inverted source OR destination.
constexpr DWORD MERGEPAINT = 0x00BB0226;
// The brush.
constexpr DWORD PATCOPY = 0x00F00021;
// Brush OR inverted source OR destination.
constexpr DWORD PATPAINT = 0x00FB0A09;
// Brush XOR destination.
constexpr DWORD PATINVERT = 0x005A0049;
// The inverted destination.
constexpr DWORD DSTINVERT = 0x00550009;
// Black.
constexpr DWORD BLACKNESS = 0x00000042;
// White.
constexpr DWORD WHITENESS = 0x00FF0062;

// Region kinds returned by the clipping calls.
constexpr int ERROR = 0;
// An empty region.
constexpr int NULLREGION = 1;
// A region of one rectangle.
constexpr int SIMPLEREGION = 2;
// A region of more than one rectangle.
constexpr int COMPLEXREGION = 3;

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// ---- Text
// ----------------------------------------------------------------------------------------

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;

// ---- Device capabilities
// -------------------------------------------------------------------------

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// ---- Device contexts
// -----------------------------------------------------------------------------

// A memory device context. Its surface is a 1x1 monochrome bitmap until a bitmap is selected.
// The reference context only serves for compatibility and may be nullptr.
HDC CreateCompatibleDC(HDC reference);
// Frees a context made by CreateCompatibleDC.
BOOL DeleteDC(HDC dc);
// Saves the selected objects, colours, modes, origins and clip region; returns the new depth
// (1 for the first save) or 0 on failure.
int SaveDC(HDC dc);
// A positive level restores that saved state and discards the later ones; a negative level
// counts back from the most recent save (-1 is the last one).
BOOL RestoreDC(HDC dc, int savedLevel);

// Selects a bitmap, font, brush or pen and returns the one it replaces, or nullptr when the
// object is invalid or is a bitmap already selected into another context. Selecting a region
// sets the clip region and returns its kind (cast to HGDIOBJ), as the window system does.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The object of a kind (OBJ_*) selected into the context.
HGDIOBJ GetCurrentObject(HDC dc, UINT objectType);
// Fails (returns FALSE) for an object that is selected into a context, so no context is left
// pointing at freed memory. Stock objects are never freed; deleting one succeeds and does nothing.
BOOL DeleteObject(HGDIOBJ object);
// A stock object, owned by the system.
HGDIOBJ GetStockObject(int index);
// The kind of a drawing object (OBJ_*); 0 for an invalid handle.
DWORD GetObjectType(HGDIOBJ object);
// Fills a BITMAP, LOGFONT, LOGBRUSH or LOGPEN, by the object's kind. Returns the number of bytes
// written, or the size needed when buffer is nullptr; 0 on failure.
int GetObject(HGDIOBJ object, int bufferSize, void* buffer);

// ---- Bitmaps
// -------------------------------------------------------------------------------------

// A 32-bit colour bitmap, or a monochrome one when the reference context's surface is
// monochrome (a memory context with no bitmap selected). A nullptr reference gives colour.
// Pixels start black. Sizes must be positive and are capped at kernel::MaxBitmapSide.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// bitsPerPixel 1 (monochrome, rows padded to 16 bits, 1 = white), 24 or 32 (blue, green, red
// [, unused] bytes per pixel, rows padded to 16 bits). bits may be nullptr (zeroed pixels).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// ---- Brushes and pens
// ----------------------------------------------------------------------------

// A brush of one colour.
HBRUSH CreateSolidBrush(COLORREF color);
// The bitmap is copied, so it may be deleted afterwards. A monochrome pattern draws its 0 bits in
// the text colour and its 1 bits in the background colour of the context it is used in.
HBRUSH CreatePatternBrush(HBITMAP pattern);
// A brush of a hatch (HS_*) in a colour, on the background colour.
HBRUSH CreateHatchBrush(int hatchStyle, COLORREF color);
// One-pixel pens draw their styles pixel by pixel: PS_DOT every other pixel, PS_DASH runs of six
// on and two off (PS_DASHDOT and PS_DASHDOTDOT add single dots). Wider pens draw solid.
HPEN CreatePen(int style, int width, COLORREF color);

// ---- Fonts
// ---------------------------------------------------------------------------------------

// A font as the description says.
HFONT CreateFontIndirect(const LOGFONT* logFont);

// ---- Regions
// -------------------------------------------------------------------------------------

// A region of one rectangle.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// A region of one rectangle.
HRGN CreateRectRgnIndirect(const RECT* rect);
// Combines the source regions into dest (which must exist), returns the kind of the result.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
// Whether a point lies in the region.
BOOL PtInRegion(HRGN region, int x, int y);
// The bounds of the region; returns its kind.
int GetRgnBox(HRGN region, RECT* rect);
// Moves the region.
BOOL OffsetRgn(HRGN region, int dx, int dy);

// ---- Attributes
// ----------------------------------------------------------------------------------

// Sets the text colour and returns the old one.
COLORREF SetTextColor(HDC dc, COLORREF color);
// The text colour.
COLORREF GetTextColor(HDC dc);
// Sets the background colour and returns the old one.
COLORREF SetBkColor(HDC dc, COLORREF color);
// The background colour.
COLORREF GetBkColor(HDC dc);
// Sets whether text and hatches fill their background (OPAQUE) or not (TRANSPARENT); returns the
// old mode.
int SetBkMode(HDC dc, int mode);
// The background mode.
int GetBkMode(HDC dc);
// Sets the mix mode of pens (R2_*) and returns the old one.
int SetROP2(HDC dc, int mode);
// The mix mode of pens.
int GetROP2(HDC dc);
// Sets how TextOut places text at its point (TA_*) and returns the old setting.
UINT SetTextAlign(HDC dc, UINT align);
// How TextOut places text at its point.
UINT GetTextAlign(HDC dc);

// Sets where logical 0, 0 lies in device coordinates.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
// Where logical 0, 0 lies in device coordinates.
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
// Moves the viewport origin.
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
// The brush origin is in device coordinates, as in the window system.
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
// The brush origin.
BOOL GetBrushOrgEx(HDC dc, POINT* origin);

// ---- Clipping
// ------------------------------------------------------------------------------------

// Narrows the clip region to a rectangle; returns the region's kind.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// Takes a rectangle out of the clip region; returns the region's kind.
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The region (in device coordinates) is copied; nullptr removes the clip region.
int SelectClipRgn(HDC dc, HRGN region);
// The smallest rectangle, in logical coordinates, around what can be drawn.
int GetClipBox(HDC dc, RECT* rect);
// Copies the clip region (device coordinates) into an existing region; returns 0 when the
// context has none, 1 when copied, -1 on error.
int GetClipRgn(HDC dc, HRGN region);
// Whether a point can be drawn on.
BOOL PtVisible(HDC dc, int x, int y);
// Whether any of a rectangle can be drawn on.
BOOL RectVisible(HDC dc, const RECT* rect);

// ---- Filling and raster operations
// ---------------------------------------------------------------

// Paints with the brush, ignoring the current pen and mix mode. A brush handle may also be a
// system colour index + 1, as in the window system.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Draws a rectangle's one-pixel frame with the brush.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Inverts the pixels of a rectangle.
BOOL InvertRect(HDC dc, const RECT* rect);
// A dotted frame drawn with XOR, so drawing it again restores the pixels.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
// Fills a rectangle with the brush, combined by a raster operation.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Between any two contexts. Colour to monochrome: pixels equal to the source's background colour
// become white, all others black. Monochrome to colour: black becomes the destination's text
// colour and white its background colour.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
// Nearest-pixel scaling. A negative size mirrors; the rectangle then runs from x + size to x.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop);
// Copies like StretchBlt with SRCCOPY, leaving out the source pixels of the transparent colour.
// Sizes may not be negative.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                    int sourceWidth, int sourceHeight, UINT transparent);
// Sets a pixel and returns the colour it got.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// CLR_INVALID outside the surface or the clip region.
COLORREF GetPixel(HDC dc, int x, int y);

// ---- Lines and shapes
// ----------------------------------------------------------------------------

// Moves the current position and returns the old one.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// The current position.
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
// Draws up to, but not including, the end point, and moves the current position there.
BOOL LineTo(HDC dc, int x, int y);
// Draws lines through the points with the pen.
BOOL Polyline(HDC dc, const POINT* points, int count);
// Draws a closed polygon with the pen, filled with the brush.
BOOL Polygon(HDC dc, const POINT* points, int count);
// Draws a rectangle with the pen, filled with the brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Draws an ellipse in the rectangle with the pen, filled with the brush.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Draws a rectangle with corners rounded by ellipses of the given size.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight);

// ---- Text
// ----------------------------------------------------------------------------------------

// Draws text at a point, placed as SetTextAlign says.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
// Draws text at a point, optionally clipped to or filling a rectangle (ETO_*), with optional
// character advances.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                const INT* dx);
// Returns the height of the text drawn (or measured, with DT_CALCRECT), 0 on failure.
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);
// The size of the text in the selected font.
BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size);
// Fills in the metrics of the selected font.
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// Copies the selected font's face name; returns its length.
int GetTextFace(HDC dc, int count, char* faceName);

// A capability of the device (HORZRES, LOGPIXELSX, ...).
int GetDeviceCaps(HDC dc, int index);

// number * numerator / denominator with a 64-bit intermediate, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit.
Integer MulDiv(Integer number, Integer numerator, Integer denominator);

// ---- The kernel's extras
// -------------------------------------------------------------------------

namespace kernel {

// No bitmap side may exceed this, so that a malformed size never allocates without bound.
constexpr int MaxBitmapSide = 32767;
// Nor may a bitmap hold more pixels than this (256 MiB of 32-bit pixels).
constexpr std::int64_t MaxBitmapPixels = std::int64_t{1} << 26;

// The size of the screen that GetDeviceCaps reports; a screen backend sets the real one.
void SetScreenSize(int width, int height);

// The resolution of the screen in dots per inch, as GetDeviceCaps reports it for LOGPIXELSX and
// LOGPIXELSY: 96 at the screen's plain scale. Coordinates are always the screen's own pixels, so
// a screen with twice as many pixels per inch reports 192 and programs draw with twice as many
// pixels (fonts given in points get taller, system metrics grow). A screen backend sets it from
// the real screen; values outside 48..960 are ignored. The stock fonts follow it.
constexpr int DefaultScreenDpi = 96;
// Sets the screen's resolution (see above).
void SetScreenDpi(int dpi);
// Scales a length given for 96 dots per inch to the screen's resolution, rounded.
int ScaleToScreen(int length);
// The screen's resolution over 96 dots per inch as a whole number, at least 1: the factor by
// which pictures made of single pixels (check marks, glyphs) grow, since a fractional factor
// would blur or unevenly thicken their one-pixel lines.
int WholeScreenScale();

// Makes GetDeviceCaps answer value for index on this context, so that a context standing for
// another device (a printer page, say) reports that device's resolution and size.
void SetDeviceCaps(HDC dc, int index, int value);

// A clip region of the window system, below the program's own: BeginPaint uses it to limit
// drawing to the update region. SelectClipRgn and RestoreDC leave it alone. The rectangle is in
// device coordinates; nullptr removes it.
void SetSystemClip(HDC dc, const RECT* deviceRect);

// Smoothing of text edges. Off by default, so text is drawn only in the text colour (which XOR
// drawing, monochrome masks and tests rely on); a screen backend may turn it on.
void SetTextAntialiasing(bool enabled);
// Whether text edges are smoothed.
bool TextAntialiasing();

// The number of live drawing objects and device contexts, to find leaks in tests.
int LiveGdiObjects();

} // namespace kernel
