/*
 * Routes what is opened in a pane's analysis table either to the lower part of the pane or to a
 * separate window. The table view passes a cell's filter or a chart request to its cell viewer,
 * whose window versions call back into the table's base class. The two sub-displays are the
 * contents for the lower part: each builds a detail or a chart, owns it and names it as its
 * command handler. Table settings travel separately, read by Open and written by SaveSettings
 * under the same module id.
 */
#include "app/displays/QLRMainWindowCellViewer.h"

#include "app/account/analyses/QLRGraph.h"
#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/shell/QLRModule.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/QLRWindow.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/lists/CPTableDisplayInfos.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/storage/sets/CPResourceSet.h"

// ---- Cell viewer ----

void QLRMainWindowCellViewer::ShowDetailWindow(QLRMainWindowTableView& view, QLRDetailFilter* filter) {
    // The qualified call skips the table's own override, which would send the filter straight back
    // to this method without end.
    view.QLRTableView::OpenCellObject(filter, true);
}

void QLRMainWindowCellViewer::ShowGraphWindow(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                                              ConstStringPtr title) {
    // Qualified for the same reason as the detail window: the override of MakeChart would call
    // this method again.
    view.QLRTableView::MakeChart(nullptr, byColumns, chartType, title, true);
}

// ---- Table view ----

QLRMainWindowTableView::QLRMainWindowTableView(QLRMainWindowCellViewer* viewer, QLRModule& module, CPTable& table,
                                               CPResourceSet* tablePrefs, std::int16_t moduleId,
                                               CPTableTopLeft* corner, CPTableHeader* topHeader,
                                               CPTableHeader* leftHeader, CPPaneContainer* parent, std::uint32_t id,
                                               std::int32_t left, std::int32_t top, std::int32_t width,
                                               std::int32_t height)
    : QLRTableView(module, table, corner, topHeader, leftHeader, parent, id, left, top, width, height),
      mViewer(viewer),
      mTablePrefs(tablePrefs),
      mModuleId(moduleId) {}

void QLRMainWindowTableView::Open() {
    CreatePanes();
    CPTableDisplayInfos infos;
    // A stored record shorter than the structure is passed over and the table keeps its default
    // settings, so enlarging CPTableDisplayInfos makes older records go unused.
    if (mTablePrefs != nullptr && mTablePrefs->Exists(mModuleId) &&
        mTablePrefs->GetResourceSize(mModuleId) >= sizeof infos && mTablePrefs->SafeGet(mModuleId, &infos, sizeof infos))
        SetDisplayInfos(infos);
    // Done after the settings so that they cannot undo it: titles needing 140 widen a stored strip
    // of 100, while a strip of 180 stays.
    const std::int16_t titles = ComputeLeftStripWidth();
    if (titles > GetHeaderSize(kLeft))
        SetHeaderSize(kLeft, titles);
}

void QLRMainWindowTableView::SaveSettings() {
    if (mTablePrefs == nullptr)
        return;
    CPTableDisplayInfos infos;
    GetDisplayInfos(infos);
    Str255 none{};
    mTablePrefs->Put(mModuleId, none, &infos, sizeof infos);
}

void QLRMainWindowTableView::OpenCellObject(void* object, bool open) {
    if (object == nullptr)
        return;
    // The pointer must have been a QLRDetailFilter* when it became void*. A cast from void* does
    // not adjust the address, and filters with several bases, such as the VAT rate ones, may keep
    // that part at an offset.
    auto* filter = static_cast<QLRDetailFilter*>(object);
    if (mViewer == nullptr) {
        // The filter came with the call and there is no viewer to take it, so it is freed here.
        delete filter;
        ++mBeeps;
        Beep();
        return;
    }
    if (open)
        mViewer->ShowDetailWindow(*this, filter);
    else
        mViewer->ShowDetail(*this, filter);
}

void QLRMainWindowTableView::MakeChart(void*, bool byColumns, std::uint8_t chartType, ConstStringPtr title,
                                       bool open) {
    // Nothing was handed over for a chart, so there is nothing to free, unlike with a cell's
    // filter.
    if (mViewer == nullptr) {
        ++mBeeps;
        Beep();
        return;
    }
    if (open)
        mViewer->ShowGraphWindow(*this, byColumns, chartType, title);
    else
        mViewer->ShowGraph(*this, byColumns, chartType, title);
}

void QLRMainWindowTableView::GetChartTitle(std::int16_t orientation, std::int16_t index, StringPtr title) {
    // Set first, so that a missing header or an index below 1 leaves an empty title and not the
    // caller's old bytes.
    title[0] = 0;
    CPTableHeader* header = GetStripHeader(orientation);
    if (header == nullptr || index < 1)
        return;
    std::uint8_t style = 0;
    RGBColor color{};
    header->GetEntryName(index, title, style, color);
}

bool QLRMainWindowTableView::ProcessCommand(std::int32_t command) {
    const bool opens = (command >= table_command::kOpenCell && command <= table_command::kOpenEntry) ||
                       (command >= table_command::kShowCell && command <= table_command::kShowLeftEntry);
    // Answers true so that the command counts as handled and the base class does not see it.
    // Commands outside the two ranges reach the base class even without a viewer.
    if (opens && mViewer == nullptr) {
        ++mBeeps;
        Beep();
        return true;
    }
    return QLRTableView::ProcessCommand(command);
}

// ---- Detail sub-display ----

QLRMainWindowDetailSubDisplay::QLRMainWindowDetailSubDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                             CPContainerView* container, CPCommandHandler* handler,
                                                             QLRCompte& compte, QLRDetailFilter* filter,
                                                             OSType moduleDevise, std::uint8_t totalsMode)
    : QLRMainWindowDisplay(owner, itemId, 0, container) {
    mDetail = new QLRCompteDetail(compte, handler, &compte, filter, compte.GetDevise(), moduleDevise, totalsMode,
                                  compte.GetWindowPosSet(), compte.GetModuleDisplayPrefsSet(), true);
    CreateViews(owner, container);
}

QLRMainWindowDetailSubDisplay::QLRMainWindowDetailSubDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                             CPContainerView* container, CPCommandHandler* handler,
                                                             QLRUserPreferences& group, QLRDetailFilter* filter)
    : QLRMainWindowDisplay(owner, itemId, 0, container) {
    // The main currency fills both currency arguments, where an account's detail gets the
    // account's own and the module's.
    const OSType devise = group.GetMainDevise();
    mDetail = new QLRUserDetail(group, handler, &group, filter, devise, devise, 1, group.GetWindowPosSet(),
                                group.GetPageSetupSet(), true);
    CreateViews(owner, container);
}

void QLRMainWindowDetailSubDisplay::CreateViews(QLRMainWindow* owner, CPContainerView* container) {
    // "Voir dans la Liste" leaves the display for the account's list, as from the detail's own
    // display: the account's list module does not exist while this one is shown. On the next
    // tick: the display, this detail and the list view the command came through go with it.
    if (owner != nullptr)
        mDetail->SetOperationShower([owner](QLRCompte& compte, std::uint32_t operation) {
            // Captures the owner and not this display, since the display is gone by the time the
            // list is shown.
            owner->ShowOperationInListLater(compte, operation);
        });
    try {
        mDetail->CreateViews(owner != nullptr ? owner->GetMainWindow() : nullptr, container, nullptr);
    } catch (...) {
        // A constructor that throws never has its destructor run, so the detail, with the filter
        // it owns, must be deleted here before the exception goes on.
        delete mDetail;
        mDetail = nullptr;
        throw;
    }
}

QLRMainWindowDetailSubDisplay::~QLRMainWindowDetailSubDisplay() {
    // Runs before the base class's destructor, so the detail goes while the display beneath it
    // still stands.
    delete mDetail;
}

QLRCompteDetail* QLRMainWindowDetailSubDisplay::GetDetail() const {
    // No flag records which constructor ran: the class of the object itself tells an account's
    // detail from a group's, so callers must expect null.
    return dynamic_cast<QLRCompteDetail*>(mDetail);
}

QLRUserDetail* QLRMainWindowDetailSubDisplay::GetUserDetail() const {
    return dynamic_cast<QLRUserDetail*>(mDetail);
}

CPCommandHandler* QLRMainWindowDetailSubDisplay::GetCommandHandler() {
    return mDetail;
}

// ---- Chart sub-display ----

QLRMainWindowGraphSubDisplay::QLRMainWindowGraphSubDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                           CPContainerView* container, CPCommandHandler* handler,
                                                           QLRUserPreferences* group, CPTableView& view,
                                                           ConstStringPtr title)
    : QLRMainWindowDisplay(owner, itemId, 0, container) {
    mGraph = new QLRGraph(handler, group, view, title, QLRGraph::kWindowKind);
    try {
        mGraph->Open(owner != nullptr ? owner->GetMainWindow() : nullptr, container);
    } catch (...) {
        // As with the detail, the destructor will not run after a throw, so the chart is freed
        // here.
        delete mGraph;
        throw;
    }
}

QLRMainWindowGraphSubDisplay::~QLRMainWindowGraphSubDisplay() {
    delete mGraph;
}

CPCommandHandler* QLRMainWindowGraphSubDisplay::GetCommandHandler() {
    return mGraph;
}
