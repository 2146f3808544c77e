#include <base/AtomicFile.h>

#include <base/Consts.h>
#include <base/Exceptions.h>
#include <base/FileStream.h>
#include <base/Format.h>
#include <base/SysUtils.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr mode_t NewFilePermissions = 0666; // narrowed by the process's umask
// Names of temporary files are unique per process and call; a name taken by a stray file from
// an earlier crash is skipped, up to this many times.
constexpr int MaxNameAttempts = 100;
// As many links as the system itself follows in one path before it gives up with ELOOP.
constexpr int MaxLinkHops = 40;
constexpr char TempSuffix[] = ".tmp";
constexpr char SNotEnoughSpace[] = "It takes %s bytes, and its disk has %s bytes free";

std::atomic<unsigned> TempCounter{0};

String FolderOf(const String& fileName) {
    const auto slash = fileName.rfind('/');
    if (slash == String::npos)
        return ".";
    return slash == 0 ? String("/") : fileName.substr(0, slash);
}

String BaseNameOf(const String& fileName) {
    const auto slash = fileName.rfind('/');
    return slash == String::npos ? fileName : fileName.substr(slash + 1);
}

// The prefix every temporary file for fileName starts with: ".name.".
String TempPrefix(const String& fileName) {
    return "." + BaseNameOf(fileName) + ".";
}

[[noreturn]] void CannotCreate(const String& fileName, int error) {
    throw EFCreateError(Format(SFCreateError, fileName, SysErrorMessage(error)));
}

// The file a save to fileName must replace: fileName itself, or, when it is a symbolic link,
// the file at the end of its chain of links (which need not exist yet). Replacing the link
// itself would turn it into a regular file and leave its target with the old content.
String ResolveLinks(const String& fileName) {
    String path = fileName;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::unique_ptr<char, decltype(&std::free)> target(::realpath(path.c_str(), nullptr),
                                                           &std::free);
        if (target)
            return target.get();
        // A link to a file that does not exist yet: follow it one step by hand.
        String link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            CannotCreate(fileName, n < 0 ? errno : ENAMETOOLONG);
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    CannotCreate(fileName, ELOOP);
}

// Whether name is one of our temporary files for fileName, ".name.<pid>.<n>.tmp", and if so
// the id of the process that made it.
bool ParseTempName(const String& name, const String& prefix, pid_t& pid) {
    const std::size_t suffix = sizeof TempSuffix - 1;
    if (name.size() <= prefix.size() + suffix || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix, suffix, TempSuffix) != 0)
        return false;
    const String middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix);
    const auto dot = middle.find('.');
    if (dot == 0 || dot == String::npos || dot + 1 == middle.size() || dot > 9)
        return false;
    for (std::size_t i = 0; i < middle.size(); ++i)
        if (i != dot && (middle[i] < '0' || middle[i] > '9'))
            return false;
    pid = static_cast<pid_t>(std::stol(middle.substr(0, dot)));
    return pid > 0;
}

// Removes the temporary files that earlier saves to fileName left behind when they were killed:
// regular files of our naming pattern, owned by this user, whose process no longer exists. A
// file whose process still runs (or runs under another user) may be a save in progress and
// stays. Nothing here makes the save fail.
void RemoveStaleTempFiles(const String& fileName) {
    DIR* folder = ::opendir(FolderOf(fileName).c_str());
    if (folder == nullptr)
        return;
    const String prefix = TempPrefix(fileName);
    while (const dirent* entry = ::readdir(folder)) {
        pid_t pid = 0;
        if (!ParseTempName(entry->d_name, prefix, pid))
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// Creates a new, empty file beside fileName and returns its name. The name starts with a dot so
// that a listing of the folder does not show a save in progress.
String CreateTempFileBeside(const String& fileName) {
    const String folder = FolderOf(fileName);
    const String prefix = (folder == "/" ? String() : folder) + "/" + TempPrefix(fileName);
    int error = 0;
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        const String candidate = prefix + std::to_string(::getpid()) + "." +
                                 std::to_string(TempCounter.fetch_add(1)) + TempSuffix;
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
    CannotCreate(fileName, error);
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

// The stream on the temporary file. A write the disk refuses raises an error naming the file the
// user saves, with the system's reason; the hidden temporary name means nothing to the user.
class TTempFileStream : public TFileStream {
public:
    TTempFileStream(const String& tempName, const String& fileName)
        : TFileStream(tempName, fmOpenReadWrite), FFileName(fileName) {}

protected:
    String GetErrorSubject() const override { return FFileName; }

private:
    String FFileName;
};

// Whether the user may not write the existing file: the system says so, or the file has no
// write permission for anyone. The second is a file marked read-only, which a create refuses
// even for an administrator; renaming over it would replace it all the same, so it is checked
// here.
bool IsReadOnly(const String& target, const struct stat& info) {
    constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (info.st_mode & AnyWrite) == 0 || ::access(target.c_str(), W_OK) != 0;
}

// A content whose size is known before it is written must fit beside the old file, which keeps
// its room until the rename: a save that cannot fit is refused before it fills the disk. A file
// system that cannot say what is free does not make the save fail.
void CheckFreeSpace(const String& target, const String& fileName, Int64 size) {
    struct statvfs disk {};
    if (size <= 0 || ::statvfs(FolderOf(target).c_str(), &disk) != 0)
        return;
    const auto free = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    if (static_cast<unsigned long long>(size) > free)
        throw EWriteError(
            Format(SFileSaveError, fileName,
                   Format(SNotEnoughSpace, IntToStr(size), IntToStr(static_cast<Int64>(free)))));
}

// Pipes and character devices have nothing to flush and say so; a block device does.
bool FlushFailed(int handle) {
    return ::fsync(handle) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP;
}

} // namespace

TAtomicSave::TAtomicSave(const String& fileName, Int64 size)
    : FFileName(fileName), FTarget(ResolveLinks(fileName)) {
    struct stat old {};
    const bool exists = ::stat(FTarget.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        CannotCreate(fileName, EISDIR);
    // A pipe or a device cannot be replaced by a file: its reader or driver waits at that name.
    // The content goes to it directly, as a stream does.
    if (exists && !S_ISREG(old.st_mode)) {
        FStream = std::make_unique<TFileStream>(FTarget, fmOpenWrite);
        return;
    }
    if (exists && IsReadOnly(FTarget, old))
        CannotCreate(fileName, EACCES);
    CheckFreeSpace(FTarget, fileName, size);
    RemoveStaleTempFiles(FTarget);
    FTempName = CreateTempFileBeside(FTarget);
    try {
        FStream = std::make_unique<TTempFileStream>(FTempName, fileName);
    } catch (...) {
        ::unlink(FTempName.c_str());
        throw;
    }
    if (exists) {
        // The owner and group first, as far as this user may give them (changing them may
        // clear set-id bits), then the permission bits.
        [[maybe_unused]] const int owned = ::fchown(FStream->Handle(), old.st_uid, old.st_gid);
        ::fchmod(FStream->Handle(), old.st_mode & 07777);
    }
}

TAtomicSave::~TAtomicSave() {
    FStream.reset();
    if (!FTempName.empty())
        ::unlink(FTempName.c_str());
}

TStream* TAtomicSave::Stream() const {
    return FStream.get();
}

void TAtomicSave::Commit() {
    if (!FStream)
        throw EWriteError(Format(SFileSaveError, FFileName, SysErrorMessage(EBADF)));
    const int handle = FStream->Handle();
    if (FTempName.empty() ? FlushFailed(handle) : ::fsync(handle) != 0)
        throw EWriteError(Format(SFileSaveError, FFileName, SysErrorMessage(errno)));
    FStream.reset();
    if (FTempName.empty())
        return;
    if (::rename(FTempName.c_str(), FTarget.c_str()) != 0)
        throw EWriteError(Format(SFileSaveError, FFileName, SysErrorMessage(errno)));
    FTempName.clear();
    FlushFolder(FolderOf(FTarget));
}

void SaveStreamToFileAtomically(const String& fileName,
                                const std::function<void(TStream* Stream)>& write, Int64 size) {
    TAtomicSave save(fileName, size);
    write(save.Stream());
    save.Commit();
}
