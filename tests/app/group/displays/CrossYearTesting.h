#pragma once
// The sample joinery's year for the group's cross tables: every account counted by the cross
// follow-ups over the twelve months of its operations, and its business account's first receipts
// (with their split lines) and expenses given one of the group's two allocations and one of two
// business cases, which the account and the group both hold under the same names.

#include "app/group/analyses/cross/QLRUserSuiviCroise.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "tests/app/group/displays/GroupYearTesting.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace testing_cross_year {

using testing_mainwindow::Mac;

inline constexpr const char* kAffectations[] = {"Chantier Morel", "Atelier"};
inline constexpr const char* kAffaires[] = {"Cuisine Martin", "Escalier Lefèvre"};
// How many receipts and expenses each of the two gets.
inline constexpr int kTaggedEach = 2;

// The record of that name in the set, added when it has none.
inline std::int16_t RecordNamed(CPResourceSet& set, const char* name, void* data, std::uint32_t size) {
    std::int16_t id = 0;
    if (set.GetByName(Mac(name).GetPtr(), &id, data, size))
        return id;
    const std::int16_t added = set.GetUniqueID();
    set.Add(added, Mac(name).GetPtr(), data, size);
    return added;
}

// The joinery's year counted, its allocations (the fixture's, already in the group) and business
// cases given to its business account's first receipts and expenses.
inline void TagYear(QLRUserPreferences& group) {
    testing_group_year::CountEveryAccount(group, QLRUserSuiviCroise::kModuleNumber);
    testing_group_year::StoreYear<QLRCompteBilanCroisePrefs>(
        group, [&](QLRCompteBilanCroisePrefs& prefs) { group.GetBilanCroisePrefs(prefs); },
        [&](const QLRCompteBilanCroisePrefs& prefs) { group.SetBilanCroisePrefs(prefs); });
    QLRCompte& compte = *group.TakeCompte(1);
    std::uint16_t affectations[2]{};
    std::uint16_t affaires[2]{};
    for (int i = 0; i < 2; ++i) {
        Affectation affectation{};
        affectations[i] = static_cast<std::uint16_t>(
            RecordNamed(*compte.GetAffectationsSet(), kAffectations[i], &affectation, sizeof affectation));
        UserAffaire affaire{};
        RecordNamed(*group.GetAffairesSet(), kAffaires[i], &affaire, sizeof affaire);
        affaires[i] = static_cast<std::uint16_t>(
            RecordNamed(*compte.GetAffairesSet(), kAffaires[i], &affaire, sizeof affaire));
    }
    std::vector<std::pair<std::uint32_t, Operation>> changes;
    int receipts = 0;
    int expenses = 0;
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more; more = compte.NextOperation(operation, position)) {
        int& count = operation.montant > 0 ? receipts : expenses;
        if (count >= 2 * kTaggedEach)
            continue;
        const int which = count++ / kTaggedEach;
        operation.affectation = affectations[which];
        operation.affaire = affaires[which];
        changes.emplace_back(position, operation);
    }
    EXPECT_EQ(changes.size(), 4u * kTaggedEach);
    for (const auto& [at, changed] : changes) {
        compte.ChangeOperation(at, changed);
        // An invoice's receipt books its lines as split lines, which the tables read: they take
        // the operation's tags.
        std::vector<std::pair<std::uint32_t, SousOperation>> lines;
        SousOperation split;
        std::uint32_t splitAt = 0;
        for (bool more = compte.FirstSousOperation(changed, split, splitAt); more;
             more = compte.NextSousOperation(changed, split, splitAt)) {
            split.affectation = changed.affectation;
            split.affaire = changed.affaire;
            lines.emplace_back(splitAt, split);
        }
        for (const auto& [line, tagged] : lines)
            compte.ChangeSousOperation(at, tagged, line);
    }
}

}  // namespace testing_cross_year
