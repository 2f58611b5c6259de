#pragma once
// A company group of three open accounts (A in euros, B in dollars at two euros, C) whose lists of
// third parties spell one client in several ways: "Dupont Électricité" in the group and in A,
// "DUPONT ÉLECTRICITÉ" in B, and C without it (a test may give C "dupont electricite", which the
// group then holds as a record of its own, being another name to the group's file). The group also has the client "Martin", the
// supplier "Bois SA" and the partner "Paul". Every account takes part in the balances by third
// party (C included) and in the professional accounts.

#include "app/business/thirdparties/QLRTiersKinds.h"
#include "documents/group/QLRUserPreferences.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_tiers {

using namespace testing_user_analyses;

// Mac Roman: É and é.
inline const std::string kDupont = "Dupont \x83lectricit\x8E";
inline const std::string kDupontB = "DUPONT \x83LECTRICIT\x83";
inline const std::string kDupontC = "dupont electricite";

class TiersTest : public UserAnalysisTest {
protected:
    TiersTest() {
        dupont = AddGroupTiers(kDupont, qlr_tiers_kind::kClient);
        martin = AddGroupTiers("Martin", qlr_tiers_kind::kClient);
        bois = AddGroupTiers("Bois SA", qlr_tiers_kind::kFournisseur);
        paul = AddGroupTiers("Paul", qlr_tiers_kind::kAssocie);
        for (std::int32_t position = 1; position <= 3; ++position) {
            group->SetCompteInModule(position, 5, true);
            group->SetCompteInModule(position, 12, true);
        }
        AddCompteTiers(*a, kDupont);
        AddCompteTiers(*b, kDupontB);
        for (QLRCompte* compte : {a, b, c}) {
            AddCompteTiers(*compte, "Martin");
            AddCompteTiers(*compte, "Bois SA");
        }
    }

    std::int16_t AddGroupTiers(const std::string& name, std::uint8_t kind) {
        UserTiers record;
        record.type = kind;
        return testing_group_comptes::AddNamed<UserTiers>(group->GetTiersSet(), name, record);
    }
    static std::uint16_t AddCompteTiers(QLRCompte& compte, const std::string& name) {
        if (const std::int16_t id = IdOf(compte.GetTiersSet(), name); id != 0)
            return static_cast<std::uint16_t>(id);
        return static_cast<std::uint16_t>(testing_group_comptes::AddNamed<UserTiers>(compte.GetTiersSet(), name));
    }
    static std::uint16_t CompteTiers(QLRCompte& compte, const std::string& name) {
        return static_cast<std::uint16_t>(IdOf(compte.GetTiersSet(), name));
    }
    void SetKind(std::int16_t id, std::uint8_t kind) {
        UserTiers record;
        group->GetTiersSet()->Get(id, &record, sizeof record);
        record.type = kind;
        group->GetTiersSet()->Set(id, &record, sizeof record);
    }

    // An operation of the attribution month (May 2024 by default) for that third party of the
    // account (0: none), of that status; its position.
    static std::uint32_t AddFor(QLRCompte& compte, double montant, std::uint16_t tiers, std::uint8_t status = 1,
                                std::uint16_t month = kMay, std::uint16_t year = k2024) {
        Operation operation = testing_account::MakeOperation("Op", montant, status);
        operation.tiers = tiers;
        operation.mois = month;
        operation.date = MakeCPDate(15, month, year);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }

    std::int16_t dupont = 0;
    std::int16_t martin = 0;
    std::int16_t bois = 0;
    std::int16_t paul = 0;
};

}  // namespace testing_tiers
