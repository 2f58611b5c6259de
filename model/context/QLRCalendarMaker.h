#pragma once
// The maker of the system calendars the program writes events into: the group's schedule (and the
// mail's reminders) open the calendar of a title, tagged with their own key, empty it and add
// their events. The address books' subsystem installs the maker over the desktop's calendar
// store; tests install doubles. Without a maker no calendar is made, and whoever asked stops
// quietly: nothing stored is lost.

#include "framework/foundation/text/CPTypes.h"

#include <memory>

class CPCalendar;

class QLRCalendarMaker {
public:
    virtual ~QLRCalendarMaker() = default;

    // The calendar of that title, its events marked with the tag; null when none can be had.
    virtual std::unique_ptr<CPCalendar> MakeCalendar(ConstStringPtr title, ConstStringPtr tag) = 0;
};

// The application's maker; null until one is installed.
QLRCalendarMaker* GetCalendarMaker();
void SetCalendarMaker(QLRCalendarMaker* maker);
