// The downloaded-lines list's header: its columns fresh and stored, "Montant" against its pair,
// and the sort that keeps the selected row positions.

#include "app/exchange/bankimport/views/QLRInternetDataHeader.h"

#include "app/exchange/bankimport/views/QLRInternetDataTexts.h"
#include "platform/time/Timer.h"
#include "tests/app/exchange/bankimport/BankImportTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_bankimport;
namespace col = qlr_internet_line_column;

// The font names are looked up through the platform's application.
class InternetDataHeaderTest : public BankImportTest {
protected:
    // The constructor runs before the test body, so the application exists by the time a header is
    // made.
    InternetDataHeaderTest() { platform::EnsureApplication(); }
};

// The columns in order: their ids, "-" after a hidden one.
std::string Columns(QLRInternetDataHeader& header) {
    std::string text;
    // Column positions count from 1 to CountColumns inclusive.
    for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
        const std::int16_t id = header.GetColumnID(index);
        // Columns without a positive id are left out, so they never show in the compared text.
        if (id <= 0)
            continue;
        // The first id has no blank before it; a hidden fourth column among seven gives "1 2 3 4-
        // 5 6 7".
        text += (text.empty() ? "" : " ") + std::to_string(id) + (header.IsColumnVisible(index) ? "" : "-");
    }
    return text;
}

TEST_F(InternetDataHeaderTest, FreshColumnsAndTheStoredLayoutRoundTrip) {
    {
        // The inner block ends this header's life before the preferences are looked at, so the
        // second header below can have its layout only from what was stored.
        QLRInternetDataHeader header(*compte, *module);
        EXPECT_EQ(Columns(header), "1 2 3 4- 5 6 7");
        Str255 help{};
        ASSERT_TRUE(header.GetColumnToolTip(3, col::kLibelle, help));
        EXPECT_EQ(Bytes(help), "Libell\x8E de l'\x8E" "criture bancaire.");

        header.SetColumnVisible(header.FindColumnByID(col::kMontant), true);
        header.SetColumnWidth(header.FindColumnByID(col::kLibelle), 300);
        // The column order is compared after this call, when showing column 4 has hidden 5 and 6.
        header.Refresh();
        EXPECT_EQ(Columns(header), "1 2 3 4 5- 6- 7") << "Montant hides its pair";
    }
    // The layout is kept as a named record in the account's own preferences, and both the record
    // and its name are checked.
    CPResourceSet* prefs = compte->GetPreferencesSet();
    ASSERT_TRUE(prefs->Exists(QLRInternetDataHeader::kRecordID));
    Str255 name{};
    prefs->GetName(QLRInternetDataHeader::kRecordID, name);
    EXPECT_EQ(Bytes(name), "\x83" "critures internet (colonnes)");

    // Built with no call to set anything up: the visible columns and the width of 300 must come
    // from the record.
    QLRInternetDataHeader again(*compte, *module);
    EXPECT_EQ(Columns(again), "1 2 3 4 5- 6- 7");
    std::int16_t id = 0;
    bool visible = false;
    std::uint16_t width = 0;
    std::uint16_t style = 0;
    ASSERT_TRUE(again.GetColumnWidthInfo(again.FindColumnByID(col::kLibelle), id, visible, width, style));
    EXPECT_EQ(width, 300);
}

// The expense and receipt columns share one width: setting 120 on the first gives 120 on the
// second, while the label column stays at 1000.
TEST_F(InternetDataHeaderTest, AWidthOnOneOfThePairGoesToBoth) {
    QLRInternetDataHeader header(*compte, *module);
    header.SetColumnWidth(header.FindColumnByID(col::kDepense), 120);
    std::int16_t id = 0;
    bool visible = false;
    std::uint16_t width = 0;
    std::uint16_t style = 0;
    ASSERT_TRUE(header.GetColumnWidthInfo(header.FindColumnByID(col::kRecette), id, visible, width, style));
    EXPECT_EQ(width, 120);
    ASSERT_TRUE(header.GetColumnWidthInfo(header.FindColumnByID(col::kLibelle), id, visible, width, style));
    EXPECT_EQ(width, 1000) << "other columns keep theirs";
}

TEST_F(InternetDataHeaderTest, AClickSortsAscendingOnTheColumnAloneAndKeepsRowPositions) {
    // The labels are in another order than the dates, so a sort on one column cannot pass for a
    // sort on the other. The store is written before the module opens and reads it.
    WriteStore("OPER\t09/06/24\tZebre\t-1,00\t\t\rOPER\t10/06/24\tAbeille\t-2,00\t\t\r"
               "OPER\t11/06/24\tMouette\t-3,00\t\t\r");
    OpenModule();
    QLRInternetDataHeader header(*compte, *module);
    // Line positions count from 1. The selection is a position and not a line, so after the sort
    // it designates "Abeille", whichever line was there before.
    module->SelectLines({1});
    header.ToggleSort(col::kLibelle);
    EXPECT_EQ(Displayed(), "Abeille|Mouette|Zebre");
    EXPECT_EQ(module->GetSelectedLines(), (std::vector<std::uint32_t>{1})) << "the same position, another line";
    header.ToggleSort(col::kLibelle);
    EXPECT_EQ(Displayed(), "Abeille|Mouette|Zebre") << "ascending again";
    // The date order replaces the label order completely: 9, 10 and 11 June.
    header.ToggleSort(col::kDate);
    EXPECT_EQ(Displayed(), "Zebre|Abeille|Mouette");
}

}  // namespace
