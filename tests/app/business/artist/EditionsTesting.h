/*
 * Opens a group with two accounts, fills the lists of the professional one and offers helpers to
 * add operations, lay out an edition and read its rows back. A test typically adds operations with
 * AddOp, describes the period and sort with Infos, passes both to an edition through Rows and
 * compares what Details keeps. Category and payer ids held by the fixture are those of `pro`; rows
 * of an edition may carry the group's ids instead, which GroupName turns into names. Rows also
 * leaves the page count in `pages`.
 */
#pragma once
// A company group with two open accounts, "Courant.cpt" and the professional "Pro.cpt", two
// decimals, the clock at 15 June 2024 in Paris; the royalty, withholding, income and expense
// categories and two payers in the professional account only (the editions map them into the
// group); operations built with their split lines. The pages are drawn and compared as the
// printed reports' are.

#include "app/business/artist/QLRUserEditions.h"
#include "tests/app/business/reports/ReportsTesting.h"

#include <string>
#include <vector>

namespace testing_editions {

using testing_reports::Day;

// A split line: its amount and category.
struct Line {
    double montant;
    std::uint16_t categorie;
    // Left out, the split has no payer of its own: AddOp writes this 0 and does not copy the
    // operation's payer.
    std::uint16_t tiers = 0;
    std::string libelle = "Ligne";
};

class EditionsTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    EditionsTest() {
        platform::EnsureApplication();
        // Set before the group opens, and put back by the destructor, because the override
        // outlives the fixture.
        platform::SetClockOverride(testing_reports::kReportsJune15Noon);
        EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
        group = app.GetUserPreferences()->GetGroupDocument();
        group->SetDecimales(2);
        // AddCompte needs `group`, so the accounts come after it; the lists below need `pro` open.
        courant = AddCompte("Courant.cpt", false);
        pro = AddCompte("Pro.cpt", true);
        ecr = Coded(pro, "Droits ecriture", CategorieCode::k751ECR);
        pho = Coded(pro, "Droits photo", CategorieCode::k751PHO);
        cs = Coded(pro, "Cotisations", CategorieCode::k619100);
        csg = Coded(pro, "CSG deductible", CategorieCode::k629000);
        csgNd = Coded(pro, "CSG non deductible", CategorieCode::k108CSG);
        crds = Coded(pro, "CRDS", CategorieCode::k108CRD);
        formation = Coded(pro, "Formation", CategorieCode::k628200);
        ventes = Numbered(pro, "Ventes", Categorie::kIncome, "706000");
        fournitures = Numbered(pro, "Fournitures", Categorie::kExpense, "606000");
        editeur = Payer(pro, "Editions Lune");
        galerie = Payer(pro, "Galerie Azur");
    }
    // The override is global to the process; 0 takes it away so that later tests do not inherit
    // the date.
    ~EditionsTest() override { platform::SetClockOverride(0); }

    QLRCompte* AddCompte(const std::string& name, bool professional) {
        QLRContainerCompte* made = nullptr;
        EXPECT_TRUE(app.NewCompte(Spec(name), made, 0));
        delete made;
        EXPECT_NE(group->AddCompte(Spec(name), 0), 0);
        // Read right after the addition, when the count is the new account's position. The same
        // position then serves to set the module flag and to open the account.
        const std::int32_t position = group->CountComptes();
        group->SetCompteInModule(position, 12, professional);
        QLRCompte* compte = group->OpenCompte(position, false);
        EXPECT_NE(compte, nullptr);
        return compte;
    }
    // The code alone describes the category here, whereas Numbered gives the kind and the account
    // number by hand for categories without a code.
    static std::uint16_t Coded(QLRCompte* compte, const std::string& name, CategorieCode code) {
        Categorie record;
        record.SetCode(code);
        return static_cast<std::uint16_t>(testing_group_comptes::AddNamed<Categorie>(compte->GetCategoriesSet(), name,
                                                                                     record));
    }
    static std::uint16_t Numbered(QLRCompte* compte, const std::string& name, std::uint8_t kind,
                                  const std::string& number) {
        Categorie record(kind);
        preference_testing::SetText(record.noCompte, number);
        return static_cast<std::uint16_t>(testing_group_comptes::AddNamed<Categorie>(compte->GetCategoriesSet(), name,
                                                                                     record));
    }
    // The record is empty apart from the name it is added under, so nothing marks the payer as a
    // social body.
    static std::uint16_t Payer(QLRCompte* compte, const std::string& name) {
        return static_cast<std::uint16_t>(
            testing_group_comptes::AddNamed<UserTiers>(compte->GetTiersSet(), name, UserTiers{}));
    }

    // An operation of the account with its split lines; committed unless a status is given.
    static std::uint32_t AddOp(QLRCompte* compte, const std::string& label, double montant, std::uint16_t categorie,
                               CPDate date, std::uint16_t tiers = 0, const std::vector<Line>& lines = {},
                               std::uint8_t status = 1, CPDate pointe = 0, const std::string& piece = "") {
        // The status is taken as given and does not follow pointe: a reconciled operation needs
        // both status 2 and a date, unlike the artist fixture's AddOp, which derives one from the
        // other.
        Operation operation = testing_account::MakeOperation(label, montant, status, date);
        operation.categorie = categorie;
        operation.tiers = tiers;
        operation.datePointe = pointe;
        // The attribution month always follows the date: Day(20, 3) gives 3. A test that needs
        // another month must set it by other means.
        operation.mois = GetCPDateMonth(date);
        preference_testing::SetText(operation.noPiece, piece);
        std::uint32_t at = 0;
        // Comes before the loop, since each split is attached to the position written into `at`.
        compte->AddOperation(operation, at, false);
        for (const Line& line : lines) {
            SousOperation split = testing_account::MakeSplit(line.libelle, line.montant);
            split.categorie = line.categorie;
            split.tiers = line.tiers;
            std::uint32_t position = 0;
            compte->AddSousOperation(at, split, position);
        }
        return at;
    }

    // By default the period is the whole of the clock's year, from 1 January to 31 December, and
    // whichComptes is 0.
    static QLRLivreComptesInfos Infos(std::uint8_t type, std::uint8_t which = 0, CPDate debut = Day(1, 1),
                                      CPDate fin = Day(31, 12)) {
        QLRLivreComptesInfos infos;
        infos.debut = debut;
        infos.fin = fin;
        infos.whichComptes = which;
        infos.type = type;
        return infos;
    }

    // Laid out on an A4 page; its rows.
    template <typename Edition>
    std::vector<typename Edition::Item> Rows(Edition& edition, const QLRLivreComptesInfos& infos,
                                             Rect page = kA4) {
        // The settings must be in place before GetPageRange, which lays the edition out; the items
        // read below are the result of that layout.
        edition.SetInfos(infos);
        std::uint16_t across = 0;
        std::uint16_t down = 0;
        bool acrossFirst = false;
        edition.GetPageRange(page, across, down, acrossFirst);
        pages = down;
        std::vector<typename Edition::Item> rows;
        // Items are numbered from 1 to the count inclusive, so a loop from 0 would miss the last
        // row.
        for (std::uint32_t index = 1; index <= edition.GetItems().GetCount(); ++index) {
            typename Edition::Item row;
            edition.GetItems().GetItem(index, row);
            rows.push_back(row);
        }
        return rows;
    }
    // The detail rows alone.
    template <typename Item>
    static std::vector<Item> Details(const std::vector<Item>& rows) {
        // Keeps the order of the rows, so indexes into the result follow the printed order without
        // headings or totals.
        std::vector<Item> details;
        for (const Item& row : rows)
            if (row.typeLigne == qlr_edition::kDetail)
                details.push_back(row);
        return details;
    }
    // Takes an id of the group's lists, not one of `pro`. An id of 0 or one the list does not hold
    // gives an empty name rather than an error.
    std::string GroupName(std::uint16_t id, bool tiers) {
        CPPString name;
        CPResourceSet* set = tiers ? group->GetTiersSet() : group->GetCategoriesSet();
        if (id != 0 && set->Exists(static_cast<std::int16_t>(id)))
            set->GetName(static_cast<std::int16_t>(id), name);
        return testing_pstring::Bytes(name);
    }

    // The sides of an A4 sheet in points: 297 mm / 25.4 x 72 is about 842 and 210 mm about 595.
    static constexpr Rect kA4{0, 0, 842, 595};

    QLRUserPreferences* group = nullptr;
    QLRCompte* courant = nullptr;
    QLRCompte* pro = nullptr;
    std::uint16_t ecr = 0, pho = 0, cs = 0, csg = 0, csgNd = 0, crds = 0, formation = 0, ventes = 0, fournitures = 0;
    std::uint16_t editeur = 0, galerie = 0;
    // Written by Rows at each call, so it describes the last edition laid out.
    std::uint16_t pages = 0;
};

}  // namespace testing_editions
