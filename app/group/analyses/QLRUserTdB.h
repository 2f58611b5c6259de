#pragma once
// The group's dashboard: eighteen fixed rows (income, expense and savings, the follow-up and its
// running sum, the third parties by kind, the outstanding amounts, turnover, quotes and invoices)
// against the months of a period, then "Total" and, on request, "Moyenne". A cell shows the
// amount; or the amount and the count (rows 14 to 18); or the same month one and two years
// earlier. Every figure comes from the group totals' month items; a cell's detail lists its
// operations, or asks the group's sales documents to show those of its month.

#include "app/account/analyses/QLRTableView.h"
#include "app/account/analyses/table/QLRAnalysisTable.h"
#include "app/group/analyses/QLRUserModule.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/TotalRecords.h"

#include <cstdint>
#include <memory>

class CPControl;
class CPTableView;
class QLRDetailFilter;
class QLRUserTdB;
class QLRUserTotaux;

namespace qlr_tdb_row {
constexpr std::int16_t kRecettes = 1;
constexpr std::int16_t kDepenses = 2;
constexpr std::int16_t kEpargne = 3;
constexpr std::int16_t kSuivi = 4;
constexpr std::int16_t kSuiviCumule = 5;
constexpr std::int16_t kClients = 6;
constexpr std::int16_t kFournisseurs = 7;
constexpr std::int16_t kAssocies = 8;
constexpr std::int16_t kAutresTiers = 9;
constexpr std::int16_t kTousTiers = 10;
constexpr std::int16_t kEncoursClients = 11;
constexpr std::int16_t kEncoursFournisseurs = 12;
constexpr std::int16_t kDifferenceEncours = 13;
constexpr std::int16_t kChiffreAffaires = 14;
constexpr std::int16_t kDevis = 15;
constexpr std::int16_t kDevisConclus = 16;
constexpr std::int16_t kEncoursFactures = 17;
constexpr std::int16_t kFacturesEchues = 18;
constexpr std::int16_t kCount = 18;
}  // namespace qlr_tdb_row

namespace qlr_tdb_command {
constexpr std::int32_t kModeAmount = 9100;
constexpr std::int32_t kModeCount = 9115;
constexpr std::int32_t kModeOneYear = 9103;
constexpr std::int32_t kModeTwoYears = 9104;
constexpr std::int32_t kShowMoyenne = 9107;
constexpr std::int32_t kDevise = 9200;
}  // namespace qlr_tdb_command

// What shows the group's sales documents of a kind (1 quotes, 3 invoices) for a month, with the
// three flags of the dashboard's rows 16 to 18: the invoicing module installs its own. The one
// installed by default does nothing.
class QLRUserSalesDocuments {
public:
    virtual ~QLRUserSalesDocuments() = default;
    virtual void ShowDocuments(QLRUserPreferences& group, std::int16_t kind, bool first, bool second, bool third,
                               std::uint16_t month, std::uint16_t year);
};
QLRUserSalesDocuments& GetUserSalesDocuments();
// None puts the default back.
void SetUserSalesDocuments(QLRUserSalesDocuments* documents);

class QLRUserTdBTable : public CPTable, public CPListener {
public:
    QLRUserTdBTable(QLRUserPreferences& group, QLRUserTdB& module);
    ~QLRUserTdBTable() override;

    // The group's decimals of results and its thousands separator.
    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    // The month items of the period (and, in modes 3 and 4, of the two years before).
    void BeginCompute() override;
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t line, RGBColor& color,
                       std::uint8_t& style, std::uint8_t& justification) override;
    // Bold in the columns after the months and in rows 4, 5, 10, 13, 14 and 18; the line's colour.
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t line, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    void GetValueTitle(std::int16_t line, StringPtr text, RGBColor& color) override;
    unsigned char GetCellFlag(std::int16_t line, RGBColor& color) override;
    // A new detail filter of the cell (the caller's), or none; rows 14 to 18 with `open` ask the
    // sales documents of the month instead, row 13 beeps.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t line, bool open) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The row's figure in one month item (or total), line 1; `count` the counts of rows 14 to 18.
    double RowValue(std::int16_t row, const TdBTotalItem& item, bool count);
    // The statuses the cell's detail lists (1 planned, 2 committed, 4 reconciled as shown).
    std::uint16_t StatusMask();

private:
    // The items of a line: the period's, one year or two years earlier.
    const CPArray_T<TdBTotalItem>& LineItems(std::int16_t line) const;
    const TdBTotalItem& LineTotal(std::int16_t line) const;
    void LineColor(std::int16_t line, double value, RGBColor& color);

    QLRUserPreferences& mGroup;
    QLRUserTdB& mModule;
    QLRTableBuffer mBuffer;
    CPArray_T<TdBTotalItem> mItems[3];
    TdBTotalItem mTotals[3];
};

// The eighteen rows of string list 631; a group starts at rows 6, 11, 14 and 17.
class QLRUserTdBRows : public CPTableHeader {
public:
    QLRUserTdBRows(CPTable& table, QLRUserTdB& module);
    std::int32_t CountOwnEntries() override { return qlr_tdb_row::kCount; }
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    bool IsDividerEntry(std::int16_t entry) override;

private:
    QLRUserTdB& mModule;
};

// The months ("Juin 24"), "Total", then "Moyenne" when shown.
class QLRUserTdBColumns : public QLRMonthColumns {
public:
    QLRUserTdBColumns(CPTable& table, QLRUserTdB& module);
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;

private:
    std::int32_t CountMonths() override;
    std::int32_t CountShownExtras() override;

    QLRUserTdB& mModule;
};

class QLRUserTdBTopLeft : public CPTableTopLeft {
public:
    explicit QLRUserTdBTopLeft(CPTable& table) : CPTableTopLeft(table) {}
};

class QLRUserTdB : public QLRUserModule {
public:
    static constexpr std::uint8_t kModuleNumber = 21;
    static constexpr std::int16_t kModuleID = 1028;
    static constexpr OSType kModelType = FourCC("eTdB");

    // The group's dashboard when `main`: its preferences read from the group, written back when
    // it goes.
    QLRUserTdB(QLRUserPreferences& group, bool main);
    ~QLRUserTdB() override;

    // Opened; in a window of its own, titled "<group> (Tableau de Bord)" and shown; then the
    // stored display mode.
    virtual void OpenModule(CPWindow* window);
    // 1 amount, 2 amount and count, 3 and 4 with one and two years earlier.
    void SetDisplayMode(std::uint16_t mode);
    std::uint16_t GetDisplayMode() const { return mPrefs.displayMode; }
    void SetShowMoyenne(bool on);
    bool GetShowMoyenne() const { return mPrefs.showMoyenne != 0; }
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    const QLRUserTdBPrefs& GetPrefs() const { return mPrefs; }
    QLRUserTotaux* GetTotaux() const;
    void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return mTableView; }
    // The sales documents of that kind and month, through the installed shower.
    virtual void OpenSalesDocuments(std::int16_t kind, bool first, bool second, bool third, std::uint16_t month,
                                    std::uint16_t year);
    // The host's currency pop-up.
    virtual CPControl* GetDeviseControl() = 0;
    OSType GetMenuDevise();
    void SetMenuDevise(OSType code);

    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool GetShowPrevu() override { return mPrefs.showPrevu != 0; }
    bool GetShowEngage() override { return mPrefs.showEngage != 0; }
    bool GetShowPointe() override { return mPrefs.showPointe != 0; }
    void SetDevise(OSType code) override;
    OSType GetDevise() override { return mPrefs.devise; }
    OSType GetModuleKind() override { return kModelType; }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    QLRUserTdBTable& GetTable() { return *mTable; }
    QLRUserTdBRows& GetRows() { return *mRows; }
    QLRUserTdBColumns& GetColumns() { return *mColumns; }
    QLRUserTdBTopLeft& GetCorner() { return *mTopLeft; }

protected:
    // Hooks of the display: a mode or a period changed.
    virtual void DisplayModeChanged() {}
    virtual void PeriodChanged() {}

private:
    bool mMain;
    QLRUserTdBPrefs mPrefs;
    CPMonthPeriod mPeriod;
    CPTableView* mTableView = nullptr;
    std::unique_ptr<QLRUserTdBTable> mTable;
    std::unique_ptr<QLRUserTdBTopLeft> mTopLeft;
    std::unique_ptr<QLRUserTdBColumns> mColumns;
    std::unique_ptr<QLRUserTdBRows> mRows;
};
