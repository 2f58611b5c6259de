#pragma once
// "Préférences" (display 1901) under the group's settings: the group's tabbed preferences form in
// a scroller, inside the main window. Its content is a plain window owner on the main window's
// framework window, whose next handler is the group, so that the form's commands travel the usual
// chain. The tab last used comes back with the display; the form is made anew each time, and a
// change still in it when the display is to go is saved or dropped as the user answers first.

#include "app/group/displays/QLRMainWindowGroupeDisplay.h"
#include "framework/views/CPWindow.h"

#include <cstdint>
#include <memory>

class CPScrollerView;
class QLRDisplayRegistry;
class QLRUserPrefsTabForWindowFormView;

class QLRMainWindowGroupePrefsDisplay : public CPWindowOwner, public QLRMainWindowGroupeDisplay_T<CPWindowOwner> {
public:
    static constexpr std::int16_t kDisplayID = 1901;

    QLRMainWindowGroupePrefsDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView* container, QLRUserPreferences& group);
    ~QLRMainWindowGroupePrefsDisplay() override;

    // The code of the tab shown, and the tab.
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    // The tab kept, else the tab of the code; an unknown code leaves the form as it opened.
    void RestoreDisplayState(QLRDisplayState& state) override;
    // A change in the form is saved or dropped as the user answers; a save the form refuses
    // keeps the display, the change in it.
    bool MayLeave() override;

    // The main window's close command is the main window's: the owner would delete this display.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    QLRUserPrefsTabForWindowFormView* GetForm() const { return mForm; }
    CPScrollerView* GetScroller() const { return mScroller; }

private:
    CPScrollerView* mScroller = nullptr;
    QLRUserPrefsTabForWindowFormView* mForm = nullptr;
};

void RegisterGroupePrefsDisplay(QLRDisplayRegistry& registry);
