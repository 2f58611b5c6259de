#pragma once
// The group's cross follow-up: the records of one list of the group (rows) against those of another
// (columns) over a period of whole months, each cell the group's operations and split lines that
// carry both records, in the accounts counted in the balance, in the group's main currency. Three
// totalizers count the period and the same months one and two years earlier; a cell shows one to
// three lines by display mode; each row has its total, the table a totals row; every figure opens
// the operations behind it.

#include "app/account/analyses/QLRCompteBilanCroise.h"
#include "app/group/analyses/QLRUserAnalysisModule.h"
#include "app/group/analyses/QLRUserOperationTotalizer.h"
#include "app/group/analyses/cross/QLRUserCrossLists.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>

struct QLRUserCrossMonths;

// What a cross follow-up sets against what: its lists, whether each shows a line for what has none
// of its records ("Non défini"), its title (string list 360), its module id, and whether it is a
// follow-up of the group's menus (titled with HT or TTC, its list commands named after its lists).
struct QLRUserSuiviCroiseKind {
    QLRUserCrossList rows;
    bool rowNone;
    QLRUserCrossList columns;
    bool columnNone;
    std::int16_t titleItem;
    std::int16_t moduleID;
    bool followUp = true;
};

// The group's amounts by (row record, column record), each operation and split line under the
// group records of the names of its own records, capitals and accents aside (0 where the group has
// none).
class QLRUserSuiviCroiseTotaux : public QLRUserModuleOperationTotalizer_T<QLROperation2ResTotalizer> {
public:
    // The accounts counted in the balance.
    QLRUserSuiviCroiseTotaux(QLRUserPreferences& group, QLRUserResourceHandler& rows,
                             QLRUserResourceHandler& columns);

    std::int16_t GetOperationResourceA(QLRCompte& compte, const Operation& operation) override;
    std::int16_t GetOperationResourceB(QLRCompte& compte, const Operation& operation) override;
    std::int16_t GetSplitLineResourceA(QLRCompte& compte, const Operation& operation,
                                       const SousOperation& split) override;
    std::int16_t GetSplitLineResourceB(QLRCompte& compte, const Operation& operation,
                                       const SousOperation& split) override;

private:
    QLRUserCrossNames mRows;
    QLRUserCrossNames mColumns;
};

// A list's records, then "Non défini" when the follow-up shows it, then "Total".
class QLRUserSuiviCroiseHeader : public CPResourceTableHeader {
public:
    QLRUserSuiviCroiseHeader(CPTable& table, CPResourceSet& set, bool isRowHeader, bool none)
        : CPResourceTableHeader(table, set, isRowHeader), mNone(none) {}
    std::int32_t CountExtraEntries() override { return mNone ? 1 : 0; }
    bool HasTotal() override { return true; }
    bool HasCumul() override { return false; }

private:
    bool mNone;
};

class QLRUserSuiviCroise : public QLRUserAnalysis_T<QLRCompteBilanCroisePrefs> {
public:
    // The accounts the details search: those counted in the balance.
    static constexpr std::uint8_t kModuleNumber = 24;

    // The lists are built first and go last. The group's one cross record gives the settings and
    // the period; a registered follow-up writes them back when it goes.
    QLRUserSuiviCroise(QLRUserPreferences& group, const QLRUserSuiviCroiseKind& kind, bool registered);

    // Opens on the host window, or on one of its own; the stored mode and VAT setting.
    virtual void OpenModule(CPWindow* window);
    // The totalizers take the period, one and two years earlier; the title follows; the table
    // recomputes.
    virtual void Recompute();
    void PeriodChanged() override { Recompute(); }
    bool IsTTC() const { return mPrefs.display_ttc != 0; }
    // 2107 and 2108: the three totalizers count again on the one basis, the title follows.
    virtual void SetTTC(bool withVAT);
    // "^1 (Suivi des recettes par affectations) - Janvier/Juin 2024 - HT".
    void GetTitle(StringPtr title);
    void UpdateTitle();
    void GetPrintTitles(StringPtr title, StringPtr) override { GetTitle(title); }
    bool GetSelectedRowId(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(0, id); }
    bool GetSelectedColumnId(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(1, id); }

    OSType GetModuleKind() override { return FourCC("eBiA"); }
    // A follow-up names its list commands after its lists.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    void EditRecordsList(bool rows) override;
    void ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool rows,
                      const CPArray_T<std::int16_t>& ids) override;

    const QLRUserSuiviCroiseKind& GetKind() const { return mKind; }
    CPResourceSet& GetRowSet() const { return mRowList.GetSet(); }
    CPResourceSet& GetColumnSet() const { return mColumnList.GetSet(); }
    QLRUserSharedListHandler& GetRowHandler() const { return *mRowList.handler; }
    QLRUserSharedListHandler& GetColumnHandler() const { return *mColumnList.handler; }
    // Period N, N-1, N-2: 0, 1, 2.
    QLRUserSuiviCroiseTotaux& GetTotaux(int yearsBack = 0) { return *mTotaux[yearsBack]; }
    QLRUserSuiviCroiseHeader& GetColumns() { return mColumns; }
    QLRUserSuiviCroiseHeader& GetRows() { return mRows; }

    // ---- Row source: a row record's amounts by column record, and its own sum ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // Rows count what has no column record, even with no column for it.
    bool HasOwnRowSums() override { return true; }
    // A cell's records; a line's record with any of the other list; any of both.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

protected:
    void ChooseVAT(bool withVAT) override { SetTTC(withVAT); }
    // The months and amounts of a figure's detail.
    QLRUserCrossMonths DetailMonths(const QLRAnalysisCellPlace& place) const;
    // The record at a position of a list's lines: 0 past its records.
    static std::int16_t RecordAt(CPResourceSet& set, std::int16_t position);

private:
    QLRUserSuiviCroiseKind mKind;
    QLRUserCrossSet mRowList;
    QLRUserCrossSet mColumnList;
    std::unique_ptr<QLRUserSuiviCroiseTotaux> mTotaux[3];
    QLRUserSuiviCroiseHeader mColumns;
    QLRUserSuiviCroiseHeader mRows;
};
