/*
 * Shows an account's operations as a main-window pane, either complete, with balances and totals,
 * or as a smaller sub-display whose toolbar may sit in a host. BuildPane creates the views for
 * both forms, and they are reached later through the list's getters. Rebuild prefers cached rows
 * to fresh ones and records which it used; RestoreDisplayState relies on that to replay changes
 * and restore the selection. Each edit made through this pane ends with a check of the pointing
 * dates, whose warning is governed by one armed flag. Jumping to another account replaces the
 * pane, so only locals are used afterwards.
 */
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"

#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/views/QLRCompteListPanels.h"
#include "app/account/views/QLRCompteListView.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPView.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPViewToolbarView.h"

#include <utility>

namespace {

namespace resize = pane_resize;

// Activate loads the pane's own definition into menu 2, and Deactivate puts definition 130 back
// there.
constexpr std::int32_t kEditMenuPosition = 2;
constexpr std::int32_t kStandardEditDefinition = 130;
constexpr std::int32_t kInsertListeBefore = 3;
// These ids are for the complete pane. The sub-display numbers its views separately: 1 for the
// toolbar, 2 for the list and 3 for the display view. The bottom bar uses its id in both forms.
constexpr std::uint32_t kSoldesPaneID = 1;
constexpr std::uint32_t kToolbarPaneID = 2;
constexpr std::uint32_t kListPaneID = 3;
constexpr std::uint32_t kDisplayPaneID = 4;
constexpr std::uint32_t kTotauxPaneID = 5;
constexpr std::uint32_t kBottomPaneID = 6;

// One image pull-down of the toolbar: the menu it opens and the command it sends to the list.
struct ListPullDown {
    const char* image;
    const char* toolTip;
    std::int16_t menuID;
    std::int32_t command;
};

// The order counts twice: it is the order in the toolbar, and a row's index is also its index in
// mPullDowns. A row beyond kPullDownCount does not compile, while a missing one would leave an
// entry with null texts.
constexpr ListPullDown kListPullDowns[QLRMainWindowCompteListDisplay::kPullDownCount] = {
    {"vtb_montrer_arrow.png", "Rechercher des opérations", 49, 3124},
    {"vtb_colors_arrow.png", "Choisir la couleur d'affichage des opérations", 43, QLRCompteList::kColorsCommand},
    {"vtb_newOp_arrow.png", "Ajouter de nouvelles opérations", 136, 3110},
    {"vtb_newSousOp_arrow.png", "Ajouter des sous-opérations aux opérations", 137, 3111},
    {"vtb_smallNote_arrow.png", "Associer des notes aux opérations", 141, 3117},
    {"vtb_enclosure_arrow.png", "Associer des pièces jointes aux opérations", 142, 3112},
    {"vtb_action_arrow.png", "Actions applicables aux opérations", 76, 3126},
};
// Index of the colours row above, which is the second, hence 1. GetColorsPullDown depends on it,
// so inserting a row before the colours means raising it.
constexpr std::int16_t kColorsPullDown = 1;
constexpr std::int32_t kCotisationsCommand = 3127;

// Returns the bounds by value so that they can initialise a constant at the point of use.
PaneRect ContentBounds(CPContainerView& container) {
    PaneRect bounds;
    container.GetContentBounds(bounds);
    return bounds;
}

}  // namespace

// The complete form: mSub keeps its default and no toolbar host is passed, since the toolbar goes
// in the container itself.
QLRMainWindowCompteListDisplay::QLRMainWindowCompteListDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                               std::int16_t displayId, CPContainerView* container,
                                                               QLRCompte& compte)
    : QLRCompteList(compte),
      QLRMainWindowCompteDisplay_T<QLRCompteList>(owner, itemId, displayId, container, compte, this),
      mDateWarningArmed(true) {
    BuildPane(container, nullptr);
}

// The sub-display form. mSub is set in the initialiser list because BuildPane reads it to choose
// the layout.
QLRMainWindowCompteListDisplay::QLRMainWindowCompteListDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                               std::int16_t displayId, CPContainerView* container,
                                                               QLRCompte& compte, SubForm form)
    : QLRCompteList(compte),
      QLRMainWindowCompteDisplay_T<QLRCompteList>(owner, itemId, displayId, container, compte, this),
      mDateWarningArmed(true),
      mSub(true) {
    // Without a host the toolbar goes in the container, and BuildPane recognises this case by
    // comparing the two pointers.
    BuildPane(container, form.host != nullptr ? form.host : container);
}

// Creates the views, then the toolbar's items, then opens the list. The toolbarHost argument is
// read only in the sub-display form, where it must not be null.
void QLRMainWindowCompteListDisplay::BuildPane(CPContainerView* container, CPContainerView* toolbarHost) {
    QLRCompte& compte = GetCompte();
    QLRMainWindow* owner = mOwner;
    const PaneRect bounds = ContentBounds(*container);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    const std::int16_t totaux = QLRCompteListTotauxView::kHeight;

    // Kept as a local in both branches because the display view is built on the list view further
    // down.
    QLRCompteListView* listView = nullptr;
    if (!mSub) {
        new QLRCompteListSoldesView(compte, *this, nullptr, container, kSoldesPaneID, 0, 0, width,
                                    QLRCompteListSoldesView::kHeight, resize::kWidth);
        mToolbar = new CPViewToolbarView(nullptr, container, kToolbarPaneID, 0, kToolbarTop, width, kToolbarHeight,
                                         resize::kWidth, 0);
        // The list overlaps the toolbar by one point and leaves the totals their room below it.
        listView = new QLRCompteListView(compte, *this, nullptr, container, kListPaneID, 0, kListTop, width,
                                         height - kListTop - totaux, resize::kWidth | resize::kHeight);
    } else {
        // The toolbar takes its width from the host, which may be wider or narrower than the
        // list's container.
        const PaneRect host = ContentBounds(*toolbarHost);
        mToolbar = new CPViewToolbarView(nullptr, toolbarHost, 1, 0, 0, host.right - host.left, kToolbarHeight,
                                         resize::kWidth, 0);
        // In a shared container the list starts at 34 - 1 = 33, one point under the toolbar's
        // edge, so a height of 400 leaves it 367. With the toolbar elsewhere it starts at 0 and
        // takes all 400.
        const std::int32_t top = toolbarHost == container ? kToolbarHeight - 1 : 0;
        listView = new QLRCompteListView(compte, *this, nullptr, container, 2, 0, top, width, height - top,
                                         resize::kWidth | resize::kHeight);
    }
    new QLRCompteListDisplayView(compte, *this, listView, mSub ? 3 : kDisplayPaneID);
    // The list above ends at kListTop + (height - kListTop - totaux), which is height - totaux,
    // exactly where the totals begin.
    if (!mSub)
        new QLRCompteListTotauxView(compte, *this, nullptr, container, kTotauxPaneID, 0, height - totaux, width,
                                    totaux, resize::kWidth | resize::kTopMargin);
    // The bottom bar is placed in the main window's view, outside the container, so the destructor
    // must delete it explicitly. Without an owner there is none.
    if (CPContainerView* bottom = owner != nullptr ? owner->GetRightBottomView() : nullptr) {
        const PaneRect bar = ContentBounds(*bottom);
        new QLRCompteListBottomView(compte, *this, nullptr, bottom, kBottomPaneID, 0, 0, bar.right - bar.left,
                                    QLRCompteListBottomView::kHeight, resize::kWidth);
    }
    // Called during construction, so this class's version runs even when a derived display is
    // being built. The items must exist before Open, since the list starts working there.
    BuildToolbar(mToolbar);
    Open(owner != nullptr ? owner->GetMainWindow() : nullptr);
    // The group's currencies are known once the list listens to the group.
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(mDevisesPopUp))
        devises->FillDevises();
    // Opened without the balances: the toolbar takes their place as the list did.
    if (!mSub && GetListPrefs().showSoldes == 0)
        mToolbar->MoveBy(0, -(QLRCompteListSoldesView::kHeight - 1), true);
    // From here the warning stays quiet until a check finds the dates in order or the user adjusts
    // them; either one arms it again.
    mDateWarningArmed = false;
}

// The steps run from the outside in: menus, warning, display view, then the other views. The list
// part of this object is a base, so it is still there while the views take leave of it.
QLRMainWindowCompteListDisplay::~QLRMainWindowCompteListDisplay() {
    // Left without being deactivated (its account closing): the menus go all the same.
    if (mListeMenuRef != 0)
        Deactivate();
    // The warning's button sends to this list: it goes with it.
    if (mOwner != nullptr && mOwner->GetMessageKind() == kDateWarningKind)
        mOwner->HideMessage();
    // Each view leaves the list as it goes; the display view goes before the list view it serves.
    delete GetDisplayView();
    // The getters in the braces are all read before the first deletion, so a view leaving the list
    // cannot change which panes the loop visits.
    for (CPPane* pane : {static_cast<CPPane*>(GetBottomView()), static_cast<CPPane*>(GetTotauxView()),
                         static_cast<CPPane*>(GetListView()), static_cast<CPPane*>(mToolbar),
                         static_cast<CPPane*>(GetSoldesView())})
        DeletePane(pane);
    // The loop worked on copies of the pointers, so the member has to be cleared separately.
    mToolbar = nullptr;
}

// ---- Display ------------------------------------------------------------------------------------

void QLRMainWindowCompteListDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    using namespace compte_toolbar;
    // The list side of this object receives the toolbar's commands, which then reach the pane's
    // own overrides below.
    CPCommandHandler* content = static_cast<QLRCompteList*>(this);
    for (std::int16_t i = 0; i < kPullDownCount; ++i) {
        const ListPullDown& item = kListPullDowns[i];
        // Stored at the table's index, which lets kColorsPullDown find the colours button again.
        mPullDowns[i] = AddImagePullDown(*toolbar, content, item.image, item.toolTip, item.menuID, item.command,
                                         view_toolbar_kind::kLeft);
    }
    mPointerButton = AddToggleImageButton(*toolbar, content, "vtb_pointer.png",
                                          "Basculer du mode Édition au mode Pointage", kPointageModeCommand,
                                          view_toolbar_kind::kLeft);
    AddPushButton(*toolbar, content, "Paiement cotisations", kCotisationsCommand, view_toolbar_kind::kLeft);
    // The list is also the source of the currencies. The pop-up is filled later, by BuildPane,
    // once the list has been opened.
    mDevisesPopUp = AddDevisesPopUp(*toolbar, this, content, 9200, view_toolbar_kind::kRight);
    // The list puts its column header back to the first presentation (the header takes no commands).
    AddImageButton(*toolbar, content, "vtb_list_default_columns.png", "Présentation d'origine",
                   kDefaultColumnsCommand, view_toolbar_kind::kRight);
}

// The base must run first: it refills "Édition" and inserts the account's menus, and this pane
// then replaces the one and adds to the others.
void QLRMainWindowCompteListDisplay::Activate() {
    QLRMainWindowCompteDisplay::Activate();
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    bar->ReloadMenuFromDefinition(kEditMenuPosition, kEditDefinition);
    // The menu for accounts with securities is chosen only in the complete form; a sub-display
    // gets the plain list menu even when its account holds some.
    const std::int32_t definition = !mSub && GetCompte().HasTitres() ? kListeTitresMenu : kListeMenu;
    // A reference other than 0 tells the destructor that the menus are still installed.
    mListeMenuRef = bar->InsertMenuFromDefinition(definition, definition, kInsertListeBefore);
}

// Reverses Activate: standard "Édition" first, then the list's menu, then the account's menus
// through the base.
void QLRMainWindowCompteListDisplay::Deactivate() {
    if (CPMenuBar* bar = GetMenuBar())
        bar->ReloadMenuFromDefinition(kEditMenuPosition, kStandardEditDefinition);
    RemoveInstalledMenu(mListeMenuRef);
    QLRMainWindowCompteDisplay::Deactivate();
}

// Used when there is no earlier state to return to: the list opens on its last rows. The date
// check and the first-display step are the same as in RestoreDisplayState.
void QLRMainWindowCompteListDisplay::RestoreLayout() {
    if (QLRCompteListView* list = GetListView())
        list->ScrollToBottom();
    CheckDatesPointage();
    FirstDisplay();
}

// The order matters: the rows are brought up to date first, and only then do scrolling and
// selection act on them. The dates are checked last, on the finished list.
void QLRMainWindowCompteListDisplay::RestoreDisplayState(QLRDisplayState& state) {
    QLRCompteListView* list = GetListView();
    // The rows the pane opened with are the cache's: what happened since is replayed on them.
    // Without a cache the rows were just made from the account, and the selection means nothing.
    if (mRowsFromCache)
        ReplayRecorded(state);
    // The records are emptied even when they were not replayed, because fresh rows already include
    // those changes and a later restore must not apply them again.
    state.addedOperations.RemoveAll();
    state.changedOperations.RemoveAll();
    state.deletedOperations.RemoveAll();
    if (list != nullptr) {
        list->ScrollTo(static_cast<std::int32_t>(state.scrollPosition));
        if (mRowsFromCache) {
            CPLineArray lines;
            // The framework's arrays count from 1, so the loop runs up to and including the count.
            for (std::uint32_t i = 1; i <= state.selectedLines.GetCount(); ++i) {
                std::int64_t line = 0;
                state.selectedLines.GetItem(i, line);
                lines.AddItem(static_cast<long>(line));
            }
            list->SetSelectedLines(lines);
        }
    }
    CheckDatesPointage();
    FirstDisplay();
}

// Handles additions, then changes, then deletions, so an operation added and later changed has its
// row before the change is applied. FindRow keeps the replay from doubling up: an added position
// that already has a row is skipped, and so is a changed or deleted one that has none.
void QLRMainWindowCompteListDisplay::ReplayRecorded(QLRDisplayState& state) {
    Operation operation;
    std::uint32_t position = 0;
    // The rows were cached with the operations as they are now, so an operation reads the same
    // before and after.
    for (std::uint32_t i = 1; i <= state.addedOperations.GetCount(); ++i) {
        // Position is filled afresh for each entry and is the operation's place in the account,
        // not its line in the list.
        state.addedOperations.GetItem(i, position);
        if (!FindRow(position) && ReadLive(position, operation))
            OperationAdded(position, operation);
    }
    for (std::uint32_t i = 1; i <= state.changedOperations.GetCount(); ++i) {
        state.changedOperations.GetItem(i, position);
        if (FindRow(position) && ReadLive(position, operation))
            OperationChanged(position, operation, operation);
    }
    for (std::uint32_t i = 1; i <= state.deletedOperations.GetCount(); ++i) {
        state.deletedOperations.GetItem(i, position);
        // A deleted operation still reads, marked deleted.
        if (FindRow(position)) {
            // The answer is not tested, unlike in the loops above, because the row has to go
            // whatever it is.
            ReadLive(position, operation);
            OperationDeleted(position, operation);
        }
    }
}

// The rows are cached together with the scroll line and the selected lines, so the line numbers
// match the rows a later pane restores. Without a list view only the rows are saved.
std::unique_ptr<QLRDisplayState> QLRMainWindowCompteListDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    SaveRows();
    if (QLRCompteListView* list = GetListView()) {
        state->scrollPosition = list->GetScrollLine();
        CPLineArray lines;
        list->GetSelectedLines(lines);
        for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
            long line = 0;
            lines.GetItem(i, line);
            state->selectedLines.AddItem(line);
        }
    }
    return state;
}

// The pane has a display side and a list side, each with command handlers; this override settles
// on the joined route, which asks the display first and the list second. ProcessCommand and
// HandleKey below do the same, except that keys go to the list alone.
bool QLRMainWindowCompteListDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return QLRMainWindowCompteDisplay_T<QLRCompteList>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteListDisplay::ProcessCommand(std::int32_t command) {
    return QLRMainWindowCompteDisplay_T<QLRCompteList>::ProcessCommand(command);
}

bool QLRMainWindowCompteListDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return QLRMainWindowCompteDisplay_T<QLRCompteList>::HandleKey(key, modifiers);
}

// ---- List ---------------------------------------------------------------------------------------

CPPopUpButton* QLRMainWindowCompteListDisplay::GetColorsPullDown() {
    return mPullDowns[kColorsPullDown];
}

// The check follows the base call because it must judge the account with the new operations in it.
// Duplicate and Paste keep the same order for the same reason.
void QLRMainWindowCompteListDisplay::NewOperations(std::int32_t command) {
    QLRCompteList::NewOperations(command);
    CheckDatesPointage();
}

void QLRMainWindowCompteListDisplay::Duplicate() {
    QLRCompteList::Duplicate();
    CheckDatesPointage();
}

void QLRMainWindowCompteListDisplay::Paste() {
    QLRCompteList::Paste();
    CheckDatesPointage();
}

// Goes to the other side of a transfer: finds the matching operation, shows the list pane of the
// account that holds it and selects it there.
void QLRMainWindowCompteListDisplay::ShowOperationInAccount(QLRCompte& compte, std::uint32_t position) {
    QLRCompte* destination = nullptr;
    std::uint32_t mirror = 0;
    QLRMainWindow* window = mOwner;
    QLRUserPreferences* group = window != nullptr ? window->GetUserPreferences() : nullptr;
    std::int16_t compteId = 0;
    std::int16_t itemId = 0;
    // The tests depend on their order: FindTransferMirror supplies the destination that
    // GetCompteIdOf looks up, and that id leads to the sidebar item. If one fails, the current
    // pane stays as it is.
    if (group == nullptr || !FindTransferMirror(compte, position, destination, mirror) ||
        !group->GetCompteIdOf(destination, compteId) || !window->GetCompteItemId(compteId, itemId))
        return;
    // This pane goes when the other account's item comes: only locals from here on.
    window->SelectItem(itemId, false, true);
    window->ShowDisplay(kDisplayID, false);
    // The destination's list is now the one in the pane just shown; if there is none, the pane is
    // shown without a selection.
    if (auto* list = dynamic_cast<QLRCompteList*>(destination->GetCompteList()))
        list->SelectOperation(mirror, 0);
}

// Rows come from the cache when it can supply them, and the base computes them only otherwise. The
// result is kept because RestoreDisplayState replays changes and selection on cached rows only.
void QLRMainWindowCompteListDisplay::Rebuild() {
    mRowsFromCache = RestoreRows();
    if (mRowsFromCache)
        return;
    // Counts only computed lists; a restored cache leaves the number unchanged.
    ++mRebuilds;
    QLRCompteList::Rebuild();
}

// Goes straight to the base without trying the cache, so the rows are made anew. The window's
// search text is cleared afterwards, when there is a window.
void QLRMainWindowCompteListDisplay::RebuildRows() {
    ++mRebuilds;
    QLRCompteList::RebuildRows();
    if (QLRWindow* window = mOwner != nullptr ? mOwner->GetMainWindow() : nullptr)
        window->ClearSearchString();
}

// The base call comes first because it changes showSoldes, and the new value decides the
// direction: down when the balances appear, up when they go. The distance must equal the shift
// BuildPane applies when opening without balances; a view 50 points high, for instance, would give
// 49.
void QLRMainWindowCompteListDisplay::ToggleSoldes() {
    QLRCompteList::ToggleSoldes();
    // The sub-display has no balances view, so its toolbar stays where it is.
    if (mToolbar == nullptr || GetSoldesView() == nullptr)
        return;
    const std::int32_t room = QLRCompteListSoldesView::kHeight - 1;
    mToolbar->MoveBy(0, GetListPrefs().showSoldes != 0 ? room : -room, true);
}

// Adjusting arms the warning again, so dates that later fall out of order are reported anew. Only
// this pane's own kind of message is hidden.
void QLRMainWindowCompteListDisplay::AdjustDatesPointage() {
    QLRCompteList::AdjustDatesPointage();
    mDateWarningArmed = true;
    if (mOwner != nullptr && mOwner->GetMessageKind() == kDateWarningKind)
        mOwner->HideMessage();
}

// Warns once for each time the dates go out of order. A check that finds them in order arms the
// flag; if a paste then upsets them, the warning appears and the flag drops, so a second paste
// with the dates still wrong shows nothing more. Finding them in order again hides the warning.
void QLRMainWindowCompteListDisplay::CheckDatesPointage() {
    if (mOwner == nullptr)
        return;
    if (GetCompte().CheckPointageOrder()) {
        if (mOwner->GetMessageKind() == kDateWarningKind)
            mOwner->HideMessage();
        mDateWarningArmed = true;
        return;
    }
    // Another message already on display is not replaced. The flag stays armed in that case, so a
    // later check can still show the warning.
    if (mOwner->HasMessage() || !mDateWarningArmed)
        return;
    // The button sends its command to this list, which is why the destructor hides the message
    // before the list disappears.
    mOwner->ShowMessage(kDateWarningKind,
                        MacRomanText("Les dates de pointage du compte ne sont pas ajustées, voulez-vous les ajuster ?")
                            .GetPtr(),
                        MacRomanText("Ajuster").GetPtr(), static_cast<QLRCompteList*>(this),
                        kAdjustDatesPointageCommand);
    mDateWarningArmed = false;
}

// Both restore paths end here, after the rows, the scrolling and the date check. The list
// processes its events only when the account answers false.
void QLRMainWindowCompteListDisplay::FirstDisplay() {
    if (!GetCompte().CheckListShownOnce(true))
        ProcessEvents(true);
}

// ---- Sub-display --------------------------------------------------------------------------------

QLRMainWindowCompteListSubDisplay::QLRMainWindowCompteListSubDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                     std::int16_t displayId,
                                                                     CPContainerView* container, QLRCompte& compte,
                                                                     CPContainerView* host)
    : QLRMainWindowCompteListDisplay(owner, itemId, displayId, container, compte, SubForm{host}) {}

namespace {

// The second pair of position and selection is the sub-display's: the first pair carries it
// through the list pane's own saving and restoring.
void SwapPositionPairs(QLRDisplayState& state) {
    // The positions are swapped directly, while the line arrays go through a temporary copy.
    // Applying the function twice gives back the original state.
    std::swap(state.scrollPosition, state.scrollPosition2);
    CPArray_T<std::int64_t> first;
    first.AssignFrom(state.selectedLines);
    state.selectedLines.AssignFrom(state.selectedLines2);
    state.selectedLines2.AssignFrom(first);
}

}  // namespace

// The first swap puts the sub-display's pair where the base looks for it, and the second returns
// both pairs to their places, leaving the main list's pair for the pane it belongs to.
void QLRMainWindowCompteListSubDisplay::RestoreDisplayState(QLRDisplayState& state) {
    SwapPositionPairs(state);
    QLRMainWindowCompteListDisplay::RestoreDisplayState(state);
    SwapPositionPairs(state);
}

std::unique_ptr<QLRDisplayState> QLRMainWindowCompteListSubDisplay::SaveDisplayState() {
    std::unique_ptr<QLRDisplayState> state = QLRMainWindowCompteListDisplay::SaveDisplayState();
    SwapPositionPairs(*state);
    return state;
}

// ---- Registration -------------------------------------------------------------------------------

void RegisterCompteDisplays(QLRDisplayRegistry& registry) {
    // The factory receives the document shown by the sidebar item and returns null when it carries
    // no account, since the list cannot be built without one.
    registry.Register(QLRMainWindowCompteListDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          if (document.compte == nullptr)
                              return nullptr;
                          return new QLRMainWindowCompteListDisplay(&window, itemId, displayId, &container,
                                                                    *document.compte);
                      });
    // The account's analysis panes are registered from here too, so a single call covers both
    // groups.
    RegisterCompteAnalysisDisplays(registry);
}
