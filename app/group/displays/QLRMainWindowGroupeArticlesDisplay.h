#pragma once
// The group's articles in the main window: as the "Articles" tab of the invoices (3013) and from
// the group's settings (3200). A list editor without a lower pane or a line count, whose "Édition"
// ends with "Supprimer": an article has no operations and reaches no account, so "Détail" stays
// disabled whichever way it comes.

#include "app/business/sales/QLRUserListeArticles.h"
#include "app/group/displays/QLRMainWindowGroupeListEditors.h"

#include <cstdint>

class QLRDisplayRegistry;

namespace qlr_groupe_articles {
extern const QLRGroupeListMember kArticles;
}  // namespace qlr_groupe_articles

class QLRMainWindowGroupeArticlesDisplay
    : public QLRMainWindowGroupeListEditor_T<QLRUserListeArticles, QLRUserListeArticlesView> {
public:
    QLRMainWindowGroupeArticlesDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                       CPContainerView* container, QLRUserPreferences& group,
                                       const QLRGroupeListMember& member);

    // The list editor's menus, "Mettre à jour les comptes…" and "Détail" out of "Édition" with the
    // separator before each.
    void Activate() override;
    // 9050 disabled and inert: from the window, the display or the list's own viewer.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;
};

// 3013 under the invoices' strip, 3200 alone.
void RegisterGroupeArticlesDisplay(QLRDisplayRegistry& registry);
