/*
 * Checks the data model behind a graph: series of coloured values, one list of item labels shared
 * by all series, and the extremes and scale worked out from the values. Series and items are
 * numbered from 1. Most changes are broadcast to listeners, and a recording listener turns the
 * messages into short texts that the tests compare in order. Tests often attach it after their
 * setup calls, so that the log holds just the messages under test. Small helpers give a point, a
 * label or the scale in a form that is easy to compare.
 */
#include "framework/graphics/CPGraph.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using Log = std::vector<std::string>;

// Each 'GRAF' message with its parameter read as the message's kind says.
class GraphListener : public CPListener {
public:
    // Registers itself, so the log begins with the first message sent after construction.
    explicit GraphListener(CPGraph& graph) { graph.AddListener(this); }

    // Writes a message as its number and its parameter, for example "6: 1 5" for item 5 of series
    // 1. The type behind the pointer depends on the number: a Pascal string for a label, two
    // 16-bit integers for a value and one for the rest. Reading it with the wrong type would give
    // nonsense, so a new kind of message needs a case here.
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
    // Hands over the log and leaves it empty, so each expectation covers the messages since the
    // previous call.
    Log Take() {
        Log taken;
        taken.swap(messages);
        return taken;
    }

    Log messages;
};

// "value r,g,b" of a point, or "none".
std::string Point(CPGraph& graph, std::int16_t series, std::int16_t item) {
    // The odd starting values reveal a failed lookup that still writes to its outputs, which would
    // come back as a different text. The value is cut to a whole number when written, so points
    // read this way should hold whole values.
    double value = -99;
    RGBColor color{9, 9, 9};
    if (!graph.GetValue(series, item, value, color))
        return value == -99 && color.red == 9 ? "none" : "none, outputs touched";
    return std::to_string(static_cast<int>(value)) + " " + std::to_string(color.red) + "," +
           std::to_string(color.green) + "," + std::to_string(color.blue);
}

std::string Label(CPGraph& graph, std::int16_t item) {
    Str255 text;
    // A missing label is written as the empty text, whereas GetSeriesName and the other series
    // getters leave the output alone for a missing series.
    graph.GetItemLabel(item, text);
    return Bytes(text);
}

TEST(CPGraph, SeriesGrowEmptyAndBlackAndShrinkFromTheEnd) {
    CPGraph graph(1);
    GraphListener listener(graph);
    graph.SetSeriesInfo(1, P("Premier"), RGBColor{1, 2, 3});
    graph.SetSeriesCount(3);
    graph.SetSeriesCount(3);
    // SetSeriesInfo sends two messages, 2 and 3, each with the series number; SetSeriesCount sends
    // message 1 with the new count.
    EXPECT_EQ(listener.Take(), (Log{"2: 1", "3: 1", "1: 3", "1: 3"})) << "a count already right is broadcast too";

    Str255 name;
    RGBColor color{9, 9, 9};
    graph.GetSeriesName(3, name);
    graph.GetSeriesColor(3, color);
    EXPECT_EQ(Bytes(name), "");
    // The components are unsigned, so the sum is 0 only when all three are 0.
    EXPECT_EQ(color.red + color.green + color.blue, 0);

    // Gives series 3 a value, so that leftovers would be seen when the series is removed and added
    // again.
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
    // A known text and colour are put in first, since the getters must leave them as they are for
    // series 2 and 0, both outside the single series of this graph.
    CopyPString(text, P("garde"), 255);
    RGBColor color{9, 9, 9};
    graph.SetSeriesInfo(2, P("absente"), RGBColor{});
    graph.SetSeriesNote(0, P("absente"));
    graph.GetSeriesName(2, text);
    graph.GetSeriesNote(0, text);
    graph.GetSeriesColor(2, color);
    EXPECT_EQ(Bytes(text), "garde");
    EXPECT_EQ(color.red, 9);
    // The note shares message 2 with the name, so a listener cannot tell from the number which of
    // the two was set.
    EXPECT_EQ(listener.Take(), (Log{"2: 2", "3: 2", "2: 0"})) << "setters broadcast even for a missing series";
}

TEST(CPGraph, LabelsAndValuesFillTheGapsBeforeThem) {
    CPGraph graph(2);
    GraphListener listener(graph);
    // The list is still empty, so places 1 and 2 are added with empty labels before "mars" goes
    // into place 3.
    graph.SetItemLabel(3, P("mars"));
    EXPECT_EQ(Label(graph, 1), "");
    EXPECT_EQ(Label(graph, 2), "");
    EXPECT_EQ(Label(graph, 3), "mars");
    EXPECT_EQ(Label(graph, 4), "");
    graph.SetItemLabel(2, P("f\x8E" "vrier"));
    EXPECT_EQ(Label(graph, 2), "f\x8E" "vrier");
    EXPECT_EQ(Label(graph, 3), "mars") << "a label within the list replaces its own place only";

    // Items 1 to 4 are added as black zeros, and the item count follows. Only the item that was
    // asked for is broadcast, as "6: 1 5" in the log below.
    graph.SetValue(1, 5, RGBColor{100, 200, 300}, 7.0);
    EXPECT_EQ(graph.GetItemCount(), 5);
    EXPECT_EQ(Point(graph, 1, 4), "0 0,0,0");
    EXPECT_EQ(Point(graph, 1, 5), "7 100,200,300");
    EXPECT_EQ(Point(graph, 1, 6), "none");
    EXPECT_EQ(Point(graph, 2, 1), "none") << "the other series stays empty";
    graph.SetValue(1, 2, RGBColor{1, 1, 1}, -3.0);
    EXPECT_EQ(Point(graph, 1, 2), "-3 1,1,1");
    // Series 3 does not exist: nothing is stored and the count stays at 5, but the message "6: 3
    // 1" is sent all the same.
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
    // The count does not shrink when one series is emptied: it stays at 3 although the longest
    // series left has one item. ClearValues brings it back to 0.
    EXPECT_EQ(graph.GetItemCount(), 3);
    graph.ClearValues();
    EXPECT_EQ(Point(graph, 1, 1), "none");
    EXPECT_EQ(graph.GetItemCount(), 0);
    EXPECT_EQ(Label(graph, 1), "janvier");
    Str255 name;
    graph.GetSeriesName(1, name);
    EXPECT_EQ(Bytes(name), "A");
    // Emptying one series is sent as a value message with item 0, meaning no single item; emptying
    // all of them has its own message, 4.
    EXPECT_EQ(listener.Take(), (Log{"6: 2 0", "4: 0"}));
}

// One set of values and the scale it must give. An end of the scale is its mantissa times 10 to
// the exponent, and both ends share that exponent: a maximum of 250 gives 3 and 2, so the axis
// reaches 300.
struct ScaleCase {
    const char* name;
    // A new graph starts with the extremes -1 and 1, a cleared one with 0 and 0. With values that
    // are all negative this changes the maximum, as the two cases from -250 to -3 show.
    bool clearFirst;
    std::vector<double> values;
    double min;
    double max;
    std::int16_t minMantissa;
    std::int16_t maxMantissa;
    std::uint16_t exponent;
};

TEST(CPGraph, ExtremesAndScaleFollowTheValues) {
    const ScaleCase cases[] = {
        {"0..250", true, {0, 120, 250}, 0, 250, -1, 3, 2},
        {"-35..80", true, {-35, 80}, -35, 80, -4, 8, 1},
        {"0..7", true, {0, 7}, 0, 7, 0, 7, 0},
        {"-250..-3 after clearing", true, {-250, -100, -3}, -250, 0, -3, 1, 2},
        {"-250..-3 on a new graph", false, {-250, -100, -3}, -250, 1, -3, 1, 2},
        {"9.5 rounds up within one power", true, {-9.5, 9.5}, -9.5, 9.5, -10, 10, 0},
    };
    for (const ScaleCase& c : cases) {
        CPGraph graph(1);
        if (c.clearFirst)
            graph.ClearValues();
        for (std::size_t i = 0; i < c.values.size(); ++i)
            graph.SetValue(1, static_cast<std::int16_t>(i + 1), RGBColor{}, c.values[i]);
        std::int16_t low = 99;
        std::int16_t high = 99;
        std::uint16_t lowExponent = 99;
        std::uint16_t highExponent = 99;
        // Both calls return the end of the scale and also write its mantissa and exponent; the 99s
        // make an output that was not written stand out.
        const double bottom = graph.GetScaleMin(low, lowExponent);
        const double top = graph.GetScaleMax(high, highExponent);
        EXPECT_EQ(graph.GetMinValue(), c.min) << c.name;
        EXPECT_EQ(graph.GetMaxValue(), c.max) << c.name;
        EXPECT_EQ(low, c.minMantissa) << c.name;
        EXPECT_EQ(high, c.maxMantissa) << c.name;
        EXPECT_EQ(lowExponent, c.exponent) << c.name;
        EXPECT_EQ(highExponent, c.exponent) << c.name;
        // The scale ends are products with a power of ten, so a tiny rounding difference is
        // accepted here, unlike for the extremes above.
        EXPECT_DOUBLE_EQ(bottom, c.minMantissa * std::pow(10.0, c.exponent)) << c.name;
        EXPECT_DOUBLE_EQ(top, c.maxMantissa * std::pow(10.0, c.exponent)) << c.name;
    }
}

// Gives the low mantissa, the high mantissa and the exponent. The second call overwrites the
// exponent of the first, which loses nothing because both ends share it.
std::vector<double> Scale(CPGraph& graph) {
    std::int16_t low = 0;
    std::int16_t high = 0;
    std::uint16_t exponent = 0;
    graph.GetScaleMin(low, exponent);
    graph.GetScaleMax(high, exponent);
    return {double(low), double(high), double(exponent)};
}

TEST(CPGraph, ReplacingOrClearingValuesRecomputesTheExtremes) {
    CPGraph graph(2);
    EXPECT_EQ(graph.GetMinValue(), -1.0);
    EXPECT_EQ(graph.GetMaxValue(), 1.0);
    EXPECT_EQ(Scale(graph), (std::vector<double>{0, 0, 0})) << "a new graph's scale is kept up to date at 0";

    graph.SetValue(1, 1, RGBColor{}, 100);
    graph.SetValue(1, 2, RGBColor{}, 40);
    graph.SetValue(2, 1, RGBColor{}, -20);
    EXPECT_EQ(graph.GetMaxValue(), 100);
    // The maximum 100 needs exponent 2 while -20 alone would need 1. The larger exponent wins, and
    // the lower end becomes one unit, -1, which stands for -100.
    EXPECT_EQ(Scale(graph), (std::vector<double>{-1, 1, 2}));
    // Overwriting an item can remove an extreme, so the values have to be gone through again: 30,
    // 40 and -20 remain.
    graph.SetValue(1, 1, RGBColor{}, 30);
    EXPECT_EQ(graph.GetMaxValue(), 40) << "the replaced maximum is gone";
    EXPECT_EQ(graph.GetMinValue(), -20) << "recomputed from zero, not from the constructor's range";
    EXPECT_EQ(Scale(graph), (std::vector<double>{-2, 4, 1}));
    graph.ClearSeriesValues(2);
    EXPECT_EQ(graph.GetMinValue(), 0);
    EXPECT_EQ(Scale(graph), (std::vector<double>{-1, 4, 1}))
        << "the exponents differ: the lower end is one unit below";
    graph.SetValue(1, 3, RGBColor{}, 75);
    EXPECT_EQ(Scale(graph), (std::vector<double>{-1, 8, 1})) << "an appended value changes the scale too";

    graph.ClearValues();
    EXPECT_EQ(graph.GetMinValue(), 0);
    EXPECT_EQ(graph.GetMaxValue(), 0);
    EXPECT_EQ(Scale(graph), (std::vector<double>{0, 0, 0}));
}

TEST(CPGraph, ClearRemovesSeriesAndLabelsSilently) {
    CPGraph graph(2);
    graph.SetItemLabel(1, P("janvier"));
    // Moves the extremes and the scale away from 0, so that the checks below can tell whether
    // Clear resets them.
    graph.SetValue(1, 4, RGBColor{}, -300);
    GraphListener listener(graph);
    // Goes further than ClearValues, as the series and labels go too, yet it sends no message. A
    // listener does not learn of it this way.
    graph.Clear();
    EXPECT_TRUE(listener.messages.empty());
    EXPECT_EQ(graph.CountSeries(), 0);
    EXPECT_EQ(graph.GetItemCount(), 0);
    EXPECT_EQ(Label(graph, 1), "");
    EXPECT_EQ(graph.GetMinValue(), 0);
    EXPECT_EQ(Scale(graph), (std::vector<double>{0, 0, 0}));
    graph.SetSeriesCount(1);
    EXPECT_EQ(Point(graph, 1, 4), "none") << "series made after clearing start empty";
}

TEST(CPGraph, TotalsWithAndWithoutAbsoluteValues) {
    CPGraph graph(2);
    graph.SetValue(1, 1, RGBColor{}, 100);
    graph.SetValue(1, 2, RGBColor{}, -50);
    graph.SetValue(1, 3, RGBColor{}, 0.25);
    // With the flag off the signs count: 100 - 50 + 0.25 is 50.25. With it on each value counts by
    // its size, which gives 150.25.
    EXPECT_DOUBLE_EQ(graph.GetSeriesTotal(1, false), 50.25);
    EXPECT_DOUBLE_EQ(graph.GetSeriesTotal(1, true), 150.25);
    // The second argument is the number of items to add up from the start of the series, so 0
    // gives an empty sum.
    EXPECT_DOUBLE_EQ(graph.GetSeriesPartialTotal(1, 2, false), 50);
    EXPECT_DOUBLE_EQ(graph.GetSeriesPartialTotal(1, 2, true), 150);
    EXPECT_DOUBLE_EQ(graph.GetSeriesPartialTotal(1, 40, true), 150.25) << "clamped to the series' length";
    EXPECT_DOUBLE_EQ(graph.GetSeriesPartialTotal(1, 0, true), 0);
    EXPECT_EQ(graph.GetSeriesTotal(2, true), 0) << "an empty series";
    EXPECT_EQ(graph.GetSeriesTotal(3, true), 0) << "a missing series";
}

TEST(CPGraph, FindValueAnswersOneOrZeroAndKeepColorKeepsTheColour) {
    CPGraph graph(1);
    graph.SetValue(1, 2, RGBColor{10, 20, 30}, 8.5);
    double value = -7;
    // The answer is a double, 1 or 0, that says whether the item exists; the value itself comes
    // back through the last argument.
    EXPECT_EQ(graph.FindValue(1, 2, value), 1.0);
    EXPECT_EQ(value, 8.5);
    value = -7;
    EXPECT_EQ(graph.FindValue(1, 3, value), 0.0);
    EXPECT_EQ(graph.FindValue(2, 1, value), 0.0);
    EXPECT_EQ(value, -7) << "a missing value leaves the output untouched";

    GraphListener listener(graph);
    graph.SetValueKeepColor(1, 2, 9.0);
    // Item 4 lies past the end of the series, so there is no colour to keep. Both calls send the
    // same message as SetValue does.
    graph.SetValueKeepColor(1, 4, 1.0);
    EXPECT_EQ(Point(graph, 1, 2), "9 10,20,30");
    EXPECT_EQ(Point(graph, 1, 4), "1 0,0,0") << "a new item is black";
    EXPECT_EQ(listener.Take(), (Log{"6: 1 2", "6: 1 4"}));
}

}  // namespace
