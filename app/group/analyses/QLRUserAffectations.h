#pragma once
// The group's allocation analysis: the group's allocations month by month over every account of
// the group counted in the balance, each operation under the group allocation of its own
// allocation's name, counted by a totalizer of its own without VAT ("HT") or with it ("TTC") in the
// group's main currency, with objective columns.

#include "app/account/analyses/QLRCompteAffectations.h"
#include "app/group/analyses/QLRUserAnalysisModule.h"
#include "app/group/analyses/QLRUserOperationTotalizer.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPResourceSet;

namespace qlr_user_affectations_command {
using namespace qlr_vat_command;
constexpr std::int32_t kSuiviAffectations = 2130;
}  // namespace qlr_user_affectations_command

// The group's allocations by month of attribution: an operation's (or a split line's) allocation
// counts under the group record of the same name, and under none when the group lacks the name.
class QLRUserAffectationsTotaux : public QLRUserModuleOperationTotalizer_T<QLROperationResTimeTotalizer> {
public:
    // The accounts counted in the balance; computed at once.
    explicit QLRUserAffectationsTotaux(QLRUserPreferences& group);

    std::int16_t GetOperationResource(QLRCompte& compte, const Operation& operation) override;
    std::int16_t GetSplitLineResource(QLRCompte& compte, const Operation& operation,
                                      const SousOperation& split) override;
};

// The group's allocations, each in its colour, then "Total" and "Cumul".
class QLRUserAffectationsRows : public CPResourceTableHeader {
public:
    QLRUserAffectationsRows(CPTable& table, QLRUserPreferences& group, CPResourceSet& affectations);
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }

private:
    QLRUserPreferences& mGroup;
};

class QLRUserAffectations : public QLRUserAnalysis_T<QLRCompteAffectationsPrefs> {
public:
    static constexpr std::int16_t kModuleID = 1034;
    // The accounts counted in the balance, as the totalizer's.
    static constexpr std::uint8_t kModuleNumber = 23;

    // A registered module writes its settings back into the group, with the period, when it goes.
    QLRUserAffectations(QLRUserPreferences& group, bool registered);

    // Opens on the host window, or on one of its own; the stored mode and VAT setting, the title.
    virtual void OpenAnalysis(CPWindow* window);
    bool GetShowObjectifs() const { return GetAnalysis().GetShowExtraColumns(); }
    void SetShowObjectifs(bool shown) { GetAnalysis().SetShowExtraColumns(shown); }
    bool IsTTC() const { return mPrefs.display_ttc != 0; }
    // 2107 and 2108: the totalizer counts again, the title follows.
    virtual void SetTTC(bool flag);
    // "^1 (Suivi des affectations par mois) - HT" or "- TTC".
    virtual void UpdateTitle();
    bool GetSelectedAffectation(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(0, id); }
    bool HasSelectedAffectation() {
        std::int16_t id = 0;
        return GetSelectedAffectation(id);
    }
    void SortAffectations() { mAffectations->SortIndex(); }
    // Asks the allocation's monthly objective; a text that does not evaluate only beeps.
    void EditObjectif(std::int16_t affectation);

    OSType GetModuleKind() override { return FourCC("eBiA"); }
    // 2130 is enabled and goes on up the chain.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;

    CPResourceSet& GetAffectations() const { return *mAffectations; }
    QLRUserAffectationsTotaux& GetTotalizer() { return mTotaux; }
    QLRUserAffectationsRows& GetRows() { return mRows; }

    // ---- Row source: an allocation's month totals and objective, as counted ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // An allocation's month or period; every allocated operation's for the Total and Cumul rows;
    // an objective cell opened edits the objective.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

protected:
    void ChooseVAT(bool withVAT) override { SetTTC(withVAT); }

private:
    CPResourceSet* mAffectations;
    QLRUserAffectationsTotaux mTotaux;
    QLRUserAffectationsRows mRows;
};
