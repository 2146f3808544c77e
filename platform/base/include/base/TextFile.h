#pragma once
// The class library's text files: a file variable is assigned a name, opened for reading
// (Reset), writing (Rewrite) or appending (Append), read and written a line at a time and closed.
// Names may be DOS paths (see Machine.h). Errors raise EInOutError with the run-time library's
// texts ("File not found", "Access denied", ...) and its error number.

#include <base/Exceptions.h>

#include <cstdio>

// The error of a text-file operation, with the run-time library's error number.
class EInOutError : public Exception {
public:
    // An error with its message and the run-time library's error number.
    EInOutError(String message, int errorCode)
        : Exception(std::move(message)), ErrorCode(errorCode) {}
    // The run-time library's error number ("File not found" is 2).
    int ErrorCode;
};

// A text-file variable: assigned a name, then opened, read or written a line at a time, and closed.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // A file left open is closed without raising.
    ~TextFile();

private:
    enum class TMode { Closed, Input, Output };
    friend void AssignFile(TextFile& F, const String& FileName);
    friend void Reset(TextFile& F);
    friend void Rewrite(TextFile& F);
    friend void Append(TextFile& F);
    friend bool Eof(TextFile& F);
    friend void ReadLn(TextFile& F, String& S);
    friend void Write(TextFile& F, const String& S);
    friend void WriteLn(TextFile& F, const String& S);
    friend void CloseFile(TextFile& F);

    String FName;
    std::FILE* FFile = nullptr;
    TMode FMode = TMode::Closed;
};

// Gives the file variable the name of its file; the file stays closed.
void AssignFile(TextFile& F, const String& FileName);
// Opens an existing file for reading from its start.
void Reset(TextFile& F);
// Creates the file, or empties an existing one, for writing.
void Rewrite(TextFile& F);
// Opens an existing file for writing at its end.
void Append(TextFile& F);
// Whether a file open for reading has no more characters.
bool Eof(TextFile& F);
// Reads up to the next line break (carriage return, line feed, or the two together) and skips it.
void ReadLn(TextFile& F, String& S);
// Writes S with no line break.
void Write(TextFile& F, const String& S);
// Writes S followed by a carriage return and a line feed.
void WriteLn(TextFile& F, const String& S);
// Closes the file; raises when buffered output cannot be written.
void CloseFile(TextFile& F);
