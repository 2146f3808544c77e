#include "RegistryStore.h"

#include "FileLock.h"

#include <base/AtomicFile.h>
#include <base/Exceptions.h>
#include <base/Format.h>
#include <base/Machine.h>
#include <base/SysUtils.h>
#include <vcl/WineServer.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regstore {
namespace {

constexpr mode_t AnyWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

std::function<void()> SaveHook;
std::function<void()> ChangeHook;

struct TStoreFile {
    String path;
    String relativeTo;
};

// Throws for other roots, before Load, Modify or IsWritable has touched a file.
TStoreFile FileOf(HKEY root) {
    const String folder = IncludeTrailingPathDelimiter(GetMachineFolder());
    if (root == HKEY_LOCAL_MACHINE)
        return {folder + "system.reg", "\\Machine"};
    if (root == HKEY_CURRENT_USER)
        return {folder + "user.reg", "\\User\\S-1-5-21-0-0-0-1000"};
    throw ERegistryException(
        Format("Registry root %x is not supported", static_cast<Cardinal>(root)));
}

// The keys and values every Windows machine has, which programs may open without making them.
void AddStandardKeys(HKEY root, TRegKeyNode& keys) {
    const String windows = GetMachineWindowsFolder();
    if (root == HKEY_LOCAL_MACHINE) {
        keys.AddPath("Software\\Classes");
        keys.AddPath("Software\\Microsoft\\Windows\\Help");
        TRegKeyNode* version = keys.AddPath("Software\\Microsoft\\Windows\\CurrentVersion");
        version->SetValue({"ProgramFilesDir", REG_SZ, "C:\\Program Files"});
        version->SetValue({"CommonFilesDir", REG_SZ, "C:\\Program Files\\Common Files"});
        TRegKeyNode* nt = keys.AddPath("Software\\Microsoft\\Windows NT\\CurrentVersion");
        nt->SetValue({"SystemRoot", REG_SZ, windows});
        keys.AddPath("System\\CurrentControlSet\\Control\\Session Manager\\Environment")
            ->SetValue({"windir", REG_SZ, windows});
    } else {
        keys.AddPath("Control Panel\\Desktop");
        keys.AddPath("Environment");
        keys.AddPath("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer");
    }
}

// The largest registry file read: far beyond what a machine's registry holds (a Wine prefix's
// system.reg is some tens of megabytes), and a bound on the memory an endless source can take.
constexpr std::size_t MaxRegistryFileSize = std::size_t{256} << 20;
constexpr std::size_t ReadChunkSize = std::size_t{1} << 16;

[[noreturn]] void CannotRead(const TStoreFile& file, const String& reason) {
    throw ERegistryException(Format("Cannot read the registry file \"%s\". %s", file.path, reason));
}

// Reads the file in chunks of a known size; false (with errno) when it cannot be opened. A file
// that is not a regular file (a folder, a device such as /dev/zero, a pipe) or that grows beyond
// the bound is refused before its content fills the memory.
bool ReadWhole(const TStoreFile& file, String& text) {
    const int handle = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct THandle {
        int fd;
        ~THandle() { ::close(fd); }
    } guard{handle};
    struct stat info {};
    if (::fstat(handle, &info) != 0)
        CannotRead(file, SysErrorMessage(errno));
    if (S_ISDIR(info.st_mode))
        CannotRead(file, SysErrorMessage(EISDIR));
    if (!S_ISREG(info.st_mode))
        CannotRead(file, "It is not a regular file");
    if (static_cast<std::size_t>(info.st_size) > MaxRegistryFileSize)
        CannotRead(file, "It is larger than a registry file can be");
    text.clear();
    text.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[ReadChunkSize];
    while (true) {
        const ssize_t count = ::read(handle, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            CannotRead(file, SysErrorMessage(errno));
        if (count == 0)
            return true;
        if (text.size() + static_cast<std::size_t>(count) > MaxRegistryFileSize)
            CannotRead(file, "It is larger than a registry file can be");
        text.append(chunk, static_cast<std::size_t>(count));
    }
}

std::unique_ptr<TRegKeyNode> ReadStore(const TStoreFile& file, bool& missing) {
    auto keys = std::make_unique<TRegKeyNode>();
    String text;
    missing = !ReadWhole(file, text);
    if (missing) {
        if (errno != ENOENT)
            CannotRead(file, SysErrorMessage(errno));
        return keys;
    }
    ParseRegistryText(text, *keys, file.path);
    return keys;
}

void Save(const TStoreFile& file, const TRegKeyNode& keys) {
    // The text is complete before saving starts, so a failure in formatting does not reach the
    // file.
    const String text = FormatRegistryText(keys, file.relativeTo);
    SaveStreamToFileAtomically(file.path, [&text](TStream* stream) {
        // With an odd size the second part is the longer one: 7 bytes are written as 3 and 4.
        const Integer half = static_cast<Integer>(text.size() / 2);
        stream->WriteBuffer(text.data(), half);
        if (SaveHook)
            SaveHook();
        stream->WriteBuffer(text.data() + half, static_cast<Integer>(text.size()) - half);
    });
}

} // namespace

bool IsWritable(HKEY root) {
    const TStoreFile file = FileOf(root);
    const String folder = ExcludeTrailingPathDelimiter(ExtractFilePath(file.path));
    struct stat info {};
    // An existing file needs a write bit in its mode, and its folder must be writable because
    // saving replaces the file there.
    if (::stat(file.path.c_str(), &info) == 0)
        return (info.st_mode & AnyWriteBits) != 0 && ::access(folder.c_str(), W_OK) == 0;
    // Without a file it is enough that the folder is writable or can be made. Asking may therefore
    // create the folder.
    return ::access(folder.c_str(), W_OK) == 0 ||
           (!DirectoryExists(folder) && ForceDirectories(folder));
}

std::unique_ptr<TRegKeyNode> Load(HKEY root) {
    const TStoreFile file = FileOf(root);
    bool missing = false;
    auto keys = ReadStore(file, missing);
    if (!missing)
        return keys;
    if (!IsWritable(root)) {
        AddStandardKeys(root, *keys);
        return keys;
    }
    EnsureMachineFolders();
    // The callback asks for no save, but Modify saves a missing store anyway. It looks again under
    // the lock, so a store made by another process in the meantime is kept.
    Modify(root, [](TRegKeyNode&) { return false; });
    return ReadStore(file, missing);
}

void Modify(HKEY root, const std::function<bool(TRegKeyNode& keys)>& change) {
    const TStoreFile file = FileOf(root);
    // Wine's server would write its copy of the registry over this change.
    if (const int server = RunningWineServer(GetMachineFolder()))
        throw ERegistryException(WineServerRunningMessage(GetMachineFolder(), server));
    if (!DirectoryExists(ExtractFilePath(file.path)))
        ForceDirectories(ExtractFilePath(file.path));
    // The lock is a file of its own because saving replaces the store's file by another.
    TFileLock lock(file.path + ".lock", Format("the registry file \"%s\"", file.path));
    bool missing = false;
    auto keys = ReadStore(file, missing);
    if (missing)
        AddStandardKeys(root, *keys);
    if (change(*keys) || missing) {
        Save(file, *keys);
        if (ChangeHook)
            ChangeHook();
    }
}

void SetSaveHook(std::function<void()> hook) {
    SaveHook = std::move(hook);
}

void SetChangeHook(std::function<void()> hook) {
    ChangeHook = std::move(hook);
}

} // namespace regstore
