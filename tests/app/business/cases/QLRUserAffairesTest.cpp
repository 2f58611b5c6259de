// The business cases by month over the three accounts: a group without business cases, the default
// period, the accounts' spellings counted under the group's business case, objectives and the gap
// (the objective counted as reconciled), the lines of modes 2 to 5 and the details behind them, the
// Total row leaving out what carries no business case, the list commands with the warning naming
// where a business case is used and a merge that moves the sales documents only, HT and TTC shared by every view of the
// group's totals, the settings written back by the registered module only, the cross follow-ups
// sharing one period, and pictures.

#include "app/business/cases/QLRUserAffaireFilters.h"
#include "app/business/cases/QLRUserAffaires.h"
#include "app/business/cases/QLRUserAffairesSuiviCroise.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/time/Clock.h"
#include "tests/app/business/cases/AffairesTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>

namespace {

using namespace testing_affaires;
using testing_pstring::Bytes;

// Checks the table of business cases by month on a fixture group. Operations are filed in the
// accounts under the accounts' own entry numbers, and the table must bring them together under the
// group's records. The usual path is to add operations, store period, mode and objectives in the
// group's preferences, then build a module, which takes its settings from there, open its table
// and read cells by row, column and line. Rows depend on what the group's set holds at that
// moment, so the row helpers must be called after records are added or removed.
class UserAffairesTest : public AffairesTest {
protected:
    // That period of 2024 (May alone by default), mode, objectives shown or not.
    void StoreShown(std::uint16_t mode, bool objectifs = false, std::uint16_t m0 = kMay, std::uint16_t m1 = kMay) {
        // The stored settings are read first so that whatever SetShown leaves alone is written
        // back unchanged.
        QLRUserAffairesPrefs prefs;
        group->GetAffairesPrefs(prefs);
        SetShown(prefs, m0, k2024, m1, k2024, mode, objectifs);
        group->SetAffairesPrefs(prefs);
    }
    // A business case's row is its position in the group's set, counted from 1, and not its id.
    std::int16_t Row(std::int16_t id) const { return static_cast<std::int16_t>(group->GetAffairesSet()->IndexOf(id)); }
    // Total stands right after the records and Cumul after it: with the fixture's two business
    // cases, rows 1 and 2 are records, 3 is Total and 4 is Cumul. With an empty set Total is row
    // 1.
    std::int16_t TotalRow() const { return static_cast<std::int16_t>(group->GetAffairesSet()->CountResources() + 1); }
    std::int16_t CumulRow() const { return static_cast<std::int16_t>(TotalRow() + 1); }
    // The whole record is read, changed in one field and written back, because Set replaces the
    // record and the other fields must survive.
    void SetObjectif(std::int16_t id, double objectif) {
        UserAffaire record;
        group->GetAffairesSet()->Get(id, &record, sizeof record);
        record.objectif = objectif;
        group->GetAffairesSet()->Set(id, &record, sizeof record);
    }
    // Gives the title's bytes unconverted. They are Mac Roman, where é is the single byte 0x8E,
    // while the prompts' texts in these tests are UTF-8, where it is 0xC3 0xA9.
    static std::string Title(QLRModule& module) {
        Str255 text{};
        module.GetWindow()->GetTitle(text);
        return Bytes(text);
    }
};

TEST_F(UserAffairesTest, ANewGroupShowsTheYearsMonthsAndWithoutBusinessCasesOnlyTotalAndCumul) {
    // The default period comes from the clock, so the date stays fixed until the table is open and
    // is then released, or it would leak into later tests.
    platform::SetClockOverride(1718445600);  // 15 June 2024
    QLRUserAffairesPrefs fresh;
    group->SetAffairesPrefs(fresh);
    // Filed without a business case in May 2024, inside the period shown: were it counted, column
    // 5 and the Total in column 13 would read -10.00 instead of 0.
    AddFor(*a, -10.0, 0);
    group->GetAffairesSet()->Remove(lefevre);
    group->GetAffairesSet()->Remove(cuisine);
    QLRUserAffaires affaires(*group, false);
    affaires.OpenTable(nullptr);
    platform::SetClockOverride(0);
    // The literal for December is cut after \x8E because a hex escape takes every hex digit that
    // follows, and the c of "cembre" is one.
    EXPECT_EQ(Titles(affaires.GetColumns()),
              "Janvier 24|F\x8Evrier 24|Mars 24|Avril 24|Mai 24|Juin 24|Juillet 24|Ao\x9Et 24|Septembre 24|"
              "Octobre 24|Novembre 24|D\x8E" "cembre 24|Total");
    EXPECT_EQ(Titles(affaires.GetRows()), "Total|Cumul");
    for (const std::int16_t column : {1, 5, 13})
        EXPECT_DOUBLE_EQ(Cell(affaires, 1, column), 0.0) << column;
    EXPECT_EQ(affaires.GetDisplayMode(), 1);
    EXPECT_FALSE(affaires.IsTTC());
}

TEST_F(UserAffairesTest, ObjectivesCountAsReconciledAndTheGapIsTheAverageLessTheObjective) {
    // The March amount has status 1 and the two May amounts status 2, which is reconciled. Hiding
    // reconciled amounts at the end must therefore leave -100.00 on the Lefevre row.
    AddFor(*a, -100.0, CompteAffaire(*a, kLefevre), 1, 3);
    AddFor(*b, -50.0, CompteAffaire(*b, kLefevre), 2, 5);
    AddFor(*a, 30.0, CompteAffaire(*a, "Cuisine"), 2, 5);
    SetObjectif(lefevre, -1000.0);
    StoreShown(1, true, 1, 12);
    QLRUserAffaires affaires(*group, false);
    affaires.OpenTable(nullptr);
    const std::int16_t row = Row(lefevre);
    // Twelve months fill columns 1 to 12, so Total is column 13, the average 14, the objective 15
    // and the gap 16.
    EXPECT_EQ(Titles(affaires.GetColumns()).substr(Titles(affaires.GetColumns()).rfind("Total")),
              "Total|Moyenne|Objectif|Ecart");
    EXPECT_DOUBLE_EQ(Cell(affaires, row, 3), -100.0);
    EXPECT_DOUBLE_EQ(Cell(affaires, row, 5), InEuros(-50.0)) << "B's dollars in euros";
    const double total = -100.0 + InEuros(-50.0);
    EXPECT_DOUBLE_EQ(Cell(affaires, row, 13), total);
    // The average divides by the twelve months shown, not by the two that hold an amount.
    EXPECT_DOUBLE_EQ(Cell(affaires, row, 14), total / 12);
    EXPECT_DOUBLE_EQ(Cell(affaires, row, 15), -1000.0);
    // The gap is the average less the objective, so an objective of -1000 adds 1000.
    EXPECT_DOUBLE_EQ(Cell(affaires, row, 16), total / 12 + 1000.0);
    // In May the Total row has B's converted -50 and Cuisine's 30. Cumul in the same column also
    // carries the -100.00 of March.
    EXPECT_DOUBLE_EQ(Cell(affaires, TotalRow(), 5), InEuros(-50.0) + 30.0);
    EXPECT_DOUBLE_EQ(Cell(affaires, CumulRow(), 5), total + 30.0) << "Cumul from January to May";

    // The third flag governs reconciled amounts. Turning it off takes away B's May amount and the
    // objective together, without reopening the table.
    affaires.SetShowStatus(true, true, false);
    EXPECT_DOUBLE_EQ(Cell(affaires, row, 15), 0.0) << "the objective is a reconciled amount";
    EXPECT_DOUBLE_EQ(Cell(affaires, row, 13), -100.0);
}

TEST_F(UserAffairesTest, TheObjectivePromptTakesAFormulaAndBeepsOnAnythingElse) {
    // With one month shown the objective is in column 4, after May, Total and the average.
    StoreShown(1, true);
    QLRUserAffaires affaires(*group, false);
    ExpectObjectivePrompt<UserAffaire>(prompts, affaires, affaires.GetAffaires(), cuisine, 4);
}

TEST_F(UserAffairesTest, EachModesLinesAndTheDetailsBehindThem) {
    const std::uint16_t entry = CompteAffaire(*a, kLefevre);
    // The amounts are powers of two with fixed signs, so no two selections of them have the same
    // sum and a cell's value tells exactly which operations it counted. The -32.00 has no business
    // case and must appear nowhere, not even in the details of the Total row.
    AddFor(*a, -1.0, entry, 0);
    AddFor(*a, -2.0, entry, 1);
    AddFor(*a, 4.0, entry, 2);
    AddFor(*a, -8.0, entry, 2, kMay, 2023);
    AddFor(*a, -16.0, entry, 1, kMay, 2022);
    AddFor(*a, -32.0, 0, 2);
    StoreShown(2);
    QLRUserAffaires affaires(*group, false);
    affaires.OpenTable(nullptr);
    const std::int16_t row = Row(lefevre);
    struct Line {
        std::uint16_t mode;
        std::int16_t line;
        double value;
    };
    for (const Line& l : {Line{1, 1, 1.0}, Line{2, 1, -3.0}, Line{2, 2, 4.0}, Line{2, 3, 0.0}, Line{3, 1, -1.0},
                          Line{3, 2, -2.0}, Line{3, 3, 4.0}, Line{4, 1, 1.0}, Line{4, 2, -8.0}, Line{5, 3, -16.0}}) {
        affaires.SetDisplayMode(l.mode);
        EXPECT_DOUBLE_EQ(Cell(affaires, row, 1, l.line), l.value) << "mode " << l.mode << " line " << l.line;
    }
    EXPECT_NE(affaires.GetTableView(), nullptr) << "its own window shows the table";
    // Each entry gives row, column, line, mode and the amounts expected behind that cell. Column 2
    // is Total here, since a single month is shown, and column 3 does not exist without
    // objectives, hence the null: no details at all.
    ExpectCellDetails(affaires,
                      {{row, 1, 1, 2, "-2.00 -1.00"},
                       {row, 1, 2, 2, "4.00"},
                       {row, 1, 3, 3, "4.00"},
                       {row, 1, 2, 4, "-8.00"},
                       {row, 2, 3, 5, "-16.00"},
                       {TotalRow(), 1, 1, 1, "-2.00 -1.00 4.00"},
                       {TotalRow(), 2, 1, 1, "-2.00 -1.00 4.00"},
                       {CumulRow(), 1, 1, 1, "-2.00 -1.00 4.00"},
                       {row, 3, 1, 1, nullptr}},
                      qlr_affaire_detail::kAffairesKind);
}

TEST_F(UserAffairesTest, TheListCommandsRenameMergeAndDeleteOnlyWhatNothingUses) {
    StoreShown(1);
    QLRUserAffaires affaires(*group, false);
    CPResourceSet& set = affaires.GetAffaires();
    CPArray_T<std::int16_t> ids{5};
    ids.AddItem(cuisine);
    // Its own name is a name the set has: the question, then nothing changes.
    prompts.ExpectText("Nouveau nom pour l'affaire ?", "Cuisine")
        .ExpectAlert("Attention, cette affaire existe d\xC3\xA9j\xC3\xA0, regrouper les deux affaires ensemble ?", 1);
    // Answer 1 accepts the regrouping, which would join Cuisine to itself. The record must come
    // through with its name, not be deleted as the one merged away.
    affaires.ActOnRecords(QLRRecordAction::kRename, set, false, ids);
    Str255 name{};
    set.GetName(cuisine, name);
    EXPECT_EQ(Bytes(name), "Cuisine");

    // Used by a sales document, or by an operation of an account even closed: refused, and the
    // warning names the group file or the account.
    Facture facture;
    facture.header.affaire = static_cast<std::uint16_t>(cuisine);
    std::uint32_t at = 0;
    group->AddFacture(facture, at, false);
    AddFor(*b, -5.0, CompteAffaire(*b, kLefevre));
    // B is closed before the deletion is tried, so its use of Lefevre has to be found in an
    // account that is no longer open. The pointer is cleared since the account behind it is gone.
    Close(b);
    b = nullptr;
    const std::string used = "Impossible de supprimer cette affaire, elle est utilis\xC3\xA9" "e dans ";
    // Cuisine is held by the sales document, so the warning names the group file; Lefevre is held
    // by B's operation, so it names the account.
    for (const auto& [id, where] : {std::pair{cuisine, "Societe.soc"}, {lefevre, "B"}}) {
        ids.RemoveAll();
        ids.AddItem(id);
        prompts.ExpectAlert(used + where + " !");
        affaires.ActOnRecords(QLRRecordAction::kDelete, set, false, ids);
        EXPECT_TRUE(set.Exists(id)) << where;
    }
    // Nothing refers to Atelier, so the command gets as far as the confirmation. Answer 2 keeps
    // the record and answer 1 deletes it.
    const std::int16_t atelier = AddGroupAffaire("Atelier");
    ids.RemoveAll();
    ids.AddItem(atelier);
    prompts.ExpectAlert("Confirmez-vous la suppression de l'affaire Atelier ?", 2);
    affaires.ActOnRecords(QLRRecordAction::kDelete, set, false, ids);
    EXPECT_TRUE(set.Exists(atelier)) << "cancelled";
    prompts.ExpectAlert("Confirmez-vous la suppression de l'affaire Atelier ?", 1);
    affaires.ActOnRecords(QLRRecordAction::kDelete, set, false, ids);
    EXPECT_FALSE(set.Exists(atelier));
}

TEST_F(UserAffairesTest, AMergeMovesTheSalesDocumentsAndLeavesTheAccountsOperations) {
    const std::int16_t atelier = AddGroupAffaire("Atelier");
    // Returns the place AddFacture gave the document, which carried uses later to read back the
    // business case it then holds.
    const auto document = [&](std::int16_t affaire) {
        Facture facture;
        facture.header.affaire = static_cast<std::uint16_t>(affaire);
        std::uint32_t at = 0;
        group->AddFacture(facture, at, false);
        return at;
    };
    const auto carried = [&](std::uint32_t at) {
        Facture facture;
        group->GetFacture(at, facture);
        return static_cast<std::int16_t>(facture.header.affaire);
    };
    const std::uint32_t ofLefevre = document(lefevre);
    const std::uint32_t ofAtelier = document(atelier);
    const std::uint16_t inA = CompteAffaire(*a, kLefevre);
    const std::uint32_t operation = AddFor(*a, -10.0, inA);
    StoreShown(1);
    QLRUserAffaires affaires(*group, false);
    CPResourceSet& set = affaires.GetAffaires();
    CPArray_T<std::int16_t> ids{5};
    for (const std::int16_t id : {lefevre, atelier, cuisine})
        ids.AddItem(id);
    // No choice stands for a cancelled dialog: the three records and the documents must stay as
    // they were.
    prompts.ExpectRecordChoice("Regrouper avec quelle affaire ?", std::nullopt);
    affaires.ActOnRecords(QLRRecordAction::kMerge, set, false, ids);
    EXPECT_EQ(set.CountResources(), 3) << "cancelled: nothing changes";
    EXPECT_EQ(carried(ofLefevre), lefevre);

    // The target is itself among the selected records. It must be skipped when the others are
    // removed, or the documents would point to a record that no longer exists.
    prompts.ExpectRecordChoice("Regrouper avec quelle affaire ?", cuisine);
    affaires.ActOnRecords(QLRRecordAction::kMerge, set, false, ids);
    EXPECT_FALSE(set.Exists(lefevre));
    EXPECT_FALSE(set.Exists(atelier));
    EXPECT_TRUE(set.Exists(cuisine)) << "the one kept, though selected";
    EXPECT_EQ(carried(ofLefevre), cuisine);
    EXPECT_EQ(carried(ofAtelier), cuisine);
    // The accounts' operations keep their business case; a copy nothing uses goes.
    Operation read;
    a->GetOperation(operation, read);
    EXPECT_EQ(read.affaire, inA);
    EXPECT_EQ(CompteAffaire(*a, kLefevre), inA);
    // 0 means that the account has no entry of that name. A still has its entry because an
    // operation uses it.
    EXPECT_EQ(CompteAffaire(*b, kLefevre), 0);
}

TEST_F(UserAffairesTest, TTCCountsTheVATForEveryViewAndEndsTheTitle) {
    // The amount of -120.00 includes VAT of -20.00, so the same cell reads -100.00 in HT and
    // -120.00 in TTC.
    AddFor(*a, -120.0, CompteAffaire(*a, "Cuisine"), 1, kMay, k2024, -20.0);
    StoreShown(1);
    QLRUserAffaires affaires(*group, false);
    affaires.OpenTable(nullptr);
    // This second view is never given the command and its table is never opened, yet it must
    // follow the switch, because the choice is held by the group's totals and not by the view.
    QLRUserAffaires other(*group, false);
    EXPECT_EQ(Title(affaires), "Societe.soc (Suivi des affaires par mois) - HT");
    EXPECT_DOUBLE_EQ(Cell(affaires, Row(cuisine), 1), -100.0);
    EXPECT_TRUE(affaires.ProcessCommand(qlr_affaires_command::kTTC));
    EXPECT_TRUE(group->GetUserTotaux()->IsAffairesWithVAT());
    EXPECT_EQ(Title(affaires), "Societe.soc (Suivi des affaires par mois) - TTC");
    EXPECT_DOUBLE_EQ(Cell(affaires, Row(cuisine), 1), -120.0);
    EXPECT_DOUBLE_EQ(Cell(other, Row(cuisine), 1), -120.0) << "the group's totals are shared";
    bool enabled = false, marked = false;
    ASSERT_TRUE(affaires.ValidateCommand(qlr_affaires_command::kTTC, enabled, marked));
    EXPECT_TRUE(marked);
    ExpectCellDetails(affaires, {{Row(cuisine), 1, 1, 1, "-120.00"}});
}

TEST_F(UserAffairesTest, OnlyTheRegisteredModuleIsTheGroupsAndWritesItsSettingsBack) {
    StoreShown(1);
    {
        // The inner scope ends both modules before the preferences are read back. By then the
        // registered one must have stored its settings and given up its place as the group's
        // module.
        QLRUserAffaires registered(*group, true);
        QLRUserAffaires other(*group, false);
        EXPECT_EQ(QLRUserAffaires::GetGroupModule(*group), &registered);
        EXPECT_EQ(registered.GetModuleKind(), FourCC("eAff"));
        // This gives the unregistered module a twelve-month period. The stored period must still
        // be the three months chosen on the registered one.
        other.ProcessCommand(qlr_period_command::kThreeMonths + 3);
        registered.OpenTable(nullptr);
        Str255 printed{}, bracketed{};
        registered.GetPrintTitles(printed, bracketed);
        EXPECT_EQ(Bytes(printed), "Societe.soc") << "a printed page names the group, not the period";
        // A Pascal string starts with its length, so a first byte of 0 means there is no bracketed
        // part.
        EXPECT_EQ(bracketed[0], 0);
        registered.ProcessCommand(qlr_affaires_command::kTTC);
        registered.ProcessCommand(qlr_period_command::kThreeMonths);
        registered.ProcessCommand(qlr_analysis_command::kObjectifs);
        registered.SetDisplayMode(5);
    }
    EXPECT_EQ(QLRUserAffaires::GetGroupModule(*group), nullptr);
    QLRUserAffairesPrefs prefs;
    group->GetAffairesPrefs(prefs);
    EXPECT_EQ(prefs.displayMode, 5);
    EXPECT_EQ(prefs.display_ttc, 1);
    EXPECT_EQ(prefs.showObjectifs, 1);
    EXPECT_EQ(CPMonthPeriod(prefs.period.begin, prefs.period.end).CountMonths(), 3);
    // An unregistered module does not write the settings but still starts from them.
    QLRUserAffaires reopened(*group, false);
    EXPECT_EQ(reopened.GetDisplayMode(), 5);
    EXPECT_TRUE(reopened.IsTTC());
    EXPECT_TRUE(reopened.GetShowObjectifs());
}

TEST_F(UserAffairesTest, TheCrossFollowUpsOpenOnThePeriodTheLastOneStored) {
    AddFor(*a, -10.0, CompteAffaire(*a, kLefevre), 1, kMay);
    AddFor(*a, -20.0, CompteAffaire(*a, kLefevre), 1, 2);
    struct Case {
        std::unique_ptr<QLRUserSuiviCroise> module;
        const char* title;
    };
    {
        QLRUserAffairesCategoriesSuiviCroise categories(*group, true);
        EXPECT_EQ(QLRUserAffairesCategoriesSuiviCroise::GetGroupModule(*group), &categories);
        // Registration goes by kind of follow-up: the one by categories being open must not pass
        // for the one by third parties.
        EXPECT_EQ(QLRUserAffairesTiersSuiviCroise::GetGroupModule(*group), nullptr);
        categories.OpenModule(nullptr);
        // rfind from position 0 compared with 0 tests how the title begins; the period that ends
        // it is left out of the check.
        EXPECT_EQ(Title(categories).rfind("Societe.soc (Suivi des affaires par cat\x8Egories) - ", 0), 0u)
            << Title(categories);
        // The twelve months chosen here must be stored by the time the scope ends, as the two
        // other follow-ups below start from them.
        categories.ProcessCommand(qlr_period_command::kThreeMonths + 3);
    }
    EXPECT_EQ(QLRUserAffairesCategoriesSuiviCroise::GetGroupModule(*group), nullptr);
    QLRUserAffairesTiersSuiviCroise tiers(*group, true);
    QLRUserAffairesAffectationsSuiviCroise affectations(*group, false);
    EXPECT_EQ(tiers.GetPeriod().CountMonths(), 12);
    EXPECT_EQ(affectations.GetPeriod().CountMonths(), 12);
    tiers.OpenModule(nullptr);
    affectations.OpenModule(nullptr);
    EXPECT_EQ(Title(tiers).rfind("Societe.soc (Suivi des affaires par tiers) - ", 0), 0u) << Title(tiers);
    EXPECT_EQ(Title(affectations).rfind("Societe.soc (Suivi des affaires par affectations) - ", 0), 0u);
    // The addresses are compared: the rows are the group's own set, not a copy of it.
    EXPECT_EQ(&tiers.GetRowSet(), group->GetAffairesSet()) << "the business cases as rows";
    EXPECT_EQ(tiers.GetColumns().CountExtraEntries(), 1) << "a column for what has no third party";
    EXPECT_EQ(affectations.GetColumns().CountExtraEntries(), 0);
    EXPECT_EQ(tiers.GetRows().CountExtraEntries(), 0) << "no row for what has no business case";
}

TEST_F(UserAffairesTest, PicturesOfTheBusinessCasesInModesOneThreeAndFiveWithObjectives) {
    const std::uint16_t entry = CompteAffaire(*a, kLefevre);
    // The years differ in sign, size and status, and Cuisine's status runs through 1, 2, 0 month
    // after month, so modes 3 and 5 have something to draw on their separate lines.
    for (std::uint16_t month = 1; month <= 6; ++month) {
        AddFor(*a, 1200.0 * month, entry, 2, month, 2024);
        AddFor(*a, -900.0 * month, entry, 1, month, 2023);
        AddFor(*a, 600.0 * month, entry, 0, month, 2022);
        AddFor(*b, -40.0, CompteAffaire(*b, "Cuisine"), month % 3, month, 2024);
    }
    SetObjectif(lefevre, 5000.0);
    SetObjectif(cuisine, -100.0);
    StoreShown(1, true, 3, 6);
    QLRUserAffaires affaires(*group, false);
    affaires.OpenTable(nullptr);
    std::unique_ptr<QLRTableView> view = MakeView(affaires, affaires.GetWindow(), 1000, 500);
    for (const std::uint16_t mode : {1, 3, 5}) {
        affaires.SetDisplayMode(mode);
        // Pending Qt events are handled first so that the picture shows the mode just set. The
        // check asks that a picture was produced, not what it looks like.
        testing_views::ProcessEvents();
        QWidget* window = affaires.GetWindow()->GetMainView()->GetWidget()->window();
        EXPECT_FALSE(testing_views::GrabToPng(window, "affaires-mode" + std::to_string(mode)).empty());
    }
    // The view is declared after the module and so is destroyed before it. Detaching it first
    // keeps the module from holding a pointer to a destroyed view.
    affaires.SetTableView(nullptr);
}

}  // namespace
