/*
 * Opens a real company group with one account and leaves pointers and list ids in the fixture, so
 * that a test can go straight to adding operations and computing the synthesis. The constructor
 * must run in its written order: the clock, the group, the account, then the categories and payers
 * that live in the account's own lists, and last the activity settings of the group. Tests then
 * call AddOp to fill the account and Compute to get the result, which reads the group rather than
 * any copy kept here. SetActivite changes single settings between two computations.
 */
#pragma once
// A company group with one professional account "Pro.cpt", the royalty, other-income and
// contribution categories and the social body among its lists, a writer declared as BNC with
// 20,000 of income the year before and 18,000 two years before, begun in 2015, exempted from
// withholding in 2024 and 2022, a member of the URSSAF; the scales' defaults of 2024; the clock at
// 15 June 2024, 10:00 in Paris.

#include "app/business/artist/SyntheseData.h"
#include "documents/account/QLRCompte.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/RecordText.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_artist {

using testing_group_comptes::AddNamed;

// 15 June 2024, 10:00 in Paris.
constexpr std::int64_t kJune15Morning = 1718438400;

// The default year is the one the clock is set to, so Day(1, 6) is 1 June 2024 and falls before
// "today".
inline CPDate Day(std::uint32_t day, std::uint32_t month, std::uint32_t year = 2024) {
    return MakeCPDate(day, month, year);
}

// A line of an operation: its amount, category, attribution month.
struct SplitLine {
    // There are no defaults: a mois left out of the braces is 0 and AddOp stores it as it is,
    // without falling back on the operation's date.
    double montant;
    std::uint16_t categorie;
    std::uint16_t mois;
};

class ArtistTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    ArtistTest() {
        platform::EnsureApplication();
        // 1718438400 is 08:00 UTC, hence 10:00 in Paris on summer time. It comes before the group
        // is opened so that the set-up already sees the test's date.
        platform::SetClockOverride(kJune15Morning);
        EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
        group = app.GetUserPreferences()->GetGroupDocument();
        QLRContainerCompte* made = nullptr;
        EXPECT_TRUE(app.NewCompte(Spec("Pro.cpt"), made, 0));
        // Only the creation of the account needs this container; from here on the account is
        // reached through the group.
        delete made;
        EXPECT_NE(group->AddCompte(Spec("Pro.cpt"), 0), 0);
        // The account just added is taken to be the last one, so its position is the count. Adding
        // another account before the next line would open the wrong one.
        group->SetCompteInModule(group->CountComptes(), 12, true);
        compte = group->OpenCompte(group->CountComptes(), false);
        EXPECT_NE(compte, nullptr);
        ecr = AddCategorie("Droits écriture", CategorieCode::k751ECR);
        pho = AddCategorie("Droits photo", CategorieCode::k751PHO);
        cs = AddCategorie("Cotisations", CategorieCode::k619100);
        csg = AddCategorie("CSG", CategorieCode::k629000);
        vieillesse = AddCategorie("Vieillesse", CategorieCode::k619000);
        Categorie income(Categorie::kIncome);
        autre = static_cast<std::uint16_t>(AddNamed<Categorie>(compte->GetCategoriesSet(), "Ventes", income));
        depense = static_cast<std::uint16_t>(AddNamed<Categorie>(compte->GetCategoriesSet(), "Fournitures",
                                                                 Categorie(Categorie::kExpense)));
        UserTiers body{};
        // The body is completed before it is added, since the set is given the finished record.
        body.MakeAgessa();
        SetRecordText(body.noCompte, CPPString::FromCString("437AGE"));
        agessa = static_cast<std::uint16_t>(AddNamed<UserTiers>(compte->GetTiersSet(), "URSSAF AA", body));
        editeur = static_cast<std::uint16_t>(AddNamed<UserTiers>(compte->GetTiersSet(), "Editeur", UserTiers{}));
        SetActivite([](QLRUserAuteurActivitePrefs& p) {
            p.ecrivain = 1;
            p.ecrivain_bnc = 1;
            p.ecrivain_N_1 = 20000;
            p.ecrivain_N_2 = 18000;
            p.debutActivite = MakeCPDate(1, 1, 2015);
            p.dispensePrecompte_N = 1;
            p.dispensePrecompte_N_2 = 1;
            p.organisme = 1;
        });
    }

    // The id returned belongs to the account's category set, so it suits operations of `compte`.
    std::uint16_t AddCategorie(const std::string& name, CategorieCode code) {
        Categorie categorie;
        categorie.SetCode(code);
        return static_cast<std::uint16_t>(AddNamed<Categorie>(compte->GetCategoriesSet(), name, categorie));
    }
    // Reads the settings, lets the caller change them and writes them back, so a test that sets
    // one field keeps what the constructor put in the others.
    void SetActivite(const std::function<void(QLRUserAuteurActivitePrefs&)>& change) {
        QLRUserAuteurActivitePrefs prefs;
        group->GetAuteurActivitePrefs(prefs);
        change(prefs);
        group->SetAuteurActivitePrefs(prefs, false);
    }
    // An operation of the account: reconciled on `pointe` (status 2), else committed (status 1),
    // attributed to `mois` (its date's month unless given), with its split lines; a status given wins.
    std::uint32_t AddOp(double montant, std::uint16_t categorie, CPDate date, CPDate pointe = 0,
                        std::uint16_t tiers = 0, int mois = -1, const std::vector<SplitLine>& lines = {},
                        int status = -1) {
        // -1 stands for no status, so an explicit 0 is kept. Without one, a pointe of Day(3, 5)
        // gives 2 and a pointe of 0 gives 1.
        const auto kept = static_cast<std::uint8_t>(status >= 0 ? status : (pointe != 0 ? 2 : 1));
        Operation operation = testing_account::MakeOperation("Op", montant, kept, date);
        operation.categorie = categorie;
        operation.datePointe = pointe;
        operation.tiers = tiers;
        // With a date of 20 March, mois -1 gives 3 and mois 2 gives 2; an explicit 0 stays 0.
        operation.mois = mois < 0 ? GetCPDateMonth(date) : static_cast<std::uint16_t>(mois);
        std::uint32_t at = 0;
        // Must precede the split lines, which are attached through the position it writes into
        // `at`.
        compte->AddOperation(operation, at, false);
        for (const SplitLine& line : lines) {
            SousOperation split = testing_account::MakeSplit("Ligne", line.montant);
            split.categorie = line.categorie;
            split.mois = line.mois;
            std::uint32_t splitAt = 0;
            compte->AddSousOperation(at, split, splitAt);
        }
        return at;
    }
    // A reference of 0 means the clock's date, 15 June 2024. The flag handed back beside the data
    // goes to avecEngage, which each call overwrites.
    SyntheseData Compute(CPDate reference = 0, bool everyMonth = false) {
        SyntheseData data;
        bool engage = false;
        ComputeSynthese(*group, nullptr, reference != 0 ? reference : GetCurrentCPDate(), everyMonth, data, engage);
        avecEngage = engage;
        return data;
    }

    QLRUserPreferences* group = nullptr;
    QLRCompte* compte = nullptr;
    std::uint16_t ecr = 0, pho = 0, cs = 0, csg = 0, vieillesse = 0, autre = 0, depense = 0;
    std::uint16_t agessa = 0, editeur = 0;
    bool avecEngage = false;
};

}  // namespace testing_artist
