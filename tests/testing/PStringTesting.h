#pragma once
// Helpers for tests that build and read Pascal strings.

#include "framework/foundation/text/CPPString.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace testing_pstring {

// A Pascal string holding exactly these bytes (the test's own Mac Roman bytes).
inline CPPString P(const std::string& bytes) {
    CPPString s;
    const std::size_t n = bytes.size() < 255 ? bytes.size() : 255;
    for (std::size_t i = 0; i < n; ++i)
        s.GetPtr()[1 + i] = static_cast<unsigned char>(bytes[i]);
    s.SetLength(static_cast<unsigned char>(n));
    return s;
}

// The characters of a Pascal string as bytes.
inline std::string Bytes(ConstStringPtr s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// Runs an in-place converter over a text and gives back the result.
inline std::string Convert(void (*convert)(StringPtr), const std::string& text) {
    CPPString s = P(text);
    convert(s);
    return Bytes(s);
}

struct Conversion {
    std::string from, to;
};

inline void ExpectConversions(void (*convert)(StringPtr), std::initializer_list<Conversion> cases) {
    for (const Conversion& c : cases)
        EXPECT_EQ(Convert(convert, c.from), c.to) << c.from;
}

}  // namespace testing_pstring
