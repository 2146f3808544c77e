#include <base/AtomicFile.h>

#include <base/Consts.h>
#include <base/Exceptions.h>
#include <base/FileStream.h>
#include <base/Format.h>
#include <base/SysUtils.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t NewFilePermissions = 0666; // narrowed by the process's umask
// Names of temporary files are unique per process and call; a name taken by a stray file from
// an earlier crash is skipped, up to this many times.
constexpr int MaxNameAttempts = 100;

std::atomic<unsigned> TempCounter{0};

String FolderOf(const String& fileName) {
    const auto slash = fileName.rfind('/');
    if (slash == String::npos)
        return ".";
    return slash == 0 ? String("/") : fileName.substr(0, slash);
}

// Creates a new, empty file beside fileName and returns its name. The name starts with a dot so
// that a listing of the folder does not show a save in progress.
String CreateTempFileBeside(const String& fileName) {
    const String folder = FolderOf(fileName);
    const auto slash = fileName.rfind('/');
    const String base = slash == String::npos ? fileName : fileName.substr(slash + 1);
    int error = 0;
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        const String candidate = (folder == "/" ? String() : folder) + "/." + base + "." +
                                 std::to_string(::getpid()) + "." +
                                 std::to_string(TempCounter.fetch_add(1)) + ".tmp";
        const int fd =
            ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, NewFilePermissions);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    throw EFCreateError(Format(SFCreateError, fileName, SysErrorMessage(error)));
}

// Makes a finished rename durable. A folder that cannot be opened or flushed (some file systems
// refuse) does not make the save fail: the new file is already in place.
void FlushFolder(const String& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void SaveStreamToFileAtomically(const String& fileName,
                                const std::function<void(TStream* Stream)>& write) {
    const String tempName = CreateTempFileBeside(fileName);
    try {
        auto stream = std::make_unique<TFileStream>(tempName, fmOpenReadWrite);
        struct stat old {};
        if (::stat(fileName.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            ::fchmod(stream->Handle(), old.st_mode & 07777);
        write(stream.get());
        if (::fsync(stream->Handle()) != 0)
            throw EWriteError(Format(SFileSaveError, fileName, SysErrorMessage(errno)));
        stream.reset();
        if (::rename(tempName.c_str(), fileName.c_str()) != 0)
            throw EWriteError(Format(SFileSaveError, fileName, SysErrorMessage(errno)));
    } catch (...) {
        ::unlink(tempName.c_str());
        throw;
    }
    FlushFolder(FolderOf(fileName));
}
