#pragma once
// One entry of a pie chart seen in up to three pies, one pie per series: for each portion its
// slice's angles, the place of its pie and a ready-made mesh of the slice (its curved top, its
// two cut faces and its rim) with a normal for each cell, in model units scaled to the drawing
// range [-1.58, 1.58].

#include "platform/charts/graphicElementsCharts.h"

#include <array>
#include <vector>

namespace platform {

struct GLPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

// Rows of 43 points: 28 rows are made; the points fill rows 0 to 25, the normals rows 0 to 24
// and columns 0 to 41.
using GLMesh = std::vector<std::array<GLPoint, 43>>;

class graphicElementsCamemberts : public graphicElementsCharts {
public:
    // Angular and radial steps of a slice.
    static constexpr int kStepT = 40;
    static constexpr int kStepU = 25;

    graphicElementsCamemberts();
    ~graphicElementsCamemberts() override;

    // Empties the meshes.
    void PurgeMemory();

    void CreateOnePortionOfCamembertWithName(const std::string& name, float value, const ChartColor& color, float tmin,
                                             float tmax, float xplace, float yplace, float zplace);
    void CreateTwoPortionOfCamembertWithName1(const std::string& name1, float value1, const ChartColor& color1,
                                              float tmin1, float tmax1, float xplace1, float yplace1, float zplace1,
                                              const std::string& name2, float value2, const ChartColor& color2,
                                              float tmin2, float tmax2, float xplace2, float yplace2, float zplace2);
    void CreateThreePortionOfCamembertWithName1(const std::string& name1, float value1, const ChartColor& color1,
                                                float tmin1, float tmax1, float xplace1, float yplace1,
                                                float zplace1, const std::string& name2, float value2,
                                                const ChartColor& color2, float tmin2, float tmax2, float xplace2,
                                                float yplace2, float zplace2, const std::string& name3, float value3,
                                                const ChartColor& color3, float tmin3, float tmax3, float xplace3,
                                                float yplace3, float zplace3);
    // One colour for both portions, the pies at x = -3.5 and 3.5.
    void CreateTwoPortionOfCamembertWithName1(const std::string& name1, const std::string& name2, float value1,
                                              float value2, float tmin1, float tmax1, float tmin2, float tmax2,
                                              const ChartColor& color);
    // One colour for the three portions, the pies at x = -5, 0 and 5.
    void CreateThreePortionOfCamembertWithName1(const std::string& name1, const std::string& name2,
                                                const std::string& name3, float value1, float value2, float value3,
                                                float tmin1, float tmax1, float tmin2, float tmax2, float tmin3,
                                                float tmax3, const ChartColor& color);

    const GLMesh& Point1() const { return point_disque1; }
    const GLMesh& Point2() const { return point_disque2; }
    const GLMesh& Point3() const { return point_disque3; }
    const GLMesh& V_normal1() const { return v_normal1; }
    const GLMesh& V_normal2() const { return v_normal2; }
    const GLMesh& V_normal3() const { return v_normal3; }
    float Tmin1() const { return Tmin1_; }
    float Tmax1() const { return Tmax1_; }
    float Tmin2() const { return Tmin2_; }
    float Tmax2() const { return Tmax2_; }
    float Tmin3() const { return Tmin3_; }
    float Tmax3() const { return Tmax3_; }
    // Portion 1 to 3.
    const GLMesh& PointOf(int portion) const;
    const GLMesh& NormalOf(int portion) const;
    float TminOf(int portion) const;
    float TmaxOf(int portion) const;

    // The meshes of the element's portions.
    void InitGLPaneShape();
    // One slice's points and normals.
    void InitGLShape_Disque(GLMesh& points, GLMesh& normals, float tmin, float tmax, float xPlace, float yPlace,
                            float zPlace);

private:
    void SetPortion(int portion, float tmin, float tmax, float x, float y, float z);

    float Umin = 0;
    float Umax = 1.57f;
    float Tmin1_ = 0, Tmax1_ = 0, xplace1 = 0, yplace1 = 0, zplace1 = 0;
    GLMesh point_disque1;
    GLMesh v_normal1;
    float Tmin2_ = 0, Tmax2_ = 0, xplace2 = 0, yplace2 = 0, zplace2 = 0;
    GLMesh point_disque2;
    GLMesh v_normal2;
    float Tmin3_ = 0, Tmax3_ = 0, xplace3 = 0, yplace3 = 0, zplace3 = 0;
    GLMesh point_disque3;
    GLMesh v_normal3;
};

}  // namespace platform
