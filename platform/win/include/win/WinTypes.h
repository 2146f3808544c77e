#pragma once
// Handle and parameter types of the window kernel.

#include <base/Geometry.h>
#include <base/Types.h>

// An unsigned 32-bit integer.
using UINT = std::uint32_t;
// An unsigned 32-bit integer.
using DWORD = std::uint32_t;
// A truth value of the window system: nonzero is true.
using BOOL = int;
// A message's first parameter.
using WPARAM = std::uintptr_t;
// A message's second parameter.
using LPARAM = std::intptr_t;
// A message's answer.
using LRESULT = std::intptr_t;
// An unsigned pointer-sized integer.
using UINT_PTR = std::uintptr_t;
// A signed 32-bit integer.
using LONG = std::int32_t;
// A signed pointer-sized integer.
using LONG_PTR = std::intptr_t;
// A registered class or string number.
using ATOM = std::uint16_t;

// False.
constexpr BOOL FALSE = 0;
// True.
constexpr BOOL TRUE = 1;

// A window handle is an opaque number, never a pointer: it encodes a slot and a generation, so a
// handle of a destroyed window is recognised as stale and every call made with it fails quietly.
struct HWND__;
// The handle of a window.
using HWND = HWND__*;
struct HINSTANCE__;
// The handle of a program instance.
using HINSTANCE = HINSTANCE__*;
struct HMENU__;
using HMENU = HMENU__*; // for child windows: the control identifier
struct HCURSOR__;
// The handle of a cursor.
using HCURSOR = HCURSOR__*;

// A window procedure.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// A timer procedure.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// The low 16 bits.
inline Word LOWORD(std::uintptr_t v) {
    return static_cast<Word>(v & 0xFFFF);
}
// The high 16 bits of the low 32.
inline Word HIWORD(std::uintptr_t v) {
    return static_cast<Word>((v >> 16) & 0xFFFF);
}
// The signed x coordinate packed into a message parameter.
inline SmallInt GET_X_LPARAM(LPARAM lp) {
    return static_cast<SmallInt>(LOWORD(lp));
}
// The signed y coordinate packed into a message parameter.
inline SmallInt GET_Y_LPARAM(LPARAM lp) {
    return static_cast<SmallInt>(HIWORD(lp));
}
// Two 16-bit values packed into an LPARAM, lo in the low word.
inline LPARAM MAKELPARAM(Integer lo, Integer hi) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
// Two 16-bit values packed into a WPARAM, lo in the low word.
inline WPARAM MAKEWPARAM(Integer lo, Integer hi) {
    return static_cast<WPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
