#pragma once
// A calendar of the user's calendar store (the folder of calendars that desktop tools and
// synchronisers share), found by its title or made. Every change goes to the store at once: an
// item at its Save, a removal when asked; Close only lets the calendar go. The events are this
// year's, the to-dos all of them, both listed afresh at every operation. Dates go in as 00:00:00
// of their day and come out as their day at noon.

#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPCalendar.h"
#include "platform/calendar/CalendarStore.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MacAppleCalendarStoreCalendar : public CPCalendar {
public:
    explicit MacAppleCalendarStoreCalendar(ConstStringPtr title);
    // The store gives every item its own id: the tag key is not used.
    MacAppleCalendarStoreCalendar(ConstStringPtr title, ConstStringPtr tagKey);
    ~MacAppleCalendarStoreCalendar() override;

    // The first calendar whose title equals ours ignoring case and diacritics, else a new one;
    // false only without a store.
    bool Open() override;
    void Close() override;
    std::int32_t CountEvents() override;
    bool GetEvent(std::int32_t index, std::unique_ptr<CPCalendarEvent>& event) override;
    bool AddEvent(std::unique_ptr<CPCalendarEvent>& event) override;
    bool RemoveEvent(std::int32_t index) override;
    // Removes each event's file; false at the first that stays.
    bool RemoveAllEvents() override;
    std::int32_t CountToDos() override;
    bool GetToDo(std::int32_t index, std::unique_ptr<CPCalendarToDo>& toDo) override;
    bool AddToDo(std::unique_ptr<CPCalendarToDo>& toDo) override;
    bool RemoveToDo(std::int32_t index) override;
    bool RemoveAllToDos() override;

    // The store's calendar held; none before Open and after Close.
    const platform::CalendarFolder* GetStoreCalendar() const { return mCalendar ? &*mCalendar : nullptr; }

private:
    // This year's events, or all the to-dos; none without a calendar.
    std::optional<std::vector<platform::CalendarStore::StoredItem>> List(platform::CalendarItemKind kind) const;
    bool TakeItem(platform::CalendarItemKind kind, std::int32_t index, platform::CalendarStore::StoredItem& item) const;
    bool RemoveItem(platform::CalendarItemKind kind, std::int32_t index);
    bool RemoveAllItems(platform::CalendarItemKind kind);
    std::int32_t CountItems(platform::CalendarItemKind kind) const;
    template <class Object, class Interface>
    bool GetItem(platform::CalendarItemKind kind, std::int32_t index, std::unique_ptr<Interface>& item) const;
    template <class Object, class Interface>
    void AddItem(platform::CalendarItemKind kind, std::unique_ptr<Interface>& item) const;

    CPPString mTitle;
    std::optional<platform::CalendarFolder> mCalendar;
};

// What events and to-dos share: the store's item, kept alive by the object, and where it goes.
class MacAppleCalendarStoreItem {
public:
    MacAppleCalendarStoreItem(std::string calendarFolder, platform::CalendarStore::StoredItem item);
    virtual ~MacAppleCalendarStoreItem() = default;

    // The item's unique id in the store.
    virtual StringPtr GetId(StringPtr id);

protected:
    StringPtr GetText(platform::CalendarItemText which, StringPtr text) const;
    void SetText(platform::CalendarItemText which, ConstStringPtr text);
    CPDate GetDay(platform::CalendarItemDay which) const;
    void SetDay(platform::CalendarItemDay which, CPDate date);
    // Writes the item's file; false when the store refuses it.
    bool SaveItem();

    std::string mCalendarFolder;
    std::string mPath;
    std::unique_ptr<platform::CalendarItem> mItem;
};

// The operations events and to-dos answer alike, over the store's item.
template <class Interface>
class MacAppleCalendarStoreItem_T : public Interface, public MacAppleCalendarStoreItem {
public:
    using MacAppleCalendarStoreItem::MacAppleCalendarStoreItem;

    StringPtr GetUID(StringPtr uid) override { return GetId(uid); }
    StringPtr GetTitle(StringPtr title) override { return GetText(platform::CalendarItemText::kSummary, title); }
    void SetTitle(ConstStringPtr title) override { SetText(platform::CalendarItemText::kSummary, title); }
    StringPtr GetNotes(StringPtr notes) override { return GetText(platform::CalendarItemText::kDescription, notes); }
    void SetNotes(ConstStringPtr notes) override { SetText(platform::CalendarItemText::kDescription, notes); }
    bool Save() override { return SaveItem(); }
};

class MacAppleCalendarStoreEvent : public MacAppleCalendarStoreItem_T<CPCalendarEvent> {
public:
    using MacAppleCalendarStoreItem_T::MacAppleCalendarStoreItem_T;

    CPDate GetStartDate() override;
    void SetStartDate(CPDate date) override;
    CPDate GetEndDate() override;
    void SetEndDate(CPDate date) override;
    void SetDates(CPDate start, CPDate end) override;
    // An event whose dates are days; a new one is.
    bool IsAllDay() override;
    void SetAllDay(bool allDay) override;
};

class MacAppleCalendarStoreToDo : public MacAppleCalendarStoreItem_T<CPCalendarToDo> {
public:
    using MacAppleCalendarStoreItem_T::MacAppleCalendarStoreItem_T;

    CPDate GetDueDate() override;
    void SetDueDate(CPDate date) override;
};
