#pragma once
// The standard message texts of the class library. Each is a format string for Format; errors
// raised by the platform use these so that a user sees the same wording everywhere.

inline constexpr char SListIndexError[] = "List index out of bounds (%d)";
inline constexpr char SListCapacityError[] = "List capacity out of bounds (%d)";
inline constexpr char SListCountError[] = "List count out of bounds (%d)";

inline constexpr char SReadError[] = "Stream read error";
inline constexpr char SWriteError[] = "Stream write error";
// Added to the two above by streams over files.
inline constexpr char SStreamErrorFile[] = " in file \"%s\"";
inline constexpr char SFCreateError[] = "Cannot create file \"%s\". %s";
inline constexpr char SFOpenError[] = "Cannot open file \"%s\". %s";
inline constexpr char SStreamSetSize[] = "Cannot set the size of file \"%s\". %s";
inline constexpr char SFileSaveError[] = "Cannot save file \"%s\". %s";

inline constexpr char SAssignError[] = "Cannot assign a %s to a %s";

inline constexpr char SInvalidInteger[] = "'%s' is not a valid integer value";
inline constexpr char SInvalidFormat[] = "Format '%s' invalid or incompatible with argument";

inline constexpr char SCodePageNotSupported[] = "Code page \"%s\" is not supported";
inline constexpr char SOutOfMemory[] = "Out of memory";
inline constexpr char SStreamSizeError[] = "Stream size out of bounds";

inline constexpr char SInvalidFloat[] = "'%s' is not a valid floating point value";
inline constexpr char SInvalidDate[] = "'%s' is not a valid date";
inline constexpr char SInvalidTime[] = "'%s' is not a valid time";
