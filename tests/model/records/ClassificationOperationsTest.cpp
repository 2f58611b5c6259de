// The operations of the classification records: category codes, the kind of a payment mode and
// the kinds of VAT rates.

#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/RecordText.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Builds a category from its two deciding parts, the type byte (1 expense, 2 income) and the
// account code, leaving everything else as the constructor sets it.
Categorie CategorieWith(std::uint8_t type, const std::string& code) {
    Categorie c(type);
    P(code).CopyTo(c.noCompte);
    return c;
}

struct CodeCase {
    CategorieCode code;
    // A pointer to a const member test, so that one loop can run each code against the test that
    // must recognise it.
    bool (Categorie::*test)() const;
    std::uint8_t type;
    std::string text;
};

const std::vector<CodeCase> kCodes = {
    {CategorieCode::k751ECR, &Categorie::Is751ECR, 2, "751ECR"},
    {CategorieCode::k751ILL, &Categorie::Is751ILL, 2, "751ILL"},
    {CategorieCode::k751AVI, &Categorie::Is751AVI, 2, "751AVI"},
    {CategorieCode::k751MUS, &Categorie::Is751MUS, 2, "751MUS"},
    {CategorieCode::k751PHO, &Categorie::Is751PHO, 2, "751PHO"},
    {CategorieCode::k751GRA, &Categorie::Is751GRA, 2, "751GRA"},
    {CategorieCode::k4367FR, &Categorie::Is4367FR, 2, "4367FR"},
    {CategorieCode::k619100, &Categorie::Is619100, 1, "619100"},
    {CategorieCode::k629000, &Categorie::Is629000, 1, "629000"},
    {CategorieCode::k108CSG, &Categorie::Is108CSG, 1, "108CSG"},
    {CategorieCode::k108CRD, &Categorie::Is108CRD, 1, "108CRD"},
    {CategorieCode::k628200, &Categorie::Is628200, 1, "628200"},
    {CategorieCode::k619000, &Categorie::Is619000, 1, "619000"},
    {CategorieCode::k600000, &Categorie::Is600000, 1, "600000"},
    {CategorieCode::k109000, &Categorie::Is109000, 2, "109000"},
    {CategorieCode::k108000, &Categorie::Is108000, 1, "108000"},
};

// A code test looks at the type and the text together. With "751ECR" and type 2, "751ecr" passes
// too, while type 1, "751ECR0" and an empty code all fail.
TEST(CategorieCodes, EachTestWantsItsTypeAndItsCodeInAnyCase) {
    for (const CodeCase& c : kCodes) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE((CategorieWith(c.type, c.text).*c.test)());
        EXPECT_TRUE(CategorieWith(c.type, c.text).HasCode(c.code));
        std::string lower = c.text;
        // The cast to unsigned char keeps tolower within its defined range, since a plain char may
        // be negative.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE((CategorieWith(c.type, lower).*c.test)());
        // Flips between expense and income, so that the right text under the wrong type is
        // refused.
        const std::uint8_t otherType = c.type == Categorie::kExpense ? Categorie::kIncome : Categorie::kExpense;
        EXPECT_FALSE((CategorieWith(otherType, c.text).*c.test)());
        EXPECT_FALSE((CategorieWith(Categorie::kSavings, c.text).*c.test)());
        // One character more than the code must fail, which rules out a match on the prefix alone.
        EXPECT_FALSE((CategorieWith(c.type, c.text + "0").*c.test)());
        EXPECT_FALSE((CategorieWith(c.type, "").*c.test)());
    }
}

TEST(CategorieCodes, SetCodeWritesTheTypeAndTheCodeThatTheTestThenFinds) {
    for (const CodeCase& c : kCodes) {
        SCOPED_TRACE(c.text);
        Categorie categorie(Categorie::kSavings);
        // The old text has seven characters and each code in the table has six, so a length left
        // unchanged would show in the comparison below.
        P("7060000").CopyTo(categorie.noCompte);
        categorie.SetCode(c.code);
        EXPECT_EQ(categorie.type, c.type);
        EXPECT_EQ(Bytes(categorie.noCompte), c.text);
        EXPECT_TRUE((categorie.*c.test)());
    }
}

// The literal is split after \x83 because C is a hexadecimal digit and would otherwise be read as
// part of the escape.
TEST(CategorieCodes, AccentedLettersCountAsTheirBaseLetter) {
    // É (Mac Roman 0x83) in place of the E.
    EXPECT_TRUE(CategorieWith(2, "751\x83" "CR").Is751ECR());
}

TEST(RecordTextField, ALengthByteBeyondTheFieldStopsAtTheFieldsEnd) {
    Categorie c(Categorie::kExpense);
    P("619100XXXXXXXX").CopyTo(c.noCompte);
    // The length claims 200 characters, but the text read back has only the fourteen that fit in
    // the field.
    c.noCompte[0] = 200;
    // A visible mark in another field, which must not turn up in the text read.
    c.dontExportTiers = 'Y';
    EXPECT_EQ(Bytes(RecordText(c.noCompte)), "619100XXXXXXXX");
    // Read with the false length, the code is "619100XXXXXXXX" and not "619100".
    EXPECT_FALSE(c.Is619100());
    // Only the length byte changes. The X characters stay in the field, yet the code now matches
    // because the text ends after six characters.
    c.noCompte[0] = 6;
    EXPECT_TRUE(c.Is619100());
}

// Pins how the group tests overlap. An income account needs type 2 and a code starting with 7, so
// "7" alone counts while "4367FR" and an empty code do not. The other income accounts are those
// left once the artist codes are taken out, such as "706000". Being an expense depends on the type
// alone, so "751GRA" under type 1 is one.
TEST(CategorieCodes, CombinedTests) {
    struct Case {
        std::uint8_t type;
        std::string code;
        bool artist, artistExceptGRA, csg, anyExpense, incomeAccount, otherIncome, expense;
    };
    const std::vector<Case> cases = {
        {2, "751ECR", true, true, false, false, true, false, false},
        {2, "751pho", true, true, false, false, true, false, false},
        {2, "751GRA", true, false, false, false, true, false, false},
        {1, "751GRA", false, false, false, false, false, false, true},
        {1, "629000", false, false, true, true, false, false, true},
        {1, "108CSG", false, false, true, true, false, false, true},
        {1, "108CRD", false, false, false, false, false, false, true},
        {1, "619100", false, false, false, true, false, false, true},
        {1, "628200", false, false, false, true, false, false, true},
        {1, "619000", false, false, false, true, false, false, true},
        {2, "706000", false, false, false, false, true, true, false},
        {2, "7", false, false, false, false, true, true, false},
        {2, "4367FR", false, false, false, false, false, false, false},
        {2, "", false, false, false, false, false, false, false},
        {3, "706000", false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.code);
        const Categorie categorie = CategorieWith(c.type, c.code);
        EXPECT_EQ(categorie.IsArtistIncome(), c.artist);
        EXPECT_EQ(categorie.IsArtistIncomeExceptGRA(), c.artistExceptGRA);
        EXPECT_EQ(categorie.Is629000Or108CSG(), c.csg);
        // This group is narrower than all expenses: "108CRD" is an expense but is not in it, while
        // "108CSG" is.
        EXPECT_EQ(categorie.IsAnyExpenseCode(), c.anyExpense);
        EXPECT_EQ(categorie.IsIncomeAccount(), c.incomeAccount);
        EXPECT_EQ(categorie.IsOtherIncomeAccount(), c.otherIncome);
        EXPECT_EQ(categorie.IsExpense(), c.expense);
    }
}

// The type is always replaced, but the code is kept if its first digit already fits the class, 7
// for income and 6 for expense. So "706100" stays, "601000" becomes "700000", and a lone "6" is
// enough to be kept. An empty code gets the default.
TEST(CategorieCodes, MakeIncomeAndMakeExpenseKeepACodeOfTheirClass) {
    struct Case {
        void (Categorie::*make)();
        std::uint8_t fromType;
        std::string from;
        std::uint8_t type;
        std::string to;
    };
    const std::vector<Case> cases = {
        {&Categorie::MakeIncome, 1, "706100", 2, "706100"},
        {&Categorie::MakeIncome, 1, "601000", 2, "700000"},
        {&Categorie::MakeIncome, 3, "", 2, "700000"},
        {&Categorie::MakeExpense, 2, "6", 1, "6"},
        {&Categorie::MakeExpense, 2, "751ECR", 1, "600000"},
        {&Categorie::MakeExpense, 2, "", 1, "600000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Categorie categorie = CategorieWith(c.fromType, c.from);
        (categorie.*c.make)();
        EXPECT_EQ(categorie.type, c.type);
        EXPECT_EQ(Bytes(categorie.noCompte), c.to);
    }
    // The expense that MakeExpense writes is the one Is600000 recognises.
    Categorie made = CategorieWith(2, "");
    made.MakeExpense();
    EXPECT_TRUE(made.Is600000());
}

// The order of the checks matters: cheque book (1), transfer destination (4), deferred debits (2),
// then enabled credits (5). The first row satisfies all four at once and must give 1. When nothing
// fits, the result is false and the type stays 0.
TEST(ModeDeriveType, TakesTheFirstThatFitsAndOnlyForAnUntypedMode) {
    struct Case {
        std::string what;
        std::uint8_t type;
        std::uint16_t chequier, virement;
        std::uint8_t debitEnabled, debitKind, creditEnabled;
        bool derived;
        std::uint8_t expected;
    };
    const std::vector<Case> cases = {
        {"cheque book", 0, 3, 4, 1, 2, 1, true, 1},
        {"transfer destination", 0, 0, 4, 1, 2, 1, true, 4},
        {"deferred debits", 0, 0, 0, 1, 2, 1, true, 2},
        {"deferred but disabled debits", 0, 0, 0, 0, 2, 1, true, 5},
        {"relative debits", 0, 0, 0, 1, 1, 1, true, 5},
        {"credits enabled", 0, 0, 0, 0, 0, 1, true, 5},
        {"nothing", 0, 0, 0, 1, 1, 0, false, 0},
        {"already typed", 3, 7, 0, 0, 0, 0, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mode mode;
        mode.type = c.type;
        mode.chequierID = c.chequier;
        mode.virementID = c.virement;
        mode.debitModeType.Enabled = c.debitEnabled;
        // Kind 2 counts as deferred only while debits are enabled. With debits disabled the same
        // kind falls through to the credits and gives 5.
        mode.debitModeType.ModeType = c.debitKind;
        mode.creditModeType.Enabled = c.creditEnabled;
        // A mode of type 3 keeps it and reports false, even with a cheque book set.
        EXPECT_EQ(mode.DeriveType(), c.derived);
        EXPECT_EQ(mode.type, c.expected);
    }
}

// A rate's kind code and the four bytes that express it. Codes 9 and 10, for instance, differ only
// in the last byte, 0 against 1.
struct KindCase {
    std::uint8_t code;
    std::uint8_t affectation, typeOfTaux, typeOfTVA, immobilisation;
};

// The twenty kinds of rate, in code order.
const std::vector<KindCase> kKinds = {
    {1, 1, 1, 1, 0},  {2, 1, 2, 1, 0},  {3, 1, 1, 2, 0},  {4, 1, 2, 2, 0},  {5, 1, 3, 1, 0},
    {6, 1, 4, 1, 0},  {7, 1, 3, 2, 0},  {8, 1, 4, 2, 0},  {9, 4, 1, 1, 0},  {10, 4, 1, 1, 1},
    {11, 4, 1, 2, 0}, {12, 4, 1, 2, 1}, {13, 2, 0, 1, 0}, {14, 5, 1, 1, 0}, {15, 5, 1, 1, 1},
    {16, 5, 2, 1, 0}, {17, 5, 2, 1, 1}, {18, 3, 0, 0, 0}, {19, 6, 0, 0, 0}, {20, 7, 0, 0, 0},
};

// All four parameters have the same type, so the compiler accepts them in a wrong order; they
// follow the columns of the table above.
TauxTVA RateOfKind(std::uint8_t affectation, std::uint8_t typeOfTaux, std::uint8_t typeOfTVA,
                   std::uint8_t immobilisation) {
    TauxTVA rate;
    rate.affectation = affectation;
    rate.typeOfTaux = typeOfTaux;
    rate.typeOfTVA = typeOfTVA;
    rate.immobilisation = immobilisation;
    return rate;
}

TEST(TauxTVAKinds, EachOfTheTwentyCodesWritesItsFourBytesAndReadsBack) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(static_cast<int>(k.code));
        // No row of the table uses a 9 in these bytes, so one that SetKindCode left alone would be
        // noticed, even where the expected value is 0.
        TauxTVA rate = RateOfKind(9, 9, 9, 9);
        rate.SetKindCode(k.code);
        EXPECT_EQ(rate.affectation, k.affectation);
        EXPECT_EQ(rate.typeOfTaux, k.typeOfTaux);
        EXPECT_EQ(rate.typeOfTVA, k.typeOfTVA);
        EXPECT_EQ(rate.immobilisation, k.immobilisation);
        EXPECT_EQ(rate.GetKindCode(), k.code);
        // Reads the code from bytes that SetKindCode did not write, so two matching errors in
        // writing and reading cannot hide each other.
        EXPECT_EQ(RateOfKind(k.affectation, k.typeOfTaux, k.typeOfTVA, k.immobilisation).GetKindCode(), k.code);
    }
}

TEST(TauxTVAKinds, ACodeOutsideOneToTwentyChangesNothing) {
    for (std::uint8_t code : {0, 21, 255}) {
        // These bytes are code 17. Starting from code 1 would prove less, because unknown bytes
        // read as 1 as well.
        TauxTVA rate = RateOfKind(5, 2, 1, 1);
        rate.SetKindCode(code);
        EXPECT_EQ(rate.GetKindCode(), 17) << static_cast<int>(code);
    }
}

// The affectation decides which other bytes count. Sales (1) use the rate and the kind, so
// {1,2,2,1} is 4 whatever its last byte. Purchases (4) skip the rate, so {4,3,2,0} is 11, and
// acquisitions (5) skip the kind, so {5,2,0,0} is 16. Whatever finds no row falls back to 1.
TEST(TauxTVAKinds, BytesOutsideTheTableReadAsTheFirstCode) {
    struct Case {
        std::string what;
        TauxTVA rate;
        std::uint8_t code;
    };
    const std::vector<Case> cases = {
        {"sales of a third kind", RateOfKind(1, 1, 3, 0), 1},
        {"sales at a fifth rate", RateOfKind(1, 5, 1, 0), 1},
        {"sales ignore the fixed-asset flag", RateOfKind(1, 2, 2, 1), 4},
        {"purchases without a kind", RateOfKind(4, 1, 0, 1), 1},
        {"purchases whatever the rate", RateOfKind(4, 3, 2, 0), 11},
        {"acquisitions at a third rate", RateOfKind(5, 3, 1, 0), 1},
        {"acquisitions whatever the kind", RateOfKind(5, 2, 0, 0), 16},
        {"EU deliveries whatever the rest", RateOfKind(2, 4, 2, 1), 13},
        {"VAT payments whatever the rest", RateOfKind(7, 3, 3, 1), 20},
        {"no kind", RateOfKind(0, 1, 1, 0), 1},
        {"unknown kind", RateOfKind(8, 1, 1, 0), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rate.GetKindCode(), c.code) << c.what;
}

TEST(TauxTVAKinds, OnlySalesAndPurchasesAndUnknownKindsBearTheirRate) {
    for (std::uint8_t affectation = 0; affectation <= 11; ++affectation) {
        TauxTVA rate = RateOfKind(affectation, 1, 1, 0);
        rate.taux = 5.5;
        // Values 2, 3 and 5 to 9 bear no rate. Those above 9 are unknown and keep theirs, as 0
        // does.
        const bool bears = affectation == 0 || affectation == 1 || affectation == 4 || affectation > 9;
        EXPECT_EQ(rate.HasApplicableTaux(), bears) << static_cast<int>(affectation);
        // The stored rate is still 5.5 in each case; only the value handed out drops to zero.
        EXPECT_EQ(rate.GetApplicableTaux(), bears ? 5.5 : 0.0) << static_cast<int>(affectation);
    }
    // "Exports hors CE".
    TauxTVA exports;
    exports.taux = 20.0;
    // Code 18 sets affectation 3, so the 20.0 stored just before no longer applies.
    exports.SetKindCode(18);
    EXPECT_EQ(exports.GetApplicableTaux(), 0.0);
}

}  // namespace
