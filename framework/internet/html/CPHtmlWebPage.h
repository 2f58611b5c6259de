#pragma once
// One HTML page as a session or a file gave it, its item list made on request, and a marker to walk
// the list; and CPHtmlWebData, the text of one item cut out of the page's source.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/internet/html/CPHtmlParser.h"
#include "framework/internet/html/CPHtmlWebSession.h"

#include <cstdint>

class CPStream;

// Scopes of FindItem and FindMatchingItem.
enum : std::int16_t {
    kHtmlScopeAfter = 0,
    kHtmlScopeSiblings = 1,
    kHtmlScopeChildren = 2,
    kHtmlScopeDescendants = 3,
};

// Modes of ItemMatches.
enum : std::int16_t {
    kHtmlMatchEqual = 1,
    kHtmlMatchNotEqual = 2,
    kHtmlMatchBeginsWith = 3,
    kHtmlMatchContains = 4,
};

class CPHtmlWebPage {
public:
    CPHtmlWebPage();
    // The source is the page's from now on.
    CPHtmlWebPage(CPHtmlWebSession* session, ConstStringPtr url, Handle source);
    explicit CPHtmlWebPage(const CPFileSpec& file);
    explicit CPHtmlWebPage(Handle source);
    CPHtmlWebPage(const CPHtmlWebPage&) = delete;
    CPHtmlWebPage& operator=(const CPHtmlWebPage&) = delete;
    virtual ~CPHtmlWebPage();

    virtual void GetURL(StringPtr url) const;
    // Cut after the last '/'; an address with nothing after its host gets a '/' of its own.
    virtual void GetBaseURL(StringPtr url) const;
    virtual void GetProperties(CPArray_T<CPHtmlPageProp>& properties) const;
    // Takes the source and the session's header fields; the items stay those of the last Parse.
    virtual void SetSource(CPHtmlWebSession* session, ConstStringPtr url, Handle source);
    virtual void LoadFromFile(const CPFileSpec& file);
    virtual void GetSourceText(StringPtr text) const;
    virtual bool Parse();
    virtual std::int16_t CountItems() const;
    virtual void GetItem(std::int16_t index, CPHtmlParserItem& item) const;
    // Where the item's tag ends, without making the whole item; out of range throws as GetItem.
    std::uint32_t GetItemPosition(std::int16_t index) const;
    // The text of the item as CPHtmlWebData's run 0 gives it without tags, read in place when it holds
    // no tag before the closing one that ends it, as a table cell's text; false otherwise, or
    // without a source.
    bool GetPlainItemText(std::int16_t index, StringPtr text) const;
    // field 0 compares the item's value (a cell's text), any other its name.
    virtual bool ItemMatches(std::int16_t index, const CPHtmlParserItem& item, std::int16_t mode, ConstStringPtr text,
                             std::int16_t field) const;
    virtual void ResetMarker() { mMarker = 1; }
    virtual void SetMarker(std::int16_t index) { mMarker = index; }
    virtual bool FindItem(std::uint8_t kind, std::int16_t occurrence, std::int16_t scope);
    virtual bool FindMatchingItem(std::uint8_t kind, std::int16_t mode, ConstStringPtr text, std::int16_t field,
                                  std::int16_t scope);
    virtual std::int16_t GetMarker() const { return mMarker; }
    virtual void SaveSourceToFile(const CPFileSpec& file) const;
    virtual void WriteSource(CPStream& stream) const;
    virtual void WriteProperties(CPStream& stream) const;
    // The same with the "Cookie" property's value replaced: a trace never shows cookie values.
    void WriteTracedProperties(CPStream& stream, ConstStringPtr cookie) const;
    virtual void SavePropertiesToFile(const CPFileSpec& file) const;
    virtual void WriteItems(CPStream& stream) const;
    virtual void SaveItemsToFile(const CPFileSpec& file) const;
    // The very same source block, not equal bytes.
    virtual bool HasSameSource(const CPHtmlWebPage& other) const;

    Handle GetSource() const { return mSource; }

private:
    Str255 mURL = {0};
    CPArray_T<CPHtmlPageProp> mProperties;
    CPHtmlItemList mItems;
    std::int16_t mMarker = 1;
    Handle mSource = nullptr;
};

class CPHtmlWebData {
public:
    // The range runs from the item to the end item, to the next item (end index 0), or to the
    // end of the source. The page must outlive this.
    CPHtmlWebData(const CPHtmlWebPage& page, std::int16_t itemIndex, std::int16_t endIndex = 0);
    CPHtmlWebData(const CPHtmlWebData&) = delete;
    CPHtmlWebData& operator=(const CPHtmlWebData&) = delete;
    virtual ~CPHtmlWebData() = default;

    // Finds the runs and cuts the range at the closing tag that leaves the item.
    virtual bool Parse();
    virtual std::int16_t CountItems() const;
    virtual void GetItem(std::int16_t index, CPHtmlDataItem& item) const;
    virtual void ResetMarker() { mMarker = 1; }
    virtual void SetMarker(std::int16_t index) { mMarker = index; }
    virtual bool FindItem(std::uint8_t kind, std::int16_t occurrence, std::int16_t scope);
    virtual std::int16_t GetMarker() const { return mMarker; }
    virtual void WriteItems(CPStream& stream) const;
    virtual void SaveItemsToFile(const CPFileSpec& file) const;

    // Run 0 is the whole range. At most 255 characters; without tags what lies between '<' and '>'
    // is left out, with them every byte is kept.
    void GetText(std::int16_t run, StringPtr text, bool keepTags) const;
    // Any length, never the brackets; the caller owns the handle.
    Handle GetTextHandle(std::int16_t run, bool keepTags) const;

    std::uint32_t GetStart() const { return mStart; }
    std::uint32_t GetLength() const { return mLength; }

private:
    template <typename Copy>
    void CopyRunBytes(std::int16_t run, Copy copy) const;

    const CPHtmlWebPage* mPage;
    std::int16_t mItemIndex;
    std::uint32_t mStart = 0;
    std::uint32_t mLength = 0;
    CPHtmlRunList mRuns;
    std::int16_t mMarker = 0;
};
