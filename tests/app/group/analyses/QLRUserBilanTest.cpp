// The group's balance over the three accounts (A in euros, B in dollars at two euros, C out of the
// balance): cells summed over the counted accounts in the main currency, shown statuses and
// currencies, objectives by mode, the extra columns of the Total and Cumul rows, the typing of
// untyped categories, the rename and delete prompts, the one settings record of the four kinds,
// the details behind the cells, and pictures of the module in its own window.

#include "app/group/analyses/QLRUserBilan.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_user_analyses;

class UserBilanTest : public UserAnalysisTest {
protected:
    // May 2024 alone, or with the objectives' columns, in that mode.
    void StoreShown(std::uint16_t mode, bool objectifs = false, std::uint16_t m0 = kMay, std::uint16_t m1 = kMay) {
        // The record is read before it is changed, so settings that SetShown does not touch keep
        // their values. A test calls this before it builds its balance, which takes its period and
        // mode from the record.
        QLRCompteBilanPrefs prefs;
        group->GetBilanPrefs(prefs, 0);
        SetShown(prefs, m0, k2024, m1, k2024, mode, objectifs);
        group->SetBilanPrefs(prefs, 0);
    }
    std::int16_t Row(const std::string& name) const {
        return static_cast<std::int16_t>(group->GetCategoriesSet()->IndexOf(GroupCategorie(name)));
    }
    std::int16_t CountRows() const { return static_cast<std::int16_t>(group->GetCategoriesSet()->CountResources()); }
    // The whole record is read, one field is changed and the whole is written back, so the
    // category's type and other fields survive. The name must exist in the group.
    void SetObjectif(const std::string& name, double objectif) {
        Categorie record;
        CPResourceSet* categories = group->GetCategoriesSet();
        categories->Get(GroupCategorie(name), &record, sizeof record);
        record.objectif = objectif;
        categories->Set(GroupCategorie(name), &record, sizeof record);
    }
    // Rent in the three accounts and sales in A, in May 2024 (B's in dollars); rent a year earlier.
    void AddMay() {
        Add(*a, -100.0, "Loyer");
        Add(*b, -50.0, "Loyer");
        Add(*c, -30.0, "Loyer");
        // Status 2 is reconciled. The rents are not, so the two categories part as soon as the
        // shown statuses are narrowed.
        Add(*a, 300.0, "Ventes", "", 2);
        // This one lies outside the shown month. It comes up again in the modes that set a period
        // beside the year before.
        AddAt(*a, -40.0, "Loyer", "", 1, kMay, 2023);
    }
};

TEST_F(UserBilanTest, AMonthCellIsTheCountedAccountsSumInTheChosenCurrency) {
    AddMay();
    StoreShown(1);
    QLRUserBilan bilan(*group, 0, *group->GetCategoriesSet(), false);
    bilan.OpenWindow(nullptr);
    // The figures below are written out for a dollar worth two euros, so a different rate stops
    // the test here.
    ASSERT_DOUBLE_EQ(InEuros(-50.0), -100.0);
    struct Case {
        const char* what;
        bool prevu, engage, pointe;
        OSType devise;
        double loyer, ventes;
    };
    const OSType main = group->GetMainDevise();
    // Rent is -100 from A and -50 dollars, or -100 euros, from B; C's -30 is left out, which gives
    // -200. In dollars the same sum is halved to -100, and the sales of 300 become 150. Currency 0
    // and the main currency give the same figures.
    const Case cases[] = {
        {"every status, no currency", true, true, true, 0, -200.0, 300.0},
        {"no status shown", false, false, false, 0, 0.0, 0.0},
        {"reconciled only", false, false, true, 0, 0.0, 300.0},
        {"the main currency", true, true, true, main, -200.0, 300.0},
        {"in dollars", true, true, true, usd, -100.0, 150.0},
    };
    for (const Case& c : cases) {
        bilan.SetShowStatus(c.prevu, c.engage, c.pointe);
        bilan.SetDevise(c.devise);
        EXPECT_DOUBLE_EQ(Cell(bilan, Row("Loyer"), 1), c.loyer) << c.what;
        EXPECT_DOUBLE_EQ(Cell(bilan, Row("Ventes"), 1), c.ventes) << c.what;
        // The Total row comes right after the last category and must add the two categories under
        // the same statuses and currency.
        EXPECT_DOUBLE_EQ(Cell(bilan, CountRows() + 1, 1), c.loyer + c.ventes) << c.what;
    }
}

TEST_F(UserBilanTest, TheObjectiveShowsOnTheLineOfItsSideAndOfTheReconciledAmounts) {
    SetObjectif("Loyer", -1000.0);
    SetObjectif("Ventes", 500.0);
    StoreShown(3, true);
    QLRUserBilan bilan(*group, 0, *group->GetCategoriesSet(), false);
    bilan.OpenWindow(nullptr);
    // The titles are checked because the column number below depends on them: with a single month
    // shown, the objective is the fourth column.
    ASSERT_EQ(Titles(bilan.GetColumns()), "Mai 24|Total|Moyenne|Objectif|Ecart");
    const std::int16_t objectif = 4;
    struct Case {
        std::uint16_t mode;
        bool pointe;
        const char* categorie;
        double lines[3];
    };
    const Case cases[] = {
        {3, true, "Loyer", {0.0, 0.0, -1000.0}},   {3, true, "Ventes", {0.0, 0.0, 500.0}},
        {3, false, "Loyer", {0.0, 0.0, 0.0}},      {2, true, "Loyer", {-1000.0, 0.0, 0.0}},
        {2, true, "Ventes", {0.0, 500.0, 0.0}},    {1, true, "Ventes", {500.0, 0.0, 0.0}},
        {1, false, "Ventes", {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        bilan.SetDisplayMode(c.mode);
        bilan.SetShowStatus(true, true, c.pointe);
        // A mode shows as many lines as it has values.
        for (std::int16_t line = 1; line <= (c.mode == 1 ? 1 : c.mode); ++line)
            EXPECT_DOUBLE_EQ(Cell(bilan, Row(c.categorie), objectif, line), c.lines[line - 1])
                << c.categorie << " mode " << c.mode << " line " << line << " pointe " << c.pointe;
    }
}

TEST_F(UserBilanTest, TheTotalAndCumulRowsLeaveTheExtraColumnsEmpty) {
    AddMay();
    SetObjectif("Loyer", -1000.0);
    // Two months are shown here, so columns 1 and 2 are May and June, and columns 3 to 6 are the
    // total, the average, the objective and the difference.
    StoreShown(1, true, kMay, 6);
    QLRUserBilan bilan(*group, 0, *group->GetCategoriesSet(), false);
    bilan.OpenWindow(nullptr);
    for (const std::int16_t row : {static_cast<std::int16_t>(CountRows() + 1), static_cast<std::int16_t>(CountRows() + 2)}) {
        // May holds -200 of rent and 300 of sales, so Total reads 100. Cumul reads the same
        // because May is the first month shown and nothing comes before it.
        EXPECT_DOUBLE_EQ(Cell(bilan, row, 1), 100.0) << row;
        for (std::int16_t column = 3; column <= 6; ++column)
            EXPECT_DOUBLE_EQ(Cell(bilan, row, column), 0.0) << row << " " << column;
    }
    EXPECT_DOUBLE_EQ(Cell(bilan, Row("Loyer"), 3), -200.0) << "the category's own total";
}

TEST_F(UserBilanTest, OpeningTypesTheUntypedCategoriesByTheirLastTwoYears) {
    CPResourceSet* categories = group->GetCategoriesSet();
    // Type 0 marks a category without a type. The accounts need the same two names as well, since
    // operations are entered under the account's own category.
    const std::int16_t divers = AddNamed<Categorie>(categories, "Divers", Categorie(0));
    const std::int16_t vide = AddNamed<Categorie>(categories, "Vide", Categorie(0));
    AddNamed<Categorie>(a->GetCategoriesSet(), "Divers", Categorie(0));
    AddNamed<Categorie>(a->GetCategoriesSet(), "Vide", Categorie(0));
    // The two years end with the month before the current one.
    AddAt(*a, 200.0, "Divers", "", 1, 4, k2024);
    // The tests' current month is May 2024, so April falls within the two years and May does not.
    // "Divers" therefore counts 200 and becomes income, while the 900 of "Vide" is ignored.
    AddAt(*a, 900.0, "Vide", "", 1, kMay, k2024);
    {
        // The income balance finds none of them.
        QLRUserSubBilan recettes(*group, 2, false);
        recettes.OpenWindow(nullptr);
        Categorie record;
        categories->Get(divers, &record, sizeof record);
        EXPECT_EQ(record.type, 0);
    }
    QLRUserBilan bilan(*group, 0, *categories, false);
    // The full balance covers every category of the group, so opening it is what types the two.
    // Each record is then read again from the set, since a copy taken earlier would still say 0.
    bilan.OpenWindow(nullptr);
    Categorie record;
    categories->Get(divers, &record, sizeof record);
    EXPECT_EQ(record.type, Categorie::kIncome);
    categories->Get(vide, &record, sizeof record);
    EXPECT_EQ(record.type, Categorie::kExpense) << "no movement within the two years: an expense";
}

TEST_F(UserBilanTest, TheIncomeBalanceRenamesOntoAnExpenseNameWithoutAskingAndTheGroupMerges) {
    const std::int16_t loyer = GroupCategorie("Loyer");
    // The income balance is passed below as its own set of records. "Loyer" is an expense and so
    // not among them, which is why no alert about a join is expected. The group does know the name
    // and merges: "Ventes" disappears and "Loyer" keeps its id.
    QLRUserSubBilan recettes(*group, 2, false);
    CPArray_T<std::int16_t> ids{5};
    ids.AddItem(GroupCategorie("Ventes"));
    prompts.ExpectText("Nouveau nom pour la cat\xC3\xA9gorie ?", "Loyer");
    recettes.ActOnRecords(QLRRecordAction::kRename, recettes, true, ids);
    EXPECT_EQ(GroupCategorie("Ventes"), 0);
    EXPECT_EQ(GroupCategorie("Loyer"), loyer);
}

TEST_F(UserBilanTest, DeletingAUsedCategoryWarnsWithThePlaceAndAnUnusedOneAsks) {
    Add(*a, -100.0, "Loyer");
    const std::int16_t vide = AddNamed<Categorie>(group->GetCategoriesSet(), "Vide", Categorie(1));
    QLRUserBilan bilan(*group, 0, *group->GetCategoriesSet(), false);
    CPArray_T<std::int16_t> ids{5};
    ids.AddItem(GroupCategorie("Loyer"));
    // The alert names the account in which the category is used, here A, and the category must
    // survive. Prompt texts are written in UTF-8, unlike the window titles, and this literal is
    // cut before the "e" because that letter is a hexadecimal digit too.
    prompts.ExpectAlert("Impossible de supprimer cette cat\xC3\xA9gorie, elle est utilis\xC3\xA9" "e dans A !");
    bilan.ActOnRecords(QLRRecordAction::kDelete, *group->GetCategoriesSet(), true, ids);
    EXPECT_NE(GroupCategorie("Loyer"), 0);
    // Positions in the array start at 1, so this replaces its one id and the next command acts on
    // "Vide".
    ids.SetItem(1, vide);
    // Button 1 confirms, and the category is then gone from the group.
    prompts.ExpectAlert("Confirmez-vous la suppression de Vide ?", 1);
    bilan.ActOnRecords(QLRRecordAction::kDelete, *group->GetCategoriesSet(), true, ids);
    EXPECT_EQ(GroupCategorie("Vide"), 0);
}

TEST_F(UserBilanTest, TwoKindsShareTheOneRecordAndTheLastDestroyedWins) {
    StoreShown(1);
    auto all = std::make_unique<QLRUserBilan>(*group, 0, *group->GetCategoriesSet(), true);
    auto depenses = std::make_unique<QLRUserSubBilan>(*group, 1, true);
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kBilan), all.get());
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kBilanDepenses),
              static_cast<QLRUserBilan*>(depenses.get()));
    EXPECT_EQ(all->GetModuleKind(), FourCC("eBil"));
    EXPECT_EQ(depenses->GetModuleKind(), FourCC("eBiD"));
    all->SetDisplayMode(3);
    depenses->SetDisplayMode(2);
    // The order of these two lines decides the result: the expense balance ends first with mode 2,
    // then the full one with mode 3, and the later write stays in the record.
    depenses.reset();
    all.reset();
    QLRCompteBilanPrefs prefs;
    group->GetBilanPrefs(prefs, 0);
    EXPECT_EQ(prefs.displayMode, 3);
    // A destroyed module must also leave the group's table of modules, or the group would be left
    // with a pointer to a dead object.
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kBilan), nullptr);
}

TEST_F(UserBilanTest, OnlyItsOwnKindsOpeningIsEnabled) {
    QLRUserSubBilan recettes(*group, 2, false);
    // Command 2018 opens the income balance, the kind under test, and the other three are turned
    // off. The flag starts at true, so a false must come from the call. The return value stays
    // false even for 2018.
    for (const std::int32_t command : {2012, 2017, 2018, 2019}) {
        bool enabled = true;
        bool marked = false;
        EXPECT_FALSE(recettes.ValidateCommand(command, enabled, marked)) << "goes on up the chain";
        EXPECT_EQ(enabled, command == 2018) << command;
    }
}

TEST_F(UserBilanTest, EachCellOpensTheOperationsBehindItInEveryCountedAccount) {
    AddMay();
    StoreShown(1, true);
    QLRUserBilan bilan(*group, 0, *group->GetCategoriesSet(), false);
    const std::int16_t total = static_cast<std::int16_t>(CountRows() + 1);
    const std::int16_t cumul = static_cast<std::int16_t>(CountRows() + 2);
    ExpectCellDetails(bilan, {
        {Row("Loyer"), 1, 1, 1, "-100.00 -100.00"},
        {Row("Loyer"), 2, 1, 1, "-100.00 -100.00"},
        {total, 1, 1, 1, "-100.00 -100.00 300.00"},
        {cumul, 1, 1, 1, "-100.00 -100.00 300.00"},
        {total, 1, 2, 4, "-40.00"},
        {Row("Loyer"), 1, 2, 5, "-40.00"},
        {Row("Loyer"), 1, 2, 3, "-100.00 -100.00"},
        {Row("Loyer"), 1, 3, 3, ""},
        {total, 1, 2, 2, "300.00"},
        {total, 1, 1, 2, "-100.00 -100.00"},
        {Row("Loyer"), 4, 1, 1, nullptr},
        {Row("Loyer"), 5, 1, 1, nullptr},
        {total, 4, 1, 1, nullptr},
    });
}

TEST_F(UserBilanTest, TheObjectiveCellAsksAFormulaAndBeepsOnWhatIsNoNumber) {
    StoreShown(1, true);
    QLRUserBilan bilan(*group, 0, *group->GetCategoriesSet(), false);
    // The 4 is the objective's column, which holds while one month is shown: month, total,
    // average, objective.
    ExpectObjectivePrompt<Categorie>(prompts, bilan, *group->GetCategoriesSet(), GroupCategorie("Loyer"), 4);
}

TEST_F(UserBilanTest, EachKindsWindowComesBackWhereItWasLeft) {
    struct Case {
        std::uint8_t kind;
        std::int16_t positionId;
    };
    for (const Case& c : {Case{0, 2010}, Case{1, 2011}, Case{2, 2012}, Case{3, 2014}}) {
        SCOPED_TRACE(c.positionId);
        // The first coordinate differs by kind, 100, 110, 120 and 130, so a window that came back
        // at another kind's place would be noticed.
        const PaneRect placed{static_cast<std::int16_t>(100 + 10 * c.kind), 150, 600, 950};
        // The same steps serve the first opening and the return. Kind 0 is the full balance, and
        // the others are made as sub balances of that kind.
        const auto open = [&] {
            std::unique_ptr<QLRUserBilan> bilan;
            if (c.kind == 0)
                bilan = std::make_unique<QLRUserBilan>(*group, 0, *group->GetCategoriesSet(), true);
            else
                bilan = std::make_unique<QLRUserSubBilan>(*group, c.kind, true);
            bilan->OpenWindow(nullptr);
            return bilan;
        };
        {
            // The module lives in this inner block, and leaving it closes the window, which is
            // when the position is stored. The events are processed before that so that the new
            // frame has been taken in.
            std::unique_ptr<QLRUserBilan> bilan = open();
            ASSERT_NE(bilan->GetWindow(), nullptr);
            bilan->GetWindow()->SetFrameRect(placed);
            testing_views::ProcessEvents();
        }
        EXPECT_TRUE(group->GetWindowPosSet()->Exists(c.positionId)) << "kept when it closed";
        // A new module is built, so the place can come only from what the group kept, not from the
        // first window. Both corners are compared, which covers size as well as position.
        std::unique_ptr<QLRUserBilan> again = open();
        testing_views::ProcessEvents();
        PaneRect frame{};
        again->GetWindow()->GetFrameRect(frame);
        EXPECT_EQ(std::make_pair(frame.top, frame.left), std::make_pair(placed.top, placed.left));
        EXPECT_EQ(std::make_pair(frame.bottom, frame.right), std::make_pair(placed.bottom, placed.right));
    }
}

TEST_F(UserBilanTest, PicturesOfItsOwnWindowInModesOneAndThree) {
    AddMay();
    SetObjectif("Loyer", -1000.0);
    SetObjectif("Ventes", 500.0);
    for (const std::uint16_t mode : {1, 3}) {
        // April to June with the objective columns, so the picture shows several months as well as
        // the columns after them.
        StoreShown(mode, true, 4, 6);
        QLRUserBilan bilan(*group, 0, *group->GetCategoriesSet(), false);
        bilan.OpenWindow(nullptr);
        ASSERT_NE(bilan.GetWindow(), nullptr);
        Str255 title{};
        bilan.GetWindow()->GetTitle(title);
        EXPECT_EQ(testing_pstring::Bytes(title), "Societe.soc (Suivi du r\x8Esultat par mois)");
        std::unique_ptr<QLRTableView> view = MakeView(bilan, bilan.GetWindow(), 1000, 500);
        bilan.SetDisplayMode(mode);
        testing_views::ProcessEvents();
        QWidget* window = bilan.GetWindow()->GetMainView()->GetWidget()->window();
        EXPECT_FALSE(testing_views::GrabToPng(window, "user-bilan-mode" + std::to_string(mode)).empty());
        // The view was made after the balance and is therefore destroyed before it, so the balance
        // must let go of it first.
        bilan.SetTableView(nullptr);
    }
}

}  // namespace

namespace {

TEST_F(UserBilanTest, ANumberOfMonthsBelowOneCountsAsOne) {
    // The stored period is January to June, six months, so even the first answer has to change it.
    StoreShown(1, false, 1, 6);
    QLRUserBilan bilan(*group, 0, *group->GetCategoriesSet(), false);
    struct Case {
        const char* answer;
        std::int32_t months;
    };
    // "" answers 0.
    const Case cases[] = {{"0", 1}, {"4", 4}, {"", 1}, {"500", 1}, {"12", 12}};
    // The cases run one after another on the same balance: the empty answer comes after 4 months
    // and must bring the period back to 1, not leave it as it was. An answer of 500 also ends as 1
    // and is not cut down to some upper limit. The command reports itself as handled each time.
    for (const Case& c : cases) {
        testing_analyses::AnswerMonthCount(prompts, c.answer);
        EXPECT_TRUE(bilan.ProcessCommand(qlr_period_command::kMonthCount));
        EXPECT_EQ(bilan.GetPeriod().CountMonths(), c.months) << c.answer;
    }
}

}  // namespace
