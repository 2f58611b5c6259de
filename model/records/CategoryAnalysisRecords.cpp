/*
 * Comparators for the category analysis: totals are ordered by category or by score, and evidence
 * items by category, then label. Each returns the sign of the order, while the equality test
 * returns 1 or 0.
 */
#include "model/records/CategoryAnalysisRecords.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"

std::int32_t CompareTestCategoriesCategory(const TestCategoriesTotal& a, const TestCategoriesTotal& b) {
    return CompareSignedValues(a.category, b.category);
}

std::int32_t CompareTestCategoriesScore(const TestCategoriesTotal& a, const TestCategoriesTotal& b) {
    if (a.score > b.score)
        return -1;
    if (a.score < b.score)
        return 1;
    return 0;
}

std::int32_t SameTestCategoriesCategory(const TestCategoriesTotal& a, const TestCategoriesTotal& b) {
    return a.category == b.category ? 1 : 0;
}

std::int32_t CompareTestCategoriesItems(const TestCategoriesItem& a, const TestCategoriesItem& b) {
    // Signed 16-bit values match the category of TestCategoriesTotal, so items and totals follow
    // the same order: 0xFFFF counts as -1 and sorts before 0.
    const auto categoryA = static_cast<std::int16_t>(a.operation.categorie);
    const auto categoryB = static_cast<std::int16_t>(b.operation.categorie);
    if (categoryA != categoryB)
        return CompareSignedValues(categoryA, categoryB);
    return ComparePStrings(a.operation.libelle, b.operation.libelle);
}
