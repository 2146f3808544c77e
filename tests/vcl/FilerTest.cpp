// Writing components into form files and reading them back, in the binary and the text form.

#include "FilerTestClasses.h"
#include "VclFixture.h"

#include <base/AtomicFile.h>
#include <base/MemoryStream.h>
#include <base/StringStream.h>
#include <gfx/Color.h>
#include <vcl/FormText.h>
#include <vcl/Menus.h>

#include <FileContent.h>
#include <Raises.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <unistd.h>

namespace {

using namespace filertest;

// Every byte value once, so that the binary property spans more than one line of hex.
String AllBytes(int count) {
    // The count decides how many lines the hex form takes at 32 bytes a line: 33 bytes fill one
    // line and put the last byte, 20 in hex, alone on the second; 70 bytes take three lines.
    String bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

// Gives the writer's text for Root, copied by size because the stream's memory need not end in a
// zero. With an Ancestor the text holds the differences from it.
String ToText(TComponent* Root, TComponent* Ancestor = nullptr) {
    TMemoryStream stream;
    WriteComponentToStream(Root, &stream, TFormEncoding::Text, Ancestor);
    return String(static_cast<const char*>(stream.Memory()),
                  static_cast<std::size_t>(stream.GetSize()));
}

// Puts the bytes into an empty stream and rewinds it, since reading starts at the current
// position. The stream is returned so that a call can stand as an argument of the reading
// function.
TMemoryStream* Fill(TMemoryStream* stream, const String& bytes) {
    stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

class FilerTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        RegisterTestClasses();
        // The log is shared by the tests; lines from an earlier one would spoil a comparison.
        Log().clear();
    }

    // A form with two trees, the second inside the first, that uses every kind of property.
    std::unique_ptr<TTestForm> BuildForm() {
        auto form = std::make_unique<TTestForm>(nullptr);
        form->SetName("Form1");
        form->SetCaption("Nodes");
        form->SetBounds(10, 20, 300, 200);
        form->DesignSize = TPoint{300, 180};
        // The form owns both trees, which makes them its components 0 and 1 and deletes them with
        // it; the parents alone put Tree2 inside Tree1.
        auto* outer = new TTestTree(form.get());
        outer->SetName("Tree1");
        outer->SetParent(form.get());
        outer->SetBounds(8, 8, 150, 120);
        outer->GetFont()->SetName("Courier New");
        outer->GetFont()->SetStyle(TFontStyles{fsBold, fsUnderline});
        outer->GetFont()->SetColor(clNavy);
        outer->SetColor(0x123456);
        outer->SetOptions(TTestOptions{moAutoScroll, moReadOnly});
        outer->SetBorderStyle(bsNone);
        // A quote, a tab, a byte above 127 and a run too long for one line, so that doubling,
        // character codes and splitting are all needed.
        outer->SetTitle("It's \"quoted\"\tand caf\xE9 " + String(80, 'x'));
        outer->SetRatio(-2.75e-3);
        outer->GetItems()->Data = AllBytes(70);
        outer->GetItems()->SetCheckType(3);
        outer->OnChangeName = "TreeChanged";
        auto* inner = new TTestTree(form.get());
        inner->SetName("Tree2");
        inner->SetParent(outer);
        inner->SetBounds(4, 4, 60, 40);
        inner->SetOptions(TTestOptions{});
        // The trees point at each other, so whichever is read first names a component that does
        // not exist yet.
        outer->SetBuddy(inner);
        inner->SetBuddy(outer);
        return form;
    }

    // Compares the forms' own values, then their components pair by pair. A failed ASSERT ends
    // this function but not the test that called it. The written form may own nothing but
    // TTestTree components, each with a parent and a buddy, because these are used without a
    // check.
    static void ExpectSameForm(TTestForm* read, TTestForm* written) {
        EXPECT_EQ(read->GetName(), written->GetName());
        EXPECT_EQ(read->GetCaption(), written->GetCaption());
        EXPECT_EQ(read->GetBoundsRect(), written->GetBoundsRect());
        EXPECT_EQ(read->DesignSize, written->DesignSize);
        ASSERT_EQ(read->GetComponentCount(), written->GetComponentCount());
        for (Integer i = 0; i < written->GetComponentCount(); ++i) {
            auto* expected = dynamic_cast<TTestTree*>(written->GetComponent(i));
            auto* actual = dynamic_cast<TTestTree*>(read->GetComponent(i));
            ASSERT_NE(actual, nullptr);
            SCOPED_TRACE(expected->GetName());
            EXPECT_EQ(actual->GetName(), expected->GetName());
            ASSERT_NE(actual->GetParent(), nullptr);
            EXPECT_EQ(actual->GetParent()->GetName(), expected->GetParent()->GetName());
            EXPECT_EQ(actual->GetBoundsRect(), expected->GetBoundsRect());
            EXPECT_EQ(actual->GetParentFont(), expected->GetParentFont());
            EXPECT_EQ(actual->GetFont()->GetName(), expected->GetFont()->GetName());
            EXPECT_EQ(actual->GetFont()->GetStyle(), expected->GetFont()->GetStyle());
            EXPECT_EQ(actual->GetFont()->GetColor(), expected->GetFont()->GetColor());
            EXPECT_EQ(actual->GetColor(), expected->GetColor());
            EXPECT_EQ(actual->GetOptions(), expected->GetOptions());
            EXPECT_EQ(actual->GetBorderStyle(), expected->GetBorderStyle());
            EXPECT_EQ(actual->GetTitle(), expected->GetTitle());
            EXPECT_EQ(actual->GetRatio(), expected->GetRatio());
            EXPECT_EQ(actual->GetItems()->Data, expected->GetItems()->Data);
            EXPECT_EQ(actual->GetItems()->GetCheckType(), expected->GetItems()->GetCheckType());
            ASSERT_NE(actual->GetBuddy(), nullptr);
            EXPECT_EQ(actual->GetBuddy()->GetName(), expected->GetBuddy()->GetName());
            // The buddy has to be the new form's own tree; a pointer to the written form's tree
            // would show the same name.
            EXPECT_EQ(actual->GetBuddy()->GetOwner(), read);
            EXPECT_EQ(actual->OnChangeName, expected->OnChangeName);
        }
    }
};

TEST_F(FilerTest, AFormSurvivesBothEncodings) {
    const auto written = BuildForm();
    // The reader is not told the encoding; it has to recognise it from the stream.
    for (const TFormEncoding encoding : {TFormEncoding::Text, TFormEncoding::Binary}) {
        SCOPED_TRACE(encoding == TFormEncoding::Text ? "text" : "binary");
        TMemoryStream stream;
        WriteComponentToStream(written.get(), &stream, encoding);
        stream.SetPosition(0);
        std::unique_ptr<TComponent> read(ReadComponentFromStream(&stream));
        auto* form = dynamic_cast<TTestForm*>(read.get());
        ASSERT_NE(form, nullptr);
        ExpectSameForm(form, written.get());
        EXPECT_EQ(dynamic_cast<TTestTree*>(form->GetComponent(0))->EventRoot, form);
    }
}

TEST_F(FilerTest, AControlKeepsItsPopupMenuByName) {
    TTestForm written(nullptr);
    written.SetName("Form1");
    auto* menu = new TPopupMenu(&written);
    menu->SetName("PopupMenu1");
    // Off is not the default, so the property is written and the read menu differs from a new one.
    menu->SetAutoPopup(false);
    auto* tree = new TTestTree(&written);
    tree->SetName("Tree1");
    tree->SetParent(&written);
    tree->SetPopupMenu(menu);
    const String text = ToText(&written);
    EXPECT_NE(text.find("PopupMenu = PopupMenu1"), String::npos) << text;
    EXPECT_NE(text.find("AutoPopup = False"), String::npos) << text;

    TStringStream stream(text);
    TMemoryStream binary;
    // By way of the binary form, the reference by name has to survive the conversion as well as
    // the read.
    ObjectTextToBinary(&stream, &binary);
    binary.SetPosition(0);
    std::unique_ptr<TComponent> read(ReadComponentFromStream(&binary));
    auto* readMenu = dynamic_cast<TPopupMenu*>(read->FindComponent("PopupMenu1"));
    auto* readTree = dynamic_cast<TTestTree*>(read->FindComponent("Tree1"));
    ASSERT_NE(readMenu, nullptr);
    ASSERT_NE(readTree, nullptr);
    EXPECT_EQ(readTree->GetPopupMenu(), readMenu);
    EXPECT_FALSE(readMenu->GetAutoPopup());
}

TEST_F(FilerTest, TextSurvivesConversionToBinaryAndBack) {
    const auto form = BuildForm();
    const String text = ToText(form.get());
    // The conversion back must give the same text to the byte. The binary stream is written and
    // then read, so it is rewound in between; output is taken from its memory and needs no
    // rewinding.
    TMemoryStream input, binary, output;
    ObjectTextToBinary(Fill(&input, text), &binary);
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, &output);
    EXPECT_EQ(String(static_cast<const char*>(output.Memory()),
                     static_cast<std::size_t>(output.GetSize())),
              text);
}

TEST_F(FilerTest, ReadingSetsTheLoadingStatesAndCallsLoadedWhenAllIsRead) {
    const auto written = BuildForm();
    TMemoryStream stream;
    WriteComponentToStream(written.get(), &stream, TFormEncoding::Binary);
    stream.SetPosition(0);
    // Drops whatever building and writing logged, so that the lines below come from the read
    // alone. One title line is expected because Tree2 has no title.
    Log().clear();
    std::unique_ptr<TComponent> read(ReadComponentFromStream(&stream));
    // Loaded comes after the references between the trees are resolved, in reading order.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"Tree1 title while reading", "Form1 loaded",
                                        "Tree1 loaded buddy=Tree2", "Tree2 loaded buddy=Tree1"}));
    for (Integer i = 0; i < read->GetComponentCount(); ++i)
        EXPECT_FALSE(read->GetComponent(i)->GetComponentState().Contains(csLoading));
}

// The exact text of small forms: what the class library's text form looks like, and that
// defaults and empty binary properties are left out.
struct TextCase {
    const char* Name;
    void (*Setup)(TTestTree*);
    const char* Expected;
};

// The bounds are expected in each text even at zero. The first row shows that an untouched tree
// writes nothing else.
const TextCase TextCases[] = {
    {"DefaultsAreNotWritten", [](TTestTree*) {},
     "object Tree: TTestTree\n"
     "  Left = 0\n"
     "  Top = 0\n"
     "  Width = 0\n"
     "  Height = 0\n"
     "end\n"},
    {"EveryKindOfValue",
     [](TTestTree* tree) {
         tree->SetBounds(8, 16, 120, 90);
         // Changing the font or the color also turns ParentFont or ParentColor off, which is why
         // those lines appear without being set here.
         tree->GetFont()->SetName("Courier");
         tree->GetFont()->SetHeight(-13);
         tree->GetFont()->SetStyle(TFontStyles{fsBold, fsItalic});
         tree->GetFont()->SetColor(clRed);
         // A color with a name is written by it, as clRed above; this one comes out in decimal,
         // 0x00C0FFEE being 12648430.
         tree->SetColor(0x00C0FFEE);
         tree->SetBorderStyle(bsNone);
         tree->SetOptions(TTestOptions{moAutoScroll, moShowButtons});
         // The quote is doubled inside the quoted text, while the tab and the byte E9 leave it as
         // the codes #9 and #233. The title's own # stays as it is, for inside quotes it has no
         // special meaning.
         tree->SetTitle("It's #1\tcaf\xE9");
         tree->SetRatio(0.25);
         tree->GetItems()->Data = AllBytes(33);
         tree->OnChangeName = "TreeChange";
     },
     "object Tree: TTestTree\n"
     "  Left = 8\n"
     "  Top = 16\n"
     "  Width = 120\n"
     "  Height = 90\n"
     "  ParentColor = False\n"
     "  Color = 12648430\n"
     "  ParentFont = False\n"
     "  Font.Charset = 1\n"
     "  Font.Color = clRed\n"
     "  Font.Height = -13\n"
     "  Font.Name = 'Courier'\n"
     "  Font.Style = [fsBold, fsItalic]\n"
     "  BorderStyle = bsNone\n"
     "  Options = [moAutoScroll, moShowButtons]\n"
     "  Title = 'It''s #1'#9'caf'#233\n"
     "  Ratio = 0.25\n"
     "  Items.Data = {\n"
     "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
     "    20}\n"
     "  OnChange = TreeChange\n"
     "end\n"},
    {"CursorsByName", [](TTestTree* tree) { tree->SetCursor(crHandPoint); },
     "object Tree: TTestTree\n"
     "  Left = 0\n"
     "  Top = 0\n"
     "  Width = 0\n"
     "  Height = 0\n"
     "  Cursor = crHandPoint\n"
     "end\n"},
    {"LongStringsAreSplit",
     [](TTestTree* tree) {
         // 65 characters: the first 64 fill one quoted piece and the b goes to the next, joined by
         // a plus sign.
         tree->SetTitle(String(64, 'a') + "b");
         tree->GetItems()->SetCheckType(2);
     },
     "object Tree: TTestTree\n"
     "  Left = 0\n"
     "  Top = 0\n"
     "  Width = 0\n"
     "  Height = 0\n"
     "  Title = \n"
     "    'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +\n"
     "    'b'\n"
     "  Items.CheckType = 2\n"
     "end\n"},
};

TEST_F(FilerTest, WritesTheTextForm) {
    for (const auto& row : TextCases) {
        SCOPED_TRACE(row.Name);
        TTestTree tree(nullptr);
        tree.SetName("Tree");
        row.Setup(&tree);
        EXPECT_EQ(ToText(&tree), row.Expected);
    }
}

// Variants of the text form that the writer does not produce but people and other tools do.
struct TextVariant {
    const char* Name;
    String Input;
    Integer Left;
    const char* Title;
};

// The first row begins with a UTF-8 byte order mark and ends its lines with CR LF; the second has
// no line breaks and writes keywords and a property name in capitals, with $1F as 31. In the
// third, 'a' is followed by #$41 for A, #66 for B and '''' for one quote, and the plus sign joins
// c from the next line, which gives aAB'c. The last row's Ratio has to be accepted, but its value
// is not compared.
const TextVariant TextVariants[] = {
    {"CrLfAndByteOrderMark", "\xEF\xBB\xBFobject T1: TTestTree\r\n  Left = 3\r\nend\r\n", 3, ""},
    {"HexAndKeywordCase", "OBJECT T1: TTestTree LEFT = $1F Title = 'x' END", 31, "x"},
    {"JoinedStrings", "object T1: TTestTree\n  Title = 'a'#$41#66'''' +\n 'c'\nend", 0, "aAB'c"},
    {"NegativeNumbers", "object T1: TTestTree\n  Left = -5\n  Ratio = -1.5e2\nend", -5, ""},
};

TEST_F(FilerTest, ReadsVariantsOfTheTextForm) {
    for (const auto& row : TextVariants) {
        SCOPED_TRACE(row.Name);
        TMemoryStream stream;
        std::unique_ptr<TComponent> read(ReadComponentFromStream(Fill(&stream, row.Input)));
        auto* tree = dynamic_cast<TTestTree*>(read.get());
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->GetLeft(), row.Left);
        EXPECT_EQ(tree->GetTitle(), row.Title);
    }
}

// A cursor is read by its name and, as files written before cursors had names hold it, by its
// number.
TEST_F(FilerTest, ReadsCursorsByNameAndByNumber) {
    // The number of crHandPoint is -21, so both spellings must end in the same cursor.
    for (const char* cursor : {"crHandPoint", "-21"}) {
        SCOPED_TRACE(cursor);
        TMemoryStream stream;
        std::unique_ptr<TComponent> read(ReadComponentFromStream(
            Fill(&stream, String("object T1: TTestTree\n  Cursor = ") + cursor + "\nend\n")));
        auto* tree = dynamic_cast<TTestTree*>(read.get());
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->GetCursor(), crHandPoint);
    }
}

TEST_F(FilerTest, ADescendentFormWritesOnlyWhatDiffersFromItsAncestor) {
    // Two builds with equal values but separate objects. The trees' buddies are therefore other
    // objects than the ancestor's with the same names, and no Buddy line is expected for Tree1 and
    // Tree2.
    const auto ancestor = BuildForm();
    const auto descendent = BuildForm();
    auto* tree1 = dynamic_cast<TTestTree*>(descendent->FindComponent("Tree1"));
    tree1->SetTitle("Changed");
    // The ancestor has no Tree3, so it is written as object instead of inherited, with its bounds.
    // Its TabOrder is 1 because Tree1 comes before it in the form.
    auto* tree3 = new TTestTree(descendent.get());
    tree3->SetName("Tree3");
    tree3->SetParent(descendent.get());
    tree3->SetBuddy(tree1);

    const String text = ToText(descendent.get(), ancestor.get());
    // Tree2 has no differences and still gets its empty inherited block inside Tree1.
    EXPECT_EQ(text, "inherited Form1: TTestForm\n"
                    "  inherited Tree1: TTestTree\n"
                    "    Title = 'Changed'\n"
                    "    inherited Tree2: TTestTree\n"
                    "    end\n"
                    "  end\n"
                    "  object Tree3: TTestTree\n"
                    "    Left = 0\n"
                    "    Top = 0\n"
                    "    Width = 0\n"
                    "    Height = 0\n"
                    "    TabOrder = 1\n"
                    "    Buddy = Tree1\n"
                    "  end\n"
                    "end\n");

    // Read into a fresh instance of the inherited form, the differences apply to its components.
    const auto target = BuildForm();
    TMemoryStream stream;
    // With a root given, the inherited blocks change the components it already has, and Tree3 is
    // added. The variable target keeps ownership, so the returned pointer is dropped.
    ReadComponentFromStream(Fill(&stream, text), target.get());
    ExpectSameForm(target.get(), descendent.get());
}

TEST_F(FilerTest, TheBinaryPropertyFollowsItsAncestor) {
    const auto ancestor = BuildForm();
    const auto descendent = BuildForm();
    // The bytes of this word in hex are 6F 74 68 65 72. They stand six spaces in: Tree1's
    // properties have four and the hex lines two more.
    dynamic_cast<TTestTree*>(descendent->FindComponent("Tree1"))->GetItems()->Data = "other";
    EXPECT_NE(ToText(descendent.get(), ancestor.get()).find("Items.Data = {\n      6F74686572}"),
              String::npos);
}

TEST_F(FilerTest, ASaveThatFailsKeepsTheOldFile) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("filer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const String file = (dir / "form.dfm").string();
    const auto form = BuildForm();
    // No encoding is given, and the comparison with the result of ToText below relies on text
    // being the default.
    WriteComponentToFile(form.get(), file);
    const String before = ToText(form.get());

    auto* tree = dynamic_cast<TTestTree*>(form->FindComponent("Tree1"));
    tree->SetRatio(1.5);
    tree->FailWriting = true;
    // The binary form is asked for here, so even a few bytes written over the old text would show.
    EXPECT_THROW(WriteComponentToFile(form.get(), file, TFormEncoding::Binary), EWriteError);

    EXPECT_EQ(FileContent(file), before);
    tree->FailWriting = false;
    std::unique_ptr<TComponent> read(ReadComponentFromFile(file));
    // The ratio from the first save, not the 1.5 that was set before the failed one.
    EXPECT_EQ(dynamic_cast<TTestTree*>(read->FindComponent("Tree1"))->GetRatio(), -2.75e-3);
    std::filesystem::remove_all(dir);
}

TEST_F(FilerTest, AnErrorLeavesOnlyWholeComponentsInAGivenRoot) {
    const String text = "object Form1: TTestForm\n"
                        "  object Good: TTestTree\n"
                        "    Title = 'fine'\n"
                        "  end\n"
                        "  object Bad: TTestTree\n"
                        "    Title = 'half'\n"
                        "    BorderStyle = bsDouble\n"
                        "  end\n"
                        "end\n";
    // The root belongs to the test and outlives the failed read, so what the reader left in it can
    // be examined.
    TTestForm root(nullptr);
    TMemoryStream stream;
    EXPECT_TRUE(
        Raises<EReadError>([&] { ReadComponentFromStream(Fill(&stream, text), &root); },
                           "Error reading Bad.BorderStyle: Invalid property value on line 7"));
    // Bad was partly read and must be gone; Good was complete and stays.
    ASSERT_EQ(root.GetComponentCount(), 1);
    EXPECT_EQ(root.GetComponent(0)->GetName(), "Good");
    // The loading state has to be ended on the root even when the read fails.
    EXPECT_FALSE(root.GetComponentState().Contains(csLoading));
}

// A component that fails after a child control of its own was read whole: the child goes with
// it, and the reader must not touch it again when it ends the read.
TEST_F(FilerTest, AFailedComponentTakesItsChildrenFromAGivenRoot) {
    const String text = "object Form1: TTestForm\n"
                        "  object Good: TTestTree\n"
                        "  end\n"
                        "  object Outer: TTestTree\n"
                        "    object Inner: TTestTree\n"
                        "      Title = 'whole'\n"
                        "    end\n"
                        "    object Broken: TNoSuchClass\n"
                        "    end\n"
                        "  end\n"
                        "end\n";
    TTestForm root(nullptr);
    TMemoryStream stream;
    EXPECT_TRUE(Raises<EClassNotFound>([&] { ReadComponentFromStream(Fill(&stream, text), &root); },
                                       "Class TNoSuchClass not found on line 8"));
    // The root owns nested components as well, so an Inner left behind would be counted here too.
    ASSERT_EQ(root.GetComponentCount(), 1);
    EXPECT_EQ(root.GetComponent(0)->GetName(), "Good");
    EXPECT_FALSE(root.GetComponent(0)->GetComponentState().Contains(csLoading));
    // Counts the controls placed directly on the form, where Outer would show if it were still
    // attached.
    EXPECT_EQ(root.GetControlCount(), 1);
}

// Hexadecimal numbers give the 64 bits as written; a minus sign in front negates them, also the
// one whose negation does not fit.
struct HexCase {
    const char* Text;
    NativeInt Tag;
};

// As a signed number $8000000000000000 already is the smallest value, and negating it in 64 bits
// gives the same bits again. $FFFFFFFFFFFFFFFF has all bits set, which is -1, and -$10 is minus
// 16.
const HexCase HexCases[] = {
    {"-$8000000000000000", std::numeric_limits<NativeInt>::min()},
    {"$7FFFFFFFFFFFFFFF", std::numeric_limits<NativeInt>::max()},
    {"$FFFFFFFFFFFFFFFF", -1},
    {"-$10", -16},
};

TEST_F(FilerTest, HexadecimalNumbersKeepAllSixtyFourBits) {
    for (const auto& row : HexCases) {
        SCOPED_TRACE(row.Text);
        TMemoryStream stream;
        const String text = "object T1: TTestTree\n  Tag = " + String(row.Text) + "\nend\n";
        std::unique_ptr<TComponent> read(ReadComponentFromStream(Fill(&stream, text)));
        EXPECT_EQ(read->GetTag(), row.Tag);
    }
}

TEST(FilerRegistryTest, FindClassNamesAnUnknownClass) {
    RegisterTestClasses();
    // The lookup ignores case and gives the class with its declared spelling.
    EXPECT_EQ(FindClass("ttesttree")->Name(), "TTestTree");
    EXPECT_EQ(FindClass("TForm")->Name(), "TForm");
    // GetClass answers an unknown name with null, where FindClass raises an error.
    EXPECT_EQ(GetClass("TNoSuchThing"), nullptr);
    EXPECT_TRUE(
        Raises<EClassNotFound>([&] { FindClass("TNoSuchThing"); }, "Class TNoSuchThing not found"));
}

// Malformed forms: each gives the platform's error with a clear message, never a crash.
enum class ErrorKind { Parser, Read, ClassNotFound };

struct MalformedCase {
    const char* Name;
    String Input;
    ErrorKind Kind;
    const char* Message;
};

// Puts the binary form's signature before the bytes. They are int because a braced list of char
// would not accept 0xFF where char is signed. In the lists, names follow their length: 9 before
// TTestTree, 2 before T1.
String Binary(std::initializer_list<int> bytes) {
    String text = "TPF0";
    for (int b : bytes)
        text += static_cast<char>(b);
    return text;
}

const String TreeHeader = "object T1: TTestTree\n";

const MalformedCase MalformedCases[] = {
    {"Empty", "", ErrorKind::Parser, "'object' expected on line 1"},
    {"MissingEnd", TreeHeader + "  Left = 1\n", ErrorKind::Parser, "'end' expected on line 3"},
    {"MissingEquals", TreeHeader + "  Left 1\nend\n", ErrorKind::Parser, "'=' expected on line 2"},
    {"UnterminatedString", TreeHeader + "  Title = 'abc\nend\n", ErrorKind::Parser,
     "Unterminated string on line 2"},
    {"CharacterCodeTooLarge", TreeHeader + "  Title = #256\nend\n", ErrorKind::Parser,
     "Invalid string constant on line 2"},
    {"OddHexDigits", TreeHeader + "  Items.Data = {\n    0A0}\nend\n", ErrorKind::Parser,
     "Invalid binary value on line 3"},
    {"UnclosedBinary", TreeHeader + "  Items.Data = {0A", ErrorKind::Parser,
     "'}' expected on line 2"},
    {"IntegerTooLarge", TreeHeader + "  Left = 99999999999999999999\nend\n", ErrorKind::Parser,
     "Invalid number '99999999999999999999' on line 2"},
    {"NestedTooDeeply", TreeHeader + "  Left = " + String(5000, '('), ErrorKind::Parser,
     "Form nested too deeply on line 2"},
    {"UnknownClass", "object T1: TNoSuchClass\nend\n", ErrorKind::ClassNotFound,
     "Class TNoSuchClass not found on line 1"},
    {"UnknownProperty", TreeHeader + "  Left = 1\n  Colour = clRed\nend\n", ErrorKind::Read,
     "Error reading T1.Colour: Property Colour does not exist on line 3"},
    {"UnknownSubProperty", TreeHeader + "  Font.Size.X = 1\nend\n", ErrorKind::Read,
     "Error reading T1.Font.Size.X: Property Font.Size.X does not exist on line 2"},
    {"WrongValueType", TreeHeader + "  Options = 3\nend\n", ErrorKind::Read,
     "Error reading T1.Options: Invalid property value on line 2"},
    {"UnknownSetMember", TreeHeader + "  Options = [moFly]\nend\n", ErrorKind::Read,
     "Error reading T1.Options: Invalid property value on line 2"},
    {"UnresolvedReference", TreeHeader + "  Buddy = Nobody\n  Left = 3\nend\n", ErrorKind::Read,
     "Error reading T1.Buddy: component 'Nobody' not found on line 2"},
    {"BadSignature", "TPF1\x09TTestTree\x02T1\x00\x00", ErrorKind::Parser,
     "'object' expected on line 1"},
    {"TruncatedBinary",
     Binary({9, 'T', 'T', 'e', 's', 't', 'T', 'r', 'e', 'e', 2, 'T', '1', 4, 'L'}), ErrorKind::Read,
     "Unexpected end of stream"},
    {"HugeString", Binary({9, 'T', 'T', 'e', 's', 't', 'T', 'r',  'e',  'e',  2,    'T', '1',
                           5, 'T', 'i', 't', 'l', 'e', 12,  0xFF, 0xFF, 0xFF, 0x7F, 'x'}),
     ErrorKind::Read, "Value of 2147483647 bytes runs past the end of the stream"},
    {"NegativeBinarySize",
     Binary({9,   'T', 'T', 'e', 's', 't', 'T', 'r', 'e', 'e', 2,    'T',  '1',  10,  'I',
             't', 'e', 'm', 's', '.', 'D', 'a', 't', 'a', 10,  0xFB, 0xFF, 0xFF, 0xFF}),
     ErrorKind::Read, "Value of -5 bytes runs past the end of the stream"},
    {"UnknownValueType",
     Binary({9, 'T', 'T', 'e', 's', 't', 'T', 'r', 'e', 'e', 2, 'T', '1', 4, 'L', 'e', 'f', 't',
             0x55}),
     ErrorKind::Read, "Invalid value type 85 at offset 22"},
};

TEST(FilerMalformedTest, MalformedFormsRaiseClearErrors) {
    RegisterTestClasses();
    for (const auto& row : MalformedCases) {
        SCOPED_TRACE(row.Name);
        TMemoryStream stream;
        // Raises takes the error class as a type, but here it differs from row to row. Catching
        // the base class lets the message be checked for all rows before the class is.
        try {
            std::unique_ptr<TComponent> read(ReadComponentFromStream(Fill(&stream, row.Input)));
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), row.Message);
            switch (row.Kind) {
            case ErrorKind::Parser:
                // The cast also accepts a class derived from the expected one.
                EXPECT_NE(dynamic_cast<const EParserError*>(&error), nullptr);
                break;
            case ErrorKind::Read:
                EXPECT_NE(dynamic_cast<const EReadError*>(&error), nullptr);
                break;
            case ErrorKind::ClassNotFound:
                EXPECT_NE(dynamic_cast<const EClassNotFound*>(&error), nullptr);
                break;
            }
        }
    }
}

TEST(FilerMalformedTest, FloatsKeepTheirValueThroughTheExtendedFormat) {
    // Both zeros, a very large value and 4.9e-324, the smallest positive double, try the ends of
    // the range. The extended format has more bits for fraction and exponent than a double, so
    // each value must come back exactly.
    const double values[] = {0.0, -0.0, 1.0, -2.75e-3, 1e300, 4.9e-324, 123456789.125};
    for (const double value : values) {
        TMemoryStream stream;
        TWriter writer(&stream);
        writer.WriteFloat(value);
        stream.SetPosition(0);
        TReader reader(&stream);
        const double read = reader.ReadFloat();
        EXPECT_EQ(read, value);
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(read), std::signbit(value));
    }
}

} // namespace
