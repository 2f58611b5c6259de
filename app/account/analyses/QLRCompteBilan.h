#pragma once
// The category balance of an account: its categories (or those of one type) by month of
// attribution, read from the account's cached category totals, with objective columns. A category
// cell opens the operations behind it; the Total and Cumul rows those of the categories of the type.

#include "app/account/analyses/QLRCompteAnalysisModule.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/TotalRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPResourceSet;
class QLRTotaux;

// Commands of the balance (the period and mode commands are the display's toolbar's too).
namespace qlr_bilan_command {
using namespace qlr_analysis_command;
constexpr std::int32_t kEditCategorie = 4100;
constexpr std::int32_t kRenameCategorie = 4101;
constexpr std::int32_t kMergeCategories = 4102;
constexpr std::int32_t kCategoriesPrefs = 4110;
constexpr std::int32_t kSortCategories = 4111;
constexpr std::int32_t kDelete = 15;
constexpr std::int32_t kSuiviGeneral = 1104;  // then 1116, 1117, 1118 for kinds 1 to 3
}  // namespace qlr_bilan_command

// The categories of the module's set, then "Total" and "Cumul"; no row for operations without one.
class QLRCompteBilanRows : public CPResourceTableHeader {
public:
    QLRCompteBilanRows(CPTable& table, CPResourceSet& categories);
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }
};

class QLRCompteBilan : public QLRCompteAnalysis_T<QLRCompteBilanPrefs> {
public:
    static constexpr std::int16_t kModuleID = 1001;

    // `categories` gives the rows: the account's set for kind 0, a sub-set of one type otherwise.
    // A registered module writes its settings back with the period as it is when it goes.
    QLRCompteBilan(QLRCompte& compte, std::uint8_t kind, CPResourceSet& categories, bool registered);

    // Attaches (a window of its own without one), titles the window, types untyped categories and
    // shows the stored mode.
    virtual void Open(CPWindow* window);
    virtual void AssignCategoryTypes();
    bool GetShowObjectifs() const { return GetAnalysis().GetShowExtraColumns(); }
    bool GetBilanPrefs(QLRCompteBilanPrefs& prefs) override {
        GetPrefs(prefs);
        return true;
    }
    bool GetSelectedCategorie(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(0, id); }
    // Every whole row (whole column when swapped) selected that is a category.
    void GetSelectedCategories(CPArray_T<std::int16_t>& ids) { GetAnalysis().GetSelectedRecords(0, ids); }

    OSType GetModuleKind() override;
    // The opening commands of the four kinds: only the module's own is enabled, and the display
    // marks it.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;

    // Asks the category's monthly objective and writes it; "Erreur de formule !" on a bad one.
    void EditObjectif(std::int16_t categorie);

    std::uint8_t GetKind() const { return mKind; }
    CPResourceSet& GetCategories() const { return *mCategories; }
    QLRCompteBilanRows& GetRows() { return mRows; }

    // ---- Row source: a category's month totals and objective ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // A category's month or period; the categories of the type for the Total and Cumul rows; an
    // objective cell opened edits the objective.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

private:
    std::uint8_t mKind;
    CPResourceSet* mCategories;
    QLRTotaux* mTotaux;
    QLRCompteBilanRows mRows;
};
