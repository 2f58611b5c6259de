// Arbitrary bytes as a saved invoice selection, in both byte orders: read back into a mask, tested
// against a few document headers, and the mask read built again into a selection that must pass
// the check. Nothing may crash, read past the block or leak a list of the mask.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/storage/describe/CPSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/InvoiceRecords.h"
#include "model/records/QLRFacturesSelMask.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/testing/GroupDouble.h"

#include <array>
#include <cstdint>

namespace {

// A group whose third parties, business cases, payment modes and allocations are two names each.
class NamedListsGroup : public testing_model::GroupDouble {
public:
    NamedListsGroup()
        : mStorage(false),
          mTiers(&mStorage, FourCC("CLFO"), 1),
          mAffaires(&mStorage, FourCC("AFFA"), 1),
          mModes(&mStorage, FourCC("MODE"), 1),
          mAffectations(&mStorage, FourCC("AFFE"), 1) {
        const unsigned char* const names[] = {reinterpret_cast<const unsigned char*>("\x06" "Dupont"),
                                              reinterpret_cast<const unsigned char*>("\x05" "\x83t\x8E 1")};
        for (CPResourceSet* set : {&mTiers, &mAffaires, &mModes, &mAffectations}) {
            for (std::int16_t id = 1; id <= 2; ++id) {
                Str255 name;
                CopyPString(name, names[id - 1], 255);
                const std::uint8_t none = 0;
                set->Add(id, name, &none, 1);
            }
        }
    }
    CPResourceSet* GetAffaires() override { return &mAffaires; }
    CPResourceSet* GetAffectations() override { return &mAffectations; }
    CPResourceSet* GetModes() override { return &mModes; }
    CPResourceSet* GetTiers() override { return &mTiers; }

private:
    CocoaResourceStorage mStorage;
    CPResourceSet mTiers;
    CPResourceSet mAffaires;
    CPResourceSet mModes;
    CPResourceSet mAffectations;
};

std::array<FactureHeader, 3> Headers() {
    std::array<FactureHeader, 3> headers{};
    headers[1].etat = FactureHeader::kDevis;
    headers[1].client = 1;
    headers[1].mode = 2;
    headers[1].mois = 7;
    headers[1].total_ttc = 150.5;
    headers[1].relances = 2;
    headers[2].etat = FactureHeader::kBonLivraison;
    headers[2].client = 999;
    headers[2].affaire = 2;
    headers[2].soldee = 1;
    headers[2].solde = -3.25;
    return headers;
}

void Run(const std::uint8_t* data, std::size_t size, const CPDataEncoding& encoding, NamedListsGroup& group) {
    CPStackHandle selection = CPStackHandle::FromBlock(data, static_cast<std::uint32_t>(size));
    static const std::array<FactureHeader, 3> headers = Headers();
    for (const FactureHeader& header : headers) {
        try {
            QLRFacturesSelMask::Matches(group, header, selection.GetHandle(), encoding);
        } catch (const CPException&) {
            // Out of memory only.
        }
    }
    QLRFacturesSelMask mask;
    Handle rebuilt = nullptr;
    bool made = false;
    try {
        if (QLRFacturesSelMask::FromSelection(mask, selection.GetHandle(), encoding, group))
            made = QLRFacturesSelMask::BuildSelection(mask, rebuilt, encoding, group);
    } catch (const CPException&) {
        // Out of memory: whatever lists were read are freed below.
    }
    CPStackHandle owned = CPStackHandle::FromHandle(rebuilt);
    QLRFacturesSelMask::Dispose(mask);
    if (made && !ValidateSelection(rebuilt, encoding))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_records::PinFrenchUserInParis();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16)
        return 0;
    static NamedListsGroup group;
    Run(data, size, CPDataEncoding::BigEndian(), group);
    Run(data, size, CPDataEncoding::Windows(), group);
    return 0;
}
