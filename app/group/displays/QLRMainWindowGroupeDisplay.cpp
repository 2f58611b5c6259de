/*
 * Handles what the displays of a group share in the main window: the menu bar, the title and the
 * first look at commands. Activate empties the bar from menu 128 up, refills menu 1 and inserts
 * the group's menu, whose reference stays in mGroupeMenuRef; Deactivate removes that menu and
 * zeroes the reference, so zero means nothing is inserted. The schedule and invoice displays call
 * Activate here before adding a menu of their own, and Deactivate after removing it.
 */
#include "app/group/displays/QLRMainWindowGroupeDisplay.h"

#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/views/CPMenuBar.h"

namespace {

constexpr std::int32_t kGroupeFileMenu = 1;
constexpr std::int32_t kGroupeFileDefinition = 129;
constexpr std::int32_t kGroupeInsertBefore = 3;
constexpr std::int32_t kGroupeEditMenu = 2;

}  // namespace

QLRMainWindowGroupeDisplay::QLRMainWindowGroupeDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                       std::int16_t displayId, CPContainerView* container,
                                                       QLRUserPreferences& group, CPCommandHandler* moduleHandler)
    : QLRMainWindowDisplay(owner, itemId, displayId, container), mGroup(&group), mModuleHandler(moduleHandler) {}

QLRMainWindowGroupeDisplay::~QLRMainWindowGroupeDisplay() {
    // At this point the derived parts are already destroyed, so this runs the Deactivate below and
    // takes out the group's menu alone. A display with its own menu has to remove it in its own
    // destructor.
    Deactivate();
}

CPMenuBar* QLRMainWindowGroupeDisplay::GetMenuBar() const {
    return mOwner != nullptr ? mOwner->GetMenuBar() : nullptr;
}

CPWindow* QLRMainWindowGroupeDisplay::GetOwnerWindow() const {
    return mOwner != nullptr ? mOwner->GetMainWindow() : nullptr;
}

void QLRMainWindowGroupeDisplay::RefillEditMenu(std::int32_t definition) {
    CPMenuBar* bar = GetMenuBar();
    if (std::int32_t edit = 0; bar != nullptr && bar->GetMenuRef(kGroupeEditMenu, edit))
        bar->ReloadMenuFromDefinition(edit, definition);
}

std::int32_t QLRMainWindowGroupeDisplay::InsertDisplayMenu(std::int32_t definition) {
    CPMenuBar* bar = GetMenuBar();
    return bar != nullptr ? bar->InsertMenuFromDefinition(definition, definition, kGroupeInsertBefore) : 0;
}

void QLRMainWindowGroupeDisplay::RemoveDisplayMenu(std::int32_t& ref) {
    // Zero stands for "not inserted", so a second call does nothing. The reference is cleared even
    // when there is no bar.
    if (ref == 0)
        return;
    if (CPMenuBar* bar = GetMenuBar())
        bar->RemoveMenu(ref);
    ref = 0;
}

void QLRMainWindowGroupeDisplay::GetTitle(StringPtr title) {
    CPFileSpec file;
    mGroup->GetFileSpec(file);
    CopyPString(title, GetFileSpecName(file, true).GetPtr(), 255);
}

void QLRMainWindowGroupeDisplay::Activate() {
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    bar->RemoveMenusFrom128();
    // The display's own menu went with them.
    mGroupeMenuRef = 0;
    if (std::int32_t file = 0; bar->GetMenuRef(kGroupeFileMenu, file)) {
        bar->ReloadMenuFromDefinition(file, kGroupeFileDefinition);
        mOwner->MenusRefilled();
    }
    // Inserted after the purge above: its number, 1000, is past 128, so a menu added earlier would
    // be removed again.
    mGroupeMenuRef = bar->InsertMenuFromDefinition(kGroupeMenu, kGroupeMenu, kGroupeInsertBefore);
}

void QLRMainWindowGroupeDisplay::Deactivate() {
    if (mGroupeMenuRef == 0)
        return;
    if (CPMenuBar* bar = GetMenuBar())
        bar->RemoveMenu(mGroupeMenuRef);
    mGroupeMenuRef = 0;
}

QLRUserPreferences* QLRMainWindowGroupeDisplay::GetUserPreferences() {
    return mGroup;
}

bool QLRMainWindowGroupeDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // A true result means the go-to commands own this command and have set enabled and marked; the
    // base is then not asked.
    if (mOwner != nullptr && GetGroupGotoCommandStatus(*mOwner, command, enabled, marked))
        return true;
    return QLRMainWindowDisplay::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowGroupeDisplay::ProcessCommand(std::int32_t command) {
    // The display may go with the display it shows: nothing of it is used after.
    if (mOwner != nullptr && SelectGroupGotoTarget(*mOwner, command))
        return true;
    return QLRMainWindowDisplay::ProcessCommand(command);
}
