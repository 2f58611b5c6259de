// A calendar file of 30,000 events and one to-do: opening it, changing the to-do and closing it
// (the file rewritten), against copying the same file's bytes.

#include "benchmarks/BenchFloor.h"
#include "framework/calendar/MacAppleiCalCalendar.h"
#include "framework/foundation/text/CPPString.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Builds a calendar file in a temporary folder and times a full open, change, save and close
// against a plain read and write of the same bytes. CalendarFolder points XDG_DATA_HOME at that
// folder, and the calendar object is then opened by name alone, "Soldes", matching
// calendars/Soldes.ics. Both benchmarks share the folder through Folder(), and the change is made
// to the file as the iteration before left it.
constexpr int kEvents = 30000;

struct CalendarFolder {
    CalendarFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlr-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        // mkdtemp has replaced the Xs in the string itself, so pattern now holds the real folder
        // name.
        root = pattern;
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
        std::filesystem::create_directories(root / "calendars");
        std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:Quillora\r\nX-WR-CALNAME:Soldes\r\n";
        // Event 7 gets the summary "Loyer 7" and the id "1-2-7", written both as UID and as
        // X-QLRID, the property name the calendar object is given below. The single to-do carries
        // "t" in both places, so it can be looked up by that id.
        for (int i = 0; i < kEvents; ++i) {
            const std::string id = "1-2-" + std::to_string(i);
            text += "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20240314\r\nDTEND;VALUE=DATE:20240315\r\nSUMMARY:Loyer " +
                    std::to_string(i) + "\r\nUID:" + id + "\r\nSEQUENCE:1\r\nDTSTAMP:20240314\r\nX-QLRID:" + id +
                    "\r\nEND:VEVENT\r\n";
        }
        text += "BEGIN:VTODO\r\nSUMMARY:Soldes\r\nUID:t\r\nX-QLRID:t\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        file = root / "calendars/Soldes.ics";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // anything reads the file.
        std::ofstream(file, std::ios::binary) << text;
    }
    ~CalendarFolder() {
        // With an error code, a failed removal is dropped instead of throwing out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
    std::filesystem::path file;
};

CalendarFolder& Folder() {
    static CalendarFolder folder;
    return folder;
}

void BM_CopyCalendarBytes(benchmark::State& state) {
    // The copy goes beside the calendars folder, not into it, and is removed with the root.
    const std::filesystem::path copy = Folder().root / "copie.ics";
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::ifstream in(Folder().file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(copy, std::ios::binary) << bytes;
        clock.Stop();
    }
    bench::RecordFloor("calendar", state, clock);
}
BENCHMARK(BM_CopyCalendarBytes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChangeOneToDo(benchmark::State& state) {
    // Makes the file and sets the environment before the clock starts, even when this benchmark is
    // run alone.
    Folder();
    bench::IterationClock clock;
    int n = 0;
    for (auto _ : state) {
        clock.Start();
        MacAppleiCalCalendar calendar(CPPString::FromCString("Soldes"), CPPString::FromCString("X-QLRID"));
        if (!calendar.Open())
            std::abort();
        std::unique_ptr<CPCalendarToDo> toDo;
        if (!calendar.FindToDo(CPPString::FromCString("t"), toDo))
            std::abort();
        // The counter gives a new title in each iteration, "Soldes 1", then "Soldes 2", so the
        // to-do really changes before it is saved.
        toDo->SetTitle(CPPString::FromCString(("Soldes " + std::to_string(++n)).c_str()));
        toDo->Save();
        calendar.Close();
        clock.Stop();
    }
    bench::ReportRatio("calendar", state, clock, 10.0);
}
BENCHMARK(BM_ChangeOneToDo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
