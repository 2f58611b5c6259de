// The category balance's own: its objectives, untyped categories, the settings its kinds share,
// the Cumul's detail, the categories' commands, the expense, income and savings kinds, its
// currency, its chart titles and pictures. What every analysis shares is QLRAnalysisTableTest's.

#include "app/account/analyses/QLRCompteSubBilan.h"
#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "documents/account/QLRCompteTotaux.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPTableSelection.h"
#include "platform/input/KeyModifiers.h"
#include "model/context/QLRWindowServices.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/app/account/detail/DetailTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using namespace testing_analyses;

class BilanTest : public BilanAnalysisTest {
protected:
    static std::string ColumnTitles(QLRCompteBilan& bilan) { return Titles(bilan.GetColumns()); }
};

TEST_F(BilanTest, ObjectivesCountAsReconciledAmounts) {
    const std::int16_t salaire = AddCategorie("Salaire", Categorie::kIncome);
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    // After the year comes the status, not the VAT as in the allocation tests. Only the 600 has
    // status 2; the test later hides that status.
    AddOp(salaire, 600.0, 1, 2024, 2);
    AddOp(salaire, 200.0, 2, 2024, 1);
    AddOp(loyer, -900.0, 1, 2024, 1);
    SetPeriod(1, 2024, 2, 2024, 1, true);
    auto bilan = Open();
    // Objectives typed through the cell, as the user enters them.
    prompts.ExpectText(std::nullopt, "500").ExpectText(std::nullopt, "-1000");
    RecordingOpener opener;
    // The queued answers are used in call order: 500 goes to row 1, Salaire, and -1000 to row 2,
    // Loyer. With two months the objective is column 5.
    bilan->GetTable().GetCellObject(1, 5, 0, true);
    bilan->GetTable().GetCellObject(2, 5, 0, true);
    EXPECT_TRUE(opener.filters.empty()) << "an objective cell opens no detail";
    // Columns: Janvier, Février, Total, Moyenne, Objectif, Ecart.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 4), 400.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 5), 500.0);
    // Salaire averages (600 + 200) / 2 = 400 over the two months, and 400 - 500 = -100.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 6), -100.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 5), -1000.0);
    // Loyer averages -900 / 2 = -450, and -450 - (-1000) = 550: spending less than planned gives a
    // positive gap.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 6), 550.0);
    // The "Total" row sums the month columns only.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 3, 1), -300.0);
    // Objectives are not added up, although the rows above hold 500 and -1000.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 3, 5), 0.0);

    // Turning the last flag off removes the amounts of status 2, and the objective goes with them.
    // The gap then equals the average.
    bilan->SetShowStatus(true, true, false);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 5), 0.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 6), Cell(*bilan, 1, 4));
    // Only the 200 of February is left, and the average still divides by two months.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 4), 100.0);

    // A formula that does not evaluate keeps the objective.
    prompts.ExpectText(std::nullopt, "12*(").ExpectAlert("Erreur de formule !");
    bilan->EditObjectif(salaire);
    // The constructor needs a type, which the stored record then overwrites.
    Categorie record(Categorie::kExpense);
    categories->SafeGet(salaire, &record, sizeof record);
    EXPECT_DOUBLE_EQ(record.objectif, 500.0);
}

TEST_F(BilanTest, UntypedCategoriesAreTypedByTheirLastTwoYears) {
    // Type 0 means not typed yet. The operations below give one category a positive sum, one a
    // negative sum and one nothing.
    const std::int16_t gains = AddCategorie("Gains", 0);
    const std::int16_t rien = AddCategorie("Rien", 0);
    const std::int16_t frais = AddCategorie("Frais", 0);
    // 80 - 30 = 50, so the sum decides and not the latest amount: Gains becomes an income.
    AddOp(gains, 80.0, 6, 2023);
    AddOp(gains, -30.0, 1, 2024);
    AddOp(frais, -5.0, 2, 2024);
    // Older than two years: not counted.
    AddOp(frais, 500.0, 4, 2022);
    // Opening the balance is what types the categories; the test asks for nothing else. Frais
    // counts only its -5 here. Including the old 500 would make 495 and turn it into an income.
    auto bilan = Open();
    const auto type = [&](std::int16_t id) {
        Categorie record(Categorie::kExpense);
        categories->SafeGet(id, &record, sizeof record);
        return record.type;
    };
    EXPECT_EQ(type(gains), Categorie::kIncome);
    // Without any operation the sum is 0, which falls on the expense side.
    EXPECT_EQ(type(rien), Categorie::kExpense);
    EXPECT_EQ(type(frais), Categorie::kExpense);
}

TEST_F(BilanTest, TheLastClosedKindLeavesItsSettingsToTheNext) {
    AddCategorie("Loyer", Categorie::kExpense);
    SetPeriod(1, 2024, 12, 2024);
    {
        auto all = Open(0);
        auto depenses = Open(1);
        // The account keeps one open module per kind. The cast brings the module to the link type
        // the account returns, so that both pointers compare as the same base.
        EXPECT_EQ(compte->GetBilanModule(1), static_cast<QLRCompteModuleLink*>(depenses.get()));
        // Modes count from 1, so this selects mode 4.
        depenses->ProcessCommand(qlr_bilan_command::kModeMontants + 3);
        depenses->ProcessCommand(qlr_bilan_command::kThreeMonths);
        // The general balance is closed first, and its place in the account becomes empty. The
        // expenses close at the end of the scope, so theirs are the last settings written.
        all.reset();
        EXPECT_EQ(compte->GetBilanModule(0), nullptr);
    }
    // Another kind than the one that was changed: finding mode 4 and three months here shows that
    // the settings are shared by the kinds.
    auto next = Open(0);
    EXPECT_EQ(next->GetDisplayMode(), 4);
    EXPECT_EQ(next->GetPeriod().CountMonths(), 3);
    EXPECT_EQ(next->GetModuleKind(), FourCC("eBil"));
}

TEST_F(BilanTest, TheCumulOfTheThirdMonthListsTheFirstThreeMonths) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    const std::int16_t salaire = AddCategorie("Salaire", Categorie::kIncome);
    for (std::uint16_t month = 1; month <= 4; ++month)
        AddOp(loyer, -100.0 * month, month, 2024);
    AddOp(salaire, 1000.0, 2, 2024);
    // Has no category and therefore no row in this balance; it must be missing from the Cumul and
    // from its detail.
    AddOp(0, -1.0, 2, 2024);
    SetPeriod(1, 2024, 4, 2024);
    auto bilan = Open();
    // Row 4 is the Cumul, after Loyer, Salaire and Total. Up to March the rent is -100 - 200 - 300
    // = -600; April's -400 lies beyond column 3.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 4, 3), -600.0 + 1000.0);
    RecordingOpener opener;
    // Column first, then row, the reverse of Cell: the same cell as the one read above.
    views.back()->OpenCell(3, 4, 0, true);
    ASSERT_EQ(opener.filters.size(), 1u);
    testing_detail::RecordingLines lines(opener.filters.front().get());
    lines.Fill();
    // Three rent lines and the salary; the line without a category is left out.
    EXPECT_EQ(lines.Calls(), "3:-100.00 3:-200.00 3:-300.00 3:1000.00");
}

TEST_F(BilanTest, DeletingAUsedCategoryWarnsWithTheAccountsName) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    const std::int16_t vide = AddCategorie("Vide", Categorie::kExpense);
    // One operation is enough to keep Loyer from being deleted; Vide has none and only needs a
    // confirmation.
    AddOp(loyer, -10.0, 1, 2024);
    auto bilan = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectLeftEntry(1, 0);
    prompts.ExpectAlert("Impossible de supprimer cette cat\xC3\xA9gorie, elle est utilis\xC3\xA9" "e dans Courant !");
    bilan->ProcessCommand(qlr_bilan_command::kDelete);
    EXPECT_TRUE(categories->Exists(loyer));
    selection.SelectLeftEntry(2, 0);
    prompts.ExpectAlert("Confirmez-vous la suppression de Vide ?", 1);
    bilan->ProcessCommand(qlr_bilan_command::kDelete);
    EXPECT_FALSE(categories->Exists(vide));
    // The Total row is never a selected category.
    selection.SelectLeftEntry(2, 0);
    // Preset to true so that the refusal has to come from the validation. Only Loyer is left,
    // which makes row 2 the Total.
    bool enabled = true;
    bool marked = false;
    bilan->ValidateCommand(qlr_bilan_command::kDelete, enabled, marked);
    EXPECT_FALSE(enabled);
}

TEST_F(BilanTest, SavingsWithoutCategoriesShowOnlyZeroTotals) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -10.0, 1, 2024);
    SetPeriod(1, 2024, 3, 2024);
    // Kind 3 holds the savings. The only category is an expense, so the rows come down to Total
    // and Cumul and the -10 must appear in neither.
    QLRCompteSubBilan epargne(*compte, 3, true);
    epargne.Open(nullptr);
    EXPECT_EQ(epargne.GetRows().CountEntries(), 2);
    for (std::int16_t c = 1; c <= epargne.GetColumns().CountEntries(); ++c) {
        EXPECT_DOUBLE_EQ(Cell(epargne, 1, c), 0.0);
        EXPECT_DOUBLE_EQ(Cell(epargne, 2, c), 0.0);
    }
    Str255 title{};
    epargne.GetWindow()->GetTitle(title);
    EXPECT_EQ(testing_pstring::Bytes(title), "Courant (Suivi de l'\x8Epargne)");
    EXPECT_EQ(epargne.GetModuleKind(), FourCC("eBiE"));
    bool enabled = false;
    bool marked = false;
    // The return value and the enabled flag are separate answers: the call returns false, yet the
    // command comes back enabled.
    EXPECT_FALSE(epargne.ValidateCommand(qlr_bilan_command::kSuiviGeneral + 14, enabled, marked));
    EXPECT_TRUE(enabled);
    // The flag is still true from the previous call, so the false expected next is written by this
    // one.
    epargne.ValidateCommand(qlr_bilan_command::kSuiviGeneral, enabled, marked);
    EXPECT_FALSE(enabled);
}

TEST_F(BilanTest, ACategoryWhoseTypeChangesMovesBetweenOpenAnalyses) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    const std::int16_t prime = AddCategorie("Prime", Categorie::kExpense);
    AddCategorie("Salaire", Categorie::kIncome);
    AddOp(prime, 300.0, 2, 2024);
    AddOp(loyer, -100.0, 2, 2024);
    SetPeriod(1, 2024, 3, 2024);
    // Both analyses stay open while the category changes, since the test is about how they follow
    // it.
    QLRCompteSubBilan depenses(*compte, 1, true);
    QLRCompteSubBilan recettes(*compte, 2, true);
    depenses.Open(nullptr);
    recettes.Open(nullptr);
    // Loyer, Prime, Total and Cumul. Column 2 is February, where the total is 300 - 100 = 200
    // because Prime still counts as an expense.
    EXPECT_EQ(depenses.GetRows().CountEntries(), 4);
    EXPECT_DOUBLE_EQ(Cell(depenses, 3, 2), 200.0);

    Categorie record(Categorie::kExpense);
    // The whole record is read, changed and written back, so the type is the only field that
    // differs.
    categories->SafeGet(prime, &record, sizeof record);
    record.type = Categorie::kIncome;
    // Storing the record is all it takes: neither analysis is told to refresh, yet both must have
    // new rows by the next line.
    categories->Set(prime, &record, sizeof record);
    EXPECT_EQ(depenses.GetRows().CountEntries(), 3);
    EXPECT_EQ(recettes.GetRows().CountEntries(), 4);
    // Prime has left, so row 2 is now the Total with the rent alone. In the income analysis Prime
    // follows Salaire, and row 3 is the Total with its 300.
    EXPECT_DOUBLE_EQ(Cell(depenses, 2, 2), -100.0);
    EXPECT_DOUBLE_EQ(Cell(recettes, 3, 2), 300.0);
}

TEST_F(BilanTest, AnotherCurrencyConvertsEveryValueFromTheAccounts) {
    group.AddDevise(2, "USD", 0.5, 1.0, "Dollar", "$");
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -100.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    auto bilan = Open();
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), -100.0) << "the account's own currency at first";
    const OSType usd = QLRUserPreferences::DeviseCodeFromText(testing_pstring::P("USD"));
    // Amounts go from the account's currency to the main one, then to the chosen one. The test
    // repeats both steps instead of fixing a figure that depends on the rates.
    const double expected = group.ConvertFromMainDevise(usd, group.ConvertToMainDevise(compte->GetDevise(), -100.0));
    // Guards the test itself: if the rates left -100 unchanged, the comparisons below would pass
    // without any conversion.
    ASSERT_NE(expected, -100.0);
    bilan->SetDevise(usd);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), expected);
    // Row 2 is the Total, which must be converted like the row it sums, and only once.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 1), expected);
    QLRCompteBilanPrefs prefs;
    bilan->GetPrefs(prefs);
    EXPECT_EQ(prefs.devise, usd);
}

TEST_F(BilanTest, ResetTotalsOnlyInvalidateTheBuffer) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -100.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    auto bilan = Open();
    // The value is not used; reading a cell fills the buffer, and without that the check for its
    // loss would mean nothing.
    Cell(*bilan, 1, 1);
    ASSERT_TRUE(bilan->GetTable().IsBufferValid());
    // Sent by hand, without any change in the operations, so the reset message alone has to empty
    // the buffer.
    compte->GetTotaux()->BroadcastMessage(qlr_toto_message::kKind, qlr_toto_message::kReset, nullptr);
    EXPECT_FALSE(bilan->GetTable().IsBufferValid());
    // Reading computes the figures again on demand, which also makes the buffer valid again.
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), -100.0);
    EXPECT_TRUE(bilan->GetTable().IsBufferValid());
}

TEST_F(BilanTest, AChartIsTitledByItsRowOrColumn) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -700.0, 3, 2024);
    SetPeriod(3, 2024, 3, 2024);
    auto bilan = Open();
    // Kind 0 titles a row and kind 1 a column. Index 9 lies past the rows and index 0 before the
    // first column; both must give an empty title.
    const struct {
        std::int16_t kind;
        std::int16_t index;
        const char* title;
    } cases[] = {{0, 1, "Loyer"}, {1, 1, "Mars 24"}, {1, 2, "Total"}, {0, 9, ""}, {1, 0, ""}};
    for (const auto& c : cases) {
        Str255 title;
        // Filled beforehand so that an empty result shows the title was cleared and not merely
        // left alone.
        CopyPString(title, testing_pstring::P("old"), 255);
        views.back()->GetChartTitle(c.kind, c.index, title);
        EXPECT_EQ(testing_pstring::Bytes(title), c.title) << c.kind << "," << c.index;
    }
}

TEST_F(BilanTest, PicturesOfTheBalanceInThreeModes) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense, -800.0);
    const std::int16_t courses = AddCategorie("Alimentation", Categorie::kExpense, -400.0);
    const std::int16_t salaire = AddCategorie("Salaire", Categorie::kIncome, 2500.0);
    // Three years of operations, so that modes comparing with earlier periods have amounts to
    // show; the rent moves from -780 to -800 to make the years differ.
    for (std::uint16_t year = 2022; year <= 2024; ++year) {
        for (std::uint16_t month = 1; month <= 4; ++month) {
            AddOp(loyer, -780.0 - 10.0 * (year - 2022), month, year, 2);
            // The remainder gives statuses 1, 2, 0 and 1 for the four months, so the three values
            // all occur.
            AddOp(courses, -300.0 - 17.0 * month, month, year, static_cast<std::uint8_t>(month % 3));
            AddOp(salaire, 2450.0 + 25.0 * month, month, year, month < 4 ? 2 : 1);
        }
    }
    SetPeriod(1, 2024, 4, 2024, 1, true);
    auto bilan = Open();
    QLRTableView& view = *views.back();
    view.SetShowLineSymbols(true);
    host.Widget()->show();
    for (std::uint16_t mode : {1, 3, 5}) {
        bilan->SetDisplayMode(mode);
        // Fitted again for each mode, because the number of lines in a cell depends on it.
        view.FitRowsAndColumns();
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "bilan-mode" + std::to_string(mode)).empty());
    }
}

TEST_F(BilanTest, RenamingOntoAnExistingCategoryAsksBeforeJoiningThem) {
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    const std::int16_t logement = AddCategorie("Logement", Categorie::kExpense);
    // The value returned identifies the operation, which is read again after the merge to see its
    // category.
    const std::uint32_t position = AddOp(loyer, -500.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    auto bilan = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectLeftEntry(1, 0);
    // Used for both the refusal and the acceptance. The text is UTF-8, as for the other alerts.
    const std::string join =
        "Attention, la cat\xC3\xA9gorie existe d\xC3\xA9j\xC3\xA0, regrouper les deux cat\xC3\xA9gories ensemble ?";
    // Declined, then an empty name: nothing changes.
    prompts.ExpectText("Nouveau nom pour la cat\xC3\xA9gorie ?", "Logement").ExpectAlert(join, 2);
    bilan->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    // An empty name changes nothing and raises no question.
    prompts.ExpectText(std::nullopt, "");
    bilan->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    EXPECT_TRUE(categories->Exists(loyer));
    EXPECT_TRUE(categories->Exists(logement));

    // The same question, accepted this time. The renamed record vanishes and the one that already
    // bore the name stays, so the operation ends up with the id of Logement.
    prompts.ExpectText(std::nullopt, "Logement").ExpectAlert(join, 1);
    bilan->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    EXPECT_FALSE(categories->Exists(loyer));
    Operation operation;
    compte->GetOperation(position, operation);
    EXPECT_EQ(operation.categorie, logement);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), -500.0) << "the joined row carries the amount";

    // A new name simply renames.
    selection.SelectLeftEntry(1, 0);
    prompts.ExpectText(std::nullopt, "Habitation");
    bilan->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    Str255 name{};
    // Read under the id of Logement: a plain renaming keeps the record and changes only its name.
    categories->GetName(logement, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Habitation");
}

// The list-editing command opens the account's preferences on the categories' page: the page is
// the account's remembered one, the dialog's argument a field to reach.
TEST_F(BilanTest, EditingTheCategoriesOpensThePreferencesOnTheirPage) {
    // Stands in for the window services, so the command can be followed without opening a dialog.
    // It keeps the page and the argument of the calls it gets.
    struct RecordingServices : QLRWindowServices {
        std::vector<std::pair<int, int>> opened;
        void OpenComptePrefsDialog(QLRCompte*, std::int16_t tab, std::int16_t argument) override {
            opened.emplace_back(tab, argument);
        }
    } services;
    // The services are shared beyond this test, so the former ones are remembered and put back
    // before the local object disappears.
    QLRWindowServices& former = GetWindowServices();
    SetWindowServices(&services);
    auto bilan = Open();
    bilan->ProcessCommand(qlr_bilan_command::kCategoriesPrefs);
    SetWindowServices(&former);
    // Exactly one call, for page 4, with 0 as the argument.
    EXPECT_EQ(services.opened, (std::vector<std::pair<int, int>>{{4, 0}}));
}

TEST_F(BilanTest, MergingMovesEverySelectedCategoryIntoTheChosenOne) {
    const std::int16_t eau = AddCategorie("Eau", Categorie::kExpense);
    const std::int16_t gaz = AddCategorie("Gaz", Categorie::kExpense);
    const std::int16_t energie = AddCategorie("Energie", Categorie::kExpense);
    const std::int16_t loisirs = AddCategorie("Loisirs", Categorie::kExpense);
    AddOp(eau, -30.0, 1, 2024);
    AddOp(gaz, -70.0, 1, 2024);
    AddOp(loisirs, -5.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    auto bilan = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    // As modifiers, this adds a row to the selection; 0 would start a new one.
    constexpr std::uint32_t kAdd = 0x0100;
    selection.SelectLeftEntry(1, 0);
    selection.SelectLeftEntry(2, kAdd);
    // Energie is selected too, although it will be the target. The merge must leave it in place
    // and not delete it with the others.
    selection.SelectLeftEntry(3, kAdd);
    // Cancelled: nothing moves.
    prompts.ExpectRecordChoice("Regrouper avec quelle cat\xC3\xA9gorie ?", std::nullopt);
    bilan->ProcessCommand(qlr_bilan_command::kMergeCategories);
    // No record was chosen, so the four categories must still be there. The selection also stays
    // for the second attempt.
    EXPECT_EQ(categories->CountResources(), 4);
    prompts.ExpectRecordChoice(std::nullopt, energie);
    bilan->ProcessCommand(qlr_bilan_command::kMergeCategories);
    EXPECT_FALSE(categories->Exists(eau));
    EXPECT_FALSE(categories->Exists(gaz));
    EXPECT_TRUE(categories->Exists(energie));
    EXPECT_TRUE(categories->Exists(loisirs));
    // Energie, Loisirs, Total and Cumul. Energie had no operation of its own, so its -100 is the
    // -30 of Eau and the -70 of Gaz; Loisirs was not selected and keeps its -5.
    EXPECT_EQ(bilan->GetRows().CountEntries(), 4);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 1, 1), -100.0);
    EXPECT_DOUBLE_EQ(Cell(*bilan, 2, 1), -5.0);
}

// A display's balance: its toolbar's currency pop-up.
class BilanWithPopup : public QLRCompteBilan {
public:
    using QLRCompteBilan::QLRCompteBilan;
    // Gives the balance its toolbar control. The pointer is borrowed and null until the test
    // assigns it.
    CPPopUpButton* GetDevisePopup() override { return popup; }
    CPPopUpButton* popup = nullptr;
};

TEST_F(BilanTest, TheCurrencyPopUpChoosesAndFollowsTheShownCurrency) {
    group.AddDevise(2, "USD", 0.5, 1.0, "Dollar", "$");
    const std::int16_t loyer = AddCategorie("Loyer", Categorie::kExpense);
    AddOp(loyer, -100.0, 1, 2024);
    SetPeriod(1, 2024, 1, 2024);
    BilanWithPopup bilan(*compte, 0, *categories, true);
    QLRDevisesPopUpButton popup(&bilan, &bilan, nullptr, QLRDevisesPopUpButton::kCommand, nullptr, &host, 2, 0, 0,
                                160, 22, 0);
    // Linked before Open and filled before a value is set: the index of a currency needs the
    // entries to exist.
    bilan.popup = &popup;
    bilan.Open(nullptr);
    popup.FillDevises();
    const OSType usd = QLRUserPreferences::DeviseCodeFromText(testing_pstring::P("USD"));
    popup.SetValue(group.GetDeviseIndex(usd));
    // Takes the new currency from the pop-up, whose value was set just before.
    bilan.ProcessCommand(qlr_bilan_command::kDevise);
    EXPECT_EQ(bilan.GetDevise(), usd);
    // The balance converts its figures, where the allocation analysis with the same currency keeps
    // 100.
    EXPECT_NE(Cell(bilan, 1, 1), -100.0);
    // Shown again in the account's currency, the pop-up follows.
    bilan.SetDevise(compte->GetDevise());
    EXPECT_EQ(popup.GetValue(), group.GetDeviseIndex(compte->GetDevise()));
    // Back in the account's currency the figure is -100 again, so going to the other one and back
    // leaves no trace in it.
    EXPECT_DOUBLE_EQ(Cell(bilan, 1, 1), -100.0);
}

}  // namespace
