// The shipped templates filled with a document's variables and written as PDF through the group's
// documents, read back, and drawn as PNG pages into the build's screens folder for a person to
// look at.

#include "app/business/invoices/QLRFactureVariables.h"
#include "framework/graphics/CPPrinting.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "model/records/AccountRecords.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "platform/files/DesktopServices.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/time/Timer.h"
#include "tests/app/business/invoices/InvoiceGroupTesting.h"
#include "tests/app/business/invoices/PdfMakingTesting.h"
#include "tests/testing/PdfReadBack.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testing_pstring::P;

using testing_invoice_pdf::A4Maker;
using testing_invoice_pdf::NoCopy;

// Every page's text run together, without the blanks the extraction puts between glyphs.
std::string AllText(const std::vector<testing_print::PdfPageReadBack>& pages) {
    // The pages are joined with nothing between them, so a phrase cut by a page break still reads
    // as one run of text.
    std::string all;
    for (const auto& page : pages)
        all += page.text;
    return all;
}

// Drops only the plain space, line feed and tab. Working byte by byte is sound on UTF-8, since an
// ASCII byte never occurs inside a longer sequence, but a no-break space stays in. Text to be
// searched for must be free of these blanks too, either written that way or passed through here.
std::string Squeezed(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
    return text;
}

// Holds a group with a seller filled in, and catches the path of each PDF handed to the desktop. A
// test sets the seller's regime with SetActivite, builds a document with Document, adds its lines,
// then calls Print to get the pages back.
class InvoicePdfTest : public testing_invoices::InvoiceGroupTest {
protected:
    InvoicePdfTest() {
        // Stands in for the desktop's viewer: the path is noted for Print to read, and true
        // reports the opening as done. The lambda holds this fixture's address, so the destructor
        // has to take it out again.
        platform::SetDesktopOpener([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
        // Accented letters are written as Mac Roman bytes, \x8F for è and \x8E for é, while the
        // text read back from the PDF is UTF-8, where è is \xC3\xA8.
        QLRUserAddress seller;
        SetText(seller.company, "Atelier Lumi\x8Fre");
        SetText(seller.firstName, "H\x8El\x8Fne");
        SetText(seller.lastName, "Garnier");
        SetText(seller.address1, "12 rue de la R\x8Epublique");
        SetText(seller.cp, "69002");
        SetText(seller.town, "Lyon");
        SetText(seller.phone, "04 78 00 00 00");
        SetText(seller.email, "contact@atelier-lumiere.fr");
        // The siren and the etablissement print as one number: 812345678 and 00017 give the SIRET
        // 81234567800017 that the first test looks for.
        SetText(seller.siren, "812345678");
        SetText(seller.etablissement, "00017");
        SetText(seller.codeAPE, "9003B");
        group.SetUserAddress(seller);
        group.SetMilliers(true);
    }
    ~InvoicePdfTest() override {
        // Both are global settings that would outlive the fixture, and the opener would then write
        // into a destroyed vector.
        CPDocVariablesProvider::SetCurrent(nullptr);
        platform::SetDesktopOpener(nullptr);
    }

    // Gives a document with its header and billing address but no lines. The number and the date
    // go into the invoice, quote and delivery-note fields alike, so the one helper serves
    // whichever etat is asked for.
    Facture Document(const char* numero, std::uint8_t etat) {
        Facture facture;
        facture.header.etat = etat;
        SetText(facture.header.numero, numero);
        SetText(facture.header.no_devis, numero);
        SetText(facture.header.no_bl, numero);
        facture.header.date = facture.header.date_devis = facture.header.date_bl = MakeCPDate(15, 5, 2024);
        // Thirty days after 15 May 2024, in step with modalite 3, which prints as "À 30 jours".
        facture.header.echeance = MakeCPDate(14, 6, 2024);
        facture.header.modalite = 3;
        // Starting values for an ordinary sale with VAT; the tests on VAT exemption and on
        // withholding overwrite them afterwards.
        facture.header.precompte = 0;
        facture.header.regimeTva = 1;
        facture.header.client = static_cast<std::uint16_t>(client);
        SetText(facture.facturation.societe, "Librairie du Ch\x89teau");
        SetText(facture.facturation.prenom, "Fran\x8Dois");
        SetText(facture.facturation.nom, "Lef\x8F" "vre");
        SetText(facture.facturation.adresse1, "8 place Bellecour");
        SetText(facture.facturation.cp, "69002");
        SetText(facture.facturation.ville, "Lyon");
        SetText(facture.extra.nii, "FR 12 345678901");
        return facture;
    }
    // Reads the preferences first and changes four fields, so that the others keep their values
    // when the record is written back. This is the seller's side only: a document carries its own
    // regimeTva and precompte, which the tests set to match.
    void SetActivite(std::uint32_t regime, bool exempt, std::uint32_t organisme = 1) {
        QLRUserAuteurActivitePrefs activite;
        group.GetAuteurActivitePrefs(activite);
        activite.regimeTva = regime;
        activite.dispensePrecompte_N = exempt ? 1 : 0;
        activite.organisme = organisme;
        SetText(activite.numero, "A-123456");
        group.SetAuteurActivitePrefs(activite, false);
    }

    // The document written as PDF, read back and drawn into screens/<name>-<page>.png.
    std::vector<testing_print::PdfPageReadBack> Print(const Facture& facture, const std::string& name) {
        // The variables live on this stack frame while the provider keeps a bare pointer to them.
        // They must be current before the document is opened and cleared before the function
        // returns.
        QLRFactureVariables variables(facture, group);
        CPDocVariablesProvider::SetCurrent(&variables);
        // Never named again, yet needed: its constructor registers it as the document maker's
        // services, which supplies the A4 layout without a panel, and its destructor unregisters
        // it.
        A4Maker maker;
        NoCopy document;
        CPPrintFormat settings;
        Str255 number;
        facture.header.GetDocumentNumber(number);
        bool made = false;
        // The etat picks the opening call, and any value other than a quote or a delivery note is
        // opened as an invoice.
        if (facture.header.etat == FactureHeader::kDevis)
            made = group.OpenDevisDocument(number, 0, true, &settings, document);
        else if (facture.header.etat == FactureHeader::kBonLivraison)
            made = group.OpenBonLivraisonDocument(number, 0, true, &settings, document);
        else
            made = group.OpenFactureDocument(number, 0, true, &settings, document);
        CPDocVariablesProvider::SetCurrent(nullptr);
        EXPECT_TRUE(made) << name;
        // An empty result makes the callers' ASSERT on the page count stop the test before a page
        // is indexed.
        if (!made || opened.empty())
            return {};
        return testing_invoice_pdf::DrawPdf(opened.back(), name);
    }

    // Paths in the order they were opened; Print takes the last one.
    std::vector<std::string> opened;
};

TEST_F(InvoicePdfTest, AnInvoiceOfTwentyFiveLinesRunsOnTwoPagesWithItsTotals) {
    SetActivite(1, true);
    Facture facture = Document("F-2024-031", FactureHeader::kFacture);
    // Twenty-two article lines, a subtotal after the tenth, a remark after the fifteenth and the
    // closing total make the 25 lines asserted below.
    for (int n = 1; n <= 22; ++n) {
        LigneFacture ligne = Ligne(n % 4 == 0 ? articleDroits : articleLivre, n, 10.0 + n, n % 3 == 0 ? taux55 : taux20,
                                   n == 5 ? 10.0 : 0.0, 0.0, n % 4 == 0 ? "DA-01" : "LIV-01");
        const std::string label = "Ouvrage illustr\x8E n\xA1" + std::to_string(n);
        SetText(ligne.libelle, label.c_str());
        facture.lignes.AddItem(ligne);
        if (n == 10)
            facture.lignes.AddItem(Texte("=SSTOT", "Sous-total des dix premi\x8Fres lignes"));
        if (n == 15)
            facture.lignes.AddItem(Texte("", "Livraison offerte \x88 partir de 300 \xDB"));
    }
    facture.lignes.AddItem(Texte("=TOTAL", "Total g\x8En\x8Eral"));
    ASSERT_EQ(facture.lignes.GetCount(), 25u);

    const auto pages = Print(facture, "invoice-tva");
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages) {
        // The whole A4 paper, the text kept within its margins of 36 points (the footer's
        // descenders may hang a little below the last line).
        EXPECT_NEAR(page.width, 595.0, 1.0);
        // A4 is 210 by 297 mm, which at 72 points to the inch comes to about 595 by 842.
        EXPECT_NEAR(page.height, 842.0, 1.0);
        EXPECT_GE(page.textLeft, 35.0);
        EXPECT_GE(page.textTop, 35.0);
        EXPECT_LE(page.textRight, page.width - 35.0);
        EXPECT_LE(page.textBottom, page.height - 30.0);
    }
    const std::string all = Squeezed(AllText(pages));
    // Some literals are split after an escape because the next character, such as F, a or 3, is
    // itself a hexadecimal digit and would be taken into the escape.
    for (const char* expected : {"Facturen\xC2\xB0" "F-2024-031du", "AtelierLumi\xC3\xA8re", "Librairiedu",
                                 "SIRET:81234567800017", "CodeAPE:9003B", "TotalTTC", "Sous-totaldesdix",
                                 "Escomptepourpaiementanticip\xC3\xA9:n\xC3\xA9" "ant", "40\xE2\x82\xAC",
                                 "\xC3\x80" "30jours", "FR12345678901", "Page2"})
        EXPECT_NE(all.find(Squeezed(expected)), std::string::npos) << expected;
    // The totals stand on the last page only.
    EXPECT_EQ(pages[0].text.find("Total TTC"), std::string::npos);
    // The variables used by Print are gone by now, so a second set is built on the same document.
    // This checks that the printed totals agree with the variables, not that the sums are right.
    // The values are converted to UTF-8 and squeezed, because the grouping of thousands puts a
    // blank inside a number.
    QLRFactureVariables variables(facture, group);
    for (const char* total : {"F_TOTALHT", "F_TOTALTVA", "F_TOTALTTC"}) {
        Str255 value;
        ASSERT_TRUE(variables.GetVariable(P(total), value, 1));
        EXPECT_NE(Squeezed(pages[1].text).find(Squeezed(platform::PStringToUtf8(value))), std::string::npos)
            << total;
    }
}

TEST_F(InvoicePdfTest, AnInvoiceWithoutVatSaysWhy) {
    SetActivite(2, true);
    Facture facture = Document("F-2024-032", FactureHeader::kFacture);
    // This value on the document brings in the sentence about article 293 B, so it has to go with
    // the seller's regime set above.
    facture.header.regimeTva = 2;
    // A seller outside VAT charges none: the line's rate bears no VAT.
    LigneFacture tirage = Ligne(articleLivre, 3.0, 25.0, tauxExport, 0.0, 0.0, "LIV-01");
    SetText(tirage.libelle, "Tirage d'art sign\x8E");
    facture.lignes.AddItem(tirage);
    const auto pages = Print(facture, "invoice-no-vat");
    ASSERT_EQ(pages.size(), 1u);
    const std::string all = Squeezed(AllText(pages));
    EXPECT_NE(all.find("TVAnonapplicable,art.293BduCGI."), std::string::npos);
    EXPECT_NE(all.find("Net\xC3\xA0payer"), std::string::npos);
    // Three prints at 25.00 make 75.00, and as no VAT is added that is also the amount to pay.
    EXPECT_NE(all.find("Netàpayer75,00"), std::string::npos);
}

TEST_F(InvoicePdfTest, AnArtistAuthorInvoiceShowsTheWithholding) {
    // The seller is not exempt from the withholding here, and the document asks for it as well
    // through precompte.
    SetActivite(3, false, 1);
    Facture facture = Document("F-2024-033", FactureHeader::kFacture);
    facture.header.precompte = 1;
    facture.header.regimeTva = 3;
    LigneFacture droits = Ligne(articleDroits, 1.0, 1000.0, taux55, 0.0, 0.0, "DA-01");
    SetText(droits.libelle, "Droits d'auteur \xD1 illustrations de couverture");
    facture.lignes.AddItem(droits);
    const auto pages = Print(facture, "invoice-author");
    ASSERT_EQ(pages.size(), 1u);
    const std::string all = Squeezed(AllText(pages));
    // On 1000.00 of rights the VAT at 5.5% is 55.00, of which 47.00 is withheld and 8.00 kept. The
    // net to pay is 1000.00 + 8.00 - 157.10 = 850.90.
    for (const char* expected : {"URSSAF", "A-123456", "Totalpr\xC3\xA9" "compt\xC3\xA9:157,10", "Net\xC3\xA0payer",
                                 "850,90", "TVAretenue\xC3\xA0lasource.", "TVAconserv\xC3\xA9" "e:8,00"})
        EXPECT_NE(all.find(Squeezed(expected)), std::string::npos) << expected;
}

TEST_F(InvoicePdfTest, QuotesAndDeliveryNotesHaveTheirOwnTitles) {
    SetActivite(1, true);
    // Titles and closings are written already squeezed, since they are compared as they stand with
    // the squeezed page text.
    const struct {
        std::uint8_t etat;
        const char* name;
        const char* title;
        const char* closing;
    } cases[] = {
        {FactureHeader::kDevis, "quote", "Devisn\xC2\xB0" "D-2024-007du", "Bonpouraccord"},
        {FactureHeader::kBonLivraison, "delivery-note", "Bondelivraisonn\xC2\xB0" "D-2024-007du",
         "Marchandisesre\xC3\xA7uesenbon\xC3\xA9tat"},
    };
    for (const auto& c : cases) {
        Facture facture = Document("D-2024-007", c.etat);
        LigneFacture livre = Ligne(articleLivre, 2.0, 40.0, taux20, 0.0, 0.0, "LIV-01");
        SetText(livre.libelle, "Livre de photographies, \x8E" "dition reli\x8E" "e");
        facture.lignes.AddItem(livre);
        // The case's name goes into the PNG file names, so the two kinds do not overwrite each
        // other's pages.
        const auto pages = Print(facture, c.name);
        ASSERT_EQ(pages.size(), 1u) << c.name;
        const std::string all = Squeezed(AllText(pages));
        EXPECT_NE(all.find(c.title), std::string::npos) << c.name;
        EXPECT_NE(all.find(c.closing), std::string::npos) << c.name;
        EXPECT_NE(all.find("Livredephotographies,\xC3\xA9" "ditionreli\xC3\xA9" "e"), std::string::npos) << c.name;
    }
}

}  // namespace

namespace {

// A jump to a label the template lacks goes on with the next line: a template looping back to
// its next page would then never end.
TEST(ShippedTemplatesTest, EveryJumpReachesALabelOfItsTemplate) {
    int templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QLR_APP_DATA_DIR) +
                                                                          "/Mod\xC3\xA8les")) {
        const std::string path = entry.path().string();
        // Only .txt files under the three document folders count as templates here; anything else
        // below the directory is passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".txt" ||
            (path.find("/Factures/") == std::string::npos && path.find("/Devis/") == std::string::npos &&
             path.find("/Bons de livraison/") == std::string::npos))
            continue;
        ++templates;
        std::ifstream file(path, std::ios::binary);
        // Read in binary so that the carriage returns that end the lines reach the loop unchanged.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::string> labels;
        std::vector<std::string> targets;
        std::size_t start = 0;
        while (start < text.size()) {
            // A last line without a carriage return runs to the end of the text; start then lands
            // past the end and the loop stops.
            const std::size_t end = std::min(text.find('\r', start), text.size());
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            std::vector<std::string> fields;
            // The test is <= so that an empty line still yields one empty field, which keeps
            // fields[0] valid below. "GOTO\tLABEL=x" gives "GOTO" and "LABEL=x", then at is 13 for
            // a size of 12 and the loop ends.
            for (std::size_t at = 0; at <= line.size();) {
                const std::size_t tab = std::min(line.find('\t', at), line.size());
                fields.push_back(line.substr(at, tab - at));
                at = tab + 1;
            }
            for (std::size_t n = 1; n < fields.size(); ++n) {
                // Cut at the first equals sign, so a value may contain others. A field without one
                // becomes a name with an empty value.
                const std::size_t equal = fields[n].find('=');
                const std::string name = fields[n].substr(0, equal);
                const std::string value = equal == std::string::npos ? "" : fields[n].substr(equal + 1);
                if (fields[0] == "LABEL" && name == "NAME")
                    labels.push_back(value);
                // A conditional jump names its labels under TRUE and FALSE, and both are collected
                // whichever would be taken.
                if (fields[0] == "GOTO" && (name == "LABEL" || name == "TRUE" || name == "FALSE"))
                    targets.push_back(value);
            }
        }
        // Compared once the whole template is read, so a jump forward to a later label is
        // accepted.
        for (const std::string& target : targets)
            EXPECT_NE(std::find(labels.begin(), labels.end(), target), labels.end()) << path << ": " << target;
    }
    // Without this count a walk that found no template would pass unnoticed. It has to change when
    // a template is added or removed.
    EXPECT_EQ(templates, 8);
}

}  // namespace
