#pragma once
// The downloaded-operations module of an account: the lines of its bank statements held beside
// its open operations, the candidate operations each line may stand for, the card-outstanding
// modes, and the commands that match, point and add. The display that shows it derives from it
// and supplies its two pop-ups; the views of the two lists come later and keep their selection
// through the module's selection operations.

#include "app/account/QLRCompteModule.h"
#include "app/account/stdlist/QLRStdList.h"
#include "app/exchange/bankimport/QLRCartesResourceSet.h"
#include "app/exchange/bankimport/QLRInternetData.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "model/records/ViewPreferenceRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPGraphicEnv;
class CPPopUpButton;
class CPPrintDoc;
class CPPrintPage;
class CPStream;
class QLRCompteTel;
class QLRInternetOpDisplayView;
class QLRInternetOpHeader;
class QLRInternetOpHeaderView;
class QLRInternetOpListView;
class QLRInternetSoldesView;
class QLRInternetViewDivider;
class QLRInternetBottomView;
class QLRInternetDataDisplayView;
class QLRInternetDataHeader;
class QLRInternetDataHeaderView;
class QLRInternetDataListView;
struct CPFileSpec;

// Deletes the operations header, whose destructor stores the columns; defined with the header.
struct QLRInternetOpHeaderDeleter {
    void operator()(QLRInternetOpHeader* header) const;
};

// 'INTE' messages of the module.
namespace qlr_inte_message {
constexpr OSType kKind = FourCC("INTE");
constexpr std::int32_t kCardMode = 1;      // pointer to 1 before a card mode is left, to 2 once entered
constexpr std::int32_t kBalance = 2;       // pointer to the amount
constexpr std::int32_t kFont = 3;
constexpr std::int32_t kCurrentCard = 5;   // pointer to the mode id
constexpr std::int32_t kColorMode = 6;     // pointer to the preferences
}  // namespace qlr_inte_message

// 'CMDN' 1: the selection or the card mode changed.
namespace qlr_cmdn_message {
constexpr OSType kKind = FourCC("CMDN");
constexpr std::int32_t kChanged = 1;
}  // namespace qlr_cmdn_message

namespace qlr_internet_command {
constexpr std::int32_t kDelete = 15;
constexpr std::int32_t kInternet = 1102;
constexpr std::int32_t kAdd = 3400;
constexpr std::int32_t kDater = 3401;
constexpr std::int32_t kPointer = 3402;
constexpr std::int32_t kMemorize = 3403;
constexpr std::int32_t kFind = 3404;
constexpr std::int32_t kNext = 3405;
constexpr std::int32_t kEdit = 3406;
constexpr std::int32_t kAddDirectly = 3407;
constexpr std::int32_t kAssistant = 3410;
constexpr std::int32_t kCardConsultation = 3411;
constexpr std::int32_t kCardPointing = 3412;
constexpr std::int32_t kBankLabels = 3413;
constexpr std::int32_t kOtherList = 3414;
constexpr std::int32_t kShowEnclosure = 3415;
constexpr std::int32_t kOpenEnclosure = 3416;
constexpr std::int32_t kShowNote = 3417;
constexpr std::int32_t kReadStatement = 3418;
constexpr std::int32_t kColor = 3419;
constexpr std::int32_t kReveal = 3420;
constexpr std::int32_t kResetFilterDate = 3421;
constexpr std::int32_t kNoReconcile = 3422;
constexpr std::int32_t kFilterDateBack = 3423;
constexpr std::int32_t kSwapSigns = 3424;
constexpr std::int32_t kMarkedAdded = 3425;
constexpr std::int32_t kPointerWithFrais = 3426;
constexpr std::int32_t kPointerWithAcompte = 3427;
constexpr std::int32_t kPointerWithErreur = 3428;
constexpr std::int32_t kCardPopup = 9202;
}  // namespace qlr_internet_command

// The undoable actions of the module's commands, made by whoever builds them; none until then.
class QLRInternetActionFactory {
public:
    enum class Kind {
        kDelete,
        kAdd,
        kDater,
        kPointer,
        kPointerWithFrais,
        kPointerWithAcompte,
        kPointerWithErreur,
        kShowEnclosure,
        kOpenEnclosure,
        kShowNote
    };
    virtual ~QLRInternetActionFactory() = default;
    // A new action (the caller posts it), or null.
    virtual CPAction* MakeAction(Kind kind, QLRCompteTel& module, std::int16_t parameter) = 0;
};
void SetInternetActionFactory(QLRInternetActionFactory* factory);
QLRInternetActionFactory* GetInternetActionFactory();

// A monotonic count of milliseconds: the group search's time limit reads it.
using QLRMonotonicClock = std::function<std::int64_t()>;

class QLRCompteTel : public QLRCompteModule, public QLRStdListOwner {
public:
    static constexpr std::int16_t kModuleID = 1006;
    static constexpr OSType kModuleKind = FourCC("eTel");

    explicit QLRCompteTel(QLRCompte& compte);
    ~QLRCompteTel() override;

    OSType GetModuleKind() override { return kModuleKind; }
    void GetDeviseName(StringPtr name) override { QLRModule::GetDeviseName(name); }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    void Rebuild() override;
    void Reset() override;
    virtual void AddCandidate(std::uint32_t id, const Operation& operation);
    virtual void ChangeCandidate(std::uint32_t id, const Operation& operation);
    virtual void RemoveCandidate(std::uint32_t id);

    // ---- Life ----
    virtual void Open(CPWindow* window);
    virtual void Close();

    // ---- Preferences ----
    void GetPrefs(QLRCompteInternetPrefs& prefs);
    void SetPrefs(const QLRCompteInternetPrefs& prefs);
    std::uint8_t GetColorMode() override;
    // The stored presentations the operations list offers: the group's (0), then the account's (1).
    CPResourceSet* GetPresentations(int which) override;
    virtual void SetColorMode(std::uint8_t mode);
    virtual void SetBankBalance(CPDate date, double amount);
    // While held, the balance set is kept and written once, with one broadcast, on the release.
    void HoldBankBalance() { ++mBalanceHolds; }
    void ReleaseBankBalance();
    // Releases a hold and forgets the balance set under it (an import that failed).
    void DropBankBalance();
    virtual void ResetFilterDate();
    void MoveFilterDateBack();

    // ---- The store ----
    virtual void ReadInternetData(CPStream& stream);
    virtual void LoadInternetFile(const CPFileSpec& file);
    virtual void SaveInternetFile(const CPFileSpec& file);
    virtual void WriteInternetData(CPStream& stream);
    virtual bool ExtractChequeNumber(ConstStringPtr label, StringPtr numero);
    void GetStoreFileSpec(CPFileSpec& file);

    // ---- Lines ----
    CPBroadcastArray_T<QLRInternetDataItem>& GetHeldLines() { return mHeldLines; }
    CPBroadcastArray_T<QLRInternetDataItem>& GetDisplayedLines() { return mDisplayedLines; }
    CPArray_T<std::int32_t>& GetPositionsToSettle() { return mPositionsToSettle; }
    const QLRInternetSortKeys& GetLineSort() const { return mLineSort; }
    void SetLineSort(const QLRInternetSortKeys& keys) { mLineSort = keys; }
    // The displayed lines in the line order, in one change of their array.
    void SortDisplayedLines();
    // Inserts at the line's sorted place among the held lines; the 1-based index.
    std::uint32_t InsertHeldLine(const QLRInternetDataItem& item);
    // The held line of that file position; 0 when none.
    std::uint32_t FindHeldLine(std::uint32_t filePosition);
    virtual void RebuildDisplayedLines();
    virtual bool GetDisplayedLine(std::uint32_t index, QLRInternetDataItem& item);
    virtual void SettleDisplayedLine(std::uint32_t index);
    virtual std::uint32_t SettleLine(const QLRInternetDataItem& item);
    virtual std::uint32_t UnsettleLine(std::uint32_t heldIndex);
    virtual void SetNoReconcileAt(std::uint32_t heldIndex, bool flag);
    virtual std::uint32_t SetNoReconcile(const QLRInternetDataItem& item, bool flag);
    virtual void SetMarkedAddedAt(std::uint32_t heldIndex, bool flag);
    virtual std::uint32_t SetMarkedAdded(const QLRInternetDataItem& item, bool flag);

    // ---- Candidates ----
    virtual bool GetCandidateOperation(std::uint32_t row, Operation& operation);
    std::uint32_t CountCandidates() { return static_cast<std::uint32_t>(GetRows().size()); }
    void SetOperationsSort(std::int16_t key1, std::uint8_t ascending1, std::int16_t key2,
                           std::uint8_t ascending2) override;

    // ---- Cards ----
    QLRCartesResourceSet& GetCardSet() { return *mCards; }
    QLRCartesSepareesResourceSet& GetSeparateCardSet() { return *mSeparateCards; }
    bool GetCurrentCardId(std::uint16_t& id);
    virtual void SetCurrentCard(std::uint16_t id, bool import);
    virtual CPPopUpButton* GetCardPopup() = 0;
    virtual CPPopUpButton* GetColorPopup() = 0;
    virtual void UpdateColorPopup();
    virtual void UpdateCardPopup();

    // ---- Imports ----
    virtual void ImportFiles();
    virtual void ImportCardFiles();

    // ---- Selection of the two lists (1-based displayed lines, 0-based candidate rows) ----
    virtual std::vector<std::uint32_t> GetSelectedLines() { return mSelectedLines; }
    virtual std::vector<std::uint32_t> GetSelectedRows() { return mSelectedRows; }
    // Selects the line (0: none) and the rows, and tells the lists.
    virtual void SelectLineAndRows(std::uint32_t line, const std::vector<std::uint32_t>& rows);
    void SelectLines(const std::vector<std::uint32_t>& lines);
    virtual void NotifySelectionChanged();
    virtual bool HandleListKey(unsigned char key);

    // ---- Matching and the card outstanding ----
    virtual bool FindSingleMatch(const QLRInternetDataItem& line, bool strict, std::uint32_t& row);
    virtual bool FindGroupMatch(const QLRInternetDataItem& line, bool numberOnly, std::uint32_t& row,
                                std::vector<std::uint32_t>& selection);
    virtual bool FindFirstMatch(std::uint32_t lineIndex, bool strict, std::uint32_t& row,
                                std::vector<std::uint32_t>& selection);
    virtual bool FindNextMatch(std::uint32_t lineIndex, bool strict, std::uint32_t& row,
                               std::vector<std::uint32_t>& selection);
    virtual bool FindNextLineWithMatch(std::uint32_t& lineIndex, bool strict, std::uint32_t& row,
                                       std::vector<std::uint32_t>& selection);
    bool SelectFirstLineWithMatch(bool beep);
    bool SelectNextMatch(bool beep);
    bool SelectLineMatch(std::uint32_t line);
    bool SelectLineNextMatch(std::uint32_t line, std::uint32_t row);
    void MatchSelectedLineOrAdd();
    void ToggleNoReconcile();
    void ToggleMarkedAdded();
    void SwapSigns();
    void ToggleCardConsultation();
    void ToggleCardPointing();
    void EnterCardConsultation();
    void EnterCardPointing(std::uint32_t line);
    void LeaveCardMode();
    virtual bool EndCardMode();
    virtual bool BeginCardConsultation();
    virtual bool BeginCardPointing(std::uint32_t lineIndex);
    virtual bool IsCardConsultation() { return mCardMode && !mCardPointing; }
    virtual bool IsCardPointing() { return mCardMode && mCardPointing; }
    bool IsCardMode() const { return mCardMode != 0; }
    double GetRemaining() const { return mRemaining; }
    double GetPointed() const { return mPointed; }
    // The actions that record an operation while pointing a card: its amount counts as pointed.
    void PointOperationAmount(double amount) { mPointed -= amount; }
    CPDate GetPointedLineDate() const { return mPointedLineDate; }
    void SetMonotonicClock(QLRMonotonicClock clock) { mClock = std::move(clock); }

    // ---- Operations from lines ----
    virtual void BuildOperationFromLine(const QLRInternetDataItem& line, Operation& operation);
    virtual bool FindDateInLabel(ConstStringPtr label, CPDate& date);
    virtual bool FindLooseDateInLabel(ConstStringPtr label, CPDate& date);
    virtual void MemorizeLineLabel(std::uint32_t lineIndex);

    // ---- What the display supplies ----
    virtual void EditCandidate();
    virtual void RevealOperation(std::uint32_t id);
    virtual void OpenBankLabelsEditor() {}
    virtual void OpenOtherListEditor() {}
    // The menu item's text of command 3421 as its last validation made it.
    const CPPString& GetFilterDateItemText() const { return mFilterDateText; }

    // Posts the action of that kind through the factory; false when none was made.
    bool PostInternetAction(QLRInternetActionFactory::Kind kind, std::int16_t parameter);

    // ---- The operations list and the panes that show the module ----
    // Made at the first call with the account's stored columns, which it writes back when the
    // module goes.
    QLRInternetOpHeader& GetOpHeader();
    // Each pane sets its place when made and clears it when it goes.
    QLRInternetSoldesView* GetSoldesView() const { return mSoldesView; }
    void SetSoldesView(QLRInternetSoldesView* view) { mSoldesView = view; }
    QLRInternetViewDivider* GetDivider() const { return mDivider; }
    void SetDivider(QLRInternetViewDivider* divider) { mDivider = divider; }
    QLRInternetOpListView* GetOpListView() const { return mOpListView; }
    void SetOpListView(QLRInternetOpListView* view) { mOpListView = view; }
    QLRInternetOpHeaderView* GetOpHeaderView() const { return mOpHeaderView; }
    void SetOpHeaderView(QLRInternetOpHeaderView* view) { mOpHeaderView = view; }
    QLRInternetOpDisplayView* GetOpDisplayView() const { return mOpDisplayView; }
    void SetOpDisplayView(QLRInternetOpDisplayView* view) { mOpDisplayView = view; }
    // The operations list's selection (0-based rows), the lines' kept.
    void SelectRows(const std::vector<std::uint32_t>& rows) {
        mSelectedRows = rows;
        NotifySelectionChanged();
    }

    std::uint16_t GetFont() const { return mFontID; }
    std::uint16_t GetFontSize() const { return mFontSize; }
    void SetFont(std::uint16_t id);
    void SetFontSize(std::uint16_t size);

    // ---- The lines list's panes: each takes its place when made and clears it when it goes ----
    // Made on first use (it reads the account's stored columns) and kept until the module goes.
    QLRInternetDataHeader& GetLinesHeader();
    QLRInternetDataListView* GetLinesListView() const { return mLinesListView; }
    void SetLinesListView(QLRInternetDataListView* view) { mLinesListView = view; }
    QLRInternetDataHeaderView* GetLinesHeaderView() const { return mLinesHeaderView; }
    void SetLinesHeaderView(QLRInternetDataHeaderView* view) { mLinesHeaderView = view; }
    QLRInternetDataDisplayView* GetLinesDisplayView() const { return mLinesDisplayView; }
    void SetLinesDisplayView(QLRInternetDataDisplayView* view) { mLinesDisplayView = view; }
    QLRInternetBottomView* GetBottomView() const { return mBottomView; }
    void SetBottomView(QLRInternetBottomView* view) { mBottomView = view; }
    // The lines list's own selection (1-based lines) becomes the module's, without going back to it.
    void TakeListSelection(const std::vector<std::uint32_t>& lines);

    // ---- Printing ----
    // The balances band: its height on page 1 and its drawing; nothing here.
    virtual std::int16_t GetBalancesPrintHeight() { return 0; }
    virtual void DrawBalancesForPrint(CPGraphicEnv&, const Rect&) {}
    // The page from its top: title, balances, list header, list (from one point above the header's
    // bottom down to the footer), footer; each band as wide as the page.
    void LayOutPrint(const Rect& page, Rect& title, Rect& balances, Rect& listHeader, Rect& list, Rect& footer);
    // The pages the lines list needs in the list band of page 1.
    void GetPrintPageRange(const Rect& page, std::uint16_t& first, std::uint16_t& last);
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

protected:
    bool TakesOperation(std::uint32_t) override { return true; }
    void OperationAdded(std::uint32_t position, const Operation& operation) override;
    void OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) override;
    void OperationDeleted(std::uint32_t position, const Operation& operation) override;

    void BroadcastInte(std::int32_t number, void* parameter) {
        QLRModule::BroadcastMessage(qlr_inte_message::kKind, number, parameter);
    }
    void BroadcastCommandStatus() { QLRModule::BroadcastMessage(qlr_cmdn_message::kKind, qlr_cmdn_message::kChanged, nullptr); }

private:
    bool IsCandidate(const Operation& operation);
    bool ShowsLine(const QLRInternetDataItem& item, std::int32_t cardCount, bool haveCard, ConstStringPtr cardNumber);
    std::uint32_t InsertDisplayedLine(const QLRInternetDataItem& item);
    std::uint32_t FindDisplayedLine(std::uint32_t filePosition);
    bool FindMatchFrom(std::uint32_t lineIndex, bool strict, std::uint32_t startRow, std::uint32_t& row,
                       std::vector<std::uint32_t>& selection);
    bool SelectFirstWithMatchAfter(std::uint32_t after, bool skipExcluded);
    bool LineIsExcluded(std::uint32_t lineIndex);
    // What the matching reads of each candidate row, in row order: read from the account once,
    // dropped whenever the rows or the account's operations change.
    struct MatchKeys {
        std::vector<double> amounts;
        std::vector<CPDate> dates;
        std::vector<std::uint8_t> statuses;
        std::vector<std::uint16_t> tiers;
        std::vector<std::array<unsigned char, 8>> numbers;
        // The rows by amount, equal amounts in row order; an amount that is no number matches
        // nothing and is left out.
        std::vector<std::uint32_t> byAmount;
        // From each row on, for one to four rows taken: the least and the greatest sums they can
        // make, and the largest amount's size; an amount that is no finite number makes no match
        // and counts for nothing.
        std::vector<std::array<double, 4>> lowest;
        std::vector<std::array<double, 4>> highest;
        std::vector<double> largest;
    };
    const MatchKeys& GetMatchKeys();
    void DropMatchKeys() { mMatchKeysValid = false; }
    bool UpdateFilterDateItem(bool& enabled);
    void CheckBooks(Operation& operation);
    void ApplyBankLabel(const QLRInternetDataItem& line, Operation& operation);

    CPBroadcastArray_T<QLRInternetDataItem> mHeldLines{100};
    CPBroadcastArray_T<QLRInternetDataItem> mDisplayedLines{100};
    CPArray_T<std::int32_t> mPositionsToSettle{5};
    std::unique_ptr<QLRCartesResourceSet> mCards;
    std::unique_ptr<QLRCartesSepareesResourceSet> mSeparateCards;
    std::uint16_t mFontID = 0;
    std::uint16_t mFontSize = 12;
    QLRInternetSortKeys mLineSort;
    std::uint8_t mCardMode = 0;
    std::uint8_t mCardPointing = 0;
    double mRemaining = 0.0;
    double mPointed = 0.0;
    CPDate mPointedLineDate = 0;
    // The pointed bank line by its file position: an import meanwhile reloads the held lines.
    std::uint32_t mPointedLinePosition = 0;
    std::int32_t mSavedDisplayedIndex = 0;
    std::vector<std::uint32_t> mSelectedLines;
    std::vector<std::uint32_t> mSelectedRows;
    std::unique_ptr<QLRInternetDataHeader> mLinesHeader;
    QLRInternetDataListView* mLinesListView = nullptr;
    QLRInternetDataHeaderView* mLinesHeaderView = nullptr;
    QLRInternetDataDisplayView* mLinesDisplayView = nullptr;
    QLRInternetBottomView* mBottomView = nullptr;
    CPPString mFilterDateText;
    QLRMonotonicClock mClock;
    MatchKeys mMatchKeys;
    bool mMatchKeysValid = false;
    // Drops the match keys at any message of the account, open module or not: the rows' operations
    // may have changed.
    class MatchKeysWatch : public CPListener {
    public:
        explicit MatchKeysWatch(bool& valid) : mValid(valid) {}
        void ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) override { mValid = false; }

    private:
        bool& mValid;
    };
    MatchKeysWatch mMatchKeysWatch{mMatchKeysValid};
    int mBalanceHolds = 0;
    bool mBalancePending = false;
    CPDate mPendingBalanceDate = 0;
    double mPendingBalance = 0.0;
    bool mRebuilding = false;
    bool mOpen = false;
    bool mListeningToModes = false;
    std::unique_ptr<QLRInternetOpHeader, QLRInternetOpHeaderDeleter> mOpHeader;
    QLRInternetSoldesView* mSoldesView = nullptr;
    QLRInternetViewDivider* mDivider = nullptr;
    QLRInternetOpListView* mOpListView = nullptr;
    QLRInternetOpHeaderView* mOpHeaderView = nullptr;
    QLRInternetOpDisplayView* mOpDisplayView = nullptr;
};
