/*
 * Shows a group module's table in the main window, alone or above a lower pane that follows its
 * selection. The base class owns the toolbar and table view, hands the view to the module and
 * restores scroll position, selection and period. In the lower-pane class a selection change
 * reaches SetSubViewMode, which asks for a rebuild; MakeSubDisplay then sends the table view a
 * command, and the view answers by calling ShowDetail or ShowGraph on this same object. mMaking
 * carries the container into that round trip and mMade carries the new display out. The module
 * must let go of the view before the panes are deleted.
 */
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"

#include "app/account/detail/QLRDetailFilter.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/displays/QLRTableDisplayState.h"
#include "app/shell/QLRModule.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::int32_t kLowerMenuBefore = 3;

}  // namespace

// ---- The table display ----

QLRMainWindowGroupeTableDisplay::QLRMainWindowGroupeTableDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                 std::int16_t displayId, CPContainerView* container,
                                                                 QLRUserPreferences& group,
                                                                 CPCommandHandler* moduleHandler, QLRModule& module)
    : QLRMainWindowGroupeDisplay(owner, itemId, displayId, container, group, moduleHandler), mModule(&module) {}

QLRMainWindowGroupeTableDisplay::~QLRMainWindowGroupeTableDisplay() {
    DeleteTablePanes();
}

// With a lower pane the derived destructor calls this and the base destructor calls it again, so
// DeletePane has to leave the pointers null for the second pass to do nothing.
void QLRMainWindowGroupeTableDisplay::DeleteTablePanes() {
    if (mTableView != nullptr)
        mTableView->SaveSettings();
    DeletePane(mTableView);
    DeletePane(mToolbar);
}

QLRMainWindowTableView* QLRMainWindowGroupeTableDisplay::MakeTableView(CPTable& table, CPTableTopLeft* corner,
                                                                       CPTableHeader* columns, CPTableHeader* rows,
                                                                       CPPaneContainer* parent,
                                                                       const PaneRect& frame,
                                                                       QLRMainWindowCellViewer* viewer,
                                                                       std::int16_t settingsId, std::uint32_t paneId) {
    mTableView = new QLRMainWindowTableView(viewer, *mModule, table, GetGroup().GetTablePrefsSet(),
                                            settingsId != 0 ? settingsId : mModule->GetModuleID(), corner, columns, rows, parent, paneId, frame.left,
                                            frame.top, frame.right - frame.left, frame.bottom - frame.top);
    mTableView->SetAutoResize(pane_resize::kWidth | pane_resize::kHeight);
    mTableView->Open();
    AttachTableView(mTableView);
    return mTableView;
}

void QLRMainWindowGroupeTableDisplay::RefreshDevisesPopUp() {
    if (mDevisesPopUp != nullptr)
        mDevisesPopUp->FillDevises();
}

void QLRMainWindowGroupeTableDisplay::ShowPeriod(const CPPeriod& period) {
    if (mPeriodLabel == nullptr)
        return;
    mPeriodLabel->SetPeriod(period);
    mPeriodLabel->UpdateText();
}

void QLRMainWindowGroupeTableDisplay::RestoreLayout() {
    if (mTableView != nullptr && mTableView->GetSelection() != nullptr)
        mTableView->GetSelection()->Clear();
    // Through the template this runs the module's PeriodChanged, then ShowPeriod and the period
    // control, so the label is filled even when there is no table view.
    ModulePeriodChanged();
}

void QLRMainWindowGroupeTableDisplay::RestoreDisplayState(QLRDisplayState& state) {
    if (mTableView != nullptr)
        table_display_state::Restore(*mTableView, state);
    ModulePeriodChanged();
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeTableDisplay::SaveDisplayState() {
    // Made before the view is looked at, so the caller gets an empty state rather than null when
    // no table was built.
    auto state = std::make_unique<QLRDisplayState>();
    if (mTableView != nullptr)
        table_display_state::Save(*mTableView, *state);
    return state;
}

// ---- With a lower pane ----

const char* const QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText =
    "Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne ou de colonne\rpour afficher "
    "un graphique.";

// The display passes itself to its viewer base; the display base is listed first in the class, so
// it is already built when the reference is taken.
QLRMainWindowGroupeTableWithSubViewDisplay::QLRMainWindowGroupeTableWithSubViewDisplay(
    QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
    QLRUserPreferences& group, CPCommandHandler* moduleHandler, QLRModule& module)
    : QLRMainWindowGroupeTableDisplay(owner, itemId, displayId, container, group, moduleHandler, module),
      QLRMainWindowCellViewer(static_cast<QLRMainWindowDisplay&>(*this)) {}

QLRMainWindowGroupeTableWithSubViewDisplay::~QLRMainWindowGroupeTableWithSubViewDisplay() {
    // The toolbar and table view sit inside the upper pane, so they go now, while the split view
    // that holds it still exists.
    DeleteTablePanes();
    // The upper pane is the split view's, which the display base deletes.
    mUpperPane = nullptr;
}

CPContainerView* QLRMainWindowGroupeTableWithSubViewDisplay::MakeUpperPane() {
    MakeSplitView(mUpperPane);
    return mUpperPane;
}

CPViewToolbarView* QLRMainWindowGroupeTableWithSubViewDisplay::MakeTablePanes(
    CPTable& table, CPTableTopLeft* corner, CPTableHeader* columns, CPTableHeader* rows, std::int16_t settingsId,
    std::int16_t tableTop, std::int32_t numerator, std::int32_t denominator) {
    CPContainerView* upper = MakeUpperPane();
    PaneRect bounds;
    upper->GetContentBounds(bounds);
    const auto width = static_cast<std::int16_t>(bounds.right - bounds.left);
    auto* toolbar = new CPViewToolbarView(nullptr, upper, kToolbarPane, 0, 0, width, kToolbarHeight,
                                          pane_resize::kWidth, 0);
    SetToolbar(toolbar);
    // PaneRect runs top, left, bottom, right: with a tableTop of 34 the table starts right under
    // the 34-high toolbar and reaches the pane's bottom edge.
    MakeTableView(table, corner, columns, rows, upper, PaneRect{tableTop, 0, bounds.bottom, width}, this,
                  settingsId);
    PaneRect whole;
    GetContainer()->GetContentBounds(whole);
    // The height is the whole display's, not the upper pane's. Multiplying first keeps the
    // fraction: 1/3 of 600 gives 200, whereas 1 / 3 in integers would give 0.
    if (QLRMainWindowSplitView* split = GetSplitView())
        split->SetDividerPosition(1, static_cast<std::int16_t>(numerator * (whole.bottom - whole.top) / denominator));
    return toolbar;
}

void QLRMainWindowGroupeTableWithSubViewDisplay::SetSubViewMode() {
    const std::int16_t mode = analysis_pane::LowerKindOf(*this, GetTableView());
    // Every call rebuilds, the same mode too; only the first one, before the window shows the
    // display, is not animated.
    RebuildSubDisplay(mode, mode != 0 || NeedsUpdate());
}

void QLRMainWindowGroupeTableWithSubViewDisplay::SubViewDidCollapse() {
    SetSubViewMode();
}

void QLRMainWindowGroupeTableWithSubViewDisplay::SubViewWillExpand() {
    SetSubViewMode();
}

QLRMainWindowDisplay* QLRMainWindowGroupeTableWithSubViewDisplay::MakeSubDisplay(std::int16_t mode,
                                                                                 CPContainerView* container) {
    // Indexed by mode; entry 0 is a filler that the range test below keeps out of use. Mode 1
    // sends the cell command, 2 the column's chart, 3 the row's.
    static constexpr std::int32_t kShowCommands[] = {0, table_command::kShowCell, table_command::kShowTopEntry,
                                                     table_command::kShowLeftEntry};
    if (mode < 1 || mode > 3)
        return MakeMessage(container, MacRomanText(kHelpText).GetPtr());
    return MakeFromTable(container, kShowCommands[mode]);
}

QLRMainWindowDisplay* QLRMainWindowGroupeTableWithSubViewDisplay::MakeFromTable(CPContainerView* container,
                                                                                std::int32_t command) {
    QLRMainWindowTableView* view = GetTableView();
    if (view == nullptr)
        return nullptr;
    // ShowDetail and ShowGraph run inside ProcessCommand and build nothing unless mMaking is set.
    // mMade is cleared first so that a command that opens nothing returns null, not an earlier
    // display.
    mMaking = container;
    mMade = nullptr;
    view->ProcessCommand(command);
    QLRMainWindowDisplay* made = mMade;
    // Both are reset so that a later cell or chart command sent outside a rebuild finds no
    // container and makes nothing.
    mMaking = nullptr;
    mMade = nullptr;
    return made;
}

QLRMainWindowDisplay* QLRMainWindowGroupeTableWithSubViewDisplay::MakeMessage(CPContainerView* container,
                                                                              ConstStringPtr text) {
    return new QLRMainWindowMessageSubDisplay(mOwner, mItemId, 0, container, text, kHelpTypeSize, kHelpReferenceWidth);
}

void QLRMainWindowGroupeTableWithSubViewDisplay::ShowDetail(QLRMainWindowTableView&, QLRDetailFilter* filter) {
    // Outside MakeFromTable there is nowhere to build, and the filter is this call's to dispose
    // of, so it is deleted here; otherwise it goes to the new detail display.
    if (mMaking == nullptr) {
        delete filter;
        return;
    }
    mMade = new QLRMainWindowDetailSubDisplay(mOwner, mItemId, mMaking, GetModuleHandler(), GetGroup(), filter);
    CPMenuBar* bar = GetMenuBar();
    // A menu goes in when the bar exists, the lower pane is open and none is recorded, so a
    // rebuild does not add a second one beside it.
    if (bar != nullptr && IsSubViewShown() && GetSubDisplayMenu() == 0)
        SetSubDisplayMenu(bar->InsertMenuFromDefinition(kDetailMenu, kDetailMenu, kLowerMenuBefore));
}

void QLRMainWindowGroupeTableWithSubViewDisplay::ShowGraph(QLRMainWindowTableView& view, bool, std::uint8_t,
                                                           ConstStringPtr title) {
    if (mMaking == nullptr)
        return;
    mMade = new QLRMainWindowGraphSubDisplay(mOwner, mItemId, mMaking, GetModuleHandler(), &GetGroup(), view, title);
    CPMenuBar* bar = GetMenuBar();
    if (bar != nullptr && IsSubViewShown() && GetSubDisplayMenu() == 0)
        SetSubDisplayMenu(bar->InsertMenuFromDefinition(kGraphMenu, kGraphMenu, kLowerMenuBefore));
}

void QLRMainWindowGroupeTableWithSubViewDisplay::InstallLowerMenu() {
    // A reference kept may name a menu the display's activation took out with the others.
    RemoveLowerMenu();
    CPMenuBar* bar = GetMenuBar();
    QLRMainWindowDisplay* lower = GetSubDisplay();
    if (bar == nullptr || lower == nullptr || !IsSubViewShown())
        return;
    // A help message matches neither type and leaves 0, so no menu is inserted.
    std::int32_t definition = 0;
    if (dynamic_cast<QLRMainWindowDetailSubDisplay*>(lower) != nullptr)
        definition = kDetailMenu;
    else if (dynamic_cast<QLRMainWindowGraphSubDisplay*>(lower) != nullptr)
        definition = kGraphMenu;
    if (definition != 0)
        SetSubDisplayMenu(bar->InsertMenuFromDefinition(definition, definition, kLowerMenuBefore));
}

void QLRMainWindowGroupeTableWithSubViewDisplay::RemoveLowerMenu() {
    // Zero must be recorded after the removal: ShowDetail and ShowGraph insert a menu only while
    // the reference is 0.
    std::int32_t lower = GetSubDisplayMenu();
    RemoveDisplayMenu(lower);
    SetSubDisplayMenu(0);
}

void QLRMainWindowGroupeTableWithSubViewDisplay::ApplySplit() {
    analysis_pane::ApplySplitPrefs(GetGroup().GetModuleDisplayPrefsSet(), GetTableModule().GetModuleID(),
                                   GetSplitView(), kLeastDivider);
}

void QLRMainWindowGroupeTableWithSubViewDisplay::RestoreLayout() {
    ApplySplit();
    QLRMainWindowGroupeTableDisplay::RestoreLayout();
}

void QLRMainWindowGroupeTableWithSubViewDisplay::RestoreDisplayState(QLRDisplayState& state) {
    // The table view stretches with its pane's height, so the divider is placed before the scroll
    // position is put back.
    ApplySplit();
    QLRMainWindowGroupeTableDisplay::RestoreDisplayState(state);
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeTableWithSubViewDisplay::SaveDisplayState() {
    // The split goes into the group's preferences under the module id, not into the returned
    // state, so displays of one module id within a group share it.
    analysis_pane::WriteDisplayPrefs(GetGroup().GetModuleDisplayPrefsSet(), GetTableModule().GetModuleID(),
                                     analysis_pane::SplitPrefsOf(GetSplitView()));
    return QLRMainWindowGroupeTableDisplay::SaveDisplayState();
}
