#include "app/account/views/QLRGroupListLook.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPListWithHeaderView.h"

void ShowGroupListLook(CPListWithHeaderView& list, const QLRUserPreferences& group) {
    list.SetColumnSeparator(group.GetColumnsSep());
    list.SetLineSeparator(group.GetLinesSep());
    list.SetAlternatingRows(group.GetLinesListing());
}

bool FollowGroupListLook(CPListWithHeaderView& list, std::int32_t number, const void* parameter) {
    if (parameter == nullptr)
        return false;
    const bool on = *static_cast<const std::uint8_t*>(parameter) != 0;
    switch (number) {
    case qlr_user_message::kColumnsSepChanged:
        list.SetColumnSeparator(on);
        return true;
    case qlr_user_message::kLinesSepChanged:
        list.SetLineSeparator(on);
        return true;
    case qlr_user_message::kLinesListingChanged:
        list.SetAlternatingRows(on);
        return true;
    default:
        return false;
    }
}
