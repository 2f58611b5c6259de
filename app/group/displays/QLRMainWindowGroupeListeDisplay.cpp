/*
 * Carries a group list's scroll position and selected rows from one showing to the next and, in
 * the variant with a lower pane, ties that pane to the list's selection. Scroll and rows travel in
 * a QLRDisplayState, while the split goes straight to the group's display preferences.
 * FollowListSelection turns the selected line into a record id and passes it on with
 * mShownRecordId, the field MakeSubDisplay reads to build the operations. The panes come in
 * through SetListPanes and SetToolbar and are deleted here.
 */
#include "app/group/displays/QLRMainWindowGroupeListeDisplay.h"

#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPListView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPViewToolbarView.h"

// ---- The list alone ----

QLRMainWindowGroupeListeDisplay::QLRMainWindowGroupeListeDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                 std::int16_t displayId, CPContainerView* container,
                                                                 QLRUserPreferences& group,
                                                                 CPCommandHandler* moduleHandler,
                                                                 std::int16_t prefsNumber)
    : QLRMainWindowGroupeDisplay(owner, itemId, displayId, container, group, moduleHandler),
      mPrefsNumber(prefsNumber) {}

QLRMainWindowGroupeListeDisplay::~QLRMainWindowGroupeListeDisplay() {
    DeleteListPanes();
}

// The pointers are overwritten without deleting what they held, so hand over one set of panes per
// display.
void QLRMainWindowGroupeListeDisplay::SetListPanes(CPListView* listView, CPPane* firstPane, CPPane* secondPane) {
    mListView = listView;
    mFirstPane = firstPane;
    mSecondPane = secondPane;
}

// Runs twice for a display with a lower pane, once from each destructor, so each member must be
// null again after DeletePane.
void QLRMainWindowGroupeListeDisplay::DeleteListPanes() {
    DeletePane(mToolbar);
    DeletePane(mFirstPane);
    DeletePane(mSecondPane);
    DeletePane(mListView);
}

void QLRMainWindowGroupeListeDisplay::RestoreLayout() {}

void QLRMainWindowGroupeListeDisplay::RestoreList(const QLRDisplayState& state) {
    if (mListView == nullptr)
        return;
    // A missing list view ends the restore before this point; otherwise the old selection is
    // cleared after the scroll so that only the kept rows end up selected.
    mListView->ScrollTo(static_cast<std::int32_t>(state.scrollPosition));
    // Rows are kept from 0, lines count from 1.
    mListView->SelectAllLines(false);
    for (std::uint32_t i = 1; i <= state.selectedLines.GetCount(); ++i) {
        std::int64_t row = 0;
        state.selectedLines.GetItem(i, row);
        mListView->SelectLine(static_cast<std::int32_t>(row + 1), true);
    }
}

void QLRMainWindowGroupeListeDisplay::SaveList(QLRDisplayState& state) {
    // Emptied before the null check, so a display without a list view leaves no stale rows in the
    // state; its scroll position stays as it was.
    state.selectedLines.RemoveAll();
    if (mListView == nullptr)
        return;
    state.scrollPosition = mListView->GetFirstVisibleLine();
    CPLineArray lines;
    mListView->GetSelectedLines(lines);
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        state.selectedLines.AddItem(static_cast<std::int64_t>(line - 1));
    }
}

void QLRMainWindowGroupeListeDisplay::RestoreDisplayState(QLRDisplayState& state) {
    RestoreList(state);
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeListeDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    SaveList(*state);
    return state;
}

// ---- With a lower pane ----

const char* const QLRMainWindowGroupeListeWithSubViewDisplay::kHelpText =
    "Cliquez sur une ligne pour voir les opérations associées.";

QLRMainWindowGroupeListeWithSubViewDisplay::QLRMainWindowGroupeListeWithSubViewDisplay(
    QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
    QLRUserPreferences& group, CPCommandHandler* moduleHandler, std::int16_t prefsNumber)
    : QLRMainWindowGroupeListeDisplay(owner, itemId, displayId, container, group, moduleHandler, prefsNumber) {}

QLRMainWindowGroupeListeWithSubViewDisplay::~QLRMainWindowGroupeListeWithSubViewDisplay() {
    // The list's panes go first, while the split view and its upper pane still stand.
    DeleteListPanes();
    // The upper pane is the split view's, which the display base deletes.
    mUpperPane = nullptr;
}

CPContainerView* QLRMainWindowGroupeListeWithSubViewDisplay::MakeUpperPane() {
    // MakeSplitView fills mUpperPane, so the member is valid only after this call.
    MakeSplitView(mUpperPane);
    return mUpperPane;
}

void QLRMainWindowGroupeListeWithSubViewDisplay::ApplySplit() {
    analysis_pane::ApplySplitPrefs(GetGroup().GetModuleDisplayPrefsSet(), GetPrefsNumber(), GetSplitView(),
                                   kLeastDivider);
}

void QLRMainWindowGroupeListeWithSubViewDisplay::RestoreLayout() {
    ApplySplit();
}

void QLRMainWindowGroupeListeWithSubViewDisplay::RestoreDisplayState(QLRDisplayState& state) {
    // The divider is placed before the list scrolls, and it comes from the group's preferences,
    // not from the state passed in.
    ApplySplit();
    RestoreList(state);
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeListeWithSubViewDisplay::SaveDisplayState() {
    // Only the list's part goes into the returned state; the split is written to the group under
    // the preferences number, where ApplySplit reads it back.
    analysis_pane::WriteDisplayPrefs(GetGroup().GetModuleDisplayPrefsSet(), GetPrefsNumber(),
                                     analysis_pane::SplitPrefsOf(GetSplitView()));
    return QLRMainWindowGroupeListeDisplay::SaveDisplayState();
}

void QLRMainWindowGroupeListeWithSubViewDisplay::FollowListSelection(CPDataViewer& list, CPResourceSet* set) {
    CPListView* view = GetListPane();
    CPLineArray lines;
    if (view != nullptr)
        view->GetSelectedLines(lines);
    std::int16_t id = 0;
    if (lines.GetCount() == 1 && set != nullptr) {
        long line = 0;
        lines.GetItem(1, line);
        id = analysis_pane::ListRecordOnLine(list, *set, static_cast<std::int32_t>(line));
    }
    analysis_pane::FollowListRecord(*this, id, mShownRecordId);
}

QLRMainWindowDisplay* QLRMainWindowGroupeListeWithSubViewDisplay::MakeSubDisplay(std::int16_t mode,
                                                                                 CPContainerView* container) {
    // Mode 0, the one a display class asks for at the end of its construction, gets the help here.
    if (mode != 1)
        return new QLRMainWindowMessageSubDisplay(mOwner, mItemId, 0, container, MacRomanText(kHelpText).GetPtr(),
                                                  kHelpTypeSize, kHelpReferenceWidth);
    QLRUserPreferences& group = GetGroup();
    // The detail gathers the operations of the open accounts: every account of the group is.
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
        group.TakeCompte(position);
    // The filter is made for mShownRecordId, so that field must hold the new record before mode 1
    // is requested. A null filter gives no sub-display.
    QLRDetailFilter* filter = MakeDetailFilter(mShownRecordId);
    if (filter == nullptr)
        return nullptr;
    return new QLRMainWindowDetailSubDisplay(mOwner, mItemId, container, GetModuleHandler(), group, filter);
}
