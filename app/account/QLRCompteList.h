#pragma once
// The operation list of an account, the module that joins three parts: its rows over the account
// (QLRCompteListRows: the operations listed, sorted and grouped, with their balances), its
// commands and keys (QLRCompteListCommands) and the five views a host made to show it
// (QLRCompteListHost). The list itself keeps the preferences, the mode, the totals of the
// operations listed, the selection it was asked to make, and follows the account's changes.
//
// QLR3CompteList, the list of a version-3 account, keeps its rows across closings: it hands
// them to the account's totals when it goes and takes them back at its next rebuild.

#include "app/account/QLRCompteListCommands.h"
#include "app/account/QLRCompteListRows.h"
#include "app/account/QLRCompteModule.h"
#include "app/account/views/QLRCompteListHost.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <utility>
#include <vector>

class CPPopUpButton;
class CPWindow;
struct CPFileSpec;
struct ApplyInfos;

// 'LIST' messages of an operation list.
namespace qlr_list_message {
constexpr OSType kKind = FourCC("LIST");
constexpr std::int32_t kPointageInfosChanged = 8;  // the list's QLRCompteListPrefs
}  // namespace qlr_list_message

// A selected row of the operation list: an operation (1) or a split line (2), by positions.
struct QLRCompteListSelection {
    std::int32_t kind = 1;
    std::uint32_t operationID = 0;
    std::uint32_t sousOperationID = 0;
};

class QLRCompteList : public QLRCompteModule,
                      public QLRCompteListCommandIDs,
                      private QLRCompteListRows::Totals {
public:
    static constexpr std::int16_t kModuleID = 1000;
    static constexpr OSType kModuleKind = FourCC("eLst");

    // What Return does without the command key.
    enum class Mode : std::uint8_t { kEdition, kPointage, kReglement };

    // The items of the balances menu (46) that name a panel, and the one that hides them.
    static constexpr std::uint16_t kSoldesPanelItems[] = {1, 2, 3, 5, 6};
    static constexpr std::int16_t kHideSoldesItem = 8;
    // The items of the bottom bar's menu (48).
    enum ClickItem : std::uint8_t { kClickEdition = 1, kClickReglement, kClickPointage, kClickAddition, kClickComptage };

    // The account's list, with the account's list preferences, set as the account's list; no
    // rows until the first rebuild.
    explicit QLRCompteList(QLRCompte& compte);
    ~QLRCompteList() override;

    OSType GetModuleKind() override { return kModuleKind; }

    QLRCompteListRows& GetRowModel() { return mRows; }
    QLRCompteListHost& GetHost() { return mHost; }
    CPBroadcastArray_T<ListDataItem>& GetRows() { return mRows.Items(); }
    // The selection the payment notices' dialog was opened for, kept until the dialog sends: its
    // recipients pair with these rows by position.
    CPArray_T<ListDataItem>& GetNoticeRows() { return mNoticeRows; }
    std::uint32_t CountRows() const { return mRows.Count(); }

    // The rows from the account's operations, the totals from them; 'CMOD' 2.
    void Rebuild() override;
    // The rows from the account's operations, whatever the account's row cache holds.
    virtual void RebuildRows();
    // Empties the rows as well.
    void Reset() override;

    const QLRCompteListPrefs& GetListPrefs() const { return mPrefs; }
    bool GetListPrefs(QLRCompteListPrefs& prefs) override {
        prefs = mPrefs;
        return true;
    }
    // Replaces the list's preferences (sorting the rows again, the selected operations kept
    // selected, when the sort or the groups change), hands them to the account and shows them
    // in the views.
    void SetListPrefs(const QLRCompteListPrefs& prefs) override;

    // The stored choices read as their menus' items; a stored value outside its menu reads as
    // the first item and is written back only when the user chooses.
    // The panel (1 to 5) of the balances menu item `soldesMode` names.
    std::int16_t GetSoldesPanel() const;
    // 0 hidden, else the totals menu's item 1 or 2.
    std::int16_t GetTotauxItem() const;
    // An item of the bottom bar's menu, 1 to 5.
    ClickItem GetClickItem() const;
    // The colour mode rows are drawn in: above the last code, as by expense and income.
    std::uint8_t GetColorMode() const;

    // Opens the list on the window (none for a host without one): attaches the module, takes its
    // rows back or rebuilds them, and fills the views the host made.
    virtual void Open(CPWindow* window);
    // Hides or shows the balances panel (the host gives its room to the list view or takes it
    // back); `showSoldes` follows.
    virtual void ToggleSoldes();
    // Hides or shows the totals panel below the list view.
    virtual void ToggleTotaux();

    // Printed, the list's lines page after page (QLRCompteListPrint.cpp).
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // The views a host made, each registered by its own constructor and cleared by its
    // destructor; any may be missing.
    void SetSoldesView(QLRCompteListSoldesView* view) { mHost.SetSoldesView(view); }
    void SetListView(QLRCompteListView* view) { mHost.SetListView(view); }
    void SetDisplayView(QLRCompteListDisplayView* view) { mHost.SetDisplayView(view); }
    void SetTotauxView(QLRCompteListTotauxView* view) { mHost.SetTotauxView(view); }
    void SetBottomView(QLRCompteListBottomView* view) { mHost.SetBottomView(view); }
    QLRCompteListSoldesView* GetSoldesView() const { return mHost.GetSoldesView(); }
    QLRCompteListView* GetListView() const { return mHost.GetListView(); }
    QLRCompteListDisplayView* GetDisplayView() const { return mHost.GetDisplayView(); }
    QLRCompteListTotauxView* GetTotauxView() const { return mHost.GetTotauxView(); }
    QLRCompteListBottomView* GetBottomView() const { return mHost.GetBottomView(); }
    // The list's column header, made at the first call; the list owns it.
    QLRCompteListHeader& GetHeader() { return mHost.GetHeader(); }
    // The host's colour pull-down (command 3125); none here.
    virtual CPPopUpButton* GetColorsPullDown() { return nullptr; }
    // The host's pull-down of a command (3124 search, 3117 notes, 3112 attachments, 3126
    // actions); none here.
    virtual CPPopUpButton* GetCommandPullDown(std::int32_t) { return nullptr; }
    // What an item of one of those pull-downs does; false for an item that does nothing here.
    virtual bool ChoosePullDownItem(std::int32_t command, std::int16_t item) {
        return mCommands.ChoosePullDownItem(command, item);
    }
    // The new-operations pull-down (3110 or 3111) of the host, its predefined items listed again.
    void FillPredefinedPullDown(std::int32_t command) { mCommands.FillPredefinedPullDown(command); }

    // The rows as QLRCompteListRows reads them.
    bool ReadRowOperation(std::uint32_t row, Operation& operation, std::uint32_t* position = nullptr) {
        return mRows.ReadRowOperation(row, operation, position);
    }
    bool ReadRowSousOperation(std::uint32_t row, SousOperation& sousOperation) {
        return mRows.ReadRowSousOperation(row, sousOperation);
    }
    double GetRemainder(const Operation& operation) { return mRows.GetRemainder(operation); }
    bool GetRowAmount(std::uint32_t row, double& amount) { return mRows.GetRowAmount(row, amount); }
    bool GetRunningBalance(std::uint32_t row, double& balance) { return mRows.GetRunningBalance(row, balance); }
    bool CanExpand(std::uint32_t row) { return mRows.CanExpand(row); }
    bool IsExpanded(std::uint32_t row) const { return mRows.IsExpanded(row); }
    void ExpandRow(std::uint32_t row) { mRows.Expand(row); }
    void CollapseRow(std::uint32_t row) { mRows.Collapse(row); }
    void ToggleRow(std::uint32_t row);
    bool FindRow(std::uint32_t position, std::uint32_t* row = nullptr) const { return mRows.FindRow(position, row); }
    bool GetFirstOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row) {
        return mRows.GetFirstOperation(operation, position, row);
    }
    bool GetNextOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row) {
        return mRows.GetNextOperation(operation, position, row);
    }

    // The colour of an operation's row in the list's colour mode; false: the plain colour.
    bool GetOperationColor(const Operation& operation, RGBColor& color);
    // One of the group's colours (1 expense, 2 income, 3 planned, 4 committed, 5 reconciled).
    bool GetGroupColor(std::int16_t index, RGBColor& color);
    // An amount with the group's decimals and thousands separator.
    void FormatAmount(double amount, StringPtr text);

    // The four reconciliation fields, then 'LIST' 8 with the preferences. The statement number
    // keeps at most 5 characters.
    virtual void SetPointageInfos(bool removeOp, bool keepDate, CPDate date, ConstStringPtr releve);
    virtual void SetPointageDate(bool keepDate, CPDate date);

    Mode GetMode() const { return mMode; }
    void SetMode(Mode mode) { mMode = mode; }

    // Takes the operation's row out of the list and its amounts out of the totals; the operation
    // stays in the account.
    virtual void HideOperation(std::uint32_t position);
    // Its row back, with its amounts in the totals; nothing when it has one or is not shown.
    virtual void ShowOperation(std::uint32_t position);
    // The selected operation rows (or every other one, `rest`) out of the list, undoably.
    virtual void HideSelection(bool rest);
    // Only the rows whose operations the mask the user edits selects stay.
    virtual void ShowSelected();
    // 3011 asks a text, 3012 goes on with it (QLRCompteListCommands::FindLabel).
    virtual bool FindLabel(bool next) { return mCommands.FindLabel(next); }
    // A settled amount into the running total of settled income and expense.
    void AddReglementTotal(double amount) { mReglementTotal.Add(amount); }
    const ExtMontant& GetReglementTotal() const { return mReglementTotal; }

    // The operation's row becomes the selection, scrolled into the list view; nothing when it has
    // no row.
    void SelectOperation(std::uint32_t position, std::int32_t argument) override;
    const CPArray_T<QLRCompteListSelection>& GetSelection() const { return mSelection; }
    // The rows selected in the list view (from 1, increasing); none without a view.
    std::vector<std::uint32_t> GetSelectedRows() { return mHost.GetSelectedRows(); }

    // The selected operation and split-line rows, in row order: the list view's selection, else
    // the one SelectOperation or SelectPositions made.
    std::vector<QLRCompteListSelection> ReadSelection();
    std::vector<std::uint32_t> GetSelectedOperations();
    // (operation position, split-line position) of each selected split-line row.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> GetSelectedSplitLines();
    // The rows of those operations become the selection (rows they lack are left out).
    void SelectPositions(const std::vector<std::uint32_t>& positions);

    // ---- Editing: each posts its action to the module's action handler.
    // 3100 operations, 3101 split lines of the selected operation, 3102 security operations.
    virtual void NewOperations(std::int32_t command);
    // The selected operation (3000) or split line, in its dialog.
    virtual void EditSelection();
    virtual void Duplicate();
    virtual void DeleteSelection();
    // The selected operations' text on the clipboard; nothing to undo.
    virtual void Copy();
    // The clipboard's text as new operations.
    virtual void Paste();
    virtual void Pointer();
    // Opens the destination account of the transfer at that position and selects its mirror; a
    // host shows it its own way.
    virtual void ShowOperationInAccount(QLRCompte& compte, std::uint32_t position);
    // The account's pending events: by hand up to the end of the day the user gives (today
    // proposed), automatically up to today when the account generates its operations.
    virtual void ProcessEvents(bool automatic);
    virtual void AdjustDatesPointage();
    virtual void AdjustOpPrevues();
    // The selected operations to another account as transfers (3006), settled (3016), given the
    // values of the apply dialog, remitted (3007), grouped into split lines (3003), spread into
    // instalments, split into deposit and balance (3014).
    virtual void Virement();
    virtual void Regler();
    virtual void ApplyTo();
    virtual void Remiser();
    virtual void GrouperSousOperations();
    virtual void Echelonner();
    virtual void SeparerAcompte();
    // A statement file handed to the import service, which posts its own action.
    virtual void ImportFile(const CPFileSpec& file, std::int16_t flag);
    // The operations of another account file of the group, added as one action.
    virtual void ImportRecord(const CPFileSpec& file);
    // The values every given operation and split line shares, their flags set; a field split
    // lines lack is judged on the operations alone.
    void GetCommonValues(const std::vector<std::uint32_t>& operations,
                         const std::vector<std::pair<std::uint32_t, std::uint32_t>>& splitLines,
                         ApplyInfos& infos);

    // The running total the bottom bar shows: settled and added amounts since the last reset.
    void ResetReglementTotal();
    // The bottom bar's choice, kept in the preferences: the list's mode for the first three
    // items, edition for the two totals.
    void SetClickItem(ClickItem item);

    // Amounts in another currency: the balances are worked out again.
    void SetDevise(OSType code) override;
    // Statuses shown change the rows.
    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    // The list's commands (QLRCompteListCommands), then the module's.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // A change of the account's reports reaches the cached balances; the rest as for any module.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The rows into the account's one-shot row cache, and back from it ('CMOD' 2, false when the
    // cache held none: QLRCompteListRows::Restore).
    void SaveRows() { mRows.Save(); }
    bool RestoreRows();

    // Return, Enter and Backspace as commands (QLRCompteListCommands::HandleKey).
    virtual bool HandleKey(std::uint16_t character, std::uint16_t modifiers) {
        return mCommands.HandleKey(character, modifiers);
    }

protected:
    // The account and position of the mirror of the transfer at that position, the account opened
    // when it was not; false when the transfer leads nowhere.
    bool FindTransferMirror(QLRCompte& compte, std::uint32_t position, QLRCompte*& destination,
                            std::uint32_t& mirrorPosition);
    // The operation read at the position when it is a live one.
    bool ReadLive(std::uint32_t position, Operation& operation) { return mRows.ReadLive(position, operation); }
    // Only the operations with a row go on to the module's listeners.
    bool TakesOperation(std::uint32_t position) override { return FindRow(position); }
    // Each keeps the rows and the totals in step with the account; an operation changed or
    // deleted that has no row (hidden) changes nothing.
    void OperationAdded(std::uint32_t position, const Operation& operation) override;
    void OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) override;
    void OperationDeleted(std::uint32_t position, const Operation& operation) override;
    // An open operation shows its split lines again.
    void SousOperationAdded(std::uint32_t operationPosition, const Operation& operation, std::uint32_t position,
                            const SousOperation& sousOperation) override;
    void SousOperationChanged(std::uint32_t operationPosition, const Operation& operation, std::uint32_t position,
                              const SousOperation& former, const SousOperation& current) override;
    void SousOperationDeleted(std::uint32_t operationPosition, const Operation& operation, std::uint32_t position,
                              const SousOperation& sousOperation) override;

private:
    struct PrintLayout {
        Rect header;
        Rect lines;
        Rect totals;
        Rect footer;
    };
    PrintLayout MakePrintLayout(const Rect& page);
    void DrawPrintTotals(CPGraphicEnv& env, const Rect& band);

    void ClearListed() override;
    void CountListed(const Operation& operation, int sign) override { CountOperation(operation, sign); }
    // 'CMOD' 2, and the views show the new rows.
    void RowsReplaced();
    // The choices of the views, shown again after a change of preferences or rows; once, at its
    // end, for a batch of the account's changes (an import of thousands of lines).
    void ViewsChanged();

    QLRCompteListPrefs mPrefs;
    // The account's batches of changes under way, and whether the views are owed a refresh.
    int mChangesDepth = 0;
    bool mViewsOwed = false;
    // Declared after the preferences they read; the host last, so that its views stop asking
    // before the rest goes.
    QLRCompteListRows mRows;
    QLRCompteListCommands mCommands;
    CPArray_T<ListDataItem> mNoticeRows;
    Mode mMode = Mode::kEdition;
    ExtMontant mReglementTotal;
    CPArray_T<QLRCompteListSelection> mSelection{5};
    QLRCompteListHost mHost;
};

class QLR3CompteList : public QLRCompteList {
public:
    explicit QLR3CompteList(QLRCompte& compte) : QLRCompteList(compte) {}
    // The rows go to the account's totals first.
    ~QLR3CompteList() override;

    // The rows the list left at its last closing when the account still has them; otherwise
    // the list's own rebuild.
    void Rebuild() override;
};
