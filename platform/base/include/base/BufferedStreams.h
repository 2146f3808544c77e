#pragma once
// Streams over another stream that move its bytes in large pieces. The file formats read and
// write a record in a few small calls, which on a file would each be a system call; holding the
// whole file in memory instead costs filling and copying all of it first, and is unbounded on a
// source that never ends.

#include <base/FileStream.h>

#include <memory>

// Reads a stream ahead in large pieces, from its position at construction on. A source of known
// size (a regular file) is seekable: seeking moves only this stream's position, and the source
// is moved when bytes outside the piece at hand are needed. A source read once from its start
// to its end (a pipe, a device) reports its size as unknown (-1), and this stream seeks only
// within the piece at hand.
class TReadAheadStream : public TStream {
public:
    // Reads Source ahead; without SizeKnown the source is read once and its size is unknown.
    explicit TReadAheadStream(TStream* Source, bool SizeKnown = true);
    Integer Read(void* Buffer, Integer Count) override;
    Integer Write(const void*, Integer) override { return 0; }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    // The source's size, or -1 when it is unknown.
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
    Int64 FSize = 0; // -1 when unknown
};

// A file opened for reading in large pieces, whatever it is: a regular file with its size known
// up front, anything else (a pipe, a device) read once from its start with its size unknown, so
// that a reader takes only the bytes it asks for and never the whole of an endless source.
class TReadAheadFile {
public:
    // Raises EFOpenError naming the file and the system's reason.
    explicit TReadAheadFile(const String& FileName);
    // The stream that reads the file in pieces.
    TStream* Stream() { return &FPieces; }
    // Whether the file is a regular file, whose size is known.
    bool IsRegular() const { return FRegular; }

private:
    TFileStream FFile;
    bool FRegular;
    TReadAheadStream FPieces;
};

// Reads Source from its position until its data ends, in pieces, so that memory grows only with
// the bytes that come; raises EReadError naming What as soon as more than Limit bytes have come
// (also from a source that never ends), and when the source fails. When StopAt is not negative,
// reading ends with the piece that holds that byte; the result then holds every byte read, up to
// a piece beyond it.
String ReadBounded(TStream* Source, Int64 Limit, const String& What, int StopAt = -1);

// Collects what is written and hands it to the target in large pieces. Flush must be called
// when writing is done: it raises EWriteError when the target takes fewer bytes, which a
// destructor could not.
class TWriteBehindStream : public TStream {
public:
    // Collects what is written for Target.
    explicit TWriteBehindStream(TStream* Target);
    Integer Read(void*, Integer) override { return 0; }
    Integer Write(const void* Buffer, Integer Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    // Flushes, then reports the target's size.
    Int64 GetSize() override;
    int GetLastError() const override { return FTarget->GetLastError(); }
    // Hands the bytes still held to the target; raises EWriteError when it takes fewer.
    void Flush();

private:
    TStream* FTarget;
    std::unique_ptr<Byte[]> FBuffer;
    Integer FFill = 0;
};
