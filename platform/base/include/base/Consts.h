#pragma once
// The standard message texts of the class library. Each is a format string for Format; errors
// raised by the platform use these so that a user sees the same wording everywhere.

// An index outside a list; %d the index.
inline constexpr char SListIndexError[] = "List index out of bounds (%d)";
// A list capacity out of range; %d the capacity.
inline constexpr char SListCapacityError[] = "List capacity out of bounds (%d)";
// A list count out of range; %d the count.
inline constexpr char SListCountError[] = "List count out of bounds (%d)";

// A read that moved fewer bytes than asked.
inline constexpr char SReadError[] = "Stream read error";
// A write that moved fewer bytes than asked.
inline constexpr char SWriteError[] = "Stream write error";
// Added to the two above by streams over files.
inline constexpr char SStreamErrorFile[] = " in file \"%s\"";
// A file that cannot be created; the file's name and the system's reason.
inline constexpr char SFCreateError[] = "Cannot create file \"%s\". %s";
// A file that cannot be opened; the file's name and the system's reason.
inline constexpr char SFOpenError[] = "Cannot open file \"%s\". %s";
// A file whose size cannot be changed; the file's name and the system's reason.
inline constexpr char SStreamSetSize[] = "Cannot set the size of file \"%s\". %s";
// A file that cannot be saved; the file's name and the system's reason.
inline constexpr char SFileSaveError[] = "Cannot save file \"%s\". %s";

// An assignment between classes that do not know each other; the source's and the target's class
// names.
inline constexpr char SAssignError[] = "Cannot assign a %s to a %s";

// A text that is not an integer; the text.
inline constexpr char SInvalidInteger[] = "'%s' is not a valid integer value";
// A format string that is malformed or does not match its arguments; the format.
inline constexpr char SInvalidFormat[] = "Format '%s' invalid or incompatible with argument";

// A code page that iconv does not know; its name.
inline constexpr char SCodePageNotSupported[] = "Code page \"%s\" is not supported";
// Memory that is not there.
inline constexpr char SOutOfMemory[] = "Out of memory";
// A stream size beyond what a stream in memory can hold.
inline constexpr char SStreamSizeError[] = "Stream size out of bounds";

// A text that is not a floating point number; the text.
inline constexpr char SInvalidFloat[] = "'%s' is not a valid floating point value";
// A text that is not a date; the text.
inline constexpr char SInvalidDate[] = "'%s' is not a valid date";
// A text that is not a time; the text.
inline constexpr char SInvalidTime[] = "'%s' is not a valid time";
