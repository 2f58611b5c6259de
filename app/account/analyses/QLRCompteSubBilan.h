#pragma once
// The expense, income and savings balances: the category balance over the account's categories of
// one type, the module being also the sub-set that gives it its rows. A category whose type
// changes leaves one of these analyses and enters another at once.

#include "app/account/analyses/QLRCompteBilan.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/GroupListRecords.h"

#include <cstdint>

// The type kept, set before the sub-set can ask its filter.
struct QLRCompteSubBilanType {
    explicit QLRCompteSubBilanType(std::uint8_t kind) : type(kind <= 3 ? kind : 0) {}
    std::uint8_t type;
};

class QLRCompteSubBilan : private QLRCompteSubBilanType,
                          public CPSubResourceSet_T<Categorie>,
                          public QLRCompteBilan {
public:
    // Kind 1 expenses, 2 income, 3 savings.
    QLRCompteSubBilan(QLRCompte& compte, std::uint8_t kind, bool registered);

    bool Filter(ConstStringPtr name, const Categorie& record) override;
    std::uint8_t GetType() const { return type; }

    using QLRCompteBilan::AddListener;
    using QLRCompteBilan::ListenToMessage;
    using QLRCompteBilan::RemoveListener;
};
