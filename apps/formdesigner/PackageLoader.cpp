#include "PackageLoader.h"

#include "IdeSettings.h"

#include <designide/DesignRegistry.h>

#include <vcl/PropInfo.h>

#include <base/Exceptions.h>
#include <base/Machine.h>
#include <base/SysUtils.h>
#include <win/WinFiles.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace formdesigner {

namespace {

constexpr char RegisterProcName[] = "Register";
constexpr UINT FolderBufferSize = 1024;

using RegisterProc = void (*)();

bool ReadAt(std::ifstream& in, std::uint64_t offset, void* buffer, std::size_t size,
            std::uint64_t fileSize) {
    if (offset > fileSize || size > fileSize - offset)
        return false;
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(
        in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size)));
}

String Folder(UINT (*get)(char*, UINT)) {
    char buffer[FolderBufferSize] = {};
    const UINT length = get(buffer, FolderBufferSize);
    return length > 0 && length < FolderBufferSize ? String(buffer, length) : String();
}

// The Linux path of a needed library in the system folder or the Windows folder; empty when it
// is in neither.
String FindInMachineFolders(const String& Library) {
    for (const String& folder : {Folder(GetSystemDirectory), Folder(GetWindowsDirectory)}) {
        if (folder.empty())
            continue;
        const String path = DosPathToUnix(IncludeTrailingPathDelimiter(folder) + Library);
        if (!path.empty() && FileExists(path))
            return path;
    }
    return String();
}

String LastLoaderError() {
    const char* error = dlerror();
    return error != nullptr ? String(error) : String("unknown error");
}

// The real paths of the packages loaded and registered so far.
std::set<String>& LoadedPackages() {
    static std::set<String> loaded;
    return loaded;
}

bool LoadRuntimePackages(const String& FileName, String& Error) {
    std::vector<String> needed;
    if (!ReadNeededLibraries(FileName, needed, Error))
        return false;
    for (const String& library : needed) {
        // Only packages come from the machine's folders: a plain file name ending in ".bpl".
        // Everything else a package needs is the system's business.
        if (library.find_first_of("/\\") != String::npos ||
            !SameText(ExtractFileExt(library), ".bpl"))
            continue;
        const String path = FindInMachineFolders(library);
        if (path.empty())
            continue;
        if (dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) == nullptr) {
            Error = "Cannot load the run-time package " + library + ": " + LastLoaderError();
            return false;
        }
    }
    return true;
}

} // namespace

bool ReadNeededLibraries(const String& FileName, std::vector<String>& Needed, String& Error) {
    Needed.clear();
    std::ifstream in(FileName, std::ios::binary);
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(FileName, ec);
    Elf64_Ehdr header{};
    if (!in || ec || !ReadAt(in, 0, &header, sizeof header, size) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN ||
        header.e_shentsize != sizeof(Elf64_Shdr)) {
        Error = "It is not a package (no shared object of this machine)";
        return false;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (header.e_shnum == 0 ||
        !ReadAt(in, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr), size)) {
        Error = "It is not a package (its section table is damaged)";
        return false;
    }
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != SHT_DYNAMIC || section.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        // The dynamic section's sizes are checked against the file before anything is
        // allocated for them.
        const bool fits = section.sh_size <= size && strings.sh_size <= size;
        std::vector<Elf64_Dyn> entries(fits ? section.sh_size / sizeof(Elf64_Dyn) : 0);
        String table(fits ? strings.sh_size : 0, '\0');
        if (!fits ||
            !ReadAt(in, section.sh_offset, entries.data(), entries.size() * sizeof(Elf64_Dyn),
                    size) ||
            !ReadAt(in, strings.sh_offset, table.data(), table.size(), size)) {
            Error = "It is not a package (its dynamic section is damaged)";
            return false;
        }
        for (const Elf64_Dyn& entry : entries)
            if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < table.size())
                Needed.emplace_back(table.c_str() + entry.d_un.d_val);
    }
    return true;
}

TPackageLoadResult LoadPackage(const String& Name, const String& FileName) {
    TPackageLoadResult result{Name, false, String()};
    if (FileName.empty() || !FileExists(FileName)) {
        result.Error = "The file does not exist";
        return result;
    }
    std::error_code ec;
    const String real = std::filesystem::canonical(FileName, ec).string();
    if (LoadedPackages().count(real) != 0) {
        result.Loaded = true;
        return result;
    }
    // A package's classes derive from the platform's, whose descriptions must be there first.
    RegisterPlatformClasses();
    if (!LoadRuntimePackages(FileName, result.Error))
        return result;
    // The package stays loaded for the life of the designer: its classes may be in use by the
    // form being designed, and the class registry holds descriptions that live inside it.
    // Its own symbols stay its own (RTLD_LOCAL), so that two packages exporting the same name
    // do not see each other's.
    void* handle = dlopen(FileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        result.Error = LastLoaderError();
        return result;
    }
    // dlsym also searches what the package needs; the procedure must be the package's own, not
    // that of another design-time package it links.
    auto* registerProc = reinterpret_cast<RegisterProc>(dlsym(handle, RegisterProcName));
    Dl_info where{};
    std::error_code same;
    if (registerProc == nullptr || dladdr(reinterpret_cast<void*>(registerProc), &where) == 0 ||
        where.dli_fname == nullptr ||
        !std::filesystem::equivalent(where.dli_fname, FileName, same)) {
        result.Error = "It is not a design-time package: it has no Register procedure";
        return result;
    }
    try {
        designide::TPackageScope scope(Name);
        registerProc();
    } catch (const std::exception& e) {
        designide::UnregisterPackage(Name);
        result.Error = String("Its Register failed: ") + e.what();
        return result;
    } catch (...) {
        designide::UnregisterPackage(Name);
        result.Error = "Its Register failed with an error of unknown kind";
        return result;
    }
    LoadedPackages().insert(real);
    result.Loaded = true;
    return result;
}

std::vector<TPackageLoadResult> LoadKnownPackages() {
    std::vector<TPackageLoadResult> results;
    const String root = ReadRootDir();
    for (const TKnownPackage& package : ReadKnownPackages()) {
        const String path = ExpandPackagePath(package.Name, root);
        results.push_back(LoadPackage(package.Name, DosPathToUnix(path)));
    }
    return results;
}

String PackageFailureLine(const TPackageLoadResult& Result) {
    return "Can't load package " + Result.Name + ": " + Result.Error;
}

} // namespace formdesigner
