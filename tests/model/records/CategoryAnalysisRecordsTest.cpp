/*
 * Checks the starting values and the orderings of the category analysis records. Totals compare
 * either by category or by score, while items compare by category and then by label. The
 * comparisons answer -1, 0 or 1, so a sort can test for a negative result, as one test does with
 * std::sort.
 */
#include "model/records/CategoryAnalysisRecords.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace category_analysis_records_test {

namespace {

TEST(CategoryAnalysisRecordsTest, FreshTalliesAreZero) {
    const TestCategoriesTotal total(12);
    EXPECT_EQ(total.category, 12);
    EXPECT_EQ(total.sameDayOfMonth + total.sameDayOfWeek + total.sameDayKind + total.sameMonth, 0u);
    EXPECT_EQ(total.score, 0.0);
    const TestCategoriesStat stat;
    EXPECT_EQ(stat.answers, 0u);
    EXPECT_EQ(stat.weights[4], 0.0);
}

TEST(CategoryAnalysisRecordsTest, Orderings) {
    TestCategoriesTotal minusOne(-1), zero(0), best(5), worse(6);
    best.score = 2.5;
    worse.score = 1.0;
    EXPECT_EQ(CompareTestCategoriesCategory(minusOne, zero), -1);
    EXPECT_EQ(CompareTestCategoriesCategory(zero, minusOne), 1);
    EXPECT_EQ(CompareTestCategoriesCategory(zero, zero), 0);
    // The higher score comes first, so 2.5 against 1.0 gives -1.
    EXPECT_EQ(CompareTestCategoriesScore(best, worse), -1);
    EXPECT_EQ(CompareTestCategoriesScore(worse, best), 1);
    // Both scores are still 0.0, so they tie although the categories 0 and -1 differ.
    EXPECT_EQ(CompareTestCategoriesScore(zero, minusOne), 0);
    EXPECT_EQ(SameTestCategoriesCategory(best, TestCategoriesTotal(5)), 1);
    EXPECT_EQ(SameTestCategoriesCategory(best, worse), 0);

    std::vector<TestCategoriesTotal> totals = {worse, zero, best};
    std::sort(totals.begin(), totals.end(),
              [](const auto& a, const auto& b) { return CompareTestCategoriesScore(a, b) < 0; });
    EXPECT_EQ(totals.front().category, 5);
}

TEST(CategoryAnalysisRecordsTest, ItemsByCategoryThenLabel) {
    const auto item = [](std::int16_t category, const std::string& label) {
        TestCategoriesItem it;
        // Category -1 is stored as 0xFFFF. It must still sort before 0, so the comparison has to
        // read the field as signed.
        it.operation.categorie = static_cast<std::uint16_t>(category);
        testing_pstring::P(label).CopyTo(it.operation.libelle);
        return it;
    };
    EXPECT_EQ(CompareTestCategoriesItems(item(-1, "Z"), item(0, "A")), -1);
    EXPECT_EQ(CompareTestCategoriesItems(item(3, "Loyer"), item(3, "Loyer")), 0);
    // Equal categories leave the decision to the label.
    EXPECT_LT(CompareTestCategoriesItems(item(3, "Essence"), item(3, "Loyer")), 0);
    EXPECT_EQ(item(1, "x").count, 1u);
}

}  // namespace
}  // namespace category_analysis_records_test
