// The invoice list printed: the cut into pages, breaks on the sort keys, the running totals,
// and the list of sixty documents written to a PDF file and turned into pictures.

#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "tests/app/business/invoices/UserFacturesTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing_user_factures::Document;

// An A4 page in points, as the print format gives it.
constexpr Rect kPage{0, 0, 842, 595};

// Rows of 20 points under a header of 20: the body runs from 21 + 5 + 22 - 1 = 47 to
// 842 - 20 - 25 + 1 = 798, 37 rows a page.
class RecordingRowDrawer : public QLRFacturesRowDrawer {
public:
    // With these two heights fixed, the page cut does not depend on a font: the body of 798 - 47 =
    // 751 points holds 37 rows of 20, and 11 points stay empty.
    std::int16_t GetHeaderHeight() override { return 20; }
    // The module adds one point to the line height, hence 19 here for a row of 20.
    std::int16_t GetLineHeight() override { return 19; }
    void DrawHeader(CPGraphicEnv&, const Rect& band) override { headers.push_back(band); }
    // Keeps the range of rows asked for, both ends included, and draws nothing.
    void DrawRows(CPGraphicEnv&, const Rect&, std::uint32_t first, std::uint32_t last, std::int16_t) override {
        rows.emplace_back(first, last);
    }
    std::vector<Rect> headers;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rows;
};

class UserFacturesPrintTest : public testing_user_factures::UserFacturesTest {
protected:
    // Multiples of 5 become quotes (12), the other multiples of 7 delivery notes (7, as 35 is a
    // quote already), and the remaining 41 invoices. Day and month stay within 1 to 28 and 1 to 3,
    // so each date exists, in February too.
    void AddSixty() {
        for (int n = 1; n <= 60; ++n) {
            const std::string label = "Document " + std::to_string(n);
            const std::string number = "N-" + std::to_string(n);
            Add({label.c_str(), static_cast<std::uint8_t>(n % 5 == 0 ? 1 : n % 7 == 0 ? 2 : 3), Day(1 + n % 28, 1 + n % 3),
                 number.c_str(), 10.0 * n},
                n % 2 == 0 ? client : 0);
        }
    }
    // Copies the pages of the last Paginate. The module numbers them from 1, the vector from 0, so
    // pages[0] is page 1.
    std::vector<FacturesPageInfos> Pages(QLRUserFactures& module) {
        std::vector<FacturesPageInfos> pages;
        for (std::uint32_t n = 1; n <= module.GetPages().GetCount(); ++n) {
            FacturesPageInfos page;
            module.GetPages().GetItem(n, page);
            pages.push_back(page);
        }
        return pages;
    }
    // The module is handed the drawer's address. As a fixture member the drawer outlives the
    // module, which is local to each test.
    RecordingRowDrawer drawer;
};

TEST_F(UserFacturesPrintTest, AnEmptyListPrintsNoPage) {
    auto module = OpenList();
    module->SetRowDrawer(&drawer);
    // Starts from 9 so that the expected 0 has to be written by the call.
    std::uint16_t across = 0, down = 9;
    bool acrossFirst = true;
    module->GetPageRange(kPage, across, down, acrossFirst);
    EXPECT_EQ(down, 0);
}

TEST_F(UserFacturesPrintTest, FullPagesCarryTheRunningTotalsToTheLast) {
    AddSixty();
    auto module = OpenList();
    module->SetRowDrawer(&drawer);
    ASSERT_EQ(module->Paginate(kPage), 2);
    const std::vector<FacturesPageInfos> pages = Pages(*module);
    EXPECT_EQ(pages[0].firstRow, 1);
    EXPECT_EQ(pages[0].lastRow, 37) << "a page without break is full";
    EXPECT_EQ(pages[0].rowHeight, 20);
    EXPECT_EQ(pages[1].firstRow, 38);
    EXPECT_EQ(pages[1].lastRow, 60);
    // The second page opens with the sum the first one closed on, and its own closing sum is that
    // of the whole list.
    EXPECT_EQ(pages[1].broughtHT, pages[0].endHT);
    EXPECT_NEAR(pages[1].endHT, module->GetTotals().totalHT, 1e-9);
    EXPECT_NEAR(pages[1].endTVA, module->GetTotals().totalTVA, 1e-9);

    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, kPage, true);
    module->PrintListPage(env, kPage, 2);
    ASSERT_EQ(drawer.rows.size(), 1u);
    EXPECT_EQ(drawer.rows[0], std::make_pair(38u, 60u));
    ASSERT_EQ(drawer.headers.size(), 1u);
    // The header band starts at 21 + 5 = 26 and is 22 high, down to 48. It overlaps by one point
    // the body, which starts at 47.
    EXPECT_EQ(drawer.headers[0].top, 26);
    EXPECT_EQ(drawer.headers[0].bottom, 48);
    std::string texts;
    // Each text drawn is closed by a bar, so the search below also checks that a caption and its
    // amount are drawn one right after the other.
    for (const auto& call : context.Named("ShowText"))
        texts += call.text + "|";
    // Formats with the group's own decimals and thousands settings, so the expected text follows
    // them.
    const auto amount = [&](double value) {
        Str255 text;
        DoubleToPString(text, group.GetDecimales(), group.GetMilliers(), value);
        return platform::PStringToUtf8(text);
    };
    // 18,300 HT and 3,660 of VAT: the whole list.
    EXPECT_NE(texts.find("HT|" + amount(18300.0) + "|TVA|" + amount(3660.0) + "|TTC|" + amount(21960.0) + "|"),
              std::string::npos)
        << texts;
    EXPECT_NE(texts.find("Page 2/2"), std::string::npos) << texts;

    // The drawer adds up what successive calls draw, so page 2 is cleared before a page past the
    // end is asked for.
    drawer.rows.clear();
    module->PrintListPage(env, kPage, 3);
    EXPECT_TRUE(drawer.rows.empty()) << "beyond the pages only the bands";
}

TEST_F(UserFacturesPrintTest, ABreakOnTheFirstKeyStartsAPageWhereItsGroupChanges) {
    AddSixty();
    auto module = OpenList();
    module->SetRowDrawer(&drawer);
    module->SetSort(6, true, 1, true);
    module->SetPrintOptions(true, false, 0, 12);
    // Rows 1 to 12, 13 to 19, then 20 to 56, which is a full page of 37, and 57 to 60.
    ASSERT_EQ(module->Paginate(kPage), 4);
    const std::vector<FacturesPageInfos> pages = Pages(*module);
    // 12 quotes, 7 delivery notes, 41 invoices: the last kind spills over a second page.
    const std::vector<std::pair<int, int>> expected = {{12, 1}, {19, 1}, {56, 0}, {60, 0}};
    std::vector<std::pair<int, int>> got;
    for (const FacturesPageInfos& page : pages)
        got.emplace_back(page.lastRow, page.breakKind);
    // breakKind is 1 where a change of group ended the page, and 0 for the full page and for the
    // last one.
    EXPECT_EQ(got, expected);
    // A key that groups nothing never breaks.
    module->SetSort(3, true, 1, true);
    EXPECT_EQ(module->Paginate(kPage), 2);
}

TEST_F(UserFacturesPrintTest, SixtyDocumentsPrintToPdf) {
    AddSixty();
    auto module = OpenList();
    module->SetGrouped(false);
    module->SetSort(6, true, 1, true);
    module->SetGrouped(true);
    testing_print::ScriptedPrintPanels panels;
    const std::string pdf = temp / "factures.pdf";
    // The print is announced to the scripted panels, with its target file, before Print runs.
    panels.ExpectPrint(pdf);
    module->GetPrintHandler().Print(true);
    const std::vector<std::string> pages = testing_print::PdfPageTexts(pdf);
    // No row drawer is set here, so the heights are the module's own and the test asks for a least
    // number of pages, not an exact one.
    ASSERT_GE(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Societe"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Devis"), std::string::npos) << pages[0];
    EXPECT_NE(pages.back().find("TTC"), std::string::npos) << pages.back();
    EXPECT_FALSE(testing_views::RenderPdfToPngs(pdf, "factures-liste").empty());
}

}  // namespace
