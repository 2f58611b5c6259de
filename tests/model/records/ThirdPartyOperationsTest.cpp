// The operations of third parties, addresses and VAT returns.

#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/AccountRecords.h"
#include "model/records/CompanyRecords.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Only a true array field fits, since N cannot be deduced from a pointer.
template <std::size_t N>
void Put(unsigned char (&field)[N], const std::string& text) {
    P(text).CopyTo(field);
}

template <class Getter>
std::string TextOf(Getter get) {
    // The buffer starts as a text of 99 x's. A getter that returns without writing is then seen as
    // such, and an empty result proves that it set the length byte to 0.
    Str255 text;
    std::memset(text, 'x', sizeof text);
    text[0] = 99;
    get(text);
    return Bytes(text);
}

// ---- Bank texts ------------------------------------------------------------------------------

struct BankCase {
    std::string prefix, etablissement, guichet, compte, cle;
    std::string iban;
};

UserTiers TiersWithBank(const BankCase& c) {
    UserTiers t;
    Put(t.banquePrefixIBAN, c.prefix);
    Put(t.banqueEtablissement, c.etablissement);
    Put(t.banqueGuichet, c.guichet);
    Put(t.banqueNoCompte, c.compte);
    Put(t.banqueCleRIB, c.cle);
    return t;
}

// The parts are joined first and then cut every four characters, so a group can span two fields:
// "FR76", "30002" and "00550" begin "FR76 3000 2005". A blank comes only before a character that
// follows a full group, so no text ends with one. The fullest case has 5 + 5 + 5 + 11 + 2 = 28
// characters, or 34 with its six blanks.
TEST(UserTiersBank, TheIBANIsGroupedByFourCharacters) {
    const std::vector<BankCase> cases = {
        {"", "", "", "", "", ""},
        {"FR76", "", "", "", "", "FR76"},
        {"FR76", "3", "", "", "", "FR76 3"},
        {"FR76", "3000", "", "", "", "FR76 3000"},
        {"FR76", "30002", "", "", "", "FR76 3000 2"},
        {"", "", "", "12345678901", "", "1234 5678 901"},
        // 24 characters: six full groups and no blank after the last.
        {"FR76", "30002", "00550", "0000157841", "", "FR76 3000 2005 5000 0015 7841"},
        // 27: six groups of four, then three.
        {"FR76", "30002", "00550", "0000157841Z", "25", "FR76 3000 2005 5000 0015 7841 Z25"},
        // 28, the most the fields hold: the seventh group is full too.
        {"FR761", "30002", "00550", "0000157841Z", "25", "FR76 1300 0200 5500 0001 5784 1Z25"},
    };
    for (const BankCase& c : cases) {
        const UserTiers t = TiersWithBank(c);
        EXPECT_EQ(TextOf([&](StringPtr s) { t.GetIBAN(s); }), c.iban) << c.iban;
    }
}

// Unlike the IBAN, these keep each field whole, with one blank between fields. An empty part
// therefore leaves two blanks in a row, or one at the end, and the remaining parts keep their
// place.
TEST(UserTiersBank, RIBAndSiretAreTheirPartsSeparatedByBlanks) {
    UserTiers t = TiersWithBank({"FR76", "30002", "00550", "0000157841Z", "25", ""});
    Put(t.siren, "732829320");
    Put(t.etablissement, "00074");
    EXPECT_EQ(TextOf([&](StringPtr s) { t.GetRIB(s); }), "30002 00550 0000157841Z 25");
    EXPECT_EQ(TextOf([&](StringPtr s) { t.GetSiret(s); }), "732829320 00074");
    // Every separator stays, empty parts or not.
    Put(t.banqueGuichet, "");
    Put(t.etablissement, "");
    EXPECT_EQ(TextOf([&](StringPtr s) { t.GetRIB(s); }), "30002  0000157841Z 25");
    EXPECT_EQ(TextOf([&](StringPtr s) { t.GetSiret(s); }), "732829320 ");
}

// ---- Social bodies ---------------------------------------------------------------------------

TEST(UserTiersSocialBodies, RecogniseTheirAccountCodesInAnyCase) {
    struct Case {
        std::string code;
        bool agessa, mda;
    };
    // The whole code must match, not just its beginning: 437AGE and 437AGESSA are both accepted,
    // but 437AGES, which lies between them, is not, nor is 437MDAX.
    const std::vector<Case> cases = {
        {"437AGE", true, false},   {"437age", true, false}, {"437AGESSA", true, false},
        {"437Agessa", true, false}, {"437AGES", false, false}, {"437MDA", false, true},
        {"437mda", false, true},   {"437MDAX", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        UserTiers t;
        Put(t.noCompte, c.code);
        EXPECT_EQ(t.IsAgessa(), c.agessa) << c.code;
        EXPECT_EQ(t.IsMDA(), c.mda) << c.code;
    }
}

TEST(UserTiersSocialBodies, MakeSetsTheOtherKindTheCodeAndTheWebSite) {
    UserTiers agessa;
    agessa.MakeAgessa();
    UserTiers mda;
    mda.MakeMDA();
    // The pairs hold pointers, so the loop checks the very records that were made and does not
    // copy them.
    for (const auto& [made, code] : {std::pair{&agessa, "437AGESSA"}, std::pair{&mda, "437MDA"}}) {
        EXPECT_EQ(made->type, 4) << code;
        EXPECT_EQ(Bytes(made->noCompte), code);
        // With a start position of 0, rfind can match only at the beginning: it gives 0 when the
        // text has the prefix and npos otherwise.
        EXPECT_EQ(Bytes(made->web).rfind("http://www.", 0), 0u) << code;
    }
    // The codes written by the two Make methods have to be among those the Is methods accept, so a
    // change to one side needs the other.
    EXPECT_TRUE(agessa.IsAgessa());
    EXPECT_TRUE(mda.IsMDA());
    EXPECT_NE(Bytes(mda.web), Bytes(agessa.web));
}

// ---- External ids ----------------------------------------------------------------------------

class ExternIDs : public ::testing::Test {
protected:
    // The getter's own result is dropped here. A missing id shows as an empty text, and the tests
    // that need the result call the getter directly.
    std::string Get(const UserTiers& t, bool person) {
        return TextOf([&](StringPtr s) {
            if (person)
                t.GetPersonExternID(set, s);
            else
                t.GetCompanyExternID(set, s);
        });
    }
    // Reads the set by id, without going through the third party's link, to show what was really
    // stored.
    std::string StoredText(std::int16_t id) {
        QLRExternID record;
        set.Get(id, &record, sizeof record);
        return Bytes(record.id);
    }
    std::string NameOf(std::int16_t id) {
        Str255 name;
        set.GetName(id, name);
        return Bytes(name);
    }

    // The storage must stay declared before the set: members are built in order, the set is given
    // the storage's address, and it is destroyed before the storage.
    testing_sets::EncodedStorage storage;
    CPResourceSet_T<QLRExternID> set{&storage, FourCC("EXID"),
                                     {&QLRExternID::ConvertToStorage, &QLRExternID::ConvertFromStorage}};
};

TEST_F(ExternIDs, AnEmptyTextWithoutALinkChangesNothing) {
    UserTiers t;
    // The result tells whether something changed. With no text and no link there is nothing to
    // store or remove, so it is false.
    EXPECT_FALSE(t.SetPersonExternID(set, P("")));
    EXPECT_FALSE(t.SetCompanyExternID(set, P("")));
    EXPECT_EQ(set.CountResources(), 0);
    EXPECT_EQ(t.personExternID, 0);
    Str255 text;
    // The text is not initialised here, so the getter has to empty it even when it returns false.
    EXPECT_FALSE(t.GetPersonExternID(set, text));
    EXPECT_EQ(Bytes(text), "");
}

TEST_F(ExternIDs, ANewTextIsStoredUnderAFreshIdNamedAfterTheThirdParty) {
    UserTiers t;
    // The billing name is filled as well, to show that it is used neither for the person, who has
    // a name, nor for the company, named after its billing company.
    Put(t.nom, "Durand");
    Put(t.facturation.nom, "Facturation");
    Put(t.facturation.societe, "Durand SA");
    ASSERT_TRUE(t.SetPersonExternID(set, P("person-1")));
    ASSERT_TRUE(t.SetCompanyExternID(set, P("company-1")));
    EXPECT_EQ(set.CountResources(), 2);
    EXPECT_NE(t.personExternID, 0);
    EXPECT_NE(t.companyExternID, t.personExternID);
    // The set takes signed 16-bit ids, hence the cast of the link.
    EXPECT_EQ(NameOf(static_cast<std::int16_t>(t.personExternID)), "Durand");
    EXPECT_EQ(NameOf(static_cast<std::int16_t>(t.companyExternID)), "Durand SA");
    EXPECT_EQ(Get(t, true), "person-1");
    EXPECT_EQ(Get(t, false), "company-1");
}

TEST_F(ExternIDs, APersonWithoutANameIsNamedAfterTheBillingName) {
    UserTiers t;
    Put(t.facturation.nom, "Martin");
    ASSERT_TRUE(t.SetPersonExternID(set, P("p")));
    EXPECT_EQ(NameOf(static_cast<std::int16_t>(t.personExternID)), "Martin");
}

TEST_F(ExternIDs, ALinkedRecordIsRewrittenThenRemovedWithItsLink) {
    UserTiers t;
    Put(t.nom, "Durand");
    ASSERT_TRUE(t.SetPersonExternID(set, P("first")));
    const std::uint16_t id = t.personExternID;
    // A second text goes into the record already linked: same id and still one record, so the link
    // stays valid and no orphan is left behind.
    ASSERT_TRUE(t.SetPersonExternID(set, P("second")));
    EXPECT_EQ(t.personExternID, id);
    EXPECT_EQ(set.CountResources(), 1);
    EXPECT_EQ(StoredText(static_cast<std::int16_t>(id)), "second");

    // An empty text on a live link removes the record and sets the link back to 0. This counts as
    // a change, so the result is true, unlike the empty text without a link.
    ASSERT_TRUE(t.SetPersonExternID(set, P("")));
    EXPECT_EQ(set.CountResources(), 0);
    EXPECT_EQ(t.personExternID, 0);
    EXPECT_EQ(Get(t, true), "");
}

TEST_F(ExternIDs, ALinkToAMissingRecordReadsFalseAndGetsANewRecord) {
    UserTiers t;
    // The set is empty, so the link 42 leads nowhere. Reading fails and an empty text has nothing
    // to remove, but a real text gets a record of its own instead of failing. The id it receives
    // is left open.
    t.companyExternID = 42;
    Str255 text;
    EXPECT_FALSE(t.GetCompanyExternID(set, text));
    EXPECT_FALSE(t.SetCompanyExternID(set, P("")));
    ASSERT_TRUE(t.SetCompanyExternID(set, P("c")));
    EXPECT_EQ(set.CountResources(), 1);
    EXPECT_EQ(Get(t, false), "c");
}

// ---- Addresses -------------------------------------------------------------------------------

FactureAddress Address(const std::vector<std::string>& texts) {
    // Exactly these eight positions are read without a bounds check, so a list needs at least
    // eight texts. The last name comes before the first name here, although the printed line has
    // them the other way round.
    FactureAddress a;
    Put(a.societe, texts[0]);
    Put(a.nom, texts[1]);
    Put(a.prenom, texts[2]);
    Put(a.adresse1, texts[3]);
    Put(a.adresse2, texts[4]);
    Put(a.cp, texts[5]);
    Put(a.ville, texts[6]);
    Put(a.pays, texts[7]);
    return a;
}

std::vector<std::string> LinesOf(const FactureAddress& a) {
    std::vector<std::string> lines;
    // Six lines at most can be printed, so the seventh is always empty. Past the last line GetLine
    // still returns true with an empty text, so its result cannot serve to end a loop.
    for (int n = 1; n <= 7; ++n) {
        Str255 line;
        EXPECT_TRUE(a.GetLine(n, line));
        lines.push_back(Bytes(line));
    }
    return lines;
}

TEST(FactureAddressLines, AreTheNonEmptyLinesOfThePrintedAddressInOrder) {
    struct Case {
        std::string what;
        std::vector<std::string> texts;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"full",
         {"Durand SA", "Durand", "Paul", "1 rue Haute", "B\x89t. A", "75001", "Paris", "France"},
         {"Durand SA", "Paul Durand", "1 rue Haute", "B\x89t. A", "75001 Paris", "France", ""}},
        {"no company, no second line",
         {"", "Durand", "Paul", "1 rue Haute", "", "75001", "Paris", ""},
         {"Paul Durand", "1 rue Haute", "75001 Paris", "", "", "", ""}},
        {"one part of each joined line",
         {"", "Durand", "", "", "", "", "Paris", ""},
         {"Durand", "Paris", "", "", "", "", ""}},
        {"first name and postcode alone",
         {"", "", "Paul", "", "", "75001", "", ""},
         {"Paul", "75001", "", "", "", "", ""}},
        {"empty", {"", "", "", "", "", "", "", ""}, {"", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesOf(Address(c.texts)), c.lines) << c.what;
    Str255 line;
    EXPECT_TRUE(Address(cases[0].texts).GetLine(0, line));
    EXPECT_EQ(Bytes(line), "");
}

TEST(FactureAddressCompare, EveryTextCountsExactly) {
    const std::vector<std::string> texts = {"S", "N", "P", "A1", "A2", "CP", "V", "Pays"};
    const FactureAddress base = Address(texts);
    EXPECT_TRUE(base.Equals(Address(texts)));
    EXPECT_FALSE(base.Differs(Address(texts)));
    EXPECT_FALSE(base.IsEmpty());
    EXPECT_TRUE(FactureAddress().IsEmpty());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::vector<std::string> changed = texts;
        // One text is changed at a time, so a field left out of the comparison fails under its own
        // index.
        changed[i] = "x" + texts[i];
        EXPECT_TRUE(base.Differs(Address(changed))) << i;
        // The reverse check: a single filled text, whichever it is, is enough for the address not
        // to be empty.
        std::vector<std::string> lower(8, "");
        lower[i] = "a";
        EXPECT_FALSE(Address(lower).IsEmpty()) << i;
    }
    std::vector<std::string> caseChanged = texts;
    // Only the case of the town differs, and that already makes the addresses unequal.
    caseChanged[6] = "v";
    EXPECT_FALSE(base.Equals(Address(caseChanged)));
}

TEST(UserAddress, IsEmptyOnlyWhenAllFourteenTextsAreAndClearEmptiesThem) {
    QLRUserAddress address;
    EXPECT_TRUE(address.IsEmpty());
    unsigned char* fields[] = {address.company, address.lastName, address.firstName, address.address1,
                               address.address2, address.cp,       address.town,      address.country,
                               address.phone,    address.fax,      address.email,     address.siren,
                               address.etablissement, address.codeAPE};
    for (unsigned char* field : fields) {
        // A one-character text goes into one field at a time. Clear must then empty that very
        // field, which also gives the next turn an empty address to start from.
        field[0] = 1;
        field[1] = 'x';
        EXPECT_FALSE(address.IsEmpty());
        address.Clear();
        EXPECT_TRUE(address.IsEmpty());
    }
}

// ---- VAT returns -----------------------------------------------------------------------------

TEST(DeclarationTVACompute, BalancesTheReturn) {
    struct Case {
        std::string what;
        double tvaN, tvaR, tvaNDom, tvaRDom, ded, dedImmo, credit, remboursement;
        bool round;
        double due, aReporter, aReverser;
    };
    // The amount due is the four VAT amounts less the two deductions and the earlier credit: 1000
    // + 200 + 30 + 4 - 100 - 50 - 25 = 1059. A negative balance is a credit, and the refund asked
    // for comes off what is carried forward: -500 with 200 refunded leaves 300. At 0 the refund
    // has no effect. With rounding, 20.5 becomes 21 and 1.5 becomes 2, so 10 - 21 = -11 leaves 9.
    const std::vector<Case> cases = {
        {"credit with a refund request", 1000, 0, 0, 0, 1500, 0, 0, 200, false, -500, 300, 0},
        {"VAT to pay", 1000, 200, 30, 4, 100, 50, 25, 0, false, 1059, 0, 1059},
        {"nothing due", 500, 0, 0, 0, 300, 200, 0, 80, false, 0, 0, 0},
        {"unrounded", 100.5, 0, 0, 0, 0, 0, 0, 0, false, 100.5, 0, 100.5},
        {"rounded half away from zero", 100.5, 0.4, 0, 0, 0, 0, 0, 0, true, 101, 0, 101},
        {"rounded deductions", 10, 0, 0, 0, 20.5, 0, 0, 1.5, true, -11, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeclarationTVA d;
        d.tvaN = c.tvaN;
        d.tvaR = c.tvaR;
        d.tvaN_dom = c.tvaNDom;
        d.tvaR_dom = c.tvaRDom;
        d.tvaDed = c.ded;
        d.tvaDedImmo = c.dedImmo;
        d.tvaCredit = c.credit;
        d.tvaDemandeRemboursement = c.remboursement;
        // What an earlier computation left.
        d.tvaCreditAReporter = 7;
        d.tvaAReverser = 7;
        d.Compute(c.round);
        EXPECT_DOUBLE_EQ(d.tvaDue, c.due);
        EXPECT_DOUBLE_EQ(d.tvaCreditAReporter, c.aReporter);
        // At most one of the two amounts applies, and the other must be reset to 0, not left at
        // the 7 put there before.
        EXPECT_DOUBLE_EQ(d.tvaAReverser, c.aReverser);
    }
}

TEST(DeclarationTVACompute, RoundsOnlyTheBasesAndVATAmountsItUses) {
    DeclarationTVA d;
    d.baseN = 1234.5;
    d.baseR = -2.5;
    d.baseN_dom = 0.49;
    d.baseR_dom = 9.51;
    d.tvaDedImmo = 3.5;
    d.ventes = 10.4;
    d.tvaAcquisitionCEE = 1.6;
    // Rounding is written back into the fields, so the figures shown agree with the total. Halves
    // go away from zero: 1234.5 gives 1235 and -2.5 gives -3, where rounding to even would give
    // 1234 and -2.
    d.Compute(true);
    EXPECT_EQ(d.baseN, 1235.0);
    EXPECT_EQ(d.baseR, -3.0);
    EXPECT_EQ(d.baseN_dom, 0.0);
    EXPECT_EQ(d.baseR_dom, 10.0);
    EXPECT_EQ(d.tvaDedImmo, 4.0);
    // These two take no part in the balance and keep their decimals even when rounding is on.
    EXPECT_EQ(d.ventes, 10.4);
    EXPECT_EQ(d.tvaAcquisitionCEE, 1.6);

    DeclarationTVA unrounded;
    unrounded.baseN = 1234.5;
    // Without rounding, the base passes through Compute unchanged.
    unrounded.Compute(false);
    EXPECT_EQ(unrounded.baseN, 1234.5);
}

}  // namespace
