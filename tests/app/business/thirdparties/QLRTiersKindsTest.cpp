// The kinds of third parties: their names, the live set of one kind following the group's set, and
// the chart rows made of categories, third parties and VAT rates.

#include "app/business/thirdparties/QLRTiersKinds.h"
#include "tests/app/business/thirdparties/TiersTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_tiers;
using testing_pstring::Bytes;

// The names compare as raw Pascal string bytes, so é is written \x8E, its Mac Roman code. In
// "Employ\x8Es" the escape ends at the s because s is not a hexadecimal digit; a plural starting
// with a to f there would be swallowed into it.
TEST(TiersKindsTest, EachKindHasItsSingularAndPluralNames) {
    struct Case {
        std::uint8_t kind;
        const char* singular;
        const char* plural;
    };
    // Kinds 1 to 5 have names. 0 and 6 sit just outside that range on either side and must give an
    // empty string in both forms.
    const Case cases[] = {{1, "Client", "Clients"},
                          {2, "Fournisseur", "Fournisseurs"},
                          {3, "Employ\x8E", "Employ\x8Es"},
                          {4, "Autre tiers", "Autres tiers"},
                          {5, "Associ\x8E", "Associ\x8Es"},
                          {0, "", ""},
                          {6, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Bytes(TiersKindName(c.kind, false).GetPtr()), c.singular) << int(c.kind);
        EXPECT_EQ(Bytes(TiersKindName(c.kind, true).GetPtr()), c.plural) << int(c.kind);
    }
    // The third argument, left out above, keeps the capital by default; false gives the lower-case
    // form used inside a sentence.
    EXPECT_EQ(Bytes(TiersKindName(2, true, false).GetPtr()), "fournisseurs");
}

class TiersSubSetTest : public TiersTest {};

// All three sets are opened before the kind changes, so the later checks pass only if an open set
// follows the group without being rebuilt. Counts are compared with those taken at the start,
// which keeps the test independent of how many clients and suppliers the fixture holds.
TEST_F(TiersSubSetTest, AClientTurnedSupplierMovesBetweenTheOpenSets) {
    QLRUserSubTiersResourceSet clients(*group, qlr_tiers_kind::kClient);
    QLRUserSubTiersResourceSet fournisseurs(*group, qlr_tiers_kind::kFournisseur);
    QLRUserSubTiersResourceSet employes(*group, qlr_tiers_kind::kEmploye);
    const std::int32_t clientCount = clients.CountResources();
    const std::int32_t fournisseurCount = fournisseurs.CountResources();
    // The lookup ignores case: "martin" here and "MARTIN" further down both find the record named
    // Martin.
    EXPECT_TRUE(clients.ExistsNamed(testing_pstring::P("martin").GetPtr()));
    EXPECT_GT(clients.IndexOf(martin), 0);
    EXPECT_EQ(employes.CountResources(), 0);

    SetKind(martin, qlr_tiers_kind::kFournisseur);
    EXPECT_EQ(clients.CountResources(), clientCount - 1);
    EXPECT_FALSE(clients.ExistsNamed(testing_pstring::P("Martin").GetPtr()));
    EXPECT_EQ(fournisseurs.CountResources(), fournisseurCount + 1);
    EXPECT_TRUE(fournisseurs.ExistsNamed(testing_pstring::P("MARTIN").GetPtr()));
    // Dupont is still a client: the change took out the one record and did not empty the set.
    EXPECT_TRUE(clients.ExistsNamed(testing_pstring::P(kDupont).GetPtr()));
}

TEST(PlanItemTest, RowsTakeTheirKindNumberAndFlagsFromTheRecord) {
    struct TiersCase {
        std::uint8_t type;
        std::uint8_t kind;
    };
    // The row's kind is not simply type + 1: 1, 2 and 3 give 2, 3 and 4, but 4 gives 6 and 5 stays
    // 5. A type outside 1 to 5, such as 0 or 7, gives kind 0 while the row still keeps the raw
    // type.
    for (const TiersCase c : {TiersCase{1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 5}, {0, 0}, {7, 0}}) {
        UserTiers tiers;
        tiers.type = c.type;
        CopyPString(tiers.noCompte, testing_pstring::P("411DUP").GetPtr(), 15);
        const QLRPlanItem row(12, testing_pstring::P("Dupont").GetPtr(), tiers);
        EXPECT_EQ(row.kind, c.kind) << int(c.type);
        EXPECT_EQ(row.tiersType, c.type);
        EXPECT_EQ(row.categorieType, 0);
        EXPECT_EQ(row.recordId, 12);
        EXPECT_EQ(Bytes(row.number), "411DUP");
        EXPECT_EQ(Bytes(row.label), "Dupont");
    }

    Categorie categorie(2);
    // The record is given 3 and the row must show 1, so the row holds a plain 0 or 1 flag. The
    // purchase and sale flag beside it has to stay 0.
    categorie.dontExportTiers = 3;
    CopyPString(categorie.noCompte, testing_pstring::P("706").GetPtr(), 14);
    const QLRPlanItem income(4, testing_pstring::P("Ventes").GetPtr(), categorie);
    EXPECT_EQ(income.kind, 9);
    EXPECT_EQ(income.categorieType, 2);
    EXPECT_EQ(income.dontExportTiers, 1);
    EXPECT_EQ(income.dontExportAchatVente, 0);
    EXPECT_EQ(Bytes(income.number), "706");
    // A category of type 2 gives kind 9, but type 4 has no kind of its own here and falls back to
    // 0.
    EXPECT_EQ(QLRPlanItem(4, testing_pstring::P("X").GetPtr(), Categorie(4)).kind, 0);

    TauxTVA taux;
    taux.taux = 20.0;
    CopyPString(taux.noCompte, testing_pstring::P("44571").GetPtr(), 15);
    // The row keeps the rate record itself besides the account number, so the exact 20.0 can be
    // read back without parsing the label.
    const QLRPlanItem vat(2, testing_pstring::P("20 %").GetPtr(), taux);
    EXPECT_EQ(vat.kind, 7);
    EXPECT_DOUBLE_EQ(vat.tauxTVA.taux, 20.0);
    EXPECT_EQ(Bytes(vat.number), "44571");

    // Without a record the constructor makes a section heading: no account number (length byte 0),
    // and kind 3, the same as a supplier's row above.
    const QLRPlanItem section(3, testing_pstring::P("Comptes fournisseurs").GetPtr());
    EXPECT_EQ(section.isSection, 1);
    EXPECT_EQ(section.kind, 3);
    EXPECT_EQ(section.number[0], 0);
    EXPECT_EQ(QLRPlanItem().kind, 0);
}

}  // namespace
