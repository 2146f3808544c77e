#pragma once
// Global memory blocks, as the window system hands them between programs and drivers: a handle
// that is locked to reach the bytes and unlocked again. A movable block may only be used while it
// is locked; here blocks never actually move, but the lock count is kept so that freeing a block
// that is still locked, or using a stale handle, fails instead of touching freed memory.

#include <cstddef>
#include <cstdint>

struct HGLOBAL__;
// The handle of a global memory block.
using HGLOBAL = HGLOBAL__*;

// GlobalAlloc: a fixed block.
constexpr std::uint32_t GMEM_FIXED = 0x0000;
// GlobalAlloc: a movable block.
constexpr std::uint32_t GMEM_MOVEABLE = 0x0002;
// GlobalAlloc: the contents start zeroed.
constexpr std::uint32_t GMEM_ZEROINIT = 0x0040;
// GlobalAlloc: a movable block whose contents start zeroed.
constexpr std::uint32_t GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of at least one byte; nullptr when the memory is not there. The contents start zeroed
// with GMEM_ZEROINIT and are undefined otherwise.
HGLOBAL GlobalAlloc(std::uint32_t flags, std::size_t bytes);
// The block's bytes, counting one more lock; nullptr for an invalid handle.
void* GlobalLock(HGLOBAL block);
// Counts one lock less; returns whether the block is still locked.
bool GlobalUnlock(HGLOBAL block);
// The size of the block in bytes; 0 for an invalid handle.
std::size_t GlobalSize(HGLOBAL block);
// Returns nullptr when freed, and the handle itself when it cannot be freed (an invalid handle
// or a block that is still locked), as the window system reports failure.
HGLOBAL GlobalFree(HGLOBAL block);
