/*
 * Holds a web page's source as one handle, its parsed item list and its header properties, and
 * offers index lookups, scoped searches and text dumps over them. Loading and parsing are separate
 * steps: items come from Parse, so it has to run after a source is set and before items are
 * searched. Searches move a marker, and the next search starts from there. The text of a cell is
 * read through a second class that takes a byte range of the page's source, parses that range into
 * runs and copies text out of it. That class keeps only a pointer to the page, so the page must
 * outlive it.
 */
#include "framework/internet/html/CPHtmlWebPage.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::int16_t kHtmlBadIndex = 7;

// Copies the length byte and the characters it counts, so "abc" moves 4 bytes. Bytes past the text
// are left as they were, and the destination needs room for the source's length plus one.
void CopyPageText(StringPtr destination, ConstStringPtr source) {
    std::memcpy(destination, source, source[0] + 1u);
}

// The scope walk shared by the page's items and a cell's runs: `levelAt` gives an item's level,
// `accepts` whether it counts. Answers the index found, or 0.
template <typename LevelAt, typename Accepts>
std::int16_t WalkHtmlScope(std::int16_t count, std::int16_t marker, std::int16_t scope, LevelAt levelAt,
                           Accepts accepts) {
    // The scope constants are compared as a range, so their values must stay contiguous, with
    // After lowest and Descendants highest.
    if (count <= 0 || scope < kHtmlScopeAfter || scope > kHtmlScopeDescendants)
        return 0;
    // A marker of 0 means no search has succeeded yet. The other two scopes then start from item
    // 1, and since the walk looks only past its start, item 1 itself is never the answer.
    if (marker < 1) {
        // The walks below the starting item begin after the marker itself: nothing below item 1.
        if (scope == kHtmlScopeChildren || scope == kHtmlScopeDescendants)
            return 0;
        marker = 1;
    }
    if (marker > count)
        return 0;
    // With levels 1, 2, 3, 3, 2 and the marker at item 2, the children and descendants are items 3
    // and 4, the walk ending at item 5, while the only sibling found is item 5.
    const std::int16_t baseLevel = levelAt(marker);
    // The counter is wider than the index type: with 32767 items a 16-bit counter would wrap
    // instead of passing the count.
    for (std::int32_t i = marker + 1; i <= count; ++i) {
        const std::int16_t level = levelAt(static_cast<std::int16_t>(i));
        bool inScope = true;
        switch (scope) {
        case kHtmlScopeSiblings:
            // A lower level means the parent's part of the list has ended, so later items at the
            // same level belong elsewhere.
            if (level < baseLevel)
                return 0;
            inScope = level == baseLevel;
            break;
        case kHtmlScopeChildren:
            // An item back at the starting level, or above it, closes the subtree. Deeper items
            // than the direct children are stepped over, not taken as an end.
            if (level <= baseLevel)
                return 0;
            inScope = level == baseLevel + 1;
            break;
        case kHtmlScopeDescendants:
            if (level <= baseLevel)
                return 0;
            break;
        default:
            break;
        }
        // The scope is tested first, so the caller's test runs once for an in-scope item, in list
        // order. Callers that count matches depend on this.
        if (inScope && accepts(static_cast<std::int16_t>(i)))
            return static_cast<std::int16_t>(i);
    }
    return 0;
}

// The occurrence-th item of the kind in the scope, or 0.
template <typename LevelAt, typename KindAt>
std::int16_t FindHtmlOccurrence(std::int16_t count, std::int16_t marker, std::uint8_t kind, std::int16_t occurrence,
                                std::int16_t scope, LevelAt levelAt, KindAt kindAt) {
    // Occurrences count from 1. Zero or a negative number could never equal the running count, so
    // the walk is spared.
    if (occurrence < 1)
        return 0;
    std::int16_t seen = 0;
    // The count moves only when the kind matches, because && skips the increment otherwise. For
    // kinds Row, Data, Row and occurrence 2, the third item gives seen == 2 and ends the walk.
    return WalkHtmlScope(count, marker, scope, levelAt,
                         [&](std::int16_t i) { return kindAt(i) == kind && ++seen == occurrence; });
}

void WriteNumberField(CPTabCrStream& stream, std::int32_t n) {
    Str255 text;
    NumToPString(n, text);
    stream.WriteField(text, false);
}

// An empty word still writes a field, which lets callers close a record when the last value is
// absent.
void WriteWordField(CPTabCrStream& stream, const char* word, bool endOfRecord) {
    stream.WriteField(CPPString::FromCString(word), endOfRecord);
}

// A dump made in memory, then written to a new text file.
template <typename Write>
void SaveHtmlDump(const CPFileSpec& file, bool sized, Write write) {
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    // An existing file is deleted before the new one is created, so nothing of a longer earlier
    // dump can remain behind the new text.
    if (stream.Exists())
        stream.Delete();
    stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
    stream.Open(CPFileStream::kWrite);
    // With `sized` the writer works on the file stream directly. Otherwise the file gets its
    // content in a single write, and a writer that throws leaves the new file empty rather than
    // half filled.
    if (sized) {
        write(stream);
        return;
    }
    CPHandleStream memory(true, true);
    write(memory);
    stream.WriteHandleContent(memory.GetHandle());
}

}  // namespace

// CPHtmlWebPage

CPHtmlWebPage::CPHtmlWebPage() = default;

CPHtmlWebPage::CPHtmlWebPage(CPHtmlWebSession* session, ConstStringPtr url, Handle source) {
    SetSource(session, url, source);
}

CPHtmlWebPage::CPHtmlWebPage(const CPFileSpec& file) {
    LoadFromFile(file);
}

// The page takes over the handle and disposes it in its destructor, so the caller must not dispose
// it as well.
CPHtmlWebPage::CPHtmlWebPage(Handle source) : mSource(source) {}

CPHtmlWebPage::~CPHtmlWebPage() {
    DisposeHandleAndClear(mSource);
}

void CPHtmlWebPage::GetURL(StringPtr url) const {
    CopyPageText(url, mURL);
}

void CPHtmlWebPage::GetBaseURL(StringPtr url) const {
    CopyPageText(url, mURL);
    int lastSlash = 0;
    for (int i = 1; i <= mURL[0]; ++i)
        if (mURL[i] == '/')
            lastSlash = i;
    const int scheme = FindPString(mURL, CPPString::FromCString("://"), true);
    if (scheme > 0 && lastSlash <= scheme + 2) {
        // Nothing after the host: the host and a '/' are the base, never a cut inside it.
        int hostEnd = scheme + 3;
        while (hostEnd <= mURL[0] && mURL[hostEnd] != '?' && mURL[hostEnd] != '#')
            ++hostEnd;
        url[0] = static_cast<unsigned char>(hostEnd - 1);
        // A Pascal string holds 255 characters at most. At that length the '/' is left out, since
        // the length byte would wrap to 0.
        if (url[0] < 255)
            url[++url[0]] = '/';
        return;
    }
    url[0] = static_cast<unsigned char>(lastSlash);
}

void CPHtmlWebPage::GetProperties(CPArray_T<CPHtmlPageProp>& properties) const {
    properties.AssignFrom(mProperties);
}

// Takes ownership of the source. The URL is copied, and the properties are copied from the
// session, or emptied without one, so headers of an earlier page do not stay.
void CPHtmlWebPage::SetSource(CPHtmlWebSession* session, ConstStringPtr url, Handle source) {
    // Setting the handle the page already holds must not dispose it, or the page would keep a dead
    // handle.
    if (source != mSource)
        DisposeHandleAndClear(mSource);
    mSource = source;
    CopyPageText(mURL, url);
    if (session != nullptr)
        session->CopyHeaders(mProperties);
    else
        mProperties.RemoveAll();
}

void CPHtmlWebPage::LoadFromFile(const CPFileSpec& file) {
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Open(CPFileStream::kRead);
    stream.SetPosition(0, CPStream::kFromStart);
    // The new source is read before the old one is disposed: if opening or reading throws, the
    // page still has its earlier source, items and URL.
    Handle source = stream.ReadToHandle();
    DisposeHandleAndClear(mSource);
    mProperties.RemoveAll();
    // Item positions are offsets into the old source, so the list is emptied together with it.
    mItems.RemoveAll();
    const CPPString path = CPPString::FromFileSpecPath(file);
    CopyPageText(mURL, path);
    mSource = source;
}

void CPHtmlWebPage::GetSourceText(StringPtr text) const {
    const std::uint32_t size = platform::GetHandleSize(mSource);
    // The size is limited before it is narrowed to a byte; 256 would otherwise become length 0.
    text[0] = static_cast<unsigned char>(size > 255 ? 255 : size);
    if (text[0] > 0)
        std::memcpy(text + 1, platform::HandleData(mSource), text[0]);
}

bool CPHtmlWebPage::Parse() {
    if (mSource == nullptr)
        return false;
    // The parser works on a raw pointer into the handle's block, so the block must stay in place
    // until it is done. The lock ends with the scope.
    CPStackHandleLock lock(mSource);
    ParseHtmlItems(lock.GetPtr(), platform::GetHandleSize(mSource), mItems);
    return true;
}

// The cast holds because a page records at most 32767 items, the largest 16-bit index.
std::int16_t CPHtmlWebPage::CountItems() const {
    return static_cast<std::int16_t>(mItems.GetCount());
}

// Only the lower bound is checked here; an index past the end is refused by the list's own checked
// access.
void CPHtmlWebPage::GetItem(std::int16_t index, CPHtmlParserItem& item) const {
    if (index < 1)
        throw CPException::FromCode(kHtmlBadIndex);
    mItems.GetItem(static_cast<std::uint32_t>(index), item);
}

std::uint32_t CPHtmlWebPage::GetItemPosition(std::int16_t index) const {
    // Position reads without a check, so both bounds have to be tested before the call.
    if (index < 1 || static_cast<std::uint32_t>(index) > mItems.GetCount())
        throw CPException::FromCode(kHtmlBadIndex);
    return mItems.Position(static_cast<std::uint32_t>(index));
}

// Picks the text to compare: the item's name when `field` is not 0, otherwise a cell's text or
// another item's value. A header or cell keeps no text in its item, so it is read from the source
// each time.
bool CPHtmlWebPage::ItemMatches(std::int16_t index, const CPHtmlParserItem& item, std::int16_t mode,
                                ConstStringPtr text, std::int16_t field) const {
    Str255 itemText = {0};
    if (field != 0) {
        GetHtmlItemName(item, itemText);
    } else if (item.kind == kHtmlItemHeader || item.kind == kHtmlItemData) {
        // End index 0 stops the range at the next item. For a cell holding "Total" and then a
        // link, the text is what stands before the link, not the link's own words.
        CPHtmlWebData cell(*this, index, 0);
        if (cell.Parse())
            cell.GetText(0, itemText, false);
    } else {
        GetHtmlItemValue(item, itemText, 0);
    }
    // An item with no text matches in no mode, not even "not equal", so a search for cells that
    // differ from "x" passes over empty ones.
    if (itemText[0] == 0)
        return false;
    switch (mode) {
    case kHtmlMatchEqual:
        return EqualPStrings(itemText, text, false);
    case kHtmlMatchNotEqual:
        return !EqualPStrings(itemText, text, false);
    case kHtmlMatchBeginsWith:
        return PStringBeginsWith(itemText, text, false);
    case kHtmlMatchContains:
        return FindPString(itemText, text, false) > 0;
    default:
        return false;
    }
}

bool CPHtmlWebPage::FindItem(std::uint8_t kind, std::int16_t occurrence, std::int16_t scope) {
    // Kinds and levels read in place: a walk steps over many items to find one.
    const std::int16_t found = FindHtmlOccurrence(
        CountItems(), mMarker, kind, occurrence, scope, [&](std::int16_t i) { return mItems.Level(i); },
        [&](std::int16_t i) { return mItems.Kind(i); });
    // The marker moves only on success. After a failed search the next one starts from the same
    // place, so callers can try another kind or scope.
    if (found == 0)
        return false;
    mMarker = found;
    return true;
}

bool CPHtmlWebPage::FindMatchingItem(std::uint8_t kind, std::int16_t mode, ConstStringPtr text, std::int16_t field,
                                     std::int16_t scope) {
    CPHtmlParserItem item;
    const std::int16_t found = WalkHtmlScope(
        CountItems(), mMarker, scope, [&](std::int16_t i) { return mItems.Level(i); },
        [&](std::int16_t i) {
            // The kind is read in place first, so the full item with its four texts is built only
            // for candidates of the right kind.
            if (mItems.Kind(i) != kind)
                return false;
            GetItem(i, item);
            return ItemMatches(i, item, mode, text, field);
        });
    if (found == 0)
        return false;
    mMarker = found;
    return true;
}

void CPHtmlWebPage::SaveSourceToFile(const CPFileSpec& file) const {
    SaveHtmlDump(file, true, [this](CPStream& stream) { WriteSource(stream); });
}

void CPHtmlWebPage::WriteSource(CPStream& stream) const {
    stream.WriteSizedHandle(mSource, CPDataEncoding::Native());
}

void CPHtmlWebPage::WriteProperties(CPStream& stream) const {
    WriteTracedProperties(stream, nullptr);
}

// Writes one record per property, name then value. With a `cookie`, that text is written in place
// of the Cookie property's value; the stored properties do not change.
void CPHtmlWebPage::WriteTracedProperties(CPStream& stream, ConstStringPtr cookie) const {
    CPTabCrStream fields(stream, true);
    CPHtmlPageProp property;
    for (std::uint32_t i = 1; i <= mProperties.GetCount(); ++i) {
        mProperties.GetItem(i, property);
        // 165 is a bullet in Mac Roman.
        fields.WriteField(CPPString::Concat(CPPString::FromChar(165), property.name), false);
        const bool replaced = cookie != nullptr && EqualPStrings(property.name, CPPString::FromCString("Cookie"), false);
        fields.WriteField(replaced ? cookie : property.value, true);
    }
}

void CPHtmlWebPage::SavePropertiesToFile(const CPFileSpec& file) const {
    SaveHtmlDump(file, true, [this](CPStream& stream) { WriteProperties(stream); });
}

// One record per item: number, level, as many empty fields as the level, the kind's word, then its
// texts. Item 3, a row at level 2, gives "3", "2", two empty fields and "Row". Exactly one field
// of a record, the last, is written with the end flag.
void CPHtmlWebPage::WriteItems(CPStream& stream) const {
    CPTabCrStream fields(stream, true);
    CPHtmlParserItem item;
    const std::int16_t count = CountItems();
    for (std::int16_t i = 1; i <= count; ++i) {
        GetItem(i, item);
        WriteNumberField(fields, i);
        WriteNumberField(fields, item.level);
        // Levels can be negative; the loop then does not run and the record has no indent.
        for (int indent = 0; indent < item.level; ++indent)
            fields.WriteField(CPPString(), false);
        const CPPString empty;
        switch (item.kind) {
        case kHtmlItemPage:
            WriteWordField(fields, "Page", true);
            break;
        case kHtmlItemFrameSet:
            WriteWordField(fields, "FrameSet", true);
            break;
        case kHtmlItemTable:
            WriteWordField(fields, "Table", true);
            break;
        case kHtmlItemRow:
            WriteWordField(fields, "Row", true);
            break;
        case kHtmlItemFrame:
            WriteWordField(fields, "Frame", false);
            fields.WriteField(item.text1, false);
            fields.WriteField(item.text2, true);
            break;
        case kHtmlItemForm:
            WriteWordField(fields, "Form", false);
            // The order differs from the item's own: action, method and target come first and the
            // form's name closes the record.
            fields.WriteField(item.text2, false);
            fields.WriteField(item.text3, false);
            fields.WriteField(item.text4, false);
            fields.WriteField(item.text1, true);
            break;
        case kHtmlItemHeader:
        case kHtmlItemData: {
            Str255 text = {0};
            CPHtmlWebData cell(*this, i, 0);
            if (cell.Parse())
                cell.GetText(0, text, false);
            WriteWordField(fields, item.kind == kHtmlItemHeader ? "Header" : "Data", false);
            fields.WriteField(text, true);
            break;
        }
        case kHtmlItemLink:
            WriteWordField(fields, "Link", false);
            // A link is written as target, href, onclick, so the second text comes before the
            // first.
            fields.WriteField(item.text2, false);
            fields.WriteField(item.text1, false);
            fields.WriteField(item.text3, true);
            break;
        case kHtmlItemImage:
            WriteWordField(fields, "Image", false);
            fields.WriteField(item.text1, false);
            fields.WriteField(item.text2, true);
            break;
        case kHtmlItemInput:
            WriteWordField(fields, "Input", false);
            fields.WriteField(item.text1, false);
            fields.WriteField(item.text2, false);
            fields.WriteField(item.text3, false);
            // The field is written empty when the flag is off, because it also ends the record.
            WriteWordField(fields, item.flag != 0 ? "Checked" : "", true);
            break;
        case kHtmlItemSelect:
            WriteWordField(fields, "Select", false);
            fields.WriteField(item.text1, true);
            break;
        case kHtmlItemOption:
            WriteWordField(fields, "Option", false);
            fields.WriteField(item.text1, false);
            fields.WriteField(item.text2, false);
            WriteWordField(fields, item.flag != 0 ? "Selected" : "", true);
            break;
        default:
            WriteWordField(fields, "Undefined", true);
            break;
        }
    }
}

void CPHtmlWebPage::SaveItemsToFile(const CPFileSpec& file) const {
    SaveHtmlDump(file, false, [this](CPStream& stream) { WriteItems(stream); });
}

// Compares the handles, not their bytes: two pages loaded separately from equal text are not the
// same, nor are two pages without a source.
bool CPHtmlWebPage::HasSameSource(const CPHtmlWebPage& other) const {
    return mSource != nullptr && mSource == other.mSource;
}

// CPHtmlWebData

namespace {

// The range of the page's source from the item to the end item, to the next item (end index 0),
// or to the end of the source; the page has a source.
void ItemRange(const CPHtmlWebPage& page, std::int16_t itemIndex, std::int16_t endIndex, std::uint32_t& start,
               std::uint32_t& length) {
    const std::uint32_t size = platform::GetHandleSize(page.GetSource());
    const std::uint32_t position = page.GetItemPosition(itemIndex);
    // Positions come from the last parse, so they are held within the handle's present size before
    // bytes are read from them.
    start = position < size ? position : size;
    std::uint32_t end = size;
    const std::int16_t count = page.CountItems();
    // An item's position lies after its tag, so the range up to the end item includes that item's
    // opening tag. An end index past the count or below 0 keeps the end of the source.
    if (endIndex >= 1 && endIndex <= count)
        end = page.GetItemPosition(endIndex);
    else if (endIndex == 0 && itemIndex < count)
        end = page.GetItemPosition(static_cast<std::int16_t>(itemIndex + 1));
    // An end before the item leaves an empty range.
    end = end < size ? end : size;
    length = end > start ? end - start : 0;
}

// Where the first '<' of the bytes is, `length` when none. A cell's few characters are looked at
// eight at a time, in place: a library search costs more on so few.
std::uint32_t FirstTag(const std::uint8_t* bytes, std::uint32_t length) {
    std::uint32_t at = 0;
    // The word trick needs the first byte in memory to be the lowest of the word. On other byte
    // orders the plain loop below does the whole search.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHighs = 0x8080808080808080u;
        // A step is taken only when eight whole bytes remain, so nothing past the range is read.
        for (; at + 8 <= length; at += 8) {
            std::uint64_t word = 0;
            // Copying the bytes avoids an unaligned read, as the range may start at any address.
            std::memcpy(&word, bytes + at, 8);
            // The XOR turns a '<' into a zero byte, and the next expression sets the high bit of a
            // zero byte.
            const std::uint64_t x = word ^ (kOnes * '<');
            // The lowest byte flagged is the first '<': a borrow only flags bytes above it.
            const std::uint64_t flagged = (x - kOnes) & ~x & kHighs;
            // In "ab<" followed by other text, the third byte sets bit 23, and 23 >> 3 is 2, the
            // offset of the '<'.
            if (flagged != 0)
                return at + static_cast<std::uint32_t>(std::countr_zero(flagged) >> 3);
        }
    }
    while (at < length && bytes[at] != '<')
        ++at;
    return at;
}

}  // namespace

// A short way to a cell's text that parses no runs. "Total</td>" gives "Total"; "Hi<b>" answers
// false and leaves `text` untouched, and the caller then has to go through the runs. The text is
// cut at 255.
bool CPHtmlWebPage::GetPlainItemText(std::int16_t index, StringPtr text) const {
    if (mSource == nullptr)
        return false;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    ItemRange(*this, index, 0, start, length);
    const std::uint8_t* bytes = platform::HandleData(mSource) + start;
    const std::uint32_t tag = FirstTag(bytes, length);
    if (tag < length) {
        // A closing tag first leaves the item there, as its runs would find; any other tag has runs.
        if (tag + 1 >= length || bytes[tag + 1] != '/')
            return false;
        length = tag;
    }
    text[0] = static_cast<unsigned char>(std::min<std::uint32_t>(length, 255));
    std::memcpy(text + 1, bytes, text[0]);
    return true;
}

CPHtmlWebData::CPHtmlWebData(const CPHtmlWebPage& page, std::int16_t itemIndex, std::int16_t endIndex)
    : mPage(&page), mItemIndex(itemIndex) {
    // The range is fixed here from the page's present items; a later Parse of the page does not
    // move it.
    if (page.GetSource() != nullptr)
        ItemRange(page, itemIndex, endIndex, mStart, mLength);
}

bool CPHtmlWebData::Parse() {
    const Handle source = mPage->GetSource();
    if (source == nullptr)
        return false;
    CPStackHandleLock lock(source);
    // The run parser may shorten the range, and later text copies use the new length. This is why
    // callers parse before they ask for a cell's text.
    mLength = ParseHtmlTextRuns(mStart, lock.GetPtr(), mLength, mRuns);
    return true;
}

std::int16_t CPHtmlWebData::CountItems() const {
    return static_cast<std::int16_t>(mRuns.GetCount());
}

void CPHtmlWebData::GetItem(std::int16_t index, CPHtmlDataItem& item) const {
    if (index < 1)
        throw CPException::FromCode(kHtmlBadIndex);
    mRuns.GetItem(static_cast<std::uint32_t>(index), item);
}

bool CPHtmlWebData::FindItem(std::uint8_t kind, std::int16_t occurrence, std::int16_t scope) {
    CPHtmlDataItem run;
    // Both lookups share one scratch run, so the reference is good only until the next read. The
    // walk takes a level or a kind out of it at once.
    auto read = [&](std::int16_t i) -> const CPHtmlDataItem& {
        mRuns.GetItem(static_cast<std::uint32_t>(i), run);
        return run;
    };
    const std::int16_t found = FindHtmlOccurrence(
        CountItems(), mMarker, kind, occurrence, scope, [&](std::int16_t i) { return read(i).level; },
        [&](std::int16_t i) { return read(i).kind; });
    if (found == 0)
        return false;
    mMarker = found;
    return true;
}

void CPHtmlWebData::WriteItems(CPStream& stream) const {
    CPTabCrStream fields(stream, true);
    CPHtmlDataItem run;
    const std::int16_t count = CountItems();
    for (std::int16_t i = 1; i <= count; ++i) {
        GetItem(i, run);
        WriteNumberField(fields, i);
        WriteNumberField(fields, run.level);
        switch (run.kind) {
        case kHtmlRunSpan:
            WriteWordField(fields, "Span", true);
            break;
        case kHtmlRunFont:
            WriteWordField(fields, "Font", false);
            fields.WriteField(run.text1, false);
            fields.WriteField(run.text2, true);
            break;
        case kHtmlRunBold:
            WriteWordField(fields, "Bold", true);
            break;
        case kHtmlRunItalic:
            WriteWordField(fields, "Italic", true);
            break;
        case kHtmlRunList:
            WriteWordField(fields, "List", true);
            break;
        default:
            WriteWordField(fields, "Undefined", true);
            break;
        }
    }
}

void CPHtmlWebData::SaveItemsToFile(const CPFileSpec& file) const {
    SaveHtmlDump(file, false, [this](CPStream& stream) { WriteItems(stream); });
}

// Feeds the bytes of a run, or of the whole range when `run` is below 1, to `copy` until it
// answers false. Both text getters filter tags in their own `copy`.
template <typename Copy>
void CPHtmlWebData::CopyRunBytes(std::int16_t run, Copy copy) const {
    const Handle source = mPage->GetSource();
    if (source == nullptr || mLength == 0)
        return;
    std::uint32_t begin = mStart;
    std::uint32_t end = mStart + mLength;
    if (run >= 1) {
        CPHtmlDataItem item;
        GetItem(run, item);
        begin = item.position;
        CPHtmlDataItem next;
        // The run ends at the next run of the same level: with levels 1, 2, 1, run 1 passes over
        // run 2 and ends at run 3's position. Without such a run it goes on to the range's end.
        // The test i >= 1 stops the loop if the 16-bit index wraps.
        for (std::int16_t i = static_cast<std::int16_t>(run + 1); i >= 1 && i <= CountItems(); ++i) {
            GetItem(i, next);
            if (next.level == item.level) {
                end = next.position;
                break;
            }
        }
    }
    const std::uint32_t size = platform::GetHandleSize(source);
    end = end < size ? end : size;
    CPStackHandleLock lock(source);
    const std::uint8_t* bytes = lock.GetPtr();
    for (std::uint32_t i = begin; i < end; ++i)
        if (!copy(bytes[i]))
            return;
}

void CPHtmlWebData::GetText(std::int16_t run, StringPtr text, bool keepTags) const {
    text[0] = 0;
    const Handle source = mPage->GetSource();
    // The sum is made in 64 bits so that it cannot wrap and pass the size test. A range that does
    // not fit goes to the byte loop, which holds the end within the source.
    if (run == 0 && source != nullptr && mLength > 0 &&
        std::uint64_t{mStart} + mLength <= platform::GetHandleSize(source)) {
        // A cell's whole text without tags, as most cells are, is copied at once.
        const std::uint8_t* bytes = platform::HandleData(source) + mStart;
        if (keepTags || std::memchr(bytes, '<', mLength) == nullptr) {
            text[0] = static_cast<unsigned char>(std::min<std::uint32_t>(mLength, 255));
            std::memcpy(text + 1, bytes, text[0]);
            return;
        }
    }
    bool inTag = false;
    CopyRunBytes(run, [&](std::uint8_t c) {
        if (!keepTags) {
            if (c == '<')
                inTag = true;
            // The state is taken before a '>' clears it, so the closing '>' is dropped with its
            // tag: "a<b>c" gives "ac". A '>' outside a tag is kept as text.
            const bool skipped = inTag;
            if (c == '>')
                inTag = false;
            if (skipped)
                return true;
        }
        text[++text[0]] = c;
        // Stops the copy at 255 characters, before the length byte could wrap to 0.
        return text[0] < 255;
    });
}

// Collects the text without the 255 limit of a Pascal string and returns it in a new handle, which
// this object does not keep, so disposing it is left to the caller. No source or an empty range
// gives no bytes.
Handle CPHtmlWebData::GetTextHandle(std::int16_t run, bool keepTags) const {
    std::string bytes;
    bool inTag = false;
    CopyRunBytes(run, [&](std::uint8_t c) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        } else if (keepTags || !inTag) {
            bytes.push_back(static_cast<char>(c));
        }
        return true;
    });
    return NewHandleFromData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}
