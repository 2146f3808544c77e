#pragma once
// Streams over another stream that move its bytes in large pieces. The tree formats read and
// write a node in a few small calls, which on a file would each be a system call; holding the
// whole file in memory instead costs filling and copying all of it first.

#include <base/Stream.h>

#include <memory>

// Reads a seekable stream of known size (a regular file) ahead in large pieces, from its
// position at construction on. Seeking moves only this stream's position; the source is moved
// when bytes outside the piece at hand are needed.
class TReadAheadStream : public TStream {
public:
    explicit TReadAheadStream(TStream* Source);
    Integer Read(void* Buffer, Integer Count) override;
    Integer Write(const void*, Integer) override { return 0; }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 GetSize() override { return FSize; }
    int GetLastError() const override { return FSource->GetLastError(); }

private:
    // Reads Count bytes at FPosition from the source into Buffer; returns how many came.
    Integer ReadSource(void* Buffer, Integer Count);

    TStream* FSource;
    std::unique_ptr<Byte[]> FBuffer;
    Int64 FBufferStart = 0; // the stream position of FBuffer[0]
    Integer FFill = 0;      // the bytes of FBuffer that hold data
    Int64 FPosition = 0;
    Int64 FSourcePosition = 0;
    Int64 FSize = 0;
};

// Collects what is written and hands it to the target in large pieces. Flush must be called
// when writing is done: it raises EWriteError when the target takes fewer bytes, which a
// destructor could not.
class TWriteBehindStream : public TStream {
public:
    explicit TWriteBehindStream(TStream* Target);
    Integer Read(void*, Integer) override { return 0; }
    Integer Write(const void* Buffer, Integer Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 GetSize() override;
    int GetLastError() const override { return FTarget->GetLastError(); }
    void Flush();

private:
    TStream* FTarget;
    std::unique_ptr<Byte[]> FBuffer;
    Integer FFill = 0;
};
