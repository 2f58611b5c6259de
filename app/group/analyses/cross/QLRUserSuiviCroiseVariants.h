/*
 * Binds fixed pairs of group lists to small classes that callers can create by name. The constants
 * at the top each describe one pairing: a first list with a flag, a second list with a flag, then
 * two numbers. The classes below add no data or behaviour of their own; their constructors hand
 * the group, one constant and the `registered` choice to the shared base, which does the work. A
 * new pairing therefore takes two steps: a constant here and a class that passes it on.
 */
#pragma once
// The group's cross follow-ups of its menus: each one list of the group against another, its title
// and its module id. Each reads the group's one cross record when built and, registered, writes it
// back when it goes.

#include "app/group/analyses/cross/QLRUserSuiviCroise.h"

#include <cstdint>

namespace qlr_suivi_croise {
// The values are positional, so swapping the two lists or the two flags would still compile and
// describe another pairing. The fifth value differs in each constant; the last is common to the
// pairings with the same first list, here 1034.
constexpr QLRUserSuiviCroiseKind kAffectationsCategories{
    QLRUserCrossList::kAffectations, false, QLRUserCrossList::kCategories, false, 45, 1034};
// The second flag is false here, though the same second list has it true under income, expenses
// and categories. It belongs to the pairing, not to the list.
constexpr QLRUserSuiviCroiseKind kAffectationsAffaires{
    QLRUserCrossList::kAffectations, false, QLRUserCrossList::kAffaires, false, 46, 1034};
constexpr QLRUserSuiviCroiseKind kAffectationsTiers{
    QLRUserCrossList::kAffectations, false, QLRUserCrossList::kTiers, true, 47, 1034};
constexpr QLRUserSuiviCroiseKind kRecettesAffectations{
    QLRUserCrossList::kRecettes, false, QLRUserCrossList::kAffectations, true, 50, 1049};
constexpr QLRUserSuiviCroiseKind kRecettesAffaires{
    QLRUserCrossList::kRecettes, false, QLRUserCrossList::kAffaires, true, 51, 1049};
// The other two income pairings set the second flag; this one leaves it off, as the supplier
// pairing does under expenses.
constexpr QLRUserSuiviCroiseKind kRecettesClients{
    QLRUserCrossList::kRecettes, false, QLRUserCrossList::kClients, false, 52, 1049};
constexpr QLRUserSuiviCroiseKind kDepensesAffectations{
    QLRUserCrossList::kDepenses, false, QLRUserCrossList::kAffectations, true, 55, 1050};
constexpr QLRUserSuiviCroiseKind kDepensesAffaires{
    QLRUserCrossList::kDepenses, false, QLRUserCrossList::kAffaires, true, 56, 1050};
constexpr QLRUserSuiviCroiseKind kDepensesFournisseurs{
    QLRUserCrossList::kDepenses, false, QLRUserCrossList::kFournisseurs, false, 57, 1050};
// This pairing and the next are the only ones whose first flag is set too.
constexpr QLRUserSuiviCroiseKind kCategoriesAffectations{
    QLRUserCrossList::kCategories, true, QLRUserCrossList::kAffectations, true, 61, 1051};
constexpr QLRUserSuiviCroiseKind kCategoriesAffaires{
    QLRUserCrossList::kCategories, true, QLRUserCrossList::kAffaires, true, 62, 1051};
}  // namespace qlr_suivi_croise

// Allocations by category.
class QLRUserAffectationsCategoriesSuiviCroise : public QLRUserSuiviCroise {
public:
    // The constant has static storage, so it outlives whatever the base does with it, even if the
    // base keeps a reference.
    QLRUserAffectationsCategoriesSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kAffectationsCategories, registered) {}
};

// Allocations by business case.
class QLRUserAffectationsAffairesSuiviCroise : public QLRUserSuiviCroise {
public:
    QLRUserAffectationsAffairesSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kAffectationsAffaires, registered) {}
};

// Allocations by third party.
class QLRUserAffectationsTiersSuiviCroise : public QLRUserSuiviCroise {
public:
    QLRUserAffectationsTiersSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kAffectationsTiers, registered) {}
};

// Income by allocation.
class QLRUserRecettesAffectationsSuiviCroise : public QLRUserSuiviCroise {
public:
    // The order of the pair counts: allocations are the second list here, while in the three
    // classes above they are the first.
    QLRUserRecettesAffectationsSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kRecettesAffectations, registered) {}
};

// Income by business case.
class QLRUserRecettesAffairesSuiviCroise : public QLRUserSuiviCroise {
public:
    QLRUserRecettesAffairesSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kRecettesAffaires, registered) {}
};

// Income by client.
class QLRUserRecettesClientsSuiviCroise : public QLRUserSuiviCroise {
public:
    QLRUserRecettesClientsSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kRecettesClients, registered) {}
};

// Expenses by allocation.
class QLRUserDepensesAffectationsSuiviCroise : public QLRUserSuiviCroise {
public:
    QLRUserDepensesAffectationsSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kDepensesAffectations, registered) {}
};

// Expenses by business case.
class QLRUserDepensesAffairesSuiviCroise : public QLRUserSuiviCroise {
public:
    QLRUserDepensesAffairesSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kDepensesAffaires, registered) {}
};

// Expenses by supplier.
class QLRUserDepensesFournisseursSuiviCroise : public QLRUserSuiviCroise {
public:
    QLRUserDepensesFournisseursSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kDepensesFournisseurs, registered) {}
};

// The result by allocation.
class QLRUserCategoriesAffectationsSuiviCroise : public QLRUserSuiviCroise {
public:
    // What is called the result is the categories list crossed with the allocations, with both
    // flags set.
    QLRUserCategoriesAffectationsSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kCategoriesAffectations, registered) {}
};

// The result by business case.
class QLRUserCategoriesAffairesSuiviCroise : public QLRUserSuiviCroise {
public:
    QLRUserCategoriesAffairesSuiviCroise(QLRUserPreferences& group, bool registered)
        : QLRUserSuiviCroise(group, qlr_suivi_croise::kCategoriesAffaires, registered) {}
};
