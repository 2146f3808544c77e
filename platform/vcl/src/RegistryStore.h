#pragma once
// The files behind the registry's roots: reading them as they are now, and changing them under
// a lock so that concurrent writers do not lose each other's changes.

#include <vcl/Registry.h>
#include <vcl/RegistryFile.h>

#include <functional>
#include <memory>

namespace regstore {

// The keys of a root as the file holds them now; a missing file is first made with the standard
// keys of a fresh machine (in memory only when the store cannot be written).
std::unique_ptr<TRegKeyNode> Load(HKEY root);

// Locks the root's file, reads it again and calls change on its keys; saves the file atomically
// when change returns true. Exceptions of change, of reading and of saving pass.
void Modify(HKEY root, const std::function<bool(TRegKeyNode& keys)>& change);

bool IsWritable(HKEY root);

void SetSaveHook(std::function<void()> hook);
void SetChangeHook(std::function<void()> hook);

} // namespace regstore
