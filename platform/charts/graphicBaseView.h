#pragma once
// The common base of the platform's two-dimensional chart views (bars, curves): the elements, a
// legend of up to three series, the depth and slant of the three-dimensional look, the label
// fonts and value-label settings, the selection (one element and one series) and the print
// scaling. It draws the white background and the legend, and offers its subclasses a shaded
// face, a rotated text and the value range of the elements. Coordinates run up from the lower
// left.

#include "platform/charts/ChartTextView.h"
#include "platform/charts/graphicElementsCharts.h"
#include "platform/charts/graphicLayout.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class graphicBaseView : public ChartTextView {
public:
    using Elements = std::vector<std::unique_ptr<graphicElementsCharts>>;

    explicit graphicBaseView(const ViewRect& frame);
    ~graphicBaseView() override;

    // Releases the elements, titles and fonts and forgets the selection.
    virtual void PurgeMemory();

    // Kept only: the legend does not consult it.
    void SetShadowTitle(bool on) { shadowTitle = on; }
    bool ShadowTitle() const { return shadowTitle; }
    virtual void SetDecrochage(int slant);
    // Truncated toward zero.
    int Decrochage() const { return static_cast<int>(decrochage); }
    virtual void SetProfondeur(int depth);
    int Profondeur() const { return profondeur; }
    virtual void SetDisplayValues(bool on);
    bool DisplayValues() const { return displayValues; }
    virtual void SetPourcentages(bool on);
    bool Pourcentages() const { return pourcentages; }
    // The colour's alpha is not kept.
    virtual void SetColor(const ChartColor& color);
    virtual void SetColor2(const ChartColor& color);
    virtual void SetColor3(const ChartColor& color);
    // Series colours as kept: red, green, blue.
    ChartColor TitleColor(int series) const;
    // The number of series follows the last title set: 1 only while titles 2 and 3 are empty,
    // 2 while title 3 is empty, 3 always.
    virtual void SetTitle(const std::string& text);
    virtual void SetTitle2(const std::string& text);
    virtual void SetTitle3(const std::string& text);
    const std::string& Title() const { return title; }
    const std::string& Title2() const { return title2; }
    const std::string& Title3() const { return title3; }
    const Elements& GetElements() const { return theElements; }
    graphicElementsCharts* SelectedElement() const { return selectedElement; }
    const Image& GetImage() const { return big_image; }
    int Period() const { return period; }
    int TypeOfGraph() const { return type_of_graph; }

    // Appends the element and forgets the selection.
    virtual void AddElement(std::unique_ptr<graphicElementsCharts> element);
    // No elements, no titles, black series, no selection, one series; fonts, depth, slant and
    // the label flags stay.
    virtual void ResetGraph();
    // Nothing selected for no element.
    virtual void SelectElement(graphicElementsCharts* element, int series);
    // Edges included.
    static bool PointIsInRect(ViewPoint point, const ViewRect& rect);
    // The largest and smallest of 0 and the values each element's type uses.
    float Ymax() const;
    float Ymin() const;

    // The white background.
    void DrawRect(GraphicsContext& context, const ViewRect& rect) override;
    // One face of a solid: the quadrilateral shaded along its height, outlined in light grey.
    void DrawPlan(GraphicsContext& context, ViewPoint p1, ViewPoint p2, ViewPoint p3, ViewPoint p4, double red,
                  double green, double blue, double alpha);
    // The text in the label font from the point, turned by the angle (degrees, counter-
    // clockwise); bold text is 1.2 times larger and outlined.
    void DrawTextAngle(GraphicsContext& context, const std::string& text, ViewPoint pos, float angle,
                       bool bold = false);
    // The legend box at the top right; nothing when the first title is empty.
    void DrawTitle(GraphicsContext& context, const ViewRect& rect);
    // The legend box's width and height; zero when the first title is empty.
    ContextSize TitleSize(GraphicsContext& context) const;
    // The style of a legend line (1 to 3): the legend's, bold for the selected series.
    TextStyle LegendStyle(int line) const;

    // Only for a rectangle wider than the bounds (the print image): the layout record, label
    // fonts, slant and depth scaled to 300 dots per inch, and back.
    void SetPrinting(const ViewRect& rect);
    void ResetPrinting(const ViewRect& rect);
    // The view drawn at 300 dots per inch into a one-bit image (GetImage).
    void CreateImage();

protected:
    // The layout record, the slant, the depth and the short rectangle's settings as they stand,
    // put back when it goes: a drawing fitted to its rectangle leaves them as they were laid out.
    class KeptLayout {
    public:
        explicit KeptLayout(graphicBaseView& view);
        ~KeptLayout();
        KeptLayout(const KeptLayout&) = delete;
        KeptLayout& operator=(const KeptLayout&) = delete;

    private:
        graphicBaseView& mView;
        graphicLayout mLayout;
        float mSlant;
        std::int32_t mDepth;
        float mLegendRightGap;
        int mLabelStep;
    };

    // For a short rectangle, the margins scaled by `scale`: the legend stands at the top right
    // beside the plot, which ends before it and its depth.
    void PutLegendBesidePlot(GraphicsContext& context, float scale);
    // A click: the hit value's flag, the selected element, the series and the click count set,
    // then MatchPoint; without a hit the old element keeps its place with its flags cleared.
    void SelectHit(const ChartMouseEvent& event);
    virtual void MatchPoint(graphicElementsCharts* element, int series) = 0;
    // The first element with that name selected, without announcing it; false when none has it.
    bool SelectByName(const std::string& name);
    // The category name shown under an element: its name of the selected series.
    std::string CategoryName(const graphicElementsCharts& element) const;
    // Whether the name is one of the selected element's.
    bool IsSelectedName(const std::string& name) const;
    // A string drawn in the label font standing on the point (its line's bottom there).
    void DrawLabelAt(GraphicsContext& context, const std::string& text, ViewPoint point);
    // A grey line from one point to the other (the axes and their ticks).
    static void StrokeLine(GraphicsContext& context, float x1, float y1, float x2, float y2, float width);
    // A grey line from `tick` left of the axis at yl to the axis, into the depth and along the
    // back to the plot's right end at yr.
    void DrawDepthLine(GraphicsContext& context, float xLeft, float xRight, float yl, float yr, float tick,
                       float width);
    // The low and high values a plot maps to its floor and its ceiling.
    struct ValueRange {
        float low;
        float high;
    };
    // How far the value labels reach past the plot: over its ceiling (from the highest value's
    // level) and under its floor (from the lowest's); 0 where they stay inside.
    struct LabelRoom {
        float above;
        float below;
    };
    // The elements' range (Ymin, Ymax) widened so that, in a plot `plotHeight` high, the labels
    // stay between its ceiling and its floor; they take half the height at most. An empty range
    // stays.
    ValueRange LabelledRange(float plotHeight, const LabelRoom& room) const;
    // The plot's ceiling raised into the top margin for the labels reaching over it, as far as
    // the margin keeps the depth, a legend standing above the plot and a few points: what the
    // margin gives, the values do not. Within a drawing (the layout is put back after it).
    void RaiseCeilingFor(GraphicsContext& context, const LabelRoom& room);
    // How far the longest of the texts reaches from its start turned up as value labels are (at
    // 65 degrees, or upright over a narrow slot): the highest corner of its line. 0 without value
    // labels.
    float ValueLabelsReach(GraphicsContext& context, const std::vector<std::string>& texts) const;
    // The value grid and its labels at each step of the power of ten below the range's magnitude,
    // up to the step of its leading digit, within the range; `level` gives a value's height at x
    // (the axis or the right end). Steps closer than a line of text label only every so many.
    void DrawValueGrid(GraphicsContext& context, float xLeft, float xRight, const std::function<float(float, float)>& level);

    Elements theElements;
    std::string title;
    double redTitle = 0, greenTitle = 0, blueTitle = 0;
    std::string title2;
    float redTitle2 = 0, greenTitle2 = 0, blueTitle2 = 0;
    std::string title3;
    float redTitle3 = 0, greenTitle3 = 0, blueTitle3 = 0;
    std::int32_t profondeur = 50;
    float decrochage = 10;
    bool pourcentages = false;
    bool displayValues = true;
    bool shadowTitle = true;
    graphicElementsCharts* selectedElement = nullptr;
    Image big_image;
    std::int32_t period = 1;
    std::int32_t type_of_graph = 1;
    // While a drawing fits a short rectangle: the legend's text ends this far from the right
    // (the layout's right margin otherwise), and only every so many category labels are drawn.
    float legendRightGap = -1;
    int labelStep = 1;

private:
    void ForgetSelection();

    std::int32_t mProfondeurBeforePrinting = 50;
};

// A face of a solid: the quadrilateral shaded along its height (from p4 up to p2 when p1 lies
// below p3, else from p3 up to p1), outlined in light grey over a faint white shadow.
void DrawShadedPlan(GraphicsContext& context, ViewPoint p1, ViewPoint p2, ViewPoint p3, ViewPoint p4, double red,
                    double green, double blue, double alpha);

// The colours of a face: the component + 0.1385 - 0.2315 t for t from -1 (its start) to 1, each
// stop clamped to 0..1, and the alpha.
std::vector<GradientStop> FaceShadingStops(double red, double green, double blue, double alpha);

}  // namespace platform
