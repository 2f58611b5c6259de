#pragma once
// The records of the category analysis of an account: an operation kept as evidence, one
// category's tallies and score, and the outcome of one set of weights; with the orderings the
// analysis sorts and searches its arrays by.

#include "model/records/OperationRecords.h"

#include <cstdint>

// In memory only, with the compiler's natural alignment.
struct TestCategoriesItem {
    Operation operation;
    // 1 when added; the operations merged into this one.
    std::uint32_t count = 1;
};

struct TestCategoriesTotal {
    std::int16_t category = 0;
    std::uint32_t sameDayOfMonth = 0;
    std::uint32_t sameDayOfWeek = 0;
    std::uint32_t sameDayKind = 0;
    std::uint32_t sameMonth = 0;
    double score = 0.0;

    TestCategoriesTotal() = default;
    explicit TestCategoriesTotal(std::int16_t categoryNumber) : category(categoryNumber) {}
};

struct TestCategoriesStat {
    double weights[5] = {};
    double meanPosition = 0.0;
    std::uint32_t firstPositionAboveOne = 0;
    std::uint32_t goodAnswers = 0;
    std::uint32_t goodInFirstThree = 0;
    std::uint32_t answers = 0;
    double spread = 0.0;
};

static_assert(sizeof(TestCategoriesTotal) == 32);
static_assert(sizeof(TestCategoriesStat) == 72);

// By category, ascending, as signed values.
std::int32_t CompareTestCategoriesCategory(const TestCategoriesTotal& a, const TestCategoriesTotal& b);
// By score, best first; 0 for equal scores.
std::int32_t CompareTestCategoriesScore(const TestCategoriesTotal& a, const TestCategoriesTotal& b);
// 1 for the same category, else 0.
std::int32_t SameTestCategoriesCategory(const TestCategoriesTotal& a, const TestCategoriesTotal& b);
// By category, then by label.
std::int32_t CompareTestCategoriesItems(const TestCategoriesItem& a, const TestCategoriesItem& b);
