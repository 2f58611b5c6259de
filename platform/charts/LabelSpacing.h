#pragma once
// The value labels of one chart series, kept apart: a label is drawn only where it falls on none
// already drawn in its series, so that a dense series shows a readable subset of its values and
// a sparse one every value. Labels come left to right (their anchors' x never decreases); a
// label set aside first (the series' last) is kept whatever comes before it.

#include <array>
#include <optional>
#include <vector>

namespace platform {

// A label's box: the rectangle its line of text takes, turned about its anchor.
struct LabelBox {
    // The text's start on its baseline, the turn of its baseline (radians), its length along
    // the baseline, how far the line reaches across it on either side (from `low` to `high`,
    // measured along the baseline turned a quarter turn), and the room kept clear beyond each end
    // (labels end to end would read as one).
    static LabelBox Turned(double x, double y, double radians, double length, double low, double high,
                           double ends = 0);

    std::array<double, 4> xs{};
    std::array<double, 4> ys{};
    // The x that orders the labels of a series: the text's start unless set otherwise (a
    // centred label's centre).
    double anchorX = 0;

    double Left() const;
    double Right() const;
    // Whether the two boxes share more than an edge.
    bool Overlaps(const LabelBox& other) const;
};

class LabelSpacing {
public:
    // Kept before any other label is offered: the others must keep clear of it.
    void SetAside(const LabelBox& box);
    // Whether the box falls on no label kept so far.
    bool Fits(const LabelBox& box) const;
    void Keep(const LabelBox& box);
    // Fits, then kept when it fits.
    bool Take(const LabelBox& box);

private:
    std::optional<LabelBox> mAside;
    std::vector<LabelBox> mKept;
    // The farthest any kept box reaches right of its anchor.
    double mReachRight = 0;
};

}  // namespace platform
