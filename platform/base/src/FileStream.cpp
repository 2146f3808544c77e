/*
 * Wraps a POSIX file descriptor as a byte stream. The constructor either leaves an open descriptor
 * in FHandle or throws, so the reading, writing and seeking methods use it unchecked, and the
 * destructor closes it. Read and Write report system errors through FLastError and a short count,
 * while the constructor and SetSize throw.
 */
#include <base/FileStream.h>

#include <base/Consts.h>
#include <base/Exceptions.h>
#include <base/Format.h>
#include <base/SysUtils.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr Word AccessMask = 0x0003;
constexpr mode_t NewFilePermissions = 0666; // narrowed by the process's umask

int AccessFlags(Word mode) {
    switch (mode & AccessMask) {
    case fmOpenRead:
        return O_RDONLY;
    case fmOpenWrite:
        return O_WRONLY;
    case fmOpenReadWrite:
        return O_RDWR;
    default:
        return -1;
    }
}

} // namespace

TFileStream::TFileStream(const String& fileName, Word mode) : FFileName(fileName) {
    // Creation takes precedence over the access bits: an existing file is emptied, and the stream
    // is open for both reading and writing.
    if ((mode & fmCreate) == fmCreate) {
        FHandle =
            ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, NewFilePermissions);
        if (FHandle < 0)
            throw EFCreateError(Format(SFCreateError, fileName, SysErrorMessage(errno)));
        return;
    }
    const int access = AccessFlags(mode);
    // No system call has failed at this point, so errno says nothing and EINVAL is reported
    // instead.
    if (access < 0)
        throw EFOpenError(Format(SFOpenError, fileName, SysErrorMessage(EINVAL)));
    FHandle = ::open(fileName.c_str(), access | O_CLOEXEC);
    if (FHandle < 0)
        throw EFOpenError(Format(SFOpenError, fileName, SysErrorMessage(errno)));
    // A directory opens for reading on this system but holds no stream of bytes.
    struct stat info {};
    // The destructor does not run when a constructor throws, so the descriptor has to be closed
    // here.
    if (::fstat(FHandle, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        throw EFOpenError(Format(SFOpenError, fileName, SysErrorMessage(EISDIR)));
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0)
        ::close(FHandle);
}

// Repeats the call until count bytes have arrived, the file ends or a call fails. A short result
// with FLastError at 0 means the end of the data; after an error the bytes already read still
// count.
Integer TFileStream::Read(void* buffer, Integer count) {
    FLastError = 0;
    Integer done = 0;
    while (done < count) {
        const ssize_t n = ::read(FHandle, static_cast<char*>(buffer) + done,
                                 static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            FLastError = errno;
        if (n <= 0)
            break;
        done += static_cast<Integer>(n);
    }
    return done;
}

Integer TFileStream::Write(const void* buffer, Integer count) {
    FLastError = 0;
    Integer done = 0;
    while (done < count) {
        const ssize_t n = ::write(FHandle, static_cast<const char*>(buffer) + done,
                                  static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            FLastError = errno;
        if (n <= 0)
            break;
        done += static_cast<Integer>(n);
    }
    return done;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
    const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    return ::lseek(FHandle, offset, whence);
}

Int64 TFileStream::GetSize() {
    struct stat info {};
    return ::fstat(FHandle, &info) == 0 ? info.st_size : -1;
}

void TFileStream::SetSize(Int64 size) {
    const Int64 position = GetPosition();
    if (size < 0 || ::ftruncate(FHandle, size) != 0)
        throw EWriteError(
            Format(SStreamSetSize, FFileName, SysErrorMessage(size < 0 ? EINVAL : errno)));
    // ftruncate leaves the position alone. A stream at position 100 cut to 40 bytes moves to 40;
    // otherwise the next write would leave a gap of zeros.
    if (position > size)
        Seek(size, soBeginning);
}
