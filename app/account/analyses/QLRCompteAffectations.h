#pragma once
// The allocation analysis of an account: its allocations (and what has none) by month of
// attribution, counted by a totalizer of its own without VAT ("HT") or with it ("TTC"), with
// objective columns. Figures stay as the totalizer holds them: neither rounded nor converted.

#include "app/account/analyses/QLRCompteAnalysisModule.h"
#include "app/account/analyses/totals/QLRCompteOperationTotalizer.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPResourceSet;

namespace qlr_affectations_command {
using namespace qlr_vat_command;
constexpr std::int32_t kSuiviAffectations = 1119;
}  // namespace qlr_affectations_command

// The operations' and split lines' own allocations, by month of attribution.
class QLRCompteAffectationsTotaux : public QLRCompteOperationTotalizer_T<QLROperationResTimeTotalizer> {
public:
    explicit QLRCompteAffectationsTotaux(QLRCompte& compte);

    std::int16_t GetOperationResource(QLRCompte&, const Operation& operation) override {
        return static_cast<std::int16_t>(operation.affectation);
    }
    std::int16_t GetSplitLineResource(QLRCompte&, const Operation&, const SousOperation& split) override {
        return static_cast<std::int16_t>(split.affectation);
    }
};

// The allocations, "Non défini" for what has none, then "Total" and "Cumul".
class QLRCompteAffectationsRows : public CPResourceTableHeader {
public:
    QLRCompteAffectationsRows(CPTable& table, CPResourceSet& affectations);
    std::int32_t CountExtraEntries() override { return 1; }
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }
};

class QLRCompteAffectations : public QLRCompteAnalysis_T<QLRCompteAffectationsPrefs> {
public:
    static constexpr std::int16_t kModuleID = 1032;

    // A registered module writes its settings back with the period as it is when it goes.
    QLRCompteAffectations(QLRCompte& compte, bool registered);

    // Attaches (a window of its own without one), shows the stored mode and VAT setting, titles.
    virtual void Open(CPWindow* window);
    bool GetShowObjectifs() const { return GetAnalysis().GetShowExtraColumns(); }
    bool GetTTC() const { return mPrefs.display_ttc != 0; }
    // 2107 and 2108: the totalizer counts again, the title follows.
    virtual void SetTTC(bool flag);
    virtual void UpdateTitle();
    // The allocation of the first selected row that is one; "Non défini" is none.
    bool GetSelectedAffectation(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(0, id); }
    // Every whole row (whole column when swapped) selected that is an allocation.
    void GetSelectedAffectations(CPArray_T<std::int16_t>& ids) { GetAnalysis().GetSelectedRecords(0, ids); }
    // Asks the allocation's monthly objective; a text that does not evaluate only beeps.
    void EditObjectif(std::int16_t affectation);

    OSType GetModuleKind() override { return FourCC("eBiA"); }
    // 1119 is the display's to mark.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    CPResourceSet& GetAffectations() const { return *mAffectations; }
    QLRCompteAffectationsTotaux& GetTotaux() { return mTotaux; }
    QLRCompteAffectationsRows& GetRows() { return mRows; }

    // ---- Row source: an allocation's month totals and objective, as counted ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    bool GetFiguresDevise(OSType&) override { return false; }
    // An allocation's (or what has none) month or period, every allocation's for the Total and
    // Cumul rows; an allocation's objective cell opened edits the objective.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

protected:
    void ChooseVAT(bool withVAT) override { SetTTC(withVAT); }

private:
    CPResourceSet* mAffectations;
    QLRCompteAffectationsTotaux mTotaux;
    QLRCompteAffectationsRows mRows;
};
