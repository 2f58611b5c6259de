/*
 * Shows an account's notes as a pane of the main window, joining the notes module and the display
 * side in one object. The constructor builds the layout and opens the module at once, so the
 * registered factory has nothing further to call. Activation and deactivation swap the menus, and
 * commands and keys go to the display template, which was given this object as its module.
 */
#include "app/account/modules/QLRMainWindowCompteNotesDisplay.h"

#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::int32_t kNotesEditMenuPosition = 2;
constexpr std::int32_t kNotesEditDefinition = 130;
constexpr std::int32_t kNotesInsertBefore = 3;

}  // namespace

QLRMainWindowCompteNotesDisplay::QLRMainWindowCompteNotesDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                 std::int16_t displayId, CPContainerView* container,
                                                                 QLRCompte& compte)
    : QLRCompteNotes(compte),
      QLRMainWindowCompteDisplay_T<QLRCompteNotes>(owner, itemId, displayId, container, compte, this) {
    // The container is dereferenced here, so it must exist, whereas a null owner is accepted and
    // opens the module without a window.
    mLayout.Build(compte, *this, nullptr, *container);
    Open(owner != nullptr ? owner->GetMainWindow() : nullptr);
}

QLRMainWindowCompteNotesDisplay::~QLRMainWindowCompteNotesDisplay() {
    // Saving comes before the layout is deleted, since the note being edited is still in its view.
    SaveCurrentNote();
    // Left without being deactivated (its account closing): the menu goes all the same.
    RemoveInstalledMenu(mNotesMenuRef);
    mLayout.Delete();
}

void QLRMainWindowCompteNotesDisplay::Activate() {
    // The base goes first because the positions used below count on the account's menus being in
    // place.
    QLRMainWindowCompteDisplay::Activate();
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    bar->ReloadMenuFromDefinition(kNotesEditMenuPosition, kNotesEditDefinition);
    mNotesMenuRef = bar->InsertMenuFromDefinition(kNotesMenu, kNotesMenu, kNotesInsertBefore);
}

void QLRMainWindowCompteNotesDisplay::Deactivate() {
    if (CPMenuBar* bar = GetMenuBar())
        bar->ReloadMenuFromDefinition(kNotesEditMenuPosition, kNotesEditDefinition);
    // Undone in the reverse order of Activate: the inserted menu leaves before the base
    // deactivates. This runs even when there is no menu bar.
    RemoveInstalledMenu(mNotesMenuRef);
    QLRMainWindowCompteDisplay::Deactivate();
}

bool QLRMainWindowCompteNotesDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return QLRMainWindowCompteDisplay_T<QLRCompteNotes>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteNotesDisplay::ProcessCommand(std::int32_t command) {
    return QLRMainWindowCompteDisplay_T<QLRCompteNotes>::ProcessCommand(command);
}

bool QLRMainWindowCompteNotesDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return QLRMainWindowCompteDisplay_T<QLRCompteNotes>::HandleKey(key, modifiers);
}

void RegisterCompteNotesDisplay(QLRDisplayRegistry& registry) {
    // A document without an account gets no display.
    registry.Register(QLRMainWindowCompteNotesDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          if (document.compte == nullptr)
                              return nullptr;
                          return new QLRMainWindowCompteNotesDisplay(&window, itemId, displayId, &container,
                                                                     *document.compte);
                      });
}
