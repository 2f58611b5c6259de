#pragma once
// The messages an account broadcasts (kind 'CPTE'), all synchronous, and the records their
// parameter points to. Operations and split lines are named by their positions in the account
// file's data part.

#include "framework/foundation/text/CPTypes.h"
#include "model/records/AmountRecords.h"

#include <cstdint>

struct Operation;
struct SousOperation;

namespace qlr_compte_message {
constexpr OSType kKind = FourCC("CPTE");
constexpr std::int32_t kDeviseSet = 1;             // the account's QLRCompteDefaultValues
constexpr std::int32_t kBanqueInfosSet = 2;        // the account's QLRCompteBanqueInfos
constexpr std::int32_t kAddressSet = 3;            // the account's QLRCompteDefaultValues
constexpr std::int32_t kDefaultValuesSet = 4;      // the account's QLRCompteDefaultValues
constexpr std::int32_t kListPrefsSet = 5;          // the account's QLRCompteListPrefs
constexpr std::int32_t kOperationAdded = 6;        // QLROperationMessage; stored
constexpr std::int32_t kOperationChanged = 7;      // QLROperationChangeMessage; stored
constexpr std::int32_t kOperationDeleted = 8;      // QLROperationMessage; its split lines deleted, itself still live
constexpr std::int32_t kSousOperationAdded = 9;    // QLRSousOperationMessage; stored
constexpr std::int32_t kSousOperationChanged = 10; // QLRSousOperationChangeMessage; not yet stored
constexpr std::int32_t kSousOperationDeleted = 11; // QLRSousOperationMessage; stored
constexpr std::int32_t kReportsChanged = 12;       // QLRReportsMessage
constexpr std::int32_t kRemiseInfosSet = 13;       // the caller's RemiseInfos
constexpr std::int32_t kTitresSoldes = 14;         // QLRTitresSoldesMessage
// A record added to one of the account's lists, for the views that show it: the account.
constexpr std::int32_t kCategorieAdded = 15;
constexpr std::int32_t kAffectationAdded = 16;
constexpr std::int32_t kModeAdded = 17;
constexpr std::int32_t kTypeSet = 18;              // a byte: the type
constexpr std::int32_t kTitresSet = 19;            // a byte: the flag
constexpr std::int32_t kBeginChanges = 20;         // null
constexpr std::int32_t kEndChanges = 21;           // null
constexpr std::int32_t kTauxTVAAdded = 22;         // the account
constexpr std::int32_t kTiersAdded = 23;           // the account
constexpr std::int32_t kAffaireAdded = 24;         // the account
constexpr std::int32_t kEcheancierPrefsSet = 25;   // null
constexpr std::int32_t kDateVerrouillageSet = 26;  // a CPDate: the lock date
}  // namespace qlr_compte_message

struct QLROperationMessage {
    std::uint32_t position;
    const Operation* operation;
};

struct QLROperationChangeMessage {
    std::uint32_t position;
    const Operation* former;
    const Operation* current;
};

// The parent as it stands once the split line is added or deleted; the deleted line is marked so.
struct QLRSousOperationMessage {
    std::uint32_t operationPosition;
    const Operation* operation;
    std::uint32_t position;
    const SousOperation* sousOperation;
};

struct QLRSousOperationChangeMessage {
    std::uint32_t operationPosition;
    const Operation* operation;
    std::uint32_t position;
    const SousOperation* former;
    const SousOperation* current;
};

// The initial balances before the change, and the new ones.
struct QLRReportsMessage {
    MontantSet former;
    const MontantSet* current;
};

// The securities amounts by status, and the value given.
struct QLRTitresSoldesMessage {
    MontantSet soldes;
    double value;
};
