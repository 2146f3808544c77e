#pragma once
// Handle and parameter types of the window kernel.

#include <base/Geometry.h>
#include <base/Types.h>

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG = std::int32_t;
using LONG_PTR = std::intptr_t;
using ATOM = std::uint16_t;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// A window handle is an opaque number, never a pointer: it encodes a slot and a generation, so a
// handle of a destroyed window is recognised as stale and every call made with it fails quietly.
struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HMENU__;
using HMENU = HMENU__*; // for child windows: the control identifier
struct HCURSOR__;
using HCURSOR = HCURSOR__*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

inline Word LOWORD(std::uintptr_t v) { return static_cast<Word>(v & 0xFFFF); }
inline Word HIWORD(std::uintptr_t v) { return static_cast<Word>((v >> 16) & 0xFFFF); }
inline SmallInt GET_X_LPARAM(LPARAM lp) { return static_cast<SmallInt>(LOWORD(lp)); }
inline SmallInt GET_Y_LPARAM(LPARAM lp) { return static_cast<SmallInt>(HIWORD(lp)); }
inline LPARAM MAKELPARAM(Integer lo, Integer hi) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
inline WPARAM MAKEWPARAM(Integer lo, Integer hi) {
    return static_cast<WPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
