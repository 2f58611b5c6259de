// The selection mask: the empty mask a new or initialised one holds, and the ownership of its six
// lists through Copy and Dispose.

#include "model/records/SelectionMask.h"

#include "framework/foundation/core/CPMemory.h"
#include "tests/model/records/SelectionMaskTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace selection_mask_test {

using testing_masks::IDsOf;
using testing_masks::MakeList;

namespace {

using IDs = std::vector<std::int16_t>;

// The lists in field order.
std::vector<Handle> Lists(const QLRSelectionMask& m) {
    // These are copies of the handles, so a vector taken before Init or Dispose would still hold
    // the old values.
    return {m.modes, m.categories, m.affectations, m.tauxTVA, m.tiers, m.affaires};
}

void ExpectEmptyMask(const QLRSelectionMask& m) {
    EXPECT_EQ(m.libelleMode, 4);
    EXPECT_EQ(m.libelleOperateur, QLRSelectionMask::kAnyWord);
    for (std::int16_t mode : {m.montantMode, m.dateMode, m.chequeMode, m.tvaMode, m.datePointeMode, m.releveMode,
                              m.pieceMode, m.selectionMode, m.montantType, m.tvaType})
        EXPECT_EQ(mode, 1);
    EXPECT_EQ(m.montantMin, 0.0);
    EXPECT_EQ(m.montantMax, 0.0);
    EXPECT_EQ(m.tvaMin, 0.0);
    EXPECT_EQ(m.tvaMax, 0.0);
    // The texts are Pascal strings: a length byte of 0 makes them empty, whatever follows it.
    for (const unsigned char* text : {m.libelle, m.dateMin, m.dateMax, m.chequeMin, m.chequeMax, m.datePointeMin,
                                      m.datePointeMax, m.releveMin, m.releveMax, m.pieceMin, m.pieceMax})
        EXPECT_EQ(text[0], 0);
    // With flags of 0 or 1, a sum of 4 means that all four are set.
    EXPECT_EQ(m.prevu + m.engage + m.pointe + m.sousOps, 4);
    for (std::uint8_t month : m.mois)
        EXPECT_EQ(month, 1);
    for (Handle list : Lists(m))
        EXPECT_EQ(list, nullptr);
}

// The caller owns the two lists made here and has to free them, through Dispose or by hand.
QLRSelectionMask FilledMask() {
    QLRSelectionMask m;
    m.libelleMode = 2;
    m.libelle[0] = 3;
    std::memcpy(m.libelle + 1, "EDF", 3);
    m.montantMode = 4;
    m.montantMin = -10.5;
    m.prevu = 0;
    m.mois[2] = 0;
    m.releveMin[0] = 2;
    m.categories = MakeList({3, 7});
    m.tiers = MakeList({12});
    return m;
}

TEST(SelectionMask, ANewMaskAndAnInitialisedOneAreTheEmptyMask) {
    ExpectEmptyMask(QLRSelectionMask{});

    QLRSelectionMask used = FilledMask();
    // The handles are kept aside first, since Init sets the fields to null and the lists could no
    // longer be reached through the mask.
    Handle categories = used.categories;
    Handle tiers = used.tiers;
    QLRSelectionMask::Init(used);
    ExpectEmptyMask(used);
    // Init forgets the lists without freeing them: they are still ours to free.
    EXPECT_EQ(IDsOf(categories), (IDs{3, 7}));
    DisposeHandleAndClear(categories);
    DisposeHandleAndClear(tiers);
}

TEST(SelectionMask, CopyGivesTheDestinationListsOfItsOwn) {
    QLRSelectionMask source = FilledMask();
    QLRSelectionMask copy;
    QLRSelectionMask::Copy(copy, source);

    EXPECT_NE(copy.categories, source.categories);
    EXPECT_NE(copy.tiers, source.tiers);
    EXPECT_EQ(copy.modes, nullptr) << "a null list stays null";
    EXPECT_EQ(copy.affaires, nullptr);
    EXPECT_EQ(copy.libelleMode, 2);
    EXPECT_EQ(copy.montantMin, -10.5);
    EXPECT_EQ(copy.mois[2], 0);
    // Four bytes: the length and the three letters of "EDF".
    EXPECT_EQ(std::memcmp(copy.libelle, source.libelle, 4), 0);

    // The source goes first on purpose. Had Copy shared a list instead of duplicating it, the ids
    // read next would come from a freed block, and the second Dispose would free it again.
    QLRSelectionMask::Dispose(source);
    EXPECT_EQ(IDsOf(copy.categories), (IDs{3, 7}));
    EXPECT_EQ(IDsOf(copy.tiers), (IDs{12}));
    QLRSelectionMask::Dispose(copy);
}

TEST(SelectionMask, DisposeFreesTheListsAndLeavesTheRestAlone) {
    QLRSelectionMask m = FilledMask();
    QLRSelectionMask::Dispose(m);
    // The null fields are what makes a second Dispose harmless.
    for (Handle list : Lists(m))
        EXPECT_EQ(list, nullptr);
    // Unlike Init, Dispose does not go back to the empty mask: the mode stays 2, where an empty
    // mask has 4.
    EXPECT_EQ(m.libelleMode, 2);
    EXPECT_EQ(m.montantMin, -10.5);
    QLRSelectionMask::Dispose(m);  // nothing left to free
}

}  // namespace
}  // namespace selection_mask_test
