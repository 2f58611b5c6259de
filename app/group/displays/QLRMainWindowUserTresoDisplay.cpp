/*
 * Shows a cash curve in the upper part of a split view and, below it, either the operations of the
 * chosen dates or a help message. The class is both the module and its display: cursor moves reach
 * NotifyCursorMoved, and FollowSelection then picks the lower part. OpenDetail parks a filter in
 * mPendingFilter for MakeSubDisplay to take over. The flags mBuilt, mOpened and mChosen keep
 * construction, opening and teardown from passing for a choice by the user.
 */
#include "app/group/displays/QLRMainWindowUserTresoDisplay.h"

#include "app/account/detail/QLRDetailFilter.h"
#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/displays/QLRTableDisplayState.h"
#include "app/group/analyses/views/QLRUserTresorViews.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <algorithm>

namespace {

namespace tcmd = qlr_user_tresor_command;

constexpr std::uint32_t kUserTresoToolbarPane = 1;
constexpr std::uint32_t kUserTresoHeaderPane = 2;
constexpr std::uint32_t kUserTresoScrollPane = 3;
constexpr std::uint32_t kUserTresoCurvePane = 4;
constexpr std::uint32_t kUserTresoRulePane = 5;
constexpr std::int16_t kUserTresoToolbarHeight = 34;
constexpr std::int16_t kUserTresoZoomWidth = 80;
constexpr std::int16_t kUserTresoPeriodWidth = 250;
constexpr std::int16_t kUserTresoLabelWidth = 300;
constexpr std::int16_t kUserTresoLabelTop = 7;
constexpr std::int32_t kUserTresoStandardEdit = 130;

struct UserTresoZoomSegment {
    const char* image;
    std::int32_t command;
};
// The command that shrinks comes first and the one that enlarges second; BuildToolbar adds the
// segments in this order.
constexpr UserTresoZoomSegment kUserHorizZoom[] = {{"vtb_zoom_hor_down.png", tcmd::kNarrow},
                                                   {"vtb_zoom_hor_up.png", tcmd::kWiden}};
constexpr UserTresoZoomSegment kUserVertZoom[] = {{"vtb_zoom_vert_down.png", tcmd::kReduce},
                                                  {"vtb_zoom_vert_up.png", tcmd::kEnlarge}};

}  // namespace

const char* const QLRMainWindowUserTresoDisplay::kHelpText =
    "Cliquez sur la courbe ou sélectionnez une\rplage de dates pour avoir le détail des opérations.";

QLRMainWindowUserTresoDisplay::QLRMainWindowUserTresoDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                             std::int16_t displayId, CPContainerView* container,
                                                             QLRUserPreferences& group)
    : QLRUserTresor(group, true),
      QLRMainWindowGroupeDisplay_T<QLRUserTresor>(this, owner, itemId, displayId, container, group,
                                                  static_cast<QLRUserTresor*>(this)) {
    namespace resize = pane_resize;
    CPContainerView* upper = nullptr;
    // Fills in upper, the pane that receives the toolbar, header, rule and scroller below.
    MakeSplitView(upper);
    PaneRect bounds;
    upper->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, upper, kUserTresoToolbarPane, 0, 0, width, kUserTresoToolbarHeight,
                                     resize::kWidth, 0);
    new QLRUserTresorHeaderView(group, *this, upper, kUserTresoHeaderPane, 0, kUserTresoToolbarHeight, width);
    const std::int32_t top = kUserTresoToolbarHeight + QLRUserTresorHeaderView::kHeight;
    // In a pane shorter than the toolbar and header together the height left would be negative, so
    // it stops at 0.
    const std::int32_t areaHeight = std::max<std::int32_t>(height - top, 0);
    const std::int32_t ruleWidth = QLRTresorRuleView::kWidth;
    // The rule stays outside the scroller, at its left, so it keeps its place when the curve
    // scrolls sideways. It follows the pane's height, while the scroller beside it follows width
    // and height.
    auto* rule = new QLRUserTresorRuleView(group, *this, upper, kUserTresoRulePane, 0, top, areaHeight);
    rule->SetAutoResize(resize::kHeight);
    auto* scroller = new QLRUserTresorScrollView(*this, upper, kUserTresoScrollPane, ruleWidth, top,
                                                 width - ruleWidth, areaHeight);
    scroller->SetAutoResize(resize::kWidth | resize::kHeight);
    // The curve is a child of the scroller, not of the upper pane, and starts at the size of the
    // visible area.
    new QLRUserTresorView(group, *this, scroller, kUserTresoCurvePane, width - ruleWidth, areaHeight);
    PaneRect whole;
    mContainer->GetContentBounds(whole);
    // Starts the divider halfway down the whole display, at 300 for a height of 600, until
    // ApplySplit brings in the saved preferences.
    if (QLRMainWindowSplitView* split = GetSplitView())
        split->SetDividerPosition(1, static_cast<std::int16_t>((whole.bottom - whole.top) / 2));
    BuildToolbar(mToolbar);
    // The order matters: with mBuilt set, a cursor move during OpenModule may already fill the
    // lower part, but mOpened is still false, so that move does not count as a choice and the help
    // message shows.
    mBuilt = true;
    OpenModule(GetOwnerWindow());
    mOpened = true;
    // The currencies are filled in after the module has opened; a control of another class is left
    // as it is.
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(mDevisesPopUp))
        devises->FillDevises();
}

QLRMainWindowUserTresoDisplay::~QLRMainWindowUserTresoDisplay() {
    // From here FollowSelection returns at once, so a cursor or selection notice sent while the
    // views go cannot rebuild the lower part.
    mBuilt = false;
    RemoveDisplayMenu(mTresorMenuRef);
    // The views leave the upper pane before the display base deletes it.
    DeleteUserTresorViews(*this);
    // The pop-up belongs to the toolbar and goes with it, so GetDeviseControl must stop returning
    // it before the toolbar is deleted.
    mDevisesPopUp = nullptr;
    DeletePane(mToolbar);
    delete mPendingFilter;
}

// ---- Toolbar ----

void QLRMainWindowUserTresoDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    namespace side = view_toolbar_kind;
    CPCommandHandler* handler = static_cast<QLRUserTresor*>(this);
    const std::int16_t height = compte_toolbar::kImageSize - 6;
    std::uint32_t pane = 1;
    // Pane ids run on through the toolbar: 1 and 2 for the zooms, 3 for the period control, 4 for
    // its label, and 5 is handed on for the currency pop-up.
    for (const auto* segments : {kUserHorizZoom, kUserVertZoom}) {
        auto* zoom = new CPSegmentedControl(handler, nullptr, nullptr, toolbar, pane++, 0, 0, kUserTresoZoomWidth,
                                           height, 0, 0, 0);
        for (int i = 0; i < 2; ++i)
            zoom->AddImageSegment(MacRomanText(segments[i].image).GetPtr(), segments[i].command, false);
        toolbar->AddSegmentedControl(zoom, side::kLeft);
        (segments == kUserHorizZoom ? mHorizZoom : mVertZoom) = zoom;
    }
    mPeriodControl = new QLRPeriodSegmentedControl(handler, nullptr, nullptr, toolbar, pane++, 0, 0,
                                                   kUserTresoPeriodWidth, height, 0);
    mPeriodControl->SetMonths(GetPeriod().CountMonths());
    toolbar->AddSegmentedControl(mPeriodControl, side::kLeft);
    // Made with an empty period; the text comes from PeriodChanged.
    mPeriodLabel = new CPMainWindowPeriodStaticText(CPPeriod(), handler, nullptr, toolbar, pane++, 0,
                                                    kUserTresoLabelTop, kUserTresoLabelWidth, height, 0, nullptr);
    toolbar->AddStaticText(mPeriodLabel, side::kLeft);
    mDevisesPopUp = compte_toolbar::AddDevisesPopUp(*toolbar, static_cast<QLRUserTresor*>(this), handler,
                                                    tcmd::kDevise, side::kRight, pane);
}

// ---- Module hooks ----

CPControl* QLRMainWindowUserTresoDisplay::GetDeviseControl() {
    return mDevisesPopUp;
}

void QLRMainWindowUserTresoDisplay::PeriodChanged() {
    // The module updates itself first, so the period read next is the new one. The null checks let
    // this run before BuildToolbar has made the controls.
    QLRUserTresor::PeriodChanged();
    const CPMonthPeriod& period = GetPeriod();
    if (mPeriodControl != nullptr)
        mPeriodControl->SetMonths(period.CountMonths());
    if (mPeriodLabel != nullptr) {
        mPeriodLabel->SetPeriod(period);
        mPeriodLabel->UpdateText();
    }
}

void QLRMainWindowUserTresoDisplay::NotifyCursorMoved() {
    QLRUserTresor::NotifyCursorMoved();
    // Once true it stays true: a move made after opening counts as the user's choice, one made
    // during opening does not.
    mChosen = mChosen || mOpened;
    FollowSelection();
}

void QLRMainWindowUserTresoDisplay::FollowSelection() {
    if (!mBuilt)
        return;
    CPDate from = 0;
    CPDate to = 0;
    // The result tells a range from a single day; from may hold the day even when it is false,
    // which the next test uses.
    const bool range = GetSelectedDates(from, to);
    // The cursor always stands on a day of the curve: a day chosen is one while it shows.
    const bool day = GetView() != nullptr && GetView()->IsCursorVisible() && from != 0;
    // A hidden lower part gets the help message even with dates chosen, so no list of operations
    // is made for a pane nobody sees.
    if (mChosen && IsSubViewShown() && (range || day))
        // A range lists all its days, a clicked day its own.
        ShowDetail(0);
    else
        RebuildSubDisplay(kLowerHelp, false);
}

void QLRMainWindowUserTresoDisplay::OpenDetail(QLRDetailFilter* filter) {
    // The filter passed in now belongs to this object. RebuildSubDisplay may call MakeSubDisplay,
    // which takes it and clears the field; if it was not taken, the second delete frees it.
    delete mPendingFilter;
    mPendingFilter = filter;
    RebuildSubDisplay(kLowerDetail, false);
    delete mPendingFilter;
    mPendingFilter = nullptr;
    // Before the display is active its menus are not in: Activate brings this one too.
    if (GetSubDisplay() != nullptr && IsSubViewShown() && GetSubDisplayMenu() == 0 && mTresorMenuRef != 0)
        SetSubDisplayMenu(InsertDisplayMenu(kDetailMenu));
}

// ---- Lower part ----

QLRMainWindowDisplay* QLRMainWindowUserTresoDisplay::MakeSubDisplay(std::int16_t mode, CPContainerView* container) {
    if (mode == kLowerDetail && mPendingFilter != nullptr) {
        QLRDetailFilter* filter = mPendingFilter;
        // Cleared before the filter is handed over, or OpenDetail would delete it under the new
        // display.
        mPendingFilter = nullptr;
        return new QLRMainWindowDetailSubDisplay(mOwner, mItemId, container, GetModuleHandler(),
                                                 QLRMainWindowGroupeDisplay::GetGroup(), filter);
    }
    // Also the fallback for a detail asked for without a filter.
    return new QLRMainWindowMessageSubDisplay(mOwner, mItemId, 0, container, MacRomanText(kHelpText).GetPtr(),
                                              kHelpTypeSize, kHelpReferenceWidth);
}

void QLRMainWindowUserTresoDisplay::SubViewDidCollapse() {
    // With the pane closed, IsSubViewShown fails and the operations give way to the help message;
    // reopening runs the same choice again and brings them back.
    FollowSelection();
}

void QLRMainWindowUserTresoDisplay::SubViewWillExpand() {
    FollowSelection();
}

void QLRMainWindowUserTresoDisplay::SubViewDidExpand() {
    FollowSelection();
}

// ---- Menus ----

void QLRMainWindowUserTresoDisplay::Activate() {
    QLRMainWindowGroupeDisplay::Activate();
    // The Edit menu is refilled before the display's own menu is inserted.
    RefillEditMenu(kUserTresoStandardEdit);
    mTresorMenuRef = InsertDisplayMenu(kTresorMenu);
    // A detail made before the menus were in gets its menu now.
    SetSubDisplayMenu(0);
    if (GetSubDisplayMode() == kLowerDetail && GetSubDisplay() != nullptr && IsSubViewShown())
        SetSubDisplayMenu(InsertDisplayMenu(kDetailMenu));
}

void QLRMainWindowUserTresoDisplay::Deactivate() {
    RefillEditMenu(kUserTresoStandardEdit);
    RemoveDisplayMenu(mTresorMenuRef);
    // The number is copied out and the stored one reset to 0, so that the next Activate or
    // OpenDetail inserts the menu afresh.
    std::int32_t lower = GetSubDisplayMenu();
    RemoveDisplayMenu(lower);
    SetSubDisplayMenu(0);
    QLRMainWindowGroupeDisplay::Deactivate();
}

// ---- Layout and state ----

void QLRMainWindowUserTresoDisplay::ApplySplit() {
    // Reads the preferences under the same module id that SaveDisplayState writes them to; the two
    // must stay paired.
    analysis_pane::ApplySplitPrefs(QLRMainWindowGroupeDisplay::GetGroup().GetModuleDisplayPrefsSet(), kModuleID,
                                   GetSplitView(), kLeastDivider);
}

void QLRMainWindowUserTresoDisplay::RestoreLayout() {
    ApplySplit();
    // Nothing about the period has changed, but the call fills the label, which was built empty.
    PeriodChanged();
}

void QLRMainWindowUserTresoDisplay::RestoreDisplayState(QLRDisplayState& state) {
    ApplySplit();
    curve_display_state::RestoreScroll(GetView(), state);
    // A day chosen before comes back chosen, the panel with it; else the cursor stays on today.
    if (state.date1 != 0) {
        SetSelectedDates(state.date1, state.date2);
        // The module's own version is called, not the override, so the lower part is not rebuilt
        // here; mChosen is set next and the FollowSelection at the end does it once, with the
        // period up to date.
        QLRUserTresor::NotifyCursorMoved();
        mChosen = true;
    }
    PeriodChanged();
    FollowSelection();
}

std::unique_ptr<QLRDisplayState> QLRMainWindowUserTresoDisplay::SaveDisplayState() {
    // The divider goes to the group's preferences, whereas scroll and dates travel in the returned
    // state.
    analysis_pane::WriteDisplayPrefs(QLRMainWindowGroupeDisplay::GetGroup().GetModuleDisplayPrefsSet(), kModuleID,
                                     analysis_pane::SplitPrefsOf(GetSplitView()));
    auto state = std::make_unique<QLRDisplayState>();
    curve_display_state::SaveScroll(GetView(), *state);
    // Dates are saved for a real choice; a cursor merely resting on its opening day is left out,
    // so that coming back does not open its detail.
    if (mChosen)
        GetSelectedDates(state->date1, state->date2);
    return state;
}

// ---- Commands ----

bool QLRMainWindowUserTresoDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return QLRMainWindowGroupeDisplay_T<QLRUserTresor>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowUserTresoDisplay::ProcessCommand(std::int32_t command) {
    return QLRMainWindowGroupeDisplay_T<QLRUserTresor>::ProcessCommand(command);
}

bool QLRMainWindowUserTresoDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    // Keys go straight to the module, while commands pass through the group display first.
    return QLRUserTresor::HandleKey(key, modifiers);
}

void RegisterUserTresoDisplay(QLRDisplayRegistry& registry) {
    // First and last id are the same, so the builder serves this one display.
    const std::int16_t id = QLRMainWindowUserTresoDisplay::kDisplayID;
    RegisterGroupDisplay(registry, id, id, GroupDisplayBuilder<QLRMainWindowUserTresoDisplay>());
}
