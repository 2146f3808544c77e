// The pieces a tree file is read and written in: a failing file is an error, never an early end.
#include <base/BufferedStreams.h>

#include <base/Exceptions.h>
#include <base/MemoryStream.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// A file of Size bytes whose reads fail with EIO once FailAt bytes have come.
class TFailingStream : public TStream {
public:
    // A read stops at FailAt, so FailAt equal to Size gives a healthy source and a smaller FailAt
    // gives one that breaks off.
    TFailingStream(Int64 Size, Int64 FailAt) : FSize(Size), FFailAt(FailAt) {}
    Integer Read(void* Buffer, Integer Count) override {
        // Once the position is at or beyond FFailAt the difference is zero or negative; the clamp
        // to 0 keeps the cast to size_t below from turning it into a huge length.
        const Int64 n = std::max<Int64>(0, std::min<Int64>(Count, FFailAt - FPosition));
        std::memset(Buffer, 'x', static_cast<std::size_t>(n));
        FPosition += n;
        // A short read is an error only while data remains: (100, 10) stops at 10 with EIO, (40,
        // 40) stops at 40 with 0.
        FError = n < Count && FPosition < FSize ? EIO : 0;
        return static_cast<Integer>(n);
    }
    Integer Write(const void*, Integer) override { return 0; }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
        FPosition = (Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : FSize) + Offset;
        return FPosition;
    }
    Int64 GetSize() override { return FSize; }
    int GetLastError() const override { return FError; }

private:
    Int64 FSize;
    Int64 FFailAt;
    Int64 FPosition = 0;
    int FError = 0;
};

TEST(BufferedStreamsTest, AFailingSourceRaisesWhereAnEndOfDataDoesNot) {
    char buffer[64];
    TFailingStream failing(100, 10);
    TReadAheadStream failingReader(&failing);
    EXPECT_THROW(failingReader.Read(buffer, sizeof buffer), EReadError);

    TFailingStream whole(40, 40);
    TReadAheadStream reader(&whole);
    EXPECT_EQ(reader.Read(buffer, sizeof buffer), 40) << "the end of the data is no error";
}

TEST(BufferedStreamsTest, WritesLargerThanWhatIsLeftOfAPieceArriveWholeAndInOrder) {
    TMemoryStream target;
    TWriteBehindStream writer(&target);
    const String small(1000, 'a');
    // An odd length just over 1 MiB cannot end on the border of a piece whose size is a power of
    // two.
    const String large((1 << 20) + 5, 'b');
    writer.Write(small.data(), static_cast<Integer>(small.size()));
    writer.Write(large.data(), static_cast<Integer>(large.size()));
    writer.Write(small.data(), static_cast<Integer>(small.size()));
    // The target is compared while the writer still exists, so bytes it holds back must be pushed
    // out here.
    writer.Flush();
    const String written(static_cast<const char*>(target.Memory()),
                         static_cast<std::size_t>(target.GetSize()));
    EXPECT_EQ(written, small + large + small);
}

} // namespace
