/*
 * Translates between DOS and Linux paths for a machine folder in which drive_c holds drive C and
 * dosdevices holds further letters, while drive Z is the Linux root. Both directions find their
 * roots through DriveRoot, which asks GetMachineFolder each time, so a changed setting affects
 * later translations. SettingsLock guards the two settings and the getters return copies. The
 * mutex is not recursive, so code holding it must not call a getter or translate a path. The
 * folder-making functions translate first and then create what is absent.
 */
#include <base/Machine.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char MachineEnvironmentVariable[] = "MKT_MACHINE";
constexpr char MachineOption[] = "--machine";
constexpr char DefaultWindowsFolder[] = "C:\\windows";
constexpr char SystemSubfolder[] = "\\system32";
constexpr char DriveCFolder[] = "drive_c";
constexpr char DosDevicesFolder[] = "dosdevices";
constexpr mode_t NewFolderPermissions = 0777; // narrowed by the process's umask

std::mutex SettingsLock;
String MachineFolderSetting;
String WindowsFolderSetting;

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameAsciiText(const String& a, const String& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

bool PathExists(const String& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

String CurrentFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer was too small, so it doubles from 4096 bytes until it exceeds 1
        // MiB. Other failures, such as a deleted current folder, give the root.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return String(buffer.data());
}

String JoinLinux(const String& folder, const String& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The entry of folder whose name equals name without regard to case; the name itself when it
// exists as written or nothing matches.
String FindComponent(const String& folder, const String& name) {
    // The exact name is tried first: where readme and README both exist, the one asked for must
    // win over whichever readdir lists first.
    if (PathExists(JoinLinux(folder, name)))
        return name;
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr)
        return name;
    String found = name;
    while (const dirent* entry = ::readdir(dir)) {
        if (SameAsciiText(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Splits a DOS path after its drive part into components, resolving "." and ".." by name.
std::vector<String> DosComponents(const String& rest, std::vector<String> start) {
    std::size_t begin = 0;
    while (begin <= rest.size()) {
        std::size_t end = rest.find_first_of("\\/", begin);
        if (end == String::npos)
            end = rest.size();
        const String part = rest.substr(begin, end - begin);
        if (part == "..") {
            // A ".." with nothing left to remove is dropped, so C:\..\a means C:\a.
            if (!start.empty())
                start.pop_back();
        } else if (!part.empty() && part != ".") {
            start.push_back(part);
        }
        begin = end + 1;
    }
    return start;
}

// Returns an empty text for a letter without an entry in dosdevices; C and Z are not checked on
// disk.
String DriveRoot(char letter) {
    const char drive = AsciiLower(letter);
    if (drive == 'z')
        return "/";
    if (drive == 'c')
        return JoinLinux(GetMachineFolder(), DriveCFolder);
    const String device =
        JoinLinux(JoinLinux(GetMachineFolder(), DosDevicesFolder), String(1, drive) + ":");
    return PathExists(device) ? device : String();
}

bool HasDrive(const String& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The components of a Linux path relative to root, or false when it does not lie inside root.
bool InsideFolder(const String& path, const String& root, String& rest) {
    // The closing slash keeps the match on whole names: /m/drive_c2 is not inside /m/drive_c.
    const String prefix = root.back() == '/' ? root : root + "/";
    if (path == root || path + "/" == prefix) {
        rest.clear();
        return true;
    }
    if (path.compare(0, prefix.size(), prefix) != 0)
        return false;
    rest = path.substr(prefix.size());
    return true;
}

bool MakeFolders(const String& path) {
    if (path.empty())
        return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // The search skips the last character, so a trailing slash is not taken for the separator: the
    // parent of /a/b/ is /a. Parents are made first, by recursion, back to one that exists.
    const auto slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash != String::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return false;
    // EEXIST covers a folder that another process made between the stat and the mkdir.
    return ::mkdir(path.c_str(), NewFolderPermissions) == 0 || errno == EEXIST;
}

} // namespace

// The first source that applies wins: the setting, the machine variable, an absolute
// XDG_DATA_HOME, HOME, then /tmp. An empty setting counts as unset, so setting an empty folder
// returns to the environment.
String GetMachineFolder() {
    {
        std::lock_guard guard(SettingsLock);
        if (!MachineFolderSetting.empty())
            return MachineFolderSetting;
    }
    if (const char* env = std::getenv(MachineEnvironmentVariable); env != nullptr && *env != 0)
        return env;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
        return JoinLinux(data, "mkTreeView/machine");
    const char* home = std::getenv("HOME");
    return JoinLinux(home != nullptr && *home != 0 ? home : "/tmp",
                     ".local/share/mkTreeView/machine");
}

void SetMachineFolder(const String& folder) {
    std::lock_guard guard(SettingsLock);
    MachineFolderSetting = folder;
}

// Removes each machine option and its value from argv, in the two-word and the "=" form; the last
// one given wins. A missing or empty value returns false and leaves that option in place, but
// options before it have already taken effect.
bool TakeMachineOption(int& argc, char** argv) {
    const std::size_t optionLength = std::strlen(MachineOption);
    for (int i = 1; i < argc; ++i) {
        const String arg = argv[i];
        int taken = 0;
        String folder;
        if (arg == MachineOption) {
            if (i + 1 >= argc || argv[i + 1][0] == 0)
                return false;
            folder = argv[i + 1];
            taken = 2;
        } else if (arg.compare(0, optionLength + 1, String(MachineOption) + "=") == 0) {
            folder = arg.substr(optionLength + 1);
            if (folder.empty())
                return false;
            taken = 1;
        } else {
            continue;
        }
        // Made absolute now, so that a later change of the current folder does not move the
        // machine.
        SetMachineFolder(folder.front() == '/' ? folder : JoinLinux(CurrentFolder(), folder));
        // The null pointer at argv[argc] is moved too, so the list stays terminated. For "p
        // --machine /m x", x moves to index 1, the null to index 2, and argc falls from 4 to 2.
        for (int j = i; j + taken <= argc; ++j)
            argv[j] = argv[j + taken];
        argc -= taken;
        // The next argument has moved into slot i, so the loop has to visit i again.
        --i;
    }
    return true;
}

String GetMachineWindowsFolder() {
    std::lock_guard guard(SettingsLock);
    return WindowsFolderSetting.empty() ? String(DefaultWindowsFolder) : WindowsFolderSetting;
}

void SetMachineWindowsFolder(const String& dosFolder) {
    std::lock_guard guard(SettingsLock);
    WindowsFolderSetting = dosFolder;
}

bool IsDosPath(const String& path) {
    // An absolute Linux path may hold backslashes as ordinary characters of its names.
    return HasDrive(path) || (!path.empty() && path[0] != '/' && path.find('\\') != String::npos);
}

String DosPathToUnix(const String& path) {
    if (!IsDosPath(path))
        return path;
    String root;
    std::vector<String> components;
    String rest;
    if (HasDrive(path)) {
        root = DriveRoot(path[0]);
        // "C:name" counts from the drive's root: a process here has no current folder per drive.
        rest = path.substr(2);
    } else if (path[0] == '\\' || path[0] == '/') {
        if (path.size() > 1 && (path[1] == '\\' || path[1] == '/'))
            return String(); // network names have no place on this machine
        // A path such as \Temp names no drive: it starts at drive C when the current folder lies
        // there, otherwise at the Linux root.
        const String here = CurrentFolder();
        root = DriveRoot('c');
        String inside;
        if (!InsideFolder(here, root, inside))
            root = "/";
        rest = path;
    } else {
        root = "/";
        const String here = CurrentFolder();
        // A relative path starts from the components of the current folder, so ..\b in /x/a gives
        // /x/b.
        components = DosComponents(here, {});
        rest = path;
    }
    if (root.empty())
        return String();
    components = DosComponents(rest, std::move(components));
    String result = root;
    // Each name is looked up in the folder matched so far, so parents must be settled before their
    // children. Once a name is absent, the rest stays as written.
    for (const String& component : components)
        result = JoinLinux(result, FindComponent(result, component));
    return result;
}

// Works on the text alone, leaving "." and ".." in place. With the machine folder /m,
// /m/drive_c/Temp/a becomes C:\Temp\a and /etc/hosts becomes Z:\etc\hosts.
String UnixPathToDos(const String& path) {
    const String absolute =
        !path.empty() && path[0] == '/' ? path : JoinLinux(CurrentFolder(), path);
    String rest;
    String drive = "Z:";
    if (InsideFolder(absolute, DriveRoot('c'), rest))
        drive = "C:";
    else
        rest = absolute.substr(1);
    String result = drive + "\\";
    for (char c : rest)
        result += c == '/' ? '\\' : c;
    // The length test keeps the backslash of a bare root, since "C:" without it would no longer be
    // a rooted path.
    if (result.size() > 3 && result.back() == '\\')
        result.pop_back();
    return result;
}

bool ForceDirectories(const String& directory) {
    // An unknown drive or a network name translates to an empty path, which MakeFolders refuses.
    String path = DosPathToUnix(directory);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return MakeFolders(path);
}

// The result depends on drive C and Program Files alone; failing to make the Windows or system
// folder is not reported.
bool EnsureMachineFolders() {
    const String driveC = DriveRoot('c');
    if (!MakeFolders(driveC))
        return false;
    const String windows = GetMachineWindowsFolder();
    const String programFiles = DosPathToUnix("C:\\Program Files");
    const String windowsFolder = DosPathToUnix(windows);
    const String systemFolder = DosPathToUnix(windows + SystemSubfolder);
    // A Windows folder on a drive the machine lacks leaves nothing to make there.
    if (!windowsFolder.empty() && MakeFolders(windowsFolder))
        MakeFolders(systemFolder);
    return MakeFolders(programFiles);
}
