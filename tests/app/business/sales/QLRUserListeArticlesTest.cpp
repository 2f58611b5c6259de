// The group's article list: its records, title and columns at first, the VAT rate set with or
// without the price recomputed (known, unknown, deleted and no rates), the category set, the
// warnings without a selection, a rename merging two articles in every document, the documents of
// an article opened in the invoice list, and a picture.

#include "app/business/sales/QLRUserListeArticles.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/business/sales/VentesTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_ventes;
using testing_pstring::Bytes;
using ArticlesWindow = UserListWindow<RecordingVentes_T<QLRUserListeArticles>, QLRUserListeArticlesView>;

// Gives every test a group with two VAT rates, 20 % and 5.5 %, on top of what VentesTest sets up.
// The tests drive the list through its setters, renames and openings, queue the answers to its
// dialogs beforehand in prompts, then read the articles back from the group's set. What they check
// is therefore what was stored, not what the list holds or shows.
class UserListeArticlesTest : public VentesTest {
protected:
    UserListeArticlesTest() {
        vingt = AddRate("TVA 20%", 20.0);
        reduit = AddRate("TVA 5.5%", 5.5);
    }
    std::int16_t AddRate(const std::string& name, double taux) {
        TauxTVA rate;
        rate.taux = taux;
        return AddNamed<TauxTVA>(group->GetTauxTVASet(), name, rate);
    }
    // Reads the stored record first, so only pu and tva change and the article's other fields go
    // back as they were.
    void SetArticle(std::int16_t id, double pu, std::uint16_t tva) {
        Article article;
        group->GetArticlesSet()->Get(id, &article, sizeof article);
        article.pu = pu;
        article.tva = tva;
        group->GetArticlesSet()->Set(id, &article, sizeof article);
    }
    // Returns a copy taken at the time of the call; read again after each change to see the new
    // state.
    Article Read(std::int16_t id) {
        Article article;
        group->GetArticlesSet()->Get(id, &article, sizeof article);
        return article;
    }

    std::int16_t vingt = 0;
    std::int16_t reduit = 0;
};

TEST_F(UserListeArticlesTest, TheListIsTheGroupsWithItsTitleAndColumns) {
    {
        // The inner block destroys the window before the last check, which expects the group to
        // have no article list once this one is gone.
        ArticlesWindow window(*group, 900);
        QLRUserListeArticles& list = *window.list;
        EXPECT_EQ(QLRUserListeArticles::GetGroupListe(*group), &list);
        EXPECT_EQ(list.GetPageSetupID(), 1045);
        EXPECT_FALSE(list.GetListFlag()) << "the accounts keep no articles";
        Str255 title{};
        list.GetWindowTitle(title);
        EXPECT_EQ(Bytes(title), "Societe.soc (Liste des articles)");
        CPDataViewerHeader& header = *list.GetHeader();
        std::string shown;
        // Probes the column ids 1 to 11 and joins the visible ones with spaces, so 3, 5, 6, 7 and
        // 11 must not show at first.
        for (std::int16_t column = 1; column <= 11; ++column)
            if (header.IsColumnVisible(header.FindColumnByID(column)))
                shown += (shown.empty() ? "" : " ") + std::to_string(column);
        EXPECT_EQ(shown, "1 2 4 8 9 10");
        EXPECT_EQ(list.GetCategoriesSet(), group->GetCategoriesSet());
        EXPECT_EQ(list.GetTauxTVASet(), group->GetTauxTVASet());
    }
    EXPECT_EQ(QLRUserListeArticles::GetGroupListe(*group), nullptr);
}

TEST_F(UserListeArticlesTest, ANewRateRecomputesThePriceOnlyBetweenKnownRatesWhenAsked) {
    // 100.00 at 20 % makes 120.00 with VAT, and 120.00 / 1.055 = 113.744, which must come back
    // rounded to the cent.
    EXPECT_DOUBLE_EQ(PriceForNewRate(100.0, 20.0, 5.5), 113.74) << "120.00 with VAT";
    const std::int16_t gone = AddRate("Ancien", 10.0);
    struct Case {
        double pu;
        std::int16_t from, to;
        int answer;  // 1 "Oui", 2 "Non"
        double price;
        const char* what;
    };
    // Every row but the second answers "Oui", so a price still at 100.0 in the last four cannot be
    // due to a refusal: it stays because one of the two rates is not known.
    const Case cases[] = {
        {100.0, vingt, reduit, 1, 113.74, "20 % to 5.5 % keeping the price with VAT"},
        {100.0, vingt, reduit, 2, 100.0, "the rate alone"},
        {100.0, 0, reduit, 1, 100.0, "no rate before"},
        {100.0, gone, reduit, 1, 100.0, "a rate deleted since"},
        {100.0, vingt, 77, 1, 100.0, "a rate the set lacks is taken as it is"},
        {100.0, vingt, 0, 1, 100.0, "0 clears the rate"},
    };
    // The rate is created only to obtain an id the set once had; removing it before the loop
    // leaves the article holding the id of a rate that is gone.
    group->GetTauxTVASet()->Remove(gone);
    ArticlesWindow window(*group);
    const std::int16_t chaise = articles[0];
    for (const Case& c : cases) {
        // The cases share one article, so its price and rate are set again each time; otherwise
        // the 113.74 of the first case would carry into the second.
        SetArticle(chaise, c.pu, static_cast<std::uint16_t>(c.from));
        window.Select({chaise});
        prompts.ExpectAlert("Voulez-vous recalculer le prix HT pour conserver le prix TTC ?", c.answer);
        window.list->SetTauxTVA(c.to);
        EXPECT_DOUBLE_EQ(Read(chaise).pu, c.price) << c.what;
        EXPECT_EQ(Read(chaise).tva, c.to) << c.what;
    }
}

TEST_F(UserListeArticlesTest, TheSelectedArticlesTakeTheCategoryAndNoneSelectedWarns) {
    const std::int16_t categorie = AddNamed<Categorie>(group->GetCategoriesSet(), "Ventes", Categorie(2));
    ArticlesWindow window(*group);
    // With nothing selected, each of the two setters must raise its own warning, hence one
    // expected alert before each call.
    window.Select({});
    prompts.ExpectAlert("Vous devez s\xC3\xA9lectionner au moins un article.");
    window.list->SetCategorie(categorie);
    prompts.ExpectAlert("Vous devez s\xC3\xA9lectionner au moins un article.");
    window.list->SetTauxTVA(vingt);
    // The warning must also stop the change: the article still has no rate.
    EXPECT_EQ(Read(articles[0]).tva, 0);
    // The first and third articles are taken and the second left out, so a setter that filled the
    // whole span between them would fail the loop below.
    window.Select({articles[0], articles[2]});
    window.list->SetCategorie(categorie);
    for (std::size_t n = 0; n < articles.size(); ++n)
        EXPECT_EQ(Read(articles[n]).categorie, n == 0 || n == 2 ? categorie : 0) << n;
}

TEST_F(UserListeArticlesTest, ARenameOntoAnotherArticleMergesEveryDocumentLine) {
    const std::int16_t chaise = articles[0];
    const std::int16_t table = articles[1];
    // The quote sells both articles and the invoice only the chair, so the merge has to reach
    // documents of either kind, including one that already has a line for the table.
    const std::uint32_t devis = AddDocument(FactureHeader::kDevis, 3, 2024, dupont, {{chaise, 1, 10.0}, {table, 1, 9.0}});
    const std::uint32_t facture = AddInvoice(4, 2024, martin, {{chaise, 2, 10.0}});
    QLRUserListeArticles list(group);
    list.SetData();
    // The missing answer stands for a cancelled dialog, and the rename must then return false.
    prompts.ExpectText("Nouveau nom pour l'article ?", std::nullopt);
    EXPECT_FALSE(list.RenameRecord(chaise)) << "cancelled";
    prompts.ExpectText(std::nullopt, "Chaise")
        .ExpectAlert("Attention, cet article existe d\xC3\xA9j\xC3\xA0, regrouper les deux articles ensemble ?", 1);
    // The name typed is the article's own, so the existing-article question is answered with yes
    // and the article must still survive: merging it into itself would delete it.
    list.RenameRecord(chaise);
    EXPECT_TRUE(group->GetArticlesSet()->Exists(chaise)) << "its own name changes nothing";
    // Answer 2 declines the merge, which must report false and keep the chair.
    prompts.ExpectText(std::nullopt, "Table").ExpectAlert(std::nullopt, 2);
    EXPECT_FALSE(list.RenameRecord(chaise));
    EXPECT_TRUE(group->GetArticlesSet()->Exists(chaise));

    prompts.ExpectText(std::nullopt, "Table").ExpectAlert(std::nullopt, 1);
    list.RenameRecord(chaise);
    EXPECT_FALSE(group->GetArticlesSet()->Exists(chaise));
    // The positions returned when the documents were added are used again, so the merge must
    // rewrite the documents where they are. Lines count from 1, and the quote's two lines must
    // both name the table afterwards.
    for (const std::uint32_t position : {devis, facture}) {
        Facture document;
        group->GetFacture(position, document);
        for (std::uint32_t n = 1; n <= document.CountLignes(); ++n)
            EXPECT_EQ(document.GetLigne(n).article, table) << position << " line " << n;
    }
}

TEST_F(UserListeArticlesTest, AnArticleOpensEveryDocumentSellingIt) {
    ArticlesWindow window(*group);
    // OpenArticle takes the article's place in the set, not its id, hence the IndexOf.
    const std::int32_t index = group->GetArticlesSet()->IndexOf(articles[2]);
    window.list->OpenArticle(index);
    window.Select({articles[0], articles[1]});
    window.list->EditSelectedRecords();
    const std::string a = std::to_string(articles[0]), b = std::to_string(articles[1]), c = std::to_string(articles[2]);
    // Stops the test if the count is wrong, since the next lines index the vector. The single
    // opening comes first, then one request per selected article in order; the zeros mean no
    // client and no month limits.
    ASSERT_EQ(window.list->shown.size(), 3u);
    EXPECT_EQ(window.list->shown[0], "kind 0 article " + c + " client 0 acc 0 0/0-0/0");
    EXPECT_EQ(window.list->shown[1], "kind 0 article " + a + " client 0 acc 0 0/0-0/0");
    EXPECT_EQ(window.list->shown[2], "kind 0 article " + b + " client 0 acc 0 0/0-0/0");
    // Without an invoice list open, nothing happens.
    QLRUserListeArticles plain(group);
    plain.SetData();
    // Nothing is compared here: the call only has to return normally.
    plain.OpenArticle(index);
}

TEST_F(UserListeArticlesTest, APictureOfTheArticleList) {
    // The pictures need prices and both rates, so two articles take 20 % and the third 5.5 %.
    SetArticle(articles[0], 89.0, static_cast<std::uint16_t>(vingt));
    SetArticle(articles[1], 420.0, static_cast<std::uint16_t>(vingt));
    SetArticle(articles[2], 35.5, static_cast<std::uint16_t>(reduit));
    ArticlesWindow window(*group, 900, 200);
    // The widget is shown and its pending events handled before the grab, so that it is laid out
    // and painted. Only an empty picture fails; the image itself is not compared.
    window.host.Widget()->show();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), "articles-list").empty());
}

}  // namespace
