#pragma once
// An account's cash-flow forecast: the running balances over a period of whole months, drawn by
// the views that register here, with a fourth, simulated curve made of the account's final
// balances and the occurrences of the simulation items the user ticked (stand-alone simulations,
// automatic operations, category objectives). The module keeps the items, the simulated cumul,
// the shown period, the scale and the preferences; it draws nothing itself.

#include "app/account/QLRCompteModule.h"
#include "app/account/modules/QLRTresorCurve.h"
#include "documents/account/QLRTotaux.h"
#include "framework/foundation/core/CPPeriod.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class CPPopUpButton;
class CPSplitView;
class QLRDetailFilter;
class QLRCompteTresorHeaderView;
class QLRCompteTresorRuleView;
class QLRCompteTresorScrollView;
class QLRCompteTresorView;
class QLRCompteTresorFillerView;
class QLRCompteTresorViewDivider;
class QLRCompteTresorSimuHeader;
class QLRCompteTresorSimuHeaderView;
class QLRCompteTresorSimuDisplayView;
class QLRCompteTresorSimuListView;
class QLRCompteTresorSimuBottomView;

namespace qlr_tresor_command {
constexpr std::int32_t kDelete = 21;
constexpr std::int32_t kShowDetail = 1050;
constexpr std::int32_t kTresorerie = 1101;
constexpr std::int32_t kAdjustDatesPointage = 3109;
constexpr std::int32_t kAdjustOpPrevues = 3121;
constexpr std::int32_t kGrid = 3300;
constexpr std::int32_t kCursorBack = 3301;
constexpr std::int32_t kCursorForward = 3302;
constexpr std::int32_t kWiden = 3303;
constexpr std::int32_t kNarrow = 3304;
constexpr std::int32_t kEnlarge = 3305;
constexpr std::int32_t kReduce = 3306;
constexpr std::int32_t kShowSimulation = 3307;
constexpr std::int32_t kNewSimulation = 3308;
constexpr std::int32_t kActions = 3310;
constexpr std::int32_t kPeriodStart = 9105;
constexpr std::int32_t kMonthCount = 9106;
constexpr std::int32_t kPreviousPeriod = 9108;
constexpr std::int32_t kNextPeriod = 9109;
constexpr std::int32_t kThreeMonths = 9110;  // to 9114: 3, 6, 9, 12, 24 months
constexpr std::int32_t kDevise = 9200;
}  // namespace qlr_tresor_command

// One simulation item, never stored: rebuilt from the account's sets.
struct TresorSimuDataItem {
    static constexpr std::uint8_t kSimulation = 0;
    static constexpr std::uint8_t kAutomatique = 1;
    static constexpr std::uint8_t kCategorie = 2;

    std::uint8_t type = kSimulation;
    std::uint8_t enabled = 0;
    // The Simulation record that keeps the enabled state; 0 before there is one.
    std::int16_t simuID = 0;
    // Types 1 and 2: the automatic operation's or the category's id.
    std::int16_t resID = 0;
    // Type 2: the monthly objective as stored, and the unit it is spread over.
    double objectif = 0.0;
    std::uint8_t unit = period_unit::kWeeks;
    Simulation simulation;
    OperationAuto automatic;
};

class QLRCompteTresor : public QLRCompteModule, public QLRTresorCurveSource {
public:
    static constexpr std::int16_t kModuleID = 1005;
    static constexpr OSType kModelType = FourCC("eTre");
    static constexpr std::int16_t kMaxHorizZoom = 40;
    static constexpr std::int16_t kMinVertZoom = -10;
    // 1825 days.
    static constexpr std::uint32_t kHorizonSeconds = 157680000u;

    QLRCompteTresor(QLRCompte& compte, bool isMain);
    // The main forecast stores its period and preferences into the account.
    ~QLRCompteTresor() override;

    // The window's views are built (none given: a window of its own, with its views), then the
    // divider, the simulation flag, the scale and the cursor at today.
    virtual void OpenInWindow(CPWindow* window);
    // The module's own layout of its views in a host: header, curve with its rule, the list below.
    void BuildViewsIn(CPPaneContainer& host);
    // The divider's position and the preferences back into the account; the window let go.
    virtual void CloseView();
    virtual void PeriodChanged() {}
    virtual void UpdateScale();
    virtual void CursorChanged();
    // The dates under the cursor and at the selection's end, in order; true for a range.
    virtual bool GetSelectedDates(CPDate& start, CPDate& end);
    virtual void SelectDates(CPDate start, CPDate end);
    virtual void SetShowSimulation(bool on);
    // The display's pop-ups; a forecast in a window of its own has none.
    virtual CPPopUpButton* GetDevisePopup() { return nullptr; }
    virtual CPPopUpButton* GetStatusPopup() { return nullptr; }
    virtual CPPopUpButton* GetActionsPopup() { return nullptr; }
    virtual OSType GetSelectedDevise();
    virtual void UpdateDevisePopup(OSType code);
    virtual void ShowDetail(bool dayOnly);
    virtual void AdjustDatesPointage();
    virtual void AdjustOpPrevues();
    virtual bool HandleKey(std::uint16_t key, std::uint16_t modifiers);
    virtual void OpenDetail(QLRDetailFilter* filter);
    virtual void CountPrintPages(const Rect& pageRect, std::int16_t& across, std::int16_t& down);
    virtual void PrintPage(CPGraphicEnv* env, const Rect& pageRect, std::int16_t across, std::int16_t down,
                           std::int32_t page, std::int32_t pageCount);
    // The print job's grid and pages: the curve's image cut into pages, rows first.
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
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // ---- What the curve panes read ----
    const QLRTresorScale& TresorScale() override { return mScale; }
    bool TresorShowsGrid() override { return GetShowGrid(); }
    bool TresorShows(QLRTotaux::Cumul which) override;
    // The simulation, once its items stand and while it shows.
    const TresorCumul* TresorFurther() override;
    QLRTotaux* TresorTotaux() override;
    QLRUserPreferences* TresorGroup() override;
    // The module's currency, else the account's.
    OSType TresorRuleDevise() override;
    std::int32_t TresorDateToPixel(CPDate date) override { return DateToPixel(date); }
    CPDate TresorPixelToDate(std::int32_t pixel) override { return PixelToDate(pixel); }
    void TresorCursorMoved() override { CursorChanged(); }
    bool TresorKey(std::uint16_t key, std::uint16_t modifiers) override { return HandleKey(key, modifiers); }
    void TresorRecomputeScale() override { UpdateScale(); }
    QLRTresorCurveView* TresorCurve() override;
    QLRTresorRuleView* TresorRule() override;

    const QLRCompteTresorPrefs& GetPrefs() const { return mPrefs; }
    std::int16_t GetHorizZoom() const { return static_cast<std::int16_t>(mPrefs.horizZoom); }
    std::int16_t GetVertZoom() const { return static_cast<std::int16_t>(mPrefs.vertZoom); }
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    const QLRTresorScale& GetScale() const { return mScale; }
    // Pixels per currency unit for a vertical zoom.
    static double PixelsPerUnit(std::int16_t vertZoom);
    // The height the scroll view shows of the curve; 0 without a scroll view.
    std::int32_t GetCurveRoom() const;
    // The width the scroll view gives the curve; 0 without views.
    std::int32_t GetCurveWidthRoom() const;
    // What the scroll view shows of the curve; empty without a scroll view.
    PaneRect GetCurveViewport() const;
    // The columns a day takes on screen: the zoom's, or more to fill the scroll view's width.
    double PixelsPerDay() const { return std::max<double>(mScale.pixelsPerDay, std::max<std::int16_t>(GetHorizZoom(), 1)); }
    // The column of a date and the date of a column, at the scale's zoom and period start.
    std::int32_t DateToPixel(CPDate date) const;
    CPDate PixelToDate(std::int32_t pixel) const;

    void SetShowGrid(bool on);
    bool GetShowGrid() const { return mPrefs.showGrid != 0; }
    bool GetShowSimulation() const { return mShowSimulation; }
    bool AreItemsBuilt() const { return mItemsBuilt; }
    const TresorCumul& GetSimulatedCumul() const { return mSimulatedCumul; }
    CPDate GetHorizonStart() const { return mHorizon.GetStartDate(); }
    CPDate GetHorizonEnd() const { return mHorizon.GetEndDate(); }

    // The items, rows of the simulation list in order (from 1).
    CPBroadcastArray_T<TresorSimuDataItem>& GetItems() { return mItems; }
    std::uint32_t CountItems() const { return mItems.GetCount(); }
    TresorSimuDataItem GetItem(std::uint32_t index) const;
    void SetItemEnabled(std::uint32_t index, bool on);
    // The stand-alone simulations among the list's selected rows, after the user agrees.
    void DeleteSelectedSimulations();
    // The same for items given by index (from 1).
    void DeleteSimulations(const std::vector<std::uint32_t>& indexes);
    void NewSimulation();
    int CompareItems(const TresorSimuDataItem& a, const TresorSimuDataItem& b);
    void GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending) const;
    // Keeps the keys and sorts the items with them.
    void SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending);
    // A cell's text as the simulation list shows it.
    void GetItemText(const TresorSimuDataItem& item, std::int16_t column, StringPtr text);

    void SetFontNumber(std::int16_t number);
    void SetFontName(ConstStringPtr name);
    void SetFontSize(std::int16_t size);
    std::int16_t GetFontNumber() const { return mFontNumber; }
    std::int16_t GetFontSize() const { return mFontSize; }

    // Period commands.
    virtual void AskPeriodStart();
    virtual void AskMonthCount();
    void SetMonthCount(std::int32_t months);
    void PreviousPeriod();
    void NextPeriod();
    void MoveCursorBack();
    void MoveCursorForward();

    // The views, each set by its own constructor and cleared by its destructor.
    QLRCompteTresorHeaderView* GetHeaderView() const { return mHeaderView; }
    QLRCompteTresorRuleView* GetRuleView() const { return mRuleView; }
    QLRCompteTresorScrollView* GetScrollView() const { return mScrollView; }
    QLRCompteTresorView* GetView() const { return mView; }
    QLRCompteTresorSimuListView* GetSimuListView() const { return mSimuListView; }
    QLRCompteTresorSimuHeader& GetSimuHeader() { return *mSimuHeader; }
    void SetHeaderView(QLRCompteTresorHeaderView* view) { mHeaderView = view; }
    void SetRuleView(QLRCompteTresorRuleView* view) { mRuleView = view; }
    void SetScrollView(QLRCompteTresorScrollView* view) { mScrollView = view; }
    void SetView(QLRCompteTresorView* view) { mView = view; }
    void SetFillerView(QLRCompteTresorFillerView* view) { mFillerView = view; }
    QLRCompteTresorFillerView* GetFillerView() const { return mFillerView; }
    // Plain containers of a window of its own, deleted with the views.
    void AdoptPane(CPPane* pane) { mAdoptedPanes.push_back(pane); }
    std::vector<CPPane*> TakeAdoptedPanes() { return std::move(mAdoptedPanes); }
    // Where the window of its own puts the simulation list.
    void SetSimuHost(CPPaneContainer* host) { mSimuHost = host; }
    CPPaneContainer* GetSimuHost() const { return mSimuHost; }
    void SetDivider(CPSplitView* divider) { mDivider = divider; }
    CPSplitView* GetDivider() const { return mDivider; }
    void SetSimuHeaderView(QLRCompteTresorSimuHeaderView* view) { mSimuHeaderView = view; }
    void SetSimuDisplayView(QLRCompteTresorSimuDisplayView* view) { mSimuDisplayView = view; }
    void SetSimuListView(QLRCompteTresorSimuListView* view) { mSimuListView = view; }
    void SetSimuBottomView(QLRCompteTresorSimuBottomView* view) { mSimuBottomView = view; }

protected:
    void OperationAdded(std::uint32_t position, const Operation& operation) override;
    void OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) override;
    void OperationDeleted(std::uint32_t position, const Operation& operation) override;

    // The account's final balances copied again and the ticked items applied on them: the opening
    // balance changed or the totals were computed anew, which the operation hooks never tell.
    void RebuildSimulatedCumul();

    // Items.
    void BuildSimulationItems();
    std::uint32_t AddSimulationItem(std::int16_t id, const Simulation& record);
    void ApplySimulation(const TresorSimuDataItem& item, bool add);
    void AddItemForRecord(std::uint8_t type, std::int16_t id, bool enabled);
    void RefreshItem(std::uint8_t type, std::int16_t id);
    void PurgeItems();
    void SaveItemState(TresorSimuDataItem& item);
    // The operation a simulation makes at its next date; false when its formula fails.
    bool MakeSimulationOperation(const Simulation& simulation, Operation& operation);

    // The window of its own and its views.
    void BuildOwnWindow();
    void DeleteViews();
    void BuildSimulationList();
    void RemoveSimulationList();
    void StepPeriod(bool forward);
    void AfterPeriodChange();
    void ChangeHorizZoom(std::int16_t delta);
    void ChangeVertZoom(std::int16_t delta);

private:
    bool FindItem(std::uint8_t type, std::int16_t resID, std::uint32_t& index) const;
    bool FindItemBySimuID(std::int16_t simuID, std::uint32_t& index) const;
    bool ItemRecordExists(const TresorSimuDataItem& item);
    int CompareItemsByColumn(const TresorSimuDataItem& a, const TresorSimuDataItem& b, std::int16_t column);
    void GetItemName(const TresorSimuDataItem& item, StringPtr name);
    void LeaveSets();

    bool mIsMain;
    QLRCompteTresorPrefs mPrefs;
    CPMonthPeriod mPeriod;
    bool mItemsBuilt = false;
    bool mShowSimulation = true;
    CPBroadcastArray_T<TresorSimuDataItem> mItems{5};
    TresorCumul mSimulatedCumul;
    CPPeriod mHorizon;
    std::int16_t mSortPrimary = 2;
    bool mSortAscending = true;
    std::int16_t mSortSecondary = 3;
    bool mSortSecondaryAscending = true;
    QLRTresorScale mScale;
    std::unique_ptr<QLRCompteTresorSimuHeader> mSimuHeader;
    // Inside an application of an item: a failing formula is told once.
    bool mFormulaFailed = false;
    bool mOwnsWindow = false;
    // The views are this module's own layout, the simulation list included.
    bool mBuildsViews = false;
    CPPaneContainer* mSimuHost = nullptr;
    std::vector<CPPane*> mAdoptedPanes;

    QLRCompteTresorHeaderView* mHeaderView = nullptr;
    QLRCompteTresorRuleView* mRuleView = nullptr;
    QLRCompteTresorScrollView* mScrollView = nullptr;
    QLRCompteTresorView* mView = nullptr;
    QLRCompteTresorFillerView* mFillerView = nullptr;
    CPSplitView* mDivider = nullptr;
    QLRCompteTresorSimuHeaderView* mSimuHeaderView = nullptr;
    QLRCompteTresorSimuDisplayView* mSimuDisplayView = nullptr;
    QLRCompteTresorSimuListView* mSimuListView = nullptr;
    QLRCompteTresorSimuBottomView* mSimuBottomView = nullptr;
    std::int16_t mFontNumber = 0;
    std::int16_t mFontSize = 12;
};
