#pragma once
// The program's calendars: the user's calendar store on systems from 10.5, and calendar files
// below, as the callers of the calendar interface choose them. This system reports 14.0.

#include "model/context/QLRCalendarMaker.h"

class QLRSystemCalendarMaker : public QLRCalendarMaker {
public:
    std::unique_ptr<CPCalendar> MakeCalendar(ConstStringPtr title, ConstStringPtr tag) override;
};

// Installs one maker for the whole process.
void InstallCalendarMaker();
