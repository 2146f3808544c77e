#pragma once
// Streams of bytes: the abstract stream and the operations every stream shares. A stream reads
// and writes at its position, which Seek moves; Read and Write move fewer bytes than asked at the
// end of the data or on a failure, and ReadBuffer and WriteBuffer turn that into an exception.

#include <base/Object.h>
#include <base/Types.h>

// Where Seek counts its offset from: the beginning, the position, the end.
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// The abstract stream of bytes, with the operations every stream shares.
class TStream : public TObject {
public:
    // Copies up to count bytes at the position into buffer and returns how many were read.
    virtual Integer Read(void* buffer, Integer count) = 0;
    // Writes up to count bytes at the position and returns how many were written.
    virtual Integer Write(const void* buffer, Integer count) = 0;
    // Moves the position relative to origin and returns the new position, or -1 when the stream
    // cannot move there (the position then stays).
    virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;

    // The position, as Seek reports it.
    Int64 GetPosition() { return Seek(0, soCurrent); }
    // Moves the position to the given distance from the beginning.
    void SetPosition(Int64 position) { Seek(position, soBeginning); }
    // The number of bytes in the stream; the base class seeks to the end and back.
    virtual Int64 GetSize();
    // Streams that cannot change their size ignore this.
    virtual void SetSize(Int64 size);

    // Raise EReadError or EWriteError when fewer than count bytes move.
    void ReadBuffer(void* buffer, Integer count);
    // Writes count bytes at the position; raises EWriteError when fewer move.
    void WriteBuffer(const void* buffer, Integer count);

    // Copies count bytes from source's position into this stream; a count of 0 copies all of
    // source from its beginning to the end of its data (not to its reported size, which a pipe
    // or a device does not know). Returns the number of bytes copied; raises EReadError when
    // source ends early, fails or count is negative, and EWriteError when this stream takes
    // fewer bytes.
    Int64 CopyFrom(TStream* source, Int64 count);

    // The system's reason (an errno value) why the last Read or Write moved fewer bytes than
    // asked, or 0 when it reached the end of the data, moved everything, or the stream has no
    // such reason. Tells a reader that reads until the end of the data a failure from the end.
    virtual int GetLastError() const { return 0; }
    // Raise EReadError or EWriteError with the platform's message for a read or write that fell
    // short; a stream over a file adds the file's name and the system's reason where known.
    [[noreturn]] void ReadError() const;
    // Raises EWriteError for a write that fell short.
    [[noreturn]] void WriteError() const;

protected:
    // The name of the file under the stream, for error messages; empty for a stream in memory.
    virtual String GetErrorSubject() const { return {}; }

    // No stream held in memory can grow beyond the user address space of 64-bit Linux; asking
    // for more fails at once instead of trying the allocation.
    static constexpr Int64 MaxInMemorySize = Int64{1} << 47;

    // Where a seek of a stream held in memory lands: -1 when it would go before the beginning or
    // beyond the largest position.
    static Int64 SeekTarget(Int64 position, Int64 size, Int64 offset, TSeekOrigin origin);

private:
    String ErrorText(const char* message) const;
    // Copies source from its position to the end of its data and returns the number of bytes.
    Int64 CopyToEnd(TStream* source);
};
