#pragma once
// The group's receipts (3080, 3082), expenses (3090, 3092) and result (3100, 3102) by month in the
// main window: the categories month by month under the line modes, the period and the currency,
// and below the table a cell's operations, a line's chart or the help. The three are one display
// over the group's balance of their kind; they share the split and the table settings the
// balance keeps under its module id, and "Catégories…" leads each to its categories' display.
// The third parties' month displays are built on the same display over their balances.

#include "app/group/analyses/QLRUserBilan.h"
#include "app/group/displays/QLRMainWindowGroupeSuiviDisplay.h"
#include "app/shell/mainwindow/QLRMainWindow.h"

#include <cstdint>
#include <utility>

class QLRDisplayRegistry;

namespace qlr_groupe_par_mois {
constexpr std::int32_t kSuiviMenu = 5100;
constexpr std::int32_t kSuiviEdit = 5101;
}  // namespace qlr_groupe_par_mois

// What one month display differs in: the module's kind, the display of its rows' records (its
// list command shows it) and its menus.
struct QLRGroupeParMoisMember {
    std::uint8_t kind;
    std::int16_t rowsDisplay;
    std::int32_t suiviMenu = qlr_groupe_par_mois::kSuiviMenu;
    std::int32_t editMenu = qlr_groupe_par_mois::kSuiviEdit;
};

namespace qlr_groupe_par_mois {
constexpr QLRGroupeParMoisMember kRecettes{2, 3081};
constexpr QLRGroupeParMoisMember kDepenses{1, 3091};
constexpr QLRGroupeParMoisMember kResultat{0, 3101};
}  // namespace qlr_groupe_par_mois

// M is the group's balance of one type (QLRUserSubBilan) or of every category (QLRUserBilan), or
// the group's balances of one kind of third parties (QLRUserTiers).
template <typename M>
class QLRMainWindowGroupeParMoisDisplay_T : public QLRMainWindowGroupeSuiviDisplay_T<M> {
public:
    template <typename... ModuleArgs>
    QLRMainWindowGroupeParMoisDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                        CPContainerView* container, QLRUserPreferences& group,
                                        const QLRGroupeParMoisMember& member, ModuleArgs&&... args)
        : QLRMainWindowGroupeSuiviDisplay_T<M>(owner, itemId, displayId, container, group, member.suiviMenu,
                                               member.editMenu, qlr_groupe_suivi::kTableSettings,
                                               std::forward<ModuleArgs>(args)...),
          mMember(member) {
        // The third parties' balances open on a window as their own window's activation does.
        if constexpr (requires(M& module) { module.OpenWindow(nullptr); })
            M::OpenWindow(this->GetOwnerWindow());
        else
            M::Activate(this->GetOwnerWindow());
        this->ModuleOpened();
    }

    // "Catégories…", "Tiers…": the rows' records on the window's next tick, so that this display
    // is not deleted under its own command.
    void EditRecordsList(bool) override {
        if (QLRMainWindow* owner = this->GetOwner())
            owner->ShowDisplayLater(0, mMember.rowsDisplay, false);
    }

    const QLRGroupeParMoisMember& GetMember() const { return mMember; }

private:
    const QLRGroupeParMoisMember& mMember;
};

// Receipts and expenses over their type's categories, the result over all of them.
using QLRMainWindowGroupeRecettesParMoisDisplay = QLRMainWindowGroupeParMoisDisplay_T<QLRUserSubBilan>;
using QLRMainWindowGroupeDepensesParMoisDisplay = QLRMainWindowGroupeParMoisDisplay_T<QLRUserSubBilan>;
using QLRMainWindowGroupeResultatParMoisDisplay = QLRMainWindowGroupeParMoisDisplay_T<QLRUserBilan>;

// 3080 and 3082, 3090 and 3092, 3100 and 3102.
void RegisterGroupeParMoisDisplays(QLRDisplayRegistry& registry);
