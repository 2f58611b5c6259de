/*
 * Turns the angles of one to three pie slices into ready meshes of points and cell normals. A
 * Create call stores the angles, pie centres, names, values and colours, sets type, then runs
 * InitGLPaneShape, which hands each slice in use to InitGLShape_Disque. Type has to be set before
 * that build, because it decides both how many slices are built and how large the pies are. The
 * readers that take a portion number then pick out the stored result.
 */
#include "platform/charts/graphicElementsCamemberts.h"

#include <cmath>

namespace platform {

namespace {

// Two rows more than the 26 rings (0 to kStepU) that receive points; the extra ones keep the zeros
// InitGLPaneShape fills in.
constexpr int kRows = graphicElementsCamemberts::kStepU + 3;
// Model units [-7, 7] to the drawing range [-1.58, 1.58].
constexpr float kScale = (1.58f - (-1.58f)) / (7.0f - (-7.0f));

}  // namespace

graphicElementsCamemberts::graphicElementsCamemberts() {
    // Replaces the base's 0, so that Type() already reports one portion before a Create call.
    type = 1;
}

graphicElementsCamemberts::~graphicElementsCamemberts() {
    PurgeMemory();
}

// Swapping with an empty temporary gives the storage back, which clear() need not do. Angles and
// centres stay, so InitGLPaneShape can build the meshes again; until then they have no rows to
// index.
void graphicElementsCamemberts::PurgeMemory() {
    for (GLMesh* mesh : {&point_disque1, &v_normal1, &point_disque2, &v_normal2, &point_disque3, &v_normal3})
        GLMesh().swap(*mesh);
}

// Writes the five fields of a portion through a table of member addresses, whose column order has
// to match that of `values`. The portion must be 1 to 3, since portion - 1 is the row index.
void graphicElementsCamemberts::SetPortion(int portion, float tmin, float tmax, float x, float y, float z) {
    float* fields[3][5] = {{&Tmin1_, &Tmax1_, &xplace1, &yplace1, &zplace1},
                           {&Tmin2_, &Tmax2_, &xplace2, &yplace2, &zplace2},
                           {&Tmin3_, &Tmax3_, &xplace3, &yplace3, &zplace3}};
    const float values[5] = {tmin, tmax, x, y, z};
    for (int i = 0; i < 5; ++i)
        *fields[portion - 1][i] = values[i];
}

// The percentage stays as it was, unlike in the base class's creators, which reset it to 0. The
// fields of portions 2 and 3 also keep their earlier contents.
void graphicElementsCamemberts::CreateOnePortionOfCamembertWithName(const std::string& name, float value,
                                                                    const ChartColor& color, float tmin, float tmax,
                                                                    float xplace, float yplace, float zplace) {
    Umin = 0;
    // Has to agree with the 1.57 inside the root in InitGLShape_Disque: a clearly larger Umax
    // would make the root's argument negative before the last ring.
    Umax = 1.57f;
    SetPortion(1, tmin, tmax, xplace, yplace, zplace);
    SetName(name);
    SetValue1(value);
    SetColor1(color);
    type = 1;
    InitGLPaneShape();
}

void graphicElementsCamemberts::CreateTwoPortionOfCamembertWithName1(
    const std::string& name1, float value1, const ChartColor& color1, float tmin1, float tmax1, float xplace1_,
    float yplace1_, float zplace1_, const std::string& name2, float value2, const ChartColor& color2, float tmin2,
    float tmax2, float xplace2_, float yplace2_, float zplace2_) {
    Umin = 0;
    Umax = 1.57f;
    SetPortion(1, tmin1, tmax1, xplace1_, yplace1_, zplace1_);
    SetPortion(2, tmin2, tmax2, xplace2_, yplace2_, zplace2_);
    SetName1(name1);
    SetValue1(value1);
    SetColor1(color1);
    SetName2(name2);
    SetValue2(value2);
    SetColor2(color2);
    type = 2;
    InitGLPaneShape();
}

void graphicElementsCamemberts::CreateThreePortionOfCamembertWithName1(
    const std::string& name1, float value1, const ChartColor& color1, float tmin1, float tmax1, float xplace1_,
    float yplace1_, float zplace1_, const std::string& name2, float value2, const ChartColor& color2, float tmin2,
    float tmax2, float xplace2_, float yplace2_, float zplace2_, const std::string& name3, float value3,
    const ChartColor& color3, float tmin3, float tmax3, float xplace3_, float yplace3_, float zplace3_) {
    Umin = 0;
    Umax = 1.57f;
    SetPortion(1, tmin1, tmax1, xplace1_, yplace1_, zplace1_);
    SetPortion(2, tmin2, tmax2, xplace2_, yplace2_, zplace2_);
    SetPortion(3, tmin3, tmax3, xplace3_, yplace3_, zplace3_);
    SetName1(name1);
    SetValue1(value1);
    SetColor1(color1);
    SetName2(name2);
    SetValue2(value2);
    SetColor2(color2);
    SetName3(name3);
    SetValue3(value3);
    SetColor3(color3);
    type = 3;
    InitGLPaneShape();
}

void graphicElementsCamemberts::CreateTwoPortionOfCamembertWithName1(const std::string& name1,
                                                                     const std::string& name2, float value1,
                                                                     float value2, float tmin1, float tmax1,
                                                                     float tmin2, float tmax2,
                                                                     const ChartColor& color) {
    // With two pies the rim radius is 1.5 x 1.57 = 2.355, so full pies cover -5.855 to -1.145 and
    // 1.145 to 5.855 without touching.
    CreateTwoPortionOfCamembertWithName1(name1, value1, color, tmin1, tmax1, -3.5f, 0, 0, name2, value2, color, tmin2,
                                         tmax2, 3.5f, 0, 0);
}

void graphicElementsCamemberts::CreateThreePortionOfCamembertWithName1(const std::string& name1,
                                                                       const std::string& name2,
                                                                       const std::string& name3, float value1,
                                                                       float value2, float value3, float tmin1,
                                                                       float tmax1, float tmin2, float tmax2,
                                                                       float tmin3, float tmax3,
                                                                       const ChartColor& color) {
    // With three pies the radius is 1.2 x 1.57 = 1.884: the outer ones reach -6.884 and 6.884,
    // just inside the model range, with 1.232 units free between neighbours.
    CreateThreePortionOfCamembertWithName1(name1, value1, color, tmin1, tmax1, -5, 0, 0, name2, value2, color, tmin2,
                                           tmax2, 0, 0, 0, name3, value3, color, tmin3, tmax3, 5, 0, 0);
}

// A number other than 2 or 3 gives portion 1, here and in the three readers below. The reference
// is to the member itself, so a later build or purge changes what the caller sees.
const GLMesh& graphicElementsCamemberts::PointOf(int portion) const {
    return portion == 3 ? point_disque3 : portion == 2 ? point_disque2 : point_disque1;
}

const GLMesh& graphicElementsCamemberts::NormalOf(int portion) const {
    return portion == 3 ? v_normal3 : portion == 2 ? v_normal2 : v_normal1;
}

float graphicElementsCamemberts::TminOf(int portion) const {
    return portion == 3 ? Tmin3_ : portion == 2 ? Tmin2_ : Tmin1_;
}

float graphicElementsCamemberts::TmaxOf(int portion) const {
    return portion == 3 ? Tmax3_ : portion == 2 ? Tmax2_ : Tmax1_;
}

// Works from the stored angles and centres alone, so it can be run again after PurgeMemory.
// Portion 1 is built whatever the type; meshes beyond the type's count are left as they were.
void graphicElementsCamemberts::InitGLPaneShape() {
    auto build = [this](GLMesh& points, GLMesh& normals, float tmin, float tmax, float x, float y, float z) {
        // Sizes the meshes first, because InitGLShape_Disque writes by index and does not grow
        // them.
        points.assign(kRows, {});
        normals.assign(kRows, {});
        InitGLShape_Disque(points, normals, tmin, tmax, x, y, z);
    };
    build(point_disque1, v_normal1, Tmin1_, Tmax1_, xplace1, yplace1, zplace1);
    if (type == 2 || type == 3)
        build(point_disque2, v_normal2, Tmin2_, Tmax2_, xplace2, yplace2, zplace2);
    if (type == 3)
        build(point_disque3, v_normal3, Tmin3_, Tmax3_, xplace3, yplace3, zplace3);
}

// Lays the slice out as a grid: row i is a ring from the centre (0) to the rim (kStepU), column j
// an angle in radians.
void graphicElementsCamemberts::InitGLShape_Disque(GLMesh& P, GLMesh& N, float tmin, float tmax, float X, float Y,
                                                   float Z) {
    const float k = type == 3 ? 1.2f : type == 2 ? 1.5f : 1.65f;
    const float dT = tmax - tmin;
    float u = Umin;
    for (int i = 0; i <= kStepU; ++i) {
        // With Z = 0 the height is about 1.06 at the centre and still 0.71 on ring 24, then 0 at
        // the rim: a nearly flat top with a steep edge. The last ring skips the root because u,
        // summed in steps, may end slightly above 1.57, and the root of a negative number is NaN.
        const float r = k * u;
        // The eighth root as three square roots; the last ring lies on the base.
        const float h = i == kStepU ? Z : std::sqrt(std::sqrt(std::sqrt(1.57f - u))) + Z;
        for (int j = 0; j <= kStepT + 2; ++j) {
            // Column 1 is tmin and column 41 tmax; columns 0 and 42 lie one step outside. From 0
            // to 1.2 the step is 0.03, so the columns run from -0.03 to 1.23.
            const float theta = tmin + static_cast<float>(j - 1) * dT / static_cast<float>(kStepT);
            // Dropping the two outer columns to the base makes the cells next to them the slice's
            // cut faces.
            const bool onBase = i == kStepU || j == 0 || j == kStepT + 2;
            P[i][j] = GLPoint{X + r * std::cos(theta), Y + r * std::sin(theta), onBase ? Z : h};
        }
        u += (Umax - Umin) / static_cast<float>(kStepU);
    }
    for (int i = 0; i <= kStepU; ++i)
        for (int j = 0; j <= kStepT + 2; ++j)
            P[i][j] = GLPoint{P[i][j].x * kScale, P[i][j].y * kScale, P[i][j].z * kScale};
    // Runs once all the points are final, since a cell reads its neighbours in the next row and
    // column; the bounds stop one short of the last ring and column for the same reason.
    for (int i = 0; i < kStepU; ++i) {
        for (int j = 0; j <= kStepT + 1; ++j) {
            const GLPoint a{P[i][j + 1].x - P[i][j].x, P[i][j + 1].y - P[i][j].y, P[i][j + 1].z - P[i][j].z};
            const GLPoint b{P[i + 1][j].x - P[i][j].x, P[i + 1][j].y - P[i][j].y, P[i + 1][j].z - P[i][j].z};
            // Cross product of the cell's edge along the angle (a) and its edge towards the rim
            // (b); swapping them would reverse the normal.
            const GLPoint n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
            // On ring 0 all points share the pie's centre, so between columns of equal height a is
            // zero and the product too. The fixed normal avoids dividing by a zero length.
            if (n.x == 0 && n.y == 0) {
                N[i][j] = GLPoint{0, 0, 1};
                continue;
            }
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            N[i][j] = GLPoint{n.x / length, n.y / length, n.z / length};
        }
    }
}

}  // namespace platform
