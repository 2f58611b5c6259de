#pragma once
// The month calendar of the group's schedule: under each day the items that fall on it, one line
// of 15 points each from 30 points below the day's top (an icon, the label, the amount in the
// colour of its status) as long as they fit; the pointer over a line tells what the item is.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/views/CPCalendar.h"

#include <cstdint>
#include <vector>

class QLRUserEcheancier;
struct QLRUserEcheancierItem;

namespace qlr_echeancier_view {
constexpr std::int32_t kPreviousMonth = 4300;
constexpr std::int32_t kToday = 4301;
constexpr std::int32_t kNextMonth = 4302;
constexpr std::int16_t kFirstLine = 30;
constexpr std::int16_t kLineHeight = 15;
constexpr std::int16_t kIconSize = 16;
}  // namespace qlr_echeancier_view

class QLRUserEcheancierView : public CPCalendarView, public CPCommandHandler {
public:
    QLRUserEcheancierView(QLRUserEcheancier& module, CPPaneContainer* window, CPPaneContainer* parent,
                          std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height, std::uint32_t resizeFlags);
    ~QLRUserEcheancierView() override;
    // The module went first: nothing more is drawn from it.
    void DetachModule() { mModule = nullptr; }

    // The stale accounts are made again first.
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    void DrawDay(CPGraphicEnv* env, const PaneRect& bounds, const PaneRect& cell, CPDate date, bool previousMonth,
                 bool nextMonth) override;
    bool GetDayHelpText(PanePoint point, CPDate date, const PaneRect& cell, CPPString& text, PaneRect& area) override;

    // The picture of an item's line ("icon_echeancier_..."); empty for none.
    static void GetItemIcon(const QLRUserEcheancierItem& item, CPDate today, StringPtr name);
    // The help tag of the item.
    void GetItemHelp(const QLRUserEcheancierItem& item, CPDate today, StringPtr text);

    // 4300 to 4302: a month back, today, a month on.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

private:
    // An item's place in the schedule (from 1) under the key of the day it shows on.
    struct ShownItem {
        std::int64_t day;
        std::uint32_t place;
    };
    // The items that show from one day to another (day keys), ordered by day, then by place.
    static std::vector<ShownItem> ShownItems(const CPArray_T<QLRUserEcheancierItem>& items, CPDate today,
                                             std::int64_t fromDay, std::int64_t toDay);
    // The places of the items that show on the day, in the schedule's order.
    std::vector<std::uint32_t> ItemsOnDay(CPDate date, CPDate today);

    QLRUserEcheancier* mModule;
    // While a drawing lasts, the items by day and the today they were placed with: each day's
    // cell finds its own without going through every item and working out its day again.
    std::vector<ShownItem> mShown;
    CPDate mToday = 0;
    bool mDrawing = false;
};
