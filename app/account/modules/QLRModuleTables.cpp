/*
 * Stateless helpers for account modules that attach a module to a window, turn a table selection
 * into a row number and look up a group's colour.
 */
#include "app/account/modules/QLRModuleTables.h"

#include "app/account/QLRCompteModule.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"

namespace qlr_module_table {

void AttachToWindow(QLRCompteModule& module, CPWindow* window, std::int16_t title) {
    // When attaching fails, the window is neither titled nor shown.
    if (!module.AttachOwnWindow(window))
        return;
    module.SetWindowTitle(*window, title);
    window->Show();
}

bool SelectedTableRow(CPTableView* view, std::int16_t& row) {
    if (view == nullptr || view->GetSelection() == nullptr)
        return false;
    CPTableSelection& selection = *view->GetSelection();
    if (selection.CountItems() < 1)
        return false;
    CPTableSelectionItem item;
    selection.GetItem(1, item);
    // A turned view shows table rows as columns, so the row is in `top` instead of `left`: an item
    // with left 2 and top 4 gives row 2 normally and row 4 when swapped.
    const bool swapped = view->IsSwapped();
    const std::uint8_t kind = selection.GetSelectionKind();
    const std::uint8_t wholeLines = swapped ? cp_table_selection::kTopEntries : cp_table_selection::kLeftEntries;
    if (kind != wholeLines && kind != cp_table_selection::kCell)
        return false;
    row = swapped ? item.top : item.left;
    // `row` is written even when the answer is false, so callers must test the result first.
    return row > 0;
}

void GroupColor(QLRUserPreferences* group, std::int16_t number, RGBColor& color) {
    if (group != nullptr)
        group->GetColor(number, color, nullptr);
}

}  // namespace qlr_module_table
