/*
 * Holds the period, zooms, options and currency of the group's cash flow and turns them into the
 * scale the curve panes draw by. A new period, zoom or shown status is first stored in mPeriod or
 * mPrefs, then UpdateScale fits mScale to the group totals; the panes read the result back through
 * the curve source methods, and broadcast messages tell listeners what changed. Menu commands and
 * keys end in the same change methods, which keep the zoom limits. mScale stays in the main
 * currency, and amounts are converted for the labels. The main module reads its preferences from
 * the group when built and writes them back when destroyed.
 */
#include "app/group/analyses/QLRUserTresor.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/QLRTableView.h"
#include "app/account/detail/QLRTresorDetailFilters.h"
#include "app/group/analyses/QLRUserEcheancier.h"
#include "app/group/analyses/views/QLRUserTresorViews.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPWindow.h"
#include "model/records/MenuTexts.h"

#include <algorithm>

namespace {

namespace tcmd = qlr_user_tresor_command;

constexpr std::int16_t kUserTresorTitles = 360;
constexpr std::int16_t kUserTresorTitle = 66;
// Indexed by the command's distance from kThreeMonths, so the order must follow the command
// numbers and the length must match the 5 tested in ValidateCommand and ProcessCommand.
constexpr std::int32_t kUserTresorMonths[] = {3, 6, 9, 12, 24};
// With this modifier bit set, HandleKey changes the zoom instead of moving the cursor.
constexpr std::uint16_t kUserTresorCommandKey = 0x0100;

CPDate UserTresorToday() {
    return MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear());
}

// Stored preferences out of range would divide by zero or draw nothing: brought back within bounds.
QLRCompteTresorPrefs UserTresorPrefs(QLRUserPreferences& group) {
    QLRCompteTresorPrefs prefs;
    group.GetTresorPrefs(prefs);
    const QLRCompteTresorPrefs defaults;
    // The stored value is unsigned but is judged as signed: 65535 reads as -1 and becomes 1, while
    // 500 becomes kMaxHorizZoom, 40.
    prefs.horizZoom = static_cast<std::uint16_t>(
        std::clamp<std::int16_t>(static_cast<std::int16_t>(prefs.horizZoom), 1, QLRUserTresor::kMaxHorizZoom));
    // Only a lower bound here: the vertical zoom has no maximum.
    if (static_cast<std::int16_t>(prefs.vertZoom) < 1)
        prefs.vertZoom = 1;
    // A period with a missing end, or one that ends before it begins, is replaced whole by the
    // default; mending one end could still leave a reversed period.
    if (prefs.period.begin == 0 || prefs.period.end == 0 || CompareCPDates(prefs.period.end, prefs.period.begin, false) < 0)
        prefs.period = defaults.period;
    return prefs;
}

}  // namespace

// mPeriod is built from mPrefs, so mPrefs must stay declared before it in the class. Only the main
// module registers itself with the group.
QLRUserTresor::QLRUserTresor(QLRUserPreferences& group, bool main)
    : QLRUserModule(group, kModuleNumber, kModuleID),
      mMain(main),
      mPrefs(UserTresorPrefs(group)),
      mPeriod(mPrefs.period.begin, mPrefs.period.end) {
    if (main)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kTresor, this);
}

QLRUserTresor::~QLRUserTresor() {
    QLRUserPreferences& group = GetUserPreferences();
    // The views go first, while the module's members still exist, because each view clears its own
    // pointer in the module when destroyed. Views built by a host are left to that host.
    if (mOwnViews)
        DeleteUserTresorViews(*this);
    if (mMain) {
        // While the module lives, period changes go to mPeriod alone, so its dates must be copied
        // into the preferences before they are stored.
        mPrefs.period.begin = mPeriod.GetStartDate();
        mPrefs.period.end = mPeriod.GetEndDate();
        group.SetTresorPrefs(mPrefs);
        // The registration is cleared only if it still names this module, so another one
        // registered since then keeps its place.
        if (group.GetKindModule(QLRUserPreferences::ModuleKind::kTresor) == this)
            group.SetKindModule(QLRUserPreferences::ModuleKind::kTresor, nullptr);
    }
}

QLRUserTotaux* QLRUserTresor::GetTotaux() const {
    return GetUserPreferences().GetUserTotaux();
}

void QLRUserTresor::OpenModule(CPWindow* window) {
    Open(window);
    // Views are built here only when no window was passed in, Open has produced one and no curve
    // view has registered yet. mOwnViews then makes the destructor delete them.
    if (window == nullptr && GetWindow() != nullptr && mView == nullptr) {
        BuildUserTresorViews(*this, *GetWindow());
        mOwnViews = true;
    }
    UpdateScale();
    if (mView != nullptr)
        mView->SetCursorDate(UserTresorToday());
    NotifyCursorMoved();
    if (window == nullptr) {
        if (CPWindow* own = GetWindow()) {
            CPPString title = CPPString::FromStringList(kUserTresorTitles, kUserTresorTitle);
            Str255 name;
            GetUserGroupName(GetUserPreferences(), name);
            ReplaceParam(title.GetPtr(), 1, name);
            own->SetTitle(title.GetPtr());
            own->Show();
        }
    }
}

// ---- Scale, cursor, dates ----

void QLRUserTresor::UpdateScale() {
    // The chosen days are read before the scale changes and put back after it, since a column
    // stands for another date once the pixels per day change. After a period change mPeriod has
    // already moved at this point, which is why AskPeriodStart and SetMonthCount read the cursor's
    // date earlier.
    const TresorChosenDays chosen = ReadTresorChosenDays(*this);
    mPrefs.horizZoom = static_cast<std::uint16_t>(std::clamp<std::int16_t>(GetHorizZoom(), 1, kMaxHorizZoom));
    mScale.pixelsPerUnit = PixelsPerUnit(GetVertZoom());
    // This is the zoom's own width for a day; PixelsPerDay() uses it as it stands after the fit,
    // and never goes below the zoom.
    mScale.pixelsPerDay = GetHorizZoom();
    mScale.showFinal = GetShowPrevu();
    mScale.showReel = GetShowEngage();
    mScale.showPointe = GetShowPointe();
    mScale.period = CPPeriod(mPeriod.GetStartDate(), mPeriod.GetEndDate());
    mScale.further = nullptr;
    const QLRCompteTresorPrefs defaults;
    // The fit receives each zoom as a ratio to its default, so a horizontal zoom of twice the
    // default is passed as 2.0. Without group totals the fit is skipped and mScale keeps the plain
    // values set above.
    if (QLRUserTotaux* totaux = GetTotaux())
        FitTresorScale(*totaux, mScale, GetCurveViewport(), static_cast<double>(GetHorizZoom()) / defaults.horizZoom,
                       mScale.pixelsPerUnit / PixelsPerUnit(static_cast<std::int16_t>(defaults.vertZoom)));
    PutBackTresorChosenDays(*this, chosen);
    UserTresorScaleChanged(*this);
}

double QLRUserTresor::PixelsPerUnit(std::int16_t vertZoom) {
    // A zoom of 4 gives 4 * 0.25 / 1000 = 0.001, or one pixel for 1000 currency units. Zooms below
    // 1 count as 1, so the result cannot be zero and is fit to divide by, as UpdateScale does.
    return std::max<std::int16_t>(vertZoom, 1) * 0.25 / 1000;
}

PaneRect QLRUserTresor::GetCurveViewport() const {
    return mScrollView != nullptr ? mScrollView->GetRoom() : PaneRect{0, 0, 0, 0};
}

std::int32_t QLRUserTresor::DateToPixel(CPDate date) const {
    // Depends on both the period's start and the current pixels per day, as PixelToDate does, so a
    // column kept across a change of either no longer means the same date.
    return TresorDateColumn(PixelsPerDay(), mPeriod.GetStartDate(), date);
}

CPDate QLRUserTresor::PixelToDate(std::int32_t pixel) const {
    return TresorColumnDate(PixelsPerDay(), mPeriod.GetStartDate(), pixel);
}

void QLRUserTresor::NotifyCursorMoved() {
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kCursorMoved, nullptr);
}

bool QLRUserTresor::GetSelectedDates(CPDate& from, CPDate& to) {
    return GetTresorSelectedDates(*this, from, to);
}

void QLRUserTresor::SetSelectedDates(CPDate from, CPDate to) {
    SetTresorSelectedDates(*this, from, to);
}

void QLRUserTresor::MoveCursor(std::int32_t days) {
    // Listeners are told only when the step reports a move.
    if (StepTresorCursor(*this, mPeriod, days))
        NotifyCursorMoved();
}

double QLRUserTresor::ConvertedAmount(double amount) {
    const OSType own = GetDevise();
    QLRUserPreferences& group = GetUserPreferences();
    // A currency of 0 stands for the main currency, in which the amounts already are, so both
    // cases skip the conversion.
    if (own == 0 || own == group.GetMainDevise())
        return amount;
    return group.ConvertFromMainDevise(own, amount);
}

// ---- What the curve panes read ----

QLRTresorScale QLRUserTresor::TresorLabelScale() {
    const OSType own = GetDevise();
    if (own == 0 || own == GetUserPreferences().GetMainDevise())
        return mScale;
    // Works on the converted top and bottom and leaves mScale alone: the curve is still placed in
    // main currency units while its labels read in the chosen one.
    return RelabelledTresorScale(mScale, ConvertedAmount(mScale.top), ConvertedAmount(mScale.bottom));
}

bool QLRUserTresor::TresorShows(QLRTotaux::Cumul which) {
    return TresorSeriesShown(which, GetShowPrevu(), GetShowEngage(), GetShowPointe());
}

QLRTotaux* QLRUserTresor::TresorTotaux() {
    return GetTotaux();
}

OSType QLRUserTresor::TresorRuleDevise() {
    return GetDevise() != 0 ? GetDevise() : GetUserPreferences().GetMainDevise();
}

QLRTresorCurveView* QLRUserTresor::TresorCurve() {
    return mView;
}

QLRTresorRuleView* QLRUserTresor::TresorRule() {
    return mRuleView;
}

// ---- Options ----

void QLRUserTresor::SetShowStatus(bool prevu, bool engage, bool pointe) {
    // The preferences are set before UpdateScale, which reads them back through the GetShow
    // methods to decide which balances the scale covers.
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    QLRModule::SetShowStatus(prevu, engage, pointe);
    UpdateScale();
}

void QLRUserTresor::SetDevise(OSType code) {
    // Stored first so that GetDevise already answers with the new code during the base call. The
    // scale is not fitted again, because it is kept in the main currency.
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    SetMenuDevise(code);
}

OSType QLRUserTresor::GetMenuDevise() {
    return ReadDeviseControl(GetDeviseControl());
}

void QLRUserTresor::SetMenuDevise(OSType code) {
    ShowDeviseInControl(GetDeviseControl(), code);
}

void QLRUserTresor::SetShowGrid(bool on) {
    mPrefs.showGrid = on ? 1 : 0;
    // The grid does not affect the scale, so a redraw message is enough.
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kDrawingChanged, nullptr);
}

void QLRUserTresor::ChangeHorizZoom(std::int16_t delta) {
    const std::int16_t zoom = GetHorizZoom();
    // At either limit nothing happens, not even a new fit. The callers step by 1, so a step from
    // inside the limits cannot pass them.
    if ((delta > 0 && zoom >= kMaxHorizZoom) || (delta < 0 && zoom <= 1))
        return;
    mPrefs.horizZoom = static_cast<std::uint16_t>(zoom + delta);
    UpdateScale();
}

void QLRUserTresor::ChangeVertZoom(std::int16_t delta) {
    const std::int16_t zoom = GetVertZoom();
    if (delta < 0 && zoom < 2)
        return;
    const auto next = static_cast<std::int16_t>(zoom + delta);
    // Steps are of 2, so going down from 2 or 3 stops at 1 rather than reaching 0, while 4 goes to
    // 2. Going up from 1 gives 3, then 5.
    mPrefs.vertZoom = static_cast<std::uint16_t>(delta < 0 && zoom < 4 ? 1 : next);
    UpdateScale();
}

// ---- Period ----

void QLRUserTresor::AfterPeriodChange() {
    // The hook runs first, then the scale is fitted, and the message goes last, so that listeners
    // who read the scale find it matching the new period.
    PeriodChanged();
    UpdateScale();
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kPeriodChanged, &mPeriod);
}

void QLRUserTresor::AskPeriodStart() {
    // The cursor keeps its column, so its date is read before the period moves.
    const CPDate cursor = mView != nullptr ? mView->GetCursorDate() : 0;
    if (!AskTresorPeriodStart(mPeriod))
        return;
    AfterPeriodChange();
    // The date read before the change is brought back within the new period, and the cursor
    // message follows only if this reports a change.
    if (KeepTresorCursorIn(*this, mPeriod, cursor))
        NotifyCursorMoved();
}

void QLRUserTresor::AskMonthCount() {
    // The question works on a copy, so a cancelled dialog leaves the period untouched and an
    // accepted one changes it through SetMonthCount.
    CPMonthPeriod asked = mPeriod;
    if (qlr_analysis::AskMonthCount(asked, false))
        SetMonthCount(asked.CountMonths());
}

void QLRUserTresor::SetMonthCount(std::int32_t months) {
    const CPDate cursor = mView != nullptr ? mView->GetCursorDate() : 0;
    // A count of zero or less becomes one month, so the period is never empty.
    mPeriod.SetMonthCount(std::max(months, 1));
    AfterPeriodChange();
    if (KeepTresorCursorIn(*this, mPeriod, cursor))
        NotifyCursorMoved();
}

// ---- Detail, keys ----

void QLRUserTresor::ShowDetail(std::uint16_t flags) {
    std::uint16_t mask = 7;
    if (CPControl* kind = GetBalanceKindControl()) {
        const std::int32_t choice = kind->GetValue();
        // The mask has one bit per status: 7 lists every status, 6 the committed and reconciled
        // ones, 4 the reconciled ones alone. Without the pop-up, or with any other choice, every
        // status is listed.
        mask = choice == 3 ? 4 : (choice == 2 ? 6 : 7);
    }
    CPDate from = 0;
    CPDate to = 0;
    const bool range = GetSelectedDates(from, to);
    QLRUserPreferences& group = GetUserPreferences();
    // Bit 0 of the flags forces a single day even when a range is selected; the detail then covers
    // `from` alone and `to` is ignored.
    if (range && (flags & 1) == 0)
        OpenDetail(new QLRUserTresorDetailFilter(group, false, mask, 2, from, to, 0));
    else
        OpenDetail(new QLRUserTresorDetailFilter(group, false, mask, 2, from, true));
}

void QLRUserTresor::OpenDetail(QLRDetailFilter* filter) {
    GetCellDetailOpener().OpenGroupCellDetail(GetUserPreferences(), filter);
}

bool QLRUserTresor::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    const bool command = (modifiers & kUserTresorCommandKey) != 0;
    switch (key) {
    // Keys 28 and 29 step the cursor one day back or forward or, with the command bit, narrow or
    // widen the days.
    case 28:
        command ? ChangeHorizZoom(-1) : MoveCursor(-1);
        return true;
    case 29:
        command ? ChangeHorizZoom(1) : MoveCursor(1);
        return true;
    case 30:
    case 31:
        // Without the command bit the vertical keys are reported as not handled, leaving them to
        // the caller.
        if (!command)
            return false;
        ChangeVertZoom(key == 30 ? 2 : -2);
        return true;
    default:
        return false;
    }
}

// ---- Commands ----

bool QLRUserTresor::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    switch (command) {
    case tcmd::kShowDetail:
    case tcmd::kCursorBack:
    case tcmd::kCursorForward:
    case tcmd::kWiden:
    case tcmd::kEnlarge:
    case tcmd::kPeriodStart:
    case tcmd::kMonthCount:
    case tcmd::kPreviousPeriod:
    case tcmd::kNextPeriod:
    case tcmd::kDevise:
        enabled = true;
        return true;
    case tcmd::kGrid:
        enabled = true;
        marked = GetShowGrid();
        return true;
    case tcmd::kNarrow:
        // Narrowing and reducing are disabled at zoom 1, where ChangeHorizZoom and ChangeVertZoom
        // would do nothing.
        enabled = GetHorizZoom() > 1;
        return true;
    case tcmd::kReduce:
        enabled = GetVertZoom() > 1;
        return true;
    default:
        break;
    }
    if (command >= tcmd::kThreeMonths && command < tcmd::kThreeMonths + 5) {
        enabled = true;
        // The mark goes to the entry whose length equals the current period: command 9112 is index
        // 2, so it is marked at 9 months. A period of another length, such as 5 months, marks
        // none.
        marked = mPeriod.CountMonths() == kUserTresorMonths[command - tcmd::kThreeMonths];
        return true;
    }
    return QLRUserModule::ValidateCommand(command, enabled, marked);
}

bool QLRUserTresor::ProcessCommand(std::int32_t command) {
    switch (command) {
    case tcmd::kShowDetail:
        ShowDetail(0);
        return true;
    case tcmd::kGrid:
        SetShowGrid(!GetShowGrid());
        return true;
    case tcmd::kCursorBack:
        MoveCursor(-1);
        return true;
    case tcmd::kCursorForward:
        MoveCursor(1);
        return true;
    case tcmd::kWiden:
        ChangeHorizZoom(1);
        return true;
    case tcmd::kNarrow:
        ChangeHorizZoom(-1);
        return true;
    case tcmd::kEnlarge:
        ChangeVertZoom(2);
        return true;
    case tcmd::kReduce:
        ChangeVertZoom(-2);
        return true;
    case tcmd::kPeriodStart:
        AskPeriodStart();
        return true;
    case tcmd::kMonthCount:
        AskMonthCount();
        return true;
    case tcmd::kPreviousPeriod:
        // The period is moved in place, so AfterPeriodChange must follow to fit the scale and tell
        // the listeners.
        StepPeriodBackward(mPeriod);
        AfterPeriodChange();
        return true;
    case tcmd::kNextPeriod:
        StepPeriodForward(mPeriod);
        AfterPeriodChange();
        return true;
    case tcmd::kDevise:
        // The pop-up already shows the user's choice when this command arrives, so the code is
        // read from it and then applied to the module.
        SetDevise(GetMenuDevise());
        return true;
    default:
        break;
    }
    if (command >= tcmd::kThreeMonths && command < tcmd::kThreeMonths + 5) {
        SetMonthCount(kUserTresorMonths[command - tcmd::kThreeMonths]);
        return true;
    }
    return QLRUserModule::ProcessCommand(command);
}

// ---- Printing ----

namespace {

Rect UserTresorPrintArea(const Rect& pageRect) {
    Rect area = pageRect;
    area.top = static_cast<std::int16_t>(area.top + QLRModule::kPrintHeaderHeight);
    area.bottom = static_cast<std::int16_t>(area.bottom - QLRModule::kPrintFooterHeight);
    return area;
}

}  // namespace

void QLRUserTresor::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                 bool& acrossFirst) {
    Rect area = UserTresorPrintArea(pageRect);
    // The rule is drawn on every page, so its width is taken off before counting; otherwise the
    // curve would seem to have more room per page than it gets.
    area.left = static_cast<std::int16_t>(area.left + QLRTresorRuleView::kWidth);
    std::int16_t columns = 1;
    std::int16_t rows = 1;
    TresorPageCount(mScale, area, columns, rows);
    across = static_cast<std::uint16_t>(columns);
    down = static_cast<std::uint16_t>(rows);
    // Pages are numbered along a row before going down to the next.
    acrossFirst = true;
}

void QLRUserTresor::PrintPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr)
        return;
    const CPPagePlace place = GetPagePlace(*this, page, pageRect);
    Str255 name;
    GetUserGroupName(GetUserPreferences(), name);
    DrawPrintHeader(*env, GetPrintHeaderRect(pageRect), name);
    DrawPrintFooter(*env, GetPrintFooterRect(pageRect), place.number, place.count);
    // The area is passed with the rule's width still in it, unlike in GetPageRange, because this
    // call draws the rule as well as the curve's part for that column and row.
    DrawTresorPanesPage(*this, *env, UserTresorPrintArea(pageRect), place.column, place.row);
}
