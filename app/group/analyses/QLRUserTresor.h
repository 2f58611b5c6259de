#pragma once
// The group's cash flow: the running balances of all the group's accounts over a period of whole
// months, read from the group totals' three cumuls (every status, committed and reconciled,
// reconciled only) and drawn by the views that register here, with a cursor on one day or a range
// of days whose figures the panel above the curve gives. The host that shows it supplies the
// currency pop-up and the pop-up of the balance the detail lists.

#include "app/account/modules/QLRTresorCurve.h"
#include "app/group/analyses/QLRUserModule.h"
#include "framework/foundation/core/CPPeriod.h"
#include "model/records/ViewPreferenceRecords.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CPControl;
class CPOldSplitView;
class QLRDetailFilter;
class QLRUserTotaux;
class QLRUserTresorHeaderView;
class QLRUserTresorRuleView;
class QLRUserTresorScrollView;
class QLRUserTresorView;
class QLRUserTresorViewDivider;

namespace qlr_user_tresor_command {
constexpr std::int32_t kShowDetail = 1050;
constexpr std::int32_t kGrid = 3300;
constexpr std::int32_t kCursorBack = 3301;
constexpr std::int32_t kCursorForward = 3302;
constexpr std::int32_t kWiden = 3303;
constexpr std::int32_t kNarrow = 3304;
constexpr std::int32_t kEnlarge = 3305;
constexpr std::int32_t kReduce = 3306;
constexpr std::int32_t kPeriodStart = 9105;
constexpr std::int32_t kMonthCount = 9106;
constexpr std::int32_t kPreviousPeriod = 9108;
constexpr std::int32_t kNextPeriod = 9109;
constexpr std::int32_t kThreeMonths = 9110;  // to 9114: 3, 6, 9, 12, 24 months
constexpr std::int32_t kDevise = 9200;
}  // namespace qlr_user_tresor_command

class QLRUserTresor : public QLRUserModule, public QLRTresorCurveSource {
public:
    static constexpr std::uint8_t kModuleNumber = 4;
    static constexpr std::int16_t kModuleID = 1016;
    static constexpr OSType kModelType = FourCC("eTre");
    static constexpr std::int16_t kMaxHorizZoom = 40;

    // The group's cash flow when `main`: its preferences read from the group, written back when
    // it goes.
    QLRUserTresor(QLRUserPreferences& group, bool main);
    ~QLRUserTresor() override;

    // Opened, the scale computed and the cursor on today; in a window of its own, titled
    // "<group> (Trésorerie globale)" and shown.
    virtual void OpenModule(CPWindow* window);
    virtual void UpdateScale();
    // 'TRES' 3.
    virtual void NotifyCursorMoved();
    // The cursor's date and, with a range, its other end in order (true); else `to` 0.
    virtual bool GetSelectedDates(CPDate& from, CPDate& to);
    // The cursor on `from` and the range's end on `to` (0: none), then a redraw.
    virtual void SetSelectedDates(CPDate from, CPDate to);
    // The host's pop-ups: the currency, and the balance the detail lists (1 final, 2 real, 3 bank).
    virtual CPControl* GetDeviseControl() = 0;
    virtual CPControl* GetBalanceKindControl() = 0;
    OSType GetMenuDevise();
    void SetMenuDevise(OSType code);
    // The operations of the range, or of the cursor's day (always with bit 0 of `flags`), with
    // the statuses of the balance kind.
    virtual void ShowDetail(std::uint16_t flags);
    virtual bool HandleKey(std::uint16_t key, std::uint16_t modifiers);
    // A group detail window (the caller's filter, which the window takes).
    virtual void OpenDetail(QLRDetailFilter* filter);

    void SetShowGrid(bool on);
    bool GetShowGrid() const { return mPrefs.showGrid != 0; }
    const QLRCompteTresorPrefs& GetPrefs() const { return mPrefs; }
    std::int16_t GetHorizZoom() const { return static_cast<std::int16_t>(mPrefs.horizZoom); }
    std::int16_t GetVertZoom() const { return static_cast<std::int16_t>(mPrefs.vertZoom); }
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    const QLRTresorScale& GetScale() const { return mScale; }
    QLRUserTotaux* GetTotaux() const;
    // Pixels per currency unit for a vertical zoom.
    static double PixelsPerUnit(std::int16_t vertZoom);
    // What the scroll view shows of the curve; empty without a scroll view.
    PaneRect GetCurveViewport() const;
    // The columns a day takes on screen: the zoom's, or more to fill the scroll view's width.
    double PixelsPerDay() const { return std::max<double>(mScale.pixelsPerDay, std::max<std::int16_t>(GetHorizZoom(), 1)); }
    // The column of a date (the period's first date at -1) and the date of a column.
    std::int32_t DateToPixel(CPDate date) const;
    CPDate PixelToDate(std::int32_t pixel) const;
    // An amount of the main currency in the module's.
    double ConvertedAmount(double amount);

    // Pages across and down, and one page: the header band, the rule and the curve's part.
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

    // ---- What the curve panes read ----
    const QLRTresorScale& TresorScale() override { return mScale; }
    // In another currency than the main one, the ends converted and the step taken again.
    QLRTresorScale TresorLabelScale() override;
    bool TresorShowsGrid() override { return GetShowGrid(); }
    bool TresorShows(QLRTotaux::Cumul which) override;
    QLRTotaux* TresorTotaux() override;
    QLRUserPreferences* TresorGroup() override { return &GetUserPreferences(); }
    OSType TresorRuleDevise() override;
    std::int32_t TresorDateToPixel(CPDate date) override { return DateToPixel(date); }
    CPDate TresorPixelToDate(std::int32_t pixel) override { return PixelToDate(pixel); }
    void TresorCursorMoved() override { NotifyCursorMoved(); }
    bool TresorKey(std::uint16_t key, std::uint16_t modifiers) override { return HandleKey(key, modifiers); }
    void TresorRecomputeScale() override { UpdateScale(); }
    QLRTresorCurveView* TresorCurve() override;
    QLRTresorRuleView* TresorRule() override;

    // The views, each set by its own constructor and cleared by its destructor; the host owns them.
    QLRUserTresorHeaderView* GetHeaderView() const { return mHeaderView; }
    QLRUserTresorRuleView* GetRuleView() const { return mRuleView; }
    QLRUserTresorScrollView* GetScrollView() const { return mScrollView; }
    QLRUserTresorView* GetView() const { return mView; }
    QLRUserTresorViewDivider* GetDivider() const { return mDivider; }
    void SetHeaderView(QLRUserTresorHeaderView* view) { mHeaderView = view; }
    void SetRuleView(QLRUserTresorRuleView* view) { mRuleView = view; }
    void SetScrollView(QLRUserTresorScrollView* view) { mScrollView = view; }
    void SetView(QLRUserTresorView* view) { mView = view; }
    void SetDivider(QLRUserTresorViewDivider* view) { mDivider = view; }
    // Plain containers of the layout, deleted with the views.
    void AdoptPane(CPPane* pane) { mAdoptedPanes.push_back(pane); }
    std::vector<CPPane*> TakeAdoptedPanes() { return std::move(mAdoptedPanes); }

protected:
    // The hook of a period changed; nothing here.
    virtual void PeriodChanged() {}

private:
    void AfterPeriodChange();
    void AskPeriodStart();
    void AskMonthCount();
    void SetMonthCount(std::int32_t months);
    void MoveCursor(std::int32_t days);
    void ChangeHorizZoom(std::int16_t delta);
    void ChangeVertZoom(std::int16_t delta);

    bool mMain;
    QLRCompteTresorPrefs mPrefs;
    CPMonthPeriod mPeriod;
    QLRTresorScale mScale;
    QLRUserTresorHeaderView* mHeaderView = nullptr;
    QLRUserTresorRuleView* mRuleView = nullptr;
    QLRUserTresorScrollView* mScrollView = nullptr;
    QLRUserTresorView* mView = nullptr;
    QLRUserTresorViewDivider* mDivider = nullptr;
    std::vector<CPPane*> mAdoptedPanes;
    // The views were built in a window of the module's own.
    bool mOwnViews = false;
};
