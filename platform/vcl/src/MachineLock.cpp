/*
 * Holds the lock file inside the machine folder from construction until FLock is destroyed.
 */
#include <vcl/MachineLock.h>

#include "FileLock.h"

#include <base/Format.h>
#include <base/Machine.h>
#include <base/SysUtils.h>

TMachineLock::TMachineLock() {
    const String folder = GetMachineFolder();
    // Opening the lock file can create the file but not its folder.
    if (!DirectoryExists(folder))
        ForceDirectories(folder);
    FLock = std::make_unique<TFileLock>(FileName(), Format("the machine folder \"%s\"", folder));
}

TMachineLock::~TMachineLock() = default;

String TMachineLock::FileName() {
    return IncludeTrailingPathDelimiter(GetMachineFolder()) + "machine.lock";
}
