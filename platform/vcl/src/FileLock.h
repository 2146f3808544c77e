#pragma once
// An exclusive lock on a file of its own, held for as long as the object lives. The registry's
// stores and the machine folder's lock share it. The lock dies with the process that holds it, so
// a program killed while holding it blocks nobody.

#include <base/Types.h>

class TFileLock {
public:
    // Opens (making it when missing) and locks lockFile, waiting for another holder to let go.
    // Raises ERegistryException "Cannot lock <what>. <reason>" when it cannot.
    TFileLock(const String& lockFile, const String& what);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

private:
    int FHandle = -1;
};
