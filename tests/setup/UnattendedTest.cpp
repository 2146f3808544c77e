/*
 * Calls setup's command-line mode as a function and checks its exit status, what it prints on each
 * output stream, and the resulting files and registry values. Run builds the argument list and
 * captures both streams, so FOut and FErr hold the output of the latest call alone. The machine
 * and its Delphi versions come from the fixture, as in the window tests.
 */
#include "SetupFixture.h"

#include "Unattended.h"

#include <base/Machine.h>

namespace {

class UnattendedTest : public SetupFixture {
protected:
    // Runs setup's unattended mode in this process, keeping what it prints.
    int Run(std::vector<String> args) {
        // The two leading arguments go in before any pointer is taken, because argv points into
        // these strings and inserting later would move them.
        args.insert(args.begin(), {"setup", "--unattended"});
        std::vector<char*> argv;
        for (String& arg : args)
            argv.push_back(arg.data());
        // The list ends with a null pointer, as main's does, but the count passed on leaves it
        // out.
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = RunUnattended(static_cast<int>(args.size()), argv.data());
        FOut = ::testing::internal::GetCapturedStdout();
        FErr = ::testing::internal::GetCapturedStderr();
        return status;
    }

    String FOut;
    String FErr;
};

// No Delphi is added, yet every row is a usage error, so the arguments are judged before any
// version is looked for. Version 3 is outside the range 4 to 7, and "7,x" fails although its first
// part is valid.
TEST_F(UnattendedTest, UsageErrorsExitWithTwo) {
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

// The calls build on one another, each clearing the obstacle before it and meeting the next: no
// Delphi, an undetected version, a destination that cannot be made, and a missing packages key.
TEST_F(UnattendedTest, FailuresPrintTheProgramsMessageAndExitWithOne) {
    EXPECT_EQ(Run({"--install", "--versions", "7"}), ExitFailure);
    // The window shows this message with "\n\r"; here it is printed with plain line feeds.
    EXPECT_EQ(FErr, "Cannot detect Delphi 4/5/6/7 installed.\nSetup will close.\n");
    AddDelphi(7);
    EXPECT_EQ(Run({"--install", "--versions", "4,7"}), ExitFailure);
    EXPECT_EQ(FErr, "Delphi 4 is not detected.\n");
    Put(C("blocked"), "a file");
    EXPECT_EQ(Run({"--install", "--versions", "7", "--dest", "C:\\blocked\\x"}), ExitFailure);
    EXPECT_EQ(FErr, "Cannot create destination folder.\n");
    TRegistry().DeleteKey("\\Software\\Borland\\Delphi\\7.0\\Known Packages");
    EXPECT_EQ(Run({"--install", "--versions", "7", "--dest", "C:\\x"}), ExitFailure);
    EXPECT_EQ(FErr, "Failed to set data for 'C:\\x\\vcl\\d7\\mkTreeLib70.bpl'\n");
}

TEST_F(UnattendedTest, InstallAndUninstallPrintTheResultLines) {
    AddDelphi(4);
    AddDelphi(7);
    const String dest = (FDir / "linux dest").string();
    EXPECT_EQ(Run({"--install", "--versions", "7,4", "--dest", dest, "--source", FSource.string()}),
              ExitSuccess);
    // The versions were given as "7,4" but are handled in rising order. The line about the help
    // files comes once, after the last version.
    EXPECT_EQ(FOut, "Velmora TreeView Control for Delphi 4 has been intsalled.\n"
                    "Velmora TreeView Control for Delphi 7 has been intsalled.\n"
                    "Velmora TreeView Help files has been registered into your system.\n");
    EXPECT_EQ(Content(dest + "/vcl/d7/mkTreeStd70.bpl"), "run-time 7");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\7.0\\Library", "Search Path"),
              "$(DELPHI)\\Lib;" + UnixPathToDos(dest) + "\\vcl\\d7");
    // No destination is given: the folder to remove is the one recorded when installing.
    EXPECT_EQ(Run({"--uninstall", "--versions", "4"}), ExitSuccess);
    EXPECT_EQ(FOut, "Velmora TreeView Control for Delphi 4 has been removed from your system.\n");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\4.0\\Library", "Search Path"),
              "$(DELPHI)\\Lib;");
}

} // namespace
