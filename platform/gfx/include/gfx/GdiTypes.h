#pragma once
// Handle types and colour references of the drawing layer. Handles are opaque; the objects
// behind them live in the drawing layer and are freed with DeleteObject / DeleteDC.

#include <base/Geometry.h>
#include <base/Types.h>

#include <cstdint>

// 0x00BBGGRR, as the window system stores colours.
using COLORREF = std::uint32_t;

// The colour reference of red, green and blue.
constexpr COLORREF RGB(Byte r, Byte g, Byte b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
// The red part of a colour reference.
constexpr Byte GetRValue(COLORREF c) {
    return static_cast<Byte>(c & 0xFF);
}
// The green part of a colour reference.
constexpr Byte GetGValue(COLORREF c) {
    return static_cast<Byte>((c >> 8) & 0xFF);
}
// The blue part of a colour reference.
constexpr Byte GetBValue(COLORREF c) {
    return static_cast<Byte>((c >> 16) & 0xFF);
}
// No colour.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
// The default colour of whatever draws.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
// What the colour calls return on failure.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Every drawing object derives from this base, so DeleteObject frees any of them. The specific
// kinds are distinct types that convert to HGDIOBJ, as the window system's handles do.
struct HGDIOBJ__ {
    virtual ~HGDIOBJ__() = default;
};
// The handle of any drawing object.
using HGDIOBJ = HGDIOBJ__*;
struct HFONT__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HRGN__ : HGDIOBJ__ {};
struct HPALETTE__ : HGDIOBJ__ {};
// The handle of a font.
using HFONT = HFONT__*;
// The handle of a brush.
using HBRUSH = HBRUSH__*;
// The handle of a pen.
using HPEN = HPEN__*;
// The handle of a bitmap.
using HBITMAP = HBITMAP__*;
// The handle of a region.
using HRGN = HRGN__*;
// The handle of a logical palette.
using HPALETTE = HPALETTE__*;

struct HDC__;
// The handle of a device context.
using HDC = HDC__*;
