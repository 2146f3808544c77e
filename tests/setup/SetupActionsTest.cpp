/*
 * Runs the setup's install and uninstall actions against a temporary machine and checks the
 * registry values, copied files and help files they leave behind. A typical test seeds a pretend
 * Delphi with AddDelphi, calls Install or Uninstall and reads the outcome back through the
 * fixture. The two helpers build a new TSetupActions for each call, so one run knows of an earlier
 * one only through the registry and the disk. The later tests hook into the registry changes to
 * stop a run or to probe the machine lock, and let two setups install at once.
 */
#include "SetupFixture.h"

#include "SetupActions.h"

#include <Raises.h>

#include <base/Exceptions.h>
#include <base/SysUtils.h>
#include <base/TextFile.h>

#include <vcl/MachineLock.h>

#include "AtOnce.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paths here are in DOS form, as setup is given them; the fixture's C() gives the Linux path when
// a test looks at the disk.
const String D = "C:\\Program Files\\Velmora\\mkTreeView";
const String S = "C:\\windows\\system32";
// The Search Path entry that an install for Delphi 7 adds: the destination followed by \vcl\d7.
const String F7 = D + "\\vcl\\d7";
const String Library7 = "\\Software\\Borland\\Delphi\\7.0\\Library";
const String Packages7 = "\\Software\\Borland\\Delphi\\7.0\\Known Packages";
// Where setup records the folder it added itself. The last part of the key and the value inside it
// are both called Library Path, so the reads below name it twice.
const String Own7 = "\\Software\\Velmora\\Delphi\\mkTreeView\\7.0\\Library Path";

class SetupActionsTest : public SetupFixture {
protected:
    // A failed ASSERT leaves only this helper, not the calling test. Exceptions from InstallRun
    // pass through, which the Raises and EXPECT_THROW checks rely on.
    void Install(int N) {
        TSetupActions actions(D, S);
        ASSERT_TRUE(actions.MakeDestination());
        String results;
        actions.InstallRun({N}, results);
    }
    // The new object has no memory of the install, so what there is to remove has to be found in
    // the registry.
    void Uninstall(int N) {
        String results;
        TSetupActions(D, S).UninstallRun({N}, results);
    }
};

// A semicolon ends a piece rather than standing between two: "a;" gives one piece and ";" one
// empty piece, while the empty text gives none. Empty pieces in the middle are kept, so "a; b ;;c"
// gives four.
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
        // The stale entry shows that SplitPath replaces the contents of the vector instead of
        // adding to them.
        std::vector<String> entries{"stale"};
        TSetupActions::SplitPath(row.text, entries);
        EXPECT_EQ(entries, row.entries) << '"' << row.text << '"';
    }
}

// Setup records the folder as its own only when it added it. In the row where the user had typed
// it already, the path stays as it was and the record stays empty.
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
        AddDelphi(7, row.before);
        // The rows share one machine and AddDelphi does not touch this value, so the record of the
        // previous row's install has to be cleared by hand.
        Write(HKEY_CURRENT_USER, Own7, "Library Path", "");
        Install(7);
        EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), row.after) << row.name;
        EXPECT_EQ(Read(HKEY_CURRENT_USER, Own7, "Library Path"), row.own) << row.name;
    }
}

TEST_F(SetupActionsTest, InstallingCopiesTheProductAndRegistersThePackage) {
    AddDelphi(7);
    Install(7);
    // The product folder receives the files of Delphi 4 too although only 7 is installed; the
    // system folder below gets the run-time package of the chosen version alone.
    EXPECT_EQ(FileContent(C("Program Files/Velmora/mkTreeView/vcl/d4/mkTreeStd40.bpl")),
              "run-time 4");
    EXPECT_EQ(FileContent(C("Program Files/Velmora/mkTreeView/help/mkTreeView.hlp")), "help");
    EXPECT_EQ(FileContent(C("Program Files/Velmora/mkTreeView/sample/sample.mkt")), "tree");
    EXPECT_EQ(FileContent(C("Program Files/Velmora/mkTreeView/readme.txt")), "read me");
    EXPECT_EQ(FileContent(C("windows/system32/mkTreeStd70.bpl")), "run-time 7");
    EXPECT_FALSE(std::filesystem::exists(C("windows/system32/mkTreeStd40.bpl")))
        << "only ticked versions";
    // The full path of the design-time package is the name of the value, and its description is
    // the data.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Packages7, F7 + "\\mkTreeLib70.bpl"),
              "Velmora Lumbra Control");
}

// The second run finds its folder in the path and writes the same package value again, so neither
// is doubled.
TEST_F(SetupActionsTest, InstallingTwiceLeavesOneFolderAndOnePackageValue) {
    AddDelphi(7);
    Install(7);
    Install(7);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), "$(DELPHI)\\Lib;" + F7);
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, Packages7),
              (std::vector<String>{"$(DELPHI)\\Bin\\dclstd.bpl", F7 + "\\mkTreeLib70.bpl"}));
}

// The recorded folder "b" matches the entry " b " because pieces are trimmed before they are
// compared. The path is then written anew with a semicolon after each remaining piece: a, an empty
// one and c give "a;;c;".
TEST_F(SetupActionsTest, UninstallingRemovesOnlyWhatSetupAdded) {
    AddDelphi(7, "a; b ;;c");
    Write(HKEY_CURRENT_USER, Own7, "Library Path", "b");
    Write(HKEY_CURRENT_USER, Packages7, "D:\\old\\mkTreeLib70.bpl", "old");
    Write(HKEY_CURRENT_USER, Packages7, "D:\\other\\mkTreeLib70.BPL", "other case");
    Write(HKEY_CURRENT_USER, Packages7, "D:\\old\\mkTreeLib60.bpl", "another version");
    Uninstall(7);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), "a;;c;");
    // Packages are matched by file name in whatever folder they lie, so D:\old\mkTreeLib70.bpl
    // goes too. The match minds case and version, which keeps the .BPL and the 60 entries.
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, Packages7),
              (std::vector<String>{"$(DELPHI)\\Bin\\dclstd.bpl", "D:\\other\\mkTreeLib70.BPL",
                                   "D:\\old\\mkTreeLib60.bpl"}));
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Own7, "Library Path"), "");
}

// With no record there is nothing to take out, and the path is not even rewritten: a rewrite would
// have trimmed "a; b ;" to "a;b;".
TEST_F(SetupActionsTest, UninstallingWithoutOwnKeyKeepsSearchPathButMakesTheKey) {
    AddDelphi(7, "a; b ;");
    PutFile(C("windows/system32/mkTreeStd70.bpl"), "installed");
    Uninstall(7);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), "a; b ;");
    // An empty string, where Read would give "<no key>" for a missing key, shows that the
    // uninstall created it.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Own7, "Library Path"), "");
    EXPECT_FALSE(std::filesystem::exists(C("windows/system32/mkTreeStd70.bpl")));
}

// The install finds the folder already there and records nothing, so the uninstall has no entry to
// claim.
TEST_F(SetupActionsTest, TheUserTypedFolderSurvivesInstallAndUninstall) {
    AddDelphi(7, F7);
    Install(7);
    Uninstall(7);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), F7);
}

// A line counts as present when it matches apart from case and surrounding blanks. A last line
// without a line break gets one first, or the new text would run on from it.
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
        // Writes all three help files anew with the row's text, which wipes out what the previous
        // row's installs appended.
        AddDelphi(7, "", true, row.before);
        Install(7);
        // The second install must recognise the line that the first one wrote.
        Install(7);
        EXPECT_EQ(FileContent(HelpFile(7, ".cnt")), row.after) << row.name;
    }
    // Starts from empty files again, so that the .ohl and .ohi files hold exactly the one line
    // setup adds.
    AddDelphi(7, "", true, "");
    Install(7);
    EXPECT_EQ(FileContent(HelpFile(7, ".ohl")), ":Link mkTreeView.hlp\r\n");
    EXPECT_EQ(FileContent(HelpFile(7, ".ohi")), ":Index Velmora TreeView Help=mkTreeView.hlp\r\n");
    // The name of the value is the help file, and its data is the folder that holds it.
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\Windows\\Help", "mkTreeView.hlp"),
              D + "\\help");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "\\Software\\Microsoft\\Windows\\Help", "mkTreeView.cnt"),
              D + "\\help");
}

TEST_F(SetupActionsTest, DelphiFourToSixUseTheirOwnHelpFileNames) {
    AddDelphi(4, "", true, "");
    Install(4);
    EXPECT_EQ(FileContent(HelpFile(4, ".ohl")), ":Link mkTreeView.hlp\r\n");
    // Confirms that the helper really looked at Delphi4.ohl, as only Delphi 7 uses the short D7
    // name.
    EXPECT_TRUE(HelpFile(4, ".ohl").find("/Delphi4.ohl") != String::npos);
}

TEST_F(SetupActionsTest, AMissingHelpFileEndsTheRunWithTheIdeRegistrationKept) {
    AddDelphi(7, "", false);
    // RootDir is missing, so the files are looked for under \help of the current drive, Z: for
    // the distribution folder of the test, which is the Linux root.
    EXPECT_TRUE(Raises<EInOutError>(
        [&] { Install(7); },
        "Cannot update the help file \"\\help\\D7.cnt\" (/help/D7.cnt). File not found"));
    // The search path is written before the help files are touched, and the failure does not take
    // it back. It started empty, so the folder stands alone.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), F7);
}

TEST_F(SetupActionsTest, ALocalMachineWithoutWriteRightsGivesTheRegistryError) {
    AddDelphi(7);
    ::chmod((FMachine->Dir() / "machine" / "system.reg").c_str(), 0444);
    // The help values are the ones kept under the local machine. The current user's settings are
    // in another file, which stays writable, so the run gets that far before it fails.
    EXPECT_TRUE(
        Raises<ERegistryException>([&] { Install(7); }, "Failed to set data for 'mkTreeView.hlp'"));
}

// What a test's change hook raises to stop a run right after a registry change, as a kill there
// would; it is no Exception, so nothing on the way catches it.
struct TStopped {};

// Counts the registry changes saved while it lives and stops the run after the one numbered
// stopAfter (never for 0).
class TChangeCounter {
public:
    explicit TChangeCounter(int stopAfter = 0) {
        // The count goes up before the comparison, so the first change is number 1 and a stopAfter
        // of 0 can match none.
        SetRegistryChangeHook([this, stopAfter] {
            if (++Count == stopAfter)
                throw TStopped{};
        });
    }
    // The hook holds a pointer to this object, so it has to be gone before the object is.
    ~TChangeCounter() { SetRegistryChangeHook(nullptr); }
    int Count = 0;
};

// A full run first counts the registry changes, and the loop then stops a new run after each of
// them in turn. From every such state both a second install and an uninstall must reach the same
// end as without the stop.
TEST_F(SetupActionsTest, AnInstallStoppedAfterAnyRegistryChangeIsUndoneByARerunOrAnUninstall) {
    AddDelphi(7);
    int changes = 0;
    {
        TChangeCounter counter;
        Install(7);
        changes = counter.Count;
    }
    ASSERT_GE(changes, 5) << "the package, the own key, the path and the two help values at least";
    for (int stop = 1; stop <= changes; ++stop) {
        for (const bool rerun : {true, false}) {
            // Without the two registry files, AddDelphi starts from the same registry as the
            // counted run, so change number N is the same one each time.
            std::filesystem::remove(FMachine->Dir() / "machine" / "user.reg");
            std::filesystem::remove(FMachine->Dir() / "machine" / "system.reg");
            std::filesystem::remove(C("windows/system32/mkTreeStd70.bpl"));
            AddDelphi(7);
            {
                // The inner block ends the counter before the recovery, which has to run to its
                // end unhooked.
                TChangeCounter counter(stop);
                EXPECT_THROW(Install(7), TStopped) << "stopped after change " << stop;
            }
            const String when = "stopped after change " + std::to_string(stop) +
                                (rerun ? ", then run again" : ", then uninstalled");
            if (rerun) {
                Install(7);
                EXPECT_EQ(Read(HKEY_CURRENT_USER, Library7, "Search Path"), "$(DELPHI)\\Lib;" + F7)
                    << when;
                EXPECT_EQ(Read(HKEY_CURRENT_USER, Own7, "Library Path"), F7) << when;
                EXPECT_EQ(
                    ValueNames(HKEY_CURRENT_USER, Packages7),
                    (std::vector<String>{"$(DELPHI)\\Bin\\dclstd.bpl", F7 + "\\mkTreeLib70.bpl"}))
                    << when;
            } else {
                Uninstall(7);
                // Compares pieces instead of text, because the stop decides whether the uninstall
                // rewrites the path: "$(DELPHI)\Lib" and "$(DELPHI)\Lib;" both give the one piece.
                std::vector<String> entries;
                TSetupActions::SplitPath(Read(HKEY_CURRENT_USER, Library7, "Search Path"), entries);
                EXPECT_EQ(entries, std::vector<String>{"$(DELPHI)\\Lib"}) << when;
                EXPECT_EQ(Read(HKEY_CURRENT_USER, Own7, "Library Path"), "") << when;
                EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, Packages7),
                          std::vector<String>{"$(DELPHI)\\Bin\\dclstd.bpl"})
                    << when;
                EXPECT_FALSE(std::filesystem::exists(C("windows/system32/mkTreeStd70.bpl")))
                    << when;
            }
        }
    }
}

// Whether another holder keeps the machine folder's lock (flock locks of two opens conflict also
// within one process).
bool MachineLockIsTaken() {
    const int handle = ::open(TMachineLock::FileName().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Counted as not taken, so that inside the change hook it shows up as an unlocked change.
    if (handle < 0)
        return false;
    // LOCK_NB makes the attempt return at once, and EWOULDBLOCK tells a held lock from other
    // errors. If the probe gets the lock itself, the close below lets it go again.
    const bool taken = ::flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(handle);
    return taken;
}

TEST_F(SetupActionsTest, EveryChangeOfAVersionIsMadeUnderTheMachineFoldersLock) {
    AddDelphi(6);
    AddDelphi(7);
    // The install goes first so that the uninstall has something to change.
    for (const bool install : {true, false}) {
        int unlocked = 0;
        int changes = 0;
        SetRegistryChangeHook([&] {
            ++changes;
            unlocked += MachineLockIsTaken() ? 0 : 1;
        });
        String results;
        if (install)
            TSetupActions(D, S).InstallRun({6, 7}, results);
        else
            TSetupActions(D, S).UninstallRun({6, 7}, results);
        SetRegistryChangeHook(nullptr);
        // Without any change the count of unlocked ones would be 0 and prove nothing.
        EXPECT_GT(changes, 0);
        EXPECT_EQ(unlocked, 0) << (install ? "install" : "uninstall");
        EXPECT_FALSE(MachineLockIsTaken()) << "let go at the end";
    }
}

// Either setup may come last for a given version, so the test takes the recorded folder as the
// truth and demands that the path and the package agree with it and that no trace of the other
// destination is left.
TEST_F(SetupActionsTest, TwoSetupsInstallingAtOnceLeaveTheRegistrationOfOne) {
    constexpr int Rounds = 4;
    for (int N = FirstDelphiVersion; N <= LastDelphiVersion; ++N)
        AddDelphi(N);
    const String destinations[] = {"C:\\first", "C:\\second"};
    // Later rounds install over the registration of the round before, so a folder from the other
    // destination has to be replaced, not joined.
    for (int round = 0; round < Rounds; ++round) {
        RunTwoAtOnce([&destinations](int process) {
            try {
                TSetupActions actions(destinations[process], S);
                String results;
                if (!actions.MakeDestination())
                    return 3;
                actions.InstallRun({4, 5, 6, 7}, results);
            } catch (...) {
                // A code of its own keeps an exception apart from a destination that could not be
                // made, which gives 3.
                return 4;
            }
            return 0;
        });
        for (int N = FirstDelphiVersion; N <= LastDelphiVersion; ++N) {
            const String version = std::to_string(N) + ".0";
            const String own =
                Read(HKEY_CURRENT_USER,
                     "\\Software\\Velmora\\Delphi\\mkTreeView\\" + version + "\\Library Path",
                     "Library Path");
            // Cuts the recorded folder back to its destination: "C:\first\vcl\d4" becomes
            // "C:\first".
            const String dest = own.substr(0, own.find("\\vcl"));
            EXPECT_EQ(Read(HKEY_CURRENT_USER,
                           "\\Software\\Borland\\Delphi\\" + version + "\\Library", "Search Path"),
                      "$(DELPHI)\\Lib;" + own)
                << "round " << round << ", Delphi " << N;
            EXPECT_EQ(ValueNames(HKEY_CURRENT_USER,
                                 "\\Software\\Borland\\Delphi\\" + version + "\\Known Packages"),
                      (std::vector<String>{"$(DELPHI)\\Bin\\dclstd.bpl",
                                           dest + "\\vcl\\d" + std::to_string(N) + "\\mkTreeLib" +
                                               std::to_string(N) + "0.bpl"}))
                << "round " << round << ", Delphi " << N;
        }
    }
}

} // namespace
