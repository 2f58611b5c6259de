#pragma once
// The platform's bar chart: three-dimensional bars over a slanted base line, with a value axis,
// grid lines with their values, category labels and the base view's legend. Each element gets
// one slot along the base line: one, two or three bars side by side, or three thin slabs one
// behind another (steps). A click on a bar selects it and posts "BNRDateChange" with its name.

#include "platform/charts/graphicBaseView.h"

namespace platform {

// The notification the chart views post when the user picks a value; its object is the value's name.
inline constexpr const char* kChartSelectionNotification = "BNRDateChange";

class graphicChartsView : public graphicBaseView {
public:
    explicit graphicChartsView(const ViewRect& frame);

    // Background, chart, legend, between the print scaling and its reset.
    void DrawRect(GraphicsContext& context, const ViewRect& rect) override;
    // Everything but the background and the legend.
    void DrawCharts(GraphicsContext& context, const ViewRect& rect);
    // One bar from its left x and base height to its right x and base height; answers the
    // rectangle a click on it must hit. Of the rectangle only its height counts.
    ViewRect DrawOneBar(GraphicsContext& context, float value, float pourcentage, float oldX, float oldY, float x,
                        float y, float xmin, float xmax, float ymin, float ymax, const ViewRect& rect, float red,
                        float green, float blue, float alpha, bool select, int precison);
    // One slab of the steps at its depth layer (1 front to 3 back, -1 the whole depth).
    ViewRect DrawOneBarSteps(GraphicsContext& context, float value, float pourcentage, int place, float oldX,
                             float oldY, float x, float y, float xmin, float xmax, float retrait, float ymin,
                             float ymax, const ViewRect& rect, float red, float green, float blue, float alpha,
                             bool select);
    void MouseDown(const ChartMouseEvent& event) override;
    // Announces the clicked value: value 1 traced, values 1 to 3 posted.
    void MatchPoint(graphicElementsCharts* element, int series) override;
    // Selects the first value of that name without announcing it.
    void RechercherName(const std::string& name);

private:
    struct Plot;
    // Fits the drawing to a rectangle too short for the layout's margins, slant and depth: all
    // scaled down so that the plot keeps half the height, the legend beside the plot, and the
    // category labels turned (or thinned) to fit under it. A rectangle with room draws as laid
    // out. Undone by the drawing's end.
    void FitToRect(GraphicsContext& context, const ViewRect& rect);
    // The widest category label and the tallest.
    ContextSize LabelsSize(GraphicsContext& context);
    // The category labels' turn and step for a slot width within a height; the height they take.
    float FitLabels(GraphicsContext& context, float slot, float room);
    // The texts of the bars' value labels, as DrawOneBar and DrawOneBarSteps write them.
    std::vector<std::string> ValueLabelTexts() const;
    // A bar's label: its share when the chart shows shares, else its value.
    std::string BarLabelText(float value, float pourcentage, int precision) const;
    LabelRoom ValueLabelsRoom(GraphicsContext& context) const;
    // The six faces of a solid between two levels, each given as the height above the base at
    // both ends; front faces moved by `front`, back faces by `back`.
    void DrawSolid(GraphicsContext& context, float xa, float ya, float xb, float yb, float bottom, float top,
                   bool positive, float front, float back, float red, float green, float blue, float alpha);
};

}  // namespace platform
