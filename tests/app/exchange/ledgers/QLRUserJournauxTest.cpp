// The printed journals: the order and merging of their items, the opening lines of the file and of
// the earlier operations, the page count, and pages drawn into a recording context.

#include "app/exchange/ledgers/QLRUserJournaux.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "tests/app/exchange/EntriesTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/RecordingContext.h"
#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testing_entries;

namespace {

// The report with its items fed by hand.
class JournauxProbe : public QLRUserJournaux {
public:
    // No print format is passed: the tests using this class hand their own page rectangles to
    // CountPages and DrawPage instead of going through a print.
    JournauxProbe(QLRUserPreferences* group, const QLRExportComptableInfos& settings)
        : QLRUserJournaux(group, settings, nullptr) {}
    using QLRUserJournaux::AddOpening;
    using QLRUserJournaux::AddPeriodLine;
    using QLRUserJournaux::CountPages;
    using QLRUserJournaux::NetOpenings;
};

// Builds a line from the fields the tests look at. The account's title and the label are derived
// from the number and the movement, so a test can recognize a line in the drawn text without
// setting more fields.
CPComptaEcriture JournalLine(const std::string& journal, CPDate date, std::uint32_t movement,
                             const std::string& number, double debit, double credit) {
    CPComptaEcriture line;
    SetText(line.journal, journal);
    line.date = date;
    line.mouvement = movement;
    line.compte = CPComptaCompte(P(number), P("Compte " + number));
    // The label carries the movement number, so movement 2 is found on a drawn page as "Ligne 2".
    SetText(line.libelle, "Ligne " + std::to_string(movement));
    line.debit = debit;
    line.credit = credit;
    return line;
}

// Puts the report's items into text in the order the report holds them, so one comparison checks
// order, merging and page breaks together. A leading "AN " marks an opening and a trailing " *" an
// item that starts a page. The prefix is separate from the journal code that Describe writes: an
// opening in journal AN reads "AN AN ...", one in journal BQ "AN BQ ...".
std::vector<std::string> Items(const QLRUserJournaux& report) {
    std::vector<std::string> described;
    // The list counts from 1, so the loop runs up to and including GetCount().
    for (std::uint32_t i = 1; i <= report.GetItems().GetCount(); ++i) {
        QLRJournauxItem item;
        report.GetItems().GetItem(i, item);
        described.push_back((item.opening != 0 ? "AN " : "") + Describe(item.line) + (item.pageStart ? " *" : ""));
    }
    return described;
}

// A page with 700 points for the content.
constexpr Rect kPage{0, 0, 745, 500};

class JournauxTest : public EntriesTest {
protected:
    JournauxTest() {
        platform::EnsureApplication();
        // The period covers the whole of 2024, which the heading drawn in the page test repeats as
        // "01/01/24 au 31/12/24".
        settings.exportFrom = Day(1, 1);
        settings.exportUpto = Day(31, 12);
        settings.whichComptes = 0;
    }
};

// The lines go in out of order on purpose. VE has movement 4, lower than the 8 and 9 of AC, yet
// comes last because February follows January. On 3 January movement 2 precedes movement 9
// although it was added later.
TEST_F(JournauxTest, ItemsSortByMonthOpeningsFirstThenJournalDayAndMovement) {
    JournauxProbe report(&group, settings);
    report.AddPeriodLine(JournalLine("VE", Day(5, 2), 4, "706000", 0, 10));
    report.AddPeriodLine(JournalLine("AC", Day(9, 1), 8, "606400", 10, 0));
    report.AddPeriodLine(JournalLine("AC", Day(3, 1), 9, "401FOB", 0, 10));
    report.AddPeriodLine(JournalLine("AC", Day(3, 1), 2, "606400", 10, 0));
    report.AddOpening(JournalLine("AN", Day(1, 1), 0, "512000", 50, 0));
    report.AddOpening(JournalLine("AN", Day(1, 1), 0, "120000", 0, 50));
    report.AddOpening(JournalLine("AN", Day(1, 1), 0, "512000", 0, 20));
    // Seven additions give six items: the two openings of 512000 share one item, which keeps 50 on
    // the debit and 20 on the credit until NetOpenings is called. The openings follow their
    // account numbers, so 120000 comes before 512000 although it was added after it.
    EXPECT_EQ(Items(report), (std::vector<std::string>{
                                 "AN AN 01/01/24 120000 0.00 50.00 ",
                                 "AN AN 01/01/24 512000 50.00 20.00 ",
                                 "AC 03/01/24 606400 10.00 0.00 ",
                                 "AC 03/01/24 401FOB 0.00 10.00 ",
                                 "AC 09/01/24 606400 10.00 0.00 ",
                                 "VE 05/02/24 706000 0.00 10.00 ",
                             }));
    // The two sides differ by 0.00005, which netting must treat as nothing. The item brings the
    // count to seven and its removal back to six, while 512000 goes from 50 and 20 to 30 on the
    // debit.
    report.AddOpening(JournalLine("AN", Day(1, 1), 0, "411000", 30, 30.00005));
    report.NetOpenings();
    EXPECT_EQ(Items(report)[0], "AN AN 01/01/24 120000 0.00 50.00 ");
    EXPECT_EQ(Items(report)[1], "AN AN 01/01/24 512000 30.00 0.00 ") << "netted to one side";
    EXPECT_EQ(Items(report).size(), 6u) << "a cancelling opening goes";
}

TEST_F(JournauxTest, PagesFollowTheSizesOfTheGroups) {
    struct PageCase {
        const char* name;
        // Lines of the journal VE, which follows the 100 lines of AC.
        int secondJournalLines;
        // Moves VE from 4 January to 3 February, so that it opens a new month as well as a new
        // journal.
        bool secondMonth;
        // The content gets the height less 45 points: 745 leaves 700, and 45 leaves nothing.
        Rect page;
        std::uint16_t pages;
    };
    // A line takes 11 points, and the second journal measures 72 points besides its lines. With 14
    // lines that is 72 + 154 = 226, within the 229 left on page 2; with 15 it is 72 + 165 = 237,
    // so page 3 begins. The single February line would need only 83 points, which shows that the
    // month forces the break and not the lack of room.
    const PageCase cases[] = {
        // 36 + 1,100 + 15 = 1,151 over two pages leaves 690 - 451 - 10 = 229.
        {"a journal of 14 lines measures 226 and follows", 14, false, kPage, 2},
        {"one of 15 measures 237 and starts a page", 15, false, kPage, 3},
        {"a month starts a page even when it fits", 1, true, kPage, 3},
        {"no room on the page counts nothing", 1, false, Rect{0, 0, 45, 500}, 0},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Items accumulate in a report, so each case starts with a new one.
        JournauxProbe report(&group, settings);
        for (std::uint32_t n = 1; n <= 100; ++n)
            report.AddPeriodLine(JournalLine("AC", Day(3, 1), 2 * n, "606400", 1, 0));
        // Movements from 501 up stay clear of the even numbers 2 to 200 given to AC.
        for (int n = 1; n <= c.secondJournalLines; ++n)
            report.AddPeriodLine(
                JournalLine("VE", c.secondMonth ? Day(3, 2) : Day(4, 1), static_cast<std::uint32_t>(500 + n), "706000", 0, 1));
        EXPECT_EQ(report.CountPages(c.page), c.pages);
    }
    JournauxProbe empty(&group, settings);
    EXPECT_EQ(empty.CountPages(kPage), 0) << "no item, no page";
}

// The 70 debits of 1.25 add up to 87.50, matched by the one credit in VE, so both grand totals
// must read the same. At 11 points a line they need 770 points against the 600 that a height of
// 645 leaves, which makes AC run over onto page 2.
TEST_F(JournauxTest, PagesDrawHeadingsLinesAndRunningTotals) {
    JournauxProbe report(&group, settings);
    for (std::uint32_t n = 1; n <= 70; ++n)
        report.AddPeriodLine(JournalLine("AC", Day(3, 1), 2 * n, "606400", 1.25, 0));
    report.AddPeriodLine(JournalLine("VE", Day(4, 1), 900, "706000", 0, 87.5));
    ASSERT_EQ(report.CountPages(Rect{0, 0, 645, 500}), 2);
    // Drawing keeps totals from one page to the next, so the state is cleared before page 1 and
    // the pages are then drawn in order.
    report.ResetDrawState();
    testing_views::RecordingContext context;
    const Rect page{0, 0, 645, 500};
    CPQuartzGraphicEnv env(&context, page, true);
    CPPrintPage first(1, true);
    report.DrawPage(nullptr, &first, &env, page);
    auto texts = context.Named("ShowText");
    // Gives the position, across then down, of the first drawn string equal to the text, or -1, -1
    // when there is none; a comparison with -1 below is therefore a test of absence or presence.
    // It holds texts by reference, so once texts is assigned again the same lookup searches the
    // new page.
    auto at = [&](const std::string& text) {
        for (const auto& call : texts)
            if (call.text == text)
                return std::make_pair(call.numbers[0], call.numbers[1]);
        return std::make_pair(-1.0, -1.0);
    };
    // Joins the drawn strings so that a failed expectation shows what the page held.
    std::string all;
    for (const auto& call : texts)
        all += call.text + "|";
    SCOPED_TRACE(all);
    EXPECT_EQ(at("Journaux du 01/01/24 au 31/12/24").second, 15);
    EXPECT_EQ(at("Janvier 2024").first, 5) << "the month heading at left + 5";
    EXPECT_EQ(at("Journal AC").second, 25 + 21 + 12);
    EXPECT_EQ(at("03/01/24").first, 10);
    EXPECT_EQ(at("606400").first, 60);
    EXPECT_EQ(at("Ligne 2").first, 165);
    // The page number stands 5 points above the bottom of the page, 645 - 5.
    EXPECT_EQ(at("- 1 -").second, 640);
    EXPECT_EQ(at("Total journal AC").first, -1) << "the journal runs on";

    context.Clear();
    CPPrintPage second(2, true);
    report.DrawPage(nullptr, &second, &env, page);
    texts = context.Named("ShowText");
    EXPECT_EQ(at("Journal AC").first, -1) << "a continued journal has no heading";
    EXPECT_NE(at("Total journal AC").first, -1);
    EXPECT_NE(at("87,50").first, -1);
    EXPECT_NE(at("- 2 -").first, -1);
    // The amount 87,50 also belongs to the journals' totals, so finding it somewhere proves
    // little. The loop looks for the label followed at once by the debit and the credit. Reaching
    // 87,50 on the debit needs the lines drawn on page 1 too, so this also checks that the totals
    // carry over.
    bool grand = false;
    // Written as i + 2 < size because size - 2 would wrap around on an unsigned count below 2.
    for (std::size_t i = 0; i + 2 < texts.size(); ++i)
        if (texts[i].text == "Total g\xC3\xA9n\xC3\xA9ral")
            grand = texts[i + 1].text == "87,50" && texts[i + 2].text == "87,50";
    EXPECT_TRUE(grand) << "87.50 on each side";

    // Page 1 again starts over.
    context.Clear();
    // The same report goes back from page 2 to page 1 without ResetDrawState, and the journal's
    // heading must be drawn again.
    report.DrawPage(nullptr, &first, &env, page);
    texts = context.Named("ShowText");
    EXPECT_NE(at("Journal AC").first, -1);
}

// ---- Gathering from a group ----------------------------------------------------------------------

class JournauxGroupTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    JournauxGroupTest() { platform::EnsureApplication(); }
};

TEST_F(JournauxGroupTest, OpeningsComeFromTheFileOrFromTheEarlierLines) {
    QLRUserPreferences& group = NewGroup();
    Categorie ventes(Categorie::kIncome);
    SetText(ventes.noCompte, "706000");
    const std::int16_t ventesId = testing_group_comptes::AddNamed(group.GetCategoriesSet(), "Ventes", ventes);
    group.SetCompteInModule(1, 12, true);
    group.SetCompteInModule(2, 12, false);
    group.OpenModuleComptes(1, false);
    QLRCompte* compte = nullptr;
    ASSERT_TRUE(group.FindOpenCompte(1, compte, false));
    // The sale is dated before exportFrom, so it can reach the journals only through the openings.
    Operation earlier = MakeOperation("Vente 2023", 100, operation_status::kReconciled, Day(10, 12, 2023));
    earlier.categorie = static_cast<std::uint16_t>(ventesId);
    std::uint32_t at = 0;
    compte->AddOperation(earlier, at, false);

    QLRExportComptableInfos settings;
    settings.exportFrom = Day(1, 1);
    settings.exportUpto = Day(31, 12);
    QLRUserJournaux computed(&group, settings, nullptr);
    std::uint16_t across = 0, down = 0;
    bool acrossFirst = false;
    // The constructor alone gathers nothing; asking for the page range fills the items and counts
    // the pages. That is why the first item read afterwards bears the " *" of a page start.
    computed.GetPageRange(kPage, across, down, acrossFirst);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(Text(computed.GetResultAccount().numero), "120000") << "the categories' 6 characters";
    const std::vector<std::string> items = Items(computed);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items, (std::vector<std::string>{"AN BQ 01/01/24 120000 0.00 100.00  *", "AN BQ 01/01/24 5120000 100.00 0.00 "}))
        << "the sale on the result account, the client's lines netted away";

    // Without a start date there is no earlier period: the sale counts once, in the period.
    QLRExportComptableInfos whole = settings;
    // The four lines expected are the sale with its client line, and the payment with its own
    // client line. Above, the two client lines cancelled out and left two openings.
    whole.exportFrom = 0;
    QLRUserJournaux wholeReport(&group, whole, nullptr);
    wholeReport.GetPageRange(kPage, across, down, acrossFirst);
    const std::vector<std::string> wholeItems = Items(wholeReport);
    EXPECT_EQ(wholeItems.size(), 4u) << testing::PrintToString(wholeItems);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and not an "AN " further along.
    for (const std::string& item : wholeItems)
        EXPECT_NE(item.rfind("AN ", 0), 0u) << item;

    // From the file: the second record of an account is dropped; a short record takes nothing of
    // the next.
    settings.aNouveaux = 1;
    CPFileSpec file;
    // The group says where it expects the file for this start date, and the test then creates the
    // folders and writes it there.
    ASSERT_TRUE(group.GetANouveauxFileSpec(settings.exportFrom, file));
    const std::string path = FileSpecToPath(file);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The text is in Mac Roman with CR line ends, \x8E being the e acute. The literals are split
    // after it because the b and d that follow would be read as further hex digits. The stream is
    // a temporary, closed at the end of the statement, so the report finds the file complete.
    std::ofstream(path, std::ios::binary)
        << "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r"
        << "512000\tBanque\t1 200,50\t\r"
        << "512000\tEncore\t7\t\r"
        << "401000\tFournisseurs\r"
        << "411000\tClients\t\t80\r";
    QLRUserJournaux fromFile(&group, settings, nullptr);
    fromFile.GetPageRange(kPage, across, down, acrossFirst);
    const std::vector<std::string> fileItems = Items(fromFile);
    // The amount "1 200,50" reads as 1200.50, and 401000, which has no amounts, gives no item. The
    // openings computed earlier from the 2023 sale are gone: the file takes their place.
    EXPECT_EQ(fileItems, (std::vector<std::string>{"AN BQ 01/01/24 411000 0.00 80.00  *",
                                                   "AN BQ 01/01/24 512000 1200.50 0.00 "}));
}

}  // namespace

// ---- Printed -------------------------------------------------------------------------------------

#include "app/exchange/ledgers/QLRUserBalance.h"
#include "app/exchange/ledgers/QLRUserGrandLivre.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ViewTesting.h"

namespace {

TEST_F(JournauxGroupTest, EachReportPrintsItsFirstPage) {
    QLRUserPreferences& group = NewGroup();
    Categorie ventes(Categorie::kIncome);
    SetText(ventes.noCompte, "706000");
    const std::int16_t ventesId = testing_group_comptes::AddNamed(group.GetCategoriesSet(), "Ventes", ventes);
    Categorie achats(Categorie::kExpense);
    SetText(achats.noCompte, "606400");
    const std::int16_t achatsId = testing_group_comptes::AddNamed(group.GetCategoriesSet(), "Fournitures", achats);
    group.SetCompteInModule(2, 12, false);
    group.OpenModuleComptes(1, false);
    QLRCompte* compte = nullptr;
    ASSERT_TRUE(group.FindOpenCompte(1, compte, false));
    // Sales fall on even n and purchases on odd n, while the month follows n % 3. January,
    // February and March thus receive both kinds: n = 0 is a sale on 3 January, n = 3 a purchase
    // on 6 January.
    for (int n = 0; n < 12; ++n) {
        Operation operation = MakeOperation(n % 2 == 0 ? "Vente de conseil" : "Papeterie et fournitures",
                                            n % 2 == 0 ? 1200.0 + n : -80.0 - n, operation_status::kReconciled,
                                            Day(3 + n, 1 + n % 3));
        operation.categorie = static_cast<std::uint16_t>(n % 2 == 0 ? ventesId : achatsId);
        std::uint32_t at = 0;
        compte->AddOperation(operation, at, false);
    }
    QLRExportComptableInfos settings;
    settings.exportFrom = Day(1, 1);
    settings.exportUpto = Day(31, 12);
    CPPrintFormat format;
    QLRUserJournaux journaux(&group, settings, &format);
    QLRUserGrandLivre grandLivre(&group, settings, &format);
    QLRUserBalance balance(&group, settings, &format);
    // Held through their common base, the three reports go through the same steps; the name serves
    // for the trace, the PDF and the images.
    const std::pair<CPPrintHandler*, const char*> reports[] = {
        {&journaux, "journaux"}, {&grandLivre, "grand-livre"}, {&balance, "balance"}};
    for (const auto& [handler, name] : reports) {
        SCOPED_TRACE(name);
        testing_print::ScriptedPrintPanels panels;
        const std::string pdf = temp / (std::string(name) + ".pdf");
        // The expected print must be set before Print runs, since the scripted panels answer in
        // place of a user.
        panels.ExpectPrint(pdf);
        handler->Print(true);
        const std::vector<std::string> pages = testing_print::PdfPageTexts(pdf);
        // Stops the test here, as pages[0] and pages.back() need at least one page.
        ASSERT_FALSE(pages.empty());
        EXPECT_NE(pages[0].find("Soci"), std::string::npos) << pages[0];
        // The text read back from the PDF has no blank between the words, unlike the "Total
        // général" that is drawn. The grand total is looked for on the last page, whatever the
        // number of pages.
        EXPECT_NE(pages.back().find("Totalg\xC3\xA9n\xC3\xA9ral"), std::string::npos) << pages.back();
        EXPECT_FALSE(testing_views::RenderPdfToPngs(pdf, std::string("imprime-") + name).empty());
    }
}

}  // namespace
