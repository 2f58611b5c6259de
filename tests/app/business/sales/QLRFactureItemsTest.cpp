// The editor's line list and totals block: the column titles with and without VAT, how each kind
// of line is drawn, the running subtotals and totals, moving a line, and the totals block's rows
// by VAT rate, withholding and eco-participation.

#include "tests/app/business/sales/SalesTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace testing_sales;

// The tests draw parts of an editor into a recording context and read back the text, without
// playing a dialog.
class FactureItemsTest : public SalesTest {
protected:
    // The texts come back in the order they were drawn. The row is 524 wide, the width also used
    // for the column test, so the columns stand as computed there.
    std::vector<std::string> DrawRow(QLRFactureDialogClass& editor, int row) {
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 16, 524}, true);
        editor.GetLignesList().DrawRow(env, row, Rect{0, 0, 16, 524}, false);
        return Shown(context);
    }
    // The recorded calls are returned whole, since the face of a text, bold or italic, is lost
    // when only the strings are kept.
    std::vector<testing_views::RecordedCall> DrawRowCalls(QLRFactureDialogClass& editor, int row) {
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 16, 524}, true);
        editor.GetLignesList().DrawRow(env, row, Rect{0, 0, 16, 524}, false);
        return context.Named("ShowText");
    }
    // This draws a dialog item through its object and not a row of the list; the tests use it for
    // the titles, item 43, and the totals block, item 45.
    std::vector<std::string> DrawItem(QLRFactureDialogClass& editor, int index, Rect frame) {
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, frame, true);
        editor.GetItemObject(static_cast<std::int16_t>(index))->Draw(&env, frame);
        return Shown(context);
    }
};

TEST(FactureColumnsTest, TheColumnsStandFromTheTitlesWidth) {
    std::int16_t withVAT[7] = {};
    // The array is not in left-to-right order: its last value, 319, stands between 256 and 431.
    ComputeFactureColumns(524, true, withVAT);
    EXPECT_EQ(std::vector<std::int16_t>(std::begin(withVAT), std::end(withVAT)),
              (std::vector<std::int16_t>{0, 63, 220, 256, 431, 449, 319}));
    std::int16_t without[7] = {};
    // Without VAT the third and fourth columns each move right by 112, from 220 to 332 and from
    // 256 to 368, which widens the second; the others stay in place. The seventh value is not
    // compared.
    ComputeFactureColumns(524, false, without);
    EXPECT_EQ(std::vector<std::int16_t>(std::begin(without), std::begin(without) + 6),
              (std::vector<std::int16_t>{0, 63, 332, 368, 431, 449}));
}

TEST_F(FactureItemsTest, AnEmptyDocumentStillShowsItsTitles) {
    for (const bool vat : {true, false}) {
        SCOPED_TRACE(vat);
        SetRegime(vat ? 1 : 2);
        auto editor = Editor(NewDocument());
        EXPECT_EQ(editor->GetLignesList().CountRows(), 0);
        std::vector<std::string> titles = {"Référence", "Désignation", "Qté", "PU HT", "TVA", "%", "Total HT"};
        // Index 4 is the TVA title, the only one that disappears.
        if (!vat)
            titles.erase(titles.begin() + 4);
        EXPECT_EQ(DrawItem(*editor, 43, Rect{0, 0, 16, 524}), titles);
    }
}

TEST_F(FactureItemsTest, EachKindOfLineShowsWhatItHas) {
    Facture facture = NewDocument();
    facture.AddLigne(Named(Ligne(articleLivre, 3, 12.5, taux20, 10, 0, "LIV-01"), "Livre"));
    // The quantity of 2 is not drawn for this article but still counts: 2 × 100 gives the 200,00
    // expected below.
    facture.AddLigne(Named(Ligne(articleDroits, 2, 100, taux55, 0, 0, "DA-01"), "Droits de texte"));
    facture.AddLigne(Texte("", "Livraison sous huit jours"));
    // The literal is cut after \x8E because the b that follows is a hexadecimal digit and would be
    // read as part of the escape.
    facture.AddLigne(Texte("=ZERO", "D\x8E" "but"));
    // A code the list does not recognise is drawn as its label alone, without the code.
    facture.AddLigne(Texte("=AUTRE", "Note"));
    auto editor = Editor(facture);
    ASSERT_EQ(editor->GetLignesList().CountRows(), 5);

    // Quantity with the article's decimals, price with four, the rate's name, the discount
    // without decimals and the amount: 3 × 12.5 less 10 %.
    EXPECT_EQ(DrawRow(*editor, 0),
              (std::vector<std::string>{"LIV-01", "Livre", "3", "12,5000", "20%", "10", "33,75"}));
    // An article out of the catalogue shows no quantity.
    EXPECT_EQ(DrawRow(*editor, 1),
              (std::vector<std::string>{"DA-01", "Droits de texte", "100,0000", "5,5%", "0", "200,00"}));
    const auto comment = DrawRowCalls(*editor, 2);
    // The size is asserted before the first element is used, so a line that drew nothing fails the
    // test instead of reading past the end.
    ASSERT_EQ(comment.size(), 1u);
    EXPECT_EQ(comment[0].text, "Livraison sous huit jours");
    // In the recorded face, bit value 2 is italic and 1 is bold.
    EXPECT_EQ(comment[0].face & 2, 2) << "italic";
    const auto zero = DrawRowCalls(*editor, 3);
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_EQ(zero[0].text, "-ZERO-");
    EXPECT_EQ(zero[0].face & 1, 1) << "bold";
    EXPECT_EQ(zero[1].text, "Début");
    EXPECT_EQ(DrawRow(*editor, 4), (std::vector<std::string>{"Note"}));
}

// The names a group gives its rates, and those a new French group gets, show whole in the rate's
// column at the editor's own width.
TEST_F(FactureItemsTest, TheRatesNameShowsWhole) {
    const struct {
        std::int16_t rate;
        std::string name;  // as the group stores it
        std::string shown;
    } cases[] = {
        {taux20, "TVA 20 %", "TVA 20 %"},
        {taux55, "TVA 5,5 %", "TVA 5,5 %"},
        {taux20, "Taux normal 20 %", "Taux normal 20 %"},
        {taux20, "Taux interm\x8E" "diaire 10 %", "Taux interm\xC3\xA9" "diaire 10 %"},
        {taux55, "Taux r\x8E" "duit 5,5 %", "Taux r\xC3\xA9" "duit 5,5 %"},
        {taux55, "Taux particulier 2,1 %", "Taux particulier 2,1 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        CPPString text = testing_pstring::P(c.name);
        // The rate is renamed before the editor is built, and the next case for the same rate
        // simply overwrites the name.
        group.GetTauxTVASet()->SetName(c.rate, text.GetPtr());
        Facture facture = NewDocument();
        facture.AddLigne(Named(Ligne(articleLivre, 3, 12.5, c.rate, 10, 0, "LIV-01"), "Livre"));
        auto editor = Editor(facture);
        const std::vector<std::string> shown = DrawRow(*editor, 0);
        // The name must be found as one complete drawn text, so a shortened one or one split in
        // two fails.
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), c.shown) != shown.end()) << ::testing::PrintToString(shown);
    }
}

TEST_F(FactureItemsTest, SubtotalsAndTotalsRunOverTheLinesAboveThem) {
    // Subtotals restart after a subtotal or a =ZERO line, but not after a total: 10 + 20 + 5 = 35
    // in the second case, and only the 7 after =ZERO in the third. A total ignores those restarts,
    // so the fourth gives 10 + 7 = 17. Rows count from 0.
    const struct {
        const char* name;
        std::vector<LigneFacture> lines;
        int row;
        std::string shown;
    } cases[] = {
        {"a subtotal after a subtotal shows 0",
         {Ligne(articleLivre, 1, 10, taux20), Texte("=SSTOT", "A"), Texte("=SSTOT", "B")}, 2, "0,00"},
        {"a total does not start the subtotal again",
         {Ligne(articleLivre, 1, 10, taux20), Ligne(articleLivre, 2, 10, taux20), Texte("=TOTAL", "T"),
          Ligne(articleLivre, 1, 5, taux20), Texte("=SSTOT", "S")},
         4, "35,00"},
        {"a start of subtotal does",
         {Ligne(articleLivre, 1, 10, taux20), Texte("=ZERO", ""), Ligne(articleLivre, 1, 7, taux20),
          Texte("=SSTOT", "S")},
         3, "7,00"},
        {"a total counts from the first line",
         {Ligne(articleLivre, 1, 10, taux20), Texte("=SSTOT", "S"), Ligne(articleLivre, 1, 7, taux20),
          Texte("=AUTRE", "x"), Texte("=TOTAL", "T")},
         4, "17,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Facture facture = NewDocument();
        for (const LigneFacture& ligne : c.lines)
            facture.AddLigne(ligne);
        auto editor = Editor(facture);
        const std::vector<std::string> shown = DrawRow(*editor, c.row);
        ASSERT_FALSE(shown.empty());
        // The amount is the last text drawn on the row, so the label before it does not matter.
        EXPECT_EQ(shown.back(), c.shown);
    }
}

TEST_F(FactureItemsTest, ALineMovesWithinTheList) {
    // A target beyond the end is brought back to the last row, so 0 to 7 gives the same result as
    // 0 to 2. A negative target, or a source outside the three rows, is refused and leaves order
    // and selection alone; -1 means no row is selected.
    const struct {
        int from;
        int to;
        bool moved;
        std::string order;
        int selected;
    } cases[] = {
        {0, 2, true, "BCA", 2}, {2, 0, true, "CAB", 0}, {0, 7, true, "BCA", 2}, {-1, 1, false, "ABC", -1},
        {3, 0, false, "ABC", -1}, {1, -2, false, "ABC", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Facture facture = NewDocument();
        for (const char* name : {"A", "B", "C"})
            facture.AddLigne(Texte("", name));
        auto editor = Editor(facture);
        EXPECT_EQ(editor->GetLignesList().MoveRow(c.from, c.to), c.moved);
        std::string order;
        // Lines of the document are numbered from 1, while rows of the list start at 0.
        for (std::uint32_t n = 1; n <= editor->GetFacture().CountLignes(); ++n)
            order += Text(editor->GetFacture().GetLigne(n).libelle);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(editor->GetSelectedRow(), c.selected) << "the entry row shows the line moved";
    }
}

TEST_F(FactureItemsTest, ADoubleClickEditsTheArticleOrBeeps) {
    Facture facture = NewDocument();
    facture.AddLigne(Texte("", "Note"));
    auto editor = Editor(facture);
    // A text line has no article to edit, and row 5 does not exist; both answer 0 with one beep
    // each.
    EXPECT_EQ(editor->GetLignesList().DoubleClickRow(0), 0);
    EXPECT_EQ(editor->GetLignesList().DoubleClickRow(5), 0);
    EXPECT_EQ(beeps, 2);
}

// The withholding's exemption is said only to an artist-author (a membership number here): no
// one else has withholding to be exempt from.
TEST_F(FactureItemsTest, TheTotalsBlockShowsRatesWithholdingAndEcoParticipation) {
    const Rect frame{0, 0, 27, 524};
    for (const bool auteur : {false, true}) {
        SCOPED_TRACE(auteur ? "an artist-author exempt this year" : "no artist-author");
        QLRUserAuteurActivitePrefs activite;
        group.GetAuteurActivitePrefs(activite);
        SetText(activite.numero, auteur ? "A123456" : "");
        // The exemption is switched on in both passes, so the membership number alone decides
        // whether it is mentioned.
        activite.dispensePrecompte_N = 1;
        group.SetAuteurActivitePrefs(activite, false);
        const std::string dispense = auteur ? "Dispense de précompte" : "";
        // Empty strings are dropped from the expected texts, which lets one list serve both
        // passes: without an artist-author the exemption is empty and must not be drawn.
        const auto shown = [&](std::vector<std::string> texts) {
            texts.erase(std::remove(texts.begin(), texts.end(), std::string()), texts.end());
            return texts;
        };
        {
            SCOPED_TRACE("two rates, in the order they first occur, the empty one left out");
            SetRegime(1);
            Facture facture = NewDocument();
            facture.header.date = MakeCPDate(15, 1, 2024);
            facture.header.precompte = 0;
            // The three lines give 100 + 100 + 10 = 210 before VAT. VAT is 20 on the first and
            // 5,50 on the second, 25,50 in all, hence 235,50. The eco-participation of 2 × 1,50 =
            // 3,00 is shown but not added to the total.
            facture.AddLigne(Ligne(articleLivre, 1, 100, taux20));
            facture.AddLigne(Ligne(articleCafe, 2, 50, taux55, 0, 1.5));
            facture.AddLigne(Ligne(articleLivre, 1, 10, tauxExport));
            auto editor = Editor(facture);
            // The expected order is the drawing order, in which the total with VAT comes before
            // the VAT and the amount before VAT.
            EXPECT_EQ(DrawItem(*editor, 45, frame),
                      shown({"TVA 20,0 = 20,00, TVA 5,5 = 5,50",
                             (auteur ? dispense + ", " : "") + "Eco participation : 3,00", "235,50 TTC",
                             "25,50 TVA, ", "210,00 HT, "}));
        }
        {
            SCOPED_TRACE("without VAT the amount to pay alone");
            SetRegime(2);
            Facture facture = NewDocument();
            facture.header.date = MakeCPDate(15, 1, 2024);
            facture.header.precompte = 0;
            // The document carries its own VAT regime, set here to agree with the one given to the
            // group.
            facture.header.regimeTva = 2;
            facture.AddLigne(Ligne(articleLivre, 1, 100, 0));
            auto editor = Editor(facture);
            EXPECT_EQ(DrawItem(*editor, 45, frame), shown({"Franchise de TVA", dispense, "Net à payer : 100,00 €"}));
        }
    }
}

TEST_F(FactureItemsTest, WithholdingShowsTheGrossAmountAndTheNetToPay) {
    SetRegime(3);
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    activite.organisme = 1;
    group.SetAuteurActivitePrefs(activite, false);
    QLRUserAuteurBaremePrefs baremes;
    // The scales are read first and written back with two values changed, so the others keep what
    // the group had.
    group.GetAuteurBaremePrefs(baremes);
    baremes.agessaAssuranceSociales = 1.0;
    baremes.tauxTVA_Frais = 0.8;
    group.SetAuteurBaremePrefs(baremes);
    Facture facture = NewDocument();
    // Withholding is switched on in the document itself, with the same regime 3 as the group.
    facture.header.precompte = 1;
    facture.header.regimeTva = 3;
    facture.header.date = MakeCPDate(15, 1, 2024);
    facture.AddLigne(Ligne(articleDroits, 1, 1000, taux20));
    auto editor = Editor(facture);
    const std::vector<std::string> shown = DrawItem(*editor, 45, Rect{0, 0, 27, 524});
    // The count is asserted first because the four texts are then read by index.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "TVA retenue à la source");
    EXPECT_EQ(shown[1].rfind("TVA sur frais : ", 0), 0u) << shown[1];
    // The gross amount of 1 × 1000 is checked in full, but the text is compared only up to the
    // minus sign, so the withheld amount itself is not checked.
    EXPECT_EQ(shown[2].rfind("Total HT : 1000,00 €, Précompte : -", 0), 0u) << shown[2];
    EXPECT_EQ(shown[3].rfind("Net à payer : ", 0), 0u) << shown[3];
}

}  // namespace
