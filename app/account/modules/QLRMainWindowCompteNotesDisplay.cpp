#include "app/account/modules/QLRMainWindowCompteNotesDisplay.h"

#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::uint32_t kNotesToolbarPane = 21;
constexpr std::uint32_t kNotesViewPane = 1;
constexpr std::int32_t kNotesEditMenuPosition = 2;
constexpr std::int32_t kNotesEditDefinition = 130;
constexpr std::int32_t kNotesInsertBefore = 3;

struct NotesToolbarButton {
    const char* image;
    const char* toolTip;
    const char* title;
    std::int32_t command;
};

constexpr NotesToolbarButton kNotesToolbarButtons[] = {
    {"vtb_add.png", "Ajouter une nouvelle note", nullptr, qlr_notes_command::kNewNote},
    {"vtb_remove.png", "Supprimer la note", nullptr, qlr_notes_command::kDeleteNote},
    {"vtb_label.png", "Renommer la note", "Renommer", qlr_notes_command::kRenameNote},
    {"vtb_calendar.png", "Insérer la date courante", nullptr, qlr_notes_command::kInsertDate},
    {"vtb_clock.png", "Insérer l'heure courante", nullptr, qlr_notes_command::kInsertTime},
};

}  // namespace

QLRMainWindowCompteNotesDisplay::QLRMainWindowCompteNotesDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                 std::int16_t displayId, CPContainerView* container,
                                                                 QLRCompte& compte)
    : QLRCompteNotes(compte),
      QLRMainWindowCompteDisplay_T<QLRCompteNotes>(owner, itemId, displayId, container, compte, this) {
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, container, kNotesToolbarPane, 0, 0, width, kToolbarHeight,
                                     pane_resize::kWidth, 0);
    new QLRNotesView(compte, *this, nullptr, container, kNotesViewPane, 0, kToolbarHeight, width,
                     height - kToolbarHeight, pane_resize::kWidth | pane_resize::kHeight);
    BuildToolbar(mToolbar);
    Open(owner != nullptr ? owner->GetMainWindow() : nullptr);
}

QLRMainWindowCompteNotesDisplay::~QLRMainWindowCompteNotesDisplay() {
    SaveCurrentNote();
    // Left without being deactivated (its account closing): the menu goes all the same.
    RemoveInstalledMenu(mNotesMenuRef);
    QLRNotesView* view = GetNotesView();
    DeletePane(view);
    DeletePane(mToolbar);
    mSelector = nullptr;
}

void QLRMainWindowCompteNotesDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    CPCommandHandler* module = static_cast<QLRCompteNotes*>(this);
    mSelector = new CPPopUpButton(module, nullptr, qlr_notes_command::kNoteChosen, nullptr, toolbar, 0, 0, 0,
                                  kSelectorWidth, compte_toolbar::kImageSize - 6, 0);
    toolbar->AddPopUpButton(mSelector, view_toolbar_kind::kLeft);
    for (const NotesToolbarButton& button : kNotesToolbarButtons)
        compte_toolbar::AddImageButton(*toolbar, module, button.image, button.toolTip, button.command,
                                       view_toolbar_kind::kLeft, button.title);
}

void QLRMainWindowCompteNotesDisplay::Activate() {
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
    registry.Register(QLRMainWindowCompteNotesDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          if (document.compte == nullptr)
                              return nullptr;
                          return new QLRMainWindowCompteNotesDisplay(&window, itemId, displayId, &container,
                                                                     *document.compte);
                      });
}
