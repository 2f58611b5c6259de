/*
 * Draws a small 3D scene in software. Quads and texts are projected, and quads shaded, as they are
 * added, with the transform, lights and colour set at that moment; only flat screen shapes are
 * queued. Finish sorts the quads by depth, paints them and then the texts, and empties both
 * queues. Lights, matrices and colours must therefore be set before the shapes they concern, while
 * the clear colour counts only at Finish. A separate function makes a faded upside-down copy of an
 * image.
 */
#include "platform/charts/qt/PieRasterizer.h"

#include "platform/graphics/qt/ImageImpl.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

using Matrix = std::array<double, 16>;  // row-major, applied to column vectors

Matrix Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The product a * b applied to a vector applies b first, then a. Transform steps rely on that
// order.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                m[r * 4 + c] += a[r * 4 + k] * b[k * 4 + c];
    return m;
}

std::array<double, 4> Apply(const Matrix& m, const std::array<double, 4>& v) {
    std::array<double, 4> out{};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            out[r] += m[r * 4 + k] * v[k];
    return out;
}

// Scales to length 1; a zero vector comes back unchanged, which avoids a division by zero.
std::array<double, 3> Normalized(std::array<double, 3> v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0)
        for (double& c : v)
            c /= length;
    return v;
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct Light {
    bool on = false;
    PieRasterizer::Vector4 position{0, 0, 1, 0};
    PieRasterizer::Vector4 diffuse{0, 0, 0, 1};
    PieRasterizer::Vector4 specular{0, 0, 0, 1};
};

// A quad ready to paint: corners in image pixels with y down, the mean depth of its corners for
// sorting, and its final colour.
struct Quad {
    QPolygonF polygon;
    double depth;
    QColor color;
};

struct Text {
    QPointF at;
    std::string text;
    int pixelSize;
};

}  // namespace

struct PieRasterizer::Impl {
    int side;
    std::array<Light, 3> lights{};
    bool lighting = false;
    Vector4 specular{0, 0, 0, 1};
    double shininess = 0;
    Matrix projection = Identity();
    Matrix modelView = Identity();
    QColor clear = Qt::black;
    std::array<double, 3> color{1, 1, 1};
    std::vector<Quad> quads;
    std::vector<Text> texts;

    // The lit colour of a face of that normal (model coordinates).
    QColor Shade(const GLPoint& normal) const {
        if (!lighting)
            return QColor::fromRgbF(float(color[0]), float(color[1]), float(color[2]));
        // The fourth component 0 leaves translations out, so a normal is only turned. The
        // model-view matrix is built from rotations and translations alone, which keep lengths;
        // the normal is not rescaled here, so callers must pass one of length 1.
        const std::array<double, 4> turned = Apply(modelView, {normal.x, normal.y, normal.z, 0});
        const std::array<double, 3> n{turned[0], turned[1], turned[2]};
        // The scene's ambient light, then each light's diffuse and specular parts.
        std::array<double, 3> sum{0.2 * color[0], 0.2 * color[1], 0.2 * color[2]};
        for (const Light& light : lights) {
            if (!light.on)
                continue;
            // Only the first three components count: each light is a direction, the same for every
            // face.
            const std::array<double, 3> toLight = Normalized({light.position[0], light.position[1], light.position[2]});
            const double facing = Dot(n, toLight);
            // A face turned away from a light gets neither its diffuse nor its specular part.
            if (facing <= 0)
                continue;
            // Halfway between the light and the viewer, with the viewer taken to be along +z for
            // every face. The highlight is strongest when the normal points this way.
            const std::array<double, 3> half = Normalized({toLight[0], toLight[1], toLight[2] + 1});
            const double shine = std::pow(std::max(0.0, Dot(n, half)), shininess);
            // With colour 1, a light of diffuse 0.5 and specular 0 straight in front of the face
            // gives 0.2 + 1 * 0.5 * 1 = 0.7. Several lights can add up past 1, hence the clamp
            // below.
            for (int c = 0; c < 3; ++c)
                sum[c] += facing * light.diffuse[c] * color[c] + shine * light.specular[c] * specular[c];
        }
        return QColor::fromRgbF(float(std::clamp(sum[0], 0.0, 1.0)), float(std::clamp(sum[1], 0.0, 1.0)),
                                float(std::clamp(sum[2], 0.0, 1.0)));
    }
};

PieRasterizer::PieRasterizer(int side) : mImpl(std::make_unique<Impl>()) {
    // At least one pixel, so a zero or negative side still gives an image that can be painted.
    mImpl->side = std::max(1, side);
}

PieRasterizer::~PieRasterizer() = default;

void PieRasterizer::SetLight(int light, const Vector4& position, const Vector4& diffuse, const Vector4& specular) {
    if (light < 0 || light > 2)
        return;
    Light& target = mImpl->lights[light];
    target.position = position;
    target.diffuse = diffuse;
    target.specular = specular;
}

void PieRasterizer::EnableLight(int light, bool on) {
    if (light >= 0 && light <= 2)
        mImpl->lights[light].on = on;
}

void PieRasterizer::SetLighting(bool on) {
    mImpl->lighting = on;
}

void PieRasterizer::SetMaterialSpecular(const Vector4& specular, double shininess) {
    mImpl->specular = specular;
    mImpl->shininess = shininess;
}

void PieRasterizer::SetFrustum(double l, double r, double b, double t, double n, double f) {
    // The last row makes clip w equal to -z, positive for points in front of the eye, which looks
    // along -z. After the division by w, z = -n gives depth -1 and z = -f gives depth 1. Each pair
    // of opposite planes must differ, as their differences are divisors.
    mImpl->projection = {2 * n / (r - l), 0, (r + l) / (r - l), 0,  //
                         0, 2 * n / (t - b), (t + b) / (t - b), 0,  //
                         0, 0, -(f + n) / (f - n), -2 * f * n / (f - n),  //
                         0, 0, -1, 0};
}

void PieRasterizer::LoadIdentity() {
    mImpl->modelView = Identity();
}

void PieRasterizer::Translate(double x, double y, double z) {
    Matrix t = Identity();
    t[3] = x;
    t[7] = y;
    t[11] = z;
    // Multiplying on the right makes the newest step act first on a point: Translate then Rotate
    // turns the model about its own origin and then moves it.
    mImpl->modelView = Multiply(mImpl->modelView, t);
}

// Turns counter-clockwise seen from the tip of the axis: 90 degrees about z takes (1, 0, 0) to (0,
// 1, 0). The axis may have any length but zero.
void PieRasterizer::Rotate(double degrees, double x, double y, double z) {
    const std::array<double, 3> axis = Normalized({x, y, z});
    const double a = degrees * std::numbers::pi / 180;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double u = axis[0];
    const double v = axis[1];
    const double w = axis[2];
    const Matrix r = {u * u * (1 - c) + c,     u * v * (1 - c) - w * s, u * w * (1 - c) + v * s, 0,
                      v * u * (1 - c) + w * s, v * v * (1 - c) + c,     v * w * (1 - c) - u * s, 0,
                      w * u * (1 - c) - v * s, w * v * (1 - c) + u * s, w * w * (1 - c) + c,     0,
                      0,                       0,                       0,                       1};
    mImpl->modelView = Multiply(mImpl->modelView, r);
}

void PieRasterizer::SetClearColor(double red, double green, double blue, double alpha) {
    mImpl->clear = QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

void PieRasterizer::SetColor(double red, double green, double blue) {
    mImpl->color = {red, green, blue};
}

bool PieRasterizer::Project(double x, double y, double z, double& windowX, double& windowY, double& depth) const {
    const std::array<double, 4> clip = Apply(mImpl->projection, Apply(mImpl->modelView, {x, y, z, 1}));
    // At or behind the eye; dividing by such a w would fail or mirror the point into view.
    if (clip[3] <= 0)
        return false;
    // Maps -1..1 to 0..side: with a side of 200, 0.5 gives (0.5 + 1) / 2 * 200 = 150. Points
    // beyond the left, right, top or bottom edge are still accepted; only the depth is checked
    // against the near and far planes.
    windowX = (clip[0] / clip[3] + 1) / 2 * mImpl->side;
    windowY = (clip[1] / clip[3] + 1) / 2 * mImpl->side;
    depth = clip[2] / clip[3];
    return depth >= -1 && depth <= 1;
}

void PieRasterizer::AddQuad(const GLPoint& normal, const GLPoint& a, const GLPoint& b, const GLPoint& c,
                            const GLPoint& d) {
    QPolygonF polygon;
    double depth = 0;
    double area = 0;
    std::array<QPointF, 4> corners;
    const GLPoint* points[] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        double x = 0;
        double y = 0;
        double z = 0;
        // There is no clipping: one corner that fails to project drops the whole quad.
        if (!Project(points[i]->x, points[i]->y, points[i]->z, x, y, z))
            return;
        corners[i] = QPointF(x, y);
        depth += z / 4;
    }
    for (int i = 0; i < 4; ++i) {
        const QPointF& p = corners[i];
        const QPointF& q = corners[(i + 1) % 4];
        // Sums to twice the signed area. The corners (0,0), (10,0), (10,10), (0,10) give 200; in
        // reverse order they give -200 and the quad is culled. A quad seen edge-on gives 0 and is
        // dropped too.
        area += p.x() * q.y() - q.x() * p.y();
    }
    // Counter-clockwise on the screen (y up) faces the eye.
    if (area <= 0)
        return;
    // Flipped to image rows only after the area test, since the flip reverses the winding and with
    // it the sign of the area.
    for (const QPointF& corner : corners)
        polygon << QPointF(corner.x(), mImpl->side - corner.y());
    mImpl->quads.push_back(Quad{polygon, depth, mImpl->Shade(normal)});
}

void PieRasterizer::RasterText(double x, double y, double z, const std::string& text, int pixelSize) {
    double wx = 0;
    double wy = 0;
    double depth = 0;
    if (text.empty() || !Project(x, y, z, wx, wy, depth))
        return;
    mImpl->texts.push_back(Text{QPointF(wx, mImpl->side - wy), text, pixelSize});
}

Image PieRasterizer::Finish(bool smooth) {
    Image result(mImpl->side, mImpl->side);
    QImage& pixels = result.GetImpl().image;
    pixels.fill(mImpl->clear);
    // Larger depth is farther, so near quads paint over far ones. Whole quads are ordered by their
    // mean depth, not pixel by pixel, and the stable sort keeps quads of equal depth in the order
    // they were added.
    std::stable_sort(mImpl->quads.begin(), mImpl->quads.end(),
                     [](const Quad& a, const Quad& b) { return a.depth > b.depth; });
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    for (const Quad& quad : mImpl->quads) {
        painter.setBrush(quad.color);
        // Smoothed edges of neighbouring quads would let the background show between them.
        painter.setPen(smooth ? QPen(quad.color, 0.8) : QPen(Qt::NoPen));
        painter.drawPolygon(quad.polygon);
    }
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.setPen(Qt::black);
    for (const Text& text : mImpl->texts) {
        QFont font(QStringLiteral("Helvetica"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(text.pixelSize);
        painter.setFont(font);
        painter.drawText(text.at, QString::fromStdString(text.text));
    }
    // The painter must let go of the image before the image is returned.
    painter.end();
    // Only the queues are emptied; lights, matrices and colours carry over to the next picture.
    mImpl->quads.clear();
    mImpl->texts.clear();
    return result;
}

Image ReflectedImage(const Image& image, float fraction) {
    Image mirror(image.Width(), image.Height());
    if (image.IsNull())
        return mirror;
    QImage& pixels = mirror.GetImpl().image;
    QPainter painter(&pixels);
    const double height = image.Height() * double(fraction);
    // For a height of 100 and a fraction of 0.5 the mask ends at row 50, and at row 25 its opacity
    // is 0.25.
    QLinearGradient mask(QPointF(0, 0), QPointF(0, height));
    mask.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.5));
    mask.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillRect(QRectF(0, 0, image.Width(), height), mask);
    // SourceIn keeps the drawn image only in proportion to the opacity already there, so the mask
    // has to be painted first.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(0, 0, image.GetImpl().image.mirrored(false, true));
    painter.end();
    return mirror;
}

}  // namespace platform
