// The account statement of a client or a supplier: its lines from every open account (shares of
// split lines, settlements on their reconciliation dates), their order, the lettering codes, the
// pages, and a statement of forty lines printed to PDF over three pages.

#include "app/business/thirdparties/QLRCompteTiersReport.h"
#include "framework/graphics/CPPrinting.h"
#include "tests/app/business/thirdparties/TiersTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_tiers;
using testing_pstring::Bytes;
using testing_pstring::P;

// Adds operations and splits to the accounts of the base fixture and turns a statement into short
// strings, so that content, order and lettering are compared at once.
class CompteTiersReportTest : public TiersTest {
protected:
    // The statement's lines as "day/month amount settlement letters label", in order.
    std::vector<std::string> Lines(QLRCompteTiersReport& report, const Rect& page = Rect{0, 0, 800, 600}) {
        std::uint16_t across = 0;
        std::uint16_t down = 0;
        bool acrossFirst = false;
        // The page range is asked for before the lines are read, and again on every call, since
        // tests add operations to the accounts between two readings of the same report. The page
        // count goes to `pages` for the test to check.
        report.GetPageRange(page, across, down, acrossFirst);
        pages = down;
        std::vector<std::string> lines;
        const auto& items = report.GetLines();
        // Items are numbered from 1, so the loop includes the count itself.
        for (std::uint32_t n = 1; n <= items.GetCount(); ++n) {
            QLRCompteTiersReportItem item;
            items.GetItem(n, item);
            char text[64];
            // A line without lettering code ends in a blank after its mark, which the expected
            // strings must keep: "3/5 -100.00 - ".
            std::snprintf(text, sizeof text, "%d/%d %.2f %s %s", GetCPDateDay(item.date), GetCPDateMonth(item.date),
                          item.amount, item.settlement != 0 ? "R" : "-", Bytes(item.letters).c_str());
            lines.push_back(text);
        }
        return lines;
    }
    // Adds an operation of May 2024 and returns its position, by which tests split or change it
    // afterwards. `tiers` is the third party's number within that account, as CompteTiers gives
    // it, and not the group's number that a report is made with. A `pointe` of 0 means no
    // reconciliation date.
    static std::uint32_t AddOn(QLRCompte& compte, double montant, std::uint16_t tiers, std::uint8_t status,
                               std::uint16_t day, CPDate pointe = 0) {
        Operation operation = testing_account::MakeOperation("Facture", montant, status);
        operation.tiers = tiers;
        operation.date = MakeCPDate(day, kMay, k2024);
        operation.datePointe = pointe;
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
    // Gives part of the operation at `position` to a third party, which may differ from the
    // operation's own.
    static void AddSplit(QLRCompte& compte, std::uint32_t position, double montant, std::uint16_t tiers,
                         const char* label) {
        SousOperation split;
        split.montant = montant;
        split.tiers = tiers;
        CopyPString(split.libelle, P(label).GetPtr(), 99);
        std::uint32_t at = 0;
        compte.AddSousOperation(position, split, at);
    }

    std::uint16_t pages = 0;
};

// The width is the number of base 26 digits of the pair count itself, with A as zero. So 25 pairs
// take one letter, while 26 already take two and the first is AA. Counter 676 is 1 × 26 × 26,
// hence BAA.
TEST_F(CompteTiersReportTest, TheLettersAreBase26PaddedToThePairCountsWidth) {
    struct Case {
        std::uint32_t counter, pairs;
        const char* code;
    };
    for (const Case c : {Case{0, 1, "A"}, {24, 25, "Y"}, {0, 26, "AA"}, {25, 26, "AZ"}, {26, 27, "BA"},
                         {675, 676, "AZZ"}, {676, 677, "BAA"}}) {
        EXPECT_EQ(Bytes(QLRCompteTiersReport::LetterCode(c.counter, c.pairs).GetPtr()), c.code) << c.counter;
    }
    // The header and totals take 85 of the height: 33 more hold three lines, 32 only two. A page
    // lower than 85 still gets one line, so the page count cannot divide by zero.
    EXPECT_EQ(QLRCompteTiersReport::LinesPerPage(Rect{0, 0, 85 + 33, 500}), 3);
    EXPECT_EQ(QLRCompteTiersReport::LinesPerPage(Rect{0, 0, 85 + 32, 500}), 2);
    EXPECT_EQ(QLRCompteTiersReport::LinesPerPage(Rect{0, 0, 50, 500}), 1) << "one line at least";
}

TEST_F(CompteTiersReportTest, ALineThenItsSettlementOnceCommittedAndTheThirdPartysShareOfSplits) {
    const std::uint16_t dupontA = CompteTiers(*a, kDupont);
    const std::uint16_t martinA = CompteTiers(*a, "Martin");
    // One report serves the whole test, so each later reading also shows that it follows the
    // changes made to the accounts.
    QLRCompteClientReport report(*group, dupont, nullptr);
    EXPECT_TRUE(Lines(report).empty());
    EXPECT_EQ(pages, 0) << "a statement without any line has no page";

    // Status 0 is not committed, so the line has no settlement and no letters. The client's
    // statement shows the amount with the opposite sign: 100 in the account reads -100.
    const std::uint32_t planned = AddOn(*a, 100.0, dupontA, 0, 3);
    EXPECT_EQ(Lines(report), (std::vector<std::string>{"3/5 -100.00 - "}));
    Operation operation;
    a->GetOperation(planned, operation);
    // Once committed, the operation gives two lines that share the letter A: its own on 3 May and
    // the settlement, of opposite sign, on the reconciliation date of 20 May.
    operation.status = 2;
    operation.datePointe = MakeCPDate(20, kMay, k2024);
    a->ChangeOperation(planned, operation);
    EXPECT_EQ(Lines(report), (std::vector<std::string>{"3/5 -100.00 - A", "20/5 100.00 R A"}));

    // A deposit for Martin (70) and Dupont (30); Dupont's own operation of 100 with 70 for Martin.
    const std::uint32_t deposit = AddOn(*a, 100.0, martinA, 0, 5);
    AddSplit(*a, deposit, 70.0, martinA, "Acompte Martin");
    AddSplit(*a, deposit, 30.0, dupontA, "Acompte Dupont");
    // Both splits leave 30 to Dupont, though the first operation is in Martin's name and this one
    // in Dupont's: the shares decide, not the third party of the operation.
    const std::uint32_t shared = AddOn(*a, 100.0, dupontA, 0, 7);
    AddSplit(*a, shared, 70.0, martinA, "Part Martin");
    AddSplit(*a, shared, 30.0, dupontA, "Part Dupont");
    // An operation whose whole amount is another's gives no line.
    const std::uint32_t none = AddOn(*a, 40.0, dupontA, 0, 8);
    AddSplit(*a, none, 40.0, martinA, "Tout Martin");
    EXPECT_EQ(Lines(report), (std::vector<std::string>{"3/5 -100.00 - A", "5/5 -30.00 - ", "7/5 -30.00 - ",
                                                       "20/5 100.00 R A"}));
    // The second line is the one of 5 May. It keeps the position of the operation it was split
    // from, and its label is the split's, not the operation's.
    const QLRCompteTiersReportItem split = [&] {
        QLRCompteTiersReportItem item;
        report.GetLines().GetItem(2, item);
        return item;
    }();
    EXPECT_EQ(split.splitPosition, deposit);
    EXPECT_EQ(Bytes(split.splitLabel), "Acompte Dupont");

    // Another account of the same day comes after; a committed operation without reconciliation
    // date settles on its own date. B spells the client otherwise: its operations are not read.
    AddOn(*c, 10.0, AddCompteTiers(*c, kDupont), 1, 3);
    AddOn(*b, 50.0, CompteTiers(*b, kDupontB), 1, 3);
    // Letters follow the order of the operations and not of their settlements: A is settled on 20
    // May, after B on 3 May. Within a day, an operation comes before its own settlement.
    EXPECT_EQ(Lines(report), (std::vector<std::string>{"3/5 -100.00 - A", "3/5 -10.00 - B", "3/5 10.00 R B",
                                                       "5/5 -30.00 - ", "7/5 -30.00 - ", "20/5 100.00 R A"}));
    QLRCompteFournisseurReport fournisseur(*group, 999, nullptr);
    EXPECT_TRUE(Lines(fournisseur).empty()) << "a third party the group lacks";
}

// Twenty committed operations with a reconciliation date give two lines each. At 18 lines a page,
// the forty lines fill pages of 18, 18 and 4.
TEST_F(CompteTiersReportTest, FortyLinesPrintOverThreePagesWithTheirTotalsOnEach) {
    const std::uint16_t dupontA = CompteTiers(*a, kDupont);
    for (std::uint16_t n = 1; n <= 20; ++n) {
        // Every third amount is negative, -76.5 for n = 3 against 121 for n = 1, so both signs are
        // printed. Settlements come five days later, on 25 May at the latest, which keeps all the
        // dates within the month.
        const std::uint32_t at = AddOn(*a, n % 3 == 0 ? -25.5 * n : 120.0 + n, dupontA, 2, n,
                                       MakeCPDate(static_cast<std::uint16_t>(n + 5), kMay, k2024));
        // The piece and cheque numbers are not set by AddOn, so the operation is read back,
        // completed and stored again.
        Operation operation;
        a->GetOperation(at, operation);
        CopyPString(operation.noPiece, P("F" + std::to_string(1000 + n)).GetPtr(), 13);
        CopyPString(operation.noCheque, P(std::to_string(5550 + n)).GetPtr(), 7);
        a->ChangeOperation(at, operation);
    }
    CPPrintFormat format;
    testing_print::ScriptedPrintPanels panels;
    platform::PageLayoutSpec layout;
    // Wide margins leave 18 lines a page.
    layout.top = 300;
    layout.bottom = 250;
    layout.left = 36;
    layout.right = 30;
    // The panels are scripted: the answer to the page setup has to be queued before RunPageSetup,
    // and the PDF's path before Print.
    panels.ExpectPageSetup(true, layout);
    ASSERT_TRUE(format.RunPageSetup());
    QLRCompteClientReport report(*group, dupont, &format);
    const std::string pdf = temp / "extrait.pdf";
    panels.ExpectPrint(pdf);
    report.Print(true);
    const std::vector<std::string> texts = testing_print::PdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 3u);
    for (const std::string& page : texts) {
        // The words are searched without blanks between them, the form in which the page texts
        // come back from the PDF.
        EXPECT_NE(page.find("CompteclientDupont"), std::string::npos) << page;
        EXPECT_NE(page.find("Lettrage"), std::string::npos) << page;
        EXPECT_NE(page.find("Totaux"), std::string::npos) << page;
    }
    // A settlement's label is made from that of its operation, "Facture". The first settlements,
    // from 6 May on, already fall among the 18 lines of the first page.
    EXPECT_NE(texts[0].find("R\xC3\xA8glementdeFacture"), std::string::npos) << texts[0];
    EXPECT_NE(texts[2].find("-3-"), std::string::npos);
    EXPECT_FALSE(testing_views::RenderPdfToPngs(pdf, "tiers-extrait-client").empty());
}

}  // namespace
