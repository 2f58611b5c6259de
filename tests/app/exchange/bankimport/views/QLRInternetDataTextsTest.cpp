// The downloaded-lines list's cell texts and the selection bar's totals.

#include "app/exchange/bankimport/views/QLRInternetDataTexts.h"

#include "tests/app/exchange/bankimport/BankImportTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_bankimport;
namespace col = qlr_internet_line_column;

using InternetTextsTest = BankImportTest;

// The text starts empty, so a column for which nothing is written compares as an empty string.
std::string Cell(const QLRInternetDataItem& line, std::int16_t column) {
    Str255 text{};
    GetInternetLineCellText(line, column, text);
    return Bytes(text);
}

TEST_F(InternetTextsTest, CellsByColumn) {
    // An amount of exactly 0 counts as a receipt: it shows "0,00" in the receipt column and leaves
    // the expense column blank.
    QLRInternetDataItem zero;
    zero.amount = 0.0;
    zero.date = Day(10, 6);
    CopyPString(zero.numero, P("1234567"), 20);
    CopyPString(zero.libelle, P("PRLV EDF"), 128);
    CopyPString(zero.libelle2, P("FACTURE 12"), 128);
    QLRInternetDataItem debit = zero;
    debit.amount = -80.5;
    // Setting the length byte to 0 empties the second label, and the cell then shows the first one
    // without the separator byte.
    debit.libelle2[0] = 0;
    struct Case {
        const QLRInternetDataItem* line;
        std::int16_t column;
        std::string text;
    };
    // The expense column shows -80.5 as "80,50", since the column itself gives the direction; only
    // the amount column keeps the sign.
    const Case cases[] = {
        {&zero, col::kDate, "10/06/24"},
        {&zero, col::kNumero, "1234567"},
        {&zero, col::kLibelle, "PRLV EDF\xA5" "FACTURE 12"},
        {&debit, col::kLibelle, "PRLV EDF"},
        {&zero, col::kMontant, "0,00"},
        {&zero, col::kDepense, ""},
        {&zero, col::kRecette, "0,00"},
        {&debit, col::kMontant, "-80,50"},
        {&debit, col::kDepense, "80,50"},
        {&debit, col::kRecette, ""},
        {&debit, col::kEmpty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(Cell(*c.line, c.column), c.text);
    }
}

// The difference is the total of the lines less that of the operations: 0 - 50 gives -50,00, then
// -42.25 - 50 gives -92,25.
TEST_F(InternetTextsTest, TheSummaryOfBothSelections) {
    AddOp({"Salaire", 50.0});
    AddOp({"Prime", 20.0});
    WriteStore("OPER\t10/06/24\tA\t-30,00\t\t\rOPER\t11/06/24\tB\t-12,25\t\t\r");
    module->SetOperationsSort(255, 1, 255, 1);
    OpenModule();
    Str255 text{};

    module->SelectLineAndRows(0, {});
    EXPECT_FALSE(GetInternetSelectionSummary(*module, text));
    EXPECT_EQ(Bytes(text), "") << "blank with nothing selected";

    module->SelectLineAndRows(0, {0});
    ASSERT_TRUE(GetInternetSelectionSummary(*module, text));
    EXPECT_EQ(Bytes(text),
              "Ecritures s\x8Electionn\x8E" "es : 0,00 - Op\x8Erations s\x8Electionn\x8E" "es : 50,00 - Diff\x8Erence : -50,00");

    // A split-line row counts for nothing.
    QLRStdListData split = module->GetRows()[1];
    split.kind = QLRStdListData::kSousOperation;
    module->GetRows().push_back(split);
    module->SelectLineAndRows(0, {0, static_cast<std::uint32_t>(module->GetRows().size() - 1)});
    // Selects both lines, -30,00 and -12,25, and leaves the rows chosen just before selected.
    module->SelectLines({1, 2});
    ASSERT_TRUE(GetInternetSelectionSummary(*module, text));
    EXPECT_EQ(Bytes(text),
              "Ecritures s\x8Electionn\x8E" "es : -42,25 - Op\x8Erations s\x8Electionn\x8E" "es : 50,00 - Diff\x8Erence : -92,25");
}

}  // namespace
