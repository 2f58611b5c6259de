#pragma once
// A group file whose store can refuse a new invoice quietly (as after an error already shown), or
// fail a change, at the test's word.

#include "documents/group/QLR3UserPreferences.h"
#include "framework/foundation/core/CPException.h"

#include <cstdint>

namespace testing_group_file {

class FailingGroup final : public QLR3UserPreferences {
public:
    using QLR3UserPreferences::QLR3UserPreferences;

    void StoreFacture(QLRStoreFactureRequest& request) override {
        if (refuseAdds)
            throw CPException::FromCode(cp_error::kAlreadyReported);
        QLR3UserPreferences::StoreFacture(request);
    }
    void ChangeFacture(std::uint32_t position, const Facture& former, const Facture& facture) override {
        if (failChanges)
            throw CPException::FromCode(-36);
        QLR3UserPreferences::ChangeFacture(position, former, facture);
    }
    using QLR3UserPreferences::ChangeFacture;

    bool refuseAdds = false;
    bool failChanges = false;
};

}  // namespace testing_group_file
