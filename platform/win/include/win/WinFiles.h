#pragma once
// The file services of the system: copying and deleting files and the Windows and system folders.
// Paths may be DOS paths or Linux paths (see <base/Machine.h>).

#include <base/Types.h>
#include <win/WinTypes.h>

// Copies a file's content and permission bits; the target is replaced whole or not at all. With
// failIfExists an existing target is left alone and the call fails. Returns nonzero on success;
// on failure GetLastError tells why.
BOOL CopyFile(const String& existingFileName, const String& newFileName, BOOL failIfExists);
// Removes a file (not a folder). Returns nonzero on success; on failure GetLastError tells why.
BOOL DeleteFile(const String& fileName);

// The reason the calling thread's last failed file service failed, as the system's error number
// (an errno value here), which SysErrorMessage turns into the system's text. A service that
// succeeds leaves it as it was, as on Windows.
DWORD GetLastError();
void SetLastError(DWORD errorCode);

// Write the Windows folder (or the system folder) as a DOS path into buffer, with a terminating
// zero, and return its length; when the buffer is too small they return the size needed
// (terminator included) and write nothing.
UINT GetWindowsDirectory(char* buffer, UINT size);
// GetWindowsDirectory for the system folder.
UINT GetSystemDirectory(char* buffer, UINT size);
