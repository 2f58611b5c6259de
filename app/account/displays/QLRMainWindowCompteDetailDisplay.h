#pragma once
// "Détail" (display 2300) of an account in the main window: a search over the account's operations
// by selection mask, with the detail's totals and list under a toolbar and its strip in the
// window's bottom bar. The first showing asks for the criteria; the search and the presentation
// come back with the pane.

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/displays/QLRMainWindowCompteDisplay.h"

#include <cstdint>
#include <memory>

class QLRDisplayRegistry;

class QLRMainWindowCompteDetailDisplay : public QLRCompteDetail, public QLRMainWindowCompteDisplay_T<QLRCompteDetail> {
public:
    static constexpr std::int16_t kDisplayID = 2300;
    static constexpr std::int32_t kDetailEditDefinition = 9001;
    static constexpr std::int32_t kDetailMenu = 9000;

    // The pane takes the filter when `ownsFilter`.
    QLRMainWindowCompteDetailDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                     CPContainerView* container, QLRCompte& compte, QLRDetailFilter* filter,
                                     std::uint8_t totalsMode, bool ownsFilter);
    ~QLRMainWindowCompteDetailDisplay() override;

    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // The account's menus, "Édition" from 9001, then "Détail" after "Compte".
    void Activate() override;
    void Deactivate() override;
    // No state yet: the criteria are asked at once; cancelled, the pane stays empty.
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;

    // A new search at any time; the rest to the account display first, then to the detail.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;

    CPPopUpButton* GetDeviseControl() override { return mDevisesPopUp; }
    CPPopUpButton* GetNotesControl() override { return mNotesPullDown; }
    CPPopUpButton* GetEnclosuresControl() override { return mEnclosuresPullDown; }
    // The account's item and its operation list, that operation selected; a beep when the account
    // has no list.
    void ShowOperation(QLRCompte& compte, std::uint32_t operation) override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPContainerView* GetHost() const { return mHost; }
    std::int32_t GetDetailMenuRef() const { return mDetailMenuRef; }

private:
    CPContainerView* mHost = nullptr;
    CPViewToolbarView* mToolbar = nullptr;
    CPPane* mSearchButton = nullptr;
    CPPane* mNewWindowButton = nullptr;
    CPPopUpButton* mNotesPullDown = nullptr;
    CPPopUpButton* mEnclosuresPullDown = nullptr;
    CPPopUpButton* mDevisesPopUp = nullptr;
    std::int32_t mDetailMenuRef = 0;
};

void RegisterCompteDetailDisplay(QLRDisplayRegistry& registry);
