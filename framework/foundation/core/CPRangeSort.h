#pragma once

// The arrays' sort: a quicksort on 1-based positions, its pending ranges kept on a list rather
// than the call stack. Each caller brings its own access, so that a plain copy of the elements
// sorts in the very order the array itself would give, equal elements included.

#include <cstdint>
#include <utility>
#include <vector>

// takePivot(i) keeps the element at i as the pivot; compareWithPivot(i) orders the pivot against
// the element at i (negative, zero, positive); swap(i, j) exchanges two elements,
// called with i == j too.
template <typename TakePivot, typename CompareWithPivot, typename Swap>
void SortRanges(std::uint32_t count, TakePivot takePivot, CompareWithPivot compareWithPivot, Swap swap) {
    if (count == 0)
        return;
    // The next range on top: the same order as recursing on lo..j, then i..hi.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges{{1, count}};
    while (!ranges.empty()) {
        const auto [lo, hi] = ranges.back();
        ranges.pop_back();
        takePivot((lo + hi) / 2);
        std::uint32_t i = lo;
        std::uint32_t j = hi;
        do {
            // The bounds only matter for a comparison that contradicts itself.
            while (i < hi && compareWithPivot(i) > 0)
                ++i;
            while (j > lo && compareWithPivot(j) < 0)
                --j;
            if (i <= j) {
                swap(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (i < hi)
            ranges.emplace_back(i, hi);
        if (j > lo)
            ranges.emplace_back(lo, j);
    }
}
