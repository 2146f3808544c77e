/*
 * Checks how Qt key events are translated to the kernel's virtual keys and modifier flags, without
 * windows or an event loop. A table supplies the Qt key, its modifiers and whether it typed text,
 * and one test runs each row through VirtualKeyFromQt. A second test covers the modifier flags
 * alone.
 */
#include <qtbackend/InputMapping.h>

#include <gtest/gtest.h>

namespace {

using qtbackend::VirtualKeyFromQt;

// The flag hasText matters for keys without a virtual key of their own: an accented letter that
// typed text becomes VK_PACKET, while a key that typed nothing gives 0.
struct KeyRow {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    bool hasText;
    UINT expected;
};

// Qt uses one key value for the keypad and the main block, so KeypadModifier has to tell them
// apart: Key_7 gives '7' without it and VK_NUMPAD0 + 7 with it. Shifted symbols map back to the
// physical key, as star does to '8' and plus to VK_OEM_PLUS. Shift+Tab arrives from Qt as
// Key_Backtab but must still be VK_TAB.
const KeyRow kKeyRows[] = {
    {"letter", Qt::Key_Q, Qt::NoModifier, true, 'Q'},
    {"shifted letter", Qt::Key_Q, Qt::ShiftModifier, true, 'Q'},
    {"digit", Qt::Key_7, Qt::NoModifier, true, '7'},
    {"keypad digit", Qt::Key_7, Qt::KeypadModifier, true, VK_NUMPAD0 + 7},
    {"keypad zero", Qt::Key_0, Qt::KeypadModifier, true, VK_NUMPAD0},
    {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, true, VK_ADD},
    {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, true, VK_SUBTRACT},
    {"keypad star", Qt::Key_Asterisk, Qt::KeypadModifier, true, VK_MULTIPLY},
    {"keypad slash", Qt::Key_Slash, Qt::KeypadModifier, true, VK_DIVIDE},
    {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, true, VK_RETURN},
    {"keypad arrow", Qt::Key_Left, Qt::KeypadModifier, false, VK_LEFT},
    {"main minus", Qt::Key_Minus, Qt::NoModifier, true, qtbackend::VK_OEM_MINUS},
    {"main plus is shifted equals", Qt::Key_Plus, Qt::ShiftModifier, true, qtbackend::VK_OEM_PLUS},
    {"star is shifted eight", Qt::Key_Asterisk, Qt::ShiftModifier, true, '8'},
    {"F1", Qt::Key_F1, Qt::NoModifier, false, VK_F1},
    {"F2", Qt::Key_F2, Qt::NoModifier, false, VK_F2},
    {"F10", Qt::Key_F10, Qt::NoModifier, false, VK_F10},
    {"F12", Qt::Key_F12, Qt::NoModifier, false, VK_F10 + 2},
    {"left", Qt::Key_Left, Qt::NoModifier, false, VK_LEFT},
    {"right", Qt::Key_Right, Qt::NoModifier, false, VK_RIGHT},
    {"up", Qt::Key_Up, Qt::NoModifier, false, VK_UP},
    {"down", Qt::Key_Down, Qt::NoModifier, false, VK_DOWN},
    {"home", Qt::Key_Home, Qt::NoModifier, false, VK_HOME},
    {"end", Qt::Key_End, Qt::NoModifier, false, VK_END},
    {"page up", Qt::Key_PageUp, Qt::NoModifier, false, VK_PRIOR},
    {"page down", Qt::Key_PageDown, Qt::NoModifier, false, VK_NEXT},
    {"insert", Qt::Key_Insert, Qt::NoModifier, false, VK_INSERT},
    {"delete", Qt::Key_Delete, Qt::NoModifier, false, VK_DELETE},
    {"backspace", Qt::Key_Backspace, Qt::NoModifier, true, VK_BACK},
    {"tab", Qt::Key_Tab, Qt::NoModifier, true, VK_TAB},
    {"shift tab", Qt::Key_Backtab, Qt::ShiftModifier, false, VK_TAB},
    {"return", Qt::Key_Return, Qt::NoModifier, true, VK_RETURN},
    {"escape", Qt::Key_Escape, Qt::NoModifier, true, VK_ESCAPE},
    {"space", Qt::Key_Space, Qt::NoModifier, true, VK_SPACE},
    {"shift", Qt::Key_Shift, Qt::ShiftModifier, false, VK_SHIFT},
    {"control", Qt::Key_Control, Qt::ControlModifier, false, VK_CONTROL},
    {"alt", Qt::Key_Alt, Qt::AltModifier, false, VK_MENU},
    {"context menu", Qt::Key_Menu, Qt::NoModifier, false, VK_APPS},
    {"accented letter typed", Qt::Key_Eacute, Qt::NoModifier, true, qtbackend::VK_PACKET},
    {"unknown key without text", Qt::Key_LaunchMail, Qt::NoModifier, false, 0},
};

TEST(InputMapping, QtKeysBecomeTheWindowSystemsVirtualKeys) {
    for (const KeyRow& row : kKeyRows) {
        // Names the row in a failure message, since the rows all share one expectation.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(VirtualKeyFromQt(row.qtKey, row.modifiers, row.hasText), row.expected);
    }
}

TEST(InputMapping, ModifiersKeepShiftControlAndAltApart) {
    // Control is left out on purpose, so that a translation setting every flag would fail. The
    // keypad flag is added to show that it does not disturb the other three.
    const kernel::Modifiers mods =
        qtbackend::ModifiersFromQt(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_TRUE(mods.Shift);
    EXPECT_FALSE(mods.Ctrl);
    EXPECT_TRUE(mods.Alt);
}

} // namespace
