#include "app/account/analyses/table/QLRAnalysis.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/shell/QLRModule.h"
#include "framework/lists/CPTableSelection.h"

QLRAnalysis::QLRAnalysis(QLRModule& module, QLRAnalysisHost& host, QLRAnalysisRowSource& source,
                         const QLRAnalysisShape& shape, const QLRAnalysisModes& modes)
    : mModule(module), mHost(host), mShape(shape), mModes(modes), mTable(*this, source), mCorner(mTable) {
    if (shape.layout != QLRAnalysisLayout::kSecondResource)
        mMonthColumns = std::make_unique<QLRAnalysisColumns>(mTable, *this);
}

QLRAnalysis::~QLRAnalysis() {
    if (mTableView != nullptr)
        mTableView->RemoveListener(&mModule);
}

void QLRAnalysis::SetDisplayMode(std::uint16_t mode) {
    mDisplayMode = mode;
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

void QLRAnalysis::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mShowPrevu = prevu ? 1 : 0;
    mShowEngage = engage ? 1 : 0;
    mShowPointe = pointe ? 1 : 0;
    // The module's own flags are not the analysis's: only the change is broadcast.
    mModule.QLRModule::SetShowStatus(prevu, engage, pointe);
    mTable.RecomputeAndBroadcast();
}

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

bool QLRAnalysis::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_analysis_command;
    if (qlr_analysis::ValidatePeriodCommand(mPeriod, command, enabled, marked))
        return true;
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
    if (qlr_analysis::ProcessPeriodCommand(mPeriod, command, [this](bool rowsToo) { PeriodDone(rowsToo); }))
        return true;
    if (const std::uint16_t mode = mModes.ModeOfCommand(command); mode != 0) {
        SetDisplayMode(mode);
        return true;
    }
    if (command == kDevise) {
        mModule.SetDevise(GetSelectedDevise());
        return true;
    }
    // A second resource's columns have no extra columns: 9107 only marks.
    if (command != kObjectifs || mShape.layout == QLRAnalysisLayout::kSecondResource)
        return false;
    SetShowExtraColumns(!GetShowExtraColumns());
    return true;
}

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
    Str255 title{};
    Str255 bracketed{};
    mHost.GetPrintTitles(title, bracketed);
    qlr_analysis::PrintTablePage(mModule, mTableView, document, page, env, pageRect, title,
                                 bracketed[0] != 0 ? bracketed : nullptr);
}
