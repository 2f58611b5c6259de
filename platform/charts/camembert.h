#pragma once
// The platform's three-dimensional pie chart: one, two or three pies side by side (one per
// series), each cut into the slices of its elements. The pies are rendered into a square image
// drawn centred with a fading mirror under it, a title box per series across the top and a label
// on every slice. A click is resolved by rendering an unlit picking image and reading the colour
// under the mouse; the selected slice is drawn pulled out and its series title in bold, and the
// selection is posted as "BNRDateChange".

#include "platform/charts/ChartTextView.h"
#include "platform/charts/graphicElementsCamemberts.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PieRasterizer;

struct GLCamembertColor {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;
};

class camembert : public ChartTextView {
public:
    using Elements = std::vector<std::unique_ptr<graphicElementsCamemberts>>;

    explicit camembert(const ViewRect& frame);
    ~camembert() override;

    // Releases the elements and the titles and forgets the selection.
    void PurgeMemory();
    // The pies' tilt: theta is the angle's opposite.
    void SetAngle(float angle);
    const Elements& GetElements() const { return theElements; }
    graphicElementsCamemberts* SelectedElement() const { return selectedElement; }
    const Image& GetImage() const { return big_image; }
    void AddElement(std::unique_ptr<graphicElementsCamemberts> element);
    void SelectElement(graphicElementsCamemberts* element, int portion);
    void ResetGraph();
    void SetTitle(const std::string& text);
    void SetTitle2(const std::string& text);
    void SetTitle3(const std::string& text);
    const std::string& Title() const { return title; }
    const std::string& Title2() const { return title2; }
    const std::string& Title3() const { return title3; }
    void SetColor(const ChartColor& color);
    void SetColor2(const ChartColor& color);
    void SetColor3(const ChartColor& color);
    void SetShadowTitle(bool on) { shadowTitle = on; }
    bool ShadowTitle() const { return shadowTitle; }
    void SetDisplayValues(bool on);
    void SetPourcentages(bool on);
    bool DisplayValues() const { return displayValues; }
    bool Pourcentages() const { return pourcentages; }
    // Its alpha stays.
    void SetBackgroundColor(const ChartColor& color);
    void SetBackColorRed(float red, float green, float blue);
    void SetPrinting(const ViewRect& rect);
    void ResetPrinting(const ViewRect& rect);
    int Period() const { return period; }
    int Type() const { return type; }
    float SizeImage() const { return sizeImage; }
    float Depth() const { return sDepth; }
    float Phi() const { return sPhi; }
    float Theta() const { return sTheta; }

    void DrawRect(GraphicsContext& context, const ViewRect& rect) override;
    void MouseDown(const ChartMouseEvent& event) override;
    void RechercherName(const std::string& name);
    void MatchPoint(graphicElementsCamemberts* element, int portion);

    // The rendering: the image of the pies into GetImage.
    void CreateImageGL();
    void InitGL(PieRasterizer& renderer);
    void DrawWithParam(PieRasterizer& renderer, const ViewRect& rect);
    void DrawGL(PieRasterizer& renderer);
    void DrawGL_Partie_Camembert(PieRasterizer& renderer, const GLMesh& points, const GLMesh& vectors, int stepT,
                                 int stepU, float red, float green, float blue, float alpha,
                                 const std::string& value, const std::string& name, float angle);
    void RenderBitmapStringX(PieRasterizer& renderer, float x, float y, float z, const std::string& text);
    void DrawTitle(GraphicsContext& context, const ViewRect& rect);
    void DrawBoxTitle(GraphicsContext& context, ViewPoint centre, const std::string& text, bool bold, float red,
                      float green, float blue, float alpha);
    void DrawPlan(GraphicsContext& context, ViewPoint p1, ViewPoint p2, ViewPoint p3, ViewPoint p4, float red,
                  float green, float blue, float alpha);

    // A portion's value (or percentage) as its slice shows it; empty for a value of 0.
    std::string SliceValueText(const graphicElementsCamemberts& element, int portion) const;
    // The slice's label: the value text and the name (empty too for a value of 0) joined by " : ".
    std::string SliceLabel(const graphicElementsCamemberts& element, int portion) const;

private:
    void ForgetSelection();
    // Below 1024 points of width the image is rendered at twice the view's side.
    bool IsNarrow() const;

    Elements theElements;
    std::string title;
    float redTitle = 0, greenTitle = 0, blueTitle = 0;
    std::string title2;
    float redTitle2 = 0, greenTitle2 = 0, blueTitle2 = 0;
    std::string title3;
    float redTitle3 = 0, greenTitle3 = 0, blueTitle3 = 0;
    bool shadowTitle = true;
    bool pourcentages = false;
    bool displayValues = true;
    float sizeImage = 0;
    float line_width = 0;
    float sDepth = 0.25f;
    float sPhi = 1;
    float sTheta = -25;
    GLCamembertColor mBackGround{0.43f, 0.47f, 0.65f, 1};
    std::int16_t rotatePhi = 0;
    std::int16_t rotateTheta = 0;
    Image big_image;
    graphicElementsCamemberts* selectedElement = nullptr;
    std::int32_t period = 1;
    std::int32_t type = 1;
    bool hitTest = false;
};

}  // namespace platform
