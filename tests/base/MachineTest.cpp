/*
 * Checks the translation between DOS names and Linux paths, the folder functions, the machine
 * option of the command line and Pascal text files, all against real files on disk. The fixture's
 * folder object is constructed before SetUp creates the drive folders, so each test body starts
 * with a drive C that exists. Several tests prepare or inspect files by their Linux path under
 * DriveC and pass a DOS name to the function under test.
 */
#include <base/Machine.h>
#include <base/SysUtils.h>
#include <base/TextFile.h>

#include <MachineFolder.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A fresh machine folder per test, chosen for the whole process while the test runs.
class MachineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(EnsureMachineFolders()); }
    String DriveC() const { return (FMachine.Dir() / "drive_c").string(); }

    TMachineFolder FMachine{"machine"};
};

TEST_F(MachineTest, DosPathsMapOntoTheMachineFolderWithoutRegardToCase) {
    // These folders must exist for the second row: parts found on disk take their spelling from
    // there, so VCL\D4 comes back as vcl/d4, while New\File.TXT is not there and keeps its own.
    fs::create_directories(DriveC() + "/Program Files/Velmora/vcl/d4");
    struct Row {
        const char* name;
        String dos;
        String unix;
    } rows[] = {
        {"drive C", "C:\\Program Files\\Velmora", DriveC() + "/Program Files/Velmora"},
        {"lower-case drive and other case", "c:\\PROGRAM FILES\\velmora\\VCL\\D4",
         DriveC() + "/Program Files/Velmora/vcl/d4"},
        {"missing parts keep their spelling", "C:\\Program Files\\Velmora\\New\\File.TXT",
         DriveC() + "/Program Files/Velmora/New/File.TXT"},
        {"dots resolved by name", "C:\\Program Files\\.\\x\\..\\Velmora",
         DriveC() + "/Program Files/Velmora"},
        {"drive Z is the Linux root", "Z:\\tmp", "/tmp"},
        {"drive root", "C:\\", DriveC()},
        {"unknown drive", "Q:\\x", ""},
        {"network name", "\\\\server\\share", ""},
        {"Linux path unchanged", "/usr/Share/x", "/usr/Share/x"},
        {"backslash in a Linux name", "/tmp/a\\b", "/tmp/a\\b"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DosPathToUnix(row.dos), row.unix) << row.name;
}

TEST_F(MachineTest, LinuxPathsGetDosNamesOnDriveCOrZ) {
    EXPECT_EQ(UnixPathToDos(DriveC() + "/windows/system32"), "C:\\windows\\system32");
    EXPECT_EQ(UnixPathToDos("/usr/share"), "Z:\\usr\\share");
    EXPECT_EQ(UnixPathToDos("/"), "Z:\\");
    // The machine folder is the parent of drive_c and so lies outside drive C; this round trip
    // goes through drive Z.
    EXPECT_EQ(DosPathToUnix(UnixPathToDos(FMachine.Dir().string())), FMachine.Dir().string());
}

TEST_F(MachineTest, AFreshMachineHasTheWindowsAndSystemFolders) {
    EXPECT_TRUE(DirectoryExists("C:\\WINDOWS\\System32"));
    EXPECT_TRUE(DirectoryExists("C:\\Program Files"));
    EXPECT_FALSE(FileExists("C:\\windows"));
}

TEST_F(MachineTest, ForceDirectoriesMakesMissingParentsAndFailsUnderAFile) {
    EXPECT_TRUE(ForceDirectories("C:\\a\\b\\c"));
    EXPECT_TRUE(fs::is_directory(DriveC() + "/a/b/c"));
    std::ofstream(DriveC() + "/file") << "x";
    EXPECT_FALSE(ForceDirectories("C:\\file\\sub"));
    EXPECT_FALSE(ForceDirectories("Q:\\x"));
}

TEST_F(MachineTest, TheMachineOptionIsTakenOutOfTheArguments) {
    char prog[] = "setup", opt[] = "--machine", dir[] = "/tmp/m", other[] = "--unattended";
    char* argv[] = {prog, opt, dir, other, nullptr};
    int argc = 4;
    ASSERT_TRUE(TakeMachineOption(argc, argv));
    // The option and its folder take two of the four entries; the rest move up, and the closing
    // null ends at index 2.
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "--unattended");
    EXPECT_EQ(argv[2], nullptr);
    EXPECT_EQ(GetMachineFolder(), "/tmp/m");
    // Here the option stands last with no folder after it, which is refused.
    char* missing[] = {prog, opt, nullptr};
    argc = 2;
    EXPECT_FALSE(TakeMachineOption(argc, missing));
}

TEST_F(MachineTest, TextFilesReadEveryLineEndAndAppendAtTheEnd) {
    // Binary mode keeps the bytes as given. CR LF must count as one line end, or an empty line
    // would follow "one"; "four" has no line end and is still read.
    std::ofstream(DriveC() + "/lines.txt", std::ios::binary) << "one\r\ntwo\nthree\rfour";
    TextFile file;
    AssignFile(file, "C:\\LINES.TXT");
    Reset(file);
    std::vector<String> lines;
    String line;
    while (!Eof(file)) {
        ReadLn(file, line);
        lines.push_back(line);
    }
    CloseFile(file);
    EXPECT_EQ(lines, (std::vector<String>{"one", "two", "three", "four"}));

    // The assigned name outlives CloseFile. The old last line had no end, so "five" joins "four"
    // directly.
    Append(file);
    WriteLn(file, "five");
    CloseFile(file);
    EXPECT_EQ(FileContent(DriveC() + "/lines.txt"), "one\r\ntwo\nthree\rfourfive\r\n");
}

TEST_F(MachineTest, TextFileErrorsUseTheRunTimeLibraryTexts) {
    TextFile file;
    AssignFile(file, "C:\\missing.txt");
    const auto error = RaisedBy<EInOutError>([&] { Reset(file); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "File not found");
    EXPECT_EQ(error->ErrorCode, 2);
    // Append does not create a missing file, and ReadLn needs a file that was opened.
    EXPECT_THROW(Append(file), EInOutError);
    String line;
    EXPECT_THROW(ReadLn(file, line), EInOutError);
}

} // namespace
