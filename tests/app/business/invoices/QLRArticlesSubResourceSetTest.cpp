// The articles offered while a line's reference or designation is typed, and the VAT rates
// offered for sales.

#include "app/business/invoices/QLRArticlesSubResourceSet.h"
#include "app/group/dialogs/QLRVenteTauxTVASubResourceSet.h"
#include "tests/app/business/invoices/InvoiceGroupTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Adds four articles to the two the group already holds, "Livre" and "Droits de texte". Five of
// the six are in the catalogue, "Chaise" being the one left out.
class ArticlesSubSetTest : public testing_invoices::InvoiceGroupTest {
protected:
    ArticlesSubSetTest() {
        // Each article serves a case: an accented name, one with neither reference nor barcode, a
        // barcode that begins like another article's reference, and one outside the catalogue.
        AddArticle("\x83tag\x8Fre ch\x90ne", "ETA-1", "3760001", 1);
        AddArticle("Lampe", "", "", 1);
        AddArticle("Table basse", "TB-9", "ETAX", 1);
        AddArticle("Chaise", "CH-1", "", 0);
    }
    // Returns the new article's id, which the test on long labels needs to ask for that one label.
    std::int16_t AddArticle(const std::string& name, const char* reference, const char* codeBarre,
                            std::uint8_t catalogue) {
        Article article;
        SetText(article.reference, reference);
        SetText(article.codeBarre, codeBarre);
        article.catalogue = catalogue;
        return testing_group_comptes::AddNamed(group.GetArticlesSet(), name, article);
    }
    // The labels of the sub-set, in order, separated by "|".
    static std::string Labels(QLRArticlesSubResourceSet& set) {
        std::string labels;
        // Positions run from 1, and each is turned into an id before the name is asked for. An
        // empty label still gets its separator, hence the "||" expected for an article without a
        // reference.
        for (std::int32_t n = 1; n <= set.CountResources(); ++n) {
            Str255 label;
            set.GetName(set.GetIDAt(n, true), label);
            labels += (n > 1 ? "|" : "") + Bytes(label);
        }
        return labels;
    }
};

TEST_F(ArticlesSubSetTest, TheFilterTextSelectsByTheBeginningOfNameReferenceOrBarcode) {
    // Mode 0 matches names; mode 1 matches references and barcodes but still lists the reference.
    // Case and accents are ignored, so "eta" finds the name beginning with \x83 (É), while "basse"
    // finds nothing because it is not at the start. In mode 1 "eta" also brings TB-9, through its
    // barcode ETAX.
    const struct {
        bool catalogueOnly;
        std::uint8_t mode;
        const char* filter;
        const char* expected;
    } cases[] = {
        {true, 0, "", "Livre|Droits de texte|\x83tag\x8Fre ch\x90ne|Lampe|Table basse"},
        {false, 0, "", "Livre|Droits de texte|\x83tag\x8Fre ch\x90ne|Lampe|Table basse|Chaise"},
        {true, 0, "eta", "\x83tag\x8Fre ch\x90ne"},
        {true, 0, "TAGERE", ""},
        {true, 0, "basse", ""},
        {true, 0, "ch", ""},
        {false, 0, "ch", "Chaise"},
        {true, 1, "376", "ETA-1"},
        {true, 1, "eta", "ETA-1|TB-9"},
        {true, 1, "tb-", "TB-9"},
        {true, 1, "CH", ""},
    };
    for (const auto& c : cases) {
        QLRArticlesSubResourceSet set(group.GetArticlesSet(), c.catalogueOnly, c.mode, false, P(c.filter));
        EXPECT_EQ(Labels(set), c.expected) << c.filter << " mode " << int(c.mode);
    }
}

TEST_F(ArticlesSubSetTest, ANewTextRebuildsTheList) {
    QLRArticlesSubResourceSet set(group.GetArticlesSet(), true, 0, false);
    EXPECT_EQ(set.CountResources(), 5);
    // Changes the filter on a live set. The null text further down removes it and brings back the
    // five catalogue articles.
    set.SetFilterText(P("l"));
    EXPECT_EQ(Labels(set), "Livre|Lampe");
    set.SetFilterText(nullptr);
    EXPECT_EQ(set.CountResources(), 5);
}

TEST_F(ArticlesSubSetTest, LabelsShowTheOtherFieldInBrackets) {
    // The mode decides which field leads and which goes in brackets. An empty field keeps its
    // place, giving "Lampe []" one way and " [Lampe]" the other.
    const struct {
        std::uint8_t mode;
        bool showOther;
        const char* expected;
    } cases[] = {
        {0, false, "Livre|Droits de texte|\x83tag\x8Fre ch\x90ne|Lampe|Table basse"},
        {0, true, "Livre [LIV-01]|Droits de texte [DA-01]|\x83tag\x8Fre ch\x90ne [ETA-1]|Lampe []|Table basse [TB-9]"},
        {1, false, "LIV-01|DA-01|ETA-1||TB-9"},
        {1, true, "LIV-01 [Livre]|DA-01 [Droits de texte]|ETA-1 [\x83tag\x8Fre ch\x90ne]| [Lampe]|TB-9 [Table basse]"},
    };
    for (const auto& c : cases) {
        QLRArticlesSubResourceSet set(group.GetArticlesSet(), true, c.mode, c.showOther);
        EXPECT_EQ(Labels(set), c.expected) << int(c.mode) << c.showOther;
    }
    // A label never passes 255 characters.
    const std::string longName(250, 'x');
    // The 250 letters, the blank and the bracket leave room for three more characters, so the
    // label ends at "REF" without a closing bracket.
    const std::int16_t id = AddArticle(longName, "REF-LONGUE", "", 1);
    QLRArticlesSubResourceSet set(group.GetArticlesSet(), true, 0, true);
    Str255 label;
    set.GetName(id, label);
    EXPECT_EQ(Bytes(label), longName + " [REF");
}

TEST_F(ArticlesSubSetTest, SalesTakeRatesOfTheFirstThreeKinds) {
    CPResourceSet* rates = group.GetTauxTVASet();
    // Adds one rate for each affectation that must stay out of sales, all sharing the prefix
    // "Genre" so that a single search below covers the three.
    for (std::uint8_t affectation : {0, 4, 5}) {
        TauxTVA taux;
        taux.affectation = affectation;
        testing_group_comptes::AddNamed(rates, "Genre " + std::to_string(affectation), taux);
    }
    QLRVenteTauxTVASubResourceSet ventes(rates);
    std::string names;
    for (std::int32_t n = 1; n <= ventes.CountResources(); ++n) {
        Str255 name;
        ventes.GetName(ventes.GetIDAt(n, true), name);
        // The bar after each name lets the searches below check how a name ends, as in "5,5%|".
        names += Bytes(name) + "|";
    }
    EXPECT_EQ(names.find("Genre"), std::string::npos) << names;
    EXPECT_NE(names.find("Export|"), std::string::npos) << names;
    EXPECT_NE(names.find("5,5%|"), std::string::npos) << names;
}

}  // namespace
