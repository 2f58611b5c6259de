#pragma once
// The group's filter totals: the filters of one of the group's filter sheets as rows, totalled
// month by month over every account ticked for them, read from the group totals, with the sheets
// and their filters managed as an account's filter analysis manages its own. The host supplies
// the table view and the pop-ups.

#include "app/account/analyses/QLRCompteFiltres.h"
#include "app/account/analyses/QLRFilterSheets.h"
#include "app/group/analyses/QLRUserAnalysisModule.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <vector>

class QLRUserTotaux;

class QLRUserFiltres : public QLRUserAnalysis_T<QLRCompteFiltresPrefs>, public QLRFilterSheetsHost {
public:
    static constexpr std::uint8_t kModuleNumber = 6;
    static constexpr std::int16_t kModuleID = 1013;

    // The group's filter totals when `main`: its settings read from the group, written back with
    // the period when it goes.
    QLRUserFiltres(QLRUserPreferences& group, bool main);
    ~QLRUserFiltres() override;

    // Opened on the host window, or on one of its own titled "<group> (Filtres globaux)"; the
    // stored mode and sheet shown.
    virtual void OpenModule(CPWindow* window);
    // The stored sheet when it exists, else the base sheet (0).
    std::int16_t GetSheetID();
    // The sheet becomes current (the base sheet for 0 or a sheet that no longer exists); 'FILT' 1.
    void SelectSheet(std::int16_t id) override;
    std::int16_t GetCurrentSheet() const { return mSheetsShown.GetSheet(); }
    QLRFilterSheets& GetSheetsShown() { return mSheetsShown; }
    void SetShowAverage(bool shown) { GetAnalysis().SetShowExtraColumns(shown); }
    bool GetShowAverage() const { return GetAnalysis().GetShowExtraColumns(); }
    // The group's name, and the sheet's in brackets.
    void GetPrintTitles(StringPtr title, StringPtr bracketed) override;

    OSType GetModuleKind() override { return FourCC("eFil"); }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The sheet set's changes refill the sheet pop-up.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // ---- What the sheets ask ----
    CPTableView* GetFilterTableView() override { return GetTableView(); }
    CPResourceSet* GetFilterRecordSet(bool affectations) override;
    // Through every account taking part, each opened in turn, by the records' names.
    void FindRecordsWith(bool fromAffectation, std::int16_t chosen, std::vector<std::int16_t>& found) override;

    CPResourceSet& GetFilters() const { return *mFilters; }
    CPResourceSet& GetSheets() const { return *mSheets; }
    QLRCompteFiltresRows& GetRows() { return mRows; }

    // ---- Row source: a filter's month totals in the group ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // A filter's month or period; the sum of filters has none, and says so.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

private:
    CPResourceSet* mFilters;
    CPResourceSet* mSheets;
    QLRUserTotaux* mTotaux;
    QLRCompteFiltresRows mRows;
    QLRFilterSheets mSheetsShown;
};
