#pragma once
// The cross table of an account: its categories (rows) against its allocations (columns) over a
// period of whole months, counted by three totalizers of its own (the period and the same months
// one and two years earlier), without or with VAT. A cell opens the operations behind it.

#include "app/account/QLRCompteModule.h"
#include "app/account/analyses/QLRTableView.h"
#include "app/account/analyses/totals/QLRCompteOperationTotalizer.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/TotalRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>

class CPPopUpButton;
class CPResourceSet;
class QLRCompteBilanCroise;

namespace qlr_croise_command {
constexpr std::int32_t kDelete = 15;
constexpr std::int32_t kSuivis = 1120;
constexpr std::int32_t kHT = 2107;
constexpr std::int32_t kTTC = 2108;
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

class QLRCompteBilanCroiseTable : public CPTable, public CPListener {
public:
    QLRCompteBilanCroiseTable(QLRCompte& compte, QLRCompteBilanCroise& module);

    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    double GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                       std::uint8_t& justification) override;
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
    double ComputeColumnTotal(std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) override {
        return 0.0;
    }
    // A new detail filter (owned by the caller) for the cell.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The category and allocation ids of a cell: 0 past the sets.
    void GetCellIds(std::int16_t row, std::int16_t column, std::int16_t& categorie, std::int16_t& affectation);

private:
    void LineColor(std::int16_t line, double value, RGBColor& color);

    QLRCompte& mCompte;
    QLRCompteBilanCroise& mModule;
    QLRTableBuffer mBuffer;
    CPArray_T<QLR2ResTotalItem> mRowN{5};
    CPArray_T<QLR2ResTotalItem> mRowN1{5};
    CPArray_T<QLR2ResTotalItem> mRowN2{5};
    ExtMontantSet mSommeN;
    ExtMontantSet mSommeN1;
    ExtMontantSet mSommeN2;
    std::int16_t mRowCategorie = 0;
    OSType mRowDevise = 0;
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

class QLRCompteBilanCroise : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1033;

    // The account must have category and allocation sets.
    QLRCompteBilanCroise(QLRCompte& compte, bool registered);
    ~QLRCompteBilanCroise() override;

    // Attaches (a window of its own without one), shows the stored mode and VAT choice.
    virtual void Open(CPWindow* window);
    // The three totalizers take their periods; the title follows; the table recomputes.
    virtual void PeriodChanged();
    virtual void DisplayModeChanged() {}
    virtual void SetTableView(QLRTableView* view);
    QLRTableView* GetTableView() const { return mTableView; }
    virtual void EditCategoriesPrefs();
    virtual void EditAffectationsPrefs();
    virtual CPPopUpButton* GetDevisePopup() { return nullptr; }
    virtual OSType GetSelectedDevise();
    virtual void UpdateDevisePopup();
    virtual void TableViewChanged() {}
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // "Compte (Suivi croisé) - Janvier/Juin 2025" on the module's window.
    void UpdateTitle();
    void GetTitle(StringPtr title);
    void SetDisplayMode(std::uint16_t mode);
    std::uint16_t GetDisplayMode() const { return mPrefs.displayMode; }
    void SetDisplayTTC(bool withVAT);
    bool GetDisplayTTC() const { return mPrefs.display_ttc != 0; }
    bool GetSelectedCategorie(std::int16_t& id);
    bool GetSelectedAffectation(std::int16_t& id);
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    void GetPrefs(QLRCompteBilanCroisePrefs& prefs) const { prefs = mPrefs; }

    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool GetShowPrevu() override { return mPrefs.showPrevu != 0; }
    bool GetShowEngage() override { return mPrefs.showEngage != 0; }
    bool GetShowPointe() override { return mPrefs.showPointe != 0; }
    void SetDevise(OSType code) override;
    OSType GetDevise() override;
    OSType GetModuleKind() override { return FourCC("eBiA"); }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPResourceSet& GetCategories() const { return *mCategories; }
    CPResourceSet& GetAffectations() const { return *mAffectations; }
    // Period N, N-1, N-2: 0, 1, 2.
    QLRCompteBilanCroiseTotaux& GetTotaux(int yearsBack) { return *mTotaux[yearsBack]; }
    QLRCompteBilanCroiseTable& GetTable() { return mTable; }
    CPTableTopLeft& GetCorner() { return mCorner; }
    QLRCompteBilanCroiseColumns& GetColumns() { return mColumns; }
    QLRCompteBilanCroiseRows& GetRows() { return mRows; }

private:
    void PeriodDone(bool rowsToo);
    // The selected category when there is one, else the selected allocation, with its set.
    bool GetSelectedRecord(std::int16_t& id, bool& categorie);

    bool mRegistered;
    CPMonthPeriod mPeriod;
    CPResourceSet* mCategories;
    CPResourceSet* mAffectations;
    std::unique_ptr<QLRCompteBilanCroiseTotaux> mTotaux[3];
    QLRCompteBilanCroiseTable mTable;
    CPTableTopLeft mCorner;
    QLRCompteBilanCroiseColumns mColumns;
    QLRCompteBilanCroiseRows mRows;
    QLRTableView* mTableView = nullptr;
    QLRCompteBilanCroisePrefs mPrefs;
};
