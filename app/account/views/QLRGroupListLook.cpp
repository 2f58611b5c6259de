/*
 * Puts a group's separator and alternate-row settings on a list, in two ways: ShowGroupListLook
 * copies all three at once, while FollowGroupListLook applies the one named by a change message,
 * so a list already open can follow without being set up again. The strip drawing stands apart
 * from both and keeps no state.
 */
#include "app/account/views/QLRGroupListLook.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/lists/CPListWithHeaderView.h"

void ShowGroupListLook(CPListWithHeaderView& list, const QLRUserPreferences& group) {
    list.SetColumnSeparator(group.GetColumnsSep());
    list.SetLineSeparator(group.GetLinesSep());
    list.SetAlternatingRows(group.GetLinesListing());
}

bool FollowGroupListLook(CPListWithHeaderView& list, std::int32_t number, const void* parameter) {
    // Tested before the number, so a message without a value counts as not handled even when it
    // names one of the three settings.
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

void DrawListPreferencesStrip(CPGraphicEnv& env, const PaneRect& area, std::int16_t buttonWidth, bool placard,
                              bool secondPlacard, std::int16_t arrowLeft) {
    constexpr std::int16_t kStripTexts = 375;
    constexpr std::int16_t kStripTitle = 33;
    if (placard)
        env.DrawBevelButton(Rect{area.top, area.left, area.bottom, static_cast<std::int16_t>(area.left + buttonWidth)},
                            true, 0, false);
    // The second placard starts one point inside the first so that their borders overlap: with
    // area.left 0 and buttonWidth 100, the first spans 0 to 100 and the second starts at 99.
    if (secondPlacard)
        env.DrawBevelButton(Rect{area.top, static_cast<std::int16_t>(area.left + buttonWidth - 1), area.bottom,
                                 area.right},
                            true, 0, false);
    env.SetRGBColor(RGBColor{0, 0, 0});
    env.SetTextAttributes(0, 10, 0, 0);
    env.DrawText(static_cast<std::int16_t>(area.left + 6), static_cast<std::int16_t>(area.top + 14),
                 CPPString::FromStringList(kStripTexts, kStripTitle).GetPtr());
    env.DrawPopupArrow(arrowLeft, static_cast<std::int16_t>(area.top + 6), 7, 0);
}
