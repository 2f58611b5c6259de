#pragma once
// The cross table of an account: its categories (rows) against its allocations (columns) over a
// period of whole months, counted by three totalizers of its own (the period and the same months
// one and two years earlier), without or with VAT. A cell opens the operations behind it.

#include "app/account/analyses/QLRCompteAnalysisModule.h"
#include "app/account/analyses/totals/QLRCompteOperationTotalizer.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>

class CPResourceSet;

namespace qlr_croise_command {
using namespace qlr_vat_command;
constexpr std::int32_t kDelete = 15;
constexpr std::int32_t kSuivis = 1120;
constexpr std::int32_t kEdit = 4600;
constexpr std::int32_t kRename = 4601;
constexpr std::int32_t kMerge = 4602;
constexpr std::int32_t kCategoriesPrefs = 4610;
constexpr std::int32_t kSortCategories = 4611;
constexpr std::int32_t kAffectationsPrefs = 4612;
constexpr std::int32_t kSortAffectations = 4613;
}  // namespace qlr_croise_command

// The account's lines by (category, allocation).
class QLRCompteBilanCroiseTotaux : public QLRCompteOperationTotalizer_T<QLROperation2ResTotalizer> {
public:
    explicit QLRCompteBilanCroiseTotaux(QLRCompte& compte);

    std::int16_t GetOperationResourceA(QLRCompte&, const Operation& operation) override {
        return static_cast<std::int16_t>(operation.categorie);
    }
    std::int16_t GetOperationResourceB(QLRCompte&, const Operation& operation) override {
        return static_cast<std::int16_t>(operation.affectation);
    }
    std::int16_t GetSplitLineResourceA(QLRCompte&, const Operation&, const SousOperation& split) override {
        return static_cast<std::int16_t>(split.categorie);
    }
    std::int16_t GetSplitLineResourceB(QLRCompte&, const Operation&, const SousOperation& split) override {
        return static_cast<std::int16_t>(split.affectation);
    }
};

// The records of a set, then "Non défini" for the lines without one, then "Total".
class QLRCompteBilanCroiseHeader : public CPResourceTableHeader {
public:
    QLRCompteBilanCroiseHeader(CPTable& table, CPResourceSet& set, bool isRowHeader)
        : CPResourceTableHeader(table, set, isRowHeader) {}
    std::int32_t CountExtraEntries() override { return 1; }
    bool HasTotal() override { return true; }
    bool HasCumul() override { return false; }
};

class QLRCompteBilanCroiseRows : public QLRCompteBilanCroiseHeader {
public:
    QLRCompteBilanCroiseRows(CPTable& table, CPResourceSet& categories)
        : QLRCompteBilanCroiseHeader(table, categories, true) {}
};

class QLRCompteBilanCroiseColumns : public QLRCompteBilanCroiseHeader {
public:
    QLRCompteBilanCroiseColumns(CPTable& table, CPResourceSet& affectations)
        : QLRCompteBilanCroiseHeader(table, affectations, false) {}
};

class QLRCompteBilanCroise : public QLRCompteAnalysis_T<QLRCompteBilanCroisePrefs> {
public:
    static constexpr std::int16_t kModuleID = 1033;

    // The account must have category and allocation sets. A registered module writes its settings
    // back with the period as it is when it goes.
    QLRCompteBilanCroise(QLRCompte& compte, bool registered);

    // Attaches (a window of its own without one), shows the stored mode and VAT choice.
    virtual void Open(CPWindow* window);
    // The three totalizers take their periods; the title follows; the table recomputes.
    void PeriodChanged() override;

    // "Compte (Suivi croisé) - Janvier/Juin 2025" on the module's window.
    void UpdateTitle();
    void GetTitle(StringPtr title);
    void GetPrintTitles(StringPtr title, StringPtr) override { GetTitle(title); }
    void SetDisplayTTC(bool withVAT);
    bool GetDisplayTTC() const { return mPrefs.display_ttc != 0; }
    bool GetSelectedCategorie(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(0, id); }
    bool GetSelectedAffectation(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(1, id); }

    OSType GetModuleKind() override { return FourCC("eBiA"); }
    // 1120 is enabled, never marked, and not taken.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    CPResourceSet& GetCategories() const { return *mCategories; }
    CPResourceSet& GetAffectations() const { return *mAffectations; }
    // Period N, N-1, N-2: 0, 1, 2.
    QLRCompteBilanCroiseTotaux& GetTotaux(int yearsBack) { return *mTotaux[yearsBack]; }
    QLRCompteBilanCroiseColumns& GetColumns() { return mColumns; }
    QLRCompteBilanCroiseRows& GetRows() { return mRows; }

    // ---- Row source: a category's amounts by allocation, as the three totalizers count them ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // The category and the allocation of the cell; the whole category, allocation or period past
    // their records.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

protected:
    void ChooseVAT(bool withVAT) override { SetDisplayTTC(withVAT); }

private:
    CPResourceSet* mCategories;
    CPResourceSet* mAffectations;
    std::unique_ptr<QLRCompteBilanCroiseTotaux> mTotaux[3];
    QLRCompteBilanCroiseColumns mColumns;
    QLRCompteBilanCroiseRows mRows;
};
