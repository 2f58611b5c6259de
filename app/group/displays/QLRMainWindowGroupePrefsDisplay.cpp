/*
 * Embeds the group's preferences form, inside a scroller, as a display of the main window. The
 * constructor binds the window owner to the main window's framework window, then builds the
 * scroller, the form in it, and opens the form. Leaving passes through MayLeave, which lets the
 * form ask about unsaved changes. Saving and restoring the state carry the page code and the
 * selected tab from one form to the next. Commands follow the window owner's route except for
 * close, which goes to the group display.
 */
#include "app/group/displays/QLRMainWindowGroupePrefsDisplay.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/prefs/QLRUserPrefsTabs.h"
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/views/CPScrollerView.h"
#include "framework/views/CPView.h"

namespace {

constexpr std::uint32_t kGroupePrefsScrollerPane = 2;
constexpr std::uint32_t kGroupePrefsFormPane = 1;

}  // namespace

// CPWindowOwner is the first base, so it is already built when its pointer is handed to the
// display base as the content.
QLRMainWindowGroupePrefsDisplay::QLRMainWindowGroupePrefsDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                 std::int16_t displayId, CPContainerView* container,
                                                                 QLRUserPreferences& group)
    : CPWindowOwner(&group),
      QLRMainWindowGroupeDisplay_T<CPWindowOwner>(nullptr, owner, itemId, displayId, container, group,
                                                   static_cast<CPWindowOwner*>(this)) {
    CPWindow* window = GetOwnerWindow();
    // The owner learns its window before the form is made, since the form is created on that same
    // window.
    SetWindow(window);
    PaneRect bounds;
    container->GetContentBounds(bounds);
    mScroller = new CPScrollerView(nullptr, container, kGroupePrefsScrollerPane, 0, 0, bounds.right - bounds.left,
                                   bounds.bottom - bounds.top, pane_resize::kWidth | pane_resize::kHeight);
    mForm = new QLRUserPrefsTabForWindowFormView(&group, window, mScroller, kGroupePrefsFormPane, 0, 0, -1, -1,
                                                 pane_resize::kWidth, nullptr);
    // Laid out at full scale, then the group's preferences loaded into it.
    mForm->FitToItems(true);
    mForm->Open();
}

// The panes go in the reverse order of their making: the form first, then the scroller that holds
// it.
QLRMainWindowGroupePrefsDisplay::~QLRMainWindowGroupePrefsDisplay() {
    DeletePane(mForm);
    DeletePane(mScroller);
}

bool QLRMainWindowGroupePrefsDisplay::MayLeave() {
    // Without a form there is nothing to save, so leaving is allowed without a question.
    return mForm == nullptr || mForm->AskToSaveChanges();
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupePrefsDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    if (mForm == nullptr)
        return state;
    state->value1 = mForm->GetPageCode();
    // The "TVA" tab has no code: the form answers "Identité"'s for it, so the tab is kept too.
    state->section = static_cast<std::int16_t>(mForm->GetTab()->GetSelectedTabID());
    return state;
}

void QLRMainWindowGroupePrefsDisplay::RestoreDisplayState(QLRDisplayState& state) {
    if (mForm == nullptr)
        return;
    // The code comes first and the tab second, because the tab is the more exact of the two. For
    // "TVA" the code leads to "Identité", and the section then moves on to the right tab. A
    // section outside 1 to kTabCount is ignored and the page chosen by the code stays.
    mForm->SelectPage(state.value1);
    if (state.section >= 1 && state.section <= QLRUserPrefsTabFormView::kTabCount)
        mForm->GetTab()->SelectTab(state.section);
}

// Close has to take the same route here as in ProcessCommand, or one handler would enable the
// command and another would carry it out.
bool QLRMainWindowGroupePrefsDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == cp_window::kCloseCommand)
        return QLRMainWindowGroupeDisplay::ValidateCommand(command, enabled, marked);
    return QLRMainWindowGroupeDisplay_T<CPWindowOwner>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowGroupePrefsDisplay::ProcessCommand(std::int32_t command) {
    if (command == cp_window::kCloseCommand)
        return QLRMainWindowGroupeDisplay::ProcessCommand(command);
    return QLRMainWindowGroupeDisplay_T<CPWindowOwner>::ProcessCommand(command);
}

void RegisterGroupePrefsDisplay(QLRDisplayRegistry& registry) {
    RegisterGroupDisplay(registry, QLRMainWindowGroupePrefsDisplay::kDisplayID,
                         QLRMainWindowGroupePrefsDisplay::kDisplayID,
                         [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                            CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                             if (document.group == nullptr)
                                 return nullptr;
                             // The cast picks the display side of the object, which also has a
                             // window owner as a base, before the pointer becomes the registry's
                             // return type.
                             return static_cast<QLRMainWindowGroupeDisplay*>(new QLRMainWindowGroupePrefsDisplay(
                                 &window, itemId, displayId, &container, *document.group));
                         });
}
