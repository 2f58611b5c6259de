#pragma once
// "Liste des opérations" (display 2001): the account's operation list in the main window, with its
// balances and totals panels, its toolbar, its bottom bar and the "Liste" menu. Its rows survive
// a change of pane in the account's row cache, and what the account did meanwhile is replayed
// when it is shown again; it warns once when the reconciliation dates fall out of order.

#include "app/account/QLRCompteList.h"
#include "app/account/displays/QLRMainWindowCompteDisplay.h"

#include <array>
#include <cstdint>

class CPPopUpButton;
class CPViewToolbarView;
class QLRDisplayState;

class QLRMainWindowCompteListDisplay : public QLRCompteList, public QLRMainWindowCompteDisplay_T<QLRCompteList> {
public:
    static constexpr std::int16_t kDisplayID = 2001;
    static constexpr std::int32_t kEditDefinition = 2150;
    static constexpr std::int32_t kListeMenu = 2100;
    static constexpr std::int32_t kListeTitresMenu = 2110;
    static constexpr std::int16_t kDateWarningKind = 1;
    static constexpr std::int16_t kPullDownCount = 7;
    // Where the views lie in the pane, from its top.
    static constexpr std::int16_t kToolbarTop = 50;
    static constexpr std::int16_t kListTop = 83;

    QLRMainWindowCompteListDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                   CPContainerView* container, QLRCompte& compte);
    // The views go before the list they show.
    ~QLRMainWindowCompteListDisplay() override;

    // ---- Display ----
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // The account's menus, "Édition" from 2150, then "Liste" (2110 for a securities account).
    void Activate() override;
    void Deactivate() override;
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;

    // ---- List ----
    CPPopUpButton* GetColorsPullDown() override;
    CPPopUpButton* GetCommandPullDown(std::int32_t command) override;
    void NewOperations(std::int32_t command) override;
    void Duplicate() override;
    void Paste() override;
    // The other account's item and list in this window.
    void ShowOperationInAccount(QLRCompte& compte, std::uint32_t position) override;
    // The cached rows when a change of pane left some, else the account's.
    void Rebuild() override;
    void RebuildRows() override;
    void ToggleSoldes() override;
    void AdjustDatesPointage() override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    bool IsSubDisplay() const { return mSub; }
    CPPopUpButton* GetPullDown(std::int16_t index) const { return mPullDowns[index]; }
    CPPopUpButton* GetDevisesPopUp() const { return mDevisesPopUp; }
    std::int32_t GetListeMenuRef() const { return mListeMenuRef; }
    bool IsDateWarningArmed() const { return mDateWarningArmed; }
    // How many times the rows were made from the account's operations.
    std::int32_t CountRebuilds() const { return mRebuilds; }

protected:
    // The form that lives in a host: its toolbar at the top of the host (the container when none),
    // the list under it, no balances nor totals.
    struct SubForm {
        CPContainerView* host;
    };
    QLRMainWindowCompteListDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                   CPContainerView* container, QLRCompte& compte, SubForm form);

private:
    void BuildPane(CPContainerView* container, CPContainerView* toolbarHost);
    // The warning of kind 1 shown once when the order breaks; armed again once it holds.
    void CheckDatesPointage();
    // Once per account and run: its pending events are processed.
    void FirstDisplay();
    void ReplayRecorded(QLRDisplayState& state);

    CPViewToolbarView* mToolbar = nullptr;
    CPPopUpButton* mDevisesPopUp = nullptr;
    std::array<CPPopUpButton*, kPullDownCount> mPullDowns{};
    CPPane* mPointerButton = nullptr;
    std::int32_t mListeMenuRef = 0;
    bool mDateWarningArmed = false;
    // The rows the list opened with came from the account's cache.
    bool mRowsFromCache = false;
    std::int32_t mRebuilds = 0;
    bool mSub = false;
};

// The list inside another pane: the same toolbar and menus ("Liste" always from 2100), its scroll
// position and selection in the state's second pair. The display registry builds none.
class QLRMainWindowCompteListSubDisplay : public QLRMainWindowCompteListDisplay {
public:
    QLRMainWindowCompteListSubDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                      CPContainerView* container, QLRCompte& compte, CPContainerView* host);

    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
};

// The builders of the account panes, registered with the main window's display registry.
class QLRDisplayRegistry;
void RegisterCompteDisplays(QLRDisplayRegistry& registry);
