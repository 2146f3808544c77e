// Tree files with UTF-8 texts, the code page of today's systems, and with Windows-1252 texts
// written on the old platform: texts come back as they went, stored length limits cut between
// characters, and an old file reads as its characters once its code page is chosen.

#include "TreeFixture.h"

#include <base/CodePage.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace mktest {
namespace {

class TreeUtf8Test : public TreeTest {
protected:
    void SetUp() override {
        FSaved = GetAnsiCodePage();
        SetAnsiCodePage(CP_UTF8NAME);
        TreeTest::SetUp();
        FDir =
            std::filesystem::temp_directory_path() / ("mktree-utf8-" + std::to_string(::getpid()));
        std::filesystem::create_directories(FDir);
    }
    void TearDown() override {
        std::filesystem::remove_all(FDir);
        TreeTest::TearDown();
        SetAnsiCodePage(FSaved);
    }
    std::string File(const char* Name) const { return (FDir / Name).string(); }

private:
    String FSaved;
    std::filesystem::path FDir;
};

const std::string Greeting = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE6\xA8\xB9 \xF0\x9F\x8C\xB3"; // Grüße 樹 🌳

TEST_F(TreeUtf8Test, TextsRoundTripThroughBothFileFormats) {
    TmkTreeViewNode* parent = Items->AddChild(nullptr, Greeting);
    Items->AddChild(parent, "\xC3\x84pfel");
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string file = File(binary ? "t.mkt" : "t.txt");
        Tree->SaveToFile(file, binary);
        Items->Clear();
        Tree->LoadFromFile(file);
        ASSERT_NE(Items->GetFirstNode(), nullptr);
        EXPECT_EQ(Items->GetFirstNode()->GetText(), Greeting);
        EXPECT_EQ(Items->GetFirstNode()->GetFirstChild()->GetText(), "\xC3\x84pfel");
    }
}

// The binary record keeps 255 bytes of text and 31 of a font name; a longer UTF-8 text loses
// whole characters, never half of one.
TEST_F(TreeUtf8Test, StoredLengthLimitsCutBetweenCharacters) {
    std::string text = "xx";
    for (int i = 0; i < 200; ++i)
        text += "\xC3\xBC"; // 402 bytes: the 255-byte limit falls inside a character
    std::string font;
    for (int i = 0; i < 20; ++i)
        font += "\xC3\xA9"; // 40 bytes: the 31-byte limit falls inside a character
    TmkTreeViewNode* node = Items->AddChild(nullptr, text);
    node->GetFont()->SetName(font);
    Tree->SaveToFile(File("t.mkt"), true);
    Items->Clear();
    Tree->LoadFromFile(File("t.mkt"));
    node = Items->GetFirstNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetText(), text.substr(0, 254));
    ASSERT_FALSE(node->GetParentFont());
    EXPECT_EQ(node->GetFont()->GetName(), font.substr(0, 30));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(node->GetText())), node->GetText()) << "no broken character";
}

TEST_F(TreeUtf8Test, AWindows1252FileReadsAsItsCharactersWithThatCodePageChosen) {
    {
        std::ofstream out(File("old.txt"), std::ios::binary);
        out << "Gr\xFC\xDF"
               "e\n\t\x80 20\n";
    }
    SetAnsiCodePage(CP_WINDOWS1252);
    Tree->LoadFromFile(File("old.txt"));
    TmkTreeViewNode* node = Items->GetFirstNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(AnsiToUtf8(node->GetText()), "Gr\xC3\xBC\xC3\x9F"
                                           "e");
    ASSERT_NE(node->GetFirstChild(), nullptr);
    EXPECT_EQ(AnsiToUtf8(node->GetFirstChild()->GetText()), "\xE2\x82\xAC 20");
}

} // namespace
} // namespace mktest
