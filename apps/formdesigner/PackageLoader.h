#pragma once
// Loading component packages the way the IDE does: each package named in "Known Packages" is a
// shared object (with the extension .bpl) that exports the C-linkage procedure `Register`; the
// designer loads it, calls `Register` with the registrations recorded as the package's, and
// reports a package that cannot be loaded by name instead of failing.
//
// A design-time package needs its run-time packages, which setup puts into the machine's system
// folder and which no library path of the dynamic loader names. So before a package is loaded,
// the libraries it needs (its DT_NEEDED entries) are looked for in the system folder and then
// in the Windows folder, the way Windows searches them, and those found there are loaded first
// under their own names. The loader then finds them already loaded (a run-time package's
// library name, its soname, is its file name), so neither packages nor the designer carry a
// run path. Libraries found in neither folder are left to the dynamic loader's usual search.

#include <base/Types.h>

#include <vector>

namespace formdesigner {

struct TPackageLoadResult {
    String Name; // as registered: the package's path, perhaps with $(DELPHI)
    bool Loaded = false;
    String Error; // why it was skipped
};

// The names of the shared libraries an ELF file needs, in order. False (with Error set) when the
// file is no ELF shared object of this machine.
bool ReadNeededLibraries(const String& FileName, std::vector<String>& Needed, String& Error);

// Loads one package from its Linux path and calls its Register; Name is the name its
// registrations are recorded under. A package already loaded is not registered twice.
TPackageLoadResult LoadPackage(const String& Name, const String& FileName);

// Loads every package of "Known Packages", in order.
std::vector<TPackageLoadResult> LoadKnownPackages();

// The line that reports a package that failed to load.
String PackageFailureLine(const TPackageLoadResult& Result);

} // namespace formdesigner
