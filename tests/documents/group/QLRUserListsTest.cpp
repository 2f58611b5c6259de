// The lists a company group shares with its accounts, kept consistent across the group's articles
// and invoices and its open (or hidden-opened) accounts, and the filing of categories.

#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_group_comptes;
using testing_pstring::Bytes;
using testing_pstring::P;

using GroupListsTest = GroupComptesTest<>;

// The rename is made while one account is closed and the other open: the savings account shows
// what a rename leaves alone, and the current account shows what it rewrites at once.
TEST_F(GroupListsTest, RenamingAGroupCategoryToAnotherMergesThemInArticlesAndOpenAccounts) {
    QLRUserPreferences& group = NewGroup();
    CPResourceSet* categories = group.GetCategoriesSet();
    const std::int16_t loyer = AddNamed<Categorie>(categories, "Loyer");
    const std::int16_t logement = AddNamed<Categorie>(categories, "Logement");
    Article article;
    // Ids are signed 16-bit numbers in the sets and unsigned in the records that refer to them, so
    // they are cast when stored and again when compared.
    article.categorie = static_cast<std::uint16_t>(loyer);
    const std::int16_t bail = AddNamed(group.GetArticlesSet(), "Bail", article);

    // Both accounts take both categories; the savings account then closes.
    QLRCompte* livret = group.OpenCompte(2, false);
    ASSERT_NE(livret, nullptr);
    Close(livret);
    QLRCompte* courant = group.OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    // The operation takes the id of the account's own "Loyer", looked up by name in the account's
    // set; `loyer` is an id of the group's set and must not be used here.
    const std::uint32_t position = AddOperation(*courant, &Operation::categorie, IdOf(courant->GetCategoriesSet(), "Loyer"));

    // `where` receives the name of the place of use. The article lies in the group file itself, so
    // that name is the group's and not an account's.
    Str255 where;
    EXPECT_TRUE(group.IsCategorieUsedInGroup(loyer, where));
    EXPECT_EQ(Bytes(where), "Societe.soc") << "an article uses it";

    // In both renames a record named "Logement" already exists. Here it is the renamed record
    // itself, and a merge would move its uses onto itself and then remove it.
    group.RenameGroupCategorie(logement, P("Logement"));
    EXPECT_TRUE(categories->Exists(logement)) << "its own name: nothing changes";
    EXPECT_TRUE(categories->Exists(loyer));

    // The record that already has the name survives with its id, and the renamed one goes. What
    // pointed at `loyer` must then point at `logement`, or it would name a removed record.
    group.RenameGroupCategorie(loyer, P("Logement"));
    EXPECT_FALSE(categories->Exists(loyer));
    // The local article still holds the id it was added with, so it is read again from the set
    // before the check.
    group.GetArticlesSet()->Get(bail, &article, sizeof article);
    EXPECT_EQ(article.categorie, static_cast<std::uint16_t>(logement));
    EXPECT_EQ(IdOf(courant->GetCategoriesSet(), "Loyer"), 0) << "the open account merged its two";
    Operation operation;
    courant->GetOperation(position, operation);
    EXPECT_EQ(operation.categorie, static_cast<std::uint16_t>(IdOf(courant->GetCategoriesSet(), "Logement")));

    // The savings account opens after the merge and still has both names: opening takes in the
    // group's categories but does not drop the account's own that the group has lost.
    livret = group.OpenCompte(2, false);
    ASSERT_NE(livret, nullptr);
    EXPECT_NE(IdOf(livret->GetCategoriesSet(), "Loyer"), 0) << "a closed account keeps both";
    EXPECT_NE(IdOf(livret->GetCategoriesSet(), "Logement"), 0);
}

// Each account that opens takes the group's third parties as they stand then, whatever an account
// opened before took: one that an open account brought into the group, and those the group
// renamed, rewrote, removed or added since, their count left as it was.
TEST_F(GroupListsTest, AnAccountOpeningTakesTheGroupsThirdPartiesAsTheyStandThen) {
    QLRUserPreferences& group = NewGroup();
    CPResourceSet* tiers = group.GetTiersSet();
    // One record serves the three third parties. Its target of 100.0 is the old value, against
    // which the rewritten 250.0 is told apart at the end.
    UserTiers record;
    record.objectif = 100.0;
    const std::int16_t dupont = AddNamed(tiers, "Dupont", record);
    const std::int16_t durand = AddNamed(tiers, "Durand", record);
    const std::int16_t bernard = AddNamed(tiers, "Bernard", record);

    QLRCompte* livret = group.OpenCompte(2, false);
    ASSERT_NE(livret, nullptr);
    ASSERT_NE(IdOf(livret->GetTiersSet(), "Dupont"), 0);
    // Nothing is called on the group here: adding to the open account's set is enough for the name
    // to appear in the group's set.
    AddNamed<UserTiers>(livret->GetTiersSet(), "Petit");
    ASSERT_NE(IdOf(tiers, "Petit"), 0) << "the open account's own third party joins the group";
    Close(livret);
    // A second account takes the same list before the group changes.
    QLRCompte* courant = group.OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    ASSERT_NE(IdOf(courant->GetTiersSet(), "Petit"), 0);
    Close(courant);

    // One change of each kind follows, made with no account open: "Dupont" keeps its id under a
    // new name, "Durand" gets a new target, "Bernard" goes and "Martin" comes.
    CPPString renamed = P("Dupond");
    tiers->SetName(dupont, renamed.GetPtr());
    record.objectif = 250.0;
    tiers->Set(durand, &record, sizeof record);
    tiers->Remove(bernard);
    AddNamed<UserTiers>(tiers, "Martin");

    // An account made now starts without any of them.
    QLRContainerCompte* made = nullptr;
    ASSERT_TRUE(app.NewCompte(Spec("Caisse.cpt"), made, 0));
    // The container belongs to the test and is deleted before the group takes the account by its
    // file. The account is then the third of the group, after the two opened above.
    delete made;
    ASSERT_NE(group.AddCompte(Spec("Caisse.cpt"), 0), 0);
    QLRCompte* caisse = group.OpenCompte(3, false);
    ASSERT_NE(caisse, nullptr);
    CPResourceSet* taken = caisse->GetTiersSet();
    // "Petit" is the name that came in through the savings account, so it reaches this account by
    // way of the group.
    for (const char* name : {"Dupond", "Durand", "Martin", "Petit"})
        EXPECT_NE(IdOf(taken, name), 0) << name;
    // These are the names that a list kept from the two earlier openings would still give.
    EXPECT_EQ(IdOf(taken, "Dupont"), 0);
    EXPECT_EQ(IdOf(taken, "Bernard"), 0);
    UserTiers durandTaken;
    taken->Get(IdOf(taken, "Durand"), &durandTaken, sizeof durandTaken);
    EXPECT_EQ(durandTaken.objectif, 250.0);
}

TEST_F(GroupListsTest, AUseTestLooksIntoClosedAccountsOpeningThemHidden) {
    QLRUserPreferences& group = NewGroup();
    const std::int16_t tiers = AddNamed<UserTiers>(group.GetTiersSet(), "Dupont");
    QLRCompte* livret = group.OpenCompte(2, false);
    ASSERT_NE(livret, nullptr);
    // The operation refers to the account's own id for "Dupont", while the question below is put
    // with the group's id `tiers`.
    AddOperation(*livret, &Operation::tiers, IdOf(livret->GetTiersSet(), "Dupont"));
    // With the account closed, the operation can be found only by opening the account's file for
    // the question.
    Close(livret);

    Str255 where;
    EXPECT_TRUE(group.IsTiersUsedInGroup(tiers, where));
    EXPECT_EQ(Bytes(where), "Livret");
    EXPECT_FALSE(group.IsTiersUsedInGroup(999, where)) << "an id the group lacks";
}

TEST_F(GroupListsTest, ADeletedModeLeavesEveryInvoiceAndTheOpenAccountsThatDoNotUseIt) {
    QLRUserPreferences& group = NewGroup();
    // The byte 0x8F is an e with a grave accent in Mac Roman. The escape ends by itself at the q,
    // which is no hexadecimal digit.
    const std::int16_t cheque = AddNamed<Mode>(group.GetModesSet(), "Ch\x8Fque");
    std::uint32_t at = 0;
    for (const char* label : {"F1", "F2"}) {
        Facture facture = testing_group_file::MakeFacture(label, 1);
        facture.header.mode = static_cast<std::uint16_t>(cheque);
        group.AddFacture(facture, at, false);
    }
    QLRCompte* courant = group.OpenCompte(1, false);
    QLRCompte* livret = group.OpenCompte(2, false);
    ASSERT_NE(courant, nullptr);
    ASSERT_NE(livret, nullptr);
    // Payment modes do not come from the group: each account has its own.
    for (QLRCompte* compte : {courant, livret})
        AddNamed<Mode>(compte->GetModesSet(), "Ch\x8Fque");
    // Only the current account gets an operation with the mode; this is the one difference between
    // the two accounts when the mode is deleted.
    AddOperation(*courant, &Operation::mode, IdOf(courant->GetModesSet(), "Ch\x8Fque"));

    group.DeleteModeInComptes(cheque);
    FactureHeader header;
    std::uint32_t position = 0;
    // The invoices are counted because the check inside the loop would pass unnoticed if the walk
    // found none.
    int invoices = 0;
    for (bool found = group.FirstFacture(header, position); found; found = group.NextFacture(header, position)) {
        EXPECT_EQ(header.mode, 0);
        ++invoices;
    }
    EXPECT_EQ(invoices, 2);
    EXPECT_NE(IdOf(courant->GetModesSet(), "Ch\x8Fque"), 0) << "used: kept";
    EXPECT_EQ(IdOf(livret->GetModesSet(), "Ch\x8Fque"), 0);
}

TEST_F(GroupListsTest, AnAccountNamedByAnInvoiceCannotBeRemoved) {
    QLRUserPreferences& group = NewGroup();
    std::int16_t courant = 0;
    // Position 1 is turned into the account's id, since an invoice header names its account by id.
    ASSERT_TRUE(group.GetCompteIdAt(1, courant));
    EXPECT_TRUE(group.CanRemoveCompte(courant)) << "no invoices";
    Facture facture = testing_group_file::MakeFacture("F1", 1);
    facture.header.compte = static_cast<std::uint16_t>(courant);
    std::uint32_t at = 0;
    group.AddFacture(facture, at, false);
    EXPECT_FALSE(group.CanRemoveCompte(courant));
}

TEST_F(GroupListsTest, ACategoryIsFiledLastUnderItsFamilyOrAtTheRoot) {
    // The group is opened through the application, which keeps the document; the test holds only a
    // reference to it, good while the group stays open.
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
    QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
    CPResourceSet* families = group.GetFamiliesSet();
    const std::int16_t cotisations = AddNamed<Categorie>(group.GetCategoriesSet(), "Cotisations");
    const std::int16_t urssaf = AddNamed<Categorie>(group.GetCategoriesSet(), "Urssaf");

    // The category is looked up before the family is made: with an unknown category, "Charges" is
    // not created although creation is asked for.
    EXPECT_FALSE(group.MoveCategorieToFamily(P("Inconnue"), P("Charges"), true));
    EXPECT_FALSE(families->ExistsNamed(P("Charges")));

    // The first move creates "Charges" and the second finds it. Sub-items count from 1, so
    // "Urssaf" is at 1 and "Cotisations" at 2.
    ASSERT_TRUE(group.MoveCategorieToFamily(P("Urssaf"), P("Charges"), true));
    ASSERT_TRUE(group.MoveCategorieToFamily(P("Cotisations"), P("Charges"), true));
    const std::int16_t charges = IdOf(families, "Charges");
    ASSERT_NE(charges, 0) << "created";
    EXPECT_EQ(families->CountSubItems(charges), 2);
    EXPECT_EQ(families->GetSubItemAt(charges, 2), cotisations) << "placed last";
    // The start value of -1 cannot be taken for a family's id if the call leaves the variable
    // alone.
    std::int16_t family = -1;
    ASSERT_TRUE(group.GetCategorieFamily(P("Urssaf"), family));
    EXPECT_EQ(family, charges);

    // A family that does not exist and may not be created is no failure: the move succeeds and
    // takes the category out of "Charges" to the root.
    ASSERT_TRUE(group.MoveCategorieToFamily(P("Urssaf"), P("Divers"), false));
    EXPECT_FALSE(families->ExistsNamed(P("Divers")));
    EXPECT_FALSE(group.GetCategorieFamily(P("Urssaf"), family)) << "a missing family without create: the root";
    // The category has left its former family as well, so the count falls from 2 to 1 and
    // "Cotisations" moves up from position 2 to 1.
    EXPECT_EQ(families->CountSubItems(charges), 1);
    EXPECT_EQ(families->GetSubItemAt(charges, 1), cotisations);
    EXPECT_NE(urssaf, 0);
}

}  // namespace
