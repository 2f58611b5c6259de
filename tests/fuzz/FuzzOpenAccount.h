#pragma once
// A real account opened from a data part written into a scratch file, for the targets that drive
// an account's own code; kept by the caller for the whole run.

#include "documents/account/QLR3Compte.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fuzz_account {

// Null when the scratch file cannot be written or named.
inline std::unique_ptr<QLR3Compte> OpenScratchAccount(ScratchAccount& scratch, const std::vector<std::uint8_t>& part) {
    CPFileSpec spec;
    if (!scratch.Fill(part.data(), part.size()) || !PathToFileSpec(scratch.File(), spec))
        return nullptr;
    auto opened = std::make_unique<QLR3Compte>(nullptr, nullptr, spec);
    opened->Open(false, true, false);
    return opened;
}

}  // namespace fuzz_account
