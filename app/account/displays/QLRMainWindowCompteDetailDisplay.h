#pragma once
// "Détail" (display 2300) of an account in the main window: a search over the account's operations
// by selection mask, with the detail's totals and list under a toolbar and its strip in the
// window's bottom bar. The first showing asks for the criteria; the search and the presentation
// come back with the pane.

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/displays/QLRMainWindowCompteDisplay.h"

#include <cstdint>
#include <memory>

class CPPane;
class CPPopUpButton;
class QLRDisplayRegistry;

// What an account's and a group's detail displays share: the toolbar (the criteria, a new window,
// notes and attachments pull-downs, the currency pop-up and the default columns), the commands
// the display answers before its detail, and the way back from an operation to its account's list.
namespace detail_display {
struct Controls {
    CPPane* searchButton = nullptr;
    CPPane* newWindowButton = nullptr;
    CPPopUpButton* notesPullDown = nullptr;
    CPPopUpButton* enclosuresPullDown = nullptr;
    CPPopUpButton* devisesPopUp = nullptr;
};
// The buttons follow the detail's command statuses; each item has its place as pane id 1 to 6.
// Without a new window's tool tip, neither the criteria nor the new window: the pull-downs first.
Controls BuildToolbar(CPViewToolbarView& toolbar, QLRDetail& detail, const char* newWindowToolTip);
// Once the detail's views stand: the pull-downs follow its list's selection, the pop-up shows
// the detail's currency.
void ViewsBuilt(const Controls& controls, QLRDetail& detail);
// A new search and a new window at any time, the default columns while the list stands: false
// for another command.
bool ValidateCommand(QLRDetail& detail, std::int32_t command, bool& enabled, bool& marked);
bool ProcessCommand(QLRDetail& detail, std::int32_t command);
// The account's item selected in the sidebar, its operation list shown with the operation
// selected; a beep when the account has no list. Nothing for an account outside the window's
// group or without an item.
void ShowOperationInList(QLRMainWindow* window, QLRCompte& compte, std::uint32_t operation);
}  // namespace detail_display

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

    CPPopUpButton* GetDeviseControl() override { return mControls.devisesPopUp; }
    CPPopUpButton* GetNotesControl() override { return mControls.notesPullDown; }
    CPPopUpButton* GetEnclosuresControl() override { return mControls.enclosuresPullDown; }
    // The account's item and its operation list, that operation selected; a beep when the account
    // has no list.
    void ShowOperation(QLRCompte& compte, std::uint32_t operation) override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPContainerView* GetHost() const { return mHost; }
    std::int32_t GetDetailMenuRef() const { return mDetailMenuRef; }

private:
    CPContainerView* mHost = nullptr;
    CPViewToolbarView* mToolbar = nullptr;
    detail_display::Controls mControls;
    std::int32_t mDetailMenuRef = 0;
};

void RegisterCompteDetailDisplay(QLRDisplayRegistry& registry);
