/*
 * Notes the calls that list, header and table controllers make on their clients, and answers them
 * from public fields. Most calls become lines of text built by Joined and kept in order; a list's
 * drawing calls go to a vector of their own, with their rectangles. HeaderDouble and TableDouble
 * can also call their controller back from inside a callback, once the test has set their
 * controller pointer. For a table, that pointer is set before MakePanes, so that the new panes are
 * handed over at once.
 */
#pragma once
// Stand-ins for the framework's lists, list headers, table grids and table panes, as their
// platform controllers call them: each notes what reaches it and answers as the test sets it.
// A header can rebuild its controller's columns the way the framework's header does; panes and
// lists draw their texts, so that a window of them can be grabbed and looked at.

#include "platform/graphics/GraphicsContext.h"
#include "platform/text/StringBridge.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/CocoaTableViewController.h"
#include "platform/views/CocoaViewController.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testing_views {

// Numbers follow the name, each after one space: "move" with {2, 1} gives "move 2 1". Flags come
// out as 0 or 1 and keys as their codes, so the letter A is logged as 65.
inline std::string Joined(const std::string& name, std::initializer_list<std::int64_t> numbers) {
    std::string text = name;
    for (std::int64_t number : numbers)
        text += " " + std::to_string(number);
    return text;
}

// Text in the dark grey the lists draw with, at 11 points.
inline void DrawLabel(platform::GraphicsContext& context, const std::string& utf8, double x, double y) {
    platform::TextStyle style;
    style.font.size = 11;
    style.red = style.green = style.blue = 0.15;
    context.ShowTextAtPoint(utf8, style, x, y);
}

// A pane that answers nothing and notes its presses (h, v, button, count, modifiers).
class PaneDouble : public platform::PaneClient {
public:
    void PaneIdle() override {}
    void PaneFrameChanged(int, int) override {}
    bool PaneAcceptsFocus() override { return false; }
    void PaneDraw(platform::GraphicsContext& context, std::int16_t width, std::int16_t height, bool) override {
        // Without a draw function the pane stays blank, and the call leaves no trace.
        if (draw)
            draw(context, width, height);
    }
    bool PaneClick(platform::GraphicsContext&, const platform::EnvironmentFrame&, std::int16_t h, std::int16_t v,
                   std::int16_t button, std::int16_t clickCount, std::uint16_t modifiers) override {
        // Noted before onClick runs, so the callback already finds its own press at the end of
        // clicks.
        clicks.push_back(Joined("click", {h, v, button, clickCount, modifiers}));
        if (onClick)
            onClick(h, v);
        return true;
    }
    void PaneAdjustCursor(std::int16_t, std::int16_t, platform::ShortRect& valid) override { valid = {}; }
    bool PaneGetHelpText(std::int16_t, std::int16_t, unsigned char*, platform::ShortRect&) override { return false; }
    bool PaneHandleKey(unsigned char, std::uint16_t) override { return false; }
    const platform::ViewSnapshot* PaneSnapshot() override { return nullptr; }

    std::vector<std::string> clicks;
    std::function<void(std::int16_t h, std::int16_t v)> onClick;
    std::function<void(platform::GraphicsContext&, std::int16_t width, std::int16_t height)> draw;
};

// A column description; the title is written in UTF-8 and kept in Mac Roman.
inline platform::ListColumn Column(std::int16_t id, const char* title, std::uint16_t width, std::uint16_t style = 0,
                                   bool visible = true, std::uint16_t minWidth = 20, std::uint16_t maxWidth = 400) {
    platform::ListColumn column;
    column.id = id;
    column.visible = visible;
    column.width = width;
    column.minWidth = minWidth;
    column.maxWidth = maxWidth;
    column.style = style;
    // Room for the longest Pascal string: a length byte and 255 characters.
    unsigned char text[256];
    platform::StringToPString(QString::fromUtf8(title), text);
    // The title is cut to 31 characters and the length byte is cut with it: a title of 40
    // characters keeps its first 31 and says 31.
    const unsigned char length = std::min<unsigned char>(text[0], 31);
    column.title[0] = length;
    std::copy(text + 1, text + 1 + length, column.title + 1);
    return column;
}

// A list header over its descriptions. Widths stay as they are when fitted. With `rebuilds` it
// acts on the user's changes as the framework's header does: it keeps them and rebuilds (or
// re-sorts) the controller's columns.
class HeaderDouble : public platform::ListHeaderClient {
public:
    // Handed out as a copy, so later changes to columns reach a controller when it asks again,
    // which is why the changes below end with a call to it.
    std::vector<platform::ListColumn> HeaderColumns() override { return columns; }
    bool HeaderUsesShortTitles() override { return shortTitles; }
    // The width asked for is noted, and no column changes.
    void HeaderFitColumns(std::int16_t width) override { fittedTo.push_back(width); }
    // With no sort set, the four outputs are left untouched. There is no secondary sort, which is
    // told by the id 0.
    bool HeaderGetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                       bool& secondaryAscending) override {
        if (!sort)
            return false;
        primary = sort->first;
        ascending = sort->second;
        secondary = 0;
        secondaryAscending = true;
        return true;
    }
    // The answer is a position counted from 1, hidden columns included, and 0 when no column has
    // the id: with ids 5 and 9, asking for 9 gives 2.
    std::int16_t HeaderFindColumnByID(std::int16_t id) override {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].id == id)
                return static_cast<std::int16_t>(i + 1);
        }
        return 0;
    }
    std::int16_t HeaderFindColumnAtPosition(std::int16_t h) override {
        // Right edge of the visible columns added up so far. Hidden ones take no room but still
        // count in the position: with widths 50, 70 (hidden) and 80, h = 60 gives 3. An edge
        // belongs to the column after it, so h = 50 gives 3 as well, and h = 130 lies past the end
        // and gives 4.
        int right = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].visible)
                continue;
            right += columns[i].width;
            if (right > h)
                return static_cast<std::int16_t>(i + 1);
        }
        return static_cast<std::int16_t>(columns.size() + 1);
    }
    bool HeaderGetColumnStyle(std::int16_t index, std::uint16_t& style) override {
        // Positions start at 1, so 0 must be refused before 1 is taken off for the vector's index.
        if (index < 1 || static_cast<std::size_t>(index) > columns.size())
            return false;
        style = columns[static_cast<std::size_t>(index - 1)].style;
        return true;
    }
    bool HeaderColumnToolTip(std::int16_t, std::int16_t, unsigned char*) override { return false; }
    void HeaderSetPrimarySort(std::int16_t id, bool ascending) override {
        // The request is logged whether or not it is acted on, so a test can check it with
        // rebuilds off.
        log.push_back(Joined("sort", {id, ascending}));
        if (!rebuilds || controller == nullptr)
            return;
        // Kept before the controller is called, so that if it asks HeaderGetSort in turn it gets
        // the new sort. The controller knows the column by its id written as decimal text.
        sort = std::make_pair(id, ascending);
        controller->SortColumn(std::to_string(id), ascending);
        controller->Refresh();
    }
    void HeaderMoveColumn(std::int16_t from, std::int16_t to) override {
        log.push_back(Joined("move", {from, to}));
        if (!rebuilds || controller == nullptr || from < 1 || to < 1)
            return;
        // Copied out first, because erasing destroys the element.
        const platform::ListColumn moved = columns[static_cast<std::size_t>(from - 1)];
        columns.erase(columns.begin() + (from - 1));
        // The target position counts in the list without the moved column. Moving 1 to 3 in A B C
        // D first leaves B C D, then puts A before D: B C A D, with A third. Both positions must
        // lie within the number of columns.
        columns.insert(columns.begin() + (to - 1), moved);
        controller->ResetAllColumns();
    }
    void HeaderSetColumnWidth(std::int16_t index, std::int16_t width) override {
        log.push_back(Joined("width", {index, width}));
        if (!rebuilds || controller == nullptr || index < 1)
            return;
        // Stored as given: minWidth and maxWidth are not applied here. The columns are reset
        // afterwards so that the controller can read the new width.
        columns[static_cast<std::size_t>(index - 1)].width = static_cast<std::uint16_t>(width);
        controller->ResetAllColumns();
    }
    void HeaderContextClick(platform::GraphicsContext&, const platform::EnvironmentFrame&, platform::PlatformView* header,
                            std::int16_t index, std::int16_t v, std::int16_t h) override {
        // The vertical position comes before the horizontal one, in the arguments as in the log.
        log.push_back(Joined("column menu", {index, v, h}));
        contextHeader = header;
    }

    std::vector<platform::ListColumn> columns;
    bool shortTitles = true;
    // Column id and ascending flag; empty means that the list is not sorted.
    std::optional<std::pair<std::int16_t, bool>> sort;
    // Has an effect only together with controller; with either one missing, changes are just
    // logged.
    bool rebuilds = false;
    // Not owned; it has to live as long as the header can still be called with rebuilds on.
    platform::CocoaListViewController* controller = nullptr;
    std::vector<std::string> log;
    std::vector<std::int16_t> fittedTo;
    platform::PlatformView* contextHeader = nullptr;
};

// A list: notes clicks, keys, commands, drags, drops, selection changes and drawing calls.
class ListDouble : public platform::ListViewClient {
public:
    // One drawing call. The word in what is "begin", "background", "line", "prepare" or "cell";
    // values that a call does not bring stay zero or false, such as columnId outside "cell".
    struct Drawn {
        std::string what;
        std::int32_t line = 0;
        std::int16_t columnId = 0;
        platform::ShortRect rect;
        std::uint16_t style = 0;
        bool highlighted = false;
        platform::EnvironmentFrame frame;
    };

    bool ListClick(std::int32_t row, std::int16_t v, std::int16_t h, bool doubleClick,
                   std::uint16_t modifiers) override {
        // Logged as row, v, h and modifiers, so a plain click on row 2 at v 5 and h 7 reads "click
        // 2 5 7 0".
        log.push_back(Joined(doubleClick ? "double click" : "click", {row, v, h, modifiers}));
        // Runs before the answer is read, so the callback can still change clickGoesOn for this
        // same click.
        if (onClick)
            onClick(row);
        return clickGoesOn;
    }
    void ListContextClick(std::int32_t row, std::int16_t v, std::int16_t h) override {
        log.push_back(Joined("context click", {row, v, h}));
    }
    bool ListHandleKey(unsigned char key, std::uint16_t modifiers) override {
        log.push_back(Joined("key", {key, modifiers}));
        return keysTaken.count(key) > 0;
    }
    // A command missing from the map answers false and leaves both flags alone, which differs from
    // a known command that is disabled.
    bool ListValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        const auto known = commands.find(command);
        if (known == commands.end())
            return false;
        enabled = known->second.first;
        marked = known->second.second;
        return true;
    }
    bool ListProcessCommand(std::int32_t command) override {
        log.push_back(Joined("command", {command}));
        // Being in the map is enough: a command listed as disabled is taken here too.
        return commands.count(command) > 0;
    }
    bool ListCanDrag() override { return canDrag; }
    std::string ListDragText(const std::vector<std::int64_t>& rows) override {
        std::string text;
        for (std::int64_t row : rows)
            text += "D\x8Epense " + std::to_string(row) + "\r";
        return text;
    }
    // Rows stay in the order given: rows 2 and 3 dropped at 5 are logged as "move 2 3 to 5".
    void ListMoveLines(const std::vector<std::int64_t>& rows, std::int32_t target) override {
        std::string text = "move";
        for (std::int64_t row : rows)
            text += " " + std::to_string(row);
        log.push_back(text + " to " + std::to_string(target));
    }
    bool ListDropFiles(const std::vector<std::string>& paths) override {
        std::string text = "files";
        for (const std::string& path : paths)
            text += " " + path;
        // Logged even when takesFiles makes the list refuse the drop; dropped text is treated the
        // same way.
        log.push_back(text);
        return takesFiles;
    }
    bool ListDropText(const std::string& text) override {
        log.push_back("text " + text);
        return takesText;
    }
    void ListSelectionChanged() override { ++selectionChanges; }

    void ListBeginDrawLine(std::int32_t line) override { drawn.push_back(Drawn{"begin", line, 0, {}, 0, false, {}}); }
    void ListDrawLineBackground(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                                std::int32_t line, const platform::ShortRect& row, bool highlighted) override {
        // The row is recorded as received, whether or not anything is painted.
        drawn.push_back(Drawn{"background", line, 0, row, 0, highlighted, frame});
        // Even lines get the tint, and a highlighted line is left alone so that its highlight is
        // not painted over.
        if (backgroundColour && !highlighted && line % 2 == 0) {
            context.SetFillColor(backgroundColour->red, backgroundColour->green, backgroundColour->blue, 1);
            // Left edge and width come from the row, but the height runs from 0 to the bottom of
            // the frame.
            context.FillRect(row.left, 0, row.right - row.left, frame.bottom);
        }
    }
    void ListDrawLine(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame, std::int32_t line,
                      const platform::ShortRect& row, bool highlighted) override {
        drawn.push_back(Drawn{"line", line, 0, row, 0, highlighted, frame});
        // Column 0 asks cellText for the text of the whole line, so a function meant for cells
        // should give a sensible answer for 0 too.
        if (cellText)
            DrawLabel(context, cellText(line, 0), row.left + 4, 5);
    }
    void ListPrepareCellDrawing(platform::GraphicsContext&, const platform::EnvironmentFrame& frame,
                                std::int32_t line) override {
        drawn.push_back(Drawn{"prepare", line, 0, {}, 0, false, frame});
    }
    void ListDrawCell(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame, std::int32_t line,
                      std::int16_t columnId, const platform::ShortRect& cell, std::uint16_t style,
                      bool highlighted) override {
        // Recorded before the test for cellText, so cells can be checked without drawing any text.
        drawn.push_back(Drawn{"cell", line, columnId, cell, style, highlighted, frame});
        if (!cellText)
            return;
        // The low two bits of the style choose the side: 1 aligns right, anything else starts 4
        // points in from the left. The text's width is reckoned at 6 points a byte, so five bytes
        // in a cell whose right edge is 100 start at 66.
        const std::string text = cellText(line, columnId);
        // Right-aligned columns end 4 points before the cell's right edge (7 points a character).
        const double x = (style & 3) == 1 ? cell.right - 4 - 6.0 * static_cast<double>(text.size()) : cell.left + 4;
        DrawLabel(context, text, x, 5);
    }
    void ListAdjustCursor(std::int16_t h, std::int16_t v, platform::ShortRect& valid) override {
        log.push_back(Joined("cursor", {h, v}));
        // The same area is given wherever the pointer is; a test sets cursorArea to change it.
        valid = cursorArea;
    }
    bool ListHelpText(std::int16_t h, std::int16_t v, unsigned char* text, platform::ShortRect& area) override {
        log.push_back(Joined("help", {h, v}));
        // An empty text means no help, and neither output is written. The question has been logged
        // by then all the same.
        if (helpText.empty())
            return false;
        platform::StringToPString(QString::fromUtf8(helpText.c_str()), text);
        area = helpArea;
        return true;
    }

    // What the log holds under names starting so.
    std::vector<std::string> Logged(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : log) {
            // Looks at the start of the line alone, so "click" finds neither "double click" nor
            // "context click".
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }
    // Needs the whole word, unlike Logged. The calls are copied, so the result stays good after
    // drawn is cleared.
    std::vector<Drawn> DrawnAs(const std::string& what) const {
        std::vector<Drawn> found;
        for (const Drawn& call : drawn) {
            if (call.what == what)
                found.push_back(call);
        }
        return found;
    }

    std::vector<std::string> log;
    std::vector<Drawn> drawn;
    bool clickGoesOn = true;
    std::set<unsigned char> keysTaken;
    // Command → (enabled, marked).
    std::map<std::int32_t, std::pair<bool, bool>> commands;
    bool canDrag = true;
    bool takesFiles = true;
    bool takesText = true;
    int selectionChanges = 0;
    platform::ShortRect cursorArea{0, 0, 10, 10};
    std::string helpText;
    platform::ShortRect helpArea{0, 0, 10, 10};
    std::function<void(std::int32_t row)> onClick;
    // For pictures: the text of a cell (line counted from 1), and a tint of every other row.
    std::function<std::string(std::int32_t line, std::int16_t columnId)> cellText;
    struct Tint {
        double red, green, blue;
    };
    // Left empty, no row is tinted, even when cellText draws the texts.
    std::optional<Tint> backgroundColour;
};

// A table of `columns` × `rows` cells with its four panes (custom views whose left presses go up
// to the table's background), sized as the framework's table is by default. A border set by a
// drag changes the size and lays the table out again, as the framework's table does.
class TableDouble : public platform::TableViewClient {
public:
    // Kind 1 is the column header, measured by its height; any other kind gets the row header's
    // width.
    std::int16_t TableHeaderSize(std::int16_t kind) override { return kind == 1 ? columnHeaderHeight : rowHeaderWidth; }
    void TableHeaderSizeLimits(std::int16_t kind, std::int16_t& minimum, std::int16_t& maximum) override {
        minimum = kind == 1 ? 10 : 20;
        maximum = kind == 1 ? 80 : 300;
    }
    std::int16_t TableColumnWidth() override { return columnWidth; }
    std::int16_t TableRowHeight() override { return rowHeight; }
    // These limits are only reported: TableSetBorderSize stores whatever size it is given.
    void TableCellSizeLimits(std::int16_t& minWidth, std::int16_t& maxWidth, std::int16_t& minHeight,
                             std::int16_t& maxHeight) override {
        minWidth = 20;
        maxWidth = 150;
        minHeight = 10;
        maxHeight = 60;
    }
    // The cells alone, without the headers: 12 columns of 100 make 1200.
    std::int32_t TableContentWidth() override { return columns * columnWidth; }
    std::int32_t TableContentHeight() override { return rows * rowHeight; }
    platform::PlatformView* TableTopLeftView() override { return View(corner); }
    platform::PlatformView* TableHeaderView(std::int16_t kind) override {
        if (kind == 1)
            return View(columnHeader);
        return kind == 0 ? View(rowHeader) : nullptr;
    }
    platform::PlatformView* TableCellsView() override { return View(cells); }
    void TableSetImageSize(std::int16_t pane, std::int32_t width, std::int32_t height) override {
        // Keeps the last size told for a pane, not the history.
        imageSizes[pane] = {width, height};
    }
    void TableSetBorderSize(platform::GraphicsContext&, const platform::EnvironmentFrame&, std::int16_t kind,
                            std::int16_t index, std::int16_t size) override {
        log.push_back(Joined("border", {kind, index, size}));
        // Index 0 is the border of the header itself, and from 1 on it is a border between cells.
        // Cells share one size, so {1, 3, 80} makes all columns 80 wide, while {1, 0, 30} makes
        // the column header 30 high and {0, 0, 90} the row header 90 wide.
        if (kind == 1 && index >= 1)
            columnWidth = size;
        else if (kind == 0 && index >= 1)
            rowHeight = size;
        else if (kind == 1)
            columnHeaderHeight = size;
        else
            rowHeaderWidth = size;
        if (controller == nullptr)
            return;
        // Called after the new size is stored, because the controller can ask this object for its
        // sizes while laying out.
        controller->SetAllViews(false);
        controller->SetHorizontalLine(columnWidth);
        controller->SetVerticalLine(rowHeight);
    }
    bool TableHandleKey(unsigned char key, std::uint16_t modifiers) override {
        log.push_back(Joined("key", {key, modifiers}));
        return keysTaken.count(key) > 0;
    }

    // Makes the four panes and lays the table out with them.
    void MakePanes() {
        // The view controller keeps a pointer to the pane double, which is a member here, so this
        // object must stay where it is once the panes are made.
        const auto make = [](PaneDouble& pane) {
            auto view = std::make_unique<platform::CocoaCustomViewController>(&pane, platform::ViewRect{0, 0, 10, 10});
            view->SetHandleMouseDown(true);
            return view;
        };
        corner = make(cornerPane);
        columnHeader = make(columnHeaderPane);
        rowHeader = make(rowHeaderPane);
        cells = make(cellsPane);
        // All four panes exist by now; asked for any sooner, the missing ones would be answered as
        // null.
        if (controller != nullptr)
            controller->SetAllViews(true);
    }

    std::int16_t columnHeaderHeight = 20;
    std::int16_t rowHeaderWidth = 120;
    std::int16_t columnWidth = 100;
    std::int16_t rowHeight = 20;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    platform::CocoaTableViewController* controller = nullptr;
    // Declared before the view controllers that point to them: members are destroyed in reverse
    // order, so the controllers go first and never outlive their clients.
    PaneDouble cornerPane;
    PaneDouble columnHeaderPane;
    PaneDouble rowHeaderPane;
    PaneDouble cellsPane;
    std::unique_ptr<platform::CocoaCustomViewController> corner;
    std::unique_ptr<platform::CocoaCustomViewController> columnHeader;
    std::unique_ptr<platform::CocoaCustomViewController> rowHeader;
    std::unique_ptr<platform::CocoaCustomViewController> cells;
    std::map<std::int16_t, std::pair<std::int32_t, std::int32_t>> imageSizes;
    std::vector<std::string> log;
    std::set<unsigned char> keysTaken;

private:
    // Null until MakePanes has run, so a controller may ask for the views before there are any.
    static platform::PlatformView* View(const std::unique_ptr<platform::CocoaCustomViewController>& pane) {
        return pane ? pane->GetView() : nullptr;
    }
};

}  // namespace testing_views
