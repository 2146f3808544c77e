#pragma once
// Fresh memory handed out one object at a time (a pool's slots, a store's items) is memory the
// processor has not seen for a long time, if ever, and each new object writes every line of it.
// Asking early for the lines of an object a few places ahead lets those reads from memory overlap
// with the work on the objects before it, instead of stalling each new one in turn.

#include <cstddef>

// Asks for the cache lines of [Address, Address + Size) to be brought in for writing. Only a
// hint: it never faults and changes no result.
inline void PrefetchForWrite(const void* Address, std::size_t Size) {
    constexpr std::size_t LineSize = 64;
    const auto* bytes = static_cast<const std::byte*>(Address);
    for (std::size_t offset = 0; offset < Size; offset += LineSize)
        __builtin_prefetch(bytes + offset, 1);
}

// How many objects ahead of the one being made their memory is asked for.
constexpr std::size_t PrefetchObjectsAhead = 4;
