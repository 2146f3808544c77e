#pragma once
// What every side-by-side benchmark shares: the shape of the big tree and the one clock that
// times our work and Qt's alike.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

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

// Work that takes a fraction of a millisecond is timed this many times, and the median counts:
// one run alone says more about the machine's moment than about the work.
constexpr int kShortRuns = 25;

inline double Median(std::vector<double> Times) {
    const auto middle = Times.begin() + static_cast<std::ptrdiff_t>(Times.size() / 2);
    std::nth_element(Times.begin(), middle, Times.end());
    return *middle;
}

inline double MedianMs(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kShortRuns; ++i)
        times.push_back(TimeMs(work));
    return Median(std::move(times));
}

} // namespace bench
