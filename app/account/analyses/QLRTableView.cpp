/*
 * Gives a table cell three figures and turns actions on an analysis table into windows: a cell's
 * filter opens a detail window, the selection a chart. A filter goes from OpenCellObject to
 * whatever opener GetCellDetailOpener returns, and its ownership goes along. That opener is one
 * pointer shared by every table view, so installing another redirects them all.
 */
#include "app/account/analyses/QLRTableView.h"

#include "app/account/analyses/QLRGraph.h"
#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/shell/QLRModule.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/views/CPWindow.h"

#include <cstring>

// ---- Buffer ----

QLRTableBuffer::QLRTableBuffer() : CPTableBuffer(sizeof(Element), &mDefault, &mScratch) {}

double QLRTableBuffer::GetElementValue(const void* element, std::int16_t valueIndex) {
    if (valueIndex < 1 || valueIndex > kValueCount)
        return 0.0;
    return static_cast<const Element*>(element)->values[valueIndex - 1];
}

void QLRTableBuffer::SetElementValue(void* element, std::int16_t valueIndex, double value) {
    if (valueIndex >= 1 && valueIndex <= kValueCount)
        static_cast<Element*>(element)->values[valueIndex - 1] = value;
}

// ---- Detail opener ----

void QLRCellDetailOpener::OpenCellDetail(QLRCompte& compte, QLRDetailFilter* filter) {
    QLRCompteDetail::New(compte, filter, 0, compte.GetWindowPosSet(), compte.GetModuleDisplayPrefsSet(), true);
}

void QLRCellDetailOpener::OpenGroupCellDetail(QLRUserPreferences& group, QLRDetailFilter* filter) {
    QLRUserDetail::New(group, filter, 0, group.GetWindowPosSet(), group.GetModuleDisplayPrefsSet(), true);
}

namespace {
QLRCellDetailOpener gDefaultCellDetailOpener;
QLRCellDetailOpener* gCellDetailOpener = nullptr;
}  // namespace

QLRCellDetailOpener& GetCellDetailOpener() {
    return gCellDetailOpener != nullptr ? *gCellDetailOpener : gDefaultCellDetailOpener;
}

// The opener is borrowed, so it must stay alive while installed; null brings the default one back.
void SetCellDetailOpener(QLRCellDetailOpener* opener) {
    gCellDetailOpener = opener;
}

// ---- View ----

QLRTableView::QLRTableView(QLRModule& module, CPTable& table, CPTableTopLeft* corner, CPTableHeader* topHeader,
                           CPTableHeader* leftHeader, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                           std::int32_t top, std::int32_t width, std::int32_t height)
    : CPGraphTableView(&module, table, corner, topHeader, leftHeader, parent, nullptr, id, left, top, width, height),
      mModule(&module) {}

void QLRTableView::GetChartTitle(std::int16_t kind, std::int16_t index, StringPtr title) {
    // Emptied first, so a missing header or an index outside 1 to CountEntries() leaves an empty
    // title and not the caller's old bytes.
    title[0] = 0;
    CPTableHeader* header = GetStripHeader(kind == 1 ? kTop : kLeft);
    if (header == nullptr || index < 1 || index > header->CountEntries())
        return;
    std::uint8_t style = 0;
    RGBColor color{};
    header->GetEntryName(index, title, style, color);
}

void QLRTableView::OpenCellObject(void* object, bool) {
    if (object == nullptr)
        return;
    // The void pointer must have been made from a QLRDetailFilter*, since this cast cannot check
    // it; the dynamic casts below then sort out the kind.
    auto* filter = static_cast<QLRDetailFilter*>(object);
    if (auto* compteFilter = dynamic_cast<QLRCompteDetailFilter*>(filter); compteFilter != nullptr) {
        GetCellDetailOpener().OpenCellDetail(compteFilter->GetCompte(), filter);
        return;
    }
    if (auto* userFilter = dynamic_cast<QLRUserDetailFilter*>(filter); userFilter != nullptr) {
        GetCellDetailOpener().OpenGroupCellDetail(userFilter->GetGroup(), filter);
        return;
    }
    // No opener took this filter, so it is still owned here and would leak if merely dropped.
    delete filter;
}

// All five arguments are ignored: the graph gets the view itself. A module without a window gives
// an empty title, as the buffer starts zeroed.
void QLRTableView::MakeChart(void*, bool, std::uint8_t, ConstStringPtr, bool) {
    Str255 title{};
    if (CPWindow* window = mModule->GetWindow(); window != nullptr)
        window->GetTitle(title);
    // The chart window owns itself: it goes with its window.
    auto* graph = new QLRGraph(mModule, mModule->GetGroup(), *this, title, QLRGraph::kWindowKind);
    graph->Open(nullptr);
}
