#pragma once
// The category balance of an account: its categories (or those of one type) by month of
// attribution, read from the account's cached category totals, in five display modes, with a
// "Total" column, optional objective columns and the "Total" and "Cumul" rows. A cell opens the
// operations behind it.

#include "app/account/QLRCompteModule.h"
#include "app/account/analyses/QLRTableView.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/TotalRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPPopUpButton;
class CPResourceSet;
class QLRCompteBilan;
class QLRTotaux;

// Commands of the balance (the period and mode commands are the display's toolbar's too).
namespace qlr_bilan_command {
constexpr std::int32_t kModeMontants = 9100;  // modes 1 to 5: 9100 to 9104
constexpr std::int32_t kPeriodStart = 9105;
constexpr std::int32_t kMonthCount = 9106;
constexpr std::int32_t kObjectifs = 9107;
constexpr std::int32_t kPrevious = 9108;
constexpr std::int32_t kNext = 9109;
constexpr std::int32_t kThreeMonths = 9110;  // 3, 6, 9, 12, 24 months: 9110 to 9114
constexpr std::int32_t kDevise = 9200;
constexpr std::int32_t kEditCategorie = 4100;
constexpr std::int32_t kRenameCategorie = 4101;
constexpr std::int32_t kMergeCategories = 4102;
constexpr std::int32_t kCategoriesPrefs = 4110;
constexpr std::int32_t kSortCategories = 4111;
constexpr std::int32_t kDelete = 15;
constexpr std::int32_t kSuiviGeneral = 1104;  // then 1116, 1117, 1118 for kinds 1 to 3
}  // namespace qlr_bilan_command

class QLRCompteBilanTable : public CPTable, public CPListener {
public:
    QLRCompteBilanTable(QLRCompte& compte, QLRCompteBilan& module);
    ~QLRCompteBilanTable() override;

    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    // The "Total" row: the month columns only.
    double GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                       std::uint8_t& justification) override;
    // The "Cumul" row: the month columns only, a running sum past them would count months twice.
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
    // A new detail filter (owned by the caller), or none; an objective cell opened edits it.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;

    // The planned, committed and reconciled amounts a line of the mode shows of a cell.
    static MontantSet GetLineAmounts(std::uint16_t mode, std::int16_t line, const ExtMontantSet& cell);
    // The colour number of a line of the mode (0: none); in mode 1 by the value's sign.
    static std::int16_t GetLineColorNumber(std::uint16_t mode, std::int16_t line, double value);
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    void LineColor(std::int16_t line, double value, RGBColor& color);
    // Months of the period counted in the column header: columns past them are the extra ones.
    std::int16_t MonthColumns() const;

    QLRCompte& mCompte;
    QLRCompteBilan& mModule;
    QLRTotaux* mTotaux;
    QLRTableBuffer mBuffer;
    std::int16_t mRowCategorie = 0;
    double mRowObjectif = 0.0;
    OSType mRowDevise = 0;
    CPArray_T<CatTotalItem> mMoisN{5};
    CPArray_T<CatTotalItem> mMoisN1{5};
    CPArray_T<CatTotalItem> mMoisN2{5};
    ExtMontantSet mSommeN;
    ExtMontantSet mSommeN1;
    ExtMontantSet mSommeN2;
};

// One column a month of the period, "Total", then "Moyenne", "Objectif" and "Ecart" when shown.
class QLRCompteBilanColumns : public CPTableHeader {
public:
    QLRCompteBilanColumns(CPTable& table, QLRCompteBilan& module);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;

private:
    QLRCompteBilan& mModule;
};

// The categories of the module's set, then "Total" and "Cumul"; no row for operations without one.
class QLRCompteBilanRows : public CPResourceTableHeader {
public:
    QLRCompteBilanRows(CPTable& table, CPResourceSet& categories);
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }
};

class QLRCompteBilan : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1001;
    // Extra columns after the months.
    enum ExtraColumn : std::int16_t { kTotal = 1, kMoyenne, kObjectif, kEcart };

    // `categories` gives the rows: the account's set for kind 0, a sub-set of one type otherwise.
    QLRCompteBilan(QLRCompte& compte, std::uint8_t kind, CPResourceSet& categories, bool registered);
    // A registered module writes its settings back with the period as it is now.
    ~QLRCompteBilan() override;

    // Attaches (a window of its own without one), titles the window, types untyped categories and
    // shows the stored mode.
    virtual void Open(CPWindow* window);
    virtual void AssignCategoryTypes();
    virtual void DisplayModeChanged() {}
    virtual void PeriodChanged() {}
    virtual void TableViewChanged() {}
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    virtual void SetTableView(QLRTableView* view);
    QLRTableView* GetTableView() const { return mTableView; }
    virtual void SetDisplayMode(std::uint16_t mode);
    std::uint16_t GetDisplayMode() const { return mPrefs.displayMode; }
    bool GetShowObjectifs() const { return mPrefs.showObjectifs != 0; }
    // The settings as read at construction, with the live mode, statuses and currency.
    void GetPrefs(QLRCompteBilanPrefs& prefs) const { prefs = mPrefs; }
    bool GetBilanPrefs(QLRCompteBilanPrefs& prefs) override {
        GetPrefs(prefs);
        return true;
    }
    bool GetSelectedCategorie(std::int16_t& id);
    // Every whole row (whole column when swapped) selected that is a category.
    void GetSelectedCategories(CPArray_T<std::int16_t>& ids);

    virtual void EditCategoriesPrefs();
    // The display's currency pop-up; none here.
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
    // The currency shown: the one chosen, else the account's.
    OSType GetDevise() override;
    OSType GetModuleKind() override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // Asks the category's monthly objective and writes it; "Erreur de formule !" on a bad one.
    void EditObjectif(std::int16_t categorie);

    std::uint8_t GetKind() const { return mKind; }
    CPResourceSet& GetCategories() const { return *mCategories; }
    QLRCompteBilanTable& GetTable() { return mTable; }
    CPTableTopLeft& GetCorner() { return mCorner; }
    QLRCompteBilanColumns& GetColumns() { return mColumns; }
    QLRCompteBilanRows& GetRows() { return mRows; }

private:
    // After every change of the period: headers changed, table recomputed, the display told.
    void PeriodDone(bool rowsToo);
    void StepPeriod(int direction);

    bool mRegistered;
    std::uint8_t mKind;
    CPMonthPeriod mPeriod;
    CPResourceSet* mCategories;
    QLRCompteBilanTable mTable;
    CPTableTopLeft mCorner;
    QLRCompteBilanColumns mColumns;
    QLRCompteBilanRows mRows;
    QLRTableView* mTableView = nullptr;
    QLRCompteBilanPrefs mPrefs;
};
