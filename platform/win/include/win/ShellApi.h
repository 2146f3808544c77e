#pragma once
// The shell's file operation: copying, moving or deleting files and whole folders in one call.

#include <base/Types.h>
#include <win/WinTypes.h>

inline constexpr UINT FO_MOVE = 0x0001;
inline constexpr UINT FO_COPY = 0x0002;
inline constexpr UINT FO_DELETE = 0x0003;
inline constexpr UINT FO_RENAME = 0x0004;

using FILEOP_FLAGS = Word;
inline constexpr FILEOP_FLAGS FOF_MULTIDESTFILES = 0x0001;
inline constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
inline constexpr FILEOP_FLAGS FOF_RENAMEONCOLLISION = 0x0008;
inline constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
inline constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
inline constexpr FILEOP_FLAGS FOF_FILESONLY = 0x0080;
inline constexpr FILEOP_FLAGS FOF_SIMPLEPROGRESS = 0x0100;
inline constexpr FILEOP_FLAGS FOF_NOCONFIRMMKDIR = 0x0200;
inline constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;

// The request. pFrom (and pTo for FO_COPY and FO_MOVE) list names separated by zero characters;
// a String holds them with embedded zeros, and a single name needs none.
struct SHFILEOPSTRUCT {
    HWND hwnd = nullptr;
    UINT wFunc = 0;
    String pFrom;
    String pTo;
    FILEOP_FLAGS fFlags = 0;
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
