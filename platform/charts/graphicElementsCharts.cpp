/*
 * Fills and reads a chart element whose three possible values are kept in separate numbered
 * fields. The creators reset the percentage of each value they write and set type last; those for
 * three values go through CreateThree, which builds on CreateTwoBarsWithName1. The accessors that
 * take a place turn a number into the matching field, so that a view can loop over the values. The
 * creators leave selection flags and rectangles alone, so an element filled again keeps those it
 * had.
 */
#include "platform/charts/graphicElementsCharts.h"

namespace platform {

graphicElementsCharts::graphicElementsCharts() = default;

graphicElementsCharts::~graphicElementsCharts() = default;

// Values 2 and 3 keep their earlier names and numbers; type 1 is what tells a reader not to count
// them.
void graphicElementsCharts::CreateOneBarWithName(const std::string& name, float value, const ChartColor& color) {
    SetName(name);
    value1 = value;
    pourcentage1 = 0;
    SetColor1(color);
    type = 1;
}

void graphicElementsCharts::CreateTwoBarsWithName1(const std::string& n1, const std::string& n2, float v1,
                                                   const ChartColor& c1, float v2, const ChartColor& c2) {
    SetName1(n1);
    value1 = v1;
    pourcentage1 = 0;
    SetColor1(c1);
    name2 = n2;
    value2 = v2;
    pourcentage2 = 0;
    SetColor2(c2);
    type = 2;
}

// Bars and steps store the same data and differ only in `kind`, 3 or 4.
void graphicElementsCharts::CreateThree(const std::string& n1, const std::string& n2, const std::string& n3, float v1,
                                        const ChartColor& c1, float v2, const ChartColor& c2, float v3,
                                        const ChartColor& c3, std::int16_t kind) {
    CreateTwoBarsWithName1(n1, n2, v1, c1, v2, c2);
    name3 = n3;
    value3 = v3;
    pourcentage3 = 0;
    SetColor3(c3);
    // Has to follow the two-bar call, which leaves type at 2.
    type = kind;
}

void graphicElementsCharts::CreateThreeBarsWithName1(const std::string& n1, const std::string& n2,
                                                     const std::string& n3, float v1, const ChartColor& c1, float v2,
                                                     const ChartColor& c2, float v3, const ChartColor& c3) {
    CreateThree(n1, n2, n3, v1, c1, v2, c2, v3, c3, 3);
}

void graphicElementsCharts::CreateStepsWithName1(const std::string& n1, const std::string& n2, const std::string& n3,
                                                 float v1, const ChartColor& c1, float v2, const ChartColor& c2,
                                                 float v3, const ChartColor& c3) {
    CreateThree(n1, n2, n3, v1, c1, v2, c2, v3, c3, 4);
}

void graphicElementsCharts::SetColor1(const ChartColor& color) {
    red1 = color.red;
    green1 = color.green;
    blue1 = color.blue;
    alpha1 = color.alpha;
}

void graphicElementsCharts::SetColor2(const ChartColor& color) {
    red2 = color.red;
    green2 = color.green;
    blue2 = color.blue;
    alpha2 = color.alpha;
}

void graphicElementsCharts::SetColor3(const ChartColor& color) {
    red3 = color.red;
    green3 = color.green;
    blue3 = color.blue;
    alpha3 = color.alpha;
}

// A place other than 2 or 3 means value 1, in this and the other accessors by place.
const std::string& graphicElementsCharts::NameOf(int place) const {
    return place == 3 ? name3 : place == 2 ? name2 : name1;
}

float graphicElementsCharts::ValueOf(int place) const {
    return place == 3 ? value3 : place == 2 ? value2 : value1;
}

float graphicElementsCharts::PourcentageOf(int place) const {
    return place == 3 ? pourcentage3 : place == 2 ? pourcentage2 : pourcentage1;
}

// Returns a copy put together from the four component fields, so changing it does not recolour the
// element.
ChartColor graphicElementsCharts::ColorOf(int place) const {
    return place == 3 ? Color3() : place == 2 ? Color2() : Color1();
}

bool graphicElementsCharts::SelectOf(int place) const {
    return place == 3 ? select3 : place == 2 ? select2 : select1;
}

// The conditional yields the chosen field itself, so the assignment lands in the element. Flags of
// the other places stay as they are; a single selection needs ClearSelection first.
void graphicElementsCharts::SetSelectOf(int place, bool on) {
    (place == 3 ? select3 : place == 2 ? select2 : select1) = on;
}

// The reference follows the stored field: a later SetRectOf for the same place changes what the
// caller sees.
const ViewRect& graphicElementsCharts::RectOf(int place) const {
    return place == 3 ? rect3 : place == 2 ? rect2 : rect1;
}

void graphicElementsCharts::SetRectOf(int place, const ViewRect& rect) {
    (place == 3 ? rect3 : place == 2 ? rect2 : rect1) = rect;
}

void graphicElementsCharts::ClearSelection() {
    select1 = false;
    select2 = false;
    select3 = false;
}

}  // namespace platform
