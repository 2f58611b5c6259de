#pragma once
// The artist-author synthesis in the lower pane of the group's accounts display: the page over
// the whole pane, its owner asking the main window for the displays its links lead to. The page
// has no command of its own: the accounts display and the group answer them.

#include "app/business/artist/QLRUserSynthese.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"

#include <cstdint>
#include <memory>

class QLRUserSyntheseView;

class QLRMainWindowSyntheseDisplay : public QLRMainWindowDisplay {
public:
    QLRMainWindowSyntheseDisplay(QLRMainWindow& window, std::int16_t itemId, CPContainerView& container,
                                 QLRUserPreferences& group);
    ~QLRMainWindowSyntheseDisplay() override;

    QLRUserPreferences* GetUserPreferences() override;

    QLRUserSynthese& GetSynthese() const { return *mSynthese; }
    QLRUserSyntheseView* GetView() const { return mView; }

private:
    std::unique_ptr<QLRUserSynthese> mSynthese;
    QLRUserSyntheseView* mView = nullptr;
};

// The maker the group's accounts display calls for its lower pane.
QLRMainWindowDisplay* MakeSyntheseDisplay(QLRMainWindow& window, std::int16_t itemId, CPContainerView& container,
                                          QLRUserPreferences& group);
