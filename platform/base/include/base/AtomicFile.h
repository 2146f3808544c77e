#pragma once
// Saving a file so that it is either replaced whole or left as it was. The content is written to
// a temporary file in the same folder (".name.<pid>.<n>.tmp"), flushed to the disk and then
// renamed over the target; a rename within one file system is atomic, so a reader sees the old
// file or the new one and never a partly written mix. A save that fails at any step removes the
// temporary file and leaves the old file untouched. Every file the platform and the component
// write goes through here.

#include <base/Stream.h>

#include <functional>
#include <memory>

class TFileStream;

// Calls write with a stream positioned at the start of an empty temporary file, then replaces
// fileName by that file and flushes the folder. A file that already exists keeps its permission
// bits; a new one gets the usual permissions of a created file.
//
// - A symbolic link is followed to the file at the end of its chain, which is replaced (in its
//   own folder) while the link stays; a link to a file that does not exist yet creates it.
// - A file that is neither regular nor a folder (a pipe, a device) cannot be replaced: write
//   gets a stream on it directly, and nothing is atomic about it.
// - Temporary files of this naming for the same file that a killed save left behind are removed
//   first: those that are regular files of this user whose process no longer runs.
//
// - A file the user may not write (the system refuses it, or it has no write permission for
//   anyone: a file marked read-only) is not replaced, as creating it would fail.
//
// Raises EFCreateError when the temporary file cannot be created (or fileName is a folder, a
// loop of links or a file the user may not write), EFOpenError when a pipe or device cannot be
// opened, EWriteError when the file cannot be written, flushed or renamed (naming fileName, never
// the temporary file, and the system's reason), and lets any exception of write pass after cleaning
// up.
//
// size, when known before the content is written, is the number of bytes write will write: a
// content that cannot fit on the disk beside the old file is refused with EWriteError saying so
// before anything is written.
void SaveStreamToFileAtomically(const String& fileName,
                                const std::function<void(TStream* Stream)>& write, Int64 size = -1);

// A save that stays open while its content is written, for a writer that produces it bit by bit
// over several calls (a print job writing its pages). The constructor does what
// SaveStreamToFileAtomically does before it calls write, and raises the same errors; Stream
// writes the content; Commit flushes it and replaces the file, raising EWriteError naming
// fileName and the system's reason when it cannot. A save destroyed without a successful Commit
// removes its temporary file and leaves the old file as it was.
class TAtomicSave {
public:
    // Opens the temporary file for fileName; size as for SaveStreamToFileAtomically.
    explicit TAtomicSave(const String& fileName, Int64 size = -1);
    ~TAtomicSave();
    TAtomicSave(const TAtomicSave&) = delete;
    TAtomicSave& operator=(const TAtomicSave&) = delete;

    // The stream the content is written to.
    TStream* Stream() const;
    // Flushes the content and replaces the file by it.
    void Commit();

private:
    String FFileName;
    String FTarget;   // fileName with its links followed
    String FTempName; // empty when writing to a pipe or a device directly, or after Commit
    std::unique_ptr<TFileStream> FStream;
};
