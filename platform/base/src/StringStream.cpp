/*
 * Keeps the stream's bytes in memory in FData and moves one position, shared by reading, writing
 * and seeking. A seek may pass the end; the next write then lengthens FData, and the gap is filled
 * with zero bytes. Running out of room shows as a zero count from Write but as EOutOfMemory from
 * SetSize.
 */
#include <base/StringStream.h>

#include <base/Consts.h>
#include <base/Exceptions.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

Integer TStringStream::Read(void* buffer, Integer count) {
    const Int64 size = GetSize();
    if (count <= 0 || FPosition >= size)
        return 0;
    const Integer n = static_cast<Integer>(std::min<Int64>(count, size - FPosition));
    std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

Integer TStringStream::Write(const void* buffer, Integer count) {
    // Comparing by subtraction keeps FPosition + count from overflowing after a far seek.
    if (count <= 0 || FPosition > std::numeric_limits<Int64>::max() - count)
        return 0;
    const Int64 end = FPosition + count;
    if (end > GetSize()) {
        // A write the memory cannot take moves no byte, which WriteBuffer reports.
        if (end > MaxInMemorySize)
            return 0;
        try {
            FData.resize(static_cast<std::size_t>(end));
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
    FPosition = end;
    return count;
}

Int64 TStringStream::Seek(Int64 offset, TSeekOrigin origin) {
    const Int64 target = SeekTarget(FPosition, GetSize(), offset, origin);
    // A negative target is a refused seek: the caller gets it back and the position stays where it
    // was.
    if (target >= 0)
        FPosition = target;
    return target;
}

void TStringStream::SetSize(Int64 size) {
    if (size < 0)
        throw EStreamError(SStreamSizeError);
    if (size > MaxInMemorySize)
        throw EOutOfMemory(SOutOfMemory);
    try {
        FData.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(SOutOfMemory);
    }
    FPosition = std::min(FPosition, size);
}

String TStringStream::ReadString(Integer count) {
    String s(static_cast<std::size_t>(std::max(count, 0)), '\0');
    // Read returns the bytes it moved, so asking for 10 with 4 left gives a string of 4, and a
    // negative count gives an empty one.
    s.resize(static_cast<std::size_t>(Read(s.data(), count)));
    return s;
}

void TStringStream::WriteString(const String& s) {
    WriteBuffer(s.data(), static_cast<Integer>(s.size()));
}
