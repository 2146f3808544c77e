// mktree render run in-process: pictures of tree files as PNG and as a one-page PDF, and the
// exit status and message for files it cannot read or write.

#include "MkTreeTool.h"

#include <gtest/gtest.h>

#include <SmallDisk.h>

#include <base/SysUtils.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Two top-level nodes, stored collapsed; five rows when everything is expanded.
const char SampleText[] = "A\r\n\tA1\r\n\t\tA1a\r\n\tA2\r\nB \"q\"\r\n";

// Googletest makes a new fixture for each test, so each one starts with its own temporary folder,
// which QTemporaryDir removes again when the fixture is destroyed.
class MkTreeRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        // Binary mode keeps the carriage returns and line feeds exactly as the sample has them.
        std::ofstream(Path("t.txt"), std::ios::binary) << SampleText;
    }
    std::string Path(const std::string& Name) const {
        return Dir.filePath(QString::fromStdString(Name)).toStdString();
    }
    int Run(std::vector<std::string> Args) {
        Args.insert(Args.begin(), "mktree");
        // The pointers refer to the strings in Args, which must therefore not change until the
        // tool has returned.
        std::vector<const char*> argv;
        for (const std::string& arg : Args)
            argv.push_back(arg.c_str());
        // Emptied before each run, so a test sees only the output of its latest call.
        Out.str("");
        Err.str("");
        return mktree::Run(static_cast<int>(argv.size()), argv.data(), Out, Err);
    }

    QTemporaryDir Dir;
    std::ostringstream Out, Err;
};

TEST_F(MkTreeRenderTest, APngHoldsTheShownRowsOfTheTree) {
    ASSERT_EQ(Run({"render", Path("t.txt"), Path("stored.png"), "--width", "240"}), 0) << Err.str();
    ASSERT_EQ(Run({"render", Path("t.txt"), Path("all.png"), "--expand-all", "--width", "240"}), 0)
        << Err.str();
    const QImage stored(QString::fromStdString(Path("stored.png")));
    const QImage all(QString::fromStdString(Path("all.png")));
    ASSERT_FALSE(stored.isNull());
    ASSERT_FALSE(all.isNull());
    // Two rows as stored, five expanded, all of one height; as wide as the control's client.
    EXPECT_EQ(stored.height() * 5, all.height() * 2);
    EXPECT_LE(all.width(), 240);
    EXPECT_GT(all.width(), 240 - 32);
    // Something is drawn: not every pixel is the background.
    bool drawn = false;
    // A tenth of the height of five rows is the middle of the first one, for example y = 9 of 90,
    // where the text of "A" is crossed. The corner pixel serves as the background.
    for (int x = 0; x < all.width() && !drawn; ++x)
        drawn = all.pixel(x, all.height() / 10) != all.pixel(0, 0);
    EXPECT_TRUE(drawn);
}

TEST_F(MkTreeRenderTest, APdfIsOnePageTitledWithTheTreeFile) {
    ASSERT_EQ(Run({"render", Path("t.txt"), Path("t.pdf"), "--expand-all"}), 0) << Err.str();
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(Path("t.pdf"))});
    // Also fails when pdfinfo cannot be started, so the test needs that program on the path.
    ASSERT_TRUE(info.waitForFinished(60000));
    const std::string text = info.readAllStandardOutput().toStdString();
    // The line feed belongs to the searched text: without it, a count such as 10 would match as
    // well.
    EXPECT_NE(text.find("Pages:           1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Title:           t.txt\n"), std::string::npos) << text;
}

TEST_F(MkTreeRenderTest, FailsWithAClearMessageOnWhatItCannotReadOrWrite) {
    struct Row {
        const char* Name;
        std::vector<std::string> Args;
        int Status;
        std::string Message;
    };
    const std::string missing = Path("missing.txt");
    const std::string noFolder = Path("no/such/folder/out");
    // Status 1 stands for a file that cannot be read or written, status 2 for wrong arguments. The
    // paths are built beforehand because the expected messages repeat them.
    const Row rows[] = {
        {"unreadable tree", {"render", missing, Path("o.png")}, 1, "mktree: " + missing + ": "},
        {"unwritable png",
         {"render", Path("t.txt"), noFolder + ".png"},
         1,
         "mktree: " + noFolder + ".png: cannot write the picture"},
        {"unwritable pdf",
         {"render", Path("t.txt"), noFolder + ".pdf"},
         1,
         "mktree: " + noFolder + ".pdf: Cannot start the print job"},
        {"other format",
         {"render", Path("t.txt"), Path("o.jpg")},
         2,
         "mktree: render writes a .png or a .pdf file"},
        {"bad width",
         {"render", Path("t.txt"), Path("o.png"), "--width", "wide"},
         2,
         "mktree: --width takes a number of pixels"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(Run(row.Args), row.Status);
        // Only the start is compared, since a reason may follow it. A shorter message is no
        // problem for substr and simply fails the comparison.
        EXPECT_EQ(Err.str().substr(0, row.Message.size()), row.Message) << Err.str();
    }
}

} // namespace

namespace {

// A picture that does not fit on the disk keeps the file written before: render exits with 1
// and one line naming the file and the system's reason, and leaves nothing of its own behind.
TEST_F(MkTreeRenderTest, AFullDiskKeepsTheEarlierFileAndSaysWhy) {
    TSmallDisk disk("render-full-disk");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    for (const char* name : {"kept.png", "kept.pdf"}) {
        SCOPED_TRACE(name);
        const std::string out = disk.Path(name);
        std::ofstream(out, std::ios::binary) << "earlier";
        disk.Fill();
        EXPECT_EQ(Run({"render", Path("t.txt"), out, "--expand-all"}), 1);
        const std::string err = Err.str();
        EXPECT_EQ(err.rfind("mktree: " + out + ": ", 0), 0u) << err;
        EXPECT_NE(err.find("\"" + out + "\""), std::string::npos) << err;
        EXPECT_NE(err.find(SysErrorMessage(ENOSPC)), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        std::ifstream in(out, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier");
        const QStringList entries =
            QDir(QString::fromStdString(disk.Path(""))).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(entries, QStringList({TSmallDisk::FillerName, QString(name)}));
        std::filesystem::remove(out);
        std::filesystem::remove(disk.Path(TSmallDisk::FillerName));
    }
}

} // namespace
