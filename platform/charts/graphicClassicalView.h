#pragma once
// The platform's curve chart: up to three series over a row of categories, on a slanted frame
// with depth (base line, value axis, floor and ceiling running to the back, value grid, rotated
// category names), drawn as three-dimensional area slabs, as two-dimensional lines, or as hollow
// circles joined or not. The selected point carries a pin; a click selects a point and posts
// "BNRDateChange" with its name.

#include "platform/charts/graphicBaseView.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class graphicClassicalView : public graphicBaseView {
public:
    // Bits of the drawing mode.
    static constexpr std::int64_t k3D = 1;
    static constexpr std::int64_t k2D = 2;
    static constexpr std::int64_t kPoints = 4;

    explicit graphicClassicalView(const ViewRect& frame);

    // Always the three-dimensional mode, whatever the argument.
    virtual void SetGraphic3D(bool on);
    // In the three-dimensional mode the two-dimensional one whatever the flag; else the flag
    // sets or clears its bit.
    virtual void SetGraphic2D(bool on);
    // In the three-dimensional mode points on lines whatever the flag; else the flag sets or
    // clears its bit.
    virtual void SetGraphic2D_Pointe(bool on);
    bool Graphic3D() const { return (type & k3D) != 0; }
    bool Graphic2D() const { return (type & k2D) != 0; }
    bool Graphic2D_Pointe() const { return (type & kPoints) != 0; }
    std::int64_t Type() const { return type; }
    virtual void SetShadow(bool on);
    bool Shadow() const { return shadow; }
    virtual void SetLine(bool on);
    bool Line() const { return line; }

    void DrawRect(GraphicsContext& context, const ViewRect& rect) override;
    // The frame and the series; nothing without elements.
    void DrawClassical(GraphicsContext& context, const ViewRect& rect);
    void MouseDown(const ChartMouseEvent& event) override;
    void MatchPoint(graphicElementsCharts* element, int series) override;
    void RechercherName(const std::string& name);

    // One series of the chart at the depth offset P, reading and writing the elements' values of
    // its place (1 to 3). `retrait` and `select` are not read.
    // The area between the series and zero, shaded from left to right.
    void DrawFaceArriereAvantProfondeur(GraphicsContext& context, float P, int place, float xmin, float xmax,
                                        float retrait, float ymin, float ymax, const ViewRect& rect, float red,
                                        float green, float blue, float alpha, bool select);
    // The slab's top ribbon, its edges and its floor; writes the hit rectangles.
    void DrawContour(GraphicsContext& context, float P, int place, float xmin, float xmax, float retrait, float ymin,
                     float ymax, const ViewRect& rect, float red, float green, float blue, float alpha, bool select);
    // The value labels and the pins.
    void DrawAllPoints(GraphicsContext& context, float P, int place, float xmin, float xmax, float retrait,
                       float ymin, float ymax, const ViewRect& rect, float red, float green, float blue, float alpha,
                       bool select);
    // A line or circles with their labels, shadow and pin; writes the hit rectangles.
    void DrawCourbe2D(GraphicsContext& context, float P, int place, float xmin, float xmax, float retrait, float ymin,
                      float ymax, const ViewRect& rect, float red, float green, float blue, float alpha, bool select);
    // The pin of a selected point; nothing for another.
    void DrawPoint(GraphicsContext& context, ViewPoint point, int place, bool selected);
    // The 30 x 30 square a click must hit around a drawn point.
    static ViewRect GetRectFromPoint(ViewPoint point);

    // The line through A and B: its slope, its value at x = 0, and where it crosses y = 0.
    static double CoeffeDirPointAX(double ax, double ay, double bx, double by);
    static double OrdonneeALorigineAX(double ax, double ay, double bx, double by);
    static double AbscisseAuPointDordonne0PointAX(double ax, double ay, double bx, double by);
    // Where y = a x + b meets the circle, the point of smaller x first; both the centre when
    // they do not meet.
    static void RechercherIntersectionAffine_a(double a, double b, double x0, double y0, double r, ViewPoint& first,
                                               ViewPoint& second);

private:
    struct Plot;
    // Fits the drawing to a rectangle too short for the layout's margins and slant: the top
    // margin, slant and depth scaled down, and the base line kept high enough for the category
    // names (up to a share of the height), so that the plot keeps a third of the height; the
    // legend beside the plot. A rectangle with room draws as laid out. Undone by the drawing's end.
    void FitToRect(GraphicsContext& context, const ViewRect& rect);
    Plot PlotOf(float xmin, float xmax, float ymin, float ymax, const ViewRect& rect) const;
    // How far the series' value labels reach over the ceiling and under the floor.
    LabelRoom ValueLabelsRoom(GraphicsContext& context) const;
    // The plot between the margins, its range widened so that the series' value labels stay
    // between its floor and its ceiling.
    Plot LabelledPlot(GraphicsContext& context, const ViewRect& rect) const;
    std::string LabelText(const graphicElementsCharts& element, float value) const;
    // The value a label of the place shows: the percentage or the value.
    float Shown(const graphicElementsCharts& element, int place) const;
    // The turn of the series' value labels (degrees) over slots of that width: upright where a
    // line of text leaves no room across the slot; downward for a value below 0.
    float LabelAngle(GraphicsContext& context, float slot, float shown);
    // Which elements get their value label, each one placed by `at`: the last element's always,
    // each other's where it falls on none of those drawn before it in the series. Without value
    // labels, none.
    std::vector<bool> LabelsShown(GraphicsContext& context, int place, float slot,
                                  const std::function<ViewPoint(std::size_t, float)>& at);

    std::int64_t type = k3D;
    bool shadow = true;
    bool line = true;
};

}  // namespace platform
