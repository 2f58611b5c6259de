#pragma once
// The group's allocations analysed in the main window: month by month (3070, 3072) and crossed
// with the categories (3073), the business cases (3074) and the third parties (3075). Each is its
// analysis module and a table display with a lower pane at once; the four keep one split in the
// group (the modules share their id) and one set of table settings. Their "list" commands show
// the list displays of their rows and columns.

#include "app/group/analyses/QLRUserAffectations.h"
#include "app/group/analyses/cross/QLRUserSuiviCroiseVariants.h"
#include "app/group/displays/QLRMainWindowGroupeSuiviDisplay.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <cstdint>
#include <type_traits>

class QLRDisplayRegistry;

// What one allocation display differs in.
struct QLRGroupeAffectationsMember {
    std::int32_t suiviDefinition;
    std::int32_t editDefinition;
    // The list displays of the rows' and the columns' records; 0: none.
    std::int16_t rowsList;
    std::int16_t columnsList;
};

namespace qlr_groupe_affectations {
constexpr QLRGroupeAffectationsMember kParMois{6500, 6501, 3071, 0};
constexpr QLRGroupeAffectationsMember kParCategories{6600, 6601, 3071, 1903};
constexpr QLRGroupeAffectationsMember kParAffaires{6600, 6601, 3071, 3061};
constexpr QLRGroupeAffectationsMember kParTiers{6600, 6601, 3071, 3051};
}  // namespace qlr_groupe_affectations

// An allocation display over its module M (QLRUserAffectations or an allocations cross
// follow-up).
template <typename M>
class QLRMainWindowGroupeAffectationsDisplay_T : public QLRMainWindowGroupeSuiviDisplay_T<M> {
public:
    QLRMainWindowGroupeAffectationsDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                             CPContainerView* container, QLRUserPreferences& group,
                                             const QLRGroupeAffectationsMember& member)
        : QLRMainWindowGroupeSuiviDisplay_T<M>(owner, itemId, displayId, container, group, member.suiviDefinition,
                                               member.editDefinition, group, true),
          mMember(member) {
        if constexpr (std::is_base_of_v<QLRUserAffectations, M>)
            M::OpenAnalysis(this->GetOwnerWindow());
        else
            M::OpenModule(this->GetOwnerWindow());
        this->ModuleOpened();
    }

    // ---- Module hooks ----
    // The list commands: the rows' list (the allocations), or the columns' records.
    void EditRecordsList(bool rows) override {
        if (rows || std::is_base_of_v<QLRUserAffectations, M>)
            ShowRowsList();
        else
            ShowColumnsList();
    }

    // On the window's next tick, so that this display is not deleted under its own command.
    void ShowAffectationsList() { ShowList(mMember.rowsList); }
    void ShowRowsList() { ShowList(mMember.rowsList); }
    void ShowColumnsList() { ShowList(mMember.columnsList); }

private:
    void ShowList(std::int16_t displayId) {
        if (this->GetOwner() != nullptr && displayId != 0)
            this->GetOwner()->ShowDisplayLater(0, displayId, false);
    }

    const QLRGroupeAffectationsMember& mMember;
};

using QLRMainWindowGroupeAffectationsParMoisDisplay = QLRMainWindowGroupeAffectationsDisplay_T<QLRUserAffectations>;
using QLRMainWindowGroupeAffectationsParCategoriesDisplay =
    QLRMainWindowGroupeAffectationsDisplay_T<QLRUserAffectationsCategoriesSuiviCroise>;
using QLRMainWindowGroupeAffectationsParAffairesDisplay =
    QLRMainWindowGroupeAffectationsDisplay_T<QLRUserAffectationsAffairesSuiviCroise>;
using QLRMainWindowGroupeAffectationsParTiersDisplay =
    QLRMainWindowGroupeAffectationsDisplay_T<QLRUserAffectationsTiersSuiviCroise>;

// 3070 and 3072 (by month), 3073, 3074 and 3075 (crossed).
void RegisterGroupeAffectationsDisplays(QLRDisplayRegistry& registry);
