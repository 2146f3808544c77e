#pragma once
// What every side-by-side benchmark shares: the shape of the big tree and the one clock that
// times our work and Qt's alike.

#include <chrono>
#include <functional>

namespace bench {

// A million nodes: 100,000 parents with 9 children each.
constexpr int kParents = 100000;
constexpr int kChildren = 9;
constexpr int kNodes = kParents * (kChildren + 1);
// The seed of every random choice, so that runs are comparable.
constexpr unsigned kSeed = 20261215;

inline double TimeMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace bench
