// The accounting file: which pages its settings choose and how each part numbers them, the cover
// with the company's address from the bottom up, the letter's paragraphs, the checklist, and the
// rows of the forms and the VAT sheets on a page 840 high.

#include "app/business/accounting/dossier/QLRDossierComptable.h"
#include "app/business/reports/QLRReportFrame.h"

#include "tests/app/business/reports/ReportsTesting.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/TextServices.h"

using namespace testing_reports;

namespace {

// A page 840 high, 595 wide.
const Rect kA4{0, 0, 840, 595};

// Settings for the calendar year 2023, which the pages print as "01/01/23 au 31/12/23". The firm
// and the accountant are left for a test to fill in.
QLRDossierComptableInfos Options(bool letter, bool pieces, bool tva, bool employes) {
    QLRDossierComptableInfos infos;
    infos.debutExercice = Day(1, 1, 2023);
    infos.finExercice = Day(31, 12, 2023);
    infos.optionLetter = letter ? 1 : 0;
    infos.optionListePieces = pieces ? 1 : 0;
    infos.optionModificationsTVA = tva ? 1 : 0;
    infos.optionEmployes = employes ? 1 : 0;
    return infos;
}

// The drawn lines of one kind ("text", "line").
std::vector<std::string> Kind(const std::vector<std::string>& drawn, const std::string& kind) {
    std::vector<std::string> lines;
    for (const std::string& line : drawn)
        if (line.rfind(kind + " ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// The y of every horizontal rule starting at x.
std::vector<int> RulesFrom(const std::vector<std::string>& drawn, int x) {
    std::vector<int> ys;
    for (const std::string& line : Kind(drawn, "line")) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::sscanf(line.c_str(), "line %lf %lf %lf %lf", &x0, &y0, &x1, &y1);
        if (x0 == x && y0 == y1)
            ys.push_back(static_cast<int>(y0));
    }
    return ys;
}

// The first text line drawing that text.
std::string TextLine(const std::vector<std::string>& drawn, const std::string& text) {
    for (const std::string& line : drawn)
        if (line.rfind("text ", 0) == 0 && line.find("\xC2\xAB" + text + "\xC2\xBB") != std::string::npos)
            return line;
    return {};
}

// The tests draw the file on a recording device and read back one list of lines per page, such as
// "text 68 342 12 0" for x, y, size and style. Page 0 is the cover, and the parts follow in a
// fixed order: letter, checklist and forms, VAT sheets.
class DossierComptableTest : public ReportsTest {
protected:
    // The company "Atelier Roux" in Lyon, with the person's names and postcode when `whole`.
    void SetCompany(bool whole) {
        // The address starts afresh and replaces the group's, so without `whole` the names and the
        // postcode are not set and the cover has to do without them.
        QLRUserAddress address;
        preference_testing::SetText(address.company, "Atelier Roux");
        preference_testing::SetText(address.email, "atelier@roux.fr");
        preference_testing::SetText(address.address1, "3 place Bellecour");
        preference_testing::SetText(address.town, "Lyon");
        if (whole) {
            preference_testing::SetText(address.firstName, "Anne");
            preference_testing::SetText(address.lastName, "Roux");
            preference_testing::SetText(address.cp, "69002");
        }
        group->SetUserAddress(address);
    }
};

TEST_F(DossierComptableTest, TheOptionsChooseThePagesAndEachPartNumbersItsOwn) {
    struct Case {
        bool letter, pieces, tva, employes;
        std::size_t pages;
    };
    // The cover is one page, the letter 1, the checklist with its forms 6 and the VAT sheets 4: 1
    // + 1 + 6 + 4 = 12. The employees' form adds one page to the checklist's part, hence 13 and 1
    // + 6 + 1 = 8, but nothing without that part, so that case keeps its single page.
    const Case cases[] = {
        {true, true, true, false, 12}, {false, false, false, false, 1}, {false, false, true, false, 5},
        {false, false, false, true, 1}, {false, true, false, true, 8},  {true, true, true, true, 13},
    };
    for (const Case& c : cases) {
        const QLRDossierComptableInfos infos = Options(c.letter, c.pieces, c.tva, c.employes);
        QLRDossierComptable file(group, infos, nullptr);
        EXPECT_EQ(DrawAll(file, kA4).size(), c.pages) << c.letter << c.pieces << c.tva << c.employes;
    }

    const QLRDossierComptableInfos sheets = Options(false, false, true, false);
    QLRDossierComptable file(group, sheets, nullptr);
    const auto pages = DrawAll(file, kA4);
    // These literals are split where the letter after an escape is a hexadecimal digit, such as
    // the d of "duit", which the escape would otherwise swallow.
    const char* titles[] = {"TVA per\xC3\xA7ue taux normal", "TVA per\xC3\xA7ue taux r\xC3\xA9" "duit",
                            "TVA d\xC3\xA9" "ductible", "TVA d\xC3\xA9" "ductible (immobilisations)"};
    // The cover is skipped. The sheets are numbered from 1 within their part, so the second page
    // of the file says "- 1 -".
    for (std::size_t i = 1; i < pages.size(); ++i) {
        EXPECT_TRUE(Has(pages[i], "- " + std::to_string(i) + " -")) << "page " << i + 1;
        EXPECT_TRUE(Has(pages[i], titles[i - 1]));
        EXPECT_TRUE(Has(pages[i], "Exercice du 01/01/23 au 31/12/23"));
    }

    // With the employees, their form follows the supplier invoices, the checklist numbered 1.
    const QLRDossierComptableInfos all = Options(true, true, true, true);
    QLRDossierComptable full(group, all, nullptr);
    // Here the checklist is at index 2, after the cover and the letter, and is number 1 of its
    // part; the employees' form at index 6 is therefore number 5.
    const auto every = DrawAll(full, kA4);
    EXPECT_TRUE(Has(every[2], "- 1 -"));
    EXPECT_TRUE(Has(every[6], "Liste des sommes d\xC3\xBB" "es et/ou avanc\xC3\xA9" "es aux salari\xC3\xA9s"));
    EXPECT_TRUE(Has(every[6], "- 5 -"));
}

TEST_F(DossierComptableTest, TheCoverWritesTheAddressFromTheBottomUp) {
    SetCompany(false);
    QLRDossierComptableInfos infos = Options(true, true, true, false);
    preference_testing::SetText(infos.cabinet, "Cabinet Martin");
    // The file and its list of pages are temporaries that end with this statement, so the cover is
    // copied out of the list.
    const auto cover = DrawAll(*std::make_unique<QLRDossierComptable>(group, infos, nullptr), kA4)[0];
    // The last line stands 5 above the bottom, at 835, and the ones before it go up by 12: 823,
    // 811, 799. With no person's name and no postcode there is no empty line, and the town stands
    // alone.
    for (const char* line : {"text 0 835 10 0 \xC2\xAB" "Email : atelier@roux.fr\xC2\xBB", "text 0 823 10 0 \xC2\xAB" "Lyon\xC2\xBB",
                             "text 0 811 10 0 \xC2\xAB" "3 place Bellecour\xC2\xBB",
                             "text 0 799 10 1 \xC2\xAB" "Atelier Roux\xC2\xBB"})
        EXPECT_NE(std::find(cover.begin(), cover.end(), line), cover.end()) << line;
    // The firm takes the lowest line itself, at 835; with an accountant's name to write it could
    // not be expected there.
    EXPECT_NE(TextLine(cover, "Cabinet Martin").find(" 835 10 1 "), std::string::npos) << "no accountant's name";
    // 420 is half of the page's 840.
    EXPECT_NE(TextLine(cover, "Dossier comptable").find(" 420 20 1 "), std::string::npos);
    EXPECT_TRUE(Has(cover, "Atelier Roux")) << "the title too";
}

TEST_F(DossierComptableTest, TheLetterWrapsItsParagraphsWithinItsMargins) {
    // The letter is drawn with and without the VAT sheets, because their paragraph changes its
    // length and so the place of the closing words.
    for (bool tva : {true, false}) {
        const QLRDossierComptableInfos infos = Options(true, false, tva, false);
        QLRDossierComptable file(group, infos, nullptr);
        const auto letter = DrawAll(file, kA4)[1];
        const std::vector<std::string> texts = Texts(letter);
        EXPECT_EQ(texts[0], "Vemdra Editions - Orvane");
        EXPECT_EQ(texts[1], "Quillora");
        EXPECT_EQ(Has(letter, "Merci "), tva) << "the VAT sheets' paragraph";
        // Its two items run on as two words: "apportées aux comptes".
        EXPECT_EQ(Has(letter, "apport\xC3\xA9" "es "), tva);
        EXPECT_FALSE(Has(letter, "apport\xC3\xA9" "esaux "));
        // Every word ends inside the margins (its space may pass).
        MeasuredRecording measuring;
        CPQuartzGraphicEnv env(&measuring, kA4, true);
        // The measuring environment needs the font and size of the letter's body, or the widths
        // would not be those the wrapping was done with.
        env.SetTextAttributes(ReportFont(), 12, 0, 0);
        double lastBody = 0;
        for (const std::string& line : Kind(letter, "text")) {
            double x = 0, y = 0;
            std::sscanf(line.c_str(), "text %lf %lf", &x, &y);
            // The quotation marks take two bytes each in UTF-8. The length drops both, which
            // counts on the closing mark ending the line: a mark at 20 in a line of 30 bytes
            // leaves 30 - 20 - 4 = 6 bytes of text.
            const std::string word = line.substr(line.find("\xC2\xAB") + 2, line.size() - line.find("\xC2\xAB") - 4);
            // The closing words come after the body; measuring stops here so that they do not
            // count as its last line.
            if (word.rfind("Salutations", 0) == 0)
                break;
            // What is drawn above 300 is the head of the letter, which does not follow the body's
            // margins.
            if (y < 300)
                continue;
            unsigned char text[256];
            // Widths are measured on Pascal strings, while the recording holds UTF-8.
            platform::Utf8ToPString(word.data(), word.size(), text);
            // 575 is the page's width of 595 less the margin of 20 that the x is checked against.
            EXPECT_LE(x + env.TextWidth(text), 575) << word;
            EXPECT_GE(x, 20);
            lastBody = std::max(lastBody, y);
        }
        // The closing words stand 60 below the last line of the body, wherever the wrapping ended
        // it.
        EXPECT_NE(TextLine(letter, "Salutations distingu\xC3\xA9" "es,").find(" " + std::to_string(int(lastBody) + 60)),
                  std::string::npos);
    }
}

// The checklist's items hold no line break of their own: each wraps within the page's margin.
TEST_F(DossierComptableTest, TheChecklistWrapsItsItemsWithinItsMargin) {
    const QLRDossierComptableInfos infos = Options(false, true, false, false);
    QLRDossierComptable file(group, infos, nullptr);
    const auto pages = DrawAll(file, kA4);
    // The page is found by a word of its items, not by its index, and the test stops if there is
    // none, since the iterator would point past the last page.
    const auto checklist = std::find_if(pages.begin(), pages.end(), [](const std::vector<std::string>& page) {
        return Has(page, "Liste ");
    });
    ASSERT_NE(checklist, pages.end());
    MeasuredRecording measuring;
    CPQuartzGraphicEnv env(&measuring, kA4, true);
    env.SetTextAttributes(ReportFont(), 12, 0, 0);
    bool wrapped = false;
    for (const std::string& line : Kind(*checklist, "text")) {
        double x = 0, y = 0;
        std::sscanf(line.c_str(), "text %lf %lf", &x, &y);
        const std::string word = line.substr(line.find("\xC2\xAB") + 2, line.size() - line.find("\xC2\xAB") - 4);
        EXPECT_EQ(word.find('\r'), std::string::npos) << word;
        // The title and what surrounds it are left out; the items begin below 200.
        if (y < 200)
            continue;
        unsigned char text[256];
        platform::Utf8ToPString(word.data(), word.size(), text);
        EXPECT_LE(x + env.TextWidth(text), 576) << word;
        wrapped = wrapped || word.rfind("r\xC3\xA9" "alis\xC3\xA9" "es", 0) == 0;
    }
    EXPECT_TRUE(wrapped) << "the long item goes on below itself";
}

TEST_F(DossierComptableTest, TheFormsHaveTheirRowsDownThePage) {
    const QLRDossierComptableInfos infos = Options(false, true, true, false);
    QLRDossierComptable file(group, infos, nullptr);
    const auto pages = DrawAll(file, kA4);
    ASSERT_EQ(pages.size(), 11u);
    // The expected rows of a form: the first y, then one pitch further each time. rows(220, 60,
    // 10) runs from 220 to 760.
    auto rows = [](int first, int pitch, int count) {
        std::vector<int> ys;
        for (int i = 0; i < count; ++i)
            ys.push_back(first + i * pitch);
        return ys;
    };
    // The checklist: 8 boxes; a two-line form, a one-line form, a VAT sheet.
    EXPECT_EQ(Kind(pages[1], "line").size(), 8u * 6 + 1) << "the boxes and the title's rule";
    // The third box's text wraps within the margin, its second line 15 points lower.
    EXPECT_NE(TextLine(pages[1], "Liste ").find("text 68 342 12 0 "), std::string::npos);
    EXPECT_NE(TextLine(pages[1], "l'exercice.").find(" 357 12 0 "), std::string::npos);
    EXPECT_EQ(RulesFrom(pages[2], 100), rows(220, 60, 10));
    // The left edge has twice as many rules as x = 100: a second one 25 below the start of each
    // row, where its two lines divide. They are drawn row by row, so the expected list alternates
    // 220, 245, 280, 305 and so on.
    EXPECT_EQ(RulesFrom(pages[2], 20), [&] {
        std::vector<int> ys;
        for (int y : rows(220, 60, 10)) {
            ys.push_back(y);
            ys.push_back(y + 25);
        }
        return ys;
    }());
    // A one-line row is 40 high, so fifteen of them fit, from 220 to 780.
    EXPECT_EQ(RulesFrom(pages[5], 100), rows(220, 40, 15));
    // A VAT sheet gives its fifteenth row to the total: the rules from x = 100 stop at 740, and
    // the total is written at 220 + 14 * 40 = 780, with a rule from x = 495.
    EXPECT_EQ(RulesFrom(pages[7], 100), rows(220, 40, 14));
    EXPECT_NE(TextLine(pages[7], "Total").find(" 780 12 1 "), std::string::npos);
    EXPECT_EQ(RulesFrom(pages[7], 495).back(), 780) << "the total's rule";
    EXPECT_NE(TextLine(pages[2], "Date").find(" rgb 0.8 0.8 0.8"), std::string::npos) << "the first row is grey";
    ExpectGolden(pages[2], "dossier-form");
    SavePages(file, kA4, "dossier", 3);
}

TEST_F(DossierComptableTest, PicturesOfTheFirstPages) {
    // The complete address and both names are filled in, unlike in the cover's test, so the
    // pictures show the cover at its fullest.
    SetCompany(true);
    QLRDossierComptableInfos infos = Options(true, true, true, false);
    preference_testing::SetText(infos.cabinet, "Cabinet Martin");
    preference_testing::SetText(infos.comptable, "Paul Martin");
    QLRDossierComptable file(group, infos, nullptr);
    // Four pages take in the cover, the letter, the checklist and the first form.
    SavePages(file, kA4, "dossier", 4);
}

}  // namespace
