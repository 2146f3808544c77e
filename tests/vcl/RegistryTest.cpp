/*
 * Checks a registry kept in text files in Wine's format, from the parser up to several processes
 * sharing one store. The format tests parse text into a tree of TRegKeyNode, format it again and
 * compare. The others go through TRegistry, which works on user.reg for the current user and
 * system.reg for the local machine, and often read or replace those files directly to see what was
 * stored. The fixture gives each test its own machine folder, so the tests share no stored keys.
 * The later tests cover killed and competing writers, damaged stores and a running Wine server.
 */
#include <vcl/Registry.h>
#include <vcl/RegistryFile.h>
#include <vcl/WineServer.h>

#include "AtOnce.h"
#include "FakeWineServer.h"

#include <base/CodePage.h>
#include <base/Exceptions.h>
#include <base/Machine.h>

#include <MachineFolder.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Makes Windows-1252 the ANSI code page for as long as it lives.
struct TWindows1252 {
    TWindows1252() { SetAnsiCodePage(CP_WINDOWS1252); }
    ~TWindows1252() { SetAnsiCodePage(Saved); }
    TWindows1252(const TWindows1252&) = delete;
    TWindows1252& operator=(const TWindows1252&) = delete;
    // Its initializer runs before the constructor body, so it holds the code page that was in
    // force before the switch, and the destructor can put that one back.
    String Saved = GetAnsiCodePage();
};

class RegistryTest : public ::testing::Test {
protected:
    // The save hook is set for the whole process and would otherwise stay in force for the tests
    // that follow.
    void TearDown() override { SetRegistrySaveHook(nullptr); }
    String File(const char* name) const { return (FMachine.Dir() / name).string(); }
    // Creates the key if it is not there. A failed ASSERT leaves just this helper: the failure is
    // recorded, but the calling test goes on.
    static void Write(HKEY root, const String& key, const String& name, const String& value) {
        TRegistry registry;
        registry.SetRootKey(root);
        ASSERT_TRUE(registry.OpenKey(key, true));
        registry.WriteString(name, value);
    }
    // Returns "<no key>" when the key can't be opened, which tells that case apart from a missing
    // value, for which ReadString gives an empty string.
    static String Read(HKEY root, const String& key, const String& name) {
        TRegistry registry;
        registry.SetRootKey(root);
        return registry.OpenKeyReadOnly(key) ? registry.ReadString(name) : String("<no key>");
    }

    TMachineFolder FMachine{"registry"};
};

TEST_F(RegistryTest, TheFileFormatKeepsEveryKindOfTextAndForeignValues) {
    // The file's text is Unicode; values come out in the ANSI code page, here Windows-1252.
    const TWindows1252 codePage;
    // Each pair of backslashes in the C++ text is one in the file, and the file doubles its own:
    // the key line names the path Software\A b\C, three levels deep.
    const String text = "WINE REGISTRY Version 2\n"
                        ";; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                        "[Software\\\\A b\\\\C] 1700000000\n#time=1d\n"
                        "@=\"default\"\n"
                        "\"Path\"=\"C:\\\\Program Files\\\\x;\\\"q\\\"\"\n"
                        "\"Lines\"=\"one\\ntwo\\tthree\\x20ac\"\n"
                        "\"Number\"=dword:0000002a\n"
                        "\"Bytes\"=hex:01,02,\\\n  03\n"
                        "\"Expand\"=str(2):\"%windir%\"\n"
                        "\n[Empty]\n";
    TRegKeyNode root;
    ParseRegistryText(text, root, "system.reg");
    // The path differs in case from the file on purpose: lookup ignores case, while Name still
    // gives the spelling of the file.
    TRegKeyNode* key = root.FindPath("SOFTWARE\\a B\\c");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Name(), "C");
    EXPECT_EQ(key->FindValue("")->Data, "default");
    EXPECT_EQ(key->FindValue("path")->Data, "C:\\Program Files\\x;\"q\"");
    EXPECT_EQ(key->FindValue("Lines")->Data, "one\ntwo\tthree\x80")
        << "U+20AC is the euro sign, 0x80 in Windows-1252";
    EXPECT_EQ(key->FindValue("Number")->Type, REG_DWORD);
    // The continued line is joined without its backslash, its line break and the two spaces before
    // 03.
    EXPECT_EQ(key->FindValue("Bytes")->Data, "hex:01,02,03");
    EXPECT_EQ(key->FindValue("Expand")->Type, REG_EXPAND_SZ);
    EXPECT_NE(root.FindPath("empty"), nullptr);

    TRegKeyNode again;
    // Formatting the tree, parsing that text and formatting again must give the same text, so
    // nothing is lost or changed on the second pass.
    ParseRegistryText(FormatRegistryText(root, "\\Machine"), again, "again");
    EXPECT_EQ(FormatRegistryText(again, "\\Machine"), FormatRegistryText(root, "\\Machine"));
    EXPECT_EQ(again.FindPath("Software\\A b\\C")->FindValue("Lines")->Data, "one\ntwo\tthree\x80");

    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the registry opens it.
    std::ofstream(File("user.reg"), std::ios::binary) << text;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\A b\\C"));
    EXPECT_EQ(registry.ReadString("Expand"), "%windir%");
    // A number isn't turned into text: ReadString raises for a dword, though it accepts the
    // expandable string above and returns it unexpanded.
    EXPECT_THROW(registry.ReadString("Number"), ERegistryException);
}

TEST_F(RegistryTest, ContinuedDataReadsTheSameOnceWrittenAgain) {
    // What ends raw data in the file (a continuation backslash, carriage returns before the line
    // end) must not stay in the value, or writing it and reading it back changes it.
    const struct {
        const char* name;
        const char* text;
        const char* data;
    } rows[] = {
        {"continued past the end", "\"Bytes\"=hex:01,\\\\\r\r", "hex:01,"},
        {"carriage returns before a last backslash", "\"Bytes\"=hex:01,\\\n02\r\r\\", "hex:01,02"},
        {"an empty continuation after a carriage return", "\"Bytes\"=hex:01\r\\\n\n", "hex:01"},
    };
    for (const auto& row : rows) {
        TRegKeyNode root;
        ParseRegistryText(String("WINE REGISTRY Version 2\n[K]\n") + row.text, root, "user.reg");
        // In the first row two backslashes and two carriage returns follow the comma, and all four
        // must go, which leaves "hex:01,". In the second the data goes on with 02 on the next line
        // and loses the ending after it, which gives "hex:01,02".
        EXPECT_EQ(root.FindPath("K")->FindValue("Bytes")->Data, row.data) << row.name;
        TRegKeyNode again;
        ParseRegistryText(FormatRegistryText(root, "\\User"), again, "again");
        EXPECT_EQ(FormatRegistryText(again, "\\User"), FormatRegistryText(root, "\\User"))
            << row.name;
    }
}

TEST_F(RegistryTest, DataContinuedPastTheEndIsNotJoinedToAKeyWrittenAfterIt) {
    // K\L stands first in the file but is written after K, right behind K's data; the empty line
    // written after that data ends it, even where it ended in two backslashes.
    TRegKeyNode root;
    ParseRegistryText("WINE REGISTRY Version 2\n[K\\\\L]\n[K]\n\"Bytes\"=hex:01,\\\\", root,
                      "user.reg");
    const String written = FormatRegistryText(root, "\\User");
    TRegKeyNode again;
    ParseRegistryText(written, again, "again");
    EXPECT_EQ(again.FindPath("K")->FindValue("Bytes")->Data, "hex:01,");
    // If the data had run on into the next line, the line of K\L would have become part of the
    // value and this lookup would find nothing.
    ASSERT_NE(again.FindPath("K\\L"), nullptr) << written;
    EXPECT_EQ(FormatRegistryText(again, "\\User"), written);
}

TEST_F(RegistryTest, DamagedFilesRaiseWithTheLine) {
    const struct {
        const char* name;
        const char* text;
    } rows[] = {
        {"no signature", "REGEDIT4\n"},
        {"value before a key", "WINE REGISTRY Version 2\n\"a\"=\"b\"\n"},
        {"open key name", "WINE REGISTRY Version 2\n[Software\n"},
        {"open string", "WINE REGISTRY Version 2\n[K]\n\"a\"=\"b\n"},
        {"unknown data", "WINE REGISTRY Version 2\n[K]\n\"a\"=float:1\n"},
        {"stray line", "WINE REGISTRY Version 2\n[K]\nhello\n"},
        {"empty key name", "WINE REGISTRY Version 2\n[\\\\]\n"},
        {"escape at the end", "WINE REGISTRY Version 2\n[K]\n\"a\"=\"\\"},
        {"empty file", ""},
        {"text after a string", "WINE REGISTRY Version 2\n[K]\n\"v\"=\"a\"junk\n"},
    };
    for (const auto& row : rows) {
        // A new tree for each row, so that whatever a damaged text left behind can't affect the
        // next one.
        TRegKeyNode root;
        EXPECT_THROW(ParseRegistryText(row.text, root, "user.reg"), ERegistryException) << row.name;
    }
    String deep = "WINE REGISTRY Version 2\n[";
    // The loop runs once more than MaxRegistryKeyDepth, so the line names one key too many below
    // each other.
    for (int i = 0; i <= MaxRegistryKeyDepth; ++i)
        deep += "k\\\\";
    TRegKeyNode root;
    EXPECT_THROW(ParseRegistryText(deep + "]\n", root, "user.reg"), ERegistryException);
}

TEST_F(RegistryTest, AFreshMachineHasTheStandardKeys) {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // False means the key isn't to be created, so success shows that it was there from the start.
    EXPECT_TRUE(registry.OpenKey("Software\\Microsoft\\Windows\\Help", false));
    EXPECT_TRUE(fs::exists(File("system.reg")));
    EXPECT_EQ(
        Read(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot"),
        "C:\\windows");
    // The value "x" doesn't matter here; any answer but "<no key>" shows that the key exists.
    EXPECT_NE(Read(HKEY_CURRENT_USER, "\\Control Panel\\Desktop", "x"), "<no key>");
    // A search backwards from position 0 can match just at the start, so this tests the first line
    // of the file.
    EXPECT_EQ(FileContent(File("system.reg")).rfind("WINE REGISTRY Version 2\n", 0), 0u);
}

TEST_F(RegistryTest, KeysOpenAsThePlatformOpensThem) {
    TRegistry registry;
    EXPECT_EQ(registry.GetRootKey(), HKEY_CURRENT_USER);
    EXPECT_FALSE(registry.OpenKey("\\Software\\Borland\\Delphi\\7.0", false));
    // A failed open leaves no key open, and the current key is then zero.
    EXPECT_EQ(registry.GetCurrentKey(), 0u);
    ASSERT_TRUE(registry.OpenKey("\\Software\\Borland\\Delphi\\7.0", true));
    // A name without a leading backslash starts at the open key; one with it starts at the root
    // key, as the calls above do.
    ASSERT_TRUE(registry.OpenKey("Library", true)) << "relative to the open key";
    EXPECT_EQ(registry.GetCurrentPath(), "Software\\Borland\\Delphi\\7.0\\Library");
    registry.WriteString("Search Path", "$(DELPHI)\\Lib");
    registry.WriteString("Browsing Path", "x");
    std::vector<String> names;
    registry.GetValueNames(names);
    // The names come back in the order they were written, not sorted: "Search Path" stands before
    // "Browsing Path".
    EXPECT_EQ(names, (std::vector<String>{"Search Path", "Browsing Path"}));
    EXPECT_TRUE(registry.ValueExists("SEARCH PATH"));
    EXPECT_EQ(registry.ReadString("search path"), "$(DELPHI)\\Lib");
    EXPECT_EQ(registry.ReadString("missing"), "");
    EXPECT_TRUE(registry.DeleteValue("Browsing Path"));
    EXPECT_FALSE(registry.DeleteValue("Browsing Path"));
    registry.CloseKey();
    EXPECT_TRUE(registry.KeyExists("\\SOFTWARE\\borland"));
    // Reading without an open key gives an empty string, while writing without one raises, as the
    // next test shows.
    EXPECT_EQ(registry.ReadString("Search Path"), "") << "no key open";
}

TEST_F(RegistryTest, WritingWithoutAWritableKeyRaisesTheClassLibraryText) {
    const struct {
        const char* name;
        bool readOnly;
        bool deleted;
    } rows[] = {{"no key open", false, false},
                {"read-only key", true, false},
                {"key deleted meanwhile", false, true}};
    Write(HKEY_CURRENT_USER, "\\Software\\K", "v", "1");
    for (const auto& row : rows) {
        // With neither flag set no key is opened at all, which is the first row's case.
        TRegistry registry;
        if (row.readOnly) {
            ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\K"));
        }
        if (row.deleted) {
            ASSERT_TRUE(registry.OpenKey("\\Software\\Gone", true));
            // A second TRegistry deletes the key while the first still has it open, so the write
            // below meets a key that is gone.
            TRegistry().DeleteKey("\\Software\\Gone");
        }
        EXPECT_TRUE(Raises<ERegistryException>([&] { registry.WriteString("Library Path", "x"); },
                                               "Failed to set data for 'Library Path'"))
            << row.name;
    }
}

TEST_F(RegistryTest, ANonWritableLocalMachineStoreOpensOnlyForReading) {
    // The file has to exist before its mode can be changed, so the value is written first. Mode
    // 0444 then leaves nobody the write permission.
    Write(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\Windows\\Help", "a.hlp", "C:\\a");
    ::chmod(File("system.reg").c_str(), 0444);
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // The key exists, but OpenKey asks for write access as well and so fails, where
    // OpenKeyReadOnly below succeeds.
    EXPECT_FALSE(registry.OpenKey("Software\\Microsoft\\Windows\\Help", false));
    // The failed open left no key open, so there is nothing to write to.
    EXPECT_THROW(registry.WriteString("mkTreeView.hlp", "C:\\x\\help"), ERegistryException);
    EXPECT_TRUE(registry.OpenKeyReadOnly("Software\\Microsoft\\Windows\\Help"));
    EXPECT_EQ(registry.ReadString("A.HLP"), "C:\\a");
    EXPECT_THROW(registry.CreateKey("\\Software\\New"), ERegistryException);
}

TEST_F(RegistryTest, AProcessKilledWhileSavingLeavesTheOldFileWhole) {
    Write(HKEY_CURRENT_USER, "\\Software\\K", "before", "kept");
    // The whole content is kept, because the file must be the same byte for byte after the child's
    // death.
    const String before = FileContent(File("user.reg"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so the hook exists in the child alone and the parent's later saves
        // aren't killed.
        SetRegistrySaveHook([] { ::raise(SIGKILL); });
        TRegistry registry;
        if (registry.OpenKey("\\Software\\K", false))
            registry.WriteString("after", String(4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that never reached the hook would end through _exit with status 0 and fail here, so
    // the checks below can't pass without an interrupted save.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child died in the middle of its save";
    EXPECT_EQ(FileContent(File("user.reg")), before);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\K", "before"), "kept");
    // The dead writer's lock went with it: the next change goes through.
    Write(HKEY_CURRENT_USER, "\\Software\\K", "later", "1");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\K", "later"), "1");
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceKeepEveryChange) {
    constexpr int ValuesPerWriter = 40;
    // The writers open the key without creating it, so it has to exist before they start.
    Write(HKEY_CURRENT_USER, "\\Software\\Race", "start", "1");
    RunTwoAtOnce([](int w) {
        for (int i = 0; i < ValuesPerWriter; ++i) {
            // A new TRegistry for each value makes each writer open the key and save 40 times,
            // which gives the two many chances to overlap.
            TRegistry registry;
            if (!registry.OpenKey("\\Software\\Race", false))
                return 3;
            // The writer's number is part of the name, such as w0_5, so the two never write the
            // same value.
            registry.WriteString("w" + std::to_string(w) + "_" + std::to_string(i), "v");
        }
        return 0;
    });
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Race"));
    std::vector<String> names;
    registry.GetValueNames(names);
    // The start value and 40 from each writer make 81. A writer that saved over the other's change
    // from an older copy would leave fewer.
    EXPECT_EQ(names.size(), 1u + 2 * ValuesPerWriter);
}

// A registry file as Wine writes it: options after the key lines ("#time=", "#link", "#class="),
// keys in Wine's order (which is not this registry's order of names: "AB" before "A_B"), text the
// code page lacks, a lone surrogate, data over several lines, an option Wine may add one day.
const char WineSystemReg[] =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Software\\\\AB] 1700000000\n"
    "#time=1da1b2c3d4e5f60\n"
    "\"Name\"=\"\\x4e2d\\x6587\"\n"
    "\"Lone\"=\"a\\xd800\"\n"
    "\n"
    "[Software\\\\A_B] 1700000001\n"
    "#time=1da1b2c3d4e5f61\n"
    "#class=\"Shell\"\n"
    "@=\"thing\"\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\Help] 1700000002\n"
    "#time=1da1b2c3d4e5f62\n"
    "\n"
    "[System\\\\CurrentControlSet] 1700000003\n"
    "#time=1da1b2c3d4e5f63\n"
    "#link\n"
    "\"SymbolicLinkValue\"=hex(6):5c,00,52,00,65,00,67,00,69,00,73,00,74,00,72,00,79,00,\\\n"
    "  5c,00,4d,00\n"
    "#future=1\n"
    "\"Expand\"=str(2):\"%SystemRoot%\\\\system32\"\n"
    "\n"
    "[System\\\\Select] 1700000004\n"
    "#time=1da1b2c3d4e5f64\n"
    "\"Current\"=dword:00000001\n";

// The line breaks are dropped, and one at the very end of the text adds no empty line.
std::vector<String> Lines(const String& text) {
    std::vector<String> lines;
    std::istringstream in(text);
    for (String line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(RegistryTest, AWineRegistryFileComesBackByteForByte) {
    TRegKeyNode root;
    ParseRegistryText(WineSystemReg, root, "system.reg");
    // The times, options, key order and escapes must all survive in the tree, as the text is
    // rebuilt from it alone.
    EXPECT_EQ(FormatRegistryText(root, "\\Machine"), WineSystemReg);

    // A change to one key rewrites that key's line and adds the value; every other line of the
    // file stays as it was, in its place.
    std::ofstream(File("system.reg"), std::ios::binary) << WineSystemReg;
    Write(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\Windows\\Help", "mkTreeView.hlp", "C:\\x");
    std::vector<String> before = Lines(WineSystemReg);
    std::vector<String> after = Lines(FileContent(File("system.reg")));
    // Compares just the start of the line, because the number after the bracket may differ once
    // the key has changed.
    const auto changedKey = [](const String& line) {
        return line.rfind("[Software\\\\Microsoft\\\\Windows\\\\Help]", 0) == 0;
    };
    const auto added = std::find(after.begin(), after.end(), "\"mkTreeView.hlp\"=\"C:\\\\x\"");
    ASSERT_NE(added, after.end());
    // The checks below step back two lines from the added one, so those lines have to exist.
    ASSERT_GE(added - after.begin(), 2);
    EXPECT_EQ(*(added - 1), "#time=1da1b2c3d4e5f62") << "the key's options stay before its values";
    EXPECT_TRUE(changedKey(*(added - 2)));
    // Comes after the checks that use the iterator, since erasing makes it invalid. With the new
    // value and the key's own line taken out, both lists must be equal in content and order.
    after.erase(added);
    std::erase_if(before, changedKey);
    // The count also shows that the key was written once and not repeated.
    EXPECT_EQ(std::erase_if(after, changedKey), 1u);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\Windows\\Help", "mkTreeView.hlp"),
              "C:\\x");
}

TEST_F(RegistryTest, DataContinuedPastTheEndOfTheFileKeepsItsBackslash) {
    std::ofstream(File("user.reg"), std::ios::binary)
        << "WINE REGISTRY Version 2\n[Software\\\\K] 1700000000\n\"Bytes\"=hex:01,02,\\\n";
    // Another value in the same key makes the registry load the file and write it again, with a
    // line that now follows the open continuation.
    Write(HKEY_CURRENT_USER, "\\Software\\K", "after", "1");
    const String text = FileContent(File("user.reg"));
    // The file keeps the final backslash although the value in the tree, checked below, ends at
    // the comma. The line break in front ties the match to the start of a line.
    EXPECT_NE(text.find("\n\"Bytes\"=hex:01,02,\\\n"), String::npos) << text;
    TRegKeyNode root;
    ParseRegistryText(text, root, "user.reg");
    EXPECT_EQ(root.FindPath("Software\\K")->FindValue("Bytes")->Data, "hex:01,02,");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\K", "after"), "1")
        << "the value after it is not joined to the data";
}

TEST_F(RegistryTest, EveryCharacterComesBackAfterSaveAndLoad) {
    // é (0xE9 in Windows-1252) before a hexadecimal digit must not run into its escape; brackets
    // and backslashes in names must not end a key's line or split a name.
    const TWindows1252 codePage;
    // The data of the first row is split into several literals because a C++ hexadecimal escape
    // takes in all hexadecimal digits after it: \xe91 would be a single escape, not é followed by
    // 1.
    const struct {
        const char* name;
        String key;
        String value;
        String data;
    } rows[] = {
        {"non-ASCII before a hex digit", "\\Software\\K", "v",
         "\xe9"
         "1\xe9"
         "a\xe9"
         "F\xe9"},
        {"every byte of the code page", "\\Software\\K", "all",
         [] {
             String all;
             // Covers the 255 values from 1 to 255, among them the line feed, the quote and the
             // backslash, which have a meaning of their own in the file. The counter is an int
             // because an unsigned char could never reach 256.
             for (int c = 1; c < 256; ++c)
                 all += static_cast<char>(c);
             return all;
         }()},
        {"brackets in key names", "\\Software\\[a]\\]b[\\x]", "v", "[]"},
        {"backslashes, quotes and brackets in value names", "\\Software\\K", "a\\b]\"[c", "\\\""},
    };
    for (const auto& row : rows) {
        Write(HKEY_CURRENT_USER, row.key, row.value, row.data);
        EXPECT_EQ(Read(HKEY_CURRENT_USER, row.key, row.value), row.data) << row.name;
    }
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\[a]"));
    std::vector<String> names;
    registry.GetKeyNames(names);
    // The path splits at its backslashes into Software, [a], ]b[ and x], so [a] has the single
    // subkey ]b[.
    EXPECT_EQ(names, std::vector<String>{"]b["});
}

TEST_F(RegistryTest, AStoreThatIsNoRegistryFileNamesTheFileAndTheReason) {
    const String name = File("user.reg");
    const struct {
        const char* name;
        std::function<void()> make;
        String message;
    } rows[] = {
        {"a folder", [&] { fs::create_directory(name); },
         "Cannot read the registry file \"" + name + "\". Is a directory"},
        {"an empty file", [&] { std::ofstream(name, std::ios::binary); },
         "The registry file \"" + name + "\" is empty"},
        {"an endless source", [&] { fs::create_symlink("/dev/zero", name); },
         "Cannot read the registry file \"" + name + "\". It is not a regular file"},
        {"text after a string",
         [&] {
             std::ofstream(name, std::ios::binary)
                 << "WINE REGISTRY Version 2\n[K] 0\n\"v\"=\"a\"junk\n";
         },
         "The registry file \"" + name +
             "\" is damaged at line 3: a string is followed by other text"},
    };
    for (const auto& row : rows) {
        // Clears what the row before made, be it a folder, a file or a link; for a link, the link
        // itself goes and not its target.
        fs::remove_all(name);
        row.make();
        // No root key is set, so the current user's store is opened, which is the file the row has
        // just made.
        EXPECT_TRUE(Raises<ERegistryException>([&] { TRegistry().OpenKeyReadOnly("\\Software"); },
                                               row.message))
            << row.name;
    }
}

TEST_F(RegistryTest, NothingIsWrittenWhileAWineServerRunsOnTheMachineFolder) {
    Write(HKEY_CURRENT_USER, "\\Software\\K", "v", "before");
    const String before = FileContent(File("user.reg"));
    // Zero means that no server runs on the folder; otherwise the result is the server's process
    // number.
    EXPECT_EQ(RunningWineServer(FMachine.Dir().string()), 0);
    {
        // The server lives until the end of this block, so the checks after it see the folder
        // without one.
        TFakeWineServer server(FMachine.Dir(), FMachine.Dir() / "wine-server");
        EXPECT_EQ(RunningWineServer(FMachine.Dir().string()), server.Process());
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\K")) << "reading goes on";
        EXPECT_EQ(registry.ReadString("v"), "before");
        if (const auto error =
                RaisedBy<ERegistryException>([&] { registry.CreateKey("\\Software\\New"); })) {
            EXPECT_EQ(error->Message(),
                      WineServerRunningMessage(FMachine.Dir().string(), server.Process()));
            // The message also has to give the user the command that ends the server.
            EXPECT_NE(error->Message().find("wineserver -k"), String::npos);
        }
        // The refused change must leave the file as it was, byte for byte.
        EXPECT_EQ(FileContent(File("user.reg")), before);
    }
    EXPECT_EQ(RunningWineServer(FMachine.Dir().string()), 0)
        << "a server that ended is no longer seen";
    // The same folder takes changes again once the server is gone, so the refusal doesn't outlast
    // it.
    Write(HKEY_CURRENT_USER, "\\Software\\K", "v", "after");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\K", "v"), "after");
}

} // namespace
