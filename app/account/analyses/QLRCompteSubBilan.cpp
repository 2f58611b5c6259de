/*
 * Builds an account's balance over its categories of one type and tests whether a category record
 * has that type.
 */
#include "app/account/analyses/QLRCompteSubBilan.h"

QLRCompteSubBilan::QLRCompteSubBilan(QLRCompte& compte, std::uint8_t kind, bool registered)
    : QLRCompteSubBilanType(kind),
      CPSubResourceSet_T<Categorie>(compte.GetCategoriesSet()),
      QLRCompteBilan(compte, kind, *this, registered) {}

bool QLRCompteSubBilan::Filter(ConstStringPtr, const Categorie& record) {
    return record.type == type;
}
