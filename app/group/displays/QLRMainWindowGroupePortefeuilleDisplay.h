#pragma once
// The group's portfolio in the main window (1600): a line for every security of the group's
// accounts under a toolbar that updates the prices and moves the period; below the table the
// selected security's quotation page with its navigation bar, a quantity's or total's operations,
// or the help.

#include "app/group/analyses/QLRUserTitres.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"

#include <cstdint>

class QLRDisplayRegistry;

class QLRMainWindowGroupePortefeuilleDisplay
    : public QLRMainWindowGroupeTableWithSubViewDisplay_T<QLRMainWindowTableModule_T<QLRUserTitres>> {
public:
    static constexpr std::int16_t kDisplayID = 1600;

    QLRMainWindowGroupePortefeuilleDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                           CPContainerView* container, QLRUserPreferences& group);
    ~QLRMainWindowGroupePortefeuilleDisplay() override;

    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // "Groupe", "Édition" from 5401, then "Portefeuille global".
    void Activate() override;
    void Deactivate() override;
    // The split kept, the period shown; the selection stays, so that its page shows again.
    void RestoreLayout() override;

    // A line's quotation page, a price cell's page, another figure's operations, or the help.
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;
    // A chart here is the selected security's quotation page.
    void ShowGraph(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                   ConstStringPtr title) override;
    // A chart in a window of its own edits the selected security instead.
    void ShowGraphWindow(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                         ConstStringPtr title) override;

    std::int32_t GetPortefeuilleMenuRef() const { return mMenuRef; }

private:
    // The selected security's page in a web display; the help without a selected security.
    QLRMainWindowDisplay* MakeQuotation(CPContainerView* container);

    std::int32_t mMenuRef = 0;
};

void RegisterGroupePortefeuilleDisplay(QLRDisplayRegistry& registry);
