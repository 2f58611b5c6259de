#pragma once
// What a list's controller calls back on the framework list it shows and on the list's column
// header, free of Qt. Rows are the table's 0-based rows; the drawing calls take lines counted
// from 1 (row + 1). A controller whose list is gone calls nothing.

#include "platform/views/PaneClient.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GraphicsContext;
class PlatformView;

class ListViewClient {
public:
    // A press on a row; the point (vertical, horizontal): vertical bottom-up within the row,
    // horizontal across the table. True lets the table's own handling (selection tracking, a
    // drag) go on.
    virtual bool ListClick(std::int32_t row, std::int16_t v, std::int16_t h, bool doubleClick,
                           std::uint16_t modifiers) = 0;
    // A right or control click on a row; the point as for a press.
    virtual void ListContextClick(std::int32_t row, std::int16_t v, std::int16_t h) = 0;
    // A classic key code or Mac Roman character; true when the list took it.
    virtual bool ListHandleKey(unsigned char key, std::uint16_t modifiers) = 0;
    // True when the list answers for the command; it then gives its state.
    virtual bool ListValidateCommand(std::int32_t command, bool& enabled, bool& marked) = 0;
    // True when the list carried the command out.
    virtual bool ListProcessCommand(std::int32_t command) = 0;
    virtual bool ListCanDrag() = 0;
    // The text (Mac Roman) that rows dragged to another program carry, as a copy writes them;
    // empty for none.
    virtual std::string ListDragText(const std::vector<std::int64_t>& rows) = 0;
    // Rows dragged within the list (0-based, increasing) dropped at the target row.
    virtual void ListMoveLines(const std::vector<std::int64_t>& rows, std::int32_t target) = 0;
    // Files dropped from outside (UTF-8 paths, at least one); true when the list took any.
    virtual bool ListDropFiles(const std::vector<std::string>& paths) = 0;
    // Text dropped from another program (Mac Roman, lines ended by CR, not empty); true when the
    // list took it.
    virtual bool ListDropText(const std::string& text) = 0;
    // The table's selection changed.
    virtual void ListSelectionChanged() = 0;

    // Drawing a row: once per row before its cells, then its background; then the row's cells
    // (a list with columns) or the whole line (a list without). The environment frame is the
    // area the framework's environment is built over; the context runs bottom-up over the cell.
    virtual void ListBeginDrawLine(std::int32_t line) = 0;
    virtual void ListDrawLineBackground(GraphicsContext& context, const EnvironmentFrame& frame, std::int32_t line,
                                        const ShortRect& row, bool highlighted) = 0;
    virtual void ListDrawLine(GraphicsContext& context, const EnvironmentFrame& frame, std::int32_t line,
                              const ShortRect& row, bool highlighted) = 0;
    virtual void ListPrepareCellDrawing(GraphicsContext& context, const EnvironmentFrame& frame,
                                        std::int32_t line) = 0;
    virtual void ListDrawCell(GraphicsContext& context, const EnvironmentFrame& frame, std::int32_t line,
                              std::int16_t columnId, const ShortRect& cell, std::uint16_t style, bool highlighted) = 0;

    // The point (horizontal, vertical) in the list's scroll view: sets the cursor and gives the
    // area where it stays valid.
    virtual void ListAdjustCursor(std::int16_t h, std::int16_t v, ShortRect& valid) = 0;
    // Fills a 256-byte Pascal string with the tool tip of the point and its area; false for none.
    virtual bool ListHelpText(std::int16_t h, std::int16_t v, unsigned char* text, ShortRect& area) = 0;

protected:
    ~ListViewClient() = default;
};

// One column description of a list header.
struct ListColumn {
    std::int16_t id = 0;
    bool visible = false;
    std::uint16_t width = 0;
    std::uint16_t minWidth = 0;
    std::uint16_t maxWidth = 0;
    // A Pascal string (Mac Roman) of at most 31 characters.
    unsigned char title[32] = {0};
    // 0x0003 alignment (0 left, 1 right, 2 centred, 3 the table's own); 0x0030 not sorted by a
    // click; 0x00C0 equal to 0x40: the title names an image.
    std::uint16_t style = 0;
};

// The column header of a list. Column indexes are 1-based places among all the descriptions.
class ListHeaderClient {
public:
    // Every description in header order, hidden ones included.
    virtual std::vector<ListColumn> HeaderColumns() = 0;
    virtual bool HeaderUsesShortTitles() = 0;
    // Recomputes the visible columns' widths for the list's width.
    virtual void HeaderFitColumns(std::int16_t width) = 0;
    // False when the header keeps no sort (nothing is written then).
    virtual bool HeaderGetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                               bool& secondaryAscending) = 0;
    // 0 when no column has the id.
    virtual std::int16_t HeaderFindColumnByID(std::int16_t id) = 0;
    // The visible column covering the horizontal position; one above the count past the last.
    virtual std::int16_t HeaderFindColumnAtPosition(std::int16_t h) = 0;
    // False when the index names no column.
    virtual bool HeaderGetColumnStyle(std::int16_t index, std::uint16_t& style) = 0;
    // Fills a 256-byte Pascal string with the help text of the column of that index and id;
    // false for none.
    virtual bool HeaderColumnToolTip(std::int16_t index, std::int16_t id, unsigned char* text) = 0;

    // The user's actions in the table's header.
    virtual void HeaderSetPrimarySort(std::int16_t id, bool ascending) = 0;
    virtual void HeaderMoveColumn(std::int16_t from, std::int16_t to) = 0;
    virtual void HeaderSetColumnWidth(std::int16_t index, std::int16_t width) = 0;
    // A right or control click on the header view, over the column of that index; the point
    // (vertical, horizontal) in the header's coordinates.
    virtual void HeaderContextClick(GraphicsContext& context, const EnvironmentFrame& frame, PlatformView* header,
                                    std::int16_t index, std::int16_t v, std::int16_t h) = 0;

protected:
    ~ListHeaderClient() = default;
};

// What a list header tells the table that shows its columns.
class ListColumnsTable {
public:
    // Every row is drawn anew.
    virtual void Refresh() = 0;
    // The columns are built again from the header's descriptions, fitted to the list's width.
    virtual void ResetAllColumns() = 0;
    // The sort shown: the column whose identifier is the key, in that order.
    virtual void SortColumn(std::string_view key, bool ascending) = 0;

protected:
    ~ListColumnsTable() = default;
};

}  // namespace platform
