// Calendars kept as iCalendar files in a data home of the test's own, on 14 March 2024 at 10:00
// in Paris: the file a new calendar writes, byte for byte; titles and notes there and back; what
// a rewrite keeps of a file written elsewhere (its header, its to-dos, a time zone among the
// events, the lines after an empty one); items added and never saved; the working copy.

#include "framework/calendar/MacAppleiCalCalendar.h"

#include "framework/calendar/ICalPropertyStream.h"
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

// 09:00 UTC, which is 10:00 in Paris, still on winter time in mid-March.
constexpr std::int64_t kMarch14TenOClock = 1710406800;
// The id of the first item made: the date, the pinned ticks and the counter started from them.
constexpr char kFirstUid[] = "35155216-600-601";

// Lines joined with CR LF, each ended by one.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Compared byte for byte, so it depends on the fixture: the name is the default title of Opened,
// and the zone is the one ParisTest runs in. A test using another title cannot compare with it.
const std::string kNewHeader = Lines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:Quillora", "X-WR-CALNAME:Soldes",
                                      "X-WR-TIMEZONE;VALUE=TEXT:Europe/Paris", "CALSCALE:GREGORIAN"});
// A header of another tool's, kept byte for byte.
const std::string kOtherHeader = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Autre//Agenda//FR\r\n"
                                 "X-WR-CALNAME:Soldes\nMETHOD:PUBLISH\r\n";

// The same id goes into UID and X-QLRID, so a search finds the event whichever of the two it
// compares.
std::string Event(const std::string& uid, const std::string& title) {
    return Lines({"BEGIN:VEVENT", "DTSTART;VALUE=DATE:20240301", "SUMMARY:" + title, "UID:" + uid, "X-QLRID:" + uid,
                  "END:VEVENT"});
}

// A to-do as another tool folds it: a continuation line and LF line ends.
std::string ToDo(const std::string& uid) {
    // Two spaces follow the line break: the first only marks the continuation and the second
    // belongs to the title, which reads "Soldes du groupe".
    return "BEGIN:VTODO\nSUMMARY:Soldes du\n  groupe\nUID:" + uid + "\nX-QLRID:" + uid + "\nEND:VTODO\n";
}

// Clock, ticks and id counter are all pinned, because an item's id is built from the three and the
// written files are compared with that id in them. The calendar writes its file at Close, so tests
// close it before they read the file.
class ICalCalendarTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        platform::SetClockOverride(kMarch14TenOClock);
        platform::SetTickOverride(600);
        // With the counter at 0 the next id starts it from the ticks: 600 gives 601, the last part
        // of kFirstUid. Without this the number would go on from items made by an earlier test.
        SetICalUidCounter(0);
        environment.Set("XDG_DATA_HOME", temp / "data");
        // Open does not make this folder itself and fails when it is missing, as a test further
        // down checks.
        std::filesystem::create_directories(Folder());
    }
    // The ticks and the counter belong to the whole program and not to the fixture, so they are
    // put back for the tests that follow.
    void TearDown() override {
        platform::ResetTickOverride();
        SetICalUidCounter(0);
        ParisTest::TearDown();
    }

    std::string Folder() const { return temp / "data/calendars"; }
    // A calendar's file is named after its title, so this default goes with the default title of
    // Opened.
    std::string File(const std::string& name = "Soldes.ics") const { return Folder() + "/" + name; }
    std::unique_ptr<MacAppleiCalCalendar> Opened(const std::string& title = "Soldes") {
        auto calendar = std::make_unique<MacAppleiCalCalendar>(P(title), P("X-QLRID"));
        EXPECT_TRUE(calendar->Open()) << title;
        return calendar;
    }

    testing_files::TempFolder temp;
    testing_environment::ScopedEnvironment environment;
};

std::string Title(CPCalendarEvent& event) {
    Str255 text;
    return Bytes(event.GetTitle(text));
}

// Takes the base class, so that it serves events and to-dos alike.
std::string Id(CPCalendarItem& item) {
    Str255 text;
    return Bytes(item.GetUID(text));
}

TEST_F(ICalCalendarTest, ANewCalendarWritesItsHeaderItsEventAndItsClosingLine) {
    std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
    EXPECT_EQ(calendar->CountEvents(), 0);
    std::unique_ptr<CPCalendarEvent> event;
    ASSERT_TRUE(calendar->AddEvent(event));
    event->SetDates(MakeCPDate(14, 3, 2024), MakeCPDate(14, 3, 2024));
    event->SetTitle(P("Loyer"));
    // The id exists as soon as the event is added, before its Save.
    EXPECT_EQ(Id(*event), kFirstUid);
    EXPECT_TRUE(event->Save());
    EXPECT_EQ(calendar->CountEvents(), 1);
    calendar->Close();
    const std::string written = ReadFileText(File());
    // The end is exclusive, so an event of the 14th alone ends on the 15th. The whole file is
    // compared, which also fixes the order of the lines: a property moved or added in the writer
    // shows up here.
    EXPECT_EQ(written, kNewHeader + Lines({"BEGIN:VEVENT", "DTSTART;VALUE=DATE:20240314",
                                           "DTEND;VALUE=DATE:20240315", "SUMMARY:Loyer",
                                           "UID:35155216-600-601", "SEQUENCE:1", "DTSTAMP:20240314",
                                           "X-QLRID:35155216-600-601", "END:VEVENT", "END:VCALENDAR"}));
    EXPECT_FALSE(std::filesystem::exists(File("Soldes.temp"))) << "no working copy for a new file";
}

TEST_F(ICalCalendarTest, ANewToDoHasItsOwnLinesAndIsFoundByItsIdAfterANewOpen) {
    std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
    std::unique_ptr<CPCalendarToDo> toDo;
    ASSERT_TRUE(calendar->AddToDo(toDo));
    toDo->SetDueDate(MakeCPDate(20, 3, 2024));
    // The carriage return and the comma come out escaped in the file. Coming back, the escaped
    // line end reads as CR LF, so the notes are one character longer than they were set.
    toDo->SetNotes(P("A : 10,00\r"));
    const std::string id = Id(*toDo);
    ASSERT_TRUE(toDo->Save());
    calendar->Close();
    // The due date goes into DTSTART, as a bare date with the time zone's name, and there is no
    // DTEND. A title never set still gets its empty SUMMARY line, while the DESCRIPTION line
    // stands between DTSTAMP and X-QLRID.
    EXPECT_EQ(ReadFileText(File()),
              kNewHeader + Lines({"BEGIN:VTODO", "DTSTART;TZID=Europe/Paris:20240320", "SUMMARY:",
                                  "UID:35155216-600-601", "SEQUENCE:1", "DTSTAMP:20240314",
                                  "DESCRIPTION:A : 10\\,00\\n", "X-QLRID:35155216-600-601", "END:VTODO",
                                  "END:VCALENDAR"}));

    // This time the file exists, so a working copy appears beside it; the first Open had no file
    // to copy.
    std::unique_ptr<MacAppleiCalCalendar> again = Opened();
    EXPECT_TRUE(std::filesystem::exists(File("Soldes.temp"))) << "the working copy while it is open";
    std::unique_ptr<CPCalendarToDo> found;
    ASSERT_TRUE(again->FindToDo(P(id), found));
    Str255 notes;
    EXPECT_EQ(Bytes(found->GetNotes(notes)), "A : 10,00\r\n");
    // The id searched for is the real one without its last digit, so a comparison by prefix would
    // wrongly find the to-do.
    EXPECT_FALSE(again->FindToDo(P("35155216-600-60"), found)) << "ids compare whole";
    again->Close();
    EXPECT_FALSE(std::filesystem::exists(File("Soldes.temp")));
}

TEST_F(ICalCalendarTest, LongTitlesAndNotesGoThereAndBack) {
    const std::string title(80, 'T');
    {
        std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
        std::unique_ptr<CPCalendarEvent> event;
        calendar->AddEvent(event);
        event->SetTitle(P(title));
        event->SetNotes(P("a\rb,c"));
        event->Save();
        calendar->Close();
    }
    const std::string written = ReadFileText(File());
    // A line holds at most 75 characters: "SUMMARY:" takes 8 and leaves 67 for the title. The
    // other 13 of the 80 go on the next line after the space that marks a continuation.
    EXPECT_NE(written.find("\r\nSUMMARY:" + std::string(67, 'T') + "\r\n " + std::string(13, 'T') + "\r\nUID:"),
              std::string::npos);
    EXPECT_NE(written.find("\r\nDESCRIPTION:a\\nb\\,c\r\n"), std::string::npos);

    std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
    std::unique_ptr<CPCalendarEvent> event;
    ASSERT_TRUE(calendar->GetEvent(1, event));
    EXPECT_EQ(Title(*event), title);
    Str255 notes;
    // Set with a lone CR, read back with CR LF.
    EXPECT_EQ(Bytes(event->GetNotes(notes)), "a\r\nb,c");
    EXPECT_EQ(event->GetStartDate(), 0u) << "dates are not read back";
    // Indexes run from 1 to the count, here only 1.
    EXPECT_FALSE(calendar->GetEvent(2, event));
    EXPECT_FALSE(calendar->GetEvent(0, event));
}

TEST_F(ICalCalendarTest, RemovingEveryEventKeepsTheHeaderAndTheToDosByteForByte) {
    // Events and to-dos alternate on purpose, and the header mixes CR LF with a bare LF, so a
    // writer that evened out line ends or regrouped the items would be noticed.
    WriteFileText(File(), kOtherHeader + Event("e1", "Un") + ToDo("t1") + Event("e2", "Deux") + ToDo("t2") +
                              Event("e3", "Trois") + "END:VCALENDAR\r\n");
    std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
    EXPECT_EQ(calendar->CountEvents(), 3);
    EXPECT_EQ(calendar->CountToDos(), 2);
    std::unique_ptr<CPCalendarEvent> event;
    ASSERT_TRUE(calendar->FindEvent(P("e2"), event));
    EXPECT_EQ(Title(*event), "Deux");
    std::unique_ptr<CPCalendarToDo> toDo;
    // To-dos are numbered apart from events: t2 is the fourth item of the file but the second
    // to-do.
    ASSERT_TRUE(calendar->GetToDo(2, toDo));
    Str255 title;
    EXPECT_EQ(Bytes(toDo->GetTitle(title)), "Soldes du groupe") << "a continuation loses its first space";
    EXPECT_TRUE(calendar->RemoveAllEvents());
    EXPECT_EQ(calendar->CountEvents(), 0);
    // The numbers follow the removal at once, so 1 no longer names an event.
    EXPECT_FALSE(calendar->RemoveEvent(1));
    calendar->Close();
    // Our own BEGIN and END lines around the to-dos' texts, which keep their LF ends.
    EXPECT_EQ(ReadFileText(File()), kOtherHeader + "BEGIN:VTODO\r\nSUMMARY:Soldes du\n  groupe\nUID:t1\nX-QLRID:t1\n"
                                                   "END:VTODO\r\nBEGIN:VTODO\r\nSUMMARY:Soldes du\n  groupe\nUID:t2\n"
                                                   "X-QLRID:t2\nEND:VTODO\r\nEND:VCALENDAR\r\n");
}

TEST_F(ICalCalendarTest, AnItemNeverSavedIsCountedUntilCloseButNeverWritten) {
    const std::string before = kOtherHeader + Event("e1", "Un") + "END:VCALENDAR\r\n";
    WriteFileText(File(), before);
    std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
    {
        // The item object is gone at the end of this block, yet the count after it is 1: the
        // calendar holds a record of its own for an added item. Only a Save marks that record for
        // writing, so even the title set here leaves no trace in the file.
        std::unique_ptr<CPCalendarToDo> toDo;
        ASSERT_TRUE(calendar->AddToDo(toDo));
        toDo->SetTitle(P("Jamais"));
    }
    EXPECT_EQ(calendar->CountToDos(), 1);
    calendar->Close();
    EXPECT_EQ(ReadFileText(File()), before);
}

TEST_F(ICalCalendarTest, WhatTheReadingDoesNotTakeInStaysInItsPlace) {
    // events is the count expected after the reading. In the first two cases e3 is in the file but
    // lies past the point where the reading stops, so 2 of 3 are counted; the journal case has no
    // third event at all.
    struct Case {
        const char* what;
        std::string between;  // after the second event
        std::int32_t events;
    };
    // The STANDARD block is nested inside the time zone, so its END line must not be taken for the
    // end of the whole block. If it were, e3 could be missed.
    const std::string timeZone = Lines({"BEGIN:VTIMEZONE", "TZID:Europe/Paris", "BEGIN:STANDARD", "TZNAME:CET",
                                        "END:STANDARD", "END:VTIMEZONE"});
    const std::vector<Case> cases = {
        {"an empty line ends the reading", "\r\n" + Event("e3", "Trois"), 2},
        {"a line without colon ends it too", "de travers\r\n" + Event("e3", "Trois"), 2},
        {"a time zone among the events", timeZone + Event("e3", "Trois"), 3},
        {"a journal after the events", Lines({"BEGIN:VJOURNAL", "UID:j", "END:VJOURNAL"}), 2},
    };
    for (const Case& c : cases) {
        const std::string file = kOtherHeader + Event("e1", "Un") + Event("e2", "Deux") + c.between + "END:VCALENDAR\r\n";
        WriteFileText(File(), file);
        std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
        EXPECT_EQ(calendar->CountEvents(), c.events) << c.what;
        std::unique_ptr<CPCalendarEvent> event;
        ASSERT_TRUE(calendar->GetEvent(1, event)) << c.what;
        event->SetTitle(P("Premier"));
        event->Save();
        calendar->Close();
        std::string expected = file;
        // "SUMMARY:Un" is 10 characters long and occurs once, in e1. Nothing else may differ:
        // DTSTART keeps its date although a read event reports a start of 0, and no SEQUENCE or
        // DTSTAMP line is added.
        expected.replace(expected.find("SUMMARY:Un"), 10, "SUMMARY:Premier");
        EXPECT_EQ(ReadFileText(File()), expected) << c.what;
    }
}

TEST_F(ICalCalendarTest, ANewItemGoesBeforeTheLinesTheReadingStoppedAt) {
    const std::string rest = "\r\n" + Event("e3", "Trois");
    // Two starting points, one with an event the new item can follow and one where the header
    // comes right before the empty line that ends the reading.
    for (const std::string& before : {kOtherHeader + Event("e1", "Un"), kOtherHeader}) {
        WriteFileText(File(), before + rest + "END:VCALENDAR\r\n");
        std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
        std::unique_ptr<CPCalendarToDo> toDo;
        calendar->AddToDo(toDo);
        toDo->Save();
        calendar->Close();
        const std::string written = ReadFileText(File());
        EXPECT_EQ(written.substr(0, before.size()), before);
        // 13 is the length of "BEGIN:VTODO" with its CR LF. The new item must begin exactly where
        // the readable part ended.
        EXPECT_EQ(written.substr(before.size(), 13), "BEGIN:VTODO\r\n") << written;
        // 15 is the length of the closing line with its CR LF, so this takes the unread lines and
        // the closing line from the end of the file.
        EXPECT_EQ(written.substr(written.size() - rest.size() - 15), rest + "END:VCALENDAR\r\n");
        // The point of the placing: written after the empty line, the to-do would be in the file
        // but would not be read again.
        EXPECT_EQ(Opened()->CountToDos(), 1) << "read back";
    }
}

TEST_F(ICalCalendarTest, AFileWithoutItemsKeepsItsLinesBeforeItsClosingLine) {
    WriteFileText(File(), kOtherHeader + "END:VCALENDAR\r\n");
    std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
    std::unique_ptr<CPCalendarEvent> event;
    calendar->AddEvent(event);
    event->Save();
    calendar->Close();
    const std::string written = ReadFileText(File());
    // 14 is the length of "BEGIN:VEVENT" with its CR LF. The 27 below is the 12 of the event's END
    // line and the 15 of the calendar's.
    EXPECT_EQ(written.substr(0, kOtherHeader.size() + 14), kOtherHeader + "BEGIN:VEVENT\r\n");
    EXPECT_EQ(written.substr(written.size() - 27), "END:VEVENT\r\nEND:VCALENDAR\r\n");

    // A file that was no calendar at all gets a calendar's header.
    WriteFileText(File(), "rien\r\n");
    // Opened runs before the assignment destroys the previous calendar, and both use the same
    // file, so the previous one has to be closed by now.
    calendar = Opened();
    calendar->AddEvent(event);
    event->Save();
    calendar->Close();
    EXPECT_EQ(ReadFileText(File()).substr(0, kNewHeader.size()), kNewHeader);
}

TEST_F(ICalCalendarTest, AnUnchangedCalendarLeavesItsFileAsItWas) {
    // Bare LF and no line end after the last line: a rewrite with our own CR LF lines would change
    // these bytes, so equality shows that nothing was written over them.
    const std::string file = "BEGIN:VCALENDAR\nEND:VCALENDAR";
    WriteFileText(File(), file);
    std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
    calendar->Close();
    EXPECT_EQ(ReadFileText(File()), file);
    EXPECT_FALSE(std::filesystem::exists(File("Soldes.temp")));
}

TEST_F(ICalCalendarTest, ATitleWithASlashStaysInTheCalendarsFolder) {
    std::unique_ptr<MacAppleiCalCalendar> calendar = Opened("Banque/Perso");
    std::unique_ptr<CPCalendarEvent> event;
    calendar->AddEvent(event);
    event->Save();
    calendar->Close();
    // The slash becomes an underscore in the file name only; kept there, it would point to a
    // subfolder Banque. The real title is kept in X-WR-CALNAME.
    const std::string written = ReadFileText(File("Banque_Perso.ics"));
    EXPECT_NE(written.find("\r\nX-WR-CALNAME:Banque/Perso\r\n"), std::string::npos) << written;
}

TEST_F(ICalCalendarTest, OpenFailsWithoutTheCalendarsFolder) {
    std::filesystem::remove_all(Folder());
    // Built directly, since Opened expects the Open to succeed.
    MacAppleiCalCalendar calendar(P("Soldes"), P("X-QLRID"));
    EXPECT_FALSE(calendar.Open());
}

TEST_F(ICalCalendarTest, AnItemWhoseRecordWasRemovedNoLongerSaves) {
    WriteFileText(File(), kOtherHeader + Event("e1", "Un") + Event("e2", "Deux") + "END:VCALENDAR\r\n");
    std::unique_ptr<MacAppleiCalCalendar> calendar = Opened();
    std::unique_ptr<CPCalendarEvent> second;
    ASSERT_TRUE(calendar->GetEvent(2, second));
    // The item object outlives its record here. Its Save has to notice that and answer false
    // instead of putting the event back, so the count stays at 1.
    ASSERT_TRUE(calendar->RemoveEvent(2));
    EXPECT_FALSE(second->Save());
    EXPECT_EQ(calendar->CountEvents(), 1);
}

}  // namespace
