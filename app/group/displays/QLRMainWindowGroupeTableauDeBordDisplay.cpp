/*
 * Ties the dashboard module to the month-by-month display and registers it. Construction ends by
 * opening the module; afterwards the module calls back, to have the line-mode segment follow its
 * mode or to open sales documents. The latter leaves a request in the main window, which another
 * display takes up on a later tick.
 */
#include "app/group/displays/QLRMainWindowGroupeTableauDeBordDisplay.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeParMoisDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPSegmentedControl.h"

QLRMainWindowGroupeTableauDeBordDisplay::QLRMainWindowGroupeTableauDeBordDisplay(QLRMainWindow* owner,
                                                                                 std::int16_t itemId,
                                                                                 std::int16_t displayId,
                                                                                 CPContainerView* container,
                                                                                 QLRUserPreferences& group)
    : QLRMainWindowGroupeSuiviDisplay_T<QLRMainWindowTableModule_T<QLRUserTdB>>(
          owner, itemId, displayId, container, group, qlr_groupe_par_mois::kSuiviMenu,
          qlr_groupe_par_mois::kSuiviEdit, qlr_groupe_suivi::kTableSettings, group, true) {
    // Opened in the body, when the bases are complete, so that virtual calls from the module reach
    // this class's overrides.
    OpenModule(GetOwnerWindow());
    ModuleOpened();
}

void QLRMainWindowGroupeTableauDeBordDisplay::DisplayModeChanged() {
    // Modes 1, 3 and 4 are the segments "N", "N/N-1" and "N/N-2"; the count (2) has none.
    static constexpr std::int16_t kSegments[] = {0, 1, 0, 4, 5};
    const std::uint16_t mode = GetDisplayMode();
    // Mode 3 selects segment 4 and mode 4 segment 5; a mode of 5 or more lies past the table and
    // leaves the segment as it is.
    if (CPSegmentedControl* lines = GetLinesControl(); lines != nullptr && mode < std::size(kSegments))
        lines->SelectSegment(kSegments[mode]);
}

void QLRMainWindowGroupeTableauDeBordDisplay::OpenSalesDocuments(std::int16_t kind, bool first, bool second,
                                                                 bool third, std::uint16_t month,
                                                                 std::uint16_t year) {
    QLRMainWindow* owner = GetOwner();
    if (owner == nullptr)
        return;
    // The document kind and the three flags as the selectors, the month alone as the period.
    QLRFacturesRequest request;
    request.selectors[0] = static_cast<std::uint8_t>(kind);
    request.selectors[1] = first ? 1 : 0;
    request.selectors[2] = second ? 1 : 0;
    request.selectors[3] = third ? 1 : 0;
    // Year first, then month: March 2024 is stored as 2024, 3.
    request.period[0] = static_cast<std::int16_t>(year);
    request.period[1] = static_cast<std::int16_t>(month);
    // The request is stored before the switch is scheduled, and the switch waits for a tick
    // because this method runs on a display that the switch may delete.
    owner->SetPendingFacturesRequest(request);
    owner->ShowDisplayLater(0, kFacturesDisplay, false);
}

void RegisterGroupeTableauDeBordDisplay(QLRDisplayRegistry& registry) {
    RegisterGroupDisplay(registry, QLRMainWindowGroupeTableauDeBordDisplay::kDisplayID,
                         QLRMainWindowGroupeTableauDeBordDisplay::kDisplayID,
                         GroupDisplayBuilder<QLRMainWindowGroupeTableauDeBordDisplay>());
}
