// The handlers of the group's categories, allocations and payment modes over a real group with two
// accounts: their messages, renames, merges, deletions and the copies into accounts.

#include "app/group/QLRUserResourceHandler.h"

#include "documents/group/QLRUserSets.h"

#include "tests/app/group/GroupListTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_group_comptes;
using testing_pstring::Bytes;
using testing_pstring::P;

// Runs the group's record handlers against a new group and checks when they refuse, ask, change or
// copy a record. A typical test adds records to the group's sets, makes an article, an invoice or
// an account's operation refer to them, queues the expected prompts, then calls the handler and
// reads the sets again. The group and its accounts number their records separately, so several
// tests depend on records being matched by name across the two sets.
class ResourceHandlerTest : public GroupComptesTest<> {
protected:
    QLRUserPreferences& group = NewGroup();
};

TEST_F(ResourceHandlerTest, SortCommandTextKeepsTheTitlesCapital) {
    QLRUserCategorieHandler handler(&group);
    Str255 text;
    // The text is turned into bytes at once, so the same buffer can serve the second handler.
    EXPECT_EQ(Bytes(handler.GetSortCommandText(text)), "Trier les Cat\x8Egories");
    QLRUserModeHandler modes(&group);
    EXPECT_EQ(Bytes(modes.GetSortCommandText(text)), "Trier les Modes");
}

TEST_F(ResourceHandlerTest, AnOperationFindsTheGroupRecordOfItsAccountRecordsName) {
    const std::int16_t loyer = AddNamed<Categorie>(group.GetCategoriesSet(), "Loyer");
    QLRCompte* courant = group.OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    CPResourceSet* compteSet = courant->GetCategoriesSet();
    // Takes the account's own "Loyer" if there is one, so that the name is not added twice.
    const std::int16_t compteLoyer =
        IdOf(compteSet, "Loyer") != 0 ? IdOf(compteSet, "Loyer") : AddNamed<Categorie>(compteSet, "Loyer");
    // An account's new category joins the group: the group's is then renamed on its own.
    const std::int16_t compteOnly = AddNamed<Categorie>(compteSet, "Imp\x99ts");
    if (const std::int16_t joined = IdOf(group.GetCategoriesSet(), "Imp\x99ts")) {
        CPPString other = P("Taxes");
        group.GetCategoriesSet()->SetName(joined, other.GetPtr());
    }
    // Renaming the group's record must leave the account's name alone. Otherwise the case
    // expecting 0 for `compteOnly` would test nothing.
    ASSERT_EQ(IdOf(compteSet, "Imp\x99ts"), compteOnly);
    QLRUserCategorieHandler handler(&group);

    // The id in an operation is the account's; its name is what leads to the group's record.
    // `compteLoyer` gives "Loyer" and so the group's `loyer`. The name of `compteOnly` is no
    // longer in the group, 999 is an id expected to match no record, and 0 is no category, so
    // these three give 0.
    struct Case {
        std::int16_t categorie;
        std::int16_t expected;
    } cases[] = {{0, 0}, {compteLoyer, loyer}, {compteOnly, 0}, {999, 0}};
    for (const Case& c : cases) {
        Operation operation = testing_account::MakeOperation("Loyer", -500.0);
        operation.categorie = static_cast<std::uint16_t>(c.categorie);
        EXPECT_EQ(handler.FindForOperation(*courant, operation), c.expected) << "account category " << c.categorie;
        // The split line carries the same category as its operation, so both lookups must agree.
        SousOperation split{};
        split.categorie = static_cast<std::uint16_t>(c.categorie);
        EXPECT_EQ(handler.FindForSousOperation(*courant, operation, split), c.expected);
    }
    EXPECT_TRUE(handler.ExistsInGroup(*courant, compteLoyer));
    EXPECT_FALSE(handler.ExistsInGroup(*courant, compteOnly));

    // Split lines name no payment mode.
    QLRUserModeHandler modes(&group);
    SousOperation split{};
    EXPECT_EQ(modes.GetSousOperationResourceId(*courant, Operation(), split), 0);
}

TEST_F(ResourceHandlerTest, ARecordInUseIsRefusedWithTheNameOfItsUser) {
    const std::int16_t loyer = AddNamed<Categorie>(group.GetCategoriesSet(), "Loyer");
    // The article is what keeps the category in use; further down, an invoice's header does the
    // same for the payment mode.
    Article article;
    article.categorie = static_cast<std::uint16_t>(loyer);
    AddNamed(group.GetArticlesSet(), "Bail", article);
    const std::int16_t cheque = AddNamed<Mode>(group.GetModesSet(), "Ch\x8Fque");
    Facture facture = testing_group_file::MakeFacture("F1", 1);
    facture.header.mode = static_cast<std::uint16_t>(cheque);
    std::uint32_t at = 0;
    group.AddFacture(facture, at, false);

    // Both refusals are queued in the order of the two deletions below. They name the group's own
    // file, since the users are the group's article and invoice. The first text is cut after \xA9
    // because the following "e" is a hex digit and would be taken into the escape.
    prompts.ExpectAlert("Impossible de supprimer cette cat\xC3\xA9gorie, elle est utilis\xC3\xA9"
                        "e dans Societe.soc !")
        .ExpectAlert("Impossible de supprimer ce mode de paiement, il est utilis\xC3\xA9 dans Societe.soc !");
    QLRUserCategorieHandler categories(&group);
    EXPECT_FALSE(categories.Delete(loyer));
    EXPECT_TRUE(group.GetCategoriesSet()->Exists(loyer));
    QLRUserModeHandler modes(&group);
    EXPECT_FALSE(modes.Delete(cheque));
    EXPECT_TRUE(group.GetModesSet()->Exists(cheque));
}

TEST_F(ResourceHandlerTest, AnUnusedRecordGoesOnlyOnceConfirmed) {
    const std::int16_t divers = AddNamed<Affectation>(group.GetAffectationsSet(), "Divers");
    QLRUserAffectationHandler handler(&group);
    // Answer 2 keeps the record and makes Delete report false; answer 1, queued further down, lets
    // it go.
    prompts.ExpectAlert("Confirmez-vous la suppression de Divers ?", 2);
    EXPECT_FALSE(handler.Delete(divers));
    EXPECT_TRUE(group.GetAffectationsSet()->Exists(divers));
    prompts.ExpectAlert("Confirmez-vous la suppression de Divers ?", 1);
    EXPECT_TRUE(handler.Delete(divers));
    EXPECT_FALSE(group.GetAffectationsSet()->Exists(divers));
}

TEST_F(ResourceHandlerTest, RenamingWithoutANameChangesNothing) {
    const std::int16_t loyer = AddNamed<Categorie>(group.GetCategoriesSet(), "Loyer");
    QLRUserCategorieHandler handler(&group);
    // A name passed in is used without asking, and an empty one is refused. Passing nullptr is
    // what brings up the prompt.
    EXPECT_FALSE(handler.Rename(loyer, P("")));
    prompts.ExpectText("Nouveau nom pour la cat\xC3\xA9gorie ?", std::nullopt);
    EXPECT_FALSE(handler.Rename(loyer, nullptr));
    // An empty answer counts the same as a cancelled prompt: false, with the old name kept.
    prompts.ExpectText("Nouveau nom pour la cat\xC3\xA9gorie ?", "");
    EXPECT_FALSE(handler.Rename(loyer, nullptr));
    Str255 name;
    EXPECT_EQ(Bytes(group.GetCategoriesSet()->GetName(loyer, name)), "Loyer");

    prompts.ExpectText("Nouveau nom pour la cat\xC3\xA9gorie ?", "Logement");
    EXPECT_TRUE(handler.Rename(loyer, nullptr));
    EXPECT_EQ(Bytes(group.GetCategoriesSet()->GetName(loyer, name)), "Logement");
}

TEST_F(ResourceHandlerTest, MergingKeepsTheChosenRecordAmongTheSelection) {
    CPResourceSet* categories = group.GetCategoriesSet();
    const std::int16_t loyer = AddNamed<Categorie>(categories, "Loyer");
    const std::int16_t logement = AddNamed<Categorie>(categories, "Logement");
    const std::int16_t bail = AddNamed<Categorie>(categories, "Bail");
    Article article;
    article.categorie = static_cast<std::uint16_t>(loyer);
    const std::int16_t meuble = AddNamed(group.GetArticlesSet(), "Meuble", article);
    QLRUserCategorieHandler handler(&group);
    CPArray_T<std::int16_t> ids(4);
    // The record to keep is itself in the selection, between two others, so the merge has to pass
    // over it and still remove the ones on both sides.
    for (const std::int16_t id : {loyer, logement, bail})
        ids.AddItem(id);

    // Cancelling the choice of record ends the merge before anything is removed.
    prompts.ExpectRecordChoice("Regrouper avec quelle cat\xC3\xA9gorie ?", std::nullopt);
    EXPECT_FALSE(handler.Merge(ids));
    EXPECT_TRUE(categories->Exists(loyer));

    prompts.ExpectRecordChoice("Regrouper avec quelle cat\xC3\xA9gorie ?", logement);
    EXPECT_TRUE(handler.Merge(ids));
    EXPECT_FALSE(categories->Exists(loyer));
    EXPECT_FALSE(categories->Exists(bail));
    EXPECT_TRUE(categories->Exists(logement));
    // The local article still holds the old category, so it is read again from the set to see what
    // the merge stored.
    group.GetArticlesSet()->Get(meuble, &article, sizeof article);
    EXPECT_EQ(article.categorie, static_cast<std::uint16_t>(logement)) << "the article follows the kept category";
}

TEST_F(ResourceHandlerTest, CopyingIntoAnAccountRewritesItsSameNamedRecordOrAddsOne) {
    Categorie groupRecord;
    groupRecord.type = 1;
    // Colour 5 marks the group's data, so that it can be recognised in the account after the copy.
    groupRecord.colorID = 5;
    const std::int16_t loyer = AddNamed(group.GetCategoriesSet(), "Loyer", groupRecord);
    const std::int16_t impots = AddNamed(group.GetCategoriesSet(), "Imp\x99ts", groupRecord);
    QLRCompte* courant = group.OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    CPResourceSet* compteSet = courant->GetCategoriesSet();
    const std::int16_t own = IdOf(compteSet, "Loyer") != 0 ? IdOf(compteSet, "Loyer")
                                                          : AddNamed<Categorie>(compteSet, "Loyer");
    QLRUserCategorieHandler handler(&group);

    // False means that no record was added: the account's "Loyer" was found by name and rewritten
    // in place.
    EXPECT_FALSE(handler.CopyToSet(loyer, *courant));
    Categorie read;
    compteSet->Get(own, &read, sizeof read);
    EXPECT_EQ(read.colorID, 5) << "its data is the group's, its id its own";

    // Worked out before the copy, because afterwards the name is there in either case. The handler
    // must report true only if it had to add the record.
    const bool added = IdOf(compteSet, "Imp\x99ts") == 0;
    EXPECT_EQ(handler.CopyToSet(impots, *courant), added);
    EXPECT_NE(IdOf(compteSet, "Imp\x99ts"), 0);
}

TEST_F(ResourceHandlerTest, ThirdPartiesAndBusinessCasesNameTheirUser) {
    const std::int16_t client = AddNamed<UserTiers>(group.GetTiersSet(), "Dupont");
    Facture facture = testing_group_file::MakeFacture("F1", 1);
    facture.header.client = static_cast<std::uint16_t>(client);
    std::uint32_t at = 0;
    group.AddFacture(facture, at, false);
    const std::int16_t chantier = AddNamed<UserAffaire>(group.GetAffairesSet(), "Chantier");
    QLRCompte* livret = group.OpenCompte(2, false);
    ASSERT_NE(livret, nullptr);
    const std::int16_t own = IdOf(livret->GetAffairesSet(), "Chantier") != 0
                                 ? IdOf(livret->GetAffairesSet(), "Chantier")
                                 : AddNamed<UserAffaire>(livret->GetAffairesSet(), "Chantier");
    // The operation holds the account's id for "Chantier" while Delete is given the group's id, so
    // the refusal has to link the two sets.
    AddOperation(*livret, &Operation::affaire, own);
    // The account is closed before the deletion, so its use of the record must be found without
    // the test holding it open.
    Close(livret);

    // The third party is refused in the name of the group's file, where the invoice is, and the
    // business case in the name of the account holding the operation.
    prompts.ExpectAlert("Impossible de supprimer ce tiers, il est utilis\xC3\xA9 dans Societe.soc !")
        .ExpectAlert("Impossible de supprimer cette affaire, elle est utilis\xC3\xA9" "e dans Livret !");
    QLRUserTiersHandler tiers(&group);
    EXPECT_FALSE(tiers.Delete(client));
    QLRUserAffairesHandler affaires(&group);
    EXPECT_FALSE(affaires.Delete(chantier));
    EXPECT_TRUE(group.GetAffairesSet()->Exists(chantier));
}

TEST_F(ResourceHandlerTest, AThirdPartyDeletedThroughTheClientsGoesFromTheGroup) {
    const std::int16_t dupont = AddNamed<UserTiers>(group.GetTiersSet(), "Dupont");
    QLRUserClientsSet clients(group.GetTiersSet());
    // The new third party must count as a client first, or the count of 0 at the end would prove
    // nothing.
    ASSERT_EQ(clients.CountResources(), 1);
    // The handler gets the clients' set as well as the group, and the deletion must show in both:
    // gone from the third parties and no longer counted among the clients.
    QLRUserTiersHandler handler(&group, &clients);
    prompts.ExpectAlert("Confirmez-vous la suppression du tiers Dupont ?", 1);
    EXPECT_TRUE(handler.Delete(dupont));
    EXPECT_FALSE(group.GetTiersSet()->Exists(dupont));
    EXPECT_EQ(clients.CountResources(), 0);
}

}  // namespace
