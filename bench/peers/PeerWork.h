#pragma once
// The work every tree of the peer table does, ours and each other toolkit's alike: a million
// nodes in a complete tree with ten children per node (ten at the top level), each node with a
// text of its own twelve characters long, built, walked in pre-order, all selected, the
// selection cleared, every tenth node in pre-order deleted (a chosen node inside the subtree of
// another goes with it), and the rest cleared; and the heap one node costs. Each program prints
// one line per row, the row's key, a tab and the value, which scripts/run-bench.sh puts side by
// side.

#include <cstddef>
#include <cstdio>
#include <malloc.h>
#include <string>

namespace peers {

constexpr int kNodes = 1000000;
constexpr int kFanOut = 10;
// Every this many-th node in pre-order is deleted.
constexpr int kDeleteStep = 10;

// The parent of node Index in the order the nodes are made (-1: the top level).
inline int ParentOf(int Index) {
    return Index < kFanOut ? -1 : Index / kFanOut - 1;
}

inline std::string TextOf(int Index) {
    char text[16];
    std::snprintf(text, sizeof text, "n%011d", Index);
    return text;
}

// The heap in use, for the heap a build takes.
inline std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

inline void Print(const char* Key, double Value) {
    std::printf("%s\t%.1f\n", Key, Value);
    std::fflush(stdout);
}

} // namespace peers
