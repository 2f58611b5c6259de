#include "framework/graphics/CPGraph.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using Log = std::vector<std::string>;

// Each 'GRAF' message with its parameter read as the message's kind says.
class GraphListener : public CPListener {
public:
    explicit GraphListener(CPGraph& graph) { graph.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != cp_graph_message::kKind)
            return;
        std::string text = std::to_string(number) + ":";
        if (number == cp_graph_message::kItemLabel) {
            text += " \"" + Bytes(static_cast<ConstStringPtr>(parameter)) + "\"";
        } else {
            const auto* values = static_cast<const std::int16_t*>(parameter);
            const int count = number == cp_graph_message::kValue ? 2 : 1;
            for (int i = 0; i < count; ++i)
                text += " " + std::to_string(values[i]);
        }
        messages.push_back(text);
    }
    Log Take() {
        Log taken;
        taken.swap(messages);
        return taken;
    }

    Log messages;
};

// "value r,g,b" of a point, or "none".
std::string Point(CPGraph& graph, std::int16_t series, std::int16_t item) {
    double value = -99;
    RGBColor color{9, 9, 9};
    if (!graph.GetValue(series, item, value, color))
        return value == -99 && color.red == 9 ? "none" : "none, outputs touched";
    return std::to_string(static_cast<int>(value)) + " " + std::to_string(color.red) + "," +
           std::to_string(color.green) + "," + std::to_string(color.blue);
}

std::string Label(CPGraph& graph, std::int16_t item) {
    Str255 text;
    graph.GetItemLabel(item, text);
    return Bytes(text);
}

TEST(CPGraph, SeriesGrowEmptyAndBlackAndShrinkFromTheEnd) {
    CPGraph graph(1);
    GraphListener listener(graph);
    graph.SetSeriesInfo(1, P("Premier"), RGBColor{1, 2, 3});
    graph.SetSeriesCount(3);
    graph.SetSeriesCount(3);
    EXPECT_EQ(listener.Take(), (Log{"2: 1", "3: 1", "1: 3", "1: 3"})) << "a count already right is broadcast too";

    Str255 name;
    RGBColor color{9, 9, 9};
    graph.GetSeriesName(3, name);
    graph.GetSeriesColor(3, color);
    EXPECT_EQ(Bytes(name), "");
    EXPECT_EQ(color.red + color.green + color.blue, 0);

    graph.SetValue(3, 1, RGBColor{}, 5.0);
    graph.SetSeriesCount(1);
    EXPECT_EQ(graph.CountSeries(), 1);
    graph.GetSeriesName(1, name);
    EXPECT_EQ(Bytes(name), "Premier");
    graph.SetSeriesCount(3);
    EXPECT_EQ(Point(graph, 3, 1), "none") << "a series removed and added again starts empty";
}

TEST(CPGraph, TextsAreCutAt32AndMissingSeriesLeaveOutputsUntouched) {
    CPGraph graph(1);
    const std::string forty(40, 'x');
    graph.SetSeriesInfo(1, P(forty), RGBColor{7, 0, 0});
    graph.SetSeriesNote(1, P(forty));
    graph.SetItemLabel(1, P(forty));
    Str255 text;
    graph.GetSeriesName(1, text);
    EXPECT_EQ(Bytes(text), std::string(32, 'x'));
    graph.GetSeriesNote(1, text);
    EXPECT_EQ(Bytes(text), std::string(32, 'x'));
    EXPECT_EQ(Label(graph, 1), std::string(32, 'x'));

    GraphListener listener(graph);
    CopyPString(text, P("garde"), 255);
    RGBColor color{9, 9, 9};
    graph.SetSeriesInfo(2, P("absente"), RGBColor{});
    graph.SetSeriesNote(0, P("absente"));
    graph.GetSeriesName(2, text);
    graph.GetSeriesNote(0, text);
    graph.GetSeriesColor(2, color);
    EXPECT_EQ(Bytes(text), "garde");
    EXPECT_EQ(color.red, 9);
    EXPECT_EQ(listener.Take(), (Log{"2: 2", "3: 2", "2: 0"})) << "setters broadcast even for a missing series";
}

TEST(CPGraph, LabelsAndValuesFillTheGapsBeforeThem) {
    CPGraph graph(2);
    GraphListener listener(graph);
    graph.SetItemLabel(3, P("mars"));
    EXPECT_EQ(Label(graph, 1), "");
    EXPECT_EQ(Label(graph, 2), "");
    EXPECT_EQ(Label(graph, 3), "mars");
    EXPECT_EQ(Label(graph, 4), "");
    graph.SetItemLabel(2, P("f\x8E" "vrier"));
    EXPECT_EQ(Label(graph, 2), "f\x8E" "vrier");
    EXPECT_EQ(Label(graph, 3), "mars") << "a label within the list replaces its own place only";

    graph.SetValue(1, 5, RGBColor{100, 200, 300}, 7.0);
    EXPECT_EQ(graph.GetItemCount(), 5);
    EXPECT_EQ(Point(graph, 1, 4), "0 0,0,0");
    EXPECT_EQ(Point(graph, 1, 5), "7 100,200,300");
    EXPECT_EQ(Point(graph, 1, 6), "none");
    EXPECT_EQ(Point(graph, 2, 1), "none") << "the other series stays empty";
    graph.SetValue(1, 2, RGBColor{1, 1, 1}, -3.0);
    EXPECT_EQ(Point(graph, 1, 2), "-3 1,1,1");
    graph.SetValue(3, 1, RGBColor{}, 1.0);
    EXPECT_EQ(graph.GetItemCount(), 5);
    EXPECT_EQ(listener.Take(), (Log{"5: \"mars\"", "5: \"f\x8E" "vrier\"", "6: 1 5", "6: 1 2", "6: 3 1"}));
}

TEST(CPGraph, ClearingEmptiesTheSeriesButKeepsLabelsAndTexts) {
    CPGraph graph(2);
    graph.SetSeriesInfo(1, P("A"), RGBColor{});
    graph.SetItemLabel(1, P("janvier"));
    graph.SetValue(1, 1, RGBColor{}, 1.0);
    graph.SetValue(2, 3, RGBColor{}, 2.0);
    GraphListener listener(graph);

    graph.ClearSeriesValues(2);
    EXPECT_EQ(Point(graph, 2, 3), "none");
    EXPECT_EQ(Point(graph, 1, 1), "1 0,0,0");
    EXPECT_EQ(graph.GetItemCount(), 3);
    graph.ClearValues();
    EXPECT_EQ(Point(graph, 1, 1), "none");
    EXPECT_EQ(graph.GetItemCount(), 0);
    EXPECT_EQ(Label(graph, 1), "janvier");
    Str255 name;
    graph.GetSeriesName(1, name);
    EXPECT_EQ(Bytes(name), "A");
    EXPECT_EQ(listener.Take(), (Log{"6: 2 0", "4: 0"}));
}

}  // namespace
