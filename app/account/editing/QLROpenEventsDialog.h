#pragma once
// The review of an account's pending events (dialog 1200): one row per event with its date, what
// it does and its state, and the buttons that postpone, delete or activate the selected ones,
// following a series of occurrences of one automatic operation.

#include "documents/account/QLROpenEvent.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/foundation/core/CPArray.h"

#include <cstdint>

class QLRCompte;
class QLRUserPreferences;

// The events' list: a row draws its event.
class QLROpenEventsListItem : public CPDialogListItem {
public:
    QLROpenEventsListItem(CPDialog* dialog, std::int16_t index, CPArray_T<QLROpenEvent>& events,
                          QLRUserPreferences* groupe);

    void DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) override;

    // What a row says: the event's text with its name, and its state.
    static void GetEventText(const QLROpenEvent& event, StringPtr text);
    static void GetStateText(const QLROpenEvent& event, StringPtr text);

private:
    CPArray_T<QLROpenEvent>& mEvents;
    QLRUserPreferences* mGroupe;
};

// True when the user confirmed with "OK", false with "Plus-tard"; the events' removed and
// postponed flags are changed in place.
bool EditOpenEvents(QLRCompte& compte, CPArray_T<QLROpenEvent>& events);

// The three buttons' work on the selected rows, also without the dialog.
void PostponeOpenEvents(CPArray_T<QLROpenEvent>& events, const CPArray_T<std::int32_t>& rows);
void RemoveOpenEvents(CPArray_T<QLROpenEvent>& events, const CPArray_T<std::int32_t>& rows);
void ActivateOpenEvents(CPArray_T<QLROpenEvent>& events, const CPArray_T<std::int32_t>& rows);
