#pragma once
// The registry settings of the IDE the form designer stands in for (version 7.0 of the keys), as
// an installed IDE has them: the package list and the library search path of the current user,
// and the root folder with the help system's contents, link and index files under the local
// machine. Setup writes into these; the designer reads them.

#include <base/Types.h>

#include <vector>

namespace formdesigner {

inline constexpr char IdeKey[] = "\\Software\\Borland\\Delphi\\7.0";
inline constexpr char KnownPackagesKey[] = "\\Software\\Borland\\Delphi\\7.0\\Known Packages";
inline constexpr char LibraryKey[] = "\\Software\\Borland\\Delphi\\7.0\\Library";
inline constexpr char SearchPathValue[] = "Search Path";
inline constexpr char RootDirValue[] = "RootDir";
inline constexpr char DefaultSearchPath[] = "$(DELPHI)\\Lib;$(DELPHI)\\Bin;$(DELPHI)\\Imports";
// The help system's files in the root folder's "help" folder, as setup looks for them.
inline constexpr char ContentsFile[] = "help\\D7.cnt";
inline constexpr char LinkFile[] = "help\\D7.ohl";
inline constexpr char IndexFile[] = "help\\D7.ohi";

// One value of "Known Packages": the package's path as registered and its description.
struct TKnownPackage {
    String Name;
    String Description;
};

// Makes sure the IDE's keys exist: "Known Packages" and "Library" with a "Search Path" under the
// current user, and "RootDir" under the local machine, pointing at OwnFolder (a DOS or Linux
// path) when it is missing or empty. Values already there are kept, so what setup or the user
// wrote stays. The help files of the root folder are made when missing. Returns the problems met
// (a local machine store that cannot be written, a help folder that cannot be made), one line
// each; the designer goes on without what could not be made. While Wine's server runs on the
// machine folder nothing is written, and the problem says to stop it.
std::vector<String> EnsureIdeSettings(const String& OwnFolder);

// The root folder (a DOS path) as "RootDir" gives it; empty when there is none.
String ReadRootDir();
// The values of "Known Packages" in the order they were written.
std::vector<TKnownPackage> ReadKnownPackages();
// A registered package path with "$(DELPHI)" replaced by the root folder, as the IDE expands it.
String ExpandPackagePath(const String& Name, const String& RootDir);

} // namespace formdesigner
