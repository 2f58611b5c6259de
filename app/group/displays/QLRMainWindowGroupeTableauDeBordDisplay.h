#pragma once
// The group's dashboard in the main window (3107, under the result's tabs): its follow-up lines
// month by month with the month displays' toolbar and menus, a cell's operations or a line's
// chart below; an invoice line's cell opens the invoices display on the matching documents.

#include "app/group/analyses/QLRUserTdB.h"
#include "app/group/displays/QLRMainWindowGroupeSuiviDisplay.h"

#include <cstdint>

class QLRDisplayRegistry;

class QLRMainWindowGroupeTableauDeBordDisplay
    : public QLRMainWindowGroupeSuiviDisplay_T<QLRMainWindowTableModule_T<QLRUserTdB>> {
public:
    static constexpr std::int16_t kDisplayID = 3107;
    static constexpr std::int16_t kFacturesDisplay = 3012;

    QLRMainWindowGroupeTableauDeBordDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                            CPContainerView* container, QLRUserPreferences& group);

    // The line modes' segment follows the module's mode (amounts, one or two years earlier).
    void DisplayModeChanged() override;
    // The listing of those documents kept in the main window for the invoices display, shown on
    // the window's next tick.
    void OpenSalesDocuments(std::int16_t kind, bool first, bool second, bool third, std::uint16_t month,
                            std::uint16_t year) override;
};

void RegisterGroupeTableauDeBordDisplay(QLRDisplayRegistry& registry);
