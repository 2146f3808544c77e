/*
 * Reads and writes text files through C stdio and reports failures as EInOutError with a run-time
 * library code. AssignFile only stores a name; Reset, Rewrite or Append then opens it and sets the
 * mode, closing a file that is still open first. Eof and ReadLn require input mode, Write and
 * WriteLn output mode. CloseFile returns the variable to the closed state, ready to be opened
 * again.
 */
#include <base/TextFile.h>

#include <base/Format.h>
#include <base/Machine.h>

#include <cerrno>

namespace {

// The run-time library's error numbers and texts.
constexpr int ErrFileNotFound = 2;
constexpr int ErrPathNotFound = 3;
constexpr int ErrAccessDenied = 5;
constexpr int ErrDiskFull = 101;
constexpr int ErrFileNotOpen = 103;
constexpr int ErrNotOpenForInput = 104;
constexpr int ErrNotOpenForOutput = 105;

[[noreturn]] void RaiseInOut(int code) {
    switch (code) {
    case ErrFileNotFound:
        throw EInOutError("File not found", code);
    case ErrPathNotFound:
        throw EInOutError("Path not found", code);
    case ErrAccessDenied:
        throw EInOutError("Access denied", code);
    case ErrDiskFull:
        throw EInOutError("Disk full", code);
    case ErrFileNotOpen:
        throw EInOutError("File not open", code);
    case ErrNotOpenForInput:
        throw EInOutError("File not open for input", code);
    case ErrNotOpenForOutput:
        throw EInOutError("File not open for output", code);
    default:
        throw EInOutError(Format("I/O error %d", code), code);
    }
}

int CodeOfErrno(int error) {
    switch (error) {
    case ENOENT:
        return ErrFileNotFound;
    case ENOTDIR:
        return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ErrAccessDenied;
    case ENOSPC:
        return ErrDiskFull;
    default:
        return error;
    }
}

std::FILE* OpenFile(const String& name, const char* mode) {
    const String path = DosPathToUnix(name);
    // An empty converted path is reported as a missing path and never reaches fopen.
    if (path.empty())
        RaiseInOut(ErrPathNotFound);
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr)
        RaiseInOut(CodeOfErrno(errno));
    return file;
}

} // namespace

TextFile::~TextFile() {
    // The result of fclose is dropped here; a caller who must know that the last buffered bytes
    // were written has to use CloseFile.
    if (FFile != nullptr)
        std::fclose(FFile);
}

void AssignFile(TextFile& F, const String& FileName) {
    F.FName = FileName;
}

void Reset(TextFile& F) {
    if (F.FFile != nullptr)
        CloseFile(F);
    // CloseFile has cleared the handle and the mode by now, so if this open throws, F stays closed
    // instead of keeping the old state.
    F.FFile = OpenFile(F.FName, "rbe");
    F.FMode = TextFile::TMode::Input;
}

void Rewrite(TextFile& F) {
    if (F.FFile != nullptr)
        CloseFile(F);
    F.FFile = OpenFile(F.FName, "wbe");
    F.FMode = TextFile::TMode::Output;
}

void Append(TextFile& F) {
    if (F.FFile != nullptr)
        CloseFile(F);
    // "r+" rather than "a": appending needs an existing file, as in the class library.
    F.FFile = OpenFile(F.FName, "r+be");
    if (std::fseek(F.FFile, 0, SEEK_END) != 0) {
        // Saved first because fclose may change errno. Clearing FFile then keeps the destructor
        // from closing the handle twice.
        const int error = errno;
        std::fclose(F.FFile);
        F.FFile = nullptr;
        RaiseInOut(CodeOfErrno(error));
    }
    F.FMode = TextFile::TMode::Output;
}

bool Eof(TextFile& F) {
    if (F.FMode != TextFile::TMode::Input)
        RaiseInOut(F.FMode == TextFile::TMode::Closed ? ErrFileNotOpen : ErrNotOpenForInput);
    // stdio notices the end only when a read fails, so one character is read and pushed back for
    // the next ReadLn.
    const int c = std::fgetc(F.FFile);
    if (c == EOF)
        return true;
    std::ungetc(c, F.FFile);
    return false;
}

void ReadLn(TextFile& F, String& S) {
    if (F.FMode != TextFile::TMode::Input)
        RaiseInOut(F.FMode == TextFile::TMode::Closed ? ErrFileNotOpen : ErrNotOpenForInput);
    // At the end of the file S is left empty and no error is raised, so loops need Eof to tell
    // this from an empty line.
    S.clear();
    int c;
    while ((c = std::fgetc(F.FFile)) != EOF && c != '\n' && c != '\r')
        S += static_cast<char>(c);
    // CR, LF and CR LF each end one line: after "a\r\nb" the LF is swallowed, while after "a\rb"
    // the b goes back for the next line.
    if (c == '\r') {
        c = std::fgetc(F.FFile);
        if (c != '\n' && c != EOF)
            std::ungetc(c, F.FFile);
    }
    if (std::ferror(F.FFile))
        RaiseInOut(CodeOfErrno(errno));
}

void Write(TextFile& F, const String& S) {
    if (F.FMode != TextFile::TMode::Output)
        RaiseInOut(F.FMode == TextFile::TMode::Closed ? ErrFileNotOpen : ErrNotOpenForOutput);
    // The bytes may still sit in the stdio buffer, so a full disk can show up as late as
    // CloseFile.
    if (std::fwrite(S.data(), 1, S.size(), F.FFile) != S.size())
        RaiseInOut(CodeOfErrno(errno));
}

void WriteLn(TextFile& F, const String& S) {
    Write(F, S + "\r\n");
}

void CloseFile(TextFile& F) {
    if (F.FFile == nullptr)
        RaiseInOut(ErrFileNotOpen);
    std::FILE* file = F.FFile;
    // F is marked closed before fclose is tried: the handle is gone even when fclose fails, and
    // must not be closed again.
    F.FFile = nullptr;
    F.FMode = TextFile::TMode::Closed;
    if (std::fclose(file) != 0)
        RaiseInOut(CodeOfErrno(errno));
}
