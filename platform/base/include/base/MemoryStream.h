#pragma once
// A stream over a block of memory that grows as it is written.

#include <base/Stream.h>

#include <vector>

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    Integer Read(void* buffer, Integer count) override;
    Integer Write(const void* buffer, Integer count) override;
    // The position may lie beyond the end; writing there fills the gap with zeros. A position
    // before the beginning is refused.
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    // The number of bytes in the stream.
    Int64 GetSize() override { return FSize; }
    // Bytes added at the end are zeros; a position beyond the new end moves to it.
    void SetSize(Int64 size) override;

    // The data; valid until the next change of size or capacity.
    void* Memory() { return FData.data(); }
    const void* Memory() const { return FData.data(); }
    // The number of bytes the memory holds without growing.
    Int64 GetCapacity() const { return static_cast<Int64>(FData.size()); }
    // Resizes the memory, never below the size.
    void SetCapacity(Int64 capacity);
    // Empties the stream and releases its memory.
    void Clear();

    // Writes the whole content to stream, at its position.
    void SaveToStream(TStream* stream) const;
    // Replaces the content by all of stream, read from its beginning to the end of its data
    // (pipes and devices report no size, so the reported size is not trusted); the position
    // becomes 0. Raises EReadError when the stream fails before its end.
    void LoadFromStream(TStream* stream);
    // Replaces the file atomically (base/AtomicFile.h).
    void SaveToFile(const String& fileName) const;
    // Replaces the content by the whole file; the position becomes 0.
    void LoadFromFile(const String& fileName);

private:
    // Makes room for at least size bytes, growing by half again so that appending a byte at a
    // time costs amortised constant time.
    void Reserve(Int64 size);

    std::vector<Byte> FData; // its size is the capacity; bytes past FSize are zero
    Int64 FSize = 0;
    Int64 FPosition = 0;
};
