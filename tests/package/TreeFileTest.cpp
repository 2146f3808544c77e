// The binary tree stream: its byte layout, round trips, loading's events and options, the
// refusal of malformed streams, the atomic save, the collection copy and the form property.

#include "TreeFixture.h"

#include <EndlessFifo.h>
#include <Raises.h>

#include <mkTreeView/NodeInfo.h>

#include <base/FileStream.h>
#include <base/MemoryStream.h>
#include <vcl/Filer.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace mktest {
namespace {

// The tree's shape and texts: "A(A1(A1a) A2) B(B1) C".
std::string Bytes(TMemoryStream& Stream) {
    // The length is passed along because the streams hold zero bytes, at which a plain C string
    // would end.
    return std::string(static_cast<const char*>(Stream.Memory()),
                       static_cast<std::size_t>(Stream.GetSize()));
}

// Copies the four bytes out, since the offsets follow no alignment, and reads them in the
// machine's own byte order. Offset + 4 must not pass the end of S; nothing here checks it.
Integer Int32At(const std::string& S, std::size_t Offset) {
    Integer v = 0;
    std::memcpy(&v, S.data() + Offset, 4);
    return v;
}

// Overwrites in place and keeps the length, so one damaged field leaves the offsets of the later
// ones valid.
void PutInt32(std::string& S, std::size_t Offset, Integer Value) {
    std::memcpy(S.data() + Offset, &Value, 4);
}

// Save and Load take the fixture's tree through memory, so a test can look at the exact bytes,
// damage them or compare two saves. Load replaces the nodes the tree holds.
class TreeFileTest : public TreeTest {
protected:
    std::string Save(bool Binary = true) {
        TMemoryStream stream;
        Tree->SaveToStream(&stream, Binary);
        return Bytes(stream);
    }
    void Load(const std::string& Data) {
        TMemoryStream stream;
        stream.WriteBuffer(Data.data(), static_cast<Integer>(Data.size()));
        // Writing leaves the position at the end, and loading starts from the current position.
        stream.SetPosition(0);
        Tree->LoadFromStream(&stream);
    }
};

TEST_F(TreeFileTest, AnEmptyTreeIsTheMagicACheckTypeAndAZeroCount) {
    // Five bytes of magic, one of check type and four of count. The explicit length is needed
    // because the literal holds zeros.
    const std::string expected("\x0DMKT\x0D\x00\x00\x00\x00\x00", 10);
    EXPECT_EQ(Save(), expected);
}

// A hand-built record, checked field by field at the offsets of the layout.
TEST_F(TreeFileTest, ANodeRecordHasEveryFieldAtItsOffset) {
    AddOptions({moCheckSupport});
    Items->SetCheckType(mktCheckBox);
    TmkTreeViewNode* a = Items->AddChild(nullptr, "abc");
    a->SetImageIndex(1);
    a->SetSelectedIndex(2);
    a->SetStateIndex(3);
    a->SetOverlayIndex(4);
    a->SetCheckState(mksChecked);
    a->SetCheckType(mktRadioButton);
    a->SetEnabled(false);
    // Data takes four bytes of the record, and a negative value shows that its sign survives: the
    // check at i + 25 reads -2, and the count follows at i + 29.
    a->SetData(reinterpret_cast<Pointer>(std::intptr_t{-2}));
    a->SetColor(0x00112233);
    a->SetVarType(7);
    a->SetVarName("nm");
    a->SetVarValue("val");
    TFont* font = a->GetFont();
    // Longer than the record's font field, which has a length byte and 31 characters: the check
    // below expects the name cut to 31, followed by a zero.
    font->SetName("A font name that is longer than thirty-one characters");
    font->SetHeight(-13);
    font->SetPitch(fpFixed);
    font->SetStyle(TFontStyles{fsBold, fsUnderline});
    font->SetColor(0x00445566);
    Items->AddChild(a, "kid");

    const std::string s = Save();
    ASSERT_EQ(s[5], static_cast<char>(mktCheckBox));
    ASSERT_EQ(Int32At(s, 6), 1);
    ASSERT_EQ(Int32At(s, 10), 103) << "size of the info part: 100 + length of the text";
    // The header takes 10 bytes and the record's size 4, so the first info part begins at 14; the
    // field offsets below count from there.
    const std::size_t i = 14;
    EXPECT_EQ(Int32At(s, i + 0), 1);
    EXPECT_EQ(Int32At(s, i + 4), 2);
    EXPECT_EQ(Int32At(s, i + 8), a->GetStateIndex());
    EXPECT_EQ(Int32At(s, i + 12), 4);
    EXPECT_EQ(Int32At(s, i + 16), a->GetMultiHeight());
    EXPECT_EQ(s[i + 20], static_cast<char>(a->GetCheckState()));
    EXPECT_EQ(s[i + 21], static_cast<char>(mktRadioButton));
    EXPECT_EQ(s[i + 22], 0) << "Enabled";
    EXPECT_EQ(s[i + 23], 0) << "Expanded";
    EXPECT_EQ(s[i + 24], 0) << "Selected";
    EXPECT_EQ(Int32At(s, i + 25), -2);
    EXPECT_EQ(Int32At(s, i + 29), 1) << "Count";
    EXPECT_EQ(Int32At(s, i + 33), 0x00112233);
    EXPECT_EQ(s[i + 37], 0) << "ParentColor";
    EXPECT_EQ(s[i + 38], 0) << "ParentFont";
    EXPECT_EQ(s.substr(i + 39, 4), std::string(4, '\0'));
    EXPECT_EQ(Int32At(s, i + 43), -13);
    EXPECT_EQ(s[i + 47], 2) << "fixed pitch";
    EXPECT_EQ(s[i + 48], 0b0101) << "bold and underline";
    EXPECT_EQ(s[i + 49], 0);
    EXPECT_EQ(s[i + 50], 31);
    EXPECT_EQ(s.substr(i + 51, 31),
              std::string("A font name that is longer than thirty-one").substr(0, 31));
    EXPECT_EQ(s[i + 82], 0);
    EXPECT_EQ(Int32At(s, i + 83), 0x00445566);
    EXPECT_EQ(Int32At(s, i + 87), 7);
    // The info part holds just the lengths of the variable's name and value, 2 and 3. The
    // characters come after it, at i + 103, so the record's size of 103 does not count them.
    EXPECT_EQ(Int32At(s, i + 91), 2);
    EXPECT_EQ(Int32At(s, i + 95), 3);
    // The literal is split because a, b and c are hexadecimal digits and would be taken into the
    // escape before them.
    EXPECT_EQ(s.substr(i + 99, 4), "\x03"
                                   "abc");
    EXPECT_EQ(s.substr(i + 103, 5), "nmval");
    EXPECT_EQ(Int32At(s, i + 108), 103) << "the child's record follows the strings";
    // 103 bytes of info and 5 of strings put the child's size at i + 108; with its 4 bytes and its
    // own 103 the stream ends at 229. The top count at 6 is 1, since the child is counted in its
    // parent's record.
    EXPECT_EQ(s.size(), i + 108 + 4 + 103);
}

TEST_F(TreeFileTest, AThreeCharacterLeafIsFourPlusOneHundredThreeBytesWithZeroedUnusedFields) {
    Items->AddChild(nullptr, "abc");
    const std::string s = Save();
    ASSERT_EQ(s.size(), 10u + 4 + 103);
    EXPECT_EQ(Int32At(s, 10), 103);
    // With the control's font, the font fields are written as zeros.
    EXPECT_EQ(s.substr(14 + 39, 48), std::string(48, '\0'));
}

TEST_F(TreeFileTest, ALongTextIsCutTo255Characters) {
    Items->AddChild(nullptr, std::string(300, 'x'));
    const std::string s = Save();
    // 100 fixed bytes plus the 255 characters that a one-byte length can tell make 355, the
    // largest record the loader accepts.
    EXPECT_EQ(Int32At(s, 10), 355);
    Load(s);
    EXPECT_EQ(Items->GetFirstNode()->GetText(), std::string(255, 'x'));
}

TEST_F(TreeFileTest, ARoundTripKeepsEveryStoredAttribute) {
    AddOptions({moCheckSupport, moMultiSelect});
    Items->SetCheckType(mktCheckBox);
    BuildSample();
    TmkTreeViewNode* a = N("A");
    a->SetCheckState(mksChecked);
    a->SetCheckType(mktRadioButton);
    N("A2")->SetCheckState(mksChecked);
    a->SetImageIndex(5);
    a->SetSelectedIndex(6);
    a->SetOverlayIndex(1);
    a->SetData(reinterpret_cast<Pointer>(std::intptr_t{-7}));
    a->SetVarType(3);
    a->SetVarName("name");
    a->SetVarValue("value");
    N("B")->SetColor(0x00ABCDEF);
    N("B")->SetEnabled(false);
    // Indexes beyond 16 bits are kept apart from the node's own fields.
    N("C")->SetImageIndex(100000);
    N("C")->SetSelectedIndex(-32768);
    N("B1")->GetFont()->SetName("Mono");
    N("B1")->GetFont()->SetStyle(TFontStyles{fsItalic, fsStrikeOut});
    a->Expand(false);
    Items->SelectNode(N("A1"), stSet);
    Items->SelectNode(N("C"), stSet);
    const std::string saved = Save();

    Restart();
    // The options are not part of the stream, so the new tree needs them before it loads.
    AddOptions({moCheckSupport, moMultiSelect});
    Load(saved);
    EXPECT_EQ(Shape(), "A(A1(A1a) A2) B(B1) C");
    EXPECT_EQ(Items->GetCheckType(), mktCheckBox);
    // The old pointer belonged to the tree before Restart, so the node is looked up again.
    a = N("A");
    EXPECT_EQ(a->GetCheckState(), mksChecked);
    EXPECT_EQ(a->GetCheckType(), mktRadioButton);
    EXPECT_EQ(N("A2")->GetCheckState(), mksChecked);
    EXPECT_EQ(a->GetImageIndex(), 5);
    EXPECT_EQ(a->GetSelectedIndex(), 6);
    EXPECT_EQ(a->GetOverlayIndex(), 1);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(a->GetData()), -7);
    EXPECT_EQ(a->GetVarType(), 3);
    EXPECT_EQ(a->GetVarName(), "name");
    EXPECT_EQ(a->GetVarValue(), "value");
    EXPECT_TRUE(a->GetExpanded());
    EXPECT_FALSE(N("B")->GetExpanded());
    EXPECT_FALSE(N("B")->GetParentColor());
    EXPECT_EQ(N("B")->GetColor(), 0x00ABCDEF);
    EXPECT_FALSE(N("B")->GetEnabled());
    EXPECT_EQ(N("C")->GetImageIndex(), 100000);
    EXPECT_EQ(N("C")->GetSelectedIndex(), -32768);
    EXPECT_TRUE(N("A")->GetParentFont());
    ASSERT_FALSE(N("B1")->GetParentFont());
    EXPECT_EQ(N("B1")->GetFont()->GetName(), "Mono");
    EXPECT_EQ(N("B1")->GetFont()->GetStyle(), (TFontStyles{fsItalic, fsStrikeOut}));
    EXPECT_EQ(SelectedTexts(), "A1 C");
    // And what was read writes out the same bytes again.
    EXPECT_EQ(Save(), saved);
}

// Each push button type with its state, the time button's being the highest check state there
// is; a disabled button shows the padlock.
TEST_F(TreeFileTest, PushButtonStatesSaveAndLoadBack) {
    const auto marks = [this] {
        std::string out;
        for (TmkTreeViewNode* node = Items->GetFirstNode(); node; node = node->GetNext())
            out += (out.empty() ? "" : " ") + node->GetText() + ":" +
                   std::to_string(node->GetCheckType()) + "," +
                   std::to_string(node->GetCheckState()) + "," +
                   std::to_string(node->GetStateIndex()) + (node->GetEnabled() ? "" : ",off");
        return out;
    };
    AddOptions({moCheckSupport});
    const struct {
        const char* Parent;
        TCheckType Type;
        std::vector<const char*> Children;
    } groups[] = {{"Texts", mktTextButton, {"t1", "t2"}},
                  {"Numbers", mktNumberButton, {"n1"}},
                  {"Dates", mktDateButton, {"d1"}},
                  {"Times", mktTimeButton, {"m1", "m2"}}};
    for (const auto& group : groups) {
        TmkTreeViewNode* parent = Items->AddChild(nullptr, group.Parent);
        for (const char* child : group.Children)
            Items->AddChild(parent, child);
        parent->SetCheckType(group.Type);
    }
    N("m2")->SetEnabled(false);
    Items->SetCheckType(mktTimeButton);
    // Each mark is text:check type,check state,state index. A node's state comes from the type of
    // its parent, or of the collection at the top level: t1 has type 0 but state 4 from Texts,
    // while Texts has type 4 but state 7 from the collection. The enabled nodes show state plus 5,
    // so t1 has 4 + 5 = 9; the disabled m2 shows 13.
    const std::string expected = "Texts:4,7,12 t1:0,4,9 t2:0,4,9 Numbers:5,7,12 n1:0,5,10 "
                                 "Dates:6,7,12 d1:0,6,11 Times:7,7,12 m1:0,7,12 m2:0,7,13,off";
    ASSERT_EQ(marks(), expected);
    const std::string saved = Save();

    Restart();
    AddOptions({moCheckSupport});
    Load(saved);
    EXPECT_EQ(Items->GetCheckType(), mktTimeButton);
    EXPECT_EQ(marks(), expected);
    EXPECT_EQ(Save(), saved);
}

TEST_F(TreeFileTest, VariableStringsComeBackCutAtAZeroByte) {
    // The length of 5 keeps the zero and what follows in the name; the bare literal would give
    // "ab" and prove nothing.
    Items->AddChild(nullptr, "a")->SetVarName(std::string("ab\0cd", 5));
    Load(Save());
    EXPECT_EQ(Items->GetFirstNode()->GetVarName(), "ab");
}

TEST_F(TreeFileTest, ATreeSavedAtDesignTimeLoadsWithNoSelection) {
    BuildSample();
    Items->SelectNode(N("B"), stSet);
    ASSERT_EQ(SelectedTexts(), "B");
    Tree->SetDesigning(true);
    const std::string designed = Save();
    Load(designed);
    EXPECT_EQ(SelectedTexts(), "");
}

TEST_F(TreeFileTest, WithAutoExpandLoadingDoesNotRestoreTheSavedExpansion) {
    BuildSample();
    N("A")->Expand(false);
    const std::string saved = Save();
    // The same bytes, with A marked as expanded, are loaded into a new tree each time; the option
    // alone makes the difference.
    for (const bool autoExpand : {false, true}) {
        Restart();
        if (autoExpand)
            AddOptions({moAutoExpand});
        Load(saved);
        EXPECT_EQ(N("A")->GetExpanded(), !autoExpand) << "moAutoExpand " << autoExpand;
    }
}

TEST_F(TreeFileTest, LoadingReplacesTheNodesWithDeletionsFirstThenAChangePerNode) {
    Items->AddChild(Items->AddChild(nullptr, "X"), "Y");
    const std::string saved = Save();
    Items->Clear();
    Items->AddChild(nullptr, "old");
    Spy();
    Load(saved);
    std::erase_if(Events, [](const std::string& E) {
        return E.rfind("Deletion:", 0) != 0 && E.rfind("Change:", 0) != 0;
    });
    EXPECT_EQ(Events, (std::vector<std::string>{"Deletion:old", "Change:", "Change:"}))
        << "nodes are added with empty texts and read afterwards";
    EXPECT_EQ(Shape(), "X(Y)");
}

TEST_F(TreeFileTest, AStreamWithoutTheMagicIsReadAsTextFromWhereReadingBegan) {
    TMemoryStream stream;
    stream.WriteBuffer("skip", 4);
    stream.WriteBuffer("P\r\n\tQ\r\n", 7);
    // Looking for the magic uses up bytes, so the text reader has to go back to 4, where reading
    // began. Going back to 0 would give "skipP" as the first node.
    stream.SetPosition(4);
    Tree->LoadFromStream(&stream);
    EXPECT_EQ(Shape(), "P(Q)");
    Load("ab");
    EXPECT_EQ(Shape(), "ab") << "fewer than five bytes are text";
}

// Outside input: each kind of damage gives EReadError with a message that says what is wrong,
// and the nodes read before it stay a consistent tree.
TEST_F(TreeFileTest, MalformedStreamsRaiseReadErrorsAndLeaveAConsistentTree) {
    Items->AddChild(Items->AddChild(nullptr, "A"), "B");
    Items->AddChild(nullptr, "C")->SetVarName("v");
    const std::string good = Save();
    // Offsets: top count 6; A's size 10, info 14; B's size 115; C's size 220, info 224.
    const std::size_t a = 10, b = 115, c = 220;
    // Confirms the offsets before the rows rely on them: one-letter texts make each info part 101
    // bytes, so B's size stands at 10 + 4 + 101 = 115 and C's at 115 + 4 + 101 = 220.
    ASSERT_EQ(Int32At(good, b), 101);
    ASSERT_EQ(Int32At(good, c), 101);
    struct Row {
        const char* Name;
        std::function<void(std::string&)> Damage;
        const char* Message;
        const char* Left;
    };
    // What is left depends on when the fault is noticed. A negative child count refuses A's own
    // record, so nothing remains; a huge one is noticed after A was made, so A stays. The huge top
    // count is noticed when the bytes run out, after all three nodes. A text length of 9 in B
    // would need a size of 109 and not 101. Cutting at c + 50 leaves 46 bytes of C's info part,
    // and dropping the last byte takes the "v" of its variable name.
    const Row rows[] = {
        {"size below 100", [&](std::string& s) { PutInt32(s, a, 99); }, "outside 100..355", ""},
        {"size above 355", [&](std::string& s) { PutInt32(s, b, 356); }, "outside 100..355", "A"},
        {"negative top count", [](std::string& s) { PutInt32(s, 6, -1); }, "negative", ""},
        {"impossible top count", [](std::string& s) { PutInt32(s, 6, 1 << 30); }, "stream ends",
         "A(B) C"},
        {"negative child count", [&](std::string& s) { PutInt32(s, a + 4 + 29, -5); }, "negative",
         ""},
        {"impossible child count", [&](std::string& s) { PutInt32(s, a + 4 + 29, 0x7FFFFFFF); },
         "more than", "A"},
        {"negative string length", [&](std::string& s) { PutInt32(s, c + 4 + 91, -1); }, "negative",
         "A(B)"},
        {"string past the end", [&](std::string& s) { PutInt32(s, c + 4 + 91, 1000); },
         "runs past the end", "A(B)"},
        {"text longer than its record", [&](std::string& s) { s[b + 4 + 99] = 9; }, "does not fill",
         "A"},
        {"check state out of range", [&](std::string& s) { s[b + 4 + 20] = 40; }, "check state",
         "A"},
        {"record cut short", [&](std::string& s) { s.resize(c + 50); }, "cut short", "A(B)"},
        {"string cut short", [&](std::string& s) { s.pop_back(); }, "runs past the end", "A(B)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        std::string bad = good;
        row.Damage(bad);
        if (const auto e = RaisedBy<EReadError>([&] { Load(bad); })) {
            EXPECT_NE(std::string(e->what()).find(row.Message), std::string::npos) << e->what();
        }
        // Every node read whole stays, with its fields; none is made for the failing record.
        EXPECT_EQ(Shape(), row.Left);
        ExpectConsistent();
        // The error must not leave an update open, or the tree would stay in its updating state
        // after the failed load.
        EXPECT_FALSE(Items->IsUpdating());
    }
}

// A stream cut off inside a record keeps every node read whole before it, each with all its
// fields, and the error names the fault.
TEST_F(TreeFileTest, AStreamCutOffKeepsTheNodesReadWholeWithTheirFields) {
    Items->AddChild(nullptr, "first")->SetVarName("name");
    TmkTreeViewNode* parent = Items->AddChild(nullptr, "parent");
    parent->SetImageIndex(7);
    Items->AddChild(parent, "child");
    const std::string whole = Save();
    // Cut inside the child's record (its text is the last thing in the stream).
    const std::string cut = whole.substr(0, whole.size() - 3);
    if (const auto e = RaisedBy<EReadError>([&] { Load(cut); })) {
        EXPECT_NE(std::string(e->what()).find("cut short"), std::string::npos) << e->what();
    }
    // The parent's record announced one child that never came whole; the parent stays all the
    // same, without children.
    EXPECT_EQ(Shape(), "first parent");
    EXPECT_EQ(N("first")->GetVarName(), "name");
    EXPECT_EQ(N("parent")->GetImageIndex(), 7) << "the parent's own fields were applied";
    ExpectConsistent();
}

// Every tree the component can hold loads back, however deep: nothing walks it on the call
// stack. A chain deeper than any stack frame budget would allow under the sanitizers.
TEST_F(TreeFileTest, ADeepChainSavesAndLoadsBackInBothFormats) {
    constexpr Integer depth = 20000;
    TmkTreeViewNode* node = nullptr;
    for (Integer level = 0; level < depth; ++level)
        node = Items->AddChild(node, "n" + std::to_string(level));
    // The first round replaces the built chain with its own binary copy, and the second saves that
    // copy as text, so each format handles the full depth.
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        TMemoryStream stream;
        Tree->SaveToStream(&stream, binary);
        stream.SetPosition(0);
        Tree->LoadFromStream(&stream);
        ASSERT_EQ(Items->GetCount(), depth);
        TmkTreeViewNode* last = Items->GetNodeFromIndex(depth - 1);
        EXPECT_EQ(last->GetLevel(), depth - 1);
        EXPECT_EQ(last->GetText(), "n" + std::to_string(depth - 1));
    }
    // Clearing is part of the test: freeing 20000 nested nodes must not recurse either.
    Items->Clear();
    EXPECT_EQ(Items->GetCount(), 0);
}

// The depth a stream claims is limited only by its bytes: a chain of records that each
// announce one child and run out reads as deep as the bytes go, then names the fault.
TEST_F(TreeFileTest, AChainOfRecordsEndingTooSoonKeepsWhatWasRead) {
    std::string s("\x0DMKT\x0D\x00\x01\x00\x00\x00", 10);
    // The record is all zeros but for its one announced child. With an empty text its size is
    // exactly 100, the smallest that is accepted.
    TNodeInfo info{};
    info.Count = 1;
    const Integer size = 100;
    constexpr Integer records = 3000;
    for (Integer level = 0; level < records; ++level) {
        s.append(reinterpret_cast<const char*>(&size), 4);
        // The struct's first 100 bytes are copied as they lie in memory, so this needs its layout
        // to be that of the stream.
        s.append(reinterpret_cast<const char*>(&info), 100);
    }
    if (const auto e = RaisedBy<EReadError>([&] { Load(s); })) {
        EXPECT_NE(std::string(e->what()).find("more than the stream holds"), std::string::npos)
            << e->what();
    }
    // The last record announces a child where no bytes are left, yet it was read whole itself and
    // counts among the 3000.
    EXPECT_EQ(Items->GetCount(), records);
    ExpectConsistent();
}

// A node class whose record cannot be written, to make a save fail half-way.
class TFailingNode : public TmkTreeViewNode {
public:
    using TmkTreeViewNode::TmkTreeViewNode;
    // Raises when this node's record is due. The test adds the node last, so the sample's records
    // have been dealt with by then and the save breaks off after real output.
    void WriteData(TStream*, TNodeInfo*) override { throw EWriteError("disk full"); }
};

TEST_F(TreeFileTest, AFailedSaveLeavesTheOldFileWhole) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // directory, which is what the count of files at the end relies on.
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("mktree-atomic-save") + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "tree.mkt").string();
    BuildSample();
    Tree->SaveToFile(file, true);
    const std::string before = Save();

    // Applies to nodes created from now on, so the sample keeps its ordinary class and just the
    // added node fails.
    Tree->OnCreateNode = [](TObject*, TmkTreeViewNodeClass& NodeClass) {
        NodeClass = mkNodeClass<TFailingNode>;
    };
    Items->AddChild(nullptr, "fails");
    EXPECT_THROW(Tree->SaveToFile(file, true), EWriteError);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "no temporary file is left behind";
    std::filesystem::remove_all(dir);
}

// Files move in pieces of a megabyte; the second sample is larger than two of them, with
// records that straddle the pieces' borders.
TEST_F(TreeFileTest, LoadFromFileReadsBothFormatsAndReportsAMissingFile) {
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("mktree-load") + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const bool large : {false, true}) {
        Items->Clear();
        BuildSample();
        if (large)
            for (int i = 0; i < 9000; ++i)
                Items->AddChild(N("C"), std::to_string(i) + std::string(250, 'x'));
        const std::string shape = Shape();
        for (const bool binary : {true, false}) {
            const std::string file = (dir / (binary ? "t.mkt" : "t.txt")).string();
            Tree->SaveToFile(file, binary);
            // The 9000 texts hold 2250000 letters x and 34890 digits, which passes 2 << 20 =
            // 2097152 in the text format even without tabs and line ends. No text is longer than
            // 254 characters, so the cut at 255 leaves the shape equal.
            if (large) {
                EXPECT_GT(std::filesystem::file_size(file), 2u << 20);
            }
            Items->Clear();
            Tree->LoadFromFile(file);
            EXPECT_EQ(Shape(), shape) << binary << large;
        }
    }
    EXPECT_THROW(Tree->LoadFromFile((dir / "missing.mkt").string()), EFOpenError);
    std::filesystem::remove_all(dir);
}

// A pipe reports a size of 0; the tree must still be read to the end of its data, in both
// formats, and a save to it must reach its reader instead of replacing it.
TEST_F(TreeFileTest, LoadFromFileAndSaveToFileWorkThroughAPipe) {
    // By default, writing to a pipe whose reader has gone ends the whole process; ignored, it
    // becomes an error of that write.
    std::signal(SIGPIPE, SIG_IGN);
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("mktree-pipe") + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    BuildSample();
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary);
        std::string passed;
        // Opening a pipe waits until its other end is opened too, so the reader must run in a
        // thread of its own while SaveToFile writes.
        std::thread reader([&] {
            std::ifstream in(fifo, std::ios::binary);
            passed.assign(std::istreambuf_iterator<char>(in), {});
        });
        Tree->SaveToFile(fifo, binary);
        reader.join();
        EXPECT_FALSE(passed.empty());
        Items->Clear();
        // The temporary stream closes at the end of the statement, which is what tells the loading
        // side that the data is over.
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << passed; });
        Tree->LoadFromFile(fifo);
        writer.join();
        EXPECT_EQ(Shape(), "A(A1(A1a) A2) B(B1) C");
    }
    // A save that wrote a new file and renamed it over the old one would have left an ordinary
    // file here.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    std::filesystem::remove_all(dir);
}

// A file that is no tree text is refused by its first bytes: a device of zeros at once, a huge
// sparse file without reading it into memory. A tree followed by endless zeros is read only as
// far as the tree goes, from a huge file as from a pipe that never ends, and loads.
TEST_F(TreeFileTest, LoadFromFileReadsEndlessOrHugeSourcesOnlyAsFarAsTheTreeGoes) {
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("mktree-endless") + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    constexpr std::uintmax_t hugeSize = std::uintmax_t{3} << 30;
    const std::string zeros = (dir / "zeros.txt").string();
    std::ofstream(zeros).close();
    // Growing a file this way adds zeros without writing them, so 3 GiB take hardly any room where
    // the file system keeps sparse files.
    std::filesystem::resize_file(zeros, hugeSize);
    const std::string text = (dir / "tree.txt").string();
    std::ofstream(text, std::ios::binary) << "A\n\tB\n";
    std::filesystem::resize_file(text, hugeSize);
    for (const std::string& refused : {std::string("/dev/zero"), zeros}) {
        SCOPED_TRACE(refused);
        BuildSample();
        if (const auto e = RaisedBy<EReadError>([&] { Tree->LoadFromFile(refused); })) {
            EXPECT_NE(std::string(e->what()).find("Not a tree file"), std::string::npos)
                << e->what();
        }
        ExpectConsistent();
    }
    // Here real lines come first, so the zeros after them end the text instead of having the file
    // refused.
    Tree->LoadFromFile(text);
    EXPECT_EQ(Shape(), "A(B)");
    struct Row {
        const char* Name;
        std::string Head;
        const char* Shape;
    } const rows[] = {
        {"binary", std::string("\x0DMKT\x0D\x00\x00\x00\x00\x00", 10), ""},
        {"text", "A\r\n\tB\r\n", "A(B)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Fills the tree so that the binary row, whose count is 0, has nodes to remove; an empty
        // shape then shows that the load took place.
        BuildSample();
        TEndlessFifo fifo((dir / "endless").string(), row.Head);
        Tree->LoadFromFile(fifo.Path());
        EXPECT_EQ(Shape(), row.Shape);
        // Some reading ahead is allowed, as data may be taken in blocks, but it must stay below a
        // quarter of the cap.
        EXPECT_LT(fifo.Join(), TEndlessFifo::Cap / 4) << "the rest of the pipe was read";
    }
    std::filesystem::remove_all(dir);
}

TEST_F(TreeFileTest, AssigningACollectionCopiesEveryNodeThroughTheStream) {
    BuildSample();
    N("A1")->SetData(reinterpret_cast<Pointer>(std::intptr_t{42}));
    N("B")->SetVarValue("v");
    N("A")->Expand(false);
    auto* other = new TCustommkTreeView(Form);
    other->SetParent(Form);
    other->GetItems()->AddChild(nullptr, "replaced");
    other->GetItems()->Assign(Items);
    EXPECT_EQ(ShapeOf(other->GetItems()->GetRoot()->GetChildList()), "A(A1(A1a) A2) B(B1) C");
    TmkTreeViewNode* a1 = other->GetItems()->Find(TFindOptions{mkfoText}, "A1", nullptr);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(a1->GetData()), 42);
    EXPECT_TRUE(a1->GetParent()->GetExpanded());
    // A node is no collection, so the assignment is refused with the conversion error.
    EXPECT_THROW(other->GetItems()->Assign(N("A")), EConvertError);
    // Copying a collection onto itself keeps its nodes instead of clearing them first.
    Items->Assign(Items);
    EXPECT_EQ(Shape(), "A(A1(A1a) A2) B(B1) C");
}

// A filer that only records what the collection declares.
class TRecordingFiler : public TFiler {
public:
    // No stream stands behind this filer, so the test calls the recorded procedures itself with
    // one of its own.
    TRecordingFiler() : TFiler(nullptr) {}
    void DefineProperty(const String&, const TReaderProc&, const TWriterProc&, bool) override {}
    void DefineBinaryProperty(const String& Name, const TStreamProc& Read, const TStreamProc& Write,
                              bool HasData) override {
        // Keeps the two procedures instead of calling them, and takes HasData as the collection's
        // answer to whether the property is worth storing.
        Names.push_back(Name);
        ReadProc = Read;
        WriteProc = Write;
        Stored = HasData;
    }
    std::vector<String> Names;
    TStreamProc ReadProc, WriteProc;
    bool Stored = false;
};

TEST_F(TreeFileTest, TheFormPropertyDataIsStoredOnlyWhenItDiffersFromTheAncestor) {
    auto* ancestor = new TCustommkTreeView(Form);
    ancestor->SetParent(Form);
    struct Row {
        const char* Name;
        std::vector<const char*> Mine, Theirs;
        bool UseAncestor;
        TCheckType CheckType;
        bool Stored;
    };
    // The last row has equal nodes on both sides; the check type, left unset in the ancestor, is
    // then reason enough to store.
    const Row rows[] = {
        {"empty, no ancestor", {}, {}, false, mktNone, false},
        {"nodes, no ancestor", {"a"}, {}, false, mktNone, true},
        {"equal to the ancestor", {"a", "b"}, {"a", "b"}, true, mktNone, false},
        {"a text differs", {"a", "b"}, {"a", "B"}, true, mktNone, true},
        {"another count", {"a"}, {"a", "b"}, true, mktNone, true},
        {"equal but with a check type", {"a"}, {"a"}, true, mktCheckBox, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Items->Clear();
        ancestor->GetItems()->Clear();
        Items->SetCheckType(row.CheckType);
        for (const char* text : row.Mine)
            Items->AddChild(nullptr, text);
        for (const char* text : row.Theirs)
            ancestor->GetItems()->AddChild(nullptr, text);
        TRecordingFiler filer;
        if (row.UseAncestor)
            filer.SetAncestor(ancestor->GetItems());
        Items->DefineProperties(&filer);
        EXPECT_EQ(filer.Names, std::vector<String>{"Data"});
        EXPECT_EQ(filer.Stored, row.Stored);
    }
}

TEST_F(TreeFileTest, TheFormPropertyHoldsTheCollectionLayoutWithoutMagic) {
    BuildSample();
    TRecordingFiler filer;
    Items->DefineProperties(&filer);
    TMemoryStream stream;
    filer.WriteProc(&stream);
    // Dropping the five bytes of magic leaves the check type, the count and the records.
    EXPECT_EQ(Bytes(stream), Save().substr(5));
    Items->Clear();
    // The write has left the position at the end, and ReadProc starts from where the stream
    // stands.
    stream.SetPosition(0);
    filer.ReadProc(&stream);
    EXPECT_EQ(Shape(), "A(A1(A1a) A2) B(B1) C");
}

// A read that nobody watches makes each node in one step; one with handlers makes it through
// AddChild and the setters, with their events. Both leave the same nodes (which save to the
// same bytes), native items and selection.
TEST_F(TreeFileTest, ReadingWithAndWithoutHandlersLeavesTheSameTree) {
    AddOptions({moMultiSelect, moCheckSupport});
    BuildSample();
    N("A")->SetImageIndex(5);
    N("A")->SetSelectedIndex(-70000);
    N("A1")->SetOverlayIndex(2);
    N("A1")->SetStateIndex(3);
    N("A1")->SetMultiHeight(3);
    N("A1a")->SetVarName("v");
    N("B")->SetCheckType(mktCheckBox);
    N("B1")->SetCheckState(mksChecked);
    N("B1")->SetEnabled(false);
    N("C")->SetColor(0x00123456);
    N("C")->GetFont()->SetName("Mono");
    N("A2")->SetData(reinterpret_cast<Pointer>(std::intptr_t{9}));
    // Opens A together with A1, so the saved records carry more than one expanded node and A1a is
    // visible when it is selected.
    N("A")->Expand(true);
    Items->SelectNode(N("A1a"), stSet);
    Items->SelectNode(N("C"), stSet);
    const std::string saved = Save();
    std::string pictures[2];
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "with handlers" : "without handlers");
        Restart();
        AddOptions({moMultiSelect, moCheckSupport});
        if (watched)
            Spy();
        Load(saved);
        EXPECT_EQ(Save(), saved);
        ExpectConsistent();
        // Equal bytes say nothing about the native items, so both ways also leave a picture of the
        // control to compare.
        pictures[watched ? 1 : 0] = Picture();
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

} // namespace
} // namespace mktest
