/*
 * Translates Qt's input vocabulary into the kernel's: key codes, modifier flags, mouse buttons
 * and, in the other direction, cursor handles. The functions are stateless, and KernelHostWidget
 * calls the input ones for each event before it hands that event to the kernel. Keys are resolved
 * by a fixed sequence of ranges and tables, from the most specific to the most general. Input with
 * no counterpart yields 0 or an empty optional, on which the widget ignores the event.
 */
#include <qtbackend/InputMapping.h>

#include <array>
#include <utility>

namespace qtbackend {
namespace {

// Virtual-key codes end at F24, while Qt's go on to F35; the higher ones must not run into the
// codes after VK_F24.
constexpr int kFunctionKeyCount = 24;

// Several Qt keys may share one virtual key, so the tables can only be read in this direction.
struct KeyRow {
    int qtKey;
    UINT virtualKey;
};

// Keys whose code does not depend on the keypad modifier.
constexpr std::array kFixedKeys{
    KeyRow{Qt::Key_Left, VK_LEFT},       KeyRow{Qt::Key_Right, VK_RIGHT},
    KeyRow{Qt::Key_Up, VK_UP},           KeyRow{Qt::Key_Down, VK_DOWN},
    KeyRow{Qt::Key_Home, VK_HOME},       KeyRow{Qt::Key_End, VK_END},
    KeyRow{Qt::Key_PageUp, VK_PRIOR},    KeyRow{Qt::Key_PageDown, VK_NEXT},
    KeyRow{Qt::Key_Insert, VK_INSERT},   KeyRow{Qt::Key_Delete, VK_DELETE},
    KeyRow{Qt::Key_Backspace, VK_BACK},  KeyRow{Qt::Key_Tab, VK_TAB},
    KeyRow{Qt::Key_Backtab, VK_TAB},     KeyRow{Qt::Key_Return, VK_RETURN},
    KeyRow{Qt::Key_Enter, VK_RETURN},    KeyRow{Qt::Key_Escape, VK_ESCAPE},
    KeyRow{Qt::Key_Space, VK_SPACE},     KeyRow{Qt::Key_Shift, VK_SHIFT},
    KeyRow{Qt::Key_Control, VK_CONTROL}, KeyRow{Qt::Key_Alt, VK_MENU},
    KeyRow{Qt::Key_Menu, VK_APPS},
};

// The numeric keypad's operators and decimal point; its digits are computed.
constexpr std::array kKeypadKeys{
    KeyRow{Qt::Key_Plus, VK_ADD},          KeyRow{Qt::Key_Minus, VK_SUBTRACT},
    KeyRow{Qt::Key_Asterisk, VK_MULTIPLY}, KeyRow{Qt::Key_Slash, VK_DIVIDE},
    KeyRow{Qt::Key_Period, VK_DECIMAL},    KeyRow{Qt::Key_Comma, VK_DECIMAL},
};

// Punctuation of the main keyboard, shifted or not, as the keys of a US layout carry it.
constexpr std::array kPunctuationKeys{
    KeyRow{Qt::Key_Semicolon, VK_OEM_1},
    KeyRow{Qt::Key_Colon, VK_OEM_1},
    KeyRow{Qt::Key_Equal, VK_OEM_PLUS},
    KeyRow{Qt::Key_Plus, VK_OEM_PLUS},
    KeyRow{Qt::Key_Comma, VK_OEM_COMMA},
    KeyRow{Qt::Key_Less, VK_OEM_COMMA},
    KeyRow{Qt::Key_Minus, VK_OEM_MINUS},
    KeyRow{Qt::Key_Underscore, VK_OEM_MINUS},
    KeyRow{Qt::Key_Period, VK_OEM_PERIOD},
    KeyRow{Qt::Key_Greater, VK_OEM_PERIOD},
    KeyRow{Qt::Key_Slash, VK_OEM_2},
    KeyRow{Qt::Key_Question, VK_OEM_2},
    KeyRow{Qt::Key_QuoteLeft, VK_OEM_3},
    KeyRow{Qt::Key_AsciiTilde, VK_OEM_3},
    KeyRow{Qt::Key_BracketLeft, VK_OEM_4},
    KeyRow{Qt::Key_BraceLeft, VK_OEM_4},
    KeyRow{Qt::Key_Backslash, VK_OEM_5},
    KeyRow{Qt::Key_Bar, VK_OEM_5},
    KeyRow{Qt::Key_BracketRight, VK_OEM_6},
    KeyRow{Qt::Key_BraceRight, VK_OEM_6},
    KeyRow{Qt::Key_Apostrophe, VK_OEM_7},
    KeyRow{Qt::Key_QuoteDbl, VK_OEM_7},
    KeyRow{Qt::Key_Exclam, '1'},
    KeyRow{Qt::Key_At, '2'},
    KeyRow{Qt::Key_NumberSign, '3'},
    KeyRow{Qt::Key_Dollar, '4'},
    KeyRow{Qt::Key_Percent, '5'},
    KeyRow{Qt::Key_AsciiCircum, '6'},
    KeyRow{Qt::Key_Ampersand, '7'},
    KeyRow{Qt::Key_Asterisk, '8'},
    KeyRow{Qt::Key_ParenLeft, '9'},
    KeyRow{Qt::Key_ParenRight, '0'},
};

// 0 means not found, which works because no virtual key has that code.
template <std::size_t N> UINT Lookup(const std::array<KeyRow, N>& table, int qtKey) {
    for (const KeyRow& row : table) {
        if (row.qtKey == qtKey) {
            return row.virtualKey;
        }
    }
    return 0;
}

} // namespace

// The order of the steps matters: the keypad comes first because its digits and operators have the
// same Qt codes as the main keyboard's. Key_Asterisk gives VK_MULTIPLY with the keypad modifier,
// but '8' without it.
UINT VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, bool hasText) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return VK_NUMPAD0 + static_cast<UINT>(qtKey - Qt::Key_0);
    }
    // A keypad key missing from this table goes on to the general ones, so the keypad's Enter
    // still becomes VK_RETURN.
    if (keypad) {
        if (const UINT vk = Lookup(kKeypadKeys, qtKey)) {
            return vk;
        }
    }
    // Letters and digits have the codes of their upper-case ASCII characters in both systems.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<UINT>(qtKey);
    }
    // Both systems number the function keys consecutively: F5 is Key_F1 + 4 and becomes VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeyCount) {
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    }
    if (const UINT vk = Lookup(kFixedKeys, qtKey)) {
        return vk;
    }
    // Shifted and plain characters give the same code, so a key pressed as '!' and released as
    // '1', after Shift went up first, still matches its press.
    if (const UINT vk = Lookup(kPunctuationKeys, qtKey)) {
        return vk;
    }
    // A character without a key of its own, such as an accented letter, still needs a non-zero
    // code, or ForwardKey would drop its text.
    return hasText ? VK_PACKET : 0;
}

// Qt's Meta and keypad flags are not passed on.
kernel::Modifiers ModifiersFromQt(Qt::KeyboardModifiers modifiers) {
    kernel::Modifiers result;
    result.Shift = modifiers.testFlag(Qt::ShiftModifier);
    result.Ctrl = modifiers.testFlag(Qt::ControlModifier);
    result.Alt = modifiers.testFlag(Qt::AltModifier);
    return result;
}

// Extra buttons, such as back and forward, give an empty optional.
std::optional<kernel::MouseButton> MouseButtonFromQt(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return kernel::MouseButton::Left;
    case Qt::RightButton:
        return kernel::MouseButton::Right;
    case Qt::MiddleButton:
        return kernel::MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

Qt::CursorShape CursorShapeFromHandle(HCURSOR cursor) {
    static const std::array<std::pair<HCURSOR, Qt::CursorShape>, 7> shapes{{
        {IDC_ARROW, Qt::ArrowCursor},
        {IDC_IBEAM, Qt::IBeamCursor},
        {IDC_WAIT, Qt::WaitCursor},
        {IDC_CROSS, Qt::CrossCursor},
        {IDC_SIZEALL, Qt::SizeAllCursor},
        {IDC_NO, Qt::ForbiddenCursor},
        {IDC_HAND, Qt::PointingHandCursor},
    }};
    for (const auto& [handle, shape] : shapes) {
        if (handle == cursor) {
            return shape;
        }
    }
    // A null or unlisted handle shows the arrow.
    return Qt::ArrowCursor;
}

} // namespace qtbackend
