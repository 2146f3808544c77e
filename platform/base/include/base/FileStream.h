#pragma once
// A stream over an open file. The file is closed when the stream is destroyed.

#include <base/Stream.h>

// Open modes. The access part is one of fmOpenRead, fmOpenWrite and fmOpenReadWrite, or
// fmCreate to create the file (or empty it) and open it for reading and writing. The share flags
// may be added for compatibility; files on this system are not locked against other openers.
inline constexpr Word fmOpenRead = 0x0000;
// Open for writing.
inline constexpr Word fmOpenWrite = 0x0001;
// Open for reading and writing.
inline constexpr Word fmOpenReadWrite = 0x0002;
// Create the file, or empty it, and open it for reading and writing.
inline constexpr Word fmCreate = 0xFF00;
// A share flag, kept for compatibility only.
inline constexpr Word fmShareCompat = 0x0000;
// A share flag, kept for compatibility only.
inline constexpr Word fmShareExclusive = 0x0010;
// A share flag, kept for compatibility only.
inline constexpr Word fmShareDenyWrite = 0x0020;
// A share flag, kept for compatibility only.
inline constexpr Word fmShareDenyRead = 0x0030;
// A share flag, kept for compatibility only.
inline constexpr Word fmShareDenyNone = 0x0040;

class TFileStream : public TStream {
public:
    // Raises EFCreateError or EFOpenError naming the file and the system's reason.
    TFileStream(const String& fileName, Word mode);
    ~TFileStream() override;

    // A read or write the system refuses moves fewer bytes and keeps the system's reason for
    // GetLastError, so that the error raised names the file and the reason.
    Integer Read(void* buffer, Integer count) override;
    Integer Write(const void* buffer, Integer count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 GetSize() override;
    // Truncates or extends the file; a position beyond the new end moves to it. Raises EWriteError
    // with the system's reason when the file cannot change its size.
    void SetSize(Int64 size) override;

    // The name the file was opened by.
    const String& FileName() const { return FFileName; }
    // The file descriptor.
    int Handle() const { return FHandle; }
    int GetLastError() const override { return FLastError; }

protected:
    String GetErrorSubject() const override { return FFileName; }

private:
    String FFileName;
    int FHandle = -1;
    int FLastError = 0;
};
