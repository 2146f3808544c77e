#pragma once
// The class library's basic types, fixed to the sizes the file formats and window messages use.

#include <cstdint>
#include <string>

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using LongInt = std::int32_t;
using LongWord = std::uint32_t;
using SmallInt = std::int16_t;
using ShortInt = std::int8_t;
using Byte = std::uint8_t;
using Word = std::uint16_t;
using Int64 = std::int64_t;
using Boolean = bool;
using Pointer = void*;
// Pointer-sized integers: window message parameters, item parameters and sort data.
using NativeInt = std::intptr_t;
using NativeUInt = std::uintptr_t;

// Strings are byte strings in the ANSI code page, as the file formats store them. They become
// Unicode only at the screen (see CodePage.h).
using AnsiString = std::string;
using String = AnsiString;
