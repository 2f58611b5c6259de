// The editor's document buttons: the printed document made from the group's template of its kind
// on the page layout the person confirms, under its number in the group's documents, and opened;
// a template the document maker cannot run copied instead; and every failure told.

#include "tests/app/business/sales/SalesTesting.h"

#include "platform/files/DesktopServices.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace testing_sales;
namespace fs = std::filesystem;

// These are the same dialog items as kLibelle and kMakeFacture in the dialog's tests and must
// change with them.
constexpr int kDocumentsLibelle = 12;
constexpr int kDocumentsMakeFacture = 49;

class FactureDocumentsTest : public SalesTest {
protected:
    FactureDocumentsTest() {
        // The replacement records each path instead of starting a desktop application, and answers
        // with the current value of opens, so a test can change the answer after construction.
        platform::SetDesktopOpener([this](const std::string& path) {
            opened.push_back(path);
            return opens;
        });
        QLRUserAddress seller;
        // Stored text is in Mac Roman, where 0x8F is è and 0x8E is é; the PDF test looks for the
        // same letters as UTF-8, C3 A8 and C3 A9.
        SetText(seller.company, "Atelier Lumi\x8Fre");
        group.SetUserAddress(seller);
    }
    // The opener holds a pointer to this fixture, so it has to be removed before the fixture goes
    // away.
    ~FactureDocumentsTest() override { platform::SetDesktopOpener(nullptr); }

    // The folder's getter is passed as a member pointer. A failure is noted with EXPECT because
    // ASSERT needs a function returning void.
    fs::path Folder(bool (QLRUserPreferences::*folder)(CPFileSpec&)) {
        CPFileSpec spec;
        EXPECT_TRUE((group.*folder)(spec));
        return FileSpecToPath(spec);
    }
    // The group's folder of invoice templates, as the group fills it from the application's.
    fs::path Modeles() {
        CPFileSpec spec;
        EXPECT_TRUE(group.GetModelesKindFolder(20, spec));
        return FileSpecToPath(spec);
    }
    // A new invoice of two lines, its "Facture…" button pressed (an alert, when one is expected,
    // answered), then validated.
    Facture MakeInvoice(bool alerted = false) {
        Facture facture = NewDocument();
        facture.AddLigne(Named(Ligne(articleLivre, 3, 120.0, taux20, 10, 0, "LIV-01"), "Reliure cuir"));
        facture.AddLigne(Named(Ligne(articleCafe, 7, 15.5, taux55, 0, 0, "CAF-02"), "Caf\x8E moulu"));
        prompts.ExpectDialog(kFactureDialog).Type(kDocumentsLibelle, "Commande").Click(kDocumentsMakeFacture);
        // The alert is queued between the click and the Return because the button raises it while
        // the editor is still open.
        if (alerted)
            prompts.ExpectAlert(std::nullopt);
        prompts.PressReturn();
        // The invoice is validated whatever became of its printed document, so a failure there
        // does not cost the person the invoice.
        EXPECT_EQ(Run(facture, true), 1);
        return facture;
    }
    // The text of the last alert shown.
    std::string LastAlert() const {
        // The search runs backwards and skips prompts that are not alerts, such as the editor
        // itself; with no alert the result is an empty string.
        for (auto shown = prompts.Shown().rbegin(); shown != prompts.Shown().rend(); ++shown)
            if (shown->kind == testing_prompts::PromptKind::Alert)
                return shown->message;
        return {};
    }

    std::vector<std::string> opened;
    // Set to false, it plays a desktop that cannot open the file.
    bool opens = true;
};

TEST_F(FactureDocumentsTest, TheInvoiceButtonMakesTheDocumentFromTheGroupsTemplateAndOpensIt) {
    testing_print::ScriptedPrintPanels panels;
    platform::PageLayoutSpec a4;
    a4.left = a4.top = a4.right = a4.bottom = 36;
    // The first argument is the person's answer to the page layout: true confirms it, false
    // cancels it.
    panels.ExpectPageSetup(true, a4);
    MakeInvoice();
    // The file is named after the number the button has just drawn.
    const fs::path pdf = Folder(&QLRUserPreferences::GetFacturesFolder) / "F2024-0001.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // Comparing the whole list also proves that the document was opened exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{pdf.string()});
    const std::vector<testing_print::PdfPageReadBack> pages = testing_print::ReadBackPdf(pdf.string());
    ASSERT_EQ(pages.size(), 1u);
    // The extraction's text has no white space.
    for (const char* shown : {"F2024-0001", "AtelierLumi\xC3\xA8re", "Reliurecuir", "Caf\xC3\xA9moulu"})
        EXPECT_NE(pages[0].text.find(shown), std::string::npos) << shown << " in " << pages[0].text;
}

TEST_F(FactureDocumentsTest, ACancelledPageLayoutMakesNothingAndSaysNothing) {
    testing_print::ScriptedPrintPanels panels;
    panels.ExpectPageSetup(false);
    MakeInvoice();
    // The invoice itself is validated, but the folder stays empty and no alert is scripted.
    EXPECT_TRUE(fs::is_empty(Folder(&QLRUserPreferences::GetFacturesFolder)));
    EXPECT_TRUE(opened.empty());
}

TEST_F(FactureDocumentsTest, ATemplateTheMakerCannotRunIsCopiedUnderTheNumber) {
    const fs::path modeles = Modeles();
    // The supplied templates are removed so that the .odt written below is the only candidate.
    fs::remove_all(modeles);
    fs::create_directories(modeles);
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before the editor copies it.
    std::ofstream(modeles / "Facture.odt") << "mod\xC3\xA8le";
    MakeInvoice();
    // The copy takes the invoice's number but keeps the template's extension. No page layout is
    // scripted, since nothing is composed.
    const fs::path copy = Folder(&QLRUserPreferences::GetFacturesFolder) / "F2024-0001.odt";
    ASSERT_TRUE(fs::exists(copy));
    std::ifstream in(copy);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "mod\xC3\xA8le");
    EXPECT_EQ(opened, std::vector<std::string>{copy.string()});
}

TEST_F(FactureDocumentsTest, EveryFailureSaysWhy) {
    // For each case, setup fills the emptied template folder, layout tells whether the page layout
    // is asked for, opens is the desktop's answer and says is the start of the alert. The layout
    // is reached only with the text template.
    const struct {
        const char* name;
        std::function<void(const fs::path& modeles)> setup;
        bool layout;
        bool opens;
        std::string says;
    } cases[] = {
        {"no template", [](const fs::path&) {}, false, true, "Aucun mod\xC3\xA8le dans le dossier \xE2\x80\x9C"},
        {"a template the maker refuses",
         [](const fs::path& modeles) { std::ofstream(modeles / "Facture.txt") << "INCLUDE\tFILE=absent.txt\r"; }, true,
         true,
         "Le document F2024-0001 n'a pu \xC3\xAAtre fait \xC3\xA0 partir du mod\xC3\xA8le \xE2\x80\x9C" "Facture.txt"
         "\xE2\x80\x9D !"},
        {"a document the desktop cannot open",
         [](const fs::path& modeles) { std::ofstream(modeles / "Facture.odt") << "mod\xC3\xA8le"; }, false, false,
         "Le document \xE2\x80\x9C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path modeles = Modeles();
        // A template left by the previous case would otherwise be found, and the case without one
        // would not fail.
        fs::remove_all(modeles);
        fs::create_directories(modeles);
        c.setup(modeles);
        opens = c.opens;
        QLRUserFacturesPrefs prefs = Prefs();
        // The counter goes back to 1 because the second message names F2024-0001.
        prefs.nextNoFacture = 1;
        group.SetFacturesPrefs(prefs);
        // Each case reuses the same number, so documents made by earlier cases are removed first.
        for (const auto& made : fs::directory_iterator(Folder(&QLRUserPreferences::GetFacturesFolder)))
            fs::remove_all(made.path());
        testing_print::ScriptedPrintPanels panels;
        if (c.layout)
            panels.ExpectPageSetup(true);
        // The alert is accepted whatever its text, which is then checked separately.
        MakeInvoice(true);
        // A find from position 0 that gives 0 is a test of the beginning only; what follows the
        // expected part is left unchecked.
        EXPECT_EQ(LastAlert().rfind(c.says, 0), 0u) << LastAlert();
    }
}

}  // namespace
