#pragma once
// The main window's displays of the group's currency, payment-mode and colour lists: each shows
// its list over the whole display area and hands it the list commands.

#include "app/group/QLRUserDataViewer.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"

#include <cstdint>

class QLRDisplayRegistry;
class CPDataViewerHeaderView;
class CPDataViewerListView;

namespace qlr_group_display {
constexpr std::int16_t kDevises = 1902;
constexpr std::int16_t kModes = 1907;
constexpr std::int16_t kColors = 1908;
}  // namespace qlr_group_display

class QLRUserListDisplay : public QLRMainWindowDisplay {
public:
    // Takes the list (made on the group) and shows it in the container, through the list view the
    // maker builds there.
    using ListViewMaker = CPDataViewerListView* (*)(QLRUserDataViewer& list, CPContainerView& container,
                                                     const PaneRect& frame);
    QLRUserListDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                       QLRUserDataViewer* list, ListViewMaker makeListView);
    ~QLRUserListDisplay() override;

    // The set's title.
    void GetTitle(StringPtr title) override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // Null once the group, which the list depends on, has deleted it.
    QLRUserDataViewer* GetList() const { return mList; }
    CPDataViewerListView* GetListView() const { return mListView; }

private:
    QLRUserDataViewer* mList;
    CPDataViewerHeaderView* mHeaderView = nullptr;
    CPDataViewerListView* mListView = nullptr;
};

// Displays 1902 (currencies), 1907 (payment modes) and 1908 (colours) of the group item.
void RegisterGroupListDisplays(QLRDisplayRegistry& registry);
