#pragma once
// Translation of Qt's input vocabulary into the window kernel's: keys to virtual-key codes,
// keyboard modifiers, mouse buttons, and the kernel's standard cursors to Qt cursor shapes. The
// functions are pure so that the tables can be checked without a screen.

#include <win/Kernel.h>

#include <Qt>
#include <optional>

namespace qtbackend {

// Virtual-key codes of the punctuation keys and of typed characters without a key, which the
// kernel's headers do not name because nothing below the backend needs them.
constexpr UINT VK_OEM_1 = 0xBA;      // ;:
constexpr UINT VK_OEM_PLUS = 0xBB;   // =+
constexpr UINT VK_OEM_COMMA = 0xBC;  // ,<
constexpr UINT VK_OEM_MINUS = 0xBD;  // -_
constexpr UINT VK_OEM_PERIOD = 0xBE; // .>
constexpr UINT VK_OEM_2 = 0xBF;      // /?
constexpr UINT VK_OEM_3 = 0xC0;      // `~
constexpr UINT VK_OEM_4 = 0xDB;      // [{
constexpr UINT VK_OEM_5 = 0xDC;      // \|
constexpr UINT VK_OEM_6 = 0xDD;      // ]}
constexpr UINT VK_OEM_7 = 0xDE;      // '"
// The virtual-key code of a typed character that has no key of its own.
constexpr UINT VK_PACKET = 0xE7;

// The virtual-key code the window system reports for a Qt key, or 0 when it has none. Keys of
// the numeric keypad (Qt::KeypadModifier) map to the keypad codes (VK_ADD, VK_NUMPAD0, ...);
// shifted punctuation maps to the key that carries it on a US keyboard, as the window system
// reports the key and not the character. Characters without a key of their own (an accented
// letter typed through a compose sequence) map to VK_PACKET when the event carries text.
UINT VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, bool hasText = false);

// The kernel's modifier keys (Shift, Ctrl, Alt) of Qt's keyboard modifiers.
kernel::Modifiers ModifiersFromQt(Qt::KeyboardModifiers modifiers);

// Left, right and middle buttons; other buttons have no counterpart in the kernel.
std::optional<kernel::MouseButton> MouseButtonFromQt(Qt::MouseButton button);

// The Qt shape for one of the kernel's standard cursors (IDC_*); anything else is the arrow.
Qt::CursorShape CursorShapeFromHandle(HCURSOR cursor);

} // namespace qtbackend
