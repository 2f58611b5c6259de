// The balances of one kind of third parties by month: the cells read from the group's totals (every
// spelling of a client counted), one-month periods with objectives, the earlier years of modes 4 and
// 5, hidden statuses, the details behind the cells, the list commands on the third parties, the
// settings written back by the registered module only, the titles, and pictures.

#include "app/business/thirdparties/QLRUserTiers.h"
#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"
#include "tests/app/business/thirdparties/TiersTesting.h"
#include "documents/group/QLRUserModuleCreatorObject.h"
#include "tests/documents/group/GroupFileTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>

namespace {

using namespace testing_tiers;
using testing_pstring::Bytes;

class UserTiersTest : public TiersTest {
protected:
    // That period of 2024 (May alone by default), mode, objectives shown or not.
    void StoreShown(std::uint16_t mode, bool objectifs = false, std::uint16_t m0 = kMay, std::uint16_t m1 = kMay) {
        // Reads the settings, changes the shown period, mode and objectives, and writes them back,
        // so the others are kept. Tests call this before building the module, which takes its
        // period and mode from there.
        QLRUserTiersPrefs prefs;
        group->GetTiersPrefs(prefs);
        SetShown(prefs, m0, k2024, m1, k2024, mode, objectifs);
        group->SetTiersPrefs(prefs);
    }
    std::int16_t Row(QLRUserTiers& module, std::int16_t id) const {
        // The row is the position in the module's own set of one kind, counted from 1, not the
        // position in the group's set. It changes when records join or leave that kind.
        return static_cast<std::int16_t>(module.GetTiers().IndexOf(id));
    }
    void SetObjectif(std::int16_t id, double objectif) {
        UserTiers record;
        // The whole record is read first so that only the objective changes when it is written
        // back.
        group->GetTiersSet()->Get(id, &record, sizeof record);
        record.objectif = objectif;
        group->GetTiersSet()->Set(id, &record, sizeof record);
    }
    std::string Title(QLRUserTiers& module) const {
        Str255 text{};
        // The title is read from the window, so the tests activate the module before calling this.
        module.GetWindow()->GetTitle(text);
        return Bytes(text);
    }
};

TEST_F(UserTiersTest, AOneMonthPeriodWithObjectivesSumsTheAccountsInTheMainCurrency) {
    AddFor(*a, -100.0, CompteTiers(*a, "Martin"));
    // B's dollars count double: -50.00 gives -100.00, so Martin's month is -100.00 - 100.00 =
    // -200.00.
    AddFor(*b, -50.0, CompteTiers(*b, "Martin"), 0);
    // Entry 99 is not in C's list, so this amount must reach no client's row and not the total
    // either.
    AddFor(*c, -7.0, 99);
    AddFor(*a, 30.0, CompteTiers(*a, kDupont), 2);
    SetObjectif(martin, -150.0);
    StoreShown(1, true);
    QLRUserClients clients(*group, false);
    clients.Activate(nullptr);
    const std::int16_t row = Row(clients, martin);
    EXPECT_EQ(Titles(clients.GetColumns()), "Mai 24|Total|Moyenne|Objectif|Ecart");
    EXPECT_DOUBLE_EQ(Cell(clients, row, 1), -200.0);
    // With a single month the total and the average (-200.00 / 1) equal the month itself. The last
    // column is the total less the objective: -200.00 - (-150.00) = -50.00.
    EXPECT_DOUBLE_EQ(Cell(clients, row, 2), -200.0);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 3), -200.0);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 4), -150.0);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 5), -50.0);
    EXPECT_DOUBLE_EQ(Cell(clients, Row(clients, dupont), 1), 30.0);
    // The total row comes right after the last client. It holds -200.00 + 30.00 = -170.00, which
    // shows that C's -7.00 is not in it.
    const std::int16_t total = static_cast<std::int16_t>(clients.GetTiers().CountResources() + 1);
    EXPECT_DOUBLE_EQ(Cell(clients, total, 1), -170.0);

    // Planned hidden: the planned dollars of B count no more, and the cell's detail leaves them out.
    clients.SetShowStatus(false, true, true);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 1), -100.0);
    // Each entry gives row, column, line and mode, then the amounts its detail must list. Once the
    // planned operations are hidden, Martin's cell keeps -100.00 and the total row lists that
    // amount and Dupont's 30.00.
    ExpectCellDetails(clients, {{row, 1, 1, 1, "-100.00"}, {total, 1, 1, 1, "-100.00 30.00"}},
                      qlr_tiers_detail::kTiers);
}

TEST_F(UserTiersTest, ModesFourAndFiveReadTheSameMonthsOneAndTwoYearsBack) {
    // One operation for each case: inside the period in 2024, in the same month one year back, in
    // May two years back, and in February 2023, one month too early for March to May.
    AddFor(*a, -10.0, CompteTiers(*a, kDupont), 1, 3, 2024);
    AddFor(*a, -20.0, CompteTiers(*a, kDupont), 1, 3, 2023);
    AddFor(*a, -40.0, CompteTiers(*a, kDupont), 1, 5, 2022);
    AddFor(*a, -80.0, CompteTiers(*a, kDupont), 1, 2, 2023);
    StoreShown(4, false, 3, 5);
    QLRUserClients clients(*group, false);
    clients.Activate(nullptr);
    const std::int16_t row = Row(clients, dupont);
    EXPECT_EQ(Titles(clients.GetColumns()), "Mars 24|Avril 24|Mai 24|Total");
    EXPECT_DOUBLE_EQ(Cell(clients, row, 1, 1), -10.0);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 1, 2), -20.0);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 4, 2), -20.0) << "February 2023 lies before the period's year back";
    clients.SetDisplayMode(5);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 3, 3), -40.0);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 4, 3), -40.0);
    ExpectCellDetails(clients, {{row, 1, 2, 4, "-20.00"}, {row, 3, 3, 5, "-40.00"}, {row, 4, 2, 5, "-20.00"}});
}

TEST_F(UserTiersTest, TheReconciledLineOfModeThreeOpensTheReconciledOperationsOnly) {
    const std::uint16_t entry = CompteTiers(*a, kDupont);
    // One operation per status, with amounts 1, 2 and 4, so that any sum shows at once which
    // statuses went into it.
    AddFor(*a, -1.0, entry, 0);
    AddFor(*a, -2.0, entry, 1);
    AddFor(*a, -4.0, entry, 2);
    StoreShown(3);
    QLRUserClients clients(*group, false);
    const std::int16_t row = Row(clients, dupont);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 1, 3), -4.0);
    ExpectCellDetails(clients, {{row, 1, 1, 3, "-1.00"}, {row, 1, 2, 3, "-2.00"}, {row, 1, 3, 3, "-4.00"},
                                {row, 2, 3, 3, "-4.00"}, {row, 1, 1, 1, "-4.00 -2.00 -1.00"}});
}

TEST_F(UserTiersTest, TheObjectivePromptTakesAFormulaAndBeepsOnAnythingElse) {
    // The objectives have to be shown: column 4 is the objective only after the month, the total
    // and the average.
    StoreShown(1, true);
    QLRUserClients clients(*group, false);
    ExpectObjectivePrompt<UserTiers>(prompts, clients, clients.GetTiers(), martin, 4);
}

TEST_F(UserTiersTest, DeletingAClientOnlyAnInvoiceUsesNamesTheGroup) {
    Facture facture = testing_group_file::MakeFacture("F1", 1);
    // The invoice refers to the client by its id in the group, and no account has an operation for
    // Martin in this test. Checking the accounts alone would therefore miss this use.
    facture.header.client = static_cast<std::uint16_t>(martin);
    std::uint32_t at = 0;
    group->AddFacture(facture, at, false);
    StoreShown(1);
    QLRUserClients clients(*group, false);
    CPArray_T<std::int16_t> ids{5};
    ids.AddItem(martin);
    Str255 name{};
    group->GetFileName(name);
    // The alert names the group's own file as the place of use, and Martin must still exist
    // afterwards. It is the refusal, not a confirmation, that is expected here.
    prompts.ExpectAlert("Impossible de supprimer ce tiers, il est utilis\xC3\xA9 dans " + Bytes(name) + " !");
    clients.ActOnRecords(QLRRecordAction::kDelete, clients.GetTiers(), false, ids);
    EXPECT_TRUE(group->GetTiersSet()->Exists(martin));

    const std::int16_t unused = AddGroupTiers("Nouveau", qlr_tiers_kind::kClient);
    // Martin is taken out of the list first; otherwise he would be part of the second request and
    // be refused again.
    ids.RemoveAll();
    ids.AddItem(unused);
    // A third party used nowhere brings a confirmation instead, and answering 1 goes through with
    // the deletion.
    prompts.ExpectAlert("Confirmez-vous la suppression du tiers Nouveau ?", 1);
    clients.ActOnRecords(QLRRecordAction::kDelete, clients.GetTiers(), false, ids);
    EXPECT_FALSE(group->GetTiersSet()->Exists(unused));
}

TEST_F(UserTiersTest, OnlyTheRegisteredModuleWritesItsPeriodBackAndTheTitleSaysHTOrTTC) {
    StoreShown(1);
    {
        // Two modules of the same kind are open at once. Only the one built with true can be found
        // through the group, and only its settings may be stored. The block ends both before the
        // settings are read.
        QLRUserClients registered(*group, true);
        QLRUserClients other(*group, false);
        EXPECT_EQ(QLRUserTiers::GetGroupModule(*group, qlr_tiers_kind::kClient), &registered);
        EXPECT_EQ(QLRUserTiers::GetGroupModule(*group, qlr_tiers_kind::kFournisseur), nullptr);
        EXPECT_EQ(registered.GetModuleKind(), FourCC("eTiC"));
        // Gives the unregistered module another period. It must leave no trace in the stored
        // settings, which have to show the registered module's three months.
        other.ProcessCommand((qlr_period_command::kThreeMonths + 3));
        registered.Activate(nullptr);
        EXPECT_EQ(Title(registered), "Societe.soc (Suivi des clients par mois) - HT");
        EXPECT_TRUE(registered.ProcessCommand(qlr_vat_command::kTTC));
        EXPECT_EQ(Title(registered), "Societe.soc (Suivi des clients par mois) - TTC");
        registered.ProcessCommand(qlr_period_command::kThreeMonths);
        registered.SetDisplayMode(5);
    }
    // The module withdraws its registration when it is destroyed, so the group does not keep a
    // pointer to it.
    EXPECT_EQ(QLRUserTiers::GetGroupModule(*group, qlr_tiers_kind::kClient), nullptr);
    QLRUserTiersPrefs prefs;
    group->GetTiersPrefs(prefs);
    EXPECT_EQ(prefs.displayMode, 5);
    EXPECT_EQ(prefs.display_ttc, 1);
    EXPECT_EQ(CPMonthPeriod(prefs.period.begin, prefs.period.end).CountMonths(), 3);

    {
        QLRUserFournisseurs unregistered(*group, false);
        // The same check for another kind, this time with no registered module open: the stored
        // period must still be three months.
        unregistered.ProcessCommand((qlr_period_command::kThreeMonths + 3));
    }
    group->GetTiersPrefs(prefs);
    EXPECT_EQ(CPMonthPeriod(prefs.period.begin, prefs.period.end).CountMonths(), 3);

    // These modules open in TTC because the clients' module stored that choice above and the
    // settings are shared by the kinds. Kind 5 has its own wording in the title, "comptes
    // courants", and not the plural of "Associé".
    for (const auto& [kind, title] : {std::pair{2, "fournisseurs"}, {4, "autres tiers"}, {5, "comptes courants"}}) {
        QLRUserSubTiers module(*group, static_cast<std::uint8_t>(kind), false);
        module.Activate(nullptr);
        EXPECT_EQ(Title(module), std::string("Societe.soc (Suivi des ") + title + " par mois) - TTC");
    }
}

TEST_F(UserTiersTest, PicturesOfTheClientsInModesOneThreeAndFiveWithObjectives) {
    const std::uint16_t entry = CompteTiers(*a, kDupont);
    // The amounts grow with the month and differ by year, so months and years can be told apart in
    // the pictures. For Martin, month % 3 runs through the three statuses: 1, 2, 0, and again.
    for (std::uint16_t month = 1; month <= 6; ++month) {
        AddFor(*a, 120.0 * month, entry, 2, month, 2024);
        AddFor(*a, 90.0 * month, entry, 1, month, 2023);
        AddFor(*a, 60.0 * month, entry, 0, month, 2022);
        AddFor(*b, 40.0, CompteTiers(*b, "Martin"), month % 3, month, 2024);
    }
    SetObjectif(dupont, 500.0);
    SetObjectif(martin, 100.0);
    // Four months leave the objectives' columns in the window.
    StoreShown(1, true, 3, 6);
    QLRUserClients clients(*group, false);
    clients.Activate(nullptr);
    std::unique_ptr<QLRTableView> view = MakeView(clients, clients.GetWindow(), 1000, 500);
    for (const std::uint16_t mode : {1, 3, 5}) {
        clients.SetDisplayMode(mode);
        // The new mode has to be laid out and painted before the window is grabbed. Each mode gets
        // its own file name, and the test asks only that a picture came out.
        testing_views::ProcessEvents();
        QWidget* window = clients.GetWindow()->GetMainView()->GetWidget()->window();
        EXPECT_FALSE(testing_views::GrabToPng(window, "tiers-clients-mode" + std::to_string(mode)).empty());
    }
    // The view is declared after the module and so is destroyed first. Detaching it here keeps the
    // module from holding a pointer to a deleted view.
    clients.SetTableView(nullptr);
}

}  // namespace

namespace {

TEST_F(UserTiersTest, ScriptsReachTheGroupsModuleOfAKindByItsTypeCode) {
    // The kinds must be registered before the creator is used, since it finds the module to build
    // by its type code alone.
    RegisterTiersModuleKinds();
    QLRUserModuleCreatorObject creator(*group);
    creator.SetModuleKind(FourCC("eTiF"));
    CPModelObject* made = creator.CreateModule();
    // Looking it up through the group shows that the creator made a registered module. That
    // registration is what lets the second CreateModule return the open one.
    QLRUserTiers* fournisseurs = QLRUserTiers::GetGroupModule(*group, qlr_tiers_kind::kFournisseur);
    ASSERT_NE(fournisseurs, nullptr);
    EXPECT_EQ(made, fournisseurs->GetModelObject());
    EXPECT_EQ(fournisseurs->GetKind(), qlr_tiers_kind::kFournisseur);
    EXPECT_EQ(creator.CreateModule(), made) << "the open one, not another";
}

}  // namespace
