/*
 * Lays a list's column table over the description its viewer gives, and hooks a viewer up to its
 * data. DescribeListColumn asks the viewer first, then ApplyListColumns overwrites those results
 * in place, so the out parameters must already hold usable values when a row is applied.
 */
#include "app/group/QLRListColumns.h"

#include "framework/lists/CPDataViewerDataProvider.h"
#include "framework/lists/CPListView.h"
#include "model/viewers/QLRDataViewer.h"

void ApplyListColumns(std::span<const QLRListColumn> visible, std::int16_t column, std::uint8_t& show,
                      std::uint8_t& visibleIfNew,
                      std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& style) {
    // Must precede the resets below, which would hide this column unless a row named it.
    if (column == CPDataViewerDataProvider::kSortColumnID)
        return;
    show = 0;
    visibleIfNew = 0;
    for (const QLRListColumn& row : visible) {
        // The scan goes on after a match: if a column is listed twice, the later row's set values
        // win.
        if (row.column != column)
            continue;
        show = 1;
        visibleIfNew = 1;
        if (row.width != 0)
            width = row.width;
        if (row.minimum != 0)
            minimum = row.minimum;
        if (row.maximum != 0)
            maximum = row.maximum;
        // Zero already means left, so the unset mark here is negative, unlike the sizes.
        if (row.alignment >= 0)
            style = static_cast<std::uint16_t>(row.alignment);
    }
}

bool DescribeListColumn(QLRDataViewer& viewer, std::span<const QLRListColumn> visible, std::int16_t column,
                        std::uint8_t& show, std::uint8_t& visibleIfNew, std::uint16_t& width, std::uint16_t& minimum,
                        std::uint16_t& maximum, StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    // The qualified call bypasses virtual dispatch; an override that delegates here would
    // otherwise call itself without end.
    if (!viewer.QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                                    beforeColumn))
        return false;
    ApplyListColumns(visible, column, show, visibleIfNew, width, minimum, maximum, style);
    if (column == CPDataViewerDataProvider::kSortColumnID)
        show = visibleIfNew = 0;
    return true;
}

void BindListParts(QLRDataViewer& viewer, CPDataStructure* structure, CPDataViewerDataProvider* provider) {
    viewer.SetDataStructure(structure, false);
    viewer.QLRDataViewer::SetData(provider, false);
    if (viewer.GetListView() != nullptr)
        viewer.GetListView()->SetCanDrag(true);
}
