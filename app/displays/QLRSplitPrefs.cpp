/*
 * Moves the lower pane's layout between a split view and a stored record, and works out what that
 * pane shows from a selection. Reading falls back to default fields when no usable record is
 * found, and applying builds on that read before it moves divider 1 and possibly collapses subview
 * 2. The last functions go from a list line to a record id, and from that id to a rebuild of the
 * lower pane when its content has to change.
 */
#include "app/displays/QLRSplitPrefs.h"

#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <climits>

namespace analysis_pane {

bool ReadDisplayPrefs(CPResourceSet* set, std::int16_t moduleId, QLRModuleDisplayPrefs& prefs) {
    // The caller's fields are reset before the checks, so a false return leaves defaults and not
    // values from an earlier read.
    prefs = QLRModuleDisplayPrefs();
    if (set == nullptr || !set->Exists(moduleId))
        return false;
    // A damaged file's short record counts as none rather than being read past its end.
    if (set->GetResourceSize(moduleId) < sizeof(QLRModuleDisplayPrefs))
        return false;
    if (!set->SafeGet(moduleId, &prefs, sizeof prefs)) {
        // A failed read may already have written part of the record.
        prefs = QLRModuleDisplayPrefs();
        return false;
    }
    return true;
}

void WriteDisplayPrefs(CPResourceSet* set, std::int16_t moduleId, const QLRModuleDisplayPrefs& prefs) {
    if (set == nullptr)
        return;
    Str255 none{};
    set->Put(moduleId, none, &prefs, sizeof prefs);
}

void ApplySplitPrefs(CPResourceSet* set, std::int16_t moduleId, QLRMainWindowSplitView* split,
                     std::int16_t leastDivider) {
    QLRModuleDisplayPrefs prefs;
    if (split == nullptr || !ReadDisplayPrefs(set, moduleId, prefs))
        return;
    // With a least position of 120, a stored 80 gives 120 and a stored 300 stays 300.
    const std::int32_t position = prefs.position <= leastDivider ? leastDivider : prefs.position;
    // Cut to 32767 before the cast, which would turn 40000 into a negative position.
    split->SetDividerPosition(1, static_cast<std::int16_t>(std::min<std::int32_t>(position, INT16_MAX)));
    if (prefs.flag == 0)
        split->CollapseSubView(2, false);
}

QLRModuleDisplayPrefs SplitPrefsOf(QLRMainWindowSplitView* split) {
    QLRModuleDisplayPrefs prefs;
    if (split != nullptr) {
        prefs.flag = split->IsCollapsed(2) ? 0 : 1;
        prefs.position = split->GetDividerPosition(1);
    }
    return prefs;
}

std::int16_t LowerKindForSelection(std::uint8_t selectionKind) {
    switch (selectionKind) {
    case cp_table_selection::kLeftEntries: return 3;
    case cp_table_selection::kTopEntries: return 2;
    case cp_table_selection::kCell: return 1;
    default: return 0;
    }
}

std::int16_t LowerKindOf(QLRMainWindowDisplay& display, CPTableView* view) {
    if (!display.IsSubViewShown() || view == nullptr)
        return 0;
    CPTableSelection* selection = view->GetSelection();
    if (selection == nullptr || selection->CountItems() == 0)
        return 0;
    return LowerKindForSelection(selection->GetSelectionKind());
}

std::int16_t ListRecordOnLine(CPDataViewer& list, CPResourceSet& set, std::int32_t line) {
    // Lines count from 0, the list's rows from 1.
    const auto row = static_cast<std::uint32_t>(line + 1);
    // A line of -1 gives row 0, which the row count alone would let through.
    if (line < 0 || row > list.GetRowsArray().GetCount())
        return 0;
    const auto position = static_cast<std::int32_t>(list.GetRecordIDAt(row));
    if (position < 1 || position > set.CountResources())
        return 0;
    return set.GetIDAt(position, true);
}

void FollowListRecord(QLRMainWindowDisplay& display, std::int16_t record, std::int16_t& shown) {
    constexpr std::int16_t kHelp = 0;
    constexpr std::int16_t kDetail = 1;
    if (record != 0) {
        if (record == shown)
            return;
        // Set before the rebuild, so that code reading it during the rebuild finds the new record.
        shown = record;
        display.RebuildSubDisplay(kDetail, true);
        return;
    }
    // The help names no record: the same record chosen again shows its operations.
    shown = 0;
    if (display.GetSubDisplayMode() != kHelp)
        display.RebuildSubDisplay(kHelp, true);
}

}  // namespace analysis_pane
