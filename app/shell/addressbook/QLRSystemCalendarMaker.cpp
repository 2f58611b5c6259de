/*
 * Picks a calendar class by system version and registers the one maker that does so.
 */
#include "app/shell/addressbook/QLRSystemCalendarMaker.h"

#include "framework/calendar/MacAppleCalendarStoreCalendar.h"
#include "framework/calendar/MacAppleiCalCalendar.h"
#include "framework/foundation/core/SystemHelpers.h"

std::unique_ptr<CPCalendar> QLRSystemCalendarMaker::MakeCalendar(ConstStringPtr title, ConstStringPtr tag) {
    // Version 10.5.0 itself already takes the calendar store.
    if (GetSystemVersion() >= MakeSystemVersion(10, 5, 0))
        return std::make_unique<MacAppleCalendarStoreCalendar>(title, tag);
    return std::make_unique<MacAppleiCalCalendar>(title, tag);
}

void InstallCalendarMaker() {
    // SetCalendarMaker receives a pointer, so the maker must outlast this call.
    static QLRSystemCalendarMaker maker;
    SetCalendarMaker(&maker);
}
