/*
 * Hosts a record list in a main window display: it puts a header pane and a list pane in the
 * container and offers commands to the list viewer before the base class. The display deletes the
 * viewer itself, unless a user viewer goes first and its deletion handler clears the pointers. The
 * title and command methods therefore test mList for null.
 */
#include "app/group/QLRRecordListDisplays.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/views/CPView.h"
#include "framework/views/CPWindow.h"

namespace {

constexpr std::uint32_t kHeaderViewID = 1;
using qlr_record_list_display::kListViewID;
using qlr_record_list_display::kFills;

}  // namespace

QLRRecordListDisplay::QLRRecordListDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                           CPContainerView* container, QLRUserDataViewer* list,
                                           ListViewMaker makeListView)
    : QLRRecordListDisplay(owner, itemId, displayId, container, static_cast<QLRDataViewer*>(list), makeListView) {
    // Set only after the delegated constructor has run; it points to the same object as mList, not
    // to a second one.
    mUserList = list;
    mUserList->SetDeletionHandler([this] {
        DeletePane(mListView);
        DeletePane(mHeaderView);
        mList = nullptr;
        mUserList = nullptr;
    });
}

QLRRecordListDisplay::QLRRecordListDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                           CPContainerView* container, QLRDataViewer* list,
                                           ListViewMaker makeListView)
    : QLRMainWindowDisplay(owner, itemId, displayId, container), mList(list) {
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    // The table draws its own column titles: the header view keeps no room on screen and serves
    // the printed pages.
    mHeaderView = new CPDataViewerHeaderView(mList, nullptr, container, kHeaderViewID,
                                             PaneRect{0, 0, 0, static_cast<std::int16_t>(width)}, pane_resize::kWidth);
    // The rectangle runs top, left, bottom, right from the origin: a container spanning 10 to 410
    // across gives a pane 400 wide.
    mListView = makeListView(*mList, *container, PaneRect{0, 0, bounds.bottom, static_cast<std::int16_t>(width)});
}

QLRRecordListDisplay::~QLRRecordListDisplay() {
    DeletePane(mListView);
    DeletePane(mHeaderView);
    // Detached before the delete, so the handler cannot run against a display already being
    // destroyed. If it ran earlier, mList is null and the delete does nothing.
    if (mUserList != nullptr)
        mUserList->SetDeletionHandler(nullptr);
    delete mList;
}

void QLRRecordListDisplay::GetTitle(StringPtr title) {
    // A zero length byte makes the title empty, and it stays so without a list or provider.
    title[0] = 0;
    if (mList != nullptr && mList->GetDataProvider() != nullptr)
        mList->GetDataProvider()->GetName(title);
}

bool QLRRecordListDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The list's own window is the display: closing stays the main window's.
    if (mList != nullptr && command != cp_window::kCloseCommand && mList->ValidateCommand(command, enabled, marked))
        return true;
    return QLRMainWindowDisplay::ValidateCommand(command, enabled, marked);
}

bool QLRRecordListDisplay::ProcessCommand(std::int32_t command) {
    // Same order as in ValidateCommand, so the list gets the first chance at a command it enabled.
    if (mList != nullptr && command != cp_window::kCloseCommand && mList->ProcessCommand(command))
        return true;
    return QLRMainWindowDisplay::ProcessCommand(command);
}
