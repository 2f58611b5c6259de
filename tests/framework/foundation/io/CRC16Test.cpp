/*
 * Checks CRC16 against known values and resumes it at different split points.
 */
#include "framework/foundation/io/CRC16.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CRC16, PublishedCheckValues) {
    EXPECT_EQ(CRC16("123456789", 9), 0xBB3D);
    EXPECT_EQ(CRC16("", 0), 0);
    EXPECT_EQ(CRC16("A", 1), 0x30C0);
}

TEST(CRC16, UpdateContinuesARunningValue) {
    const char* text = "123456789";
    // Splits 0 and 9 leave one part empty, which must not change the value.
    for (std::size_t split = 0; split <= 9; ++split)
        EXPECT_EQ(CRC16Update(CRC16(text, split), text + split, 9 - split), 0xBB3D) << split;
}

}  // namespace
