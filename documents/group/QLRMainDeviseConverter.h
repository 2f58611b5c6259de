#pragma once
// The amounts of one account brought into the group's main currency as the group's analyses read
// them: an account without a currency, or in the main currency itself (record 1 of the currency
// set), keeps its amounts; any other is converted amount by amount, on copies of its records.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class QLRCompte;
class QLRUserPreferences;
struct Operation;
struct SousOperation;

class QLRMainDeviseConverter {
public:
    explicit QLRMainDeviseConverter(QLRUserPreferences& group) : mGroup(&group) {}

    // The account's currency, its id in the group's currency set (0 when the set lacks it) and its
    // rate as they stand now: note the account again after a currency changed.
    void NoteCompte(QLRCompte& compte);
    void NoteDevise(OSType code);
    OSType GetDevise() const { return mDevise; }
    std::int16_t GetDeviseId() const { return mDeviseId; }
    bool Converts() const { return mDevise != 0 && mDeviseId != 1; }

    double Convert(double amount) const;
    // Copies whose four amounts (an operation's own and its split lines' sums, each with its VAT)
    // or two (a split line's, with its VAT) are converted.
    Operation Converted(const Operation& operation) const;
    SousOperation Converted(const SousOperation& split) const;

private:
    QLRUserPreferences* mGroup;
    OSType mDevise = 0;
    std::int16_t mDeviseId = 0;
    // Read once per account noted: the walks convert every line at it.
    double mRate = 1.0;
};
