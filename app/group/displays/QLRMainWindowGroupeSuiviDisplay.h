#pragma once
// A group table by month in the main window under the line modes, the period and the currency,
// with its own "Édition" and follow-up menu while it is current: the balances by month, the
// dashboard's neighbours, the allocations, the cross tables. The table settings are kept under the
// number the display class gives, the month tables' (1008) for most. The display class opens its
// module, then calls ModuleOpened.

#include "app/group/displays/QLRGroupeTableToolbar.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPViewToolbarView.h"

#include <cstdint>
#include <utility>

namespace qlr_groupe_suivi {
constexpr std::int16_t kTableSettings = 1008;
}  // namespace qlr_groupe_suivi

template <typename M>
class QLRMainWindowGroupeSuiviDisplay_T : public QLRMainWindowGroupeTableWithSubViewDisplay_T<M> {
public:
    template <typename... ModuleArgs>
    QLRMainWindowGroupeSuiviDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                      CPContainerView* container, QLRUserPreferences& group, std::int32_t menu,
                                      std::int32_t editMenu, std::int16_t tableSettings, ModuleArgs&&... args)
        : QLRMainWindowGroupeTableWithSubViewDisplay_T<M>(owner, itemId, displayId, container, group,
                                                          std::forward<ModuleArgs>(args)...),
          mMenu(menu),
          mEditMenu(editMenu) {
        CPViewToolbarView* toolbar =
            this->MakeTablePanes(M::GetTable(), &M::GetCorner(), &M::GetColumns(), &M::GetRows(),
                                 tableSettings, this->kToolbarHeight, 2, 3);
        BuildToolbar(toolbar);
    }
    ~QLRMainWindowGroupeSuiviDisplay_T() override {
        if (mMenuRef != 0)
            Deactivate();
    }

    void BuildToolbar(CPViewToolbarView* toolbar) override {
        if (toolbar != nullptr)
            qlr_groupe_table::BuildTableToolbar(*this, *toolbar, *this);
    }
    void Activate() override { mMenuRef = qlr_groupe_table::InstallTableMenus(*this, mMenu, mEditMenu); }
    void Deactivate() override { qlr_groupe_table::RemoveTableMenus(*this, mMenuRef); }

    // The line modes' segment follows the module's.
    void DisplayModeChanged() override {
        if (CPSegmentedControl* lines = this->GetLinesControl())
            lines->SelectSegment(static_cast<std::int16_t>(M::GetDisplayMode()));
    }

    std::int32_t GetSuiviMenuRef() const { return mMenuRef; }

protected:
    // The group's currencies (known once the module is open), the line mode, the lower pane.
    void ModuleOpened() {
        this->RefreshDevisesPopUp();
        DisplayModeChanged();
        this->SetSubViewMode();
    }

private:
    std::int32_t mMenu;
    std::int32_t mEditMenu;
    std::int32_t mMenuRef = 0;
};
