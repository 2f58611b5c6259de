// The instalment question and the transfer options: when OK may end them, what they write back,
// and that a cancel leaves the caller's values.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLROperationListDialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

// Both dialogs are free functions that take the caller's variables by reference, so each test sets
// these first, queues a script on prompts and then makes the call. Look callbacks record the state
// of the items while the dialog is open. Afterwards the tests compare both the returned answer and
// the variables, which change only when OK ended the dialog.
constexpr int kEchelonnement = 1301;
constexpr int kEchelonnementDate = 4;
constexpr int kEchelonnementUnit = 7;
constexpr int kEchelonnementNombre = 9;
constexpr int kVirementOptions = 1213;
constexpr int kKeepAmount = 3;
constexpr int kKeepLink = 4;
constexpr int kSmallDialogOk = 1;

TEST_F(EditingTest, TheInstalmentDialogNeedsADateAndMoreThanOneInstalment) {
    const struct {
        const char* name;
        std::string date;
        std::string nombre;
        bool enabled;
    } cases[] = {
        {"a date and three instalments", "10/04/2024", "3", true},
        {"one instalment", "10/04/2024", "1", false},
        {"no date", "", "3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPDate date = Day(1, 4);
        std::int16_t periode = 1;
        std::uint8_t unit = 5;
        std::int16_t nombre = 2;
        // Starts as the opposite of what is expected, so the check fails if the callback never
        // runs.
        bool enabled = !c.enabled;
        prompts.ExpectDialog(kEchelonnement)
            .Look([&c](platform::DialogPort& panel) {
                // The count is emptied here so that the keys typed next make up the whole number
                // and are not added to the 2 it opens with.
                SetItemText(panel, kEchelonnementDate, c.date);
                SetItemText(panel, kEchelonnementNombre, "");
            })
            .Type(kEchelonnementNombre, c.nombre)
            .Look([&enabled](platform::DialogPort& panel) { enabled = IsEnabled(panel, kSmallDialogOk); })
            .PressReturn();
        // Return does nothing while OK is disabled, so these cases need Escape to close the
        // dialog.
        if (!c.enabled)
            prompts.PressEscape();
        EXPECT_EQ(EditEchelonnementDialog(date, periode, unit, nombre), c.enabled);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(nombre, c.enabled ? 3 : 2) << "written back only on OK";
        EXPECT_EQ(date, c.enabled ? Day(10, 4) : Day(1, 4));
    }
}

TEST_F(EditingTest, TheInstalmentUnitIsItsEntryPlusTwo) {
    CPDate date = Day(1, 4);
    std::int16_t periode = 2;
    // Unit 7 opens on the fifth entry, the years; choosing entry 3 gives 3 + 2 = 5, the months.
    std::uint8_t unit = 7;
    std::int16_t nombre = 4;
    std::string shown;
    prompts.ExpectDialog(kEchelonnement)
        .Look([&shown](platform::DialogPort& panel) { shown = ItemText(panel, kEchelonnementUnit); })
        .ChooseEntry(kEchelonnementUnit, 3)
        .Click(kSmallDialogOk);
    ASSERT_TRUE(EditEchelonnementDialog(date, periode, unit, nombre));
    // The literal is split because a hexadecimal escape takes every hex digit that follows, and
    // the 'e' would be read as part of it.
    EXPECT_EQ(shown, "Ann\xC3\xA9" "e(s)");
    EXPECT_EQ(unit, 5) << "Mois";
    EXPECT_EQ(periode, 2);
    EXPECT_EQ(nombre, 4);
}

TEST_F(EditingTest, KeepingTheAmountRulesOutTheLink) {
    bool keepAmount = true;
    bool keepLink = true;
    std::vector<bool> seen;
    // Each look adds two values, the link's state and then whether it is enabled, so two looks
    // give the four values compared below.
    const auto look = [&seen](platform::DialogPort& panel) {
        seen.push_back(panel.GetDialogItemAtIndex(kKeepLink)->GetValue() != 0);
        seen.push_back(IsEnabled(panel, kKeepLink));
    };
    // Both options start on, which already shows the link off and disabled. Turning the amount off
    // enables the link without ticking it again. The link is then ticked by hand, and turning the
    // amount back on clears it.
    prompts.ExpectDialog(kVirementOptions)
        .Look(look)
        .Click(kKeepAmount)
        .Look(look)
        .Click(kKeepLink)
        .Click(kKeepAmount)
        .Click(kSmallDialogOk);
    ASSERT_TRUE(VirementOptionsDialog(keepAmount, keepLink));
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true}))
        << "off and disabled, then enabled and still off";
    EXPECT_TRUE(keepAmount);
    EXPECT_FALSE(keepLink) << "the first option forces the second off";

    // In the panel the click on the amount clears the link, but Escape must keep that from
    // reaching the caller.
    keepAmount = false;
    keepLink = true;
    prompts.ExpectDialog(kVirementOptions).Click(kKeepAmount).PressEscape();
    EXPECT_FALSE(VirementOptionsDialog(keepAmount, keepLink));
    EXPECT_FALSE(keepAmount);
    EXPECT_TRUE(keepLink) << "cancelled: unchanged";
}

}  // namespace
