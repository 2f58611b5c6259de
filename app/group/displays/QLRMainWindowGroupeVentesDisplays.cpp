/*
 * Maps a display mode from 1 to 7 onto two segmented controls, lays out a toolbar above the sales
 * table, and turns the invoice filter of a cell into the request the invoices display reads. A
 * segment sends its command to the module's handler; the new mode comes back through
 * DisplayModeChanged in the template class, where ShowMode sets both controls again.
 * MakeVentesPanes has to run before BuildVentesToolbar, which fills the toolbar it returns.
 */
#include "app/group/displays/QLRMainWindowGroupeVentesDisplays.h"

#include "app/business/invoices/QLRUserFactures.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRGroupeTableToolbar.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPView.h"
#include "platform/views/CocoaSegmentedControlController.h"
#include "framework/views/CPViewToolbarView.h"

#include <algorithm>

namespace {

constexpr std::int16_t kVentesToolbarHeight = 34;
constexpr std::int16_t kVentesControlHeight = 26;
constexpr std::int16_t kVentesControlTop = 5;
constexpr std::uint32_t kVentesHostPane = 2;
constexpr std::uint8_t kVentesOneSelected = 1;

const char* const kFiguresLabels[3] = {"M", "Q", "M/Q"};
const std::int32_t kFiguresCommands[3] = {qlr_ventes_command::kMontants, qlr_ventes_command::kQuantites,
                                          qlr_ventes_command::kMontantsQuantites};
// Entry i is the segment, counted from 1, for mode i + 1. Modes 1 to 3 are M, Q and M/Q for N
// alone, 4 and 5 are M and Q with N/N-1, 6 and 7 the same with N/N-2. No mode joins M/Q to an
// earlier year.
const std::int16_t kFiguresOfMode[7] = {1, 2, 3, 1, 2, 1, 2};
const char* const kPeriodsLabels[3] = {"N", "N/N-1", "N/N-2"};
const std::int32_t kPeriodsCommands[3] = {qlr_ventes_command::kPeriodeN, qlr_ventes_command::kPeriodesN1,
                                          qlr_ventes_command::kPeriodesN2};
// Read with the same index as kFiguresOfMode, so the two tables must change together: mode 6 gives
// 1 there and 3 here, M with N/N-2.
const std::int16_t kPeriodsOfMode[7] = {1, 1, 1, 2, 2, 3, 3};

}  // namespace

// ---- The mode controls ----

QLRVentesModeSegmentedControl::QLRVentesModeSegmentedControl(CPCommandHandler* owner, CPPaneContainer* parent,
                                                             const char* const labels[3],
                                                             const std::int32_t commands[3],
                                                             const std::int16_t segmentOfMode[7])
    : CPSegmentedControl(owner, nullptr, nullptr, parent, 0, 0, kVentesControlTop, kWidth, kVentesControlHeight, 0,
                         kVentesOneSelected, 0),
      mSegmentOfMode(segmentOfMode) {
    // Segments count from 1 in the order they are added, so labels, commands and the values in
    // segmentOfMode must share one order. That table is kept by pointer and has to outlive the
    // control.
    for (int i = 0; i < 3; ++i)
        AddLabelSegment(CPPString::FromCString(labels[i]).GetPtr(), commands[i], false);
}

void QLRVentesModeSegmentedControl::SelectForMode(std::uint16_t mode) {
    if (mode >= 1 && mode <= 7) {
        SelectSegment(mSegmentOfMode[mode - 1]);
        return;
    }
    // A mode outside 1 to 7, such as 0, leaves no segment selected. GetSelectedSegment counts from
    // 1 and the controller from 0, so segment 3 is cleared as 2.
    if (const std::int16_t selected = GetSelectedSegment(); selected >= 1)
        GetSegmentedController()->SetSelected(false, selected - 1);
}

QLRVentesLinesMQSegmentedControl::QLRVentesLinesMQSegmentedControl(CPCommandHandler* owner, CPPaneContainer* parent)
    : QLRVentesModeSegmentedControl(owner, parent, kFiguresLabels, kFiguresCommands, kFiguresOfMode) {}

QLRVentesLinesPeriodSegmentedControl::QLRVentesLinesPeriodSegmentedControl(CPCommandHandler* owner,
                                                                           CPPaneContainer* parent)
    : QLRVentesModeSegmentedControl(owner, parent, kPeriodsLabels, kPeriodsCommands, kPeriodsOfMode) {}

// ---- The listing request ----

QLRFacturesRequest FacturesRequestOf(const QLRFacturesQuickFilter& filter) {
    QLRFacturesRequest request;
    // The request has positions where the filter has names, and QuickFilterOf reads the same
    // positions back. In period the start comes before the end and the year before the month:
    // months 1 to 3 of year Y give Y, 1, Y, 3.
    request.selectors[0] = filter.kind;
    request.selectors[1] = filter.unsettledOnly;
    request.selectors[2] = filter.overdueOnly;
    request.selectors[3] = filter.quoteOrigin;
    request.articleId = filter.article;
    request.clientId = filter.client;
    request.dateKind = filter.byAccountingMonth;
    request.period[0] = static_cast<std::int16_t>(filter.yearFrom);
    request.period[1] = static_cast<std::int16_t>(filter.monthFrom);
    request.period[2] = static_cast<std::int16_t>(filter.yearTo);
    request.period[3] = static_cast<std::int16_t>(filter.monthTo);
    return request;
}

// The inverse of FacturesRequestOf, with casts that undo its own. A field added to one function
// needs its line in the other, or it is lost on the way back.
QLRFacturesQuickFilter QuickFilterOf(const QLRFacturesRequest& request) {
    QLRFacturesQuickFilter filter;
    filter.kind = request.selectors[0];
    filter.unsettledOnly = request.selectors[1];
    filter.overdueOnly = request.selectors[2];
    filter.quoteOrigin = request.selectors[3];
    filter.article = request.articleId;
    filter.client = request.clientId;
    filter.byAccountingMonth = request.dateKind;
    filter.yearFrom = static_cast<std::uint16_t>(request.period[0]);
    filter.monthFrom = static_cast<std::uint16_t>(request.period[1]);
    filter.yearTo = static_cast<std::uint16_t>(request.period[2]);
    filter.monthTo = static_cast<std::uint16_t>(request.period[3]);
    return filter;
}

// ---- The display ----

QLRMainWindowGroupeVentesDisplay::QLRMainWindowGroupeVentesDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                   std::int16_t displayId,
                                                                   CPContainerView* container,
                                                                   QLRUserPreferences& group,
                                                                   CPCommandHandler* moduleHandler, QLRModule& module)
    : QLRMainWindowGroupeTableDisplay(owner, itemId, displayId, container, group, moduleHandler, module),
      QLRMainWindowCellViewer(static_cast<QLRMainWindowDisplay&>(*this)) {}

QLRMainWindowGroupeVentesDisplay::~QLRMainWindowGroupeVentesDisplay() {
    // A display deleted while its menu is in still takes it out. The derived part is already gone
    // here, so the call reaches this class's Deactivate.
    if (mMenuRef != 0)
        Deactivate();
}

CPViewToolbarView* QLRMainWindowGroupeVentesDisplay::MakeVentesPanes(bool ownContainer, CPTable& table,
                                                                     CPTableTopLeft* corner, CPTableHeader* columns,
                                                                     CPTableHeader* rows, std::int16_t tableId) {
    PaneRect bounds;
    mContainer->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    CPContainerView* host = mContainer;
    std::uint32_t toolbarId = 1;
    std::uint32_t tablePane = 2;
    // The extra container takes the whole content area and follows its size; the toolbar and table
    // then go inside it under ids 21 and 22, in place of 1 and 2.
    if (ownContainer) {
        mHost = new CPContainerView(nullptr, mContainer, kVentesHostPane, 0, 0, width, height,
                                    pane_resize::kWidth | pane_resize::kHeight);
        host = mHost;
        toolbarId = 21;
        tablePane = 22;
    }
    auto* toolbar = new CPViewToolbarView(nullptr, host, toolbarId, 0, 0, width, kVentesToolbarHeight,
                                          pane_resize::kWidth, 0);
    SetToolbar(toolbar);
    // The rectangle reads top, left, bottom, right: in a 600 by 400 area the table runs from 34
    // down to 400 and from 0 to 600 across. The clamp keeps the bottom edge from going negative.
    MakeTableView(table, corner, columns, rows, host,
                  PaneRect{kVentesToolbarHeight, 0, static_cast<std::int16_t>(std::max(height, 0)),
                           static_cast<std::int16_t>(width)},
                  this, tableId, tablePane);
    return toolbar;
}

void QLRMainWindowGroupeVentesDisplay::BuildVentesToolbar(CPViewToolbarView& toolbar, std::uint16_t mode) {
    QLRModule& module = GetTableModule();
    CPCommandHandler* handler = GetModuleHandler();
    mFigures = new QLRVentesLinesMQSegmentedControl(handler, &toolbar);
    toolbar.AddSegmentedControl(mFigures, view_toolbar_kind::kLeft);
    mPeriods = new QLRVentesLinesPeriodSegmentedControl(handler, &toolbar);
    toolbar.AddSegmentedControl(mPeriods, view_toolbar_kind::kLeft);
    // Both controls must exist by now, since ShowMode passes over one that is still null.
    ShowMode(mode);
    qlr_groupe_table::AddPeriodAndCurrency(*this, toolbar, module);
}

void QLRMainWindowGroupeVentesDisplay::ShowMode(std::uint16_t mode) {
    if (mFigures != nullptr)
        mFigures->SelectForMode(mode);
    if (mPeriods != nullptr)
        mPeriods->SelectForMode(mode);
}

void QLRMainWindowGroupeVentesDisplay::Activate() {
    // The base goes first so that its menu stands before this one; Deactivate undoes the two in
    // reverse order.
    QLRMainWindowGroupeDisplay::Activate();
    mMenuRef = InsertDisplayMenu(qlr_groupe_ventes::kVentesMenu);
}

void QLRMainWindowGroupeVentesDisplay::Deactivate() {
    RemoveDisplayMenu(mMenuRef);
    QLRMainWindowGroupeDisplay::Deactivate();
}

void QLRMainWindowGroupeVentesDisplay::ShowFacturesDisplay(const QLRFacturesQuickFilter& filter) {
    QLRMainWindow* owner = GetOwner();
    if (owner == nullptr)
        return;
    // The request is stored before the display is asked for, so it is already waiting when the
    // invoices display is made. Without an owner there is nowhere to keep it and nothing happens.
    owner->SetPendingFacturesRequest(FacturesRequestOf(filter));
    owner->ShowDisplayLater(0, qlr_groupe_ventes::kFacturesDisplay, false);
}

void RegisterGroupeVentesDisplays(QLRDisplayRegistry& registry) {
    // The two numbers are the first and last ids served by one builder, so 3020 and 3021 share the
    // by-article class.
    RegisterGroupDisplay(registry, 3020, 3021, GroupDisplayBuilder<QLRMainWindowGroupeVentesParArticlesDisplay>());
    RegisterGroupDisplay(registry, 3022, 3022, GroupDisplayBuilder<QLRMainWindowGroupeVentesParClientsDisplay>());
}
