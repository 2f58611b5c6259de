#pragma once
// "Courbe de trésorerie" (display 2002) in the main window: the account's main forecast with its
// toolbar and curve above, and below it the simulation list when simulations are shown, else the
// operations under the curve's cursor or selection (or a help text). The divider and whether the
// lower part shows are kept in the account under the forecast's module id.

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/account/modules/QLRCompteTresor.h"

#include <cstdint>
#include <memory>

class CPContainerView;
class CPMainWindowPeriodStaticText;
class CPSegmentedControl;
class CPViewToolbarView;
class QLRDisplayRegistry;
class QLRPeriodSegmentedControl;

class QLRMainWindowCompteTresorDisplay : public QLRCompteTresor,
                                         public QLRMainWindowCompteDisplay_T<QLRCompteTresor> {
public:
    static constexpr std::int16_t kDisplayID = 2002;
    static constexpr std::int32_t kTresorMenu = 2300;
    static constexpr std::int32_t kEditDefinition = 2301;
    static constexpr std::int32_t kDetailMenu = 9000;
    static constexpr std::int16_t kLeastDivider = 50;
    // What the lower part holds.
    static constexpr std::int16_t kLowerHelp = 0;
    static constexpr std::int16_t kLowerDetail = 1;
    static constexpr std::int16_t kLowerSimulations = 2;

    QLRMainWindowCompteTresorDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                     CPContainerView* container, QLRCompte& compte);
    // The simulation list's strip leaves the bottom bar; the preferences go back to the account.
    ~QLRMainWindowCompteTresorDisplay() override;

    // ---- Module hooks ----
    void PeriodChanged() override;
    // The lower part follows every move of the cursor or selection.
    void CursorChanged() override;
    void SetShowSimulation(bool on) override;
    CPPopUpButton* GetDevisePopup() override { return mDevisesPopUp; }
    // No status pop-up: the detail lists all three statuses.
    CPPopUpButton* GetStatusPopup() override { return nullptr; }
    CPPopUpButton* GetActionsPopup() override { return mActionsPullDown; }
    // The list pane's warning about reconciliation dates goes once they are adjusted.
    void AdjustDatesPointage() override;
    // In the lower part instead of a window.
    void OpenDetail(QLRDetailFilter* filter) override;

    // ---- Display ----
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // "Compte" and "Groupe", the edit menu refilled, then "Trésorerie".
    void Activate() override;
    void Deactivate() override;
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    void SubViewDidCollapse() override;
    void SubViewWillExpand() override;
    // Once shown, the detail of the cursor or range comes back at once.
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
    void FollowCursor();
    void ApplyDisplayPrefs();
    void RemoveSimulations();

    CPViewToolbarView* mToolbar = nullptr;
    QLRPeriodSegmentedControl* mPeriodControl = nullptr;
    CPSegmentedControl* mHorizZoom = nullptr;
    CPSegmentedControl* mVertZoom = nullptr;
    CPPopUpButton* mActionsPullDown = nullptr;
    CPMainWindowPeriodStaticText* mPeriodLabel = nullptr;
    CPPopUpButton* mDevisesPopUp = nullptr;
    std::int32_t mTresorMenuRef = 0;
    // Until the views stand, cursor moves change nothing below.
    bool mBuilt = false;
    // The filter the next detail sub-display is made for.
    QLRDetailFilter* mPendingFilter = nullptr;
};

void RegisterCompteTresorDisplay(QLRDisplayRegistry& registry);
