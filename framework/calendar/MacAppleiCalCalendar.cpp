/*
 * Splits an iCalendar text into records and puts it together again around the changes made to
 * them. ReadFile cuts the bytes into a header, event and to-do records, and kept stretches;
 * MakeFileBytes joins these in order and adds the closing line itself. Event and to-do objects
 * hold a reference to the calendar, a record's index and their own copy of its text, which they
 * edit property by property. SaveText copies that text back and marks the calendar changed, which
 * makes Close write the file. The calendar must therefore outlive its objects, and an item must be
 * saved before Close to reach the file.
 */
#include "framework/calendar/MacAppleiCalCalendar.h"

#include "framework/calendar/ICalPropertyStream.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/DateText.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::uint32_t kDaySeconds = 86400;
constexpr char kCalendarsFolder[] = "calendars";
constexpr char kBegin[] = "BEGIN";
constexpr char kEnd[] = "END";
constexpr char kCalendarValue[] = "VCALENDAR";
constexpr char kEventValue[] = "VEVENT";
constexpr char kToDoValue[] = "VTODO";
// The parameter after the semicolon is part of the key, both when SetProperty looks for the line
// and when it writes it.
constexpr char kEventStart[] = "DTSTART;VALUE=DATE";
constexpr char kEventEnd[] = "DTEND;VALUE=DATE";
constexpr char kToDoDate[] = "DTSTART;TZID=Europe/Paris";
constexpr char kTitleKey[] = "SUMMARY";
constexpr char kNoteKey[] = "DESCRIPTION";

std::string ContentLine(std::string_view key, const char* value) {
    // The temporary Pascal string lives until the whole expression ends, so the pointer is valid
    // throughout the call.
    return MakeICalContentLine(key, CPPString::FromCString(value).GetPtr());
}

const char* ComponentValue(std::uint32_t kind) {
    return kind == MacAppleiCalItem::kEvent ? kEventValue : kToDoValue;
}

// The offset of the calendar's last closing line at or after `from`; the end when there is none.
std::size_t ClosingLineOffset(std::string_view bytes, std::size_t from) {
    // Takes whole raw lines, not parsed properties, so it also works on bytes the property reader
    // gave up on. In "END:VEVENT" CR LF "END:VCALENDAR" the first line takes 12 bytes, so the
    // answer is 12. Each later match replaces the earlier one, which leaves a stray closing line
    // inside the kept bytes.
    std::size_t found = bytes.size();
    for (std::size_t line = from; line < bytes.size();) {
        std::size_t next = bytes.find('\n', line);
        next = next == std::string_view::npos ? bytes.size() : next + 1;
        std::string_view text = bytes.substr(line, next - line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.remove_suffix(1);
        const std::size_t colon = text.find(':');
        if (colon != std::string_view::npos && EqualICalKeys(text.substr(0, colon), kEnd) &&
            EqualICalKeys(text.substr(colon + 1), kCalendarValue))
            found = line;
        line = next;
    }
    return found;
}

void EndWithLineEnd(std::string& text) {
    // Text added next must begin on a line of its own. Empty text is left alone, as a line end
    // there would make a blank line.
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
}

// The title as one file name: a "/" (or a NUL) would reach another folder or cut the path.
CPPString FileNameOfTitle(ConstStringPtr title, const char* extension) {
    CPPString name = CPPString::FromPString(title);
    // Characters of a Pascal string run from 1 to its length, with the length itself at 0. The
    // title "Work/Home" with ".ics" becomes "Work_Home.ics".
    for (int i = 1; i <= name.Length(); ++i)
        if (name.CharAt(i) == '/' || name.CharAt(i) == 0)
            name.GetPtr()[i] = '_';
    return CPPString::ConcatTruncated(name, CPPString::FromCString(extension), CPPString::kMaxLength);
}

std::string ReadWholeFile(const CPFileSpec& spec) {
    CPFileStream stream = CPFileStream::FromFileSpec(spec);
    stream.Open(1);
    std::string bytes(stream.GetSize(), '\0');
    if (!bytes.empty())
        stream.ReadData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Close();
    return bytes;
}

// The lines every new item starts with after its dates: its title, id, sequence and stamp.
std::string NewItemLines(const std::string& uid, CPDate now) {
    // The empty title line gives a later SetTitle a line to replace in place.
    std::string lines = ContentLine(kTitleKey, "");
    lines += ContentLine("UID", uid.c_str());
    lines += ContentLine("SEQUENCE", "1");
    lines += ContentLine("DTSTAMP", MakeICalDateText(now).c_str());
    return lines;
}


}  // namespace

// ---- the calendar ------------------------------------------------------------------------------

MacAppleiCalCalendar::MacAppleiCalCalendar(ConstStringPtr title, ConstStringPtr tagKey)
    : mTitle(CPPString::FromPString(title)), mTagKey(CPPString::FromPString(tagKey)) {}

MacAppleiCalCalendar::~MacAppleiCalCalendar() = default;

bool MacAppleiCalCalendar::Open() {
    try {
        mComponents.clear();
        mHeaderLength = 0;
        mComponentsRead = 0;
        mHasWorkingCopy = false;
        mWorkingBytes.clear();
        CPFileSpec data;
        if (!GetApplicationSupportBaseSpec(data) ||
            !MakeFolderSpecInFolder(data, CPPString::FromCString(kCalendarsFolder), mFolder))
            return false;
        const CPPString fileName = FileNameOfTitle(mTitle, ".ics");
        const CPPString copyName = FileNameOfTitle(mTitle, ".temp");
        // Cleared before they are worked out, so that a spec which could not be made shows as an
        // empty path in the test below.
        mFile = {};
        mWorkingCopy = {};
        MakeFileSpecInFolder(mFolder, fileName, mFile);
        MakeFileSpecInFolder(mFolder, copyName, mWorkingCopy);
        if (mFile.path[0] == 0 || mWorkingCopy.path[0] == 0)
            return false;
        // A calendar without a file opens empty and has no working copy; Close creates the file if
        // something was changed.
        if (!FileSpecIsFile(mFile))
            return true;
        // A copy left by an earlier run is removed to make room for the new one.
        if (FileSpecIsFile(mWorkingCopy))
            DeleteFileSpec(mWorkingCopy);
        if (!CopyFileSpecToFolder(mFile, mFolder, copyName))
            return false;
        // Set as soon as the copy exists, so that Close deletes it even when reading it fails.
        mHasWorkingCopy = true;
        mWorkingBytes = ReadWholeFile(mWorkingCopy);
        ReadFile(mWorkingBytes);
        return true;
    } catch (...) {
        return false;
    }
}

void MacAppleiCalCalendar::Close() {
    // Writing comes before the copy is dropped: MakeFileBytes uses mHasWorkingCopy to choose the
    // file's own header, and with the flag cleared it would write a new one.
    if (mChanged)
        WriteFile();
    if (mHasWorkingCopy) {
        DeleteFileSpec(mWorkingCopy);
        mHasWorkingCopy = false;
    }
}

void MacAppleiCalCalendar::ReadFile(std::string_view bytes) {
    mComponents.clear();
    mHeaderLength = 0;
    mComponentsRead = 0;
    mEnteredCalendar = false;
    // Open passes a view of mWorkingBytes itself, which needs no copy. Other bytes are copied,
    // because MakeFileBytes later cuts the header out of mWorkingBytes.
    if (bytes.data() != mWorkingBytes.data())
        mWorkingBytes.assign(bytes);
    constexpr std::size_t kNone = std::string_view::npos;
    struct Opened {
        bool open = false;
        std::size_t start = 0;
    };
    Opened opened[2];  // the event, the to-do
    bool inCalendar = false;
    // Where the bytes that no record holds yet begin, once the header is known.
    std::size_t pending = kNone;
    // Stores a stretch as a kept record; an unset or empty range adds nothing. The length counts
    // the bytes as read, without a line end added to the text.
    auto keep = [&](std::size_t from, std::size_t to, bool endsReading) {
        if (from == kNone || to <= from)
            return;
        MacAppleiCalItem item;
        item.kind = MacAppleiCalItem::kKept;
        item.endsReading = endsReading;
        item.start = static_cast<std::uint32_t>(from);
        item.length = static_cast<std::uint32_t>(to - from);
        item.hasText = true;
        item.text.assign(bytes.substr(from, to - from));
        EndWithLineEnd(item.text);
        mComponents.push_back(std::move(item));
    };
    auto nothingOpen = [&] { return !opened[0].open && !opened[1].open; };
    // What stands from where the reading stopped is kept up to the calendar's closing line, after
    // every item; before any item, the header ends there.
    auto stop = [&](std::size_t at) {
        // Outside the calendar there is nothing to keep, which is also the case at a normal end of
        // the bytes, after the closing line.
        if (!inCalendar)
            return;
        if (pending == kNone && mHeaderLength == 0) {
            mHeaderLength = static_cast<std::uint32_t>(at);
            pending = at;
        }
        if (pending != kNone)
            keep(pending, ClosingLineOffset(bytes, pending), true);
    };

    ICalPropertyStream stream(bytes);
    std::string key;
    std::string value;
    std::size_t p = 0;
    while (true) {
        // Reading ends here both at the end of the bytes and at a line that cannot be read; p is
        // where the rest begins. If an item is still open then, pending stands at its BEGIN line,
        // so it is kept whole.
        if (!stream.ReadProperty(key, value, p)) {
            stop(p);
            mComponentsRead = static_cast<std::uint32_t>(mComponents.size());
            return;
        }
        const bool begin = EqualICalKeys(key, kBegin);
        const bool end = !begin && EqualICalKeys(key, kEnd);
        if (!begin && !end)
            continue;
        if (EqualICalKeys(value, kCalendarValue)) {
            // An opening line inside a calendar or a closing line outside one breaks the nesting,
            // and the reading stops there.
            if (begin == inCalendar) {
                stop(p);
                return;
            }
            // Keeps what stands between the last item and the closing line. The closing line is
            // left out, since MakeFileBytes writes its own.
            if (end && nothingOpen())
                keep(pending, p, false);
            pending = kNone;
            inCalendar = begin;
            mEnteredCalendar = mEnteredCalendar || begin;
            continue;
        }
        if (!inCalendar)
            continue;
        const int which = EqualICalKeys(value, kEventValue) ? 0 : EqualICalKeys(value, kToDoValue) ? 1 : -1;
        // Other components, such as an alarm or a time zone, make no record. Their lines stay in
        // the header, in the open item's text or in the next kept stretch, depending on where they
        // stand.
        if (which < 0)
            continue;
        Opened& component = opened[which];
        if (begin && !component.open) {
            // The first item ends the header. If "BEGIN:VCALENDAR" CR LF is all that precedes it,
            // the header is 17 bytes, and "BEGIN:VEVENT" CR LF puts the item's start at 31. With
            // pending set to the same offset, the keep below finds an empty range.
            if (mHeaderLength == 0) {
                mHeaderLength = static_cast<std::uint32_t>(p);
                pending = p;
            }
            if (nothingOpen()) {
                keep(pending, p, false);
                pending = p;
            }
            component.open = true;
            component.start = stream.GetPosition();
        } else if (end && component.open) {
            component.open = false;
            MacAppleiCalItem item;
            item.kind = which == 0 ? MacAppleiCalItem::kEvent : MacAppleiCalItem::kToDo;
            item.start = static_cast<std::uint32_t>(component.start);
            // p is the start of the END line, so the text holds neither BEGIN nor END. With a
            // start of 31 and one line "SUMMARY:A" CR LF, p is 42 and the length 11.
            item.length = static_cast<std::uint32_t>(p - component.start);
            item.hasText = true;
            item.text.assign(bytes.substr(component.start, p - component.start));
            mComponents.push_back(std::move(item));
            if (nothingOpen())
                pending = stream.GetPosition();
        }
    }
}

std::string MacAppleiCalCalendar::MakeFileBytes() const {
    // Nothing was recognised and nothing added, so the bytes go back unchanged.
    if (mHasWorkingCopy && mHeaderLength == 0 && mComponents.empty())
        return mWorkingBytes;
    std::string out;
    if (mHasWorkingCopy && mHeaderLength > 0) {
        out = mWorkingBytes.substr(0, mHeaderLength);
        EndWithLineEnd(out);
    } else if (mHasWorkingCopy && mEnteredCalendar) {
        // A file without events or to-dos keeps its lines before its closing line.
        out = mWorkingBytes.substr(0, ClosingLineOffset(mWorkingBytes, 0));
        EndWithLineEnd(out);
    } else {
        out = ContentLine(kBegin, kCalendarValue);
        out += ContentLine("VERSION", "2.0");
        out += ContentLine("PRODID", "Quillora");
        out += MakeICalContentLine("X-WR-CALNAME", mTitle);
        out += ContentLine("X-WR-TIMEZONE;VALUE=TEXT", "Europe/Paris");
        out += ContentLine("CALSCALE", "GREGORIAN");
    }
    for (const MacAppleiCalItem& item : mComponents) {
        // An item added but not saved has a record, and so a place in the counts, but no lines to
        // write.
        if (!item.hasText)
            continue;
        // Kept bytes already include their BEGIN and END lines; items get theirs below.
        if (item.kind == MacAppleiCalItem::kKept) {
            out += item.text;
            continue;
        }
        out += ContentLine(kBegin, ComponentValue(item.kind));
        out += item.text;
        out += ContentLine(kEnd, ComponentValue(item.kind));
    }
    out += ContentLine(kEnd, kCalendarValue);
    return out;
}

void MacAppleiCalCalendar::WriteFile() {
    // The bytes are complete before the file is touched, so a failure in making them leaves the
    // old file as it was.
    const std::string bytes = MakeFileBytes();
    CPFileStream stream = CPFileStream::FromFileSpec(mFile);
    stream.Create(0, 0, true, false);
    stream.Open(3);
    if (!bytes.empty())
        stream.WriteData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Close();
    // Cleared last: if writing throws, the calendar still counts as changed and another Close
    // tries again.
    mChanged = false;
}

std::uint32_t MacAppleiCalCalendar::FindRecord(std::int32_t n, std::uint32_t kind) const {
    if (n <= 0)
        return 0;
    std::int32_t seen = 0;
    for (std::size_t i = 0; i < mComponents.size(); ++i)
        if (mComponents[i].kind == kind && ++seen == n)
            return static_cast<std::uint32_t>(i + 1);
    return 0;
}

std::int32_t MacAppleiCalCalendar::CountRecords(std::uint32_t kind) const {
    return static_cast<std::int32_t>(std::count_if(mComponents.begin(), mComponents.end(),
                                                   [kind](const MacAppleiCalItem& item) { return item.kind == kind; }));
}

MacAppleiCalItem* MacAppleiCalCalendar::GetRecord(std::uint32_t index, std::uint32_t kind) {
    if (index == 0 || index > mComponents.size() || mComponents[index - 1].kind != kind)
        return nullptr;
    // Points into the vector, so it must not be kept across an added or removed record.
    return &mComponents[index - 1];
}

bool MacAppleiCalCalendar::RemoveRecord(std::int32_t n, std::uint32_t kind) {
    const std::uint32_t index = FindRecord(n, kind);
    if (index == 0)
        return false;
    // Later records move down by one, so an index over all records that was taken before this may
    // no longer name the same item.
    mComponents.erase(mComponents.begin() + (index - 1));
    mChanged = true;
    return true;
}

std::uint32_t MacAppleiCalCalendar::AddRecord(std::uint32_t kind) {
    MacAppleiCalItem item;
    item.kind = kind;
    auto at = mComponents.end();
    // Steps back over kept bytes from where the reading stopped, so new items come before them.
    // With an event followed by such a record, the new one goes between them and 2 is returned.
    while (at != mComponents.begin() && std::prev(at)->endsReading)
        --at;
    at = mComponents.insert(at, std::move(item));
    mChanged = true;
    return static_cast<std::uint32_t>(at - mComponents.begin() + 1);
}

template <class Object, class Interface>
bool MacAppleiCalCalendar::GetItem(std::int32_t index, std::uint32_t kind, std::unique_ptr<Interface>& item) {
    const std::uint32_t record = FindRecord(index, kind);
    if (record == 0)
        return false;
    // The object gets the index over all records, not the caller's index among its kind.
    item = std::make_unique<Object>(*this, record);
    return true;
}

std::int32_t MacAppleiCalCalendar::CountEvents() {
    return CountRecords(MacAppleiCalItem::kEvent);
}

bool MacAppleiCalCalendar::GetEvent(std::int32_t index, std::unique_ptr<CPCalendarEvent>& event) {
    return GetItem<MacAppleiCalCalendarEvent>(index, MacAppleiCalItem::kEvent, event);
}

bool MacAppleiCalCalendar::AddEvent(std::unique_ptr<CPCalendarEvent>& event) {
    // The new record has no text, so the object's constructor writes the starting lines into the
    // object; the record gets them at Save.
    event = std::make_unique<MacAppleiCalCalendarEvent>(*this, AddRecord(MacAppleiCalItem::kEvent));
    return true;
}

bool MacAppleiCalCalendar::RemoveEvent(std::int32_t index) {
    return RemoveRecord(index, MacAppleiCalItem::kEvent);
}

std::int32_t MacAppleiCalCalendar::CountToDos() {
    return CountRecords(MacAppleiCalItem::kToDo);
}

bool MacAppleiCalCalendar::GetToDo(std::int32_t index, std::unique_ptr<CPCalendarToDo>& toDo) {
    return GetItem<MacAppleiCalCalendarToDo>(index, MacAppleiCalItem::kToDo, toDo);
}

bool MacAppleiCalCalendar::AddToDo(std::unique_ptr<CPCalendarToDo>& toDo) {
    toDo = std::make_unique<MacAppleiCalCalendarToDo>(*this, AddRecord(MacAppleiCalItem::kToDo));
    return true;
}

bool MacAppleiCalCalendar::RemoveToDo(std::int32_t index) {
    return RemoveRecord(index, MacAppleiCalItem::kToDo);
}

// ---- the items ---------------------------------------------------------------------------------

MacAppleiCalCalendarItem::MacAppleiCalCalendarItem(MacAppleiCalCalendar& calendar, std::uint32_t index,
                                                   std::uint32_t kind)
    : mCalendar(calendar), mIndex(index), mKind(kind) {}

void MacAppleiCalCalendarItem::Load() {
    const MacAppleiCalItem* record = mCalendar.GetRecord(mIndex, mKind);
    // A record that is gone is treated like one without text: the object starts with a new item's
    // lines.
    if (record != nullptr && record->hasText)
        mText = record->text;
    else
        WriteNewItem();
}

bool MacAppleiCalCalendarItem::FindProperty(std::string_view key, StringPtr value) const {
    ICalPropertyStream stream(mText);
    std::string readKey;
    std::string readValue;
    std::size_t start = 0;
    while (stream.ReadProperty(readKey, readValue, start)) {
        if (EqualICalKeys(readKey, key)) {
            // The first byte of a Pascal string holds its length, so at most 255 bytes fit: a
            // value of 300 is cut to 255. The caller's buffer needs 256 bytes, and is left
            // untouched when the key is not found.
            const std::size_t length = std::min<std::size_t>(readValue.size(), 255);
            value[0] = static_cast<unsigned char>(length);
            std::copy_n(readValue.begin(), length, value + 1);
            return true;
        }
    }
    return false;
}

StringPtr MacAppleiCalCalendarItem::GetPropertyText(std::string_view key, StringPtr value) const {
    if (!FindProperty(key, value))
        value[0] = 0;
    return value;
}

void MacAppleiCalCalendarItem::SetProperty(std::string_view key, ConstStringPtr value) {
    const std::string line = MakeICalContentLine(key, value);
    ICalPropertyStream stream(mText);
    std::string readKey;
    std::string readValue;
    std::size_t start = 0;
    while (stream.ReadProperty(readKey, readValue, start)) {
        if (EqualICalKeys(readKey, key)) {
            mText.replace(start, stream.GetPosition() - start, line);
            // Leaves at once, as the stream's offsets no longer fit the changed text.
            return;
        }
    }
    // Without this, a last line lacking its line end would run together with the new one.
    EndWithLineEnd(mText);
    mText += line;
}

void MacAppleiCalCalendarItem::SetDateProperty(std::string_view key, CPDate date) {
    SetProperty(key, CPPString::FromCString(MakeICalDateText(date).c_str()));
}

StringPtr MacAppleiCalCalendarItem::GetId(StringPtr id) {
    // GetUID comes here too, so the id reported is the tag key's property and not the UID line; a
    // new item has the same value in both.
    return GetPropertyText(GetTagKeyText(), id);
}

void MacAppleiCalCalendarItem::SetId(ConstStringPtr id) {
    SetProperty(GetTagKeyText(), id);
}

std::string MacAppleiCalCalendarItem::GetTagKeyText() const {
    // The length is passed along because a Pascal string has no closing NUL: a key of 5 characters
    // is read from bytes 1 to 5.
    return std::string(reinterpret_cast<const char*>(mCalendar.GetTagKey() + 1), mCalendar.GetTagKey()[0]);
}

bool MacAppleiCalCalendarItem::SaveText() {
    // Looked up again at every save, because the vector may have moved its records since Load.
    MacAppleiCalItem* record = mCalendar.GetRecord(mIndex, mKind);
    if (record == nullptr)
        return false;
    // The record gets a copy, so later edits to the object need another Save.
    record->text = mText;
    record->hasText = true;
    mCalendar.SetChanged();
    return true;
}


MacAppleiCalCalendarEvent::MacAppleiCalCalendarEvent(MacAppleiCalCalendar& calendar, std::uint32_t index)
    : MacAppleiCalItemTexts_T<CPCalendarEvent>(calendar, index, MacAppleiCalItem::kEvent) {
    // Called here and not in the base constructor, where WriteNewItem would still be pure virtual.
    // The to-do's constructor does the same.
    Load();
}

void MacAppleiCalCalendarEvent::SetStartDate(CPDate date) {
    SetDateProperty(kEventStart, date);
}

void MacAppleiCalCalendarEvent::SetEndDate(CPDate date) {
    // In iCalendar the end date is the first day after the event: for an event whose last day is 3
    // May, 4 May is written.
    SetDateProperty(kEventEnd, date + kDaySeconds);
}

void MacAppleiCalCalendarEvent::SetDates(CPDate start, CPDate end) {
    SetStartDate(start);
    SetEndDate(end);
}

void MacAppleiCalCalendarEvent::WriteNewItem() {
    const CPDate now = GetCurrentCPDate();
    const std::string uid = MakeICalUid();
    // A new event covers today alone: it starts today and ends, by the same rule, tomorrow.
    mText = ContentLine(kEventStart, MakeICalDateText(now).c_str());
    mText += ContentLine(kEventEnd, MakeICalDateText(now + kDaySeconds).c_str());
    mText += NewItemLines(uid, now);
    // The tag key repeats the UID, so GetId has an answer before SetId is ever called.
    mText += ContentLine(GetTagKeyText(), uid.c_str());
}

MacAppleiCalCalendarToDo::MacAppleiCalCalendarToDo(MacAppleiCalCalendar& calendar, std::uint32_t index)
    : MacAppleiCalItemTexts_T<CPCalendarToDo>(calendar, index, MacAppleiCalItem::kToDo) {
    Load();
}

void MacAppleiCalCalendarToDo::SetDueDate(CPDate date) {
    // Uses the key that WriteNewItem gives a new to-do, so that line is replaced and no second one
    // is added.
    SetDateProperty(kToDoDate, date);
}

void MacAppleiCalCalendarToDo::WriteNewItem() {
    const CPDate now = GetCurrentCPDate();
    const std::string uid = MakeICalUid();
    mText = ContentLine(kToDoDate, MakeICalDateText(now).c_str());
    mText += NewItemLines(uid, now);
    // A new to-do starts with an empty notes line; an event has none until SetNotes appends it.
    mText += ContentLine(kNoteKey, "");
    mText += ContentLine(GetTagKeyText(), uid.c_str());
}
