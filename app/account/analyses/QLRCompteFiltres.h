#pragma once
// The filter analysis of an account: the monthly totals of the filters of one filter sheet, read
// from the account's cached filter totals, with a "Total" and an optional "Moyenne" column, and
// the commands that manage the sheets and the filters of the current sheet.

#include "app/account/QLRCompteModule.h"
#include "app/account/analyses/QLRTableView.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/TotalRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPPopUpButton;
class CPResourceSet;
class QLRCompteFiltres;
class QLRTotaux;

// 'FILT' messages of the filter analysis.
namespace qlr_filt_message {
constexpr OSType kKind = FourCC("FILT");
constexpr std::int32_t kSheetChanged = 1;  // the sheet id, as an intptr_t
}  // namespace qlr_filt_message

namespace qlr_filtres_command {
constexpr std::int32_t kFiltres = 1105;
constexpr std::int32_t kSheetPopup = 3600;
constexpr std::int32_t kNewFilter = 3601;
constexpr std::int32_t kEditFilter = 3602;
constexpr std::int32_t kDuplicateFilter = 3603;
constexpr std::int32_t kRenameFilter = 3604;
constexpr std::int32_t kCopyToSheet = 3605;
constexpr std::int32_t kMoveToSheet = 3606;
constexpr std::int32_t kFilterActions = 3607;
constexpr std::int32_t kNewSheet = 3608;
constexpr std::int32_t kRenameSheet = 3609;
constexpr std::int32_t kDeleteSheet = 3610;
constexpr std::int32_t kSheetFromAffectation = 3611;
constexpr std::int32_t kDeleteFilter = 3612;
constexpr std::int32_t kFilterUp = 3613;
constexpr std::int32_t kFilterDown = 3614;
constexpr std::int32_t kSheetFromCategorie = 3615;
constexpr std::int32_t kShowAverage = 9107;
}  // namespace qlr_filtres_command

class QLRCompteFiltresTable : public CPTable, public CPListener {
public:
    QLRCompteFiltresTable(QLRCompte& compte, QLRCompteFiltres& module);

    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    double GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                       std::uint8_t& justification) override;
    // The "Cumul" row: the month columns only.
    double GetColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                          std::uint8_t& justification) override;
    void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color) override;
    unsigned char GetCellFlag(std::int16_t valueIndex, RGBColor& color) override;
    void PrepareRow(std::int16_t row) override;
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                       std::uint8_t& style, std::uint8_t& justification) override;
    double ComputeRowTotal(std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) override {
        return 0.0;
    }
    // A new detail filter (owned by the caller), or none; the sums of filters say why.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The filter of the row, the month and year of the column moved back by the years, and whether
    // that column is a month of the period.
    bool GetCellMonth(std::int16_t row, std::int16_t column, std::uint16_t yearsBack, std::int16_t& filtre,
                      std::uint16_t& month, std::uint16_t& year);

private:
    void LineColor(std::int16_t line, double value, RGBColor& color);

    QLRCompte& mCompte;
    QLRCompteFiltres& mModule;
    QLRTotaux* mTotaux;
    QLRTableBuffer mBuffer;
    CPArray_T<FiltreTotalItem> mMoisN{5};
    CPArray_T<FiltreTotalItem> mMoisN1{5};
    CPArray_T<FiltreTotalItem> mMoisN2{5};
    ExtMontantSet mSommeN;
    ExtMontantSet mSommeN1;
    ExtMontantSet mSommeN2;
    std::int16_t mRowFiltre = 0;
    OSType mRowDevise = 0;
};

// The filters of the current sheet, named without a leading "[...]", then "Total" and "Cumul".
class QLRCompteFiltresRows : public CPSubResourceTableHeader {
public:
    QLRCompteFiltresRows(CPTable& table, CPResourceSet& sheets, CPResourceSet& filters)
        : CPSubResourceTableHeader(table, sheets, filters, true) {}
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }
};

// One column a month of the period, "Total", then "Moyenne" when shown.
class QLRCompteFiltresColumns : public CPTableHeader {
public:
    QLRCompteFiltresColumns(CPTable& table, QLRCompteFiltres& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;

private:
    QLRCompteFiltres& mModule;
};

// A filter's title: the name less a leading bracketed part ("[12]Loyer" gives "Loyer"); a name
// whose bracket never closes stays whole.
void FiltreRowTitle(ConstStringPtr name, StringPtr title);

class QLRCompteFiltres : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1009;

    // The account must have its filter and sheet sets.
    QLRCompteFiltres(QLRCompte& compte, bool registered);
    ~QLRCompteFiltres() override;

    // Attaches (a window of its own without one), shows the stored mode and sheet.
    virtual void Open(CPWindow* window);
    virtual void PeriodChanged() {}
    // The stored sheet when it exists, else the base sheet (0).
    virtual std::int16_t GetSetID();
    virtual void SetSetID(std::int16_t id);
    virtual void DisplayModeChanged() {}
    // The sheet becomes current (the base sheet for 0 or a sheet that no longer exists); 'FILT' 1.
    virtual void SelectSheet(std::int16_t id);
    virtual void SetTableView(QLRTableView* view);
    QLRTableView* GetTableView() const { return mTableView; }
    // The display's pop-ups; none here.
    virtual CPPopUpButton* GetSheetPopup() { return nullptr; }
    virtual CPPopUpButton* GetFilterActionPopup() { return nullptr; }
    virtual CPPopUpButton* GetDevisePopup() { return nullptr; }
    // The sheet of a pop-up item: from item 6, the sheet at position item - 5; otherwise 0.
    virtual std::int16_t GetSelectedSheet(std::int16_t item);
    virtual void UpdateSheetPopup();
    virtual OSType GetSelectedDevise();
    virtual void UpdateDevisePopup();
    virtual void TableViewChanged() {}
    // The pop-up's first four items stay; then "Feuille de base" and every sheet.
    virtual void FillSheetPopup();
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void SetDisplayMode(std::uint16_t mode);
    std::uint16_t GetDisplayMode() const { return mPrefs.displayMode; }
    void SetShowAverage(bool shown);
    bool GetShowAverage() const { return mPrefs.showAverage != 0; }
    // The position of the first whole row (column when swapped) selected among the sheet's
    // filters, 0 for none.
    std::int32_t GetSelectedFilterPosition();
    std::int16_t GetSelectedFilter();
    std::int16_t GetCurrentSheet() const { return mSheet; }
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    void GetPrefs(QLRCompteFiltresPrefs& prefs) const { prefs = mPrefs; }

    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool GetShowPrevu() override { return mPrefs.showPrevu != 0; }
    bool GetShowEngage() override { return mPrefs.showEngage != 0; }
    bool GetShowPointe() override { return mPrefs.showPointe != 0; }
    void SetDevise(OSType code) override;
    OSType GetDevise() override;
    OSType GetModuleKind() override { return FourCC("eFil"); }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The sheet commands.
    void NewSheet();
    void RenameSheet();
    void DeleteSheet();
    // A sheet of one filter per category found with the allocation (per allocation found with
    // the category).
    void NewSheetFromRecord(bool fromAffectation);
    // The filter commands on the selected filter.
    void NewFilter();
    void DuplicateFilter();
    void CopyOrMoveFilter(bool move);
    void DeleteFilter();
    void MoveFilter(int direction);

    CPResourceSet& GetFilters() const { return *mFilters; }
    CPResourceSet& GetSheets() const { return *mSheets; }
    QLRCompteFiltresTable& GetTable() { return mTable; }
    CPTableTopLeft& GetCorner() { return mCorner; }
    QLRCompteFiltresColumns& GetColumns() { return mColumns; }
    QLRCompteFiltresRows& GetRows() { return mRows; }

private:
    void PeriodDone(bool rowsToo);
    // Asks a sheet name until it is usable or the user cancels.
    bool AskSheetName(std::int16_t item, StringPtr name);
    void ClearSelection();
    void SelectFilterAt(std::int32_t position);

    bool mRegistered;
    QLRCompteFiltresPrefs mPrefs;
    CPMonthPeriod mPeriod;
    CPResourceSet* mFilters;
    CPResourceSet* mSheets;
    Str255 mSheetName{};
    std::int16_t mSheet = 0;
    QLRTableView* mTableView = nullptr;
    QLRCompteFiltresTable mTable;
    CPTableTopLeft mCorner;
    QLRCompteFiltresColumns mColumns;
    QLRCompteFiltresRows mRows;
};
