// The artist-author's activity settings adapting the group's lists: the royalty categories with
// their articles, the VAT on costs and the social body's third party, in the group and in every
// account.

#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_group_comptes;
using testing_pstring::Bytes;
using testing_pstring::P;

// The questions and messages are compared as UTF-8, while names stored in the lists are Mac Roman
// bytes, so this constant and kEcriture are deliberately written in different encodings.
constexpr const char* kQuestion = "Mettre à jour les catégories, articles et tiers en fonction de l'activité ?";
constexpr const char* kMusique = "Droits musique";
// The byte 8E is é in Mac Roman. The literal is split because a hex escape takes in every hex
// digit after it, and the c of "criture" would be one.
constexpr const char* kEcriture = "Droits \x8E" "criture, logiciels";
constexpr const char* kTvaSurFrais = "TVA sur frais";
constexpr const char* kMDA = "Maison des Artistes";

class AuteurListsTest : public GroupComptesTest<> {
protected:
    // Activity settings with nothing declared, no VAT withheld and the social body given.
    static QLRUserAuteurActivitePrefs Activite(std::uint32_t organisme = 1) {
        // Whatever is not set here keeps the record's default, so a test declares an activity by
        // setting its field to 1 afterwards. The value 3 for regimeTva is the one the last test
        // uses to obtain the VAT on costs category.
        QLRUserAuteurActivitePrefs activite;
        activite.regimeTva = 2;
        activite.organisme = organisme;
        return activite;
    }
    // The settings stored with the lists adapted, the user answering Oui.
    void Adapt(QLRUserPreferences& group, const QLRUserAuteurActivitePrefs& activite) {
        // The answer must be scripted before the settings are stored, because the question is put
        // during SetAuteurActivitePrefs. Button 1 is Oui; the last test answers 2, Non.
        prompts.ExpectAlert(kQuestion, 1);
        group.SetAuteurActivitePrefs(activite, true);
    }
    QLRCompte* Compte(QLRUserPreferences& group, std::int32_t position) {
        QLRCompte* compte = nullptr;
        // This looks among the accounts already open and opens none, so it also checks that the
        // adaptation left the account open. The expectation is not fatal, which is why some
        // callers assert on the pointer before using it.
        EXPECT_TRUE(group.FindOpenCompte(position, compte, false)) << "open after the change";
        return compte;
    }
    static std::string NameAt(CPResourceSet* set, std::int32_t position) {
        // Positions count from 1, so a test checks for the top of a list with position 1.
        Str255 name;
        set->GetNameAt(position, name);
        return Bytes(name);
    }
    static std::int32_t Counts(QLRUserPreferences& group) {
        // Three counts are packed into one number so that a single comparison covers them: 2
        // categories, 1 article and 3 third parties give 20103. The packing stays unambiguous
        // while articles and third parties each number under 100.
        return group.GetCategoriesSet()->CountResources() * 10000 + group.GetArticlesSet()->CountResources() * 100 +
               group.GetTiersSet()->CountResources();
    }
};

TEST_F(AuteurListsTest, ADeclaredActivityPutsItsCategoryOnTopWithItsArticleOnce) {
    QLRUserPreferences& group = NewGroup();
    // An existing category is needed for the check on position 1 to mean anything: the new one
    // must go above it, not merely be alone in the list.
    AddNamed<Categorie>(group.GetCategoriesSet(), "Loyer");
    AddNamed<TauxTVA>(group.GetTauxTVASet(), "Normal");
    // Two of the three rates begin with D, and this one comes before "Divers", so its identifier
    // in the article shows that the first match is taken.
    const std::int16_t droits = AddNamed<TauxTVA>(group.GetTauxTVASet(), "Droits d'auteur");
    AddNamed<TauxTVA>(group.GetTauxTVASet(), "Divers");
    QLRUserAuteurActivitePrefs activite = Activite();
    activite.musique = 1;
    Adapt(group, activite);

    CPResourceSet* categories = group.GetCategoriesSet();
    EXPECT_EQ(NameAt(categories, 1), kMusique);
    const std::int16_t musique = IdOf(categories, kMusique);
    Categorie categorie;
    categories->Get(musique, &categorie, sizeof categorie);
    EXPECT_TRUE(categorie.Is751MUS());
    std::int16_t filed = 0;
    ASSERT_TRUE(group.GetCategoriePoste(P(kMusique), filed));
    EXPECT_EQ(filed, IdOf(group.GetPostesSet(), "Droits"));
    ASSERT_TRUE(group.GetCategorieFamily(P(kMusique), filed));
    EXPECT_EQ(filed, IdOf(group.GetFamiliesSet(), "Recettes encaiss\x8E" "es"));

    Article article;
    ASSERT_TRUE(group.GetArticlesSet()->GetByName(P(kMusique), nullptr, &article, sizeof article));
    EXPECT_EQ(Bytes(article.reference), "MUS");
    // The article holds the category and the rate as unsigned 16-bit values while identifiers are
    // signed, so the casts let the same bits compare equal.
    EXPECT_EQ(article.categorie, static_cast<std::uint16_t>(musique));
    EXPECT_EQ(article.tva, static_cast<std::uint16_t>(droits)) << "the first rate whose name begins with D";
    EXPECT_EQ(NameAt(group.GetTiersSet(), 1), "URSSAF");
    UserTiers urssaf;
    group.GetTiersSet()->GetByName(P("URSSAF"), nullptr, &urssaf, sizeof urssaf);
    EXPECT_TRUE(urssaf.IsAgessa());
    EXPECT_EQ(urssaf.type, 4);
    EXPECT_GT(urssaf.web[0], 0);

    // The group's change must reach both accounts, not just the group's own lists.
    for (std::int32_t position : {1, 2}) {
        QLRCompte* compte = Compte(group, position);
        ASSERT_NE(compte, nullptr);
        EXPECT_NE(IdOf(compte->GetCategoriesSet(), kMusique), 0) << position;
        EXPECT_NE(IdOf(compte->GetTiersSet(), "URSSAF"), 0) << position;
    }

    // The same settings are stored again, question included. Equal totals show that existing
    // entries are recognised by the adaptation instead of being added twice.
    const std::int32_t counts = Counts(group);
    Adapt(group, activite);
    EXPECT_EQ(Counts(group), counts) << "nothing new the second time";
}

TEST_F(AuteurListsTest, AnUndeclaredActivityLosesItsArticleAndItsCategoryUnlessUsed) {
    QLRUserPreferences& group = NewGroup();
    QLRUserAuteurActivitePrefs activite = Activite();
    activite.musique = 1;
    activite.ecrivain = 1;
    Adapt(group, activite);
    QLRCompte* courant = Compte(group, 1);
    ASSERT_NE(courant, nullptr);
    // The operation is filed in the account, yet it must protect the category in the group's list
    // as well. The writing category has no operation and serves as the contrast.
    AddOperation(*courant, &Operation::categorie, IdOf(courant->GetCategoriesSet(), kMusique));

    activite.musique = 0;
    activite.ecrivain = 0;
    Adapt(group, activite);

    EXPECT_NE(IdOf(group.GetCategoriesSet(), kMusique), 0) << "an operation uses it";
    // Use by an operation keeps the category but not the article, which goes as soon as the
    // activity is no longer declared.
    EXPECT_EQ(IdOf(group.GetArticlesSet(), kMusique), 0);
    EXPECT_EQ(IdOf(group.GetCategoriesSet(), kEcriture), 0);
    EXPECT_EQ(IdOf(group.GetArticlesSet(), kEcriture), 0);
    for (std::int32_t position : {1, 2})
        EXPECT_EQ(IdOf(Compte(group, position)->GetCategoriesSet(), kEcriture), 0) << position;
}

TEST_F(AuteurListsTest, AnotherSocialBodyReplacesTheFormerUnlessAnAccountUsesIt) {
    QLRUserPreferences& group = NewGroup();
    // Value 1 gives the URSSAF third party and value 2 the Maison des Artistes.
    Adapt(group, Activite(1));
    ASSERT_NE(IdOf(group.GetTiersSet(), "URSSAF"), 0);

    Adapt(group, Activite(2));
    EXPECT_EQ(IdOf(group.GetTiersSet(), "URSSAF"), 0);
    EXPECT_EQ(NameAt(group.GetTiersSet(), 1), kMDA);
    for (std::int32_t position : {1, 2}) {
        EXPECT_EQ(IdOf(Compte(group, position)->GetTiersSet(), "URSSAF"), 0) << position;
        EXPECT_NE(IdOf(Compte(group, position)->GetTiersSet(), kMDA), 0) << position;
    }

    // Going back to 1 removes the unused body and brings URSSAF back, so the next step starts with
    // a single social body in the list.
    Adapt(group, Activite(1));
    EXPECT_EQ(IdOf(group.GetTiersSet(), kMDA), 0);
    QLRCompte* livret = Compte(group, 2);
    // One operation in one account is enough to keep the former body in the group, so both bodies
    // are then listed together.
    AddOperation(*livret, &Operation::tiers, IdOf(livret->GetTiersSet(), "URSSAF"));
    Adapt(group, Activite(2));
    EXPECT_NE(IdOf(group.GetTiersSet(), "URSSAF"), 0) << "used: kept";
    EXPECT_NE(IdOf(group.GetTiersSet(), kMDA), 0);
}

TEST_F(AuteurListsTest, AGroupWithoutAccountsIsNotAskedAndNonChangesNothing) {
    ASSERT_TRUE(app.OpenGroup(Spec("Seul.soc"), true));
    QLRUserPreferences& alone = *app.GetUserPreferences()->GetGroupDocument();
    QLRUserAuteurActivitePrefs activite = Activite();
    activite.regimeTva = 3;
    alone.SetAuteurActivitePrefs(activite, true);
    // With no account to change there is nothing to confirm, so the lists are adapted at once, as
    // the category found below shows.
    EXPECT_TRUE(prompts.Shown().empty());
    const std::int16_t frais = IdOf(alone.GetCategoriesSet(), kTvaSurFrais);
    ASSERT_NE(frais, 0);
    Categorie categorie;
    alone.GetCategoriesSet()->Get(frais, &categorie, sizeof categorie);
    EXPECT_TRUE(categorie.Is4367FR());
    EXPECT_EQ(alone.GetArticlesSet()->CountResources(), 0) << "the VAT on costs has no article";
    // The application holds this group, so the reference must not be used after the closing.
    app.CloseGroup();

    QLRUserPreferences& group = NewGroup();
    const std::int32_t counts = Counts(group);
    // Button 2 is Non: the lists stay as they were, no account is opened to be adapted, and the
    // settings are stored regardless of the answer.
    prompts.ExpectAlert(kQuestion, 2);
    group.SetAuteurActivitePrefs(activite, true);
    EXPECT_EQ(Counts(group), counts);
    QLRCompte* compte = nullptr;
    EXPECT_FALSE(group.FindOpenCompte(1, compte, false)) << "no account opened";
    QLRUserAuteurActivitePrefs stored;
    group.GetAuteurActivitePrefs(stored);
    EXPECT_EQ(stored.regimeTva, 3u) << "the settings are stored all the same";
}

}  // namespace
