/*
 * Carries out Windows file calls with POSIX ones: a call turns its DOS paths into Unix paths,
 * refuses the cases it cannot serve, then acts. A failure goes through one helper, which stores
 * the reason for the current thread, where GetLastError reads it. The stored reasons are errno
 * values, and success does not reset them, so a reason means something only right after a failure.
 * The two folder queries share a buffer helper and leave the stored reason alone.
 */
#include <win/WinFiles.h>

#include <base/AtomicFile.h>
#include <base/FileStream.h>
#include <base/Machine.h>
#include <base/SysUtils.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char SystemSubfolder[] = "\\system32";

thread_local DWORD LastError = 0;

// Records errno as the reason of a failed service and gives the service's failure result.
BOOL Failed(int errorCode) {
    // An errno of 0 becomes EIO, so a failed call does not report "no error".
    LastError = static_cast<DWORD>(errorCode != 0 ? errorCode : EIO);
    return 0;
}

UINT PutFolder(const String& folder, char* buffer, UINT size) {
    // The count includes the terminating null. For "C:\windows" (10 characters) a size of 10
    // returns 11 and leaves the buffer untouched, while a size of 11 copies and returns 10; a
    // result not below the size therefore means the folder did not fit.
    const UINT needed = static_cast<UINT>(folder.size()) + 1;
    if (buffer == nullptr || size < needed)
        return needed;
    std::memcpy(buffer, folder.c_str(), needed);
    return needed - 1;
}

} // namespace

BOOL CopyFile(const String& existingFileName, const String& newFileName, BOOL failIfExists) {
    const String source = DosPathToUnix(existingFileName);
    const String target = DosPathToUnix(newFileName);
    struct stat info {};
    if (source.empty() || target.empty())
        return Failed(ENOENT);
    if (::stat(source.c_str(), &info) != 0)
        return Failed(errno);
    if (S_ISDIR(info.st_mode))
        return Failed(EISDIR);
    if (failIfExists && FileExists(target))
        return Failed(EEXIST);
    if (DirectoryExists(target))
        return Failed(EISDIR);
    // The streams know the system's reason for a failed read or write; a failure of the flush or
    // the rename after them leaves it in errno.
    int streamError = 0;
    try {
        TFileStream input(source, fmOpenRead);
        SaveStreamToFileAtomically(target, [&input, &streamError](TStream* output) {
            try {
                output->CopyFrom(&input, 0);
            } catch (const Exception&) {
                // The reason is saved before the exception unwinds, since clean-up on the way out
                // may change errno.
                streamError =
                    output->GetLastError() != 0 ? output->GetLastError() : input.GetLastError();
                throw;
            }
        });
        ::chmod(target.c_str(), info.st_mode & 07777);
    } catch (const Exception&) {
        return Failed(streamError != 0 ? streamError : errno);
    }
    return 1;
}

BOOL DeleteFile(const String& fileName) {
    const String path = DosPathToUnix(fileName);
    struct stat info {};
    if (path.empty())
        return Failed(ENOENT);
    // lstat looks at a link itself, so a link to a folder passes the next check and unlink removes
    // the link, not the folder.
    if (::lstat(path.c_str(), &info) != 0)
        return Failed(errno);
    if (S_ISDIR(info.st_mode))
        return Failed(EISDIR);
    return ::unlink(path.c_str()) == 0 ? 1 : Failed(errno);
}

DWORD GetLastError() {
    return LastError;
}

void SetLastError(DWORD errorCode) {
    LastError = errorCode;
}

UINT GetWindowsDirectory(char* buffer, UINT size) {
    return PutFolder(GetMachineWindowsFolder(), buffer, size);
}

UINT GetSystemDirectory(char* buffer, UINT size) {
    return PutFolder(GetMachineWindowsFolder() + SystemSubfolder, buffer, size);
}
