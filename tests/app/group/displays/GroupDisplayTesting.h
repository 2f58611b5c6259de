#pragma once
// What the group display tests share: a group module over a small table with a period, shown by a
// table display with a lower pane; the group's colours shown by a list display with a lower pane
// whose record filter takes the operations of every account; and the main window open on a group.

#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/group/QLRUserColorsListe.h"
#include "app/group/QLRUserListViews.h"
#include "app/group/analyses/QLRUserModule.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeListeDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"
#include "tests/app/group/displays/GridDisplays.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include <string>
#include <vector>

namespace testing_group_displays {

// The operations of every account for any record.
class EveryOperationFilter : public QLRUserModuleDetailFilter {
public:
    EveryOperationFilter(QLRUserPreferences& group, std::int16_t recordId)
        : QLRUserModuleDetailFilter(group, 5, false, false, 7, 0, 0), recordId(recordId) {}
    std::int16_t recordId;
};

// The group's colours with their operations below.
class ColorsDisplay : public QLRMainWindowGroupeListeWithSubViewDisplay_T<QLRUserColorsListe> {
public:
    static constexpr std::int16_t kPrefsNumber = 1076;

    ColorsDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                  QLRUserPreferences& group)
        : QLRMainWindowGroupeListeWithSubViewDisplay_T<QLRUserColorsListe>(owner, itemId, displayId, container,
                                                                           group, kPrefsNumber, &group) {
        CPContainerView* upper = MakeUpperPane();
        PaneRect bounds;
        upper->GetContentBounds(bounds);
        const std::int16_t width = static_cast<std::int16_t>(bounds.right - bounds.left);
        SetData();
        auto* header = new CPDataViewerHeaderView(this, nullptr, upper, 3, PaneRect{0, 0, 0, width},
                                                  pane_resize::kWidth);
        auto* list = new QLRUserColorsListView(&group, this, nullptr, upper, 4, 0, 0, width, bounds.bottom,
                                               pane_resize::kWidth | pane_resize::kHeight);
        SetListPanes(list, header, nullptr);
        Open(upper);
        RebuildSubDisplay(0, false);
    }

    QLRDetailFilter* MakeDetailFilter(std::int16_t recordId) override {
        return recordId == kNoFilter ? nullptr : new EveryOperationFilter(GetGroup(), recordId);
    }

    // The record whose filter a display class cannot make.
    static constexpr std::int16_t kNoFilter = 2;
};

// A command's status in the window: "on", "off" or "not handled".
inline std::string CommandStatus(QLRMainWindow& window, std::int32_t command) {
    bool enabled = false;
    bool marked = false;
    if (!window.FindCommandStatus(command, enabled, marked))
        return "not handled";
    return enabled ? "on" : "off";
}

// The menu bar's titles, as the window shows them.
std::vector<std::string> BarTitles(QLRMainWindow& window);

template <typename Display>
QLRDisplayBuilder Builder() {
    return GroupDisplayBuilder<Display>();
}

}  // namespace testing_group_displays
