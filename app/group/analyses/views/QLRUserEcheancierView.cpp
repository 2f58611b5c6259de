/*
 * Draws a module's dated items into the day cells of a month calendar, explains the one under the
 * pointer and moves the calendar from month to month. Draw takes one sorted snapshot of the
 * visible items, which DrawDay reads cell by cell through ItemsOnDay. DrawDay writes the place
 * each item got, or that it found no room, back into the module's array. GetDayHelpText relies on
 * those positions, so it describes the cell as last drawn. Items are known by their 1-based place
 * in the module's array, so a list of places is good only while that array keeps its order.
 */
#include "app/group/analyses/views/QLRUserEcheancierView.h"

#include "app/group/analyses/QLRUserEcheancier.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"

#include <algorithm>

namespace {

namespace view = qlr_echeancier_view;

constexpr std::int16_t kItemTextSize = 11;
// The margin separates the amount from the cell's right edge; the gap is the least space kept
// between the label and the amount.
constexpr std::int16_t kItemRightMargin = 5;
constexpr std::int16_t kItemGap = 4;
// The group's colours of the planned, committed and other figures.
constexpr std::int16_t kItemPrevuColor = 3;
constexpr std::int16_t kItemEngageColor = 4;
constexpr std::int16_t kItemOtherColor = 5;

// Status 0 and 1 have their own colours; every other value falls to the third.
std::int16_t ItemColorIndex(const QLRUserEcheancierItem& item) {
    if (item.status == 0)
        return kItemPrevuColor;
    return item.status == 1 ? kItemEngageColor : kItemOtherColor;
}

}  // namespace

// Keeps the items whose shown day lies from fromDay to toDay, both included. The shown day is
// worked out from the item's date and today and can differ from the stored date, so the range must
// be tested on it and not on item.date.
std::vector<QLRUserEcheancierView::ShownItem> QLRUserEcheancierView::ShownItems(
    const CPArray_T<QLRUserEcheancierItem>& items, CPDate today, std::int64_t fromDay, std::int64_t toDay) {
    CPDayKeyMemo days;
    const std::int64_t todayKey = days.Of(today);
    std::vector<ShownItem> shown;
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        QLRUserEcheancierItem item;
        items.GetItem(i, item);
        const std::int64_t day = QLRUserEcheancier::GetShownDay(item, days.Of(item.date), todayKey);
        if (day >= fromDay && day <= toDay)
            shown.push_back({day, i});
    }
    // ItemsOnDay's binary search needs the day order. The place breaks ties, as std::sort doesn't
    // keep equal elements in order: drawing and help must list a day's items alike.
    std::sort(shown.begin(), shown.end(), [](const ShownItem& a, const ShownItem& b) {
        return a.day != b.day ? a.day < b.day : a.place < b.place;
    });
    return shown;
}

// During a Draw this searches the shared snapshot, and today is not used; at other times it builds
// a list for the one day. Both ways give the same places in the same order.
std::vector<std::uint32_t> QLRUserEcheancierView::ItemsOnDay(CPDate date, CPDate today) {
    const std::int64_t day = CPDateSortKey(date, false);
    std::vector<ShownItem> own;
    if (!mDrawing)
        own = ShownItems(mModule->GetItems(), today, day, day);
    const std::vector<ShownItem>& shown = mDrawing ? mShown : own;
    const auto first = std::lower_bound(shown.begin(), shown.end(), day,
                                        [](const ShownItem& item, std::int64_t key) { return item.day < key; });
    std::vector<std::uint32_t> places;
    for (auto at = first; at != shown.end() && at->day == day; ++at)
        places.push_back(at->place);
    return places;
}

QLRUserEcheancierView::QLRUserEcheancierView(QLRUserEcheancier& module, CPPaneContainer* window,
                                             CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                             std::int32_t top, std::int32_t width, std::int32_t height,
                                             std::uint32_t resizeFlags)
    : CPCalendarView(&module, window, parent, id, left, top, width, height, resizeFlags), mModule(&module) {
    // The module holds a plain pointer to this view, which the destructor takes back so that it
    // doesn't outlive the view.
    mModule->SetView(this);
}

QLRUserEcheancierView::~QLRUserEcheancierView() {
    if (mModule != nullptr)
        mModule->SetView(nullptr);
}

void QLRUserEcheancierView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) {
    if (mModule == nullptr) {
        CPCalendarView::Draw(env, area, update);
        return;
    }
    // Comes before the snapshot, so that the places are taken from the refreshed items.
    mModule->RefreshStaleComptes();
    mToday = GetCurrentCPDate();
    // The grid's days lie between the week before the first of the month and six weeks after it:
    // the items of other months are left out.
    const CPDate first = MakeCPDate(1, GetCPDateMonth(GetDate()), GetCPDateYear(GetDate()));
    // For a month starting on 1 March, the range runs from 22 February to 12 April.
    mShown = ShownItems(mModule->GetItems(), mToday, CPDateSortKey(AddDaysToCPDate(first, -7), false),
                        CPDateSortKey(AddDaysToCPDate(first, 42), false));
    mDrawing = true;
    // Ends the snapshot however the drawing is left, even by an exception. Otherwise later calls
    // of ItemsOnDay would go on reading old places.
    struct Done {
        QLRUserEcheancierView& view;
        ~Done() {
            view.mDrawing = false;
            view.mShown.clear();
        }
    } done{*this};
    CPCalendarView::Draw(env, area, update);
}

// The first matching test wins: a crossing goes by the sign of extra, with zero counted as
// positive, and an operation shown on another date than its own gets the alert whatever its
// amount. An item of amount zero that meets neither test gets an empty name.
void QLRUserEcheancierView::GetItemIcon(const QLRUserEcheancierItem& item, CPDate today, StringPtr name) {
    const char* icon = "";
    if (item.type == qlr_echeancier::kCrossing)
        icon = static_cast<std::int32_t>(item.extra) >= 0 ? "icon_echeancier_seilPos.tiff" : "icon_echeancier_seilNeg.tiff";
    else if (item.type == qlr_echeancier::kOperation && QLRUserEcheancier::GetShownDate(item, today) != item.date)
        icon = "icon_echeancier_alert.tiff";
    else if (item.montant > 0)
        icon = "icon_echeancier_montantPos.tiff";
    else if (item.montant < 0)
        icon = "icon_echeancier_montantNeg.tiff";
    CPPString::FromCString(icon).CopyTo(name);
}

// Lays the items over the cell already drawn by the base class, one line each: icon, label, then
// amount against the right edge.
void QLRUserEcheancierView::DrawDay(CPGraphicEnv* env, const PaneRect& bounds, const PaneRect& cell, CPDate date,
                                    bool previousMonth, bool nextMonth) {
    CPCalendarView::DrawDay(env, bounds, cell, date, previousMonth, nextMonth);
    if (mModule == nullptr || env == nullptr)
        return;
    QLRUserPreferences& group = mModule->GetUserPreferences();
    const CPDate today = mDrawing ? mToday : GetCurrentCPDate();
    CPArray_T<QLRUserEcheancierItem>& items = mModule->GetItems();
    std::int16_t line = 0;
    env->SetTextAttributes(0, kItemTextSize, 0, 0);
    for (const std::uint32_t i : ItemsOnDay(date, today)) {
        QLRUserEcheancierItem item;
        items.GetItem(i, item);
        const auto offset = static_cast<std::int16_t>(view::kFirstLine + line * view::kLineHeight);
        // The line counter doesn't advance here, so once one item fails to fit, all later ones of
        // the day are hidden too. Each still has to be visited, to replace the position left by an
        // earlier draw.
        if (cell.top + offset + view::kLineHeight > cell.bottom) {
            item.position = qlr_echeancier::kHidden;
            items.SetItem(i, item);
            continue;
        }
        item.position = static_cast<std::uint16_t>(offset);
        items.SetItem(i, item);
        ++line;
        const auto top = static_cast<std::int16_t>(cell.top + offset);
        const auto baseline = static_cast<std::int16_t>(top + view::kLineHeight - 3);
        Str255 icon;
        GetItemIcon(item, today, icon);
        // The first byte is the Pascal string's length: an empty name draws no icon.
        if (icon[0] != 0)
            env->DrawImageFile(icon, Rect{top, static_cast<std::int16_t>(cell.left + 2),
                                          static_cast<std::int16_t>(top + view::kIconSize - 1),
                                          static_cast<std::int16_t>(cell.left + 2 + view::kIconSize - 1)});
        RGBColor color{0, 0, 0};
        group.GetColor(ItemColorIndex(item), color, nullptr);
        env->SetRGBColor(color);
        Str255 amount;
        GroupAmountText(&group, item.montant, amount);
        const auto right = static_cast<std::int16_t>(cell.right - kItemRightMargin);
        env->DrawTextRight(right, baseline, amount);
        const auto labelLeft = static_cast<std::int16_t>(cell.left + 2 + view::kIconSize + 2);
        // The amount is served first and the label gets the rest: with right at 95, an amount 40
        // wide, the gap of 4 and labelLeft at 20, 31 remain. With nothing left, only the amount is
        // shown.
        const auto room = static_cast<std::int16_t>(right - env->TextWidth(amount) - kItemGap - labelLeft);
        Str255 label;
        CopyPString(label, item.libelle, 31);
        if (room <= 0)
            continue;
        env->TruncateText(label, room, 0, true);
        env->DrawText(labelLeft, baseline, label);
    }
}

// Builds "account : text.", or "account, label : text." for an operation. It uses mModule
// unchecked, so the caller must have tested it.
void QLRUserEcheancierView::GetItemHelp(const QLRUserEcheancierItem& item, CPDate today, StringPtr text) {
    Str255 name;
    mModule->GetCompteName(item.compteID, name);
    CPPString help = CPPString::FromPString(name);
    if (item.type == qlr_echeancier::kOperation) {
        help.Append(CPPString::FromCString(", ").GetPtr());
        help.Append(CPPString::FromPStringTruncated(item.libelle, 31).GetPtr());
    }
    help.Append(CPPString::FromCString(" : ").GetPtr());
    Str255 said;
    QLRUserEcheancier::GetItemText(item, today, said);
    help.Append(said);
    help.Append(CPPString::FromCString(".").GetPtr());
    help.CopyTo(text);
}

// Turns the point's height into a line number and counts through the day's items to it, in the
// order DrawDay used.
bool QLRUserEcheancierView::GetDayHelpText(PanePoint point, CPDate date, const PaneRect& cell, CPPString& text,
                                           PaneRect& area) {
    if (mModule == nullptr || point.v < cell.top + view::kFirstLine)
        return false;
    const CPDate today = GetCurrentCPDate();
    const auto wanted = static_cast<std::int16_t>((point.v - cell.top - view::kFirstLine) / view::kLineHeight);
    CPArray_T<QLRUserEcheancierItem>& items = mModule->GetItems();
    std::int16_t line = 0;
    for (const std::uint32_t i : ItemsOnDay(date, today)) {
        QLRUserEcheancierItem item;
        items.GetItem(i, item);
        if (line++ != wanted)
            continue;
        // A hidden item has no line of its own in the cell, so it gives no help.
        if (item.position == qlr_echeancier::kHidden)
            return false;
        Str255 help;
        GetItemHelp(item, today, help);
        text.Assign(help);
        const auto top = static_cast<std::int16_t>(cell.top + item.position);
        area = PaneRect{top, cell.left, static_cast<std::int16_t>(top + view::kLineHeight), cell.right};
        return true;
    }
    return false;
}

// The three month commands are always enabled; for another command, enabled is left untouched.
bool QLRUserEcheancierView::ValidateCommand(std::int32_t command, bool& enabled, bool&) {
    if (command != view::kPreviousMonth && command != view::kToday && command != view::kNextMonth)
        return false;
    enabled = true;
    return true;
}

// Today goes to the current date itself, while the other two go to the first of the month, a day
// that every month has: from 31 March, the previous month gives 1 February.
bool QLRUserEcheancierView::ProcessCommand(std::int32_t command) {
    CPDate date = GetDate();
    if (command == view::kToday) {
        date = GetCurrentCPDate();
    } else if (command == view::kPreviousMonth || command == view::kNextMonth) {
        std::uint16_t month = GetCPDateMonth(date);
        std::uint16_t year = GetCPDateYear(date);
        if (command == view::kNextMonth) {
            // AddMonths carries the year forward; going back does it by hand, so January 2024
            // becomes month 12 of 2023.
            AddMonths(month, year, 1);
        } else if (month == 1) {
            month = 12;
            --year;
        } else {
            --month;
        }
        date = MakeCPDate(1, month, year);
    } else {
        return false;
    }
    // The new date is set before the module is told, so that the module finds the new period if it
    // asks the view.
    SetDate(date);
    if (mModule != nullptr)
        mModule->PeriodChanged();
    Invalidate();
    return true;
}
