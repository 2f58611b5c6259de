#pragma once
// An account's portfolio over a period of months: the securities table, the price updates (from
// the web through the account, or from the price document through its assistant), the editing of
// a security and the period commands.

#include "app/account/QLRCompteModule.h"
#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/modules/QLRCompteTitresTable.h"
#include "framework/foundation/core/CPPeriod.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPPopUpButton;

namespace qlr_titres_command {
constexpr std::int32_t kUpdateByFile = 3201;
constexpr std::int32_t kEditTitres = 3202;
constexpr std::int32_t kUpdateAllByInternet = 3203;
constexpr std::int32_t kCotation = 3204;
constexpr std::int32_t kUpdateByInternet = 3205;
constexpr std::int32_t kEditTitre = 3206;
constexpr std::int32_t kAddTitre = 3250;
constexpr std::int32_t kPortefeuille = 1107;
using namespace qlr_period_command;
constexpr std::int32_t kDevise = 9200;
}  // namespace qlr_titres_command

// The actions of the price document's assistant.
namespace qlr_titres_update {
constexpr std::int16_t kCreate = 1;
constexpr std::int16_t kCreateLinked = 2;
constexpr std::int16_t kRead = 3;
constexpr std::int16_t kReadLinked = 4;
constexpr std::int16_t kUpdate = 5;
constexpr std::int16_t kStop = 6;
constexpr std::int16_t kOpen = 7;
}  // namespace qlr_titres_update

// The quotation page of the account's security in the user's browser; a failure is told.
void ShowTitreCotation(QLRCompte& compte, std::int16_t id);

class QLRCompteTitres : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1011;

    QLRCompteTitres(QLRCompte& compte, bool main);
    // The main module gives its preferences, with the period, back to the account.
    ~QLRCompteTitres() override;

    // Attaches (a window of its own without one) and follows the account's totals.
    virtual void Open(CPWindow* window);
    virtual void GetPrefs(QLRCompteTitresPrefs& prefs) const { prefs = mPrefs; }
    virtual void PeriodChanged() {}
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    virtual void SetTableView(QLRTableView* view);
    QLRTableView* GetTableView() const { return mTableView; }
    // The pane's currency pop-up; none here.
    virtual CPPopUpButton* GetDevisesPopUp() { return nullptr; }
    virtual OSType GetChosenDevise();
    virtual void UpdateDevisesPopUp();
    virtual void TableSelectionChanged() {}
    virtual void EditTitres();
    // The security of the first selected line; none for the "Total" line.
    bool GetSelectedTitre(std::int16_t& id);
    virtual void EditTitre(std::int16_t id);
    virtual void EditSelectedTitre();
    virtual void UpdateSelectedTitreCours();
    // The selected security's quotation page, in the user's browser.
    virtual void ShowSelectedCotation();
    virtual void AskPeriodStart();
    virtual void AskMonthCount();
    virtual void SetMonthCount(std::int32_t count);
    virtual void RunUpdateAssistant();
    virtual void DoUpdateAction(std::int16_t action);
    virtual void CreateUpdateFile(bool link);
    virtual void ReadUpdateFile(bool link);
    virtual void StopUpdateLink();
    virtual void OpenUpdateFile();
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool GetShowPrevu() override { return mPrefs.showPrevu != 0; }
    bool GetShowEngage() override { return mPrefs.showEngage != 0; }
    bool GetShowPointe() override { return mPrefs.showPointe != 0; }
    void SetDevise(OSType code) override;
    // The chosen currency, else the account's.
    OSType GetDevise() override;
    OSType GetModuleKind() override { return FourCC("ePor"); }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    bool IsMain() const { return mMain; }
    CPResourceSet& GetTitres() const { return *mTitres; }
    QLRCompteTitresTable& GetTable() { return mTable; }
    CPTableTopLeft& GetCorner() { return mCorner; }
    QLRCompteTitresColumns& GetColumns() { return mColumns; }
    QLRCompteTitresRows& GetRows() { return mRows; }

private:
    // After every change of the period: the headers told, the table recomputed.
    void PeriodDone(bool rowsToo);
    // The document's link after a creation or a reading: the existing reference moved, else a new
    // one; the user is told when none could be made.
    void LinkUpdateFile(const CPFileSpec& document);

    CPResourceSet* mTitres;
    bool mMain;
    CPMonthPeriod mPeriod;
    QLRCompteTitresTable mTable;
    CPTableTopLeft mCorner;
    QLRCompteTitresColumns mColumns;
    QLRCompteTitresRows mRows;
    QLRTableView* mTableView = nullptr;
    QLRCompteTitresPrefs mPrefs;
};
