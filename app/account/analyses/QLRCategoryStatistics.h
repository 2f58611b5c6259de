#pragma once
// A developer's study of how well an operation's category can be guessed from past operations
// that share its day of the month, weekday, kind of day and month: the ranking of candidate
// categories for a date, and the tuning run "Analyse des catégories" that tries five weights over
// the last year's operations and writes its results as tab-separated text. Nothing in the
// program's menus starts it.

#include "model/records/OperationRecords.h"

#include <cstdint>
#include <vector>

class CPTabCrStream;
class QLRCompte;

struct TestCategoriesItem {
    Operation operation;
    // The operations merged into this one.
    std::uint32_t count = 1;
};

struct TestCategoriesTotal {
    std::int16_t categorie = 0;
    std::uint32_t sameDayOfMonth = 0;
    std::uint32_t sameWeekday = 0;
    std::uint32_t sameDayKind = 0;
    std::uint32_t sameMonth = 0;
    double score = 0.0;
};

struct TestCategoriesStat {
    // Same day of the month, weekday, kind of day, month, special month.
    double weights[5] = {};
    double meanPosition = 0.0;
    std::uint32_t highestPosition = 0;
    std::uint32_t goodAnswers = 0;
    std::uint32_t goodThreeAnswers = 0;
    std::uint32_t answers = 0;
    double spread = 0.0;
};

// The candidate categories for the date, best score first, with the evidence written to the
// report when there is one.
void RankCategories(QLRCompte& compte, bool expenses, CPDate date, std::vector<TestCategoriesTotal>& totals,
                    CPTabCrStream* report, const double weights[5]);
// Sorted by category and label, month names replaced by "MOIS", "MOIS+" and "MOIS-", items of one
// category whose labels differ only in case or accents merged; listed on the report.
void GroupTestItems(QLRCompte& compte, std::vector<TestCategoriesItem>& items, CPTabCrStream* report);
// The tuning run into a file the user chooses; false when cancelled.
bool AnalyseCategories(QLRCompte& compte);
