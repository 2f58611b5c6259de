#pragma once
// Helpers for the tests of the record operations: noon dates, texts put into record fields, and
// named records in the sets of the test account.

#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/model/descriptors/FakeCompte.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_records {

using testing_compte::FakeCompte;

inline CPDate Day(int day, int month, int year) {
    return MakeCPDate(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(month),
                      static_cast<std::uint32_t>(year));
}

// The test's own Mac Roman bytes into a text field.
template <std::size_t N>
void SetText(unsigned char (&field)[N], const std::string& text) {
    ASSERT_LT(text.size(), N);
    CPPString s = testing_pstring::P(text);
    std::memcpy(field, static_cast<ConstStringPtr>(s), s[0] + 1u);
}

// A blank record of the set's size named `name` under `id`: only the name matters here.
inline void Name(CPResourceSet& set, std::int16_t id, const std::string& name) {
    const std::vector<unsigned char> blank(set.GetFixedDataSize(), 0);
    CPPString text = testing_pstring::P(name);
    set.Add(id, text, blank.data(), static_cast<std::uint32_t>(blank.size()));
}

// An account named `name`.
inline void NameCompte(FakeCompte& compte, const std::string& name) {
    compte.name = testing_pstring::P(name);
}

}  // namespace testing_records
