#pragma once
// The filter analysis of an account: the monthly totals of the filters of one filter sheet, read
// from the account's cached filter totals, with an optional "Moyenne" column, and the commands
// that manage the sheets and the filters of the current sheet.

#include "app/account/analyses/QLRCompteAnalysisModule.h"
#include "app/account/analyses/QLRFilterSheets.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/TotalRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <vector>

class CPPopUpButton;
class CPResourceSet;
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
constexpr std::int32_t kShowAverage = qlr_analysis_command::kObjectifs;
}  // namespace qlr_filtres_command

// The filters of the current sheet, named without a leading "[...]", then "Total" and "Cumul".
class QLRCompteFiltresRows : public CPSubResourceTableHeader {
public:
    // `cumul`: a "Cumul" row after "Total".
    QLRCompteFiltresRows(CPTable& table, CPResourceSet& sheets, CPResourceSet& filters, bool cumul = true)
        : CPSubResourceTableHeader(table, sheets, filters, true), mCumul(cumul) {}
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    bool HasTotal() override { return true; }
    bool HasCumul() override { return mCumul; }

private:
    bool mCumul;
};

// A filter's title: the name less a leading bracketed part ("[12]Loyer" gives "Loyer"); a name
// whose bracket never closes stays whole.
void FiltreRowTitle(ConstStringPtr name, StringPtr title);

class QLRCompteFiltres : public QLRCompteAnalysis_T<QLRCompteFiltresPrefs>, public QLRFilterSheetsHost {
public:
    static constexpr std::int16_t kModuleID = 1009;

    // The account must have its filter and sheet sets. A registered module writes its settings back
    // with the period as it is when it goes.
    QLRCompteFiltres(QLRCompte& compte, bool registered);
    ~QLRCompteFiltres() override;

    // Attaches (a window of its own without one), shows the stored mode and sheet.
    virtual void Open(CPWindow* window);
    // The stored sheet when it exists, else the base sheet (0).
    virtual std::int16_t GetSetID();
    virtual void SetSetID(std::int16_t id);
    // The sheet becomes current (the base sheet for 0 or a sheet that no longer exists); 'FILT' 1.
    void SelectSheet(std::int16_t id) override;
    std::int16_t GetSelectedSheet(std::int16_t item) { return mSheetsShown.GetSelectedSheet(item); }
    void UpdateSheetPopup() { mSheetsShown.UpdateSheetPopup(); }
    void FillSheetPopup() { mSheetsShown.FillSheetPopup(); }
    // The account's name, and the sheet's in brackets.
    void GetPrintTitles(StringPtr title, StringPtr bracketed) override;

    void SetShowAverage(bool shown) { GetAnalysis().SetShowExtraColumns(shown); }
    bool GetShowAverage() const { return GetAnalysis().GetShowExtraColumns(); }
    std::int32_t GetSelectedFilterPosition() { return mSheetsShown.GetSelectedFilterPosition(); }
    std::int16_t GetSelectedFilter() { return mSheetsShown.GetSelectedFilter(); }
    std::int16_t GetCurrentSheet() const { return mSheetsShown.GetSheet(); }
    QLRFilterSheets& GetSheetsShown() { return mSheetsShown; }

    // ---- What the sheets ask ----
    CPTableView* GetFilterTableView() override { return GetTableView(); }
    CPResourceSet* GetFilterRecordSet(bool affectations) override;
    void FindRecordsWith(bool fromAffectation, std::int16_t chosen, std::vector<std::int16_t>& found) override;

    OSType GetModuleKind() override { return FourCC("eFil"); }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The sheet set's changes refill the sheet pop-up.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPResourceSet& GetFilters() const { return *mFilters; }
    CPResourceSet& GetSheets() const { return *mSheets; }
    QLRCompteFiltresRows& GetRows() { return mRows; }

    // ---- Row source: a filter's month totals ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // A filter's month or period; the sums of filters have none, and say so.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

private:
    CPResourceSet* mFilters;
    CPResourceSet* mSheets;
    QLRTotaux* mTotaux;
    QLRCompteFiltresRows mRows;
    QLRFilterSheets mSheetsShown;
};
