/*
 * Runs the install and uninstall actions without a window and compares the registry values and
 * files they leave with the expected ones. A case usually adds a pretend Delphi with AddDelphi,
 * calls Install or Uninstall, and reads the outcome back through the fixture's Read, ValueNames
 * and Content. No source folder is passed, since the fixture has made its distribution folder the
 * current one. The path-splitting test alone needs no Delphi.
 */
#include "SetupFixture.h"

#include "SetupActions.h"

#include <base/Exceptions.h>
#include <base/SysUtils.h>
#include <base/TextFile.h>

#include <sys/stat.h>

namespace {

// Setup gets Windows paths, while the file checks use the Linux paths of the same places: D is
// C("Program Files/Velmora/mkTreeView"). D has to stand before F7, which is built from it when the
// program starts.
const String D = "C:\\Program Files\\Velmora\\mkTreeView";
const String S = "C:\\windows\\system32";
const String F7 = D + "\\vcl\\d7";
const String Library7 = "\\Software\\Borland\\Delphi\\7.0\\Library";
const String Packages7 = "\\Software\\Borland\\Delphi\\7.0\\Known Packages";
// Setup's own record of the folder it added to the search path. Uninstall takes out the entry
// named here, and an empty record means there is nothing of its own to remove.
const String Own7 = "\\Software\\Velmora\\Delphi\\mkTreeView\\7.0\\Library Path";

class SetupActionsTest : public SetupFixture {
protected:
    // An exception from InstallRun passes through to the test, and the two failure tests rely on
    // that. ASSERT_TRUE leaves this helper only, so the test body goes on after a failure here.
    void Install(int N) {
        TSetupActions actions(D, S);
        ASSERT_TRUE(actions.MakeDestination());
        String results;
        actions.InstallRun({N}, results);
    }
    // A new TSetupActions carries nothing over from an install, so uninstalling has to work from
    // the registry and the files alone.
    void Uninstall(int N) {
        String results;
        TSetupActions(D, S).UninstallRun({N}, results);
    }
};

// A semicolon closes a piece instead of opening another: "" gives no entry, "a;" gives one, and
// ";" gives one empty entry. Empty pieces in the middle are kept.
TEST_F(SetupActionsTest, SplitPathGivesTheTrimmedPiecesBetweenSemicolons) {
    const struct {
        const char* text;
        std::vector<String> entries;
    } rows[] = {
        {"", {}},
        {"a", {"a"}},
        {"a;", {"a"}},
        {"a; b ;;c", {"a", "b", "", "c"}},
        {";", {""}},
        {"  ", {""}},
        {" a \t;b\r\n", {"a", "b"}},
    };
    for (const auto& row : rows) {
        // The old entry must be gone afterwards, which shows that SplitPath replaces the contents
        // of the vector and does not append to them.
        std::vector<String> entries{"stale"};
        TSetupActions::SplitPath(row.text, entries);
        EXPECT_EQ(entries, row.entries) << '"' << row.text << '"';
    }
}

// An entry that already equals F7 exactly is left alone and the own record stays empty, so a later
// uninstall will not take the user's entry. A path ending in a semicolon gets no second one.
TEST_F(SetupActionsTest, InstallingAddsTheLibraryFolderToEveryFormOfSearchPath) {
    const struct {
        const char* name;
        String before;
        String after;
        String own;
    } rows[] = {
        {"empty", "", F7, F7},
        {"one entry", "$(DELPHI)\\Lib", "$(DELPHI)\\Lib;" + F7, F7},
        {"ending with a semicolon", "$(DELPHI)\\Lib;", "$(DELPHI)\\Lib;" + F7, F7},
        {"typed by the user", "a;" + F7 + ";b", "a;" + F7 + ";b", ""},
        {"other case counts as another folder", "a;" + LowerCase(F7),
         "a;" + LowerCase(F7) + ";" + F7, F7},
    };
    for (const auto& row : rows) {
        // The rows share one machine, so both the search path and the own record are reset.
        // Otherwise the F7 recorded by the third row could still be there when the fourth expects
        // an empty record.
        AddDelphi(7, row.before);
        Write(HKEY_CURRENT_USER, Own7, "Library Path", "");
        Install(7);
        EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), row.after) << row.name;
        EXPECT_EQ(Read(HKEY_CURRENT_USER, Own7, "Library Path"), row.own) << row.name;
    }
}

TEST_F(SetupActionsTest, InstallingCopiesTheProductAndRegistersThePackage) {
    AddDelphi(7);
    Install(7);
    // The whole distribution goes to the destination, so the Delphi 4 package is there although
    // only 7 was chosen. The system folder gets the run-time package of the chosen version alone.
    EXPECT_EQ(Content(C("Program Files/Velmora/mkTreeView/vcl/d4/mkTreeStd40.bpl")), "run-time 4");
    EXPECT_EQ(Content(C("Program Files/Velmora/mkTreeView/help/mkTreeView.hlp")), "help");
    EXPECT_EQ(Content(C("Program Files/Velmora/mkTreeView/sample/sample.mkt")), "tree");
    EXPECT_EQ(Content(C("Program Files/Velmora/mkTreeView/readme.txt")), "read me");
    EXPECT_EQ(Content(C("windows/system32/mkTreeStd70.bpl")), "run-time 7");
    EXPECT_FALSE(std::filesystem::exists(C("windows/system32/mkTreeStd40.bpl")))
        << "only ticked versions";
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Packages7, F7 + "\\mkTreeLib70.bpl"),
              "Velmora Lumbra Control");
}

TEST_F(SetupActionsTest, InstallingTwiceLeavesOneFolderAndOnePackageValue) {
    AddDelphi(7);
    Install(7);
    Install(7);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), "$(DELPHI)\\Lib;" + F7);
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, Packages7),
              (std::vector<String>{"$(DELPHI)\\Bin\\dclstd.bpl", F7 + "\\mkTreeLib70.bpl"}));
}

// The search path splits into "a", "b", "" and "c"; the recorded "b" is dropped and each remaining
// piece is written with a semicolon after it, giving "a;;c;". The blanks around the pieces are
// lost on the way.
TEST_F(SetupActionsTest, UninstallingRemovesOnlyWhatSetupAdded) {
    AddDelphi(7, "a; b ;;c");
    Write(HKEY_CURRENT_USER, Own7, "Library Path", "b");
    // Packages are matched by file name in whatever folder they are, so this value goes. The next
    // two stay because the match respects case and the version number.
    Write(HKEY_CURRENT_USER, Packages7, "D:\\old\\mkTreeLib70.bpl", "old");
    Write(HKEY_CURRENT_USER, Packages7, "D:\\other\\mkTreeLib70.BPL", "other case");
    Write(HKEY_CURRENT_USER, Packages7, "D:\\old\\mkTreeLib60.bpl", "another version");
    Uninstall(7);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), "a;;c;");
    // Comparing vectors checks the order too: the surviving names are expected in the order they
    // were written.
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, Packages7),
              (std::vector<String>{"$(DELPHI)\\Bin\\dclstd.bpl", "D:\\other\\mkTreeLib70.BPL",
                                   "D:\\old\\mkTreeLib60.bpl"}));
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Own7, "Library Path"), "");
}

TEST_F(SetupActionsTest, UninstallingWithoutOwnKeyKeepsSearchPathButMakesTheKey) {
    AddDelphi(7, "a; b ;");
    Put(C("windows/system32/mkTreeStd70.bpl"), "installed");
    Uninstall(7);
    // With nothing recorded the text is not rewritten at all, so even the blanks around "b"
    // survive.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), "a; b ;");
    // Read answers "<no key>" for a key it cannot open, so an empty string shows that the key now
    // exists.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Own7, "Library Path"), "");
    EXPECT_FALSE(std::filesystem::exists(C("windows/system32/mkTreeStd70.bpl")));
}

// Install finds F7 already present and records nothing, which leaves Uninstall without a folder to
// remove.
TEST_F(SetupActionsTest, TheUserTypedFolderSurvivesInstallAndUninstall) {
    AddDelphi(7, F7);
    Install(7);
    Uninstall(7);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), F7);
}

TEST_F(SetupActionsTest, HelpLinesAreAppendedOnceOnALineOfTheirOwn) {
    const struct {
        const char* name;
        String before;
        String after;
    } rows[] = {
        {"empty file", "", ":Index mkTreeview Help=mkTreeView.hlp\r\n"},
        {"ends with a line break", ":Base D7.hlp\r\n",
         ":Base D7.hlp\r\n:Index mkTreeview Help=mkTreeView.hlp\r\n"},
        {"last line without a line break", ":Base D7.hlp",
         ":Base D7.hlp\r\n:Index mkTreeview Help=mkTreeView.hlp\r\n"},
        {"present in other case and blanks", "  :INDEX mkTreeView Help=MKTREEVIEW.HLP \t\r\n",
         "  :INDEX mkTreeView Help=MKTREEVIEW.HLP \t\r\n"},
    };
    for (const auto& row : rows) {
        AddDelphi(7, "", true, row.before);
        // The second run must find the line from the first and add nothing. The comparison ignores
        // case and surrounding blanks, as the last row shows, and a last line without a break gets
        // one before the new line follows.
        Install(7);
        Install(7);
        EXPECT_EQ(Content(HelpFile(7, ".cnt")), row.after) << row.name;
    }
    AddDelphi(7, "", true, "");
    Install(7);
    EXPECT_EQ(Content(HelpFile(7, ".ohl")), ":Link mkTreeView.hlp\r\n");
    EXPECT_EQ(Content(HelpFile(7, ".ohi")), ":Index Velmora TreeView Help=mkTreeView.hlp\r\n");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\Windows\\Help", "mkTreeView.hlp"),
              D + "\\help");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\Windows\\Help", "mkTreeView.cnt"),
              D + "\\help");
}

TEST_F(SetupActionsTest, DelphiFourToSixUseTheirOwnHelpFileNames) {
    AddDelphi(4, "", true, "");
    Install(4);
    EXPECT_EQ(Content(HelpFile(4, ".ohl")), ":Link mkTreeView.hlp\r\n");
    // Makes sure that the check above read Delphi4.ohl, since HelpFile uses the short "D7" form
    // for version 7.
    EXPECT_TRUE(HelpFile(4, ".ohl").find("/Delphi4.ohl") != String::npos);
}

// Without help, AddDelphi writes neither RootDir nor the help files. The search path is changed
// before the help step fails, and that change is not rolled back.
TEST_F(SetupActionsTest, AMissingHelpFileEndsTheRunWithTheIdeRegistrationKept) {
    AddDelphi(7, "", false);
    try {
        Install(7);
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), "File not found");
    }
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), F7);
}

TEST_F(SetupActionsTest, ALocalMachineWithoutWriteRightsGivesTheRegistryError) {
    // This must come before the file is made read-only, because AddDelphi itself writes RootDir
    // under the local machine.
    AddDelphi(7);
    ::chmod((FDir / "machine" / "system.reg").c_str(), 0444);
    try {
        Install(7);
        FAIL() << "no error";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message(), "Failed to set data for 'mkTreeView.hlp'");
    }
}

} // namespace
