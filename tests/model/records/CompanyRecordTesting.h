#pragma once
// The company records' golden vectors, over the shared ones: each case gives the stored form
// under {2,1,1} written out by hand, and what the Windows storage {1,2,2} changes in the
// record's own bytes (its texts and dates, which stay in place).

#include "tests/model/records/GroupListRecordTesting.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

namespace company_golden {

using namespace group_list_golden;

// Two days of 2014 in seconds since 1904; since 1970 they read 0x53DA4F80 and 0x54DC5284.
constexpr CPDate kDate1 = kDate;
constexpr CPDate kDate2 = 0xD1020304;
const ByteVector kBEDate1 = {0xD0, 0x00, 0x00, 0x00};
const ByteVector kBEDate2 = {0xD1, 0x02, 0x03, 0x04};
const ByteVector kWinDate1 = {0x80, 0x4F, 0xDA, 0x53};
const ByteVector kWinDate2 = {0x84, 0x52, 0xDC, 0x54};
// é in Windows text.
const ByteVector kWinE = {0xE9};

// The eight bytes of a big-endian double whose last bytes are zero.
inline ByteVector Double(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2 = 0) {
    return {b0, b1, b2, 0, 0, 0, 0, 0};
}

// A text into a field whose bytes are all cleared first, so that no old tail stays behind.
template <std::size_t N>
void Put(unsigned char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    SetText(field, text);
}

// `base` with the patches written over it.
inline ByteVector Patched(ByteVector base, std::initializer_list<Patch> patches) {
    for (const Patch& p : patches) {
        EXPECT_LE(p.offset + p.bytes.size(), base.size()) << "patch at " << p.offset;
        if (p.offset + p.bytes.size() <= base.size())
            std::copy(p.bytes.begin(), p.bytes.end(), base.begin() + static_cast<std::ptrdiff_t>(p.offset));
    }
    return base;
}

struct GoldenCase {
    std::function<void()> check;
};

template <class T>
GoldenCase Golden(const std::string& what, const T& record, const ByteVector& stored,
                  std::initializer_list<Patch> windowsChanges = {}) {
    const ByteVector windows = Patched(BytesOf(record), windowsChanges);
    return {[=] {
        ExpectStoredForm(what, record, stored);
        ExpectStoredFormUnder(kWindows, what + " under {1,2,2}", record, windows);
    }};
}

inline void ExpectGolden(const GoldenCase& c) {
    c.check();
}

}  // namespace company_golden
