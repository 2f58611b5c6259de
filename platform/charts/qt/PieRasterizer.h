#pragma once
// A small renderer in the manner of a fixed-function 3D pipeline, for the pie chart: quads with
// one normal each, lit by directional lights with the current colour as their material, seen
// through a perspective frustum, back faces culled, filled far to near into a square image, and
// texts at projected raster points. Software only: no graphics card is needed.

#include "platform/charts/graphicElementsCamemberts.h"
#include "platform/graphics/Image.h"

#include <array>
#include <memory>
#include <string>

namespace platform {

class PieRasterizer {
public:
    using Vector4 = std::array<double, 4>;

    explicit PieRasterizer(int side);
    ~PieRasterizer();
    PieRasterizer(const PieRasterizer&) = delete;
    PieRasterizer& operator=(const PieRasterizer&) = delete;

    // Light 0 to 2: a position (w 0: a direction toward the light) in eye coordinates, and its
    // diffuse and specular colours. Lights start off.
    void SetLight(int light, const Vector4& position, const Vector4& diffuse, const Vector4& specular);
    void EnableLight(int light, bool on);
    void SetLighting(bool on);
    // The material's specular colour and shininess; its ambient and diffuse follow the colour.
    void SetMaterialSpecular(const Vector4& specular, double shininess);

    void SetFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane);
    // The model-view transform: reset, then each step applied to what is drawn after it.
    void LoadIdentity();
    void Translate(double x, double y, double z);
    void Rotate(double degrees, double x, double y, double z);

    void SetClearColor(double red, double green, double blue, double alpha);
    void SetColor(double red, double green, double blue);
    // Kept unless it faces away from the eye; lit when the lighting is on.
    void AddQuad(const GLPoint& normal, const GLPoint& a, const GLPoint& b, const GLPoint& c, const GLPoint& d);
    // Black text standing on the projected point; nothing when the point is outside the view.
    void RasterText(double x, double y, double z, const std::string& text, int pixelSize);

    // The picture: the clear colour, the quads far to near, then the texts. Without smoothing
    // every pixel of a quad is its exact colour.
    Image Finish(bool smooth);

    // Where a model point lands in the image: pixels from its lower left; false behind the eye.
    bool Project(double x, double y, double z, double& windowX, double& windowY, double& depth) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// The image turned upside down, shown through a mask running from half opaque at its top to
// clear at `fraction` of its height.
Image ReflectedImage(const Image& image, float fraction);

}  // namespace platform
