// The totals by category and by third party: what they collect over the period, their order,
// their pages and running totals, and one page of each against its golden file.

#include "app/business/reports/QLRTotalsReports.h"

#include "tests/app/business/reports/ReportsTesting.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_reports;

namespace {

// The last argument picks the date tested against the period: 0, the default, for the operation's
// date, 1 for the reconciliation date.
QLRCategoriesReportInfos CategoriesPeriod(CPDate debut, CPDate fin, std::uint8_t datePointage = 0) {
    QLRCategoriesReportInfos infos;
    infos.debut = debut;
    infos.fin = fin;
    infos.whichComptes = 1;
    infos.datePointage = datePointage;
    return infos;
}

// Copies the items into a vector so that tests can index from 0, while the array counts from 1.
// The items are collected by drawing, so call it after DrawAll.
template <typename Item>
std::vector<Item> ItemsOf(const CPArray_T<Item>& items) {
    std::vector<Item> all;
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        Item item;
        items.GetItem(i, item);
        all.push_back(item);
    }
    return all;
}

// Two expense categories share a family, the income one has its own, and the savings one has
// neither family nor place in the categories report. Loyer is created before Papier though its
// number is higher, which lets a test tell number order from creation order.
class TotalsReportsTest : public ReportsTest {
protected:
    TotalsReportsTest() {
        loyer = AddCategorie("Loyer", Categorie::kExpense, "613200", "Charges externes");
        papier = AddCategorie("Papier", Categorie::kExpense, "606400", "Charges externes");
        ventes = AddCategorie("Ventes", Categorie::kIncome, "706000", "Produits");
        virement = AddCategorie("Virement interne", Categorie::kSavings, "580000");
    }

    std::uint16_t loyer = 0;
    std::uint16_t papier = 0;
    std::uint16_t ventes = 0;
    std::uint16_t virement = 0;
};

TEST_F(TotalsReportsTest, ThePeriodTakesItsBoundsAndTheChosenDate) {
    auto add = [&](const std::string& label, CPDate date, CPDate pointe, std::uint16_t categorie) {
        // A second date makes the operation reconciled, status 2; without one it is committed,
        // status 1, and has just its own date.
        Operation operation = Op(label, -10, 0, date, pointe != 0 ? 2 : 1, pointe);
        operation.categorie = categorie;
        Add(pro, operation);
    };
    // The first four sit on both sides of both bounds, one day apart, and show that 1 January and
    // 31 March themselves are included.
    add("Veille", Day(31, 12, 2023), 0, loyer);
    add("Premier jour", Day(1, 1), 0, loyer);
    add("Dernier jour", Day(31, 3), 0, loyer);
    add("Lendemain", Day(1, 4), 0, loyer);
    // Each of these two is inside the period by one date and outside by the other, so switching
    // datePointage swaps one for the other.
    add("Pointee en avril", Day(20, 3), Day(2, 4), loyer);
    add("Pointee en mars", Day(28, 12, 2023), Day(3, 3), loyer);
    add("Epargne", Day(5, 2), 0, virement);

    struct Case {
        std::uint8_t datePointage;
        std::vector<std::string> labels;
    };
    // The expected lists are in date order, using the chosen date: 20 March comes before the 31st
    // in the first case, 3 March in the second.
    const Case cases[] = {
        {0, {"Premier jour", "Pointee en avril", "Dernier jour"}},
        // A committed operation is dated by its own date.
        {1, {"Premier jour", "Pointee en mars", "Dernier jour"}},
    };
    for (const Case& c : cases) {
        QLRCategoriesReport report(group, CategoriesPeriod(Day(1, 1), Day(31, 3), c.datePointage), nullptr);
        const auto pages = DrawAll(report, Rect{0, 0, 800, 560});
        ASSERT_EQ(pages.size(), 1u);
        std::vector<std::string> labels;
        for (const auto& item : ItemsOf(report.GetItems()))
            labels.push_back(Bytes(ReportLineLabel(*item.compte, item.operation, item.sousOperation)));
        EXPECT_EQ(labels, c.labels) << "datePointage " << int(c.datePointage);
        EXPECT_TRUE(Has(pages[0], c.datePointage ? "Totaux par cat\xC3\xA9gories du 01/01/24 au 31/03/24 (en date "
                                                   "de pointage)"
                                                 : "Totaux par cat\xC3\xA9gories du 01/01/24 au 31/03/24 (en date "
                                                   "d'op\xC3\xA9ration)"));
        EXPECT_FALSE(Has(pages[0], "Virement interne")) << "a savings category is no expense nor income";
    }
}

TEST_F(TotalsReportsTest, ASplitOperationGivesItsLinesAndNotItsOwnPart) {
    // Keeps the operation's position, which Split needs to attach the lines to it.
    const std::uint32_t at = Add(pro, Op("Courses", -30, -5, Day(10, 2)));
    SousOperation first = testing_account::MakeSplit("Ramettes", -20, -4);
    first.categorie = papier;
    Split(pro, at, first);
    SousOperation second = testing_account::MakeSplit("Quittance", -10, -1);
    second.categorie = loyer;
    Split(pro, at, second);
    // Smaller than 0.0001 in size, so it must give no item although it has a category.
    SousOperation nothing = testing_account::MakeSplit("Arrondi", -0.00005, 0);
    nothing.categorie = loyer;
    Split(pro, at, nothing);

    QLRCategoriesReport report(group, CategoriesPeriod(Day(1, 1), Day(31, 12)), nullptr);
    DrawAll(report, Rect{0, 0, 800, 560});
    const auto items = ItemsOf(report.GetItems());
    // The two real lines take up the whole -30 and its -5 of VAT, so the operation's own part is
    // worth nothing but the tiny remainder. The ASSERT guards the indexing below.
    ASSERT_EQ(items.size(), 2u) << "one item a split line, none for the part left, none below 0.0001";
    // A zero here would mean the item stands for the operation itself and not for one of its
    // lines.
    for (const auto& item : items)
        EXPECT_NE(item.sousOperation, 0u);
    // Families by their position in the family tree: "Charges externes" holds both.
    EXPECT_EQ(Bytes(ReportLineLabel(*items[0].compte, items[0].operation, items[0].sousOperation)), "Courses/Ramettes")
        << "606400 before 613200";
    // The amount before tax is derived: -20 - (-4) = -16.
    EXPECT_DOUBLE_EQ(items[0].montantHT, -16);
    EXPECT_DOUBLE_EQ(items[1].montantTVA, -1);
}

// Two families, three categories, seven lines on a page 320 high: the body holds 275 points.
// "Charges externes": Papier 3 lines (36 + 33 + 15 = 84, room left 265 - 84 - 10 = 171), Loyer 1
// line (15 + 11 + 15 + 21 = 62, fits, the family closes); "Produits" opens page 2: Ventes 3 lines.
TEST_F(TotalsReportsTest, PagesAndRunningTotalsFollowTheBlocks) {
    // The running total goes -0.33, then -0.663 to -0.66, then -0.993 to -0.99, while a plain sum
    // of -0.999 would show -1.00.
    for (double amount : {-0.333, -0.333, -0.333}) {
        Operation operation = Op("Papier", amount, 0, Day(3, 2));
        operation.categorie = papier;
        Add(pro, operation);
    }
    Operation rent = Op("Loyer", -500, -100, Day(5, 2));
    rent.categorie = loyer;
    // The rent is in the other account, so the family total has to add up lines from both: -0.99 -
    // 500 = -500.99.
    Add(courant, rent);
    for (double amount : {120.0, 240.0, 0.005}) {
        Operation sale = Op("Vente", amount, 0, Day(7, 2));
        sale.categorie = ventes;
        Add(pro, sale);
    }

    QLRCategoriesReport report(group, CategoriesPeriod(Day(1, 1), Day(31, 12)), nullptr);
    // A Rect is top, left, bottom, right: this page is 320 high and 560 wide, low enough to force
    // the layout worked out above.
    const auto pages = DrawAll(report, Rect{0, 0, 320, 560});
    ASSERT_EQ(pages.size(), 2u);
    std::vector<int> newPages;
    for (const auto& item : ItemsOf(report.GetItems()))
        newPages.push_back(item.newPage);
    // The flag marks the first item of a page: the first Papier line, then the fifth item, which
    // is the first sale after three Papier lines and one Loyer.
    EXPECT_EQ(newPages, (std::vector<int>{1, 0, 0, 0, 1, 0, 0}));
    // Rounded at every addition: three times -0.333 makes -0.99, not -1.00.
    EXPECT_TRUE(Has(pages[0], "-0,99"));
    EXPECT_TRUE(Has(pages[0], "Total Charges externes"));
    EXPECT_TRUE(Has(pages[0], "-500,99")) << "the family's TTC";
    // The grand total belongs to the last page.
    EXPECT_FALSE(Has(pages[0], "Total g\xC3\xA9n\xC3\xA9ral"));
    EXPECT_TRUE(Has(pages[1], "360,01")) << "120 + 240 + 0.005 rounded to 360.01";
    EXPECT_TRUE(Has(pages[1], "Total g\xC3\xA9n\xC3\xA9ral"));
    EXPECT_TRUE(Has(pages[1], "-140,98")) << "-500.99 + 360.01";
    EXPECT_DOUBLE_EQ(report.GetGrandTotals().ttc, -140.98);
    // The rent is the one line with VAT.
    EXPECT_DOUBLE_EQ(report.GetGrandTotals().tva, -100);
    ExpectGolden(pages[0], "categories-page1");
    SavePages(report, Rect{0, 0, 842, 595}, "report-categories", 1);
}

TEST_F(TotalsReportsTest, CategoriesWithoutNumberOrFamilyKeepTheirLinesTogetherUnderOneTotal) {
    const std::uint16_t cadeaux = AddCategorie("Cadeaux", Categorie::kExpense, "");
    // Both categories lack a number and a family, so nothing but their place in the group's list
    // can set them apart.
    const std::uint16_t dons = AddCategorie("Dons", Categorie::kExpense, "");
    // Dated so that date order alone would take turns between the two.
    const std::pair<std::uint16_t, double> lines[] = {{dons, -1}, {cadeaux, -2}, {dons, -4}, {cadeaux, -8}};
    std::uint32_t day = 1;
    for (const auto& [categorie, amount] : lines) {
        // The day goes up with each line, 1 to 4 February, which fixes the order within a
        // category.
        Operation operation = Op("Ligne", amount, 0, Day(day++, 2));
        operation.categorie = categorie;
        Add(pro, operation);
    }
    QLRCategoriesReport report(group, CategoriesPeriod(Day(1, 1), Day(31, 12)), nullptr);
    const auto pages = DrawAll(report, Rect{0, 0, 800, 560});
    ASSERT_EQ(pages.size(), 1u) << "one family, \"Autres\"";
    std::vector<double> amounts;
    for (const auto& item : ItemsOf(report.GetItems()))
        amounts.push_back(item.montantTTC);
    EXPECT_EQ(amounts, (std::vector<double>{-2, -8, -1, -4})) << "by the group's list, then by date";
    const std::vector<std::string> texts = Texts(pages[0]);
    // Had the lines alternated by date, each title would be drawn twice.
    for (const char* total : {"Total Cadeaux", "Total Dons"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), total), 1) << total;
    EXPECT_TRUE(Has(pages[0], "-10,00")) << "one total for Cadeaux";
    EXPECT_TRUE(Has(pages[0], "-5,00")) << "one total for Dons";
}

TEST_F(TotalsReportsTest, EveryFamilyOpensAPage) {
    const std::uint16_t assurance = AddCategorie("Assurance", Categorie::kExpense, "616000", "Assurances");
    // One short line per family: all three would fit on a page this high, so the page breaks come
    // from the change of family alone.
    for (std::uint16_t categorie : {loyer, ventes, assurance}) {
        Operation operation = Op("Ligne", -1, 0, Day(3, 2));
        operation.categorie = categorie;
        Add(pro, operation);
    }
    QLRCategoriesReport report(group, CategoriesPeriod(Day(1, 1), Day(31, 12)), nullptr);
    EXPECT_EQ(DrawAll(report, Rect{0, 0, 800, 560}).size(), 3u);
}

TEST_F(TotalsReportsTest, WithoutVatOnlyTheTtcColumnShowsAndLongLabelsEndInAnEllipsis) {
    // Ninety characters are too wide for the label column, and -12 with -2 of VAT gives -10 before
    // tax.
    Operation operation = Op(std::string(90, 'x'), -12, -2, Day(3, 2));
    operation.categorie = loyer;
    operation.tva = AddRate(pro, "Normal 20 %", 4, 1, 20);
    Add(pro, operation);
    QLRCategoriesReport report(group, CategoriesPeriod(Day(1, 1), Day(31, 12)), nullptr);
    const Rect page{0, 0, 800, 560};
    std::vector<std::string> drawn = DrawAll(report, page)[0];
    EXPECT_TRUE(Has(drawn, "Normal 20 %"));
    EXPECT_TRUE(Has(drawn, "-10,00")) << "HT";
    std::string label;
    // The label is found by its first letters, since its end has been cut.
    for (const std::string& text : Texts(drawn))
        if (text.rfind("xxx", 0) == 0)
            label = text;
    // The ellipsis takes three bytes in UTF-8, hence the 3 subtracted here and below.
    EXPECT_EQ(label.substr(label.size() - 3), "\xE2\x80\xA6");
    // The label ends before the rate's column.
    MeasuredRecording measuring;
    // Measures the shortened label again with the same kind of environment, at size 8. The
    // ellipsis is passed as its single byte \xC9. Starting at 55, the text may reach 560 - 215 =
    // 345, which leaves it 290 points.
    CPQuartzGraphicEnv env(&measuring, page, true);
    env.SetTextAttributes(ReportFont(), 8, 0, 0);
    EXPECT_LE(55 + env.TextWidth(P(std::string(label.size() - 3, 'x') + "\xC9")), 560 - 215);

    QLRUserAuteurActivitePrefs prefs;
    // The preferences are read, changed in one field and written back, so the others keep their
    // values.
    group->GetAuteurActivitePrefs(prefs);
    prefs.regimeTva = 0;
    group->SetAuteurActivitePrefs(prefs, false);
    // The same report is drawn again without new settings, so it must pick up the VAT regime at
    // each drawing. What remains is the amount with tax.
    drawn = DrawAll(report, page)[0];
    EXPECT_FALSE(Has(drawn, "HT"));
    EXPECT_FALSE(Has(drawn, "Normal 20 %"));
    EXPECT_FALSE(Has(drawn, "-10,00"));
    EXPECT_TRUE(Has(drawn, "-12,00"));
}

// France's longest rate name stands whole in the rate's column and ends before the amount before
// VAT, on a page as wide as A4.
TEST_F(TotalsReportsTest, ALongRateNameEndsBeforeTheAmountBeforeVat) {
    // 5500 less 500 of VAT gives the 5000,00 looked for, drawn without a thousands separator.
    Operation operation = Op("Fenetres", 5500, 500, Day(3, 2));
    operation.categorie = ventes;
    // The accented letter goes in as the single byte \x8E and is expected in the drawing as the
    // UTF-8 pair \xC3\xA9.
    operation.tva = AddRate(pro, "Taux interm\x8E" "diaire 10 %", 1, 2, 10);
    Add(pro, operation);
    QLRCategoriesReport report(group, CategoriesPeriod(Day(1, 1), Day(31, 12)), nullptr);
    ExpectWholeBefore(DrawAll(report, Rect{0, 0, 842, 595})[0], "Taux interm\x8E" "diaire 10 %",
                      "Taux interm\xC3\xA9" "diaire 10 %", "5000,00");
}

TEST_F(TotalsReportsTest, TheReportByThirdPartyGoesByTypeWithTheOthersLast) {
    const std::uint16_t client = AddTiers(pro, "Martin", 1, "411MAR");
    const std::uint16_t fournisseur = AddTiers(pro, "Papeterie", 2, "401PAP");
    // Type 3 has no heading of its own and falls under "Autres tiers"; its empty number also tests
    // the title without a dash.
    const std::uint16_t salarie = AddTiers(pro, "Durand", 3, "");
    const std::uint16_t associe = AddTiers(pro, "Dupuis", 5, "455DUP");
    auto add = [&](const std::string& label, std::uint16_t tiers, std::uint16_t categorie) {
        Operation operation = Op(label, -5, 0, Day(3, 2));
        operation.tiers = tiers;
        operation.categorie = categorie;
        Add(pro, operation);
    };
    // Added in the reverse of the expected order, with the same date and amount, so only the type
    // can sort them. The first has a savings category and the second has none, and both must still
    // appear: this report doesn't filter on categories.
    add("Sans tiers", 0, virement);
    add("Associe", associe, 0);
    add("Salarie", salarie, loyer);
    add("Fournisseur", fournisseur, papier);
    add("Client", client, ventes);

    QLRTiersReportInfos infos;
    infos.debut = Day(1, 1);
    infos.fin = Day(31, 12);
    infos.whichComptes = 1;
    QLRTiersReport report(group, infos, nullptr);
    const auto pages = DrawAll(report, Rect{0, 0, 800, 560});
    std::vector<std::string> labels;
    for (const auto& item : ItemsOf(report.GetItems()))
        labels.push_back(Bytes(ReportLineLabel(*item.compte, item.operation, item.sousOperation)));
    EXPECT_EQ(labels, (std::vector<std::string>{"Client", "Fournisseur", "Salarie", "Associe", "Sans tiers"}));
    ASSERT_EQ(pages.size(), 5u) << "every type opens a page";
    // The same heading appears twice: type 3 comes before type 5, while the operation without a
    // third party closes the report on a page of its own.
    const char* types[] = {"Clients", "Fournisseurs", "Autres tiers", "Associ\xC3\xA9s", "Autres tiers"};
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(Texts(pages[i])[4], types[i]) << "page " << i + 1;
    EXPECT_TRUE(Has(pages[0], "411MAR - Martin"));
    EXPECT_TRUE(Has(pages[0], "Total Martin"));
    EXPECT_TRUE(Has(pages[2], "Durand")) << "no number, no dash";
    EXPECT_TRUE(Has(pages[4], "Total"));
    // Five lines of -5 each.
    EXPECT_TRUE(Has(pages[4], "-25,00")) << "the grand total";
    ExpectGolden(pages[0], "tiers-page1");
    SavePages(report, Rect{0, 0, 842, 595}, "report-tiers", 1);
}

// Lines alike but for their account come in the group's order of the accounts, whatever it is.
TEST_F(TotalsReportsTest, LinesAlikeButForTheirAccountFollowTheGroupsOrder) {
    // The second account's line is added first, so insertion order matches just one of the two
    // orders tried below.
    for (const auto& [compte, label] : {std::pair{courant, "Loyer du courant"}, std::pair{pro, "Loyer du pro"}}) {
        Operation operation = Op(label, -500, -100, Day(5, 2));
        operation.categorie = loyer;
        Add(compte, operation);
    }
    for (const bool proFirst : {false, true}) {
        // The accounts are put in order before the report is made and drawn, and its items must
        // follow that order.
        OrderComptes(proFirst);
        QLRCategoriesReport report(group, CategoriesPeriod(Day(1, 1), Day(31, 12)), nullptr);
        DrawAll(report, Rect{0, 0, 800, 560});
        std::vector<std::string> labels;
        for (const auto& item : ItemsOf(report.GetItems()))
            labels.push_back(Bytes(ReportLineLabel(*item.compte, item.operation, item.sousOperation)));
        EXPECT_EQ(labels, (proFirst ? std::vector<std::string>{"Loyer du pro", "Loyer du courant"}
                                   : std::vector<std::string>{"Loyer du courant", "Loyer du pro"}));
    }
}

TEST_F(TotalsReportsTest, AReportRunAgainGivesTheSameTotals) {
    Operation operation = Op("Loyer", -500, -100, Day(5, 2));
    operation.categorie = loyer;
    Add(pro, operation);
    // Without settings of its own the report starts on the previous year, where the fixture has no
    // operation, so there is no page at all.
    QLRCategoriesReport report(group, nullptr);
    const Rect page{0, 0, 800, 560};
    EXPECT_TRUE(DrawAll(report, page).empty()) << "the previous year holds nothing";
    report.SetInfos(CategoriesPeriod(Day(1, 1), Day(31, 12)));
    DrawAll(report, page);
    const double first = report.GetGrandTotals().ttc;
    // Nothing changes between the two drawings. If the totals weren't reset, the second would give
    // -1000; the last check makes sure the first was right as well.
    DrawAll(report, page);
    EXPECT_DOUBLE_EQ(report.GetGrandTotals().ttc, first);
    EXPECT_DOUBLE_EQ(first, -500);
}

}  // namespace
