#pragma once
// A calendar kept as an iCalendar text file, "<title>.ics" in the user's calendars folder
// ($XDG_DATA_HOME/calendars). Open copies the file to a working copy ("<title>.temp") and reads
// its events and to-dos into records; items change in memory; Close rewrites the file when
// something changed, keeping the file's own header and every part of it that is not an event or
// a to-do in its place. Each item carries its id under the calendar's tag key.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPCalendar.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One component of the file: its lines between its BEGIN and END lines, exactly as in the file.
struct MacAppleiCalItem {
    static constexpr std::uint32_t kEvent = 1;
    static constexpr std::uint32_t kToDo = 2;
    // Bytes the reading did not take in (another component, lines it could not read), written
    // back as they stand, BEGIN and END lines included.
    static constexpr std::uint32_t kKept = 3;

    std::uint32_t kind = kEvent;
    // Offset in the working copy of the line after the BEGIN line, and the bytes up to the END line.
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    // None for an item added and never saved, which the file never gets.
    bool hasText = false;
    // Kept bytes from where the reading stopped: they stay after every item, new ones too.
    bool endsReading = false;
    std::string text;
};

class MacAppleiCalCalendar : public CPCalendar {
public:
    MacAppleiCalCalendar(ConstStringPtr title, ConstStringPtr tagKey);
    ~MacAppleiCalCalendar() override;

    bool Open() override;
    // Writes the file when changed, then deletes the working copy. The file layer's exceptions
    // pass to the caller.
    void Close() override;
    std::int32_t CountEvents() override;
    bool GetEvent(std::int32_t index, std::unique_ptr<CPCalendarEvent>& event) override;
    bool AddEvent(std::unique_ptr<CPCalendarEvent>& event) override;
    bool RemoveEvent(std::int32_t index) override;
    std::int32_t CountToDos() override;
    bool GetToDo(std::int32_t index, std::unique_ptr<CPCalendarToDo>& toDo) override;
    bool AddToDo(std::unique_ptr<CPCalendarToDo>& toDo) override;
    bool RemoveToDo(std::int32_t index) override;

    // The working copy's bytes into records; the reader of outside bytes.
    void ReadFile(std::string_view bytes);
    // The file's bytes as Close writes them.
    std::string MakeFileBytes() const;

    const std::vector<MacAppleiCalItem>& GetComponents() const { return mComponents; }
    ConstStringPtr GetTagKey() const { return mTagKey; }
    // An item's record by 1-based index over all records; null when there is none of that kind.
    MacAppleiCalItem* GetRecord(std::uint32_t index, std::uint32_t kind);
    void SetChanged() { mChanged = true; }
    bool IsChanged() const { return mChanged; }
    // The folder and the two files, worked out from the title (set by Open).
    const CPFileSpec& GetFileSpec() const { return mFile; }
    const CPFileSpec& GetWorkingCopySpec() const { return mWorkingCopy; }

private:
    // The 1-based index over all records of the n-th record of the kind; 0 when there is none.
    std::uint32_t FindRecord(std::int32_t n, std::uint32_t kind) const;
    std::int32_t CountRecords(std::uint32_t kind) const;
    bool RemoveRecord(std::int32_t n, std::uint32_t kind);
    std::uint32_t AddRecord(std::uint32_t kind);
    template <class Object, class Interface>
    bool GetItem(std::int32_t index, std::uint32_t kind, std::unique_ptr<Interface>& item);
    void WriteFile();

    CPPString mTitle;
    CPFileSpec mFolder{};
    CPFileSpec mFile{};
    CPFileSpec mWorkingCopy{};
    bool mChanged = false;
    CPPString mTagKey;
    std::uint32_t mHeaderLength = 0;
    std::vector<MacAppleiCalItem> mComponents;
    std::uint32_t mComponentsRead = 0;
    // The reading met the calendar's opening line.
    bool mEnteredCalendar = false;
    // The working copy made at Open, as it stands on disk.
    bool mHasWorkingCopy = false;
    std::string mWorkingBytes;
};

// What events and to-dos share: the calendar, the record's index and the item's own text, which
// reaches the record at Save.
class MacAppleiCalCalendarItem {
public:
    MacAppleiCalCalendarItem(MacAppleiCalCalendar& calendar, std::uint32_t index, std::uint32_t kind);
    virtual ~MacAppleiCalCalendarItem() = default;

    // The value of the tag key's property; empty when absent.
    virtual StringPtr GetId(StringPtr id);
    virtual void SetId(ConstStringPtr id);
    virtual void WriteNewItem() = 0;

    const std::string& GetText() const { return mText; }
    // The value of the first property of that key; false when there is none.
    bool FindProperty(std::string_view key, StringPtr value) const;
    // Replaces the first property of that key (its continuation lines too), or appends it.
    void SetProperty(std::string_view key, ConstStringPtr value);
    void SetDateProperty(std::string_view key, CPDate date);

protected:
    // Takes the record's text, or writes a new item's lines when it has none.
    void Load();
    StringPtr GetPropertyText(std::string_view key, StringPtr value) const;
    // Puts a copy of the text into the record; false when the record is gone.
    bool SaveText();
    std::string GetTagKeyText() const;

    MacAppleiCalCalendar& mCalendar;
    std::uint32_t mIndex;
    std::uint32_t mKind;
    std::string mText;
};

// The operations events and to-dos answer alike, over the item's text.
template <class Interface>
class MacAppleiCalItemTexts_T : public Interface, public MacAppleiCalCalendarItem {
public:
    using MacAppleiCalCalendarItem::MacAppleiCalCalendarItem;

    StringPtr GetUID(StringPtr uid) override { return GetId(uid); }
    StringPtr GetTitle(StringPtr title) override { return GetPropertyText("SUMMARY", title); }
    void SetTitle(ConstStringPtr title) override { SetProperty("SUMMARY", title); }
    StringPtr GetNotes(StringPtr notes) override { return GetPropertyText("DESCRIPTION", notes); }
    void SetNotes(ConstStringPtr notes) override { SetProperty("DESCRIPTION", notes); }
    bool Save() override { return SaveText(); }
};

class MacAppleiCalCalendarEvent : public MacAppleiCalItemTexts_T<CPCalendarEvent> {
public:
    MacAppleiCalCalendarEvent(MacAppleiCalCalendar& calendar, std::uint32_t index);

    // Dates are not read back: 0.
    CPDate GetStartDate() override { return 0; }
    void SetStartDate(CPDate date) override;
    CPDate GetEndDate() override { return 0; }
    // A whole-day event ends the next day: the date 86,400 seconds later.
    void SetEndDate(CPDate date) override;
    void SetDates(CPDate start, CPDate end) override;
    bool IsAllDay() override { return true; }
    void SetAllDay(bool) override {}
    void WriteNewItem() override;
};

class MacAppleiCalCalendarToDo : public MacAppleiCalItemTexts_T<CPCalendarToDo> {
public:
    MacAppleiCalCalendarToDo(MacAppleiCalCalendar& calendar, std::uint32_t index);

    CPDate GetDueDate() override { return 0; }
    void SetDueDate(CPDate date) override;
    void WriteNewItem() override;
};
