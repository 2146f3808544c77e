/*
 * Locks through a descriptor opened on a file made on demand; the file's content is neither read
 * nor written.
 */
#include "FileLock.h"

#include <base/Exceptions.h>
#include <base/Format.h>
#include <base/SysUtils.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr mode_t LockFilePermissions = 0666; // narrowed by the process's umask

[[noreturn]] void CannotLock(const String& what, int error) {
    throw ERegistryException(Format("Cannot lock %s. %s", what, SysErrorMessage(error)));
}

} // namespace

TFileLock::TFileLock(const String& lockFile, const String& what) {
    FHandle = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, LockFilePermissions);
    if (FHandle < 0)
        CannotLock(what, errno);
    while (::flock(FHandle, LOCK_EX) != 0) {
        if (errno != EINTR) {
            // Saved first, since close may overwrite errno. The handle is closed here because a
            // constructor that throws never reaches its destructor.
            const int error = errno;
            ::close(FHandle);
            CannotLock(what, error);
        }
    }
}

TFileLock::~TFileLock() {
    ::close(FHandle); // closing releases the lock
}
