/*
 * Checks that memory, file and string streams behave alike, then what is particular to each. The
 * shared part is a table of scenarios: each is a list of steps built by W, R, S and Z, and one
 * parameterised test plays it against a fresh stream of every kind, comparing position and size
 * after each step. The remaining tests cover copying between streams, loading from sources that
 * report no size, and the error texts, which MessageOf catches for comparison. Files live in a
 * TempDir, which has to outlive the streams opened in it.
 */
#include <base/Exceptions.h>
#include <base/FileStream.h>
#include <base/MemoryStream.h>
#include <base/StringStream.h>

#include <FileContent.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class TempDir {
public:
    // Needs a running test, as the folder is named after it and the process id. Leftovers under
    // the same name are removed first. A parameterised test has a slash in its name, so there can
    // be more than one level to create.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FPath = fs::path(::testing::TempDir()) /
                ("base_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(FPath);
        fs::create_directories(FPath);
    }
    ~TempDir() { fs::remove_all(FPath); }
    String File(const char* name) const { return (FPath / name).string(); }

private:
    fs::path FPath;
};

// One step of a scenario and what the stream must show afterwards.
struct Step {
    char op;          // 'w' write, 'r' read, 's' seek, 'z' set size
    std::string data; // written, or expected from a read
    Int64 arg = 0;    // bytes to read, offset to seek, new size
    TSeekOrigin origin = soBeginning;
    Int64 seekResult = 0;
    Int64 position = 0;
    Int64 size = 0;
};

// The four helpers set fields their operation does not use to zero or empty. Position and size are
// the state expected after the step, and the test checks them whatever the operation.
Step W(std::string data, Int64 position, Int64 size) {
    return {'w', std::move(data), 0, soBeginning, 0, position, size};
}
// The expected text may be shorter than count: R(10, "bc", 3, 3) asks for ten bytes and accepts
// the two that are left.
Step R(Int64 count, std::string expected, Int64 position, Int64 size) {
    return {'r', std::move(expected), count, soBeginning, 0, position, size};
}
// A result of -1 stands for a refused seek, after which the position must be what it was before.
Step S(Int64 offset, TSeekOrigin origin, Int64 result, Int64 position, Int64 size) {
    return {'s', "", offset, origin, result, position, size};
}
Step Z(Int64 newSize, Int64 position, Int64 size) {
    return {'z', "", newSize, soBeginning, 0, position, size};
}

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Each scenario starts on an empty stream. In the gap row, "ab" gives size 2 and seeking 2 past
// the end gives position 4 without growing the stream; writing "c" then makes the size 5, with
// bytes 2 and 3 zero. Texts holding zero bytes need an explicit length, or they would end at the
// first one. In the last row, position 2 plus the largest Int64 would overflow, so the seek must
// be refused.
const Scenario Scenarios[] = {
    {"WriteThenReadBack", {W("hello", 5, 5), S(0, soBeginning, 0, 0, 5), R(5, "hello", 5, 5)}},
    {"SeekFromEachOrigin",
     {W("abcdef", 6, 6), S(-2, soEnd, 4, 4, 6), R(1, "e", 5, 6), S(-3, soCurrent, 2, 2, 6),
      R(1, "c", 3, 6), S(1, soBeginning, 1, 1, 6)}},
    {"ReadPastEndIsShort",
     {W("abc", 3, 3), S(1, soBeginning, 1, 1, 3), R(10, "bc", 3, 3), R(4, "", 3, 3)}},
    {"OverwriteInTheMiddleKeepsTheTail",
     {W("abcdef", 6, 6), S(2, soBeginning, 2, 2, 6), W("XY", 4, 6), S(0, soBeginning, 0, 0, 6),
      R(6, "abXYef", 6, 6)}},
    {"WritePastEndFillsTheGapWithZeros",
     {W("ab", 2, 2), S(2, soEnd, 4, 4, 2), W("c", 5, 5), S(0, soBeginning, 0, 0, 5),
      R(5, std::string("ab\0\0c", 5), 5, 5)}},
    {"ShrinkingMovesThePositionBack",
     {W("abcdef", 6, 6), Z(3, 3, 3), S(0, soBeginning, 0, 0, 3), R(10, "abc", 3, 3)}},
    {"GrowingAddsZeros", {W("ab", 2, 2), Z(4, 2, 4), R(10, std::string("\0\0", 2), 4, 4)}},
    {"SeekBeforeTheBeginningIsRefused", {W("ab", 2, 2), S(-3, soCurrent, -1, 2, 2)}},
    {"SeekBeyondTheLargestPositionIsRefused",
     {W("ab", 2, 2), S(std::numeric_limits<Int64>::max(), soCurrent, -1, 2, 2)}},
};

using StreamFactory = std::function<std::unique_ptr<TStream>(const TempDir&)>;

// Holds a factory rather than a stream, because every scenario needs a new, empty one. Only the
// file stream makes use of the folder.
struct StreamKind {
    const char* name;
    StreamFactory make;
};

const StreamKind StreamKinds[] = {
    {"TMemoryStream", [](const TempDir&) { return std::make_unique<TMemoryStream>(); }},
    {"TFileStream",
     [](const TempDir& dir) { return std::make_unique<TFileStream>(dir.File("s.bin"), fmCreate); }},
    {"TStringStream", [](const TempDir&) { return std::make_unique<TStringStream>(); }},
};

class StreamScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(StreamScenario, EveryStreamKindBehavesAlike) {
    for (const StreamKind& kind : StreamKinds) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        // Declared after dir, so the stream is destroyed first and its file is closed before the
        // folder is removed.
        const std::unique_ptr<TStream> stream = kind.make(dir);
        int index = 0;
        for (const Step& step : GetParam().steps) {
            SCOPED_TRACE("step " + std::to_string(index++));
            switch (step.op) {
            case 'w':
                EXPECT_EQ(stream->Write(step.data.data(), static_cast<Integer>(step.data.size())),
                          static_cast<Integer>(step.data.size()));
                break;
            case 'r': {
                std::string buffer(static_cast<std::size_t>(step.arg), '?');
                const Integer n = stream->Read(buffer.data(), static_cast<Integer>(step.arg));
                // Only the bytes reported as read are compared. A negative count is raised to 0,
                // since converting it to an unsigned length would take in the whole buffer.
                EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(std::max(n, 0))), step.data);
                break;
            }
            case 's':
                EXPECT_EQ(stream->Seek(step.arg, step.origin), step.seekResult);
                break;
            default:
                stream->SetSize(step.arg);
                break;
            }
            EXPECT_EQ(stream->GetPosition(), step.position);
            EXPECT_EQ(stream->GetSize(), step.size);
        }
    }
}

// The scenario's name becomes part of the test name, so it must be unique and consist of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Rows, StreamScenario, ::testing::ValuesIn(Scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives the text "no error" when nothing is raised, so a missing exception shows up as a failed
// comparison. Exceptions not derived from Exception pass through.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

TEST(Stream, ReadBufferPastTheEndRaisesReadError) {
    TempDir dir;
    for (const StreamKind& kind : StreamKinds) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<TStream> stream = kind.make(dir);
        stream->WriteBuffer("abc", 3);
        // From position 1 only two of the three bytes are left, so a request for three cannot be
        // met in full.
        stream->SetPosition(1);
        char buffer[3];
        EXPECT_THROW(stream->ReadBuffer(buffer, 3), EReadError);
        // The failed read may have moved the position, so it is set again to give the second
        // attempt the same start.
        stream->SetPosition(1);
        // A file stream names its file; there is no system reason for reaching the end.
        const String expected = std::strcmp(kind.name, "TFileStream") == 0
                                    ? "Stream read error in file \"" + dir.File("s.bin") + "\""
                                    : String("Stream read error");
        EXPECT_EQ(MessageOf([&] { stream->ReadBuffer(buffer, 3); }), expected);
    }
}

TEST(Stream, CopyFromCopiesAllFromTheBeginningOrCountFromThePosition) {
    TStringStream source("0123456789");
    TMemoryStream target;
    source.SetPosition(7);
    // A count of 0 rewinds the source: it stood at 7, yet all ten bytes are copied.
    EXPECT_EQ(target.CopyFrom(&source, 0), 10);
    source.SetPosition(2);
    EXPECT_EQ(target.CopyFrom(&source, 3), 3);
    EXPECT_EQ(std::string(static_cast<const char*>(target.Memory()), 13), "0123456789234");
    // The source stands at 5 after the previous copy, with five bytes left, so 100 cannot be
    // delivered. A negative count is refused as well.
    EXPECT_THROW(target.CopyFrom(&source, 100), EReadError);
    EXPECT_THROW(target.CopyFrom(&source, -1), EReadError);
}

TEST(Stream, CopyFromMovesMoreThanOneBuffer) {
    TMemoryStream source;
    std::vector<Byte> data(200000);
    // i * 7 alone repeats every 256 bytes; adding i / 256 makes neighbouring blocks differ, so
    // bytes 0 and 256 are 0 and 1.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<Byte>(i * 7 + i / 256);
    source.WriteBuffer(data.data(), static_cast<Integer>(data.size()));
    TMemoryStream target;
    target.CopyFrom(&source, 0);
    ASSERT_EQ(target.GetSize(), static_cast<Int64>(data.size()));
    EXPECT_EQ(std::memcmp(target.Memory(), data.data(), data.size()), 0);
}

TEST(Stream, WriteTheMemoryCannotTakeFailsWithoutHarm) {
    // So far that no allocation is even tried, which keeps the test quick under sanitizers.
    constexpr Int64 FarAway = std::numeric_limits<Int64>::max() - 1;
    TMemoryStream memory;
    TStringStream text;
    for (TStream* stream : std::initializer_list<TStream*>{&memory, &text}) {
        SCOPED_TRACE(stream->ClassName());
        stream->WriteBuffer("ab", 2);
        // Seeking past the end succeeds and allocates nothing; it is the write that must fail. The
        // position plus one byte is exactly the largest Int64, so the sum itself does not
        // overflow.
        ASSERT_EQ(stream->Seek(FarAway, soBeginning), FarAway);
        EXPECT_THROW(stream->WriteBuffer("c", 1), EWriteError);
        EXPECT_EQ(stream->GetSize(), 2);
        EXPECT_THROW(stream->SetSize(FarAway), EOutOfMemory);
        EXPECT_EQ(stream->GetSize(), 2);
    }
}

TEST(MemoryStream, SavesAndLoadsFilesAndStreams) {
    TempDir dir;
    TMemoryStream out;
    // The zero byte in the middle shows that content is handled by length and not as a C string; 4
    // + 1 + 4 bytes make 9.
    out.WriteBuffer("tree\0data", 9);
    out.SaveToFile(dir.File("m.bin"));
    EXPECT_EQ(FileContent(dir.File("m.bin")), std::string("tree\0data", 9));

    TMemoryStream in;
    // Longer than what is loaded next, so a load that only overwrote the start would leave a size
    // of 26 instead of 9.
    in.WriteBuffer("old content that is longer", 26);
    in.LoadFromFile(dir.File("m.bin"));
    EXPECT_EQ(in.GetSize(), 9);
    EXPECT_EQ(in.GetPosition(), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(in.Memory()), 9), std::string("tree\0data", 9));

    TStringStream text("xx");
    // Without this seek the saved bytes would be written from the position at the start, over
    // "xx".
    text.Seek(0, soEnd);
    in.SaveToStream(&text);
    EXPECT_EQ(text.DataString(), std::string("xxtree\0data", 11));
}

TEST(MemoryStream, ClearEmptiesAndReleases) {
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
    // A capacity of 0 shows that the memory is given back, not just the size reset.
    EXPECT_EQ(s.GetCapacity(), 0);
    char c;
    EXPECT_EQ(s.Read(&c, 1), 0);
}

TEST(MemoryStream, ByteByByteWritesKeepEveryByte) {
    TMemoryStream s;
    constexpr int Count = 100000;
    for (int i = 0; i < Count; ++i) {
        // The pattern's length of 251 is no power of two, so it does not line up with blocks of
        // such sizes, and a misplaced block shows.
        const Byte b = static_cast<Byte>(i % 251);
        s.WriteBuffer(&b, 1);
    }
    ASSERT_GE(s.GetCapacity(), s.GetSize());
    const Byte* memory = static_cast<const Byte*>(s.Memory());
    for (int i = 0; i < Count; i += 997)
        ASSERT_EQ(memory[i], i % 251) << i;
}

TEST(FileStream, OpenErrorNamesTheFileAndTheReason) {
    TempDir dir;
    const String missing = dir.File("missing.mkt");
    EXPECT_EQ(MessageOf([&] { TFileStream s(missing, fmOpenRead); }),
              "Cannot open file \"" + missing + "\". " + std::strerror(ENOENT));
    // Opening for reading and writing does not create the file, and the added share mode does not
    // change the kind of error.
    EXPECT_THROW(TFileStream(missing, fmOpenReadWrite | fmShareDenyNone), EFOpenError);
    // An empty name yields the folder itself. Linux lets a folder be opened for reading, so this
    // refusal takes a check beyond open.
    EXPECT_EQ(MessageOf([&] { TFileStream s(dir.File(""), fmOpenRead); }),
              "Cannot open file \"" + dir.File("") + "\". " + std::strerror(EISDIR));
}

TEST(FileStream, CreateErrorNamesTheFileAndTheReason) {
    TempDir dir;
    const String inMissingDir = dir.File("no/such/dir.mkt");
    EXPECT_EQ(MessageOf([&] { TFileStream s(inMissingDir, fmCreate); }),
              "Cannot create file \"" + inMissingDir + "\". " + std::strerror(ENOENT));
    // A share mode added to fmCreate still leaves it a creation, hence EFCreateError and not
    // EFOpenError.
    EXPECT_THROW(TFileStream(inMissingDir, fmCreate | fmShareExclusive), EFCreateError);
}

TEST(FileStream, CreateEmptiesAnExistingFile) {
    TempDir dir;
    std::ofstream(dir.File("f")) << "previous";
    {
        // The inner block closes the stream before the file is read back. If the old content were
        // kept, the result would be "newvious".
        TFileStream s(dir.File("f"), fmCreate);
        EXPECT_EQ(s.GetSize(), 0);
        s.WriteBuffer("new", 3);
    }
    EXPECT_EQ(FileContent(dir.File("f")), "new");
}

TEST(FileStream, ReadOnlyStreamRefusesWrites) {
    TempDir dir;
    std::ofstream(dir.File("f")) << "data";
    TFileStream s(dir.File("f"), fmOpenRead | fmShareDenyWrite);
    // Write reports the failure as a count of 0; WriteBuffer turns the same shortfall into an
    // exception.
    EXPECT_EQ(s.Write("x", 1), 0);
    EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
    EXPECT_EQ(FileContent(dir.File("f")), "data");
}

TEST(FileStream, FailedWriteRaisesWriteErrorNamingTheFileAndTheReason) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // This device accepts being opened but fails each write with ENOSPC. The error must surface in
    // the write itself and stay readable through GetLastError after the exception.
    TFileStream s("/dev/full", fmOpenWrite);
    EXPECT_EQ(MessageOf([&] { s.WriteBuffer("abc", 3); }),
              String("Stream write error in file \"/dev/full\". ") + std::strerror(ENOSPC));
    EXPECT_EQ(s.GetLastError(), ENOSPC);
}

TEST(FileStream, FailedReadRaisesReadErrorNamingTheFileAndTheReason) {
    TempDir dir;
    std::ofstream(dir.File("f")) << "data";
    // Opened for writing only, so the system refuses reads with EBADF. Loading and copying must
    // pass that error on and not take it for the end of the data.
    TFileStream s(dir.File("f"), fmOpenWrite);
    char buffer[4];
    const String expected =
        "Stream read error in file \"" + dir.File("f") + "\". " + std::strerror(EBADF);
    EXPECT_EQ(MessageOf([&] { s.ReadBuffer(buffer, 4); }), expected);
    TMemoryStream memory;
    EXPECT_EQ(MessageOf([&] { memory.LoadFromStream(&s); }), expected);
    TMemoryStream copy;
    EXPECT_EQ(MessageOf([&] { copy.CopyFrom(&s, 0); }), expected);
}

// Sources whose reported size is not their content: a pipe and a file under /proc report 0.
struct SizelessSource {
    const char* Name;
    std::function<String(const TempDir&, std::thread&)> Prepare; // returns the file to read
    std::string Starts;                                          // what its content starts with
};

// Larger than the usual 64 KiB a Linux pipe holds, so the writer cannot finish until the reader
// has taken some of it. The closing "end" shows that the tail arrived.
const std::string PipeContent = std::string(100000, 'p') + "end";

const SizelessSource SizelessSources[] = {
    {"Fifo",
     [](const TempDir& dir, std::thread& writer) {
         const String fifo = dir.File("fifo");
         // EXPECT and not ASSERT, which would return without a value from a function that must
         // give a String.
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         // Opening a fifo for writing waits until someone opens it for reading, so it needs a
         // thread of its own. The name is captured by copy because the thread outlives this
         // function.
         writer = std::thread([fifo] { std::ofstream(fifo, std::ios::binary) << PipeContent; });
         return fifo;
     },
     PipeContent},
    {"ProcFile", [](const TempDir&, std::thread&) { return String("/proc/self/status"); }, "Name:"},
};

// The two ways to read a whole stream into memory.
std::string LoadWhole(const String& file) {
    TMemoryStream stream;
    stream.LoadFromFile(file);
    EXPECT_EQ(stream.GetPosition(), 0);
    return std::string(static_cast<const char*>(stream.Memory()),
                       static_cast<std::size_t>(stream.GetSize()));
}

std::string CopyWhole(const String& file) {
    TFileStream source(file, fmOpenRead);
    TStringStream target;
    // A count of 0 means the whole source, even when its size is reported as 0, so the copy has to
    // read until no more data comes.
    const Int64 copied = target.CopyFrom(&source, 0);
    EXPECT_EQ(copied, static_cast<Int64>(target.DataString().size()));
    return target.DataString();
}

TEST(MemoryStream, LoadsSourcesThatReportNoSizeToTheEndOfTheirData) {
    // A reader that stops early must fail the test, not kill it with a broken pipe.
    std::signal(SIGPIPE, SIG_IGN);
    for (const SizelessSource& source : SizelessSources) {
        for (const auto read : {&LoadWhole, &CopyWhole}) {
            SCOPED_TRACE(std::string(source.Name) + (read == &LoadWhole ? " loaded" : " copied"));
            TempDir dir;
            std::thread writer;
            const String file = source.Prepare(dir, writer);
            // Reading must come before the join: the writer waits for a reader, and joining first
            // would block forever. For the /proc file no thread was started, so there is nothing
            // to join.
            const std::string content = read(file);
            if (writer.joinable())
                writer.join();
            EXPECT_EQ(content.substr(0, source.Starts.size()), source.Starts);
        }
    }
}

TEST(FileStream, DestructionClosesTheFile) {
    TempDir dir;
    int handle = -1;
    {
        TFileStream s(dir.File("f"), fmCreate);
        handle = s.Handle();
        ASSERT_NE(::fcntl(handle, F_GETFD), -1);
    }
    // F_GETFD fails on a descriptor that is not open. Nothing is opened after the block, so the
    // number cannot have been given out again.
    EXPECT_EQ(::fcntl(handle, F_GETFD), -1);
}

TEST(StringStream, ReadsAndWritesStrings) {
    TStringStream s("head");
    s.Seek(0, soEnd);
    s.WriteString("+tail");
    // From position 2 of "head+tail", four bytes give "ad+t"; the position is then 6, and asking
    // for 100 returns just the last three.
    s.SetPosition(2);
    EXPECT_EQ(s.ReadString(4), "ad+t");
    EXPECT_EQ(s.ReadString(100), "ail");
    EXPECT_EQ(s.DataString(), "head+tail");
}

} // namespace
