#pragma once
// "Echéancier" (display 1004): the group's schedule shown in the main window, its month calendar
// under a toolbar that moves a month back, to today's month or a month on, writes the schedule
// into the desktop's calendar and names the month shown. The month and the day chosen stay with
// the display; nothing of them goes into the group.

#include "app/group/analyses/QLRUserEcheancier.h"
#include "app/group/displays/QLRMainWindowGroupeDisplay.h"

#include <cstdint>
#include <memory>

class CPContainerView;
class CPSegmentedControl;
class CPStaticText;
class CPViewToolbarView;
class QLRDisplayRegistry;

class QLRMainWindowGroupeEcheancierDisplay : public QLRUserEcheancier,
                                             public QLRMainWindowGroupeDisplay_T<QLRUserEcheancier> {
public:
    static constexpr std::int16_t kDisplayID = 1004;
    static constexpr std::int32_t kEcheancierMenu = 6700;

    QLRMainWindowGroupeEcheancierDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                         CPContainerView* container, QLRUserPreferences& group);
    // The calendar and the toolbar go before the module.
    ~QLRMainWindowGroupeEcheancierDisplay() override;

    // The label names the month shown, the toolbar laid out again.
    void PeriodChanged() override;

    // "Édition" standard, then "Echéancier" after "Groupe".
    void Activate() override;
    void Deactivate() override;
    // The month shown and the day chosen; the label follows the month restored.
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    void BuildToolbar(CPViewToolbarView* toolbar) override;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPStaticText* GetMonthLabel() const { return mMonthLabel; }
    std::int32_t GetEcheancierMenuRef() const { return mMenuRef; }

private:
    CPContainerView* mBody = nullptr;
    CPViewToolbarView* mToolbar = nullptr;
    CPSegmentedControl* mNavigation = nullptr;
    CPStaticText* mMonthLabel = nullptr;
    std::int32_t mMenuRef = 0;
};

// The month's name and year as the label shows them ("Juin 2024").
void GetEcheancierMonthLabel(CPDate shown, StringPtr text);

void RegisterGroupeEcheancierDisplay(QLRDisplayRegistry& registry);
