/*
 * Stores the pointer as given; the installer must keep the maker alive.
 */
#include "model/context/QLRCalendarMaker.h"

namespace {
QLRCalendarMaker* gCalendarMaker = nullptr;
}  // namespace

QLRCalendarMaker* GetCalendarMaker() {
    return gCalendarMaker;
}

void SetCalendarMaker(QLRCalendarMaker* maker) {
    gCalendarMaker = maker;
}
