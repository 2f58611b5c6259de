#pragma once
// A list of the group shown over the whole display area, handed the list commands: what the group's
// lists without a display of their own show in the main window. An account's lists are its panes
// (app/account/displays); the group's settings lists are app/group/displays'.

#include "app/group/QLRUserDataViewer.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/views/CPView.h"

#include <cstdint>

class QLRDisplayRegistry;
class QLRDataViewer;
class CPDataViewerHeaderView;
class CPDataViewerListView;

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

// How a group's list display is built: the list over the open group, in a record list display,
// through the list view of its kind.
namespace qlr_record_list_display {

constexpr std::uint32_t kListViewID = 2;
constexpr std::uint32_t kFills = pane_resize::kWidth | pane_resize::kHeight;

template <typename ListView>
CPDataViewerListView* MakeUserListView(QLRDataViewer& list, CPContainerView& container, const PaneRect& frame) {
    auto& userList = static_cast<QLRUserDataViewer&>(list);
    return new ListView(userList.GetUserPreferences(), &userList, nullptr, &container, kListViewID, frame.left,
                        frame.top, frame.right - frame.left, frame.bottom - frame.top, kFills);
}

template <typename List>
QLRMainWindowDisplay* BuildUserList(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView& container, const QLRDisplayDocument& document,
                                    QLRRecordListDisplay::ListViewMaker makeListView) {
    if (document.group == nullptr)
        return nullptr;
    auto* list = new List(document.group);
    auto* display = new QLRRecordListDisplay(&window, itemId, displayId, &container, list, makeListView);
    list->SetData();
    list->Open(&container);
    return display;
}

}  // namespace qlr_record_list_display

