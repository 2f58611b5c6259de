#pragma once
// The layout settings every platform chart view reads when it draws: one record for the whole
// program, written by the chart port before it builds a chart and by the print scaling.

namespace platform {

struct graphicLayout {
    // x of the value axis, where the plot starts.
    float leftMargin = 65;
    // The plot ends this far from the right; so does the legend's text.
    float rightMargin = 80;
    float topMargin = 50;
    // Height of the base line at the plot's right end.
    float bottomMargin = 50;
    // Axis lines, and the unit of tick lengths, swatch spacing and step slabs.
    float lineWidth = 1.0f;
    // Degrees of the category labels.
    float labelAngle = 45;
    // An element's slot divided by it is the gap on each side of its bars.
    float gapDivisor = 20;

    static graphicLayout& Shared();
};

}  // namespace platform
