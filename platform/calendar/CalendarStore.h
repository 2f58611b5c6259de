#pragma once
// The user's calendar store on Linux: the vdir layout under $XDG_DATA_HOME/calendars, one folder
// per calendar holding a "displayname" file (its title) and one ".ics" file per item (a
// VCALENDAR holding one VEVENT or VTODO, named after its UID), which calendar tools and
// synchronisers read and write without a running service. An item written back keeps every
// property and sub-component of its file that it does not change. Texts are UTF-8; days are the
// local calendar's. The header keeps the iCalendar library out of its users' sight.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class CalendarItemKind { kEvent, kToDo };
enum class CalendarItemText { kSummary, kDescription };
// An event's start and end, a to-do's due date.
enum class CalendarItemDay { kStart, kEnd, kDue };

struct CalendarItemDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const CalendarItemDate&) const = default;
};

class CalendarItem {
public:
    ~CalendarItem();
    CalendarItem(const CalendarItem&) = delete;
    CalendarItem& operator=(const CalendarItem&) = delete;

    // A new item with that UID: an event is all-day until told otherwise.
    static std::unique_ptr<CalendarItem> New(CalendarItemKind kind, const std::string& uid);
    // The first event or to-do of a file's bytes; null when they hold none.
    static std::unique_ptr<CalendarItem> FromICal(std::string_view bytes);

    CalendarItemKind GetKind() const;
    std::string GetUid() const;
    std::string GetText(CalendarItemText which) const;
    void SetText(CalendarItemText which, const std::string& text);
    // The local day of the date; none when the item has none. An all-day event's end is the last
    // day it covers (the file holds the day after).
    std::optional<CalendarItemDate> GetDay(CalendarItemDay which) const;
    // A date when all-day, else 00:00:00 of the day in local time.
    void SetDay(CalendarItemDay which, const CalendarItemDate& day);
    // An event whose start is a date.
    bool IsAllDay() const;
    // Turns the dates held into dates, or into local times at 00:00:00.
    void SetAllDay(bool allDay);

    // The file's bytes: a VCALENDAR, CR LF line ends.
    std::string ToICal() const;

private:
    struct Impl;
    explicit CalendarItem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

struct CalendarFolder {
    std::string path;
    std::string title;
};

class CalendarStore {
public:
    // The user's store, its folder made when missing; null when there is no data folder.
    static std::unique_ptr<CalendarStore> OpenUserStore();
    explicit CalendarStore(std::string folder);

    const std::string& GetFolder() const { return mFolder; }
    // Every calendar folder with its title, in the folders' byte order.
    std::vector<CalendarFolder> ListCalendars() const;
    // A new calendar's folder, named from its title (letters and digits kept, others "_", a
    // number added when the name is taken); none when it cannot be made.
    std::optional<CalendarFolder> CreateCalendar(const std::string& title) const;

    struct StoredItem {
        std::string path;
        std::unique_ptr<CalendarItem> item;
    };
    // The calendar's items of that kind, in the files' byte order; files that hold none are passed over.
    static std::vector<StoredItem> ReadItems(const std::string& calendarFolder, CalendarItemKind kind);
    // Writes the item to its file, "<uid>.ics" in the calendar's folder when `path` is empty (set then).
    static bool WriteItem(const std::string& calendarFolder, const CalendarItem& item, std::string& path);
    static bool DeleteItem(const std::string& path);

private:
    std::string mFolder;
};

// A new item's unique id; tests give their own.
std::string MakeCalendarItemUid();
void SetCalendarItemUidMaker(std::function<std::string()> maker);

}  // namespace platform
