// The VAT justification: the reconciled parts of the period by their VAT date, grouped by the
// return's line and by month, with the rate applied; one page against its golden file.

#include "app/business/reports/QLRTVAReport.h"

#include "app/business/reports/QLRReportPreview.h"
#include "app/business/reports/QLRTotalsReports.h"
#include "tests/app/business/reports/ReportsTesting.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_reports;

namespace {

// Gives the account six VAT rates that differ in the numbers deciding their place in the report.
// As the tests below expect, a first number of 1 leads to sales, 4 to deductible VAT, 4 with the
// last argument true to fixed assets, and 7 keeps the part out. A rate with 0 gets a page without
// a label.
class TVAReportTest : public ReportsTest {
protected:
    TVAReportTest() {
        ventes = AddRate(pro, "Ventes 20", 1, 1, 20);
        domReduit = AddRate(pro, "DOM 2,1", 1, 4, 2.1);
        achats = AddRate(pro, "Achats 20", 4, 1, 20);
        immos = AddRate(pro, "Immobilisations 20", 4, 1, 20, true);
        versements = AddRate(pro, "Versements", 7, 0, 0);
        sansLigne = AddRate(pro, "Sans ligne", 0, 0, 0);
    }

    // The amount includes the VAT: 120 with 20 of VAT is 100 before tax. Status 2 is the default,
    // for a reconciled operation.
    std::uint32_t AddVat(const std::string& label, double montant, double tva, std::uint16_t rate, CPDate date,
                         CPDate pointe, std::uint8_t status = 2) {
        // Op takes the status before the second date, while AddVat takes it after; swapping them
        // would still compile if both are numbers.
        Operation operation = Op(label, montant, tva, date, status, pointe);
        operation.tva = rate;
        return Add(pro, operation);
    }

    // The second quarter, 1 April to 30 June, both in the year Day gives by default. The argument
    // changes the sorting and grouping date, not the date the period is tested against.
    QLRTVAReportInfos Period(std::uint8_t sortByDateTva = 1) {
        QLRTVAReportInfos infos;
        infos.debut = Day(1, 4);
        infos.fin = Day(30, 6);
        infos.whichComptes = 1;
        infos.sortByDateTva = sortByDateTva;
        return infos;
    }

    // Reads the items the report collected, so it has to follow a DrawAll. Positions start at 1
    // and the order is the report's own.
    std::vector<std::string> Labels(const QLRTVAReport& report) {
        std::vector<std::string> labels;
        for (std::uint32_t i = 1; i <= report.GetItems().GetCount(); ++i) {
            QLRTVAReportItem item;
            report.GetItems().GetItem(i, item);
            labels.push_back(Bytes(ReportLineLabel(*item.compte, item.operation, item.sousOperation)));
        }
        return labels;
    }

    // Numbers returned by AddRate; a test puts one in an operation's tva to choose its group.
    std::uint16_t ventes = 0;
    std::uint16_t domReduit = 0;
    std::uint16_t achats = 0;
    std::uint16_t immos = 0;
    std::uint16_t versements = 0;
    std::uint16_t sansLigne = 0;
};

TEST_F(TVAReportTest, ThePeriodAppliesToTheVatDateOfReconciledParts) {
    // Left out by its status, though its own date lies in April.
    AddVat("Engagee", 120, 20, ventes, Day(10, 4), 0, 1);
    // These two cross the bounds in opposite ways: one is dated in June but reconciled on 2 July
    // and drops out, the other is dated 28 March but reconciled on 3 April and stays.
    AddVat("Pointee apres", 120, 20, ventes, Day(25, 6), Day(2, 7));
    AddVat("Datee avant", 240, 40, ventes, Day(28, 3), Day(3, 4));
    AddVat("Dans la periode", 360, 60, ventes, Day(5, 5), Day(6, 5));
    AddVat("Versement", -500, 0, versements, Day(5, 5), Day(6, 5));
    QLRTVAReport report(group, Period(), nullptr);
    const auto pages = DrawAll(report, Rect{0, 0, 800, 560});
    EXPECT_EQ(Labels(report), (std::vector<std::string>{"Datee avant", "Dans la periode"}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "Total Avril 2024")) << testing::PrintToString(Texts(pages[0]));
    EXPECT_TRUE(Has(pages[0], "Total g\xC3\xA9n\xC3\xA9ral"));

    // Sorted and grouped by the operation's date: March shows, the period still on the VAT date.
    report.SetInfos(Period(0));
    const auto byOperation = DrawAll(report, Rect{0, 0, 800, 560});
    EXPECT_TRUE(Has(byOperation[0], "Total Mars 2024"));
}

// Parts alike but for their account come in the group's order of the accounts, whatever it is.
TEST_F(TVAReportTest, PartsAlikeButForTheirAccountFollowTheGroupsOrder) {
    AddVat("Vente du pro", 120, 20, ventes, Day(5, 5), Day(6, 5));
    Operation sale = Op("Vente du courant", 120, 20, Day(5, 5), 2, Day(6, 5));
    // The rate is added to the second account too, as the operation's tva must be a number from
    // its own account.
    sale.tva = AddRate(courant, "Ventes 20", 1, 1, 20);
    Add(courant, sale);
    // Both orders are tried, so neither the labels nor the order of insertion can be what decides.
    for (const bool proFirst : {false, true}) {
        OrderComptes(proFirst);
        QLRTVAReport report(group, Period(), nullptr);
        DrawAll(report, Rect{0, 0, 800, 560});
        EXPECT_EQ(Labels(report), (proFirst ? std::vector<std::string>{"Vente du pro", "Vente du courant"}
                                   : std::vector<std::string>{"Vente du courant", "Vente du pro"}));
    }
}

TEST_F(TVAReportTest, EachVatGroupOpensAPageUnderItsLabel) {
    AddVat("Achat", -120, -20, achats, Day(5, 4), Day(6, 4));
    // The amount is all VAT, -20 - (-20) = 0 before tax, which leaves nothing to divide by for a
    // percentage.
    AddVat("Regularisation", -20, -20, achats, Day(7, 4), Day(8, 4));
    AddVat("Ordinateur", -1200, -200, immos, Day(5, 4), Day(6, 4));
    AddVat("Vente DOM", 102.1, 2.1, domReduit, Day(5, 4), Day(6, 4));
    AddVat("Hors ligne", 10, 0, sansLigne, Day(5, 4), Day(6, 4));
    AddVat("Hors ligne bis", 20, 0, sansLigne, Day(5, 4), Day(6, 4));
    QLRTVAReport report(group, Period(), nullptr);
    const auto pages = DrawAll(report, Rect{0, 0, 800, 560});
    ASSERT_EQ(pages.size(), 5u) << "assignment 0 alone, twice; DOM sales; deductible; fixed assets";
    // The literals are cut after \xA9 because a hexadecimal escape takes in every hex digit that
    // follows, and the d of the next word is one.
    const std::string labels[] = {"", "", "Ventes, prestations de service - TVA taux r\xC3\xA9" "duit DOM",
                                  "TVA d\xC3\xA9" "ductible", "TVA d\xC3\xA9" "ductible / immobilis\xC3\xA9s"};
    // The loop starts at the third page, as the first two have no label. Index 4 is the fifth text
    // drawn on a page.
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(Texts(pages[i])[4], labels[i]) << "page " << i + 1;
    // The line whose HT is 0 shows no percentage: its rate, then HT and VAT.
    const std::vector<std::string> deductible = Texts(pages[3]);
    const auto at = std::find(deductible.begin(), deductible.end(), "Regularisation");
    ASSERT_NE(at, deductible.end());
    // The range at + 1 to at + 4 covers three texts. A percentage would stand right after the
    // rate's name and push the amounts along.
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 4), (std::vector<std::string>{"Achats 20", "0,00", "-20,00"}));
    EXPECT_TRUE(Has(pages[2], "2,10")) << "2.1 of VAT on 100";
}

TEST_F(TVAReportTest, DeductibleRatesOfEveryKindMakeOneGroupWithEachMonthOnce) {
    // A first number of 4, like the other purchases, but a different second one: the two rates
    // must still share a group.
    const std::uint16_t achatsReduits = AddRate(pro, "Achats 5,5", 4, 2, 5.5);
    AddVat("Achat avril", -120, -20, achats, Day(5, 4), Day(6, 4));
    AddVat("Livre avril", -105.5, -5.5, achatsReduits, Day(7, 4), Day(8, 4));
    AddVat("Achat mai", -60, -10, achats, Day(5, 5), Day(6, 5));
    AddVat("Ordinateur", -1200, -200, immos, Day(5, 4), Day(6, 4));
    QLRTVAReport report(group, Period(), nullptr);
    const auto pages = DrawAll(report, Rect{0, 0, 800, 560});
    ASSERT_EQ(pages.size(), 2u) << "the deductible VAT, then the fixed assets";
    EXPECT_EQ(Labels(report),
              (std::vector<std::string>{"Achat avril", "Livre avril", "Achat mai", "Ordinateur"}));
    // The texts of all pages are pooled, so a count covers the whole report and a title repeated
    // on another page would be noticed.
    std::vector<std::string> texts;
    for (const auto& page : pages)
        for (const std::string& text : Texts(page))
            texts.push_back(text);
    const auto count = [&texts](const std::string& text) { return std::count(texts.begin(), texts.end(), text); };
    // Whole texts are compared, so the longer label of the fixed assets doesn't count here.
    EXPECT_EQ(count("TVA d\xC3\xA9" "ductible"), 1);
    EXPECT_EQ(count("Total Avril 2024"), 2) << "once among the deductible VAT, once among the fixed assets";
    EXPECT_EQ(count("Total Mai 2024"), 1);
    EXPECT_TRUE(Has(pages[0], "-35,50")) << "the group's VAT: 20 + 5.5 + 10";
}

// France's longest rate name stands whole in the rate's column and ends before the percentage, on
// a page as wide as A4.
TEST_F(TVAReportTest, ALongRateNameEndsBeforeThePercentage) {
    // 550 less 50 of VAT leaves 500, so the percentage to look for is 50 / 500 = 10,00.
    AddVat("Fenetres", 550, 50, AddRate(pro, "Taux interm\x8E" "diaire 10 %", 1, 2, 10), Day(5, 4), Day(12, 4));
    QLRTVAReport report(group, Period(), nullptr);
    ExpectWholeBefore(DrawAll(report, Rect{0, 0, 842, 595})[0], "Taux interm\x8E" "diaire 10 %",
                      "Taux interm\xC3\xA9" "diaire 10 %", "10,00");
}

TEST_F(TVAReportTest, APageOfTheJustificationAsDrawn) {
    // Built by hand because AddVat has no parameter for the document number.
    Operation numbered = Op("Prestation", 1200, 200, Day(5, 4), 2, Day(12, 4));
    numbered.tva = ventes;
    preference_testing::SetText(numbered.noPiece, "F-0012");
    Add(pro, numbered);
    AddVat("Conseil", 600, 100, ventes, Day(3, 5), Day(4, 5));
    // A negative amount without VAT among the sales puts a rate of zero and a minus sign on the
    // golden page. Changing any of these operations changes that page.
    AddVat("Avoir", -120, 0, ventes, Day(20, 5), Day(21, 5));
    QLRTVAReport report(group, Period(), nullptr);
    const auto pages = DrawAll(report, Rect{0, 0, 842, 595});
    ASSERT_EQ(pages.size(), 1u);
    ExpectGolden(pages[0], "tva-page1");
    SavePages(report, Rect{0, 0, 842, 595}, "report-tva", 1);
}

TEST_F(TVAReportTest, TheStatementsJustificationOpensTheReportInAPreview) {
    AddVat("Prestation", 1200, 200, ventes, Day(5, 4), Day(12, 4));
    InstallTVAReportMaker();
    // The pointer form of dynamic_cast gives null on another type instead of throwing, so a wrong
    // maker fails the check plainly.
    EXPECT_NE(dynamic_cast<QLRTVAReportPreviewMaker*>(&GetTVAReportMaker()), nullptr);
    // The report moves into the call with its unique_ptr; from here on it is reached through the
    // preview.
    QLRReportPreview* preview =
        ShowReportPreview(group, std::make_unique<QLRTVAReport>(group, Period(), nullptr), P("Justification"));
    ASSERT_NE(preview->GetWindow(), nullptr);
    EXPECT_EQ(preview->CountPages(), 1);
    EXPECT_NE(dynamic_cast<QLRTVAReport*>(preview->GetReport()), nullptr);
    // The test deletes the preview itself, after its last use, then clears the maker, which is
    // reached through a free function and would otherwise remain set for later tests.
    delete preview;
    SetTVAReportMaker(nullptr);
}

}  // namespace
