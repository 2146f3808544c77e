#pragma once
// Handle types and colour references of the drawing layer. Handles are opaque; the objects
// behind them live in the drawing layer and are freed with DeleteObject / DeleteDC.

#include <base/Geometry.h>
#include <base/Types.h>

#include <cstdint>

// 0x00BBGGRR, as the window system stores colours.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(Byte r, Byte g, Byte b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr Byte GetRValue(COLORREF c) { return static_cast<Byte>(c & 0xFF); }
constexpr Byte GetGValue(COLORREF c) { return static_cast<Byte>((c >> 8) & 0xFF); }
constexpr Byte GetBValue(COLORREF c) { return static_cast<Byte>((c >> 16) & 0xFF); }
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Every drawing object derives from this base, so DeleteObject frees any of them. The specific
// kinds are distinct types that convert to HGDIOBJ, as the window system's handles do.
struct HGDIOBJ__ {
    virtual ~HGDIOBJ__() = default;
};
using HGDIOBJ = HGDIOBJ__*;
struct HFONT__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HRGN__ : HGDIOBJ__ {};
struct HPALETTE__ : HGDIOBJ__ {};
using HFONT = HFONT__*;
using HBRUSH = HBRUSH__*;
using HPEN = HPEN__*;
using HBITMAP = HBITMAP__*;
using HRGN = HRGN__*;
using HPALETTE = HPALETTE__*;

struct HDC__;
using HDC = HDC__*;
