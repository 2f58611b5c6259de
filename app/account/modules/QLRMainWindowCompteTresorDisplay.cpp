/*
 * Builds the treasury curve display and keeps its lower part in step with the curve above it. The
 * constructor lays the toolbar, header, rule and scrolled curve into the upper side of a split
 * view and then sets mBuilt. From then on cursor moves, simulation switches and split view
 * callbacks lead to FollowCursor, which settles on the simulation list, a detail or the help text.
 * Contents are asked for by mode through RebuildSubDisplay and made in MakeSubDisplay, with
 * mPendingFilter carrying the detail's filter between the two. Activate and Deactivate must stay
 * symmetric, since menu references decide whether a menu is inserted again.
 */
#include "app/account/modules/QLRMainWindowCompteTresorDisplay.h"

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/displays/QLRTableDisplayState.h"
#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/modules/QLRCompteTresorSimuList.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/account/QLRCompte.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int32_t kTresorEditMenuPosition = 2;
constexpr std::int32_t kTresorStandardEdit = 130;
constexpr std::int32_t kTresorInsertBefore = 3;
constexpr std::uint32_t kTresorToolbarID = 1;
constexpr std::uint32_t kTresorHeaderID = 2;
constexpr std::uint32_t kTresorScrollID = 3;
constexpr std::uint32_t kTresorCurveID = 4;
constexpr std::uint32_t kTresorRuleID = 5;
constexpr std::uint32_t kTresorFillerID = 7;
constexpr std::uint32_t kTresorSimuListID = 6;
// Same value as the curve's id, but under another parent: the curve sits in the scroll view, this
// one in the simulation list.
constexpr std::uint32_t kTresorSimuDisplayID = 4;
constexpr std::uint32_t kTresorSimuBottomID = 1;
constexpr std::int16_t kTresorPeriodWidth = 250;
constexpr std::int16_t kTresorZoomWidth = 80;
constexpr std::int16_t kTresorLabelWidth = 260;
constexpr std::int16_t kTresorActionsMenu = 77;
constexpr std::int16_t kTresorScrollBar = 15;
constexpr std::uint16_t kTresorHelpSize = 20;
constexpr std::int16_t kTresorHelpWidth = 600;
constexpr const char* kTresorHelp =
    "Cliquez sur la courbe ou sélectionnez une\rplage de dates pour avoir le détail des opérations.";

struct TresorZoomSegment {
    const char* image;
    std::int32_t command;
};
// BuildToolbar reads exactly two entries from each of these tables, so a third segment also needs
// its loop bound changed.
constexpr TresorZoomSegment kHorizZoomSegments[] = {{"vtb_zoom_hor_down.png", qlr_tresor_command::kNarrow},
                                                     {"vtb_zoom_hor_up.png", qlr_tresor_command::kWiden}};
constexpr TresorZoomSegment kVertZoomSegments[] = {{"vtb_zoom_vert_down.png", qlr_tresor_command::kReduce},
                                                    {"vtb_zoom_vert_up.png", qlr_tresor_command::kEnlarge}};

}  // namespace

// QLRCompteTresor is the first base, so the module part is already constructed when the display
// base receives `this`.
QLRMainWindowCompteTresorDisplay::QLRMainWindowCompteTresorDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                   std::int16_t displayId,
                                                                   CPContainerView* container, QLRCompte& compte)
    : QLRCompteTresor(compte, true),
      QLRMainWindowCompteDisplay_T<QLRCompteTresor>(owner, itemId, displayId, container, compte, this) {
    namespace resize = pane_resize;
    CPContainerView* upper = nullptr;
    MakeSplitView(upper);
    PaneRect bounds;
    upper->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, upper, kTresorToolbarID, 0, 0, width, kToolbarHeight, resize::kWidth, 0);
    new QLRCompteTresorHeaderView(compte, *this, upper, kTresorHeaderID, 0, kToolbarHeight, width);
    const std::int32_t top = kToolbarHeight + QLRCompteTresorHeaderView::kHeight;
    const std::int32_t ruleWidth = QLRCompteTresorRuleView::kWidth;
    // The floor of two scroll bar heights keeps the rule from getting a zero or negative height in
    // a tiny window: with 10 left under the header the area still becomes 30, split into 15 for
    // the rule and 15 for the filler.
    const std::int32_t areaHeight = std::max<std::int32_t>(height - top, kTresorScrollBar * 2);
    // The rule and its filler sit beside the scroll view, which scrolls the curve alone.
    auto* rule = new QLRCompteTresorRuleView(compte, *this, upper, kTresorRuleID, 0, top, areaHeight - kTresorScrollBar);
    rule->SetAutoResize(resize::kHeight);
    // Covers the corner left of the scroll view's bottom 15 units, which the shortened rule leaves
    // empty.
    auto* filler = new QLRCompteTresorFillerView(*this, upper, kTresorFillerID, 0, top + areaHeight - kTresorScrollBar,
                                                 ruleWidth, kTresorScrollBar);
    // It stays under the rule, at the bottom.
    filler->SetAutoResize(resize::kTopMargin);
    auto* scroller = new QLRCompteTresorScrollView(compte, *this, upper, kTresorScrollID, ruleWidth, top,
                                                   width - ruleWidth, areaHeight);
    scroller->SetAutoResize(resize::kWidth | resize::kHeight);
    new QLRCompteTresorView(compte, *this, scroller, kTresorCurveID, width - ruleWidth, areaHeight);
    // The divider is measured over the whole container, not over `upper`, which is only one side
    // of the split: 600 high gives a position of 300.
    PaneRect whole;
    mContainer->GetContentBounds(whole);
    // Half the height: a third leaves the curve too little room for its steps and their labels.
    if (QLRMainWindowSplitView* split = GetSplitView())
        split->SetDividerPosition(1, static_cast<std::int16_t>((whole.bottom - whole.top) / 2));
    BuildToolbar(mToolbar);
    // The forecast's own preference decides whether the list shows, whatever the module's default.
    QLRCompteTresor::SetShowSimulation(GetPrefs().showSimulation != 0);
    OpenInWindow(owner != nullptr ? owner->GetMainWindow() : nullptr);
    // mDevisesPopUp is held as a plain pop-up, so the cast finds the currency type; a null or
    // differently typed control is left unfilled.
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(mDevisesPopUp))
        devises->FillDevises();
    // Must come before CursorChanged, because FollowCursor returns at once while this is false and
    // the lower part would start without content.
    mBuilt = true;
    CursorChanged();
}

QLRMainWindowCompteTresorDisplay::~QLRMainWindowCompteTresorDisplay() {
    // Cleared first so that nothing during the teardown builds new lower content:
    // RemoveSimulations and FollowCursor both test it.
    mBuilt = false;
    // A reference other than 0 means the menus are still in the bar, so they are taken out while
    // the display is whole.
    if (mTresorMenuRef != 0)
        Deactivate();
    RemoveSimulations();
    CloseView();
    // The views leave the upper container before the display base deletes it.
    DeleteTresorViews(*this);
    DeletePane(mToolbar);
    // Still set only if a filter was stored and no detail took it over; deleting null does
    // nothing.
    delete mPendingFilter;
}

// ---- Toolbar ----

void QLRMainWindowCompteTresorDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    using namespace compte_toolbar;
    // Controls send their commands to the module side of this object, so the cast names that base
    // explicitly.
    CPCommandHandler* module = static_cast<QLRCompteTresor*>(this);
    const std::int16_t height = kImageSize - 6;
    mPeriodControl = new QLRPeriodSegmentedControl(module, nullptr, nullptr, toolbar, 0, 0, 0, kTresorPeriodWidth,
                                                   height, 0);
    toolbar->AddSegmentedControl(mPeriodControl, view_toolbar_kind::kLeft);
    // Each array decays to a pointer, so comparing `segments` with kHorizZoomSegments tells the
    // passes apart: the first control goes to mHorizZoom, the second to mVertZoom.
    for (const auto* segments : {kHorizZoomSegments, kVertZoomSegments}) {
        auto* zoom = new CPSegmentedControl(module, nullptr, nullptr, toolbar, 0, 0, 0, kTresorZoomWidth, height, 0, 0, 0);
        for (int i = 0; i < 2; ++i)
            zoom->AddImageSegment(MacRomanText(segments[i].image).GetPtr(), segments[i].command, false);
        toolbar->AddSegmentedControl(zoom, view_toolbar_kind::kLeft);
        (segments == kHorizZoomSegments ? mHorizZoom : mVertZoom) = zoom;
    }
    mActionsPullDown = AddImagePullDown(*toolbar, module, "vtb_action_arrow.tiff",
                                        "Actions applicables à la courbe de trésorerie", kTresorActionsMenu,
                                        qlr_tresor_command::kActions, view_toolbar_kind::kLeft);
    // Starts with a default period; the real one arrives with PeriodChanged, which both restore
    // methods call.
    mPeriodLabel = new CPMainWindowPeriodStaticText(CPPeriod(), module, nullptr, toolbar, 0, 0, 0, kTresorLabelWidth,
                                                    height, 0, nullptr);
    toolbar->AddStaticText(mPeriodLabel, view_toolbar_kind::kLeft);
    mDevisesPopUp = AddDevisesPopUp(*toolbar, static_cast<QLRModule*>(this), module, qlr_tresor_command::kDevise,
                                    view_toolbar_kind::kRight);
}

// ---- Module hooks ----

void QLRMainWindowCompteTresorDisplay::PeriodChanged() {
    // The module handles the change first, then the toolbar mirrors GetPeriod. The null tests
    // cover calls made before BuildToolbar has created the controls.
    QLRCompteTresor::PeriodChanged();
    const CPMonthPeriod& period = GetPeriod();
    if (mPeriodControl != nullptr)
        mPeriodControl->SetMonths(period.CountMonths());
    if (mPeriodLabel != nullptr) {
        mPeriodLabel->SetPeriod(period);
        mPeriodLabel->UpdateText();
    }
}

void QLRMainWindowCompteTresorDisplay::CursorChanged() {
    QLRCompteTresor::CursorChanged();
    FollowCursor();
}

// Single place where the lower content is chosen. Simulations win over everything; otherwise a
// collapsed lower part, or neither range nor cursor, gives the help text, and the rest gives the
// detail. A cursor date with no range calls ShowDetail(true), a dragged range ShowDetail(false).
void QLRMainWindowCompteTresorDisplay::FollowCursor() {
    if (!mBuilt)
        return;
    if (GetShowSimulation()) {
        // An existing list is kept, so moving the cursor does not rebuild it each time.
        if (GetSimuListView() == nullptr)
            RebuildSubDisplay(kLowerSimulations, false);
        return;
    }
    // The list has to go before other content comes in. If it was showing, this puts the help text
    // there first, which the choice below may then replace.
    RemoveSimulations();
    CPDate start = 0;
    CPDate end = 0;
    const bool range = GetSelectedDates(start, end);
    // 0 stands for no cursor, and a missing curve view counts the same way.
    const CPDate cursor = GetView() != nullptr ? GetView()->GetCursorDate() : 0;
    if (!IsSubViewShown() || (!range && cursor == 0))
        RebuildSubDisplay(kLowerHelp, false);
    else
        // A dragged range lists all its days, a cursor its own.
        ShowDetail(!range);
}

void QLRMainWindowCompteTresorDisplay::RemoveSimulations() {
    if (GetSimuListView() == nullptr)
        return;
    // Removing the list leaves the mode at kLowerSimulations, so the help text is requested to
    // replace the emptied container. During destruction mBuilt is false and no replacement is
    // made.
    RemoveSimulationList();
    // The list's container goes with the next content.
    if (GetSubDisplayMode() == kLowerSimulations && mBuilt)
        RebuildSubDisplay(kLowerHelp, false);
}

// The module's setting changes first because FollowCursor reads it back. With the lower part
// collapsed only the expansion is requested here, and the list follows from SubViewDidExpand; in
// the other cases FollowCursor swaps the content directly.
void QLRMainWindowCompteTresorDisplay::SetShowSimulation(bool on) {
    QLRCompteTresor::SetShowSimulation(on);
    if (!mBuilt)
        return;
    // The list is built once the lower part has its size: a list made collapsed keeps squeezed columns.
    if (on && !IsSubViewShown())
        ShowSubView(true);
    else
        FollowCursor();
}

void QLRMainWindowCompteTresorDisplay::AdjustDatesPointage() {
    QLRCompteTresor::AdjustDatesPointage();
    // Only a message of kind 1 is hidden; one of another kind stays on screen.
    if (mOwner != nullptr && mOwner->HasMessage() && mOwner->GetMessageKind() == 1)
        mOwner->HideMessage();
}

// Takes ownership of `filter`. It is parked in mPendingFilter because RebuildSubDisplay passes
// only a mode, and MakeSubDisplay picks it up from there.
void QLRMainWindowCompteTresorDisplay::OpenDetail(QLRDetailFilter* filter) {
    delete mPendingFilter;
    mPendingFilter = filter;
    RebuildSubDisplay(kLowerDetail, false);
    // Null when MakeSubDisplay took the filter; otherwise no detail was made and the filter is
    // freed here.
    delete mPendingFilter;
    mPendingFilter = nullptr;
    CPMenuBar* bar = GetMenuBar();
    // The detail's menu goes in only if the detail is visible, has no menu yet and this display's
    // own menu is installed. When that last condition fails, Activate inserts it later.
    if (bar != nullptr && GetSubDisplay() != nullptr && IsSubViewShown() && GetSubDisplayMenu() == 0 &&
        mTresorMenuRef != 0)
        SetSubDisplayMenu(bar->InsertMenuFromDefinition(kDetailMenu, kDetailMenu, kTresorInsertBefore));
}

// ---- Lower part ----

QLRMainWindowDisplay* QLRMainWindowCompteTresorDisplay::MakeSubDisplay(std::int16_t mode,
                                                                       CPContainerView* container) {
    switch (mode) {
    case kLowerDetail: {
        // Without a filter there is nothing to list, so the help text at the end is used instead.
        if (mPendingFilter == nullptr)
            break;
        QLRDetailFilter* filter = mPendingFilter;
        // Cleared before the sub-display is made: it now holds the filter, and OpenDetail's delete
        // after the rebuild must not free it a second time.
        mPendingFilter = nullptr;
        return new QLRMainWindowDetailSubDisplay(mOwner, mItemId, container, static_cast<QLRCompteTresor*>(this),
                                                 GetCompte(), filter, GetDevise());
    }
    case kLowerSimulations: {
        PaneRect bounds;
        container->GetContentBounds(bounds);
        auto* list = new QLRCompteTresorSimuListView(GetCompte(), *this, container, kTresorSimuListID, 0, 0,
                                                     bounds.right - bounds.left, bounds.bottom - bounds.top);
        list->SetAutoResize(pane_resize::kWidth | pane_resize::kHeight);
        new QLRCompteTresorSimuDisplayView(*this, list, kTresorSimuDisplayID);
        // This strip belongs to the window's bottom bar rather than to `container`, so it is
        // created only when there is a window that has such a bar.
        if (CPContainerView* bottom = mOwner != nullptr ? mOwner->GetRightBottomView() : nullptr) {
            PaneRect bar;
            bottom->GetContentBounds(bar);
            new QLRCompteTresorSimuBottomView(GetCompte(), *this, bottom, kTresorSimuBottomID, 0, 0,
                                              bar.right - bar.left, false);
        }
        // The list's views were placed straight into the container, so there is no sub-display
        // object to return. Hence GetSubDisplay is tested for null elsewhere, and the list's
        // presence is checked through GetSimuListView.
        return nullptr;
    }
    default:
        break;
    }
    return new QLRMainWindowMessageSubDisplay(mOwner, mItemId, 0, container, MacRomanText(kTresorHelp).GetPtr(),
                                              kTresorHelpSize, kTresorHelpWidth);
}

// With the lower part hidden, FollowCursor falls back to the help text and drops a detail nobody
// can see; a simulation list is kept.
void QLRMainWindowCompteTresorDisplay::SubViewDidCollapse() {
    FollowCursor();
}

// With simulations on, the list waits for SubViewDidExpand, when the lower part has its final
// size.
void QLRMainWindowCompteTresorDisplay::SubViewWillExpand() {
    if (!GetShowSimulation())
        FollowCursor();
}

void QLRMainWindowCompteTresorDisplay::SubViewDidExpand() {
    FollowCursor();
}

// ---- Menus ----

void QLRMainWindowCompteTresorDisplay::Activate() {
    // The display base installs its menus before the edit menu is reloaded and this display's own
    // menu is inserted.
    QLRMainWindowCompteDisplay::Activate();
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    bar->ReloadMenuFromDefinition(kTresorEditMenuPosition, kEditDefinition);
    mTresorMenuRef = bar->InsertMenuFromDefinition(kTresorMenu, kTresorMenu, kTresorInsertBefore);
    // A detail made before the menus were in gets its menu now.
    if (GetSubDisplayMode() == kLowerDetail && GetSubDisplay() != nullptr && IsSubViewShown() &&
        GetSubDisplayMenu() == 0)
        SetSubDisplayMenu(bar->InsertMenuFromDefinition(kDetailMenu, kDetailMenu, kTresorInsertBefore));
}

void QLRMainWindowCompteTresorDisplay::Deactivate() {
    // Puts the standard definition back at the position Activate had filled with kEditDefinition.
    if (CPMenuBar* bar = GetMenuBar())
        bar->ReloadMenuFromDefinition(kTresorEditMenuPosition, kTresorStandardEdit);
    RemoveInstalledMenu(mTresorMenuRef);
    std::int32_t lower = GetSubDisplayMenu();
    RemoveInstalledMenu(lower);
    // Needed for the next activation: Activate and OpenDetail insert the detail menu only while
    // this reference is 0.
    SetSubDisplayMenu(0);
    QLRMainWindowCompteDisplay::Deactivate();
}

// ---- Preferences and state ----

void QLRMainWindowCompteTresorDisplay::ApplyDisplayPrefs() {
    QLRModuleDisplayPrefs prefs;
    const bool stored = analysis_pane::ReadDisplayPrefs(GetCompte().GetModuleDisplayPrefsSet(), kModuleID, prefs);
    QLRMainWindowSplitView* split = GetSplitView();
    if (split == nullptr)
        return;
    if (stored) {
        // Keeps the divider between 50 and the largest 16-bit value: 20 becomes 50, and 40000
        // would become 32767 instead of turning negative in the cast.
        const std::int32_t position = std::max<std::int32_t>(prefs.position, kLeastDivider);
        split->SetDividerPosition(1, static_cast<std::int16_t>(std::min<std::int32_t>(position, INT16_MAX)));
    }
    // Shown simulations override a stored collapse, since SetShowSimulation reopens a collapsed
    // lower part. Only without them does a stored flag of 0 collapse it, and with nothing stored
    // it is left as it is.
    if (GetShowSimulation())
        SetShowSimulation(true);
    else if (stored && prefs.flag == 0)
        split->CollapseSubView(2, false);
}

void QLRMainWindowCompteTresorDisplay::RestoreLayout() {
    ApplyDisplayPrefs();
    PeriodChanged();
}

void QLRMainWindowCompteTresorDisplay::RestoreDisplayState(QLRDisplayState& state) {
    // Comes first because whether the lower part is open decides, in the final CursorChanged,
    // between the detail and the help text.
    ApplyDisplayPrefs();
    curve_display_state::RestoreScroll(GetView(), state);
    // The selection must be back before CursorChanged, which reads it to choose the lower content.
    SelectDates(state.date1, state.date2);
    PeriodChanged();
    // The lower part shows the restored cursor or range.
    CursorChanged();
}

// Saves to two places: the divider and lower part go into the account's preferences, while the
// scroll position and selected dates travel in the returned object for RestoreDisplayState.
std::unique_ptr<QLRDisplayState> QLRMainWindowCompteTresorDisplay::SaveDisplayState() {
    analysis_pane::WriteDisplayPrefs(GetCompte().GetModuleDisplayPrefsSet(), kModuleID,
                                     analysis_pane::SplitPrefsOf(GetSplitView()));
    auto state = std::make_unique<QLRDisplayState>();
    curve_display_state::SaveScroll(GetView(), *state);
    GetSelectedDates(state->date1, state->date2);
    return state;
}

// ---- Commands ----

bool QLRMainWindowCompteTresorDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The class inherits from both a module and a display. Naming the template base here, and in
    // the two methods below, sends validation, commands and keys through the display side.
    return QLRMainWindowCompteDisplay_T<QLRCompteTresor>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteTresorDisplay::ProcessCommand(std::int32_t command) {
    return QLRMainWindowCompteDisplay_T<QLRCompteTresor>::ProcessCommand(command);
}

bool QLRMainWindowCompteTresorDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return QLRMainWindowCompteDisplay_T<QLRCompteTresor>::HandleKey(key, modifiers);
}

void RegisterCompteTresorDisplay(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowCompteTresorDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          // The constructor takes the account by reference, so a document without
                          // one yields no display.
                          if (document.compte == nullptr)
                              return nullptr;
                          return new QLRMainWindowCompteTresorDisplay(&window, itemId, displayId, &container,
                                                                      *document.compte);
                      });
}
