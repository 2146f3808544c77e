#pragma once
// The class library's basic types, fixed to the sizes the file formats and window messages use.

#include <cstdint>
#include <string>

// A signed 32-bit integer.
using Integer = std::int32_t;
// An unsigned 32-bit integer.
using Cardinal = std::uint32_t;
// A signed 32-bit integer.
using LongInt = std::int32_t;
// An unsigned 32-bit integer.
using LongWord = std::uint32_t;
// A signed 16-bit integer.
using SmallInt = std::int16_t;
// A signed 8-bit integer.
using ShortInt = std::int8_t;
// An unsigned 8-bit integer.
using Byte = std::uint8_t;
// An unsigned 16-bit integer.
using Word = std::uint16_t;
// A signed 64-bit integer.
using Int64 = std::int64_t;
// A truth value.
using Boolean = bool;
// An untyped pointer.
using Pointer = void*;
// Pointer-sized integers: window message parameters, item parameters and sort data.
using NativeInt = std::intptr_t;
// An unsigned pointer-sized integer.
using NativeUInt = std::uintptr_t;

// Strings are byte strings in the ANSI code page, as the file formats store them. They become
// Unicode only at the screen (see CodePage.h).
using AnsiString = std::string;
// The string type of the class library: an AnsiString.
using String = AnsiString;
