// The main window's commands and what it hears from the container, the group and the accounts.

#include "app/shell/mainwindow/QLRMainWindow.h"

#include "app/shell/QLRContainer.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindowCompteItem.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"

#include <algorithm>

// ---- Commands -----------------------------------------------------------------------------------

bool QLRMainWindow::FindCommandStatus(std::int32_t command, bool& enabled, bool& marked) {
    // The window answers its own commands before anyone else is asked, so a display or group
    // cannot take over back, forward, sidebar or close.
    switch (command) {
    case qlr_main_window_command::kBack:
        enabled = CanGoBack();
        return true;
    case qlr_main_window_command::kForward:
        enabled = CanGoForward();
        return true;
    case qlr_main_window_command::kSidebar:
        enabled = true;
        marked = IsSidebarVisible();
        return true;
    case cp_window::kCloseCommand:
        return CPWindowOwner::FindCommandStatus(command, enabled, marked);
    default:
        break;
    }
    // The display, the group and the next handler are asked in this order, and the first to answer
    // true settles enabled and marked. ObeyCommand walks the same chain, so keep both in step:
    // otherwise a command enabled by one handler could be carried out by another.
    if (mCurrentDisplay != nullptr && mCurrentDisplay->ValidateCommand(command, enabled, marked))
        return true;
    if (QLRUserPreferences* group = GetUserPreferences(); group != nullptr && group->ValidateCommand(command, enabled, marked))
        return true;
    if (mNextHandler != nullptr && mNextHandler->ValidateCommand(command, enabled, marked))
        return true;
    // What nobody carries out is not offered.
    enabled = false;
    marked = false;
    // True even though nobody answered: the command is settled here as disabled and unmarked.
    return true;
}

bool QLRMainWindow::ObeyCommand(std::int32_t command) {
    // Back and forward count as handled even when there is no step to go to, so they are not
    // passed down the chain.
    switch (command) {
    case qlr_main_window_command::kBack:
        GoBack();
        return true;
    case qlr_main_window_command::kForward:
        GoForward();
        return true;
    case qlr_main_window_command::kSidebar:
        SetSidebarVisible(!IsSidebarVisible());
        return true;
    case cp_window::kCloseCommand:
        return CPWindowOwner::ObeyCommand(command);
    default:
        break;
    }
    if (mCurrentDisplay != nullptr && mCurrentDisplay->ProcessCommand(command))
        return true;
    if (QLRUserPreferences* group = GetUserPreferences(); group != nullptr && group->ProcessCommand(command))
        return true;
    // Unlike FindCommandStatus, this returns false when no handler takes the command.
    return mNextHandler != nullptr && mNextHandler->ProcessCommand(command);
}

// Keys are offered to the current display alone; without one the answer is false and the key stays
// unhandled.
bool QLRMainWindow::HandleKeyCommand(std::uint16_t character, std::uint16_t modifiers) {
    return mCurrentDisplay != nullptr && mCurrentDisplay->HandleKey(character, modifiers);
}

void QLRMainWindow::EnableMenus() {
    if (mCurrentDisplay != nullptr)
        mCurrentDisplay->Activate();
}

void QLRMainWindow::DisableMenus() {
    // Another document window is main: its own menus take the bar, and the display's come back
    // with this window.
    if (mCurrentDisplay != nullptr)
        mCurrentDisplay->Deactivate();
}

void QLRMainWindow::MenusRefilled() {
    if (mContainer != nullptr)
        mContainer->FillRecentGroupsMenu();
}

// ---- Messages -----------------------------------------------------------------------------------

void QLRMainWindow::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    // Messages are sorted by kind first, because the numbers are only compared within their own
    // kind. Container messages end here, whatever their number.
    if (kind == qlr_cont_message::kKind) {
        switch (number) {
        case qlr_cont_message::kGroupOpened:
            GroupOpened(static_cast<QLRUserPreferences*>(parameter));
            break;
        case qlr_cont_message::kGroupClosing:
            GroupClosing();
            break;
        case qlr_cont_message::kGroupClosed:
            // GroupClosing has already emptied the window by the time this arrives. The sidebar is
            // remade before the welcome item is selected in it, and the selection is forced so
            // that it also happens when that item is already current.
            RefreshDocuments();
            SelectItem(qlr_item::kHome, true, true);
            break;
        case qlr_cont_message::kCompteOpened:
            ListenToCompte(static_cast<QLRCompte*>(parameter));
            break;
        case qlr_cont_message::kCompteClosed:
            CompteClosed(static_cast<QLRCompte*>(parameter));
            break;
        // The account is found in two lookups, document to record id, then record id to sidebar
        // item; if either fails, nothing is selected. The selection is not forced, so an account
        // already current stays as it is.
        case qlr_cont_message::kShowCompte: {
            std::int16_t compteId = 0;
            std::int16_t itemId = 0;
            QLRUserPreferences* group = GetUserPreferences();
            if (group != nullptr && parameter != nullptr &&
                group->GetCompteIdOf(static_cast<QLRCompte*>(parameter), compteId) &&
                GetCompteItemId(compteId, itemId))
                SelectItem(itemId, false, true);
            break;
        }
        default:
            break;
        }
        return;
    }
    // The cast makes both sides the same base pointer before they are compared. A message from any
    // group other than the one being followed is ignored.
    if (kind == qlr_user_message::kKind && mGroup != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mGroup)) {
        // The preferences display that saved the settings stays as it is: only the tree follows.
        if (number == qlr_user_message::kSettingsChanged && mCurrentDisplayId != qlr_display::kGroupPreferences)
            RebuildDocumentItem();
        else if (number == qlr_user_message::kSettingsChanged)
            RebuildDocumentTree();
        else if (number == qlr_user_message::kCompteEntryAdded || number == qlr_user_message::kCompteEntryRemoved)
            RefreshDocuments();
        return;
    }
    if (kind == qlr_compte_message::kKind) {
        // The broadcaster is the account itself; the cast gives null for any other sender.
        auto* compte = dynamic_cast<QLRCompte*>(&broadcaster);
        if (compte == nullptr)
            return;
        if (number == qlr_compte_message::kOperationAdded || number == qlr_compte_message::kOperationChanged ||
            number == qlr_compte_message::kOperationDeleted)
            RecordOperation(compte, number, parameter);
        else if (number == qlr_compte_message::kTitresSet)
            CompteTitresSet(compte);
    }
}

void QLRMainWindow::GroupOpened(QLRUserPreferences* group) {
    if (group == nullptr)
        return;
    // Stop hearing a group still followed before replacing the pointer, since afterwards it could
    // no longer be unregistered.
    if (mGroup != nullptr)
        mGroup->RemoveListener(this);
    mGroup = group;
    group->AddListener(this);
    // Accounts may be open before the group is announced, so they are picked up here. The
    // container counts them from 1, and ListenToCompte skips those already followed.
    if (mContainer != nullptr)
        for (std::int32_t i = 1; i <= mContainer->CountOpenComptes(); ++i)
            ListenToCompte(mContainer->GetOpenCompte(i)->GetCompteDocument());
    RefreshDocuments();
    SelectItem(qlr_item::kGroupe, true, true);
}

void QLRMainWindow::GroupClosing() {
    // Nothing shown may reach the group once it is gone. The display asks what it has to while
    // the group is still there, though it goes whatever the answer.
    if (mCurrentItemId != qlr_item::kHome) {
        AskBeforeLeaving();
        // No state is kept, as all of them are cleared below.
        LeaveCurrentDisplay(false);
        RemoveCurrentItem();
        // With no current item left, a later selection has nothing to remove.
        mCurrentItemId = 0;
    }
    HideMessage();
    RemoveTabStrip();
    mStates.clear();
    mHistory.clear();
    mHistoryIndex = 0;
    // A display asked for on the next tick is dropped too: it may hold a pointer to an account of
    // this group.
    mLater = LaterDisplay{};
    for (QLRCompte* compte : mListenedComptes)
        compte->RemoveListener(this);
    mListenedComptes.clear();
    if (mGroup != nullptr)
        mGroup->RemoveListener(this);
    mGroup = nullptr;
    UpdateTitle();
    UpdateNavigation();
}

void QLRMainWindow::ListenToCompte(QLRCompte* compte) {
    // Each account is registered once, however often it is announced, so one RemoveListener is
    // enough to undo it.
    if (compte == nullptr || std::find(mListenedComptes.begin(), mListenedComptes.end(), compte) != mListenedComptes.end())
        return;
    compte->AddListener(this);
    mListenedComptes.push_back(compte);
}

void QLRMainWindow::CompteClosed(QLRCompte* compte) {
    if (compte == nullptr)
        return;
    const auto listened = std::find(mListenedComptes.begin(), mListenedComptes.end(), compte);
    if (listened != mListenedComptes.end()) {
        compte->RemoveListener(this);
        mListenedComptes.erase(listened);
    }
    // The display goes before the account does, and without keeping a state, which would belong to
    // a closed document.
    if (mShownDocument == compte && mCurrentDisplay != nullptr) {
        LeaveCurrentDisplay(false);
        RemoveTabStrip();
        if (mDisplayView != nullptr)
            mDisplayView->ClearSelection();
        UpdateTitle();
    }
    // Cleared even when no display was shown, so that the address of a closed account is not
    // compared later.
    if (mShownDocument == compte)
        mShownDocument = nullptr;
    DropStatesOf(compte);
    // History steps hold their document as a number made from its address, hence the cast.
    std::erase_if(mHistory, [compte](const QLRMainWindowHistoric& step) {
        return step.document == reinterpret_cast<std::int64_t>(compte);
    });
    // The index is held within the shortened history: with 5 steps and index 4, removing 2 gives
    // min(4, 2) = 2. The empty case is separate because size() - 1 would wrap around.
    mHistoryIndex = mHistory.empty() ? 0 : std::min(mHistoryIndex, mHistory.size() - 1);
    UpdateNavigation();
}

void QLRMainWindow::CompteTitresSet(QLRCompte* compte) {
    // The cast gives null both without a current item and for one that is not an account's, so
    // only the account on view is refreshed.
    auto* item = dynamic_cast<QLRMainWindowCompteItem*>(mCurrentItem.get());
    if (item == nullptr || item->GetCompte() != compte)
        return;
    if (!compte->HasTitres() && (mCurrentDisplayId == qlr_display::kComptePortefeuille ||
                                 mCurrentDisplayId == qlr_display::kCompteTitres)) {
        // The tree loses the securities' entries: the list is shown in place of the one gone.
        mCurrentItem->RemoveTree();
        // The tree is built without showing its first display, because the list is shown
        // explicitly next.
        mCurrentItem->BuildTree(false, mCurrentItemId, mCurrentItemId);
        ShowDisplay(qlr_display::kCompteList, true);
        return;
    }
    // Rebuilding shows the display again, forced, which would replace the settings display while
    // it is in use.
    if (mCurrentDisplayId == qlr_display::kComptePreferences)
        return;
    RebuildCurrentItem();
}
