/*
 * Shows an account's preferences form inside the main window, as one of its display panes. The
 * constructor borrows the main window's framework window, lays a scroller over the container and
 * puts the form in it; the destructor takes both down in reverse. Only the form's page code
 * outlives the pane, carried by value1 of the display state. The registry entry builds the pane on
 * demand, and only for a document that has an account.
 */
#include "app/account/displays/QLRMainWindowComptePrefsDisplay.h"

#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/group/prefs/QLRComptePrefsTabs.h"
#include "framework/views/CPScrollerView.h"
#include "framework/views/CPView.h"

namespace {

constexpr std::uint32_t kPrefsScrollerPane = 2;
constexpr std::uint32_t kPrefsFormPane = 1;

}  // namespace

QLRMainWindowComptePrefsDisplay::QLRMainWindowComptePrefsDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                 std::int16_t displayId, CPContainerView* container,
                                                                 QLRCompte& compte)
    : CPWindowOwner(nullptr),
      QLRMainWindowCompteDisplay_T<CPWindowOwner>(owner, itemId, displayId, container, compte, this) {
    // The base was started without a window, so it is set here, before the form that also receives
    // it; with no owner it stays null.
    CPWindow* window = owner != nullptr ? owner->GetMainWindow() : nullptr;
    SetWindow(window);
    PaneRect bounds;
    container->GetContentBounds(bounds);
    mScroller = new CPScrollerView(nullptr, container, kPrefsScrollerPane, 0, 0, bounds.right - bounds.left,
                                   bounds.bottom - bounds.top, pane_resize::kWidth | pane_resize::kHeight);
    // Child of the scroller, the form follows its width only, while the scroller follows the
    // container both ways.
    mForm = new QLRComptePrefsTabForWindowFormView(&compte, window, mScroller, kPrefsFormPane, 0, 0, -1, -1,
                                                   pane_resize::kWidth, nullptr);
    // Laid out at full scale, then the account's preferences loaded into it.
    mForm->FitToItems(true);
    mForm->Open();
}

QLRMainWindowComptePrefsDisplay::~QLRMainWindowComptePrefsDisplay() {
    // The form goes first, since it was built inside the scroller.
    DeletePane(mForm);
    DeletePane(mScroller);
}

void QLRMainWindowComptePrefsDisplay::BuildToolbar(CPViewToolbarView*) {}

std::unique_ptr<QLRDisplayState> QLRMainWindowComptePrefsDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    state->value1 = mForm != nullptr ? mForm->GetPageCode() : 2;
    return state;
}

void QLRMainWindowComptePrefsDisplay::RestoreDisplayState(QLRDisplayState& state) {
    if (mForm != nullptr)
        mForm->SelectPage(state.value1);
}

bool QLRMainWindowComptePrefsDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The qualified call skips the template's own version. ProcessCommand splits commands the same
    // way, so that one route both enables and runs a command.
    if (command == cp_window::kCloseCommand)
        return QLRMainWindowCompteDisplay::ValidateCommand(command, enabled, marked);
    return QLRMainWindowCompteDisplay_T<CPWindowOwner>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowComptePrefsDisplay::ProcessCommand(std::int32_t command) {
    if (command == cp_window::kCloseCommand)
        return QLRMainWindowCompteDisplay::ProcessCommand(command);
    return QLRMainWindowCompteDisplay_T<CPWindowOwner>::ProcessCommand(command);
}

void RegisterComptePrefsDisplay(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowComptePrefsDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          // The constructor takes the account by reference, so without one no pane
                          // can be made.
                          if (document.compte == nullptr)
                              return nullptr;
                          return new QLRMainWindowComptePrefsDisplay(&window, itemId, displayId, &container,
                                                                     *document.compte);
                      });
}
