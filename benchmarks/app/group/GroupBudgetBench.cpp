// The group budget over ten accounts of 10,000 operations, half in dollars, and 30 budget lines
// (the accounts' category under the first): the budget kind of the group totals computed and a
// 24-month table filled from it, then Réalisé()*1.05 applied to every cell of the table, each
// beside merely reading the ten account files' bytes.

#include "app/group/analyses/budget/QLRBudgetActions.h"
#include "app/group/analyses/budget/QLRUserBudget.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchGroup.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/io/CPWriteStep.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kBudgetFilesFloor = "account files read";
// These two constants size the setup as well as the loops over the table's cells: 30 lines by 24
// months make 720 cells a pass.
constexpr int kPostes = 30;
constexpr std::int32_t kBudgetMonths = 24;

// Prepares the group once: its accounts are ticked for the budget module, the lines are made over
// their categories, then the period is set. The benchmarks build their modules on it afterwards,
// so they find the lines and the period in place.
struct BudgetGroup {
    BudgetGroup() : ten("qlr-bench-group-budget-") {
        QLRUserPreferences& group = *ten.group;
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
            group.SetCompteInModule(position, QLRUserBudget::kModuleNumber, true);
        for (int n = 1; n <= kPostes; ++n) {
            const std::string categorie = n == 1 ? "Loyer" : "Categorie " + std::to_string(n);
            const std::string poste = "Poste " + std::to_string(n);
            Str255 categorieName;
            Str255 posteName;
            ToPString(categorie, categorieName);
            ToPString(poste, posteName);
            // A budget line is made over a category the group has.
            bench::AddNamed(group.GetCategoriesSet(), categorie.c_str(), Categorie(Categorie::kExpense));
            group.MoveCategorieToPoste(categorieName, posteName, true);
        }
        QLRUserBudgetPrefs prefs;
        // The settings are read whole, changed in their period and display mode, then written
        // back, so the other fields keep their values.
        group.GetBudgetPrefs(prefs);
        CPMonthPeriod period(1, 2022, 1, 2022);
        period.SetMonthCount(kBudgetMonths);
        prefs.period.begin = period.GetStartDate();
        prefs.period.end = period.GetEndDate();
        prefs.displayMode = 1;
        group.SetBudgetPrefs(prefs);
    }
    // Writes a Pascal string: the length in byte 0, the characters from byte 1, no terminator.
    // "Poste 1" gives a length byte of 7 and seven characters. The text must not exceed 255 bytes,
    // the most that the length byte can tell and a Str255 can hold.
    static void ToPString(const std::string& text, StringPtr name) {
        name[0] = static_cast<unsigned char>(text.size());
        std::copy(text.begin(), text.end(), name + 1);
    }

    bench::TenComptesGroup ten;
};

BudgetGroup& Group() {
    static BudgetGroup group;
    return group;
}

void BM_ReadingTheTenAccountFilesForTheBudget(benchmark::State& state) {
    BudgetGroup& budget = Group();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::size_t bytes = 0;
        for (const std::filesystem::path& file : budget.ten.files) {
            // The buffer is sized from the file beforehand, so each file is read in one call; its
            // allocation is part of the timed floor.
            std::vector<char> data(std::filesystem::file_size(file));
            std::ifstream(file, std::ios::binary).read(data.data(), static_cast<std::streamsize>(data.size()));
            bytes += data.size();
        }
        clock.Stop();
        benchmark::DoNotOptimize(bytes);
    }
    bench::RecordFloor(kBudgetFilesFloor, state, clock);
}
BENCHMARK(BM_ReadingTheTenAccountFilesForTheBudget)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BudgetKindAndTwentyFourMonthTable(benchmark::State& state) {
    QLRUserPreferences& group = *Group().ten.group;
    auto module = std::make_unique<QLRUserBudget>(group, false);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The totals come before the table, which is filled from them; the other way round, the
        // table would show the figures of the previous pass.
        group.GetUserTotaux()->ComputeBudgetTotals();
        module->GetTable().RecomputeAndBroadcast();
        clock.Stop();
    }
    state.counters["rows"] = module->GetRows().CountEntries();
    bench::ReportRatio(kBudgetFilesFloor, state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_BudgetKindAndTwentyFourMonthTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RealisedTimesOnePointOFiveOnEveryCell(benchmark::State& state) {
    QLRUserPreferences& group = *Group().ten.group;
    auto module = std::make_unique<QLRUserBudget>(group, false);
    Str255 formula;
    // \x8E is é in Mac Roman, one byte a character, so the length byte is 14. The literal is cut
    // after the first \x8E because the "a" that follows is a hexadecimal digit and would be read
    // as part of the escape.
    BudgetGroup::ToPString("R\x8E" "alis\x8E()*1.05", formula);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // A new action for each pass keeps its log to that pass, so the "cells" counter does not
        // add up over the iterations.
        QLRBudgetApplyAction action(*module, formula);
        // The walk of the action's Do, in the one write step that the action handler runs it in.
        CPWriteStep step;
        {
            QLRBudgetApplyContext context{module.get(), &action, formula};
            // Rows and columns count from 1, so both loops include their upper bound.
            for (std::int16_t row = 1; row <= kPostes; ++row)
                for (std::int16_t column = 1; column <= kBudgetMonths; ++column)
                    module->ApplyFormulaToCell(context, row, column);
        }
        module->GetTable().RecomputeAndBroadcast();
        step.End();
        clock.Stop();
        // Read inside the loop because the action ends with the pass, but after the clock has
        // stopped.
        state.counters["cells"] = static_cast<double>(action.GetLog().size());
    }
    bench::ReportRatio(kBudgetFilesFloor, state, clock);
    bench::ReportActionAim(state);
}
BENCHMARK(BM_RealisedTimesOnePointOFiveOnEveryCell)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
