#pragma once
// The group's VAT statement: period by period, the boxes of the French VAT return computed from the
// VAT-coded operations of the professional accounts, set beside the returns the user stored, with
// the credit carried from period to period and the differences not yet declared. The module
// follows the accounts operation by operation and rebuilds whole when the returns or the
// currencies change. The group display that shows it supplies its currency pop-up.

#include "app/business/vat/QLRCalculTVAItem.h"
#include "app/business/vat/QLRUserTVATable.h"
#include "app/group/analyses/QLRUserModule.h"
#include "model/records/GroupPreferenceRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPControl;
class CPTableView;
struct Operation;
struct QLRTVAReportInfos;
struct SousOperation;

namespace qlr_tva_command {
constexpr std::int32_t kShowDeclarations = 3900;
constexpr std::int32_t kShowEncours = 3901;
constexpr std::int32_t kDeclarationsPrefs = 3902;
constexpr std::int32_t kNewDeclaration = 3903;
constexpr std::int32_t kShowTaux = 3904;
constexpr std::int32_t kEditDeclaration = 3950;
constexpr std::int32_t kPrevisionnel = 3951;
constexpr std::int32_t kGenerateForecast = 3952;
constexpr std::int32_t kJustification = 3953;
constexpr std::int32_t kDoNotReportEcart = 3954;
constexpr std::int32_t kDeclarationsList = 2106;
constexpr std::int32_t kDevisePopup = 9200;
}  // namespace qlr_tva_command

// Where the statement's justification goes: the group's VAT report, which a later module builds;
// until one is installed, nothing is shown.
class QLRTVAReportMaker {
public:
    virtual ~QLRTVAReportMaker() = default;
    virtual void MakeTVAReport(QLRUserPreferences& group, const QLRTVAReportInfos& infos);
};
QLRTVAReportMaker& GetTVAReportMaker();
void SetTVAReportMaker(QLRTVAReportMaker* maker);

class QLRUserTVA : public QLRUserModule {
public:
    static constexpr std::uint8_t kModuleNumber = 13;
    static constexpr std::int16_t kModuleID = 1021;
    // The group's preferences page of the VAT.
    static constexpr std::int16_t kPrefsPage = 14;

    // The group's VAT module from now on, with a copy of its VAT preferences.
    explicit QLRUserTVA(QLRUserPreferences& group);
    // Four display choices back into the group; no longer its VAT module.
    ~QLRUserTVA() override;

    OSType GetModuleKind() override { return FourCC("eTva"); }
    void SetDevise(OSType code) override;
    OSType GetDevise() override;

    // Opened (a window of its own, titled and shown, when none is given), then the returns.
    virtual void OpenTable(CPWindow* window);
    // The VAT report of those settings, through the group.
    virtual void OpenTVAReport(const QLRTVAReportInfos& infos);
    // The group's preferences on their VAT page.
    virtual void ShowDeclarationsPrefs();

    // The periods, in order (1-based); a bad index throws CPException 7.
    std::int16_t CountItems() const { return static_cast<std::int16_t>(mItems.size()); }
    void GetItem(std::int16_t index, QLRCalculTVAItem& item) const;
    const QLRCalculTVAItem& Item(std::int16_t index) const;

    void SetTableView(CPTableView* view);
    CPTableView* GetTableView() const { return mTableView; }
    // The display's currency pop-up.
    virtual CPControl* GetDeviseMenuControl() = 0;
    OSType GetChosenDevise();
    void UpdateDeviseMenu();
    // The table view's selection changed.
    void SelectionChanged();

    // ---- Computation ----
    // The whole statement again from the open accounts: emptied, then computed and the returns built.
    void BeginRebuild() override;
    void Rebuild() override;
    // Every operation and split line of the account, the table computed once; then follows it.
    void AttachCompte(QLRCompte& compte) override;
    void CompteOpened(QLRCompte& compte) override;
    void CompteClosing(QLRCompte& compte) override;
    // An operation's own part and a split line, added (bulk: the table is not computed again) or
    // removed; a change is a removal and an addition.
    void AddOperation(QLRCompte& compte, const Operation& operation, bool bulk);
    void RemoveOperation(QLRCompte& compte, const Operation& operation);
    void ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current);
    void AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split, bool bulk);
    void RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split);
    void ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                         const SousOperation& current);
    // Amounts of the current account's currency, at that VAT date, by the rate's affectation.
    void AddAmounts(const TauxTVA& rate, CPDate date, bool bulk, double amount, double tva);
    void RemoveAmounts(const TauxTVA& rate, CPDate date, double amount, double tva);
    // A VAT payment (`isDebit`) or refund, in the period of its attribution month.
    void AddVersement(const TauxTVA& rate, CPDate date, std::uint16_t mois, bool isDebit, bool bulk, double amount);
    void RemoveVersement(const TauxTVA& rate, CPDate date, std::uint16_t mois, bool isDebit, double amount);
    // The stored returns merged in, the credit, forecast and outstanding chains.
    void BuildReturn();

    // ---- Display ----
    const QLRUserCalculTVAPrefs& GetPrefs() const { return mPrefs; }
    bool HasDOM() const { return mHasDOM; }
    // The rows shown (21, 23, 25 or 29) and the line of the return a row shows.
    std::int16_t CountRows() const;
    std::int16_t GetRowLine(std::int16_t row) const;
    // The values of a cell: 1 to 3.
    std::int16_t CountSubColumns() const;
    void UpdateSubColumns();

    // ---- Commands ----
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // Whole columns selected, the first a period with a stored return.
    bool GetSelectedItem(QLRCalculTVAItem* item);
    void NewDeclaration();
    // The return a new declaration of the period starts from: what is not yet declared, its bases
    // and VAT amounts rounded to the group's decimals, no negative credit.
    DeclarationTVA ProposeDeclaration(const QLRCalculTVAItem& item);
    void EditDeclaration();
    void ShowJustification();
    void ToggleDoNotReportEcart();
    void GenerateForecastOperations();

    // The table view's pages, under the header band and over the footer.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    QLRUserTVATable& GetTable() { return *mTable; }
    QLRUserTVATopLeft& GetCorner() { return *mTopLeft; }
    QLRUserTVAColumns& GetColumns() { return *mColumns; }
    QLRUserTVARows& GetRows() { return *mRows; }

private:
    // One part (an operation's own, or a split line) counted with `sign` 1 or removed with -1.
    void CountPart(QLRCompte& compte, std::uint16_t rateId, const Operation& parent, std::uint16_t mois,
                   double montant, double tva, double sign, bool bulk);
    // The VAT date of an operation that is not a payment; 0 when it does not count.
    CPDate GetTVADate(const Operation& operation) const;
    // The record of that period, inserted in its place when missing.
    QLRCalculTVAItem& FindOrInsert(std::uint16_t year, std::uint16_t month);
    QLRCalculTVAItem* Find(std::uint16_t annee, std::uint16_t periode);
    void Refresh();
    // The row titles' column as wide as the longest title shown.
    void FitRowTitles();
    void NoteCompte(QLRCompte& compte);
    // The stored return of that period, first in set order; 0 when none.
    std::int16_t FindDeclaration(const QLRCalculTVAItem& item, DeclarationTVA* declaration);
    // The account chosen for the payments, opened, and its payment rate (found or made: then false).
    bool ChoosePaymentCompte(QLRCompte*& compte, std::int16_t& rateId);
    // The planned payments of the account that fall in the period by their attribution month.
    void ForEachPlannedPayment(QLRCompte& compte, const QLRCalculTVAItem& item,
                               const std::function<void(std::uint32_t, Operation&)>& visit);
    void AddPayment(QLRCompte& compte, std::int16_t rateId, const QLRCalculTVAItem& item, double amount,
                    std::int64_t days);

    std::vector<QLRCalculTVAItem> mItems;
    QLRUserCalculTVAPrefs mPrefs;
    bool mHasDOM = false;
    OSType mCompteDevise = 0;
    std::int16_t mCompteDeviseId = 0;
    CPTableView* mTableView = nullptr;
    std::int16_t mFittedRows = 0;
    QLRCompte* mClosing = nullptr;
    std::unique_ptr<QLRUserTVATable> mTable;
    std::unique_ptr<QLRUserTVATopLeft> mTopLeft;
    std::unique_ptr<QLRUserTVAColumns> mColumns;
    std::unique_ptr<QLRUserTVARows> mRows;
};

// The type code by which scripts reach the group's VAT statement, after the professional accounts
// are offered for opening.
void RegisterTVAModuleKind();
