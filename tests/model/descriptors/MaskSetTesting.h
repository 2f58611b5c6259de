#pragma once
// Doubles for the tests of selection masks: a set of masks that keeps lists of its own, as the
// account's mask sets do through the masks' stored form, name-only sets for the records the lists
// name, and the filter sheets of a group with their tree.

#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "model/records/SelectionMask.h"
#include "tests/model/records/SelectionMaskTesting.h"
#include "tests/testing/PStringTesting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_masks {

using testing_pstring::Bytes;
using testing_pstring::P;

// Each mask given is kept with copies of its lists, and each mask read comes with fresh copies
// that the reader disposes; the set frees what it keeps.
class MaskSet : public CPResourceSet_T<QLRSelectionMask> {
public:
    MaskSet(CPResourceStorage* storage, OSType type) : CPResourceSet_T<QLRSelectionMask>(storage, type) {}
    ~MaskSet() override {
        for (std::int32_t i = 1; i <= CountResources(); ++i)
            DisposeStored(GetIDAt(i, false));
    }

    using CPResourceSet_T<QLRSelectionMask>::Add;
    using CPResourceSet_T<QLRSelectionMask>::Get;
    using CPResourceSet_T<QLRSelectionMask>::Set;

    void Add(std::int16_t id, StringPtr name, const QLRSelectionMask& mask, std::int32_t* position) override {
        OwnedMask copy;
        QLRSelectionMask::Copy(copy.mask, mask);
        CPResourceSet_T<QLRSelectionMask>::Add(id, name, copy.mask, position);
        QLRSelectionMask::Init(copy.mask);  // the set keeps the lists now
    }
    void Set(std::int16_t id, const QLRSelectionMask& mask) override {
        OwnedMask copy;
        QLRSelectionMask::Copy(copy.mask, mask);
        DisposeStored(id);
        CPResourceSet_T<QLRSelectionMask>::Set(id, copy.mask);
        QLRSelectionMask::Init(copy.mask);
        ++writes;
    }
    void Get(std::int16_t id, QLRSelectionMask& mask) override {
        QLRSelectionMask kept;
        CPResourceSet_T<QLRSelectionMask>::Get(id, kept);
        QLRSelectionMask::Copy(mask, kept);
    }
    void RemoveResource(std::int16_t id, std::int32_t position) override {
        DisposeStored(id);
        CPResourceSet_T<QLRSelectionMask>::RemoveResource(id, position);
    }

    void AddNamed(std::int16_t id, const std::string& name, const QLRSelectionMask& mask = QLRSelectionMask{}) {
        CPPString text = P(name);
        Add(id, text, mask, nullptr);
    }
    // The mask as the set keeps it, lists shared: for looking, not for disposing.
    QLRSelectionMask Kept(std::int16_t id) {
        QLRSelectionMask kept;
        CPResourceSet_T<QLRSelectionMask>::Get(id, kept);
        return kept;
    }

    int writes = 0;

private:
    void DisposeStored(std::int16_t id) {
        if (!Exists(id))
            return;
        QLRSelectionMask kept = Kept(id);
        QLRSelectionMask::Dispose(kept);
        CPResourceSet_T<QLRSelectionMask>::Set(id, kept);
    }
};

// Records that are only a name.
class NameSet : public CPResourceSet {
public:
    NameSet(CPResourceStorage* storage, const char (&type)[5]) : CPResourceSet(storage, FourCC(type), 1) {}

    void AddNamed(std::int16_t id, const std::string& name) {
        CPPString text = P(name);
        const std::uint8_t none = 0;
        Add(id, text, &none, 1);
    }
};

// The order records of the trees.
class OrderSet : public CPResourceSet {
public:
    explicit OrderSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("HIER"), kVariableSize) {}
    bool WantsUniqueNames() override { return false; }
};

// The lists' sets and a group's filters filed under sheets, over one storage.
struct MaskSets {
    MaskSets() { sheets.SetSubItemSet(&filters); }

    CocoaResourceStorage storage{false};
    OrderSet order{&storage};
    NameSet categories{&storage, "CATE"};
    NameSet affectations{&storage, "AFFE"};
    NameSet modes{&storage, "MODE"};
    NameSet tauxTVA{&storage, "TVA "};
    NameSet tiers{&storage, "TIER"};
    NameSet affaires{&storage, "AFFA"};
    MaskSet masks{&storage, FourCC("SEL ")};
    MaskSet filters{&storage, FourCC("FLTR")};
    CPHierarchicResourceSet sheets{&storage, FourCC("FSET"), &order, 1030, 1};
};

}  // namespace testing_masks
