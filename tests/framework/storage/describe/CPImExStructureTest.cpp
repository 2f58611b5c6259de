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

TEST(DescriptorOrderedColumns, AreTheStructuresFieldsInOrderEveryOneImported) {
    FicheStructure descriptor;
    CPImExStructure columns(&descriptor, 1);
    EXPECT_EQ(columns.GetKind(), 1);
    ASSERT_EQ(columns.CountFields(), kFicheFieldCount);
    for (std::int16_t column = 1; column <= kFicheFieldCount; ++column) {
        Str255 name;
        bool imported = false;
        ASSERT_TRUE(columns.GetFieldName(column, name, imported));
        EXPECT_EQ(Bytes(name), kFicheNames[column - 1]);
        EXPECT_TRUE(imported);
    }
    for (const std::int16_t outside : {0, kFicheFieldCount + 1}) {
        Str255 name;
        bool imported = true;
        EXPECT_FALSE(columns.GetFieldName(outside, name, imported));
        EXPECT_EQ(name[0], 0);
        EXPECT_FALSE(imported);
    }
}

TEST(DescriptorOrderedColumns, FindAFieldByItsExactNameOnly) {
    FicheStructure descriptor;
    CPImExStructure columns(&descriptor, 0);
    EXPECT_EQ(columns.GetKind(), 0);
    struct Case {
        std::string name;
        std::int16_t column;  // 0: not found
    };
    // The last place has no field and an empty name: an empty name finds nothing.
    const Case cases[] = {{"Montant", kMontant}, {"Mois", kMois}, {"montant", 0}, {"", 0}, {"Rien", 0}};
    for (const Case& c : cases) {
        std::int16_t column = -1;
        bool imported = false;
        EXPECT_EQ(columns.FindField(P(c.name), column, imported), c.column != 0) << c.name;
        if (c.column != 0) {
            EXPECT_EQ(column, c.column);
            EXPECT_TRUE(imported);
        }
    }
}

}  // namespace
