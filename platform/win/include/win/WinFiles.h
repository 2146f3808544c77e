#pragma once
// The file services of the system: copying and deleting files and the Windows and system folders.
// Paths may be DOS paths or Linux paths (see <base/Machine.h>).

#include <base/Types.h>
#include <win/WinTypes.h>

// Copies a file's content and permission bits; the target is replaced whole or not at all. With
// failIfExists an existing target is left alone and the call fails. Returns nonzero on success.
BOOL CopyFile(const String& existingFileName, const String& newFileName, BOOL failIfExists);
// Removes a file (not a folder). Returns nonzero on success.
BOOL DeleteFile(const String& fileName);

// Write the Windows folder (or the system folder) as a DOS path into buffer, with a terminating
// zero, and return its length; when the buffer is too small they return the size needed
// (terminator included) and write nothing.
UINT GetWindowsDirectory(char* buffer, UINT size);
UINT GetSystemDirectory(char* buffer, UINT size);
