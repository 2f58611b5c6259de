// Reminder letters: each written from the shipped reminder template into the group's reminders
// folder under the document's next reminder number, opened, and counted in the document with the
// dates of its first three reminders.

#include "app/business/invoices/QLRInvoiceReminders.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "platform/files/DesktopServices.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "platform/text/TextServices.h"
#include "tests/app/business/invoices/PdfMakingTesting.h"
#include "tests/app/business/invoices/UserFacturesTesting.h"
#include "tests/testing/FileSpecTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The question put before any letter is written; ^1 is where the number of selected documents
// goes.
constexpr const char* kLetters = "G\xC3\xA9n\xC3\xA9rer ^1 lettre(s) de relance ?";

class InvoiceRemindersTest : public testing_user_factures::UserFacturesTest {
protected:
    InvoiceRemindersTest() {
        // Takes the place of the desktop's opener: keeps the name of each file to be opened and
        // reports success, so no application starts during the tests.
        platform::SetDesktopOpener([this](const std::string& path) {
            opened.push_back(fs::path(path).filename().string());
            return true;
        });
        CPFileSpec folder;
        EXPECT_TRUE(group.GetRelancesFolder(folder));
        relances = FileSpecToPath(folder);
    }
    // The opener captures this fixture, so it has to be removed before the fixture goes away.
    ~InvoiceRemindersTest() override { platform::SetDesktopOpener(nullptr); }

    static std::string Question(int count) {
        std::string text = kLetters;
        // Replaces the two characters of "^1": for a count of 2 the text asks about "2 lettre(s)".
        text.replace(text.find("^1"), 2, std::to_string(count));
        return text;
    }
    // Selects the documents, confirms the question, and writes their letters.
    // `then` expects what follows the question.
    void Generate(const std::vector<std::uint32_t>& positions, int button = 1,
                  const std::function<void()>& then = [] {}) {
        // The list is opened anew on each call, so it shows the documents added or changed since
        // the last one.
        auto module = OpenList();
        view.selected.clear();
        for (std::uint32_t position : positions) {
            std::uint32_t row = 0;
            ASSERT_TRUE(module->FindDocumentRow(position, row));
            view.selected.push_back(row);
        }
        // Alerts are announced in the order in which they must appear: one that comes before the
        // question is expected by the caller before Generate, and one that comes after it is
        // expected in then.
        prompts.ExpectAlert(Question(static_cast<int>(positions.size())), button);
        then();
        GenerateReminders(*module);
    }
    // An unsettled invoice of 1,000 HT at 20 % dated 1 February, due on 1 March.
    std::uint32_t AddInvoice(const char* numero = "F-01") {
        Facture facture;
        facture.header.etat = FactureHeader::kFacture;
        SetText(facture.header.numero, numero);
        facture.header.client = static_cast<std::uint16_t>(client);
        facture.header.date = Day(1, 2);
        facture.header.echeance = Day(1, 3);
        // One unit at 1,000 and 20 % makes 1,200 with VAT. The header's totals are set by hand to
        // agree with this line, and the balance equals the total because nothing has been paid.
        facture.AddLigne(Ligne(articleLivre, 1.0, 1000.0, taux20));
        facture.header.total_ht = 1000.0;
        facture.header.total_ttc = facture.header.solde = 1200.0;
        std::uint32_t position = 0;
        group.AddFacture(facture, position, false);
        return position;
    }
    FactureHeader Header(std::uint32_t position) {
        FactureHeader header;
        group.ReadFactureHeader(position, header);
        return header;
    }
    std::string Letter(const std::string& name) {
        // A file that does not exist reads as an empty string, so a missing letter shows up as
        // text not found.
        std::ifstream in(relances + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string relances;
    std::vector<std::string> opened;
};

// The number of a letter is the document's reminder count plus one, so two runs on one day give
// "Relance 1" and then "Relance 2" and not the same letter twice.
TEST_F(InvoiceRemindersTest, TwiceOnOneDayWritesTheNextReminderEachTime) {
    const std::uint32_t facture = AddInvoice();
    Generate({facture});
    const std::string first = "F-01 - Relance 1.xml";
    EXPECT_EQ(opened, std::vector<std::string>{first});
    const std::string letter = Letter(first);
    for (const char* filled : {"facture n\xC2\xB0 F-01 du 01/02/24, d'un montant de 1200,00 \xE2\x82\xAC, arriv\xC3\xA9" "e "
                               "\xC3\xA0 \xC3\xA9" "ch\xC3\xA9" "ance le 01/03/24.",
                               "restant d\xC3\xBB s'\xC3\xA9l\xC3\xA8ve \xC3\xA0 1200,00 \xE2\x82\xAC."})
        EXPECT_NE(letter.find(filled), std::string::npos) << filled << "\n" << letter;
    // The searched bytes are an opening guillemet; one left in the letter would be a template
    // field that was not replaced.
    EXPECT_EQ(letter.find("\xC2\xAB"), std::string::npos) << "every field filled";
    FactureHeader header = Header(facture);
    EXPECT_EQ(header.relances, 1);
    EXPECT_EQ(header.relance1, GetCurrentCPDate());
    EXPECT_EQ(header.relance2, 0u);

    Generate({facture});
    EXPECT_EQ(opened.back(), "F-01 - Relance 2.xml");
    header = Header(facture);
    EXPECT_EQ(header.relances, 2);
    // Both reminders are of the same day, so the second date equals the first.
    EXPECT_EQ(header.relance1, header.relance2) << "the first date stays";
}

// The next letter would be number 1, and a file of that name is there. It is neither overwritten
// nor opened, no other number is tried, and the count stays 0.
TEST_F(InvoiceRemindersTest, ANextLetterAlreadyThereLeavesTheDocumentAlone) {
    const std::uint32_t facture = AddInvoice();
    std::ofstream(relances + "/F-01 - Relance 1.xml") << "fait main";
    Generate({facture});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Letter("F-01 - Relance 1.xml"), "fait main");
    EXPECT_EQ(Header(facture).relances, 0);
}

TEST_F(InvoiceRemindersTest, AQuoteOrASettledInvoiceIsToldAboutAndStillReminded) {
    const std::uint32_t devis = Add({"Devis", 1, Day(1, 2), "D-01", 100.0}, client);
    const std::uint32_t soldee = Add({"Soldée", 3, Day(1, 2), "F-02", 100.0, 1}, client);
    // Expected before the question and only once, although two of the documents call for it. It
    // informs without stopping: both letters are still written, opened and counted.
    prompts.ExpectAlert("Certains \xC3\xA9l\xC3\xA9ments ne sont pas des factures ou sont des factures sold\xC3\xA9" "es !");
    Generate({devis, soldee});
    EXPECT_EQ(Header(devis).relances, 1);
    EXPECT_EQ(Header(soldee).relances, 1);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(InvoiceRemindersTest, AFourthReminderKeepsTheThreeDates) {
    const std::uint32_t facture = AddInvoice();
    Facture former;
    // ChangeFacture takes the document as it was and as it should become, so the former state is
    // read and kept before the copy is changed.
    group.ReadFacture(facture, former);
    Facture reminded = former;
    reminded.header.relances = 3;
    reminded.header.relance1 = Day(1, 3);
    reminded.header.relance2 = Day(5, 3);
    reminded.header.relance3 = Day(10, 3);
    group.ChangeFacture(facture, former, reminded);
    Generate({facture});
    // The three date fields are already taken. The fourth reminder is counted and its letter
    // numbered 4, but its own date is not stored anywhere in them.
    const FactureHeader header = Header(facture);
    EXPECT_EQ(header.relances, 4);
    EXPECT_EQ(header.relance1, Day(1, 3));
    EXPECT_EQ(header.relance2, Day(5, 3));
    EXPECT_EQ(header.relance3, Day(10, 3));
    EXPECT_EQ(opened, std::vector<std::string>{"F-01 - Relance 4.xml"});
}

TEST_F(InvoiceRemindersTest, CancelOrNoTemplateWritesNothing) {
    const std::uint32_t facture = AddInvoice();
    // Button 2 answers the question with a cancel, where the default 1 confirms.
    Generate({facture}, 2);
    CPFileSpec templates;
    ASSERT_TRUE(group.GetModelesKindFolder(21, templates));
    // Empties the folder of templates, which leads to the alert expected below.
    for (const auto& entry : fs::directory_iterator(FileSpecToPath(templates)))
        fs::remove(entry.path());
    // No template: the person is told where one goes.
    const std::string where = FileSpecToPath(templates);
    // The alert about the missing template follows the confirmed question, so it is announced in
    // the callback, after the question.
    Generate({facture}, 1, [this, where] {
        prompts.ExpectAlert("Aucun mod\xC3\xA8le dans le dossier \xE2\x80\x9C" + where +
                            "\xE2\x80\x9D : ajoutez-y celui du document.");
    });
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Header(facture).relances, 0);
    // Covers both runs: neither the cancelled one nor the one without template left a file behind.
    EXPECT_TRUE(fs::is_empty(relances));
}

// The letter's paragraphs as a document-maker page: each cut into lines of at most 90 characters,
// the bold ones in bold, in Mac Roman with CR line ends.
std::string LetterPage(const std::string& letter) {
    std::string page = "STYLE\tNAME=corps\tFONT=Helvetica\tSIZE=11\rSTYLE\tNAME=gras\tFONT=Helvetica\tSIZE=11\tFACE=B\r";
    int top = 40;
    // Takes either an empty paragraph or one with content up to the nearest closing tag. Because >
    // or /> must follow the p directly, longer tag names that begin the same way are not taken for
    // paragraphs. Group 2 holds the content and is empty for the first form.
    const std::regex paragraph("<w:p(/>|>(.*?)</w:p>)");
    for (auto it = std::sregex_iterator(letter.begin(), letter.end(), paragraph); it != std::sregex_iterator(); ++it) {
        const std::string inner = (*it)[2].str();
        // One bold run is enough to set the whole paragraph in bold.
        const bool bold = inner.find("<w:b/>") != std::string::npos;
        std::string text = std::regex_replace(inner, std::regex("<[^>]*>"), "");
        // The test stands at the end so that an empty paragraph still gives one empty line and
        // moves the page down by 14.
        do {
            std::size_t cut = text.size();
            if (cut > 90) {
                // Cuts at the last blank at or before byte 90: a paragraph of 120 bytes with that
                // blank at 85 gives a first line of 85 bytes. The count is in UTF-8 bytes, so an
                // accented letter counts for two.
                cut = text.rfind(' ', 90);
                cut = cut == std::string::npos ? 90 : cut;
            }
            Str255 line{};
            platform::Utf8ToPString(text.data(), cut, line);
            page += std::string("TEXT\tSTYLE=") + (bold ? "gras" : "corps") + "\tTOP=" + std::to_string(top) +
                    "\tBOTTOM=" + std::to_string(top + 14) + "\tLEFT=20\tRIGHT_R=0\tHJUSTIF=LEFT\tTEXT=\"" +
                    testing_pstring::Bytes(line) + "\"\r";
            top += 14;
            text = cut < text.size() ? text.substr(cut + 1) : std::string();
        } while (!text.empty());
        // Adds a small gap after paragraphs with content: a single line at 40 puts the next
        // paragraph at 56, an empty one at 54.
        top += inner.empty() ? 0 : 2;
    }
    return page;
}

// Checks the letter as a reader would see it: its paragraphs are laid out as a document-maker
// page, made into a PDF, and the text is taken back from the drawn page.
TEST_F(InvoiceRemindersTest, TheLetterReadsAsAPrintedPage) {
    QLRUserAddress seller;
    // Record fields hold Mac Roman, where \x8F is the è that the last check expects in UTF-8 as
    // \xC3\xA8.
    SetText(seller.company, "Atelier Lumi\x8Fre");
    SetText(seller.firstName, "H\x8El\x8Fne");
    SetText(seller.lastName, "Garnier");
    SetText(seller.address1, "12 rue de la R\x8Epublique");
    SetText(seller.cp, "69002");
    SetText(seller.town, "Lyon");
    group.SetUserAddress(seller);
    const std::uint32_t position = AddInvoice("F-2024-031");
    Facture facture;
    group.ReadFacture(position, facture);
    // Copied before the address is filled in, because ChangeFacture needs the document as it was
    // stored.
    const Facture former = facture;
    SetText(facture.facturation.societe, "Librairie du Ch\x89teau");
    SetText(facture.facturation.prenom, "Fran\x8Dois");
    SetText(facture.facturation.nom, "Lef\x8F" "vre");
    SetText(facture.facturation.adresse1, "8 place Bellecour");
    SetText(facture.facturation.cp, "69002");
    SetText(facture.facturation.ville, "Lyon");
    group.ChangeFacture(position, former, facture);
    Generate({position});
    const std::string letter = Letter("F-2024-031 - Relance 1.xml");

    const std::string page = relances + "/Relance.txt";
    // Binary mode keeps the CR line ends as they are, and the temporary stream closes here, so the
    // page is complete before the document maker reads it.
    std::ofstream(page, std::ios::binary) << LetterPage(letter);
    testing_invoice_pdf::A4Maker maker;
    testing_invoice_pdf::NoCopy document;
    CPPrintFormat settings;
    ASSERT_TRUE(maker.RunPageLayout(settings));
    CPFileSpec modele;
    CPFileSpec folder;
    CPFileSpec pdf;
    ASSERT_TRUE(PathToFileSpec(page, modele));
    ASSERT_TRUE(PathToFileSpec(relances, folder));
    ASSERT_TRUE(PathToFileSpec(relances + "/Relance.pdf", pdf));
    ASSERT_TRUE(maker.MakeTextDocument(modele, folder, nullptr, &settings, document, pdf));
    const auto pages = testing_invoice_pdf::DrawPdf(relances + "/Relance.pdf", "invoice-reminder");
    ASSERT_EQ(pages.size(), 1u);
    std::string text = pages[0].text;
    // Blanks and line ends are removed because the lines were cut to length and a phrase may be
    // spread over two of them. The expected texts are written without blanks for the same reason.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    for (const char* shown : {"AtelierLumi\xC3\xA8re", "LibrairieduCh\xC3\xA2teau", "F-2024-031", "1200,00",
                              "01/03/24", "salutationsdistingu\xC3\xA9" "es"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

}  // namespace
