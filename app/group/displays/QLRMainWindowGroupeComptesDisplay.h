#pragma once
// "Liste des comptes" (displays 1001 to 1003): the group's accounts module shown in the main
// window, its toolbar and list above, the yearly artist-author synthesis below. Return opens the
// selected account's own item in the sidebar; the split is kept in the group under the module's
// id, the list's lines with the display.

#include "app/group/analyses/QLRUserComptes.h"
#include "app/group/analyses/views/QLRUserComptesViews.h"
#include "app/group/displays/QLRMainWindowGroupeDisplay.h"

#include <cstdint>
#include <functional>
#include <memory>

class CPPopUpButton;
class CPViewToolbarView;
class QLRDisplayRegistry;
class QLRMainWindowGroupeComptesDisplay;

// The accounts list of the display.
class QLRMainWindowGroupeComptesList : public QLRUserComptesListView {
public:
    QLRMainWindowGroupeComptesList(QLRMainWindowGroupeComptesDisplay& display, CPPaneContainer* parent,
                                   std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                   std::int32_t height);

    QLRMainWindowGroupeComptesDisplay& GetDisplay() const { return mDisplay; }

private:
    QLRMainWindowGroupeComptesDisplay& mDisplay;
};

// What the lower pane shows: the artist-author accounts install the maker of their synthesis at
// start; without one the pane stays empty.
using QLRSyntheseDisplayMaker = std::function<QLRMainWindowDisplay*(
    QLRMainWindow& window, std::int16_t itemId, CPContainerView& container, QLRUserPreferences& group)>;
void SetSyntheseDisplayMaker(QLRSyntheseDisplayMaker maker);

class QLRMainWindowGroupeComptesDisplay : public QLRUserComptes, public QLRMainWindowGroupeDisplay_T<QLRUserComptes> {
public:
    static constexpr std::int16_t kFirstDisplayID = 1001;
    static constexpr std::int16_t kLastDisplayID = 1003;
    static constexpr std::int32_t kComptesMenu = 1100;
    static constexpr std::int32_t kEditDefinition = 1101;
    static constexpr std::int32_t kExtrasMenu = 1102;
    static constexpr std::int16_t kLeastDivider = 50;
    static constexpr std::int16_t kSortMenu = 74;
    static constexpr std::int16_t kActionsMenu = 75;
    static constexpr std::int16_t kSyntheseMode = 1001;

    QLRMainWindowGroupeComptesDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                      CPContainerView* container, QLRUserPreferences& group);
    // The list's panes and the toolbar go before the module.
    ~QLRMainWindowGroupeComptesDisplay() override;

    // ---- Module ----
    // The pop-up refilled with the group's currencies first.
    void RefreshDevise() override;
    // The pull-down marks the order chosen.
    void SetSortOrder(std::uint8_t order) override;
    CPPopUpButton* GetDevisesMenuControl() override { return mDevisesPopUp; }
    CPPopUpButton* GetSortMenuControl() override { return mSortPullDown; }
    CPPopUpButton* GetActionsMenuControl() override { return mActionsPullDown; }
    // Without repair: the first selected account's item made current in the sidebar.
    void OpenSelected(bool repair) override;

    // ---- Display ----
    // "Édition" from 1101, then "Comptes" and "Extras" after "Groupe".
    void Activate() override;
    void Deactivate() override;
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    QLRMainWindowGroupeComptesList* GetComptesList() const { return mList; }
    std::int32_t GetComptesMenuRef() const { return mComptesMenuRef; }
    std::int32_t GetExtrasMenuRef() const { return mExtrasMenuRef; }

private:
    void ApplySplit();

    CPViewToolbarView* mToolbar = nullptr;
    QLRMainWindowGroupeComptesList* mList = nullptr;
    QLRUserComptesDisplayView* mCorner = nullptr;
    CPPopUpButton* mSortPullDown = nullptr;
    CPPopUpButton* mActionsPullDown = nullptr;
    CPPopUpButton* mDevisesPopUp = nullptr;
    std::int32_t mComptesMenuRef = 0;
    std::int32_t mExtrasMenuRef = 0;
};

// Displays 1001 to 1003 under the group item.
void RegisterGroupeComptesDisplay(QLRDisplayRegistry& registry);
