#pragma once
// The shell's file operation: copying, moving or deleting files and whole folders in one call.

#include <base/Types.h>
#include <win/WinTypes.h>

// Move the sources into the target folder.
inline constexpr UINT FO_MOVE = 0x0001;
// Copy the sources into the target folder.
inline constexpr UINT FO_COPY = 0x0002;
// Delete the sources.
inline constexpr UINT FO_DELETE = 0x0003;
// Rename; not supported.
inline constexpr UINT FO_RENAME = 0x0004;

// The flags of a file operation.
using FILEOP_FLAGS = Word;
// One target per source; not supported.
inline constexpr FILEOP_FLAGS FOF_MULTIDESTFILES = 0x0001;
// Show no progress; there is none to show here.
inline constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
// Give a copy a new name when the target exists; not supported.
inline constexpr FILEOP_FLAGS FOF_RENAMEONCOLLISION = 0x0008;
// Replace existing files without asking.
inline constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
// Keep deleted files for undoing; accepted and ignored.
inline constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
// Apply wildcards to files only; accepted and ignored.
inline constexpr FILEOP_FLAGS FOF_FILESONLY = 0x0080;
// Show a simple progress; accepted and ignored.
inline constexpr FILEOP_FLAGS FOF_SIMPLEPROGRESS = 0x0100;
// Make missing folders without asking; they are made anyway.
inline constexpr FILEOP_FLAGS FOF_NOCONFIRMMKDIR = 0x0200;
// Show no error box; there is none here.
inline constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;

// The request. pFrom (and pTo for FO_COPY and FO_MOVE) list names separated by zero characters;
// a String holds them with embedded zeros, and a single name needs none.
struct SHFILEOPSTRUCT {
    // The window that would own any dialog.
    HWND hwnd = nullptr;
    // The operation: FO_COPY, FO_MOVE or FO_DELETE.
    UINT wFunc = 0;
    // The sources.
    String pFrom;
    // The target folder.
    String pTo;
    // The FOF_* flags.
    FILEOP_FLAGS fFlags = 0;
    // Out: set when a file was kept instead of replaced.
    BOOL fAnyOperationsAborted = 0;
    // Out: the source file or folder (a Linux path) at which the first error happened. The shell
    // of Windows names it in an error box of its own; here there is no such box, so the caller
    // can name it, with the reason GetLastError gives.
    String FailedName;
};

// Copies or moves each source (file or folder with everything in it) into the target folder
// (made when missing), or deletes each source. Without FOF_NOCONFIRMATION there is nobody to ask
// whether to replace a file, and the answer is taken as "no": existing files are kept and
// fAnyOperationsAborted is set. Wildcards, FO_RENAME, FOF_MULTIDESTFILES and
// FOF_RENAMEONCOLLISION are not supported and fail. A symbolic link is copied as what it points
// to when that is a file, and skipped when it leads to a folder, so a loop of links cannot make
// the copy run forever. Returns 0 on success, else an error number, with FailedName and the
// thread's last error (GetLastError) telling where and why; operations done before an error stay
// done.
int SHFileOperation(SHFILEOPSTRUCT& op);
