/*
 * Presents one calendar folder of the platform's store through the program's 1-based calendar
 * interface, with events and to-dos served by the same helpers. List reads the folder's items, and
 * counting, fetching and removing all start from it, so they agree on what an index means. GetItem
 * and AddItem wrap a store item in an object that owns it and carries its own copy of the folder's
 * path. Setters change that object in memory, and SaveItem hands it to the store. Open comes
 * first: while mCalendar is empty, counts are 0, removals fail and new items cannot be saved.
 */
#include "framework/calendar/MacAppleCalendarStoreCalendar.h"

#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "platform/text/TextServices.h"

#include <algorithm>

using platform::CalendarItemDay;
using platform::CalendarItemKind;
using platform::CalendarItemText;
using platform::CalendarStore;

namespace {

// A store's text as a Pascal string: Mac Roman, cut to 255 characters, its lines ended by CR as
// the program's texts are (the store's by LF).
void StoreTextToPString(std::string text, StringPtr pstring) {
    // Replacing bytes before the conversion is sound in UTF-8, where the LF byte never occurs
    // inside a longer character.
    std::replace(text.begin(), text.end(), '\n', '\r');
    UTF8TextToMacRomanPString(text, pstring);
}

std::string PStringToStoreText(ConstStringPtr pstring) {
    std::string text = platform::PStringToUtf8(pstring);
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

platform::CalendarItemDate DayOfDate(CPDate date) {
    return {GetCPDateYear(date), GetCPDateMonth(date), GetCPDateDay(date)};
}

// An event belongs to the year its days meet.
bool MeetsYear(const platform::CalendarItem& event, int year) {
    // An event from 30 December 2023 to 2 January 2024 meets both years. One without a start meets
    // none, so it is neither counted nor removed. A missing end counts as the start, and an end in
    // an earlier year is lifted to the start's year.
    const std::optional<platform::CalendarItemDate> start = event.GetDay(CalendarItemDay::kStart);
    if (!start)
        return false;
    const platform::CalendarItemDate end = event.GetDay(CalendarItemDay::kEnd).value_or(*start);
    return start->year <= year && std::max(end.year, start->year) >= year;
}

}  // namespace

MacAppleCalendarStoreCalendar::MacAppleCalendarStoreCalendar(ConstStringPtr title)
    : mTitle(CPPString::FromPString(title)) {}

MacAppleCalendarStoreCalendar::MacAppleCalendarStoreCalendar(ConstStringPtr title, ConstStringPtr)
    : MacAppleCalendarStoreCalendar(title) {}

MacAppleCalendarStoreCalendar::~MacAppleCalendarStoreCalendar() = default;

bool MacAppleCalendarStoreCalendar::Open() {
    // Dropped first, so that an Open that fails leaves no calendar from an earlier one.
    mCalendar.reset();
    std::unique_ptr<CalendarStore> store = CalendarStore::OpenUserStore();
    if (store == nullptr)
        return false;
    for (const platform::CalendarFolder& calendar : store->ListCalendars()) {
        Str255 title;
        StoreTextToPString(calendar.title, title);
        // The store's title is compared in the form mTitle has, a Pascal string in Mac Roman, so
        // both sides have been through the same cut and conversion.
        if (EqualPStrings(title, mTitle, false)) {
            mCalendar = calendar;
            return true;
        }
    }
    // A calendar that cannot be made is not reported: the items then reach no store.
    mCalendar = store->CreateCalendar(platform::PStringToUtf8(mTitle));
    return true;
}

void MacAppleCalendarStoreCalendar::Close() {
    mCalendar.reset();
}

std::optional<std::vector<CalendarStore::StoredItem>> MacAppleCalendarStoreCalendar::List(CalendarItemKind kind) const {
    // No value means that no calendar is held; an empty vector means a calendar without matching
    // items. RemoveAllItems fails on the first and succeeds on the second.
    if (!mCalendar)
        return std::nullopt;
    std::vector<CalendarStore::StoredItem> items = CalendarStore::ReadItems(mCalendar->path, kind);
    if (kind == CalendarItemKind::kEvent) {
        // The year is taken from the clock at each call, so the same index can name another event
        // once the year turns.
        const int year = GetCurrentYear();
        std::erase_if(items, [year](const CalendarStore::StoredItem& item) { return !MeetsYear(*item.item, year); });
    }
    return items;
}

bool MacAppleCalendarStoreCalendar::TakeItem(CalendarItemKind kind, std::int32_t index,
                                             CalendarStore::StoredItem& item) const {
    std::optional<std::vector<CalendarStore::StoredItem>> items = List(kind);
    // Index 1 is element 0: with three items, 1 to 3 are taken, while 0, negatives and 4 are
    // refused and leave the caller's item as it was. The sign is tested before the cast, which
    // would turn a negative into a huge size.
    if (!items || index <= 0 || static_cast<std::size_t>(index) > items->size())
        return false;
    // The item can be moved out because the list is this call's own and is thrown away on return.
    item = std::move((*items)[static_cast<std::size_t>(index) - 1]);
    return true;
}

bool MacAppleCalendarStoreCalendar::RemoveItem(CalendarItemKind kind, std::int32_t index) {
    CalendarStore::StoredItem item;
    if (!TakeItem(kind, index, item))
        return false;
    CalendarStore::DeleteItem(item.path);
    return true;
}

bool MacAppleCalendarStoreCalendar::RemoveAllItems(CalendarItemKind kind) {
    // One listing serves the whole loop, so the deletions do not shift what is still to be
    // removed. When one fails, the items before it are already gone.
    std::optional<std::vector<CalendarStore::StoredItem>> items = List(kind);
    if (!items)
        return false;
    for (const CalendarStore::StoredItem& item : *items)
        if (!CalendarStore::DeleteItem(item.path))
            return false;
    return true;
}

std::int32_t MacAppleCalendarStoreCalendar::CountItems(CalendarItemKind kind) const {
    std::optional<std::vector<CalendarStore::StoredItem>> items = List(kind);
    return items ? static_cast<std::int32_t>(items->size()) : 0;
}

template <class Object, class Interface>
bool MacAppleCalendarStoreCalendar::GetItem(CalendarItemKind kind, std::int32_t index,
                                            std::unique_ptr<Interface>& item) const {
    CalendarStore::StoredItem stored;
    if (!TakeItem(kind, index, stored))
        return false;
    // TakeItem succeeds only while a calendar is held, so mCalendar has a value here.
    item = std::make_unique<Object>(mCalendar->path, std::move(stored));
    return true;
}

template <class Object, class Interface>
void MacAppleCalendarStoreCalendar::AddItem(CalendarItemKind kind, std::unique_ptr<Interface>& item) const {
    // The new item has an id but an empty path, and nothing is written yet: it is not counted
    // until it is saved. Without a calendar it gets an empty folder, which makes SaveItem return
    // false.
    CalendarStore::StoredItem stored{"", platform::CalendarItem::New(kind, platform::MakeCalendarItemUid())};
    item = std::make_unique<Object>(mCalendar ? mCalendar->path : "", std::move(stored));
}

std::int32_t MacAppleCalendarStoreCalendar::CountEvents() {
    return CountItems(CalendarItemKind::kEvent);
}

bool MacAppleCalendarStoreCalendar::GetEvent(std::int32_t index, std::unique_ptr<CPCalendarEvent>& event) {
    return GetItem<MacAppleCalendarStoreEvent>(CalendarItemKind::kEvent, index, event);
}

bool MacAppleCalendarStoreCalendar::AddEvent(std::unique_ptr<CPCalendarEvent>& event) {
    AddItem<MacAppleCalendarStoreEvent>(CalendarItemKind::kEvent, event);
    return true;
}

bool MacAppleCalendarStoreCalendar::RemoveEvent(std::int32_t index) {
    return RemoveItem(CalendarItemKind::kEvent, index);
}

bool MacAppleCalendarStoreCalendar::RemoveAllEvents() {
    // Goes through List, so events that do not meet the current year stay in the store.
    return RemoveAllItems(CalendarItemKind::kEvent);
}

std::int32_t MacAppleCalendarStoreCalendar::CountToDos() {
    return CountItems(CalendarItemKind::kToDo);
}

bool MacAppleCalendarStoreCalendar::GetToDo(std::int32_t index, std::unique_ptr<CPCalendarToDo>& toDo) {
    return GetItem<MacAppleCalendarStoreToDo>(CalendarItemKind::kToDo, index, toDo);
}

bool MacAppleCalendarStoreCalendar::AddToDo(std::unique_ptr<CPCalendarToDo>& toDo) {
    AddItem<MacAppleCalendarStoreToDo>(CalendarItemKind::kToDo, toDo);
    return true;
}

bool MacAppleCalendarStoreCalendar::RemoveToDo(std::int32_t index) {
    return RemoveItem(CalendarItemKind::kToDo, index);
}

bool MacAppleCalendarStoreCalendar::RemoveAllToDos() {
    return RemoveAllItems(CalendarItemKind::kToDo);
}

// ---- the items ---------------------------------------------------------------------------------

MacAppleCalendarStoreItem::MacAppleCalendarStoreItem(std::string calendarFolder, CalendarStore::StoredItem item)
    : mCalendarFolder(std::move(calendarFolder)), mPath(std::move(item.path)), mItem(std::move(item.item)) {}

StringPtr MacAppleCalendarStoreItem::GetId(StringPtr id) {
    StoreTextToPString(mItem->GetUid(), id);
    return id;
}

StringPtr MacAppleCalendarStoreItem::GetText(CalendarItemText which, StringPtr text) const {
    StoreTextToPString(mItem->GetText(which), text);
    return text;
}

void MacAppleCalendarStoreItem::SetText(CalendarItemText which, ConstStringPtr text) {
    mItem->SetText(which, PStringToStoreText(text));
}

CPDate MacAppleCalendarStoreItem::GetDay(CalendarItemDay which) const {
    const std::optional<platform::CalendarItemDate> day = mItem->GetDay(which);
    // A day before 1904, where the classic Mac calendar starts, gives 0 just as a missing day
    // does: 31 December 1903 gives 0, 1 January 1904 a date.
    if (!day || day->year < 1904)
        return 0;
    return MakeCPDate(static_cast<std::uint32_t>(day->day), static_cast<std::uint32_t>(day->month),
                      static_cast<std::uint32_t>(day->year));
}

void MacAppleCalendarStoreItem::SetDay(CalendarItemDay which, CPDate date) {
    // Only year, month and day are passed on, so the time of day in the date is lost.
    mItem->SetDay(which, DayOfDate(date));
}

bool MacAppleCalendarStoreItem::SaveItem() {
    // The folder is tested first, so an item made without a calendar never reaches the store. The
    // object holds its own folder path, so it can still be saved after the calendar's Close.
    return !mCalendarFolder.empty() && CalendarStore::WriteItem(mCalendarFolder, *mItem, mPath);
}

CPDate MacAppleCalendarStoreEvent::GetStartDate() {
    return GetDay(CalendarItemDay::kStart);
}

void MacAppleCalendarStoreEvent::SetStartDate(CPDate date) {
    SetDay(CalendarItemDay::kStart, date);
}

CPDate MacAppleCalendarStoreEvent::GetEndDate() {
    return GetDay(CalendarItemDay::kEnd);
}

void MacAppleCalendarStoreEvent::SetEndDate(CPDate date) {
    SetDay(CalendarItemDay::kEnd, date);
}

void MacAppleCalendarStoreEvent::SetDates(CPDate start, CPDate end) {
    // The two days are set independently and their order is not checked.
    SetStartDate(start);
    SetEndDate(end);
}

bool MacAppleCalendarStoreEvent::IsAllDay() {
    return mItem->IsAllDay();
}

void MacAppleCalendarStoreEvent::SetAllDay(bool allDay) {
    mItem->SetAllDay(allDay);
}

CPDate MacAppleCalendarStoreToDo::GetDueDate() {
    return GetDay(CalendarItemDay::kDue);
}

void MacAppleCalendarStoreToDo::SetDueDate(CPDate date) {
    SetDay(CalendarItemDay::kDue, date);
}
