// The editor's entry row: the reference completed from the catalogue's references and bar codes,
// the row filled from an article, the article pop-up's line actions and kinds, and the lines made,
// changed and deleted through the row, with the totals and the balance following.

#include "tests/app/business/sales/SalesTesting.h"

#include "platform/dialogs/QtPromptService.h"
#include "platform/time/Timer.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_sales;

// Drives the sales editor's entry row and checks the document it leaves behind. A scripted test
// builds a saved document, queues keys and choices on the prompts and then runs the editor, which
// answers 1 after Return and 0 after Escape. Look callbacks read the fields while the editor is
// open; the lines themselves are read from the document once it has closed. One test replaces the
// script with the real desktop panel, and the last reads the pop-up of an editor it does not run.
constexpr int kReference = 35;
constexpr int kDesignation = 36;
constexpr int kArticle = 37;
constexpr int kQuantity = 38;
constexpr int kPU = 39;
constexpr int kTaux = 40;
constexpr int kRemise = 41;
constexpr int kLines = 44;
constexpr int kSolde = 65;
// Menu 63's "Non défini", the two catalogue articles, then the actions and, after their
// separator, the kinds.
constexpr int kAppendEntry = 4;
// Entries count from 1 and hold for a group with two catalogue articles: 1 is "Non défini", 2 and
// 3 are the articles, 4 to 6 the actions, 7 the separator. One more catalogue article would shift
// all of these constants by one.
constexpr int kInsertEntry = 5;
constexpr int kDeleteEntry = 6;
constexpr int kCommentEntry = 8;
constexpr int kSubtotalEntry = 10;

class FactureLineEntryTest : public SalesTest {
protected:
    // An invoice of the group already saved, with the client when asked.
    Facture Existing(bool withClient) {
        Facture facture = NewDocument();
        facture.header.date = MakeCPDate(10, 1, 2024);
        preference_testing::SetText(facture.header.numero, "F2024-0099");
        preference_testing::SetText(facture.header.libelle, "Commande");
        facture.header.precompte = 0;
        // The client matters to the expected rows: an article taken with it gets a discount of 10,
        // and without it a discount of 0.
        if (withClient)
            facture.header.client = static_cast<std::uint16_t>(client);
        return facture;
    }
    // Flattens the lines into one string, so that a single comparison covers their number, order
    // and texts. A document without lines gives "", and a line with a designation alone gives
    // "[|Note]". Lines are numbered from 1, hence the inclusive bound.
    std::string Lines(const Facture& facture) {
        std::string lines;
        for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
            const LigneFacture ligne = facture.GetLigne(n);
            lines += "[" + Text(ligne.reference) + "|" + Text(ligne.libelle) + "]";
        }
        return lines;
    }
};

TEST_F(FactureLineEntryTest, TheReferenceIsCompletedFromTheCatalogue) {
    const struct {
        const char* typed;
        bool withClient;
        std::vector<std::string> row;  // reference, designation, quantity, price, rate, discount
    } cases[] = {
        {"caf", true, {"CAF-02", "Café moulu", "1,00", "2,5000", "5,5%", "10"}},
        {"3017", false, {"3017620422003", "Café moulu", "1,00", "2,5000", "5,5%", "0"}},
        {"LIV", true, {"LIV-01", "Livre", "1", "12,5000", "20%", "10"}},
        // Out of the catalogue: never proposed; the row keeps only what was typed.
        {"DA", true, {"DA", "", "0", "0,0000", "Non définie", "0"}},
    };
    // Each case gets its own document and its own row, so nothing typed in one reaches the next.
    // The incomplete bar code "3017" leaves the whole code in the reference field, not the
    // article's reference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Facture facture = Existing(c.withClient);
        std::vector<std::string> row;
        prompts.ExpectDialog(kFactureDialog);
        TypeKeys(prompts, kReference, c.typed)
            .Look([&](platform::DialogPort& panel) {
                // Read before Escape, while the panel still exists. The rate is a pop-up, so its
                // chosen title is taken where the other items give their text.
                row = {Field(panel, kReference), Field(panel, kDesignation), Field(panel, kQuantity),
                       Field(panel, kPU),        Chosen(panel, kTaux),        Field(panel, kRemise)};
            })
            .PressEscape();
        EXPECT_EQ(Run(facture, false), 0);
        EXPECT_EQ(row, c.row);
    }
}

// On the real panel, as a person types a line: a reference typed in its field and Return. The
// editor stays, the row filled from the article, the keyboard on the designation; Escape then
// leaves the document as it was.
TEST_F(FactureLineEntryTest, ReturnInTheReferenceGoesOnToTheDesignation) {
    platform::EnsureApplication();
    platform::QtPromptService desktop;
    // The scripted service is kept so that it can be put back after the run; the later
    // expectations of the fixture depend on it.
    platform::PromptService* scripted = platform::SetPromptService(&desktop);
    Facture facture = Existing(true);
    bool stayed = false;
    std::string focused;
    std::string designation;
    // The driver acts from inside Run, which blocks on the modal panel. The locals it captures by
    // reference therefore outlive its work.
    testing_views::ModalDriver driver([&](QWidget* modal) {
        auto* reference = modal->findChild<QLineEdit*>(QStringLiteral("qlrDialogItem%1").arg(kReference));
        ASSERT_NE(reference, nullptr);
        QTest::mouseClick(reference, Qt::LeftButton);
        QTest::keyClicks(reference, "LIV");
        QTest::keyClick(reference, Qt::Key_Return);
        // Leaves the event loop 300 ms to handle Return before looking at the focus and the
        // fields. With the modal as context, Qt drops the callback if the panel is destroyed
        // first.
        QTimer::singleShot(300, modal, [&, modal] {
            stayed = modal->isVisible();
            QWidget* keys = QApplication::focusWidget();
            focused = keys != nullptr ? keys->objectName().toStdString() : "";
            if (auto* field = modal->findChild<QLineEdit*>(QStringLiteral("qlrDialogItem%1").arg(kDesignation)))
                designation = field->text().toStdString();
            // Escape is needed only when the editor is still open, and without it Run would not
            // come back. It goes to the widget with the keyboard, or to the panel when no widget
            // has it.
            if (stayed)
                QTest::keyClick(keys != nullptr ? keys : modal, Qt::Key_Escape);
        });
    }, testing_views::ActOnce::kActive);
    EXPECT_EQ(Run(facture, false), 0);
    platform::SetPromptService(scripted);
    EXPECT_TRUE(stayed) << "Return ended the editor";
    // 36 is kDesignation: the object names are built from the item numbers.
    EXPECT_EQ(focused, "qlrDialogItem36");
    EXPECT_EQ(designation, "Livre");
    EXPECT_EQ(Lines(facture), "") << "the document is left as it was";
}

TEST_F(FactureLineEntryTest, ABarCodeTypedInFullMakesALineAndEmptiesTheRow) {
    Facture facture = Existing(true);
    std::vector<std::string> after;
    prompts.ExpectDialog(kFactureDialog);
    // The complete code makes its line without Return, so the Look already finds both fields
    // empty. The same code is then typed again and followed by Return, which gives two separate
    // lines of quantity 1 rather than one line of quantity 2.
    TypeKeys(prompts, kReference, "3017620422003")
        .Look([&](platform::DialogPort& panel) { after = {Field(panel, kReference), Field(panel, kDesignation)}; });
    TypeKeys(prompts, kReference, "3017620422003").PressReturn();
    EXPECT_EQ(Run(facture, false), 1);
    EXPECT_EQ(after, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Lines(facture), "[CAF-02|Café moulu][CAF-02|Café moulu]");
    const LigneFacture ligne = facture.GetLigne(1);
    EXPECT_EQ(ligne.article, articleCafe);
    EXPECT_DOUBLE_EQ(ligne.quantity, 1.0);
    EXPECT_DOUBLE_EQ(ligne.remise, 10.0);
    EXPECT_EQ(ligne.tauxTVA, taux55);
}

TEST_F(FactureLineEntryTest, TheRowMakesChangesAndDeletesLines) {
    // Each act queues its steps on the prompts, and nothing happens until Run. In the insertion
    // case "B" is written first, row 0 is selected and the new line goes before it, so "A" typed
    // last comes out first. Rows of the list count from 0, unlike the document's lines.
    const struct {
        const char* name;
        std::function<void(testing_prompts::ScriptedPrompts&)> act;
        std::string lines;
    } cases[] = {
        {"a designation typed with no line selected makes a line",
         [](auto& p) { p.Type(kDesignation, "Frais de port"); }, "[|Frais de port]"},
        {"a subtotal chosen on an empty row", [](auto& p) { p.ChooseEntry(kArticle, kSubtotalEntry); },
         "[=SSTOT|Sous-total]"},
        {"a subtotal keeps a designation typed",
         [](auto& p) { p.Type(kDesignation, "Lot 1").ChooseEntry(kArticle, kSubtotalEntry); }, "[=SSTOT|Lot 1]"},
        {"a comment on an empty row is not empty", [](auto& p) { p.ChooseEntry(kArticle, kCommentEntry); },
         "[| Z]"},
        {"an article chosen in the pop-up", [](auto& p) { p.ChooseEntry(kArticle, 2); }, "[LIV-01|Livre]"},
        {"emptying both texts deletes the line",
         [](auto& p) { p.Type(kDesignation, "Note").Look(Empty({kReference, kDesignation})).Click(kDesignation); },
         ""},
        {"the delete action", [](auto& p) { p.Type(kDesignation, "Note").ChooseEntry(kArticle, kDeleteEntry); }, ""},
        {"a line appended, then written",
         [](auto& p) { p.Type(kDesignation, "A").ChooseEntry(kArticle, kAppendEntry).Type(kDesignation, "B"); },
         "[|A][|B]"},
        {"a line inserted before the one selected",
         [](auto& p) { p.Type(kDesignation, "B").SelectRow(kLines, 0).ChooseEntry(kArticle, kInsertEntry).Type(kDesignation, "A"); },
         "[|A][|B]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Facture facture = Existing(false);
        prompts.ExpectDialog(kFactureDialog);
        c.act(prompts);
        prompts.PressReturn();
        // Return validates the editor even when the line made has been deleted again, so the
        // result is 1 with an empty list of lines too.
        EXPECT_EQ(Run(facture, false), 1);
        EXPECT_EQ(Lines(facture), c.lines);
    }
}

TEST_F(FactureLineEntryTest, TheBalanceMovesWithTheTotal) {
    Facture facture = Existing(false);
    // One book at 100 less 12.5 % is 87.50, or 105.00 with VAT at 20 %. The balance starts at 0
    // and the invoice as settled, so the rise in the total has to reopen it.
    facture.AddLigne(Named(Ligne(articleLivre, 1, 100, taux20, 12.5, 0, "LIV-01"), "Livre"));
    facture.header.solde = 0.0;
    facture.header.soldee = 1;
    std::string discountShown;
    std::string balance;
    prompts.ExpectDialog(kFactureDialog)
        .SelectRow(kLines, 0)
        .Look([&](platform::DialogPort& panel) { discountShown = Field(panel, kRemise); })
        .Type(kQuantity, "2")
        .Look([&](platform::DialogPort& panel) { balance = Field(panel, kSolde); })
        .PressReturn();
    EXPECT_EQ(Run(facture, false), 1);
    // The field shows the discount of 12.5 as 12, and the line holds 12 once the row has been
    // edited. The total expected below rests on that 12.
    EXPECT_EQ(discountShown, "12");
    // 12 × 100 less 12 %: 1056 HT, 1267.20 with VAT; the balance of 0 moves by the change from
    // the 105.00 of the single book.
    const LigneFacture ligne = facture.GetLigne(1);
    // The typed "2" joins the "1" already in the field, which makes 12 and not 2.
    EXPECT_DOUBLE_EQ(ligne.quantity, 12.0);
    EXPECT_DOUBLE_EQ(ligne.remise, 12.0);
    EXPECT_EQ(balance, "1162,20");
    EXPECT_DOUBLE_EQ(facture.header.solde, 1162.2);
    // A balance that is no longer 0 takes the settled mark away.
    EXPECT_EQ(facture.header.soldee, 0);
}

TEST_F(FactureLineEntryTest, WithoutVATNoLineCarriesARate) {
    SetRegime(2);
    Facture facture = Existing(false);
    // Starts as true, so the check fails as well if the Look does not run.
    bool rateShown = true;
    prompts.ExpectDialog(kFactureDialog);
    TypeKeys(prompts, kReference, "LIV")
        .Look([&](platform::DialogPort& panel) { rateShown = IsShown(panel, kTaux); })
        .PressReturn();
    EXPECT_EQ(Run(facture, false), 1);
    EXPECT_FALSE(rateShown);
    ASSERT_EQ(facture.CountLignes(), 1u);
    EXPECT_EQ(facture.GetLigne(1).tauxTVA, 0);
}

TEST_F(FactureLineEntryTest, ThePopUpEndsWithItsTwoGroupsOnceWhateverTheArticlesDo) {
    auto editor = Editor(Existing(false));
    auto& popup = dynamic_cast<QLRFactureDesignationPopUpItem&>(*editor->GetItemObject(kArticle));
    // Reads the entries afresh at each call, so the same lambda serves before and after the
    // article is added.
    const auto titles = [&popup] {
        std::vector<std::string> all;
        for (std::int16_t n = 1; n <= popup.CountItems(); ++n) {
            Str255 title{};
            popup.GetItemText(n, title);
            all.push_back(Text(title));
        }
        return all;
    };
    const std::vector<std::string> tail = {"Ajouter une ligne", "Insérer une ligne", "Supprimer une ligne", "",
                                           "Commentaire",       "Début sous-total",  "Sous-total",          "Total",
                                           ""};
    std::vector<std::string> before = titles();
    // The tail is taken by stepping back nine entries from the end, which needs at least nine of
    // them.
    ASSERT_GE(before.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(before.end() - 9, before.end()), tail);
    EXPECT_EQ(before.size(), 3 + tail.size()) << "Non défini and the two catalogue articles";

    Article the;
    // Puts the article in the catalogue, so that the pop-up gains one entry for it.
    the.catalogue = 1;
    SetText(the.reference, "THE-03");
    testing_invoices::AddNamed(group.GetArticlesSet(), "Th\x8E vert", the);
    const std::vector<std::string> after = titles();
    // Twelve entries become thirteen: the article joins those before the tail, and the two groups
    // are not added a second time.
    EXPECT_EQ(after.size(), 4 + tail.size());
    EXPECT_EQ(std::vector<std::string>(after.end() - 9, after.end()), tail);
    // Choosing a kind must leave neither an action nor an article behind it, as all three are read
    // from the same pop-up.
    popup.SelectLineKind(3);
    EXPECT_EQ(popup.GetLineKind(), 3);
    EXPECT_EQ(popup.GetLineAction(), 0);
    EXPECT_EQ(popup.GetValue(), 0) << "no article";
}

}  // namespace
