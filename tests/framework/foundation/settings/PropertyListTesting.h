#pragma once
// A property list with an empty root, for the tests of the list and of the records kept in it.

#include "framework/foundation/settings/CPPropertyList.h"
#include "platform/data/PlistValue.h"
#include "tests/testing/LocaleTesting.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_plist {

// 19 May 2024 at noon in Paris.
constexpr std::int64_t kMay19Noon = 1716112800;

inline platform::PlistValue Dictionary(std::vector<std::pair<std::string, platform::PlistValue>> entries) {
    platform::PlistValue d = platform::PlistValue::MakeDictionary();
    for (auto& [key, value] : entries)
        d.Set(key, std::move(value));
    return d;
}

class PropertyListTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        root = list.CreateRoot();
    }

    // The value stored under a key of the root (null when absent).
    platform::PlistValue Stored(const std::string& key) const {
        const platform::PlistValue value = root->ToValue();
        const platform::PlistValue* found = value.Find(key);
        return found != nullptr ? *found : platform::PlistValue();
    }

    CPPropertyList list;
    CPPlistDictionary* root = nullptr;
};

}  // namespace testing_plist
