// The indented text format: writing, the lenient reader with its documented quirks, the line
// counter and the level error.

#include "TreeFixture.h"

#include <base/MemoryStream.h>

namespace mktest {
namespace {

// Each node is written as its text in brackets, followed by its children in parentheses if it has
// any. The brackets make an empty text or a leading tab visible, which matters for the reader's
// special cases.
std::string Shape(const TmkTreeNodeList& List) {
    std::string out;
    for (TmkTreeViewNode* node : List) {
        out += (out.empty() ? "" : " ") + ("[" + node->GetText() + "]");
        if (node->GetCount() > 0)
            out += "(" + Shape(node->GetChildList()) + ")";
    }
    return out;
}

class TreeTextTest : public TreeTest {
protected:
    void Read(const std::string& Text) {
        TMemoryStream stream;
        // The size is passed explicitly, so a zero byte inside the text reaches the reader too.
        stream.WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
        // Writing leaves the position at the end of the stream, so it has to go back to the start
        // before reading.
        stream.SetPosition(0);
        Items->ReadStrings(&stream);
    }
    // The qualification is needed because this member hides the free function of the same name.
    std::string Shape() const { return mktest::Shape(Items->GetRoot()->GetChildList()); }
};

TEST_F(TreeTextTest, WritingGivesOneTabIndentedLinePerNodeInPreOrder) {
    BuildSample();
    TMemoryStream stream;
    Items->WriteStrings(&stream);
    // The stream's memory is not a terminated string, so its size gives the length.
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), stream.GetSize()),
              "A\r\n\tA1\r\n\t\tA1a\r\n\tA2\r\nB\r\n\tB1\r\nC\r\n");
    TMemoryStream empty;
    Items->Clear();
    Items->WriteStrings(&empty);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST_F(TreeTextTest, WrittenTextReadsBackToTheSameShape) {
    BuildSample();
    TMemoryStream stream;
    Items->WriteStrings(&stream);
    Items->Clear();
    stream.SetPosition(0);
    Items->ReadStrings(&stream);
    EXPECT_EQ(Shape(), "[A]([A1]([A1a]) [A2]) [B]([B1]) [C]");
}

TEST_F(TreeTextTest, TheReaderFollowsTheDocumentedRules) {
    struct Row {
        const char* Name;
        // A std::string, unlike a character pointer, can hold the row with a zero byte, where a
        // "C" follows the zero.
        std::string Text;
        const char* Shape;
        Integer LineNumber;
    };
    // LineNumber ends two above the number of counted lines: four lines give 6. Blank lines are
    // left out, so "A" and "B" with blanks between them give 4. A line of only indentation does
    // count, so that row has three nodes but also ends at 6.
    const Row rows[] = {
        {"example", "A\r\n\tB\r\n\t\tC\r\nD\r\n", "[A]([B]([C])) [D]", 6},
        {"bare line feeds, carriage returns and no final break", "A\n\tB\rC", "[A]([B]) [C]", 5},
        {"blank lines neither make nodes nor count", "A\r\n\r\n\n\r\nB\r\n", "[A] [B]", 4},
        {"spaces count like tabs, one level each", "A\n B\n \tC\n D", "[A]([B]([C]) [D])", 6},
        {"a leading tab of the first line is text", "\tA\n\tB", "[\tA]([B])", 4},
        {"a text that starts with a line break has no nodes", "\r\nA\r\n", "", 2},
        {"a line of only indentation ends every level", "A\n\tB\n\t\n\tC\n", "[A]([B]) [\tC]", 6},
        {"a zero byte ends the text", std::string("A\n\tB\0C", 6), "[A]([B])", 4},
        {"a return to a level between two tolerated ones is a sibling of the upper one",
         "A\n\t\tB\n\tC\nD", "[A]([B]) [C] [D]", 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Reading appends to what is there, so each row needs an empty collection.
        Items->Clear();
        // The last row needs this handler: its "B" lies two levels below "A" and would raise
        // without it.
        Tree->OnLevelError = [](Integer, bool& RaiseException) { RaiseException = false; };
        Read(row.Text);
        EXPECT_EQ(Shape(), row.Shape);
        EXPECT_EQ(LineNumber, row.LineNumber);
    }
}

TEST_F(TreeTextTest, AJumpOfTwoLevelsAsksOnLevelErrorWithItsLineAndRaisesUnlessCleared) {
    std::vector<Integer> lines;
    Tree->OnLevelError = [&](Integer Line, bool& RaiseException) {
        lines.push_back(Line);
        // The flag arrives already set, so a handler that leaves it alone lets the error be
        // raised.
        EXPECT_TRUE(RaiseException);
    };
    EXPECT_THROW(Read("A\n\t\tB\n"), EmkTreeViewError);
    EXPECT_EQ(lines, std::vector<Integer>{2});
    EXPECT_EQ(Shape(), "[A]") << "the nodes read before the error stay";

    Items->Clear();
    Tree->OnLevelError = [](Integer, bool& RaiseException) { RaiseException = false; };
    Read("A\n\t\tB\n");
    // A tolerated jump does not create the level in between: "B" becomes a direct child of "A".
    EXPECT_EQ(Shape(), "[A]([B])");

    Items->Clear();
    Tree->OnLevelError = nullptr;
    EXPECT_THROW(Read("A\n\t\tB\n"), EmkTreeViewError);
}

TEST_F(TreeTextTest, EmptyNodesBelowTheTopLevelEndTheReadingOfTheirLevels) {
    TmkTreeViewNode* a = Items->AddChild(nullptr, "A");
    Items->AddChild(a, "");
    Items->AddChild(a, "B");
    Items->AddChild(nullptr, "");
    Items->AddChild(nullptr, "C");
    TMemoryStream stream;
    Items->WriteStrings(&stream);
    Items->Clear();
    stream.SetPosition(0);
    Items->ReadStrings(&stream);
    // The empty child is written as a line holding one tab, which ends every level. "B" is then
    // read as a top-level node that keeps its tab as text. The empty top-level node is a blank
    // line and disappears.
    EXPECT_EQ(Shape(), "[A] [\tB] [C]");
}

TEST_F(TreeTextTest, ReadingAppendsAfterTheExistingNodes) {
    Items->AddChild(nullptr, "old");
    Read("new\n\tkid\n");
    EXPECT_EQ(Shape(), "[old] [new]([kid])");
}

TEST_F(TreeTextTest, IndentationReadsToAnyDepthItsCharactersExpress) {
    constexpr Integer depth = 3000;
    std::string text;
    // Line n has n spaces before its "x", so each node is the child of the one before it.
    for (Integer level = 0; level < depth; ++level)
        text += std::string(static_cast<std::size_t>(level), ' ') + "x\n";
    text += "y\n";
    Read(text);
    // The lookups by index below rely on this count: index 2999 is the deepest "x" and index 3000
    // is the "y".
    ASSERT_EQ(Items->GetCount(), depth + 1);
    EXPECT_EQ(Items->GetNodeFromIndex(depth - 1)->GetLevel(), depth - 1);
    EXPECT_EQ(Items->GetNodeFromIndex(depth)->GetLevel(), 0) << "back to the top at once";
}

} // namespace
} // namespace mktest
