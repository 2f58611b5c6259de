#include "platform/charts/LabelSpacing.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The box's extent along the direction (dx, dy).
void Project(const LabelBox& box, double dx, double dy, double& low, double& high) {
    low = high = box.xs[0] * dx + box.ys[0] * dy;
    for (std::size_t i = 1; i < 4; ++i) {
        const double p = box.xs[i] * dx + box.ys[i] * dy;
        low = std::min(low, p);
        high = std::max(high, p);
    }
}

// Whether some side of `box`, taken as an axis, separates the two boxes.
bool SeparatedAlongSidesOf(const LabelBox& box, const LabelBox& a, const LabelBox& b) {
    for (std::size_t i = 0; i < 2; ++i) {
        // The normal of a side: sides 0-1 and 1-2 meet at a right angle, so these two do.
        const double dx = -(box.ys[i + 1] - box.ys[i]);
        const double dy = box.xs[i + 1] - box.xs[i];
        if (dx == 0 && dy == 0)
            continue;
        double aLow, aHigh, bLow, bHigh;
        Project(a, dx, dy, aLow, aHigh);
        Project(b, dx, dy, bLow, bHigh);
        if (aHigh <= bLow || bHigh <= aLow)
            return true;
    }
    return false;
}

}  // namespace

LabelBox LabelBox::Turned(double x, double y, double radians, double length, double low, double high,
                          double ends) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    LabelBox box;
    // Corners in turn: start low, end low, end high, start high.
    const double along[4] = {-ends, length + ends, length + ends, -ends};
    const double across[4] = {low, low, high, high};
    for (std::size_t i = 0; i < 4; ++i) {
        box.xs[i] = x + along[i] * c - across[i] * s;
        box.ys[i] = y + along[i] * s + across[i] * c;
    }
    box.anchorX = x;
    return box;
}

double LabelBox::Left() const {
    return *std::min_element(xs.begin(), xs.end());
}

double LabelBox::Right() const {
    return *std::max_element(xs.begin(), xs.end());
}

bool LabelBox::Overlaps(const LabelBox& other) const {
    // Two rectangles overlap unless a side of one separates them.
    if (Right() <= other.Left() || other.Right() <= Left())
        return false;
    return !SeparatedAlongSidesOf(*this, *this, other) && !SeparatedAlongSidesOf(other, *this, other);
}

void LabelSpacing::SetAside(const LabelBox& box) {
    mAside = box;
}

bool LabelSpacing::Fits(const LabelBox& box) const {
    if (mAside && mAside->Overlaps(box))
        return false;
    const double reachLeft = box.anchorX - box.Left();
    // Anchors only move right: a kept label further left than any kept one reaches is clear.
    for (auto kept = mKept.rbegin(); kept != mKept.rend(); ++kept) {
        if (box.anchorX - kept->anchorX > mReachRight + reachLeft)
            break;
        if (kept->Overlaps(box))
            return false;
    }
    return true;
}

void LabelSpacing::Keep(const LabelBox& box) {
    mKept.push_back(box);
    mReachRight = std::max(mReachRight, box.Right() - box.anchorX);
}

bool LabelSpacing::Take(const LabelBox& box) {
    if (!Fits(box))
        return false;
    Keep(box);
    return true;
}

}  // namespace platform
