#pragma once
// Helpers for the table tests: a buffer of two values per cell as the analyses keep them, headers
// with a chosen number of entries (named or not), a table that computes a known grid and logs its
// hooks, a table of known texts that logs what it opens, and a listener that records 'TABL'
// messages.

#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableBuffer.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/foundation/text/CPPString.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace testing_tables {

struct TwoValues {
    double values[2];
};

// The elements a buffer is given, made before the buffer part.
struct TwoValueElements {
    TwoValues defaults;
    TwoValues scratch{};
};

// Owns its default and scratch elements; values 1 and 2 of an element.
class TwoValueBuffer : private TwoValueElements, public CPTableBuffer {
public:
    explicit TwoValueBuffer(TwoValues defaults = {{-1.0, -1.0}})
        : TwoValueElements{defaults}, CPTableBuffer(sizeof(TwoValues), &this->defaults, &this->scratch) {}

    std::int16_t CountValues() override { return 2; }
    double GetElementValue(const void* element, std::int16_t valueIndex) override {
        return static_cast<const TwoValues*>(element)->values[valueIndex - 1];
    }
    void SetElementValue(void* element, std::int16_t valueIndex, double value) override {
        static_cast<TwoValues*>(element)->values[valueIndex - 1] = value;
    }

    // Value 1 of every cell, row by row.
    std::vector<std::vector<double>> Grid(std::int16_t valueIndex = 1) {
        std::vector<std::vector<double>> grid;
        for (std::int16_t r = 1; r <= CountRows(); ++r) {
            grid.emplace_back();
            for (std::int16_t c = 1; c <= CountColumns(); ++c)
                grid.back().push_back(GetValue(SetTableCell(r, c), valueIndex));
        }
        return grid;
    }
};

// A header of `own` entries, with or without Total and Cumul.
class CountedHeader : public CPTableHeader {
public:
    CountedHeader(CPTable& table, bool isRowHeader, std::int32_t own, bool total = false, bool cumul = false)
        : CPTableHeader(table, isRowHeader), own(own), total(total), cumul(cumul) {}

    std::int32_t CountOwnEntries() override { return own; }
    bool HasTotal() override { return total; }
    bool HasCumul() override { return cumul; }

    std::int32_t own;
    bool total;
    bool cumul;
};

// Computes value v of cell (r, c) from `cells` (value 2 is ten times value 1) and logs every hook
// it reaches.
class LoggingTable : public CPTable {
public:
    using CPTable::CPTable;

    void BeginCompute() override { log.push_back("BeginCompute"); }
    void EndCompute() override { log.push_back("EndCompute"); }
    void PrepareRow(std::int16_t row) override { log.push_back("PrepareRow " + std::to_string(row)); }
    void FinishRow(std::int16_t row) override { log.push_back("FinishRow " + std::to_string(row)); }
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor&, std::uint8_t&,
                       std::uint8_t&) override {
        log.push_back("ComputeCell " + std::to_string(row) + "," + std::to_string(column) + "," +
                      std::to_string(valueIndex));
        const double value = cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
        return valueIndex == 1 ? value : 10 * value;
    }
    void PrepareRowTotal() override { log.push_back("PrepareRowTotal"); }
    void FinishRowTotal() override { log.push_back("FinishRowTotal"); }
    double ComputeRowTotal(std::int16_t index, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) override {
        log.push_back("ComputeRowTotal " + std::to_string(index));
        return rowTotal;
    }
    void PrepareColumnTotal() override { log.push_back("PrepareColumnTotal"); }
    void FinishColumnTotal() override { log.push_back("FinishColumnTotal"); }
    double ComputeColumnTotal(std::int16_t index, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) override {
        log.push_back("ComputeColumnTotal " + std::to_string(index));
        return columnTotal;
    }

    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    std::vector<std::vector<double>> cells = {{1, 2}, {3, 4}, {5, 6}};
    double rowTotal = 0.0;
    double columnTotal = 0.0;
    std::vector<std::string> log;
};

// Each 'TABL' message as "number" and whether its parameter is null, the header or a cell:
// "1 row", "4 column", "5 0x00010002", "6".
class TableListener : public CPListener {
public:
    explicit TableListener(CPTable& table) : mTable(&table) { table.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != cp_table_message::kKind)
            return;
        std::string text = std::to_string(number);
        if (parameter == nullptr) {
        } else if (parameter == mTable->GetRowHeader()) {
            text += " row";
        } else if (parameter == mTable->GetColumnHeader()) {
            text += " column";
        } else if (number == cp_table_message::kCellChanged) {
            char hex[16];
            std::snprintf(hex, sizeof hex, " 0x%08X", *static_cast<const CPTableCellRef*>(parameter));
            text += hex;
        } else {
            text += " other";
        }
        messages.push_back(text);
        if (onMessage)
            onMessage();
    }

    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(messages);
        return taken;
    }

    std::vector<std::string> messages;
    std::function<void()> onMessage;

private:
    CPTable* mTable;
};

// Own entries named "<prefix><n>".
class NamedHeader : public CountedHeader {
public:
    NamedHeader(CPTable& table, bool isRowHeader, std::int32_t own, const char* prefix)
        : CountedHeader(table, isRowHeader, own), prefix(prefix) {}

    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override {
        if (entry > own) {
            CountedHeader::GetEntryName(entry, text, style, color);  // Total and Cumul
            return;
        }
        CopyPString(text, testing_pstring::P(prefix + std::to_string(entry)), 255);
        style = 0;
    }

    std::string prefix;
};

// Cell texts "r<row>c<column>v<value line>", unless the test gives one; value titles "Ligne <n>";
// opened rows, columns and cell objects logged.
class TextTable : public CPTable {
public:
    void GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text, RGBColor&,
                     std::uint8_t&, std::uint8_t&) override {
        const std::string value = longText.empty() ? "r" + std::to_string(row) + "c" + std::to_string(column) + "v" +
                                                         std::to_string(valueIndex)
                                                   : longText;
        CopyPString(text, testing_pstring::P(value), 255);
    }
    void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor&) override {
        CopyPString(text, testing_pstring::P("Ligne " + std::to_string(valueIndex)), 255);
    }
    std::int16_t OpenRow(std::int16_t entry) override {
        log.push_back("row " + std::to_string(entry));
        return 0;
    }
    std::int16_t OpenColumn(std::int16_t entry) override {
        log.push_back("column " + std::to_string(entry));
        return 0;
    }
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t line, bool open) override {
        log.push_back("cell " + std::to_string(row) + "," + std::to_string(column) + "," + std::to_string(line) +
                      (open ? " open" : ""));
        return this;
    }

    std::string longText;
    std::vector<std::string> log;
};

// The table's value v at a cell, through the table.
inline double ValueAt(CPTable& table, std::int16_t row, std::int16_t column, std::int16_t valueIndex = 1) {
    RGBColor color;
    std::uint8_t style = 0;
    std::uint8_t justification = 0;
    return table.GetCellValue(row, column, valueIndex, color, style, justification);
}

}  // namespace testing_tables
