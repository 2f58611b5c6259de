#pragma once
// A resource set for tests of what lists a set's records: names of its own, one record it may show
// in red, and a record editor that accepts (under a new name when one is given), declines or
// fails. The order set keeps a user order, so that a set indexed through it can be sorted.

#include "framework/foundation/core/CPException.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/testing/PStringTesting.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_sets {

class EditableSet : public CPResourceSet {
public:
    explicit EditableSet(CPResourceStorage* storage, OSType type = FourCC("CATE")) : CPResourceSet(storage, type, 4) {}

    StringPtr GetTypeName(StringPtr name) override {
        testing_pstring::P(typeName).CopyTo(name);
        return name;
    }
    StringPtr GetDefaultName(StringPtr name) override {
        if (!defaultName) return CPResourceSet::GetDefaultName(name);
        testing_pstring::P(*defaultName).CopyTo(name);
        return name;
    }
    bool Edit(StringPtr name, void*, std::uint32_t) override {
        edited.push_back(testing_pstring::Bytes(name));
        if (fails) throw CPException::FromCode(-108);
        if (newName) testing_pstring::P(*newName).CopyTo(name);
        return accepts;
    }

    bool GetRecordColor(std::int16_t id, RGBColor& color) override {
        Str255 name;
        if (!redName || testing_pstring::Bytes(GetName(id, name)) != *redName) return false;
        color = RGBColor{0xFFFF, 0, 0};
        return true;
    }

    std::int16_t AddNamed(const std::string& name) {
        const std::int16_t id = GetUniqueID();
        CPPString text = testing_pstring::P(name);
        const std::uint32_t data = 0;
        Add(id, text, &data, 4);
        return id;
    }

    std::string typeName = "Cat\x8Egories";
    std::optional<std::string> defaultName;
    std::optional<std::string> redName;
    bool accepts = true;
    bool fails = false;
    std::optional<std::string> newName;
    std::vector<std::string> edited;
};

class OrderSet : public CPResourceSet {
public:
    explicit OrderSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("HIER"), kVariableSize) {}
    bool WantsUniqueNames() override { return false; }
};

}  // namespace testing_sets
