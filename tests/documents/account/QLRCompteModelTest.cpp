// The account as a model object: its element classes, counted, fetched and made, and its amount
// properties.

#include "model/objects/AmountModelObjects.h"
#include "model/objects/DocumentModelObjects.h"
#include "model/objects/ListModelObjects.h"
#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::Bytes;
using testing_pstring::P;

// Copies the object's Pascal name into a local buffer and returns its bytes, so that the tests can
// compare it with a plain string.
std::string NameOf(CPModelObject& object) {
    Str255 name;
    object.GetName(name);
    return Bytes(name);
}

// Brings a new account to known contents before each test: 12 categories, 2 cheque books, initial
// balances of 10, 20 and 30, and two operations of -1.0. The counts and amounts expected below are
// worked out from these, so a change here changes them too.
class CompteModelTest : public AccountTest {
protected:
    void SetUp() override {
        compte = New("Courant.cpt");
        CPResourceSet* categories = compte->GetCategoriesSet();
        // Runs until the set holds 12 records instead of adding a fixed number, so categories the
        // new account already has are counted in. Cat 200, fetched by name below, is made only if
        // the account starts with fewer than 12.
        for (std::int16_t id = 200; categories->CountResources() < 12; ++id) {
            Categorie categorie{};
            compte->GetCategoriesSet()->Add(id, P("Cat " + std::to_string(id)), &categorie, sizeof categorie);
        }
        // The new account's own cheque book stays: one more makes two.
        CPResourceSet* chequiers = compte->GetChequiersSet();
        for (std::int16_t id = 300; chequiers->CountResources() < 2; ++id) {
            Chequier chequier{};
            chequiers->Add(id, P("Carnet " + std::to_string(id)), &chequier, sizeof chequier);
        }
        MontantSet report;
        // Planned, committed and reconciled, in that order. The three values differ so that a
        // mix-up between them shows.
        report.Set(10.0, 20.0, 30.0);
        compte->SetReport(report);
        // The order matters: Loyer becomes operation 1 and Courses operation 2, as the fetch by
        // index expects.
        for (const std::string label : {"Loyer", "Courses"}) {
            Operation operation = MakeOperation(label, -1.0, 1);
            std::uint32_t position = 0;
            compte->AddOperation(operation, position, false);
        }
    }

    std::unique_ptr<QLR3Compte> compte;
};

TEST_F(CompteModelTest, EachClassCountsItsRecordsSomeWithOneMore) {
    struct Case {
        OSType code;
        bool known;
        std::int32_t count;
    };
    // The size of this set is read from the account, so the test holds whatever modes a new
    // account comes with.
    const std::int32_t modes = compte->GetModesSet()->CountResources();
    const std::int32_t affectations = compte->GetAffectationsSet()->CountResources();
    const std::vector<Case> cases = {
        {FourCC("Cate"), true, 13},
        {FourCC("Chq "), true, 2},
        {FourCC("Affe"), true, affectations + 1},
        {FourCC("Mode"), true, modes + 1},
        {FourCC("FFil"), true, compte->GetFiltersSetsSet()->CountResources() + 1},
        {FourCC("Titr"), true, compte->GetTitresSet()->CountResources()},
        {FourCC("Ttva"), true, compte->GetTauxTVASet()->CountResources()},
        {FourCC("OpeA"), true, 0},
        {FourCC("Oper"), true, 2},
        {FourCC("Modu"), true, 0},
        {FourCC("Post"), false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the 0 expected for an unknown class proves that the call writes the
        // count even when it returns false.
        std::int32_t count = -1;
        EXPECT_EQ(compte->CountElements(c.code, count), c.known) << std::string(reinterpret_cast<const char*>(&c.code), 4);
        EXPECT_EQ(count, c.count) << std::string(reinterpret_cast<const char*>(&c.code), 4);
    }
}

TEST_F(CompteModelTest, ElementsComeByIndexByNameOrNewAndSomeClassesGiveNone) {
    CPModelObject* element = nullptr;
    ASSERT_TRUE(compte->GetElementNamed(FourCC("Cate"), P("Cat 200"), element));
    // The caller owns the element it receives, hence a unique_ptr here and a delete further down.
    std::unique_ptr<CPModelObject> byName(element);
    EXPECT_EQ(NameOf(*byName), "Cat 200");
    ASSERT_TRUE(compte->GetElement(FourCC("Chq "), 2, element));
    std::unique_ptr<CPModelObject> chequier(element);
    Str255 second;
    // Index 2 of the model must be the record the set itself gives for index 2, so the expected
    // name is read from the set by the same index.
    compte->GetChequiersSet()->GetName(compte->GetChequiersSet()->GetIDAt(2, true), second);
    EXPECT_EQ(NameOf(*chequier), Bytes(second));

    // Allocations are counted only; operations only by an index within their count.
    element = nullptr;
    EXPECT_FALSE(compte->GetElement(FourCC("Affe"), 1, element));
    EXPECT_FALSE(compte->GetElementNamed(FourCC("Affe"), P("x"), element));
    EXPECT_FALSE(compte->CreateElement(FourCC("Affe"), element));
    // Indexes run from 1 to the count. With two operations, 0 and 3 are the nearest values outside
    // the range.
    EXPECT_FALSE(compte->GetElement(FourCC("Oper"), 0, element));
    EXPECT_FALSE(compte->GetElement(FourCC("Oper"), 3, element));
    EXPECT_FALSE(compte->GetElementNamed(FourCC("Oper"), P("Loyer"), element));
    // The pointer was cleared before the six refused calls, so this shows that none of them stored
    // anything in it.
    EXPECT_EQ(element, nullptr);
    ASSERT_TRUE(compte->GetElement(FourCC("Oper"), 2, element));
    std::unique_ptr<CPModelObject> operation2(element);
    EXPECT_EQ(NameOf(*operation2), "Courses");

    // New records and a new operation from the account's defaults.
    ASSERT_TRUE(compte->CreateElement(FourCC("Cate"), element));
    // Deletes the model object alone. The record stays in the account, and the 12 categories have
    // become 13.
    delete element;
    EXPECT_EQ(compte->GetCategoriesSet()->CountResources(), 13);
    ASSERT_TRUE(compte->CreateElement(FourCC("Oper"), element));
    std::unique_ptr<CPModelObject> created(element);
    EXPECT_EQ(compte->CountOperations(), 3u);
    std::int32_t id = 0;
    ASSERT_TRUE(created->GetID(id));
    Operation operation;
    // The ID the new object reports serves as the position of its operation in the account.
    compte->GetOperation(static_cast<std::uint32_t>(id), operation);
    EXPECT_EQ(operation.header.deleted, 0);
    ASSERT_TRUE(compte->CreateElement(FourCC("Modu"), element));
    delete element;
}

TEST_F(CompteModelTest, TheAmountPropertiesAndTheInitialBalancesWrittenBack) {
    struct Case {
        OSType code;
        double prevu;
        double engage;
        double pointe;
    };
    // No security: the totals' amounts are zero.
    const std::vector<Case> cases = {
        {FourCC("cRep"), 10.0, 20.0, 30.0},
        {FourCC("cSom"), 0.0, -2.0, 0.0},
        {FourCC("cPlu"), 0.0, 0.0, 0.0},
        {FourCC("cTot"), 10.0, 18.0, 30.0},
        {FourCC("cSol"), 58.0, 48.0, 30.0},
    };
    // Each total is the initial balances plus the sums: 20 - 2 + 0 = 18 committed. The balances
    // then accumulate from reconciled to planned: 30, 30 + 18 = 48, 48 + 10 = 58.
    for (const Case& c : cases) {
        const std::string code(reinterpret_cast<const char*>(&c.code), 4);
        EXPECT_TRUE(compte->HasProperty(c.code)) << code;
        CPModelObject* object = nullptr;
        ASSERT_TRUE(compte->GetPropertyObject(c.code, object)) << code;
        std::unique_ptr<CPModelObject> owned(object);
        // Points into the object that the unique_ptr above owns, so it must not be deleted
        // separately.
        auto* amounts = dynamic_cast<QLRMontantPrevEngPointe*>(object);
        ASSERT_NE(amounts, nullptr) << code;
        EXPECT_EQ(amounts->prevu, c.prevu) << code;
        EXPECT_EQ(amounts->engage, c.engage) << code;
        EXPECT_EQ(amounts->pointe, c.pointe) << code;
    }
    EXPECT_TRUE(compte->HasProperty(FourCC("pnam")));
    EXPECT_EQ(NameOf(*compte), "Courant");
    EXPECT_FALSE(compte->HasProperty(FourCC("zzzz")));
    CPModelObject* none = nullptr;
    EXPECT_FALSE(compte->GetPropertyObject(FourCC("zzzz"), none));

    CPModelObject* object = nullptr;
    ASSERT_TRUE(compte->GetPropertyObject(FourCC("cRep"), object));
    std::unique_ptr<CPModelObject> reports(object);
    EXPECT_TRUE(reports->ClearProperty(QLRMontantPrevEngPointe::kEngage));
    MontantSet report;
    // Read again from the account, not from the object, to show that the cleared amount was
    // written back and the planned one kept.
    compte->GetReport(report);
    EXPECT_EQ(report.prevu, 10.0);
    EXPECT_EQ(report.engage, 0.0);
}

}  // namespace
