#pragma once
// The group's filter totals in the main window (1301 the base sheet, 1301 + i the group's i-th
// sheet): the sheet's filters month by month under a toolbar of the sheets, the filters and the
// period, and below the table a cell's operations, a line's chart, the help, or the module's
// message when it could not give what was asked.

#include "app/group/analyses/QLRUserFiltres.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class CPPopUpButton;
class QLRDisplayRegistry;

class QLRMainWindowGroupeFiltresDisplay : public QLRMainWindowGroupeTableWithSubViewDisplay_T<QLRUserFiltres> {
public:
    static constexpr std::int16_t kDisplayID = 1301;
    static constexpr std::int16_t kTableSettings = 1013;

    // Sheet 0 keeps the module's stored sheet.
    QLRMainWindowGroupeFiltresDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                      CPContainerView* container, QLRUserPreferences& group, std::int16_t sheet);
    ~QLRMainWindowGroupeFiltresDisplay() override;

    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // "Groupe", "Édition" from 5201, then "Filtres globaux".
    void Activate() override;
    void Deactivate() override;

    // The filter buttons asked again first.
    void SetSubViewMode() override;
    // The module's message, when it left one, in place of the help.
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;
    // Kept for the lower pane while it is made; an alert otherwise.
    void ShowInfo(ConstStringPtr message) override;
    // The help in the lower pane, the module's change, the lower pane again, the sheet's entry.
    void SelectSheet(std::int16_t id) override;
    CPPopUpButton* GetSheetPopup() override { return mSheetPopUp; }

    std::int32_t GetFiltresMenuRef() const { return mMenuRef; }

private:
    CPPopUpButton* mSheetPopUp = nullptr;
    CPPString mPending;
    std::int32_t mMenuRef = 0;
};

// The sheet a display id shows: 0 for 1301, else the id of the group's sheet at position
// displayId - 1301 (0 when there is none).
std::int16_t GroupFilterSheetForDisplay(QLRUserPreferences& group, std::int16_t displayId);

// 1301 to 1399.
void RegisterGroupeFiltresDisplay(QLRDisplayRegistry& registry);
