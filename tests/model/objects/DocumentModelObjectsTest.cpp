// Operations, split lines and invoices as model objects: what they read from their document at
// each question, and the changes they hand back to it.

#include "model/objects/DocumentModelObjects.h"

#include "model/records/Facture.h"
#include "tests/model/objects/ObjectTesting.h"
#include "tests/testing/GroupDouble.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace testing_objects;

namespace {

// Each test builds a model object on an account or group held in memory, asks or changes something
// through it, and then checks both the answer and what the double holds. The objects get a
// document pointer and an id or position, so a change made through one of them shows at the next
// question. The fixtures fill the doubles in SetUp, after the set-up of ParisTest. Out parameters
// often start at a marker value such as -1 or null, which a refused question has to leave alone.
constexpr OSType kLabelKey = FourCC("libl");

class OperationObjectTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        compte.AddOperation(10, "Loyer");
        // The last argument is the split count kept in the operation itself. It is not derived
        // from the splits, so it has to agree with the AddSplit calls below: two for operation 20,
        // one for 30, none for 10.
        compte.AddOperation(20, "Courses", 2);
        compte.AddOperation(30, "Essence", 1);
        compte.AddSplit(20, 7, "Pain");
        compte.AddSplit(20, 9, "Lait");
        // Split 8 lies between the ids 7 and 9 of operation 20 but belongs to 30. An object that
        // ignored the owner of a split would hand it out as second line of operation 20.
        compte.AddSplit(30, 8, "Ailleurs");
    }

    CompteDouble compte;
};

TEST_F(OperationObjectTest, IsNamedAndPlacedAsTheAccountKeepsIt) {
    QLROperationModelObject courses(nullptr, &compte, 20);
    EXPECT_EQ(NameOf(courses), "Courses");
    std::int32_t value = 0;
    EXPECT_TRUE(courses.GetID(value));
    EXPECT_EQ(value, 20);
    // The variable still holds the id 20, so the 2 checked next can only come from GetIndex.
    // Positions start at 1: operation 10 is first, 20 second, 30 third.
    EXPECT_TRUE(courses.GetIndex(value));
    EXPECT_EQ(value, 2) << "second in storage order";

    QLROperationModelObject essence(nullptr, &compte, 30);
    EXPECT_TRUE(essence.GetIndex(value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(QLROperationModelObject::kClass, FourCC("Oper"));
}

TEST_F(OperationObjectTest, AfterItsOperationIsDeletedItHasNoIndex) {
    QLROperationModelObject loyer(nullptr, &compte, 10);
    EXPECT_TRUE(loyer.Delete());
    EXPECT_EQ(compte.operations.size(), 2u);
    // The object outlives its operation. Refusing is not enough: the marker must also survive,
    // since a caller may have passed in a value it still needs.
    std::int32_t index = -1;
    EXPECT_FALSE(loyer.GetIndex(index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(loyer.HasProperty(FourCC("pidx")));
}

TEST_F(OperationObjectTest, ItsPropertiesAreItsStructuresKeys) {
    QLROperationModelObject courses(nullptr, &compte, 20);
    for (OSType code : {kLabelKey, FourCC("mont"), FourCC("date"), FourCC("pnam"), FourCC("ID  "), FourCC("pidx")})
        EXPECT_TRUE(courses.HasProperty(code)) << code;
    EXPECT_FALSE(courses.HasProperty(FourCC("zzzz")));
    // The object serves as its own data structure. The cast gives the address of that base part,
    // which can differ from the object's own address when a class has several bases.
    EXPECT_EQ(courses.GetDataStructure(), static_cast<CPDataStructure*>(&courses));
}

TEST_F(OperationObjectTest, ClearingTheLabelStoresTheOperationThroughTheAccount) {
    // Set directly in the account so that the label change has something to preserve: if clearing
    // stored a fresh operation instead of the current one, this amount would be lost.
    compte.operations[20].montant = -42.5;
    QLROperationModelObject courses(nullptr, &compte, 20);
    EXPECT_TRUE(courses.ClearProperty(kLabelKey));
    EXPECT_EQ(compte.changes, 1);
    // The label is a Pascal string whose first byte is its length, so a zero there empties it
    // whatever the following bytes hold.
    EXPECT_EQ(compte.operations[20].libelle[0], 0);
    EXPECT_EQ(compte.operations[20].montant, -42.5) << "only the label changes";
    EXPECT_EQ(NameOf(courses), "");

    // An unknown key must be refused before anything is stored, so the change counter stays at 1.
    EXPECT_FALSE(courses.ClearProperty(FourCC("zzzz")));
    EXPECT_EQ(compte.changes, 1);
}

TEST_F(OperationObjectTest, HandsOutItsSplitLinesInTheAccountsOrder) {
    QLROperationModelObject courses(nullptr, &compte, 20);
    std::int32_t count = 0;
    EXPECT_TRUE(courses.CountElements(FourCC("SsOp"), count));
    EXPECT_EQ(count, 2);

    std::vector<std::string> names;
    for (std::int32_t n = 1; n <= 2; ++n) {
        CPModelObject* object = nullptr;
        ASSERT_TRUE(courses.GetElement(FourCC("SsOp"), n, object)) << n;
        // The caller owns each object handed out. The smart pointer frees it at the end of the
        // turn, after its name has been copied.
        auto split = Take(object);
        names.push_back(NameOf(*split));
        std::int32_t index = 0;
        EXPECT_TRUE(split->GetIndex(index));
        // The position is counted inside the operation: split 9 is number 2 here, although split 8
        // of another operation comes before it by id.
        EXPECT_EQ(index, n);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Pain", "Lait"}));

    // One null pointer goes through three refusals, namely past the end, zero and a class that is
    // not an element of an operation, and must come out still null.
    CPModelObject* object = nullptr;
    EXPECT_FALSE(courses.GetElement(FourCC("SsOp"), 3, object));
    EXPECT_FALSE(courses.GetElement(FourCC("SsOp"), 0, object));
    EXPECT_FALSE(courses.GetElement(FourCC("Oper"), 1, object));
    EXPECT_EQ(object, nullptr);
}

TEST_F(OperationObjectTest, CreatesASplitLineWithItsDefaults) {
    QLROperationModelObject essence(nullptr, &compte, 30);
    CPModelObject* object = nullptr;
    ASSERT_TRUE(essence.CreateElement(FourCC("SsOp"), object));
    auto split = Take(object);
    std::int32_t id = 0;
    EXPECT_TRUE(split->GetID(id));
    // Checked before the map is indexed below, because operator[] would quietly insert an empty
    // split for an id that is absent.
    ASSERT_EQ(compte.splits.count(static_cast<std::uint32_t>(id)), 1u);
    EXPECT_EQ(compte.splits[static_cast<std::uint32_t>(id)].operation, 30);
    EXPECT_EQ(NameOf(*split), "");
    std::int32_t count = 0;
    EXPECT_TRUE(essence.CountElements(FourCC("SsOp"), count));
    // One line from SetUp plus the new one. The double raises the operation's own split count when
    // it adds a split, so the count follows.
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(split->GetIndex(count));
    EXPECT_FALSE(essence.CreateElement(FourCC("Oper"), object));
}

TEST_F(OperationObjectTest, ASplitLineChangesAndGoesThroughTheAccount) {
    // A split line is designated by its operation's id and then its own, and its changes are
    // stored with both.
    QLRSousOpModelObject lait(nullptr, &compte, 20, 9);
    EXPECT_EQ(QLRSousOpModelObject::kClass, FourCC("SsOp"));
    EXPECT_EQ(NameOf(lait), "Lait");
    EXPECT_TRUE(lait.HasProperty(kLabelKey));
    EXPECT_TRUE(lait.ClearProperty(kLabelKey));
    EXPECT_EQ(compte.changes, 1);
    EXPECT_EQ(compte.splits[9].libelle[0], 0);

    EXPECT_TRUE(lait.Delete());
    EXPECT_EQ(compte.splits.count(9), 0u);
    std::int32_t index = -1;
    EXPECT_FALSE(lait.GetIndex(index));
    EXPECT_EQ(index, -1);
}

// ---- Invoices ----------------------------------------------------------------------------------

// Invoices in the group's order, each at its position in the store.
class FactureGroup : public testing_model::GroupDouble {
public:
    // The label is written as a Pascal string: "Devis cuisine" gives the length byte 13 and then
    // its 13 characters. Invoices are appended, so they must be added by rising position for the
    // walk below to meet them in order.
    void Add(std::uint32_t position, std::uint32_t id, const std::string& label, std::uint32_t lines) {
        Facture facture;
        facture.header.header.dataID = id;
        facture.header.libelle[0] = static_cast<unsigned char>(label.size());
        std::memcpy(facture.header.libelle + 1, label.data(), label.size());
        for (std::uint32_t i = 0; i < lines; ++i)
            facture.AddLigne(LigneFacture{});
        factures.push_back({position, facture});
    }
    // Throws on an unknown position, so a wrong one ends the test instead of changing some other
    // invoice. The reference points into the vector and holds only until invoices are added or
    // removed.
    Facture& Stored(std::uint32_t position) {
        for (auto& [at, facture] : factures)
            if (at == position)
                return facture;
        throw std::out_of_range("no such invoice");
    }

    void ChangeFacture(std::uint32_t position, const Facture& facture) override {
        Stored(position) = facture;
        ++changes;
    }
    void DeleteFacture(std::uint32_t position) override {
        std::erase_if(factures, [&](const auto& entry) { return entry.first == position; });
    }
    bool FirstFacture(Facture& facture, std::int32_t& position) override {
        return Walk(facture, position, 0);
    }
    // The position serves as input and output. The walk resumes one past it and tolerates gaps:
    // after 2048 it searches from 2049 and finds 2400.
    bool NextFacture(Facture& facture, std::int32_t& position) override {
        return Walk(facture, position, static_cast<std::uint32_t>(position) + 1);
    }
    void GetFacture(std::uint32_t position, Facture& facture) override { facture = Stored(position); }

    std::vector<std::pair<std::uint32_t, Facture>> factures;
    int changes = 0;

private:
    // The first invoice at `from` or after it.
    bool Walk(Facture& facture, std::int32_t& position, std::uint32_t from) {
        for (const auto& [at, stored] : factures) {
            if (at >= from) {
                facture = stored;
                position = static_cast<std::int32_t>(at);
                return true;
            }
        }
        // At the end of the walk, both the invoice and the position keep what the caller had in
        // them.
        return false;
    }
};

class FactureObjectTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        // Both carry data id 4: the invoices are told apart by their positions.
        group.Add(2048, 4, "Devis cuisine", 3);
        group.Add(2400, 4, "Facture salle de bain", 1);
    }

    FactureGroup group;
};

TEST_F(FactureObjectTest, CountsItsLinesButHandsNoneOut) {
    QLRFactureModelObject cuisine(nullptr, &group, 2048);
    EXPECT_EQ(QLRFactureModelObject::kClass, FourCC("Fact"));
    std::int32_t count = 0;
    EXPECT_TRUE(cuisine.CountElements(FourCC("LFac"), count));
    EXPECT_EQ(count, 3);
    CPModelObject* object = nullptr;
    // Index 1 is within the count of 3, so the refusal concerns the class of element and not the
    // range.
    EXPECT_FALSE(cuisine.GetElement(FourCC("LFac"), 1, object));
    EXPECT_FALSE(cuisine.CreateElement(FourCC("LFac"), object));
    EXPECT_EQ(object, nullptr);
}

TEST_F(FactureObjectTest, IsNamedPlacedAndChangedThroughTheGroupByItsPosition) {
    QLRFactureModelObject bain(nullptr, &group, 2400);
    EXPECT_EQ(NameOf(bain), "Facture salle de bain");
    std::int32_t value = 0;
    EXPECT_TRUE(bain.GetID(value));
    // The id of an invoice object is its position, 2400, and not the data id 4 that both invoices
    // carry.
    EXPECT_EQ(value, 2400);
    EXPECT_TRUE(bain.GetIndex(value));
    EXPECT_EQ(value, 2) << "the second invoice, though the first has the same data id";
    EXPECT_TRUE(bain.HasProperty(kLabelKey));

    EXPECT_TRUE(bain.ClearProperty(kLabelKey));
    EXPECT_EQ(group.changes, 1);
    EXPECT_EQ(NameOf(bain), "");
    EXPECT_EQ(group.Stored(2400).CountLignes(), 1u) << "the lines stay";
    // The other invoice keeps its label, which shows that the change was stored by position: by
    // data id, 4 would have matched this one too.
    QLRFactureModelObject cuisine(nullptr, &group, 2048);
    EXPECT_EQ(NameOf(cuisine), "Devis cuisine");

    EXPECT_TRUE(bain.Delete());
    ASSERT_EQ(group.factures.size(), 1u);
    EXPECT_EQ(group.factures[0].first, 2048u);
    value = -1;
    EXPECT_FALSE(bain.GetIndex(value));
    EXPECT_EQ(value, -1);
}

}  // namespace
