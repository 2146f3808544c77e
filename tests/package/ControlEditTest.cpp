// Label editing through the keyboard and mouse: the edit window's keys reach the tree's key
// events, Enter accepts, Escape cancels, refusals leave no edit window, and under moVerifyData
// number, date and time buttons store their texts in the locale's form; bad input is kept,
// marked.

#include "InputFixture.h"

#include <base/DateTimeText.h>

namespace mktest {
namespace {

// Tests label editing by sending real key and mouse input while the native edit window has the
// focus. An edit is opened with EditText, filled through Type, and ended by Enter, Escape, a click
// elsewhere or EndEdit; the tests then compare the node's text, the events and the beeps. The
// number and date formats are global, so the fixture saves them before each test and puts them
// back afterwards.
class ControlEditTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        SavedSettings = FormatSettings();
        kernel::ClearBeeps();
    }
    void TearDown() override {
        FormatSettings() = SavedSettings;
        InputTest::TearDown();
    }
    // The native control gives a null handle when no edit is running.
    HWND EditWindow() { return reinterpret_cast<HWND>(Send(TVM_GETEDITCONTROL, 0, nullptr)); }
    // Keys typed into whatever window has the focus (the edit window while an edit runs).
    void TypeKey(UINT Vk, const AnsiString& Text = {}) {
        // The character travels with the key press only; the release carries none.
        kernel::InputKey(Vk, true, None, Text);
        kernel::InputKey(Vk, false, None);
    }
    void Type(const std::string& Text) {
        // The virtual key is the same for every character, and the text passed with it decides
        // what is typed.
        for (char c : Text)
            TypeKey('A', AnsiString(1, c));
    }
    // Starts an edit of Node, replaces its text by typing and ends with Enter.
    void EditTo(TmkTreeViewNode* Node, const std::string& Text) {
        ASSERT_TRUE(Node->EditText());
        // One backspace is enough because a native label edit opens with its whole text selected.
        // Typing directly replaces the old text for the same reason.
        TypeKey(VK_BACK, "\b");
        Type(Text);
        TypeKey(VK_RETURN, "\r");
    }
    TFormatSettings SavedSettings;
};

TEST_F(ControlEditTest, EnterAcceptsAndTheKeysReachTheTreesEvents) {
    std::string pressed;
    Tree->OnKeyPress = [&](TObject* Sender, char& Key) {
        // Only keys reported with the tree as sender are collected, although the edit window has
        // the focus.
        if (Sender == Tree)
            pressed += Key;
    };
    std::string edited;
    Tree->OnEdited = [&](TObject*, TmkTreeViewNode* Node, String& S) {
        edited = Name(Node) + ":" + S;
    };
    TmkTreeViewNode* b = N("B");
    EditTo(b, "Bee");
    EXPECT_EQ(b->GetText(), "Bee");
    // Both halves read Bee, so the node already carries its new text when the handler runs.
    EXPECT_EQ(edited, "Bee:Bee");
    EXPECT_EQ(pressed, "\bBee") << "Enter ended the edit before its character";
    EXPECT_FALSE(Tree->IsEditing());
}

TEST_F(ControlEditTest, EscapeOrEndEditWithCancelKeepsTheText) {
    bool edited = false;
    Tree->OnEdited = [&](TObject*, TmkTreeViewNode*, String&) { edited = true; };
    TmkTreeViewNode* b = N("B");
    ASSERT_TRUE(b->EditText());
    Type("xyz");
    TypeKey(VK_ESCAPE, "\x1b");
    EXPECT_EQ(b->GetText(), "B");
    ASSERT_TRUE(b->EditText());
    Type("xyz");
    b->EndEdit(true);
    EXPECT_EQ(b->GetText(), "B");
    // Checked before the third edit, since the flag is never reset and that edit is accepted.
    EXPECT_FALSE(edited);
    ASSERT_TRUE(b->EditText());
    Type("Q");
    b->EndEdit(false);
    EXPECT_EQ(b->GetText(), "Q");
    EXPECT_TRUE(edited);
}

// Clicking another node ends the edit like Enter does, not like Escape.
TEST_F(ControlEditTest, AClickOutsideAccepts) {
    TmkTreeViewNode* b = N("B");
    ASSERT_TRUE(b->EditText());
    Type("Bx");
    Click(N("C"));
    EXPECT_EQ(b->GetText(), "Bx");
    EXPECT_FALSE(Tree->IsEditing());
}

// Read-only refuses by default, but OnEditing has the last word: in the HandlerAllows round
// moReadOnly is set, the handler answers true, and the edit opens. The other three rounds must
// give false from EditText and leave the text as it was.
TEST_F(ControlEditTest, RefusedEditsShowNoEditWindow) {
    enum Refusal { ReadOnly, Handler, Dragging, HandlerAllows };
    for (Refusal why : {ReadOnly, Handler, Dragging, HandlerAllows}) {
        Restart();
        BuildSample();
        Tree->FullExpand();
        TmkTreeViewNode* b = N("B");
        if (why == ReadOnly || why == HandlerAllows) {
            TTreeOptions options = Tree->GetOptions();
            Tree->SetOptions(options.Include(moReadOnly));
            b = N("B");
        }
        if (why == Handler || why == HandlerAllows)
            Tree->OnEditing = [&](TObject*, TmkTreeViewNode*, bool& Allow) {
                Allow = why == HandlerAllows;
            };
        if (why == Dragging) {
            Tree->SetDragMode(dmAutomatic);
            const TPoint p = LabelPoint(N("A"));
            Gesture([&] {
                Press(p);
                Move({p.X, p.Y + 10});
                Move({p.X, p.Y + 20});
            });
            // The refusal is only meaningful if a drag is really under way.
            ASSERT_TRUE(Tree->Dragging());
        }
        EXPECT_EQ(b->EditText(), why == HandlerAllows) << why;
        EXPECT_EQ(Tree->IsEditing(), why == HandlerAllows) << why;
        EXPECT_EQ(b->GetText(), "B");
        if (why == Dragging)
            Tree->EndDrag(false);
    }
}

TEST_F(ControlEditTest, AnExceptionInAKeyEventGoesToTheApplication) {
    // Raising for Enter alone shows that the exception stops the key before it can accept the
    // edit, so the edit window stays and has to be closed by hand.
    Tree->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
        if (Key == VK_RETURN)
            throw Exception("refused key");
    };
    TmkTreeViewNode* b = N("B");
    ASSERT_TRUE(b->EditText());
    TypeKey(VK_RETURN, "\r");
    ASSERT_EQ(Errors.Shown.size(), 1u);
    EXPECT_EQ(Errors.Shown[0], "refused key.");
    EXPECT_TRUE(Tree->IsEditing()) << "the key that raised went no further";
    b->EndEdit(true);
    Errors.Shown.clear();
}

TEST_F(ControlEditTest, TheEditWindowGrowsWithItsTextWithinTheTree) {
    TmkTreeViewNode* b = N("B");
    ASSERT_TRUE(b->EditText());
    RECT before;
    GetWindowRect(EditWindow(), &before);
    Type("Bumblebees and more bumblebees");
    RECT after;
    GetWindowRect(EditWindow(), &after);
    EXPECT_GT(after.Width(), before.Width());
    // Two hundred wide letters would go far beyond the tree, so the growth has to stop at its
    // right edge.
    Type(std::string(200, 'W'));
    GetWindowRect(EditWindow(), &after);
    POINT right{after.Right, after.Top};
    // The window rectangle is in screen coordinates and must be converted before it is compared
    // with the client width.
    ScreenToClient(Tree->GetHandle(), &right);
    EXPECT_LE(right.X, Tree->GetClientWidth());
    b->EndEdit(true);
}

TEST_F(ControlEditTest, ANodeWithItsOwnFontEditsInIt) {
    TmkTreeViewNode* b = N("B");
    b->GetFont()->SetSize(20);
    ASSERT_TRUE(b->EditText());
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(EditWindow(), WM_GETFONT, 0, 0)),
              b->GetFont()->GetHandle());
    // The editor is tall enough for the larger font.
    RECT bounds;
    GetWindowRect(EditWindow(), &bounds);
    // A font height given as a character height is negative, hence the minus sign.
    EXPECT_GE(bounds.Height(), -b->GetFont()->GetHeight()) << "the text is not cut";
    EXPECT_GT(bounds.Height(), Tree->GetItemHeight());
    b->EndEdit(true);
    // The next node has no font of its own, so B's font must not carry over to its editor.
    ASSERT_TRUE(N("C")->EditText());
    EXPECT_NE(reinterpret_cast<HFONT>(SendMessage(EditWindow(), WM_GETFONT, 0, 0)),
              b->GetFont()->GetHandle());
    N("C")->EndEdit(true);
}

TEST_F(ControlEditTest, ButtonTextsAreNormalisedUnderTwoLocales) {
    TFormatSettings german;
    german.DecimalSeparator = ',';
    german.DateSeparator = '.';
    // The slash stands for the date separator, so with a dot this format writes 01.02.2024.
    german.ShortDateFormat = "dd/mm/yyyy";
    german.LongTimeFormat = "hh:nn:ss";
    const TFormatSettings us;
    struct Row {
        const TFormatSettings* Settings;
        Integer Button;
        bool Verify;
        const char* Typed;
        const char* Stored;
        bool Beep;
    };
    const Row rows[] = {
        {&german, mkCheckImage::NumberButton, true, "12,50", "12,5", false},
        {&german, mkCheckImage::NumberButton, true, "12.50", "12.50???", true},
        {&us, mkCheckImage::NumberButton, true, "12.50", "12.5", false},
        {&us, mkCheckImage::NumberButton, true, "abc", "abc???", true},
        {&us, mkCheckImage::NumberButton, true, "abc???", "abc??????", true},
        {&us, mkCheckImage::NumberButton, true, "", "", true},
        {&german, mkCheckImage::DateButton, true, "1.2.2024", "01.02.2024", false},
        {&german, mkCheckImage::DateButton, true, "2/1/2024", "2/1/2024???", true},
        {&us, mkCheckImage::DateButton, true, "2/1/2024", "2/1/2024", false},
        {&us, mkCheckImage::DateButton, true, "31/1/2024", "31/1/2024???", true},
        {&us, mkCheckImage::DateButton, false, "31/1/2024", "31/1/2024", false},
        {&german, mkCheckImage::TimeButton, true, "9:5", "09:05:00", false},
        {&german, mkCheckImage::TimeButton, true, "9:5 PM", "21:05:00", false},
        {&us, mkCheckImage::TimeButton, true, "21:05", "9:05:00 PM", false},
        {&us, mkCheckImage::TimeButton, true, "25:00", "25:00???", true},
        {&us, mkCheckImage::TextButton, true, "12,50", "12,50", false},
    };
    for (const Row& row : rows) {
        // Set before the edit because reading and writing the value both go by the global
        // settings.
        FormatSettings() = *row.Settings;
        TTreeOptions options = Tree->GetOptions();
        Tree->SetOptions(row.Verify ? options.Include(moVerifyData)
                                    : options.Exclude(moVerifyData));
        TmkTreeViewNode* c = N("C");
        // The state image alone makes C a number, date, time or text button here; no check type is
        // set.
        c->SetStateIndex(row.Button);
        String typed;
        Tree->OnEdited = [&](TObject*, TmkTreeViewNode*, String& S) { typed = S; };
        // Beeps of earlier rows would otherwise count for this one.
        kernel::ClearBeeps();
        EditTo(c, row.Typed);
        EXPECT_EQ(c->GetText(), row.Stored) << row.Typed;
        EXPECT_EQ(typed, row.Typed) << "the handler sees the text as typed";
        EXPECT_EQ(!kernel::Beeps().empty(), row.Beep) << row.Typed;
        // The next row finds the node by the text C, so the name is restored.
        c->SetText("C");
    }
}

} // namespace
} // namespace mktest
