// Calendars of the user's calendar store, in a data home of the test's own, on 14 March 2024 at
// 10:00 in Paris: a calendar found by its title or made, this year's events and every to-do,
// items reaching the store at their Save, removals, and a file of another tool's written back
// with what we do not change.

#include "framework/calendar/MacAppleCalendarStoreCalendar.h"

#include "platform/time/Clock.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScopedEnvironment.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_files::ReadFileText;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

// start carries everything that follows DTSTART up to the line end, parameters and colon included:
// ";VALUE=DATE:20240102" gives a whole day, ":20240301T090000" an hour. extra has to be whole
// lines with their CR LF, since END:VEVENT follows it directly. The uid doubles as the title.
std::string StoreEvent(const std::string& uid, const std::string& start, const std::string& extra = "") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Autre//Agenda//FR\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTART" + start + "\r\nSUMMARY:" + uid + "\r\n" + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Each test gets a store of its own below temp, a fixed clock and predictable ids. The clock
// matters beyond the dates written: its year, 2024, decides which events the calendar lists.
class CalendarStoreCalendarTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        platform::SetClockOverride(1710406800);  // 14 March 2024, 10:00 in Paris
        environment.Set("XDG_DATA_HOME", temp / "data");
        // The first item made in a test is article-1, the next article-2. An item's id also names
        // its file, which is how a test can read Soldes/article-1.ics directly.
        platform::SetCalendarItemUidMaker([this] { return "article-" + std::to_string(++mMade); });
    }
    void TearDown() override {
        // The maker holds a pointer to this fixture, so it has to be taken away before the fixture
        // is destroyed, or a later test making an item would call into a dead object.
        platform::SetCalendarItemUidMaker(nullptr);
        ParisTest::TearDown();
    }

    std::string Store() const { return temp / "data/calendars"; }
    // Needs an existing store, because directory_iterator throws on a missing folder: call it
    // after an Open or a WriteCalendar. The iterator gives entries in no set order, hence the sort
    // before lists are compared.
    std::vector<std::string> Folders() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Store()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A calendar folder of another tool's with its items.
    void WriteCalendar(const std::string& folder, const std::string& title,
                       const std::vector<std::pair<std::string, std::string>>& items) {
        std::filesystem::create_directories(Store() + "/" + folder);
        // The line end is one more character than our own calendars write in this file, so finding
        // such a calendar by its title also shows that the line end is not taken as part of it.
        WriteFileText(Store() + "/" + folder + "/displayname", title + "\n");
        for (const auto& [name, text] : items)
            WriteFileText(Store() + "/" + folder + "/" + name, text);
    }
    // EXPECT and not ASSERT, because ASSERT can only leave a function that returns nothing. After
    // a failed Open the test therefore goes on with a calendar that is not open.
    std::unique_ptr<MacAppleCalendarStoreCalendar> Opened(const std::string& title = "Soldes") {
        auto calendar = std::make_unique<MacAppleCalendarStoreCalendar>(P(title), P("X-QLRID"));
        EXPECT_TRUE(calendar->Open());
        return calendar;
    }

    // Members are destroyed in reverse order, so the environment goes before the folder its
    // variable points into.
    testing_files::TempFolder temp;
    testing_environment::ScopedEnvironment environment;

private:
    int mMade = 0;
};

TEST_F(CalendarStoreCalendarTest, OpenMakesTheCalendarOnceAndFindsItIgnoringCaseAndAccents) {
    std::unique_ptr<MacAppleCalendarStoreCalendar> made = Opened("Soldes");
    ASSERT_NE(made->GetStoreCalendar(), nullptr);
    EXPECT_EQ(Folders(), std::vector<std::string>{"Soldes"});
    EXPECT_EQ(ReadFileText(Store() + "/Soldes/displayname"), "Soldes");
    // Neither title equals "Soldes" byte for byte: one differs by case, the other by the accent on
    // its o. Both must lead to the folder already there, and the list of folders below must not
    // grow.
    for (const char* title : {"SOLDES", "S\x99ldes"}) {  // ô in Mac Roman
        std::unique_ptr<MacAppleCalendarStoreCalendar> found = Opened(title);
        ASSERT_NE(found->GetStoreCalendar(), nullptr);
        EXPECT_EQ(found->GetStoreCalendar()->path, Store() + "/Soldes") << title;
    }
    EXPECT_EQ(Folders(), std::vector<std::string>{"Soldes"});

    // A title whose folder name is taken, and one of other characters.
    Opened("Soldes!");
    // A character that does not suit a folder name becomes one underscore: é, é, the space and the
    // slash turn this title into _t__2024_1. The displayname file keeps the real title, as UTF-8,
    // so Mac Roman 8E is stored as C3 A9.
    Opened("\x8Et\x8E 2024/1");  // été
    EXPECT_EQ(Folders(), (std::vector<std::string>{"Soldes", "Soldes_", "_t__2024_1"}));
    EXPECT_EQ(ReadFileText(Store() + "/_t__2024_1/displayname"), "\xC3\xA9t\xC3\xA9 2024/1");
    // "Soldes?" also comes to Soldes_, which "Soldes!" holds already. The two are different
    // titles, so the new calendar gets a folder of its own with _2 added: Soldes__2.
    Opened("Soldes?");
    // Still last after the addition, since a capital S sorts before an underscore in ASCII.
    EXPECT_EQ(Folders().back(), "_t__2024_1");
    EXPECT_TRUE(std::filesystem::exists(Store() + "/Soldes__2/displayname"));

    made->Close();
    EXPECT_EQ(made->GetStoreCalendar(), nullptr);
}

TEST_F(CalendarStoreCalendarTest, AnEventReachesTheStoreAtItsSaveAsAWholeDay) {
    std::unique_ptr<MacAppleCalendarStoreCalendar> calendar = Opened();
    std::unique_ptr<CPCalendarEvent> event;
    ASSERT_TRUE(calendar->AddEvent(event));
    event->SetDates(MakeCPDate(14, 3, 2024), MakeCPDate(14, 3, 2024));
    event->SetTitle(P("Loyer"));
    event->SetNotes(P("Montant : 500,00\rR\x8Egl\x8E"));
    EXPECT_EQ(calendar->CountEvents(), 0) << "not saved yet";
    ASSERT_TRUE(event->Save());
    EXPECT_EQ(calendar->CountEvents(), 1);

    // The end date in the file is exclusive: an event of the 14th alone is written with DTEND on
    // the 15th and must read back as ending on the 14th. In the notes the carriage return becomes
    // \n, the comma gets a backslash, and the accents go from Mac Roman to UTF-8.
    const std::string file = ReadFileText(Store() + "/Soldes/article-1.ics");
    for (const char* line : {"BEGIN:VEVENT\r\n", "UID:article-1\r\n", "DTSTART;VALUE=DATE:20240314\r\n",
                             "DTEND;VALUE=DATE:20240315\r\n", "SUMMARY:Loyer\r\n",
                             "DESCRIPTION:Montant : 500\\,00\\nR\xC3\xA9gl\xC3\xA9\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line << file;

    std::unique_ptr<CPCalendarEvent> read;
    ASSERT_TRUE(calendar->GetEvent(1, read));
    EXPECT_EQ(read->GetStartDate(), MakeCPDate(14, 3, 2024)) << "its day at noon";
    EXPECT_EQ(read->GetEndDate(), MakeCPDate(14, 3, 2024));
    EXPECT_TRUE(read->IsAllDay());
    Str255 text;
    EXPECT_EQ(Bytes(read->GetTitle(text)), "Loyer");
    EXPECT_EQ(Bytes(read->GetNotes(text)), "Montant : 500,00\rR\x8Egl\x8E") << "lines and accents there and back";
    EXPECT_EQ(Bytes(read->GetUID(text)), "article-1");

    // With hours, the same day starts at 00:00:00 local time.
    read->SetAllDay(false);
    // The start is set again after the whole day is switched off, and the time is written with
    // neither Z nor TZID, which in iCalendar means local time wherever it is read.
    read->SetStartDate(MakeCPDate(14, 3, 2024));
    ASSERT_TRUE(read->Save());
    EXPECT_NE(ReadFileText(Store() + "/Soldes/article-1.ics").find("DTSTART:20240314T000000\r\n"), std::string::npos);
    EXPECT_FALSE(read->IsAllDay());

    // Saved in another year, it is no longer among this year's events.
    read->SetDates(MakeCPDate(2, 1, 2025), MakeCPDate(2, 1, 2025));
    // MakeCPDate takes day, month, year, so this is 2 January 2025. The count must follow the Save
    // at once, without a new Open.
    ASSERT_TRUE(read->Save());
    EXPECT_EQ(calendar->CountEvents(), 0);
}

TEST_F(CalendarStoreCalendarTest, RemovingEveryEventLeavesThoseOfOtherYears) {
    // The clock's year is 2024. b lies wholly before it; c starts at 23:00 UTC on 31 December,
    // which is midnight in Paris and so already 2025; d starts in 2023, but its exclusive end of 2
    // January makes 1 January its last day, so it reaches into 2024.
    WriteCalendar("soldes", "Soldes",
                  {{"a.ics", StoreEvent("a", ";VALUE=DATE:20240102")},
                   {"b.ics", StoreEvent("b", ";VALUE=DATE:20230630")},
                   {"c.ics", StoreEvent("c", ":20241231T230000Z")},  // 1 January 2025 in Paris
                   {"d.ics", StoreEvent("d", ";VALUE=DATE:20231231", "DTEND;VALUE=DATE:20240102\r\n")},
                   {"e.ics", StoreEvent("e", ":20240301T090000")},
                   {"notes.txt", "pas un article"}});
    std::unique_ptr<MacAppleCalendarStoreCalendar> calendar = Opened();
    ASSERT_EQ(calendar->CountEvents(), 3) << "a, d (over the new year) and e";
    std::unique_ptr<CPCalendarEvent> event;
    // Indexes count the listed events only, from 1: a is 1, d is 2 and e is 3. The files b and c
    // take no number, and 0 and 4 are refused.
    ASSERT_TRUE(calendar->GetEvent(2, event));
    Str255 uid;
    EXPECT_EQ(Bytes(event->GetUID(uid)), "d") << "in the files' order";
    EXPECT_FALSE(calendar->GetEvent(0, event));
    EXPECT_FALSE(calendar->GetEvent(4, event));
    EXPECT_FALSE(calendar->RemoveEvent(0));
    EXPECT_TRUE(calendar->RemoveAllEvents());
    EXPECT_EQ(calendar->CountEvents(), 0);
    // Removing everything means everything listed: events of other years keep their files, and so
    // does a file that is not an .ics.
    for (const char* name : {"b.ics", "c.ics", "notes.txt"})
        EXPECT_TRUE(std::filesystem::exists(Store() + "/soldes/" + name)) << name;
    for (const char* name : {"a.ics", "d.ics", "e.ics"})
        EXPECT_FALSE(std::filesystem::exists(Store() + "/soldes/" + name)) << name;
}

TEST_F(CalendarStoreCalendarTest, ASavedToDoIsFoundByItsIdAfterANewOpen) {
    std::string id;
    {
        std::unique_ptr<MacAppleCalendarStoreCalendar> calendar = Opened();
        std::unique_ptr<CPCalendarToDo> toDo;
        ASSERT_TRUE(calendar->AddToDo(toDo));
        // A due date in the year before the clock's, so the count after the new Open shows that
        // the year limit for events does not hold for to-dos.
        toDo->SetDueDate(MakeCPDate(20, 6, 2023));
        toDo->SetTitle(P("Soldes du groupe"));
        ASSERT_TRUE(toDo->Save());
        Str255 text;
        id = Bytes(toDo->GetUID(text));
        std::unique_ptr<CPCalendarToDo> never;
        // Made and left without a Save. Close must not write it on its own, or the second Open
        // would count two.
        calendar->AddToDo(never);
        calendar->Close();
    }
    std::unique_ptr<MacAppleCalendarStoreCalendar> calendar = Opened();
    EXPECT_EQ(calendar->CountToDos(), 1) << "to-dos of every year; the one never saved is not there";
    std::unique_ptr<CPCalendarToDo> found;
    ASSERT_TRUE(calendar->FindToDo(P(id), found));
    EXPECT_EQ(found->GetDueDate(), MakeCPDate(20, 6, 2023));
    Str255 title;
    EXPECT_EQ(Bytes(found->GetTitle(title)), "Soldes du groupe");
    EXPECT_FALSE(calendar->FindToDo(P("autre"), found));
    EXPECT_TRUE(calendar->RemoveToDo(1));
    EXPECT_EQ(calendar->CountToDos(), 0);
    // An open calendar with nothing to remove answers true, whereas one that was never opened
    // answers false, as the last test here shows.
    EXPECT_TRUE(calendar->RemoveAllToDos()) << "none left";
}

TEST_F(CalendarStoreCalendarTest, AFileOfAnotherToolKeepsWhatWeDoNotChange) {
    const std::string alarm = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Rappel\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
    // The folder is called perso and only its displayname says Soldes, so the calendar has to be
    // found by title and not by folder name. The alarm has a DESCRIPTION of its own, which must
    // not be mixed up with the event's notes.
    WriteCalendar("perso", "Soldes",
                  {{"x.ics", StoreEvent("x", ";VALUE=DATE:20240310", "LOCATION:Banque\r\n" + alarm)}});
    std::unique_ptr<MacAppleCalendarStoreCalendar> calendar = Opened();
    std::unique_ptr<CPCalendarEvent> event;
    ASSERT_TRUE(calendar->GetEvent(1, event));
    event->SetTitle(P("Nouveau"));
    ASSERT_TRUE(event->Save());
    const std::string file = ReadFileText(Store() + "/perso/x.ics");
    // The alarm is looked for as one piece, so its lines must stay together and in order. The file
    // is read under its old name x.ics: a Save writes back to the file the event came from.
    for (const std::string& kept : {std::string("LOCATION:Banque\r\n"), std::string("PRODID:-//Autre//Agenda//FR\r\n"),
                                    alarm, std::string("SUMMARY:Nouveau\r\n")})
        EXPECT_NE(file.find(kept), std::string::npos) << kept << file;
    // The old title must be replaced, not left beside the new one.
    EXPECT_EQ(file.find("SUMMARY:x"), std::string::npos);
}

TEST_F(CalendarStoreCalendarTest, WithoutAnOpenCalendarNothingIsListedOrRemoved) {
    // Open is deliberately not called.
    MacAppleCalendarStoreCalendar calendar(P("Soldes"));
    EXPECT_EQ(calendar.CountEvents(), 0);
    EXPECT_FALSE(calendar.RemoveAllEvents());
    EXPECT_FALSE(calendar.RemoveAllToDos());
    std::unique_ptr<CPCalendarToDo> toDo;
    // Making an item works even without an open calendar; the Save is the step that needs one and
    // reports the failure.
    ASSERT_TRUE(calendar.AddToDo(toDo));
    EXPECT_FALSE(toDo->Save()) << "no calendar to hold it";
}

}  // namespace
