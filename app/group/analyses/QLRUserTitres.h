#pragma once
// The group's portfolio: a line for every security of the group's accounts that take part, over a
// period of whole months, from the group totals' securities (every amount in the main currency),
// with a "Total" line; the quotes fetched on request, a security's editor and its movements. The
// host supplies the table view and the currency pop-up.

#include "app/account/analyses/QLRTableView.h"
#include "app/account/modules/QLRCompteTitres.h"
#include "app/account/modules/QLRCompteTitresTable.h"
#include "app/group/analyses/QLRUserModule.h"
#include "framework/foundation/core/CPPeriod.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>

class CPControl;
class QLRUserTitres;
class QLRUserTitresSet;
class QLRUserTotaux;

// A line is the security at that position of the group's set, whose record id is that position.
class QLRUserTitresTable : public QLRTitresTable {
public:
    QLRUserTitresTable(QLRUserPreferences& group, QLRUserTitres& module);

protected:
    std::int16_t CountTitreRows() override;
    bool ReadTitreRow(std::int16_t row, Titre& record) override;
    // The quote in the holding account's currency is brought into the main currency.
    void ReadTitreFigures(std::int16_t row, const CPPeriod& period, Titre& shown, TitreFigures& figures) override;
    CPPeriod GetTitresPeriod() override;
    // Every status, in the holding account.
    QLRDetailFilter* NewTitreDetail(std::int16_t row, std::uint8_t side) override;

private:
    QLRUserPreferences& mGroup;
    QLRUserTitres& mModule;
    QLRUserTitresSet* mTitres;
};

class QLRUserTitres : public QLRUserModule {
public:
    static constexpr std::uint8_t kModuleNumber = 7;
    static constexpr std::int16_t kModuleID = 1017;

    // The group's portfolio when `main`: its preferences read from the group, written back with
    // the period when it goes.
    QLRUserTitres(QLRUserPreferences& group, bool main);
    ~QLRUserTitres() override;

    // Opened; in a window of its own titled "<group> (Portefeuille global)" and shown; then it
    // follows the group totals.
    virtual void OpenModule(CPWindow* window);
    void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return mTableView; }
    virtual CPControl* GetDeviseControl() = 0;
    OSType GetMenuDevise();
    void SetMenuDevise(OSType code);
    const QLRCompteTitresPrefs& GetPrefs() const { return mPrefs; }
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    QLRUserTitresSet* GetTitresSet() const { return mTitres; }
    QLRUserTotaux* GetTotaux() const;
    // The selected line's security: its position in the set (its record id) with its account and
    // id there; false without one whose account is open.
    bool GetSelectedTitre(std::int32_t& position, QLRCompte*& compte, std::int16_t& id);
    // Every security's quote fetched; the errors told once at the end.
    void UpdateAllCours();
    void UpdateSelectedCours();
    void EditSelectedTitre();

    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool GetShowPrevu() override { return mPrefs.showPrevu != 0; }
    bool GetShowEngage() override { return mPrefs.showEngage != 0; }
    bool GetShowPointe() override { return mPrefs.showPointe != 0; }
    void SetDevise(OSType code) override;
    OSType GetDevise() override { return mPrefs.devise; }
    OSType GetModuleKind() override { return FourCC("ePor"); }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    QLRUserTitresTable& GetTable() { return *mTable; }
    CPTableTopLeft& GetCorner() { return *mTopLeft; }
    QLRTitresColumns& GetColumns() { return *mColumns; }
    QLRCompteTitresRows& GetRows() { return *mRows; }

protected:
    virtual void PeriodChanged() {}

private:
    void PeriodDone();

    QLRUserTitresSet* mTitres;
    bool mMain;
    QLRCompteTitresPrefs mPrefs;
    CPMonthPeriod mPeriod;
    CPTableView* mTableView = nullptr;
    std::unique_ptr<QLRUserTitresTable> mTable;
    std::unique_ptr<CPTableTopLeft> mTopLeft;
    std::unique_ptr<QLRTitresColumns> mColumns;
    std::unique_ptr<QLRCompteTitresRows> mRows;
};
