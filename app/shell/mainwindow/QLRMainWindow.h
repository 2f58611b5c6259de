#pragma once
// The main window: on the left the documents sidebar ("Groupes & Comptes") over the display tree
// ("Affichages"); on the right, from top to bottom, the family tab strip, the message bar, the
// display (built by the display registry for the current sidebar item) and the bottom bar, whose
// right part the displays fill; back, forward and the sidebar in the window's toolbar.
//
// It follows the application container ('CONT': the group opened, closing and closed; accounts
// registered, closed and shown), the open group ('USER') and the open accounts ('CPTE'), and
// keeps the states of the displays it left, recording in those of an account what the account
// added, changed and deleted while they were hidden. Its commands: its own, then the current
// display's, then the open group's, then the container's.

#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindowRecords.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/views/CPWindow.h"
#include "model/records/AccountingRecords.h"
#include "platform/time/Timer.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPContainerView;
class CPHierarchicView;
class CPMenuBar;
class CPPane;
class CPSplitView;
class CPWindowBottomView;
class QLRContainer;
class QLRDisplayState;
class QLRGlobalPreferences;
class QLRMainWindowDisplay;
class QLRMainWindowDisplayView;
class QLRMainWindowDocumentItem;
class QLRMainWindowDocumentsView;
class QLRMainWindowMessageBar;
class QLRMainWindowSegmentTopView;
class QLRCompte;
class QLRUserPreferences;
class QLRWindow;

// One listing request for the invoices display.
struct QLRFacturesRequest {
    std::uint8_t selectors[4] = {0, 0, 0, 0};
    std::int16_t articleId = 0;
    std::int16_t clientId = 0;
    std::uint8_t dateKind = 0;
    std::int16_t period[4] = {0, 0, 0, 0};
};

// Where a saved window frame is put back: on the screen it overlaps most (the first one when it
// overlaps none), moved to lie whole on it and shrunk to it when larger.
PaneRect PlaceFrameOnScreens(const PaneRect& frame, const std::vector<PaneRect>& screens);

class QLRMainWindow : public CPWindowOwner, public CPListener, private platform::TimerTarget {
public:
    static constexpr std::int32_t kBottomBarHeight = 22;

    // The window at its saved frame, listening to the container (its next handler); the sidebar
    // shows the welcome item and the recent groups (or the open group); nothing is shown yet.
    QLRMainWindow(QLRContainer* container, CPCommandHandler* next, QLRGlobalPreferences* preferences);
    // The current display's state saved and dropped, the frame and the sidebar's place stored.
    ~QLRMainWindow() override;

    // ---- Sidebar items ----
    // Makes the item current: the item shown before removes its tree and goes, the new one builds
    // its tree (showing its first display when asked). Nothing when it is current already,
    // unless forced.
    virtual void SelectItem(std::int16_t itemId, bool force, bool show);
    std::int16_t GetCurrentItemId() const { return mCurrentItemId; }
    QLRMainWindowDocumentItem* GetCurrentItem() const { return mCurrentItem.get(); }
    // The current item's tree made again without showing, then its display shown again, forced.
    virtual void RebuildCurrentItem();
    // The same, the item passing its own id as the item and display shown before.
    virtual void RebuildDocumentItem();
    // The current item's tree made again with the display shown left as it is, its entry
    // selected again: the settings changed from the display itself.
    void RebuildDocumentTree();
    virtual void RefreshItemEntries(std::int16_t kind, std::int64_t entryId);
    // The sidebar item of the group's account of that record id.
    bool GetCompteItemId(std::int16_t compteId, std::int16_t& itemId) const;
    // The sidebar entry chosen by the user: a recent group opens, an item becomes current; while
    // the container runs another opening for a person, nothing happens.
    void DocumentChosen(std::int16_t itemId);
    // The documents sidebar made again from the recent groups or the open group.
    void RefreshDocuments();
    const std::vector<QLRMainWindowCompteInfos>& GetComptesInfos() const { return mComptes; }
    CPHierarchicView* GetDocumentsView() const;
    QLRMainWindowDisplayView* GetDisplayView() const { return mDisplayView; }
    QLRUserPreferences* GetUserPreferences() const;
    QLRContainer* GetContainer() const { return mContainer; }
    // Kept while the window is open: whether "Paramètres du groupe" and "Paramètres du compte"
    // were expanded when last left; false at first.
    bool IsGroupSettingsExpanded() const { return mGroupSettingsExpanded; }
    void SetGroupSettingsExpanded(bool expanded) { mGroupSettingsExpanded = expanded; }
    bool IsCompteSettingsExpanded() const { return mCompteSettingsExpanded; }
    void SetCompteSettingsExpanded(bool expanded) { mCompteSettingsExpanded = expanded; }

    // ---- Displays ----
    // Builds and shows the display of that id for the current item; nothing when it is shown
    // already and not forced, or while a display is being built. An id nobody builds leaves the
    // area empty and the display tree without selection.
    virtual void ShowDisplay(std::int16_t displayId, bool forced);
    // The item selected, then the display shown; the display shown before is asked once whether
    // it may go.
    void ShowItemDisplay(std::int16_t itemId, std::int16_t displayId, bool forced);
    // On the next tick: ShowItemDisplay.
    void ShowDisplayLater(std::int16_t itemId, std::int16_t displayId, bool forced);
    // The display shown asked whether it may go (QLRMainWindowDisplay::MayLeave), once for one
    // change of what the window shows: the item, the display or the history. When it stays, the
    // sidebar and the tab strip show it again and the answer is false. True without a display.
    bool MayLeaveShownDisplay();
    // "Voir dans la Liste": the account's item selected, its operation list shown and the
    // operation selected there. The display asking goes on the way.
    void ShowOperationInList(QLRCompte& compte, std::uint32_t operation);
    // The same on the next tick: for a display that asks it from inside its own handling.
    void ShowOperationInListLater(QLRCompte& compte, std::uint32_t operation);
    bool HasDisplayLater() const { return mLater.pending; }
    // The tick: what ShowDisplayLater asked.
    void RunDisplayLater();
    std::int16_t GetCurrentDisplayId() const { return mCurrentDisplayId; }
    QLRMainWindowDisplay* GetCurrentDisplay() const { return mCurrentDisplay; }
    // The state kept for that identity; null when none.
    QLRDisplayState* FindDisplayState(std::int16_t itemId, std::int16_t displayId, const void* document) const;
    std::size_t CountDisplayStates() const { return mStates.size(); }
    // The right part of the bottom bar, where displays put their controls.
    CPContainerView* GetRightBottomView() const { return mRightBottomView; }
    QLRMainWindowSegmentTopView* GetSegmentTopView() const { return mTabStrip; }
    // A display going tells the window.
    void DisplayGoing(QLRMainWindowDisplay* display);

    // ---- Message bar ----
    // A one-line message of a kind above the display, with a button sending the command to the
    // handler (no button without a title); it replaces one shown before.
    void ShowMessage(std::int16_t kind, ConstStringPtr text, ConstStringPtr buttonTitle, CPCommandHandler* handler,
                     std::int32_t command);
    void HideMessage();
    bool HasMessage() const { return mMessage != nullptr; }
    // 0 without a message.
    std::int16_t GetMessageKind() const;
    QLRMainWindowMessageBar* GetMessageBar() const { return mMessage; }

    // ---- History ----
    bool CanGoBack() const;
    bool CanGoForward() const;
    void GoBack();
    void GoForward();
    const std::vector<QLRMainWindowHistoric>& GetHistory() const { return mHistory; }

    // ---- One-shot requests from one display to the next ----
    void SetPendingFacturesRequest(const QLRFacturesRequest& request);
    bool TakePendingFacturesRequest(QLRFacturesRequest& request);
    void SetPendingTiers(std::int16_t tiersId);
    bool TakePendingTiers(std::int16_t& tiersId);
    void SetPendingTVAReportInfos(const QLRTVAReportInfos& infos);
    bool TakePendingTVAReportInfos(QLRTVAReportInfos& infos);

    // ---- Window ----
    QLRWindow* GetMainWindow() const;
    CPContainerView* GetContentPane() const { return mContentPane; }
    CPMenuBar* GetMenuBar() const;
    // The display refilled menus 1 and 2: the window adds its recent groups again.
    void MenusRefilled();
    bool IsSidebarVisible() const;
    void SetSidebarVisible(bool visible);
    // The window title: "Quillora", then " - " and the display's title when it has one.
    void UpdateTitle();

    // Close (4), back, forward, sidebar and home are the window's; the rest goes to the display,
    // then the group, then the next handler. Nothing that nobody answers stays enabled.
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& marked) override;
    bool ObeyCommand(std::int32_t command) override;
    bool HandleKeyCommand(std::uint16_t character, std::uint16_t modifiers) override;
    // The display's menus come with the window made main, and go when another window is.
    void EnableMenus() override;
    void DisableMenus() override;
    // The window stays open while the display shown stays.
    bool WindowShouldClose() override;

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    struct KeptState;
    struct LaterDisplay {
        bool pending = false;
        std::int16_t itemId = 0;
        std::int16_t displayId = 0;
        bool forced = false;
        // An operation to show in its account's list instead.
        QLRCompte* compte = nullptr;
        std::uint32_t operation = 0;
    };
    void ArmLater();

    void SpendIdleTime() override;
    void MakeViews();
    void LayoutDisplayArea();
    // The item of that id for the open group, or null.
    std::unique_ptr<QLRMainWindowDocumentItem> MakeItem(std::int16_t itemId);
    QLRCompte* OpenCompteOfItem(std::int16_t itemId);
    QLRDisplayDocument CurrentDocument() const;
    void RemoveCurrentItem();
    // The current display deactivated, its state kept (when asked), then deleted with its container.
    void LeaveCurrentDisplay(bool keepState);
    void KeepState(std::unique_ptr<QLRDisplayState> state);
    void DropStatesOf(const void* document);
    void RecordOperation(QLRCompte* compte, std::int32_t number, void* parameter);
    void PlaceTabStrip(std::int16_t familyId, std::int16_t displayId);
    void RemoveTabStrip();
    void ExpandSectionOf(std::int16_t displayId);
    void SelectDisplayInTree(std::int16_t displayId);
    // The display tree's entry and the strip's tab of the display shown.
    void SelectShownDisplay();
    // The display shown asks before it goes, when it cannot stay (the group closing, the window
    // going).
    void AskBeforeLeaving();
    void PushHistory();
    void GoTo(std::size_t index);
    void UpdateNavigation();
    void GroupOpened(QLRUserPreferences* group);
    void GroupClosing();
    void CompteClosed(QLRCompte* compte);
    void OpenRecentGroup(std::size_t index);
    void ListenToCompte(QLRCompte* compte);
    void CompteTitresSet(QLRCompte* compte);

    QLRContainer* mContainer;
    QLRGlobalPreferences* mPreferences;

    CPSplitView* mMainSplit = nullptr;
    CPContainerView* mContentPane = nullptr;
    CPContainerView* mLeftPane = nullptr;
    CPSplitView* mSidebarSplit = nullptr;
    QLRMainWindowDocumentsView* mDocumentsView = nullptr;
    QLRMainWindowDisplayView* mDisplayView = nullptr;
    CPWindowBottomView* mLeftBottomBar = nullptr;
    CPContainerView* mRightPane = nullptr;
    CPContainerView* mDisplayHost = nullptr;
    CPWindowBottomView* mBottomBar = nullptr;
    CPContainerView* mRightBottomView = nullptr;
    QLRMainWindowSegmentTopView* mTabStrip = nullptr;
    QLRMainWindowMessageBar* mMessage = nullptr;

    std::unique_ptr<QLRMainWindowDocumentItem> mCurrentItem;
    std::int16_t mCurrentItemId = 0;
    QLRMainWindowDisplay* mCurrentDisplay = nullptr;
    CPContainerView* mCurrentContainer = nullptr;
    // The document the current display was built for.
    const void* mShownDocument = nullptr;
    std::int16_t mCurrentDisplayId = 0;
    bool mBuildingDisplay = false;
    // While an item is being made current, another is not.
    bool mSelectingItem = false;
    // While the current item's tree is being removed, no display is built.
    bool mRemovingItem = false;
    // While the display shown asks whether it may go, and while a change it agreed to runs.
    bool mAskingToLeave = false;
    bool mLeaveGranted = false;
    std::vector<std::unique_ptr<QLRDisplayState>> mStates;
    std::vector<QLRMainWindowCompteInfos> mComptes;
    // The recent groups' files as the sidebar lists them.
    std::vector<CPFileSpec> mRecentGroups;
    QLRUserPreferences* mGroup = nullptr;
    std::vector<QLRCompte*> mListenedComptes;

    std::vector<QLRMainWindowHistoric> mHistory;
    std::size_t mHistoryIndex = 0;
    bool mWalkingHistory = false;

    LaterDisplay mLater;
    std::unique_ptr<platform::RunLoopTimer> mLaterTimer;

    bool mHasFacturesRequest = false;
    QLRFacturesRequest mFacturesRequest;
    bool mHasTiers = false;
    std::int16_t mTiers = 0;
    bool mHasTVAReportInfos = false;
    QLRTVAReportInfos mTVAReportInfos;

    bool mGroupSettingsExpanded = false;
    bool mCompteSettingsExpanded = false;
};
