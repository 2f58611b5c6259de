/*
 * Shows a CPGraph as curves, areas, points, bars or a pie by copying its series and items into
 * platform chart views. LoadGraph does the copying: the pie view is refilled in place, while each
 * other chart type gets a new chart view that replaces the last. A change in the graph only marks
 * the view stale and starts a timer; the rebuild comes from that timer or from the first accessor
 * that needs current data, whichever is earlier. Clicks come back through a notification to the
 * controller, which has the view scan its elements for the selected one. Elements stand in item
 * order, so an element's 1-based position is its item number.
 */
#include "framework/graphics/CocoaGraphView.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraph.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "platform/charts/camembert.h"
#include "platform/charts/graphicChartsView.h"
#include "platform/charts/graphicClassicalView.h"
#include "platform/charts/graphicElementsCamemberts.h"
#include "platform/charts/graphicLayout.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/SystemInfo.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr std::uint32_t kFollowsSize = 18;
// Put on all four sides of the shared layout at each load.
constexpr float kMargin = 100;
constexpr const char* kChartFontName = "Lucida Grande";
// The legend reads in the program's own font, as the window's other texts: a style that names no
// family draws it.
constexpr const char* kLegendFontName = "";
// Indexed directly by mChartType in LoadGraph, so the entries must keep the numeric order of the
// chart types up to bars. LoadGraph returns earlier for any type above bars, which keeps the index
// from running past the end.
constexpr const char* kTypeTraces[] = {"LoadGraph cCourbeGraph", "LoadGraph cAreaGraph", "LoadGraph cPointGraph",
                                       "LoadGraph cPointOnlyGraph", "LoadGraph cBarGraph"};

// Dividing a 16-bit channel by 65536 keeps it just under 1: 65535 gives about 0.99998 and 32768
// gives exactly 0.5. Every colour gets the same opacity of 0.8.
platform::ChartColor ChartColorOf(const RGBColor& color) {
    return platform::ChartColor{color.red / 65536.0, color.green / 65536.0, color.blue / 65536.0, 0.8};
}

// The graph's figures of one item, as the platform views take them.
struct ItemFigures {
    std::string names[3];
    float values[3] = {0, 0, 0};
    platform::ChartColor colors[3];
};

// Gathers one item's value, colour and label for each series, with series s stored at index s - 1.
// Slots beyond seriesCount keep their zero values and empty names, which FillPie relies on when it
// sets all three percentages.
ItemFigures FiguresOf(CPGraph& graph, std::int16_t item, std::int16_t seriesCount) {
    ItemFigures figures;
    Str255 label;
    graph.GetItemLabel(item, label);
    // The arrays hold three series, so a larger count is cut to 3 here whatever the caller passes.
    for (std::int16_t s = 1; s <= std::min<std::int16_t>(seriesCount, 3); ++s) {
        // A value the series lacks reads 0 and black.
        double value = 0;
        RGBColor color{0, 0, 0};
        graph.GetValue(s, item, value, color);
        figures.values[s - 1] = static_cast<float>(value);
        figures.colors[s - 1] = ChartColorOf(color);
        // The name starts again from the item's label for each series, so one series' note does
        // not run on into the next name. With two series, label "Rent" and note "2023" give "Rent
        // (2023)".
        CPPString name = CPPString::FromPString(label);
        Str255 note;
        note[0] = 0;
        graph.GetSeriesNote(s, note);
        // With one series its note is never shown.
        if (seriesCount > 1 && note[0] > 0) {
            // These literals are Pascal strings: the first byte is the length, 2 for the space and
            // bracket here and 1 for the closing bracket below. Changing the text means changing
            // that byte too.
            name += reinterpret_cast<ConstStringPtr>("\x02 (");
            name += note;
            name += reinterpret_cast<ConstStringPtr>("\x01)");
        }
        figures.names[s - 1] = platform::PStringToUtf8(name.GetPtr());
    }
    return figures;
}

// The legend's swatch shows what the series' bars show: the colour all its values share, else the
// series' own (a table's series is coloured by its header, its values by their cells).
RGBColor LegendColorOf(CPGraph& graph, std::int16_t series, std::int16_t itemCount) {
    RGBColor shared{};
    bool found = false;
    for (std::int16_t item = 1; item <= itemCount; ++item) {
        double value = 0;
        RGBColor color{};
        if (!graph.GetValue(series, item, value, color))
            continue;
        // One differing colour settles the matter: found goes back to false so that the code after
        // the loop falls through to the series' own colour. Items without a value were skipped
        // above and do not count as a difference.
        if (found && (color.red != shared.red || color.green != shared.green || color.blue != shared.blue)) {
            found = false;
            break;
        }
        shared = color;
        found = true;
    }
    if (found)
        return shared;
    // Reached when the values disagree, when no item has a value, or when there are no items.
    // Black stands if the graph leaves the colour unset.
    RGBColor own{0, 0, 0};
    graph.GetSeriesColor(series, own);
    return own;
}

// Works on the value's magnitude, so -25 against a total of 200 gives 12.5. A total of 0 gives 0
// instead of a division by zero.
float PercentOf(float value, double total) {
    return total == 0 ? 0.0f : static_cast<float>(std::fabs(value) * 100 / total);
}

// The pane's words when the graph cannot be drawn.
const char kNoSeriesText[] = "Aucune s\x8Erie \x88 repr\x8Esenter.";
// GetEmptyChartText puts the number of series in place of ^1. The accented letters are single
// bytes written as hex escapes; an escape takes in every hex digit after it, so a letter from a to
// f must not follow one directly.
const char kTooManySeriesText[] = "Un graphique montre trois s\x8Eries au plus ; ^1 sont choisies.";

// The limit of three matches the three-slot arrays and the three sets of title, colour and
// percentage setters used by the loads.
bool ChartableSeriesCount(std::int16_t count) {
    return count >= 1 && count <= 3;
}

}  // namespace

// The maker LoadGraph falls back on when mMaker is null. This view serves the types below bars,
// and the charts view serves bars.
std::unique_ptr<platform::graphicClassicalView> CocoaChartViewMaker::MakeClassicalView(const platform::ViewRect& frame) {
    return std::make_unique<platform::graphicClassicalView>(frame);
}

std::unique_ptr<platform::graphicChartsView> CocoaChartViewMaker::MakeChartsView(const platform::ViewRect& frame) {
    return std::make_unique<platform::graphicChartsView>(frame);
}

// The callback captures this, so the observer must be removed before the controller goes; the
// destructor does so with the handle kept here.
CocoaGraphViewController::CocoaGraphViewController(CocoaGraphView* view) : mView(view) {
    mObserver = platform::NotificationCenter::Default().AddObserver(
        platform::kChartSelectionNotification, [this](const std::string& name, const std::string&) {
            HandleChangeDate(name);
        });
}

CocoaGraphViewController::~CocoaGraphViewController() {
    platform::NotificationCenter::Default().RemoveObserver(mObserver);
}

// The notification's name is not used: SelectionChanged finds out what is selected from the view's
// own elements.
void CocoaGraphViewController::HandleChangeDate(const std::string&) {
    mView->SelectionChanged();
}

CocoaGraphView::CocoaGraphView(CPGraph* graph, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                               std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                               std::uint32_t resizeFlags)
    : CPAbstractGraphView(graph, window, parent, id, left, top, width, height, resizeFlags),
      mController(std::make_unique<CocoaGraphViewController>(this)) {
    // From here on the graph's change messages reach ListenToMessage. The chart itself is not
    // loaded by the constructor.
    if (graph != nullptr)
        graph->AddListener(this);
}

CocoaGraphView::~CocoaGraphView() {
    // The controller goes first so that no selection notification can call back into a view being
    // taken apart, and the timer next so that no rebuild can start. The chart view leaves its
    // superview before it is destroyed, so the pane is not left with a child that no longer
    // exists.
    mController.reset();
    mRebuildTimer.reset();
    if (mChartView != nullptr)
        mChartView->RemoveFromSuperview();
    mChartView.reset();
}

// Rebuilds everything from the graph, which must not be null. The old chart view is destroyed, so
// pointers from GetChartView or ElementAt into it are invalid afterwards.
void CocoaGraphView::LoadGraph() {
    // Cleared before the graph is read, not after: a change message that arrives during the load
    // then marks the view stale again and can start a new timer, instead of being wiped out at the
    // end.
    mStale = false;
    mRebuildTimer.reset();
    CPGraph& graph = *GetGraph();
    platform::PlatformView* pane = GetNSView();
    const platform::ViewRect frame = pane != nullptr ? pane->GetFrame() : platform::ViewRect{};
    const std::int16_t seriesCount = graph.CountSeries();
    const std::int16_t itemCount = graph.GetItemCount();
    if (mChartView != nullptr)
        mChartView->RemoveFromSuperview();
    mChartView.reset();
    platform::graphicLayout& layout = platform::graphicLayout::Shared();
    layout.leftMargin = kMargin;
    layout.rightMargin = kMargin;
    layout.topMargin = kMargin;
    layout.bottomMargin = kMargin;
    if (mChartType == cp_chart_type::kPie && mPieView != nullptr)
        FillPie(seriesCount, itemCount);
    // A type above bars has no chart view of its own, so mChartView stays null and callers must
    // check for that.
    if (mChartType > cp_chart_type::kBars)
        return;

    CocoaChartViewMaker platformViews;
    // A maker set in mMaker replaces the platform's views. The local one is declared outside the
    // choice because the reference has to stay valid until the views are made.
    CocoaChartViewMaker& maker = mMaker != nullptr ? *mMaker : platformViews;
    // Relative to the pane, hence the origin of 0, 0. Without a pane the size is zero and the
    // chart is still built, only not attached.
    const platform::ViewRect bounds{0, 0, frame.width, frame.height};
    platform::graphicClassicalView* classical = nullptr;
    if (mChartType < cp_chart_type::kBars) {
        std::unique_ptr<platform::graphicClassicalView> view = maker.MakeClassicalView(bounds);
        classical = view.get();
        mChartView = std::move(view);
    } else {
        mChartView = maker.MakeChartsView(bounds);
    }
    if (pane != nullptr)
        pane->AddSubview(mChartView->GetView());
    mChartView->GetView()->SetAutoresizingMask(kFollowsSize);
    // An empty chart would hide the pane's word on why it is empty.
    mChartView->GetView()->SetHidden(!ChartableSeriesCount(seriesCount));
    Invalidate();
    mChartView->ResetGraph();
    // The load's log lines, one an entry, go out together at its end.
    platform::SystemLogLines trace;
    mChartView->SetFont(kChartFontName);
    mChartView->SetFontTitle(kLegendFontName);

    trace.Add(kTypeTraces[mChartType]);
    // The first four cases use classical without a check, so each of their types must lie below
    // bars, where it was set above. Bars need no switches and take the default.
    switch (mChartType) {
    case cp_chart_type::kCurves:
        classical->SetGraphic3D(false);
        classical->SetLine(true);
        classical->SetGraphic2D(true);
        classical->SetGraphic2D_Pointe(false);
        break;
    case cp_chart_type::kAreas:
        classical->SetGraphic2D_Pointe(false);
        classical->SetGraphic3D(true);
        classical->SetLine(false);
        break;
    case cp_chart_type::kPoints:
        classical->SetGraphic3D(false);
        classical->SetLine(true);
        classical->SetGraphic2D(false);
        classical->SetGraphic2D_Pointe(true);
        break;
    case cp_chart_type::kLinkedPoints:
        classical->SetGraphic3D(false);
        classical->SetLine(false);
        classical->SetGraphic2D(false);
        classical->SetGraphic2D_Pointe(true);
        break;
    default: break;
    }
    if (classical != nullptr)
        classical->SetShadow(true);
    mChartView->SetProfondeur(50);
    mChartView->SetDecrochage(20);

    trace.Add("LoadGraph Series " + std::to_string(seriesCount));
    double totals[3] = {0, 0, 0};
    if (seriesCount >= 1 && seriesCount <= 3) {
        for (std::int16_t s = seriesCount; s >= 1; --s) {
            trace.Add("LoadGraph Serie " + std::to_string(s));
            Str255 name;
            name[0] = 0;
            graph.GetSeriesName(s, name);
            // Unlike the pie, whose slices are coloured by item, these charts show each value in
            // the graph's own colour, so the legend colour is worked out from the values.
            const RGBColor color = LegendColorOf(graph, s, itemCount);
            const std::string title = platform::PStringToUtf8(name);
            if (s == 3) {
                mChartView->SetTitle3(title);
                mChartView->SetColor3(ChartColorOf(color));
            } else if (s == 2) {
                mChartView->SetTitle2(title);
                mChartView->SetColor2(ChartColorOf(color));
            } else {
                mChartView->SetTitle(title);
                mChartView->SetColor(ChartColorOf(color));
            }
            // Kept at index s - 1 as the divisor for the percentages set on each element below.
            totals[s - 1] = graph.GetSeriesTotal(s, true);
        }
    }

    trace.Add("LoadGraph Entries : " + std::to_string(itemCount) + " (" + std::to_string(seriesCount) + " series)");
    for (std::int16_t e = 1; e <= itemCount; ++e) {
        trace.Add("LoadGraph Entry " + std::to_string(e));
        // With no series or more than three, the entry is logged but no element is made, so the
        // hidden chart stays empty and nothing in it can be selected.
        if (seriesCount < 1 || seriesCount > 3)
            continue;
        // One element per item, added in item order. Skipping an item here would shift the
        // positions that SetSelection and SelectionChanged use as item numbers.
        auto element = std::make_unique<platform::graphicElementsCamemberts>();
        const ItemFigures f = FiguresOf(graph, e, seriesCount);
        if (seriesCount == 1)
            element->CreateOneBarWithName(f.names[0], f.values[0], f.colors[0]);
        else if (seriesCount == 2)
            element->CreateTwoBarsWithName1(f.names[0], f.names[1], f.values[0], f.colors[0], f.values[1],
                                            f.colors[1]);
        else
            element->CreateThreeBarsWithName1(f.names[0], f.names[1], f.names[2], f.values[0], f.colors[0],
                                              f.values[1], f.colors[1], f.values[2], f.colors[2]);
        for (int s = 1; s <= seriesCount; ++s) {
            const float percent = PercentOf(f.values[s - 1], totals[s - 1]);
            if (s == 1)
                element->SetPourcentage1(percent);
            else if (s == 2)
                element->SetPourcentage2(percent);
            else
                element->SetPourcentage3(percent);
        }
        element->SetPrecision(0);
        mChartView->AddElement(std::move(element));
    }
}

// The pie view is kept from one load to the next, so it is reset before the series count is
// checked; an unchartable count then ends the load with nothing added.
void CocoaGraphView::FillPie(std::int16_t seriesCount, std::int16_t itemCount) {
    CPGraph& graph = *GetGraph();
    platform::camembert& pie = *mPieView;
    pie.ResetGraph();
    pie.SetFontTitle(kLegendFontName);
    if (seriesCount < 1 || seriesCount > 3)
        return;
    double totals[3] = {0, 0, 0};
    for (std::int16_t s = seriesCount; s >= 1; --s) {
        Str255 name;
        name[0] = 0;
        graph.GetSeriesName(s, name);
        RGBColor color{0, 0, 0};
        graph.GetSeriesColor(s, color);
        const std::string title = platform::PStringToUtf8(name);
        if (s == 3) {
            pie.SetTitle3(title);
            pie.SetColor3(ChartColorOf(color));
        } else if (s == 2) {
            pie.SetTitle2(title);
            pie.SetColor2(ChartColorOf(color));
        } else {
            pie.SetTitle(title);
            pie.SetColor(ChartColorOf(color));
        }
        totals[s - 1] = graph.GetSeriesTotal(s, true);
    }
    // The slices follow each other from angle 0 in item order.
    double before[3] = {0, 0, 0};
    // Each series keeps its own running sum of magnitudes, and a slice spans from the sum before
    // the item to the sum after it. With a total of 200 and values 50, -50 and 100, the slices run
    // from 0 to pi/2, pi/2 to pi, and pi to 2 pi. The turn closes only if the series' total also
    // adds up magnitudes.
    for (std::int16_t e = 1; e <= itemCount; ++e) {
        const ItemFigures f = FiguresOf(graph, e, seriesCount);
        float tmin[3] = {0, 0, 0};
        float tmax[3] = {0, 0, 0};
        for (int s = 0; s < seriesCount; ++s) {
            const double share = std::fabs(f.values[s]);
            // A series whose total is 0 keeps both angles at 0, so its slices have no width.
            if (totals[s] != 0) {
                tmin[s] = static_cast<float>(2 * std::numbers::pi * before[s] / totals[s]);
                tmax[s] = static_cast<float>(2 * std::numbers::pi * (before[s] + share) / totals[s]);
            }
            before[s] += share;
        }
        // Colour mode 0: an item takes the palette's colour of its number.
        RGBColor itemColor;
        GetSeriesColor(e, itemColor);
        // One colour serves the item in all its series; the value colours gathered in f are not
        // used for a pie.
        const platform::ChartColor color = ChartColorOf(itemColor);
        auto element = std::make_unique<platform::graphicElementsCamemberts>();
        if (seriesCount == 1)
            element->CreateOnePortionOfCamembertWithName(f.names[0], f.values[0], color, tmin[0], tmax[0], 0, 0, 0);
        else if (seriesCount == 2)
            element->CreateTwoPortionOfCamembertWithName1(f.names[0], f.names[1], f.values[0], f.values[1], tmin[0],
                                                          tmax[0], tmin[1], tmax[1], color);
        else
            element->CreateThreePortionOfCamembertWithName1(f.names[0], f.names[1], f.names[2], f.values[0],
                                                            f.values[1], f.values[2], tmin[0], tmax[0], tmin[1],
                                                            tmax[1], tmin[2], tmax[2], color);
        // Safe to set for all three without checking the count: a missing series has value 0 and
        // total 0, for which PercentOf returns 0.
        element->SetPourcentage1(PercentOf(f.values[0], totals[0]));
        element->SetPourcentage2(PercentOf(f.values[1], totals[1]));
        element->SetPourcentage3(PercentOf(f.values[2], totals[2]));
        element->SetPrecision(0);
        pie.AddElement(std::move(element));
    }
}

// Listeners are told after the load, so one that queries the view in response finds the new chart.
// Setting the current type again still reloads and broadcasts.
void CocoaGraphView::SetChartType(std::uint8_t type) {
    mChartType = type;
    LoadGraph();
    BroadcastShort(cp_graph_view_message::kChartType, type);
}

// Mode 0 colours by item, as FillPie does for its slices; the other chart types return 1 and use
// the colours the graph gives.
std::uint8_t CocoaGraphView::GetColorMode() {
    return mChartType == cp_chart_type::kPie ? 0 : 1;
}

// Decides which view the accessors address. A pie type without a pie view counts as not showing
// one, and since LoadGraph leaves mChartView null for it, they find nothing to act on.
bool CocoaGraphView::ShowsPie() const {
    return mChartType == cp_chart_type::kPie && mPieView != nullptr;
}

// A rebuild destroys mChartView, which may be the very view whose click is being handled further
// up the call stack. The load therefore waits while a selection is handled; mStale stays set, so a
// later call picks it up.
void CocoaGraphView::EnsureLoaded() {
    if (mStale && !mHandlingSelection)
        LoadGraph();
}

// Null when no chart view exists, as with a pie. The view keeps ownership, and the pointer lasts
// only until the next load.
platform::graphicBaseView* CocoaGraphView::GetChartView() {
    EnsureLoaded();
    return mChartView.get();
}

// The setting is stored in the platform view, so any pending rebuild runs first; otherwise it
// would go to a chart view about to be replaced.
void CocoaGraphView::SetShowAmounts(bool on) {
    EnsureLoaded();
    if (ShowsPie())
        mPieView->SetDisplayValues(on);
    else if (mChartView != nullptr)
        mChartView->SetDisplayValues(on);
}

bool CocoaGraphView::GetShowAmounts() {
    EnsureLoaded();
    if (ShowsPie())
        return mPieView->DisplayValues();
    return mChartView != nullptr && mChartView->DisplayValues();
}

void CocoaGraphView::SetAmountsInPercent(bool on) {
    EnsureLoaded();
    if (ShowsPie())
        mPieView->SetPourcentages(on);
    else if (mChartView != nullptr)
        mChartView->SetPourcentages(on);
}

bool CocoaGraphView::GetAmountsInPercent() {
    EnsureLoaded();
    if (ShowsPie())
        return mPieView->Pourcentages();
    return mChartView != nullptr && mChartView->Pourcentages();
}

// Does not load by itself, so the count describes the elements now in place. Callers that need
// current data call EnsureLoaded first.
std::size_t CocoaGraphView::CountElements() {
    if (ShowsPie())
        return mPieView->GetElements().size();
    return mChartView != nullptr ? mChartView->GetElements().size() : 0;
}

// Position is 1-based: 1 gives the first element, while 0 or anything past the count gives null. A
// null mChartView counts as 0 elements, so the range check also guards the last line.
platform::graphicElementsCharts* CocoaGraphView::ElementAt(std::size_t position) {
    if (position < 1 || position > CountElements())
        return nullptr;
    if (ShowsPie())
        return mPieView->GetElements()[position - 1].get();
    return mChartView->GetElements()[position - 1].get();
}

void CocoaGraphView::SetSelection(std::int16_t series, std::int16_t item) {
    EnsureLoaded();
    if (!ShowsPie() && mChartView == nullptr)
        return;
    // An item past the end is ignored without a broadcast. Zero and negative items pass this check
    // and become position 0 below, which yields a null element.
    if (item > 0 && static_cast<std::size_t>(item) > CountElements())
        return;
    // No item: the selection goes, the series stays chosen.
    platform::graphicElementsCharts* element = ElementAt(static_cast<std::size_t>(std::max<std::int16_t>(item, 0)));
    // The downcast holds because FillPie adds only graphicElementsCamemberts to the pie; a null
    // element stays null through it.
    if (ShowsPie())
        mPieView->SelectElement(static_cast<platform::graphicElementsCamemberts*>(element), series);
    else
        mChartView->SelectElement(element, series);
    BroadcastSelection(series, item);
}

void CocoaGraphView::ClearSelection() {
    EnsureLoaded();
    if (ShowsPie())
        mPieView->SelectElement(nullptr, 0);
    else if (mChartView != nullptr)
        mChartView->SelectElement(nullptr, 0);
}

void CocoaGraphView::OpenItemDetail(std::int16_t series, std::int16_t item) {
    GetGraph()->ShowItemDetail(series, item);
}

// Takes the first element in item order with a selected series, lowest series first, and passes it
// on through SetSelection. If Select2 is the first flag set on the fourth element, that is series
// 2, item 4. With nothing selected, nothing is broadcast.
void CocoaGraphView::SelectionChanged() {
    // The view that posted is still at work: it must outlive this call.
    const bool handling = mHandlingSelection;
    // Makes EnsureLoaded hold back rebuilds, including the call inside SetSelection, so the
    // element is still there when its click count is read. The earlier value is restored rather
    // than false, so a nested call does not lift the outer call's hold.
    mHandlingSelection = true;
    try {
        const std::size_t count = CountElements();
        for (std::size_t position = 1; position <= count; ++position) {
            platform::graphicElementsCharts* element = ElementAt(position);
            const int series = element->Select1() ? 1 : element->Select2() ? 2 : element->Select3() ? 3 : 0;
            if (series == 0)
                continue;
            const auto item = static_cast<std::int16_t>(position);
            SetSelection(static_cast<std::int16_t>(series), item);
            // The detail opens after the selection has been broadcast, so listeners already know
            // the item by then.
            if (element->NbOfClicks() == 2)
                OpenItemDetail(static_cast<std::int16_t>(series), item);
            break;
        }
    } catch (...) {
        // Without this reset an exception would leave the flag set and EnsureLoaded would never
        // load again.
        mHandlingSelection = handling;
        throw;
    }
    mHandlingSelection = handling;
}

bool CocoaGraphView::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return ValidateChartCommand(command, enabled, marked);
}

bool CocoaGraphView::ProcessCommand(std::int32_t command) {
    return ProcessChartCommand(command);
}

// Only messages from this view's own graph, numbered from kSeriesCount to kValue, count as
// changes. The work is put off so that a burst costs one rebuild: twenty changed values in a row
// set mStale twenty times but create one timer.
void CocoaGraphView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind != cp_graph_message::kKind || &broadcaster != GetGraph() || number < cp_graph_message::kSeriesCount ||
        number > cp_graph_message::kValue)
        return;
    mStale = true;
    Invalidate();
    if (mRebuildTimer == nullptr)
        mRebuildTimer = std::make_unique<platform::RunLoopTimer>(static_cast<platform::TimerTarget&>(*this), std::chrono::milliseconds(0), false);
}

void CocoaGraphView::SpendIdleTime() {
    // Dropped first because ListenToMessage creates a timer only when there is none. EnsureLoaded
    // then does nothing if an accessor has already loaded.
    mRebuildTimer.reset();
    try {
        EnsureLoaded();
    } catch (...) {
        // The view keeps what it showed.
    }
}

// An empty result means the graph can be charted, and the drawing methods use it as that test.
// Five series give the second sentence with 5 in place of ^1.
CPPString CocoaGraphView::GetEmptyChartText() {
    const std::int16_t count = GetGraph()->CountSeries();
    if (ChartableSeriesCount(count))
        return CPPString();
    if (count < 1)
        return CPPString::FromCString(kNoSeriesText);
    CPPString text = CPPString::FromCString(kTooManySeriesText);
    Str255 number;
    NumToPString(count, number);
    ReplaceParam(text, 1, number);
    return text;
}

// The words are inset by 10 on the left and right. The casts are needed because the arithmetic on
// the 16-bit edges yields int.
void CocoaGraphView::DrawEmptyChartText(CPGraphicEnv& env, const Rect& area) {
    const CPPString text = GetEmptyChartText();
    if (text.Length() == 0)
        return;
    env.SetRGBColor(RGBColor{0, 0, 0});
    env.SetTextAttributes(0, 13, 0, 0);
    env.DrawTextInRect(3, static_cast<std::int16_t>(area.left + 10), static_cast<std::int16_t>(area.right - 10), 3,
                       area.top, area.bottom, text.GetPtr());
}

// Draws only the explanation for an empty chart; a chart that can be shown is a subview and draws
// itself.
void CocoaGraphView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env != nullptr)
        DrawEmptyChartText(*env, area);
}

void CocoaGraphView::DrawPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv* env, const Rect& pageRect) {
    try {
        EnsureLoaded();
        if (env != nullptr && GetEmptyChartText().Length() > 0) {
            DrawEmptyChartText(*env, pageRect);
            return;
        }
        // Placing the chart needs the mapping and the flip state that only the Quartz environment
        // offers. Any other environment, or a null one, gives null here and the chart is not
        // drawn.
        auto* quartz = dynamic_cast<CPQuartzGraphicEnv*>(env);
        platform::ChartViewBase* view = ShowsPie() ? static_cast<platform::ChartViewBase*>(mPieView)
                                                   : static_cast<platform::ChartViewBase*>(mChartView.get());
        if (quartz == nullptr || view == nullptr)
            return;
        const platform::ViewRect bounds = view->Bounds();
        // Both sizes are divisors in the scale below.
        if (bounds.width <= 0 || bounds.height <= 0)
            return;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        quartz->MapRectToContext(pageRect, x, y, width, height);
        // The 1.0 keeps a small chart from being enlarged, and the smaller ratio keeps the
        // proportions. A 1000 by 700 chart in a 500 by 700 area gets 0.5 and is drawn 500 by 350.
        const double scale = std::min({1.0, width / bounds.width, height / bounds.height});
        platform::GraphicsContext& context = *env->GetContext();
        // Saved so that the shift and scale made for the chart do not carry over to what is drawn
        // on the page afterwards.
        context.SaveState();
        // The chart runs up from its lower left, at the top of the page's area.
        if (quartz->IsFlipped()) {
            // Here y is the area's top edge and grows downward, so the origin goes one chart
            // height below it and the negative scale turns the chart upright. In the 500 by 350
            // example the origin lies at y + 350.
            context.TranslateCTM(x, y + bounds.height * scale);
            context.ScaleCTM(scale, -scale);
        } else {
            // Here y is the area's bottom edge, so the origin goes up by the space left over: in
            // the same example 700 - 350, or y + 350, which puts the chart's top at the area's
            // top.
            context.TranslateCTM(x, y + height - bounds.height * scale);
            context.ScaleCTM(scale, scale);
        }
        view->DrawRect(context, bounds);
        context.RestoreState();
    } catch (...) {
        // The page keeps what was drawn before the failure.
    }
}
