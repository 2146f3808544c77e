#include <base/AtomicFile.h>
#include <base/Exceptions.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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
    static String Content(const String& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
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

    EXPECT_EQ(Content(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), std::vector<String>{"tree.dfm"});
}

TEST_F(AtomicFileTest, CreatesAFileThatDidNotExist) {
    const String file = Path("new.mkt");
    SaveStreamToFileAtomically(file, Writing("content"));
    EXPECT_EQ(Content(file), "content");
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

    EXPECT_EQ(Content(file), "old content");
    EXPECT_EQ(Entries(), std::vector<String>{"tree.dfm"});
}

TEST_F(AtomicFileTest, AMissingFolderRaisesACreateErrorNamingTheFile) {
    const String file = Path("missing/tree.dfm");
    try {
        SaveStreamToFileAtomically(file, Writing("x"));
        FAIL() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_NE(error.Message().find(file), String::npos) << error.Message();
    }
}

} // namespace
