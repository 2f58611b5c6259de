// A picture in build/screens for a person to look at: the statement of a year with its three
// values a cell and its forecast periods.

#include "tests/app/business/vat/VatTesting.h"

namespace {

using namespace testing_vat;

class UserTVAPicturesTest : public VatTest {};

TEST_F(UserTVAPicturesTest, AYearsStatementWithItsDeclaredAndOutstandingValuesAndItsForecast) {
    SetPrefs([](QLRUserCalculTVAPrefs& prefs) {
        prefs.previsionnel = 1;
        prefs.showTaux = 1;
    });
    for (std::uint32_t month = 1; month <= 9; ++month) {
        const CPDate date = MakeCPDate(10, month, 2024);
        // January to May are reconciled on the 20th; June to September keep 0 as their
        // reconciliation date and count only through the forecast turned on above.
        const bool reconciled = month < 6;
        const CPDate pointe = reconciled ? MakeCPDate(20, month, 2024) : 0;
        AddOp(1200.0 * month, 200.0 * month, ventes, date, pointe);
        AddOp(-360.0 - 60.0 * month, -60.0 - 10.0 * month, achats, date, pointe);
        if (month % 3 == 0)
            AddOp(-1000.0, 0.0, acquisitions, date, pointe);
        // A payment is made in the month after the one it is attributed to, so May's 750.00 is
        // dated 15 June.
        if (reconciled)
            AddPayment(-150.0 * month, MakeCPDate(15, month + 1, 2024), static_cast<std::uint16_t>(month));
    }
    for (std::uint16_t month = 1; month <= 4; ++month)
        Store(2024, month, [&](DeclarationTVA& d) {
            d.ventes = 1000.0 * month;
            d.baseN = 1000.0 * month;
            // Slightly off the computed VAT, so that the third value has something to show:
            // January declares 195.00 against 200.00 on its sale.
            d.tvaN = 200.0 * month - 5.0;
            d.tvaDed = 50.0 + 10.0 * month;
            d.doNotReportEcart = month == 3 ? 1 : 0;
        });
    Open();
    ASSERT_EQ(module->CountSubColumns(), 3);
    // The 21 basic rows plus the two rate lines that showTaux adds.
    EXPECT_EQ(module->CountRows(), 23);
    EXPECT_NE(Month(6).isPrevisionnel, 0);
    host.Widget()->resize(1600, 1000);
    view->ResizeTo(1600, 1000, true);
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "vat-statement-year").empty());
}

}  // namespace
