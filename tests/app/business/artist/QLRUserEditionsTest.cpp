// The three artist-author editions: which entries become rows and with which amounts, their
// order and groups, the pages they are cut into and what a page draws.

#include "tests/app/business/artist/EditionsTesting.h"

#include "app/shell/QLRTexts.h"
#include "framework/graphics/CPPrintPreview.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using testing_editions::Day;
using testing_editions::EditionsTest;
using testing_editions::Line;
using testing_reports::DrawAll;
using testing_reports::DrawOne;
using testing_reports::ExpectGolden;
using testing_reports::Has;
using testing_reports::Texts;

class UserEditionsTest : public EditionsTest {
protected:
    QLRUserEditionDroits droits{group, nullptr};
    QLRUserEditionRevenus revenus{group, nullptr};
    QLRUserEditionCharges charges{group, nullptr};
};

// ---- Rights received ----

TEST_F(UserEditionsTest, RoyaltyRowsCarryTheWithholdingsThatFollowThem) {
    // Withholdings after the royalty split line; the CS line before it is ignored.
    AddOp(pro, "Contrat", 923.0, 0, Day(10, 3), editeur,
          {{-9.0, cs}, {1000.0, ecr, editeur}, {-4.0, cs}, {-68.0, csg}, {-5.0, crds}});
    // Non-deductible CSG and training go to their columns; the operation's own royalty part
    // and a royalty split line make one row.
    AddOp(pro, "Album", 696.0, pho, Day(12, 4), galerie, {{200.0, ecr}, {-3.0, csgNd}, {-1.0, formation}});
    // A royalty of 0.00 still gives a row.
    AddOp(pro, "Avance nulle", 0.0, ecr, Day(2, 5));
    // A planned operation, and one reconciled after the period, are left out.
    AddOp(pro, "Prevue", 300.0, ecr, Day(3, 5), 0, {}, 0);
    AddOp(pro, "Pointee tard", 300.0, ecr, Day(28, 12, 2024), 0, {}, 2, Day(4, 1, 2025));
    // Not a royalty.
    AddOp(pro, "Vente", 80.0, ventes, Day(4, 5));

    const auto rows = Details(Rows(droits, Infos(7)));
    ASSERT_EQ(rows.size(), 3u);
    struct Expected {
        std::uint32_t sousOperation;
        double brut, precompte, cs, csg, crds, formation;
        std::string tiers;
    };
    const Expected expected[] = {
        {1, 1000.0, -77.0, -4.0, -68.0, -5.0, 0.0, "Editions Lune"},
        {0, 700.0, -4.0, 0.0, -3.0, 0.0, -1.0, "Galerie Azur"},
        {0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& row = rows[i];
        EXPECT_EQ(row.sousOperation != 0, expected[i].sousOperation != 0);
        EXPECT_DOUBLE_EQ(row.brut, expected[i].brut);
        EXPECT_DOUBLE_EQ(row.precompte, expected[i].precompte);
        EXPECT_DOUBLE_EQ(row.cs, expected[i].cs);
        EXPECT_DOUBLE_EQ(row.csg, expected[i].csg);
        EXPECT_DOUBLE_EQ(row.crds, expected[i].crds);
        EXPECT_DOUBLE_EQ(row.formation, expected[i].formation);
        EXPECT_EQ(GroupName(row.tiers, true), expected[i].tiers);
        EXPECT_EQ(row.compte, pro);
    }
    // The keys are the group's: the account's category and payer were added to the group.
    EXPECT_EQ(GroupName(rows[0].categorie, false), "Droits ecriture");
    EXPECT_EQ(GroupName(rows[1].categorie, false), "Droits photo");
}

TEST_F(UserEditionsTest, RightsSortAndGroupByTheirType) {
    AddOp(pro, "Mars Lune", 100.0, ecr, Day(20, 3), editeur);
    AddOp(pro, "Mars Azur", 100.0, pho, Day(25, 3), galerie);
    AddOp(pro, "Mars sans", 100.0, ecr, Day(28, 3));
    AddOp(pro, "Avril Lune", 100.0, ecr, Day(2, 4), editeur, {{-10.0, cs}});

    struct Case {
        std::uint8_t type;
        // The group titles in order, then the detail rows' labels.
        std::vector<std::string> groups;
        std::vector<std::string> totals;
    };
    const Case cases[] = {
        // By month: payers by name within a month, the one without first.
        {7, {"Mars 2024", "Avril 2024"}, {"Total Mars 2024", "Total Avril 2024"}},
        // By payer: the rows without payer first, under "Autres diffuseurs".
        {8,
         {"Autres diffuseurs", "Editions Lune", "Galerie Azur"},
         {"Autres diffuseurs", "Total Editions Lune", "Total Galerie Azur"}},
        {1, {"Droits ecriture", "Droits photo"}, {"Total Droits ecriture", "Total Droits photo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        droits.SetInfos(Infos(c.type));
        const auto pagesDrawn = DrawAll(droits, kA4);
        ASSERT_EQ(pagesDrawn.size(), 1u);
        const auto texts = Texts(pagesDrawn[0]);
        std::vector<std::string> groups;
        std::vector<std::string> totals;
        for (const std::string& text : texts) {
            for (const std::string& g : c.groups)
                if (text == g)
                    groups.push_back(text);
            for (const std::string& t : c.totals)
                if (text == t)
                    totals.push_back(text);
        }
        // "Autres diffuseurs" titles both its header and its total.
        if (c.type == 8) {
            EXPECT_THAT(groups, ::testing::ElementsAre("Autres diffuseurs", "Autres diffuseurs", "Editions Lune",
                                                       "Galerie Azur"));
        } else {
            EXPECT_EQ(groups, c.groups);
            EXPECT_EQ(totals, c.totals);
        }
        EXPECT_TRUE(Has(pagesDrawn[0], "Total général"));
    }
    // Within March by month: no payer ("Divers"), then Editions Lune, then Galerie Azur.
    const auto rows = Details(Rows(droits, Infos(7)));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(GroupName(rows[0].tiers, true), "");
    EXPECT_EQ(GroupName(rows[1].tiers, true), "Editions Lune");
    EXPECT_EQ(GroupName(rows[2].tiers, true), "Galerie Azur");
    EXPECT_EQ(rows[3].mois, 4);
}

TEST_F(UserEditionsTest, OnlyGroupsWithAWithholdingShowGrossAndWithholding) {
    AddOp(pro, "Mars", 100.0, ecr, Day(20, 3), editeur);
    // Gross 110.00, withholding -10.00, net 100.00.
    AddOp(pro, "Avril", 100.0, ecr, Day(2, 4), editeur, {{-10.0, cs}});
    AddOp(pro, "Avril net", 50.0, ecr, Day(3, 4), editeur);
    const auto rows = Rows(droits, Infos(7));
    // header, row, total / header, row, row, total / grand total.
    ASSERT_EQ(rows.size(), 8u);
    const std::uint8_t flags[] = {0, 0, 0, 1, 0, 0, 1, 1};
    const std::uint32_t kinds[] = {3, 2, 4, 3, 2, 2, 4, 5};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].typeLigne, kinds[i]) << i;
        EXPECT_EQ(rows[i].avecPrecompte, flags[i]) << i;
    }
    const auto page = DrawAll(droits, kA4).at(0);
    const auto texts = Texts(page);
    // March's header shows "Droits" alone; April's the three amount titles; the row without
    // withholding shows its net alone.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Droits"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Brut"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Précompte"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "50,00"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "150,00"), 1);
}

TEST_F(UserEditionsTest, AccountsAreWalkedByTheirChoice) {
    AddOp(pro, "Pro", 100.0, ecr, Day(20, 3));
    const std::uint16_t courantEcr = Coded(courant, "Droits ecriture", CategorieCode::k751ECR);
    AddOp(courant, "Courant", 70.0, courantEcr, Day(21, 3));
    struct Case {
        std::uint8_t which;
        std::size_t rows;
    };
    for (const Case& c : {Case{0, 2}, Case{1, 1}, Case{2, 2}, Case{3, 0}}) {
        EXPECT_EQ(Details(Rows(droits, Infos(7, c.which))).size(), c.rows) << int(c.which);
    }
    // Both accounts' rows fall under the one group category.
    const auto rows = Details(Rows(droits, Infos(1)));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].categorie, rows[1].categorie);
}

TEST(EditionPagination, ABreakGoesBeforeTheRowThatOverflowsAndItIsNotCounted) {
    CPArray_T<QLRUserEditionDroitsItem> rows;
    auto add = [&](std::uint32_t kind) {
        QLRUserEditionDroitsItem row;
        row.typeLigne = kind;
        rows.AddItem(row);
    };
    // 32 + 5 x 13 = 97 fits in 100; the sixth row would make 110.
    add(qlr_edition::kHeader);
    for (int i = 0; i < 14; ++i)
        add(qlr_edition::kDetail);
    EXPECT_EQ(PaginateEditionRows(rows, 100), 3);
    std::vector<std::uint32_t> kinds;
    for (std::uint32_t i = 1; i <= rows.GetCount(); ++i) {
        QLRUserEditionDroitsItem row;
        rows.GetItem(i, row);
        kinds.push_back(row.typeLigne);
    }
    // The sixth row opens page 2 and is not counted there: seven more rows fit (7 x 13 = 91),
    // the eighth would make 104.
    const std::vector<std::uint32_t> expected = {3, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2};
    EXPECT_EQ(kinds, expected);
    CPArray_T<QLRUserEditionDroitsItem> none;
    EXPECT_EQ(PaginateEditionRows(none, 100), 1);
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(UserEditionsTest, NoEntryGivesOnePageWithItsHeadingAndFooterOnly) {
    droits.SetInfos(Infos(7));
    const auto drawn = DrawAll(droits, kA4);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_THAT(Texts(drawn[0]),
                ::testing::ElementsAre("Societe.soc", "Droits perçus du 01/01/24 au 31/12/24", "15/06/24", "- 1 -"));
}

TEST_F(UserEditionsTest, WithoutASortOnlyTheFramesAreDrawn) {
    AddOp(pro, "Contrat", 100.0, ecr, Day(20, 3), editeur, {{-10.0, cs}});
    AddOp(pro, "Autre", 60.0, pho, Day(21, 5));
    const auto rows = Rows(droits, Infos(0));
    // One group: header, two rows, total, grand total.
    ASSERT_EQ(rows.size(), 5u);
    const auto drawn = DrawAll(droits, kA4).at(0);
    EXPECT_EQ(Texts(drawn).size(), 4u);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const std::string& line) { return line.rfind("frame", 0) == 0; }),
              4);
}

// A year of royalties from two payers, with withholdings, over three short pages.
class RightsPagesTest : public UserEditionsTest {
protected:
    void SetUp() override {
        for (std::uint16_t month = 1; month <= 12; month += 2) {
            AddOp(pro, "Droits " + std::to_string(month), 0.0, 0, Day(5, month), editeur,
                  {{1000.0 + month, ecr, editeur, "Roman"}, {-4.0, cs}, {-68.0, csg}, {-5.0, crds}}, 1, 0,
                  "P" + std::to_string(month));
            AddOp(pro, "Expo", 250.5, pho, Day(15, month), galerie);
        }
        droits.SetInfos(Infos(7));
    }
    static constexpr Rect kShort{0, 0, 250, 595};
};

TEST_F(RightsPagesTest, PagesMatchTheirGoldenFiles) {
    const auto drawn = DrawAll(droits, kShort);
    ASSERT_EQ(drawn.size(), 3u);
    ExpectGolden(drawn[0], "droits-mois-page1");
    ExpectGolden(drawn[2], "droits-mois-page3");
    testing_reports::SavePages(droits, kA4, "edition-droits", 1);
}

TEST_F(RightsPagesTest, APrintedPageIsThePreviewedPage) {
    const auto previewed = DrawAll(droits, kShort);
    ASSERT_EQ(previewed.size(), 3u);
    // Printing pages 2 to 3 after the preview, then page 3 alone after a new layout.
    EXPECT_EQ(DrawOne(droits, 2, kShort), previewed[1]);
    EXPECT_EQ(DrawOne(droits, 3, kShort), previewed[2]);
    std::uint16_t across = 0, down = 0;
    bool acrossFirst = false;
    droits.GetPageRange(kShort, across, down, acrossFirst);
    EXPECT_EQ(DrawOne(droits, 3, kShort), previewed[2]);
    // Page 1 drawn twice starts over, totals included.
    EXPECT_EQ(DrawOne(droits, 1, kShort), previewed[0]);
    EXPECT_EQ(DrawOne(droits, 1, kShort), previewed[0]);
}

// The preview window shows the title in "^1 {Aperçu}".
TEST_F(UserEditionsTest, EachPreviewIsTitledWithTheGroupsName) {
    struct Case {
        QLREditionBase* edition;
        const char* title;
    };
    for (const Case& c : {Case{&droits, "Societe.soc (Edition des droits perçus) {Aperçu}"},
                          Case{&revenus, "Societe.soc (Édition des Revenus) {Aperçu}"},
                          Case{&charges, "Societe.soc (Édition des Charges) {Aperçu}"}}) {
        std::unique_ptr<CPPlatformPrintPreview> made(c.edition->MakePrintPreview(c.edition, nullptr));
        auto* preview = dynamic_cast<CPPrintPreview*>(made.get());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(testing_pstring::Bytes(preview->GetTitle()), testing_pstring::Bytes(MacRomanText(c.title)));
    }
}

// ---- Income and expenses ----

TEST_F(UserEditionsTest, IncomeRowsAreClassSevenAndTheNonDeductibleCsgCountedBack) {
    const std::uint16_t sixIncome = Numbered(pro, "Remboursement", Categorie::kIncome, "609000");
    const std::uint16_t unnumbered = Numbered(pro, "Sans numero", Categorie::kIncome, "");
    const std::uint16_t conseil = Numbered(pro, "Conseil", Categorie::kIncome, "706100");
    AddOp(pro, "CSG payee", -120.0, csgNd, Day(10, 2));
    AddOp(pro, "Mission", 1000.0, ventes, Day(11, 2), editeur, {{400.0, conseil}});
    AddOp(pro, "Rembourse", 50.0, sixIncome, Day(12, 2));
    AddOp(pro, "Sans numero", 50.0, unnumbered, Day(13, 2));
    AddOp(pro, "Droits", 300.0, ecr, Day(14, 2));
    AddOp(pro, "Achat", -30.0, fournitures, Day(15, 2));
    AddOp(pro, "Nul", 0.00001, ventes, Day(16, 2));
    const auto rows = Details(Rows(revenus, Infos(2)));
    std::vector<double> amounts;
    for (const auto& row : rows)
        amounts.push_back(row.montant);
    // By month then date: the CSG, the operation's own part, its split line, the royalty.
    // (the operation's part and its split line share a date: their order is not defined).
    ASSERT_EQ(amounts.size(), 4u);
    std::sort(amounts.begin() + 1, amounts.begin() + 3);
    EXPECT_THAT(amounts, ::testing::ElementsAre(120.0, 400.0, 600.0, 300.0));
    const auto page = DrawAll(revenus, kA4).at(0);
    EXPECT_TRUE(Has(page, "Revenus du 01/01/24 au 31/12/24"));
    EXPECT_TRUE(Has(page, "Client"));
    // No payer leaves the column empty.
    EXPECT_FALSE(Has(page, "Divers"));
    EXPECT_TRUE(Has(page, "Total Février 2024"));
    EXPECT_TRUE(Has(page, "1420,00"));
}

TEST_F(UserEditionsTest, ExpenseRowsAreEveryExpenseButTheNonDeductibleCsg) {
    AddOp(pro, "CSG non deductible", -120.0, csgNd, Day(10, 2));
    AddOp(pro, "CSG deductible", -80.0, csg, Day(11, 2));
    AddOp(pro, "Cotisation", -40.0, cs, Day(12, 2));
    AddOp(pro, "Papier", -30.0, fournitures, Day(13, 3), galerie, {}, 1, 0, "F12");
    AddOp(pro, "Vente", 500.0, ventes, Day(14, 3));
    const auto rows = Details(Rows(charges, Infos(1)));
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(GroupName(row.categorie, false));
    // By activity: category names (capitals first), then dates.
    EXPECT_THAT(names, ::testing::ElementsAre("CSG deductible", "Cotisations", "Fournitures"));
    EXPECT_DOUBLE_EQ(rows[1].montant, -40.0);
}

TEST_F(UserEditionsTest, IncomeAndExpensePagesMatchTheirGoldenFiles) {
    const std::uint16_t conseil = Numbered(pro, "Conseil", Categorie::kIncome, "706100");
    AddOp(pro, "Mission", 1000.0, ventes, Day(11, 2), editeur, {{400.0, conseil, 0, "Conseil"}}, 1, 0, "F1");
    AddOp(pro, "CSG", -120.0, csgNd, Day(20, 3));
    AddOp(pro, "Papier", -30.0, fournitures, Day(13, 3), galerie, {}, 1, 0, "A7");
    AddOp(pro, "Cotisation", -40.0, cs, Day(12, 4));
    revenus.SetInfos(Infos(1));
    ExpectGolden(DrawAll(revenus, kA4).at(0), "revenus-activite-page1");
    charges.SetInfos(Infos(2));
    const auto page = DrawAll(charges, kA4).at(0);
    ExpectGolden(page, "charges-mois-page1");
    // Four titles over the five columns of each group.
    const auto texts = Texts(page);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Fournisseur"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Pièce"), 0);
    testing_reports::SavePages(revenus, kA4, "edition-revenus", 1);
    testing_reports::SavePages(charges, kA4, "edition-charges", 1);
}

}  // namespace
