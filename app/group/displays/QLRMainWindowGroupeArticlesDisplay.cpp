/*
 * Adapts the general list editor to articles by withdrawing two commands. Activate lets the editor
 * set up its menus and then removes both items from one of them. Command 9050 is also intercepted
 * on the window's route (ValidateCommand, ProcessCommand) and on the module's (FindCommandStatus,
 * ObeyCommand), whereas 9051 just loses its menu item. Both registered ids share one constant
 * member.
 */
#include "app/group/displays/QLRMainWindowGroupeArticlesDisplay.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "framework/views/CPMenuBar.h"

namespace {

constexpr std::int32_t kArticlesEditMenu = 2;
constexpr std::int32_t kArticlesDetail = 9050;
constexpr std::int32_t kArticlesUpdateComptes = 9051;

}  // namespace

namespace qlr_groupe_articles {

// No 'MODD' record, set menu, "Édition", the three tool tips, sort, no extra button, toolbar, list
// and default-columns ids, no help nor detail, no push button, no line count.
const QLRGroupeListMember kArticles{
    0,       "Articles", 9201,    "Ajouter un nouvel article", "Supprimer un article", "Modifier un article",
    true,    nullptr,    nullptr, 0,  21, 22, 5, nullptr, nullptr, false, 1, false, nullptr, 0, 0, false};

}  // namespace qlr_groupe_articles

QLRMainWindowGroupeArticlesDisplay::QLRMainWindowGroupeArticlesDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                       std::int16_t displayId,
                                                                       CPContainerView* container,
                                                                       QLRUserPreferences& group,
                                                                       const QLRGroupeListMember& member)
    : QLRMainWindowGroupeListEditor_T<QLRUserListeArticles, QLRUserListeArticlesView>(owner, itemId, displayId,
                                                                                      container, group, member) {}

void QLRMainWindowGroupeArticlesDisplay::Activate() {
    // Must come first: the items removed below are in the menu that the editor sets up here.
    QLRMainWindowGroupeListEditor::Activate();
    CPMenuBar* bar = GetMenuBar();
    std::int32_t edit = 0;
    if (bar == nullptr || !bar->GetMenuRef(kArticlesEditMenu, edit))
        return;
    // The position is looked up afresh for each command, since removing one item shifts those
    // after it.
    for (const std::int32_t command : {kArticlesDetail, kArticlesUpdateComptes}) {
        std::int16_t position = 0;
        if (!bar->FindCommandInMenu(edit, command, position))
            continue;
        // The command goes before its separator so that the lower position stays valid: with the
        // command at 8 and the separator at 7, removing 8 leaves 7 where it was.
        bar->RemoveMenuItem(edit, position);
        // The separator before it: an item without a title.
        Str255 before{};
        const auto previous = static_cast<std::int16_t>(position - 1);
        // Positions start at 1, so a command found at 1 gives 0 and the test stops before asking
        // for a name. The first byte of the Pascal string is its length, so 0 means no title.
        if (previous >= 1 && bar->GetMenuItemName(edit, previous, before) && before[0] == 0)
            bar->RemoveMenuItem(edit, previous);
    }
}

bool QLRMainWindowGroupeArticlesDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == kArticlesDetail) {
        // Both flags are set because true tells the caller that the answer is complete; the editor
        // is not asked.
        enabled = false;
        marked = false;
        return true;
    }
    return QLRMainWindowGroupeListEditor_T::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowGroupeArticlesDisplay::ProcessCommand(std::int32_t command) {
    // Answering true without doing anything counts 9050 as handled, so it goes no further.
    return command == kArticlesDetail || QLRMainWindowGroupeListEditor_T::ProcessCommand(command);
}

bool QLRMainWindowGroupeArticlesDisplay::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    if (command == kArticlesDetail) {
        enabled = false;
        checked = false;
        return true;
    }
    // This pair falls back on the list module, not on the editor as the two methods above do.
    return QLRUserListeArticles::FindCommandStatus(command, enabled, checked);
}

bool QLRMainWindowGroupeArticlesDisplay::ObeyCommand(std::int32_t command) {
    return command == kArticlesDetail || QLRUserListeArticles::ObeyCommand(command);
}

void RegisterGroupeArticlesDisplay(QLRDisplayRegistry& registry) {
    using qlr_groupe_articles::kArticles;
    // Two calls, since one range from 3013 to 3200 would claim 188 ids.
    RegisterGroupMember<QLRMainWindowGroupeArticlesDisplay>(registry, 3013, 3013, kArticles);
    RegisterGroupMember<QLRMainWindowGroupeArticlesDisplay>(registry, 3200, 3200, kArticles);
}
