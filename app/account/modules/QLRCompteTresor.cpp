/*
 * Keeps one account's balance forecast in step with its operations, simulation items and
 * preferences, and turns commands and keys into changes of period, zoom, cursor and options.
 * Changes that affect the drawing mostly pass through UpdateScale, which refits the shared mScale
 * for the curve panes, or go out as broadcasts to the listening views. The simulated curve starts
 * as a copy of the account's final balances with the ticked items applied on it; operation hooks
 * then adjust it piecemeal, while recomputed totals rebuild it whole. Printing cuts the curve into
 * pages at that same scale.
 */
#include "app/account/modules/QLRCompteTresor.h"

#include "app/account/actions/QLRCompteAdjustActions.h"
#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/detail/QLRTresorDetailFilters.h"
#include "app/account/modules/QLRCompteTresorSimuList.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "app/shell/QLRWindow.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "model/records/MenuTexts.h"

#include <algorithm>
#include <cmath>

namespace {

namespace cmd = qlr_tresor_command;

constexpr std::int16_t kTresorQuestions = 353;
constexpr std::int16_t kMonthCountQuestion = 57;
constexpr std::int16_t kTresorWindowTitles = 360;
constexpr std::int16_t kTresorWindowTitle = 12;
// Indexed by command minus kThreeMonths, so the order must follow the command numbers and the
// count must match the 5 tested in ValidateCommand and ProcessCommand.
constexpr std::int32_t kMonthCounts[] = {3, 6, 9, 12, 24};
constexpr std::uint16_t kCommandModifier = 0x0100;
constexpr std::uint16_t kKeyLeft = 28;
constexpr std::uint16_t kKeyRight = 29;
constexpr std::uint16_t kKeyUp = 30;
constexpr std::uint16_t kKeyDown = 31;
constexpr std::int32_t kOwnWindowWidth = 820;
constexpr std::int32_t kOwnWindowHeight = 560;

// The account's file name without its extension.
void TresorCompteName(QLRCompte& compte, StringPtr name) {
    CPFileSpec file;
    compte.GetFileSpec(file);
    // 255 characters is the most a Str255 can hold beside its length byte.
    CopyPString(name, GetFileSpecName(file, false).GetPtr(), 255);
}

CPDate TresorToday() {
    return MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear());
}

// Stored preferences out of range would divide by zero or draw nothing: brought back within bounds.
QLRCompteTresorPrefs SanitizedPrefs(QLRCompteTresorPrefs prefs) {
    const QLRCompteTresorPrefs defaults;
    // The zooms are stored unsigned but are signed values, since a vertical zoom may go down to
    // -10. Read back as signed, a stored 65535 is -1 and is clamped to 1 here; compared unsigned
    // it would end up at the maximum, 40.
    const auto horiz = static_cast<std::int16_t>(prefs.horizZoom);
    const auto vert = static_cast<std::int16_t>(prefs.vertZoom);
    prefs.horizZoom = static_cast<std::uint16_t>(std::clamp<std::int16_t>(horiz, 1, QLRCompteTresor::kMaxHorizZoom));
    // The vertical zoom has a lower bound only; a stored 65516 reads as -20 and comes back as -10.
    prefs.vertZoom = static_cast<std::uint16_t>(std::max<std::int16_t>(vert, QLRCompteTresor::kMinVertZoom));
    // A missing bound or an end before the start discards both dates, since one half of a broken
    // pair says nothing reliable about the other. Equal dates pass.
    if (prefs.period.begin == 0 || prefs.period.end == 0 || CompareCPDates(prefs.period.end, prefs.period.begin, false) < 0)
        prefs.period = defaults.period;
    return prefs;
}

}  // namespace

// The initializers depend on member order: mPrefs is declared before mPeriod, which is built from
// its dates. Without totals the simulated cumul starts empty. The account is kept by reference and
// is called again in the destructor, so it must outlive the module.
QLRCompteTresor::QLRCompteTresor(QLRCompte& compte, bool isMain)
    : QLRCompteModule(compte, kModuleID),
      mIsMain(isMain),
      mPrefs([&] {
          QLRCompteTresorPrefs prefs;
          compte.GetTresorPrefs(prefs);
          return SanitizedPrefs(prefs);
      }()),
      mPeriod(mPrefs.period.begin, mPrefs.period.end),
      mSimulatedCumul(compte.GetTotaux() != nullptr ? compte.GetTotaux()->GetTresorCumulFinal() : TresorCumul()),
      mHorizon(TresorToday(), TresorToday()) {
    if (mIsMain)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kTresor, this);
    // A virtual call inside a constructor runs this class's own version, so an override in a
    // derived class isn't reached here.
    PeriodChanged();
    mSimuHeader = std::make_unique<QLRCompteTresorSimuHeader>(compte, *this);
    // An account may lack some of these sets, so null ones are skipped. LeaveSets goes through the
    // same list and must be changed along with it.
    for (CPResourceSet* set : {compte.GetSimulationsSet(), compte.GetOpAutosSet(), compte.GetCategoriesSet()}) {
        if (set != nullptr)
            set->AddListener(this);
    }
    if (QLRCompteTotaux* totaux = compte.GetTotaux())
        totaux->AddListener(this);
}

QLRCompteTresor::~QLRCompteTresor() {
    // Listening stops first, so that no set or total can send a message to a module whose views
    // are already gone.
    LeaveSets();
    DeleteViews();
    if (mIsMain) {
        // mPrefs keeps the period read at construction while the commands move mPeriod, so the
        // dates are copied back just before the preferences are stored.
        mPrefs.period.begin = mPeriod.GetStartDate();
        mPrefs.period.end = mPeriod.GetEndDate();
        GetCompte().SetTresorPrefs(mPrefs);
        // The slot is emptied only if it still points here; another forecast that has taken it
        // since keeps its place.
        if (GetCompte().GetTresorModule() == this)
            GetCompte().SetModuleSlot(QLRCompte::ModuleSlot::kTresor, nullptr);
    }
    // Released after the views because GetSimuHeader dereferences this pointer without a test.
    mSimuHeader.reset();
}

void QLRCompteTresor::LeaveSets() {
    QLRCompte& compte = GetCompte();
    for (CPResourceSet* set : {compte.GetSimulationsSet(), compte.GetOpAutosSet(), compte.GetCategoriesSet()}) {
        if (set != nullptr)
            set->RemoveListener(this);
    }
    if (QLRCompteTotaux* totaux = compte.GetTotaux())
        totaux->RemoveListener(this);
}

void QLRCompteTresor::RebuildSimulatedCumul() {
    QLRCompteTotaux* totaux = GetCompte().GetTotaux();
    if (totaux == nullptr)
        return;
    // Starting from a fresh copy keeps the ticked items from being counted twice: ApplySimulation
    // then adds each enabled item once to balances that hold none of them. While the items aren't
    // built the result is simply the account's final balances.
    mSimulatedCumul.CopyFrom(totaux->GetTresorCumulFinal());
    if (mItemsBuilt) {
        for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
            const TresorSimuDataItem item = GetItem(i);
            if (item.enabled != 0)
                ApplySimulation(item, true);
        }
    }
    // The rebuilt curve may reach higher or lower than before, so the scale is refitted before the
    // views are told to redraw.
    UpdateScale();
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kDrawingChanged, nullptr);
}

// Zooms from 1 up multiply and those below 1 divide, so every step down keeps shrinking the curve
// without reaching zero. Zoom 2 gives 2 * 0.5 / 1000 = 0.001 pixel per unit, zoom 1 gives 0.0005,
// zoom 0 has factor 1/2 and gives 0.00025, and zoom -10 has factor 1/12.
double QLRCompteTresor::PixelsPerUnit(std::int16_t vertZoom) {
    const double factor = vertZoom >= 1 ? vertZoom : 1.0 / (2 - vertZoom);
    return factor * 0.5 / 1000;
}

// ---- Life ----

void QLRCompteTresor::OpenInWindow(CPWindow* window) {
    if (window == nullptr)
        BuildOwnWindow();
    else
        Attach(window);
    mSimuHeader->Refresh();
    if (mDivider != nullptr && mPrefs.showSimulation != 0)
        mDivider->SetDividerPosition(1, static_cast<std::int16_t>(mPrefs.simuOffset));
    // Brings mShowSimulation, true by default, in line with the stored preference and builds the
    // items if needed. With neither a list nor a layout of its own the step is skipped and the
    // items stay unbuilt.
    if (mSimuListView != nullptr || mBuildsViews)
        SetShowSimulation(mPrefs.showSimulation != 0);
    // Has to follow SetShowSimulation, which changes whether the simulated curve counts in the
    // scale but doesn't refit it.
    UpdateScale();
    if (mView != nullptr)
        mView->SetCursorDate(TresorToday());
    CursorChanged();
    // Shown last, once the views, scale and cursor are in place. A window handed in by the caller
    // is left for the caller to show.
    if (mOwnsWindow && GetWindow() != nullptr)
        GetWindow()->Show();
}

void QLRCompteTresor::BuildOwnWindow() {
    // The rectangle runs top, left, bottom, right: 60, 60, 620, 880 for a window 560 high and 820
    // wide.
    const PaneRect frame{60, 60, static_cast<std::int16_t>(60 + kOwnWindowHeight),
                         static_cast<std::int16_t>(60 + kOwnWindowWidth)};
    CPPString title = CPPString::FromStringList(kTresorWindowTitles, kTresorWindowTitle);
    Str255 name;
    TresorCompteName(GetCompte(), name);
    // The title comes from the string list with a numbered placeholder, and the account's name
    // takes the place of number 1.
    ReplaceParam(title, 1, name);
    auto* window = new QLRWindow(kModuleID, cp_window::kDocument, this, title.GetPtr(),
                                 cp_window::kResizable | cp_window::kClosable | cp_window::kMiniaturizable, &frame);
    mOwnsWindow = true;
    SetClosesWindow(true);
    Attach(window);
    BuildViewsIn(*window);
}

void QLRCompteTresor::BuildViewsIn(CPPaneContainer& host) {
    BuildTresorViews(*this, host);
    // From here on SetShowSimulation adds and removes the list itself; with views laid out by
    // someone else it only keeps the flags.
    mBuildsViews = true;
}

void QLRCompteTresor::CloseView() {
    // The divider's position means something only while the list is showing, and a position of 0
    // is ignored, so the last useful height survives closing with the list hidden.
    if (mDivider != nullptr && mShowSimulation && mSimuListView != nullptr) {
        const std::int16_t position = mDivider->GetDividerPosition(1);
        if (position > 0)
            mPrefs.simuOffset = static_cast<std::uint16_t>(position);
    }
    GetCompte().SetTresorPrefs(mPrefs);
    // A window of its own closes with the module; another window is only let go.
    if (!mOwnsWindow)
        SetWindow(nullptr);
}

void QLRCompteTresor::DeleteViews() {
    // The list is taken down before the rest of the layout, because it sits in a host pane that
    // belongs to that layout.
    RemoveSimulationList();
    DeleteTresorViews(*this);
}

// ---- What the curve panes read ----

bool QLRCompteTresor::TresorShows(QLRTotaux::Cumul which) {
    return TresorSeriesShown(which, GetShowPrevu(), GetShowEngage(), GetShowPointe());
}

const TresorCumul* QLRCompteTresor::TresorFurther() {
    // Null tells the panes there is no fourth curve. UpdateScale applies the same condition to
    // mScale.further, and the two must agree, or the scale would be fitted to a curve that isn't
    // drawn.
    return mShowSimulation && mItemsBuilt ? &mSimulatedCumul : nullptr;
}

QLRTotaux* QLRCompteTresor::TresorTotaux() {
    return GetCompte().GetTotaux();
}

QLRUserPreferences* QLRCompteTresor::TresorGroup() {
    return GetCompte().GetGroupe();
}

OSType QLRCompteTresor::TresorRuleDevise() {
    // A module currency of 0 means none was chosen.
    return GetDevise() != 0 ? GetDevise() : GetCompte().GetDevise();
}

QLRTresorCurveView* QLRCompteTresor::TresorCurve() {
    return mView;
}

QLRTresorRuleView* QLRCompteTresor::TresorRule() {
    return mRuleView;
}

// ---- Scale, cursor, dates ----

void QLRCompteTresor::UpdateScale() {
    // The cursor and selection are held as days across the change: they are read while the old
    // scale still stands and put back once the new one is fitted. Reading them later would turn
    // old columns into dates with the new day width.
    const TresorChosenDays chosen = ReadTresorChosenDays(*this);
    mScale.pixelsPerUnit = PixelsPerUnit(GetVertZoom());
    mScale.pixelsPerDay = GetHorizZoom();
    mScale.showFinal = GetShowPrevu();
    mScale.showReel = GetShowEngage();
    mScale.showPointe = GetShowPointe();
    mScale.period = CPPeriod(mPeriod.GetStartDate(), mPeriod.GetEndDate());
    // Points into this module's own member, so later changes to the simulated balances show
    // through without setting it again.
    mScale.further = mShowSimulation && mItemsBuilt ? &mSimulatedCumul : nullptr;
    const QLRCompteTresorPrefs defaults;
    // The fit receives the zooms as ratios to the default ones: the default zooms give 1.0 and
    // 1.0, and a horizontal zoom twice the default gives 2.0. Without totals there is nothing to
    // fit and the plain zoom values set above stand.
    if (QLRCompteTotaux* totaux = GetCompte().GetTotaux())
        FitTresorScale(*totaux, mScale, GetCurveViewport(), static_cast<double>(GetHorizZoom()) / defaults.horizZoom,
                       mScale.pixelsPerUnit / PixelsPerUnit(static_cast<std::int16_t>(defaults.vertZoom)));
    PutBackTresorChosenDays(*this, chosen);
    TresorScaleChanged(*this);
}

PaneRect QLRCompteTresor::GetCurveViewport() const {
    return mScrollView != nullptr ? mScrollView->GetRoom() : PaneRect{0, 0, 0, 0};
}

std::int32_t QLRCompteTresor::GetCurveRoom() const {
    const PaneRect viewport = GetCurveViewport();
    return viewport.bottom - viewport.top;
}

std::int32_t QLRCompteTresor::GetCurveWidthRoom() const {
    const PaneRect viewport = GetCurveViewport();
    return viewport.right - viewport.left;
}

std::int32_t QLRCompteTresor::DateToPixel(CPDate date) const {
    // Uses PixelsPerDay rather than the raw zoom, because the fit may widen the days to fill the
    // view. PixelToDate takes the same width and start date, so the two conversions stay matched.
    return TresorDateColumn(PixelsPerDay(), mPeriod.GetStartDate(), date);
}

CPDate QLRCompteTresor::PixelToDate(std::int32_t pixel) const {
    return TresorColumnDate(PixelsPerDay(), mPeriod.GetStartDate(), pixel);
}

void QLRCompteTresor::CursorChanged() {
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kCursorMoved, nullptr);
}

bool QLRCompteTresor::GetSelectedDates(CPDate& start, CPDate& end) {
    return GetTresorSelectedDates(*this, start, end);
}

void QLRCompteTresor::SelectDates(CPDate start, CPDate end) {
    SetTresorSelectedDates(*this, start, end);
}

void QLRCompteTresor::MoveCursorBack() {
    if (StepTresorCursor(*this, mPeriod, -1))
        CursorChanged();
}

void QLRCompteTresor::MoveCursorForward() {
    if (StepTresorCursor(*this, mPeriod, 1))
        CursorChanged();
}

// ---- Options ----

void QLRCompteTresor::SetShowStatus(bool prevu, bool engage, bool pointe) {
    // The getters the base class and the panes call read mPrefs, so the flags are stored before
    // the base method runs and before the scale is refitted.
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    QLRModule::SetShowStatus(prevu, engage, pointe);
    UpdateScale();
}

void QLRCompteTresor::SetDevise(OSType code) {
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    UpdateDevisePopup(code);
}

OSType QLRCompteTresor::GetSelectedDevise() {
    CPPopUpButton* popup = GetDevisePopup();
    QLRUserPreferences* group = GetCompte().GetGroupe();
    if (popup == nullptr || group == nullptr)
        return 0;
    // The pop-up's value serves directly as the position in the group's currency list, so the menu
    // must keep that list's order. UpdateDevisePopup relies on the same match the other way round.
    return group->GetDeviseCodeAt(popup->GetValue());
}

void QLRCompteTresor::UpdateDevisePopup(OSType code) {
    CPPopUpButton* popup = GetDevisePopup();
    QLRUserPreferences* group = GetCompte().GetGroupe();
    if (popup == nullptr || group == nullptr)
        return;
    const std::int32_t position = group->GetDeviseIndex(code);
    // A currency the group doesn't list gives no positive position, and the pop-up then keeps its
    // present choice.
    if (position > 0)
        popup->SetValue(position);
}

void QLRCompteTresor::SetShowGrid(bool on) {
    mPrefs.showGrid = on ? 1 : 0;
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kDrawingChanged, nullptr);
}

void QLRCompteTresor::SetShowSimulation(bool on) {
    // The items are built the first time the simulation is shown and kept when it is hidden, so
    // their ticks survive switching it off and on. They must exist before the list below is built
    // on them. Callers refit the scale afterwards.
    if (on && !mItemsBuilt)
        BuildSimulationItems();
    mShowSimulation = on;
    mPrefs.showSimulation = on ? 1 : 0;
    if (mBuildsViews) {
        if (on)
            BuildSimulationList();
        else
            RemoveSimulationList();
    }
}

void QLRCompteTresor::SetFontNumber(std::int16_t number) {
    mFontNumber = number;
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kListFontChanged, nullptr);
}

void QLRCompteTresor::SetFontName(ConstStringPtr) {
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kListFontChanged, nullptr);
}

void QLRCompteTresor::SetFontSize(std::int16_t size) {
    mFontSize = size;
    // A line is the font size plus 5 pixels, so size 12 gives lines of 17.
    if (mSimuListView != nullptr)
        mSimuListView->SetLineHeight(static_cast<std::int16_t>(size + 5));
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kListFontChanged, nullptr);
}

// ---- Period ----

void QLRCompteTresor::AfterPeriodChange() {
    // The order matters: the hook sees the new period first, then the scale is fitted to it, and
    // only then are listeners told, so they can read a matching scale. The message carries a
    // pointer to mPeriod itself, not a copy.
    PeriodChanged();
    UpdateScale();
    BroadcastMessage(qlr_tresor_message::kKind, qlr_tresor_message::kPeriodChanged, &mPeriod);
}

void QLRCompteTresor::AskPeriodStart() {
    // The cursor keeps its column, so its date is read before the period moves.
    const CPDate cursor = mView != nullptr ? mView->GetCursorDate() : 0;
    if (!AskTresorPeriodStart(mPeriod))
        return;
    AfterPeriodChange();
    if (KeepTresorCursorIn(*this, mPeriod, cursor))
        CursorChanged();
}

void QLRCompteTresor::AskMonthCount() {
    CPPString text = CPPString::FromCString(std::to_string(mPeriod.CountMonths()).c_str());
    Str255 answer;
    text.CopyTo(answer);
    // The answer buffer goes in holding the present month count and comes back with the user's
    // text; a cancelled question leaves the period alone, and so does an answer below 1.
    if (!AskTextRes(kTresorQuestions, kMonthCountQuestion, answer))
        return;
    const std::int32_t months = PStringToNum(answer);
    if (months >= 1)
        SetMonthCount(months);
}

void QLRCompteTresor::SetMonthCount(std::int32_t months) {
    // As in AskPeriodStart, the date must be read before the period changes; 0 stands for no view.
    const CPDate cursor = mView != nullptr ? mView->GetCursorDate() : 0;
    mPeriod.SetMonthCount(std::max(months, 1));
    AfterPeriodChange();
    if (KeepTresorCursorIn(*this, mPeriod, cursor))
        CursorChanged();
}

void QLRCompteTresor::StepPeriod(bool forward) {
    if (forward)
        StepPeriodForward(mPeriod);
    else
        StepPeriodBackward(mPeriod);
    AfterPeriodChange();
}

void QLRCompteTresor::PreviousPeriod() {
    StepPeriod(false);
}

void QLRCompteTresor::NextPeriod() {
    StepPeriod(true);
}

void QLRCompteTresor::ChangeHorizZoom(std::int16_t delta) {
    const std::int16_t zoom = GetHorizZoom();
    // With the single steps used here the zoom stays within 1 to 40: widening is refused at 40 and
    // narrowing at 1.
    if ((delta > 0 && zoom >= kMaxHorizZoom) || (delta < 0 && zoom < 2))
        return;
    mPrefs.horizZoom = static_cast<std::uint16_t>(zoom + delta);
    UpdateScale();
}

void QLRCompteTresor::ChangeVertZoom(std::int16_t delta) {
    const std::int16_t zoom = GetVertZoom();
    if (delta < 0 && zoom < kMinVertZoom + 1)
        return;
    mPrefs.vertZoom = static_cast<std::uint16_t>(zoom + delta);
    UpdateScale();
}

// ---- Detail, actions, keys ----

void QLRCompteTresor::ShowDetail(bool dayOnly) {
    std::uint16_t mask = 7;
    if (CPPopUpButton* status = GetStatusPopup()) {
        const std::int32_t choice = status->GetValue();
        // The masks are cumulative, each choice adding a bit to the one before: 4, then 4 + 2 = 6,
        // then 4 + 2 + 1 = 7. Without a pop-up all three bits are set.
        mask = choice == 1 ? 4 : (choice == 2 ? 6 : 7);
    }
    CPDate start = 0;
    CPDate end = 0;
    const bool range = GetSelectedDates(start, end);
    QLRCompte& compte = GetCompte();
    QLRDetailFilter* filter = nullptr;
    // The end date is passed on only for a true range; otherwise, or when a single day is asked
    // for, the filter is built from the start date alone.
    if (!dayOnly && range)
        filter = new QLRCompteTresorDetailFilter(compte, false, false, mask, 2, start, end, 0);
    else
        filter = new QLRCompteTresorDetailFilter(compte, false, false, mask, 2, start, true);
    OpenDetail(filter);
}

void QLRCompteTresor::OpenDetail(QLRDetailFilter* filter) {
    QLRCompte& compte = GetCompte();
    QLRCompteDetail::NewForBalances(compte, this, filter, compte.GetDevise(), GetDevise(), 0, GetWindowPositions(),
                                    GetDisplayPrefsSet(), true);
}

void QLRCompteTresor::AdjustDatesPointage() {
    PostAction(new QLRCompteAdjustDatesPointageAction(GetCompte()));
}

void QLRCompteTresor::AdjustOpPrevues() {
    PostAction(new QLRCompteAdjustOpPrevuesAction(GetCompte()));
}

// True means the key was used here. Plain up and down return false, leaving them to the caller,
// and zoom vertically only with the command key; left and right always act, as a cursor step or as
// a horizontal zoom.
bool QLRCompteTresor::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    const bool command = (modifiers & kCommandModifier) != 0;
    switch (key) {
    case kKeyLeft:
        if (command)
            ChangeHorizZoom(-1);
        else
            MoveCursorBack();
        return true;
    case kKeyRight:
        if (command)
            ChangeHorizZoom(1);
        else
            MoveCursorForward();
        return true;
    case kKeyUp:
        if (!command)
            return false;
        ChangeVertZoom(2);
        return true;
    case kKeyDown:
        if (!command)
            return false;
        ChangeVertZoom(-2);
        return true;
    default:
        return false;
    }
}

// ---- Commands ----

bool QLRCompteTresor::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The result says whether the command is known here, and enabled whether it can be used now.
    // Unknown commands go on to the base class after the month range is tried.
    switch (command) {
    case cmd::kPeriodStart:
    case cmd::kMonthCount:
    case cmd::kEnlarge:
    case cmd::kAdjustDatesPointage:
    case cmd::kShowDetail:
    case cmd::kAdjustOpPrevues:
    case cmd::kCursorBack:
    case cmd::kCursorForward:
    case cmd::kActions:
    case cmd::kPreviousPeriod:
    case cmd::kNextPeriod:
    case cmd::kDevise:
        enabled = true;
        return true;
    case cmd::kNarrow:
        enabled = GetHorizZoom() > 1;
        return true;
    case cmd::kWiden:
        enabled = GetHorizZoom() < kMaxHorizZoom;
        return true;
    case cmd::kReduce:
        enabled = GetVertZoom() > kMinVertZoom;
        return true;
    case cmd::kGrid:
        enabled = true;
        marked = GetShowGrid();
        return true;
    case cmd::kShowSimulation:
        enabled = true;
        marked = mShowSimulation;
        return true;
    case cmd::kNewSimulation:
        enabled = mShowSimulation;
        return true;
    case cmd::kDelete: {
        // The list has the last word, since deletion depends on its selected rows. Its mark goes
        // into a local so that it doesn't reach the caller.
        bool listEnabled = false;
        bool listMarked = false;
        enabled = mShowSimulation && mSimuListView != nullptr &&
                  mSimuListView->ValidateCommand(cmd::kDelete, listEnabled, listMarked) && listEnabled;
        return true;
    }
    case cmd::kTresorerie:
        enabled = true;
        marked = false;
        return true;
    default:
        break;
    }
    if (command >= cmd::kThreeMonths && command < cmd::kThreeMonths + 5) {
        enabled = true;
        // Command 9113 gives index 3, hence 12, and is ticked when the period counts twelve
        // months. A period of any other length, say 5 months, ticks none of the five.
        marked = mPeriod.CountMonths() == kMonthCounts[command - cmd::kThreeMonths];
        return true;
    }
    return QLRCompteModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteTresor::ProcessCommand(std::int32_t command) {
    switch (command) {
    case cmd::kPeriodStart:
        AskPeriodStart();
        return true;
    case cmd::kMonthCount:
        AskMonthCount();
        return true;
    case cmd::kWiden:
        ChangeHorizZoom(1);
        return true;
    case cmd::kNarrow:
        ChangeHorizZoom(-1);
        return true;
    case cmd::kEnlarge:
        ChangeVertZoom(2);
        return true;
    case cmd::kReduce:
        ChangeVertZoom(-2);
        return true;
    case cmd::kGrid:
        SetShowGrid(!GetShowGrid());
        return true;
    case cmd::kAdjustDatesPointage:
        AdjustDatesPointage();
        return true;
    case cmd::kShowSimulation:
        SetShowSimulation(!mShowSimulation);
        // SetShowSimulation leaves the scale alone, and the simulated curve has just entered or
        // left it.
        UpdateScale();
        return true;
    case cmd::kNewSimulation:
        NewSimulation();
        return true;
    case cmd::kDelete:
        DeleteSelectedSimulations();
        return true;
    case cmd::kShowDetail:
        ShowDetail(false);
        return true;
    case cmd::kAdjustOpPrevues:
        AdjustOpPrevues();
        return true;
    case cmd::kCursorBack:
        MoveCursorBack();
        return true;
    case cmd::kCursorForward:
        MoveCursorForward();
        return true;
    case cmd::kActions: {
        // The pop-up acts as a menu of actions: item 1 or 2 runs one of them, and any other value,
        // or no pop-up, does nothing though the command still counts as handled.
        CPPopUpButton* actions = GetActionsPopup();
        const std::int32_t item = actions != nullptr ? actions->GetValue() : 0;
        if (item == 1)
            AdjustDatesPointage();
        else if (item == 2)
            AdjustOpPrevues();
        return true;
    }
    case cmd::kPreviousPeriod:
        PreviousPeriod();
        return true;
    case cmd::kNextPeriod:
        NextPeriod();
        return true;
    case cmd::kDevise:
        // Without a pop-up or a group the selected code is 0, which makes the rule fall back on
        // the account's currency.
        SetDevise(GetSelectedDevise());
        return true;
    default:
        break;
    }
    if (command >= cmd::kThreeMonths && command < cmd::kThreeMonths + 5) {
        SetMonthCount(kMonthCounts[command - cmd::kThreeMonths]);
        return true;
    }
    return QLRCompteModule::ProcessCommand(command);
}

// ---- Messages ----

void QLRCompteTresor::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    QLRCompte& compte = GetCompte();
    // Messages from the totals end here and don't reach the base class. Recomputed totals make the
    // simulated copy stale as a whole, so it is rebuilt rather than adjusted.
    if (kind == qlr_toto_message::kKind) {
        if (number == qlr_toto_message::kRecomputed)
            RebuildSimulatedCumul();
        return;
    }
    if (kind == qlr_compte_message::kKind && number == qlr_compte_message::kReportsChanged &&
        &broadcaster == static_cast<CPBroadcaster*>(&compte))
        RebuildSimulatedCumul();
    if (kind == cp_rsrc_message::kKind) {
        // The sender's address tells which kind of item the record belongs to; 0xFF stands for a
        // sender that is none of the three sets. A missing set is a null pointer and can't match.
        std::uint8_t type = 0xFF;
        if (&broadcaster == compte.GetSimulationsSet())
            type = TresorSimuDataItem::kSimulation;
        else if (&broadcaster == compte.GetOpAutosSet())
            type = TresorSimuDataItem::kAutomatique;
        else if (&broadcaster == compte.GetCategoriesSet())
            type = TresorSimuDataItem::kCategorie;
        // Before the items are built there is nothing to keep current.
        if (type != 0xFF && mItemsBuilt) {
            // The record's id travels as a pointer to a 16-bit number, and a message without one
            // gives id 0.
            const std::int16_t id = parameter != nullptr ? *static_cast<const std::int16_t*>(parameter) : 0;
            switch (number) {
            case cp_rsrc_message::kAdded:
                // A record added while the items stand joins them already ticked.
                AddItemForRecord(type, id, true);
                break;
            case cp_rsrc_message::kWritten:
                RefreshItem(type, id);
                break;
            case cp_rsrc_message::kRenamed:
                // A new name changes only the text of the rows, not the balances, so a repaint is
                // enough.
                if (mSimuListView != nullptr)
                    mSimuListView->RefreshAllLines();
                break;
            case cp_rsrc_message::kRemoved:
                PurgeItems();
                break;
            default:
                break;
            }
        }
    }
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}

void QLRCompteTresor::OperationAdded(std::uint32_t position, const Operation& operation) {
    QLRCompteModule::OperationAdded(position, operation);
    // One operation is added straight to the simulated balances, which spares copying the totals
    // and applying every ticked item again. The ticked items already in them are untouched.
    mSimulatedCumul.AddOperation(operation, false);
}

void QLRCompteTresor::OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) {
    QLRCompteModule::OperationChanged(position, former, current);
    // The former version is taken out with its own values before the current one goes in, since
    // its date or amount may differ; adding alone would count the operation twice.
    mSimulatedCumul.RemoveOperation(former);
    mSimulatedCumul.AddOperation(current, false);
}

void QLRCompteTresor::OperationDeleted(std::uint32_t position, const Operation& operation) {
    QLRCompteModule::OperationDeleted(position, operation);
    mSimulatedCumul.RemoveOperation(operation);
}

// ---- Printing ----

void QLRCompteTresor::CountPrintPages(const Rect& pageRect, std::int16_t& across, std::int16_t& down) {
    // The room for the curve on a page is what remains after the header, the footer and the rule's
    // column on the left. The header and footer cuts must stay equal to those in PrintPage, or the
    // page count won't fit what is drawn.
    Rect area = pageRect;
    area.top = static_cast<std::int16_t>(area.top + kPrintHeaderHeight);
    area.bottom = static_cast<std::int16_t>(area.bottom - kPrintFooterHeight);
    area.left = static_cast<std::int16_t>(area.left + QLRCompteTresorRuleView::kWidth);
    // The scale is the one in use on screen, so zooming changes the number of pages.
    TresorPageCount(mScale, area, across, down);
}

void QLRCompteTresor::PrintPage(CPGraphicEnv* env, const Rect& pageRect, std::int16_t across, std::int16_t down,
                                std::int32_t page, std::int32_t pageCount) {
    if (env == nullptr)
        return;
    Str255 name;
    TresorCompteName(GetCompte(), name);
    DrawPrintHeader(*env, GetPrintHeaderRect(pageRect), name);
    DrawPrintFooter(*env, GetPrintFooterRect(pageRect), page, pageCount);
    Rect area = pageRect;
    area.top = static_cast<std::int16_t>(area.top + kPrintHeaderHeight);
    area.bottom = static_cast<std::int16_t>(area.bottom - kPrintFooterHeight);
    // Unlike in CountPrintPages, the area still includes the rule's column.
    DrawTresorPage(*this, *env, area, across, down);
}

void QLRCompteTresor::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                   bool& acrossFirst) {
    // Starts from one page each way, then takes the counts as signed numbers because
    // CountPrintPages works with those, and converts them for the print job.
    std::int16_t columns = 1;
    std::int16_t rows = 1;
    CountPrintPages(pageRect, columns, rows);
    across = static_cast<std::uint16_t>(columns);
    down = static_cast<std::uint16_t>(rows);
    acrossFirst = true;
}

void QLRCompteTresor::PrintPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    // The print job hands over a page object; its place gives the column, row, number and total
    // that the drawing overload above works with.
    const CPPagePlace place = GetPagePlace(*this, page, pageRect);
    PrintPage(env, pageRect, place.column, place.row, place.number, place.count);
}
