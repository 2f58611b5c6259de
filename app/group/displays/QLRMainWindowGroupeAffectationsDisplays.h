#pragma once
// The group's allocations analysed in the main window: month by month (3070, 3072) and crossed
// with the categories (3073), the business cases (3074) and the third parties (3075). Each is its
// analysis module and a table display with a lower pane at once; the four keep one split in the
// group (the modules share their id) and one set of table settings. Their "list" commands show
// the list displays of their rows and columns.

#include "app/group/analyses/QLRUserAffectations.h"
#include "app/group/analyses/cross/QLRUserSuiviCroiseVariants.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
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
constexpr std::int16_t kTableSettings = 1008;
constexpr QLRGroupeAffectationsMember kParMois{6500, 6501, 3071, 0};
constexpr QLRGroupeAffectationsMember kParCategories{6600, 6601, 3071, 1903};
constexpr QLRGroupeAffectationsMember kParAffaires{6600, 6601, 3071, 3061};
constexpr QLRGroupeAffectationsMember kParTiers{6600, 6601, 3071, 3051};

// The toolbar of the allocation and business-case tables: line modes, period, its label, and at
// the right the currency pop-up and "Ajuster les colonnes et les lignes". The module's controls
// are handed to the display.
void BuildTableToolbar(QLRMainWindowGroupeTableDisplay& display, CPViewToolbarView& toolbar, QLRModule& module);
// "Groupe", "Édition" refilled from the definition, then the "Suivi" menu; its reference.
std::int32_t InstallTableMenus(QLRMainWindowGroupeTableDisplay& display, std::int32_t suiviDefinition,
                               std::int32_t editDefinition);
// "Édition" back to 130, the "Suivi" menu and "Groupe" out.
void RemoveTableMenus(QLRMainWindowGroupeTableDisplay& display, std::int32_t suiviRef);
}  // namespace qlr_groupe_affectations

// An allocation display over its module M (QLRUserAffectations or an allocations cross
// follow-up).
template <typename M>
class QLRMainWindowGroupeAffectationsDisplay_T : public QLRMainWindowGroupeTableWithSubViewDisplay_T<M> {
public:
    QLRMainWindowGroupeAffectationsDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                             CPContainerView* container, QLRUserPreferences& group,
                                             const QLRGroupeAffectationsMember& member)
        : QLRMainWindowGroupeTableWithSubViewDisplay_T<M>(owner, itemId, displayId, container, group, group, true),
          mMember(member) {
        CPContainerView* upper = this->MakeUpperPane();
        PaneRect bounds;
        upper->GetContentBounds(bounds);
        const auto width = static_cast<std::int16_t>(bounds.right - bounds.left);
        auto* toolbar = new CPViewToolbarView(nullptr, upper, kToolbarPane, 0, 0, width, kToolbarHeight,
                                              pane_resize::kWidth, 0);
        this->SetToolbar(toolbar);
        this->MakeTableView(M::GetTable(), &M::GetCorner(), &M::GetColumns(), &M::GetRows(), upper,
                            PaneRect{kToolbarHeight, 0, bounds.bottom, width}, this,
                            qlr_groupe_affectations::kTableSettings);
        PaneRect whole;
        this->GetContainer()->GetContentBounds(whole);
        if (QLRMainWindowSplitView* split = this->GetSplitView())
            split->SetDividerPosition(1, static_cast<std::int16_t>(2 * (whole.bottom - whole.top) / 3));
        BuildToolbar(toolbar);
        if constexpr (std::is_base_of_v<QLRUserAffectations, M>)
            M::OpenAnalysis(this->GetOwnerWindow());
        else
            M::OpenModule(this->GetOwnerWindow());
        // The group's currencies are known once the module is open.
        this->RefreshDevisesPopUp();
        DisplayModeChanged();
        this->SetSubViewMode();
    }
    ~QLRMainWindowGroupeAffectationsDisplay_T() override {
        if (mSuiviRef != 0)
            Deactivate();
    }

    void BuildToolbar(CPViewToolbarView* toolbar) override {
        if (toolbar != nullptr)
            qlr_groupe_affectations::BuildTableToolbar(*this, *toolbar, *this);
    }
    void Activate() override {
        mSuiviRef = qlr_groupe_affectations::InstallTableMenus(*this, mMember.suiviDefinition, mMember.editDefinition);
    }
    void Deactivate() override {
        qlr_groupe_affectations::RemoveTableMenus(*this, mSuiviRef);
        mSuiviRef = 0;
    }

    // ---- Module hooks ----
    void DisplayModeChanged() override {
        if (CPSegmentedControl* lines = this->GetLinesControl())
            lines->SelectSegment(static_cast<std::int16_t>(M::GetDisplayMode()));
    }
    void PeriodChanged() override {
        QLRMainWindowGroupeTableWithSubViewDisplay_T<M>::PeriodChanged();
        if (QLRPeriodSegmentedControl* period = this->GetPeriodControl())
            period->SetMonths(M::GetPeriod().CountMonths());
    }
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

    std::int32_t GetSuiviMenuRef() const { return mSuiviRef; }

private:
    static constexpr std::uint32_t kToolbarPane = 21;
    static constexpr std::int16_t kToolbarHeight = 34;

    void ShowList(std::int16_t displayId) {
        if (this->GetOwner() != nullptr && displayId != 0)
            this->GetOwner()->ShowDisplayLater(0, displayId, false);
    }

    const QLRGroupeAffectationsMember& mMember;
    std::int32_t mSuiviRef = 0;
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
