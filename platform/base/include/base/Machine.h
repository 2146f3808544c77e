#pragma once
// The machine folder: one folder that holds what a Windows machine has, so that programs written
// for drive letters, backslash paths, a Windows folder and a registry run unchanged on Linux.
//
//   <machine>/drive_c/            drive C: (with "windows" and "windows/system32" inside)
//   <machine>/dosdevices/<x>:     further drives, each a symbolic link to (or a folder for) its
//   root <machine>/system.reg          the registry under HKEY_LOCAL_MACHINE <machine>/user.reg the
//   registry under HKEY_CURRENT_USER
//
// Drive Z: is the Linux root, so every Linux folder has a DOS name. DOS paths are mapped onto
// Linux paths with each component looked up without regard to (ASCII) case, as on Windows.

#include <base/Types.h>

// The machine folder in use: the one set by SetMachineFolder, else the environment variable
// MKT_MACHINE where it is set and not empty, else ~/.local/share/mkTreeView/machine (under
// $XDG_DATA_HOME when that is set).
String GetMachineFolder();
// Chooses the machine folder for the whole process; an empty name goes back to the default.
void SetMachineFolder(const String& folder);

// Takes "--machine DIR" (or "--machine=DIR") out of a program's arguments and makes DIR the
// machine folder. Returns false, leaving everything alone, when the option lacks its folder.
bool TakeMachineOption(int& argc, char** argv);

// The Windows folder as a DOS path ("C:\windows" unless chosen otherwise) and its system folder
// (the Windows folder followed by "\system32").
String GetMachineWindowsFolder();
void SetMachineWindowsFolder(const String& dosFolder);

// Whether a path is written the DOS way: it starts with a drive letter and a colon, or it holds a
// backslash and does not start with "/". Linux paths are taken as they are; an absolute one may
// hold backslashes as ordinary characters of its names.
bool IsDosPath(const String& path);

// The Linux path of a DOS path. "X:\a\b" goes to the drive's root; "\a\b" is on the drive of the
// current folder, which is Z: (the Linux root) unless the current folder lies on drive C:; a
// relative "a\b" is taken from the current folder. Each existing component is found without
// regard to case; the missing ones keep the spelling given, so a file can be created under that
// name. "." and ".." are resolved by name. A Linux path comes back unchanged. A path on a drive
// that the machine does not have maps to the empty string, which no file function accepts.
String DosPathToUnix(const String& path);

// The DOS name of a Linux path: on drive C: when it lies inside drive_c, else on Z:. A relative
// path is made absolute from the current folder first.
String UnixPathToDos(const String& path);

// Creates a folder (a DOS or Linux path) together with its missing parents; true when the folder
// exists afterwards. FileExists and DirectoryExists of SysUtils.h take DOS paths too.
bool ForceDirectories(const String& directory);

// Makes the machine folder and the folders of drive C: (the Windows folder, its system folder and
// "Program Files") when they are missing. Returns false when the folder cannot be made.
bool EnsureMachineFolders();
