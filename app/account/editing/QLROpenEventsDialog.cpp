/*
 * Changes the removed and postponed flags of pending events, either through the dialog or by
 * calling the three command functions directly. The dialog loop collects the selected zero-based
 * rows and passes them to one command, which changes each row and may carry the change along the
 * other events of its series. The list keeps a reference to the caller's array, so refreshing it
 * after a command shows the new flags. Nothing is buffered: leaving with kLater keeps every change
 * already made, and only the returned value differs.
 */
#include "app/account/editing/QLROpenEventsDialog.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"

#include <iterator>

namespace {

constexpr std::int32_t kDialogID = 1200;
constexpr std::int16_t kOk = 1;
constexpr std::int16_t kLater = 2;
constexpr std::int16_t kList = 3;
constexpr std::int16_t kPostpone = 4;
constexpr std::int16_t kRemove = 5;
constexpr std::int16_t kActivate = 6;

// String list 375: the events' texts by action (their order in the list is not the actions'), the
// prices' update and the states.
constexpr std::int16_t kOpenEventsTexts = 375;
// Indexed by action, and the last two entries are crossed: action 5 reads text 57 and action 6
// reads text 56.
constexpr std::int16_t kActionTexts[] = {51, 52, 53, 54, 55, 57, 56};
constexpr std::int16_t kTitresText = 75;
constexpr std::int16_t kActive = 59;
constexpr std::int16_t kPostponed = 60;
constexpr std::int16_t kRemoved = 61;

constexpr std::int16_t kTextSize = 12;
constexpr std::int16_t kMargin = 5;
constexpr std::int16_t kDateGap = 10;
// Room kept at the right for the state.
constexpr std::int16_t kStateRoom = 65;
// The group's colours of the planned, committed and reconciled statuses.
constexpr std::int16_t kFirstStatusColor = 3;

bool SameSeries(const QLROpenEvent& a, const QLROpenEvent& b) {
    return a.kind == b.kind && a.recordID == b.recordID;
}

// List rows count from 0 and array items from 1, so row 0 reads item 1. The result is a copy: a
// change is lost unless SetEventAt stores it.
QLROpenEvent EventAt(const CPArray_T<QLROpenEvent>& events, std::int32_t row) {
    QLROpenEvent event;
    events.GetItem(static_cast<std::uint32_t>(row + 1), event);
    return event;
}

void SetEventAt(CPArray_T<QLROpenEvent>& events, std::int32_t row, const QLROpenEvent& event) {
    events.SetItem(static_cast<std::uint32_t>(row + 1), event);
}

bool IsRow(const CPArray_T<QLROpenEvent>& events, std::int32_t row) {
    return row >= 0 && row < static_cast<std::int32_t>(events.GetCount());
}

// Deleted or activated: when the event is linked, the earlier ones of its series, back to the
// first of it, are no longer postponed unless deleted.
void ReviveEarlier(CPArray_T<QLROpenEvent>& events, std::int32_t row) {
    // A repeat of 0 marks the first event of a linked run, which has nothing before it to revive.
    if (EventAt(events, row).repeat == 0)
        return;
    const QLROpenEvent self = EventAt(events, row);
    // With rows 0, 1 and 2 of one series postponed and only row 0 having repeat 0, activating row
    // 2 clears row 1, then row 0, and stops there. Events of other series may lie in between, so
    // they are skipped rather than ending the walk.
    for (std::int32_t before = row - 1; before >= 0; --before) {
        QLROpenEvent event = EventAt(events, before);
        if (!SameSeries(event, self))
            continue;
        if (event.removed == 0)
            event.postponed = 0;
        SetEventAt(events, before, event);
        if (event.repeat == 0)
            break;
    }
}

// Rows outside the array are ignored. The others are handled in the order given, so a later row
// sees what the earlier ones changed.
template <typename Change>
void ForEachRow(CPArray_T<QLROpenEvent>& events, const CPArray_T<std::int32_t>& rows, Change change) {
    for (std::uint32_t i = 1; i <= rows.GetCount(); ++i) {
        std::int32_t row = 0;
        rows.GetItem(i, row);
        if (IsRow(events, row))
            change(row);
    }
}

}  // namespace

// Postponing spreads forward, while removing and activating revive backward. Together they keep a
// linked run from having a postponed event followed by one that is not.
void PostponeOpenEvents(CPArray_T<QLROpenEvent>& events, const CPArray_T<std::int32_t>& rows) {
    ForEachRow(events, rows, [&events](std::int32_t row) {
        QLROpenEvent self = EventAt(events, row);
        self.postponed = 1;
        self.removed = 0;
        SetEventAt(events, row, self);
        for (std::int32_t after = row + 1; IsRow(events, after); ++after) {
            QLROpenEvent event = EventAt(events, after);
            if (!SameSeries(event, self))
                continue;
            // A repeat of 0 starts another run of the same series, so the walk stops before
            // changing it. Linked events before that point are postponed even if they had been
            // removed.
            if (event.repeat == 0)
                break;
            event.postponed = 1;
            event.removed = 0;
            SetEventAt(events, after, event);
        }
    });
}

// Setting one flag clears the other, so an event is never left both removed and postponed. Later
// occurrences keep their state.
void RemoveOpenEvents(CPArray_T<QLROpenEvent>& events, const CPArray_T<std::int32_t>& rows) {
    ForEachRow(events, rows, [&events](std::int32_t row) {
        QLROpenEvent event = EventAt(events, row);
        event.removed = 1;
        event.postponed = 0;
        SetEventAt(events, row, event);
        ReviveEarlier(events, row);
    });
}

void ActivateOpenEvents(CPArray_T<QLROpenEvent>& events, const CPArray_T<std::int32_t>& rows) {
    ForEachRow(events, rows, [&events](std::int32_t row) {
        QLROpenEvent event = EventAt(events, row);
        event.removed = 0;
        event.postponed = 0;
        SetEventAt(events, row, event);
        ReviveEarlier(events, row);
    });
}

// ---- The list ----------------------------------------------------------------------------------------

QLROpenEventsListItem::QLROpenEventsListItem(CPDialog* dialog, std::int16_t index, CPArray_T<QLROpenEvent>& events,
                                             QLRUserPreferences* groupe)
    : CPDialogListItem(dialog, index), mEvents(events), mGroupe(groupe) {
    SetSingleSelection(false);
    // DrawRow finds its event by row number, so the rows must stay in the array's order; the
    // commands change flags but never add or drop items.
    for (std::uint32_t i = 1; i <= mEvents.GetCount(); ++i) {
        const std::uint32_t at = i;
        AddRow(&at, sizeof at);
    }
}

void QLROpenEventsListItem::GetEventText(const QLROpenEvent& event, StringPtr text) {
    std::int16_t entry = kTitresText;
    if (event.kind != QLROpenEvent::kTitres)
        entry = event.action < std::size(kActionTexts) ? kActionTexts[event.action] : kActionTexts[0];
    CPPString description = CPPString::FromStringList(kOpenEventsTexts, entry);
    ReplaceParam(description, 1, event.label);
    description.CopyTo(text);
}

void QLROpenEventsListItem::GetStateText(const QLROpenEvent& event, StringPtr text) {
    // Removed is tested first and wins if both flags are set.
    const std::int16_t entry = event.removed != 0 ? kRemoved : event.postponed != 0 ? kPostponed : kActive;
    CPPString::FromStringList(kOpenEventsTexts, entry).CopyTo(text);
}

void QLROpenEventsListItem::DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) {
    if (!IsRow(mEvents, row))
        return;
    const QLROpenEvent event = EventAt(mEvents, row);
    env.SetRGBColor(env.GetWhiteColor());
    env.FillRect(rect);
    env.SetTextAttributes(0, kTextSize, 0, 1);

    RGBColor color = env.GetTextColor();
    if (event.kind != QLROpenEvent::kTitres && !highlighted && mGroupe != nullptr) {
        // Statuses above 2 share the last colour: status 1 asks for colour 4, status 7 for colour
        // 5. If the group has no such colour, the default text colour stays.
        RGBColor statusColor;
        if (mGroupe->GetColor(static_cast<std::int16_t>(kFirstStatusColor + (event.status > 2 ? 2 : event.status)),
                              statusColor, nullptr))
            color = statusColor;
    }
    env.SetRGBColor(color);

    Str255 today;
    // The width of today's date sets the column for every row, so the descriptions line up
    // whatever each event's own date measures.
    DateToPString(GetCurrentCPDate(), today);
    const std::int16_t dateWidth = env.TextWidth(today);
    const auto baseline = static_cast<std::int16_t>(rect.bottom - 4);
    Str255 date;
    DateToPString(event.date, date);
    env.DrawText(static_cast<std::int16_t>(rect.left + kMargin), baseline, date);

    // With a row from 0 to 400 and a date 60 wide, the description starts at 75 and gets 400 - 75
    // - 65 = 260 before it is cut.
    const auto descriptionLeft = static_cast<std::int16_t>(rect.left + kMargin + dateWidth + kDateGap);
    Str255 description;
    GetEventText(event, description);
    env.TruncateTextToWidth(description, static_cast<std::int16_t>(rect.right - descriptionLeft - kStateRoom), 0,
                            true);
    env.DrawText(descriptionLeft, baseline, description);

    Str255 state;
    GetStateText(event, state);
    env.DrawTextRight(static_cast<std::int16_t>(rect.right - kMargin), baseline, state);
    if (highlighted)
        HighlightRow(env, rect);
}

// ---- The dialog ----------------------------------------------------------------------------------------

bool EditOpenEvents(QLRCompte& compte, CPArray_T<QLROpenEvent>& events) {
    CPDialog dialog(kDialogID, nullptr, kOk, kLater);
    if (dialog.GetController() == nullptr)
        return false;
    QLROpenEventsListItem list(&dialog, kList, events, compte.GetGroupe());
    Str255 title;
    dialog.GetTitle(title);
    Str255 name;
    static_cast<QLRCompteServices&>(compte).GetName(name);
    ReplaceParam(title, 1, name);
    dialog.SetTitle(title);
    dialog.Show();
    for (;;) {
        // The selection may have changed during the last wait, so it is read again and the three
        // buttons follow it on every turn.
        std::int32_t first = -1;
        const bool selected = list.GetSelectedRow(first);
        for (std::int16_t button = kPostpone; button <= kActivate; ++button)
            dialog.EnableItem(button, selected);
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kPostpone || item == kRemove || item == kActivate) {
            CPArray_T<std::int32_t> rows;
            // All selected rows are gathered before any event changes; GetNextSelectedRow moves
            // row on in place.
            for (std::int32_t row = first; selected && row >= 0;) {
                rows.AddItem(row);
                if (!list.GetNextSelectedRow(row))
                    break;
            }
            if (item == kPostpone)
                PostponeOpenEvents(events, rows);
            else if (item == kRemove)
                RemoveOpenEvents(events, rows);
            else
                ActivateOpenEvents(events, rows);
            list.RefreshList();
            continue;
        }
        // Any closing item other than kOk returns false, without undoing the flags.
        if (dialog.HandleAction(item))
            return item == kOk;
    }
}
