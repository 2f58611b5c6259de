#pragma once
// The operation list of an account: its rows (operations, and a heading row before each group of
// operations that share a group value), sorted on the list's two sort columns, with the totals
// of the operations listed; the reconciliation settings the list keeps, the list's mode and its
// keys. The rows name operations by their positions in the account.
//
// The list is shown by five views a host makes (the balances panel, the list with its column
// header and corner button, the totals panel and the bottom bar), each of which registers itself
// here; the rows stay here and the views read them, and each row's operation, as they draw.
//
// QLR3CompteList, the list of a version-3 account, keeps its rows across closings: it hands
// them to the account's totals when it goes and takes them back at its next rebuild.

#include "app/account/QLRCompteModule.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CPPopUpButton;
class CPWindow;
struct CPFileSpec;
class QLRCompteListBottomView;
class QLRCompteListDisplayView;
class QLRCompteListHeader;
class QLRCompteListSoldesView;
class QLRCompteListTotauxView;
struct ApplyInfos;
class QLRCompteListView;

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

class QLRCompteList : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1000;
    static constexpr OSType kModuleKind = FourCC("eLst");

    // What Return does without the command key.
    enum class Mode : std::uint8_t { kEdition, kPointage, kReglement };

    // The commands the list's keys give.
    static constexpr std::int32_t kEditCommand = 3000;
    static constexpr std::int32_t kPointerCommand = 3015;
    static constexpr std::int32_t kReglerCommand = 3016;
    static constexpr std::int32_t kNewOperationsCommand = 3100;
    static constexpr std::int32_t kNewSousOperationsCommand = 3101;
    static constexpr std::int32_t kNewTitresCommand = 3102;
    static constexpr std::int32_t kClearCommand = 15;
    // The list's editing commands.
    static constexpr std::int32_t kCopyCommand = 13;
    static constexpr std::int32_t kPasteCommand = 14;
    static constexpr std::int32_t kDuplicateCommand = 3001;
    static constexpr std::int32_t kShowVirementCommand = 3017;
    static constexpr std::int32_t kProcessEventsCommand = 3108;
    static constexpr std::int32_t kAdjustDatesPointageCommand = 3109;
    static constexpr std::int32_t kAdjustOpPrevuesCommand = 3121;
    // The list's display commands.
    static constexpr std::int32_t kDeployerCommand = 3009;
    static constexpr std::int32_t kContracterCommand = 3010;
    static constexpr std::int32_t kShowAllCommand = 3103;
    static constexpr std::int32_t kShowSoldesCommand = 3105;
    static constexpr std::int32_t kShowTotauxCommand = 3106;
    static constexpr std::int32_t kPointageModeCommand = 3107;
    static constexpr std::int32_t kReglementModeCommand = 3122;
    static constexpr std::int32_t kShowGroupsCommand = 3123;
    static constexpr std::int32_t kColorsCommand = 3125;
    static constexpr std::int32_t kDefaultColumnsCommand = 600;
    // The list's actions around their dialogs.
    static constexpr std::int32_t kGrouperSousOpsCommand = 3003;
    static constexpr std::int32_t kVirementCommand = 3006;
    static constexpr std::int32_t kRemiserCommand = 3007;
    static constexpr std::int32_t kAcompteCommand = 3014;
    // Hiding, showing and finding rows.
    static constexpr std::int32_t kHideSelectionCommand = 3008;
    static constexpr std::int32_t kHideRestCommand = 3021;
    static constexpr std::int32_t kFindCommand = 3011;
    static constexpr std::int32_t kFindNextCommand = 3012;
    static constexpr std::int32_t kShowCommand = 3104;
    // The host's pull-downs.
    static constexpr std::int32_t kSearchPullDown = 3124;
    static constexpr std::int32_t kNotesPullDown = 3117;
    static constexpr std::int32_t kEnclosurePullDown = 3112;
    static constexpr std::int32_t kActionsPullDown = 3126;
    // "Nouvelle opération..." (or "Nouvelle sous-opération...") then the account's predefined ones.
    static constexpr std::int32_t kNewOperationsPullDown = 3110;
    static constexpr std::int32_t kNewSousOperationsPullDown = 3111;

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

    CPBroadcastArray_T<ListDataItem>& GetRows() { return mRows; }
    // The selection the payment notices' dialog was opened for, kept until the dialog sends: its
    // recipients pair with these rows by position.
    CPArray_T<ListDataItem>& GetNoticeRows() { return mNoticeRows; }
    std::uint32_t CountRows() const { return mRows.GetCount(); }

    // Every live operation of a shown status, sorted, with the group rows; the totals from them;
    // 'CMOD' 2. Each row's sort keys are worked out once before the sort.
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
    // Replaces the list's preferences (rebuilding the rows when the sort or the groups change),
    // hands them to the account and shows them in the views.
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
    // Hides or shows the balances panel; the views below it move by its height less one point
    // and the list view takes up the room. `showSoldes` follows.
    virtual void ToggleSoldes();
    // Hides or shows the totals panel below the list view, which takes up or gives back its room.
    virtual void ToggleTotaux();

    // The views a host made, each registered by its own constructor and cleared by its
    // destructor; any may be missing.
    void SetSoldesView(QLRCompteListSoldesView* view) { mSoldesView = view; }
    void SetListView(QLRCompteListView* view) { mListView = view; }
    void SetDisplayView(QLRCompteListDisplayView* view) { mDisplayView = view; }
    void SetTotauxView(QLRCompteListTotauxView* view) { mTotauxView = view; }
    void SetBottomView(QLRCompteListBottomView* view) { mBottomView = view; }
    QLRCompteListSoldesView* GetSoldesView() const { return mSoldesView; }
    QLRCompteListView* GetListView() const { return mListView; }
    QLRCompteListDisplayView* GetDisplayView() const { return mDisplayView; }
    QLRCompteListTotauxView* GetTotauxView() const { return mTotauxView; }
    QLRCompteListBottomView* GetBottomView() const { return mBottomView; }
    // The list's column header, made at the first call; the list owns it.
    QLRCompteListHeader& GetHeader();
    // The host's colour pull-down (command 3125); none here.
    virtual CPPopUpButton* GetColorsPullDown() { return nullptr; }
    // The host's pull-down of a command (3124 search, 3117 notes, 3112 attachments, 3126
    // actions); none here.
    virtual CPPopUpButton* GetCommandPullDown(std::int32_t) { return nullptr; }
    // What an item of one of those pull-downs does; false for an item that does nothing here.
    virtual bool ChoosePullDownItem(std::int32_t command, std::int16_t item);
    // The new-operations pull-down (3110 or 3111) of the host, its predefined items listed again.
    void FillPredefinedPullDown(std::int32_t command);

    // The row's operation when it names a live one (operation rows, group rows, split lines).
    bool ReadRowOperation(std::uint32_t row, Operation& operation, std::uint32_t* position = nullptr);
    // The split line of a split-line row.
    bool ReadRowSousOperation(std::uint32_t row, SousOperation& sousOperation);
    // What the remainder row under an operation shows: its amount less its split lines'.
    double GetRemainder(const Operation& operation);
    // The row's amount in the list's currency: an operation's, a split line's or the remainder.
    bool GetRowAmount(std::uint32_t row, double& amount);
    // The balance after the row, in the list's currency, from the initial balances of the shown
    // statuses, accumulated in the ascending order of the sort; false unless the first sort
    // column is a date and the row an operation.
    bool GetRunningBalance(std::uint32_t row, double& balance);
    // The colour of an operation's row in the list's colour mode; false: the plain colour.
    bool GetOperationColor(const Operation& operation, RGBColor& color);
    // One of the group's colours (1 expense, 2 income, 3 planned, 4 committed, 5 reconciled).
    bool GetGroupColor(std::int16_t index, RGBColor& color);
    // An amount with the group's decimals and thousands separator.
    void FormatAmount(double amount, StringPtr text);

    // Split lines under an operation row: its split-line rows and, when they leave more than
    // 0.0001 of its amount, a remainder row.
    bool CanExpand(std::uint32_t row);
    bool IsExpanded(std::uint32_t row) const;
    void ExpandRow(std::uint32_t row);
    void CollapseRow(std::uint32_t row);
    void ToggleRow(std::uint32_t row);
    // The four reconciliation fields, then 'LIST' 8 with the preferences. The statement number
    // keeps at most 5 characters.
    virtual void SetPointageInfos(bool removeOp, bool keepDate, CPDate date, ConstStringPtr releve);
    virtual void SetPointageDate(bool keepDate, CPDate date);

    Mode GetMode() const { return mMode; }
    void SetMode(Mode mode) { mMode = mode; }

    // The row of the operation at that position (1-based); false when it has none.
    bool FindRow(std::uint32_t position, std::uint32_t* row = nullptr) const;
    // The first operation row, or the first after `row`, with its operation; false when none.
    bool GetFirstOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row);
    bool GetNextOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row);
    // Takes the operation's row out of the list and its amounts out of the totals; the operation
    // stays in the account.
    virtual void HideOperation(std::uint32_t position);
    // Its row back, with its amounts in the totals; nothing when it has one or is not shown.
    virtual void ShowOperation(std::uint32_t position);
    // The selected operation rows (or every other one, `rest`) out of the list, undoably.
    virtual void HideSelection(bool rest);
    // Only the rows whose operations the mask the user edits selects stay.
    virtual void ShowSelected();
    // 3011 asks a text; 3012 goes on with the last one. The first operation row after the
    // selection whose label holds it (case and accents aside) is selected; false, a beep, when
    // none follows.
    virtual bool FindLabel(bool next);
    // A settled amount into the running total of settled income and expense.
    void AddReglementTotal(double amount) { mReglementTotal.Add(amount); }
    const ExtMontant& GetReglementTotal() const { return mReglementTotal; }

    // The operation's row becomes the selection, scrolled into the list view; nothing when it has
    // no row.
    void SelectOperation(std::uint32_t position, std::int32_t argument) override;
    const CPArray_T<QLRCompteListSelection>& GetSelection() const { return mSelection; }
    // The rows selected in the list view (from 1, increasing); none without a view.
    std::vector<std::uint32_t> GetSelectedRows();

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
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The rows' own changes reach the cached balances; the rest as for any module.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // A copy of the rows into the account's one-shot row cache.
    void SaveRows();
    // The rows from the cache, which is emptied: rows that name no live operation of the account
    // are dropped; the totals come from the operation rows; then 'CMOD' 2. False, nothing
    // changed, when the cache holds no rows (an account that no list showed yet leaves none).
    bool RestoreRows();

    // Return or Enter: with the command key 3100, with Shift too 3102, with Option too 3101 (any
    // other command combination is not taken); without it, by the mode, 3000 or with Option
    // 3015 (edition), 3015 or 3000 (pointage), 3016 or 3000 (reglement). Backspace: 15. The
    // command is carried out; true when the key gave one.
    virtual bool HandleKey(std::uint16_t character, std::uint16_t modifiers);

protected:
    // The account and position of the mirror of the transfer at that position, the account opened
    // when it was not; false when the transfer leads nowhere.
    bool FindTransferMirror(QLRCompte& compte, std::uint32_t position, QLRCompte*& destination,
                            std::uint32_t& mirrorPosition);
    // The operation read at the position when it is a live one.
    bool ReadLive(std::uint32_t position, Operation& operation);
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
    // The editing commands' states and work; false for another command.
    bool ValidateEditCommand(std::int32_t command, bool& enabled, bool& marked);
    bool ProcessEditCommand(std::int32_t command);

    struct Listed;
    struct Keyed;

    // Negative, 0 or positive as a sorts before, with or after b: the two sort columns in their
    // directions, then the positions.
    int CompareListed(const Listed& a, const Listed& b);
    // Whether the operation's status is among those shown.
    bool IsShown(const Operation& operation);
    // The row just past an operation row and its split-line rows.
    std::uint32_t EndOfBlock(std::uint32_t row) const;
    // Shows the operation's split lines again when its row is open.
    void RefreshSplitLines(std::uint32_t operationPosition);
    // The choices of the views, shown again after a change of preferences or rows.
    void ViewsChanged();
    // The room the panels take or give back.
    void MoveSoldesRoom(bool shown);
    void MoveTotauxRoom(bool shown);
    void InvalidateBalances(std::uint32_t fromRow);
    // Whether the preferences ask for group rows of a kind that carries a value.
    bool HasGroups() const;
    QLRCompteListGroupPref GroupOf(const Operation& operation) const;
    // A row's place for the operation, and the group rows that go with it.
    void InsertRow(std::uint32_t position, const Operation& operation);
    // The operation's row goes, with its group row when the group is left empty.
    void RemoveRow(std::uint32_t row, std::uint32_t position);
    // The group row there goes when the groups before and after it have become one.
    void MergeGroupsAt(std::uint32_t heading);

    CPBroadcastArray_T<ListDataItem> mRows;
    CPArray_T<ListDataItem> mNoticeRows;
    QLRCompteListPrefs mPrefs;
    Mode mMode = Mode::kEdition;
    ExtMontant mReglementTotal;
    CPArray_T<QLRCompteListSelection> mSelection{5};
    std::unique_ptr<QLRCompteListHeader> mHeader;
    QLRCompteListSoldesView* mSoldesView = nullptr;
    QLRCompteListView* mListView = nullptr;
    QLRCompteListDisplayView* mDisplayView = nullptr;
    QLRCompteListTotauxView* mTotauxView = nullptr;
    QLRCompteListBottomView* mBottomView = nullptr;
    // The balances after the rows, good up to the count kept (ascending sorts; a descending sort
    // works them out whole).
    std::vector<double> mBalances;
    std::uint32_t mBalancesValid = 0;
    bool mBalancesAscending = true;
    // The text 3011 asked last.
    Str255 mFindText{};
    // The predefined items each new-operations pull-down holds: refilled only when they change,
    // since its items are validated one by one.
    struct PredefinedItems {
        CPPopUpButton* pullDown = nullptr;
        std::string names;
    };
    PredefinedItems mPredefinedItems[2];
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
