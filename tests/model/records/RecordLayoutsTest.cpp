/*
 * Checks the memory layout of records: that construction leaves no old bytes behind, and that byte
 * swaps treat each amount as one eight-byte unit in its expected place. The swap tests set the
 * first and last amounts of a zeroed record, so a wrong field order, size or swap width shows up
 * as a misplaced byte.
 */
#include "model/records/AmountRecords.h"
#include "model/records/FrameworkRecords.h"
#include "model/records/TotalRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>

// Apart from the names of the tests compiled with it in one batch.
namespace record_layouts_test {

namespace {

// Stored bytes must not depend on what the memory held before the record was built.
template <class T>
class ClearedRecordTest : public ::testing::Test {};

using ClearedRecords = ::testing::Types<VariablesInfos, CPSelectionParam, CPSelectionListHeader, CPSelectionRangeHeader,
                                        CPSelectionCriteria, CPSelection, CPListHeaderItem,
                                        ExtMontant, YearExtMontant, MontantSet, ExtMontantSet, CatTotalItem, PosteTotalItem, TitreTotalValues,
                                        TitreTotalItem>;
// Only types whose fresh state is all zero bytes belong in the list; a non-zero default would fail
// the test.
TYPED_TEST_SUITE(ClearedRecordTest, ClearedRecords);

TYPED_TEST(ClearedRecordTest, ConstructorZeroesEveryByte) {
    alignas(TypeParam) std::array<std::uint8_t, sizeof(TypeParam)> memory;
    memory.fill(0xEE);
    // Without parentheses, `new` runs just the default constructor. With them, a type that has no
    // constructor of its own would be zeroed by the language and pass regardless.
    new (memory.data()) TypeParam;
    for (std::size_t i = 0; i < memory.size(); ++i)
        ASSERT_EQ(memory[i], 0) << "byte " << i;
}

TEST(AmountRecordsTest, SwapReversesEachOfTheSixAmountsAsOneUnit) {
    ExtMontantSet cell;
    cell.depense.prevu = 1.0;
    cell.recette.pointe = -2.0;
    ExtMontantSet::SwapBytes(cell);
    std::array<std::uint8_t, 48> bytes;
    std::memcpy(bytes.data(), static_cast<const void*>(&cell), bytes.size());
    std::array<std::uint8_t, 48> expected = {};
    expected[0] = 0x3F;
    expected[1] = 0xF0;
    // The last of six amounts starts at 5 * 8 = 40, and -2.0 is C0 followed by seven zero bytes.
    expected[40] = 0xC0;
    EXPECT_EQ(bytes, expected);
    ExtMontantSet::SwapBytes(cell);
    EXPECT_EQ(cell.depense.prevu, 1.0);
    EXPECT_EQ(cell.recette.pointe, -2.0);
}

TEST(AmountRecordsTest, YearSwapReversesEveryMonthsTwoAmounts) {
    YearExtMontant year;
    year.montants[0].recette = 1.0;
    year.montants[11].depense = -2.0;
    YearExtMontant::SwapBytes(year);
    std::array<std::uint8_t, 192> bytes;
    std::memcpy(bytes.data(), static_cast<const void*>(&year), bytes.size());
    std::array<std::uint8_t, 192> expected = {};
    expected[0] = 0x3F;  // January's income, 1.0 big-endian
    expected[1] = 0xF0;
    // A month takes 16 bytes, income first, so December's expense starts at 11 * 16 + 8 = 184.
    expected[184] = 0xC0;  // December's expense, -2.0
    EXPECT_EQ(bytes, expected);
    YearExtMontant::SwapBytes(year);
    EXPECT_EQ(year.montants[0].recette, 1.0);
    EXPECT_EQ(year.montants[11].depense, -2.0);
}

}  // namespace
}  // namespace record_layouts_test
