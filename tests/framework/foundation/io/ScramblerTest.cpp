#include "framework/foundation/io/Scrambler.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

TEST(Scrambler, ModesCopyScrambleOrEmpty) {
    const CPPString plain = P("secret");
    Str255 out;
    ScrambleString(plain, 0, out);
    EXPECT_EQ(Bytes(out), "secret");
    UnscrambleString(plain, 0, out);
    EXPECT_EQ(Bytes(out), "secret");

    ScrambleString(plain, 2, out);
    EXPECT_EQ(out[0], 0);
    UnscrambleString(plain, -1, out);
    EXPECT_EQ(out[0], 0);

    ScrambleString(plain, 1, out);
    EXPECT_EQ(out[0], 6);
    EXPECT_NE(Bytes(out), "secret");
    ScrambleString(P(""), 1, out);
    EXPECT_EQ(out[0], 0);
}

TEST(Scrambler, NeighboursChainTheBytes) {
    // Equal plain characters do not give equal scrambled ones.
    Str255 out;
    ScrambleString(P("aaaa"), 1, out);
    EXPECT_NE(out[2], out[3]);
    EXPECT_NE(out[1], out[3]);
}

TEST(Scrambler, EveryByteRoundTrips) {
    CPPString all;
    for (int i = 0; i < 255; ++i)
        all.GetPtr()[1 + i] = static_cast<unsigned char>(255 - i);
    all.SetLength(255);
    Str255 scrambled, back;
    ScrambleString(all, 1, scrambled);
    ASSERT_EQ(scrambled[0], 255);
    UnscrambleString(scrambled, 1, back);
    EXPECT_EQ(Bytes(back), Bytes(all));

    // In place works too.
    CPPString same = P("motdepasse");
    ScrambleString(same, 1, same);
    UnscrambleString(same, 1, same);
    EXPECT_EQ(Bytes(same), "motdepasse");
}

}  // namespace
