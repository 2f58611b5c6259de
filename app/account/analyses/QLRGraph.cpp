/*
 * Builds a chart window as nested panes, a split view holding a divider holding the chart and its
 * legend list, and runs its settings, menu, commands and printing. The chart object holds the
 * pointers to these parts, and each part resets its pointer there when destroyed, so most methods
 * test a pointer before using it. Settings go from the group to the chart view at the end of Open
 * and back to the group when the chart is destroyed. Commands are offered to the container, the
 * chart view and the base class in a fixed order, and printing goes through a short-lived handler
 * that calls back into the chart.
 */
#include "app/account/analyses/QLRGraph.h"

#include "app/shell/QLRContainer.h"
#include "app/shell/QLRModule.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/views/CPMenuBar.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kChartID = 1;
constexpr std::uint32_t kLegendID = 2;
constexpr std::uint32_t kLegendDisplayID = 3;
constexpr std::uint32_t kSplitID = 4;
constexpr std::uint32_t kDividerID = 5;
constexpr std::uint32_t kAttributes = cp_window::kResizable | cp_window::kClosable | cp_window::kMiniaturizable;
constexpr std::uint32_t kFillsParent = pane_resize::kWidth | pane_resize::kHeight;
// Height kept at the top of a printed page for the title; DrawPage starts the chart below it.
constexpr std::int32_t kTitleHeight = 24;
// The divider's own width, between the chart and the legend.
constexpr std::int32_t kDividerWidth = 1;

// A pane taken out of its parent, then gone.
template <typename Pane>
void DeleteGraphPane(Pane*& pane) {
    if (pane == nullptr)
        return;
    // The argument refers to the chart's own field, which the pane's destructor resets to null
    // during the delete; the copy does not depend on it.
    Pane* going = pane;
    going->RemoveFromParent();
    delete going;
}

}  // namespace

// ---- Panes ---------------------------------------------------------------------------------------

QLRGraphSplitView::QLRGraphSplitView(QLRGraph& owner, CPPaneContainer* window, CPPaneContainer* parent,
                                     std::int32_t width, std::int32_t height)
    : CPSplitView(window, parent, kSplitID, 0, 0, width, height, kFillsParent, 0), mOwner(owner) {}

// Clearing the owner's pointer lets a pane go before the chart does: DeleteGraphPane then finds
// null and does not delete it twice. The other parts' destructors follow the same rule.
QLRGraphSplitView::~QLRGraphSplitView() {
    mOwner.mSplitView = nullptr;
}

QLRGraphViewDivider::QLRGraphViewDivider(QLRGraph& owner, CPPaneContainer* parent, std::int32_t width,
                                         std::int32_t height)
    : CPOldSplitView(nullptr, parent, kDividerID, 0, 0, width, height, kFillsParent, 0), mOwner(owner) {}

QLRGraphViewDivider::~QLRGraphViewDivider() {
    mOwner.mDivider = nullptr;
}

// The pane number is ignored, so the chart and the legend share the same limits, 100 to 1000.
std::int32_t QLRGraphViewDivider::GetPaneMinimumSize(std::int16_t) {
    return kLeastSize;
}

std::int32_t QLRGraphViewDivider::GetPaneMaximumSize(std::int16_t) {
    return kLargestSize;
}

// Recomputes the divider from the right edge so that the legend's width is kept. With a legend of
// 219, a width of 1200 puts the divider at 1200 - 1 - 219 = 980. The legend is tested because the
// divider is built before it.
void QLRGraphViewDivider::FrameChanged(std::int32_t width, std::int32_t height) {
    CPOldSplitView::FrameChanged(width, height);
    // Told before the panes are laid out again: the legend still has the width it keeps.
    if (mOwner.mLegendList != nullptr)
        SetDividerPosition(1, width - kDividerWidth - mOwner.mLegendList->GetWidth());
}

QLRGraphView::QLRGraphView(QLRGraph& owner, CPPaneContainer* parent, std::int32_t width, std::int32_t height)
    : CocoaGraphView(&owner, nullptr, parent, kChartID, 0, 0, width, height, 0), mOwner(owner) {}

QLRGraphView::~QLRGraphView() {
    mOwner.mChartView = nullptr;
}

QLRGraphLegendHeader::QLRGraphLegendHeader(QLRGraph& owner) : CPGraphLegendHeader(&owner), mOwner(owner) {}

QLRGraphLegendHeader::~QLRGraphLegendHeader() {
    mOwner.mLegendHeader = nullptr;
}

// Reads the owner's chart view and legend header while constructing its base, so both must already
// be stored in the owner.
QLRGraphLegendListView::QLRGraphLegendListView(QLRGraph& owner, CPPaneContainer* parent, std::int32_t left,
                                               std::int32_t height)
    : CPGraphLegendListView(&owner, owner.mChartView, owner.mLegendHeader, nullptr, parent, kLegendID, left, 0,
                            QLRGraph::kLegendWidth, height, 0),
      mOwner(owner) {}

QLRGraphLegendListView::~QLRGraphLegendListView() {
    mOwner.mLegendList = nullptr;
}

// Needs the chart view, the header and the list already stored in the owner, so it is the last
// part built.
QLRGraphLegendDisplayView::QLRGraphLegendDisplayView(QLRGraph& owner)
    : CPGraphLegendListDisplayView(&owner, owner.mChartView, owner.mLegendHeader, owner.mLegendList,
                                   kLegendDisplayID),
      mOwner(owner) {}

QLRGraphLegendDisplayView::~QLRGraphLegendDisplayView() {
    mOwner.mLegendDisplay = nullptr;
}

// ---- Printing ------------------------------------------------------------------------------------

QLRGraphPrintHandler::QLRGraphPrintHandler(QLRGraph& graph, CPPrintFormat* format, ConstStringPtr title)
    : CPPrintHandler(&graph, format), mGraph(graph) {
    CopyPString(mTitle, title, 255);
}

// The chart makes and keeps the preview, because the handler is a temporary in DoPrintPreview and
// is gone once that statement ends.
CPPlatformPrintPreview* QLRGraphPrintHandler::CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) {
    return mGraph.CreatePrintPreview(printable, format);
}

// ---- QLRGraph ------------------------------------------------------------------------------------

QLRGraph::QLRGraph(CPCommandHandler* owner, QLRUserPreferences* group, CPTableView& view, ConstStringPtr title,
                   std::int16_t positionId)
    : CPPrintableWindowOwner(owner), CPTableGraph(view), mGroup(group), mPositionId(positionId) {
    // The temporary string standing in for a null title lives until the end of this statement,
    // long enough for the copy.
    CopyPString(mTitle, title != nullptr ? title : CPPString().GetPtr(), 255);
}

QLRGraph::~QLRGraph() {
    // Saving comes first because SavePrefs does nothing once the chart view is gone; the group
    // must therefore outlive the chart. An exception leaving a destructor would end the program,
    // so it is stopped here.
    try {
        SavePrefs();
    } catch (...) {
        // The settings stay as they were.
    }
    Deactivated();
    // The preview prints this chart: it cannot stay.
    delete mPreview;
    // Parts go before those they were built on: the display before the list, the list before the
    // header and the chart view, then the divider and the split view that contain them.
    delete mLegendDisplay;
    DeleteGraphPane(mLegendList);
    delete mLegendHeader;
    DeleteGraphPane(mChartView);
    DeleteGraphPane(mDivider);
    DeleteGraphPane(mSplitView);
    // The window owner's own destructor closes the window the chart made.
}

void QLRGraph::Open(CPWindow* window, CPPaneContainer* parent) {
    mOwnsWindow = window == nullptr;
    if (window == nullptr) {
        const PaneRect frame{0, 0, static_cast<std::int16_t>(kHeight), static_cast<std::int16_t>(kWidth)};
        window = new QLRWindow(mPositionId, cp_window::kDocument, this, nullptr, kAttributes, &frame);
    }
    SetWindow(window);
    // The window is closed with the chart only if it was made here; one passed in stays with its
    // caller.
    SetClosesWindow(mOwnsWindow);
    PaneRect bounds;
    if (parent != nullptr)
        parent->GetContentBounds(bounds);
    else
        window->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    // The legend and the divider are taken off the width: 1000 gives the chart 1000 - 220 = 780,
    // and the legend starts at 1000 - 219 = 781.
    const std::int32_t chartWidth = width - (kLegendWidth + kDividerWidth);
    // The split view receives either the parent pane or the window, never both.
    mSplitView = new QLRGraphSplitView(*this, parent != nullptr ? nullptr : window, parent, width, height);
    mDivider = new QLRGraphViewDivider(*this, mSplitView, width, height);
    mChartView = new QLRGraphView(*this, mDivider, chartWidth, height);
    // The header is made before the list, whose constructor takes it; the list is handed back to
    // the header once it exists.
    mLegendHeader = new QLRGraphLegendHeader(*this);
    mLegendList = new QLRGraphLegendListView(*this, mDivider, width - kLegendWidth, height);
    mDivider->SetDividerPosition(1, chartWidth);
    mLegendHeader->SetListView(mLegendList);
    // The list shows the first series that has figures, as the bars do.
    for (std::int16_t series = 1; series <= CountSeries(); ++series)
        if (GetSeriesTotal(series, true) != 0) {
            // If every series totals zero, this is never reached and the list keeps the series it
            // started with.
            mLegendList->SetSeries(series);
            break;
        }
    mLegendDisplay = new QLRGraphLegendDisplayView(*this);
    mChartView->LoadGraph();
    // Must follow the building of the panes. ShowValuesPanel records its new state even without
    // panes, so an earlier call hiding the panel would leave the legend visible and make a later
    // identical call do nothing.
    LoadPrefs();
    if (mOwnsWindow) {
        // Shown last, so the window first appears with its panes built and its settings applied.
        window->SetTitle(mTitle);
        window->Show();
    }
}

void QLRGraph::LoadPrefs() {
    QLRGraphViewPrefs prefs;
    if (mGroup != nullptr)
        mGroup->GetGraphViewPrefs(prefs);
    if (mChartView != nullptr) {
        mChartView->SetChartType(prefs.type);
        mChartView->SetColorMode(prefs.color);
        mChartView->SetShowGrid(prefs.showGrid != 0);
        mChartView->SetShowLegend(prefs.showLegend != 0);
        mChartView->SetShowAmounts(prefs.showValue != 0);
        mChartView->SetAmountsInPercent(prefs.showPerCent != 0);
    }
    // The panel starts as shown, so on first opening this changes nothing unless the settings hide
    // it.
    ShowValuesPanel(prefs.showValues != 0);
}

void QLRGraph::SavePrefs() {
    if (mGroup == nullptr || mChartView == nullptr)
        return;
    QLRGraphViewPrefs prefs;
    prefs.type = mChartView->GetChartType();
    prefs.color = mChartView->GetColorMode();
    prefs.showGrid = mChartView->GetShowGrid() ? 1 : 0;
    prefs.showLegend = mChartView->GetShowLegend() ? 1 : 0;
    // showValues is the legend panel beside the chart, while showValue, just below, is the amounts
    // option of the chart view itself.
    prefs.showValues = mValuesShown ? 1 : 0;
    prefs.showValue = mChartView->GetShowAmounts() ? 1 : 0;
    prefs.showPerCent = mChartView->GetAmountsInPercent() ? 1 : 0;
    mGroup->SetGraphViewPrefs(prefs);
}

void QLRGraph::ShowValuesPanel(bool show) {
    if (show == mValuesShown)
        return;
    // Recorded before the panes are tested, so the state is kept, and later saved or check-marked,
    // even if no layout can follow.
    mValuesShown = show;
    if (mLegendList == nullptr || mChartView == nullptr || mDivider == nullptr)
        return;
    // Read before the divider moves, while the legend still has its width, so that showing it
    // again can restore it.
    if (!show)
        mHiddenLegendWidth = mLegendList->GetWidth();
    mLegendList->SetVisible(show);
    if (mLegendDisplay != nullptr)
        mLegendDisplay->SetVisible(show);
    // A hidden legend has no least width: the chart takes all of it.
    mDivider->SetCollapsing(!show);
    const std::int32_t chart = mChartView->GetWidth();
    // The divider sits at the chart's width, so the legend's width is added or taken off. Hiding
    // moves it from 780 to 780 + 219 = 999, and showing brings it back to 999 - 219 = 780.
    mDivider->SetDividerPosition(1, show ? chart - mHiddenLegendWidth : chart + mHiddenLegendWidth);
}

// Activated and Deactivated both ask here, and the menu reference belongs to the bar that gave it,
// so the bar must not be changed while the menu is in.
CPMenuBar* QLRGraph::MenuBar() const {
    if (mMenuBar != nullptr)
        return mMenuBar;
    QLRContainer* container = GetGlobalContainer();
    return container != nullptr ? container->GetMenuBar() : nullptr;
}

void QLRGraph::Activated() {
    CPMenuBar* bar = MenuBar();
    // A nonzero reference means the menu is already in, so repeated activations add it once; if
    // AddMenu returns 0, the next activation tries again.
    if (bar == nullptr || mMenuRef != 0)
        return;
    Str255 title;
    bar->GetDefinitionTitle(kMenuID, title);
    mMenuRef = bar->AddMenu(title, kMenuID);
    if (mMenuRef != 0)
        bar->FillMenuFromDefinition(kMenuID, mMenuRef);
}

void QLRGraph::Deactivated() {
    CPMenuBar* bar = MenuBar();
    if (bar == nullptr || mMenuRef == 0)
        return;
    bar->RemoveMenu(mMenuRef);
    // Resetting the reference makes a second call harmless, as when the destructor calls this
    // after the window was already deactivated.
    mMenuRef = 0;
}

// Tries the handlers in the same order as ObeyCommand; keep the two in step, so that the handler
// reporting a command's status is also the one that runs it.
bool QLRGraph::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    if (command == qlr_module_command::kContainer) {
        QLRContainer* container = GetGlobalContainer();
        // The container's answer is final: a refusal is not passed on to the chart view or the
        // base class.
        return container != nullptr && container->ValidateCommand(command, enabled, checked);
    }
    if (command == chart_command::kValueTable) {
        enabled = true;
        checked = mValuesShown;
        return true;
    }
    if (mChartView != nullptr && mChartView->ValidateCommand(command, enabled, checked))
        return true;
    return CPPrintableWindowOwner::FindCommandStatus(command, enabled, checked);
}

bool QLRGraph::ObeyCommand(std::int32_t command) {
    if (command == qlr_module_command::kContainer) {
        QLRContainer* container = GetGlobalContainer();
        return container != nullptr && container->ProcessCommand(command);
    }
    if (command == chart_command::kValueTable) {
        ShowValuesPanel(!mValuesShown);
        return true;
    }
    // A false result means the chart view did not take the command, which then goes to the base
    // class.
    if (mChartView != nullptr && mChartView->ProcessCommand(command))
        return true;
    return CPPrintableWindowOwner::ObeyCommand(command);
}

std::unique_ptr<CPPrintHandler> QLRGraph::NewPrintHandler() {
    return std::make_unique<QLRGraphPrintHandler>(*this, &GetPrintFormat(), mTitle);
}

void QLRGraph::DoPrint() {
    // The temporary handler lives until Print returns, then is destroyed.
    NewPrintHandler()->Print(true);
}

void QLRGraph::DoPrintPreview() {
    NewPrintHandler()->PrintPreview();
}

CPPlatformPrintPreview* QLRGraph::CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) {
    delete mPreview;
    mPreview = new QLRPrintPreview(this, printable, *format, mTitle);
    // The preview is given the address of the chart's field so that it can clear it when it goes.
    // The former preview is deleted before the new one is stored, so its going cannot wipe the new
    // pointer.
    mPreview->SetKeeper(&mPreview);
    return mPreview;
}

void QLRGraph::GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    across = 1;
    down = 1;
    acrossFirst = false;
}

void QLRGraph::BeginPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (mChartView != nullptr)
        mChartView->BeginPage(document, page, env, pageRect);
}

void QLRGraph::EndPage(CPPrintDoc* document, CPPrintPage* page) {
    if (mChartView != nullptr)
        mChartView->EndPage(document, page);
}

void QLRGraph::DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    // For a page whose top is 50, the title is drawn at 50 + 24 - 8 = 66 and the chart starts at
    // 74.
    if (env != nullptr)
        env->DrawText(pageRect.left, static_cast<std::int16_t>(pageRect.top + kTitleHeight - 8), mTitle);
    if (mChartView != nullptr) {
        Rect chartRect = pageRect;
        // Limited to the page's bottom, so a page shorter than the title strip gives a chart
        // rectangle of no height instead of an inverted one.
        chartRect.top = static_cast<std::int16_t>(std::min<std::int32_t>(pageRect.top + kTitleHeight, pageRect.bottom));
        mChartView->DrawPage(document, page, env, chartRect);
    }
}
