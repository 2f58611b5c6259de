#pragma once
// The VAT statement as a table: a row per line of the French VAT return, a column per period,
// and in each cell one to three values (computed, declared, outstanding). A double click on a
// figure opens the operations behind it.

#include "app/account/analyses/QLRTableView.h"
#include "app/business/vat/QLRCalculTVAItem.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"

#include <cstdint>

class QLRDetailFilter;
class QLRUserPreferences;
class QLRUserTVA;

namespace qlr_tva_table {
// The return's lines, 1 to 29; string list 630 titles them.
constexpr std::int16_t kLineCount = 29;
// The cell's values ("sub-columns"): computed, then declared or outstanding, then outstanding.
constexpr std::int16_t kConstatee = 1;
// Text style bits.
constexpr std::uint8_t kBold = 1;
constexpr std::uint8_t kItalic = 2;
bool IsTotalLine(std::int16_t line);
bool HasSeparatorBefore(std::int16_t line);
}  // namespace qlr_tva_table

class QLRUserTVATable : public CPTable, public CPListener {
public:
    QLRUserTVATable(QLRUserPreferences& group, QLRUserTVA& module);
    ~QLRUserTVATable() override;

    // The group's decimals and thousands separator.
    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    // A fill starts: the main currency is read again and no column is loaded.
    void BeginCompute() override;
    // The period's record into the current-column buffer, unless it is there already.
    void LoadColumn(std::int16_t column);
    // Line GetRowLine(row) of the value's record, 0 below the zero limit, in the module's currency.
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                       std::uint8_t& style, std::uint8_t& justification) override;
    // Totals bold, a forecast's declared value italic; the group's colour 2, or 1 below zero.
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    // " -> 0" after an outstanding figure of a period whose return stops the carrying.
    void GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text,
                     RGBColor& color, std::uint8_t& style, std::uint8_t& justification) override;
    // "TVA constatée", "TVA déclarée" or "Encours de TVA", and their letters C, D, E.
    void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color) override;
    unsigned char GetCellFlag(std::int16_t valueIndex, RGBColor& color) override;
    // The cell's detail filter (the caller's), or none.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;
    QLRDetailFilter* GetCellDetail(std::int16_t column, std::int16_t row);
    // 'MODU' 1 or 2 from the module: computed again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // What value `valueIndex` shows: 1 computed, 2 declared, 3 outstanding.
    std::int16_t GetValueKind(std::int16_t valueIndex) const;
    // The value of a line in one return, as the value of that kind shows it.
    static double LineValue(std::int16_t line, const DeclarationTVA& declaration, std::int16_t valueKind);

private:
    QLRUserPreferences& mGroup;
    QLRUserTVA& mModule;
    QLRTableBuffer mBuffer;
    QLRCalculTVAItem mColumn;
    std::int16_t mColumnIndex = 0;
    OSType mMainDevise = 0;
};

// The lines of the return shown, 21 to 29 of them.
class QLRUserTVARows : public CPTableHeader {
public:
    QLRUserTVARows(CPTable& table, QLRUserTVA& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    // The view draws the divider above the entry.
    bool IsDividerEntry(std::int16_t entry) override;
    bool HasSeparatorBefore(std::int16_t row);

private:
    QLRUserTVA& mModule;
};

// The periods: bold with a stored return, italic when forecast.
class QLRUserTVAColumns : public CPTableHeader {
public:
    QLRUserTVAColumns(CPTable& table, QLRUserTVA& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;

private:
    QLRUserTVA& mModule;
};

class QLRUserTVATopLeft : public CPTableTopLeft {
public:
    explicit QLRUserTVATopLeft(QLRUserTVATable& table) : CPTableTopLeft(table) {}
};
