// The allocation analysis's own: its rows with "Non défini", HT and TTC, figures as counted, a new
// operation at once, the undefined row's detail, objectives, its commands on allocations, its
// settings, the currency pop-up and a picture. What every analysis shares is
// QLRAnalysisTableTest's.

#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPTableSelection.h"
#include "platform/input/KeyModifiers.h"
#include "platform/system/SystemInfo.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/app/account/detail/DetailTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace testing_analyses;

// Two allocations from the start.
class AffectationsTest : public AffectationsAnalysisTest {
protected:
    // Allocation rows follow the order of creation, not the alphabet, so Maison is row 1 and
    // Voiture row 2 in the tests below, and an allocation added later comes after them whatever
    // its name.
    AffectationsTest() {
        maison = AddAffectation("Maison");
        voiture = AddAffectation("Voiture");
    }

    // Each row's first month, "|" between rows.
    static std::string FirstMonth(QLRCompteAffectations& module) {
        // Walks all rows, including "Total" and "Cumul", and reads column 1. The two decimals hide
        // smaller differences, so a test about exact figures must compare Cell directly.
        std::string text;
        for (std::int16_t r = 1; r <= module.GetRows().CountEntries(); ++r) {
            char value[32];
            std::snprintf(value, sizeof value, "%.2f", Cell(module, r, 1));
            text += (text.empty() ? "" : "|") + std::string(value);
        }
        return text;
    }
    static std::string Names(CPTableHeader& header) { return Titles(header); }
    static std::string Title(QLRModule& module) { return WindowTitle(module); }

    std::int16_t maison = 0;
    std::int16_t voiture = 0;
};

TEST_F(AffectationsTest, HTAndTTCChangeTheTitleAndEveryFigure) {
    // The fifth argument is the VAT contained in the amount; the last two name a second allocation
    // and the part of the amount it takes. Without VAT, Maison gets 120 - 20 = 100 plus the 40
    // split from Voiture, Voiture keeps 100 - 40 = 60, and the undefined row gets 50 - 10 = 40.
    AddOp(maison, 120.0, 5, 2024, 20.0);
    AddOp(voiture, 100.0, 5, 2024, 0.0, maison, 40.0);
    AddOp(0, 50.0, 5, 2024, 10.0);
    SetPrefs(5, 2024, 6, 2024);
    auto module = Open();
    // The literal is cut after 8E because "f" is a hexadecimal digit and would otherwise extend
    // the escape.
    EXPECT_EQ(Names(module->GetRows()), "Maison|Voiture|Non d\x8E" "fini|Total|Cumul");
    EXPECT_EQ(Names(module->GetColumns()), "Mai 24|Juin 24|Total");
    EXPECT_EQ(Title(*module), "Courant (Suivi des affectations) - HT");
    // The split line counts under its own allocation, the rest under the operation's.
    EXPECT_EQ(FirstMonth(*module), "140.00|60.00|40.00|240.00|240.00");

    bool enabled = false;
    bool marked = false;
    module->ValidateCommand(qlr_affectations_command::kHT, enabled, marked);
    EXPECT_TRUE(marked);
    module->ProcessCommand(qlr_affectations_command::kTTC);
    EXPECT_EQ(Title(*module), "Courant (Suivi des affectations) - TTC");
    // With VAT, Maison is 120 + 40 = 160 and the undefined row 50. Voiture stays at 60 because its
    // operation carries no VAT, and the total rises from 240 to 270.
    EXPECT_EQ(FirstMonth(*module), "160.00|60.00|50.00|270.00|270.00");
    module->ValidateCommand(qlr_affectations_command::kHT, enabled, marked);
    EXPECT_FALSE(marked);
    // The cross table's test expects this same kind, so the code alone does not tell the two
    // analyses apart.
    EXPECT_EQ(module->GetModuleKind(), FourCC("eBiA"));
}

TEST_F(AffectationsTest, FiguresAreNeitherRoundedNorConverted) {
    // The third decimal is the point: rounding to cents would turn 10.004 into 10.00.
    AddOp(maison, 10.004, 5, 2024);
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    // The code needs its trailing space to fill four characters.
    module->SetDevise(FourCC("USD "));
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 10.004);
    QLRCompteAffectationsPrefs prefs;
    module->GetPrefs(prefs);
    EXPECT_EQ(prefs.devise, FourCC("USD ")) << "the choice is kept";
}

TEST_F(AffectationsTest, ANewOperationReachesTheTableAtOnce) {
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    // Reads the cell once before the operation exists, so the later 75.00 cannot come from a first
    // computation.
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 0.0);
    int broadcasts = 0;
    struct Counter : CPListener {
        int* count;
        void ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) override { ++*count; }
    } counter;
    // The pointer has no initial value, so it is set before the listener is attached. Attaching
    // after Open keeps the messages of the opening out of the count.
    counter.count = &broadcasts;
    module->GetTable().AddListener(&counter);
    AddOp(maison, 75.0, 5, 2024);
    EXPECT_GT(broadcasts, 0) << "the table tells its views";
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 75.0);
    // The counter is declared after the module and so is destroyed before it; it is detached here
    // while both still exist.
    module->GetTable().RemoveListener(&counter);
}

TEST_F(AffectationsTest, TheUndefinedRowsDetailListsOnlyWhatHasNoAllocation) {
    AddOp(maison, 30.0, 5, 2024);
    AddOp(0, 12.0, 5, 2024);
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    RecordingOpener opener;
    // The view takes the column first, then the row: this is column 1, row 3, the undefined row.
    // GetCellObject on the table takes them the other way round.
    views.back()->OpenCell(1, 3, 0, true);
    ASSERT_EQ(opener.filters.size(), 1u);
    // The lines work on a filter the opener owns, so the opener has to outlive them.
    testing_detail::RecordingLines lines(opener.filters.front().get());
    lines.Fill();
    // The 30.00 of Maison is absent: here the undefined row really filters on "no allocation",
    // whereas in the cross table the undefined cells drop the criterion.
    EXPECT_EQ(lines.Calls(), "3:12.00");
}

TEST_F(AffectationsTest, ObjectivesAreEditedFromTheirCellAndABadFormulaOnlyBeeps) {
    // The last argument shows the objective columns. With a single month the columns are the
    // month, total, average, objective and gap, which puts the objective in column 4.
    SetPrefs(5, 2024, 5, 2024, 1, false, true);
    auto module = Open();
    int beeps = 0;
    // The sink refers to a local counter, so it must be removed before the test returns.
    platform::SetAlertSoundSink([&] { ++beeps; });
    prompts.ExpectText("Objectif mensuel pour Maison (ex: -1000) ?", "250");
    // An objective cell yields no detail filter: the call runs the prompt, stores the answer and
    // returns null.
    EXPECT_EQ(module->GetTable().GetCellObject(1, 4, 0, true), nullptr);
    Affectation record;
    affectations->SafeGet(maison, &record, sizeof record);
    EXPECT_DOUBLE_EQ(record.objectif, 250.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 4), 250.0) << "the objective column";
    // The gap is average minus objective; with no operation that is 0 - 250 = -250.
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 5), -250.0) << "the gap to the average";

    // "douze" is no formula. The stored 250 must survive, and the only sign is a beep, where the
    // category balance shows an alert for the same mistake.
    prompts.ExpectText(std::nullopt, "douze");
    module->EditObjectif(maison);
    affectations->SafeGet(maison, &record, sizeof record);
    EXPECT_DOUBLE_EQ(record.objectif, 250.0);
    EXPECT_EQ(beeps, 1);
    // "Non défini" has no objective to edit.
    EXPECT_EQ(module->GetTable().GetCellObject(3, 4, 0, true), nullptr);
    platform::SetAlertSoundSink(nullptr);
}

TEST_F(AffectationsTest, DeletingAUsedAllocationWarnsWithTheAccountsName) {
    // Maison is used only by the split part of 4.00, never as the main allocation of an operation.
    // A check that looked at main allocations alone would let it be deleted.
    AddOp(voiture, 10.0, 5, 2024, 0.0, maison, 4.0);
    const std::int16_t vide = AddAffectation("Vide");
    auto module = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectLeftEntry(1, 0);
    // Alert texts are compared in UTF-8 (C3 A9 for é), unlike record names and titles, which hold
    // Mac Roman bytes.
    prompts.ExpectAlert("Impossible de supprimer cette affectation, elle est utilis\xC3\xA9" "e dans Courant !");
    module->ProcessCommand(qlr_bilan_command::kDelete);
    EXPECT_TRUE(affectations->Exists(maison)) << "a split line uses it";
    // Vide was created last and so stands third, after Voiture, although its name sorts before it.
    selection.SelectLeftEntry(3, 0);
    // The 1 is the answer that confirms; without it the record would stay.
    prompts.ExpectAlert("Confirmez-vous la suppression de Vide ?", 1);
    module->ProcessCommand(qlr_bilan_command::kDelete);
    EXPECT_FALSE(affectations->Exists(vide));
    // "Non défini" (now the third row) is no allocation.
    selection.SelectLeftEntry(3, 0);
    // Starts as true so that the false expected below must have been written by the validation.
    bool enabled = true;
    bool marked = false;
    module->ValidateCommand(qlr_bilan_command::kDelete, enabled, marked);
    EXPECT_FALSE(enabled);
}

TEST_F(AffectationsTest, RenamingOntoAnotherNameJoinsTheTwoAndMergingMovesEveryUse) {
    const std::uint32_t toit = AddOp(maison, 30.0, 5, 2024);
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    selection.SelectLeftEntry(1, 0);
    // Nobody else bears the name "Logement", so this first renaming asks nothing and keeps the
    // record and its id.
    prompts.ExpectText("Nouveau nom pour l'affectation ?", "Logement");
    module->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    Str255 name{};
    affectations->GetName(maison, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Logement");

    // Now the name belongs to another allocation. Once confirmed, the selected record disappears
    // and its operations move to the one that already had the name, so the surviving id is
    // Voiture's.
    prompts.ExpectText(std::nullopt, "Voiture");
    prompts.ExpectAlert("Attention, cette affectation existe d\xC3\xA9j\xC3\xA0, regrouper les deux affectations "
                        "ensemble ?",
                        1);
    module->ProcessCommand(qlr_bilan_command::kRenameCategorie);
    EXPECT_FALSE(affectations->Exists(maison));
    Operation operation;
    compte->GetOperation(toit, operation);
    EXPECT_EQ(operation.affectation, voiture);

    const std::int16_t velo = AddAffectation("Velo");
    const std::uint32_t course = AddOp(velo, 8.0, 5, 2024);
    // Maison is gone, so Voiture is row 1 and the new Velo is row 2.
    selection.SelectLeftEntry(2, 0);
    prompts.ExpectRecordChoice(std::nullopt, voiture);
    module->ProcessCommand(qlr_bilan_command::kMergeCategories);
    EXPECT_FALSE(affectations->Exists(velo));
    compte->GetOperation(course, operation);
    EXPECT_EQ(operation.affectation, voiture);
    // Row 1 is Voiture, holding the 30 that came from Maison and the 8 that came from Velo.
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 38.0);
}

TEST_F(AffectationsTest, ARegisteredModuleLeavesItsSettingsToTheNext) {
    SetPrefs(5, 2024, 5, 2024);
    {
        auto module = Open();
        // The open module is the one the account knows. Its settings are changed in this scope,
        // and leaving the scope destroys it, which hands them to the account for the next module.
        EXPECT_EQ(compte->GetAffectationsModule(), module.get());
        module->SetDisplayMode(4);
        module->SetTTC(true);
        module->ProcessCommand(qlr_bilan_command::kThreeMonths);
    }
    auto next = Open();
    EXPECT_EQ(next->GetDisplayMode(), 4);
    EXPECT_TRUE(next->GetTTC());
    // Three months come from the command given to the first module; the preferences set at the
    // start asked for one.
    EXPECT_EQ(next->GetPeriod().CountMonths(), 3);
    EXPECT_EQ(Title(*next), "Courant (Suivi des affectations) - TTC");
}

TEST_F(AffectationsTest, PictureOfTheAllocationsInHT) {
    const std::int16_t bureau = AddAffectation("Bureau", 400.0);
    for (std::uint16_t month = 1; month <= 4; ++month) {
        AddOp(maison, -300.0 - 10.0 * month, month, 2024, -50.0);
        // Part of each Voiture amount goes to Bureau: in month 1, -80 gives -55 to Voiture and -25
        // to Bureau. The last argument varies the status, 2 for the first two months and 1
        // afterwards.
        AddOp(voiture, -80.0 * month, month, 2024, 0.0, bureau, -25.0, month < 3 ? 2 : 1);
        AddOp(0, 1200.0 + 15.0 * month, month, 2024);
    }
    SetPrefs(1, 2024, 4, 2024, 1, false, true);
    auto module = Open();
    QLRTableView& view = *views.back();
    view.SetShowLineSymbols(true);
    host.Widget()->show();
    // Fitted after the line symbols are switched on and the host is shown, then events are run so
    // the grab sees the new sizes.
    view.FitRowsAndColumns();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "affectations-ht").empty());
}

// A display's allocation analysis: its toolbar's currency pop-up.
class AffectationsWithPopup : public QLRCompteAffectations {
public:
    using QLRCompteAffectations::QLRCompteAffectations;
    // How the module reaches its toolbar's control. The pointer is not owned and stays null until
    // the test sets it.
    CPPopUpButton* GetDevisePopup() override { return popup; }
    CPPopUpButton* popup = nullptr;
};

TEST_F(AffectationsTest, TheCurrencyPopUpKeepsTheChoiceAndLeavesTheFigures) {
    group.AddDevise(2, "USD", 0.5, 1.0, "Dollar", "$");
    AddOp(maison, 100.0, 1, 2024);
    SetPrefs(1, 2024, 1, 2024);
    const OSType usd = QLRUserPreferences::DeviseCodeFromText(testing_pstring::P("USD"));
    {
        AffectationsWithPopup module(*compte, true);
        QLRDevisesPopUpButton popup(&module, &module, nullptr, QLRDevisesPopUpButton::kCommand, nullptr, &host, 2, 0,
                                    0, 160, 22, 0);
        // Set before Open, so that the module finds its pop-up from the start.
        module.popup = &popup;
        module.Open(nullptr);
        // The entries must exist before a currency can be chosen by its index.
        popup.FillDevises();
        bool enabled = false;
        bool marked = false;
        module.ValidateCommand(qlr_bilan_command::kDevise, enabled, marked);
        EXPECT_TRUE(enabled);
        // The command takes the currency from the pop-up, so the value is set first and the
        // command sent after it.
        popup.SetValue(group.GetDeviseIndex(usd));
        module.ProcessCommand(qlr_bilan_command::kDevise);
        EXPECT_EQ(module.GetDevise(), usd);
        // The currency has a rate of its own, yet the figure stays 100: this analysis stores the
        // choice without converting. The category balance does convert.
        EXPECT_DOUBLE_EQ(Cell(module, 1, 1), 100.0) << "the totalizer's figures stay";
        // Shown again in the account's currency, the pop-up follows.
        module.SetDevise(compte->GetDevise());
        EXPECT_EQ(popup.GetValue(), group.GetDeviseIndex(compte->GetDevise()));
        module.SetDevise(usd);
        EXPECT_EQ(popup.GetValue(), group.GetDeviseIndex(usd));
    }
    // Read only after the block, because the settings reach the account when the module is
    // destroyed.
    QLRCompteAffectationsPrefs prefs;
    compte->GetAffectationsPrefs(prefs);
    EXPECT_EQ(prefs.devise, usd) << "written back with the settings";
}

TEST_F(AffectationsTest, MergingJoinsEverySelectedAllocationIntoTheChosenOne) {
    const std::int16_t velo = AddAffectation("Velo");
    const std::uint32_t toit = AddOp(maison, 30.0, 5, 2024);
    // This operation refers to two allocations that will both be merged, Velo as its main one and
    // Maison for the split 3.00.
    const std::uint32_t course = AddOp(velo, 8.0, 5, 2024, 0.0, maison, 3.0);
    SetPrefs(5, 2024, 5, 2024);
    auto module = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    // Passed as the modifiers of a selection, it adds the row to those already selected; 0
    // replaces them.
    constexpr std::uint32_t kAdd = 0x0100;
    selection.SelectLeftEntry(1, 0);
    selection.SelectLeftEntry(3, kAdd);
    // "Non défini" joins nothing.
    selection.SelectLeftEntry(4, kAdd);
    // No record as the answer stands for a cancelled choice: the three allocations must all
    // remain.
    prompts.ExpectRecordChoice("Regrouper avec quelle affectation ?", std::nullopt);
    module->ProcessCommand(qlr_bilan_command::kMergeCategories);
    EXPECT_EQ(affectations->CountResources(), 3);
    prompts.ExpectRecordChoice(std::nullopt, voiture);
    // Runs on the same selection, which the cancelled attempt left in place. Voiture is not
    // selected; it is only the target.
    module->ProcessCommand(qlr_bilan_command::kMergeCategories);
    EXPECT_FALSE(affectations->Exists(maison));
    EXPECT_FALSE(affectations->Exists(velo));
    Operation operation;
    compte->GetOperation(toit, operation);
    EXPECT_EQ(operation.affectation, voiture);
    compte->GetOperation(course, operation);
    EXPECT_EQ(operation.affectation, voiture);
    EXPECT_EQ(Names(module->GetRows()), "Voiture|Non d\x8E" "fini|Total|Cumul");
    // 30 from Maison plus the whole 8 from Velo. The split part of 3 is now under Voiture as well,
    // so nothing leaves the row.
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), 38.0);
}

}  // namespace
