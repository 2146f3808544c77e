/*
 * Installs a component package into chosen IDE versions and removes it again, by copying files,
 * editing the registry and adding lines to the IDE's help files. A run stops at once if a Wine
 * server is active, then handles the versions one by one under a machine lock; installing a
 * version first uninstalls it. The two halves are tied together by a registry key of setup's own,
 * which remembers the folder added to the IDE's search path so that removal takes out only that
 * one. A failed copy or help file update throws, and the steps already done are not rolled back.
 */
#include "SetupActions.h"

#include <base/Exceptions.h>
#include <base/Format.h>
#include <base/Machine.h>
#include <base/SysUtils.h>
#include <base/TextFile.h>
#include <vcl/MachineLock.h>
#include <vcl/Registry.h>
#include <vcl/WineServer.h>
#include <win/ShellApi.h>
#include <win/WinFiles.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char PackageDescription[] = "Velmora Lumbra Control";
constexpr char SearchPathValue[] = "Search Path";
// This value lives in setup's own key and holds the remembered folder; the IDE's path itself is
// under SearchPathValue.
constexpr char LibraryPathValue[] = "Library Path";
constexpr char HelpRegistryKey[] = "Software\\Microsoft\\Windows\\Help";
constexpr char HelpLineRegistered[] =
    "Velmora TreeView Help files has been registered into your system.";
constexpr char DestinationSuffix[] = "\\Program Files\\Velmora\\mkTreeView";
// The drive letter and its colon, as in "C:".
constexpr std::size_t DriveLength = 2;

String V(int N) {
    return std::to_string(N);
}
String IdeKey(int N) {
    return "\\Software\\Borland\\Delphi\\" + V(N) + ".0";
}
String KnownPackagesKey(int N) {
    return IdeKey(N) + "\\Known Packages";
}
String LibraryKey(int N) {
    return IdeKey(N) + "\\Library";
}
String OwnKey(int N) {
    return "\\Software\\Velmora\\Delphi\\mkTreeView\\" + V(N) + ".0\\Library Path";
}
String LibraryFolder(int N) {
    return "\\vcl\\d" + V(N);
}
// For 5 this gives "mkTreeLib50.bpl". UninstallVersion finds its registrations by this ending, so
// a changed name would leave the values of earlier installations behind.
String IdePackageName(int N) {
    return "mkTreeLib" + V(N) + "0.bpl";
}
String SystemPackageName(int N) {
    return "mkTreeStd" + V(N) + "0.bpl";
}
// The help files of version 7 start with "D7", those of version 5 with "Delphi5".
String HelpBaseName(int N) {
    return N == LastDelphiVersion ? String("D7") : "Delphi" + V(N);
}

// One line to be present in the help file with the given extension. lookedFor must be the appended
// text in lower case, because HasLine compares it with lowered lines; if the two differed, each
// installation would append the line again.
struct THelpLine {
    const char* extension;
    const char* lookedFor;
    const char* appended;
};
constexpr THelpLine HelpLines[] = {
    {".cnt", ":index mktreeview help=mktreeview.hlp", ":Index mkTreeview Help=mkTreeView.hlp"},
    {".ohl", ":link mktreeview.hlp", ":Link mkTreeView.hlp"},
    {".ohi", ":index velmora treeview help=mktreeview.hlp",
     ":Index Velmora TreeView Help=mkTreeView.hlp"},
};

// Whether a file's last byte ends a line; an empty file needs no line break either.
bool EndsWithLineBreak(const String& fileName) {
    const String path = DosPathToUnix(fileName);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened just counts as needing no break; the caller opens it itself
    // afterwards.
    if (fd < 0)
        return true;
    struct stat info {};
    char last = '\n';
    // Reads only the last byte, at offset 9 in a file of 10 bytes. If that read fails, the file is
    // taken to end properly.
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1)
        last = '\n';
    ::close(fd);
    return last == '\n' || last == '\r';
}

// Reads the whole file and closes it before comparing, so AppendLine can open it again straight
// after. Case and surrounding blanks in the file are ignored, but lookedFor must already be
// trimmed and in lower case.
bool HasLine(const String& fileName, const String& lookedFor) {
    TextFile file;
    AssignFile(file, fileName);
    Reset(file);
    std::vector<String> lines;
    try {
        String line;
        while (!Eof(file)) {
            ReadLn(file, line);
            lines.push_back(line);
        }
    } catch (...) {
        CloseFile(file);
        throw;
    }
    CloseFile(file);
    for (const String& line : lines)
        if (LowerCase(Trim(line)) == lookedFor)
            return true;
    return false;
}

void AppendLine(const String& fileName, const String& line) {
    // A file whose last line has no line break would otherwise get the new line joined to it.
    const bool needsBreak = !EndsWithLineBreak(fileName);
    TextFile file;
    AssignFile(file, fileName);
    Append(file);
    try {
        if (needsBreak)
            Write(file, "\r\n");
        WriteLn(file, line);
    } catch (...) {
        // A second error from closing is dropped, so that the caller gets the write error that
        // came first.
        try {
            CloseFile(file);
        } catch (const EInOutError&) {
        }
        throw;
    }
    CloseFile(file);
}

// A copy that failed ends the run, naming the file, where it went and the system's reason; the
// program's own steps after it (the registrations) would otherwise name files that are not there.
[[noreturn]] void CopyFailed(const String& source, const String& target, DWORD reason) {
    throw EOSError(Format("Cannot copy \"%s\" to \"%s\". %s", source, target,
                          SysErrorMessage(static_cast<int>(reason))));
}

void CheckedCopyFile(const String& source, const String& target) {
    // The 0 lets an existing target be replaced, so files left by an earlier run do not stop this
    // one. The reason is fetched at once, before another call can overwrite it.
    if (!CopyFile(source, target, 0))
        CopyFailed(source, target, GetLastError());
}

// The Linux path of a DOS path in parentheses, for messages: a path such as "\\help\\D7.cnt" (from
// a missing "RootDir") does not show where it leads.
String LinuxName(const String& dosPath) {
    const String path = DosPathToUnix(dosPath);
    // Gives nothing when the conversion yields no path or changes nothing, which keeps empty or
    // repeated parentheses out of the message.
    return path.empty() || path == dosPath ? String() : " (" + path + ")";
}

bool EndsWith(const String& text, const String& ending) {
    // The length test must come first, as the subtraction would wrap round for a text shorter than
    // the ending.
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace

TSetupActions::TSetupActions(String destination, String systemFolder)
    : FDestination(std::move(destination)), FSystemFolder(std::move(systemFolder)) {}

std::vector<int> TSetupActions::DetectVersions() {
    std::vector<int> found;
    auto registry = std::make_unique<TRegistry>();
    registry->SetRootKey(HKEY_CURRENT_USER);
    for (int N = FirstDelphiVersion; N <= LastDelphiVersion; ++N) {
        // The key's existence alone decides; no value in it is read.
        if (registry->OpenKeyReadOnly(IdeKey(N)))
            found.push_back(N);
        registry->CloseKey();
    }
    return found;
}

namespace {

constexpr unsigned FolderBufferSize = 256;

String ReadFolder(UINT (*get)(char* buffer, UINT size)) {
    char buffer[FolderBufferSize] = {};
    const UINT length = get(buffer, FolderBufferSize);
    // A folder that does not fit makes the query return the size it needs, which is above 256
    // here. The longest folder accepted has 255 characters, leaving one place for the null.
    return length < FolderBufferSize ? String(buffer, length) : String();
}

} // namespace

String TSetupActions::ReadWindowsFolder() {
    return ReadFolder(GetWindowsDirectory);
}

String TSetupActions::ReadSystemFolder() {
    return ReadFolder(GetSystemDirectory);
}

String TSetupActions::DefaultDestination(const String& windowsFolder) {
    // For "C:\windows" the result starts with "C:\Program Files"; an empty folder gives a
    // destination without a drive.
    return windowsFolder.substr(0, DriveLength) + DestinationSuffix;
}

void TSetupActions::SplitPath(const String& text, std::vector<String>& list) {
    list.clear();
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A semicolon closes an entry, even an empty one, and the last character closes the final
        // entry. So "a;;b" gives "a", an empty entry and "b", while "a;" gives just "a". Empty
        // text gives an empty list.
        if (text[i] == ';') {
            list.push_back(Trim(text.substr(begin, i - begin)));
            begin = i + 1;
        } else if (i + 1 == text.size()) {
            list.push_back(Trim(text.substr(begin)));
        }
    }
}

// Expects UninstallVersion to have run just before, as InstallRun arranges, so that the own key
// remembers nothing. If the folder is then already in the search path, it counts as the user's
// entry: the own key stays empty and a later removal leaves the path alone. The package is copied
// first, so a failed copy throws before the registry is touched.
void TSetupActions::InstallVersion(int N) {
    const String F = FDestination + LibraryFolder(N);
    CheckedCopyFile(FDestination + "\\vcl\\D" + V(N) + "\\" + SystemPackageName(N),
                    FSystemFolder + "\\" + SystemPackageName(N));
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        registry.OpenKey(KnownPackagesKey(N), false);
        // The full path of the package is the value's name, and the description is its data.
        registry.WriteString(F + "\\" + IdePackageName(N), PackageDescription);
        registry.CloseKey();
    }
    String P;
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        registry.OpenKey(LibraryKey(N), false);
        P = registry.ReadString(SearchPathValue);
        registry.CloseKey();
    }
    std::vector<String> entries;
    SplitPath(P, entries);
    bool present = false;
    // The comparison is exact, so a different spelling of the same folder counts as another entry.
    for (const String& entry : entries)
        present = present || entry == F;
    if (!present) {
        // The own key is written before the folder goes into "Search Path": a run stopped between
        // the two leaves a remembered folder that is not in the path, which the next run's (or an
        // uninstallation's) removal passes over, instead of a folder in the path that nothing
        // remembers and that would then count as the user's own entry.
        {
            TRegistry registry;
            registry.SetRootKey(HKEY_CURRENT_USER);
            registry.OpenKey(OwnKey(N), true);
            registry.WriteString(LibraryPathValue, F);
            registry.CloseKey();
        }
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        registry.OpenKey(LibraryKey(N), false);
        // Both "a;b" and "a;b;" become "a;b;" followed by the folder, and an empty path becomes
        // the folder alone. Testing entries first also keeps back() from being called on an empty
        // string.
        registry.WriteString(SearchPathValue,
                             !entries.empty() && P.back() != ';' ? P + ";" + F : P + F);
        registry.CloseKey();
    }
    RegisterHelpFiles(N);
}

// Also works for a version that was not installed: a missing package file is passed over, and with
// no remembered folder the search path is not written. InstallRun relies on this when it installs
// for the first time.
void TSetupActions::UninstallVersion(int N) {
    const String target = FSystemFolder + "\\" + SystemPackageName(N);
    if (FileExists(target))
        DeleteFile(target);
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        registry.OpenKey(KnownPackagesKey(N), false);
        // The names are collected before any value is deleted, so deleting does not disturb the
        // listing. Matching by the ending also finds packages registered from other destination
        // folders.
        std::vector<String> names;
        registry.GetValueNames(names);
        for (const String& name : names)
            if (EndsWith(name, IdePackageName(N)))
                registry.DeleteValue(name);
        registry.CloseKey();
    }
    String R;
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        if (registry.OpenKey(OwnKey(N), false))
            R = registry.ReadString(LibraryPathValue);
        registry.CloseKey();
    }
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        registry.OpenKey(LibraryKey(N), false);
        std::vector<String> entries;
        SplitPath(registry.ReadString(SearchPathValue), entries);
        if (!R.empty()) {
            // Rebuilds the path without the remembered folder, dropping repeats of it too: "a;R;b"
            // becomes "a;b;". The trailing semicolon does no harm, since SplitPath makes no entry
            // of it and InstallVersion appends directly after it.
            String kept;
            for (const String& entry : entries)
                if (entry != R)
                    kept += entry + ";";
            registry.WriteString(SearchPathValue, kept);
        }
        registry.CloseKey();
    }
    // The folder is forgotten only after it has left the search path. A run stopped in between
    // still remembers it, and the next removal simply finds nothing to take out. The key is
    // created if it is missing.
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    registry.OpenKey(OwnKey(N), true);
    registry.WriteString(LibraryPathValue, String());
    registry.CloseKey();
}

// The IDE's own folder comes from the machine-wide settings, while the other steps use those of
// the current user. UninstallVersion does not take the help lines out again, so the check before
// each append is what keeps repeated installations from duplicating them.
void TSetupActions::RegisterHelpFiles(int N) {
    String R;
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        if (registry.OpenKeyReadOnly(IdeKey(N)))
            R = registry.ReadString("RootDir");
        registry.CloseKey();
    }
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        registry.OpenKey(HelpRegistryKey, false);
        registry.WriteString("mkTreeView.hlp", FDestination + "\\help");
        registry.WriteString("mkTreeView.cnt", FDestination + "\\help");
        registry.CloseKey();
    }
    for (const THelpLine& help : HelpLines) {
        const String fileName = R + "\\help\\" + HelpBaseName(N) + help.extension;
        try {
            if (!HasLine(fileName, help.lookedFor))
                AppendLine(fileName, help.appended);
        } catch (const EInOutError& error) {
            // The run-time library's text ("File not found") alone does not say which file.
            throw EInOutError(Format("Cannot update the help file \"%s\"%s. %s", fileName,
                                     LinuxName(fileName), error.Message()),
                              error.ErrorCode);
        }
    }
}

bool TSetupActions::MakeDestination() const {
    return DirectoryExists(FDestination) || ForceDirectories(FDestination);
}

namespace {

// Wine's server would write its own copy of the registry over setup's changes, so setup changes
// nothing while one runs on the machine folder.
void RefuseWhileWineRuns() {
    if (const int server = RunningWineServer(GetMachineFolder()))
        throw ERegistryException(WineServerRunningMessage(GetMachineFolder(), server));
}

} // namespace

void TSetupActions::InstallRun(const std::vector<int>& versions, String& results) {
    // Comes before the first copy, so a refused run changes nothing.
    RefuseWhileWineRuns();
    for (const char* folder : {"vcl", "help", "sample"}) {
        SHFILEOPSTRUCT operation;
        operation.wFunc = FO_COPY;
        operation.pFrom = folder;
        operation.pTo = FDestination;
        // Replacing files and creating folders raise no questions, so the run does not wait for an
        // answer.
        operation.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
        if (SHFileOperation(operation) != 0)
            CopyFailed(operation.FailedName, FDestination, GetLastError());
    }
    CheckedCopyFile("readme.txt", FDestination + "\\readme.txt");
    for (int N : versions) {
        {
            // Another setup working on the same version at the same time would otherwise mix its
            // steps with these, leaving both runs' registrations and a remembered folder that only
            // one of them added.
            TMachineLock lock;
            // Removal goes first so that installing to a different folder replaces the old
            // registration and search path entry instead of adding a second set.
            UninstallVersion(N);
            InstallVersion(N);
        }
        results +=
            "Velmora TreeView Control for Delphi " + V(N) + " has been intsalled." + ResultLineEnd;
    }
    // The line of a finished version ends with a full stop and the line end, so with no versions
    // and empty results the help line is left out.
    if (EndsWith(results, String(".") + ResultLineEnd))
        results += HelpLineRegistered;
}

// Undoes the system package and the registrations of each version; the files in the destination
// folder stay. The lock is taken per version, so another setup may get its turn between two of
// them.
void TSetupActions::UninstallRun(const std::vector<int>& versions, String& results) {
    RefuseWhileWineRuns();
    for (int N : versions) {
        {
            TMachineLock lock;
            UninstallVersion(N);
        }
        results += "Velmora TreeView Control for Delphi " + V(N) +
                   " has been removed from your system." + ResultLineEnd;
    }
}
