// The cross table's own: categories against allocations with the id-0 row and column, VAT in and
// out for the periods one and two years back, the undefined cells' details, its title, its
// commands on records and a picture. What every analysis shares is QLRAnalysisTableTest's.

#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableSelection.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/app/account/detail/DetailTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace testing_analyses;

using CroiseTest = CroiseAnalysisTest;

TEST_F(CroiseTest, WithoutAllocationsEveryAmountLiesInTheUndefinedColumn) {
    // Operations here take the category, the allocation, the amount, the month and the year. An id
    // of 0 means none, so both lines below lack an allocation and the second also lacks a
    // category.
    const std::int16_t loyer = AddCategorie("Loyer");
    AddOp(loyer, 0, -700.0, 2, 2025);
    AddOp(0, 0, -20.0, 3, 2025);
    SetPeriod(1, 2025, 6, 2025);
    auto croise = Open();
    // The undefined column is there even though the account has no allocation at all; otherwise
    // these amounts would have no place.
    EXPECT_EQ(Titles(croise->GetColumns()), "Non d\x8E" "fini|Total");
    EXPECT_EQ(Titles(croise->GetRows()), "Loyer|Non d\x8E" "fini|Total");
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1), -700.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 2, 1), -20.0) << "the row of the lines without category";
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 2), -700.0);
    // Row 3 is the total: -700 - 20 = -720. With a single column of amounts, the total column
    // repeats it.
    EXPECT_DOUBLE_EQ(Cell(*croise, 3, 1), -720.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 3, 2), -720.0);
    EXPECT_EQ(croise->GetModuleKind(), FourCC("eBiA"));
}

TEST_F(CroiseTest, TheTitleCarriesThePeriod) {
    // The two cases cover both ways of writing the period: two years name the year twice, a shared
    // year appears once at the end.
    struct Case {
        std::uint16_t m0, y0, m1, y1;
        const char* title;
    };
    const Case cases[] = {
        {11, 2024, 2, 2025, "Courant (Suivi crois\x8E) - Novembre 2024/F\x8Evrier 2025"},
        {1, 2025, 6, 2025, "Courant (Suivi crois\x8E) - Janvier/Juin 2025"},
    };
    for (const Case& c : cases) {
        // Set before Open, because the module takes its period from the stored settings when it
        // opens. Each turn closes its module before the next one is set up.
        SetPeriod(c.m0, c.y0, c.m1, c.y1);
        auto croise = Open();
        Str255 title{};
        croise->GetWindow()->GetTitle(title);
        EXPECT_EQ(testing_pstring::Bytes(title), c.title);
    }
}

TEST_F(CroiseTest, WithVATTheOlderPeriodsFollowTheSameChoice) {
    const std::int16_t achats = AddCategorie("Achats");
    const std::int16_t chantier = AddAffectation("Chantier");
    // VAT is signed like its amount: -120 with -20 gives -100 without VAT. The same month in the
    // two earlier years gives -50 and -10, three values that cannot be confused.
    AddOp(achats, chantier, -120.0, 3, 2025, -20.0);
    AddOp(achats, chantier, -60.0, 3, 2024, -10.0);
    AddOp(achats, chantier, -12.0, 3, 2023, -2.0);
    // Mode 5 puts three lines in a cell: the period itself, one year back and two years back. The
    // fourth argument of Cell picks the line.
    SetPeriod(1, 2025, 6, 2025, 5);
    auto croise = Open();
    EXPECT_EQ(views.back()->GetLineCount(), 3);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 1), -100.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 2), -50.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 3), -10.0);
    bool enabled = false;
    bool marked = false;
    croise->ValidateCommand(qlr_croise_command::kHT, enabled, marked);
    EXPECT_TRUE(marked);

    croise->ProcessCommand(qlr_croise_command::kTTC);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 1), -120.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 2), -60.0);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 3), -12.0);
    // Mode commands count from mode 1, so adding 3 selects mode 4, which has two lines: the period
    // and the year before.
    croise->ProcessCommand(qlr_bilan_command::kModeMontants + 3);
    EXPECT_EQ(views.back()->GetLineCount(), 2);
    EXPECT_DOUBLE_EQ(Cell(*croise, 1, 1, 2), -60.0);
    croise->ValidateCommand(qlr_croise_command::kTTC, enabled, marked);
    EXPECT_TRUE(marked);

    // Line 2 of mode 4 lists a year earlier, with VAT.
    std::unique_ptr<QLRDetailFilter> filter(
        static_cast<QLRDetailFilter*>(croise->GetTable().GetCellObject(1, 1, 2, false)));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetBasis(), 2);
    // The filter follows the choice made in the table, so it lists -60.00 and not the -50.00
    // without VAT.
    EXPECT_FALSE(filter->IsVatApart());
    testing_detail::RecordingLines lines(filter.get());
    lines.Fill();
    EXPECT_EQ(lines.Calls(), "3:-60.00");

    // Stored with the module, given to the next.
    croise.reset();
    // Read after the module has been destroyed, since that is when its settings are stored.
    QLRCompteBilanCroisePrefs prefs;
    compte->GetBilanCroisePrefs(prefs);
    EXPECT_EQ(prefs.display_ttc, 1);
    EXPECT_EQ(prefs.displayMode, 4);
}

TEST_F(CroiseTest, TheUndefinedCellsOpenTheWholeCategoryAllocationOrPeriod) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t chantier = AddAffectation("Chantier");
    // The amounts are powers of ten, one for each pairing of category and allocation, so a missing
    // or extra line shows at once.
    AddOp(loyer, chantier, -100.0, 1, 2025);
    AddOp(loyer, 0, -10.0, 1, 2025);
    AddOp(0, chantier, -1.0, 1, 2025);
    AddOp(0, 0, -1000.0, 1, 2025);
    SetPeriod(1, 2025, 1, 2025);
    auto croise = Open();
    struct Case {
        std::int16_t row, column;
        const char* lines;
    };
    // Row 2 and column 2 are the undefined ones. An undefined side sets no condition: row 1,
    // column 2 lists all of Loyer, row 2, column 1 all of Chantier, and row 2, column 2 the whole
    // period. The detail can thus hold more than the cell, which shows -1000 where the lines add
    // up to -1111.
    const Case cases[] = {
        {1, 1, "3:-100.00"},
        {1, 2, "3:-100.00 3:-10.00"},
        {2, 1, "3:-100.00 3:-1.00"},
        {2, 2, "3:-100.00 3:-10.00 3:-1.00 3:-1000.00"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QLRDetailFilter> filter(
            static_cast<QLRDetailFilter*>(croise->GetTable().GetCellObject(c.row, c.column, 0, true)));
        testing_detail::RecordingLines lines(filter.get());
        lines.Fill();
        EXPECT_EQ(lines.Calls(), c.lines) << c.row << "," << c.column;
    }
    // The cell of the lines with neither shows only them.
    EXPECT_DOUBLE_EQ(Cell(*croise, 2, 2), -1000.0);
}

TEST_F(CroiseTest, DeletingAUsedAllocationWarnsWithTheAccountsName) {
    AddCategorie("Loyer");
    const std::int16_t chantier = AddAffectation("Chantier");
    const std::int16_t vide = AddAffectation("Vide");
    AddOp(0, chantier, -10.0, 1, 2025);
    SetPeriod(1, 2025, 1, 2025);
    auto croise = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    // Allocations are the columns here, so they are selected along the top; the cross table also
    // has its own delete command.
    selection.SelectTopEntry(1, 0);
    prompts.ExpectAlert("Impossible de supprimer cette affectation, elle est utilis\xC3\xA9" "e dans Courant !");
    croise->ProcessCommand(qlr_croise_command::kDelete);
    EXPECT_TRUE(affectations->Exists(chantier));
    selection.SelectTopEntry(2, 0);
    prompts.ExpectAlert("Confirmez-vous la suppression de Vide ?", 1);
    croise->ProcessCommand(qlr_croise_command::kDelete);
    EXPECT_FALSE(affectations->Exists(vide));
    EXPECT_EQ(Titles(croise->GetColumns()), "Chantier|Non d\x8E" "fini|Total");
    // The undefined column names no record.
    selection.SelectTopEntry(2, 0);
    // Starts as true, so the false expected below proves that the validation wrote it. With Vide
    // gone, column 2 is the undefined one.
    bool enabled = true;
    bool marked = false;
    croise->ValidateCommand(qlr_croise_command::kRename, enabled, marked);
    EXPECT_FALSE(enabled);
}

TEST_F(CroiseTest, PictureOfTheCrossTable) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t materiel = AddCategorie("Mat\x8Eriel");
    const std::int16_t ventes = AddCategorie("Ventes");
    const std::int16_t chantier = AddAffectation("Chantier Dupont");
    const std::int16_t atelier = AddAffectation("Atelier");
    for (std::uint16_t month = 1; month <= 6; ++month) {
        AddOp(loyer, atelier, -800.0, month, 2025, 0.0, 2);
        AddOp(materiel, chantier, -120.0 * month, month, 2025, -20.0 * month);
        AddOp(ventes, chantier, 1500.0 + 10.0 * month, month, 2025, 250.0);
        // Dated a year before the period, so these lines count in none of the period's own
        // amounts.
        AddOp(materiel, 0, -35.5, month, 2024);
    }
    SetPeriod(1, 2025, 6, 2025, 3);
    auto croise = Open();
    QLRTableView& view = *views.back();
    view.SetShowLineSymbols(true);
    host.Widget()->show();
    view.FitRowsAndColumns();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "bilan-croise").empty());
}

}  // namespace
