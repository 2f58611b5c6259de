/*
 * Builds the main window, a sidebar with the documents tree above the current item's own tree and
 * the display area beside it, and moves it from item to item. A choice in the documents tree
 * reaches DocumentChosen, which opens a recent group or goes on to SelectItem. That one asks
 * whether the shown display may be left, makes the new item, opening its account if needed, and
 * has it build its tree. RefreshDocuments refills the documents tree together with the lists that
 * turn item ids back into accounts and recent groups.
 */
#include "app/shell/mainwindow/QLRMainWindow.h"

#include "app/shell/QLRGlobalPreferences.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindowCompteItem.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "app/shell/mainwindow/QLRMainWindowGroupeItem.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteFileNames.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPSplitView.h"
#include "framework/views/CPView.h"
#include "app/shell/QLRContainer.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/PlatformWindow.h"

#include <algorithm>

namespace {

constexpr std::int16_t kPositionId = 1;
constexpr std::uint32_t kMainWindowAttributes = cp_window::kResizable | cp_window::kClosable | cp_window::kMiniaturizable;
constexpr std::int16_t kMinimumWidth = 640;
constexpr std::int16_t kMinimumHeight = 420;
constexpr std::int32_t kLeastSidebar = 150;
// Holds for both halves of the sidebar: MakeViews keeps this much for the lower tree as well as
// for the upper one.
constexpr std::int32_t kLeastTreeHeight = 80;

constexpr std::uint32_t kFills = pane_resize::kWidth | pane_resize::kHeight;
// The width follows the window while the top margin takes up any change of height, so a bar keeps
// its own height and stays at the bottom.
constexpr std::uint32_t kAlongBottom = pane_resize::kWidth | pane_resize::kTopMargin;

// Toolbar items.
constexpr std::int16_t kBackItem = 1;
constexpr std::int16_t kForwardItem = 2;
constexpr std::int16_t kSidebarItem = 3;

std::int32_t Width(const PaneRect& r) {
    return r.right - r.left;
}

std::int32_t Height(const PaneRect& r) {
    return r.bottom - r.top;
}

std::int64_t Overlap(const PaneRect& a, const PaneRect& b) {
    const std::int64_t width = std::min<std::int32_t>(a.right, b.right) - std::max<std::int32_t>(a.left, b.left);
    const std::int64_t height = std::min<std::int32_t>(a.bottom, b.bottom) - std::max<std::int32_t>(a.top, b.top);
    // Both sides are tested before multiplying: two rectangles apart in both directions have two
    // negative sides, whose product would pass for a large overlap. Rectangles that only touch
    // give 0.
    return width > 0 && height > 0 ? width * height : 0;
}

// The visible frames of the screens as 16-bit rectangles, in the order the platform lists them;
// PlaceFrameOnScreens falls back on the first.
std::vector<PaneRect> ScreenRects() {
    std::vector<PaneRect> screens;
    for (const platform::ViewRect& frame : platform::GetScreenVisibleFrames()) {
        const auto top = static_cast<std::int16_t>(frame.y);
        const auto left = static_cast<std::int16_t>(frame.x);
        screens.push_back(PaneRect{top, left, static_cast<std::int16_t>(top + frame.height),
                                   static_cast<std::int16_t>(left + frame.width)});
    }
    return screens;
}

// The side of a sidebar, kept within what the window leaves it.
std::int32_t Bounded(std::int32_t value, std::int32_t least, std::int32_t most) {
    // When the window leaves less than `least`, `least` wins. With 150 as least and 320 as most,
    // 700 becomes 320 and 90 becomes 150; with 100 as most the result is 150.
    return std::max(least, std::min(value, std::max(least, most)));
}


}  // namespace

// Chooses the screen that shows the largest part of the frame, then shrinks and moves the frame to
// fit entirely inside it. Without any screen the frame comes back as it was.
PaneRect PlaceFrameOnScreens(const PaneRect& frame, const std::vector<PaneRect>& screens) {
    if (screens.empty())
        return frame;
    const PaneRect* screen = &screens.front();
    std::int64_t best = 0;
    for (const PaneRect& candidate : screens) {
        const std::int64_t overlap = Overlap(frame, candidate);
        // Strictly greater: the earlier screen keeps a tie, and a frame that touches no screen
        // stays with the first one.
        if (overlap > best) {
            best = overlap;
            screen = &candidate;
        }
    }
    // The size is cut down before the position is clamped, which keeps the upper bound of each
    // clamp from falling below the lower one. On a screen from 0 to 1920, a frame 800 wide at 1800
    // may start at 1120 at most, so it moves there and ends at 1920.
    const std::int32_t width = std::min(Width(frame), Width(*screen));
    const std::int32_t height = std::min(Height(frame), Height(*screen));
    const std::int32_t left = std::clamp<std::int32_t>(frame.left, screen->left, screen->right - width);
    const std::int32_t top = std::clamp<std::int32_t>(frame.top, screen->top, screen->bottom - height);
    return PaneRect{static_cast<std::int16_t>(top), static_cast<std::int16_t>(left),
                    static_cast<std::int16_t>(top + height), static_cast<std::int16_t>(left + width)};
}

// ---- Construction -------------------------------------------------------------------------------

QLRMainWindow::QLRMainWindow(QLRContainer* container, CPCommandHandler* next,
                             QLRGlobalPreferences* preferences)
    : CPWindowOwner(next), mContainer(container), mPreferences(preferences) {
    SetClosesWindow(true);
    // Stands when there are no preferences to read a position from.
    PaneRect frame = QLRGlobalPreferences::kDefaultMainWindowPosition;
    if (preferences != nullptr)
        preferences->GetMainWindowPosition(frame);
    // The saved position may belong to a screen that has since been unplugged or resized.
    frame = PlaceFrameOnScreens(frame, ScreenRects());
    auto* window = new QLRWindow(kPositionId, cp_window::kDocument, this, MacRomanText("Quillora").GetPtr(),
                                 kMainWindowAttributes, &frame);
    // Must come before MakeViews, which gets the window back through GetWindow.
    SetWindow(window);
    window->SetMinSize(kMinimumWidth, kMinimumHeight);
    MakeViews();

    window->PrepareToolbar(MacRomanText("QLRMainWindow").GetPtr());
    window->AddToolbarButton(kBackItem, MacRomanText("Précédent").GetPtr(),
                             MacRomanText("Revenir à l'affichage précédent").GetPtr(),
                             MacRomanText("mainwindow_back.png").GetPtr(), qlr_main_window_command::kBack, true);
    window->AddToolbarButton(kForwardItem, MacRomanText("Suivant").GetPtr(),
                             MacRomanText("Aller à l'affichage suivant").GetPtr(),
                             MacRomanText("mainwindow_forward.png").GetPtr(), qlr_main_window_command::kForward, true);
    window->AddToolbarButton(kSidebarItem, MacRomanText("Barre latérale").GetPtr(),
                             MacRomanText("Afficher ou masquer la barre latérale").GetPtr(),
                             MacRomanText("mainwindow_sidebar.png").GetPtr(), qlr_main_window_command::kSidebar,
                             true);
    window->InstallToolbar();

    // Listening starts only now that the views exist, as what the container announces may need
    // them.
    if (mContainer != nullptr)
        mContainer->GetContainerBroadcaster().AddListener(this);
    // A group may be open before the window is made. Without one, the sidebar is filled with the
    // home entry and the recent groups.
    if (QLRUserPreferences* group = GetUserPreferences())
        GroupOpened(group);
    else
        RefreshDocuments();
    // The sidebar shows by default when there are no preferences. The call also writes the same
    // choice back to them.
    SetSidebarVisible(preferences == nullptr || preferences->IsLeftViewVisible());
}

QLRMainWindow::~QLRMainWindow() {
    StopListening();
    // The timer goes before the display and the panes, so that it cannot fire on a window half
    // taken down.
    mLaterTimer.reset();
    // The window goes whatever the answer; the display is still whole while it asks.
    AskBeforeLeaving();
    if (mCurrentDisplay != nullptr) {
        // The state is asked for and dropped: the window and its states go together.
        mCurrentDisplay->Deactivate();
        mCurrentDisplay->SaveDisplayState();
    }
    LeaveCurrentDisplay(false);
    RemoveCurrentItem();
    HideMessage();
    RemoveTabStrip();
    CPWindow* window = GetWindow();
    if (mPreferences != nullptr && window != nullptr) {
        // Saved while the splits still exist: the divider positions are read from them, and they
        // are deleted just below.
        PaneRect frame;
        window->GetFrameRect(frame);
        mPreferences->SetMainWindowPosition(frame);
        if (mSidebarSplit != nullptr && mMainSplit != nullptr)
            mPreferences->SetLeftSplitterPosition(mMainSplit->GetDividerPosition(1),
                                                  mSidebarSplit->GetDividerPosition(1));
    }
    // Inner panes go before the ones that hold them: the right bottom view sits in the bottom bar,
    // that bar in the right pane, and the right pane in the main split. A new pane has to take its
    // place in this order.
    DeletePane(mRightBottomView);
    DeletePane(mBottomBar);
    DeletePane(mDisplayHost);
    DeletePane(mRightPane);
    DeletePane(mLeftBottomBar);
    DeletePane(mDisplayView);
    DeletePane(mDocumentsView);
    DeletePane(mSidebarSplit);
    DeletePane(mLeftPane);
    DeletePane(mMainSplit);
}

void QLRMainWindow::MakeViews() {
    CPWindow* window = GetWindow();
    PaneRect bounds;
    window->GetContentBounds(bounds);
    const std::int32_t width = Width(bounds);
    const std::int32_t height = Height(bounds);
    // Sizes for a first start; saved positions replace them when there are preferences.
    std::int32_t sidebar = 220;
    std::int32_t trees = 200;
    if (mPreferences != nullptr)
        mPreferences->GetLeftSplitterPosition(sidebar, trees);
    // The sidebar gets half the window at most: in a window 1000 wide, a saved 700 becomes 500.
    sidebar = Bounded(sidebar, kLeastSidebar, width / 2);
    const std::int32_t treesHeight = height - kBottomBarHeight;
    // With 400 for the two trees, the upper one is held between 80 and 320, so that the lower one
    // keeps its 80 too.
    trees = Bounded(trees, kLeastTreeHeight, treesHeight - kLeastTreeHeight);

    mMainSplit = new CPSplitView(window, nullptr, 1, 0, 0, width, height, kFills, 0);
    mLeftPane = new CPContainerView(nullptr, mMainSplit, 1, 0, 0, sidebar, height, 0);
    // One unit is left between the panes for the divider: with a width of 1000 and a sidebar of
    // 220, the right pane starts at 221 and is 779 wide.
    mRightPane = new CPContainerView(nullptr, mMainSplit, 2, sidebar + 1, 0, width - sidebar - 1, height, 0);
    mMainSplit->SetDividerPosition(1, sidebar);
    // Another name for the right pane and not a pane of its own, so the destructor deletes it only
    // as mRightPane.
    mContentPane = mRightPane;

    mSidebarSplit = new CPSplitView(nullptr, mLeftPane, 1, 0, 0, sidebar, treesHeight, kFills, 1);
    mDocumentsView = new QLRMainWindowDocumentsView(this, mSidebarSplit, 1, 0, 0, sidebar, trees, 0);
    mDisplayView =
        new QLRMainWindowDisplayView(this, mSidebarSplit, 2, 0, trees + 1, sidebar, treesHeight - trees - 1, 0);
    mSidebarSplit->SetDividerPosition(1, trees);
    mLeftBottomBar = new CPWindowBottomView(nullptr, mLeftPane, 2, 0, treesHeight, sidebar, kBottomBarHeight,
                                            kAlongBottom);

    const std::int32_t right = width - sidebar - 1;
    // The host starts at the full height above the bottom bar; LayoutDisplayArea lowers its top
    // when a tab strip or a message appears. The left height serves here as well, since both
    // bottom bars are equally high.
    mDisplayHost = new CPContainerView(nullptr, mRightPane, 1, 0, 0, right, treesHeight, kFills);
    mBottomBar = new CPWindowBottomView(nullptr, mRightPane, 2, 0, treesHeight, right, kBottomBarHeight,
                                        kAlongBottom);
    mRightBottomView = new CPContainerView(nullptr, mBottomBar, 1, 0, 0, right, kBottomBarHeight, pane_resize::kWidth);
}

// Stacks what is present from the top down, the tab strip, then the message bar, then the display
// host with the rest. It has to run again whenever the strip or the message comes or goes, as the
// host's frame depends on both.
void QLRMainWindow::LayoutDisplayArea() {
    if (mRightPane == nullptr)
        return;
    PaneRect bounds;
    mRightPane->GetContentBounds(bounds);
    const std::int32_t width = Width(bounds);
    std::int32_t top = 0;
    if (mTabStrip != nullptr) {
        mTabStrip->SetFrame(PaneRect{0, 0, static_cast<std::int16_t>(QLRMainWindowSegmentTopView::kHeight),
                                     static_cast<std::int16_t>(width)},
                            true);
        top += QLRMainWindowSegmentTopView::kHeight;
    }
    if (mMessage != nullptr) {
        mMessage->SetFrame(PaneRect{static_cast<std::int16_t>(top), 0,
                                    static_cast<std::int16_t>(top + QLRMainWindowMessageBar::kHeight),
                                    static_cast<std::int16_t>(width)},
                           true);
        top += QLRMainWindowMessageBar::kHeight;
    }
    // In a window too low for everything the host ends where it begins, with a height of 0 rather
    // than a negative one.
    const std::int32_t bottom = std::max(top, Height(bounds) - kBottomBarHeight);
    mDisplayHost->SetFrame(PaneRect{static_cast<std::int16_t>(top), 0, static_cast<std::int16_t>(bottom),
                                    static_cast<std::int16_t>(width)},
                           true);
}

QLRWindow* QLRMainWindow::GetMainWindow() const {
    // The cast holds because the constructor sets a QLRWindow as the window; another class set
    // there would break it.
    return static_cast<QLRWindow*>(const_cast<QLRMainWindow*>(this)->GetWindow());
}

CPMenuBar* QLRMainWindow::GetMenuBar() const {
    return mContainer != nullptr ? mContainer->GetMenuBar() : nullptr;
}

bool QLRMainWindow::IsSidebarVisible() const {
    return mMainSplit != nullptr && !mMainSplit->IsPaneCollapsed(1);
}

// Pane 1 of the main split is the left one. The choice is stored at once rather than when the
// window closes.
void QLRMainWindow::SetSidebarVisible(bool visible) {
    if (mMainSplit == nullptr)
        return;
    if (visible)
        mMainSplit->UncollapsePane(1, false);
    else
        mMainSplit->CollapsePane(1, false);
    if (mPreferences != nullptr)
        mPreferences->SetLeftViewVisible(visible);
}

void QLRMainWindow::UpdateTitle() {
    CPWindow* window = GetWindow();
    if (window == nullptr)
        return;
    CPPString title = MacRomanText("Quillora");
    Str255 second;
    // A length of 0 makes the title empty beforehand, so the window shows "Quillora" alone when
    // there is no display or it gives no title. A display titled "Budget" gives "Quillora -
    // Budget".
    second[0] = 0;
    if (mCurrentDisplay != nullptr)
        mCurrentDisplay->GetTitle(second);
    if (second[0] != 0) {
        title.Append(MacRomanText(" - ").GetPtr());
        title.Append(second);
    }
    window->SetTitle(title.GetPtr());
    // What is shown, for tools that watch the program from outside: the sidebar's item, the
    // display (0 for an empty area) and the family of the tab strip above it (0 for none).
    if (platform::PlatformWindow* shown = window->GetNSWindow()) {
        shown->SetInspectedValue("qlrItemId", mCurrentItemId);
        shown->SetInspectedValue("qlrDisplayId", mCurrentDisplay != nullptr ? mCurrentDisplayId : 0);
        shown->SetInspectedValue("qlrFamilyId", mTabStrip != nullptr ? mTabStrip->GetFamilyId() : 0);
    }
}

// ---- The documents sidebar ----------------------------------------------------------------------

QLRUserPreferences* QLRMainWindow::GetUserPreferences() const {
    if (mContainer == nullptr)
        return nullptr;
    QLRContainerGroup* group = mContainer->GetUserPreferences();
    return group != nullptr ? group->GetGroupDocument() : nullptr;
}

CPHierarchicView* QLRMainWindow::GetDocumentsView() const {
    return mDocumentsView;
}

// Rebuilds the documents tree: the home entry, then either the open group with its accounts or,
// without a group, the recent ones. Item ids are given out again here, so an id is good only
// against the lists filled by the latest call.
void QLRMainWindow::RefreshDocuments() {
    if (mDocumentsView == nullptr)
        return;
    mDocumentsView->SetAllExpanded(0, true);
    // Everything goes, then comes back as it stands now.
    while (mDocumentsView->CountChildItems(0) > 0) {
        CPHierarchicViewItem item;
        bool expanded = false;
        std::int64_t ref = 0;
        // The first entry is removed each time until none is left. A failure ends the loop, which
        // would otherwise never finish because the count no longer falls.
        if (!mDocumentsView->GetNthChildItem(0, 1, item, expanded, ref) || !mDocumentsView->RemoveItem(ref))
            break;
    }
    // Emptied along with the entries they describe, otherwise an item id could lead to an account
    // or a group of the former tree.
    mComptes.clear();
    mRecentGroups.clear();

    std::int64_t ref = 0;
    CPHierarchicViewItem home;
    home.FromData(qlr_item::kHome, MacRomanText("Accueil").GetPtr(), QLRMainWindowDocumentsView::kIconAccueil, true);
    mDocumentsView->InsertItem(0, home, ref);

    QLRUserPreferences* group = GetUserPreferences();
    if (group != nullptr) {
        CPFileSpec file;
        group->GetFileSpec(file);
        CPHierarchicViewItem entry;
        entry.FromData(qlr_item::kGroupe, GetFileSpecName(file, false).GetPtr(), QLRMainWindowDocumentsView::kIconGroupe,
                       true);
        std::int64_t groupRef = 0;
        mDocumentsView->InsertGroup(0, entry, groupRef);
        const std::int32_t count = group->CountComptes();
        for (std::int32_t position = 1; position <= count; ++position) {
            QLRMainWindowCompteInfos infos;
            infos.position = position;
            group->GetCompteIdAt(position, infos.compteId);
            // Positions start at 1 and ids at kFirstCompte: the first account gets kFirstCompte
            // itself, the third kFirstCompte + 2.
            infos.itemId = static_cast<std::int16_t>(qlr_item::kFirstCompte + position - 1);
            Str255 name;
            name[0] = 0;
            if (CPResourceSet* set = group->GetComptesSet())
                set->GetName(infos.compteId, name);
            CPHierarchicViewItem compte;
            // An entry is named by its account's file: the sidebar shows the account's name.
            compte.FromData(infos.itemId, WithoutCptExtension(name).GetPtr(),
                            QLRMainWindowDocumentsView::kIconCompte, true);
            mDocumentsView->InsertItem(groupRef, compte, infos.ref);
            // Kept only after the insertion, which fills in the entry's reference.
            mComptes.push_back(infos);
        }
        mDocumentsView->SetItemExpanded(groupRef, true);
    } else if (mPreferences != nullptr) {
        // When the recent list is empty, the last group alone stands in for it, if there is one.
        mRecentGroups = mPreferences->GetRecentGroups();
        CPFileSpec last;
        if (mRecentGroups.empty() && mPreferences->GetLastGroup(last))
            mRecentGroups.push_back(last);
        const std::vector<CPPString> titles = RecentGroupTitles(mRecentGroups);
        for (std::size_t i = 0; i < mRecentGroups.size(); ++i) {
            CPHierarchicViewItem recent;
            // The id carries the index in mRecentGroups, and DocumentChosen subtracts kFirstRecent
            // to find it again. Entries and list must therefore keep the same order.
            recent.FromData(static_cast<std::int16_t>(qlr_item::kFirstRecent + i), titles[i].GetPtr(),
                            QLRMainWindowDocumentsView::kIconGroupe, true);
            mDocumentsView->InsertItem(0, recent, ref);
        }
    }
    // The entry selected before was removed with the others, so the current item is selected again
    // by its id.
    if (mCurrentItemId != 0)
        mDocumentsView->SelectByID(mCurrentItemId);
}

bool QLRMainWindow::GetCompteItemId(std::int16_t compteId, std::int16_t& itemId) const {
    for (const QLRMainWindowCompteInfos& infos : mComptes) {
        // An account id of 0 matches nothing, even if an entry holds it; itemId is then left
        // untouched.
        if (infos.compteId == compteId && compteId != 0) {
            itemId = infos.itemId;
            return true;
        }
    }
    return false;
}

// Recent groups are opened and never become the current item. The other entries go through
// SelectItem, inside the container's RunUserOpening when there is a container.
void QLRMainWindow::DocumentChosen(std::int16_t itemId) {
    if (qlr_item::IsRecent(itemId)) {
        OpenRecentGroup(static_cast<std::size_t>(itemId - qlr_item::kFirstRecent));
        return;
    }
    // An account shown may have to be opened: a person's request like the others.
    if (mContainer == nullptr) {
        SelectItem(itemId, false, true);
        return;
    }
    mContainer->RunUserOpening([&] {
        SelectItem(itemId, false, true);
        return true;
    });
}

void QLRMainWindow::OpenRecentGroup(std::size_t index) {
    // An index from a tree filled earlier may lie beyond the present list, and is ignored.
    if (index >= mRecentGroups.size() || mContainer == nullptr)
        return;
    // A group gone is never made anew: it leaves the list.
    const CPFileSpec file = mRecentGroups[index];
    if (mContainer->OpenGroupForUser(file, true))
        return;
    // A group that failed to open but whose file is still there stays in the sidebar, which is
    // left as it is.
    if (!FileSpecIsFile(file))
        RefreshDocuments();
}

// ---- Items --------------------------------------------------------------------------------------

QLRCompte* QLRMainWindow::OpenCompteOfItem(std::int16_t itemId) {
    // The item id is looked up in mComptes, which gives the account's position in the group. Null
    // without a group, for an id not in the list, or when the account does not open.
    QLRUserPreferences* group = GetUserPreferences();
    if (group == nullptr)
        return nullptr;
    for (const QLRMainWindowCompteInfos& infos : mComptes) {
        if (infos.itemId != itemId)
            continue;
        // An account open already is taken as it is: the group would show it again.
        const auto position = static_cast<std::int32_t>(infos.position);
        QLRCompte* compte = nullptr;
        if (group->FindOpenCompte(position, compte, false))
            return compte;
        return group->OpenCompte(position, false);
    }
    return nullptr;
}

// Making an account's item may open the account, so SelectItem calls this only once leaving the
// shown display is agreed. Null for a group entry without a group, an account that did not open,
// or an id of no known kind.
std::unique_ptr<QLRMainWindowDocumentItem> QLRMainWindow::MakeItem(std::int16_t itemId) {
    if (itemId == qlr_item::kHome)
        return std::make_unique<QLRMainWindowHomeItem>(this, mDisplayView);
    if (itemId == qlr_item::kGroupe) {
        QLRUserPreferences* group = GetUserPreferences();
        return group != nullptr ? std::make_unique<QLRMainWindowGroupeItem>(this, mDisplayView, group) : nullptr;
    }
    if (qlr_item::IsCompte(itemId)) {
        QLRCompte* compte = OpenCompteOfItem(itemId);
        return compte != nullptr ? std::make_unique<QLRMainWindowCompteItem>(this, mDisplayView, compte, itemId)
                                 : nullptr;
    }
    return nullptr;
}

void QLRMainWindow::RemoveCurrentItem() {
    // The tree's selection moves as its entries go: nothing is shown for it.
    QLRScopedFlag removing(mRemovingItem);
    if (mCurrentItem != nullptr)
        mCurrentItem->RemoveTree();
    mCurrentItem.reset();
}

void QLRMainWindow::SelectItem(std::int16_t itemId, bool force, bool show) {
    // Selecting in the documents tree below can lead back here, and a nested call does nothing.
    // Choosing the current item again does nothing either, unless forced.
    if (mSelectingItem || (itemId == mCurrentItemId && mCurrentItem != nullptr && !force))
        return;
    QLRScopedFlag selecting(mSelectingItem);
    // Before anything of the next item is made: its account may open, its tree replaces this one.
    if (!MayLeaveShownDisplay())
        return;
    const QLRScopedFlag granted(mLeaveGranted);
    // Made while the current item is still in place: when it fails, the item and its tree are as
    // they were and only the sidebar's selection has to be put back.
    std::unique_ptr<QLRMainWindowDocumentItem> item = MakeItem(itemId);
    if (item == nullptr) {
        // What cannot be shown leaves the sidebar on the item current before.
        if (mDocumentsView != nullptr && mCurrentItemId != 0)
            mDocumentsView->SelectByID(mCurrentItemId);
        return;
    }
    // Both ids are read before they change, because BuildTree is told what was shown before.
    const std::int16_t previousItem = mCurrentItemId;
    const std::int16_t previousDisplay = mCurrentDisplayId;
    RemoveCurrentItem();
    mCurrentItem = std::move(item);
    mCurrentItemId = itemId;
    if (mDocumentsView != nullptr)
        mDocumentsView->SelectByID(itemId);
    mCurrentItem->BuildTree(show, previousItem, previousDisplay);
}

// Builds the current item's tree again without letting it show a display, then shows the current
// display anew.
void QLRMainWindow::RebuildCurrentItem() {
    if (mCurrentItem == nullptr)
        return;
    mCurrentItem->RemoveTree();
    mCurrentItem->BuildTree(false, mCurrentItemId, mCurrentItemId);
    ShowDisplay(mCurrentDisplayId, true);
}

void QLRMainWindow::RebuildDocumentItem() {
    if (mCurrentItem == nullptr)
        return;
    // Read before the tree goes, so that the display shown again is the one from before the
    // rebuild, whatever becomes of the current id meanwhile.
    const std::int16_t shown = mCurrentDisplayId;
    mCurrentItem->RemoveTree();
    mCurrentItem->BuildTree(false, mCurrentItemId, mCurrentItemId);
    ShowDisplay(shown, true);
}

// Unlike the two rebuilds above, it does not call ShowDisplay: the tree alone is made again, then
// the section of the current display is opened and its entry selected.
void QLRMainWindow::RebuildDocumentTree() {
    if (mCurrentItem == nullptr)
        return;
    mCurrentItem->RemoveTree();
    mCurrentItem->BuildTree(false, mCurrentItemId, mCurrentItemId);
    ExpandSectionOf(mCurrentDisplayId);
    SelectDisplayInTree(mCurrentDisplayId);
}

void QLRMainWindow::RefreshItemEntries(std::int16_t kind, std::int64_t entryId) {
    if (mCurrentItem != nullptr)
        mCurrentItem->RefreshEntries(kind, entryId);
}

QLRDisplayDocument QLRMainWindow::CurrentDocument() const {
    if (mCurrentItem != nullptr)
        return mCurrentItem->GetDocument();
    // Without a current item the document is the open group, if any, and no account.
    QLRDisplayDocument document;
    document.group = GetUserPreferences();
    return document;
}
