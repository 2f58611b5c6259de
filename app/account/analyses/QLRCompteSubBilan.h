#pragma once
// The expense, income and savings balances: the category balance over the categories of one type,
// the module being also the sub-set that gives it its rows. A category whose type changes leaves
// one of these analyses and enters another at once. The account's and the group's balances share
// the sub-set part.

#include "app/account/analyses/QLRCompteBilan.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/GroupListRecords.h"

#include <cstdint>

// The type kept, set before the sub-set can ask its filter.
struct QLRCompteSubBilanType {
    explicit QLRCompteSubBilanType(std::uint8_t kind) : type(kind <= 3 ? kind : 0) {}
    std::uint8_t type;
};

// A balance (of an account, of the group) over the document's categories of the kind's type.
template <typename Bilan, typename Document>
class QLRSubBilan_T : private QLRCompteSubBilanType, public CPSubResourceSet_T<Categorie>, public Bilan {
public:
    // Kind 1 expenses, 2 income, 3 savings.
    QLRSubBilan_T(Document& document, std::uint8_t kind, bool registered)
        : QLRCompteSubBilanType(kind),
          CPSubResourceSet_T<Categorie>(document.GetCategoriesSet()),
          Bilan(document, kind, *this, registered) {}

    bool Filter(ConstStringPtr, const Categorie& record) override { return record.type == type; }
    std::uint8_t GetType() const { return type; }

    using Bilan::AddListener;
    using Bilan::ListenToMessage;
    using Bilan::RemoveListener;
};

class QLRCompteSubBilan : public QLRSubBilan_T<QLRCompteBilan, QLRCompte> {
public:
    using QLRSubBilan_T::QLRSubBilan_T;
};
