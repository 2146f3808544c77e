#pragma once
// The work every tree of the peer table does, ours and each other toolkit's alike: a million
// nodes in a complete tree with ten children per node (ten at the top level), each node with a
// text of its own twelve characters long, built, walked in pre-order, all selected, the
// selection cleared, every tenth node in pre-order deleted (a chosen node inside the subtree of
// another goes with it), and the rest cleared; and the heap one node costs. Each program prints
// one line per row, the row's key, a tab and the value, which scripts/run-bench.sh puts side by
// side; a row whose work a peer could not finish within the cap has ">" and the cap as its value.

#include <chrono>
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

// The longest one row's work may take. A peer whose work is a loop of steps stops it once this is
// passed, so that a row that would take minutes shows as longer than the cap instead of holding up
// the table; the rows after it then work on what was done by then.
constexpr double kCapMs = 60000;

class Cap {
public:
    // Whether the cap has passed since the cap was made; the clock is read every 1024th step only.
    bool Passed(std::size_t Step) {
        if (!passed_ && Step % 1024 == 0)
            passed_ =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
                    .count() > kCapMs;
        return passed_;
    }

    bool WasPassed() const { return passed_; }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool passed_ = false;
};

// The row of capped work: its time, or ">" and the cap when the work stopped short.
inline void Print(const char* Key, double Value, const Cap& Limit) {
    if (!Limit.WasPassed())
        return Print(Key, Value);
    std::printf("%s\t>%.0f\n", Key, kCapMs);
    std::fflush(stdout);
}

} // namespace peers
