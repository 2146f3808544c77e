/*
 * Puts a piece of memory of up to 1 MiB between small reads or writes and the stream underneath.
 * Reading serves bytes from the piece while the position falls inside it and otherwise refills it
 * at that position; writing appends to the piece and passes it on when the next chunk no longer
 * fits. The reader remembers where it left the source, so nothing else may move the source between
 * reads.
 */
#include "BufferedStreams.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr Integer PieceSize = 1 << 20;
} // namespace

TReadAheadStream::TReadAheadStream(TStream* Source)
    : FSource(Source), FBuffer(std::make_unique_for_overwrite<Byte[]>(PieceSize)) {
    FPosition = FSourcePosition = FBufferStart = Source->GetPosition();
    FSize = Source->GetSize();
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
        // With a full piece starting at 0 and FPosition at 1048570, a read of 10 bytes copies 6
        // here, refills at 1048576 and copies the other 4 on the next round.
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
            // The piece stays as it was, so seeking back into its range still needs no read of the
            // source.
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
    const Int64 base = Origin == soBeginning ? 0 : (Origin == soCurrent ? FPosition : FSize);
    const Int64 target = base + Offset;
    if (target < 0)
        return -1;
    FPosition = target;
    return target;
}

TWriteBehindStream::TWriteBehindStream(TStream* Target)
    : FTarget(Target), FBuffer(std::make_unique_for_overwrite<Byte[]>(PieceSize)) {}

Integer TWriteBehindStream::Write(const void* Buffer, Integer Count) {
    if (Count <= 0)
        return 0;
    if (Count > PieceSize - FFill)
        Flush();
    // The piece is empty here: either Flush has just run or, for exactly PieceSize bytes, nothing
    // was held. Writing past it therefore keeps the byte order.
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
    // Emptied first, so that a later Flush does not repeat bytes whose WriteBuffer raised.
    FFill = 0;
    FTarget->WriteBuffer(FBuffer.get(), fill);
}

Int64 TWriteBehindStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    // Asking for the position must not break up the piece: 100 bytes in the target and 20 held
    // give 120.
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
