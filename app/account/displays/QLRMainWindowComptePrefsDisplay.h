#pragma once
// "Préférences" (display 2901) under the account's settings: the account's tabbed preferences form
// in a scroller, inside the main window. Its content is a plain window owner on the main window's
// framework window, so that the form's commands travel the usual chain. The tab last used comes
// back with the pane.

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "framework/views/CPWindow.h"

#include <cstdint>
#include <memory>

class CPScrollerView;
class QLRComptePrefsTabForWindowFormView;
class QLRDisplayRegistry;

class QLRMainWindowComptePrefsDisplay : public CPWindowOwner, public QLRMainWindowCompteDisplay_T<CPWindowOwner> {
public:
    static constexpr std::int16_t kDisplayID = 2901;

    QLRMainWindowComptePrefsDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView* container, QLRCompte& compte);
    ~QLRMainWindowComptePrefsDisplay() override;

    // No toolbar.
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // The current tab's code: 3, 13, 14 or 18, any other 2.
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    // The tab of that code; an unknown code leaves the form as it opened.
    void RestoreDisplayState(QLRDisplayState& state) override;

    // The main window's close command is the main window's: the owner would delete this pane.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    QLRComptePrefsTabForWindowFormView* GetForm() const { return mForm; }
    CPScrollerView* GetScroller() const { return mScroller; }

private:
    CPScrollerView* mScroller = nullptr;
    QLRComptePrefsTabForWindowFormView* mForm = nullptr;
};

void RegisterComptePrefsDisplay(QLRDisplayRegistry& registry);
