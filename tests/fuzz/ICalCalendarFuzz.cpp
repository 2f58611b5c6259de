// Any bytes as a calendar file: read into records, its first event and to-do read and changed,
// one added, and the file rewritten at Close in a data home of the fuzzer's own; the rewritten
// file reads again with as many events and to-dos.

#include "framework/calendar/MacAppleiCalCalendar.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const unsigned char kTitle[] = "\x06Soldes";
const unsigned char kTag[] = "\x07X-QLRID";
const unsigned char kText[] = "\x0BNote,\rdeux\\";

std::filesystem::path& Home() {
    static std::filesystem::path home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlr-fuzz-ical-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        ::setenv("XDG_DATA_HOME", pattern.c_str(), 1);
        std::filesystem::create_directories(std::filesystem::path(pattern) / "calendars");
        return std::filesystem::path(pattern);
    }();
    return home;
}

void Touch(MacAppleiCalCalendar& calendar) {
    Str255 text;
    std::unique_ptr<CPCalendarEvent> event;
    if (calendar.GetEvent(1, event)) {
        event->GetTitle(text);
        event->GetNotes(text);
        event->GetUID(text);
        event->SetTitle(kText);
        event->SetDates(3786000000u, 3786000000u);
        event->Save();
    }
    std::unique_ptr<CPCalendarToDo> toDo;
    if (calendar.GetToDo(1, toDo)) {
        toDo->SetNotes(kText);
        toDo->Save();
    }
    calendar.AddToDo(toDo);
    toDo->Save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Home() / "calendars/Soldes.ics";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    std::int32_t events = 0;
    std::int32_t toDos = 0;
    {
        MacAppleiCalCalendar calendar(kTitle, kTag);
        if (!calendar.Open())
            std::abort();
        Touch(calendar);
        events = calendar.CountEvents();
        toDos = calendar.CountToDos();
        calendar.Close();
    }
    MacAppleiCalCalendar again(kTitle, kTag);
    if (!again.Open())
        std::abort();
    // What was read stands again, and so does the to-do added (another may have been read in
    // the lines the reading had stopped at).
    if (again.CountEvents() < events || again.CountToDos() < toDos)
        std::abort();
    again.Close();
    return 0;
}
