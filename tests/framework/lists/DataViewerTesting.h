#pragma once
// A data provider over a table of texts, for the tests of the data viewer: records added and
// removed through it broadcast 'DATP' as a real provider does, and the record commands log what
// they were asked.

#include "framework/lists/CPDataViewer.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/lists/CPDataViewerDataProvider.h"
#include "framework/storage/describe/CPDataStructure.h"

#include "tests/testing/PStringTesting.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace testing_lists {

class TableProvider : public CPDataViewerDataProvider {
public:
    // Column ids 1, 2, ...; titles "C1", "C2", ... unless given.
    explicit TableProvider(std::vector<std::vector<std::string>> rows, std::vector<std::string> columnTitles = {})
        : titles(std::move(columnTitles)) {
        for (auto& row : rows)
            Append(std::move(row));
        // Default titles take their number from the first row alone, so extra cells in a longer
        // later row get no column. With neither titles nor rows there are no columns at all.
        if (titles.empty() && !records.empty())
            for (std::size_t c = 0; c < records.front().size(); ++c)
                titles.push_back("C" + std::to_string(c + 1));
        // Has to follow the title defaults, because the number of titles decides the number of
        // columns.
        for (std::size_t c = 0; c < titles.size(); ++c)
            ids.push_back(static_cast<std::int16_t>(c + 1));
    }

    // Sends no message, unlike Insert: the constructor fills the table with it. IDs run on from
    // 101, so three initial rows get 101, 102 and 103.
    void Append(std::vector<std::string> row) {
        records.push_back(std::move(row));
        recordIDs.push_back(nextID++);
    }

    StringPtr GetName(StringPtr name) override {
        const CPPString p = testing_pstring::P(listName);
        // A Pascal string keeps its length in the first byte, hence one byte more than Length().
        std::memcpy(name, static_cast<ConstStringPtr>(p), std::size_t{p.Length()} + 1);
        return name;
    }
    std::int16_t CountColumns() override { return static_cast<std::int16_t>(ids.size()); }
    std::int16_t MapColumn(std::int16_t position) override {
        return position >= 1 && position <= CountColumns() ? ids[position - 1] : 0;
    }
    // Looks the column up by id, not by position. An unknown id returns false before any output is
    // written; the unnamed outputs are never set.
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t&, std::uint16_t&, StringPtr title,
                              std::uint16_t&, std::int16_t&) override {
        const int position = Position(column);
        if (position == 0)
            return false;
        show = 1;
        visibleIfNew = 1;
        width = 80;
        const CPPString p = testing_pstring::P(titles[position - 1]);
        std::memcpy(title, static_cast<ConstStringPtr>(p), std::size_t{p.Length()} + 1);
        return true;
    }
    std::int32_t CountRecords() override { return static_cast<std::int32_t>(records.size()); }
    std::int64_t GetRecordID(std::int32_t index) override {
        return index >= 1 && index <= CountRecords() ? recordIDs[index - 1] : 0;
    }
    std::int32_t GetRecordIndex(std::int64_t id) override {
        const auto found = std::find(recordIDs.begin(), recordIDs.end(), id);
        return found == recordIDs.end() ? 0 : static_cast<std::int32_t>(found - recordIDs.begin() + 1);
    }
    // Loads nothing, since the rows are already in memory; the counter lets a test check how often
    // loading was requested.
    void LoadRecord(std::int32_t) override { ++loads; }
    // The column by id, else by position (as a search asks).
    StringPtr GetCellText(std::int32_t index, std::int16_t column, StringPtr text) override {
        text[0] = 0;
        int position = Position(column);
        // An id match wins over a position. With ids {5, 7}, column 7 and column 2 both read the
        // second cell; with ids {2, 1}, column 2 reads the first.
        if (position == 0 && column >= 1 && column <= CountColumns())
            position = column;
        if (index < 1 || index > CountRecords() || position == 0)
            return text;
        const auto& row = records[index - 1];
        // A row may be shorter than the column list; its missing cells read as empty text.
        if (static_cast<std::size_t>(position) > row.size())
            return text;
        const CPPString p = testing_pstring::P(row[position - 1]);
        std::memcpy(text, static_cast<ConstStringPtr>(p), std::size_t{p.Length()} + 1);
        return text;
    }
    // Logs the click even when it returns false, whereas HandleCellClick logs only the clicks it
    // takes.
    bool HandleClick(std::int32_t index, Point, bool doubleClick, std::uint16_t) override {
        log.push_back(std::string(doubleClick ? "double click " : "click ") + std::to_string(index));
        return takesClicks;
    }
    bool HandleCellClick(std::int32_t index, std::int16_t column, Point, bool doubleClick, std::uint16_t) override {
        if (!takesCellClicks)
            return false;
        log.push_back(std::string(doubleClick ? "cell double click " : "cell click ") + std::to_string(index) + " " +
                      std::to_string(column));
        return true;
    }

    bool CanNew() override { return can; }
    std::int32_t NewRecord() override {
        log.push_back("new");
        // The new row has a single cell, so further columns show empty text for it.
        Insert(1, {"Nouveau"});
        return 1;
    }
    bool CanEdit() override { return can; }
    bool EditRecord(std::int32_t index) override {
        log.push_back("edit " + std::to_string(GetRecordID(index)));
        return refused.count(GetRecordID(index)) == 0;
    }
    bool CanDelete() override { return can; }
    bool DeleteRecord(std::int32_t index) override {
        // Fetched before Remove, after which the same index would name the following record or
        // none.
        const std::int64_t id = GetRecordID(index);
        log.push_back("delete " + std::to_string(id));
        if (refused.count(id) != 0)
            return false;
        Remove(index);
        return true;
    }
    bool CanSortAlphabetically() override { return can; }
    void SortAlphabetically() override { log.push_back("sort"); }
    // Only records the request; the order of the rows stays as it was.
    void MoveRecord(std::int32_t from, std::int32_t to) override {
        log.push_back("move " + std::to_string(from) + " " + std::to_string(to));
    }
    bool CanCopy() override { return can; }
    bool CanPaste() override { return can; }
    // Logs the content without adding records: "abc" arriving as TEXT gives "read abc as TEXT".
    void ReadRecords(CPStream& stream, OSType fileType) override {
        std::string bytes(stream.GetSize(), '\0');
        std::uint32_t length = stream.GetSize();
        stream.Read(bytes.data(), length);
        log.push_back("read " + bytes + (fileType == FourCC("TEXT") ? " as TEXT" : ""));
    }
    void WriteRecords(const CPRecordIndexes& indexes, OSType, CPStream& stream, std::int16_t) override {
        for (std::uint32_t i = 1; i <= indexes.GetCount(); ++i) {
            unsigned int index = 0;
            indexes.GetItem(i, index);
            // Only the first cell is written, ended by a carriage return, so each row needs at
            // least one cell. Rows {"a", "b"} and {"c", "d"} come out as "a\rc\r".
            std::string line = records[index - 1][0] + "\r";
            std::uint32_t length = static_cast<std::uint32_t>(line.size());
            stream.Write(line.data(), length);
        }
    }

    // A record inserted at the index (from 1), as the provider's own change.
    void Insert(std::int32_t index, std::vector<std::string> row) {
        // The index is unchecked and must lie between 1 and the record count plus one, the last
        // value adding at the end.
        records.insert(records.begin() + (index - 1), std::move(row));
        recordIDs.insert(recordIDs.begin() + (index - 1), nextID++);
        std::int32_t parameter = index;
        BroadcastMessage(cp_datp_message::kKind, cp_datp_message::kAdded, &parameter);
    }
    // The index must name an existing record. The message carries the position the record had,
    // though it is already gone from both tables.
    void Remove(std::int32_t index) {
        records.erase(records.begin() + (index - 1));
        recordIDs.erase(recordIDs.begin() + (index - 1));
        std::int32_t parameter = index;
        BroadcastMessage(cp_datp_message::kKind, cp_datp_message::kRemoved, &parameter);
    }

    std::vector<std::vector<std::string>> records;
    // Parallel to records: entry i belongs to row i, so both must change together. IDs are not
    // reused after a removal.
    std::vector<std::int64_t> recordIDs;
    std::vector<std::string> titles;
    std::vector<std::int16_t> ids;
    // Holds record IDs, not indexes, so a refusal follows its record when rows above it come or
    // go. With 102 in the set, deleting row 2 of a fresh table logs "delete 102" and returns
    // false.
    std::set<std::int64_t> refused;
    std::vector<std::string> log;
    std::string listName = "Liste";
    // One switch for new, edit, delete, sort, copy and paste together.
    bool can = true;
    bool takesClicks = false;
    bool takesCellClicks = false;
    int loads = 0;

private:
    int Position(std::int16_t column) {
        const auto found = std::find(ids.begin(), ids.end(), column);
        return found == ids.end() ? 0 : static_cast<int>(found - ids.begin() + 1);
    }

    std::int64_t nextID = 101;
};

// Column types by column id (the field's number).
class TypedStructure : public CPDataStructure {
public:
    explicit TypedStructure(std::vector<OSType> fieldTypes) : CPDataStructure(CPFieldTable{}), types(std::move(fieldTypes)) {}

    void GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset, std::int32_t& size) override {
        key = FourCC("fld ");
        // Field numbers start at 1; a number outside the list yields the undescribed type instead
        // of reading past the end.
        type = n >= 1 && static_cast<std::size_t>(n) <= types.size() ? types[n - 1] : cp_field_type::kUndescribed;
        offset = 0;
        size = 0;
    }

    std::vector<OSType> types;
};

inline std::vector<unsigned int> Rows(CPDataViewer& viewer) {
    CPArray_T<unsigned int> rows(8);
    viewer.GetRows(rows);
    std::vector<unsigned int> out;
    for (std::uint32_t i = 1; i <= rows.GetCount(); ++i) {
        unsigned int index = 0;
        rows.GetItem(i, index);
        out.push_back(index);
    }
    return out;
}

inline std::vector<unsigned int> Selected(CPDataViewer& viewer) {
    CPRecordIndexes indexes(8);
    viewer.GetSelectedRows(indexes);
    std::vector<unsigned int> out;
    for (std::uint32_t i = 1; i <= indexes.GetCount(); ++i) {
        unsigned int index = 0;
        indexes.GetItem(i, index);
        out.push_back(index);
    }
    return out;
}

inline void Select(CPDataViewer& viewer, std::vector<unsigned int> indexes) {
    CPRecordIndexes array(8);
    for (unsigned int index : indexes)
        array.AddItem(index);
    viewer.SetSelectedRows(array);
}

}  // namespace testing_lists
