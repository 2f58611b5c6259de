/*
 * Gives the header and list tests a CPListHeader they can drive, and text logs in which table
 * calls and broadcasts appear in the order they happen. The header answers with whatever list view
 * the test assigns, and a variant of it also holds a sort. The recorders append one entry per
 * noted event to a log that the test owns. The helpers at the end add columns and read them back,
 * failing the test when the header does not know the index.
 */
#pragma once
// A list header as the application makes one, and recorders of what it tells: its 'LSTH'
// broadcasts and the calls it makes on the table that shows its columns, in one log.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/lists/CPListHeader.h"
#include "platform/views/ListViewClient.h"

#include "tests/testing/PStringTesting.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace testing_lists {

using Log = std::vector<std::string>;

class TestHeader : public CPListHeader {
public:
    CPListView* GetListView() override { return list; }

    // Null until a test sets it; nothing here deletes it.
    CPListView* list = nullptr;
};

// Keeps its sort, as the application's headers do.
class SortingHeader : public TestHeader {
public:
    struct Sort {
        std::int16_t primary;
        bool ascending;
        std::int16_t secondary;
        bool secondaryAscending;
        bool operator==(const Sort&) const = default;
    };

    bool GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending) override {
        if (!sort)
            return false;
        primary = sort->primary;
        ascending = sort->ascending;
        secondary = sort->secondary;
        secondaryAscending = sort->secondaryAscending;
        return true;
    }
    bool SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending) override {
        // Stored before the base class runs, so anything that reads back through GetSort from
        // there on gets the new sort.
        sort = Sort{primary, ascending, secondary, secondaryAscending};
        return CPListHeader::SetSort(primary, ascending, secondary, secondaryAscending);
    }

    // Empty until the first SetSort; until then GetSort answers false and leaves its arguments
    // alone.
    std::optional<Sort> sort;
};

class TableRecorder : public platform::ListColumnsTable {
public:
    explicit TableRecorder(Log& log) : mLog(log) {}
    void Refresh() override { mLog.push_back("refresh"); }
    void ResetAllColumns() override { mLog.push_back("rebuild"); }
    void SortColumn(std::string_view key, bool ascending) override {
        mLog.push_back("sort " + std::string(key) + (ascending ? " up" : " down"));
    }

private:
    // Held by reference, so the test's log has to outlive the recorder.
    Log& mLog;
};

// Notes 'LSTH' n, with the index it points to when there is one.
class HeaderMessages : public CPListener {
public:
    HeaderMessages(CPBroadcaster& header, Log& log) : mLog(log) { header.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != cp_list_header_message::kKind)
            return;
        std::string text = "LSTH " + std::to_string(number);
        if (parameter != nullptr) {
            // Copied out as a 16-bit index, so a parameter that is not null must point to at least
            // two readable bytes. Message 3 on index 2 becomes "LSTH 3 @2".
            std::int16_t index = 0;
            std::memcpy(&index, parameter, sizeof index);
            text += " @" + std::to_string(index);
        }
        mLog.push_back(text);
    }

private:
    Log& mLog;
};

inline std::int16_t Add(CPListHeader& header, std::int16_t id, const std::string& title, std::uint16_t width,
                        std::uint16_t style = 0, bool visible = true, std::uint16_t min = 20,
                        std::uint16_t max = 400) {
    return header.AddColumn(id, visible, width, min, max, testing_pstring::P(title), style);
}

inline std::string FullTitle(CPListHeader& header, std::int16_t index) {
    // Room for the longest Pascal string: a length byte and 255 characters.
    unsigned char title[256] = {0};
    EXPECT_TRUE(header.GetColumnFullTitle(index, title));
    return testing_pstring::Bytes(title);
}

inline CPListHeaderItem ItemOf(CPListHeader& header, std::int16_t index) {
    CPListHeaderItem item;
    EXPECT_TRUE(header.GetColumn(index, item));
    return item;
}

}  // namespace testing_lists
