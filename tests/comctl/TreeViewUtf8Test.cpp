// Text in UTF-8, the code page of today's systems: what is painted is the characters, type-ahead
// matches and steps by characters (a character of several bytes arrives as several WM_CHAR
// bytes), and label editing inserts and deletes whole characters.

#include "TreeViewFixture.h"

#include <base/CodePage.h>
#include <comctl/Edit.h>

namespace {

class TTreeViewUtf8Test : public TTreeViewTest {
protected:
    void SetUp() override {
        FSaved = GetAnsiCodePage();
        SetAnsiCodePage(CP_UTF8NAME);
        TTreeViewTest::SetUp();
    }
    void TearDown() override {
        TTreeViewTest::TearDown();
        SetAnsiCodePage(FSaved);
    }

    // Types one character the way the Qt backend passes a key without a key code of its own.
    void TypeCharacter(const std::string& utf8) {
        kernel::InputKey(VK_PACKET_KEY, true, {}, utf8);
        kernel::InputKey(VK_PACKET_KEY, false, {});
    }

    // Backspace types the backspace character, which the edit acts on.
    void Backspace() {
        kernel::InputKey(VK_BACK, true, {}, "\b");
        kernel::InputKey(VK_BACK, false, {});
    }

    static constexpr UINT VK_PACKET_KEY = 0xE7;

private:
    String FSaved;
};

const char* const UUmlaut = "\xC3\xBC";        // ü
const char* const CapitalAUmlaut = "\xC3\x84"; // Ä
const char* const SmallAUmlaut = "\xC3\xA4";   // ä

// A label of one two-byte character takes the room of one character, not of the two that its
// bytes would be in Windows-1252 ("Ã¼").
TEST_F(TTreeViewUtf8Test, PaintsCharactersNotBytes) {
    HTREEITEM umlaut = Insert(TVI_ROOT, UUmlaut);
    HTREEITEM plain = Insert(TVI_ROOT, "u");
    HTREEITEM twoBytes = Insert(TVI_ROOT, "\xC3\x83\xC2\xBC"); // "Ã¼" in UTF-8
    Paint();
    const RECT u = ItemRect(umlaut, true);
    const RECT p = ItemRect(plain, true);
    const RECT t = ItemRect(twoBytes, true);
    EXPECT_EQ(u.Width(), p.Width());
    EXPECT_LT(u.Width(), t.Width());
}

TEST_F(TTreeViewUtf8Test, TypeAheadMatchesAndStepsByCharacters) {
    HTREEITEM apples = Insert(TVI_ROOT, (std::string(CapitalAUmlaut) + "pfel").c_str());
    Insert(TVI_ROOT, "Birnen");
    HTREEITEM ears = Insert(TVI_ROOT, (std::string(CapitalAUmlaut) + "hre").c_str());
    SetFocus(Tree);
    TypeCharacter(SmallAUmlaut);
    EXPECT_EQ(Caret(), apples) << "a lower-case letter finds the capital";
    EXPECT_EQ(Send(TVM_GETISEARCHSTRING, 0, 0), 2);
    TypeCharacter(SmallAUmlaut);
    EXPECT_EQ(Caret(), ears) << "the repeated letter steps on";
    kernel::AdvanceClock(2000);
    TypeCharacter(SmallAUmlaut);
    TypeCharacter("p");
    EXPECT_EQ(Caret(), apples) << "two characters form a prefix";
}

TEST_F(TTreeViewUtf8Test, LabelEditingInsertsAndDeletesWholeCharacters) {
    CreateTree(TVS_EDITLABELS);
    HTREEITEM item = Insert(TVI_ROOT, "x");
    SetFocus(Tree);
    Answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_ENDLABELEDIT; };
    auto edit = reinterpret_cast<HWND>(Send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item)));
    ASSERT_NE(edit, nullptr);
    TypeCharacter(UUmlaut);        // replaces the selected "x"
    TypeCharacter("\xE2\x82\xAC"); // €
    Backspace();
    TypeCharacter(SmallAUmlaut);
    Key(VK_LEFT);
    Key(VK_DELETE);
    Key(VK_RETURN);
    EXPECT_EQ(Text(item), UUmlaut);
}

} // namespace
