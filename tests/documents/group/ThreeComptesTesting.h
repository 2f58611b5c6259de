#pragma once
// A company group opened through the container with three open accounts, as the group's analyses
// see them: A in euros, B in dollars at two euros to the dollar, and C left out of the balance
// (its `bilan` flag clear). Each account and the group have the categories "Loyer" and "Ventes"
// and the allocation "Bureau".

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserTotaux.h"
#include "tests/documents/account/AccountTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_three_comptes {

using testing_group_comptes::AddNamed;
using testing_group_comptes::IdOf;

// 'TOTO' messages by number, with the key of the group totals' sales and dashboard messages.
class TotoRecorder : public CPListener {
public:
    explicit TotoRecorder(CPBroadcaster& totals) { totals.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != qlr_toto_message::kKind)
            return;
        numbers.push_back(number);
        if (number == qlr_toto_message::kVentesChanged || number == qlr_toto_message::kTdBChanged)
            keys.push_back(*static_cast<const QLRTotoKey*>(parameter));
    }
    int Count(std::int32_t number) const {
        int count = 0;
        for (std::int32_t n : numbers)
            count += n == number ? 1 : 0;
        return count;
    }
    std::vector<std::int32_t> numbers;
    std::vector<QLRTotoKey> keys;
};

// Attribution month 5 of 2024: the pinned clock's.
constexpr std::uint16_t kMay = 5;
constexpr std::uint16_t k2024 = 2024;
// Main-currency units per dollar.
constexpr double kDollarRate = 2.0;

template <typename Application = testing_group::TestApplication>
class ThreeComptesTest : public testing_group_comptes::GroupComptesTest<Application> {
protected:
    ThreeComptesTest() {
        EXPECT_TRUE(this->app.OpenGroup(this->Spec("Societe.soc"), true));
        group = this->app.GetUserPreferences()->GetGroupDocument();
        for (const char* name : {"Loyer", "Ventes"})
            if (IdOf(group->GetCategoriesSet(), name) == 0)
                AddNamed<Categorie>(group->GetCategoriesSet(), name, Categorie(name[0] == 'L' ? 1 : 2));
        if (IdOf(group->GetAffectationsSet(), "Bureau") == 0)
            AddNamed<Affectation>(group->GetAffectationsSet(), "Bureau");
        usd = AddDollar();
        a = Join("A.cpt", 0);
        b = Join("B.cpt", usd);
        c = Join("C.cpt", 0);
        EXPECT_TRUE(group->SetCompteInModule(3, 5, false));
    }

    // The account's record of that name.
    static std::uint16_t CompteCategorie(QLRCompte& compte, const std::string& name) {
        return static_cast<std::uint16_t>(IdOf(compte.GetCategoriesSet(), name));
    }
    static std::uint16_t CompteAffectation(QLRCompte& compte, const std::string& name) {
        return static_cast<std::uint16_t>(IdOf(compte.GetAffectationsSet(), name));
    }
    std::int16_t GroupCategorie(const std::string& name) const { return IdOf(group->GetCategoriesSet(), name); }
    std::int16_t GroupAffectation(const std::string& name) const {
        return IdOf(group->GetAffectationsSet(), name);
    }

    // An operation of May 2024 in the account's category and allocation (none for an empty name).
    static Operation Made(QLRCompte& compte, double montant, const std::string& categorie,
                          const std::string& affectation = "", std::uint8_t status = 1) {
        Operation operation = testing_account::MakeOperation("Op", montant, status);
        operation.mois = kMay;
        operation.categorie = categorie.empty() ? 0 : CompteCategorie(compte, categorie);
        operation.affectation = affectation.empty() ? 0 : CompteAffectation(compte, affectation);
        return operation;
    }
    static std::uint32_t Add(QLRCompte& compte, double montant, const std::string& categorie,
                             const std::string& affectation = "", std::uint8_t status = 1) {
        Operation operation = Made(compte, montant, categorie, affectation, status);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
    double InEuros(double dollars) const { return group->ConvertToMainDevise(usd, dollars); }

    // The account is open again, B back in dollars.
    QLRCompte* Reopen(std::int32_t position) {
        QLRCompte* compte = group->OpenCompte(position, false);
        EXPECT_NE(compte, nullptr);
        return compte;
    }

    QLRUserPreferences* group = nullptr;
    OSType usd = 0;
    QLRCompte* a = nullptr;
    QLRCompte* b = nullptr;
    QLRCompte* c = nullptr;

private:
    OSType AddDollar() {
        auto* devises = dynamic_cast<CPResourceSet_T<Devise>*>(group->GetDevisesSet());
        EXPECT_NE(devises, nullptr);
        std::int16_t id = IdOf(devises, "USD");
        Devise devise;
        if (id != 0)
            devises->Get(id, devise);
        devise.taux = kDollarRate;
        devise.base = 1.0;
        if (id != 0) {
            devises->Set(id, devise);
        } else {
            id = devises->GetUniqueID();
            devises->Add(id, testing_pstring::P("USD").GetPtr(), devise);
        }
        return group->GetDeviseCode(id);
    }

    // A new account file of the group, open, in that currency (0: the main one), with the
    // group's categories and allocation.
    QLRCompte* Join(const std::string& name, OSType devise) {
        QLRContainerCompte* made = nullptr;
        EXPECT_TRUE(this->app.NewCompte(this->Spec(name), made, 0));
        delete made;
        EXPECT_NE(group->AddCompte(this->Spec(name), 0), 0);
        QLRCompte* compte = group->OpenCompte(group->CountComptes(), false);
        EXPECT_NE(compte, nullptr);
        if (compte == nullptr)
            return nullptr;
        for (const char* category : {"Loyer", "Ventes"})
            if (CompteCategorie(*compte, category) == 0)
                AddNamed<Categorie>(compte->GetCategoriesSet(), category, Categorie(category[0] == 'L' ? 1 : 2));
        if (CompteAffectation(*compte, "Bureau") == 0)
            AddNamed<Affectation>(compte->GetAffectationsSet(), "Bureau");
        if (devise != 0)
            compte->SetDevise(devise);
        return compte;
    }
};

}  // namespace testing_three_comptes
