#include <base/MemoryStream.h>

#include <base/AtomicFile.h>
#include <base/Consts.h>
#include <base/Exceptions.h>
#include <base/FileStream.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {
// Capacity grows in whole blocks of this size.
constexpr Int64 MemoryDelta = 0x2000;
// The largest chunk moved by one Read or Write call when saving or loading.
constexpr Int64 MaxChunk = std::numeric_limits<Integer>::max() / 2;
} // namespace

Integer TMemoryStream::Read(void* buffer, Integer count) {
    if (count <= 0 || FPosition >= FSize)
        return 0;
    const Integer n = static_cast<Integer>(std::min<Int64>(count, FSize - FPosition));
    std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

Integer TMemoryStream::Write(const void* buffer, Integer count) {
    if (count <= 0 || FPosition > std::numeric_limits<Int64>::max() - count)
        return 0;
    const Int64 end = FPosition + count;
    try {
        Reserve(end);
    } catch (const EOutOfMemory&) {
        // A write the memory cannot take moves no byte, which WriteBuffer reports.
        return 0;
    }
    std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
    FSize = std::max(FSize, end);
    FPosition = end;
    return count;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
    const Int64 target = SeekTarget(FPosition, FSize, offset, origin);
    if (target >= 0)
        FPosition = target;
    return target;
}

void TMemoryStream::SetSize(Int64 size) {
    if (size < 0)
        throw EStreamError(SStreamSizeError);
    if (size > GetCapacity())
        SetCapacity(size);
    else if (size < FSize)
        std::fill(FData.begin() + size, FData.begin() + FSize, Byte{0});
    FSize = size;
    FPosition = std::min(FPosition, FSize);
}

void TMemoryStream::SetCapacity(Int64 capacity) {
    capacity = std::max(capacity, FSize);
    if (capacity > MaxInMemorySize)
        throw EOutOfMemory(SOutOfMemory);
    const Int64 rounded = (capacity + MemoryDelta - 1) / MemoryDelta * MemoryDelta;
    try {
        FData.resize(static_cast<std::size_t>(rounded));
        FData.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(SOutOfMemory);
    } catch (const std::length_error&) {
        throw EOutOfMemory(SOutOfMemory);
    }
}

void TMemoryStream::Reserve(Int64 size) {
    if (size > GetCapacity())
        SetCapacity(std::max(size, GetCapacity() + GetCapacity() / 2));
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    FSize = 0;
    FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream* stream) const {
    for (Int64 done = 0; done < FSize;) {
        const Integer n = static_cast<Integer>(std::min(FSize - done, MaxChunk));
        stream->WriteBuffer(FData.data() + done, n);
        done += n;
    }
}

// The size a stream reports is only a first guess at the room needed: a pipe, a device or a file
// under /proc reports 0 or a size that is not its content, and a file may grow while it is read.
// The data is read until the stream says it has ended, and a failure on the way is an error.
void TMemoryStream::LoadFromStream(TStream* stream) {
    stream->SetPosition(0);
    const Int64 reported = stream->GetSize();
    Clear();
    // One byte more than reported, so that the read that finds the end needs no more room.
    SetCapacity(std::clamp<Int64>(reported, 0, MaxInMemorySize - 1) + 1);
    for (;;) {
        if (FSize == GetCapacity())
            Reserve(FSize + 1);
        const Integer asked = static_cast<Integer>(std::min(GetCapacity() - FSize, MaxChunk));
        const Integer n = stream->Read(FData.data() + FSize, asked);
        FSize += std::max(n, 0);
        // A read that moves fewer bytes than asked has met the end of the data (or a failure).
        if (n < asked)
            break;
    }
    FPosition = 0;
    if (stream->GetLastError() != 0)
        stream->ReadError();
}

void TMemoryStream::SaveToFile(const String& fileName) const {
    SaveStreamToFileAtomically(fileName, [this](TStream* stream) { SaveToStream(stream); });
}

void TMemoryStream::LoadFromFile(const String& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}
