#pragma once
// The machine folder's lock, for a program's sequence of changes that belong together, such as
// setup's uninstall-then-install of one Delphi version: while one program holds it, another that
// asks for it waits. Each single registry change still takes its own file's lock, so programs that
// never ask for this one (a form designer saving a setting) are not held up by it.

#include <base/Types.h>

#include <memory>

class TFileLock;

// A hold on the machine folder's lock, from construction to destruction.
class TMachineLock {
public:
    // Locks "machine.lock" in the machine folder, waiting for another holder to let go; raises
    // ERegistryException when it cannot.
    TMachineLock();
    ~TMachineLock();
    TMachineLock(const TMachineLock&) = delete;
    TMachineLock& operator=(const TMachineLock&) = delete;

    // The lock file of the machine folder in use.
    static String FileName();

private:
    std::unique_ptr<TFileLock> FLock;
};
