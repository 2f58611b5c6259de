#pragma once
// One line of a bank statement as a bank script or a download delivers it: the account script's
// call-back fills it, the statement import reads it.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Packed as the other stored records are.
#pragma pack(push, 2)

struct CPComptaReleveItem {
    static constexpr std::uint8_t kBalance = 1;
    static constexpr std::uint8_t kOperation = 2;
    static constexpr std::uint8_t kPendingCard = 3;

    std::uint8_t type;
    std::uint32_t reserved;
    CPDate date;
    unsigned char libelle[256];
    unsigned char devise[4];
    // With the bank's sign; the balance itself for a balance line.
    double montant;
    // The amount in euros.
    double solde;
    unsigned char numero[15];
    std::uint8_t flag;

    // Everything 0 or empty, the padding and the date too: no clock reading.
    CPComptaReleveItem() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<CPComptaReleveItem>);
