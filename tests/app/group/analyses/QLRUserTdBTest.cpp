// The group's dashboard over the three accounts (A in euros, B in dollars, C): its rows from a
// month item, its cells by display mode and status, the running follow-up, "Moyenne", the details
// behind its cells and the sales documents asked for, and the preferences it keeps.

#include "app/group/analyses/QLRUserTdB.h"
#include "framework/views/CPWindow.h"
#include "platform/time/Clock.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"
#include "tests/documents/group/GroupFileTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_user_analyses;
namespace trow = qlr_tdb_row;
namespace tdbcmd = qlr_tdb_command;

// Seconds since 1970: 10:00 UTC on 15 June 2024, noon at UTC+2. In the middle of a month, no time
// zone can move it into another month.
constexpr std::int64_t kTdBJune15Noon = 1718445600;

// Gives the dashboard a null currency control, so it runs here without the surrounding controls of
// a real window.
class HostedTdB : public QLRUserTdB {
public:
    using QLRUserTdB::QLRUserTdB;
    CPControl* GetDeviseControl() override { return nullptr; }
};

// The sales documents asked for, kept.
class RecordingSalesDocuments : public QLRUserSalesDocuments {
public:
    // Registers itself as the one receiver of requests and clears that place when destroyed, so a
    // request never reaches a dead object. Two of them alive together would not work: the end of
    // one would unregister the other.
    RecordingSalesDocuments() { SetUserSalesDocuments(this); }
    ~RecordingSalesDocuments() override { SetUserSalesDocuments(nullptr); }
    void ShowDocuments(QLRUserPreferences&, std::int16_t kind, bool first, bool second, bool third,
                       std::uint16_t month, std::uint16_t year) override {
        // A call is kept as the kind, one letter or dash per flag, then the month and year. Kind 3
        // with the first flag alone, for May 2024, reads "3F-- 5/2024".
        calls.push_back(std::to_string(kind) + (first ? "F" : "-") + (second ? "S" : "-") + (third ? "T" : "-") + " " +
                        std::to_string(month) + "/" + std::to_string(year));
    }
    std::vector<std::string> calls;
};

// Rows, columns and lines count from 1. The colour, style and justification the table also fills
// in are dropped.
double At(QLRUserTdB& module, std::int16_t row, std::int16_t column, std::int16_t line = 1) {
    RGBColor color{};
    std::uint8_t style = 0;
    std::uint8_t justification = 0;
    return module.GetTable().GetCellValue(row, column, line, color, style, justification);
}

class UserTdBTest : public UserAnalysisTest {
protected:
    UserTdBTest() {
        // Whether an invoice is overdue depends on today's date, so the clock is fixed before any
        // dashboard is built.
        platform::SetClockOverride(kTdBJune15Noon);
        // The kind of a third party is set on the group's record: 1 for the client Dupont, 2 for
        // the supplier Durand. A and B get records with the same names but no kind given, and the
        // dashboard still has to sort their operations into clients and suppliers.
        client = AddNamed<UserTiers>(group->GetTiersSet(), "Dupont", [] {
            UserTiers tiers{};
            tiers.type = 1;
            return tiers;
        }());
        AddNamed<UserTiers>(group->GetTiersSet(), "Durand", [] {
            UserTiers tiers{};
            tiers.type = 2;
            return tiers;
        }());
        for (QLRCompte* compte : {a, b})
            for (const char* name : {"Dupont", "Durand"})
                AddNamed<UserTiers>(compte->GetTiersSet(), name);
    }

    // The period from `m0`/`y0` for `months` months, in that mode, shown in a table view.
    std::unique_ptr<HostedTdB> Open(std::uint16_t m0, std::uint16_t y0, std::int32_t months, std::uint16_t mode = 1,
                                    bool moyenne = false) {
        // The period starts as the single month m0 and SetMonthCount then stretches its end, so
        // April 2024 with three months runs to the end of June. The settings must be stored before
        // the module is built, as its constructor reads them. The module is unregistered and
        // leaves the record alone.
        QLRUserTdBPrefs prefs;
        CPMonthPeriod period(m0, y0, m0, y0);
        period.SetMonthCount(months);
        prefs.period.begin = period.GetStartDate();
        prefs.period.end = period.GetEndDate();
        prefs.displayMode = mode;
        prefs.showMoyenne = moyenne ? 1 : 0;
        group->SetTdBPrefs(prefs);
        auto module = std::make_unique<HostedTdB>(*group, false);
        ShowIn(*module);
        module->OpenModule(nullptr);
        return module;
    }
    // An operation of the month in the category, with the third party when one is named.
    void AddOp(QLRCompte& compte, double montant, const std::string& categorie, std::uint8_t status,
               std::uint16_t month, std::uint16_t year, const std::string& tiers = "") {
        Operation operation = Made(compte, montant, categorie, "", status);
        // The month field and the date have to agree, as nothing here derives one from the other.
        operation.mois = month;
        operation.date = MakeCPDate(15, month, year);
        // The id comes from the account's own set. Without a name, the third party stays as Made
        // left it.
        if (!tiers.empty())
            operation.tiers = static_cast<std::uint16_t>(IdOf(compte.GetTiersSet(), tiers));
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }
    std::int16_t client = 0;
};

TEST_F(UserTdBTest, EachRowReadsItsPartOfAMonthItem) {
    auto module = Open(6, 2024, 1);
    TdBTotalItem item(6, 2024);
    // Income, expense and savings with a planned, a committed and a reconciled part.
    item.recettes.Set(100, 20, 3, 0, 0, 0);
    item.depenses.Set(0, 0, 0, -400, -50, -6);
    item.epargne.Set(0, 0, 0, -1000, 0, 0);
    item.categories.Set(100, 20, 3, -1400, -50, -6);
    item.clients.Set(700, 80, 9, 0, 0, 0);
    item.fournisseurs.Set(0, 0, 0, -300, -40, -5);
    item.associes.Set(11, 0, 0, 0, 0, 0);
    item.autresTiers.Set(0, 12, 0, 0, 0, 0);
    item.tiers.Set(711, 92, 9, -300, -40, -5);
    item.factures = 3;
    item.facturesHT = 1500;
    item.devisConclus = 1;
    item.devisConclusHT = 250;
    item.impayees = 2;
    item.impayeesSolde = 900;
    item.enRetard = 1;
    item.enRetardSolde = 400;
    struct Case {
        std::int16_t row;
        bool prevu;
        double amount, count;
    };
    // RowValue is called directly on this hand-made item, so no operation or account has a part in
    // the figures.
    QLRUserTdBTable& table = module->GetTable();
    // The follow-up stays at 123 - 1456 = -1333 whether planned amounts are shown or not.
    // Outstanding amounts leave out the reconciled part: 700 + 80 = 780 for clients, -300 - 40 =
    // -340 for suppliers, and their difference is 780 + 340 = 1120. A concluded quote with no
    // quotes at all gives a share of 0 rather than a division by zero.
    for (const Case& c : {
             Case{trow::kRecettes, true, 123, 0},           Case{trow::kRecettes, false, 23, 0},
             Case{trow::kDepenses, true, -456, 0},          Case{trow::kEpargne, false, 0, 0},
             Case{trow::kSuivi, true, -1333, 0},            Case{trow::kSuivi, false, -1333, 0},
             Case{trow::kClients, true, 789, 0},            Case{trow::kFournisseurs, false, -45, 0},
             Case{trow::kAssocies, true, 11, 0},            Case{trow::kAutresTiers, true, 12, 0},
             Case{trow::kTousTiers, true, 467, 0},          Case{trow::kEncoursClients, true, 780, 0},
             Case{trow::kEncoursClients, false, 80, 0},     Case{trow::kEncoursFournisseurs, true, -340, 0},
             Case{trow::kDifferenceEncours, true, 1120, 0}, Case{trow::kDifferenceEncours, false, 120, 0},
             Case{trow::kChiffreAffaires, true, 1500, 3},   Case{trow::kDevis, true, 0, 0},
             Case{trow::kDevisConclus, true, 0, 0},         Case{trow::kEncoursFactures, true, 900, 2},
             Case{trow::kFacturesEchues, true, 400, 1},
         }) {
        module->SetShowStatus(c.prevu, true, true);
        EXPECT_DOUBLE_EQ(table.RowValue(c.row, item, false), c.amount) << c.row << " " << c.prevu;
        // Rows before 14 have no count and return their amount either way. From row 14 on the last
        // argument chooses the count, which is 0 for the two quote rows while the item has no
        // quotes.
        EXPECT_DOUBLE_EQ(table.RowValue(c.row, item, true), c.count != 0 ? c.count : (c.row >= 14 ? 0 : c.amount))
            << c.row;
    }
    // With quotes, the concluded share in per cent, the count in whole numbers.
    item.devis = 3;
    item.devisHT = 1000;
    // 250 of 1000 makes 25 per cent by amount. By number, 1 of 3 is 33.33 per cent, given as 33.
    EXPECT_DOUBLE_EQ(table.RowValue(trow::kDevisConclus, item, false), 25.0);
    EXPECT_DOUBLE_EQ(table.RowValue(trow::kDevisConclus, item, true), 33.0);
    EXPECT_DOUBLE_EQ(table.RowValue(trow::kDevis, item, true), 3.0);
}

TEST_F(UserTdBTest, TheFollowUpRunsFromThePeriodsFirstMonthAndIgnoresTheShownStatuses) {
    AddOp(*a, 100.0, "Ventes", 1, 4, 2024);
    AddOp(*a, -30.0, "Loyer", 0, 5, 2024);
    AddOp(*b, 10.0, "Ventes", 2, 6, 2024);  // 20 euros
    // Columns 1 to 3 are April, May and June, column 4 is the total and column 5 "Moyenne", the
    // total over the three months: 120 / 3 = 40.
    auto module = Open(4, 2024, 3, 1, true);
    struct Expected {
        std::int16_t row;
        double april, may, june, total, moyenne;
    };
    // Reads through the module by reference, so the same check can be repeated after the statuses
    // or the period change.
    const auto check = [&](const Expected& e, const char* where) {
        const double values[] = {e.april, e.may, e.june, e.total, e.moyenne};
        for (std::int16_t column = 1; column <= 5; ++column)
            EXPECT_NEAR(At(*module, e.row, column), values[column - 1], 1e-9) << where << " row " << e.row << " column " << column;
    };
    check({trow::kRecettes, 100, 0, 20, 120, 40}, "all shown");
    check({trow::kSuivi, 100, -30, 20, 90, 30}, "all shown");
    // The running sum goes 100, then 100 - 30 = 70, then 70 + 20 = 90. A total or average of
    // running sums would mean nothing, so those two columns stay at zero.
    check({trow::kSuiviCumule, 100, 70, 90, 0, 0}, "all shown");

    module->SetShowStatus(false, true, true);
    // The rent of May is planned and leaves the expense row once that status is hidden, yet the
    // two follow-up rows below still count its -30.
    check({trow::kDepenses, 0, 0, 0, 0, 0}, "planned hidden");
    check({trow::kSuivi, 100, -30, 20, 90, 30}, "planned hidden");
    check({trow::kSuiviCumule, 100, 70, 90, 0, 0}, "planned hidden");
    module->SetShowStatus(true, true, true);

    // A period one month on: the running sum starts again in May.
    module->ProcessCommand(qlr_period_command::kThreeMonths);
    bool enabled = false;
    bool marked = false;
    module->ValidateCommand(qlr_period_command::kThreeMonths, enabled, marked);
    EXPECT_TRUE(marked);
    // The literal is cut in two after the accented letter because the "b" that follows is a
    // hexadecimal digit and would be read as part of the escape. The date is day first: 1 May
    // 2024.
    prompts.ExpectText("Date de d\xC3\xA9" "but de p\xC3\xA9riode ?", "01/05/24");
    module->ProcessCommand(qlr_period_command::kPeriodStart);
    // May to July: -30, then -30 + 20 = -10, and July adds nothing. April's 100 now lies before
    // the period and is not carried in.
    check({trow::kSuiviCumule, -30, -10, -10, 0, 0}, "from May");
}

TEST_F(UserTdBTest, TheModesGiveTheCountsAndTheYearsBefore) {
    AddOp(*a, 100.0, "Ventes", 1, 6, 2024, "Dupont");
    AddOp(*a, 40.0, "Ventes", 1, 6, 2023);
    AddOp(*a, 7.0, "Ventes", 1, 6, 2022);
    AddOp(*a, -60.0, "Loyer", 1, 6, 2024, "Durand");
    Facture facture = testing_group_file::MakeFacture("Facture", 0);
    facture.header.etat = FactureHeader::kFacture;
    facture.header.mois = 6;
    // Dated five days before the fixed clock of 15 June. The invoice is expected to count as
    // issued, unpaid and overdue at once, which gives the three ones in the table of counts.
    facture.header.date = MakeCPDate(10, 6, 2024);
    facture.header.total_ht = 250.0;
    std::uint32_t position = 0;
    group->AddFacture(facture, position, false);
    auto module = Open(6, 2024, 1, 2);

    // Mode 2: only rows 14 to 18 have a second line, their counts (the invoice, unpaid, is
    // outstanding and past its due date).
    const double counts[trow::kCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1};
    for (std::int16_t row = 1; row <= trow::kCount; ++row)
        EXPECT_DOUBLE_EQ(At(*module, row, 1, 2), counts[row - 1]) << row;
    EXPECT_DOUBLE_EQ(At(*module, trow::kRecettes, 1, 1), 100.0);
    EXPECT_DOUBLE_EQ(At(*module, trow::kChiffreAffaires, 1, 1), 250.0);
    EXPECT_DOUBLE_EQ(At(*module, trow::kChiffreAffaires, 1, 2), 1.0);
    EXPECT_DOUBLE_EQ(At(*module, trow::kEncoursClients, 1, 1), 100.0);
    EXPECT_DOUBLE_EQ(At(*module, trow::kEncoursFournisseurs, 1, 1), -60.0);
    // The suppliers' amount is already negative, so taking it away adds it: 100 - (-60) = 160.
    EXPECT_DOUBLE_EQ(At(*module, trow::kDifferenceEncours, 1, 1), 160.0) << "row 11 less row 12";

    // Mode 4: the same month one and two years before, marked and titled.
    module->ProcessCommand(tdbcmd::kModeTwoYears);
    bool enabled = false;
    bool marked = false;
    module->ValidateCommand(tdbcmd::kModeTwoYears, enabled, marked);
    EXPECT_TRUE(marked);
    const double lines[] = {100.0, 40.0, 7.0};
    const char marks[] = {'N', '1', '2'};
    for (std::int16_t line = 1; line <= 3; ++line) {
        EXPECT_DOUBLE_EQ(At(*module, trow::kRecettes, 1, line), lines[line - 1]) << line;
        RGBColor color{};
        EXPECT_EQ(module->GetTable().GetCellFlag(line, color), marks[line - 1]);
    }
    // Titles come back as Pascal strings with one byte per accented letter, unlike the prompts,
    // which are matched in UTF-8.
    Str255 title;
    RGBColor color{};
    module->GetTable().GetValueTitle(3, title, color);
    EXPECT_EQ(testing_pstring::Bytes(title), "P\x8Eriode N-2");
}

TEST_F(UserTdBTest, ACellsDetailListsItsOperationsOrAsksForTheSalesDocuments) {
    AddOp(*a, 100.0, "Ventes", 1, 5, 2024, "Dupont");
    AddOp(*a, 30.0, "Ventes", 0, 6, 2024);
    AddOp(*a, -60.0, "Loyer", 1, 6, 2024, "Durand");
    // Column 1 is May, column 2 June and column 3 the total, as "Moyenne" is off.
    auto module = Open(5, 2024, 2);
    RecordingSalesDocuments sales;
    const auto listed = [&](std::int16_t row, std::int16_t column) -> std::string {
        // The caller owns the filter returned, hence the unique_ptr. The last argument says that
        // the detail is really being opened, which is what lets a sales row send its request.
        std::unique_ptr<QLRDetailFilter> filter(
            static_cast<QLRDetailFilter*>(module->GetTable().GetCellObject(row, column, 1, true)));
        return filter == nullptr ? "none" : Listed(*filter);
    };
    EXPECT_EQ(listed(trow::kRecettes, 2), "30.00");
    EXPECT_EQ(listed(trow::kRecettes, 3), "30.00 100.00") << "the total column: the whole period";
    // The detail of a running sum reaches back to the start of the period, so June also lists
    // May's 100. The three amounts add up to the 70 of the cell.
    EXPECT_EQ(listed(trow::kSuiviCumule, 2), "-60.00 30.00 100.00");
    EXPECT_EQ(listed(trow::kSuiviCumule, 3), "none");
    EXPECT_EQ(listed(trow::kClients, 1), "100.00");
    EXPECT_EQ(listed(trow::kFournisseurs, 3), "-60.00");
    // Checked before the sales rows are opened, to show that rows made of operations ask for no
    // documents.
    EXPECT_TRUE(sales.calls.empty());
    EXPECT_EQ(listed(trow::kDifferenceEncours, 1), "none");
    EXPECT_EQ(listed(trow::kDevis, 2), "none");
    EXPECT_EQ(listed(trow::kDevisConclus, 1), "none");
    EXPECT_EQ(listed(trow::kDevis, 3), "none") << "no documents for the total column";
    // The two requests come from the quotes of June and the concluded quotes of May, in the order
    // they were opened. The difference row and the total column add nothing.
    EXPECT_EQ(sales.calls, (std::vector<std::string>{"1--- 6/2024", "3F-- 5/2024"}));
    // Whatever a plain read returns is also the caller's to free, and deleting null does no harm.
    // The count of two calls must not move.
    delete static_cast<QLRDetailFilter*>(module->GetTable().GetCellObject(trow::kChiffreAffaires, 1, 1, false));
    EXPECT_EQ(sales.calls.size(), 2u) << "a cell only read asks nothing";
}

TEST_F(UserTdBTest, TheGroupsDashboardKeepsItsPreferencesAndIsTheGroupsWhileItLives) {
    QLRUserTdBPrefs prefs;
    prefs.period.begin = MakeCPDate(1, 3, 2024);
    prefs.period.end = MakeCPDate(31, 5, 2024);
    // Out of the range of modes on purpose, to see what the constructor makes of a stored value it
    // does not know.
    prefs.displayMode = 9;
    group->SetTdBPrefs(prefs);
    {
        HostedTdB module(*group, true);
        // The group hands back the link base of the module, so the module's address is converted
        // to that base before the two are compared.
        EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kTdB), static_cast<QLRUserModuleLink*>(&module));
        EXPECT_EQ(module.GetDisplayMode(), 1) << "a stored mode out of range reads as 1";
        module.OpenModule(nullptr);
        ASSERT_NE(module.GetWindow(), nullptr);
        Str255 title;
        module.GetWindow()->GetTitle(title);
        EXPECT_NE(testing_pstring::Bytes(title).find("(Tableau de Bord)"), std::string::npos);
        // One step moves the three months of March to May on to June to August, so the stored
        // period must begin on 1 June.
        module.ProcessCommand(qlr_period_command::kNext);
        module.ProcessCommand(tdbcmd::kModeCount);
        module.ProcessCommand(tdbcmd::kShowMoyenne);
        Str255 name;
        std::uint8_t style = 0;
        RGBColor color{};
        // Three months and the total fill columns 1 to 4, so "Moyenne" is the fifth.
        module.GetColumns().GetEntryName(5, name, style, color);
        EXPECT_EQ(testing_pstring::Bytes(name), "Moyenne");
        module.GetRows().GetEntryName(trow::kDifferenceEncours, name, style, color);
        EXPECT_EQ(testing_pstring::Bytes(name), "Diff\x8Erence encours");
    }
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kTdB), nullptr);
    QLRUserTdBPrefs stored;
    group->GetTdBPrefs(stored);
    // Read once the module is destroyed, so the new period, mode 2 and the average must have been
    // written by then, in place of the 9 stored at first.
    EXPECT_EQ(std::make_tuple(stored.period.begin, stored.displayMode, stored.showMoyenne),
              std::make_tuple(MakeCPDate(1, 6, 2024), std::uint16_t{2}, std::uint8_t{1}));
}

}  // namespace

namespace {

using UserTdBPictureTest = SampleHouseholdTest;

TEST_F(UserTdBPictureTest, TheSampleHouseholdsDashboardWithItsCounts) {
    QLRUserPreferences* opened = OpenSample();
    ASSERT_NE(opened, nullptr);
    QLRUserPreferences& group = *opened;
    QLRUserTdBPrefs prefs;
    // The sample's operations fall in 2025.
    prefs.period.begin = MakeCPDate(1, 1, 2025);
    prefs.period.end = MakeCPDate(30, 6, 2025);
    prefs.displayMode = 2;
    prefs.showMoyenne = 1;
    group.SetTdBPrefs(prefs);
    HostedTdB module(group, false);
    // Opened first without a window so that the module makes its own, whose content size the table
    // view needs. The view is attached before OpenModule, as in the fixture's Open.
    module.Open(nullptr);
    CPWindow* window = module.GetWindow();
    ASSERT_NE(window, nullptr);
    PaneRect bounds;
    window->GetContentBounds(bounds);
    auto view = std::make_unique<QLRTableView>(module, module.GetTable(), &module.GetCorner(), &module.GetColumns(),
                                               &module.GetRows(), window, 1, 0, 0, bounds.right - bounds.left,
                                               bounds.bottom - bounds.top);
    view->CreatePanes();
    module.SetTableView(view.get());
    module.OpenModule(window);
    window->Show();
    // Makes sure the sample's operations were really read, since a table full of zeros would also
    // give a picture that is not empty.
    EXPECT_NE(At(module, trow::kSuivi, 1), 0.0) << "the sample's January";
    // Lets the pending window events run, so that the table is laid out and painted before it is
    // captured.
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window->GetNSWindow()->GetWidget(), "group-tdb-counts").empty());
    // The view is destroyed before the module, being declared after it, so the module has to let
    // go of it first.
    module.SetTableView(nullptr);
}

}  // namespace
