// The program's calendar maker: on this system (14.0) the calendars of the user's calendar store,
// which the first opening makes in a data home of the test's own.

#include "app/shell/addressbook/QLRSystemCalendarMaker.h"

#include "framework/calendar/MacAppleCalendarStoreCalendar.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScopedEnvironment.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_pstring::P;

TEST(CalendarMakerTest, TheInstalledMakerOpensTheCalendarsOfTheStore) {
    testing_files::TempFolder temp;
    testing_environment::ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", temp / "data");
    InstallCalendarMaker();
    ASSERT_NE(GetCalendarMaker(), nullptr);
    std::unique_ptr<CPCalendar> calendar = GetCalendarMaker()->MakeCalendar(P("Soldes"), P("X-QLRID"));
    ASSERT_NE(dynamic_cast<MacAppleCalendarStoreCalendar*>(calendar.get()), nullptr);
    ASSERT_TRUE(calendar->Open());
    EXPECT_TRUE(std::filesystem::exists(temp / "data/calendars/Soldes/displayname"));
    calendar->Close();
    SetCalendarMaker(nullptr);
}

}  // namespace
