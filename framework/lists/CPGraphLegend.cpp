/*
 * Draws the legend list beside a chart and keeps the two in step. A click on a row or a choice in
 * the corner menu only calls SetSelection on the chart view; the legend changes its series and
 * selected line when the chart's selection message reaches ListenToMessage. The header and the
 * list point at each other, a link the list makes in its constructor and undoes in its destructor.
 * Selected items count from 1, with 0 for none, while lines count from 0.
 */
#include "framework/lists/CPGraphLegend.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPAbstractGraphView.h"
#include "framework/graphics/CPGraph.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/views/CPMenu.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::int16_t kColumnId = 1;
constexpr std::uint16_t kColumnStyle = 256;
const unsigned char kSeriesTitle[] = "\x05S\x8Erie";
// The literal is split because \x010 would be read as one hex escape; the first byte is the Pascal
// length, 1.
const unsigned char kZero[] = "\x01" "0";
// Clicks count within this many pixels of the corner pane's right edge.
constexpr std::int16_t kMenuStrip = 15;

}  // namespace

CPGraphLegendHeader::CPGraphLegendHeader(CPGraph* graph) : mGraph(graph) {
    AddColumn(kColumnId, true, 100, 0, 1000, kSeriesTitle, kColumnStyle);
}

CPGraphLegendHeader::~CPGraphLegendHeader() = default;

CPListView* CPGraphLegendHeader::GetListView() {
    return mListView;
}

CPGraphLegendListView::CPGraphLegendListView(CPGraph* graph, CPAbstractGraphView* chartView,
                                             CPGraphLegendHeader* header, CPPaneContainer* window,
                                             CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                             std::int32_t top, std::int32_t width, std::int32_t height,
                                             std::uint32_t resizeFlags)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizeFlags, header),
      mGraph(graph),
      mChartView(chartView),
      mHeader(header) {
    mHeader->SetListView(this);
    // mSeries starts at 0, so series 1 gets past the early return in SetSeries, provided the graph
    // has at least one series; otherwise mSeries stays 0.
    SetSeries(1);
    SetSingleSelection(true);
    SetLineCount(mGraph->GetItemCount());
    mChartView->AddListener(this);
}

CPGraphLegendListView::~CPGraphLegendListView() {
    // A header since given to another list keeps that link.
    if (mHeader->GetListView() == this)
        mHeader->SetListView(nullptr);
}

void CPGraphLegendListView::SetSeries(std::int16_t series) {
    if (series == mSeries || mGraph->CountSeries() < series)
        return;
    mSeries = series;
    Str255 name;
    name[0] = 0;
    // Numbers below 1 pass the test above: the column then shows the name of series 1 while
    // mSeries keeps the number given.
    mGraph->GetSeriesName(series < 2 ? 1 : series, name);
    mHeader->SetColumnTitle(1, name);
    Invalidate();
}

std::int16_t CPGraphLegendListView::GetSelectedItem() {
    std::int32_t line = 0;
    if (!GetFirstSelectedLine(line))
        return 0;
    return static_cast<std::int16_t>(line + 1);
}

void CPGraphLegendListView::SelectItem(std::int16_t series, std::int16_t item) {
    SetSeries(series);
    if (item >= 1)
        SelectOneLine(item - 1);
    else
        SelectAllLines(false);
}

void CPGraphLegendListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t, const Rect& rect,
                                     std::uint16_t, bool selected) {
    // The value, the colour and the label are asked for by the line number itself, from 0, not by
    // the line + 1 used for selections.
    const auto item = static_cast<std::int16_t>(line);
    const double total = mGraph->GetSeriesTotal(mSeries, true);
    env->SetTextAttributes(0, 12, 0, 1);
    double value = 0;
    RGBColor color;
    if (!mGraph->GetValue(mSeries, item, value, color))
        value = 0;
    mChartView->ApplyItemColor(env, mSeries, item);
    if (selected && HasFocus())
        env->SetRGBColor(graphic_colors::kWhite);
    const auto y = static_cast<std::int16_t>(rect.top + 12);
    if (total != 0) {
        // The cast drops the fraction: 2 of 3 gives 66, and 1 of 300 gives 0, raised to 1 below.
        // The shares need not add up to 100.
        auto share = static_cast<std::int32_t>(std::fabs(value) * 100 / total);
        // A small amount still shows a share.
        if (share == 0 && value != 0)
            share = 1;
        Str255 text;
        NumToPString(share, text);
        text[++text[0]] = '%';
        env->DrawTextRight(static_cast<std::int16_t>(rect.right - 3), y, text);
    }
    const std::int16_t zero = env->TextWidth(kZero);
    Str255 amount;
    DoubleToPString(amount, 0, false, value);
    env->DrawTextRight(static_cast<std::int16_t>(rect.right - 5 * zero - 6), y, amount);
    Str255 label;
    mGraph->GetItemLabel(item, label);
    // With a zero 6 pixels wide and a cell of 200, the label gets 200 - 72 - 9 = 119 pixels and
    // ends at right - 78. The amount ends at right - 36, so seven digits' width is left for it.
    // Change these offsets together.
    const int room = (rect.right - rect.left) - 12 * zero - 9;
    while (label[0] > 0 && env->TextWidth(label) > room)
        --label[0];
    env->DrawText(static_cast<std::int16_t>(rect.left + 3), y, label);
    env->PenNormal();
}

bool CPGraphLegendListView::HandleClick(std::int32_t line, Point, bool doubleClick, std::uint16_t) {
    const auto item = static_cast<std::int16_t>(line + 1);
    mChartView->SetSelection(mSeries, item);
    if (doubleClick)
        mChartView->OpenItemDetail(mSeries, item);
    return true;
}

void CPGraphLegendListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                            void* parameter) {
    if (kind == cp_graph_view_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mChartView)) {
        switch (number) {
        case cp_graph_view_message::kChartType:
        case cp_graph_view_message::kColorMode: Invalidate(); return;
        case cp_graph_view_message::kSelection: {
            std::int16_t selection[2] = {0, 0};
            // The parameter must point at two 16-bit numbers, the series and then the item;
            // copying them makes no demand on its alignment.
            std::memcpy(selection, parameter, sizeof selection);
            SelectItem(selection[0], selection[1]);
            return;
        }
        default: break;
        }
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

CPGraphLegendListDisplayView::CPGraphLegendListDisplayView(CPGraph* graph, CPAbstractGraphView* chartView,
                                                           CPGraphLegendHeader* header,
                                                           CPGraphLegendListView* listView, std::uint32_t id)
    : CPListWithHeaderDisplayView(listView, id),
      mGraph(graph),
      mChartView(chartView),
      mHeader(header),
      mLegendList(listView) {}

CPGraphLegendListDisplayView::~CPGraphLegendListDisplayView() = default;

bool CPGraphLegendListDisplayView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    PaneRect bounds;
    GetBounds(bounds);
    if (point.h <= bounds.right - kMenuStrip)
        return false;
    CPMenu menu;
    const std::int16_t count = mGraph->CountSeries();
    for (std::int16_t s = 1; s <= count; ++s) {
        Str255 name;
        name[0] = 0;
        mGraph->GetSeriesName(s, name);
        // One item per series, in order and without gaps, so that the number of the item chosen is
        // the series' number.
        menu.AppendItem(name, true, s == mLegendList->GetSeries(), false);
    }
    std::int32_t parentTag = 0;
    std::int16_t subIndex = 0;
    const std::int16_t chosen = menu.DisplayPopUp(
        PanePoint{bounds.bottom, static_cast<std::int16_t>(bounds.right - kMenuStrip)}, this, nullptr, parentTag,
        subIndex);
    if (chosen >= 1)
        mChartView->SetSelection(chosen, mLegendList->GetSelectedItem());
    return chosen >= 1;
}
