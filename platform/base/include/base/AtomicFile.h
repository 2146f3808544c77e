#pragma once
// Saving a file so that it is either replaced whole or left as it was. The content is written to
// a temporary file in the same folder, flushed to the disk and then renamed over the target; a
// rename within one file system is atomic, so a reader sees the old file or the new one and never
// a partly written mix. A save that fails at any step removes the temporary file and leaves the
// old file untouched.

#include <base/Stream.h>

#include <functional>

// Calls write with a stream positioned at the start of an empty temporary file, then replaces
// fileName by that file. A file that already exists keeps its permission bits; a new one gets the
// usual permissions of a created file. Raises EFCreateError when the temporary file cannot be
// created, EWriteError when it cannot be flushed or renamed, and lets any exception of write pass
// after cleaning up.
void SaveStreamToFileAtomically(const String& fileName,
                                const std::function<void(TStream* Stream)>& write);
