#include <win/ShellApi.h>
#include <win/WinFiles.h>

#include <base/Machine.h>

#include <MachineFolder.h>

#include <gtest/gtest.h>

#include <cerrno>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class WinFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(EnsureMachineFolders()); }
    String C(const String& rest) const { return FMachine.C(rest); }

    TMachineFolder FMachine{"winfiles"};
};

TEST_F(WinFilesTest, CopyFileReplacesOrKeepsTheTarget) {
    PutFile(C("src/a.bpl"), "new");
    PutFile(C("dst/a.bpl"), "old");
    EXPECT_FALSE(CopyFile("C:\\src\\A.BPL", "C:\\dst\\a.bpl", 1));
    EXPECT_EQ(FileContent(C("dst/a.bpl")), "old");
    EXPECT_TRUE(CopyFile("C:\\src\\A.BPL", "C:\\dst\\a.bpl", 0));
    EXPECT_EQ(FileContent(C("dst/a.bpl")), "new");
    EXPECT_FALSE(CopyFile("C:\\src\\missing", "C:\\dst\\b", 0));
    EXPECT_FALSE(CopyFile("C:\\src", "C:\\dst\\c", 0)) << "a folder is not a file";
}

TEST_F(WinFilesTest, AFailedCopyTellsWhereAndWhy) {
    PutFile(C("src/a.bpl"), "content");
    fs::create_directories(C("full"));
    // A link to /dev/full stands for a file on a full disk.
    fs::create_symlink("/dev/full", C("full/a.bpl"));
    const struct {
        const char* name;
        const char* source;
        const char* target;
        DWORD reason;
    } rows[] = {
        {"a full disk", "C:\\src\\a.bpl", "C:\\full\\a.bpl", ENOSPC},
        {"a missing source", "C:\\src\\missing", "C:\\dst\\b", ENOENT},
        {"a folder as the source", "C:\\src", "C:\\dst\\c", EISDIR},
        {"a folder as the target", "C:\\src\\a.bpl", "C:\\full", EISDIR},
    };
    for (const auto& row : rows) {
        SetLastError(0);
        EXPECT_FALSE(CopyFile(row.source, row.target, 0)) << row.name;
        EXPECT_EQ(GetLastError(), row.reason) << row.name;
    }
    SHFILEOPSTRUCT copy;
    copy.wFunc = FO_COPY;
    copy.pFrom = "C:\\src";
    copy.pTo = "C:\\full";
    copy.fFlags = FOF_NOCONFIRMATION;
    fs::create_directories(C("full/src"));
    fs::create_symlink("/dev/full", C("full/src/a.bpl"));
    SetLastError(0);
    EXPECT_NE(SHFileOperation(copy), 0);
    EXPECT_EQ(copy.FailedName, C("src/a.bpl"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOSPC));
}

TEST_F(WinFilesTest, DeleteFileRemovesFilesOnly) {
    PutFile(C("x/f"), "1");
    EXPECT_FALSE(DeleteFile("C:\\x"));
    EXPECT_TRUE(DeleteFile("C:\\X\\F"));
    EXPECT_FALSE(fs::exists(C("x/f")));
    EXPECT_FALSE(DeleteFile("C:\\x\\f"));
}

TEST_F(WinFilesTest, TheWindowsFoldersComeAsDosPathsWithTheirSizes) {
    char buffer[256];
    // On success the result is the length without the terminator: 10 for C:\windows, and 19 with
    // \system32 added.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "C:\\windows");
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), 19u);
    EXPECT_STREQ(buffer, "C:\\windows\\system32");
    // When the buffer is too small the result counts the terminator too, hence 20 rather than 19.
    EXPECT_EQ(GetSystemDirectory(buffer, 5), 20u) << "too small: the size needed";
    SetMachineWindowsFolder("D:\\WINNT");
    GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "D:\\WINNT");
}

TEST_F(WinFilesTest, TheShellCopiesFoldersIntoTheTargetMergingWithWhatIsThere) {
    PutFile(C("src/vcl/d4/a.bpl"), "new a");
    PutFile(C("src/vcl/d7/b.bpl"), "new b");
    PutFile(C("dest/vcl/d4/a.bpl"), "old a");
    PutFile(C("dest/vcl/keep.txt"), "kept");
    PutFile(C("src/vcl/odd\\name"), "a backslash is only a character in a Linux name");
    struct Row {
        const char* name;
        FILEOP_FLAGS flags;
        const char* a;
        BOOL aborted;
    } rows[] = {
        {"without confirmation nobody may replace a file", 0, "old a", 1},
        {"with every question answered yes", FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR, "new a", 0},
    };
    for (const Row& row : rows) {
        SHFILEOPSTRUCT op;
        op.wFunc = FO_COPY;
        op.pFrom = "C:\\src\\VCL";
        op.pTo = "C:\\dest";
        op.fFlags = row.flags;
        EXPECT_EQ(SHFileOperation(op), 0) << row.name;
        EXPECT_EQ(op.fAnyOperationsAborted, row.aborted) << row.name;
        EXPECT_EQ(FileContent(C("dest/vcl/d4/a.bpl")), row.a) << row.name;
        EXPECT_EQ(FileContent(C("dest/vcl/d7/b.bpl")), "new b") << row.name;
        EXPECT_EQ(FileContent(C("dest/vcl/keep.txt")), "kept") << row.name;
        EXPECT_EQ(FileContent(C("dest/vcl/odd\\name")),
                  "a backslash is only a character in a Linux name")
            << row.name;
    }
}

TEST_F(WinFilesTest, TheShellRefusesWhatItCannotDo) {
    PutFile(C("src/f"), "1");
    SHFILEOPSTRUCT intoItself;
    intoItself.wFunc = FO_COPY;
    intoItself.pFrom = "C:\\src";
    intoItself.pTo = "C:\\src\\inner";
    intoItself.fFlags = FOF_NOCONFIRMATION;
    EXPECT_NE(SHFileOperation(intoItself), 0);
    EXPECT_FALSE(fs::exists(C("src/inner/src/inner")));

    SHFILEOPSTRUCT missing = intoItself;
    missing.pFrom = "C:\\nothing";
    missing.pTo = "C:\\dest";
    EXPECT_NE(SHFileOperation(missing), 0);

    SHFILEOPSTRUCT wildcard = missing;
    wildcard.pFrom = "C:\\src\\*";
    EXPECT_NE(SHFileOperation(wildcard), 0);

    SHFILEOPSTRUCT remove;
    remove.wFunc = FO_DELETE;
    remove.pFrom = String("C:\\src") + '\0' + "C:\\dest";
    remove.fFlags = FOF_NOCONFIRMATION;
    SHFileOperation(remove);
    EXPECT_FALSE(fs::exists(C("src")));
}

} // namespace
