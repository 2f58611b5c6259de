#pragma once
// The lower pane's layout that an account's or a group's display keeps under a module id (the
// 'MODD' record: whether the pane is shown and the divider's position), and the pane's kind that
// follows a table's selection.

#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPDataViewer;
class CPResourceSet;
class CPTableView;
class QLRMainWindowDisplay;
class QLRMainWindowSplitView;

namespace analysis_pane {
// The 'MODD' record of a module id; false when it is missing or too short to hold its fields.
bool ReadDisplayPrefs(CPResourceSet* set, std::int16_t moduleId, QLRModuleDisplayPrefs& prefs);
void WriteDisplayPrefs(CPResourceSet* set, std::int16_t moduleId, const QLRModuleDisplayPrefs& prefs);
// The split view after the record of a module id: the divider at its position (the least when it
// is smaller) and the lower part hidden when its flag is 0. Nothing without a record.
void ApplySplitPrefs(CPResourceSet* set, std::int16_t moduleId, QLRMainWindowSplitView* split,
                     std::int16_t leastDivider);
// The record that keeps the split view as it is: shown unless collapsed, the divider's position.
QLRModuleDisplayPrefs SplitPrefsOf(QLRMainWindowSplitView* split);
// The lower part's kind for a selection kind: rows give a row chart (3), columns a column chart
// (2), a cell its detail (1); 0 otherwise.
std::int16_t LowerKindForSelection(std::uint8_t selectionKind);
// The lower part's kind for the display's table: its selection's while the lower part is shown
// and something is selected, else 0.
std::int16_t LowerKindOf(QLRMainWindowDisplay& display, CPTableView* view);
// The id of the set's record on a line (from 0) of the list; 0 past the list's rows or the set's
// records.
std::int16_t ListRecordOnLine(CPDataViewer& list, CPResourceSet& set, std::int32_t line);
// The lower part after a list's selection of a record (0: none): the record's operations (1),
// made again only for another record than `shown`; else the help (0), made again only when
// something else shows. `shown` becomes the record shown, 0 with the help.
void FollowListRecord(QLRMainWindowDisplay& display, std::int16_t record, std::int16_t& shown);
}  // namespace analysis_pane
