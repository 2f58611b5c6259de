/*
 * Checks how a column description built over a data structure counts its columns, names them,
 * tells which are in use and finds one by name. Columns are numbered from 1 in the order of the
 * structure's fields. The descriptor is declared before the columns object that takes its address,
 * so it is destroyed after it.
 */
#include "framework/storage/describe/CPImExStructure.h"

#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_describe;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

TEST(DescriptorOrderedColumns, AreTheStructuresFieldsInOrderEveryOneInUse) {
    FicheStructure descriptor;
    CPImExStructure columns(&descriptor, true);
    EXPECT_TRUE(columns.HasNamesInFirstLine());
    ASSERT_EQ(columns.CountFields(), kFicheFieldCount);
    for (std::int16_t column = 1; column <= kFicheFieldCount; ++column) {
        Str255 name;
        bool inUse = false;
        ASSERT_TRUE(columns.GetFieldName(column, name, inUse));
        EXPECT_EQ(Bytes(name), kFicheNames[column - 1]);
        EXPECT_TRUE(inUse);
    }
    // Tries both neighbours of the valid range, 0 and the count plus 1. inUse starts true here, so
    // the false must have been written by the refused call.
    for (const std::int16_t outside : {0, kFicheFieldCount + 1}) {
        Str255 name;
        bool inUse = true;
        EXPECT_FALSE(columns.GetFieldName(outside, name, inUse));
        EXPECT_EQ(name[0], 0);
        EXPECT_FALSE(inUse) << "beyond the count a column is not in use";
    }
}

TEST(DescriptorOrderedColumns, FindAFieldByItsExactNameOnly) {
    FicheStructure descriptor;
    CPImExStructure columns(&descriptor, false);
    EXPECT_FALSE(columns.HasNamesInFirstLine());
    struct Case {
        std::string name;
        std::int16_t column;  // 0: not found
    };
    // The last place has no field and an empty name: an empty name finds nothing.
    const Case cases[] = {{"Montant", kMontant}, {"Mois", kMois}, {"montant", 0}, {"", 0}, {"Rien", 0}};
    // A column of 0 means the search must fail, and the outputs are then not looked at. "montant"
    // against "Montant" shows that case counts.
    for (const Case& c : cases) {
        std::int16_t column = -1;
        bool inUse = false;
        EXPECT_EQ(columns.FindField(P(c.name), column, inUse), c.column != 0) << c.name;
        if (c.column != 0) {
            EXPECT_EQ(column, c.column);
            EXPECT_TRUE(inUse);
        }
    }
}

TEST(DescriptorOrderedColumns, AGivenCountLimitsTheColumnsInUse) {
    FicheStructure descriptor;
    // The count of 2 caps the columns: column 3 is refused although the structure has a field
    // there.
    CPImExStructure columns(&descriptor, 2, true);
    EXPECT_EQ(columns.CountFields(), 2);
    Str255 name;
    bool inUse = true;
    EXPECT_FALSE(columns.GetFieldName(3, name, inUse));
    EXPECT_FALSE(inUse);
    std::int16_t column = 0;
    ASSERT_TRUE(columns.FindField(P(kFicheNames[kMontant - 1]), column, inUse));
    EXPECT_EQ(column, kMontant);
    EXPECT_EQ(inUse, kMontant <= 2) << "a field past the count is found, not in use";
}

TEST(DescriptorOrderedColumns, WithoutADataStructureThereIsNoField) {
    CPImExStructure columns(true);
    EXPECT_TRUE(columns.HasNamesInFirstLine());
    EXPECT_EQ(columns.CountFields(), 0);
    std::int16_t column = -1;
    bool inUse = false;
    EXPECT_FALSE(columns.FindField(P("Montant"), column, inUse));
    // A failed search leaves the caller's column as it was.
    EXPECT_EQ(column, -1);
    Str255 name;
    EXPECT_FALSE(columns.GetFieldName(1, name, inUse));
    EXPECT_FALSE(inUse);
}

}  // namespace
