/*
 * Holds what an account's panes share in the main window: their menus, their title and the
 * commands that lead to other displays. Validation and processing look a command up in the same
 * order: the account's display table, the preferences, the group's targets, then the base class.
 * Activate inserts the menus and keeps their references, where 0 means not installed, so removal
 * can be repeated. The compte_toolbar functions build toolbar items, add them to the given side
 * and return them.
 */
#include "app/account/displays/QLRMainWindowCompteDisplay.h"

#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPHierarchicView.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::int32_t kInsertBefore = 3;

struct CompteGotoEntry {
    std::int32_t command;
    std::int16_t target;
};

// The pairs follow no formula: 1104 opens 2101, but 1116 opens 2103 and 1117 opens 2102. A target
// of 0 would read as "not found", so no entry may use it.
constexpr CompteGotoEntry kCompteGotos[] = {
    {1100, 2001}, {1101, 2002}, {1102, 2004}, {1103, 2005}, {1104, 2101}, {1105, 2201},
    {1106, 2300}, {1107, 2400}, {1108, 2500}, {1116, 2103}, {1117, 2102}, {1118, 2104},
    {1119, 2105}, {1120, 2106}, {1121, 2003},
};

}  // namespace

// The account is kept as a pointer taken from a reference and is used without a null test, so it
// must outlive the display. The owner, by contrast, may be null and is tested before use.
QLRMainWindowCompteDisplay::QLRMainWindowCompteDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                       std::int16_t displayId, CPContainerView* container,
                                                       QLRCompte& compte)
    : QLRMainWindowDisplay(owner, itemId, displayId, container), mCompte(&compte) {}

QLRMainWindowCompteDisplay::~QLRMainWindowCompteDisplay() {
    RemoveInstalledMenu(mSuivisMenuRef);
    RemoveInstalledMenu(mCompteMenuRef);
    RemoveInstalledMenu(mGroupeMenuRef);
}

// Returns 0 for a command outside the table: 1121 gives 2003, 1109 gives 0.
std::int16_t QLRMainWindowCompteDisplay::GetGotoTarget(std::int32_t command) {
    for (const CompteGotoEntry& entry : kCompteGotos) {
        if (entry.command == command)
            return entry.target;
    }
    return 0;
}

CPMenuBar* QLRMainWindowCompteDisplay::GetMenuBar() const {
    return mOwner != nullptr ? mOwner->GetMenuBar() : nullptr;
}

// The reference is cleared even when there is no menu bar, so a second call, such as the
// destructor's after Deactivate, does nothing.
void QLRMainWindowCompteDisplay::RemoveInstalledMenu(std::int32_t& ref) {
    if (ref == 0)
        return;
    if (CPMenuBar* bar = GetMenuBar())
        bar->RemoveMenu(ref);
    ref = 0;
}

// The title is the name of the account's file. A Pascal string's length byte counts up to 255
// characters, so the caller's buffer needs 256 bytes.
void QLRMainWindowCompteDisplay::GetTitle(StringPtr title) {
    CPFileSpec file;
    mCompte->GetFileSpec(file);
    CopyPString(title, GetFileSpecName(file, false).GetPtr(), 255);
}

void QLRMainWindowCompteDisplay::Activate() {
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    // The references are zeroed below rather than removed one by one, because the menus they named
    // are gone after this call.
    bar->RemoveMenusFrom128();
    // Whatever this display had installed went with them.
    mGroupeMenuRef = 0;
    mCompteMenuRef = 0;
    mSuivisMenuRef = 0;
    QLRMainWindowDisplay::Activate();
    // Both menus go in before menu 3, so the second lands after the first: "Groupe", "Compte". The
    // third is placed before "Compte", which leaves the spot right after "Compte" free for a pane
    // that also inserts before 3.
    mGroupeMenuRef = bar->InsertMenuFromDefinition(kGroupeMenu, kGroupeMenu, kInsertBefore);
    mCompteMenuRef = bar->InsertMenuFromDefinition(kCompteMenu, kCompteMenu, kInsertBefore);
    // Before "Compte", whose pane's own menus come right after it.
    mSuivisMenuRef = bar->InsertMenuFromDefinition(kSuivisMenu, kSuivisMenu, kCompteMenu);
}

void QLRMainWindowCompteDisplay::Deactivate() {
    RemoveInstalledMenu(mSuivisMenuRef);
    RemoveInstalledMenu(mCompteMenuRef);
    RemoveInstalledMenu(mGroupeMenuRef);
}

bool QLRMainWindowCompteDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Without a window this is 0, which matches no target in the table, so no display command is
    // marked.
    const std::int16_t current = mOwner != nullptr ? mOwner->GetCurrentDisplayId() : 0;
    // A display command needs a selected sidebar item. With display 2300 showing, command 1106 has
    // target 2300 and is marked, while 1107 with target 2400 is not.
    if (const std::int16_t target = GetGotoTarget(command); target != 0) {
        enabled = mOwner != nullptr && mOwner->GetCurrentItem() != nullptr;
        marked = current == target;
        return true;
    }
    if (command == kPreferencesCommand) {
        enabled = true;
        marked = current == kSettingsHeading;
        return true;
    }
    if (mOwner != nullptr && GetGroupGotoCommandStatus(*mOwner, command, enabled, marked))
        return true;
    return QLRMainWindowDisplay::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteDisplay::ProcessCommand(std::int32_t command) {
    // The command counts as handled even when there is no window to show the display in. Nothing
    // reads a member after ShowDisplay, since showing another display may end this one.
    if (const std::int16_t target = GetGotoTarget(command); target != 0) {
        if (mOwner != nullptr)
            mOwner->ShowDisplay(target, false);
        return true;
    }
    // The account opens its preferences: the chain's end, past the pane's content.
    if (command == kPreferencesCommand)
        return mCompte->ProcessCommand(command);
    if (mOwner != nullptr && SelectGroupGotoTarget(*mOwner, command))
        return true;
    return QLRMainWindowDisplay::ProcessCommand(command);
}

// Does nothing when the group is already the current item. Otherwise the window switches to the
// group first, then the sidebar selects the matching entry.
void QLRMainWindowCompteDisplay::ShowGroupItem() {
    QLRMainWindow* owner = mOwner;
    if (owner == nullptr || owner->GetCurrentItemId() == qlr_item::kGroupe)
        return;
    // The group's pane replaces this one: only locals from here on.
    owner->SelectItem(qlr_item::kGroupe, true, true);
    if (CPHierarchicView* documents = owner->GetDocumentsView())
        documents->SelectByID(qlr_item::kGroupe);
}

// ---- Toolbar items ------------------------------------------------------------------------------

namespace compte_toolbar {

CPPopUpButton* AddImagePullDown(CPViewToolbarView& toolbar, CPCommandHandler* content, const char* image,
                                const char* toolTip, std::int16_t menuID, std::int32_t command, std::uint8_t side,
                                std::uint32_t paneId) {
    // The converted image name and tool tip are temporaries that last until the constructor has
    // returned.
    auto* pullDown = new CPImagePullDownButton(MacRomanText(image).GetPtr(), MacRomanText(toolTip).GetPtr(), menuID,
                                               content, nullptr, command, nullptr, &toolbar, paneId, 0, 0,
                                               kPullDownWidth, kImageSize, 0);
    toolbar.AddPullDownButton(pullDown, side);
    return pullDown;
}

// Takes no pane id, unlike the image button and pull-down helpers: the button is created with id
// 0.
CPPane* AddToggleImageButton(CPViewToolbarView& toolbar, CPCommandHandler* content, const char* image,
                             const char* toolTip, std::int32_t command, std::uint8_t side) {
    auto* button = new CPPushOnPushOffImageButton(MacRomanText(image).GetPtr(), MacRomanText(toolTip).GetPtr(),
                                                  content, nullptr, command, nullptr, &toolbar, 0, 0, 0, kImageSize,
                                                  kImageSize, 0, 1, nullptr);
    toolbar.AddButton(button, side);
    return button;
}

CPPane* AddImageButton(CPViewToolbarView& toolbar, CPCommandHandler* target, const char* image, const char* toolTip,
                       std::int32_t command, std::uint8_t side, const char* title, CPBroadcaster* broadcaster,
                       std::uint32_t paneId) {
    // A null title and an empty one differ. Null gives a square button of kImageSize and passes no
    // title, while "" gives kImageSize + 12 and passes an empty one. A six-letter title gives
    // kImageSize + 12 + 42.
    const CPPString text = MacRomanText(title != nullptr ? title : "");
    const auto width = static_cast<std::int32_t>(title != nullptr ? kImageSize + 12 + 7 * text.Length() : kImageSize);
    auto* button = new CPImageButton(MacRomanText(image).GetPtr(), MacRomanText(toolTip).GetPtr(), target, broadcaster,
                                     command, nullptr, &toolbar, paneId, 0, 0, width, kImageSize, 0, 0,
                                     title != nullptr ? text.GetPtr() : nullptr);
    toolbar.AddButton(button, side);
    return button;
}

CPPane* AddPushButton(CPViewToolbarView& toolbar, CPCommandHandler* content, const char* title, std::int32_t command,
                      std::uint8_t side) {
    // Converted before it is measured, because Mac Roman uses one byte a letter: "Présentation"
    // counts 12, where UTF-8 would count 13. Its button is then 24 + 84 = 108 wide.
    const CPPString text = MacRomanText(title);
    // Wide enough for its title in the toolbar's font.
    const auto width = static_cast<std::int32_t>(24 + 7 * text.Length());
    auto* button = new CPButton(content, nullptr, command, nullptr, &toolbar, 0, 0, 0, width, kImageSize, 0, 0,
                                text.GetPtr());
    toolbar.AddButton(button, side);
    return button;
}

// Returns the pop-up unfilled and as its base type; the caller casts it back to
// QLRDevisesPopUpButton to fill in the currencies once its source is ready.
CPPopUpButton* AddDevisesPopUp(CPViewToolbarView& toolbar, QLRDevisesSource* source, CPCommandHandler* content,
                               std::int32_t command, std::uint8_t side, std::uint32_t paneId) {
    auto* popUp = new QLRDevisesPopUpButton(source, content, nullptr, command, nullptr, &toolbar, paneId, 0, 0,
                                            kDevisesWidth,
                                            kImageSize - 6, 0);
    toolbar.AddPopUpButton(popUp, side);
    return popUp;
}

}  // namespace compte_toolbar
