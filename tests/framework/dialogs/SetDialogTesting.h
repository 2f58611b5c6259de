#pragma once
// A resource set of named one-byte records for the dialogs that show sets: it colours "Beta"
// red, and its editor accepts every record, counting the edits.

#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/testing/PStringTesting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace set_dialog_testing {

// The storage comes first: the set registers its type with it.
struct NamedSetStorage {
    CocoaResourceStorage storage{false};
};

class NamedSet : private NamedSetStorage, public CPResourceSet {
public:
    NamedSet() : CPResourceSet(&storage, FourCC("NOMS"), 1) {}

    std::int16_t AddNamed(const std::string& name) {
        const std::int16_t id = GetUniqueID();
        CPPString text = testing_pstring::P(name);
        const std::uint8_t byte = 0;
        Add(id, text, &byte, 1);
        return id;
    }

    bool GetRecordColor(std::int16_t id, RGBColor& color) override {
        Str255 name;
        if (testing_pstring::Bytes(GetName(id, name)) != "Beta")
            return false;
        color = RGBColor{0xFFFF, 0, 0};
        return true;
    }

    bool Edit(StringPtr name, void*, std::uint32_t) override {
        edited.push_back(testing_pstring::Bytes(name));
        return true;
    }

    std::vector<std::string> edited;
};

}  // namespace set_dialog_testing
