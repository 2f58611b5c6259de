/*
 * Puts the budget module in a main window display with two stacked bars, a toolbar and a formula
 * bar whose text field registers itself with the module. The display is itself the module, so
 * buttons, field and currency pop-up send their commands to the same object. The constructor makes
 * the panes, fills both bars, opens the window and then shows the lower pane and the selection,
 * each step relying on those before it. Activate and Deactivate share the menu reference, which
 * the destructor reads to learn whether menus are still in place.
 */
#include "app/group/displays/QLRMainWindowGroupeBudgetDisplay.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRGroupeTableToolbar.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::int32_t kBudgetMenu = 5500;
constexpr std::int32_t kBudgetEdit = 5501;
constexpr std::int16_t kFieldWidth = 500;
constexpr std::int16_t kFieldHeight = 26;
constexpr std::int16_t kFieldTop = 4;

// The copies of budgeted amounts, then the cell's note.
constexpr QLRToolbarButtonSpec kCopyButtons[] = {
    {"vtb_budget_copy_maxleft.tiff", "Copier le montant budgété jusqu'au premier mois", 3706},
    {"vtb_budget_copy_left.tiff", "Copier le montant budgété vers le mois précédent", 3705},
    {"vtb_budget_copy_right.tiff", "Copier le montant budgété vers le mois suivant", 3707},
    {"vtb_budget_copy_maxright.tiff", "Copier le montant budgété jusqu'au dernier mois", 3708},
};
constexpr QLRToolbarButtonSpec kNoteButtons[] = {
    {"vtb_smallNote.tiff", "Afficher la note", 3712},
    {"vtb_smallNote_remove.tiff", "Supprimer la note", 3713},
};
// The order matters: BuildFormulaBar takes the field's command from the entry at index 1, so
// moving "Valider" would change what Return does.
constexpr QLRToolbarButtonSpec kFormulaButtons[] = {
    {"vtb_formula_fx.tiff", "Fonctions", 3700},
    {"vtb_formula_ok.tiff", "Valider", 3701},
    {"vtb_formula_cancel.tiff", "Annuler", 3702},
};

}  // namespace

QLRUserBudgetTextField::QLRUserBudgetTextField(QLRUserBudget& module, std::int32_t command, CPPaneContainer* parent,
                                               std::int32_t left, std::int32_t top, std::int32_t width,
                                               std::int32_t height)
    : CPTextField(&module, nullptr, command, nullptr, parent, 0, left, top, width, height, 0, nullptr, 0),
      mModule(module) {
    mModule.SetTextField(this);
}

QLRUserBudgetTextField::~QLRUserBudgetTextField() {
    // Cleared only if the module still points to this field; if another has registered since, that
    // one must stay.
    if (mModule.GetTextField() == this)
        mModule.SetTextField(nullptr);
}

QLRMainWindowGroupeBudgetDisplay::QLRMainWindowGroupeBudgetDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                   std::int16_t displayId, CPContainerView* container,
                                                                   QLRUserPreferences& group)
    : QLRMainWindowGroupeTableWithSubViewDisplay_T<QLRUserBudget>(owner, itemId, displayId, container, group, group,
                                                                  true) {
    // Two toolbar heights are set aside above the table: the toolbar takes the first, the formula
    // bar the second.
    CPViewToolbarView* toolbar = MakeTablePanes(GetTable(), &GetCorner(), &GetColumns(), &GetRows(), kTableSettings,
                                                2 * kToolbarHeight, 2, 3);
    // The field must exist before SetSubViewMode below, which shows the selection in it.
    BuildFormulaBar();
    BuildToolbar(toolbar);
    OpenWindow(GetOwnerWindow());
    // The group's currencies are known once the module is open.
    RefreshDevisesPopUp();
    SetSubViewMode();
}

QLRMainWindowGroupeBudgetDisplay::~QLRMainWindowGroupeBudgetDisplay() {
    // A nonzero reference means the display is going while its menus are still installed. In a
    // destructor the call resolves to this class's Deactivate.
    if (mMenuRef != 0)
        Deactivate();
    // The field in this bar calls the module from its destructor, and the module is a base of this
    // object, destroyed after this body; left until then, the field would reach a dead module.
    DeletePane(mFormulaBar);
}

void QLRMainWindowGroupeBudgetDisplay::BuildFormulaBar() {
    CPContainerView* upper = GetUpperPane();
    PaneRect bounds;
    upper->GetContentBounds(bounds);
    // Starts one toolbar height down, just under the toolbar, at the full width of the upper pane,
    // and follows that width when it is resized.
    mFormulaBar = new CPViewToolbarView(nullptr, upper, kFormulaBarPane, 0, kToolbarHeight, bounds.right - bounds.left,
                                        kToolbarHeight, pane_resize::kWidth, 0);
    QLRUserBudget& module = *this;
    for (const QLRToolbarButtonSpec& item : kFormulaButtons)
        qlr_groupe_table::AddTableButton(*mFormulaBar, &module, &module, item.image, item.toolTip, item.command,
                                         view_toolbar_kind::kLeft);
    // Return in the field applies it, as "Valider".
    auto* field = new QLRUserBudgetTextField(module, kFormulaButtons[1].command, mFormulaBar, 0, kFieldTop,
                                             kFieldWidth, kFieldHeight);
    mFormulaBar->AddTextField(field, view_toolbar_kind::kFlexible);
}

void QLRMainWindowGroupeBudgetDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    // With no toolbar there is nothing to fill; the formula bar is built separately and does not
    // depend on it.
    if (toolbar == nullptr)
        return;
    QLRUserBudget& module = *this;
    for (const QLRToolbarButtonSpec& item : kCopyButtons)
        qlr_groupe_table::AddTableButton(*toolbar, &module, nullptr, item.image, item.toolTip, item.command,
                                         view_toolbar_kind::kLeft);
    // The table view says when its selection changed.
    for (const QLRToolbarButtonSpec& item : kNoteButtons)
        qlr_groupe_table::AddTableButton(*toolbar, &module, GetTableView(), item.image, item.toolTip, item.command,
                                         view_toolbar_kind::kLeft);
    qlr_groupe_table::AddPeriodAndCurrency(*this, *toolbar, module);
}

void QLRMainWindowGroupeBudgetDisplay::Activate() {
    mMenuRef = qlr_groupe_table::InstallTableMenus(*this, kBudgetMenu, kBudgetEdit);
}

void QLRMainWindowGroupeBudgetDisplay::Deactivate() {
    // Passed by reference and cleared there, so the destructor will not take the menus out a
    // second time.
    qlr_groupe_table::RemoveTableMenus(*this, mMenuRef);
}

void QLRMainWindowGroupeBudgetDisplay::SetSubViewMode() {
    QLRMainWindowGroupeTableWithSubViewDisplay::SetSubViewMode();
    // After the base has set the lower pane, so the field is brought in line with the selection at
    // each change of mode.
    ShowSelectionInTextField();
}

void QLRMainWindowGroupeBudgetDisplay::ShowBudgetLines() {
    // Not at once: this display goes when another is shown.
    if (QLRMainWindow* owner = GetOwner())
        owner->ShowDisplayLater(0, kBudgetLinesDisplay, false);
}

bool QLRMainWindowGroupeBudgetDisplay::ModuleTakesFirst(std::int32_t command) {
    bool enabled = false;
    bool marked = false;
    // The module is asked by class name, past any override in the display. With a change to undo
    // it answers enabled and takes the command; with none, the result is false and the lower pane
    // gets its turn. Other commands fail the first test, so the module is not asked.
    return command == undo_command::kCommand && QLRUserBudget::ValidateCommand(command, enabled, marked) && enabled;
}

void RegisterGroupeBudgetDisplay(QLRDisplayRegistry& registry) {
    RegisterGroupDisplay(registry, 1207, 1207, GroupDisplayBuilder<QLRMainWindowGroupeBudgetDisplay>());
    // The two tab ids are adjacent and built alike, so one range covers them. The builder has no
    // extra argument, hence no member to keep alive.
    RegisterGroupDisplay(registry, 3110, 3111, GroupDisplayBuilder<QLRMainWindowGroupeBudgetDisplay>());
}
