#pragma once
// One element of a platform chart: a category with up to three values, one per series compared,
// each with a name, a colour, a percentage, the rectangle where the view last drew it (read by
// the next click) and a selection flag. The type says how many values count and how a bar chart
// draws them: 1, 2 or 3 bars side by side, or 4 steps (three slabs one behind another).

#include "platform/views/PlatformView.h"

#include <cstdint>
#include <string>

namespace platform {

// Components 0 to 1.
struct ChartColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

class graphicElementsCharts {
public:
    graphicElementsCharts();
    virtual ~graphicElementsCharts();
    graphicElementsCharts(const graphicElementsCharts&) = delete;
    graphicElementsCharts& operator=(const graphicElementsCharts&) = delete;

    // Each sets name, value, percentage 0 and colour of value 1, then of 2 and 3, the type last.
    void CreateOneBarWithName(const std::string& name, float value, const ChartColor& color);
    void CreateTwoBarsWithName1(const std::string& name1, const std::string& name2, float value1,
                                const ChartColor& color1, float value2, const ChartColor& color2);
    void CreateThreeBarsWithName1(const std::string& name1, const std::string& name2, const std::string& name3,
                                  float value1, const ChartColor& color1, float value2, const ChartColor& color2,
                                  float value3, const ChartColor& color3);
    void CreateStepsWithName1(const std::string& name1, const std::string& name2, const std::string& name3,
                              float value1, const ChartColor& color1, float value2, const ChartColor& color2,
                              float value3, const ChartColor& color3);

    std::int16_t Type() const { return type; }
    void SetName(const std::string& name) { name1 = name; }
    const std::string& Name() const { return name1; }
    void SetName1(const std::string& name) { SetName(name); }
    const std::string& Name1() const { return name1; }
    void SetName2(const std::string& name) { name2 = name; }
    const std::string& Name2() const { return name2; }
    void SetName3(const std::string& name) { name3 = name; }
    const std::string& Name3() const { return name3; }
    void SetValue1(float value) { value1 = value; }
    float Value1() const { return value1; }
    void SetValue2(float value) { value2 = value; }
    float Value2() const { return value2; }
    void SetValue3(float value) { value3 = value; }
    float Value3() const { return value3; }
    void SetPourcentage1(float value) { pourcentage1 = value; }
    float Pourcentage1() const { return pourcentage1; }
    void SetPourcentage2(float value) { pourcentage2 = value; }
    float Pourcentage2() const { return pourcentage2; }
    void SetPourcentage3(float value) { pourcentage3 = value; }
    float Pourcentage3() const { return pourcentage3; }
    void SetRect1(const ViewRect& rect) { rect1 = rect; }
    const ViewRect& Rect1() const { return rect1; }
    void SetRect2(const ViewRect& rect) { rect2 = rect; }
    const ViewRect& Rect2() const { return rect2; }
    void SetRect3(const ViewRect& rect) { rect3 = rect; }
    const ViewRect& Rect3() const { return rect3; }
    void SetSelect1(bool on) { select1 = on; }
    bool Select1() const { return select1; }
    void SetSelect2(bool on) { select2 = on; }
    bool Select2() const { return select2; }
    void SetSelect3(bool on) { select3 = on; }
    bool Select3() const { return select3; }
    void SetNbOfClicks(std::int32_t clicks) { nbOfClicks = clicks; }
    std::int32_t NbOfClicks() const { return nbOfClicks; }
    void SetPrecision(std::int32_t decimals) { precision = decimals; }
    std::int32_t Precision() const { return precision; }
    void SetColor1(const ChartColor& color);
    ChartColor Color1() const { return ChartColor{red1, green1, blue1, alpha1}; }
    void SetColor2(const ChartColor& color);
    ChartColor Color2() const { return ChartColor{red2, green2, blue2, alpha2}; }
    void SetColor3(const ChartColor& color);
    ChartColor Color3() const { return ChartColor{red3, green3, blue3, alpha3}; }

    // The fields of value 1, 2 or 3, for the views that walk the values by number.
    const std::string& NameOf(int place) const;
    float ValueOf(int place) const;
    float PourcentageOf(int place) const;
    ChartColor ColorOf(int place) const;
    bool SelectOf(int place) const;
    void SetSelectOf(int place, bool on);
    const ViewRect& RectOf(int place) const;
    void SetRectOf(int place, const ViewRect& rect);
    // Clears the three selection flags.
    void ClearSelection();

protected:
    std::string name1;
    std::string name2;
    std::string name3;
    std::int16_t type = 0;
    ViewRect rect1;
    ViewRect rect2;
    ViewRect rect3;
    float value1 = 0;
    float value2 = 0;
    float value3 = 0;
    float pourcentage1 = 0;
    float pourcentage2 = 0;
    float pourcentage3 = 0;
    double red1 = 0, green1 = 0, blue1 = 0, alpha1 = 1;
    double red2 = 0, green2 = 0, blue2 = 0, alpha2 = 1;
    double red3 = 0, green3 = 0, blue3 = 0, alpha3 = 1;
    bool select1 = false;
    bool select2 = false;
    bool select3 = false;
    std::int32_t nbOfClicks = 1;
    std::int32_t precision = 6;

private:
    void CreateThree(const std::string& n1, const std::string& n2, const std::string& n3, float v1,
                     const ChartColor& c1, float v2, const ChartColor& c2, float v3, const ChartColor& c3,
                     std::int16_t kind);
};

// The first value of that name, in list order and each element's names 1 to 3 in turn, with its
// number in `place`; none when no element has the name.
template <typename List>
auto FindValueNamed(const List& elements, const std::string& name, int& place) -> decltype(elements.front().get()) {
    for (const auto& element : elements) {
        for (place = 1; place <= 3; ++place)
            if (element->NameOf(place) == name)
                return element.get();
    }
    place = 0;
    return nullptr;
}

}  // namespace platform
