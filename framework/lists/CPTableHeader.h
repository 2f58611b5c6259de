#pragma once
// The entries of one axis of a table: its own entries, then a "Total" entry and a "Cumul" entry
// when the header has them. Resource headers take their own entries from the records of a resource
// set, or from the children of one record in a set's tree, and follow the set's changes.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPResourceSet;
class CPTable;

// Font style bits of an entry's name.
namespace cp_table_style {
constexpr std::uint8_t kBold = 1;
}  // namespace cp_table_style

class CPTableHeader : public CPBroadcaster {
public:
    // Registers itself with the table as its row or column header; the table must outlive it.
    CPTableHeader(CPTable& table, bool isRowHeader);
    ~CPTableHeader() override = default;

    virtual std::int32_t CountOwnEntries();
    // Own entries, then Total, then Cumul, within 16 bits.
    virtual std::int16_t CountEntries();
    // Names the Total and Cumul entries, in bold; leaves text, style and colour of any other entry.
    virtual void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color);
    // "Name (value title)" when the table gives the value a title, else the name; within 255.
    virtual void GetEntryTitle(std::int16_t entry, std::int16_t valueIndex, StringPtr text, std::uint8_t& style,
                               RGBColor& color);
    // Whether a divider line follows the entry.
    virtual bool IsDividerEntry(std::int16_t entry);
    virtual std::int16_t GetEntryID(std::int16_t entry);
    virtual std::int16_t GetEntryIndex(std::int16_t id);
    virtual bool HasTotal();
    virtual bool HasCumul();
    // The cells of one entry are read between these two: BeginEntry refreshes what the header
    // knows of its Total and Cumul entries, which EndEntry and GetEntryCellText then use, and
    // tells the table which line begins.
    virtual void BeginEntry(std::int16_t entry);
    virtual void EndEntry(std::int16_t entry);
    // The text of the cell at `otherIndex` of the other axis.
    virtual void GetEntryCellText(std::int16_t entry, std::int16_t otherIndex, std::int16_t valueIndex,
                                  StringPtr text, RGBColor& color, std::uint8_t& style, std::uint8_t& justification);
    virtual bool TestEntryCell(std::int16_t entry, std::int16_t otherIndex);

protected:
    CPTable& GetTable() { return *mTable; }

private:
    bool IsCachedCumul(std::int16_t entry) const { return mHasCumul && entry == mEntryCount; }
    bool IsCachedTotal(std::int16_t entry) const { return mHasTotal && entry == mTotalEntry; }

    CPTable* mTable;
    // Filled by BeginEntry.
    bool mHasCumul = false;
    std::int16_t mEntryCount = 0;
    bool mHasTotal = false;
    std::int16_t mTotalEntry = 0;
    std::int16_t mLastOwnEntry = 0;
};

// Own entries: the set's records in its index order, then the extra entries (the set's
// undefined record first). Any change of the set's records refreshes the table's entries.
class CPResourceTableHeader : public CPTableHeader, public CPListener {
public:
    // The set must outlive the header.
    CPResourceTableHeader(CPTable& table, CPResourceSet& set, bool isRowHeader);

    std::int32_t CountOwnEntries() final { return CountResourceEntries(); }
    virtual std::int32_t CountResourceEntries();
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    // The record's id; 0 for the extra entries and beyond.
    std::int16_t GetEntryID(std::int16_t entry) override;
    // Id 0 is the undefined entry when there is one; an id the set lacks gives 0.
    std::int16_t GetEntryIndex(std::int16_t id) override;
    // Own entries after the records: 0 or 1 in practice.
    virtual std::int32_t CountExtraEntries();
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

protected:
    CPResourceSet& GetSet() { return *mSet; }

private:
    CPResourceSet* mSet;
    // The set's changes begun and not yet ended.
    int mChanging = 0;
};

// Own entries: the children of one parent record in the tree of a set, then the extra entries.
// A parent the set lacks has no own entries; parent 0 gives the unplaced children.
class CPSubResourceTableHeader : public CPTableHeader, public CPListener {
public:
    // `treeSet` orders the children, `recordSet` holds their records and names (often the same
    // set); both must outlive the header.
    CPSubResourceTableHeader(CPTable& table, CPResourceSet& treeSet, CPResourceSet& recordSet, bool isRowHeader);

    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    std::int16_t GetEntryID(std::int16_t entry) override;
    std::int16_t GetEntryIndex(std::int16_t id) override;
    virtual void SetParentID(std::int16_t id);
    virtual std::int16_t GetParentID();
    virtual std::int32_t CountExtraEntries();
    // Children added, removed or moved change the header; other changes its entries.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    // The parent's children, 0 when the parent is missing.
    std::int32_t CountChildren();

    CPResourceSet* mTreeSet;
    CPResourceSet* mRecordSet;
    std::int16_t mParentID = 0;
};
