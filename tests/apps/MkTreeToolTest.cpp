// The mktree tool run in-process on small files: its commands, its output and its exit status.

#include "MkTreeTool.h"

#include <mkTreeView/NodeInfo.h>

#include <base/CodePage.h>

#include <gtest/gtest.h>

#include <EndlessFifo.h>
#include <SmallDisk.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test works in a folder named after the process, so test programs running side by side do
// not disturb each other. It is removed before use as well as afterwards, because a run that was
// broken off may have left it behind.
class MkTreeToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              (std::string("mktree-tool-test") + "-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    std::string Write(const std::string& Name, const std::string& Content) const {
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before its path is handed on.
        std::ofstream(Path(Name), std::ios::binary) << Content;
        return Path(Name);
    }
    std::string ReadFile(const std::string& Name) const {
        std::ifstream in(Path(Name), std::ios::binary);
        // Stream buffer iterators take every byte, white space included, so the result can be
        // compared exactly. A missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int Run(std::vector<std::string> Args) {
        Args.insert(Args.begin(), "mktree");
        // Holds pointers into Args, so the strings must stay unchanged until the tool returns.
        std::vector<const char*> argv;
        for (const std::string& arg : Args)
            argv.push_back(arg.c_str());
        Out.str("");
        Err.str("");
        return mktree::Run(static_cast<int>(argv.size()), argv.data(), Out, Err);
    }

    fs::path Dir;
    std::ostringstream Out, Err;
};

// Tabs give the level: A and B are at the top, A1 and A2 below A, and A1a below A1, which makes
// five nodes and a depth of 3. The quotes in the last node test the escaping in dump.
const char SampleText[] = "A\r\n\tA1\r\n\t\tA1a\r\n\tA2\r\nB \"q\"\r\n";

TEST_F(MkTreeToolTest, InfoReportsFormatNodesDepthAndRootCheckType) {
    Write("t.txt", SampleText);
    ASSERT_EQ(Run({"info", Path("t.txt")}), 0) << Err.str();
    EXPECT_EQ(Out.str(), "format: text\nnodes: 5\ndepth: 3\nroot_check_type: mktNone\n");
    // The same tree goes through the binary format, so everything but the format line must stay
    // equal.
    ASSERT_EQ(Run({"convert", Path("t.txt"), Path("t.mkt")}), 0) << Err.str();
    ASSERT_EQ(Run({"info", Path("t.mkt")}), 0);
    EXPECT_EQ(Out.str(), "format: binary\nnodes: 5\ndepth: 3\nroot_check_type: mktNone\n");
}

TEST_F(MkTreeToolTest, DumpPrintsOneLinePerNodeWithTabsQuotedTextAndAttributes) {
    Write("t.txt", SampleText);
    ASSERT_EQ(Run({"dump", Path("t.txt")}), 0) << Err.str();
    std::vector<std::string> lines;
    std::istringstream in(Out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Stops the test here if lines are missing, as the checks below index up to lines[4].
    ASSERT_EQ(lines.size(), 5u);
    // The colour's value is taken from the output itself, so only its place and length are
    // checked. Searching for "color=0x" passes over "parent_color=true"; adding 6 skips "color=",
    // and the 10 characters are "0x" with eight digits.
    EXPECT_EQ(lines[0],
              "\"A\" check_type=mktNone check_state=mksUnchecked enabled=true expanded=false "
              "selected=false image=-1 selected_image=-1 state_image=-1 overlay=-1 data=0 "
              "var_type=0 var_name=\"\" var_value=\"\" parent_color=true color=" +
                  lines[0].substr(lines[0].find("color=0x") + 6, 10) + " parent_font=true");
    // Two tabs for the third level and the five characters of the quoted text make 7.
    EXPECT_EQ(lines[2].substr(0, 7), "\t\t\"A1a\"");
    EXPECT_EQ(lines[4].rfind("\"B \\\"q\\\"\" check_type=", 0), 0u) << lines[4];
}

// Reads a string of the dump back into its bytes: the inverse of the tool's quoting.
std::string Unquote(const std::string& Quoted) {
    std::string out;
    for (std::size_t i = 1; i + 1 < Quoted.size(); ++i) {
        if (Quoted[i] != '\\') {
            out += Quoted[i];
            continue;
        }
        const char escape = Quoted[++i];
        if (escape == 'x') {
            out += static_cast<char>(std::stoi(Quoted.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += escape == 'n' ? '\n' : escape == 'r' ? '\r' : escape == 't' ? '\t' : escape;
        }
    }
    return out;
}

TEST_F(MkTreeToolTest, DumpPrintsTextsInTheLocalesEncodingAndEscapesTheRestSoThatItRoundTrips) {
    struct Row {
        const char* Name;
        const char* CodePage;
        std::string Text;
        std::string Quoted;
    } const rows[] = {
        {"UTF-8 letters as they are", CP_UTF8NAME,
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         "\"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\""},
        {"quotes and backslashes", CP_UTF8NAME, "a \"b\" c\\d", "\"a \\\"b\\\" c\\\\d\""},
        {"C0 controls and DEL", CP_UTF8NAME,
         "a\x01"
         "b\x7F",
         "\"a\\x01b\\x7F\""},
        {"a C1 control in UTF-8", CP_UTF8NAME,
         "a\xC2\x85"
         "b",
         "\"a\\xC2\\x85b\""},
        {"bytes that are no UTF-8", CP_UTF8NAME, "a\xC3(\xFF", "\"a\\xC3(\\xFF\""},
        {"Windows-1252 letters as they are", CP_WINDOWS1252,
         "Gr\xFC\xDF"
         "e \x80",
         "\"Gr\xFC\xDF"
         "e \x80\""},
        {"a byte Windows-1252 lacks", CP_WINDOWS1252,
         "a\x81"
         "b",
         "\"a\\x81b\""},
    };
    const String codePage = GetAnsiCodePage();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        SetAnsiCodePage(row.CodePage);
        // The text is the second node's: a first line with control characters is no tree file.
        Write("t.txt", "first\r\n" + row.Text + "\r\n");
        const int status = Run({"dump", Path("t.txt")});
        SetAnsiCodePage(codePage);
        ASSERT_EQ(status, 0) << Err.str();
        const std::string dump = Out.str();
        const std::string line = dump.substr(dump.find('\n') + 1);
        const std::string quoted = line.substr(0, line.find(" check_type="));
        EXPECT_EQ(quoted, row.Quoted);
        EXPECT_EQ(Unquote(quoted), row.Text);
    }
}

TEST_F(MkTreeToolTest, ConvertChoosesTheFormatByExtensionOrOption) {
    Write("t.txt", SampleText);
    // The first two rows leave the choice to the extension; in the last two the option contradicts
    // the extension and must win.
    struct Row {
        const char* Out;
        const char* Option;
        bool Binary;
    } const rows[] = {
        {"a.mkt", nullptr, true},
        {"a.tree", nullptr, false},
        {"b.txt", "--binary", true},
        {"b.mkt", "--text", false},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args{"convert", Path("t.txt"), Path(row.Out)};
        if (row.Option)
            args.push_back(row.Option);
        ASSERT_EQ(Run(args), 0) << row.Out << Err.str();
        const std::string content = ReadFile(row.Out);
        // With a start position of 0, rfind can match only at the beginning, so this asks whether
        // the file starts with the magic bytes.
        EXPECT_EQ(
            content.rfind(std::string(reinterpret_cast<const char*>(mkTreeFileMagic), 5), 0) == 0,
            row.Binary)
            << row.Out;
        if (!row.Binary) {
            EXPECT_EQ(content, SampleText);
        }
    }
    // Binary back to text gives the same text.
    ASSERT_EQ(Run({"convert", Path("a.mkt"), Path("back.txt")}), 0);
    EXPECT_EQ(ReadFile("back.txt"), SampleText);
}

TEST_F(MkTreeToolTest, UnreadableOrMalformedFilesExitWithOneAndANamedOneLineMessage) {
    // B is two levels below A with no node between them, which the text format must refuse.
    Write("level.txt", "A\n\t\tB\n");
    // The length is given because the data contains zero bytes, where a string made from the bare
    // literal would end.
    Write("cut.mkt", std::string("\x0DMKT\x0D\x00\x01\x00\x00\x00\x65\x00", 12));
    for (const std::string name : {"missing.mkt", "level.txt", "cut.mkt"}) {
        for (const char* command : {"info", "dump"}) {
            EXPECT_EQ(Run({command, Path(name)}), 1) << command << " " << name;
            const std::string err = Err.str();
            EXPECT_EQ(err.rfind("mktree: " + Path(name) + ": ", 0), 0u) << err;
            // Exactly one line feed means a message of exactly one line.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
    EXPECT_EQ(Run({"convert", Path("cut.mkt"), Path("out.txt")}), 1);
    // A tree that fails to load must not leave an output file behind.
    EXPECT_FALSE(fs::exists(Path("out.txt")));
}

// An output that takes nothing, as standard output does when it is /dev/full.
class RefusingBuffer : public std::streambuf {
protected:
    // Single characters arrive through overflow and blocks through xsputn. Both must refuse, so
    // that the stream turns bad whichever way the tool writes.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(MkTreeToolTest, OutputThatCannotBeWrittenExitsWithOne) {
    Write("t.txt", SampleText);
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    for (const char* command : {"info", "dump", "--help"}) {
        SCOPED_TRACE(command);
        std::vector<const char*> argv = {"mktree", command};
        // Named rather than temporary, since argv keeps a pointer to its characters during the
        // call.
        const std::string file = Path("t.txt");
        if (std::string(command) != "--help")
            argv.push_back(file.c_str());
        // The stream stays bad after the previous command; without clearing it, the next one would
        // start with an output that has already failed.
        out.clear();
        Err.str("");
        EXPECT_EQ(mktree::Run(static_cast<int>(argv.size()), argv.data(), out, Err), 1);
        EXPECT_EQ(Err.str().rfind("mktree: cannot write to standard output", 0), 0u) << Err.str();
    }
}

// A pipe holds its data once: the tool must read it once and to its end, not by its size of 0.
TEST_F(MkTreeToolTest, ReadsATreeFromAPipe) {
    // Should the tool close the pipe early, the writer then gets a failed write instead of a
    // signal that would end the whole test program.
    std::signal(SIGPIPE, SIG_IGN);
    Write("t.txt", SampleText);
    ASSERT_EQ(Run({"convert", Path("t.txt"), Path("t.mkt")}), 0) << Err.str();
    const std::string binary = ReadFile("t.mkt");
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe waits for the other end, so writing and reading in one thread would block for
    // good.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << binary; });
    const int status = Run({"info", fifo});
    // Joined before the results are checked, as a std::thread destroyed while still joinable ends
    // the program.
    writer.join();
    EXPECT_EQ(status, 0) << Err.str();
    EXPECT_EQ(Out.str(), "format: binary\nnodes: 5\ndepth: 3\nroot_check_type: mktNone\n");
}

// A binary tree file of one chain of Depth nodes, each the only child of the one before.
std::string ChainFile(Integer Depth) {
    std::string s(reinterpret_cast<const char*>(mkTreeFileMagic), sizeof mkTreeFileMagic);
    const Byte checkType = 0;
    const Integer one = 1;
    s.append(reinterpret_cast<const char*>(&checkType), 1);
    s.append(reinterpret_cast<const char*>(&one), sizeof one);
    TNodeInfo info{};
    info.ParentColor = info.ParentFont = 1;
    for (Integer level = 0; level < Depth; ++level) {
        info.Count = level + 1 < Depth ? 1 : 0;
        s.append(reinterpret_cast<const char*>(&mkNodeInfoFixedSize), sizeof mkNodeInfoFixedSize);
        s.append(reinterpret_cast<const char*>(&info), mkNodeInfoFixedSize);
    }
    return s;
}

// Counts what is written to it and keeps nothing: the dump of a chain a million deep is half a
// terabyte of tabs. Runs of tabs are counted without being looked at.
class CountingBuffer : public std::streambuf {
public:
    std::streamsize Count = 0;
    std::streamsize Newlines = 0;

protected:
    int_type overflow(int_type c) override {
        Newlines += c == '\n';
        ++Count;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (*s != '\t')
            Newlines += std::count(s, s + n, '\n');
        Count += n;
        return n;
    }
};

// The loader takes a chain a million levels deep, and so does every command: none walks the
// tree on the call stack.
TEST_F(MkTreeToolTest, EveryCommandTakesAChainAMillionLevelsDeep) {
    constexpr Integer depth = 1000000;
    Write("deep.mkt", ChainFile(depth));
    ASSERT_EQ(Run({"info", Path("deep.mkt")}), 0) << Err.str();
    EXPECT_EQ(Out.str(),
              "format: binary\nnodes: 1000000\ndepth: 1000000\nroot_check_type: mktNone\n");

    CountingBuffer counting;
    std::ostream out(&counting);
    const std::string file = Path("deep.mkt");
    const char* argv[] = {"mktree", "dump", file.c_str()};
    ASSERT_EQ(mktree::Run(3, argv, out, Err), 0) << Err.str();
    EXPECT_EQ(counting.Newlines, depth);
    const std::streamsize tabs = std::streamsize{depth} * (depth - 1) / 2;
    EXPECT_GT(counting.Count, tabs);

    ASSERT_EQ(Run({"convert", Path("deep.mkt"), Path("copy.mkt")}), 0) << Err.str();
    ASSERT_EQ(Run({"info", Path("copy.mkt")}), 0) << Err.str();
    EXPECT_EQ(Out.str(),
              "format: binary\nnodes: 1000000\ndepth: 1000000\nroot_check_type: mktNone\n");
    ASSERT_EQ(Run({"render", Path("deep.mkt"), Path("deep.png")}), 0) << Err.str();
    EXPECT_TRUE(fs::exists(Path("deep.png")));
}

// A source that never ends, or a huge file with hardly any tree in it, is looked at by its first
// bytes and read no further than its tree goes: a device of zeros is no tree text and is refused
// at once, and a huge sparse file is not read into memory before it is looked at.
TEST_F(MkTreeToolTest, EndlessOrHugeInputsAreReadOnlyAsFarAsTheTreeGoes) {
    constexpr std::uintmax_t hugeSize = std::uintmax_t{3} << 30;
    Write("zeros.txt", "");
    fs::resize_file(Path("zeros.txt"), hugeSize);
    Write("tree.txt", "A\n\tB\n");
    fs::resize_file(Path("tree.txt"), hugeSize);
    struct Row {
        const char* Command;
        std::string File;
        int Status;
        std::string Output; // the start of standard output, or of the message on standard error
    } const rows[] = {
        {"info", "/dev/zero", 1, "Not a tree file"},
        {"dump", "/dev/zero", 1, "Not a tree file"},
        {"convert", "/dev/zero", 1, "Not a tree file"},
        {"info", Path("zeros.txt"), 1, "Not a tree file"},
        {"dump", Path("zeros.txt"), 1, "Not a tree file"},
        {"convert", Path("zeros.txt"), 1, "Not a tree file"},
        {"info", Path("tree.txt"), 0, "format: text\nnodes: 2\ndepth: 2\n"},
        {"dump", Path("tree.txt"), 0, "\"A\" "},
        {"convert", Path("tree.txt"), 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Command) + " " + row.File);
        std::vector<std::string> args{row.Command, row.File};
        if (std::string(row.Command) == "convert")
            args.push_back(Path("out.txt"));
        EXPECT_EQ(Run(args), row.Status) << Err.str();
        if (row.Status == 0) {
            EXPECT_EQ(Out.str().substr(0, row.Output.size()), row.Output);
        } else {
            const std::string err = Err.str();
            EXPECT_EQ(err.rfind("mktree: " + row.File + ": ", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(row.Output), std::string::npos) << err;
        }
    }
    EXPECT_EQ(ReadFile("out.txt"), "A\r\n\tB\r\n");

    // A pipe is read as far as the tree it holds: a binary tree of no nodes is whole after its
    // first ten bytes, however many zeros follow.
    for (const char* command : {"info", "dump", "convert"}) {
        SCOPED_TRACE(command);
        TEndlessFifo fifo(Path("endless"), std::string("\x0DMKT\x0D\x00\x00\x00\x00\x00", 10));
        std::vector<std::string> args{command, fifo.Path()};
        if (std::string(command) == "convert")
            args.push_back(Path("empty.mkt"));
        EXPECT_EQ(Run(args), 0) << Err.str();
        EXPECT_LT(fifo.Join(), TEndlessFifo::Cap / 4) << "the rest of the pipe was read";
    }
    EXPECT_EQ(ReadFile("empty.mkt"), std::string("\x0DMKT\x0D\x00\x00\x00\x00\x00", 10));
}

// Text takes a tab per level on every line, so a deep tree's text outgrows its binary file by far:
// a text that cannot fit on the destination's disk is refused at once, saying how large it would
// be, and neither fills the disk nor leaves a file.
TEST_F(MkTreeToolTest, ConvertRefusesATextLargerThanTheFreeSpace) {
    TSmallDisk disk("convert-free-space");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    constexpr Integer depth = 400;
    Write("chain.mkt", ChainFile(depth));
    // Per line its level in tabs, no text, and a carriage return and line feed.
    const long long textSize = 1ll * depth * (depth - 1) / 2 + 2ll * depth;
    const std::string out = disk.Path("chain.txt");
    EXPECT_EQ(Run({"convert", Path("chain.mkt"), out}), 1);
    const std::string err = Err.str();
    EXPECT_EQ(err.rfind("mktree: " + out + ": ", 0), 0u) << err;
    EXPECT_NE(err.find("It takes " + std::to_string(textSize) + " bytes"), std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_empty(disk.Path(""))) << "a file was left";
    ASSERT_EQ(Run({"convert", Path("chain.mkt"), Path("chain.txt")}), 0) << Err.str();
    EXPECT_EQ(fs::file_size(Path("chain.txt")), static_cast<std::uintmax_t>(textSize));
}

TEST_F(MkTreeToolTest, UsageErrorsExitWithTwoAndHelpWithZero) {
    // The rows cover no command, an unknown one, too few and too many files, and an unknown
    // option. Files "a" and "b" are not created, so a status of 2 instead of 1 shows that the
    // arguments are judged before a file is opened.
    const std::vector<std::vector<std::string>> usage = {
        {},
        {"frobnicate"},
        {"info"},
        {"dump", "a", "b"},
        {"convert", "a"},
        {"convert", "a", "b", "--xml"},
    };
    for (const auto& args : usage) {
        EXPECT_EQ(Run(args), 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(Err.str().find("usage:"), std::string::npos);
    }
    EXPECT_EQ(Run({"--help"}), 0);
    // Help that was asked for goes to the output stream, whereas the usage text after an error
    // goes to the error stream.
    for (const char* word : {"info", "dump", "convert", "check_type", "Exit status"})
        EXPECT_NE(Out.str().find(word), std::string::npos) << word;
}

} // namespace
