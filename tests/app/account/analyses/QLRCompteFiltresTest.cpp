// The filter analysis's own: the filters of the current sheet by month, the average column, a
// months detail, and the sheet and filter commands. What every analysis shares is
// QLRAnalysisTableTest's.

#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPPopUpButton.h"
#include "platform/system/SystemInfo.h"
#include "model/sets/QLRSelectionMaskSet.h"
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

using FiltresTest = FiltresAnalysisTest;

// Rows are numbered from 1 in the order the filters were added, followed by a Total row and a
// Cumul row, and the last column totals the months. The period of three months fixes the month
// columns, so Janvier 25 is there although no operation falls in it.
TEST_F(FiltresTest, WithoutSheetsTheBaseSheetShowsItsFiltersByTheirShortNames) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t eau = AddCategorie("Eau");
    // A closed bracket prefix is dropped from the row title, so [12]Loyer reads Loyer. The next
    // name opens a bracket that never closes and must come out whole.
    AddFilter("[12]Loyer", loyer);
    AddFilter("[Ouvert", eau);
    AddOp(loyer, -700.0, 2, 2025);
    AddOp(eau, -30.0, 2, 2025);
    AddOp(eau, -20.0, 3, 2025);
    SetPrefs(1, 2025, 3, 2025);
    auto filtres = Open();
    EXPECT_EQ(Titles(filtres->GetRows()), "Loyer|[Ouvert|Total|Cumul");
    // Titles are compared as raw bytes in Mac Roman, where 0x8E is an e with an acute accent. The
    // alert texts further down are given in UTF-8 instead, where the same letter takes two bytes.
    EXPECT_EQ(Titles(filtres->GetColumns()), "Janvier 25|F\x8Evrier 25|Mars 25|Total");
    EXPECT_DOUBLE_EQ(Cell(*filtres, 1, 2), -700.0);
    // Column 4 is the Total after three months: -30 in February and -20 in March make -50 for Eau.
    EXPECT_DOUBLE_EQ(Cell(*filtres, 2, 4), -50.0);
    EXPECT_DOUBLE_EQ(Cell(*filtres, 3, 2), -730.0);
    // Cumul carries the Total row forward: 0 in January, -730 in February, then -730 - 20 = -750
    // in March.
    EXPECT_DOUBLE_EQ(Cell(*filtres, 4, 3), -750.0) << "the running sum of the Total row";
    EXPECT_EQ(filtres->GetModuleKind(), FourCC("eFil"));
    Str255 title{};
    filtres->GetWindow()->GetTitle(title);
    EXPECT_EQ(testing_pstring::Bytes(title), "Courant (Filtres)");

    // Deleting a filter is checked with a row selected, here the first filter.
    views.back()->GetSelection()->SelectLeftEntry(1, 0);
    EXPECT_TRUE(Enabled(*filtres, qlr_filtres_command::kDeleteFilter));
    // With the base sheet alone there is no other sheet to copy or move a filter to, and the base
    // sheet itself can be neither renamed nor deleted.
    for (std::int32_t command : {qlr_filtres_command::kCopyToSheet, qlr_filtres_command::kMoveToSheet,
                                 qlr_filtres_command::kRenameSheet, qlr_filtres_command::kDeleteSheet})
        EXPECT_FALSE(Enabled(*filtres, command)) << command;
    // The base sheet cannot go.
    prompts.ExpectAlert("Vous ne pouvez supprimer la feuille de filtres de base !");
    // The command is disabled here, so the deletion is called directly to reach the refusal behind
    // it.
    filtres->GetSheetsShown().DeleteSheet();
}

// Only two of the twelve months hold operations, which tells the two possible divisors apart:
// -1200 / 12 gives -100, while dividing by the months in use would give -600.
TEST_F(FiltresTest, TheAverageColumnDividesByThePeriodsMonths) {
    const std::int16_t loyer = AddCategorie("Loyer");
    AddFilter("Loyer", loyer);
    AddOp(loyer, -600.0, 2, 2025);
    AddOp(loyer, -600.0, 7, 2025);
    SetPrefs(1, 2025, 12, 2025, 1, true);
    auto filtres = Open();
    // Twelve months, the Total and the average make 14 columns.
    EXPECT_EQ(filtres->GetColumns().CountEntries(), 14);
    EXPECT_DOUBLE_EQ(Cell(*filtres, 1, 13), -1200.0);
    EXPECT_DOUBLE_EQ(Cell(*filtres, 1, 14), -100.0);
    // The command works as a toggle: the average was on from the preferences, so running it once
    // takes the column away and leaves 13.
    filtres->ProcessCommand(qlr_filtres_command::kShowAverage);
    EXPECT_EQ(filtres->GetColumns().CountEntries(), 13);
}

TEST_F(FiltresTest, AMonthsDetailListsWhatTheFilterKeeps) {
    const std::int16_t loyer = AddCategorie("Loyer");
    AddFilter("Loyer", loyer);
    AddOp(loyer, -700.0, 1, 2025);
    AddOp(loyer, -710.0, 2, 2025);
    // This operation falls in the same month as a kept one but in another category, so it would
    // add a third line if the detail ignored the filter.
    AddOp(AddCategorie("Eau"), -30.0, 2, 2025);
    SetPrefs(1, 2025, 3, 2025);
    auto filtres = Open();
    // Column 4 is the Total of the three months, so the detail covers January and February
    // together. The test owns the object returned, and the cast is unchecked: it relies on this
    // cell giving a QLRDetailFilter.
    std::unique_ptr<QLRDetailFilter> detail(
        static_cast<QLRDetailFilter*>(filtres->GetTable().GetCellObject(1, 4, 0, true)));
    // The lines work on the filter through a plain pointer, so the filter is declared first and
    // outlives them.
    testing_detail::RecordingLines lines(detail.get());
    lines.Fill();
    EXPECT_EQ(lines.Calls(), "3:-700.00 3:-710.00");
}

TEST_F(FiltresTest, DeletingASheetDeletesItsFiltersFromTheAccount) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t maison = AddSheet("Maison");
    const std::int16_t a = AddFilter("Loyer", loyer, maison);
    const std::int16_t b = AddFilter("Charges", loyer, maison);
    // Added without a sheet, this filter belongs to the base sheet. It uses the same category as
    // the two others, so a deletion that went by category instead of by sheet would take it too.
    const std::int16_t kept = AddFilter("Autre", loyer);
    // The last argument is the sheet stored in the preferences, and the analysis opens on it.
    SetPrefs(1, 2025, 3, 2025, 1, false, maison);
    auto filtres = Open();
    EXPECT_EQ(filtres->GetCurrentSheet(), maison);
    EXPECT_EQ(Titles(filtres->GetRows()), "Loyer|Charges|Total|Cumul");
    EXPECT_TRUE(Enabled(*filtres, qlr_filtres_command::kDeleteSheet));
    // Declined, then confirmed.
    prompts.ExpectAlert("Confirmez-vous la suppression de la feuille de filtres et de ses filtres ?", 2);
    filtres->ProcessCommand(qlr_filtres_command::kDeleteSheet);
    // A declined confirmation must leave the sheet in place, which also lets the second run start
    // from the same state.
    EXPECT_TRUE(sheets->Exists(maison));
    prompts.ExpectAlert(std::nullopt, 1);
    filtres->ProcessCommand(qlr_filtres_command::kDeleteSheet);
    EXPECT_FALSE(sheets->Exists(maison));
    EXPECT_FALSE(filters->Exists(a));
    EXPECT_FALSE(filters->Exists(b));
    EXPECT_TRUE(filters->Exists(kept));
    // Sheet 0 is the base sheet, where the analysis falls back once its current sheet is gone.
    EXPECT_EQ(filtres->GetCurrentSheet(), 0);
    EXPECT_EQ(Titles(filtres->GetRows()), "Autre|Total|Cumul");
}

// The command is run twice: first for an allocation that no operation uses, which must create
// nothing, then for one with four operations in three categories, counting category 0.
TEST_F(FiltresTest, ASheetFromAnAllocationHasAFilterForEachCategoryFoundWithIt) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t eau = AddCategorie("Eau");
    const std::int16_t chantier = AddAffectation("Chantier");
    const std::int16_t vide = AddAffectation("Vide");
    AddOp(eau, -30.0, 1, 2025, chantier);
    AddOp(loyer, -700.0, 1, 2025, chantier);
    // Category 0 means no category, and it still gets a filter of its own, titled as undefined.
    AddOp(0, -5.0, 1, 2025, chantier);
    // A second operation in Eau must not give a second Eau filter, though its amount counts in the
    // first.
    AddOp(eau, -3.0, 1, 2025, chantier);
    AddOp(loyer, -1.0, 1, 2025);
    SetPrefs(1, 2025, 3, 2025);
    auto filtres = Open();
    const std::int32_t before = filters->CountResources();
    // The answers are queued before the command runs, in the order it asks: the allocation, the
    // sheet's name, then the alert. The name is asked before the search turns out empty, so
    // nothing may be kept from it.
    prompts.ExpectRecordChoice("Pour quellle affectation ?", vide)
        .ExpectText("Nom de la nouvelle feuille de filtres :", "Vide")
        .ExpectAlert("Aucune cat\xC3\xA9gorie de d\xC3\xA9pense ou de revenu n'a \xC3\xA9t\xC3\xA9 trouv\xC3\xA9"
                     "e pour cette affectation.");
    filtres->ProcessCommand(qlr_filtres_command::kSheetFromAffectation);
    EXPECT_EQ(sheets->CountResources(), 0);
    EXPECT_EQ(filters->CountResources(), before);

    prompts.ExpectRecordChoice(std::nullopt, chantier).ExpectText(std::nullopt, "Chantier");
    filtres->ProcessCommand(qlr_filtres_command::kSheetFromAffectation);
    ASSERT_EQ(sheets->CountResources(), 1);
    EXPECT_NE(filtres->GetCurrentSheet(), 0);
    // The literal is split after \x8E because the f that follows is a hexadecimal digit and would
    // be read as part of the escape. Eau comes before Loyer although its category was added
    // second.
    EXPECT_EQ(Titles(filtres->GetRows()), "Eau|Loyer|Non d\x8E" "fini|Total|Cumul");
    const std::int16_t first = sheets->GetSubItemAt(filtres->GetCurrentSheet(), 1);
    Str255 name{};
    filters->GetName(first, name);
    // The stored name starts with the filter's own number in brackets, the prefix that the row
    // titles leave out.
    EXPECT_EQ(testing_pstring::Bytes(name), "[" + std::to_string(first) + "]Eau");
    EXPECT_DOUBLE_EQ(Cell(*filtres, 1, 1), -33.0) << "the filter takes the category, whatever the allocation";
}

TEST_F(FiltresTest, FiltersMoveUpAndDownAndToAnotherSheet) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t maison = AddSheet("Maison");
    const std::int16_t autre = AddSheet("Autre");
    AddFilter("Un", loyer, maison);
    AddFilter("Deux", loyer, maison);
    AddFilter("Trois", loyer, maison);
    SetPrefs(1, 2025, 3, 2025, 1, false, maison);
    auto filtres = Open();
    CPTableSelection& selection = *views.back()->GetSelection();
    // Row 3 is Trois, and the moves that follow act on whatever row is selected, so the test
    // depends on the selection following the filter.
    selection.SelectLeftEntry(3, 0);
    int beeps = 0;
    // The sink holds a reference to the local counter, so it has to be removed before the test
    // returns.
    platform::SetAlertSoundSink([&beeps] { ++beeps; });
    filtres->ProcessCommand(qlr_filtres_command::kFilterUp);
    EXPECT_EQ(Titles(filtres->GetRows()), "Un|Trois|Deux|Total|Cumul");
    EXPECT_TRUE(selection.IsLeftEntrySelected(2)) << "the filter stays selected";
    filtres->ProcessCommand(qlr_filtres_command::kFilterUp);
    // The first of these two moves takes the filter from row 2 to row 1. The second finds it at
    // the top, changes nothing and gives the single beep counted below.
    filtres->ProcessCommand(qlr_filtres_command::kFilterUp);
    EXPECT_EQ(Titles(filtres->GetRows()), "Trois|Un|Deux|Total|Cumul") << "the first one only beeps";
    EXPECT_EQ(beeps, 1);
    platform::SetAlertSoundSink(nullptr);
    filtres->ProcessCommand(qlr_filtres_command::kFilterDown);
    EXPECT_EQ(Titles(filtres->GetRows()), "Un|Trois|Deux|Total|Cumul");

    prompts.ExpectRecordChoice("S\xC3\xA9lectionnez une feuille :", autre);
    // Trois is still selected, so it is the filter that leaves this sheet for the other.
    filtres->ProcessCommand(qlr_filtres_command::kMoveToSheet);
    EXPECT_EQ(Titles(filtres->GetRows()), "Un|Deux|Total|Cumul");
    EXPECT_EQ(sheets->CountSubItems(autre), 1);
    // The moved filter's row is gone, so a row is selected anew before copying.
    selection.SelectLeftEntry(1, 0);
    prompts.ExpectRecordChoice(std::nullopt, autre);
    filtres->ProcessCommand(qlr_filtres_command::kCopyToSheet);
    EXPECT_EQ(Titles(filtres->GetRows()), "Un|Deux|Total|Cumul");
    // The copy adds to the target while the current sheet keeps both its filters: one moved and
    // one copied make two.
    EXPECT_EQ(sheets->CountSubItems(autre), 2);
}

TEST_F(FiltresTest, SheetNamesAreAskedAgainUntilUsable) {
    AddSheet("Maison");
    SetPrefs(1, 2025, 3, 2025);
    auto filtres = Open();
    // One run of the command uses up all five answers: an empty name is refused, then a name
    // already taken, and only Travaux is accepted.
    prompts.ExpectText("Nom de la nouvelle feuille de filtres :", "")
        .ExpectAlert("Nom de feuille de filtres incorrect !")
        .ExpectText(std::nullopt, "Maison")
        .ExpectAlert("Nom de feuille de filtres d\xC3\xA9j\xC3\xA0 existant !")
        .ExpectText(std::nullopt, "Travaux");
    filtres->ProcessCommand(qlr_filtres_command::kNewSheet);
    // Maison and Travaux make two, so the refused attempts left no sheet behind. The new sheet is
    // also the current one.
    ASSERT_EQ(sheets->CountResources(), 2);
    const std::int16_t travaux = filtres->GetCurrentSheet();
    Str255 name{};
    sheets->GetName(travaux, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Travaux");
    // An answer without a value stands for a cancelled prompt, after which the old name must
    // remain.
    prompts.ExpectText("Renommer la feuille de filtres :", std::nullopt);
    filtres->ProcessCommand(qlr_filtres_command::kRenameSheet);
    sheets->GetName(travaux, name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Travaux");
    // The sheet shown is stored with the module.
    filtres.reset();
    // The preferences are read from the account once the analysis is destroyed, so they show what
    // it left there and not its live state.
    QLRCompteFiltresPrefs prefs;
    compte->GetFiltresPrefs(prefs);
    EXPECT_EQ(prefs.setID, travaux);
}

// A display's filter analysis: its sheet pop-up.
class FiltresWithPopup : public QLRCompteFiltres {
public:
    using QLRCompteFiltres::QLRCompteFiltres;
    // Null until the test sets the member below, as the pop-up needs the analysis as its commander
    // and can only be built after it.
    CPPopUpButton* GetSheetPopup() override { return popup; }
    CPPopUpButton* popup = nullptr;
};

// The item numbers used here follow from the list: the first four items are the pop-up's own, the
// base sheet is item 5, Maison 6 and Voiture 7.
TEST_F(FiltresTest, TheSheetPopUpListsTheSheetsAndChoosesOne) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t maison = AddSheet("Maison");
    const std::int16_t voiture = AddSheet("Voiture");
    AddFilter("Loyer", loyer, maison);
    AddFilter("Essence", loyer, voiture);
    SetPrefs(1, 2025, 3, 2025, 1, false, voiture);
    FiltresWithPopup filtres(*compte, true);
    CPPopUpButton popup(&filtres, nullptr, qlr_filtres_command::kSheetPopup, nullptr, &host, 3, 0, 0, 200, 22, 0);
    // The pop-up is attached before Open, so that its items and the stored choice can be checked
    // as soon as the analysis is open.
    filtres.popup = &popup;
    filtres.Open(nullptr);
    // Joins the item texts with bars. Items are numbered from 1, so the loop includes the last
    // count.
    const auto items = [&popup] {
        std::string text;
        for (std::int16_t item = 1; item <= popup.CountItems(); ++item) {
            Str255 name{};
            popup.GetItemText(item, name);
            text += (text.empty() ? "" : "|") + testing_pstring::Bytes(name);
        }
        return text;
    };
    // Keeps the items that come before the base sheet, to be compared again at the end when the
    // list has been rebuilt.
    const std::string header = items().substr(0, items().find("|Feuille de base"));
    EXPECT_NE(header.find("Nouvelle feuille de filtres..."), std::string::npos) << items();
    EXPECT_NE(items().find("|Feuille de base|Maison|Voiture"), std::string::npos) << items();
    EXPECT_EQ(popup.GetValue(), 7) << "the stored sheet is shown";
    EXPECT_EQ(Titles(filtres.GetRows()), "Essence|Total|Cumul");

    // Setting the value does not choose the sheet by itself here; the command that follows makes
    // the analysis read it.
    popup.SetValue(6);
    filtres.ProcessCommand(qlr_filtres_command::kSheetPopup);
    EXPECT_EQ(filtres.GetCurrentSheet(), maison);
    EXPECT_EQ(Titles(filtres.GetRows()), "Loyer|Total|Cumul");
    popup.SetValue(5);
    filtres.ProcessCommand(qlr_filtres_command::kSheetPopup);
    EXPECT_EQ(filtres.GetCurrentSheet(), 0);

    // A sheet that goes leaves the pop-up, which keeps its own first items.
    filtres.SelectSheet(voiture);
    // The sheet is removed straight from the set and not by the analysis's command, so the
    // analysis has to notice the change by itself and return to the base sheet.
    sheets->Remove(voiture);
    EXPECT_EQ(filtres.GetCurrentSheet(), 0);
    EXPECT_EQ(items(), header + "|Feuille de base|Maison");
    EXPECT_EQ(popup.GetValue(), 5);
}

TEST_F(FiltresTest, PictureOfAFilterSheet) {
    const std::int16_t loyer = AddCategorie("Loyer");
    const std::int16_t courses = AddCategorie("Alimentation");
    const std::int16_t salaire = AddCategorie("Salaire");
    const std::int16_t sheet = AddSheet("Budget du foyer");
    AddFilter("[1]Logement", loyer, sheet);
    AddFilter("[2]Courses du mois", courses, sheet);
    AddFilter("Revenus", salaire, sheet);
    // Courses go from -312.50 in January to -375.00 in June, and the last argument changes with
    // the month, so the picture shows varied figures.
    for (std::uint16_t month = 1; month <= 6; ++month) {
        AddOp(loyer, -780.0, month, 2025, 0, 2);
        AddOp(courses, -300.0 - 12.5 * month, month, 2025, 0, static_cast<std::uint8_t>(month % 3));
        AddOp(salaire, 2450.0, month, 2025, 0, month < 5 ? 2 : 1);
    }
    SetPrefs(1, 2025, 6, 2025, 2, true, sheet);
    auto filtres = Open();
    QLRTableView& view = *views.back();
    view.SetShowLineSymbols(true);
    host.Widget()->show();
    // The fit comes after the window is shown, and the events are processed after both, so that
    // pending layout and painting are done before the picture is taken.
    view.FitRowsAndColumns();
    testing_views::ProcessEvents();
    // Only the making of the picture is checked; its content is for a person to look at.
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "filtres-feuille").empty());
}

}  // namespace
