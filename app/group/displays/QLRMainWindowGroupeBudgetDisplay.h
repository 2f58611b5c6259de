#pragma once
// The group's budget in the main window (1207, and 3110 and 3111 under the budget's tabs): its
// lines month by month under a toolbar that copies budgeted amounts, shows cell notes and moves
// the period, and a formula bar where a budgeted amount or a formula is typed for the selected
// cells; below the table a cell's operations, a line's chart or the help.

#include "app/group/analyses/budget/QLRUserBudget.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
#include "framework/views/CPTextControls.h"

#include <cstdint>

class QLRDisplayRegistry;

// The formula bar's field: the budget module's field while it lives.
class QLRUserBudgetTextField : public CPTextField {
public:
    QLRUserBudgetTextField(QLRUserBudget& module, std::int32_t command, CPPaneContainer* parent, std::int32_t left,
                           std::int32_t top, std::int32_t width, std::int32_t height);
    ~QLRUserBudgetTextField() override;

private:
    QLRUserBudget& mModule;
};

class QLRMainWindowGroupeBudgetDisplay : public QLRMainWindowGroupeTableWithSubViewDisplay_T<QLRUserBudget> {
public:
    static constexpr std::int16_t kTableSettings = 1010;
    static constexpr std::uint32_t kFormulaBarPane = 22;
    static constexpr std::int16_t kBudgetLinesDisplay = 1905;

    QLRMainWindowGroupeBudgetDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                     CPContainerView* container, QLRUserPreferences& group);
    // The formula bar goes while the module is whole.
    ~QLRMainWindowGroupeBudgetDisplay() override;

    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // "Groupe", "Édition" from 5501, then "Budget".
    void Activate() override;
    void Deactivate() override;

    // The lower pane, then the formula field after the selection.
    void SetSubViewMode() override;
    // "Postes budgétaires…": the budget lines' display on the window's next tick.
    void ShowBudgetLines() override;

    // "Annuler" undoes the budget's last change while it has one, before the lower pane's detail
    // (which would take it with nothing to undo).
    bool ModuleTakesFirst(std::int32_t command) override;

    CPViewToolbarView* GetFormulaBar() const { return mFormulaBar; }
    std::int32_t GetBudgetMenuRef() const { return mMenuRef; }

private:
    void BuildFormulaBar();

    CPViewToolbarView* mFormulaBar = nullptr;
    std::int32_t mMenuRef = 0;
};

// 1207, 3110 and 3111.
void RegisterGroupeBudgetDisplay(QLRDisplayRegistry& registry);
