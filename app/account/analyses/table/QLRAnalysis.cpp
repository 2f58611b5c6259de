/*
 * Keeps one analysis's settings and routes commands, broadcasts and printing between its module,
 * table, view and host. A command is offered to the list and VAT commands, then the period, the
 * display modes, and last the extra columns and currency; the first taker ends the search, and
 * false lets the caller try elsewhere. Setters store the new value before recomputing or
 * broadcasting, so code that reads the settings during the update finds the new ones. Record
 * commands depend on the current view's selection and on the lists given to SetRecordCommands.
 */
#include "app/account/analyses/table/QLRAnalysis.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/shell/QLRModule.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <utility>

// In QLRAnalysisModule_T the host and source are the module still being built, so overrides of its
// derived classes are not in force yet. The table is declared after the settings and before the
// corner and month columns that refer to it; keep that order.
QLRAnalysis::QLRAnalysis(QLRModule& module, QLRAnalysisHost& host, QLRAnalysisRowSource& source,
                         const QLRAnalysisShape& shape, const QLRAnalysisModes& modes)
    : mModule(module), mHost(host), mShape(shape), mModes(modes), mTable(*this, source), mCorner(mTable) {
    if (shape.layout != QLRAnalysisLayout::kSecondResource)
        mMonthColumns = std::make_unique<QLRAnalysisColumns>(mTable, *this);
}

// The view is not owned: if it goes before the analysis, SetTableView(nullptr) has to come first,
// or this would call into a dead object.
QLRAnalysis::~QLRAnalysis() {
    if (mTableView != nullptr)
        mTableView->RemoveListener(&mModule);
}

void QLRAnalysis::SetDisplayMode(std::uint16_t mode) {
    mDisplayMode = mode;
    // The line count is set before the recompute is broadcast, so a view that redraws on it
    // already has the new mode's lines.
    if (mTableView != nullptr)
        mTableView->SetLineCount(mModes.LinesForMode(mode));
    mTable.RecomputeAndBroadcast();
    mHost.DisplayModeChanged();
}

void QLRAnalysis::SetShowExtraColumns(bool shown) {
    mShowExtraColumns = shown ? 1 : 0;
    mTable.HeaderChanged(mTable.GetColumnHeader());
    mTable.RecomputeAndBroadcast();
}

// QLRAnalysisModule_T overrides SetShowStatus to call this method, so the qualified call below is
// essential: a virtual one would come back here without end.
void QLRAnalysis::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mShowPrevu = prevu ? 1 : 0;
    mShowEngage = engage ? 1 : 0;
    mShowPointe = pointe ? 1 : 0;
    // The module's own flags are not the analysis's: only the change is broadcast.
    mModule.QLRModule::SetShowStatus(prevu, engage, pointe);
    mTable.RecomputeAndBroadcast();
}

// Qualified for the same reason as in SetShowStatus. A code of 0 drops the analysis's own
// currency, and QLRAnalysisModule_T::GetDevise then answers the default.
void QLRAnalysis::SetDevise(OSType code) {
    mDevise = code;
    mModule.QLRModule::SetDevise(code);
}

OSType QLRAnalysis::GetSelectedDevise() {
    return qlr_analysis::SelectedDevise(mModule.GetGroup(), mHost.GetDevisePopup());
}

void QLRAnalysis::UpdateDevisePopup(OSType devise) {
    qlr_analysis::UpdateDevisePopup(mModule.GetGroup(), mHost.GetDevisePopup(), devise);
}

// Removing before adding keeps a single registration even when the same view is set again; null
// just detaches.
void QLRAnalysis::SetTableView(QLRTableView* view) {
    if (mTableView != nullptr)
        mTableView->RemoveListener(&mModule);
    mTableView = view;
    if (view != nullptr)
        view->AddListener(&mModule);
}

void QLRAnalysis::PeriodDone(bool rowsToo) {
    mTable.HeaderChanged(mTable.GetColumnHeader());
    if (rowsToo)
        mTable.HeaderChanged(mTable.GetRowHeader());
    mTable.RecomputeAndBroadcast();
    mHost.PeriodChanged();
}

namespace {
constexpr std::int32_t kDeleteRecord = 15;
}  // namespace

void QLRAnalysis::SetRecordCommands(const RecordCommandIds& commands, std::vector<RecordList> lists) {
    mRecordCommands = commands;
    mRecordLists = std::move(lists);
}

// A zero edit command switches the whole group off, delete included: 15 is then left for the table
// view or the base module.
bool QLRAnalysis::IsRecordCommand(std::int32_t command) const {
    return mRecordCommands.edit != 0 && (command == mRecordCommands.edit || command == mRecordCommands.rename ||
                                         command == mRecordCommands.merge || command == kDeleteRecord);
}

// With firstRecordLine, lines that are not records are skipped: a selected total followed by
// record 12 gives 12, where the other rule finds nothing. The list index is not checked.
bool QLRAnalysis::GetSelectedRecord(std::size_t list, std::int16_t& id) {
    const RecordList& shown = mRecordLists[list];
    if (!mRecordCommands.firstRecordLine)
        return qlr_analysis::SelectedRecord(mTableView, shown.rows, shown.set, id);
    CPArray_T<std::int16_t> ids{5};
    GetSelectedRecords(list, ids);
    if (ids.GetCount() == 0)
        return false;
    ids.GetItem(1, id);
    return true;
}

void QLRAnalysis::GetSelectedRecords(std::size_t list, CPArray_T<std::int16_t>& ids) {
    qlr_analysis::SelectedRecords(mTableView, mRecordLists[list].rows, mRecordLists[list].set, ids);
}

bool QLRAnalysis::ChooseRecord(std::size_t& list, std::int16_t& id) {
    for (list = 0; list < mRecordLists.size(); ++list)
        if (GetSelectedRecord(list, id))
            return true;
    // The loop ends with list equal to the size, which is no valid index; 0 lets a merge on a
    // single list go on without a chosen record.
    list = 0;
    return false;
}

// True means the command is known here, not that it is enabled.
bool QLRAnalysis::ValidateListCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_vat_command;
    if ((command == kHT || command == kTTC) && mWithVAT != nullptr) {
        enabled = true;
        // With the flag at 1, kTTC compares true with true and is marked, while kHT compares true
        // with false and is not.
        marked = (*mWithVAT != 0) == (command == kTTC);
        return true;
    }
    std::size_t list = 0;
    std::int16_t id = 0;
    if (IsRecordCommand(command)) {
        // Without a selected record the command is still claimed, only disabled, so nothing
        // further along the chain can enable it.
        enabled = ChooseRecord(list, id);
        return true;
    }
    for (const RecordList& shown : mRecordLists) {
        if (command == shown.prefsCommand || command == shown.sortCommand) {
            enabled = true;
            return true;
        }
    }
    return false;
}

bool QLRAnalysis::ProcessListCommand(std::int32_t command) {
    using namespace qlr_vat_command;
    if ((command == kHT || command == kTTC) && mWithVAT != nullptr) {
        // The flag is only read here, through a const pointer; changing it is up to the host.
        mHost.ChooseVAT(command == kTTC);
        return true;
    }
    std::size_t list = 0;
    std::int16_t id = 0;
    if (IsRecordCommand(command)) {
        const bool chosen = ChooseRecord(list, id);
        CPArray_T<std::int16_t> ids{5};
        QLRRecordAction action = QLRRecordAction::kMerge;
        if (command == mRecordCommands.merge) {
            // A single list merges its selected records whatever line comes first.
            if (!chosen && mRecordLists.size() != 1)
                return true;
            // With one list, a selection of a total and records 4 and 7 arrives here with list 0
            // and collects both. The host may also receive fewer than two ids.
            GetSelectedRecords(list, ids);
        } else {
            if (!chosen)
                return true;
            ids.AddItem(id);
            // Delete needs no test: IsRecordCommand admits four commands, and merge, edit and
            // rename are already ruled out.
            action = command == mRecordCommands.edit     ? QLRRecordAction::kEdit
                     : command == mRecordCommands.rename ? QLRRecordAction::kRename
                                                         : QLRRecordAction::kDelete;
        }
        mHost.ActOnRecords(action, *mRecordLists[list].set, mRecordLists[list].categories, ids);
        return true;
    }
    for (const RecordList& shown : mRecordLists) {
        if (command == shown.prefsCommand) {
            mHost.EditRecordsList(shown.categories);
            return true;
        }
        if (command == shown.sortCommand) {
            shown.set->SortIndex();
            return true;
        }
    }
    return false;
}

bool QLRAnalysis::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_analysis_command;
    if (ValidateListCommand(command, enabled, marked))
        return true;
    if (qlr_analysis::ValidatePeriodCommand(mPeriod, command, enabled, marked))
        return true;
    // Modes count from 1, so 0 means the command is not a display mode.
    if (const std::uint16_t mode = mModes.ModeOfCommand(command); mode != 0) {
        enabled = true;
        marked = mDisplayMode == mode;
        return true;
    }
    if (command == kObjectifs) {
        enabled = true;
        marked = GetShowExtraColumns();
        return true;
    }
    if (command != kDevise)
        return false;
    enabled = true;
    return true;
}

bool QLRAnalysis::ProcessCommand(std::int32_t command) {
    using namespace qlr_analysis_command;
    if (ProcessListCommand(command))
        return true;
    // The callback runs PeriodDone, which refreshes the headers, the table and the host.
    if (qlr_analysis::ProcessPeriodCommand(
            mPeriod, command, [this](bool rowsToo) { PeriodDone(rowsToo); }, mShape.fewerMonthsIsOne))
        return true;
    if (const std::uint16_t mode = mModes.ModeOfCommand(command); mode != 0) {
        SetDisplayMode(mode);
        return true;
    }
    if (command == kDevise) {
        // Goes through the module's virtual SetDevise and not the one here: QLRAnalysisModule_T
        // calls back to store the currency, then also updates the pop-up.
        mModule.SetDevise(GetSelectedDevise());
        return true;
    }
    // A second resource's columns have no extra columns: 9107 only marks.
    if (command != kObjectifs || mShape.layout == QLRAnalysisLayout::kSecondResource)
        return false;
    SetShowExtraColumns(!GetShowExtraColumns());
    return true;
}

// Takes only a selection change from the current view. The cast matters because the broadcaster
// base may sit at another address than the view itself.
bool QLRAnalysis::TakeMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number) {
    if (kind != cp_table_view_message::kKind || number != cp_table_view_message::kSelectionChanged ||
        mTableView == nullptr || &broadcaster != static_cast<CPBroadcaster*>(mTableView))
        return false;
    mHost.TableViewChanged();
    return true;
}

void QLRAnalysis::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRAnalysis::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    // Both titles start empty, so a host may leave either unset; a zero length byte in the second
    // passes null, for no bracketed text.
    Str255 title{};
    Str255 bracketed{};
    mHost.GetPrintTitles(title, bracketed);
    qlr_analysis::PrintTablePage(mModule, mTableView, document, page, env, pageRect, title,
                                 bracketed[0] != 0 ? bracketed : nullptr);
}
