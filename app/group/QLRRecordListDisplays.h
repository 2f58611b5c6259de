#pragma once
// The main window's displays of the group's currency, payment-mode and colour lists: each shows
// its list over the whole display area and hands it the list commands. An account's lists are its
// panes (app/account/displays).

#include "app/group/QLRUserDataViewer.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"

#include <cstdint>

class QLRDisplayRegistry;
class QLRDataViewer;
class CPDataViewerHeaderView;
class CPDataViewerListView;

namespace qlr_group_display {
constexpr std::int16_t kDevises = 1902;
constexpr std::int16_t kModes = 1907;
constexpr std::int16_t kColors = 1908;
}  // namespace qlr_group_display

class QLRRecordListDisplay : public QLRMainWindowDisplay {
public:
    // Takes the list and shows it in the container, through the list view the maker builds there.
    using ListViewMaker = CPDataViewerListView* (*)(QLRDataViewer& list, CPContainerView& container,
                                                     const PaneRect& frame);
    QLRRecordListDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView* container, QLRDataViewer* list, ListViewMaker makeListView);
    // A group's list, which the group deletes first when it closes: its panes go with it.
    QLRRecordListDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView* container, QLRUserDataViewer* list, ListViewMaker makeListView);
    ~QLRRecordListDisplay() override;

    // The set's title.
    void GetTitle(StringPtr title) override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // Null once the group, which a group's list depends on, has deleted it.
    QLRDataViewer* GetList() const { return mList; }
    CPDataViewerListView* GetListView() const { return mListView; }

private:
    QLRDataViewer* mList;
    QLRUserDataViewer* mUserList = nullptr;
    CPDataViewerHeaderView* mHeaderView = nullptr;
    CPDataViewerListView* mListView = nullptr;
};

// Displays 1902 (currencies), 1907 (payment modes) and 1908 (colours) of the group item.
void RegisterGroupListDisplays(QLRDisplayRegistry& registry);

