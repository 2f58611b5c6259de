#pragma once
// A company group of three open professional accounts (A in euros, B in dollars at two euros, C),
// all counted in the balance, with two business cases: "Chantier Lefèvre" (in the group, A and B) and "Cuisine" (in the group
// and in every account). The group's totals count an account's business case under the group's
// of the very same name.

#include "documents/group/QLRUserPreferences.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_affaires {

using namespace testing_user_analyses;

// Mac Roman: è.
inline const std::string kLefevre = "Chantier Lef\x8Fvre";

class AffairesTest : public UserAnalysisTest {
protected:
    AffairesTest() {
        lefevre = AddGroupAffaire(kLefevre);
        cuisine = AddGroupAffaire("Cuisine");
        for (std::int32_t position = 1; position <= 3; ++position) {
            group->SetCompteInModule(position, 5, true);
            group->SetCompteInModule(position, 12, true);
        }
        AddCompteAffaire(*a, kLefevre);
        AddCompteAffaire(*b, kLefevre);
        for (QLRCompte* compte : {a, b, c})
            AddCompteAffaire(*compte, "Cuisine");
    }

    std::int16_t AddGroupAffaire(const std::string& name, double objectif = 0.0, std::uint16_t color = 0) {
        UserAffaire record;
        record.objectif = objectif;
        record.colorID = color;
        return testing_group_comptes::AddNamed<UserAffaire>(group->GetAffairesSet(), name, record);
    }
    static std::uint16_t AddCompteAffaire(QLRCompte& compte, const std::string& name) {
        if (const std::int16_t id = IdOf(compte.GetAffairesSet(), name); id != 0)
            return static_cast<std::uint16_t>(id);
        return static_cast<std::uint16_t>(testing_group_comptes::AddNamed<UserAffaire>(compte.GetAffairesSet(), name));
    }
    static std::uint16_t CompteAffaire(QLRCompte& compte, const std::string& name) {
        return static_cast<std::uint16_t>(IdOf(compte.GetAffairesSet(), name));
    }

    // An operation of the attribution month (May 2024 by default) for that business case of the
    // account (0: none), of that status, with that VAT part; its position.
    static std::uint32_t AddFor(QLRCompte& compte, double montant, std::uint16_t affaire, std::uint8_t status = 1,
                                std::uint16_t month = kMay, std::uint16_t year = k2024, double tva = 0.0) {
        Operation operation = testing_account::MakeOperation("Op", montant, status);
        operation.affaire = affaire;
        operation.mois = month;
        operation.date = MakeCPDate(15, month, year);
        operation.montantTva = tva;
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }

    std::int16_t lefevre = 0;
    std::int16_t cuisine = 0;
};

}  // namespace testing_affaires
