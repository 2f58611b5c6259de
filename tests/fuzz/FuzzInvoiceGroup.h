#pragma once
// A scratch company group holding three documents, for the fuzz targets of the invoice list.

#include "tests/fuzz/FuzzGroup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_invoices {

class SmallGroup {
public:
    // `prefix` names the folder under /tmp; `group` stays null when the file cannot be made.
    explicit SmallGroup(const std::string& prefix) : mScratch(prefix) {
        if (!mScratch.group)
            return;
        for (int n = 1; n <= 3; ++n) {
            Facture facture;
            facture.header.date = static_cast<CPDate>(3'800'000'000u + 86'400u * n);
            facture.header.total_ht = 10.0 * n;
            std::uint32_t position = 0;
            mScratch.group->AddFacture(facture, position, false);
            positions.push_back(position);
        }
        group = mScratch.group.get();
    }

private:
    fuzz_group::ScratchGroup mScratch;

public:
    QLR3UserPreferences* group = nullptr;
    std::vector<std::uint32_t> positions;
};

}  // namespace fuzz_invoices
