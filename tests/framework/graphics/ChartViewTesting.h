#pragma once
// What the chart views' tests share: graphs with their details recorded, the chart views'
// broadcasts, and the texts a recording context was given.

#include "framework/graphics/CPAbstractGraphView.h"
#include "framework/graphics/CPGraph.h"

#include "tests/testing/PStringTesting.h"
#include "tests/testing/RecordingContext.h"

#include <cstring>
#include <string>
#include <vector>

namespace testing_charts {

// Notes each detail asked for: "series,item".
class DetailGraph : public CPGraph {
public:
    using CPGraph::CPGraph;
    void ShowItemDetail(std::int16_t series, std::int16_t item) override {
        details.push_back(std::to_string(series) + "," + std::to_string(item));
    }
    std::vector<std::string> details;
};

// 'GRAV' messages as "n: a" or "3: series item".
class ViewMessages : public CPListener {
public:
    explicit ViewMessages(CPBroadcaster& view) { view.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != cp_graph_view_message::kKind)
            return;
        std::int16_t values[2] = {0, 0};
        std::memcpy(values, parameter, number == cp_graph_view_message::kSelection ? 4 : 2);
        std::string text = std::to_string(number) + ": " + std::to_string(values[0]);
        if (number == cp_graph_view_message::kSelection)
            text += " " + std::to_string(values[1]);
        messages.push_back(text);
    }
    std::vector<std::string> messages;
};

// A series named with its values from item 1, each in its own colour.
inline void FillSeries(CPGraph& graph, std::int16_t series, const char* name, const std::vector<double>& values,
                       RGBColor color = RGBColor{20000, 30000, 50000}) {
    graph.SetSeriesInfo(series, testing_pstring::P(name), color);
    for (std::size_t i = 0; i < values.size(); ++i)
        graph.SetValue(series, static_cast<std::int16_t>(i + 1), color, values[i]);
}

inline void LabelItems(CPGraph& graph, const std::vector<std::string>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i)
        graph.SetItemLabel(static_cast<std::int16_t>(i + 1), testing_pstring::P(labels[i]));
}

inline std::vector<std::string> ShownTexts(const testing_views::RecordingContext& context) {
    std::vector<std::string> texts;
    for (const auto& call : context.Named("ShowText"))
        texts.push_back(call.text);
    return texts;
}

}  // namespace testing_charts
