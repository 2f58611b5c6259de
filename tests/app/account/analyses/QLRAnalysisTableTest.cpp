// The analysis table, once for each analysis over it: the cells' details, a table that keeps
// current, the period commands, the lines of each display mode with the same months of earlier
// years, and the printed pages. Then a row source of the group's kind: rows over several
// accounts, realised and budgeted amounts, the budget's six modes, on a module of no account.

#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "tests/testing/RecordingContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace testing_analyses;

// Each test inherits its kind's fixture through a template parameter, so inherited members need
// this-> and the fixture's static members are reached through TypeParam.
template <typename Kind>
class AnalysisKindTest : public Kind {};

// gtest calls GetName for each kind in the list to name its instance of the suite. The last return
// has no test of its own, so a kind added to AnalysisKinds without a branch here would also be
// reported as Croise.
struct KindNames {
    template <typename Kind>
    static std::string GetName(int) {
        using Module = typename Kind::Module;
        if (std::is_same_v<Module, QLRCompteBilan>)
            return "Bilan";
        if (std::is_same_v<Module, QLRCompteAffectations>)
            return "Affectations";
        if (std::is_same_v<Module, QLRCompteFiltres>)
            return "Filtres";
        return "Croise";
    }
};

using AnalysisKinds =
    testing::Types<BilanAnalysisTest, AffectationsAnalysisTest, FiltresAnalysisTest, CroiseAnalysisTest>;
TYPED_TEST_SUITE(AnalysisKindTest, AnalysisKinds, KindNames);

// Each cell's detail: its kind, months, criterion, statuses, side, basis and VAT; a cell without
// one, and the word why when the analysis has one.
TYPED_TEST(AnalysisKindTest, CellsOpenTheFiltersOfTheirFigures) {
    std::vector<DetailCase> cases;
    auto module = this->OpenForDetails(cases);
    // One module serves all the cases, so each case sets its own mode and VAT choice first and
    // takes nothing over from the case before.
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column) + " line " + std::to_string(c.line) +
                     " mode " + std::to_string(c.mode) + (c.withVAT ? " TTC" : ""));
        module->SetDisplayMode(c.mode);
        // Only the analyses that count amounts with or without VAT take these.
        module->ProcessCommand(c.withVAT ? qlr_vat_command::kTTC : qlr_vat_command::kHT);
        // The alert has to be announced before GetCellObject runs, since that call is what brings
        // it up. The same test on c.info gives the call's last argument, so only the cases that
        // ask why expect an answer.
        if (c.info != nullptr)
            this->prompts.ExpectAlert(c.info);
        // The caller owns the filter it gets back; the unique_ptr frees it on every way out of the
        // iteration, a failed ASSERT included.
        std::unique_ptr<QLRDetailFilter> filter(static_cast<QLRDetailFilter*>(
            module->GetTable().GetCellObject(c.row, c.column, c.line, c.info != nullptr)));
        // A type whose first character is zero marks a cell without a detail: a null filter is
        // then the right answer, and nothing is left to compare.
        if (c.type[0] == 0) {
            EXPECT_EQ(filter, nullptr);
            continue;
        }
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetKind(), TypeParam::kDetailKind);
        EXPECT_EQ(filter->GetStatusMask(), c.mask);
        EXPECT_EQ(filter->GetSide(), c.side);
        EXPECT_EQ(filter->GetBasis(), c.basis);
        EXPECT_EQ(filter->IsVatApart(), c.vatApart);
        EXPECT_TRUE(TypeParam::DetailCriterion(filter.get(), c));
        // A filter on a single month has no last month to compare. Its month and year are packed
        // into one number to match c.first: March 2024 gives 3 * 10000 + 2024 = 32024.
        if (auto* month = dynamic_cast<QLRCompteMonthDetailFilter*>(filter.get())) {
            EXPECT_EQ(month->GetMonth() * 10000u + month->GetYear(), c.first);
        } else {
            // A filter that is not on one month has to be on a range of months; the ASSERT stops
            // the test before a null pointer would be used.
            auto* months = dynamic_cast<QLRCompteMonthsDetailFilter*>(filter.get());
            ASSERT_NE(months, nullptr);
            EXPECT_EQ(months->GetFirstMonthKey(), c.first);
            EXPECT_EQ(months->GetLastMonthKey(), c.last);
        }
    }
}

// Sixty random additions, changes and deletions reach the open module one at a time. After steps
// 20, 40 and 60 its values must equal those of a module newly made over the same account, so a
// figure that an update missed or counted twice shows up as a difference.
TYPED_TEST(AnalysisKindTest, TheTableFollowsTheAccountAsAFreshOneWould) {
    auto module = this->OpenFollowed();
    // A fixed seed for each kind, so that the step number in a failure message can be reached
    // again by running the test again.
    std::mt19937 random(TypeParam::kFollowSeed);
    std::vector<std::uint32_t> positions;
    for (int step = 1; step <= 60; ++step) {
        // With no operation left the step has to be an addition: the other two actions take a
        // remainder by positions.size(), which would divide by zero.
        const int action = positions.empty() ? 0 : static_cast<int>(random() % 3);
        if (action == 0) {
            positions.push_back(this->AddRandomOp(random));
        } else if (action == 1) {
            Operation operation;
            const std::uint32_t position = positions[random() % positions.size()];
            this->compte->GetOperation(position, operation);
            // The change is made on a copy and goes back to the position it was read from, so the
            // entry in positions still stands for it.
            Operation changed = operation;
            this->ChangeRandomly(random, changed);
            this->compte->ChangeOperation(position, changed);
        } else {
            const std::size_t index = random() % positions.size();
            // Only the deleted entry leaves the list. The other positions are kept as they are, so
            // the test counts on a deletion not moving the remaining operations.
            this->compte->DeleteOperation(positions[index]);
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (step % 20 == 0) {
            auto fresh = this->Fresh(*module);
            EXPECT_EQ(Values(*module), Values(*fresh)) << "step " << step;
        }
    }
}

// A period command, the answer typed into its prompt (escaped or not), and what the analysis shows
// then: the period's first month and length, its months as the month columns title them (or as
// the cross table's title names them), the first column's figure, the row's total and average.
struct PeriodStep {
    // The modifier keys held down while the command runs; 0 for none.
    std::uint16_t keys;
    // 0 runs no command, so the step checks the analysis as it opened.
    std::int32_t command;
    const char* typed;
    bool escaped;
    std::uint16_t month;
    std::uint16_t year;
    std::int32_t count;
    // Joined by bars, without the extra titles that follow the months. Null leaves the titles
    // unchecked, as for the long periods of 12 and 120 months.
    const char* months;
    // Read only for the kind without extra titles; null leaves it unchecked.
    const char* periodTitle;
    // An empty value is not checked. The total is compared for every kind, the first figure and
    // the average only for the kinds that have extra titles.
    std::optional<double> first;
    std::optional<double> total;
    std::optional<double> average;
};

// The steps form one chain on one module: each starts from the period the step before left, so a
// step cannot be moved, added or removed without working out again those that follow it.
TYPED_TEST(AnalysisKindTest, ThePeriodCommandsMoveTheMonthsAndTheFiguresFollow) {
    using namespace qlr_analysis_command;
    constexpr std::uint16_t kShift = platform::key_modifier::kShift;
    constexpr std::uint16_t kOption = platform::key_modifier::kOption;
    constexpr std::nullopt_t kNo = std::nullopt;
    const std::int16_t row = this->AddRow("Loyer");
    // The two March operations add up to -750; April has -1000, May 60, September 40 and June
    // nothing. March and April therefore total -1750, with an average of -875 over two months, and
    // April and May total -940.
    this->AddRowOp(row, -700.0, 3, 2024);
    this->AddRowOp(row, -50.0, 3, 2024);
    this->AddRowOp(row, -1000.0, 4, 2024);
    this->AddRowOp(row, 60.0, 5, 2024);
    this->AddRowOp(row, 40.0, 9, 2024);
    this->SetShown(3, 2024, 3, 2024, 1, true);
    auto module = this->OpenShown();
    // The titles of the columns after the months. It is empty for the kind whose columns are not
    // months, which is how the loop below tells that kind from the others.
    const std::string extras = TypeParam::kExtraTitles;
    // The count steps build on what the field already holds: after 1, typing 21 makes 121, which
    // is refused, and typing 2 makes 12. From 12, typing 0 makes 120, which is accepted. September
    // 2024 stays the only month with an amount from there on, so the total remains 40 over 12 and
    // over 120 months.
    const PeriodStep steps[] = {
        // A month alone: its average is its total.
        {0, 0, "", false, 3, 2024, 1, "Mars 24", "Mars/Mars 2024", -750.0, -750.0, -750.0},
        // Shift shortens, never below one month, and lengthens at the end.
        {kShift, kPrevious, "", false, 3, 2024, 1, "Mars 24", nullptr, kNo, kNo, kNo},
        {kShift, kNext, "", false, 3, 2024, 2, "Mars 24|Avril 24", "Mars/Avril 2024", kNo, -1750.0, -875.0},
        // Without a key the period moves by its own length; with Option by one month.
        {0, kNext, "", false, 5, 2024, 2, "Mai 24|Juin 24", "Mai/Juin 2024", 60.0, 60.0, kNo},
        {kOption, kPrevious, "", false, 4, 2024, 2, "Avril 24|Mai 24", "Avril/Mai 2024", -1000.0, -940.0, kNo},
        {kShift, kPrevious, "", false, 4, 2024, 1, "Avril 24", nullptr, kNo, kNo, kNo},
        {kShift, kPrevious, "", false, 4, 2024, 1, "Avril 24", "Avril/Avril 2024", kNo, -1000.0, kNo},
        {kOption, kNext, "", false, 5, 2024, 1, "Mai 24", nullptr, 60.0, kNo, kNo},
        {kOption, kNext, "", false, 6, 2024, 1, "Juin 24", nullptr, 0.0, 0.0, kNo},
        // The month of the date typed, the count kept.
        {0, kPeriodStart, "15/09/2024", false, 9, 2024, 1, "Septembre 24", "Septembre/Septembre 2024", 40.0, kNo,
         kNo},
        // The field holds the count; typing goes after it. 121 is refused, a cancel changes nothing.
        {0, kMonthCount, "21", false, 9, 2024, 1, nullptr, nullptr, kNo, kNo, kNo},
        {0, kMonthCount, "2", true, 9, 2024, 1, nullptr, nullptr, kNo, kNo, kNo},
        {0, kMonthCount, "2", false, 9, 2024, 12, nullptr, nullptr, kNo, 40.0, kNo},
        {0, kMonthCount, "0", false, 9, 2024, 120, nullptr, nullptr, kNo, 40.0, kNo},
    };
    for (const PeriodStep& step : steps) {
        SCOPED_TRACE(std::to_string(step.command) + " to " + std::to_string(step.month) + "/" +
                     std::to_string(step.year) + " x" + std::to_string(step.count));
        // The answers are lined up before the command runs, because the prompt opens and closes
        // within ProcessCommand.
        if (step.command == kPeriodStart) {
            this->prompts.ExpectText(std::nullopt, step.typed);
        } else if (step.command == kMonthCount) {
            // The typed text goes into item 4 of the dialog. Escape follows the same typing as
            // Return, so the cancelled step shows that the text alone changes nothing.
            auto& dialog = this->prompts.ExpectDialog(901).Type(4, step.typed);
            if (step.escaped)
                dialog.PressEscape();
            else
                dialog.PressReturn();
        }
        // The lambda copies the keys: the source stays installed after this iteration ends, when a
        // reference to the local variable would no longer be valid.
        const std::uint16_t keys = step.keys;
        platform::SetKeyModifierSource([keys] { return keys; });
        if (step.command != 0)
            module->ProcessCommand(step.command);
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        module->GetPeriod().GetStartMonth(month, year);
        EXPECT_EQ(month * 10000 + year, step.month * 10000 + step.year);
        EXPECT_EQ(module->GetPeriod().CountMonths(), step.count);
        QLRAnalysisTable& table = module->GetTable();
        // The Total column comes right after the data columns. Its number is worked out again at
        // each step, since in the month layouts the count of data columns changes with the period.
        const auto total = static_cast<std::int16_t>(table.CountDataColumns() + 1);
        if (step.total) {
            EXPECT_DOUBLE_EQ(Cell(*module, 1, total), *step.total);
        }
        // Without month columns the period can be read only in the window's title, so the checks
        // on column count, titles, first figure and average are skipped.
        if (extras.empty()) {
            if (step.periodTitle != nullptr) {
                EXPECT_EQ(WindowTitle(*module), std::string("Courant (Suivi crois\x8E) - ") + step.periodTitle);
            }
            continue;
        }
        // The bars separate the titles, so there is one title more than there are bars: two extra
        // titles have one bar, and a period of two months then makes four columns.
        const auto extraCount = static_cast<std::int32_t>(std::count(extras.begin(), extras.end(), '|') + 1);
        EXPECT_EQ(module->GetColumns().CountEntries(), step.count + extraCount);
        if (step.months != nullptr) {
            EXPECT_EQ(Titles(module->GetColumns()), std::string(step.months) + "|" + extras);
        }
        if (step.first) {
            EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), *step.first);
        }
        if (step.average) {
            // The average is the column after the Total.
            EXPECT_DOUBLE_EQ(Cell(*module, 1, total + 1), *step.average);
        }
    }
}

// A cell's lines by mode, their titles, markers and colours; the period modes show the same months
// one and two years earlier. The row's March is its last data column, its Total the next one.
TYPED_TEST(AnalysisKindTest, EachModeShowsItsLinesAndTheSameMonthsOfEarlierYears) {
    using qlr_analysis_command::kModeMontants;
    QLRUserPreferences& prefs = this->group;
    const std::int16_t row = this->AddRow("Divers");
    // The two amounts of March 2026 differ in both sign and status, so the same operations
    // separate by side in mode 2 and by status in mode 3. Together they give -15, the figure of
    // the modes that show one amount for a period. The operations of 2025 and 2024 can only appear
    // in lines that look back.
    this->AddRowOp(row, -40.0, 3, 2026, 0);
    this->AddRowOp(row, 25.0, 3, 2026, 2);
    this->AddRowOp(row, -7.0, 3, 2025, 1);
    this->AddRowOp(row, -3.0, 3, 2024, 1);
    this->SetShown(2, 2026, 3, 2026, 2, false);
    auto module = this->OpenShown();
    QLRAnalysisTable& table = module->GetTable();
    // The view made last is taken as the one that shows this table; its line count has to follow
    // the display mode.
    QLRTableView& view = *this->views.back();
    const std::int16_t march = table.CountDataColumns();
    const auto total = static_cast<std::int16_t>(march + 1);
    const auto totalRow = static_cast<std::int16_t>(table.CountDataRows() + 1);
    EXPECT_EQ(view.GetLineCount(), 2);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, march, 1), -40.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, march, 2), 25.0);
    EXPECT_DOUBLE_EQ(Cell(*module, totalRow, march, 1), -40.0) << "the Total row sums each line";
    EXPECT_DOUBLE_EQ(Cell(*module, totalRow, march, 2), 25.0);
    RGBColor expense{};
    RGBColor income{};
    // The expected colours are read from the same preferences as the table's, number 1 for
    // expenses and 2 for income, so the test does not depend on the actual shades.
    prefs.GetColor(1, expense, nullptr);
    prefs.GetColor(2, income, nullptr);
    RGBColor color{};
    std::uint8_t style = 0;
    std::uint8_t justification = 0;
    table.GetCellValue(1, march, 1, color, style, justification);
    EXPECT_EQ(color.red, expense.red);
    EXPECT_EQ(color.blue, expense.blue);
    table.GetCellValue(1, march, 2, color, style, justification);
    EXPECT_EQ(color.red, income.red);
    EXPECT_EQ(color.green, income.green);
    Str255 title{};
    table.GetValueTitle(2, title, color);
    EXPECT_EQ(testing_pstring::Bytes(title), "Recette");
    EXPECT_EQ(table.GetCellFlag(1, color), 'D');

    module->ProcessCommand(kModeMontants + 2);
    EXPECT_EQ(view.GetLineCount(), 3);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, march, 1), -40.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, march, 3), 25.0);
    EXPECT_EQ(table.GetCellFlag(3, color), 0xC3);

    // Line 2 of March 2026 shows March 2025; line 3 March 2024; the Total column likewise.
    module->ProcessCommand(kModeMontants + 4);
    // Mode 5 puts the whole amount of a period on each line: 25 - 40 = -15 for March 2026, then -7
    // and -3 for the two years before.
    EXPECT_DOUBLE_EQ(Cell(*module, 1, march, 1), -15.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, march, 2), -7.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, march, 3), -3.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, total, 2), -7.0);
    bool enabled = false;
    bool marked = false;
    module->ValidateCommand(kModeMontants + 4, enabled, marked);
    EXPECT_TRUE(marked);
    // Back in mode 1 the table must return to a single line, with the two sides added up again.
    module->ProcessCommand(kModeMontants);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, march, 1), -15.0);
    EXPECT_EQ(view.GetLineCount(), 1);

    const struct {
        std::uint16_t mode;
        std::string markers;  // lines 1 to 3, "." for none
        std::string firstTitle;
    } modes[] = {
        {1, "   ", "Montant"}, {2, "DR.", "D\x8Epense"}, {3, "?\xA5\xC3", ""}, {4, "N1.", ""}, {5, "N12", ""},
    };
    for (const auto& shown : modes) {
        module->ProcessCommand(kModeMontants + shown.mode - 1);
        SCOPED_TRACE(shown.mode);
        std::string markers;
        for (std::int16_t line = 1; line <= 3; ++line) {
            const unsigned char marker = table.GetCellFlag(line, color);
            // The marker is an unsigned byte; the cast to char lets values above 0x7F, such as
            // 0xC3, compare equal to the same bytes in the literals.
            markers += marker == 0 ? '.' : static_cast<char>(marker);
        }
        EXPECT_EQ(markers, shown.markers);
        if (!shown.firstTitle.empty()) {
            table.GetValueTitle(1, title, color);
            EXPECT_EQ(testing_pstring::Bytes(title), shown.firstTitle);
        }
    }
}

TYPED_TEST(AnalysisKindTest, APrintedPageHasTheTitleTheTableAndThePageNumber) {
    // One operation for each row, from -1 to -40, all in January 2024: enough rows to need a
    // second page at the size used below.
    for (int n = 1; n <= 40; ++n)
        this->AddRowOp(this->AddRow("Poste " + std::to_string(n)), -1.0 * n, 1, 2024);
    this->SetShown(1, 2024, 3, 2024, 1, false);
    auto module = this->OpenShown();
    TypeParam::BeforePrint(*module);
    // A Rect lists top, left, bottom and right, so the page is 400 high and 560 wide.
    const Rect page{0, 0, 400, 560};
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    bool acrossFirst = false;
    // The number of pages down is also the total printed in the footer, which is why the page
    // range is asked for before the page is printed.
    module->GetPageRange(page, across, down, acrossFirst);
    EXPECT_EQ(across, 1);
    ASSERT_GE(down, 2) << "forty rows do not fit on one page";

    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, page, true);
    CPPrintPage printed(1, true);
    module->PrintPage(nullptr, &printed, &env, page);
    std::string shown;
    // The bar after each text marks where it ends. Searching for "Poste 1|" then finds the first
    // row itself and not Poste 10 or Poste 19.
    for (const auto& call : context.Named("ShowText"))
        shown += call.text + "|";
    EXPECT_NE(shown.find(TypeParam::PrintedTitle()), std::string::npos) << shown;
    EXPECT_NE(shown.find("Poste 1|"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Page 1/" + std::to_string(down)), std::string::npos) << shown;
    // The table stays between the bands.
    const Rect header = QLRModule::GetPrintHeaderRect(page);
    const Rect footer = QLRModule::GetPrintFooterRect(page);
    for (const auto& call : context.Named("ShowText")) {
        // rfind from position 0 can only match at the start, so this picks the texts that begin
        // with the row names. Their second number is the vertical position, which grows down the
        // page.
        if (call.text.rfind("Poste", 0) == 0) {
            EXPECT_GT(call.numbers[1], header.bottom) << call.text;
            EXPECT_LT(call.numbers[1], footer.top) << call.text;
        }
    }
}

// ---- A row source of the group's kind ----

// The group's categories as rows, each the amounts of every account with a category of that name
// and a budgeted amount a month; the budget's modes; a module of the group, not of an account.
class GroupBudgetSource : public QLRAnalysisModule_T<QLRModule> {
public:
    // The base is built first, so its table exists when the row header is attached to it. The body
    // reads mAccounts and not the parameter, which has been moved from by then. Following the
    // totals of each account is what lets an operation added in any of them reach the rows.
    GroupBudgetSource(QLRUserPreferences& group, std::vector<QLRCompte*> accounts)
        : QLRAnalysisModule_T(QLRAnalysisShape{QLRAnalysisLayout::kMonthsWithAverage, false, true},
                              QLRAnalysisModes::Budget(), nullptr, nullptr, std::int16_t{1010}, nullptr, nullptr),
          mGroup(group),
          mAccounts(std::move(accounts)),
          mRows(GetTable(), *group.GetCategoriesSet()) {
        for (QLRCompte* account : mAccounts)
            GetTable().FollowTotals(account->GetTotaux(), {qlr_toto_message::kCategoryChanged});
    }

    // The key holds the category and year * 100 + month, so February 2025 is 202502. A second
    // amount for the same month replaces the first. The table is not told, so budgets are set
    // before its cells are read.
    void Budget(std::int16_t categorie, std::uint16_t month, std::uint16_t year, double amount) {
        mBudget[{categorie, year * 100 + month}] = amount;
    }

    OSType GetModuleKind() override { return FourCC("eBud"); }
    QLRUserPreferences* GetFormatGroup() override { return &mGroup; }
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override {
        CPResourceSet& categories = *mGroup.GetCategoriesSet();
        // A row number outside the categories gets id 0 and keeps an empty name, for which
        // AccountsTotal finds nothing; the row is then prepared with zeros instead of reading past
        // the set.
        const std::int16_t id = row >= 1 && row <= categories.CountResources() ? categories.GetIDAt(row, true) : 0;
        Str255 name{};
        if (id != 0)
            categories.GetName(id, name);
        // The lambda fills one range of months: an item for every month, even one without an
        // amount, and the sum of the range. The items carry the group's category id, while the
        // amounts are looked up by name in each account.
        prepared.Gather<CatTotalItem>(GetPeriod(), earlierYears,
                                      [&](std::uint16_t, const QLRMonthRange& months,
                                          CPArray_T<CatTotalItem>& items, ExtMontantSet& sum) {
                                          ForEachMonth(months, [&](std::uint16_t month, std::uint16_t year) {
                                              CatTotalItem item(month, year, id);
                                              item.montant = AccountsTotal(name, month, year);
                                              items.AddItem(item);
                                              sum = sum + item.montant;
                                          });
                                      });
        // Budgets are collected for the current period only. A month without a budget still adds
        // 0, so that the place in the list stays the place of the month: rent over January and
        // February 2025 gives -750 and -750, with a sum of -1500.
        ForEachMonth(QLRMonthRange::Of(GetPeriod(), 0), [&](std::uint16_t month, std::uint16_t year) {
            const auto found = mBudget.find({id, year * 100 + month});
            prepared.budget.push_back(found != mBudget.end() ? found->second : 0.0);
            prepared.budgetSum += prepared.budget.back();
        });
    }
    // In the group's main currency.
    bool GetFiguresDevise(OSType& devise) override {
        devise = 0;
        return true;
    }
    // Keeps the place worked out for the cell and makes no filter, so a test can read in places
    // what a real source would have been asked for.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool) override {
        places.push_back(place);
        return nullptr;
    }

    std::vector<QLRAnalysisCellPlace> places;

protected:
    OSType GetDefaultDevise() override { return 0; }

private:
    // Turns on the two rows that follow the categories, Total and then Cumul.
    class Rows : public CPResourceTableHeader {
    public:
        Rows(CPTable& table, CPResourceSet& set) : CPResourceTableHeader(table, set, true) {}
        bool HasTotal() override { return true; }
        bool HasCumul() override { return true; }
    };

    template <typename Each>
    static void ForEachMonth(const QLRMonthRange& months, Each each) {
        // Months are numbered in one sequence, year * 12 + month - 1, so a range may cross the end
        // of a year: December 2024 is 24299 and January 2025 is 24300. The remainder by 12 plus 1
        // gives the month back, and the quotient the year. A range that ends before it starts
        // calls nothing.
        for (int index = months.firstYear * 12 + months.firstMonth - 1;
             index <= months.lastYear * 12 + months.lastMonth - 1; ++index)
            each(static_cast<std::uint16_t>(index % 12 + 1), static_cast<std::uint16_t>(index / 12));
    }

    ExtMontantSet AccountsTotal(ConstStringPtr name, std::uint16_t month, std::uint16_t year) {
        ExtMontantSet total;
        for (QLRCompte* account : mAccounts) {
            CPResourceSet* own = account->GetCategoriesSet();
            // Each account numbers its categories in its own way, so the name is the link between
            // them. An account without that name is passed over before its id is asked for, and an
            // empty name, whose length byte is 0, matches no account.
            if (name[0] == 0 || !own->ExistsNamed(name))
                continue;
            ExtMontantSet cell;
            account->GetTotaux()->GetCategoryMonthTotal(own->GetIDByName(name), month, year, cell);
            total = total + cell;
        }
        return total;
    }

    QLRUserPreferences& mGroup;
    std::vector<QLRCompte*> mAccounts;
    Rows mRows;
    // By the group's category id, then year * 100 + month.
    std::map<std::pair<std::int16_t, int>, double> mBudget;
};

class GroupKindTest : public AnalysisTest {
protected:
    GroupKindTest() {
        epargne = New("Epargne");
        // The second account's categories come in another order: rows go by name.
        const std::int16_t salaireEpargne = AddCategorieTo(*epargne->GetCategoriesSet(), "Salaire");
        const std::int16_t loyerEpargne = AddCategorieTo(*epargne->GetCategoriesSet(), "Loyer");
        const std::int16_t loyerCourant = AddCategorie("Loyer");
        loyer = AddCategorieTo(*group.GetCategoriesSet(), "Loyer");
        salaire = AddCategorieTo(*group.GetCategoriesSet(), "Salaire");
        // Rent comes to -500 - 300 = -800 for January 2025 over the two accounts and to -200 for
        // February, from the first account alone. January 2024 has -100, and the salary of 2000
        // exists only in the second account.
        AddOperationTo(*compte, loyerCourant, -500.0, 1, 2025);
        AddOperationTo(*compte, loyerCourant, -200.0, 2, 2025);
        AddOperationTo(*compte, loyerCourant, -100.0, 1, 2024);
        AddOperationTo(*epargne, loyerEpargne, -300.0, 1, 2025);
        AddOperationTo(*epargne, salaireEpargne, 2000.0, 1, 2025);
    }

    static void AddOperationTo(QLRCompte& account, std::int16_t categorie, double montant, std::uint16_t month,
                               std::uint16_t year) {
        // The base's name is needed here: this function hides the one it calls, and a plain call
        // would look for a match in this class only.
        AnalysisTest::AddOperationTo(account, {categorie, 0, montant, month, year, 1, 0.0, 0, 0.0});
    }

    // January and February 2025 in mode 1, the average shown; budgets of both months.
    std::unique_ptr<GroupBudgetSource> Open() {
        auto source = std::make_unique<GroupBudgetSource>(group, std::vector<QLRCompte*>{compte.get(), epargne.get()});
        QLRCompteBilanPrefs prefs;
        prefs.period.begin = MakeCPDate(1, 1, 2025);
        prefs.period.end = MakeCPDate(28, 2, 2025);
        prefs.displayMode = 1;
        prefs.showObjectifs = 1;
        source->GetAnalysis().ReadSettings(prefs);
        // The same budget in both months: -750 + 1800 = 1050 a month over the two categories, 2100
        // for the period.
        for (std::uint16_t month : {1, 2}) {
            source->Budget(loyer, month, 2025, -750.0);
            source->Budget(salaire, month, 2025, 1800.0);
        }
        return source;
    }

    static std::string Lines(GroupBudgetSource& source, std::int16_t row, std::int16_t column) {
        std::string text;
        // Three lines are read whatever the mode, and the cast drops any fraction; the amounts in
        // these tests are chosen to give whole numbers, averages included.
        for (std::int16_t line = 1; line <= 3; ++line)
            text += (line > 1 ? " " : "") + std::to_string(static_cast<int>(Cell(source, row, column, line)));
        return text;
    }

    std::unique_ptr<QLR3Compte> epargne;
    std::int16_t loyer = 0;
    std::int16_t salaire = 0;
};

// Mode 1: the realised amount of every account, the budgeted amount and their gap, by month, in
// total and on average; the Total row over every column, the Cumul row over the months.
TEST_F(GroupKindTest, RowsAddUpEveryAccountBesideTheirBudget) {
    auto source = Open();
    EXPECT_EQ(Titles(source->GetColumns()), "Janvier 25|F\x8Evrier 25|Total|Moyenne");
    EXPECT_EQ(Titles(source->GetRows()), "Loyer|Salaire|Total|Cumul");
    // The gap is realised minus budgeted: -800 + 750 = -50. In February it is -200 + 750 = 550, a
    // rent below its budget.
    EXPECT_EQ(Lines(*source, 1, 1), "-800 -750 -50");
    EXPECT_EQ(Lines(*source, 1, 2), "-200 -750 550");
    EXPECT_EQ(Lines(*source, 1, 3), "-1000 -1500 500");
    EXPECT_EQ(Lines(*source, 1, 4), "-500 -750 250");
    // Rent and salary together in January: -800 + 2000 = 1200 realised against 1050 budgeted, a
    // gap of 150.
    EXPECT_EQ(Lines(*source, 3, 1), "1200 1050 150");
    EXPECT_EQ(Lines(*source, 3, 3), "1000 2100 -1100");
    // The Cumul at February adds January's 1200 and February's -200, which makes it equal to the
    // Total row's figure for the whole period.
    EXPECT_EQ(Lines(*source, 4, 2), "1000 2100 -1100");
    EXPECT_EQ(Lines(*source, 4, 3), "0 0 0") << "the Cumul row stops at the months";

    // An operation of either account reaches the row at once.
    AddOperationTo(*epargne, epargne->GetCategoriesSet()->GetIDByName(testing_pstring::P("Loyer")), -50.0, 2, 2025);
    // February's rent goes from -200 to -250, and the gap from 550 to 500, on the module already
    // open.
    EXPECT_EQ(Lines(*source, 1, 2), "-250 -750 500");
}

TEST_F(GroupKindTest, TheBudgetsSixModesTitleMarkAndColourTheirLines) {
    auto source = Open();
    QLRAnalysisTable& table = source->GetTable();
    RGBColor color{};
    Str255 title{};
    const struct {
        std::int16_t line;
        const char* title;
        unsigned char marker;
    } lines[] = {{1, "R\x8E" "alis\x8E", 'R'}, {2, "Budg\x8Et\x8E", 'B'}, {3, "Ecart", 0xC6}};
    for (const auto& line : lines) {
        table.GetValueTitle(line.line, title, color);
        EXPECT_EQ(testing_pstring::Bytes(title), line.title);
        EXPECT_EQ(table.GetCellFlag(line.line, color), line.marker);
    }
    // Realised 7, budgeted 6, the gap by its sign.
    const auto valueColor = [&](std::int16_t column, std::int16_t line) {
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        table.BeginRow(1);
        RGBColor shown{};
        table.GetCellValue(1, column, line, shown, style, justification);
        return shown;
    };
    // Column, line and expected colour number. Rent's gap is -50 in January, which takes colour 1,
    // and 550 in February, which takes colour 2.
    for (const auto& [column, line, number] : {std::tuple{1, 1, 7}, std::tuple{1, 2, 6}, std::tuple{1, 3, 1},
                                               std::tuple{2, 3, 2}}) {
        RGBColor expected{};
        group.GetColor(static_cast<std::int16_t>(number), expected, nullptr);
        const RGBColor shown = valueColor(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line));
        EXPECT_EQ(shown.red, expected.red) << column << "," << line;
        EXPECT_EQ(shown.green, expected.green) << column << "," << line;
    }

    const QLRAnalysisModes& modes = QLRAnalysisModes::Budget();
    EXPECT_EQ(modes.CountModes(), 6);
    bool enabled = false;
    bool marked = false;
    source->ValidateCommand(3703, enabled, marked);
    EXPECT_TRUE(marked) << "3703 chooses the budget's own mode";
    // 9100 to 9104 are modes 2 to 6: one line of amounts, then the periods N, N-1 and N-2.
    source->ProcessCommand(9100);
    EXPECT_EQ(source->GetDisplayMode(), 2);
    EXPECT_EQ(modes.LinesForMode(2), 1);
    EXPECT_EQ(Lines(*source, 1, 1), "-800 -800 -800");
    source->ProcessCommand(9104);
    EXPECT_EQ(source->GetDisplayMode(), 6);
    EXPECT_EQ(Lines(*source, 1, 1), "-800 -100 0") << "January 2024 has the first account's rent only";
}

TEST_F(GroupKindTest, ACellsDetailFollowsItsLineAndItsPlace) {
    auto source = Open();
    source->SetShowStatus(true, true, false);
    QLRAnalysisTable& table = source->GetTable();
    using Place = QLRAnalysisCellPlace;
    // Mode 4, planned, committed and reconciled: the committed line lists the committed only.
    source->ProcessCommand(9102);
    // Only the place recorded by MakeCellDetail matters, so the result is ignored. The three calls
    // fill places in the order in which they are read below.
    table.GetCellObject(1, 2, 2, true);
    // Mode 6: line 3 looks two years back, on the Cumul row up to the column's month.
    source->ProcessCommand(9104);
    table.GetCellObject(4, 2, 3, false);
    table.GetCellObject(3, 4, 1, false);
    // Checked before the references are taken, since an index past the end of the vector would be
    // undefined.
    ASSERT_EQ(source->places.size(), 3u);
    const Place& committed = source->places[0];
    EXPECT_EQ(committed.rowKind, Place::Row::kRecord);
    EXPECT_EQ(committed.columnKind, Place::Column::kData);
    EXPECT_EQ(committed.month * 10000 + committed.year, 22025);
    // The statuses are bits: the committed line asks for 2 alone, while the lines that are not
    // split by status ask for 1 + 2 = 3, the two statuses turned on above.
    EXPECT_EQ(committed.statusMask, 2);
    EXPECT_EQ(committed.side, 2);
    const Place& cumul = source->places[1];
    EXPECT_EQ(cumul.rowKind, Place::Row::kCumul);
    EXPECT_EQ(cumul.yearsBack, 2);
    // Two years back, the period starts in January 2023, packed as 1 * 10000 + 2023 = 12023, and
    // the column's month becomes February 2023, 22023.
    EXPECT_EQ(cumul.period.firstMonth * 10000 + cumul.period.firstYear, 12023);
    EXPECT_EQ(cumul.month * 10000 + cumul.year, 22023);
    EXPECT_EQ(cumul.statusMask, 3);
    const Place& average = source->places[2];
    EXPECT_EQ(average.rowKind, Place::Row::kTotal);
    EXPECT_EQ(average.columnKind, Place::Column::kMoyenne);
    EXPECT_EQ(average.period.lastMonth * 10000 + average.period.lastYear, 22025);
}

}  // namespace
