#pragma once
// What a table grid's controller asks of the framework table it shows, free of Qt: its sizes,
// its four panes' views, the border sizes a drag sets, and keys. Header kind 1 is the column
// header (the strip along the top), 0 the row header (down the left side). A controller whose
// table is gone asks nothing.

#include "platform/views/PaneClient.h"

#include <cstdint>

namespace platform {

class GraphicsContext;

namespace table_pane {
constexpr std::int16_t kRowHeader = 0;
constexpr std::int16_t kColumnHeader = 1;
constexpr std::int16_t kCells = 2;
}  // namespace table_pane
class PlatformView;

class TableViewClient {
public:
    // The column header's height (1) or the row header's width (0).
    virtual std::int16_t TableHeaderSize(std::int16_t kind) = 0;
    virtual void TableHeaderSizeLimits(std::int16_t kind, std::int16_t& minimum, std::int16_t& maximum) = 0;
    // The one width of every column and the one height of every row.
    virtual std::int16_t TableColumnWidth() = 0;
    virtual std::int16_t TableRowHeight() = 0;
    virtual void TableCellSizeLimits(std::int16_t& minWidth, std::int16_t& maxWidth, std::int16_t& minHeight,
                                     std::int16_t& maxHeight) = 0;
    // The cells' whole width and height.
    virtual std::int32_t TableContentWidth() = 0;
    virtual std::int32_t TableContentHeight() = 0;

    // The panes' views; none before the panes exist.
    virtual PlatformView* TableTopLeftView() = 0;
    virtual PlatformView* TableHeaderView(std::int16_t kind) = 0;
    virtual PlatformView* TableCellsView() = 0;

    // The image size of a pane's scrolling view: the column header (1), the row header (0) or the
    // cells (2); the pane is not redrawn.
    virtual void TableSetImageSize(std::int16_t pane, std::int32_t width, std::int32_t height) = 0;

    // A border dragged in a header: the header pane of that kind sets the size of its border
    // `index` (0 its own).
    virtual void TableSetBorderSize(GraphicsContext& context, const EnvironmentFrame& frame, std::int16_t kind,
                                    std::int16_t index, std::int16_t size) = 0;
    // A classic key code or Mac Roman character (Delete as 0x7F); true when the table took it.
    virtual bool TableHandleKey(unsigned char key, std::uint16_t modifiers) = 0;

protected:
    ~TableViewClient() = default;
};

}  // namespace platform
