#pragma once
// The group's balance: the group's categories (or those of one type) month by month over every
// account of the group counted in the balance, read from the group's cached totals in the group's
// main currency, with objective columns. A category cell opens the operations behind it in all
// those accounts; the Total and Cumul rows those of the categories of the type.

#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/analyses/QLRCompteSubBilan.h"
#include "app/group/analyses/QLRUserAnalysisModule.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPResourceSet;
class QLRUserTotaux;

// The openings of the four kinds, each enabled only in its own kind's module.
namespace qlr_user_bilan_command {
constexpr std::int32_t kSuiviResultat = 2012;
constexpr std::int32_t kSuiviDepenses = 2017;  // then 2018 income and 2019 savings
}  // namespace qlr_user_bilan_command

class QLRUserBilan : public QLRUserAnalysis_T<QLRCompteBilanPrefs> {
public:
    static constexpr std::int16_t kModuleID = 1008;
    // The accounts whose group entry is counted in the balance.
    static constexpr std::uint8_t kModuleNumber = 5;

    // `categories` gives the rows: the group's set for kind 0, a sub-set of one type otherwise. A
    // registered module is the group's balance of its kind and writes the one balance record of
    // the group back, with its period, when it goes.
    QLRUserBilan(QLRUserPreferences& group, std::uint8_t kind, CPResourceSet& categories, bool registered);

    // Opens on the host window, or on one of its own titled by kind, with the "Suivi" and
    // "Édition" of the balances by month while it is the main window; then types the untyped
    // categories and shows the stored mode.
    virtual void OpenWindow(CPWindow* window);
    virtual void ClassifyUntypedCategories();
    bool GetShowObjectives() const { return GetAnalysis().GetShowExtraColumns(); }
    void SetShowObjectives(bool shown) { GetAnalysis().SetShowExtraColumns(shown); }
    bool GetSelectedCategory(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(0, id); }
    // Asks the category's monthly objective and writes it; a formula that does not evaluate beeps.
    void EditObjectif(std::int16_t categorie);

    OSType GetModuleKind() override;
    // The openings of the four kinds: only the module's own is enabled, and it goes on up the
    // chain to be marked.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;

    std::uint8_t GetKind() const { return mKind; }
    CPResourceSet& GetCategories() const { return *mCategories; }
    QLRCompteBilanRows& GetRows() { return mRows; }

    // ---- Row source: a category's month totals in the group and its objective ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // A category's month or period; the categories of the kind's type for the Total and Cumul
    // rows; an objective cell opened edits the objective.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

private:
    std::uint8_t mKind;
    CPResourceSet* mCategories;
    QLRUserTotaux* mTotaux;
    QLRCompteBilanRows mRows;
};

// The expense (1), income (2) and savings (3) balances of the group.
class QLRUserSubBilan : public QLRSubBilan_T<QLRUserBilan, QLRUserPreferences> {
public:
    using QLRSubBilan_T::QLRSubBilan_T;
};
