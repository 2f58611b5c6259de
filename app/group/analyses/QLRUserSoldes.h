#pragma once
// The group's balances table: for every account of the group its carried-forward amounts, the
// sum of its operations, its capital gains, their total and its bank, real and final balances,
// on one line per account or one per status, converted into the currency the user chooses, with
// a "Total" line. The host that shows it supplies the table view and the currency pop-up.

#include "app/account/analyses/QLRTableView.h"
#include "app/group/analyses/QLRUserModule.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/AmountRecords.h"
#include "model/records/GroupPreferenceRecords.h"

#include <cstdint>
#include <memory>

class CPControl;
class CPTableView;
class QLRUserSoldes;

namespace qlr_soldes_column {
constexpr std::int16_t kReport = 1;
constexpr std::int16_t kSomme = 2;
constexpr std::int16_t kPlusValue = 3;
constexpr std::int16_t kTotal = 4;
constexpr std::int16_t kBanque = 5;
constexpr std::int16_t kReel = 6;
constexpr std::int16_t kFinal = 7;
constexpr std::int16_t kCount = 7;
}  // namespace qlr_soldes_column

namespace qlr_soldes_command {
constexpr std::int32_t kOfferComptes = 2010;
constexpr std::int32_t kSplitByStatus = 5000;
constexpr std::int32_t kDevisePopup = 9200;
}  // namespace qlr_soldes_command

class QLRUserSoldesTable : public CPTable, public CPListener {
public:
    QLRUserSoldesTable(QLRUserPreferences& group, QLRUserSoldes& module);
    ~QLRUserSoldesTable() override;

    // The group's decimals and thousands separator.
    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    // The row's figures, from the open account or its entry; zeros for an entry out of the
    // balances or protected while closed.
    void PrepareRow(std::int16_t row) override;
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                       std::uint8_t& style, std::uint8_t& justification) override;
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    double GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                       std::uint8_t& justification) override;
    double GetColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                          std::uint8_t& justification) override;
    // "Pointé", "Engagé", "Prévu" split by status; "Montant" on one line.
    void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color) override;
    // "√", "•", "?" split by status; a blank on one line.
    unsigned char GetCellFlag(std::int16_t valueIndex, RGBColor& color) override;
    // A new detail filter of the cell (the caller's), or none.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The statuses a value line shows: 7 on one line, else 4, 2, 1 for lines 1, 2, 3.
    std::uint16_t StatusMask(std::int16_t valueIndex);

private:
    void CellColor(std::int16_t column, std::int16_t valueIndex, double value, RGBColor& color);

    QLRUserPreferences& mGroup;
    QLRUserSoldes& mModule;
    QLRTableBuffer mBuffer;
    QLRCompte* mCompte = nullptr;
    MontantSet mReports;
    MontantSet mSums;
    MontantSet mPlusValues;
    MontantSet mTotal;
    // Final, real and bank balances.
    MontantSet mSoldes;
    OSType mDevise = 0;
};

// The accounts of the group in its set's order, then "Total"; an open account's name stands out.
class QLRUserSoldesRows : public CPResourceTableHeader {
public:
    QLRUserSoldesRows(CPTable& table, CPResourceSet& comptes, QLRUserPreferences& group, QLRUserSoldes& module);
    bool HasTotal() override { return true; }
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;

private:
    QLRUserPreferences& mGroup;
    QLRUserSoldes& mModule;
};

class QLRUserSoldesColumns : public CPTableHeader {
public:
    QLRUserSoldesColumns(CPTable& table, QLRUserPreferences& group, QLRUserSoldes& module);
    std::int32_t CountOwnEntries() override { return qlr_soldes_column::kCount; }
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    // The bank balance opens the balances.
    bool HasSeparator(std::int16_t entry) { return entry == qlr_soldes_column::kBanque; }

private:
    QLRUserPreferences& mGroup;
    QLRUserSoldes& mModule;
};

class QLRUserSoldesTopLeft : public CPTableTopLeft {
public:
    QLRUserSoldesTopLeft(CPTable& table, QLRUserPreferences& group, QLRUserSoldes& module)
        : CPTableTopLeft(table), mGroup(group), mModule(module) {}

private:
    [[maybe_unused]] QLRUserPreferences& mGroup;
    [[maybe_unused]] QLRUserSoldes& mModule;
};

class QLRUserSoldes : public QLRUserModule {
public:
    static constexpr std::uint8_t kModuleNumber = 3;
    static constexpr std::int16_t kModuleID = 1003;

    // The group's balances module when `main`, its preferences read from the group.
    QLRUserSoldes(QLRUserPreferences& group, bool main);
    // A main module's preferences back into the group.
    ~QLRUserSoldes() override;

    OSType GetModuleKind() override { return FourCC("eSol"); }

    // Opened; in a window of its own, titled "<group> (Solde global)" and shown; the display kept.
    virtual void OpenModule(CPWindow* window);
    void SetSplitByStatus(bool split);
    bool IsSplitByStatus() const { return mPrefs.display == 2; }
    void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return mTableView; }
    // The host's currency pop-up.
    virtual CPControl* GetDeviseControl() = 0;
    OSType GetMenuDevise();
    void SetMenuDevise(OSType code);

    void SetDevise(OSType code) override;
    OSType GetDevise() override;

    // The table view's pages, under the module's header band and over its footer.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void CompteOpened(QLRCompte& compte) override;
    void CompteClosing(QLRCompte& compte) override;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    QLRUserSoldesTable& GetTable() { return *mTable; }
    QLRUserSoldesRows& GetRows() { return *mRows; }
    QLRUserSoldesColumns& GetColumns() { return *mColumns; }
    QLRUserSoldesTopLeft& GetTopLeft() { return *mTopLeft; }
    const QLRUserSoldesPrefs& GetPrefs() const { return mPrefs; }

private:
    bool mMain;
    QLRUserSoldesPrefs mPrefs;
    CPTableView* mTableView = nullptr;
    std::unique_ptr<QLRUserSoldesTable> mTable;
    std::unique_ptr<QLRUserSoldesTopLeft> mTopLeft;
    std::unique_ptr<QLRUserSoldesColumns> mColumns;
    std::unique_ptr<QLRUserSoldesRows> mRows;
};
