// What the account computes for the operations it makes: the VAT part of an amount, the amount
// of an automatic operation, and the field texts of an operation written as one record.

#include "tests/documents/account/AccountTesting.h"
#include "tests/testing/FieldExportTesting.h"

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/describe/CPImExStructure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_account;

// Each test gets a new plain account and calls its computing and exporting methods directly. Rates
// are added to the account where needed; records are built in memory and passed in.
class TemplatesTest : public AccountTest {
protected:
    void SetUp() override { compte = New("Courant.cpt"); }

    void AddRate(std::int16_t id, double taux, std::uint8_t affectation = 0) {
        TauxTVA rate;
        // The rate is a percentage: 20.0 stands for 20 %.
        rate.taux = taux;
        rate.affectation = affectation;
        CPPString name = testing_pstring::P("Taux " + std::to_string(id));
        compte->GetTauxTVASet()->Add(id, name, &rate, sizeof rate);
    }

    std::unique_ptr<QLR3Compte> compte;
};

TEST_F(TemplatesTest, TheVatPartOfAnAmountWithOrWithoutVat) {
    AddRate(1, 20.0);
    AddRate(2, 20.0, 3);  // exports bear no VAT
    AddRate(3, -100.0);
    // Without VAT the part is amount × rate: -33.33 × 0.2 = -6.67. With VAT it is the amount less
    // its rounded net: 10 / 1.2 = 8.33, leaving 1.67. Rates 0 and 9 are not in the set and give 0.
    // A rate of -100 % would make the divisor 0 for an amount with VAT, so that case gives 0 too.
    const struct {
        std::int16_t rate;
        bool withoutVat;
        double amount;
        double vat;
    } cases[] = {
        {1, true, 100.0, 20.0}, {1, false, 120.0, 20.0}, {1, false, 10.0, 1.67}, {1, true, -33.33, -6.67},
        {2, true, 100.0, 0.0},  {2, false, 120.0, 0.0},  {0, true, 100.0, 0.0},  {9, false, 120.0, 0.0},
        {3, false, 50.0, 0.0},  {3, true, 50.0, -50.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + (c.withoutVat ? " without VAT " : " with VAT ") +
                     std::to_string(c.amount));
        EXPECT_DOUBLE_EQ(compte->ComputeTVA(c.rate, c.withoutVat, c.amount), c.vat);
    }
    // The group's number of decimals governs the rounding: with none, 10 / 1.2 becomes 8.
    group.SetDecimales(0);
    EXPECT_DOUBLE_EQ(compte->ComputeTVA(1, false, 10.0), 2.0) << "10 - 8";
}

TEST_F(TemplatesTest, AnAutomaticOperationsAmountIsItsFormulaSignedByItsDirection) {
    // A debCred of 0 makes the amount negative, 1 leaves it positive. The formula takes a decimal
    // comma, and its function yields the record's number, here 3: 12,5 + 3 gives -15.5 as a debit.
    // A formula that can't be evaluated still makes a fictive operation, with amount 0 and no
    // alert; an empty formula counts as 0.
    const struct {
        std::string montant;
        std::uint8_t debCred;
        std::uint8_t fictive;
        bool made;
        double amount;
    } cases[] = {
        {"100", 0, 0, true, -100.0},         {"100", 1, 0, true, 100.0},    {"Ni\x8Fme()*10", 1, 0, true, 30.0},
        {"12,5+Ni\x8Fme()", 0, 0, true, -15.5}, {"2+(", 1, 1, true, 0.0},       {"", 1, 0, true, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.montant);
        OperationAuto automatic;
        preference_testing::SetText(automatic.montant, c.montant);
        automatic.debCred = c.debCred;
        automatic.fictive = c.fictive;
        automatic.number = 3;
        Operation operation;
        // Starting from 7 shows that a result of 0 was really written.
        operation.montant = 7.0;
        EXPECT_EQ(compte->MakeOperationFromAuto(automatic, 5, operation, 1, 0), c.made);
        EXPECT_DOUBLE_EQ(operation.montant, c.amount);
    }

    OperationAuto broken;
    preference_testing::SetText(broken.montant, "2+(");
    Operation operation;
    operation.montant = 7.0;
    // The alert is announced before the call that raises it. Unlike the fictive case above, an
    // operation that is not fictive is refused and the user is told which formula failed.
    prompts.ExpectAlert("Impossible d'\xC3\xA9valuer la formule : 2+(\xC2\xA0!");
    EXPECT_FALSE(compte->MakeOperationFromAuto(broken, 5, operation, 1, 0));
    // Even when refused, the operation does not keep its former amount of 7.
    EXPECT_DOUBLE_EQ(operation.montant, 0.0);
}

using testing_export::NamedColumns;
using testing_export::Written;

TEST_F(TemplatesTest, FieldsAreWrittenByNameAndANameWithoutFieldAsItIs) {
    Operation operation = MakeOperation("Loyer", -100.0);
    // The split lines take -60 of the -100.
    operation.montantSousOp = -60.0;
    operation.sousOpsNbr = 2;
    // "Bidule" matches no field and is written as it is, and the empty name leaves an empty cell,
    // so the later columns keep their places.
    NamedColumns withCount({"Libell\x8E", "Bidule", "", "Montant", "Nbr de sous-op\x8Erations"});
    NamedColumns withoutCount({"Libell\x8E", "Montant"});
    // The result tells whether the columns include the number of split lines: true with the first
    // set, false with the second.
    bool splits = false;
    EXPECT_EQ(Written([&](CPFormattedStream& text) { splits = compte->ExportOperationFields(operation, withCount, text); }),
              "Loyer\tBidule\t\t-100\t2\r");
    EXPECT_TRUE(splits);
    EXPECT_EQ(Written([&](CPFormattedStream& text) {
                  splits = compte->ExportOperationFields(operation, withoutCount, text);
              }),
              "Loyer\t-100\r");
    EXPECT_FALSE(splits);
    // The remainder is -100 - (-60) = -40; exporting the operation above gave the full -100.
    EXPECT_EQ(Written([&](CPFormattedStream& text) { compte->ExportOpCompFields(operation, withoutCount, text); }),
              "Loyer\t-40\r") << "what the split lines leave";

    NamedColumns splitColumns({"Date", "Libell\x8E", "Montant", "Mode"});
    EXPECT_EQ(Written([&](CPFormattedStream& text) {
                  // Columns that don't apply to a split line still get their tab, so its cells
                  // stay lined up with those of the operations.
                  compte->ExportSousOperationFields(MakeSplit("Ligne", -60.0), splitColumns, text);
              }),
              "\tLigne\t-60\t\r") << "a split line has no date and no mode";
}

}  // namespace
