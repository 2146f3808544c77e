#include <base/BufferedStreams.h>

#include <base/Exceptions.h>
#include <base/SysUtils.h>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace {
constexpr Integer PieceSize = 1 << 20;

bool IsRegularFile(const TFileStream& File) {
    struct stat info {};
    return ::fstat(File.Handle(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

TReadAheadStream::TReadAheadStream(TStream* Source, bool SizeKnown)
    : FSource(Source), FBuffer(std::make_unique_for_overwrite<Byte[]>(PieceSize)) {
    // A pipe has no position to ask for: it starts where it is.
    FPosition = FSourcePosition = FBufferStart = SizeKnown ? Source->GetPosition() : 0;
    FSize = SizeKnown ? Source->GetSize() : -1;
}

Integer TReadAheadStream::ReadSource(void* Buffer, Integer Count) {
    if (FSourcePosition != FPosition) {
        if (FSource->Seek(FPosition, soBeginning) != FPosition)
            FSource->ReadError();
        FSourcePosition = FPosition;
    }
    const Integer n = std::max(FSource->Read(Buffer, Count), 0);
    // A failing file is an error, not an early end of the data: the readers would otherwise
    // take a cut file for a whole one. The error names the file and the system's reason.
    if (n < Count && FSource->GetLastError() != 0)
        FSource->ReadError();
    FSourcePosition += n;
    return n;
}

Integer TReadAheadStream::Read(void* Buffer, Integer Count) {
    auto* out = static_cast<Byte*>(Buffer);
    Integer done = 0;
    while (done < Count) {
        const Int64 offset = FPosition - FBufferStart;
        if (offset >= 0 && offset < FFill) {
            const Integer n = static_cast<Integer>(std::min<Int64>(FFill - offset, Count - done));
            std::memcpy(out + done, FBuffer.get() + offset, static_cast<std::size_t>(n));
            done += n;
            FPosition += n;
            continue;
        }
        // A request larger than a piece goes straight through; a smaller one refills the piece.
        if (Count - done >= PieceSize) {
            const Integer n = ReadSource(out + done, Count - done);
            done += n;
            FPosition += n;
            break;
        }
        FBufferStart = FPosition;
        FFill = ReadSource(FBuffer.get(), PieceSize);
        if (FFill == 0)
            break;
    }
    return done;
}

Int64 TReadAheadStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    if (FSize < 0 && Origin == soEnd)
        return -1;
    const Int64 base = Origin == soBeginning ? 0 : (Origin == soCurrent ? FPosition : FSize);
    const Int64 target = base + Offset;
    if (target < 0)
        return -1;
    // A source read once goes back no further than the piece at hand, and forward only by
    // reading.
    if (FSize < 0 && target != FPosition &&
        (target < FBufferStart || target > FBufferStart + FFill))
        return -1;
    FPosition = target;
    return target;
}

TReadAheadFile::TReadAheadFile(const String& FileName)
    : FFile(FileName, fmOpenRead | fmShareDenyWrite), FRegular(IsRegularFile(FFile)),
      FPieces(&FFile, FRegular) {}

namespace {

// The bytes a source says it holds beyond its position, or -1 when it cannot say (a pipe, a
// device read once).
Int64 BytesAhead(TStream* Source) {
    const Int64 position = Source->GetPosition();
    const Int64 size = Source->GetSize();
    return position >= 0 && size >= position ? size - position : -1;
}

} // namespace

String ReadBounded(TStream* Source, Int64 Limit, const String& What, int StopAt) {
    String content;
    // A source that knows its size gets the room for all of it once its first piece shows that
    // it goes on, with a piece to spare for the read that finds the end and for a terminator the
    // caller may add: grown piece by piece, a text of hundreds of megabytes would be copied into
    // ever larger blocks, each of them fresh pages from the system. A source that ends in its
    // first piece (a huge file of zeros, at StopAt) reserves nothing.
    const Int64 ahead = BytesAhead(Source);
    for (;;) {
        const std::size_t start = content.size();
        if (start == static_cast<std::size_t>(PieceSize) && ahead > PieceSize)
            content.reserve(static_cast<std::size_t>(std::min(ahead, Limit + 1) + PieceSize + 1));
        const Int64 room = Limit + 1 - static_cast<Int64>(start);
        const auto asked = static_cast<Integer>(std::min<Int64>(PieceSize, room));
        content.resize(start + static_cast<std::size_t>(asked));
        const Integer n = std::max(Source->Read(content.data() + start, asked), 0);
        content.resize(start + static_cast<std::size_t>(n));
        if (n < asked && Source->GetLastError() != 0)
            Source->ReadError();
        if (static_cast<Int64>(content.size()) > Limit)
            throw EReadError(What + " is larger than " + IntToStr(Limit) + " bytes");
        if (n < asked || (StopAt >= 0 && std::memchr(content.data() + start, StopAt,
                                                     static_cast<std::size_t>(n)) != nullptr))
            return content;
    }
}

TWriteBehindStream::TWriteBehindStream(TStream* Target)
    : FTarget(Target), FBuffer(std::make_unique_for_overwrite<Byte[]>(PieceSize)) {}

Integer TWriteBehindStream::Write(const void* Buffer, Integer Count) {
    if (Count <= 0)
        return 0;
    if (Count > PieceSize - FFill)
        Flush();
    if (Count >= PieceSize) {
        FTarget->WriteBuffer(Buffer, Count);
        return Count;
    }
    std::memcpy(FBuffer.get() + FFill, Buffer, static_cast<std::size_t>(Count));
    FFill += Count;
    return Count;
}

void TWriteBehindStream::Flush() {
    if (FFill == 0)
        return;
    const Integer fill = FFill;
    FFill = 0;
    FTarget->WriteBuffer(FBuffer.get(), fill);
}

Int64 TWriteBehindStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    if (Origin == soCurrent && Offset == 0) {
        const Int64 position = FTarget->Seek(0, soCurrent);
        return position < 0 ? position : position + FFill;
    }
    Flush();
    return FTarget->Seek(Offset, Origin);
}

Int64 TWriteBehindStream::GetSize() {
    Flush();
    return FTarget->GetSize();
}
