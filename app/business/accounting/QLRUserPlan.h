#pragma once
// The chart of accounts: the account number that the group, and each of its accounts, gives to
// every third party, VAT rate and category of the group, and each account's bank number, as one
// table of texts. Its rows mirror the group's three sets, rebuilt whole on every change; an
// account's record of the same name is read by name, in red when its type, export flags or rate
// is not the group's. The group display that shows it gives it its table view and its menus.

#include "app/account/analyses/QLRTableView.h"
#include "app/business/accounting/QLRPlanItem.h"
#include "app/group/analyses/QLRUserModule.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPResourceSet;
class CPTableView;
class QLRUserPlan;

namespace qlr_plan_command {
constexpr std::int32_t kSpread = 4000;
constexpr std::int32_t kSpreadAll = 4001;
constexpr std::int32_t kDuplicate = 4002;
constexpr std::int32_t kDuplicateAll = 4003;
constexpr std::int32_t kImport = 4004;
constexpr std::int32_t kExport = 4005;
constexpr std::int32_t kRename = 4006;
constexpr std::int32_t kDelete = 4007;
constexpr std::int32_t kAutoNumber = 4008;
constexpr std::int32_t kClear = 15;
}  // namespace qlr_plan_command

class QLRUserPlanTable : public CPTable, public CPListener {
public:
    QLRUserPlanTable(QLRUserPreferences& group, QLRUserPlan& module);

    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    // The row's item into the current-row buffer.
    void BeginRow(std::int16_t row) override;
    void LoadRow(std::int16_t row);
    // The number of the row's record in the column's set, "?" for an empty one, "-" for a record
    // out of reach; italic when not exported, red when it differs from the group's.
    void GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                     std::uint8_t& style, std::uint8_t& justification) override;
    double GetCellValue(std::int16_t, std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) override {
        return 0.0;
    }
    void GetRowLabel(std::int16_t row, StringPtr text);
    // The bank number of an account, or the record's editor.
    void EditCell(std::int16_t row, std::int16_t column);
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;
    // 'MODU' 1 or 2 from the module: computed again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRUserPreferences& mGroup;
    QLRUserPlan& mModule;
    QLRPlanItem mRow;
    std::int16_t mRowIndex = 0;
};

// The rows: their labels, the section titles bold with a line above them.
class QLRUserPlanRows : public CPTableHeader {
public:
    QLRUserPlanRows(CPTable& table, QLRUserPlan& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    bool IsDividerEntry(std::int16_t entry) override;

private:
    QLRUserPlan& mModule;
};

// The group's file name, then each account's file path.
class QLRUserPlanColumns : public CPTableHeader {
public:
    QLRUserPlanColumns(CPTable& table, QLRUserPlan& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    bool IsDividerEntry(std::int16_t entry) override;

private:
    QLRUserPlan& mModule;
};

class QLRUserPlanTopLeft : public CPTableTopLeft {
public:
    explicit QLRUserPlanTopLeft(QLRUserPlanTable& table) : CPTableTopLeft(table) {}
};

class QLRUserPlan : public QLRUserModule {
public:
    static constexpr std::uint8_t kModuleNumber = 18;
    static constexpr std::int16_t kModuleID = 1024;
    static const RGBColor kDiffersColor;

    // The group's chart from now on.
    explicit QLRUserPlan(QLRUserPreferences& group);
    ~QLRUserPlan() override;

    OSType GetModuleKind() override { return FourCC("ePla"); }

    // Opened (a window of its own, titled and shown, when none is given); then follows the
    // group's sets and those of its open accounts.
    virtual void OpenTable(CPWindow* window);
    // One line a cell, no value letters.
    void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return mTableView; }

    // ---- Rows ----
    // The ten section titles.
    void BeginRebuild() override;
    // The group's categories, VAT rates and third parties, each in its place.
    void Rebuild() override;
    void CompteOpened(QLRCompte& compte) override;
    void CompteClosing(QLRCompte& compte) override;
    // In sorted place; an equal row is dropped.
    void AddItem(const QLRPlanItem& item);
    void AddItems(const std::vector<QLRPlanItem>& items);
    std::int16_t CountItems() const { return static_cast<std::int16_t>(mItems.size()); }
    // 1-based.
    const QLRPlanItem& Item(std::int16_t index) const;

    // ---- Cells ---- (column 0 the group, c the module's c-th account)
    // The set of the item's kind in that column; none for a closed account or a kind without one.
    CPResourceSet* GetItemSet(const QLRPlanItem& item, std::int16_t column);
    // The open account of that column, or none.
    QLRCompte* GetColumnCompte(std::int16_t column);
    // The text of the cell; false when its record cannot be reached. `flag`: a category not
    // exported; `differs`: the record is not the group's in type, flags or rate.
    bool GetItemNumber(const QLRPlanItem& item, std::int16_t column, StringPtr text, bool* flag = nullptr,
                       bool* differs = nullptr);

    // ---- Commands ----
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool IsItemLineSelected();
    bool IsColumnSelected();
    bool IsCellSelected();
    // The item and the table column (1 the group's) of the first selected element.
    bool GetSelectedItemLine(std::int16_t& item);
    bool GetSelectedColumn(std::int16_t& column);
    bool GetSelectedCell(std::int16_t& item, std::int16_t& column);
    // Every column's record of the row (copied: the rows are rebuilt at each write). Spread: only
    // where the record exists; duplicate: the record is made where it does not.
    void SetItemNumber(QLRPlanItem item, ConstStringPtr number, bool duplicate);
    bool ClearItemNumber(QLRPlanItem item, std::int16_t column);
    void DeleteItemRecord(QLRPlanItem item, std::int16_t column);
    void SpreadNumber(bool duplicate);
    void SpreadAllNumbers(bool duplicate);
    void ClearNumbers();
    void DeleteItems();
    void RenameItem();
    void EditCell(std::int16_t itemIndex, std::int16_t tableColumn);
    // Clients, suppliers and employees without a number of their own get the next ones.
    void NumberTiersAutomatically();

    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    // 'RSRC' 1, 3, 4, 5, 6 and 8 of a listened set: rebuilt whole.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    QLRUserPlanTable& GetTable() { return *mTable; }
    QLRUserPlanTopLeft& GetCorner() { return *mTopLeft; }
    QLRUserPlanColumns& GetColumns() { return *mColumns; }
    QLRUserPlanRows& GetRows() { return *mRows; }

private:
    void ListenToSets(CPResourceSet* categories, CPResourceSet* tiers, CPResourceSet* rates, bool listen);
    void ListenToCompte(QLRCompte& compte, bool listen);
    // Rebuilt, and the table told the columns may have changed.
    void RebuildAll();
    // The first selected element's two coordinates as (item, table column).
    bool GetSelectedElement(std::int16_t& item, std::int16_t& column);
    // The selection's kind with the items as rows: 1 item lines, 2 columns, 3 cells.
    std::uint8_t GetItemSelectionKind();

    std::vector<QLRPlanItem> mItems;
    CPTableView* mTableView = nullptr;
    std::unique_ptr<QLRUserPlanTable> mTable;
    std::unique_ptr<QLRUserPlanTopLeft> mTopLeft;
    std::unique_ptr<QLRUserPlanColumns> mColumns;
    std::unique_ptr<QLRUserPlanRows> mRows;
};
