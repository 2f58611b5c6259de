/*
 * Keeps calendars as folders holding one iCalendar file for each event or to-do, and edits such
 * items through libical. An item wraps a parsed component tree: getters read properties from it,
 * setters replace them in it, and nothing reaches the disk until the store writes the item's text.
 * Days pass in and out as plain dates, while the tree may hold dates, local times or times with a
 * zone. Whether an event is all-day is read from its start, so the start must be settled before an
 * end is set. The maker of new ids is shared by the whole process.
 */
#include "platform/calendar/CalendarStore.h"

#include "platform/files/FileSystem.h"
#include "platform/files/StandardFolders.h"
#include "platform/locale/Calendar.h"
#include "platform/time/Clock.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace platform {

namespace {

constexpr char kDisplayNameFile[] = "displayname";
// Also keeps half-done work out of sight: a replacement is written as "name.ics.new", which does
// not end in this extension, so ReadItems passes over it.
constexpr char kItemExtension[] = ".ics";
// Larger files are no item of ours or of any calendar tool.
constexpr std::uintmax_t kLargestItemFile = 4 * 1024 * 1024;
// Counted in characters of the title. Each becomes one ASCII byte, so this is also the length in
// bytes, before CreateCalendar adds a number.
constexpr int kLongestFolderName = 64;
constexpr std::uintmax_t kLargestTitleFile = 4096;

// The library reports errors through its own state; none may end the program.
void KeepICalErrorsQuiet() {
    // A static local's initialiser runs once, even with several threads, so both ways of making an
    // item can call this freely.
    static const bool quiet = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)quiet;
}

// Turns the two item kinds into libical's; FromICal also uses it to recognise what it parsed.
icalcomponent_kind ComponentKind(CalendarItemKind kind) {
    return kind == CalendarItemKind::kEvent ? ICAL_VEVENT_COMPONENT : ICAL_VTODO_COMPONENT;
}

icalproperty_kind PropertyOfDay(CalendarItemDay which) {
    switch (which) {
    case CalendarItemDay::kStart:
        return ICAL_DTSTART_PROPERTY;
    case CalendarItemDay::kEnd:
        return ICAL_DTEND_PROPERTY;
    case CalendarItemDay::kDue:
        break;
    }
    return ICAL_DUE_PROPERTY;
}

// Expects one of the three kinds that PropertyOfDay yields; anything but a start or an end becomes
// a due date.
icalproperty* NewDayProperty(icalproperty_kind kind, icaltimetype time) {
    if (kind == ICAL_DTSTART_PROPERTY)
        return icalproperty_new_dtstart(time);
    if (kind == ICAL_DTEND_PROPERTY)
        return icalproperty_new_dtend(time);
    return icalproperty_new_due(time);
}

// Gives a date, or midnight of that day with no zone. A time without a zone is local wherever it
// is read, so the day stays the same in another time zone.
icaltimetype TimeOfDay(const CalendarItemDate& day, bool dateOnly) {
    icaltimetype time = dateOnly ? icaltime_null_date() : icaltime_null_time();
    time.year = day.year;
    time.month = day.month;
    time.day = day.day;
    time.is_date = dateOnly ? 1 : 0;
    return time;
}

CalendarItemDate DateOfTime(const icaltimetype& time) {
    return {time.year, time.month, time.day};
}

// Reads to the end with no limit of its own, so callers check the size first. A file that cannot
// be opened reads as empty.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes whole or not at all: beside the file first, then in its place.
bool WriteFileWhole(const std::string& path, const std::string& bytes) {
    if (!ItemExists(path))
        return WriteNewFile(path, bytes.data(), bytes.size()) == file_error::kNone;
    // In the same folder as the target, so taking its place needs no copy between file systems.
    const std::string fresh = path + ".new";
    // Clears what an interrupted earlier write may have left under this name.
    DeleteItem(fresh);
    if (WriteNewFile(fresh, bytes.data(), bytes.size()) != file_error::kNone)
        return false;
    if (ReplaceFile(path, fresh) == file_error::kNone)
        return true;
    // The old file still stands at this point; only the replacement is dropped.
    DeleteItem(fresh);
    return false;
}

// Makes an ASCII folder name from a UTF-8 title: "Été 2024" becomes "_t__2024". Different titles
// can give the same name, which CreateCalendar settles with a number. No dot or slash survives, so
// the folder is neither hidden nor outside the store.
std::string FolderNameOfTitle(const std::string& title) {
    std::string name;
    for (char c : title) {
        if (static_cast<int>(name.size()) == kLongestFolderName)
            break;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. Skipping them gives one
        // underscore for a character of two to four bytes.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            continue;  // the rest of a character already counted
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name.empty() ? "_" : name;
}

// Our own ids name their files; one that came from elsewhere never does.
bool IsPlainItemName(const std::string& uid) {
    // A leading dot is refused because ReadItems skips such names, and a slash because it would
    // lead to another folder. The limit of 200 leaves room for ".ics" and ".new": 208 bytes, under
    // the 255 that Linux file systems commonly allow in a name.
    return !uid.empty() && uid.size() <= 200 && uid.front() != '.' &&
           std::all_of(uid.begin(), uid.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || c == '@';
           });
}

// Held in a function so that it is built at first use, whatever order other static objects start
// in.
std::function<std::string()>& ItemUidMaker() {
    static std::function<std::string()> maker;
    return maker;
}

// Makes a random UUID (version 4): 16 random bytes as hex digits, grouped 8-4-4-4-12.
std::string RandomItemUid() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char bytes[16];
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(byte(device));
    // The high half of this byte is the version, 4: 0xA7 becomes 0x47.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // The top two bits are the variant, binary 10: 0xE5 becomes 0xA5.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    char text[40];
    int at = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text[at++] = '-';
        // Writes two digits and a terminating zero that the next write covers. The whole is 32
        // digits and 4 dashes, 36 characters, so 40 bytes are enough.
        at += std::snprintf(text + at, sizeof text - at, "%02x", bytes[i]);
    }
    return std::string(text, at);
}

}  // namespace

// ---- CalendarItem ------------------------------------------------------------------------------

struct CalendarItem::Impl {
    icalcomponent* root = nullptr;  // the VCALENDAR, owned
    // Belongs to the tree under the root, so it is freed with it and must not be freed alone.
    icalcomponent* item = nullptr;  // its VEVENT or VTODO
    CalendarItemKind kind = CalendarItemKind::kEvent;

    ~Impl() {
        if (root != nullptr)
            icalcomponent_free(root);
    }

    icalproperty* Property(icalproperty_kind which) const { return icalcomponent_get_first_property(item, which); }
    void RemoveAll(icalproperty_kind which) {
        // Asks for the first property anew each time, since the one just found is gone from the
        // component. Removing only detaches a property, so it is then freed here.
        while (icalproperty* property = Property(which)) {
            icalcomponent_remove_property(item, property);
            icalproperty_free(property);
        }
    }
    // The property's time with its zone worked out, as the component reads it.
    std::optional<icaltimetype> Time(icalproperty_kind which) const {
        // Tells a missing property from an unusable value, though both end as no time. An event
        // that gives a duration in place of an end therefore has no end day here.
        if (Property(which) == nullptr)
            return std::nullopt;
        icaltimetype time = which == ICAL_DTSTART_PROPERTY ? icalcomponent_get_dtstart(item)
                            : which == ICAL_DTEND_PROPERTY ? icalproperty_get_dtend(Property(which))
                                                           : icalcomponent_get_due(item);
        if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
            return std::nullopt;
        return time;
    }
    std::optional<CalendarItemDate> LocalDay(icalproperty_kind which) const {
        const std::optional<icaltimetype> time = Time(which);
        if (!time)
            return std::nullopt;
        // A date, or a time without a zone, already names the local day; converting it could shift
        // it.
        if (time->is_date || time->zone == nullptr)
            return DateOfTime(*time);
        // A time with a zone can fall on another day here: 23:30 UTC on 5 March is 00:30 on 6
        // March at UTC+1.
        const DateComponents local =
            ComponentsOfInstant(icaltime_as_timet_with_zone(*time, time->zone), DateZone::Local);
        return CalendarItemDate{local.year, local.month, local.day};
    }
    void SetTime(icalproperty_kind which, icaltimetype time) {
        // A fresh property: a zone of the old one must not bend the new local time.
        RemoveAll(which);
        // iCalendar forbids an event to have both an end and a duration, so setting an end drops
        // the duration.
        if (which == ICAL_DTEND_PROPERTY)
            RemoveAll(ICAL_DURATION_PROPERTY);
        icalcomponent_add_property(item, NewDayProperty(which, time));
    }
};

CalendarItem::CalendarItem(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

CalendarItem::~CalendarItem() = default;

// Builds a calendar around one item that has an id and a time stamp, but no days yet. An event
// therefore starts as all-day until a start with a time is set.
std::unique_ptr<CalendarItem> CalendarItem::New(CalendarItemKind kind, const std::string& uid) {
    KeepICalErrorsQuiet();
    auto impl = std::make_unique<Impl>();
    impl->root = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(impl->root, icalproperty_new_version("2.0"));
    icalcomponent_add_property(impl->root, icalproperty_new_prodid("Quillora"));
    impl->item = icalcomponent_new(ComponentKind(kind));
    // The root owns the item from here on; the pointer kept in impl only refers to it.
    icalcomponent_add_component(impl->root, impl->item);
    icalcomponent_set_uid(impl->item, uid.c_str());
    icalcomponent_add_property(impl->item, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                               static_cast<time_t>(CurrentSecondsSince1970()), 0,
                                               icaltimezone_get_utc_timezone())));
    impl->kind = kind;
    return std::unique_ptr<CalendarItem>(new CalendarItem(std::move(impl)));
}

// Takes one item from the text: the first event directly inside the parsed component, else the
// first to-do. If the parsed component is itself an event or a to-do, it is the item. Null when
// the text does not parse or holds neither.
std::unique_ptr<CalendarItem> CalendarItem::FromICal(std::string_view bytes) {
    KeepICalErrorsQuiet();
    // The parser wants a zero-terminated string, which a view does not promise, so the bytes are
    // copied, up to the first zero byte if there is one.
    const std::string text(bytes.substr(0, bytes.find('\0')));
    icalcomponent* parsed = icalparser_parse_string(text.c_str());
    if (parsed == nullptr)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    // Owned from here, so the early return below frees the tree too.
    impl->root = parsed;
    for (CalendarItemKind kind : {CalendarItemKind::kEvent, CalendarItemKind::kToDo}) {
        icalcomponent* item = icalcomponent_isa(parsed) == ComponentKind(kind)
                                  ? parsed
                                  : icalcomponent_get_first_component(parsed, ComponentKind(kind));
        // Events come first in the loop, so a to-do replaces one already found only when it is the
        // parsed component itself.
        if (item != nullptr && (impl->item == nullptr || item == parsed)) {
            impl->item = item;
            impl->kind = kind;
        }
    }
    if (impl->item == nullptr)
        return nullptr;
    if (icalcomponent_isa(parsed) != ICAL_VCALENDAR_COMPONENT) {
        // A lone component, or one inside what is no calendar, goes into a calendar of its own,
        // as a file of the store holds it.
        if (impl->item != parsed)
            icalcomponent_remove_component(parsed, impl->item);
        impl->root = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
        icalcomponent_add_property(impl->root, icalproperty_new_version("2.0"));
        icalcomponent_add_property(impl->root, icalproperty_new_prodid("Quillora"));
        icalcomponent_add_component(impl->root, impl->item);
        // What was around the item is no longer owned by impl and is freed here. When the item is
        // the parsed component, the new calendar owns it already.
        if (impl->item != parsed)
            icalcomponent_free(parsed);
    }
    return std::unique_ptr<CalendarItem>(new CalendarItem(std::move(impl)));
}

CalendarItemKind CalendarItem::GetKind() const {
    return mImpl->kind;
}

std::string CalendarItem::GetUid() const {
    const char* uid = icalcomponent_get_uid(mImpl->item);
    return uid != nullptr ? uid : "";
}

std::string CalendarItem::GetText(CalendarItemText which) const {
    const char* text = which == CalendarItemText::kSummary ? icalcomponent_get_summary(mImpl->item)
                                                           : icalcomponent_get_description(mImpl->item);
    return text != nullptr ? text : "";
}

// Clears the old property first, so one at most is left; an empty text leaves none.
void CalendarItem::SetText(CalendarItemText which, const std::string& text) {
    const icalproperty_kind kind = which == CalendarItemText::kSummary ? ICAL_SUMMARY_PROPERTY : ICAL_DESCRIPTION_PROPERTY;
    mImpl->RemoveAll(kind);
    if (text.empty())
        return;
    icalcomponent_add_property(mImpl->item, which == CalendarItemText::kSummary
                                                ? icalproperty_new_summary(text.c_str())
                                                : icalproperty_new_description(text.c_str()));
}

// Gives the local day. For an all-day event the end is the last day covered: an event on 5 and 6
// March is stored with the end 7 March and gives 6 March.
std::optional<CalendarItemDate> CalendarItem::GetDay(CalendarItemDay which) const {
    std::optional<CalendarItemDate> day = mImpl->LocalDay(PropertyOfDay(which));
    if (which != CalendarItemDay::kEnd || !day || !IsAllDay())
        return day;
    // The file holds the day after the last one covered.
    const std::optional<CalendarItemDate> start = GetDay(CalendarItemDay::kStart);
    icaltimetype end = TimeOfDay(*day, true);
    // Steps back only from an end after the start. A file whose end equals its start would
    // otherwise give an end before it.
    if (start && icaltime_compare_date_only(end, TimeOfDay(*start, true)) > 0)
        icaltime_adjust(&end, -1, 0, 0, 0);
    return DateOfTime(end);
}

// The reverse of GetDay. The new value is a date for an all-day event and local midnight
// otherwise, so an earlier time of day is not kept.
void CalendarItem::SetDay(CalendarItemDay which, const CalendarItemDate& day) {
    const bool allDay = mImpl->kind == CalendarItemKind::kEvent && IsAllDay();
    icaltimetype time = TimeOfDay(day, allDay);
    // The last day covered becomes the day after it: 31 March is stored as 1 April, since the
    // adjustment carries over months and years.
    if (which == CalendarItemDay::kEnd && allDay)
        icaltime_adjust(&time, 1, 0, 0, 0);
    mImpl->SetTime(PropertyOfDay(which), time);
}

bool CalendarItem::IsAllDay() const {
    if (mImpl->kind != CalendarItemKind::kEvent)
        return false;
    // Reads the start directly and not through GetDay, which itself calls this method for an end.
    const std::optional<icaltimetype> start = mImpl->Time(ICAL_DTSTART_PROPERTY);
    // A new event has no start yet: it is an all-day one.
    return !start || start->is_date;
}

void CalendarItem::SetAllDay(bool allDay) {
    if (mImpl->kind != CalendarItemKind::kEvent || allDay == IsAllDay())
        return;
    // Both days are read before anything changes, because GetDay reads the end according to the
    // start's present form.
    const std::optional<CalendarItemDate> start = GetDay(CalendarItemDay::kStart);
    const std::optional<CalendarItemDate> end = GetDay(CalendarItemDay::kEnd);
    if (!start) {
        // Nothing to turn: a time at the start marks the event as one with hours.
        if (!allDay)
            mImpl->SetTime(ICAL_DTSTART_PROPERTY, TimeOfDay({1970, 1, 1}, false));
        return;
    }
    // The start goes first: SetDay below asks IsAllDay, which must already give the new answer.
    // Turning an all-day event of 5 and 6 March into one with hours changes the stored end from 7
    // March to midnight of 6 March.
    mImpl->SetTime(ICAL_DTSTART_PROPERTY, TimeOfDay(*start, allDay));
    if (end)
        SetDay(CalendarItemDay::kEnd, *end);
}

std::string CalendarItem::ToICal() const {
    // This form of the call hands over a buffer that the caller frees, so the text is copied
    // before the release.
    char* text = icalcomponent_as_ical_string_r(mImpl->root);
    std::string bytes = text != nullptr ? text : "";
    icalmemory_free_buffer(text);
    return bytes;
}

// ---- CalendarStore ------------------------------------------------------------------------------

std::unique_ptr<CalendarStore> CalendarStore::OpenUserStore() {
    const std::string data = StandardFolderPath(StandardFolder::ApplicationSupport);
    if (data.empty())
        return nullptr;
    const std::string folder = data + "/calendars";
    if (CreateFolders(folder) != file_error::kNone)
        return nullptr;
    return std::make_unique<CalendarStore>(folder);
}

CalendarStore::CalendarStore(std::string folder) : mFolder(std::move(folder)) {}

// Lists, in byte order of folder names and not of titles, the folders that have a title file of
// acceptable size. Hidden folders and symbolic links are left out.
std::vector<CalendarFolder> CalendarStore::ListCalendars() const {
    std::vector<std::string> names;
    ListFolder(mFolder, names);
    std::sort(names.begin(), names.end());
    std::vector<CalendarFolder> calendars;
    for (const std::string& name : names) {
        const std::string path = mFolder + "/" + name;
        const std::string titleFile = path + "/" + kDisplayNameFile;
        std::error_code error;
        if (name.front() == '.' || !IsFolder(path) || IsSymbolicLink(path) || !ItemExists(titleFile) ||
            std::filesystem::file_size(titleFile, error) > kLargestTitleFile || error)
            continue;
        std::string title = ReadSmallFile(titleFile);
        // Cuts line ends that a text editor or another tool may have put after the title.
        while (!title.empty() && (title.back() == '\n' || title.back() == '\r'))
            title.pop_back();
        calendars.push_back({path, title});
    }
    return calendars;
}

// Tries the plain name, then "_2" up to "_999": a second "Work" gets the folder "Work_2". The
// title itself is kept unchanged in the title file.
std::optional<CalendarFolder> CalendarStore::CreateCalendar(const std::string& title) const {
    const std::string base = FolderNameOfTitle(title);
    for (int n = 1; n < 1000; ++n) {
        const std::string path = mFolder + "/" + base + (n == 1 ? "" : "_" + std::to_string(n));
        // Creating the folder is itself the test for a free name, so no other program can take the
        // name between a check and the creation.
        const std::int16_t error = CreateFolder(path);
        if (error == file_error::kDuplicateName)
            continue;
        if (error != file_error::kNone)
            return std::nullopt;
        // ListCalendars passes over a folder without a title file, so a calendar counts as made
        // only once this is written.
        if (!WriteFileWhole(path + "/" + kDisplayNameFile, title)) {
            DeleteItem(path);
            return std::nullopt;
        }
        return CalendarFolder{path, title};
    }
    return std::nullopt;
}

// Reads the items of one kind in order of file names. A file that holds both an event and a to-do
// counts as an event, as FromICal chooses. Files that are too large, unreadable or without an item
// are left out, with no error reported.
std::vector<CalendarStore::StoredItem> CalendarStore::ReadItems(const std::string& calendarFolder,
                                                               CalendarItemKind kind) {
    std::vector<std::string> names;
    ListFolder(calendarFolder, names);
    std::sort(names.begin(), names.end());
    std::vector<StoredItem> items;
    for (const std::string& name : names) {
        const std::string path = calendarFolder + "/" + name;
        if (name.front() == '.' || !name.ends_with(kItemExtension) || IsFolder(path) || IsSymbolicLink(path))
            continue;
        std::error_code error;
        if (std::filesystem::file_size(path, error) > kLargestItemFile || error)
            continue;
        std::unique_ptr<CalendarItem> item = CalendarItem::FromICal(ReadSmallFile(path));
        if (item != nullptr && item->GetKind() == kind)
            items.push_back({path, std::move(item)});
    }
    return items;
}

// An empty path means an item not yet stored and receives the file's name; a given path is written
// again, even if the item's id has changed since.
bool CalendarStore::WriteItem(const std::string& calendarFolder, const CalendarItem& item, std::string& path) {
    std::string target = path;
    if (target.empty()) {
        const std::string uid = item.GetUid();
        // An id unfit for a file name stays as it is inside the item; only the file gets a random
        // name. That name does not come from the maker set by SetCalendarItemUidMaker.
        target = calendarFolder + "/" + (IsPlainItemName(uid) ? uid : RandomItemUid()) + kItemExtension;
    }
    if (!WriteFileWhole(target, item.ToICal()))
        return false;
    // Set only after success, so after a failed first write the caller's path is still empty and
    // the item still counts as new.
    path = target;
    return true;
}

bool CalendarStore::DeleteItem(const std::string& path) {
    // The qualified name is needed: inside this class the plain one finds this method, which would
    // call itself.
    return platform::DeleteItem(path) == file_error::kNone;
}

std::string MakeCalendarItemUid() {
    return ItemUidMaker() ? ItemUidMaker()() : RandomItemUid();
}

// Affects ids made from now on; an empty maker brings back the random ones.
void SetCalendarItemUidMaker(std::function<std::string()> maker) {
    ItemUidMaker() = std::move(maker);
}

}  // namespace platform
