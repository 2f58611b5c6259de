#pragma once
// The group's fixed assets as a table: for each asset its entry into service, its professional
// base, its method and yearly rate, then its residual value, depreciation of the period and
// earlier depreciation today, at each fiscal-year end of its life and at its disposal, with the
// gain; a Total row below. The figures are the asset record's own. The group display that shows it
// gives it its table view, its currency pop-up and its menus.

#include "app/account/analyses/QLRTableView.h"
#include "app/group/analyses/QLRUserModule.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupPreferenceRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPControl;
class CPResourceSet;
class CPTableView;
class QLRUserImmos;

namespace qlr_immos_command {
constexpr std::int32_t kNew = 8000;
constexpr std::int32_t kFiscalYearEnd = 8001;
constexpr std::int32_t kEdit = 8002;
constexpr std::int32_t kRename = 8003;
constexpr std::int32_t kDelete = 8004;
constexpr std::int32_t kDevisePopup = 9200;
constexpr std::int32_t kDisplay = 2112;
}  // namespace qlr_immos_command

class QLRUserImmosTable : public CPTable, public CPListener {
public:
    QLRUserImmosTable(QLRUserPreferences& group, QLRUserImmos& module);

    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    // The row's asset before its texts and values are read.
    void BeginRow(std::int16_t row) override;
    void PrepareRow(std::int16_t row) override;
    void LoadRow(std::int16_t row);
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                       std::uint8_t& style, std::uint8_t& justification) override;
    // In the asset's colour.
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    // Dates right-aligned, the method centred, the other cells as figures.
    void GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text,
                     RGBColor& color, std::uint8_t& style, std::uint8_t& justification) override;
    // No total of dates, methods or rates.
    void GetRowTotalText(std::int16_t index, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                         std::uint8_t& style, std::uint8_t& justification) override;
    void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color) override;
    unsigned char GetCellFlag(std::int16_t valueIndex, RGBColor& color) override;
    // An asset's cell opens the asset's editor; nothing else opens.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRUserPreferences& mGroup;
    QLRUserImmos& mModule;
    std::int16_t mRowId = 0;
    Immobilisation mRow;
    QLRTableBuffer mBuffer;
};

// The assets in the set's order, then "Total".
class QLRUserImmosRows : public CPResourceTableHeader {
public:
    QLRUserImmosRows(CPTable& table, CPResourceSet& set) : CPResourceTableHeader(table, set, true) {}
    bool HasTotal() override { return true; }
};

class QLRUserImmosColumns : public CPTableHeader {
public:
    QLRUserImmosColumns(CPTable& table, QLRUserImmos& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    bool IsDividerEntry(std::int16_t entry) override;

private:
    QLRUserImmos& mModule;
};

class QLRUserImmos : public QLRUserModule {
public:
    static constexpr std::uint8_t kModuleNumber = 22;
    static constexpr std::int16_t kModuleID = 1031;
    // The columns around the fiscal-year ends.
    static constexpr std::int16_t kMiseEnService = 1;
    static constexpr std::int16_t kMontant = 2;
    static constexpr std::int16_t kAmortissement = 3;
    static constexpr std::int16_t kTaux = 4;
    static constexpr std::int16_t kCeJour = 5;

    // `registered`: the group's fixed-assets module, which stores its settings when it goes. Every
    // opening starts with fiscal years ending on 31 December.
    QLRUserImmos(QLRUserPreferences& group, bool registered);
    ~QLRUserImmos() override;

    OSType GetModuleKind() override { return FourCC("eImo"); }
    void SetDevise(OSType code) override;
    OSType GetDevise() override { return mPrefs.devise; }

    // Opened (a window of its own when none is given), then follows the assets.
    virtual void OpenTable(CPWindow* window);
    // Three lines a cell.
    void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return mTableView; }
    // The display's currency pop-up.
    virtual CPControl* GetDeviseMenuControl() = 0;
    OSType GetChosenDevise();
    void UpdateDeviseMenu();

    // The fiscal-year ends again, then the table.
    void Rebuild() override;
    // From the first fiscal-year end after the earliest start of a depreciation to the first one
    // on or after the latest end, past today in any case.
    void BuildFiscalYears();
    std::int16_t CountFiscalYears() const { return static_cast<std::int16_t>(mFiscalYears.size()); }
    CPDate GetFiscalYear(std::int16_t k) const { return mFiscalYears.at(static_cast<std::size_t>(k - 1)); }
    const QLRUserImmosPrefs& GetPrefs() const { return mPrefs; }
    CPResourceSet* GetSet() const { return mSet; }
    // The asset at that position of the set.
    bool GetAssetAt(std::int32_t position, std::int16_t& id, Immobilisation& asset);
    // The position of the first whole asset line selected.
    bool GetSelectedAsset(std::int32_t& position);
    // Asks the fiscal-year end; an unreadable date changes nothing.
    void AskFiscalYearEnd();

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // Any change of an asset: the fiscal years again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    QLRUserImmosTable& GetTable() { return *mTable; }
    CPTableTopLeft& GetCorner() { return *mTopLeft; }
    QLRUserImmosColumns& GetColumns() { return *mColumns; }
    QLRUserImmosRows& GetRows() { return *mRows; }

private:
    CPResourceSet* mSet;
    bool mRegistered;
    QLRUserImmosPrefs mPrefs;
    std::vector<CPDate> mFiscalYears;
    CPTableView* mTableView = nullptr;
    std::unique_ptr<QLRUserImmosTable> mTable;
    std::unique_ptr<CPTableTopLeft> mTopLeft;
    std::unique_ptr<QLRUserImmosColumns> mColumns;
    std::unique_ptr<QLRUserImmosRows> mRows;
};
