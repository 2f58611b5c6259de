// The main window's display protocol: building and showing displays, the states kept of the
// displays left, the history, the message bar and the one-shot requests between displays.

#include "app/shell/mainwindow/QLRMainWindow.h"

#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "app/shell/mainwindow/QLRMainWindowDocumentItem.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/views/CPHierarchicView.h"
#include "framework/views/CPView.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/ViewAnimation.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kFills = pane_resize::kWidth | pane_resize::kHeight;

// View animations off while it lives, then as they were.
class NoViewAnimation {
public:
    // The earlier setting is read before the switch-off. An instance inside another reads false
    // and gives false back, so animations return only when the outermost one ends.
    NoViewAnimation() : mWere(platform::IsViewAnimationAvailable()) { platform::SetViewAnimationAvailable(false); }
    ~NoViewAnimation() { platform::SetViewAnimationAvailable(mWere); }
    NoViewAnimation(const NoViewAnimation&) = delete;
    NoViewAnimation& operator=(const NoViewAnimation&) = delete;

private:
    bool mWere;
};

}  // namespace

// ---- ShowDisplay --------------------------------------------------------------------------------

void QLRMainWindow::ShowDisplay(std::int16_t displayId, bool forced) {
    // A request that arrives while a display is being built or an item removed is dropped, not
    // queued; ShowDisplayLater is the way to ask from there.
    if (mBuildingDisplay || mRemovingItem || mDisplayHost == nullptr)
        return;
    // An id whose area is empty, with no display object, passes this test, so asking for it again
    // tries to build it again.
    if (displayId == mCurrentDisplayId && mCurrentDisplay != nullptr && !forced)
        return;
    // Held until the method returns, so whatever runs during the questions, the building or the
    // activation cannot start a second ShowDisplay inside this one.
    QLRScopedFlag building(mBuildingDisplay);
    // Every question comes over the display still whole: the display shown asks first whether it
    // may go, then the next one asks what it needs before it is built.
    if (!MayLeaveShownDisplay())
        return;

    // Taken once, so that the preparation, the building and the key of the kept state all refer to
    // the same document.
    const QLRDisplayDocument document = CurrentDocument();
    const QLRDisplayRegistry& registry = GetDisplayRegistry();
    QLRMainWindowDisplay* made = nullptr;
    CPContainerView* container = nullptr;
    if (registry.HasDisplay(displayId)) {
        registry.Prepare(*this, displayId, document);
        ExpandSectionOf(displayId);
        PlaceTabStrip(registry.GetFamilyId(displayId), displayId);
        // The new container is made and filled while the old display is still there; the old one
        // goes only after the build has ended, whether or not it succeeded.
        container = new CPContainerView(nullptr, mDisplayHost, 1, 0, 0, -1, -1, kFills);
        try {
            made = registry.Build(*this, mCurrentItemId, displayId, *container, document);
        } catch (...) {
            // A build that throws counts as one that returned nothing: its container is deleted
            // and the area is left empty under the new id.
            made = nullptr;
        }
        if (made == nullptr)
            DeletePane(container);
    }

    // Must come before the members below are overwritten: it files the old state under
    // mShownDocument and deletes the pane in mCurrentContainer.
    LeaveCurrentDisplay(true);
    mCurrentDisplayId = displayId;
    mShownDocument = document.Identity();
    if (made == nullptr) {
        // Nothing to show: an empty area and no selection in the display tree.
        RemoveTabStrip();
        if (mDisplayView != nullptr)
            mDisplayView->ClearSelection();
        UpdateTitle();
        PushHistory();
        return;
    }

    mCurrentDisplay = made;
    mCurrentContainer = container;
    made->SetNeedsUpdate();
    {
        // An animation runs the event loop: the display is whole, with its menus, before anything
        // of it fades in.
        const NoViewAnimation whole;
        // The lookup comes after the old display was left, so a forced showing of the same display
        // finds the state saved a moment ago and comes back as it was. With no state kept, the
        // display restores its layout instead.
        if (QLRDisplayState* state = FindDisplayState(mCurrentItemId, displayId, document.Identity()))
            made->RestoreDisplayState(*state);
        else
            made->RestoreLayout();
        made->Activate();
    }
    UpdateTitle();
    SelectShownDisplay();
    PushHistory();
}

void QLRMainWindow::SelectShownDisplay() {
    const std::int16_t displayId = mCurrentDisplayId;
    // The family's entry, else the display's, else none; the family's own id is its first tab.
    const std::int16_t family = mTabStrip != nullptr ? mTabStrip->GetFamilyId() : 0;
    // Short-circuits on success: the display's own id is tried only when there is no family or the
    // tree has no entry for it.
    if (family == 0 || mDisplayView == nullptr || !mDisplayView->SelectByID(family))
        SelectDisplayInTree(displayId);
    if (mTabStrip != nullptr)
        mTabStrip->SelectSegment(displayId == family && !mTabStrip->GetTabIds().empty() ? mTabStrip->GetTabIds().front()
                                                                                         : displayId);
}

// Returns whether the display shown may be replaced. Callers that do several steps ask once, then
// hold mLeaveGranted so that the nested ShowDisplay does not put the question again.
bool QLRMainWindow::MayLeaveShownDisplay() {
    if (mCurrentDisplay == nullptr || mLeaveGranted)
        return true;
    // What is asked for while the person answers waits for no answer: the display stays.
    if (mAskingToLeave)
        return false;
    bool may = true;
    {
        // Covers the question alone, so that a request made from within it is refused by the test
        // above.
        const QLRScopedFlag asking(mAskingToLeave);
        try {
            may = mCurrentDisplay->MayLeave();
        } catch (...) {
            // The question could not be put: the display goes, as it would have without one.
            ::Beep();
        }
    }
    if (!may) {
        // The click that asked for the change moved the sidebar or the strip: both show the
        // display that stays again.
        if (mDocumentsView != nullptr && mCurrentItemId != 0)
            mDocumentsView->SelectByID(mCurrentItemId);
        SelectShownDisplay();
    }
    return may;
}

// Puts the same question but drops the answer: the display stays in place and the caller does not
// learn whether the person refused.
void QLRMainWindow::AskBeforeLeaving() {
    if (mCurrentDisplay == nullptr || mLeaveGranted)
        return;
    const QLRScopedFlag asking(mAskingToLeave);
    try {
        mCurrentDisplay->MayLeave();
    } catch (...) {
        ::Beep();
    }
}

// The display is asked first; the window owner's own check runs only when it agrees.
bool QLRMainWindow::WindowShouldClose() {
    if (!MayLeaveShownDisplay())
        return false;
    return CPWindowOwner::WindowShouldClose();
}

void QLRMainWindow::LeaveCurrentDisplay(bool keepState) {
    QLRMainWindowDisplay* old = mCurrentDisplay;
    // The display may have gone by itself, through DisplayGoing, and left its container behind.
    if (old == nullptr) {
        DeletePane(mCurrentContainer);
        return;
    }
    // Without keepState the display is neither deactivated nor asked for a state.
    if (keepState) {
        old->Deactivate();
        std::unique_ptr<QLRDisplayState> state = old->SaveDisplayState();
        if (state != nullptr) {
            // The key comes from the display and from the document it was shown with. The current
            // item and document need not be its own any more, since the sidebar item can change
            // before its new display is shown.
            state->itemId = old->GetId();
            state->displayId = old->GetSubId();
            state->document = mShownDocument;
            KeepState(std::move(state));
        }
    }
    // Cleared before the deletion, so that code run by the destructor does not find a display half
    // destroyed. The container goes last because the display's views live in it.
    mCurrentDisplay = nullptr;
    delete old;
    DeletePane(mCurrentContainer);
}

// Compared first, so that the end of a display already replaced does not clear the current one.
// The container is left for LeaveCurrentDisplay.
void QLRMainWindow::DisplayGoing(QLRMainWindowDisplay* display) {
    if (mCurrentDisplay == display)
        mCurrentDisplay = nullptr;
}

// Keeps at most one state for each combination of item, display and document. The state passed
// must not be null.
void QLRMainWindow::KeepState(std::unique_ptr<QLRDisplayState> state) {
    const auto older = std::find_if(mStates.begin(), mStates.end(), [&](const std::unique_ptr<QLRDisplayState>& kept) {
        return kept->itemId == state->itemId && kept->displayId == state->displayId &&
               kept->document == state->document;
    });
    if (older != mStates.end()) {
        // The operations recorded in the older state are taken over before it is overwritten, or
        // the changes noted while the display was away would be lost.
        state->TakeRecordedOperations(**older);
        *older = std::move(state);
    } else {
        mStates.push_back(std::move(state));
    }
}

// The list keeps ownership: the pointer is good until that state is replaced by KeepState or
// removed by DropStatesOf.
QLRDisplayState* QLRMainWindow::FindDisplayState(std::int16_t itemId, std::int16_t displayId,
                                                 const void* document) const {
    for (const std::unique_ptr<QLRDisplayState>& state : mStates)
        if (state->itemId == itemId && state->displayId == displayId && state->document == document)
            return state.get();
    return nullptr;
}

// States know their document by address alone. One left behind could match a later document
// created at the same address.
void QLRMainWindow::DropStatesOf(const void* document) {
    std::erase_if(mStates, [document](const std::unique_ptr<QLRDisplayState>& state) {
        return state->document == document;
    });
}

// Notes an operation's position in the kept states of its account, for displays that are not there
// to follow the change themselves.
void QLRMainWindow::RecordOperation(QLRCompte* compte, std::int32_t number, void* parameter) {
    if (parameter == nullptr)
        return;
    // The number decides the type behind the parameter, so the two must belong together: a changed
    // operation has its own message structure, the others share one.
    std::uint32_t position = 0;
    if (number == qlr_compte_message::kOperationChanged)
        position = static_cast<const QLROperationChangeMessage*>(parameter)->position;
    else
        position = static_cast<const QLROperationMessage*>(parameter)->position;
    for (const std::unique_ptr<QLRDisplayState>& state : mStates) {
        if (state->document != compte)
            continue;
        // The display shown follows the account itself.
        if (mCurrentDisplay != nullptr && state->itemId == mCurrentDisplay->GetId() &&
            state->displayId == mCurrentDisplay->GetSubId() && state->document == mShownDocument)
            continue;
        // Whatever is neither added nor changed is recorded as deleted, so callers must pass only
        // operation messages.
        if (number == qlr_compte_message::kOperationAdded)
            state->addedOperations.AddItem(position);
        else if (number == qlr_compte_message::kOperationChanged)
            state->changedOperations.AddItem(position);
        else
            state->deletedOperations.AddItem(position);
    }
}

// ---- Tab strip and display tree -----------------------------------------------------------------

void QLRMainWindow::PlaceTabStrip(std::int16_t familyId, std::int16_t displayId) {
    if (familyId == 0) {
        RemoveTabStrip();
        return;
    }
    // Moving between tabs of one family keeps the strip; only its selected segment changes later,
    // in SelectShownDisplay.
    if (mTabStrip != nullptr && mTabStrip->GetFamilyId() == familyId)
        return;
    RemoveTabStrip();
    PaneRect bounds;
    mRightPane->GetContentBounds(bounds);
    mTabStrip = new QLRMainWindowSegmentTopView(this, familyId, displayId, mRightPane, 3, 0, 0,
                                                bounds.right - bounds.left, pane_resize::kWidth, mDisplayHost);
    // Segments follow the registry's order, which also makes the first one the tab selected for
    // the family's own id.
    for (const QLRDisplayTab& tab : GetDisplayRegistry().GetFamilyTabs(familyId))
        mTabStrip->AddSegment(tab.label.GetPtr(), tab.displayId);
    LayoutDisplayArea();
}

void QLRMainWindow::RemoveTabStrip() {
    // Leaving early also spares a new layout when there was no strip.
    if (mTabStrip == nullptr)
        return;
    DeletePane(mTabStrip);
    LayoutDisplayArea();
}

void QLRMainWindow::ExpandSectionOf(std::int16_t displayId) {
    if (mDisplayView == nullptr)
        return;
    // Once the item answers true, the search below is skipped, even when the entry is 0 or is not
    // in the tree.
    if (std::int64_t entry = 0; mCurrentItem != nullptr && mCurrentItem->GetSectionToExpand(displayId, entry)) {
        std::int64_t ref = 0;
        std::int32_t line = 0;
        if (entry != 0 && mDisplayView->FindByID(entry, ref, line))
            mDisplayView->SetItemExpanded(ref, true);
        return;
    }
    // The sections are the tree's root groups.
    CPHierarchicViewItem section;
    bool expanded = false;
    std::int64_t sectionRef = 0;
    // Children are numbered from 1, and the loop ends when there is no child of that number.
    for (std::int32_t i = 1; mDisplayView->GetNthChildItem(0, i, section, expanded, sectionRef); ++i) {
        std::int32_t position = 0;
        // Root entries with id 0 are passed over. The first section that holds the display is
        // opened if needed and ends the search.
        if (section.id != 0 && mDisplayView->GetChildByID(sectionRef, displayId, position, nullptr, nullptr, nullptr)) {
            if (!expanded)
                mDisplayView->SetItemExpanded(sectionRef, true);
            return;
        }
    }
}

void QLRMainWindow::SelectDisplayInTree(std::int16_t displayId) {
    if (mDisplayView == nullptr)
        return;
    // A display without an entry clears the selection, so the tree does not go on pointing at
    // another display.
    if (!mDisplayView->SelectByID(displayId))
        mDisplayView->ClearSelection();
}

// ---- Later --------------------------------------------------------------------------------------

void QLRMainWindow::ShowDisplayLater(std::int16_t itemId, std::int16_t displayId, bool forced) {
    // There is one slot: of two requests made before the timer fires, only the second is carried
    // out.
    mLater = LaterDisplay{true, itemId, displayId, forced};
    ArmLater();
}

void QLRMainWindow::ShowOperationInListLater(QLRCompte& compte, std::uint32_t operation) {
    // The zero ids are not used, because a set account sends RunDisplayLater to the operation
    // instead. The account is held by pointer and must still exist by then.
    mLater = LaterDisplay{true, 0, 0, false, &compte, operation};
    ArmLater();
}

void QLRMainWindow::ArmLater() {
    // A timer already armed serves the newer request too. Its delay is 0 and it does not repeat,
    // so the request runs once the current event is done.
    if (mLaterTimer == nullptr)
        mLaterTimer = std::make_unique<platform::RunLoopTimer>(static_cast<platform::TimerTarget&>(*this),
                                                               std::chrono::milliseconds(0), false);
}

// Idle time and the timer both lead to the same request; whichever comes second finds nothing
// pending.
void QLRMainWindow::SpendIdleTime() {
    RunDisplayLater();
}

void QLRMainWindow::RunDisplayLater() {
    // The timer and the slot are both emptied before the request runs, so that a new request made
    // meanwhile is stored and armed instead of being wiped afterwards.
    mLaterTimer.reset();
    if (!mLater.pending)
        return;
    const LaterDisplay later = mLater;
    mLater = LaterDisplay{};
    if (later.compte != nullptr) {
        ShowOperationInList(*later.compte, later.operation);
        return;
    }
    ShowItemDisplay(later.itemId, later.displayId, later.forced);
}

void QLRMainWindow::ShowItemDisplay(std::int16_t itemId, std::int16_t displayId, bool forced) {
    if (!MayLeaveShownDisplay())
        return;
    // The answer just given holds for both steps below, and is withdrawn when the method returns.
    const QLRScopedFlag granted(mLeaveGranted);
    SelectItem(itemId, false, false);
    ShowDisplay(displayId, forced);
}

void QLRMainWindow::ShowOperationInList(QLRCompte& compte, std::uint32_t operation) {
    QLRUserPreferences* group = GetUserPreferences();
    std::int16_t compteId = 0;
    std::int16_t itemId = 0;
    // Does nothing for an account that is not in the open group or has no sidebar item.
    if (group == nullptr || !group->GetCompteIdOf(&compte, compteId) || !GetCompteItemId(compteId, itemId))
        return;
    if (!MayLeaveShownDisplay())
        return;
    const QLRScopedFlag granted(mLeaveGranted);
    // The display goes when the list comes: only locals from here on. The account's item shows
    // nothing of its own on the way: the display it would map this one to may ask its criteria.
    SelectItem(itemId, false, false);
    if (CPHierarchicView* documents = GetDocumentsView())
        documents->SelectByID(itemId);
    ShowDisplay(qlr_display::kCompteList, false);
    // The list may not have come, for instance when its display could not be built; there is then
    // nothing to select in.
    if (compte.GetCompteList() != nullptr)
        compte.SelectOperation(operation, 1);
    else
        ::Beep();
}

// ---- History ------------------------------------------------------------------------------------

void QLRMainWindow::PushHistory() {
    // Steps reached by walking the history are already in it; recording them would cut off the
    // steps ahead.
    if (!mWalkingHistory) {
        QLRMainWindowHistoric step;
        step.itemId = mCurrentItemId;
        step.displayId = mCurrentDisplayId;
        step.group = reinterpret_cast<std::int64_t>(GetUserPreferences());
        step.document = reinterpret_cast<std::int64_t>(CurrentDocument().Identity());
        // Showing the same display of the same item and document again, as a forced rebuild does,
        // adds no step.
        const bool same = !mHistory.empty() && mHistory[mHistoryIndex].itemId == step.itemId &&
                          mHistory[mHistoryIndex].displayId == step.displayId &&
                          mHistory[mHistoryIndex].document == step.document;
        if (!same) {
            // A new step replaces everything ahead of the current one: with four steps and index
            // 1, steps 2 and 3 are erased, the new one becomes step 2 and the index 2.
            if (!mHistory.empty())
                mHistory.erase(mHistory.begin() + static_cast<std::ptrdiff_t>(mHistoryIndex) + 1, mHistory.end());
            mHistory.push_back(step);
            mHistoryIndex = mHistory.size() - 1;
        }
    }
    UpdateNavigation();
}

bool QLRMainWindow::CanGoBack() const {
    return !mHistory.empty() && mHistoryIndex > 0;
}

// The last step has index size - 1: with three steps and index 1 both directions are open, with
// index 2 only the way back.
bool QLRMainWindow::CanGoForward() const {
    return !mHistory.empty() && mHistoryIndex + 1 < mHistory.size();
}

void QLRMainWindow::GoBack() {
    if (CanGoBack())
        GoTo(mHistoryIndex - 1);
}

void QLRMainWindow::GoForward() {
    if (CanGoForward())
        GoTo(mHistoryIndex + 1);
}

// The index must lie within the history; GoBack and GoForward check that before calling.
void QLRMainWindow::GoTo(std::size_t index) {
    if (!MayLeaveShownDisplay())
        return;
    const QLRScopedFlag granted(mLeaveGranted);
    // A copy, so that a change to the history during the switch cannot invalidate it.
    const QLRMainWindowHistoric step = mHistory[index];
    mHistoryIndex = index;
    mWalkingHistory = true;
    try {
        if (step.itemId != mCurrentItemId)
            SelectItem(step.itemId, false, false);
        // When the step's item could not be selected, its display is not shown under another item.
        if (step.itemId == mCurrentItemId)
            ShowDisplay(step.displayId, true);
    } catch (...) {
        // Reset on failure as well; left set, it would keep later displays out of the history.
        mWalkingHistory = false;
        throw;
    }
    mWalkingHistory = false;
    UpdateNavigation();
}

void QLRMainWindow::UpdateNavigation() {
    if (CPWindow* window = GetWindow())
        window->GetController()->ValidateToolbarItems();
}

// ---- Message bar --------------------------------------------------------------------------------

void QLRMainWindow::ShowMessage(std::int16_t kind, ConstStringPtr text, ConstStringPtr buttonTitle,
                                CPCommandHandler* handler, std::int32_t command) {
    // One bar at a time: a new message replaces the one shown.
    HideMessage();
    PaneRect bounds;
    mRightPane->GetContentBounds(bounds);
    mMessage = new QLRMainWindowMessageBar(mRightPane, 4, 0, 0, bounds.right - bounds.left,
                                           QLRMainWindowMessageBar::kHeight, pane_resize::kWidth, kind, text,
                                           buttonTitle, handler, command);
    LayoutDisplayArea();
}

void QLRMainWindow::HideMessage() {
    if (mMessage == nullptr)
        return;
    DeletePane(mMessage);
    LayoutDisplayArea();
}

// 0 when no message is shown.
std::int16_t QLRMainWindow::GetMessageKind() const {
    return mMessage != nullptr ? mMessage->GetKind() : 0;
}

// ---- One-shot requests --------------------------------------------------------------------------

void QLRMainWindow::SetPendingFacturesRequest(const QLRFacturesRequest& request) {
    // The request is copied and waits for the display that takes it; a second one set before then
    // replaces the first.
    mFacturesRequest = request;
    mHasFacturesRequest = true;
}

bool QLRMainWindow::TakePendingFacturesRequest(QLRFacturesRequest& request) {
    // With nothing pending, the caller's request is left untouched.
    if (!mHasFacturesRequest)
        return false;
    request = mFacturesRequest;
    // Cleared on taking, so that a display built later does not act on the same request again.
    mHasFacturesRequest = false;
    return true;
}

void QLRMainWindow::SetPendingTiers(std::int16_t tiersId) {
    mTiers = tiersId;
    // A separate flag tells whether an id is waiting, so no id value, not even 0, has to be
    // reserved for none.
    mHasTiers = true;
}

bool QLRMainWindow::TakePendingTiers(std::int16_t& tiersId) {
    if (!mHasTiers)
        return false;
    tiersId = mTiers;
    mHasTiers = false;
    return true;
}

// Set and taken by the same rules as the two requests above: the latest wins, and it can be taken
// once.
void QLRMainWindow::SetPendingTVAReportInfos(const QLRTVAReportInfos& infos) {
    mTVAReportInfos = infos;
    mHasTVAReportInfos = true;
}

bool QLRMainWindow::TakePendingTVAReportInfos(QLRTVAReportInfos& infos) {
    if (!mHasTVAReportInfos)
        return false;
    infos = mTVAReportInfos;
    mHasTVAReportInfos = false;
    return true;
}
