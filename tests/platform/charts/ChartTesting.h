#pragma once
// What the chart views' tests share: the layout record put back after each test, the faces and
// texts read out of a recording context, and the notifications the views post.

#include "platform/charts/graphicLayout.h"
#include "platform/system/NotificationCenter.h"
#include "platform/time/Timer.h"

#include "tests/testing/RecordingContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace testing_charts {

// Each test starts from the layout record's defaults and leaves them behind.
class ChartTest : public ::testing::Test {
protected:
    // Before the fixtures' views are made: they are widgets.
    ChartTest() {
        platform::EnsureApplication();
        platform::graphicLayout::Shared() = platform::graphicLayout{};
    }
    void TearDown() override { platform::graphicLayout::Shared() = platform::graphicLayout{}; }
};

// A shaded area: the points of the clip path it fills and the numbers of its gradient.
struct Face {
    std::vector<platform::ViewPoint> points;
    std::vector<double> gradient;
};

inline std::vector<Face> Faces(const testing_views::RecordingContext& context) {
    std::vector<Face> faces;
    std::vector<platform::ViewPoint> path;
    std::vector<platform::ViewPoint> clip;
    for (const testing_views::RecordedCall& call : context.Calls()) {
        if (call.name == "BeginPath")
            path.clear();
        else if (call.name == "MoveToPoint" || call.name == "AddLineToPoint")
            path.push_back(platform::ViewPoint{call.numbers[0], call.numbers[1]});
        else if (call.name == "ClipToPath")
            clip = path;
        else if (call.name == "DrawLinearGradient")
            faces.push_back(Face{clip, call.numbers});
    }
    return faces;
}

// A text drawn: what it says, where, and the turn of the axes it was drawn under (degrees).
struct DrawnText {
    std::string text;
    double x;
    double y;
    double angle;
    bool outlined;
    double size;
};

// Texts drawn (filled or outlined), with the translation and rotation in force.
inline std::vector<DrawnText> Texts(const testing_views::RecordingContext& context) {
    struct Frame {
        double x = 0;
        double y = 0;
        double angle = 0;
    };
    std::vector<Frame> saved;
    Frame frame;
    std::vector<DrawnText> texts;
    for (const testing_views::RecordedCall& call : context.Calls()) {
        if (call.name == "SaveState") {
            saved.push_back(frame);
        } else if (call.name == "RestoreState" && !saved.empty()) {
            frame = saved.back();
            saved.pop_back();
        } else if (call.name == "TranslateCTM") {
            frame.x += call.numbers[0];
            frame.y += call.numbers[1];
        } else if (call.name == "RotateCTM") {
            frame.angle += call.numbers[0] * 180 / std::numbers::pi;
        } else if (call.name == "ShowText" || call.name == "StrokeText") {
            texts.push_back(DrawnText{call.text, frame.x + call.numbers[0], frame.y + call.numbers[1], frame.angle,
                                      call.name == "StrokeText", call.numbers[3]});
        }
    }
    return texts;
}

// The notifications posted while it lives: their objects.
class PostedNames {
public:
    explicit PostedNames(const std::string& name = "BNRDateChange") {
        mToken = platform::NotificationCenter::Default().AddObserver(
            name, [this](const std::string&, const std::string& object) { names.push_back(object); });
    }
    ~PostedNames() { platform::NotificationCenter::Default().RemoveObserver(mToken); }
    PostedNames(const PostedNames&) = delete;
    PostedNames& operator=(const PostedNames&) = delete;

    std::vector<std::string> names;

private:
    std::uint64_t mToken;
};

// Any number of the calls is not a number.
inline bool HasNaN(const testing_views::RecordingContext& context) {
    for (const testing_views::RecordedCall& call : context.Calls())
        for (const double number : call.numbers)
            if (std::isnan(number) || std::isinf(number))
                return true;
    return false;
}

}  // namespace testing_charts
