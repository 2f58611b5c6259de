#pragma once
// Scroll bars as wide as the framework counts them, for every scroll area of ours (inside
// platform/ only).

#include <QSizeF>

class QAbstractScrollArea;

namespace platform {

constexpr int kScrollBarExtent = 15;

void UseFrameworkScrollBars(QAbstractScrollArea* area);
// The scroll bars' steps and ranges for a document of that size seen through the area's clip.
void SetScrollRanges(QAbstractScrollArea* area, QSizeF document);

}  // namespace platform
