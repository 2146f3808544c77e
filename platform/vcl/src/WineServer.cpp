/*
 * Finds out whether a Wine server is running for a machine folder by looking for a process that
 * holds the server's lock file. The server folder's name is derived from the machine folder's
 * identity on disk and tried under several possible roots, and the first lock holder found is the
 * answer. A result of 0 covers both no lock and files that cannot be opened.
 */
#include <vcl/WineServer.h>

#include <base/Format.h>
#include <base/SysUtils.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char DefaultTemporaryFolder[] = "/tmp";
constexpr char PrefixServerFile[] = "wineserver"; // Debian's note of its server's folder
constexpr char ServerLockFile[] = "lock";
constexpr std::size_t MaxNoteSize = 4096; // a folder name; anything longer is no such note

// The first line of Debian's note, read no further than a folder name can reach.
String ReadNote(const String& fileName) {
    const int handle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return String();
    struct stat info {};
    char buffer[MaxNoteSize];
    ssize_t count = 0;
    if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode))
        count = ::read(handle, buffer, sizeof buffer);
    ::close(handle);
    if (count <= 0)
        return String();
    const String text(buffer, static_cast<std::size_t>(count));
    return Trim(text.substr(0, text.find('\n')));
}

String Hex(unsigned long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llx", value);
    return buffer;
}

// The folders that may hold the prefix's server folder.
std::vector<String> ServerRoots(const String& folder) {
    std::vector<String> temporaryFolders;
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && tmp[0] != 0)
        temporaryFolders.push_back(tmp);
    temporaryFolders.push_back(DefaultTemporaryFolder);
    std::vector<String> roots;
    const String name = ReadNote(IncludeTrailingPathDelimiter(folder) + PrefixServerFile);
    if (!name.empty()) {
        // An absolute name is used as it is; a relative one is tried under each temporary folder,
        // the one from TMPDIR before /tmp.
        if (name[0] == '/')
            roots.push_back(name);
        else
            for (const String& tmp : temporaryFolders)
                roots.push_back(IncludeTrailingPathDelimiter(tmp) + name);
    }
    // Added whether or not there is a note, and tried last.
    roots.push_back(String(DefaultTemporaryFolder) + "/.wine-" + std::to_string(::getuid()));
    return roots;
}

// The process holding a lock on the file, or 0.
int LockHolder(const String& lockFile) {
    const int handle = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return 0;
    struct flock query {};
    // Asking about a write lock reveals read locks too, since either would conflict with it.
    // F_GETLK takes no lock itself and sets l_type to F_UNLCK when nothing is in the way.
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    const bool asked = ::fcntl(handle, F_GETLK, &query) == 0;
    ::close(handle);
    return asked && query.l_type != F_UNLCK ? static_cast<int>(query.l_pid) : 0;
}

} // namespace

int RunningWineServer(const String& folder) {
    struct stat info {};
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0)
        return 0;
    // Device and inode in hexadecimal identify the folder whatever path leads to it: device 2049
    // and inode 1234567 give server-801-12d687.
    const String serverFolder = "server-" + Hex(static_cast<unsigned long long>(info.st_dev)) +
                                "-" + Hex(static_cast<unsigned long long>(info.st_ino));
    for (const String& root : ServerRoots(folder))
        if (const int holder = LockHolder(root + "/" + serverFolder + "/" + ServerLockFile))
            return holder;
    return 0;
}

String WineServerRunningMessage(const String& folder, int serverProcess) {
    return Format("A Wine server (process %d) is running on the machine folder \"%s\" and would "
                  "write its own copy of the registry over any change. Stop it with "
                  "\"WINEPREFIX=%s wineserver -k\" and try again.",
                  serverProcess, folder, folder);
}
