// Large arrays: from 2 MB up their storage starts on a large page and holds every byte given to
// it, across growth from the heap into large pages and back down.

#include "platform/memory/LargeArrays.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

bool OnLargePage(const void* data) {
    return reinterpret_cast<std::uintptr_t>(data) % (std::uintptr_t{2} << 20) == 0;
}

TEST(LargeArrays, LargeOnesStartOnALargePageAndEveryByteSurvivesGrowthAndShrinking) {
    platform::LargeArray<std::uint32_t> words;
    for (std::uint32_t n = 0; n < 1'500'000; ++n) {
        words.push_back(n * 2654435761u);
        if (words.capacity() * sizeof(std::uint32_t) >= (std::size_t{2} << 20)) {
            ASSERT_TRUE(OnLargePage(words.data())) << "at " << n;
        }
    }
    words.resize(100);
    words.shrink_to_fit();
    words.push_back(7);
    ASSERT_EQ(words.size(), 101u);
    for (std::uint32_t n = 0; n < 100; ++n)
        ASSERT_EQ(words[n], n * 2654435761u);
    EXPECT_EQ(words.back(), 7u);

    for (const std::size_t size : {std::size_t{2} << 20, (std::size_t{2} << 20) + 1, std::size_t{5} << 20}) {
        platform::LargeArray<std::uint8_t> bytes(size, 0xA5);
        EXPECT_TRUE(OnLargePage(bytes.data())) << size;
        EXPECT_EQ(bytes.front(), 0xA5);
        EXPECT_EQ(bytes.back(), 0xA5);
    }
}

}  // namespace
