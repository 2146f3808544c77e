#include "IdeSettings.h"

#include <base/Machine.h>
#include <base/SysUtils.h>
#include <vcl/Registry.h>
#include <vcl/WineServer.h>

#include <fstream>

namespace formdesigner {

namespace {

constexpr char DelphiMacro[] = "$(DELPHI)";

// The help system's own files as a fresh installation has them, with the lines that end in CR LF
// as the IDE writes them. Setup appends its lines to these.
struct THelpSystemFile {
    const char* Name;
    const char* Text;
};
const THelpSystemFile HelpSystemFiles[] = {
    {ContentsFile, ":Base D7.hlp\r\n:Title Delphi 7 Help\r\n"},
    {LinkFile, "; The help files that links between topics search.\r\n"},
    {IndexFile, "; The help files whose keywords make up the IDE's index.\r\n"},
};

String JoinPath(const String& Folder, const String& Name) {
    return IncludeTrailingPathDelimiter(Folder) + Name;
}

void EnsureHelpFiles(const String& RootDir, std::vector<String>& Problems) {
    if (!ForceDirectories(JoinPath(RootDir, "help"))) {
        Problems.push_back("Cannot create the help folder " + JoinPath(RootDir, "help"));
        return;
    }
    for (const THelpSystemFile& file : HelpSystemFiles) {
        const String path = DosPathToUnix(JoinPath(RootDir, file.Name));
        if (path.empty() || FileExists(path))
            continue;
        std::ofstream out(path, std::ios::binary);
        out << file.Text;
        if (!out.flush())
            Problems.push_back("Cannot write the help file " + JoinPath(RootDir, file.Name));
    }
}

} // namespace

std::vector<String> EnsureIdeSettings(const String& OwnFolder) {
    std::vector<String> problems;
    // Wine's server would write its own copy of the registry over the settings made here.
    if (const int server = RunningWineServer(GetMachineFolder())) {
        problems.push_back(WineServerRunningMessage(GetMachineFolder(), server));
        return problems;
    }
    EnsureMachineFolders();
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (reg.OpenKey(KnownPackagesKey, true))
            reg.CloseKey();
        else
            problems.push_back(String("Cannot create the key ") + KnownPackagesKey);
        if (reg.OpenKey(LibraryKey, true)) {
            if (!reg.ValueExists(SearchPathValue))
                reg.WriteString(SearchPathValue, DefaultSearchPath);
            reg.CloseKey();
        } else {
            problems.push_back(String("Cannot create the key ") + LibraryKey);
        }
    }
    String root = ReadRootDir();
    const String own = IsDosPath(OwnFolder) ? OwnFolder : UnixPathToDos(OwnFolder);
    if (Trim(root).empty()) {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (reg.OpenKey(IdeKey, true)) {
            reg.WriteString(RootDirValue, own);
            reg.CloseKey();
            root = own;
        } else {
            problems.push_back(String("Cannot write ") + RootDirValue +
                               " under the local machine's key " + IdeKey);
        }
    }
    // Only the designer's own folder is furnished; a root folder that belongs to another
    // installation is that installation's business.
    if (SameText(ExcludeTrailingPathDelimiter(root), ExcludeTrailingPathDelimiter(own)))
        EnsureHelpFiles(own, problems);
    return problems;
}

String ReadRootDir() {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(IdeKey))
        return String();
    try {
        return reg.ReadString(RootDirValue);
    } catch (const ERegistryException&) {
        // A value that is not text names no folder: the root counts as not set.
        return String();
    }
}

std::vector<TKnownPackage> ReadKnownPackages() {
    std::vector<TKnownPackage> packages;
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKeyReadOnly(KnownPackagesKey))
        return packages;
    std::vector<String> names;
    reg.GetValueNames(names);
    for (const String& name : names) {
        String description;
        try {
            description = reg.ReadString(name);
        } catch (const Exception&) {
            // A value that is not text still names a package; its description is of no use.
        }
        packages.push_back({name, description});
    }
    return packages;
}

String ExpandPackagePath(const String& Name, const String& RootDir) {
    String path = Name;
    const String upper = UpperCase(path);
    const std::size_t at = upper.find(DelphiMacro);
    if (at != String::npos)
        path.replace(at, sizeof(DelphiMacro) - 1, ExcludeTrailingPathDelimiter(RootDir));
    return path;
}

} // namespace formdesigner
