// The group's cross follow-ups over the three accounts (A in euros, B in dollars at two euros, C
// out of the balance), with a client, a supplier and a business case: what each variant counts,
// the three periods and their title, the display modes, the details behind the cells, the shared
// settings record, and a picture of a follow-up in mode 4.

#include "app/group/analyses/cross/QLRUserSuiviCroiseFilters.h"
#include "app/group/analyses/cross/QLRUserSuiviCroiseVariants.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_user_analyses;
using testing_analyses::WindowTitle;

// The group and its three accounts each get their own "Durand" (type 1, client), "Martin" (type 2,
// supplier) and "Chantier", because an operation refers to records of its own account while the
// follow-ups list the group's. Tests add operations and store the shown settings first, then build
// a variant, which reads those settings as it is constructed.
class SuiviCroiseTest : public UserAnalysisTest {
protected:
    SuiviCroiseTest() {
        for (CPResourceSet* tiers : {group->GetTiersSet(), a->GetTiersSet(), b->GetTiersSet(), c->GetTiersSet()}) {
            UserTiers client;
            client.type = 1;
            UserTiers supplier;
            supplier.type = 2;
            AddNamed<UserTiers>(tiers, "Durand", client);
            AddNamed<UserTiers>(tiers, "Martin", supplier);
        }
        for (CPResourceSet* affaires :
             {group->GetAffairesSet(), a->GetAffairesSet(), b->GetAffairesSet(), c->GetAffairesSet()})
            AddNamed<UserAffaire>(affaires, "Chantier");
    }

    // Reads the whole record, changes the shown period and mode and writes it back, so its other
    // settings survive. Without dates the period is the single month of May 2024. It has to run
    // before the variant is constructed, since that is when the period and mode are picked up.
    void StoreShown(std::uint16_t mode, std::uint16_t m0 = kMay, std::uint16_t y0 = k2024, std::uint16_t m1 = kMay,
                    std::uint16_t y1 = k2024) {
        QLRCompteBilanCroisePrefs prefs;
        group->GetBilanCroisePrefs(prefs);
        SetShown(prefs, m0, y0, m1, y1, mode, false);
        group->SetBilanCroisePrefs(prefs);
    }

    // An operation of that month with those records of the account (none for an empty name).
    static void AddFull(QLRCompte& compte, double montant, const std::string& categorie,
                        const std::string& affectation, const std::string& tiers, const std::string& affaire,
                        std::uint8_t status = 1, std::uint16_t month = kMay, std::uint16_t year = k2024) {
        Operation operation = Made(compte, montant, categorie, affectation, status);
        // The month field and the date are set together so that they agree. Day 15 exists in every
        // month and lies well away from both ends.
        operation.mois = month;
        operation.date = MakeCPDate(15, month, year);
        // Ids are looked up in the operation's own account, not in the group's sets, and 0 stands
        // for no record. "Durand" or "Chantier" must therefore already exist in that account.
        operation.tiers = tiers.empty() ? 0 : static_cast<std::uint16_t>(IdOf(compte.GetTiersSet(), tiers));
        operation.affaire = affaire.empty() ? 0 : static_cast<std::uint16_t>(IdOf(compte.GetAffairesSet(), affaire));
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }

    // Ventes for Durand on Bureau and Chantier; rent paid to Martin on Bureau; Ventes in dollars
    // from Martin without allocation; rent on Bureau without third party; and sales of C.
    void AddMay() {
        // In euros these come to 100 - 40 + 60 - 10 = 110, which is the grand total expected of
        // the result by allocation.
        AddFull(*a, 100.0, "Ventes", "Bureau", "Durand", "Chantier");
        AddFull(*a, -40.0, "Loyer", "Bureau", "Martin", "");
        // 30 dollars at two euros make 60 euros. This is a sale whose third party is a supplier,
        // so it has a row among the income categories but no column among the clients.
        AddFull(*b, 30.0, "Ventes", "", "Martin", "");
        AddFull(*a, -10.0, "Loyer", "Bureau", "", "");
        // C is out of the balance. The amount is far larger than the others and carries every
        // record, so a figure that wrongly took it in would be off by 1000.
        AddFull(*c, 1000.0, "Ventes", "Bureau", "Durand", "Chantier");
    }

    // A line of a list: its record's position, else past the records (n after them).
    static std::int16_t Line(CPResourceSet& set, const std::string& name) {
        // Lines follow the set's current order, so a position must be looked up again once records
        // are sorted, merged or removed.
        return static_cast<std::int16_t>(set.IndexOf(IdOf(&set, name)));
    }
    // With n = 1 this is the first line after the records: "Non défini" where the variant shows
    // one, otherwise "Total". With n = 2 it is the "Total" that follows "Non défini".
    static std::int16_t Past(CPResourceSet& set, std::int16_t n) {
        return static_cast<std::int16_t>(set.CountResources() + n);
    }
};

// Where a figure lies by names: "" for the first line past the records ("Non défini" when shown,
// else "Total"), "+" for the second.
struct Figure {
    const char* row;
    const char* column;
    double value;
};

// Builds and opens a fresh variant for each list of figures, so one call cannot disturb the next.
// The concrete type is a template argument because each variant chooses its own row and column
// sets.
template <typename Variant>
void ExpectFigures(SuiviCroiseTest& test, QLRUserPreferences& group, std::initializer_list<Figure> figures,
                   const char* rowsTitles = nullptr) {
    // Passing false leaves the variant unregistered, so it does not write the shared record and
    // the next call starts from what StoreShown stored.
    Variant variant(group, false);
    variant.OpenModule(nullptr);
    const auto at = [](CPResourceSet& set, const char* name) {
        const std::string text = name;
        if (text.empty() || text == "+")
            return static_cast<std::int16_t>(set.CountResources() + (text.empty() ? 1 : 2));
        // Names are resolved against the variant's own sets, so one name can be a row in one
        // variant and a column in another.
        return static_cast<std::int16_t>(set.IndexOf(IdOf(&set, text)));
    };
    for (const Figure& f : figures)
        EXPECT_DOUBLE_EQ(Cell(variant, at(variant.GetRowSet(), f.row), at(variant.GetColumnSet(), f.column)), f.value)
            << f.row << " x " << f.column;
    // The row titles show which lines follow the records. "Ventes|Total" proves that this variant
    // has no "Non défini" row, so an empty row name there means the total.
    if (rowsTitles != nullptr) {
        EXPECT_EQ(Titles(variant.GetRows()), rowsTitles);
    }
    (void)test;
}

TEST_F(SuiviCroiseTest, EachVariantCountsOnlyWhatItsListsFind) {
    AddMay();
    StoreShown(1);
    // The 30 dollars become 60 euros, so the "Ventes" total is 100 + 60 = 160 by allocation and
    // also by client, although the latter has no column for Martin.
    const double dollars = InEuros(30.0);
    // Income by allocation: no rent anywhere, the unallocated dollars under "Non défini".
    ExpectFigures<QLRUserRecettesAffectationsSuiviCroise>(
        *this, *group, {{"Ventes", "Bureau", 100.0}, {"Ventes", "", dollars}, {"Ventes", "+", 100.0 + dollars},
                        {"", "+", 100.0 + dollars}},
        "Ventes|Total");
    // Allocations by category: the unallocated in no row, the total row neither.
    ExpectFigures<QLRUserAffectationsCategoriesSuiviCroise>(
        *this, *group, {{"Bureau", "Loyer", -50.0}, {"Bureau", "Ventes", 100.0}, {"", "Ventes", 100.0}});
    // Income by client: the supplier's sales in no column; the row's own total still counts them.
    ExpectFigures<QLRUserRecettesClientsSuiviCroise>(
        *this, *group, {{"Ventes", "Durand", 100.0}, {"Ventes", "", 100.0 + dollars}});
    // Allocations by third party: the allocated rent without third party under "Non défini".
    ExpectFigures<QLRUserAffectationsTiersSuiviCroise>(
        *this, *group, {{"Bureau", "Durand", 100.0}, {"Bureau", "Martin", -40.0}, {"Bureau", "", -10.0}});
    // The rent without third party has no supplier column but still counts in the row's total: -40
    // for Martin and -50 overall.
    ExpectFigures<QLRUserDepensesFournisseursSuiviCroise>(*this, *group,
                                                         {{"Loyer", "Martin", -40.0}, {"Loyer", "", -50.0}});
    ExpectFigures<QLRUserRecettesAffairesSuiviCroise>(*this, *group,
                                                     {{"Ventes", "Chantier", 100.0}, {"Ventes", "", dollars}});
    // The result: both sides with "Non défini".
    ExpectFigures<QLRUserCategoriesAffectationsSuiviCroise>(
        *this, *group, {{"Loyer", "Bureau", -50.0}, {"Ventes", "", dollars}, {"+", "+", 50.0 + dollars}});
}

// The rent carries an allocation, a client and a business case, so it would find a column in all
// three income variants. Its expense category alone has to keep it out, from the totals as well as
// from the rows.
TEST_F(SuiviCroiseTest, AnExpenseIsInNoIncomeVariantNotEvenInATotal) {
    AddFull(*a, -40.0, "Loyer", "Bureau", "Durand", "Chantier");
    StoreShown(1);
    QLRUserRecettesAffectationsSuiviCroise affectations(*group, false);
    QLRUserRecettesAffairesSuiviCroise affaires(*group, false);
    QLRUserRecettesClientsSuiviCroise clients(*group, false);
    for (QLRUserSuiviCroise* variant : std::initializer_list<QLRUserSuiviCroise*>{&affectations, &affaires, &clients})
        for (double value : testing_analyses::Values(*variant))
            EXPECT_DOUBLE_EQ(value, 0.0) << variant->GetKind().titleItem;
}

// The amounts are distinct powers of two, so a sum tells which operations it holds: -6 can only be
// -2 and -4, and -24 only -8 and -16. March 2023 lies just past the February end of N-1, and its
// -64 would show up at once in a wrong range.
TEST_F(SuiviCroiseTest, APeriodOverTheNewYearWritesBothYearsAndTheEarlierYearsFollowIt) {
    struct Dated {
        double montant;
        std::uint16_t month, year;
    };
    // Period N, then N-1 (-6), N-2 (-24), and a month of none.
    for (const Dated& d : {Dated{-1.0, 1, 2024}, Dated{-2.0, 11, 2022}, Dated{-4.0, 2, 2023}, Dated{-8.0, 11, 2021},
                           Dated{-16.0, 1, 2022}, Dated{-64.0, 3, 2023}})
        AddFull(*a, d.montant, "Loyer", "Bureau", "", "", 1, d.month, d.year);
    // Mode 5 gives three lines per cell: the period, then the same months one and two years
    // earlier. November 2023 to February 2024 is compared with November 2022 to February 2023 and
    // November 2021 to February 2022.
    StoreShown(5, 11, 2023, 2, 2024);
    QLRUserCategoriesAffectationsSuiviCroise variant(*group, false);
    variant.OpenModule(nullptr);
    EXPECT_EQ(WindowTitle(variant),
              "Societe.soc (Suivi du r\x8Esultat par affectations) - Novembre 2023/F\x8Evrier 2024 - HT");
    const std::int16_t loyer = Line(variant.GetRowSet(), "Loyer");
    const std::int16_t bureau = Line(variant.GetColumnSet(), "Bureau");
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 1), -1.0);
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 2), -6.0) << "November to February a year earlier";
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 3), -24.0) << "and two years earlier";
    // The period moved on a year: the earlier years follow, and so does the title.
    variant.ProcessCommand(qlr_period_command::kPrevious);
    // One step moves the period by its own length of four months, so three steps go back a full
    // year and keep the same months.
    variant.ProcessCommand(qlr_period_command::kPrevious);
    variant.ProcessCommand(qlr_period_command::kPrevious);
    EXPECT_EQ(WindowTitle(variant),
              "Societe.soc (Suivi du r\x8Esultat par affectations) - Novembre 2022/F\x8Evrier 2023 - HT");
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 1), -6.0);
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 2), -24.0);
    // N-2 is now November 2020 to February 2021, where no operation lies.
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 3), 0.0);
}

// The positive 100 sits in an expense category on purpose: mode 2 splits by the sign of the
// amount, not by the kind of category.
TEST_F(SuiviCroiseTest, ModesSplitTheAmountBySideAndStatus) {
    // Planned, committed and reconciled.
    AddFull(*a, -40.0, "Loyer", "Bureau", "", "", 0);
    AddFull(*a, 100.0, "Loyer", "Bureau", "", "", 1);
    AddFull(*a, -7.0, "Loyer", "Bureau", "", "", 2);
    StoreShown(1);
    QLRUserCategoriesAffectationsSuiviCroise variant(*group, false);
    variant.OpenModule(nullptr);
    const std::int16_t loyer = Line(variant.GetRowSet(), "Loyer");
    const std::int16_t bureau = Line(variant.GetColumnSet(), "Bureau");
    const double amount = Cell(variant, loyer, bureau);
    EXPECT_DOUBLE_EQ(amount, 53.0);
    // The first line gathers the negative amounts, -40 - 7 = -47, and the second the positive 100.
    // Together they must give back the 53 of mode 1.
    variant.SetDisplayMode(2);
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 1), -47.0);
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 2), 100.0);
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 1) + Cell(variant, loyer, bureau, 2), amount);
    variant.SetDisplayMode(3);
    variant.SetShowStatus(true, false, true);
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 1), -40.0);
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 2), 0.0) << "committed hidden";
    EXPECT_DOUBLE_EQ(Cell(variant, loyer, bureau, 3), -7.0);
}

TEST_F(SuiviCroiseTest, TheCellsDetailsListTheOperationsBehindThem) {
    AddMay();
    // Two years before the shown month, so it must stay out of the details in modes 1 to 3 and
    // appear on the third line of mode 5 alone.
    AddFull(*a, -5.0, "Loyer", "Bureau", "", "", 1, kMay, 2022);
    // B's sales category spelt in other capitals and accents still is the group's.
    Str255 other{};
    CopyPString(other, testing_pstring::P("VENT\x83S").GetPtr(), 255);
    // B's category is renamed after its operation was added, so the group's "Ventes" now has to be
    // matched with another spelling of the name. Both the table and the details are checked, as
    // they must agree on which operations belong to a cell.
    b->GetCategoriesSet()->SetName(static_cast<std::int16_t>(CompteCategorie(*b, "Ventes")), other);
    StoreShown(1);
    QLRUserCategoriesAffectationsSuiviCroise variant(*group, false);
    variant.OpenModule(nullptr);
    CPResourceSet& rows = variant.GetRowSet();
    CPResourceSet& columns = variant.GetColumnSet();
    const std::int16_t loyer = Line(rows, "Loyer");
    const std::int16_t ventes = Line(rows, "Ventes");
    const std::int16_t bureau = Line(columns, "Bureau");
    // This variant has a "Non défini" column, which pushes "Total" to the second place past the
    // records. The rows are laid out the same way.
    const std::int16_t none = Past(columns, 1);
    const std::int16_t total = Past(columns, 2);
    EXPECT_DOUBLE_EQ(Cell(variant, ventes, none), InEuros(30.0)) << "the table counts the other spelling";
    // Each entry gives row, column, line within the cell, display mode and the amounts listed.
    // Amounts are in euros, so B's 30 dollars read 60.00, and they are written in ascending order
    // rather than in the order of entry.
    ExpectCellDetails(variant,
                      {
                          {ventes, none, 1, 1, "60.00"},
                          {ventes, bureau, 1, 1, "100.00"},
                          {loyer, total, 1, 1, "-40.00 -10.00"},
                          {Past(rows, 2), bureau, 1, 1, "-40.00 -10.00 100.00"},
                          {Past(rows, 2), total, 1, 1, "-40.00 -10.00 60.00 100.00"},
                          {loyer, bureau, 1, 2, "-40.00 -10.00"},
                          {loyer, bureau, 2, 2, ""},
                          // The operations are committed: only the committed line lists them.
                          {loyer, bureau, 1, 3, ""},
                          {loyer, bureau, 2, 3, "-40.00 -10.00"},
                          {loyer, bureau, 3, 5, "-5.00"},
                      },
                      qlr_cross_detail::kKind);
}

TEST_F(SuiviCroiseTest, ARowsDetailWithoutANoneColumnLeavesOutWhatHasNoColumnRecord) {
    AddMay();
    StoreShown(1);
    QLRUserRecettesClientsSuiviCroise variant(*group, false);
    variant.OpenModule(nullptr);
    const std::int16_t ventes = Line(variant.GetRowSet(), "Ventes");
    // The client variant has no "Non défini" column, so the first line past the records is already
    // the total.
    const std::int16_t total = Past(variant.GetColumnSet(), 1);
    const std::int16_t durand = Line(variant.GetColumnSet(), "Durand");
    // The total cell itself shows 160, as it counts Martin's 60 euros, but its detail lists just
    // the 100 of Durand: Martin is a supplier and has no record among the columns.
    ExpectCellDetails(variant, {{ventes, total, 1, 1, "100.00"}, {ventes, durand, 1, 1, "100.00"}});
}

TEST_F(SuiviCroiseTest, TheLastFollowUpClosedLeavesItsPeriodToTheNext) {
    StoreShown(1);
    {
        // The inner scope destroys both follow-ups before the third is built, which then reads
        // June from the shared record. The unregistered one changes its mode to 4, and that must
        // not reach the record.
        QLRUserRecettesAffectationsSuiviCroise first(*group, true);
        QLRUserDepensesAffectationsSuiviCroise unregistered(*group, false);
        first.ProcessCommand(qlr_period_command::kNext);
        unregistered.SetDisplayMode(4);
    }
    QLRUserDepensesFournisseursSuiviCroise next(*group, false);
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    next.GetPeriod().GetStartMonth(month, year);
    EXPECT_EQ(month, 6);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(next.GetDisplayMode(), 1) << "only the registered one writes the record";
}

TEST_F(SuiviCroiseTest, AMergeOfColumnRecordsReachesTheAccounts) {
    StoreShown(1);
    // Both the group and A need "Atelier": the group's record makes the column, and AddFull looks
    // the name up in A. B and C have none, so the merge also runs over accounts that lack the
    // record.
    AddNamed<Affectation>(group->GetAffectationsSet(), "Atelier");
    AddNamed<Affectation>(a->GetAffectationsSet(), "Atelier");
    AddFull(*a, 100.0, "Ventes", "Atelier", "", "");
    QLRUserRecettesAffectationsSuiviCroise variant(*group, false);
    ShowIn(variant);
    bool enabled = false;
    bool marked = false;
    variant.ValidateCommand(qlr_croise_command::kSortAffectations, enabled, marked);
    EXPECT_TRUE(enabled);
    CPResourceSet& columns = variant.GetColumnSet();
    // "Atelier" merged into "Bureau": A's operation follows it.
    views.back()->GetSelection()->SelectTopEntry(Line(columns, "Atelier"), 0);
    // The answer is prepared before the command, because kMerge asks for the target record while
    // it runs. The record merged away is the one selected in the top titles just before.
    prompts.ExpectRecordChoice("Regrouper avec quelle affectation ?", GroupAffectation("Bureau"));
    EXPECT_TRUE(variant.ProcessCommand(qlr_croise_command::kMerge));
    EXPECT_EQ(IdOf(&columns, "Atelier"), 0);
    // The column of "Bureau" is looked up after the merge, since removing "Atelier" may have
    // shifted it.
    EXPECT_DOUBLE_EQ(Cell(variant, Line(variant.GetRowSet(), "Ventes"), Line(columns, "Bureau")), 100.0);
    variant.SetTableView(nullptr);
}

TEST_F(SuiviCroiseTest, APictureOfIncomeByAllocationInModeFour) {
    AddMay();
    // From January to June, "Bureau" gets 2100 plus the 100 of AddMay in 2024, against 1680 in
    // 2023. B adds 10 dollars a month in 2023 without allocation, 120 euros in all, so "Non
    // défini" has a figure for the earlier year too.
    for (std::uint16_t month = 1; month <= 6; ++month) {
        AddFull(*a, 100.0 * month, "Ventes", "Bureau", "Durand", "", 1, month, 2024);
        AddFull(*a, 80.0 * month, "Ventes", "Bureau", "Durand", "", 2, month, 2023);
        AddFull(*b, 10.0, "Ventes", "", "", "", 2, month, 2023);
    }
    StoreShown(4, 1, 2024, 6, 2024);
    QLRUserRecettesAffectationsSuiviCroise variant(*group, false);
    variant.OpenModule(nullptr);
    std::unique_ptr<QLRTableView> view = MakeView(variant, variant.GetWindow(), 700, 300);
    variant.SetDisplayMode(4);
    testing_views::ProcessEvents();
    QWidget* window = variant.GetWindow()->GetMainView()->GetWidget()->window();
    EXPECT_FALSE(testing_views::GrabToPng(window, "user-recettes-affectations-mode4").empty());
    // The view is declared after the variant and so is destroyed before it. Detaching it first
    // keeps the variant from holding a pointer to a view that is gone.
    variant.SetTableView(nullptr);
}

}  // namespace
