#pragma once
// "Trésorerie globale" (display 1005): the balance curve of all the group's accounts in the main
// window, its toolbar of zooms, period and currency above, and below it the operations of the
// day clicked or the range chosen on the curve (or a help text). The divider and whether the
// lower part shows are kept in the group under the module's id; the curve's scroll position and
// the dates chosen stay with the display.

#include "app/group/analyses/QLRUserTresor.h"
#include "app/group/displays/QLRMainWindowGroupeDisplay.h"

#include <cstdint>
#include <memory>

class CPContainerView;
class CPMainWindowPeriodStaticText;
class CPPopUpButton;
class CPSegmentedControl;
class CPViewToolbarView;
class QLRDisplayRegistry;
class QLRPeriodSegmentedControl;

class QLRMainWindowUserTresoDisplay : public QLRUserTresor, public QLRMainWindowGroupeDisplay_T<QLRUserTresor> {
public:
    static constexpr std::int16_t kDisplayID = 1005;
    static constexpr std::int32_t kTresorMenu = 5300;
    static constexpr std::int32_t kDetailMenu = 9000;
    static constexpr std::int16_t kLeastDivider = 50;
    // What the lower part holds.
    static constexpr std::int16_t kLowerHelp = 0;
    static constexpr std::int16_t kLowerDetail = 1;
    static constexpr std::uint16_t kHelpTypeSize = 30;
    static constexpr std::int16_t kHelpReferenceWidth = 1024;
    static const char* const kHelpText;

    QLRMainWindowUserTresoDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                  CPContainerView* container, QLRUserPreferences& group);
    // The curve's views and the toolbar go before the module.
    ~QLRMainWindowUserTresoDisplay() override;

    // ---- Module hooks ----
    // The label and the period control follow the period.
    void PeriodChanged() override;
    // The lower part follows every move of the cursor or range; once the display is open, a move
    // is the user's choice of a day.
    void NotifyCursorMoved() override;
    CPControl* GetDeviseControl() override;
    // No balance pop-up: the detail lists all three statuses.
    CPControl* GetBalanceKindControl() override { return nullptr; }
    // In the lower part instead of a window, with menu "Détail" while the part shows.
    void OpenDetail(QLRDetailFilter* filter) override;

    // ---- Display ----
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // "Édition" standard, then "Trésorerie globale" after "Groupe".
    void Activate() override;
    void Deactivate() override;
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    void SubViewDidCollapse() override;
    void SubViewWillExpand() override;
    // Once shown, the detail of the day or range comes back at once.
    void SubViewDidExpand() override;
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    QLRPeriodSegmentedControl* GetPeriodControl() const { return mPeriodControl; }
    CPMainWindowPeriodStaticText* GetPeriodLabel() const { return mPeriodLabel; }
    std::int32_t GetTresorMenuRef() const { return mTresorMenuRef; }

private:
    // The detail of the day or range chosen while the lower part shows, else the help.
    void FollowSelection();
    void ApplySplit();

    CPViewToolbarView* mToolbar = nullptr;
    CPSegmentedControl* mHorizZoom = nullptr;
    CPSegmentedControl* mVertZoom = nullptr;
    QLRPeriodSegmentedControl* mPeriodControl = nullptr;
    CPMainWindowPeriodStaticText* mPeriodLabel = nullptr;
    CPPopUpButton* mDevisesPopUp = nullptr;
    std::int32_t mTresorMenuRef = 0;
    // Until the views stand, cursor moves change nothing below.
    bool mBuilt = false;
    // The cursor opens on today, which nobody chose: the help shows until a day is chosen.
    bool mOpened = false;
    bool mChosen = false;
    // The filter the next detail is made for.
    QLRDetailFilter* mPendingFilter = nullptr;
};

void RegisterUserTresoDisplay(QLRDisplayRegistry& registry);
