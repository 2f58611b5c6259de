/*
 * Lays out the notes module's views: a fixed-height header with a toolbar, and the note's text
 * filling the rest. QLRNotesLayout creates both inside any host container, and
 * QLRCompteNotesWindow uses it with its own window as the host. The controls send their commands
 * straight to the module, and the views only hold and size their children. Each class deletes the
 * panes it made, and the window saves the current note before its layout goes.
 */
#include "app/account/modules/QLRNotesViews.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPViewToolbarView.h"
#include "framework/views/CPWindow.h"

namespace {

constexpr std::uint32_t kNotesToolbarPane = 21;
constexpr std::uint32_t kNotesTextPane = 1;
constexpr std::uint32_t kNotesHeaderPane = 22;
constexpr std::uint32_t kNotesScrollPane = 23;
constexpr std::int16_t kSelectorWidth = 200;

struct NotesToolbarButton {
    const char* image;
    const char* toolTip;
    const char* title;
    std::int32_t command;
};

// The order here is the order on the toolbar, after the selector. Only the rename entry carries a
// title; the others pass null.
constexpr NotesToolbarButton kNotesToolbarButtons[] = {
    {"vtb_add.png", "Ajouter une nouvelle note", nullptr, qlr_notes_command::kNewNote},
    {"vtb_remove.png", "Supprimer la note", nullptr, qlr_notes_command::kDeleteNote},
    {"vtb_label.png", "Renommer la note", "Renommer", qlr_notes_command::kRenameNote},
    {"vtb_calendar.png", "Insérer la date courante", nullptr, qlr_notes_command::kInsertDate},
    {"vtb_clock.png", "Insérer l'heure courante", nullptr, qlr_notes_command::kInsertTime},
};

}  // namespace

QLRNotesHeaderView::QLRNotesHeaderView(QLRCompteNotes& module, CPPaneContainer* window, CPPaneContainer* parent,
                                       std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                       std::int32_t height, std::uint32_t binding)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, binding) {
    mToolbar = new CPViewToolbarView(window, this, kNotesToolbarPane, 0, 0, width, height, pane_resize::kWidth, 0);
    // The selector and the buttons share this handler, so the module has to outlive the header.
    CPCommandHandler* target = &module;
    mSelector = new CPPopUpButton(target, nullptr, qlr_notes_command::kNoteChosen, nullptr, mToolbar, 0, 0, 0,
                                  kSelectorWidth, compte_toolbar::kImageSize - 6, 0);
    mToolbar->AddPopUpButton(mSelector, view_toolbar_kind::kLeft);
    for (const NotesToolbarButton& button : kNotesToolbarButtons)
        compte_toolbar::AddImageButton(*mToolbar, target, button.image, button.toolTip, button.command,
                                       view_toolbar_kind::kLeft, button.title);
}

QLRNotesHeaderView::~QLRNotesHeaderView() {
    // The selector was created inside the toolbar, so it is not deleted separately. Clearing the
    // pointer first makes GetSelector return null while the toolbar is going.
    mSelector = nullptr;
    DeletePane(mToolbar);
}

QLRNotesScrollView::QLRNotesScrollView(QLRCompte& compte, QLRCompteNotes& module, CPPaneContainer* window,
                                       CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                                       std::int32_t width, std::int32_t height, std::uint32_t binding)
    : CPView(window, parent, id, left, top, width, height, binding) {
    mNotesView = new QLRNotesView(compte, module, window, this, kNotesTextPane, 0, 0, width, height,
                                  pane_resize::kWidth | pane_resize::kHeight);
}

QLRNotesScrollView::~QLRNotesScrollView() {
    DeletePane(mNotesView);
}

// The header takes the top 34 units and the scroll view the rest: a host 600 high gives a scroll
// view starting at 34 and 566 high. Only the scroll view follows the host's height; both follow
// its width.
void QLRNotesLayout::Build(QLRCompte& compte, QLRCompteNotes& module, CPPaneContainer* window, CPPaneContainer& host) {
    PaneRect bounds;
    host.GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    header = new QLRNotesHeaderView(module, window, &host, kNotesHeaderPane, 0, 0, width, QLRNotesHeaderView::kHeight,
                                    pane_resize::kWidth);
    scroll = new QLRNotesScrollView(compte, module, window, &host, kNotesScrollPane, 0, QLRNotesHeaderView::kHeight,
                                    width, height - QLRNotesHeaderView::kHeight,
                                    pane_resize::kWidth | pane_resize::kHeight);
}

void QLRNotesLayout::Delete() {
    // Reverse of the order in Build. Nothing is saved here, so unsaved text must be stored before
    // this call.
    DeletePane(scroll);
    DeletePane(header);
}

QLRCompteNotesWindow::~QLRCompteNotesWindow() {
    // Has to happen in this destructor: by the time the base's runs, the view holding the text has
    // been deleted.
    SaveCurrentNote();
    mLayout.Delete();
}

// Null until BuildOwnWindowViews has run, so callers must allow for a module that has no views
// yet.
CPPopUpButton* QLRCompteNotesWindow::GetNoteSelector() {
    return mLayout.header != nullptr ? mLayout.header->GetSelector() : nullptr;
}

void QLRCompteNotesWindow::BuildOwnWindowViews(CPWindow& window) {
    // The window is passed twice, as the window and as the host, so the layout covers its whole
    // content.
    mLayout.Build(GetCompte(), *this, &window, window);
}
