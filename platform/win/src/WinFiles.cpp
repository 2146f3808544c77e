/*
 * Provides file copying, file deletion and the system folder queries on top of Unix calls. Paths
 * from callers go through DosPathToUnix first, and an empty result counts as failure.
 */
#include <win/WinFiles.h>

#include <base/AtomicFile.h>
#include <base/FileStream.h>
#include <base/Machine.h>
#include <base/SysUtils.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char SystemSubfolder[] = "\\system32";

// The size needed includes the closing null. For a 10-character folder, a buffer of 11 is filled
// and 10 returned; a smaller or null one is left untouched and 11 returned.
UINT PutFolder(const String& folder, char* buffer, UINT size) {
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
    if (source.empty() || target.empty() || ::stat(source.c_str(), &info) != 0 ||
        S_ISDIR(info.st_mode))
        return 0;
    if (failIfExists && FileExists(target))
        return 0;
    // Failures to open, read or write arrive as exceptions and become the plain 0 that callers
    // test for.
    try {
        TFileStream input(source, fmOpenRead);
        SaveStreamToFileAtomically(target,
                                   [&input](TStream* output) { output->CopyFrom(&input, 0); });
        ::chmod(target.c_str(), info.st_mode & 07777);
    } catch (const Exception&) {
        return 0;
    }
    return 1;
}

BOOL DeleteFile(const String& fileName) {
    const String path = DosPathToUnix(fileName);
    struct stat info {};
    // lstat looks at the link itself, so a link to a folder can be deleted while a real folder is
    // refused.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return 0;
    return ::unlink(path.c_str()) == 0 ? 1 : 0;
}

UINT GetWindowsDirectory(char* buffer, UINT size) {
    return PutFolder(GetMachineWindowsFolder(), buffer, size);
}

UINT GetSystemDirectory(char* buffer, UINT size) {
    return PutFolder(GetMachineWindowsFolder() + SystemSubfolder, buffer, size);
}
