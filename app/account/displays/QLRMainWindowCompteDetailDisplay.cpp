/*
 * Puts an account's operation search into a main window pane. The constructor lays out a toolbar
 * above a host view, fills the toolbar, has the detail create its views in the host and in the
 * window's bottom bar, then connects the two; that order matters, because the connection needs
 * both the controls and the list. While the pane is active, it swaps the edit menu and adds a menu
 * of its own, and deactivation undoes both. The detail_display functions work on a plain QLRDetail
 * and keep no state, so another detail pane can use them too.
 */
#include "app/account/displays/QLRMainWindowCompteDetailDisplay.h"

#include "app/account/detail/QLRDetailFilter.h"
#include "app/account/detail/QLRDetailViews.h"
#include "app/displays/QLRTableDisplayState.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/views/CPHierarchicView.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::uint32_t kDetailToolbarPane = 1;
constexpr std::uint32_t kDetailHostPane = 2;
constexpr std::int32_t kDetailEditMenuPosition = 2;
constexpr std::int32_t kDetailStandardEdit = 130;
constexpr std::int32_t kDetailInsertBefore = 3;
// The toolbar button sends this command, and ValidateCommand and ProcessCommand in detail_display
// answer it, so the three have to use the same number.
constexpr std::int32_t kDetailDefaultColumns = 600;

}  // namespace

// The detail base is constructed before the display base, so the `this` handed to the display
// template already has its detail part complete. Both currency arguments start as the account's
// own currency.
QLRMainWindowCompteDetailDisplay::QLRMainWindowCompteDetailDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                   std::int16_t displayId, CPContainerView* container,
                                                                   QLRCompte& compte, QLRDetailFilter* filter,
                                                                   std::uint8_t totalsMode, bool ownsFilter)
    : QLRCompteDetail(compte, &compte, &compte, filter, compte.GetDevise(), compte.GetDevise(), totalsMode,
                      compte.GetWindowPosSet(), compte.GetModuleDisplayPrefsSet(), ownsFilter),
      QLRMainWindowCompteDisplay_T<QLRCompteDetail>(owner, itemId, displayId, container, compte, this) {
    // The toolbar takes kToolbarHeight at the top and the host the rest. In a container 600 high,
    // the host starts at kToolbarHeight and is 600 - kToolbarHeight high. Only the host stretches
    // vertically when the window is resized.
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, container, kDetailToolbarPane, 0, 0, width, kToolbarHeight,
                                     pane_resize::kWidth, 0);
    mHost = new CPContainerView(nullptr, container, kDetailHostPane, 0, kToolbarHeight, width,
                                height - kToolbarHeight, pane_resize::kWidth | pane_resize::kHeight);
    // Fills mControls, which ViewsBuilt reads below. A virtual call from a constructor reaches
    // this class's own version.
    BuildToolbar(mToolbar);
    // The main window's framework window is the detail's, which does not own it; the strip goes
    // to the window's bottom bar.
    CreateViews(owner != nullptr ? owner->GetMainWindow() : nullptr, mHost,
                owner != nullptr ? owner->GetRightBottomView() : nullptr);
    // Has to follow CreateViews: before it there is no list for the pull-downs to listen to.
    detail_display::ViewsBuilt(mControls, *this);
}

// The toolbar goes first because its buttons hold this object as their command handler. The base
// destructors run afterwards, the display's before the detail's.
QLRMainWindowCompteDetailDisplay::~QLRMainWindowCompteDetailDisplay() {
    // Does nothing after a normal Deactivate, which has already set the reference to 0.
    RemoveInstalledMenu(mDetailMenuRef);
    // The detail takes its views out of the host when it goes, after this: the host goes with the
    // container.
    DeletePane(mToolbar);
}

void QLRMainWindowCompteDetailDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar != nullptr)
        mControls = detail_display::BuildToolbar(*toolbar, *this, "Ouvrir une nouvelle fenêtre de Détail");
}

// The base runs first because it clears the menus from 128 up and inserts "Compte". The detail
// menu then goes in before the same menu 3, which places it right after "Compte".
void QLRMainWindowCompteDetailDisplay::Activate() {
    QLRMainWindowCompteDisplay::Activate();
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    // The edit menu is refilled in place rather than inserted, so there is no reference to keep;
    // Deactivate loads definition 130 back into the same position.
    bar->ReloadMenuFromDefinition(kDetailEditMenuPosition, kDetailEditDefinition);
    mDetailMenuRef = bar->InsertMenuFromDefinition(kDetailMenu, kDetailMenu, kDetailInsertBefore);
}

void QLRMainWindowCompteDetailDisplay::Deactivate() {
    if (CPMenuBar* bar = GetMenuBar())
        bar->ReloadMenuFromDefinition(kDetailEditMenuPosition, kDetailStandardEdit);
    RemoveInstalledMenu(mDetailMenuRef);
    QLRMainWindowCompteDisplay::Deactivate();
}

void QLRMainWindowCompteDetailDisplay::RestoreLayout() {
    NewSearch();
}

void QLRMainWindowCompteDetailDisplay::RestoreDisplayState(QLRDisplayState& state) {
    detail_display_state::Restore(*this, state);
}

// The caller receives a new state object and owns it. What Save writes here is what Restore gets
// back later, so the two have to change together.
std::unique_ptr<QLRDisplayState> QLRMainWindowCompteDetailDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    detail_display_state::Save(*this, *state);
    return state;
}

// The first handler to return true settles the status, and the later ones are not asked.
bool QLRMainWindowCompteDetailDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return detail_display::ValidateCommand(*this, command, enabled, marked) ||
           QLRMainWindowCompteDisplay_T<QLRCompteDetail>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteDetailDisplay::ProcessCommand(std::int32_t command) {
    return detail_display::ProcessCommand(*this, command) ||
           QLRMainWindowCompteDisplay_T<QLRCompteDetail>::ProcessCommand(command);
}

// Keys go straight to the detail; the display side is not consulted.
bool QLRMainWindowCompteDetailDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return QLRCompteDetail::HandleKey(key, modifiers);
}

void QLRMainWindowCompteDetailDisplay::ShowOperation(QLRCompte& compte, std::uint32_t operation) {
    detail_display::ShowOperationInList(mOwner, compte, operation);
}

namespace detail_display {

Controls BuildToolbar(CPViewToolbarView& toolbar, QLRDetail& detail, const char* newWindowToolTip) {
    using namespace compte_toolbar;
    namespace c = qlr_detail_command;
    namespace side = view_toolbar_kind;
    Controls controls;
    CPCommandHandler* handler = &detail;
    // One argument decides both buttons. When it is null, their fields stay null and pane ids 1
    // and 2 are unused, while the remaining items keep ids 3 to 6.
    if (newWindowToolTip != nullptr) {
        controls.searchButton = AddImageButton(toolbar, handler, "vtb_detail_selection.png",
                                               "Modifier les critères de recherche", c::kNewSearch, side::kLeft,
                                               nullptr, &detail, 1);
        controls.newWindowButton = AddImageButton(toolbar, handler, "vtb_detail_newWindow.png", newWindowToolTip,
                                                  c::kNewWindow, side::kLeft, nullptr, &detail, 2);
    }
    controls.notesPullDown = AddImagePullDown(toolbar, handler, "vtb_smallNote_arrow.png",
                                              "Associer des notes aux opérations", 141, c::kNotesMenu, side::kLeft, 3);
    controls.enclosuresPullDown =
        AddImagePullDown(toolbar, handler, "vtb_enclosure_arrow.png", "Associer des pièces jointes aux opérations", 142,
                         c::kEnclosuresMenu, side::kLeft, 4);
    // The detail is both the source of the currencies and the target of the command. The pop-up is
    // still empty at this point; ViewsBuilt fills it.
    controls.devisesPopUp = AddDevisesPopUp(toolbar, &detail, handler, c::kDevise, side::kRight, 5);
    // The list view does not exist yet: the display hands it the command.
    AddImageButton(toolbar, handler, "vtb_list_default_columns.png", "Présentation d'origine", kDetailDefaultColumns,
                   side::kRight, nullptr, nullptr, 6);
    return controls;
}

void ViewsBuilt(const Controls& controls, QLRDetail& detail) {
    for (CPPopUpButton* pullDown : {controls.notesPullDown, controls.enclosuresPullDown}) {
        if (pullDown == nullptr)
            continue;
        // The pull-down hears only about changes made after it is added, so UpdateEnabled below
        // sets its first state.
        if (QLRDetailListView* list = detail.GetListView())
            list->AddListener(pullDown);
        pullDown->UpdateEnabled();
    }
    // The controls hold the base type, so the cast recovers the pop-up that can be filled; it also
    // gives null when there is no pop-up. The currencies are filled in before the detail shows its
    // own among them.
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(controls.devisesPopUp)) {
        devises->FillDevises();
        detail.ShowDeviseInControl(detail.GetDevise());
    }
}

bool ValidateCommand(QLRDetail& detail, std::int32_t command, bool& enabled, bool& marked) {
    if (command == qlr_detail_command::kNewSearch || command == qlr_detail_command::kNewWindow) {
        enabled = true;
        marked = false;
        return true;
    }
    // Returns true even without a list, so the command ends up disabled here and no later handler
    // can enable it.
    if (command == kDetailDefaultColumns) {
        enabled = detail.GetListView() != nullptr;
        marked = false;
        return true;
    }
    return false;
}

bool ProcessCommand(QLRDetail& detail, std::int32_t command) {
    switch (command) {
    case qlr_detail_command::kNewSearch:
        detail.NewSearch();
        return true;
    case qlr_detail_command::kNewWindow:
        detail.NewSearchWindow();
        return true;
    case kDetailDefaultColumns:
        // Without a list this returns false, and the caller offers the command to the next
        // handler.
        return detail.GetListView() != nullptr && detail.GetListView()->ProcessCommand(command);
    default:
        return false;
    }
}

void ShowOperationInList(QLRMainWindow* window, QLRCompte& compte, std::uint32_t operation) {
    if (window != nullptr)
        window->ShowOperationInList(compte, operation);
}

}  // namespace detail_display

void RegisterCompteDetailDisplay(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowCompteDetailDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          // Without an account there is no pane to build, and the null result says
                          // so.
                          if (document.compte == nullptr)
                              return nullptr;
                          // Every status, both sides, amounts with their taxes, split lines shown.
                          auto* filter = new QLRDetailFilter(false, true, 7, 2, 2);
                          // The last argument gives the new filter to the pane, so nothing is
                          // deleted here. The 1 before it is the totals mode.
                          return new QLRMainWindowCompteDetailDisplay(&window, itemId, displayId, &container,
                                                                      *document.compte, filter, 1, true);
                      });
}
