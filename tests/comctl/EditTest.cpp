// The single-line edit driven as a user drives it: keys and clicks through the kernel's input,
// checked by its text, its selection, what it tells its parent and what it paints.

#include "ControlsSpy.h"

#include <base/CodePage.h>
#include <comctl/Clipboard.h>
#include <comctl/Edit.h>
#include <gfx/Gdi.h>
#include <gfx/SysColors.h>
#include <win/Accessibility.h>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// Goes to CreateWindowEx in the HMENU parameter, which holds the child id of a child window, and
// comes back in the low word of WM_COMMAND's wParam, where CommandCodes checks it.
constexpr int EditId = 7;
// Any key that is not one the edit handles in WM_KEYDOWN, for typed punctuation.
constexpr UINT VkPunctuation = 0xBA;

// One key press and its release. Text is what the press types and is sent with the down half only,
// so each stroke types once; an empty Text stands for a key that types nothing, such as an arrow.
struct Stroke {
    UINT Key = 0;
    kernel::Modifiers Mods;
    std::string Text;
};

// Makes one stroke per byte, not per character, so "\xC3\xA9" becomes two strokes. The virtual-key
// codes of letters and digits are their upper-case ASCII codes, so 'c' gives the key 'C' with the
// text "c"; other bytes share VkPunctuation and differ only in their text.
std::vector<Stroke> Type(const std::string& text) {
    std::vector<Stroke> strokes;
    for (char c : text) {
        // The cast matters for bytes above 127: where char is signed they are negative, and
        // std::isalnum is undefined for such values.
        const bool alnum = std::isalnum(static_cast<unsigned char>(c)) != 0;
        const UINT key = c == ' ' ? VK_SPACE
                         : alnum  ? static_cast<UINT>(std::toupper(static_cast<unsigned char>(c)))
                                  : VkPunctuation;
        strokes.push_back({key, {}, std::string(1, c)});
    }
    return strokes;
}

// Carries no text, so only the edit's handling of the key itself can have an effect.
Stroke Key(UINT key) {
    return {key, {}, {}};
}
Stroke ShiftKey(UINT key) {
    return {key, {.Shift = true}, {}};
}
Stroke CtrlKey(UINT key) {
    return {key, {.Ctrl = true}, {}};
}
// Backspace and Ctrl+letter type control characters, which the edit acts on.
Stroke Backspace() {
    return {VK_BACK, {}, "\b"};
}
// The letter must be upper case, because it also serves as the virtual-key code. Masking with 0x1F
// gives the control character: 'A' (0x41) becomes 0x01 and 'V' (0x56) becomes 0x16.
Stroke Ctrl(char letter) {
    return {static_cast<UINT>(letter), {.Ctrl = true}, std::string(1, letter & 0x1F)};
}

// Lets a case join typed text and single keys in one expression. A bare braced list cannot be an
// operand of +, so callers spell out std::vector<Stroke>{...}.
std::vector<Stroke> operator+(std::vector<Stroke> a, const std::vector<Stroke>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test a focused, empty edit inside a SpyParent. A test usually sets the state with
// Prepare, acts through Press or Click, which feed the kernel's input, and then reads the result
// with Text, Selection and CommandCodes. The helpers work on the Edit member, so a test that
// destroys the edit has to store a new handle there before it uses them again.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel::Reset();
        // The colours and the clipboard are put back too, because tests here change both.
        kernel::ResetSysColors();
        kernel::SetClipboardText("");
        ASSERT_TRUE(RegisterEditClass());
        Parent = std::make_unique<SpyParent>(0, 0, 400, 100);
        Edit =
            CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200, 24,
                           Parent->Handle(), reinterpret_cast<HMENU>(EditId), nullptr, nullptr);
        ASSERT_NE(Edit, nullptr);
        // Key input goes to the focused window, so Press depends on this. The records are cleared
        // afterwards, so that a test does not see the notifications of creation and first focus.
        SetFocus(Edit);
        Parent->Records.clear();
    }
    void TearDown() override {
        // The parent object goes first: its destructor clears the instance pointer, so a message
        // sent to its window during the reset reaches DefWindowProc and not a deleted object.
        Parent.reset();
        kernel::Reset();
    }

    // Anchor and caret are passed as the start and end of EM_SETSEL, so an anchor greater than the
    // caret makes a backward selection. Setting the text itself reports EN_UPDATE and EN_CHANGE,
    // so the records are cleared last and hold only what the test does next.
    void Prepare(const char* text, int anchor, int caret) {
        SetWindowText(Edit, text);
        SendMessage(Edit, EM_SETSEL, static_cast<WPARAM>(anchor), caret);
        Parent->Records.clear();
    }
    void Press(const std::vector<Stroke>& strokes) {
        for (const Stroke& s : strokes) {
            kernel::InputKey(s.Key, true, s.Mods, s.Text);
            kernel::InputKey(s.Key, false, s.Mods);
        }
    }
    std::string Text() const {
        std::string text(static_cast<size_t>(GetWindowTextLength(Edit)), '\0');
        // The count includes the terminator, which lands on the string's own closing null: for
        // "hello" the string has 5 characters and the call is given 6.
        GetWindowText(Edit, text.data(), static_cast<int>(text.size()) + 1);
        return text;
    }
    // Returns the lower position first whatever the direction of the selection, and two equal
    // numbers for a bare caret. To learn which end is the caret, a test has to move it with Shift,
    // as the backward-selection case does.
    std::pair<DWORD, DWORD> Selection() const {
        DWORD start = 0;
        DWORD end = 0;
        SendMessage(Edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // The left edge of a character boundary, in the edit's client coordinates.
    POINT Boundary(int index) const {
        // The coordinates are unpacked as signed numbers. A boundary that has scrolled out on the
        // left has a negative x, which the auto-scroll test relies on.
        const LRESULT pos = SendMessage(Edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
        return {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    }
    // A point just right of a boundary, in the top-level window where the mouse input goes.
    POINT ClickPoint(int index) const {
        // The small offset puts the point inside the character to the right of the boundary, close
        // to its left edge, so that the click resolves to this index and not to the next one. The
        // result is in the parent's client coordinates.
        POINT p = Boundary(index);
        p.X += 1;
        p.Y += 2;
        MapWindowPoints(Edit, Parent->Handle(), &p, 1);
        return p;
    }
    void Click(int index, kernel::Modifiers mods = {}) {
        kernel::InputMouseButton(Parent->Handle(), ClickPoint(index), kernel::MouseButton::Left,
                                 true, mods);
        // The point is worked out again for the release, so it still names the same character if
        // the press scrolled the text.
        kernel::InputMouseButton(Parent->Handle(), ClickPoint(index), kernel::MouseButton::Left,
                                 false, mods);
    }
    // Returns the notification codes in the order they arrived and leaves WM_NOTIFY records out.
    // On the way it checks that each command carries this edit's id and handle, so an edit created
    // anew must be in Edit before this is called.
    std::vector<UINT> CommandCodes() const {
        std::vector<UINT> codes;
        for (const SpyRecord& r : Parent->Records) {
            if (r.Message == WM_COMMAND) {
                EXPECT_EQ(r.Id, static_cast<UINT_PTR>(EditId));
                EXPECT_EQ(r.From, Edit);
                codes.push_back(r.Code);
            }
        }
        return codes;
    }

    // Works for any case type with these field names. All cases share one edit: Prepare renews the
    // text and selection, but a limit, a style or a read-only state set earlier stays in force.
    template <typename Cases> void Run(const Cases& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            Prepare(c.Initial, c.Anchor, c.Caret);
            Press(c.Keys);
            EXPECT_EQ(Text(), c.Expected);
            EXPECT_EQ(Selection(), std::make_pair(c.SelStart, c.SelEnd));
        }
    }

    std::unique_ptr<SpyParent> Parent;
    HWND Edit = nullptr;
};

// Anchor and Caret describe the selection before the keys and may come in either order; SelStart
// and SelEnd describe it afterwards, lower first. All four are byte offsets.
struct EditingCase {
    const char* Name;
    const char* Initial;
    int Anchor;
    int Caret;
    std::vector<Stroke> Keys;
    const char* Expected;
    DWORD SelStart;
    DWORD SelEnd;
};

TEST_F(EditTest, KeysEditTheTextAndMoveTheSelection) {
    // Where a selection exists, deleting removes it and nothing more: with anchor 4 and caret 1 in
    // "abcdef", Delete takes out "bcd", leaves "aef" and puts the caret at 1. Enter, Escape and
    // Tab are sent with their control characters, so both the key and the character must be
    // ignored.
    const std::vector<EditingCase> cases = {
        {"typing inserts at the caret", "hello", 5, 5, Type(" world"), "hello world", 11, 11},
        {"typing replaces the selection", "hello", 0, 5, Type("J"), "J", 1, 1},
        {"typing in the middle", "ac", 1, 1, Type("b"), "abc", 2, 2},
        {"backspace deletes before the caret", "abc", 2, 2, {Backspace()}, "ac", 1, 1},
        {"backspace at the start does nothing", "abc", 0, 0, {Backspace()}, "abc", 0, 0},
        {"backspace deletes the selection only", "abcdef", 1, 4, {Backspace()}, "aef", 1, 1},
        {"delete deletes after the caret", "abc", 1, 1, {Key(VK_DELETE)}, "ac", 1, 1},
        {"delete at the end does nothing", "abc", 3, 3, {Key(VK_DELETE)}, "abc", 3, 3},
        {"delete deletes the selection only", "abcdef", 4, 1, {Key(VK_DELETE)}, "aef", 1, 1},
        {"shift+left extends the selection",
         "abc",
         3,
         3,
         {ShiftKey(VK_LEFT), ShiftKey(VK_LEFT)},
         "abc",
         1,
         3},
        {"shift+right moves the caret end of a backward selection",
         "abcdef",
         5,
         0,
         {ShiftKey(VK_RIGHT)},
         "abcdef",
         1,
         5},
        {"left collapses a selection to its start", "abcdef", 1, 4, {Key(VK_LEFT)}, "abcdef", 1, 1},
        {"right collapses a selection to its end", "abcdef", 1, 4, {Key(VK_RIGHT)}, "abcdef", 4, 4},
        {"left stops at the start", "ab", 0, 0, {Key(VK_LEFT)}, "ab", 0, 0},
        {"shift+end selects to the end", "abc", 1, 1, {ShiftKey(VK_END)}, "abc", 1, 3},
        {"shift+home selects to the start", "abc", 2, 2, {ShiftKey(VK_HOME)}, "abc", 0, 2},
        {"home then typing inserts at the start", "bc", 2, 2,
         std::vector<Stroke>{Key(VK_HOME)} + Type("a"), "abc", 1, 1},
        {"ctrl+A selects everything", "abc", 1, 1, {Ctrl('A')}, "abc", 0, 3},
        {"ctrl+left goes to the previous word",
         "one two three",
         13,
         13,
         {CtrlKey(VK_LEFT)},
         "one two three",
         8,
         8},
        {"ctrl+right goes to the next word",
         "one two three",
         0,
         0,
         {CtrlKey(VK_RIGHT)},
         "one two three",
         4,
         4},
        {"enter, escape and tab type nothing",
         "ab",
         2,
         2,
         {{VK_RETURN, {}, "\r"}, {VK_ESCAPE, {}, "\x1b"}, {VK_TAB, {}, "\t"}},
         "ab",
         2,
         2},
        {"bytes above 127 are typed", "", 0, 0, Type("\xE9"), "\xE9", 1, 1},
    };
    Run(cases);
}

TEST_F(EditTest, InAMultiByteCodePageNoCharacterIsSplit) {
    // Puts the code page back when the test ends, on an early return as well, so that later tests
    // do not run in UTF-8.
    struct CodePageGuard {
        String Saved = GetAnsiCodePage();
        ~CodePageGuard() { SetAnsiCodePage(Saved); }
    } guard;
    SetAnsiCodePage(CP_UTF8NAME);
    // Positions still count bytes here: \xC3\xA9 takes two and \xE2\x82\xAC three. One Shift+Left
    // after the two typed bytes must therefore select 0 to 2, and asking for position 2 inside the
    // three-byte character must give 0.
    const std::vector<EditingCase> cases = {
        {"a character typed byte by byte is one character", "", 0, 0,
         Type("\xC3\xA9") + std::vector<Stroke>{ShiftKey(VK_LEFT)}, "\xC3\xA9", 0, 2},
        {"backspace removes the whole character", "a\xC3\xA9", 3, 3, {Backspace()}, "a", 1, 1},
        {"delete removes the whole character", "\xC3\xA9z", 0, 0, {Key(VK_DELETE)}, "z", 0, 0},
        {"left steps over the whole character",
         "a\xE2\x82\xAC",
         4,
         4,
         {ShiftKey(VK_LEFT)},
         "a\xE2\x82\xAC",
         1,
         4},
        {"right steps over the whole character",
         "\xE2\x82\xAC",
         0,
         0,
         {Key(VK_RIGHT)},
         "\xE2\x82\xAC",
         3,
         3},
        {"a position inside a character means its start",
         "\xE2\x82\xAC",
         2,
         2,
         {},
         "\xE2\x82\xAC",
         0,
         0},
    };
    Run(cases);

    // The limit counts bytes. With "a" in the edit two bytes are free, while the pasted character
    // needs three; cutting it at the limit would leave a broken sequence, so nothing is inserted.
    SendMessage(Edit, EM_LIMITTEXT, 3, 0);
    kernel::SetClipboardText("\xE2\x82\xAC");
    Prepare("a", 1, 1);
    Press({Ctrl('V')});
    EXPECT_EQ(Text(), "a") << "a character that does not fit whole is left out";
}

// Action gets the edit's handle, so a case can press keys or send a message. ClipboardAfter is
// compared in every case, which also proves that pasting, clearing and an empty copy leave the
// clipboard alone.
struct ClipboardCase {
    const char* Name;
    const char* Initial;
    int Anchor;
    int Caret;
    const char* ClipboardBefore;
    std::function<void(HWND)> Action;
    const char* Expected;
    DWORD SelStart;
    DWORD SelEnd;
    const char* ClipboardAfter;
};

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboard) {
    // The strokes are captured by value because the returned function runs later, after this
    // call's argument is gone. It ignores the handle, since keys go to the focused window.
    auto keys = [this](std::vector<Stroke> strokes) {
        return [this, strokes](HWND) { Press(strokes); };
    };
    auto message = [](UINT msg) { return [msg](HWND edit) { SendMessage(edit, msg, 0, 0); }; };
    const std::vector<ClipboardCase> cases = {
        {"ctrl+C copies the selection", "hello world", 0, 5, "", keys({Ctrl('C')}), "hello world",
         0, 5, "hello"},
        {"ctrl+X cuts the selection", "hello world", 0, 5, "", keys({Ctrl('X')}), " world", 0, 0,
         "hello"},
        {"ctrl+V replaces the selection", "hello world", 0, 5, "bye", keys({Ctrl('V')}),
         "bye world", 3, 3, "bye"},
        {"copy without a selection keeps the clipboard", "abc", 1, 1, "kept", keys({Ctrl('C')}),
         "abc", 1, 1, "kept"},
        {"paste takes the first line only", "", 0, 0, "one\r\ntwo", keys({Ctrl('V')}), "one", 3, 3,
         "one\r\ntwo"},
        {"shift+delete cuts", "abcd", 1, 3, "", keys({ShiftKey(VK_DELETE)}), "ad", 1, 1, "bc"},
        {"ctrl+insert copies", "abcd", 1, 3, "", keys({CtrlKey(VK_INSERT)}), "abcd", 1, 3, "bc"},
        {"shift+insert pastes", "ad", 1, 1, "bc", keys({ShiftKey(VK_INSERT)}), "abcd", 3, 3, "bc"},
        {"WM_CUT", "abcd", 0, 2, "", message(WM_CUT), "cd", 0, 0, "ab"},
        {"WM_COPY", "abcd", 2, 4, "", message(WM_COPY), "abcd", 2, 4, "cd"},
        {"WM_PASTE", "abcd", 4, 4, "ef", message(WM_PASTE), "abcdef", 6, 6, "ef"},
        {"WM_CLEAR deletes without copying", "abcd", 0, 2, "x", message(WM_CLEAR), "cd", 0, 0, "x"},
    };
    for (const ClipboardCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Prepare(c.Initial, c.Anchor, c.Caret);
        kernel::SetClipboardText(c.ClipboardBefore);
        c.Action(Edit);
        EXPECT_EQ(Text(), c.Expected);
        EXPECT_EQ(Selection(), std::make_pair(c.SelStart, c.SelEnd));
        EXPECT_EQ(kernel::GetClipboardText(), c.ClipboardAfter);
    }
}

TEST_F(EditTest, SetSelFollowsTheWindowSystemsRules) {
    struct Case {
        const char* Name;
        // Signed, so that a case can hold -1; the cast to WPARAM below passes it on in the form
        // EM_SETSEL expects.
        LPARAM Start;
        LPARAM End;
        DWORD SelStart;
        DWORD SelEnd;
    } const cases[] = {
        {"a range", 1, 3, 1, 3},
        {"a reversed range", 4, 2, 2, 4},
        {"0 to -1 selects all", 0, -1, 0, 6},
        {"-1 removes the selection", -1, 0, 4, 4},
        {"positions past the end are clamped", 2, 100, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case starts from the selection 2 to 4. That is why a start of -1 is expected to
        // give 4, 4: the selection collapses to its end.
        Prepare("abcdef", 2, 4);
        SendMessage(Edit, EM_SETSEL, static_cast<WPARAM>(c.Start), c.End);
        EXPECT_EQ(Selection(), std::make_pair(c.SelStart, c.SelEnd));
        // With null pointers the answer is packed into the result, the start in the low word and
        // the end in the high word.
        EXPECT_EQ(SendMessage(Edit, EM_GETSEL, 0, 0),
                  MAKELPARAM(static_cast<Integer>(c.SelStart), static_cast<Integer>(c.SelEnd)));
    }
}

TEST_F(EditTest, TextMessagesCopyWithinTheBuffer) {
    SetWindowText(Edit, "abcdef");
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    // The size of 4 counts the terminator, so three characters and a null fill buffer[0] to
    // buffer[3], and the returned 3 leaves the null out. The 'x' still in buffer[4] shows that
    // nothing was written past the given size.
    EXPECT_EQ(SendMessage(Edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(SendMessage(Edit, WM_GETTEXTLENGTH, 0, 0), 6);
    // Replacing the whole text leaves the caret at the start, not behind the new text.
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(EditTest, ChangesAreReportedToTheParentInOrder) {
    Prepare("ab", 2, 2);
    Press(Type("c"));
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));

    Parent->Records.clear();
    // Left moves the caret from 3 to 2, Shift+Home selects 0 to 2 and Ctrl+C copies that; none of
    // it touches the text.
    Press({Key(VK_LEFT), ShiftKey(VK_HOME), Ctrl('C')});
    EXPECT_TRUE(CommandCodes().empty()) << "moving and copying change nothing";

    Parent->Records.clear();
    // A change made by the program is reported with the same pair of notifications as typing.
    SetWindowText(Edit, "new");
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));

    Parent->Records.clear();
    SetFocus(Parent->Handle());
    SetFocus(Edit);
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{EN_KILLFOCUS, EN_SETFOCUS}));
}

TEST_F(EditTest, LimitAndReadOnlyRestrainTheUserButNotTheProgram) {
    SendMessage(Edit, EM_LIMITTEXT, 3, 0);
    Prepare("ab", 2, 2);
    // With a limit of 3, "c" still fits and gives EN_UPDATE and EN_CHANGE; "d" is refused and
    // gives EN_MAXTEXT alone.
    Press(Type("cd"));
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));

    kernel::SetClipboardText("xyz");
    Prepare("a", 1, 1);
    Press({Ctrl('V')});
    EXPECT_EQ(Text(), "axy") << "a paste is cut at the limit";

    SetWindowText(Edit, "longer than three");
    EXPECT_EQ(Text(), "longer than three");

    SendMessage(Edit, EM_SETREADONLY, 1, 0);
    EXPECT_NE(GetWindowLongPtr(Edit, GWL_STYLE) & ES_READONLY, 0);
    // Works although the edit is read-only by now, because the style holds back the user's input
    // and not SetWindowText. The text is selected whole, so that each key below would have
    // something to change.
    Prepare("fixed", 0, 5);
    // Cleared here so that any beep found below comes from the refused keys and not from the limit
    // checks above.
    kernel::ClearBeeps();
    Press(Type("x") + std::vector<Stroke>{Backspace(), Key(VK_DELETE), Ctrl('X'), Ctrl('V')});
    EXPECT_EQ(Text(), "fixed");
    EXPECT_FALSE(kernel::Beeps().empty());
    Press({Ctrl('C')});
    EXPECT_EQ(kernel::GetClipboardText(), "fixed") << "a read-only text can still be copied";
    // Covers everything since Prepare: refused keys send no change notification, and no EN_MAXTEXT
    // either.
    EXPECT_TRUE(CommandCodes().empty());

    SendMessage(Edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("ok"));
    EXPECT_EQ(Text(), "ok") << "the program may still replace the selection";
}

TEST_F(EditTest, AParentMayDestroyTheEditFromItsNotifications) {
    // As a label editor is ended: the parent destroys the edit when it loses the focus, or on
    // a change, from inside the edit's own handler.
    for (Word code : {EN_KILLFOCUS, EN_UPDATE, EN_CHANGE}) {
        SCOPED_TRACE(code);
        // Needed from the second round on, when Edit is a newly created window without the focus.
        SetFocus(Edit);
        // The code is captured by value for this round, while Edit is read through this when the
        // notification arrives. Other codes pass through, as typing one character can send
        // several.
        Parent->Command = [this, code](WPARAM wParam, LPARAM) {
            if (HIWORD(wParam) == code) {
                DestroyWindow(Edit);
            }
        };
        if (code == EN_KILLFOCUS) {
            SetFocus(Parent->Handle());
        } else {
            Press(Type("x"));
        }
        EXPECT_FALSE(IsWindow(Edit));
        // Removed before the next edit is created and focused, so that the function of this round
        // cannot act on the new window.
        Parent->Command = nullptr;
        Edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24,
                              Parent->Handle(), reinterpret_cast<HMENU>(EditId), nullptr, nullptr);
    }
}

TEST_F(EditTest, MousePlacesTheCaretDragsAndDoubleClickSelectsAWord) {
    Prepare("one two three", 0, 0);
    Click(5);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{5}, DWORD{5}));

    // Shift keeps the anchor where the plain click put it, at 5, and moves only the caret.
    Click(9, {.Shift = true});
    EXPECT_EQ(Selection(), std::make_pair(DWORD{5}, DWORD{9}));

    kernel::InputMouseButton(Parent->Handle(), ClickPoint(1), kernel::MouseButton::Left, true, {});
    kernel::InputMouseMove(Parent->Handle(), ClickPoint(6), {});
    // The edit holds the capture while the button is down, so a drag that leaves its window is
    // still followed; the release must give it up.
    EXPECT_EQ(GetCapture(), Edit);
    kernel::InputMouseButton(Parent->Handle(), ClickPoint(6), kernel::MouseButton::Left, false, {});
    EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{6}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Moves the clock past the double-click time, so the next press starts a new count and cannot
    // pair with an earlier one. The two clicks at 5 then form one double click inside "two", which
    // spans 4 to 7.
    kernel::AdvanceClock(GetDoubleClickTime() * 2);
    Click(5);
    Click(5);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{4}, DWORD{7}));
}

TEST_F(EditTest, ClickingAnUnfocusedEditFocusesIt) {
    SetFocus(Parent->Handle());
    // Clears the EN_KILLFOCUS caused by the line above, which leaves EN_SETFOCUS as the only code
    // the click may add.
    Prepare("abc", 0, 0);
    Click(2);
    EXPECT_EQ(GetFocus(), Edit);
    EXPECT_EQ(CommandCodes(), (std::vector<UINT>{EN_SETFOCUS}));
    EXPECT_EQ(Selection(), std::make_pair(DWORD{2}, DWORD{2}));
}

TEST_F(EditTest, AutoScrollKeepsTheCaretVisible) {
    MoveWindow(Edit, 10, 10, 40, 24, true);
    RECT client;
    GetClientRect(Edit, &client);
    // Sixty wide letters cannot fit in an edit 40 pixels wide, so the start and the end of the
    // text are never visible together.
    const std::string text(60, 'w');
    Prepare(text.c_str(), 0, 0);
    Press({Key(VK_END)});
    const int end = static_cast<int>(text.size());
    EXPECT_GE(Boundary(end).X, client.Left);
    EXPECT_LT(Boundary(end).X, client.Right);
    EXPECT_LT(Boundary(0).X, client.Left) << "the start has scrolled out on the left";

    Press({Key(VK_HOME)});
    EXPECT_GE(Boundary(0).X, client.Left);
    EXPECT_GE(Boundary(end).X, client.Right);

    // The letters go in at the start, after Home has scrolled back, so the caret to keep in view
    // is at 3.
    Press(Type("abc"));
    EXPECT_GE(Boundary(3).X, client.Left);
    EXPECT_LT(Boundary(3).X, client.Right);
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheRightEdge) {
    // The constant is widened before it is inverted, so the mask clears this one bit and keeps all
    // the others of the style.
    SetWindowLongPtr(Edit, GWL_STYLE,
                     GetWindowLongPtr(Edit, GWL_STYLE) & ~LONG_PTR{ES_AUTOHSCROLL});
    MoveWindow(Edit, 10, 10, 40, 24, true);
    RECT client;
    GetClientRect(Edit, &client);
    Prepare("", 0, 0);
    Press(Type(std::string(60, 'w')));
    // The exact count depends on the font, so the test asks only that some letters went in and
    // some were refused. The last stroke is among the refused ones, hence EN_MAXTEXT at the end of
    // the records.
    const int length = GetWindowTextLength(Edit);
    EXPECT_GT(length, 0);
    EXPECT_LT(length, 60);
    EXPECT_LE(Boundary(length).X, client.Right);
    EXPECT_EQ(CommandCodes().back(), EN_MAXTEXT);
}

// A subclass as the tree view's label editing installs one: it takes Enter and Escape for
// itself and leaves the rest to the edit.
struct EnterEscapeSubclass {
    // Static, because a window procedure is a plain function and gets no object. The window's user
    // data is left free on purpose, as the test checks that it can be used for something else.
    static inline WNDPROC Original = nullptr;
    static inline std::vector<UINT> Swallowed;

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // One comparison serves both messages: VK_RETURN and VK_ESCAPE have the same values as the
        // characters "\r" and "\x1b". The message has to be tested as well, since wParam means
        // something else in other messages.
        const bool enterOrEscape = wParam == VK_RETURN || wParam == VK_ESCAPE;
        if ((msg == WM_KEYDOWN || msg == WM_CHAR) && enterOrEscape) {
            Swallowed.push_back(static_cast<UINT>(wParam));
            return 0;
        }
        return CallWindowProc(Original, hwnd, msg, wParam, lParam);
    }
};

TEST_F(EditTest, ASubclassSeesEveryMessageAndMayUseTheUserData) {
    // The list is static and outlives a test run, so it is emptied first.
    EnterEscapeSubclass::Swallowed.clear();
    EnterEscapeSubclass::Original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        Edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EnterEscapeSubclass::Proc)));
    // The value must still be there at the end, which it would not be if the edit kept its own
    // state in this slot.
    SetWindowLongPtr(Edit, GWLP_USERDATA, 0x5A5A);
    Prepare("ab", 2, 2);
    // Enter and Escape are each swallowed twice, once as a key and once as a character. The "c"
    // and the Backspace pass through to the edit and cancel out, which leaves "ab".
    Press(Type("c") + std::vector<Stroke>{{VK_RETURN, {}, "\r"}, Backspace()} +
          std::vector<Stroke>{{VK_ESCAPE, {}, "\x1b"}});
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(EnterEscapeSubclass::Swallowed,
              (std::vector<UINT>{VK_RETURN, VK_RETURN, VK_ESCAPE, VK_ESCAPE}));
    EXPECT_EQ(GetWindowLongPtr(Edit, GWLP_USERDATA), 0x5A5A);
}

// Adds reading back of pixels. Call Paint after a change and before Pixel or Contains, so that
// they see the new state.
class EditPaintTest : public EditTest {
protected:
    COLORREF Pixel(int x, int y) const {
        HDC dc = GetDC(Edit);
        const COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(Edit, dc);
        return color;
    }
    // Whether any pixel of the colour lies in the columns [left, right) of the text line.
    bool Contains(int left, int right, COLORREF color) const {
        // An empty range of columns gives false, so a check that a colour is absent means
        // something only when left is below right.
        const int top = Boundary(0).Y;
        for (int x = left; x < right; ++x) {
            for (int y = top; y < top + LineHeight(); ++y) {
                if (Pixel(x, y) == color) {
                    return true;
                }
            }
        }
        return false;
    }
    int LineHeight() const {
        HDC dc = GetDC(Edit);
        // No test here gives the edit a font, so its line height is measured with the system font.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC metrics;
        GetTextMetrics(dc, &metrics);
        ReleaseDC(Edit, dc);
        return metrics.tmHeight;
    }
    void Paint() {
        // UpdateWindow paints at once, but only what is marked invalid, so the whole client area
        // is invalidated first.
        InvalidateRect(Edit, nullptr, true);
        UpdateWindow(Edit);
    }
};

TEST_F(EditPaintTest, TheSelectionIsHighlightedWhileFocused) {
    // Distinct colours, so that every pixel tells what drew it.
    const int indexes[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT};
    // In the order of the indexes above: white window, blue text, green highlight, yellow
    // highlighted text.
    const COLORREF colors[] = {RGB(255, 255, 255), RGB(0, 0, 255), RGB(0, 128, 0),
                               RGB(255, 255, 0)};
    SetSysColors(4, indexes, colors);
    Prepare("HHHHHHHH", 0, 4);
    Paint();
    const int middle = Boundary(4).X;
    const int end = Boundary(8).X;
    // The caret sits at the selection's far end; stay clear of it.
    EXPECT_TRUE(Contains(Boundary(0).X, middle - 1, RGB(0, 128, 0)));
    EXPECT_TRUE(Contains(Boundary(0).X, middle - 1, RGB(255, 255, 0)));
    EXPECT_FALSE(Contains(Boundary(0).X, middle - 1, RGB(0, 0, 255)));
    EXPECT_TRUE(Contains(middle + 1, end, RGB(0, 0, 255)));
    EXPECT_FALSE(Contains(middle + 1, end, RGB(0, 128, 0)));

    // The selection itself remains, but without the focus its half must look like the rest: blue
    // text and no green.
    SetFocus(Parent->Handle());
    Paint();
    EXPECT_FALSE(Contains(Boundary(0).X, end, RGB(0, 128, 0))) << "hidden without the focus";
    EXPECT_TRUE(Contains(Boundary(0).X, middle - 1, RGB(0, 0, 255)));
}

TEST_F(EditPaintTest, TheCaretIsDrawnAtTheInsertionPointOnlyWhenFocused) {
    // Position 3 lies between the two spaces, so no letter's pixels can be mistaken for the caret.
    Prepare("ab  cd", 3, 3);
    Paint();
    const POINT caret = Boundary(3);
    const int y = caret.Y + LineHeight() / 2;
    // The caret inverts what is under it, so on the background it shows the window colour with
    // every bit flipped. The next column is unchanged, as the caret is one pixel wide.
    EXPECT_EQ(Pixel(caret.X, y), GetSysColor(COLOR_WINDOW) ^ 0xFFFFFF);
    EXPECT_EQ(Pixel(caret.X + 1, y), GetSysColor(COLOR_WINDOW));

    SetFocus(Parent->Handle());
    Paint();
    EXPECT_EQ(Pixel(caret.X, y), GetSysColor(COLOR_WINDOW));
}

TEST_F(EditPaintTest, AReadOnlyEditHasTheFaceColour) {
    SendMessage(Edit, EM_SETREADONLY, 1, 0);
    Paint();
    RECT client;
    GetClientRect(Edit, &client);
    // The edit is empty, and the point lies just inside the bottom right corner, so only the
    // background is sampled.
    EXPECT_EQ(Pixel(client.Right - 2, client.Bottom - 2), GetSysColor(COLOR_BTNFACE));
    SendMessage(Edit, EM_SETREADONLY, 0, 0);
    Paint();
    EXPECT_EQ(Pixel(client.Right - 2, client.Bottom - 2), GetSysColor(COLOR_WINDOW));
}

TEST_F(EditTest, RegisteringTwiceSucceeds) {
    // SetUp has already registered the class, so this is the second call, and it must report
    // success rather than fail on the existing class.
    EXPECT_TRUE(RegisterEditClass());
    WNDCLASS wc;
    EXPECT_TRUE(GetClassInfo(nullptr, WC_EDIT, &wc));
}

} // namespace

namespace {

// The edit as a screen reader reads it, and what it hears as the edit changes.
TEST_F(EditTest, ScreenReadersReadAnEditAndHearItsFocusAndText) {
    std::vector<DWORD> heard;
    // The hook hears other windows too, hence the filter. It writes to a local vector by
    // reference, so it is removed before the test ends.
    HWINEVENTHOOK hook = SetWinEventHook([&](const TWinEvent& e) {
        if (e.Window == Edit)
            heard.push_back(e.Event);
    });
    TAccessibleObject* object = AccessibleObjectOf(Edit);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Role(CHILDID_SELF), TAccRole::Edit);
    SetWindowText(Edit, "carrots");
    EXPECT_EQ(object->Name(CHILDID_SELF), "carrots");
    EXPECT_TRUE(object->State(CHILDID_SELF) & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(object->State(CHILDID_SELF) & STATE_SYSTEM_READONLY);
    SendMessage(Edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(object->State(CHILDID_SELF) & STATE_SYSTEM_READONLY);
    SetFocus(Parent->Handle());
    SetFocus(Edit);
    // The whole list is compared, so extra events would fail too: turning on read-only and losing
    // the focus must add nothing for this window.
    const std::vector<DWORD> expected{EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_FOCUS};
    EXPECT_EQ(heard, expected);
    UnhookWinEvent(hook);
}

} // namespace
