/*
 * Carries out a shell request to copy, move or delete a list of files and folders with POSIX
 * calls. The request is checked first, then copies and moves go through one TCopyWork that walks
 * the folders and keeps the first error for all sources, while deletion walks each tree by itself.
 * A move is a copy followed by removal of the source. Work goes on after a failure, so a request
 * that returns an error may have been carried out in part.
 */
#include <win/ShellApi.h>
#include <win/WinFiles.h>

#include <base/Machine.h>
#include <base/SysUtils.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The shell's own error numbers for requests it cannot carry out.
constexpr int DE_INVALIDFILES = 0x7C;
constexpr int DE_DESTPATHINVALID = 0x75;
constexpr int DE_OPCANCELLED = 0x4C7;
constexpr int ERROR_ACCESS_DENIED = 5;
constexpr int ERROR_FILE_NOT_FOUND = 2;

// Names are divided by null characters and empty ones are skipped, so the double null at the end
// of a list adds nothing: "a", null, "b", null, null gives a and b.
std::vector<String> SplitNames(const String& list) {
    std::vector<String> names;
    std::size_t begin = 0;
    while (begin < list.size()) {
        std::size_t end = list.find('\0', begin);
        if (end == String::npos)
            end = list.size();
        if (end > begin)
            names.push_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return names;
}

// Slashes at the end are dropped first, so "/a/b/" gives "b" and not an empty name.
String BaseName(const String& path) {
    String trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    return slash == String::npos ? trimmed : trimmed.substr(slash + 1);
}

String Join(const String& folder, const String& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

struct TCopyWork {
    bool overwrite = false;
    bool aborted = false;
    int error = 0;
    String failedName;
    int reason = 0; // the system's error number of the first error

    // The default argument reads errno at the moment of the call, so Fail must directly follow the
    // system call that failed. Later errors do not replace the first.
    void Fail(int code, const String& name = String(), int systemError = errno) {
        if (error != 0)
            return;
        error = code;
        failedName = name;
        reason = systemError;
    }

    // Copies source (a file or folder) to target, merging into a folder that exists already.
    void CopyItem(const String& source, const String& target) {
        // lstat describes the name itself and stat what it leads to. Both are needed to tell a
        // link to a folder from a real one, and a link that leads nowhere fails here as not found.
        struct stat own {};
        struct stat info {};
        if (::lstat(source.c_str(), &own) != 0 || ::stat(source.c_str(), &info) != 0)
            return Fail(ERROR_FILE_NOT_FOUND, source);
        if (S_ISDIR(info.st_mode)) {
            if (S_ISLNK(own.st_mode))
                return; // a link to a folder could lead back into the copy
            if (!ForceDirectories(target))
                return Fail(ERROR_ACCESS_DENIED, source);
            CopyFolderContent(source, target);
            return;
        }
        // Without permission to overwrite, an existing file is left alone and the request is
        // marked as aborted. This is not an error, and the remaining items are still copied.
        if (!overwrite && FileExists(target)) {
            aborted = true;
            return;
        }
        if (!CopyFile(source, target, 0))
            Fail(ERROR_ACCESS_DENIED, source, static_cast<int>(GetLastError()));
    }

    void CopyFolderContent(const String& source, const String& target) {
        DIR* dir = ::opendir(source.c_str());
        if (dir == nullptr)
            return Fail(ERROR_ACCESS_DENIED, source);
        // The names are collected and the folder closed before any copying, so deep trees do not
        // hold one open handle per level.
        std::vector<String> entries;
        while (const dirent* entry = ::readdir(dir)) {
            const String name = entry->d_name;
            if (name != "." && name != "..")
                entries.push_back(name);
        }
        ::closedir(dir);
        for (const String& name : entries)
            CopyItem(Join(source, name), Join(target, name));
    }
};

int RemoveTree(const String& path) {
    struct stat info {};
    // lstat does not follow links, so a link to a folder is itself unlinked below and the folder
    // it points to stays untouched.
    if (::lstat(path.c_str(), &info) != 0)
        return ERROR_FILE_NOT_FOUND;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.c_str()) == 0 ? 0 : ERROR_ACCESS_DENIED;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr)
        return ERROR_ACCESS_DENIED;
    std::vector<String> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const String name = entry->d_name;
        if (name != "." && name != "..")
            entries.push_back(name);
    }
    ::closedir(dir);
    // The remaining entries are still removed after a failure and the first error is kept. The
    // rmdir that then fails on the folder left non-empty does not hide it.
    int error = 0;
    for (const String& name : entries)
        if (const int result = RemoveTree(Join(path, name)); result != 0 && error == 0)
            error = result;
    if (::rmdir(path.c_str()) != 0 && error == 0)
        error = ERROR_ACCESS_DENIED;
    return error;
}

String RealPath(const String& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    // A path that cannot be resolved, for example because it does not exist, is compared as it was
    // given.
    if (real == nullptr)
        return path;
    String result = real;
    std::free(real);
    return result;
}

// Copying a folder into itself would find its own copy while walking and never end.
bool InsideOf(const String& folder, const String& source) {
    // The added slash makes the comparison stop at whole names: "/a/bc/" does not begin with
    // "/a/b/". A folder counts as inside itself.
    const String inner = RealPath(folder) + "/";
    const String outer = RealPath(source) + "/";
    return inner.compare(0, outer.size(), outer) == 0;
}

String Absolute(const String& path) {
    // An empty path stays empty, which lets the callers recognise a name that could not be used.
    if (path.empty() || path[0] == '/')
        return path;
    char* here = ::getcwd(nullptr, 0);
    const String result = here != nullptr ? Join(here, path) : path;
    std::free(here);
    return result;
}

bool HasWildcard(const String& name) {
    return name.find_first_of("*?") != String::npos;
}

int CopyOrMove(SHFILEOPSTRUCT& op, const std::vector<String>& sources) {
    const std::vector<String> targets = SplitNames(op.pTo);
    if (targets.size() != 1)
        return DE_DESTPATHINVALID;
    const String folder = Absolute(DosPathToUnix(targets.front()));
    // The target is always taken as a folder, even for a single source file, and is created when
    // missing. It has to exist before InsideOf is called, so that its links can be resolved.
    if (folder.empty() || !ForceDirectories(folder)) {
        op.FailedName = targets.front();
        SetLastError(static_cast<DWORD>(folder.empty() ? ENOENT : errno));
        return DE_DESTPATHINVALID;
    }
    TCopyWork work;
    work.overwrite = (op.fFlags & FOF_NOCONFIRMATION) != 0;
    for (const String& name : sources) {
        // Absolute Linux paths from here on, so that a backslash in a file's name is only that.
        const String source = Absolute(DosPathToUnix(name));
        if (source.empty()) {
            work.Fail(ERROR_FILE_NOT_FOUND, name, ENOENT);
            continue;
        }
        if (InsideOf(folder, source)) {
            work.Fail(DE_DESTPATHINVALID, source, EINVAL);
            continue;
        }
        const String target = Join(folder, BaseName(source));
        work.CopyItem(source, target);
        // A source is removed only if nothing has failed or been skipped so far. As the state is
        // shared, one problem also keeps all later sources in place, though they are still copied.
        if (op.wFunc == FO_MOVE && work.error == 0 && !work.aborted)
            if (const int removed = RemoveTree(source); removed != 0)
                work.Fail(removed, source);
    }
    op.fAnyOperationsAborted = work.aborted ? 1 : 0;
    if (work.error != 0) {
        op.FailedName = work.failedName;
        SetLastError(static_cast<DWORD>(work.reason));
    }
    // A request that only skipped existing files returns 0, so the caller has to look at
    // fAnyOperationsAborted as well.
    return work.error;
}

} // namespace

int SHFileOperation(SHFILEOPSTRUCT& op) {
    op.fAnyOperationsAborted = 0;
    op.FailedName.clear();
    const std::vector<String> sources = SplitNames(op.pFrom);
    if (sources.empty())
        return DE_INVALIDFILES;
    // All names are checked before anything is touched, so one wildcard turns down the whole
    // request.
    for (const String& name : sources)
        if (HasWildcard(name))
            return DE_INVALIDFILES;
    if ((op.fFlags & (FOF_MULTIDESTFILES | FOF_RENAMEONCOLLISION)) != 0)
        return DE_OPCANCELLED;
    switch (op.wFunc) {
    case FO_COPY:
    case FO_MOVE:
        return CopyOrMove(op, sources);
    case FO_DELETE: {
        int error = 0;
        for (const String& name : sources) {
            const String path = DosPathToUnix(name);
            // An empty path is reported as not found, and the other names are still deleted; the
            // first error is the one returned.
            const int result = path.empty() ? ERROR_FILE_NOT_FOUND : RemoveTree(path);
            if (result != 0 && error == 0)
                error = result;
        }
        return error;
    }
    default:
        return DE_OPCANCELLED;
    }
}
