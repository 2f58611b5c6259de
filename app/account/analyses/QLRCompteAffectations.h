#pragma once
// The allocation analysis of an account: its allocations (and what has none) by month of
// attribution, counted by a totalizer of its own without VAT ("HT") or with it ("TTC"), in the
// balance's five display modes, with its "Total" column, objective columns and "Total" and
// "Cumul" rows. Figures stay as the totalizer holds them: neither rounded nor converted.

#include "app/account/QLRCompteModule.h"
#include "app/account/analyses/QLRTableView.h"
#include "app/account/analyses/totals/QLRCompteOperationTotalizer.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/TotalRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPPopUpButton;
class CPResourceSet;
class QLRCompteAffectations;

namespace qlr_affectations_command {
constexpr std::int32_t kHT = 2107;
constexpr std::int32_t kTTC = 2108;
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

class QLRCompteAffectationsTable : public CPTable, public CPListener {
public:
    explicit QLRCompteAffectationsTable(QLRCompteAffectations& module);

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
    // A new detail filter (owned by the caller), or none; an allocation's objective cell opened
    // edits the objective.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    void LineColor(std::int16_t line, double value, RGBColor& color);
    std::int16_t MonthColumns() const;

    QLRCompteAffectations& mModule;
    QLRTableBuffer mBuffer;
    std::int16_t mRowAffectation = 0;
    double mRowObjectif = 0.0;
    CPArray_T<QLRResTimeTotalItem> mMoisN{5};
    CPArray_T<QLRResTimeTotalItem> mMoisN1{5};
    CPArray_T<QLRResTimeTotalItem> mMoisN2{5};
    ExtMontantSet mSommeN;
    ExtMontantSet mSommeN1;
    ExtMontantSet mSommeN2;
};

// One column a month of the period, "Total", then "Moyenne", "Objectif" and "Ecart" when shown.
class QLRCompteAffectationsColumns : public CPTableHeader {
public:
    QLRCompteAffectationsColumns(CPTable& table, QLRCompteAffectations& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;

private:
    QLRCompteAffectations& mModule;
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

class QLRCompteAffectations : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1032;
    enum ExtraColumn : std::int16_t { kTotal = 1, kMoyenne, kObjectif, kEcart };

    QLRCompteAffectations(QLRCompte& compte, bool registered);
    // A registered module writes its settings back with the period as it is now.
    ~QLRCompteAffectations() override;

    // Attaches (a window of its own without one), shows the stored mode and VAT setting, titles.
    virtual void Open(CPWindow* window);
    virtual void DisplayModeChanged() {}
    virtual void PeriodChanged() {}
    virtual void TableViewChanged() {}
    virtual void SetTableView(QLRTableView* view);
    QLRTableView* GetTableView() const { return mTableView; }
    virtual void SetDisplayMode(std::uint16_t mode);
    std::uint16_t GetDisplayMode() const { return mPrefs.displayMode; }
    bool GetShowObjectifs() const { return mPrefs.showObjectifs != 0; }
    bool GetTTC() const { return mPrefs.display_ttc != 0; }
    // 2107 and 2108: the totalizer counts again, the title follows.
    virtual void SetTTC(bool flag);
    virtual void UpdateTitle();
    // The account's preferences on their allocation page.
    virtual void EditAffectationsPrefs();
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    void GetPrefs(QLRCompteAffectationsPrefs& prefs) const { prefs = mPrefs; }
    // The allocation of the selected row; "Non défini" is none.
    bool GetSelectedAffectation(std::int16_t& id);
    // Every whole row (whole column when swapped) selected that is an allocation.
    void GetSelectedAffectations(CPArray_T<std::int16_t>& ids);
    // Asks the allocation's monthly objective; a text that does not evaluate only beeps.
    void EditObjectif(std::int16_t affectation);

    // The display's currency pop-up; none here. The choice is kept, the figures stay as counted.
    virtual CPPopUpButton* GetDevisePopup() { return nullptr; }
    virtual OSType GetSelectedDevise();
    virtual void UpdateDevisePopup();
    // The table view's pages, between the header and footer bands.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool GetShowPrevu() override { return mPrefs.showPrevu != 0; }
    bool GetShowEngage() override { return mPrefs.showEngage != 0; }
    bool GetShowPointe() override { return mPrefs.showPointe != 0; }
    void SetDevise(OSType code) override;
    OSType GetDevise() override;
    OSType GetModuleKind() override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPResourceSet& GetAffectations() const { return *mAffectations; }
    QLRCompteAffectationsTotaux& GetTotaux() { return mTotaux; }
    QLRCompteAffectationsTable& GetTable() { return mTable; }
    CPTableTopLeft& GetCorner() { return mCorner; }
    QLRCompteAffectationsColumns& GetColumns() { return mColumns; }
    QLRCompteAffectationsRows& GetRows() { return mRows; }

private:
    // After every change of the period: headers changed, table recomputed, the display told.
    void PeriodDone(bool rowsToo);

    bool mRegistered;
    CPMonthPeriod mPeriod;
    CPResourceSet* mAffectations;
    QLRCompteAffectationsTotaux mTotaux;
    QLRCompteAffectationsTable mTable;
    CPTableTopLeft mCorner;
    QLRCompteAffectationsColumns mColumns;
    QLRCompteAffectationsRows mRows;
    QLRTableView* mTableView = nullptr;
    QLRCompteAffectationsPrefs mPrefs;
};
