/*
 * Runs setup's unattended mode inside the test process and checks its exit status, its printed
 * text and what it leaves in the registry and on the disk. A test prepares the machine through the
 * fixture, passes options to Run, and compares the returned status and the text kept in FOut and
 * FErr. A further call of Run replaces both strings, so they have to be examined before it. What
 * one step sets up, such as a detected Delphi or a blocking file, stays for the later steps of the
 * same test.
 */
#include "SetupFixture.h"

#include "Unattended.h"

#include <base/Machine.h>
#include <vcl/WineServer.h>

#include "FakeWineServer.h"

namespace {

class UnattendedTest : public SetupFixture {
protected:
    // Runs setup's unattended mode in this process, keeping what it prints.
    int Run(std::vector<String> args) {
        // The program name and the mode go in before any pointer is taken: inserting moves the
        // strings, and pointers to them would dangle.
        args.insert(args.begin(), {"setup", "--unattended"});
        std::vector<char*> argv;
        // By reference, because argv points into the strings of args, which live until the call is
        // over.
        for (String& arg : args)
            argv.push_back(arg.data());
        // Ends argv with a null pointer as main's argument list does; argc comes from args and
        // does not count it.
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = RunUnattended(static_cast<int>(args.size()), argv.data());
        // Fetching the text also ends the capture, so both streams are fetched after the call.
        FOut = ::testing::internal::GetCapturedStdout();
        FErr = ::testing::internal::GetCapturedStderr();
        return status;
    }

    String FOut;
    String FErr;
};

TEST_F(UnattendedTest, UsageErrorsExitWithTwo) {
    // Each row breaks the command line in one way: no versions, no action, two actions, an unknown
    // version, a version that is no number, an option without its value, an unknown option. No
    // Delphi is set up, yet the status is ExitUsage and not ExitFailure, so the arguments are
    // judged before the installed versions are.
    const std::vector<std::vector<String>> rows = {
        {"--install"},
        {"--versions", "7"},
        {"--install", "--uninstall", "--versions", "7"},
        {"--install", "--versions", "3"},
        {"--install", "--versions", "7,x"},
        {"--install", "--versions"},
        {"--install", "--versions", "7", "--dest"},
        {"--install", "--versions", "7", "--colour"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Run(row), ExitUsage) << row.back();
        EXPECT_NE(FErr.find("usage:"), String::npos);
    }
}

TEST_F(UnattendedTest, FailuresPrintTheProgramsMessageAndExitWithOne) {
    EXPECT_EQ(Run({"--install", "--versions", "7"}), ExitFailure);
    EXPECT_EQ(FErr, "Cannot detect Delphi 4/5/6/7 installed.\nSetup will close.\n");
    AddDelphi(7);
    // One missing version fails the whole run, even though 7 is there.
    EXPECT_EQ(Run({"--install", "--versions", "4,7"}), ExitFailure);
    EXPECT_EQ(FErr, "Delphi 4 is not detected.\n");
    // A plain file where a folder is needed: nothing can be created below it.
    PutFile(C("blocked"), "a file");
    EXPECT_EQ(Run({"--install", "--versions", "7", "--dest", "C:\\blocked\\x"}), ExitFailure);
    EXPECT_EQ(FErr, "Cannot create destination folder.\n");
    // Without this key the package cannot be registered, so the run gets past the destination
    // folder and fails at the registry.
    TRegistry().DeleteKey("\\Software\\Borland\\Delphi\\7.0\\Known Packages");
    EXPECT_EQ(Run({"--install", "--versions", "7", "--dest", "C:\\x"}), ExitFailure);
    EXPECT_EQ(FErr, "Failed to set data for 'C:\\x\\vcl\\d7\\mkTreeLib70.bpl'\n");
}

TEST_F(UnattendedTest, AFailedCopyEndsTheInstallWithTheFileAndTheReason) {
    // A link to /dev/full stands for a destination whose disk is full: every write to it fails.
    // The system folder's package would be deleted first when it is a file, so a folder of its
    // name blocks it there.
    AddDelphi(7);
    // A Linux path beside the machine folder, not under drive C:; the row for the system folder
    // expects it in its DOS form.
    const String dest = (FMachine->Dir() / "full").string();
    const struct {
        const char* name;
        String blocked; // the destination file that cannot be written
        bool folder;    // blocked by a folder instead of a full disk
        String source;  // the file the message names
        String reason;
    } rows[] = {
        {"a package of the folder copy", dest + "/vcl/d7/mkTreeLib70.bpl", false,
         (FSource / "vcl" / "d7" / "mkTreeLib70.bpl").string(), "No space left on device"},
        {"readme.txt", dest + "/readme.txt", false, "readme.txt", "No space left on device"},
        {"the package of the system folder", C("windows/system32/mkTreeStd70.bpl"), true,
         UnixPathToDos(dest) + "\\vcl\\D7\\mkTreeStd70.bpl", "Is a directory"},
    };
    for (const auto& row : rows) {
        // Both places are cleared, since the last row's link or folder would block this row too.
        // Removing a link leaves /dev/full itself alone.
        std::filesystem::remove_all(dest);
        std::filesystem::remove_all(C("windows/system32/mkTreeStd70.bpl"));
        std::filesystem::create_directories(std::filesystem::path(row.blocked).parent_path());
        if (row.folder)
            std::filesystem::create_directory(row.blocked);
        else
            std::filesystem::create_symlink("/dev/full", row.blocked);
        EXPECT_EQ(Run({"--install", "--versions", "7", "--dest", dest}), ExitFailure) << row.name;
        EXPECT_EQ(FOut, "") << row.name;
        EXPECT_NE(FErr.find("Cannot copy \"" + row.source + "\""), String::npos)
            << row.name << ": " << FErr;
        EXPECT_NE(FErr.find(row.reason), String::npos) << row.name << ": " << FErr;
        EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\7.0\\Known Packages"),
                  std::vector<String>{"$(DELPHI)\\Bin\\dclstd.bpl"})
            << row.name << ": nothing is registered for the version";
        EXPECT_EQ(
            Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\7.0\\Library", "Search Path"),
            "$(DELPHI)\\Lib")
            << row.name;
    }
}

TEST_F(UnattendedTest, AUserRegistryThatIsNoFileNamesItAndTheReason) {
    const String userReg = (FMachine->Dir() / "machine" / "user.reg").string();
    const struct {
        const char* name;
        // A plain function pointer: the lambdas capture nothing, so the path is handed in.
        void (*make)(const String& path);
        String message;
    } rows[] = {
        {"a folder", [](const String& path) { std::filesystem::create_directory(path); },
         "Cannot read the registry file \"" + userReg + "\". Is a directory\n"},
        {"empty", [](const String& path) { PutFile(path, ""); },
         "The registry file \"" + userReg + "\" is empty\n"},
        {"an endless source",
         [](const String& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "Cannot read the registry file \"" + userReg + "\". It is not a regular file\n"},
    };
    for (const auto& row : rows) {
        std::filesystem::remove_all(userReg);
        row.make(userReg);
        EXPECT_EQ(Run({"--install", "--versions", "7"}), ExitFailure) << row.name;
        EXPECT_EQ(FErr, row.message) << row.name;
    }
}

TEST_F(UnattendedTest, SetupChangesNothingWhileAWineServerRunsOnTheMachineFolder) {
    AddDelphi(7);
    // Taken before the server starts, to be compared byte for byte after each action.
    const String userReg = FileContent((FMachine->Dir() / "machine" / "user.reg").string());
    TFakeWineServer server(FMachine->Dir() / "machine", FMachine->Dir() / "wine-server");
    for (const char* action : {"--install", "--uninstall"}) {
        EXPECT_EQ(Run({action, "--versions", "7", "--dest", "C:\\x"}), ExitFailure) << action;
        EXPECT_EQ(FErr, WineServerRunningMessage((FMachine->Dir() / "machine").string(),
                                                 server.Process()) +
                            "\n")
            << action;
        EXPECT_EQ(FileContent((FMachine->Dir() / "machine" / "user.reg").string()), userReg)
            << action;
    }
    EXPECT_FALSE(std::filesystem::exists(C("x/vcl"))) << "nothing copied either";
}

TEST_F(UnattendedTest, InstallAndUninstallPrintTheResultLines) {
    AddDelphi(4);
    AddDelphi(7);
    const String dest = (FMachine->Dir() / "linux dest").string();
    // The versions are given as 7,4, but the result lines come in the order 4, 7.
    EXPECT_EQ(Run({"--install", "--versions", "7,4", "--dest", dest, "--source", FSource.string()}),
              ExitSuccess);
    EXPECT_EQ(FOut, "Velmora TreeView Control for Delphi 4 has been intsalled.\n"
                    "Velmora TreeView Control for Delphi 7 has been intsalled.\n"
                    "Velmora TreeView Help files has been registered into your system.\n");
    EXPECT_EQ(FileContent(dest + "/vcl/d7/mkTreeStd70.bpl"), "run-time 7");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\7.0\\Library", "Search Path"),
              "$(DELPHI)\\Lib;" + UnixPathToDos(dest) + "\\vcl\\d7");
    EXPECT_EQ(Run({"--uninstall", "--versions", "4"}), ExitSuccess);
    EXPECT_EQ(FOut, "Velmora TreeView Control for Delphi 4 has been removed from your system.\n");
    // Uninstalling takes the folder out of the path and leaves the semicolon that the install put
    // before it.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\4.0\\Library", "Search Path"),
              "$(DELPHI)\\Lib;");
}

} // namespace
