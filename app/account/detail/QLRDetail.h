#pragma once
// The detail module: the sorted lines a detail filter gives it, with six running totals by side
// and status and the pair of amounts without tax and VAT, its views in a window of its own or a
// pane, and the commands of a detail window: edit, show in the list, find, notes and attachments,
// copy, export, print, a sub-detail of one total, the display currency.

#include "app/account/detail/QLRDetailFilter.h"
#include "app/account/detail/QLRDetailLines.h"
#include "app/shell/QLRModule.h"
#include "model/context/QLROpenDetails.h"
#include "model/records/AmountRecords.h"
#include "model/records/SelectionMask.h"

#include <cstdint>
#include <memory>
#include <functional>
#include <vector>

class CPPaneContainer;
class CPPopUpButton;
class QLRDetail;
class QLRDetailBottomView;
class QLRDetailDisplayView;
class QLRDetailListHeader;
class QLRDetailListView;
class QLRDetailTotauxView;

// 'DETL' messages of a detail.
namespace qlr_detail_message {
constexpr OSType kKind = FourCC("DETL");
constexpr std::int32_t kRefilled = 1;
constexpr std::int32_t kLineAdded = 2;    // QLRDetailChange
constexpr std::int32_t kLineRemoved = 3;  // QLRDetailChange
constexpr std::int32_t kTotalsMode = 4;   // the mode, a byte
constexpr std::int32_t kListFont = 5;
constexpr std::int32_t kSortOrder = 6;  // the sort key, a byte
}  // namespace qlr_detail_message

struct QLRDetailChange {
    DetailItem item;
    std::int8_t status;
    double amount;
};

// The commands of a detail.
namespace qlr_detail_command {
constexpr std::int32_t kCopy = 13;
constexpr std::int32_t kClear = 15;
constexpr std::int32_t kSelectAll = 16;
constexpr std::int32_t kExport = 501;
constexpr std::int32_t kNewSearch = 4400;
constexpr std::int32_t kNewWindow = 4401;
constexpr std::int32_t kEdit = 9000;
constexpr std::int32_t kShowInList = 9001;
constexpr std::int32_t kFind = 9002;
constexpr std::int32_t kFindAgain = 9003;
constexpr std::int32_t kShowTotals = 9004;
constexpr std::int32_t kShowEnclosure = 9005;
constexpr std::int32_t kOpenEnclosure = 9006;
constexpr std::int32_t kShowNote = 9007;
constexpr std::int32_t kRemoveNote = 9008;
constexpr std::int32_t kSetEnclosure = 9009;
constexpr std::int32_t kRemoveEnclosure = 9010;
constexpr std::int32_t kEnclosuresMenu = 9011;
constexpr std::int32_t kNotesMenu = 9012;
constexpr std::int32_t kDelete = 9013;
constexpr std::int32_t kDevise = 9200;
}  // namespace qlr_detail_command

// What a detail hands to other parts of the application: the list's copy and export actions, the
// print preview, the editing and deletion of operations. The installed ones, else a set that
// copies and exports through the list's actions, previews the detail's pages and edits and deletes
// through the operation list's undoable actions; tests install recorders.
class QLRDetailServices {
public:
    virtual ~QLRDetailServices() = default;
    virtual void PostCopy(QLRDetail& detail);
    virtual void PostExport(QLRDetail& detail, ConstStringPtr title);
    virtual void CreatePrintPreview(QLRDetail& detail, ConstStringPtr title);
    virtual void EditOperation(QLRDetail& detail, QLRCompte& compte, std::uint32_t operation);
    virtual void EditSplitLine(QLRDetail& detail, QLRCompte& compte, std::uint32_t operation,
                               std::uint32_t splitLine);
    // Each line once: operations, and split lines whose operation is not among them.
    virtual void DeleteLines(QLRDetail& detail, const std::vector<DetailItem>& lines);
    virtual void EditBalances(QLRCompte& compte, bool latentGains);
};
QLRDetailServices& GetDetailServices();
void SetDetailServices(QLRDetailServices* services);

class QLRDetail : public QLRModule, public QLRDetailLines, public QLROpenDetail {
public:
    static constexpr std::int16_t kModuleID = 1007;
    static constexpr OSType kModuleKind = FourCC("eDet");
    static constexpr std::int16_t kWindowWidth = 1000;
    static constexpr std::int16_t kWindowHeight = 500;
    static constexpr std::int16_t kTotalsHeight = 35;
    static constexpr std::int16_t kBottomHeight = 16;

    QLRDetail(CPCommandHandler* next, CPModelObject* modelOwner, QLRDetailFilter* filter, OSType defaultDevise,
              OSType displayDevise, std::uint8_t totalsMode, CPResourceSet* windowPositions,
              CPResourceSet* displayPrefs, bool ownsFilter);
    ~QLRDetail() override;

    // A plain detail in a window of its own.
    static QLRDetail* New(CPCommandHandler* next, CPModelObject* modelOwner, QLRDetailFilter* filter,
                          OSType defaultDevise, OSType displayDevise, std::uint8_t totalsMode,
                          CPResourceSet* windowPositions, CPResourceSet* displayPrefs, bool ownsFilter);
    static QLRDetail* NewForModule(QLRModule& module, QLRDetailFilter* filter, OSType defaultDevise,
                                   OSType displayDevise, std::uint8_t totalsMode, CPResourceSet* windowPositions,
                                   CPResourceSet* displayPrefs, bool ownsFilter);
    static void Release(QLRDetail* detail);

    // The views in the host (none: in a window of its own, made here), then the first fill.
    virtual void CreateViews(CPWindow* window, CPPaneContainer* host, CPPaneContainer* bottomBar);
    virtual void LoadDefaultColumns();

    // What a line sorts by in the current column, read once.
    struct SortContext;

    // ---- Lines ----
    void AddItem(std::uint8_t kind, QLRCompte* compte, std::uint32_t operation, std::uint32_t splitLine, CPDate date,
                 std::int8_t status, bool vat, bool quiet, double amount) override;
    void RemoveItem(std::uint8_t kind, QLRCompte* compte, std::uint32_t operation, std::uint32_t splitLine,
                    CPDate date, std::int8_t status, bool vat, double amount) override;
    void ClearItems() override;
    void Refresh() override;
    DetailItems& GetItems() override { return mItems; }
    CPBroadcaster& GetLinesBroadcaster() override { return *this; }
    void CloseLines() override;
    double GetItemAmount(const DetailItem& item, double& stored, bool& income, bool& vat) override;
    OSType GetAccountDevise(QLRCompte* compte) override;
    void GetFilterName(StringPtr text) override;
    void GetFilterKindTitle(StringPtr text) override;
    virtual void GetFilterDescription(StringPtr text);
    void GetTitle(StringPtr text) override;
    QLRDetailFilter* GetFilter() override { return mFilter; }
    std::uint32_t CountItems() const { return mItems.GetCount(); }
    DetailItem GetItem(std::uint32_t index) const;

    void GetTotals(ExtMontantSet& totals) const { totals = mTotals; }
    void GetVATTotals(TvaMontant& totals) const { totals = mVatTotals; }

    // ---- Options ----
    OSType GetDefaultDevise() const { return mDefaultDevise; }
    void SetDevise(OSType code) override;
    void GetSortOrder(std::uint8_t& column, bool& ascending) const;
    virtual void SetSortOrder(std::uint8_t column, bool ascending);
    virtual void SetTotalsMode(std::uint8_t mode);
    std::uint8_t GetTotalsMode() const { return mTotalsMode; }
    virtual void SetShowTotals(bool show);
    bool GetShowTotals() const { return mShowTotals; }
    void ToggleTotals() { SetShowTotals(!mShowTotals); }
    void SetListFont(std::int16_t font);
    void SetListFontByName(ConstStringPtr name);
    void SetListFontSize(std::int16_t size);
    std::int16_t GetListFont() const { return mFont; }
    std::int16_t GetListFontSize() const { return mFontSize; }
    OSType GetModuleKind() override { return kModuleKind; }
    // The group's presentations of lists.
    virtual CPResourceSet* GetColumnsSet();

    // ---- Commands ----
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    virtual bool HandleKey(std::uint16_t character, std::uint16_t modifiers);

    // A sub-detail of a total cell of the current panel (from 1); the panel's total beeps.
    virtual QLRDetail* OpenSubDetail(std::int16_t cell);
    void SetFindMask(const QLRSelectionMask& mask);
    bool HasFindMask() const { return mHasFindMask; }
    // The first line from the start, or after the row (from 0), that the find mask keeps.
    virtual void FindNext(std::int32_t row, bool fromStart);
    virtual void Find();
    virtual void FindAgain();

    // The toolbar controls of a pane that shows the detail; a window has none.
    virtual CPPopUpButton* GetDeviseControl() { return nullptr; }
    virtual CPPopUpButton* GetNotesControl() { return nullptr; }
    virtual CPPopUpButton* GetEnclosuresControl() { return nullptr; }
    // The currency at the pop-up's chosen position in the group's list; the current one without
    // a pop-up or a group.
    virtual OSType GetChosenDevise();
    // The pop-up titled with the currency's name, on its position.
    virtual void ShowDeviseInControl(OSType code);
    // The chosen item of the notes or attachments pull-down (0: none), which is put back to none.
    virtual std::int32_t TakeNotesChoice();
    virtual std::int32_t TakeEnclosuresChoice();

    virtual void NewSearch() {}
    virtual void SetSearch(const QLRSelectionMask&) {}
    virtual void NewSearchWindow() {}
    bool HasSearch() const { return mHasSearch; }
    // The search last applied, which a display keeps.
    const QLRSelectionMask& GetSearchMask() const { return mSearchMask; }

    virtual void CopyLines();
    virtual void ExportLines();
    virtual void ShowOperation(QLRCompte& compte, std::uint32_t operation);
    // Where ShowOperation takes an operation when the detail is part of another display; the
    // account's own list otherwise.
    void SetOperationShower(std::function<void(QLRCompte&, std::uint32_t)> shower) { mShower = std::move(shower); }
    virtual void ShowInList();
    virtual void EditLine();
    virtual void DeleteLines();
    virtual void EditBalanceLine(const DetailItem& item);
    virtual void CreatePrintPreview();
    // A printed page: the header band, the totals (first page only), the list, the footer band.
    virtual void GetPrintLayout(const Rect& page, Rect& header, Rect& totals, Rect& list, Rect& footer);
    virtual std::int32_t CountPrintPages(const Rect& page);
    virtual void PrintPage(CPGraphicEnv& env, const Rect& page, std::int32_t number);
    // The print job's pages are those, one under the other.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    // The window's menus: "Édition" refilled from definition 9001, "Détail" (9000) inserted before
    // menu 3; taken back when the window goes to the background.
    virtual void Activate();
    virtual void Deactivate();
    void EnableMenus() override { Activate(); }
    void DisableMenus() override { Deactivate(); }
    // References of the selected operation lines (and split lines unless `operationsOnly`).
    struct Reference {
        QLRCompte* compte;
        std::int32_t kind;  // 1 operation, 2 split line
        std::uint32_t operation;
        std::uint32_t splitLine;
    };
    virtual void CollectSelectedOperations(std::vector<Reference>& references, bool operationsOnly);

    // The selected rows (from 0), in order; none without a list view.
    std::vector<std::int32_t> GetSelectedRows();
    void SelectRows(const std::vector<std::int32_t>& rows);

    // Views, which register here and leave when they go.
    QLRDetailListHeader& GetHeader() { return *mHeader; }
    QLRDetailListView* GetListView() const { return mListView; }
    QLRDetailTotauxView* GetTotauxView() const { return mTotauxView; }
    QLRDetailBottomView* GetBottomView() const { return mBottomView; }
    QLRDetailDisplayView* GetDisplayView() const { return mDisplayView; }
    void ListViewGone() { mListView = nullptr; }
    bool OwnsWindow() const { return mOwnsWindow; }

    // The sub-details opened from this one: closed with it.
    const std::vector<QLRDetail*>& GetSubDetails() const { return mSubDetails; }

protected:
    // Replaces the filter (deleting the one owned) and refills: the new filter is owned.
    void ReplaceFilter(QLRDetailFilter* filter);
    void MarkSearch(const QLRSelectionMask& mask);

private:
    std::function<void(QLRCompte&, std::uint32_t)> mShower;

    SortContext MakeSortContext(const DetailItem& item, std::uint8_t column);
    int CompareLines(const DetailItem& a, const DetailItem& b);
    std::uint32_t InsertionIndex(const DetailItem& item);
    // Sorts the lines stably by the current column and direction.
    void SortLines();
    // The lines' stable order by the current column and direction, as positions from 0.
    std::vector<std::uint32_t> OrderByDate() const;
    std::vector<std::uint32_t> OrderByKeys();
    void AddToTotals(std::int8_t status, bool vat, double amount, int sign);
    std::vector<DetailItem> SelectedLines();
    void DeleteViews();
    void ParentGone() { mParent = nullptr; }

    QLRDetailFilter* mFilter;
    bool mOwnsFilter;
    DetailItems mItems;
    ExtMontantSet mTotals{};
    TvaMontant mVatTotals{};
    OSType mDefaultDevise;
    std::uint8_t mTotalsMode;
    std::uint8_t mSortColumn = 0;
    bool mAscending = true;
    bool mShowTotals = true;
    std::int16_t mFont = 0;
    std::int16_t mFontSize = 12;
    bool mHasSearch = false;
    QLRSelectionMask mSearchMask;
    QLRSelectionMask mFindMask;
    bool mHasFindMask = false;
    std::unique_ptr<QLRDetailListHeader> mHeader;
    QLRDetailTotauxView* mTotauxView = nullptr;
    QLRDetailListView* mListView = nullptr;
    QLRDetailDisplayView* mDisplayView = nullptr;
    QLRDetailBottomView* mBottomView = nullptr;
    bool mOwnsWindow = false;
    bool mClosing = false;
    // Inside a fill: lines are appended, then sorted once.
    bool mFilling = false;
    std::vector<DetailItem> mFilled;  // the lines of the fill under way, not yet in mItems
    QLRDetail* mParent = nullptr;
    std::int32_t mDetailMenu = 0;
    std::vector<QLRDetail*> mSubDetails;
};
