#pragma once
// The group's chart of accounts (3130, 3131) and its fixed assets (3139) in the main window: a
// table under a toolbar, without lower pane, with their own "Édition" and menu while current.

#include "app/business/accounting/QLRUserImmos.h"
#include "app/business/accounting/QLRUserPlan.h"
#include "app/group/displays/QLRGroupeTableToolbar.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <cstdint>
#include <utility>

class QLRDisplayRegistry;

namespace qlr_groupe_plain_table {
constexpr std::uint32_t kToolbarPane = 1;
constexpr std::int16_t kToolbarHeight = 34;
constexpr std::int16_t kTableSettings = 1008;
}  // namespace qlr_groupe_plain_table

// A module without a period or a currency control of its own, as the table display wants it.
template <typename M>
class QLRPlainTableModule_T : public M {
public:
    using M::M;
    virtual void PeriodChanged() {}
    const CPMonthPeriod& GetPeriod() const { return mNoPeriod; }
    virtual CPControl* GetDeviseControl() { return nullptr; }

private:
    CPMonthPeriod mNoPeriod;
};

// A module's table straight in the display's container: the toolbar along its top, the table view
// below it, without a cell viewer; the display's menus while it is current. The display class
// calls OpenWithTable once it is made.
template <typename M>
class QLRMainWindowGroupePlainTableDisplay_T
    : public QLRMainWindowGroupeTableDisplay_T<QLRMainWindowTableModule_T<QLRPlainTableModule_T<M>>> {
public:
    template <typename... ModuleArgs>
    QLRMainWindowGroupePlainTableDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                           CPContainerView* container, QLRUserPreferences& group, std::int32_t menu,
                                           std::int32_t editMenu, ModuleArgs&&... args)
        : QLRMainWindowGroupeTableDisplay_T<QLRMainWindowTableModule_T<QLRPlainTableModule_T<M>>>(
              owner, itemId, displayId, container, group, std::forward<ModuleArgs>(args)...),
          mMenu(menu),
          mEditMenu(editMenu) {
        PaneRect bounds;
        container->GetContentBounds(bounds);
        auto* toolbar = new CPViewToolbarView(nullptr, container, qlr_groupe_plain_table::kToolbarPane, 0, 0,
                                              bounds.right - bounds.left, qlr_groupe_plain_table::kToolbarHeight,
                                              pane_resize::kWidth, 0);
        this->SetToolbar(toolbar);
    }
    ~QLRMainWindowGroupePlainTableDisplay_T() override {
        if (mMenuRef != 0)
            Deactivate();
    }

    void Activate() override { mMenuRef = qlr_groupe_table::InstallTableMenus(*this, mMenu, mEditMenu); }
    void Deactivate() override { qlr_groupe_table::RemoveTableMenus(*this, mMenuRef); }
    std::int32_t GetDisplayMenuRef() const { return mMenuRef; }

protected:
    // The module opened on the owner window, its rows made; then the table view below the
    // toolbar, which sizes its cells for them.
    void OpenWithTable() {
        M::OpenTable(this->GetOwnerWindow());
        PaneRect bounds;
        this->GetContainer()->GetContentBounds(bounds);
        this->MakeTableView(M::GetTable(), &M::GetCorner(), &M::GetColumns(), &M::GetRows(), this->GetContainer(),
                            PaneRect{qlr_groupe_plain_table::kToolbarHeight, 0,
                                     static_cast<std::int16_t>(bounds.bottom - bounds.top),
                                     static_cast<std::int16_t>(bounds.right - bounds.left)},
                            nullptr, qlr_groupe_plain_table::kTableSettings);
        this->BuildToolbar(this->GetToolbar());
    }

private:
    std::int32_t mMenu;
    std::int32_t mEditMenu;
    std::int32_t mMenuRef = 0;
};

class QLRMainWindowGroupePlanComptableDisplay final : public QLRMainWindowGroupePlainTableDisplay_T<QLRUserPlan> {
public:
    QLRMainWindowGroupePlanComptableDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                            CPContainerView* container, QLRUserPreferences& group);

    // "Numérotation automatique", then "Ajuster les colonnes et les lignes" at the right.
    void BuildToolbar(CPViewToolbarView* toolbar) override;
};

class QLRMainWindowGroupeImmobilisationsDisplay final
    : public QLRMainWindowGroupePlainTableDisplay_T<QLRUserImmos> {
public:
    QLRMainWindowGroupeImmobilisationsDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                              CPContainerView* container, QLRUserPreferences& group);

    // Add, delete and edit; at the right the currency pop-up and "Ajuster les colonnes et les
    // lignes".
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    CPControl* GetDeviseMenuControl() override { return GetDevisesPopUp(); }
};

// Display ids 3130, 3131 and 3139.
void RegisterGroupeComptaDisplays(QLRDisplayRegistry& registry);
