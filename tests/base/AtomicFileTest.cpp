#include <base/AtomicFile.h>
#include <base/Exceptions.h>
#include <base/SysUtils.h>

#include <FileContent.h>
#include <SmallDisk.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FDir = fs::path(::testing::TempDir()) /
               ("atomic_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(FDir);
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }

    String Path(const char* name) const { return (FDir / name).string(); }
    static void Put(const String& path, const String& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<String> Entries() const {
        std::vector<String> names;
        for (const auto& entry : fs::directory_iterator(FDir))
            names.push_back(entry.path().filename().string());
        return names;
    }
    static std::function<void(TStream*)> Writing(const String& text) {
        return [text](TStream* stream) {
            stream->WriteBuffer(text.data(), static_cast<Integer>(text.size()));
        };
    }

    fs::path FDir;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndKeepsItsPermissions) {
    const String file = Path("tree.dfm");
    Put(file, "an old and longer content");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    SaveStreamToFileAtomically(file, Writing("new"));

    EXPECT_EQ(FileContent(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), std::vector<String>{"tree.dfm"});
}

TEST_F(AtomicFileTest, CreatesAFileThatDidNotExist) {
    const String file = Path("new.mkt");
    SaveStreamToFileAtomically(file, Writing("content"));
    EXPECT_EQ(FileContent(file), "content");
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    const String file = Path("tree.dfm");
    Put(file, "old content");

    EXPECT_THROW(SaveStreamToFileAtomically(file,
                                            [](TStream* stream) {
                                                stream->WriteBuffer("half", 4);
                                                throw EWriteError("disk full");
                                            }),
                 EWriteError);

    EXPECT_EQ(FileContent(file), "old content");
    EXPECT_EQ(Entries(), std::vector<String>{"tree.dfm"});
}

// A file nobody may write is not replaced: a create would fail on it. The test runs as root too,
// where the system lets every file be written: a file without any write permission counts as
// read-only all the same, as a file marked read-only does for an administrator.
TEST_F(AtomicFileTest, AReadOnlyFileIsNotReplaced) {
    struct Row {
        const char* Name;
        fs::perms Permissions;
        bool Refused;
    } const rows[] = {
        {"read-only for all",
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
        {"owner read only", fs::perms::owner_read, true},
        {"no permission at all", fs::perms::none, true},
        {"writable by the group only", fs::perms::owner_read | fs::perms::group_write, false},
        {"writable by the owner", fs::perms::owner_read | fs::perms::owner_write, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const String file = Path("tree.mkt");
        fs::remove(file);
        Put(file, "old");
        fs::permissions(file, row.Permissions);
        if (!row.Refused && ::access(file.c_str(), W_OK) != 0)
            continue; // not root: the system itself refuses what the row expects to be saved
        try {
            SaveStreamToFileAtomically(file, Writing("new"));
            EXPECT_FALSE(row.Refused) << "replaced";
        } catch (const EFCreateError& error) {
            EXPECT_TRUE(row.Refused) << error.Message();
            EXPECT_NE(error.Message().find("\"" + file + "\""), String::npos) << error.Message();
            EXPECT_NE(error.Message().find(SysErrorMessage(EACCES)), String::npos)
                << error.Message();
        }
        fs::permissions(file, fs::perms::owner_all);
        EXPECT_EQ(FileContent(file), row.Refused ? "old" : "new");
        EXPECT_EQ(Entries(), std::vector<String>{"tree.mkt"});
    }
}

// A save to a full disk fails, keeps the old file and leaves no temporary file; its error names
// the file saved and the system's reason, not the hidden temporary file.
TEST_F(AtomicFileTest, AFullDiskNamesTheFileAndTheReason) {
    TSmallDisk disk("atomic-full-disk");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const String file = disk.Path("tree.mkt");
    Put(file, "old content");
    const String big(256 * 1024, 'x');
    const auto error =
        RaisedBy<EWriteError>([&] { SaveStreamToFileAtomically(file, Writing(big)); });
    ASSERT_TRUE(error);
    EXPECT_NE(error->Message().find(file), String::npos) << error->Message();
    EXPECT_EQ(error->Message().find(".tmp"), String::npos) << error->Message();
    EXPECT_NE(error->Message().find(SysErrorMessage(ENOSPC)), String::npos) << error->Message();
    EXPECT_EQ(FileContent(file), "old content");
    std::vector<String> names;
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<String>{"tree.mkt"});
}

// A content of known size that cannot fit on the disk is refused before anything is written,
// saying how much it takes and how much is free; one that fits is saved.
TEST_F(AtomicFileTest, AContentLargerThanTheFreeSpaceIsRefusedBeforeItIsWritten) {
    TSmallDisk disk("atomic-free-space");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const String file = disk.Path("tree.txt");
    Put(file, "old content");
    constexpr Int64 tooLarge = Int64{1} << 20;
    bool written = false;
    const auto error = RaisedBy<EWriteError>([&] {
        SaveStreamToFileAtomically(
            file, [&written](TStream*) { written = true; }, tooLarge);
    });
    ASSERT_TRUE(error);
    EXPECT_NE(error->Message().find("\"" + file + "\""), String::npos) << error->Message();
    EXPECT_NE(error->Message().find("It takes " + IntToStr(tooLarge) + " bytes"), String::npos)
        << error->Message();
    EXPECT_FALSE(written);
    EXPECT_EQ(FileContent(file), "old content");
    SaveStreamToFileAtomically(file, Writing("new"), 3);
    EXPECT_EQ(FileContent(file), "new");
}

TEST_F(AtomicFileTest, AMissingFolderRaisesACreateErrorNamingTheFile) {
    const String file = Path("missing/tree.dfm");
    const auto error =
        RaisedBy<EFCreateError>([&] { SaveStreamToFileAtomically(file, Writing("x")); });
    ASSERT_TRUE(error);
    EXPECT_NE(error->Message().find(file), String::npos) << error->Message();
}

// A link is saved through: its target gets the content, in the target's own folder, and the link
// stays a link. Chains of links, relative links and links to a file not made yet all count.
struct LinkCase {
    const char* Name;
    const char* Target; // where the link points, relative to the link's folder or absolute
    bool Chain;         // a second link in front of the first
    bool TargetExists;
};

const LinkCase LinkCases[] = {
    {"RelativeLink", "data/tree.mkt", false, true},
    {"AbsoluteLink", "", false, true},
    {"ChainOfLinks", "data/tree.mkt", true, true},
    {"LinkToAFileNotMadeYet", "data/tree.mkt", false, false},
};

TEST_F(AtomicFileTest, SavesThroughASymbolicLinkToItsTarget) {
    for (const LinkCase& row : LinkCases) {
        SCOPED_TRACE(row.Name);
        fs::remove_all(FDir);
        fs::create_directories(FDir / "data");
        const String target = Path("data/tree.mkt");
        if (row.TargetExists) {
            Put(target, "old content");
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        }
        fs::create_symlink(*row.Target ? String(row.Target) : target, FDir / "link.mkt");
        if (row.Chain)
            fs::create_symlink("link.mkt", FDir / "front.mkt");
        const String saved = Path(row.Chain ? "front.mkt" : "link.mkt");

        SaveStreamToFileAtomically(saved, Writing("new"));

        EXPECT_TRUE(fs::is_symlink(Path("link.mkt")));
        EXPECT_EQ(FileContent(target), "new");
        if (row.TargetExists) {
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
        }
        std::vector<String> inData;
        for (const auto& entry : fs::directory_iterator(FDir / "data"))
            inData.push_back(entry.path().filename().string());
        EXPECT_EQ(inData, std::vector<String>{"tree.mkt"});
    }
}

// A pipe or a device cannot be replaced by a regular file: whoever waits at that name must get
// the content.
TEST_F(AtomicFileTest, WritesToAPipeOrADeviceDirectly) {
    const String fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = FileContent(fifo); });
    SaveStreamToFileAtomically(fifo, Writing("through the pipe"));
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A device, reached through a link so that the test never touches /dev itself.
    fs::create_symlink("/dev/null", FDir / "sink");
    SaveStreamToFileAtomically(Path("sink"), Writing("gone"));
    EXPECT_TRUE(fs::is_symlink(Path("sink")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(Entries().size(), 2u);
}

// A save killed half-way leaves its temporary file; the next save to the same file removes it,
// but not the temporary files of saves that may still be running nor those of other files.
TEST_F(AtomicFileTest, TheNextSaveRemovesTemporaryFilesOfKilledSaves) {
    const String file = Path("tree.mkt");
    Put(file, "old content");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveStreamToFileAtomically(file, [](TStream* stream) {
            stream->WriteBuffer("half of it", 10);
            ::_exit(0); // killed in the middle of the save
        });
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(Entries().size(), 2u) << "the killed save left no temporary file";
    const String dead = std::to_string(child);
    const String alive = std::to_string(::getpid());
    const std::vector<String> kept = {".tree.mkt." + alive + ".99.tmp",    // a save running now
                                      ".other.mkt." + dead + ".0.tmp",     // another file's
                                      ".tree.mkt." + dead + ".x.tmp",      // not our naming
                                      ".tree.mkt.bak." + dead + ".0.tmp"}; // another file's
    for (const String& name : kept)
        Put(Path(name.c_str()), "x");

    SaveStreamToFileAtomically(file, Writing("new"));

    EXPECT_EQ(FileContent(file), "new");
    std::vector<String> expected = kept;
    expected.push_back("tree.mkt");
    std::vector<String> entries = Entries();
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
}

} // namespace
