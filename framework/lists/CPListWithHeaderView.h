#pragma once
// The list of every list with column headers: its lines cut into cells along the visible columns
// of a header, each cell drawn from the text a subclass supplies, in its column's alignment and
// cutting; clicks turned into cell hooks; lines exported as tab-separated records; pages printed
// under a printed copy of the header; the default columns restored on command.
//
// The header is not kept here: GetHeader answers it, and must outlive the view.

#include "framework/lists/CPListView.h"
#include "framework/views/CPView.h"

#include <cstdint>

class CPMenu;

class CPFormattedStream;

// Commands a list with header answers for.
namespace list_command {
constexpr std::int32_t kRestoreDefaultColumns = 600;
}  // namespace list_command

class CPListWithHeaderView : public CPListView {
public:
    // The platform table shows the header's columns and has this list draw its cells.
    CPListWithHeaderView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                         std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                         CPListHeader* header);
    ~CPListWithHeaderView() override;

    virtual CPListHeader* GetHeader() = 0;
    // The line height + 2: the header band of a printed page.
    virtual std::int16_t GetHeaderHeight();
    virtual std::int16_t GetColumnSpacing();
    virtual void SetColumnSeparator(bool on);
    virtual bool HasColumnSeparator();
    // Empties the header, whose refresh then defines its default columns again.
    virtual void RestoreDefaultColumns();
    // Default colours, font 0 size 12 plain.
    virtual void PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line);
    // Empty here.
    virtual void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text);
    virtual void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                          std::uint16_t style, bool selected);
    virtual void HighlightCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect);
    // A click in a cell, the point taken from the column's left edge: true lets the table go on.
    virtual bool AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                                 std::uint16_t modifiers);
    virtual void HandleCellContextClick(std::int32_t line, std::int16_t columnId, Point point);
    // One record of the visible columns' texts (line from 1); a text that cannot be had is skipped.
    virtual void ExportLine(std::int32_t line, CPFormattedStream& stream);
    // Lines from 0, in the array's order.
    virtual void ExportLines(const CPLineArray& lines, CPFormattedStream& stream);
    virtual void ExportSelectedLines(CPFormattedStream& stream);
    // Rows dragged out carry what a copy of them writes.
    void WriteDragText(const CPLineArray& lines, CPFormattedStream& stream) override;
    // Never redraws.
    void MoveBy(std::int32_t dh, std::int32_t dv, bool redraw) override;
    // Nothing here.
    virtual void DrawColumnSeparators(CPGraphicEnv* env, const Rect& rect);

    // The visible columns' cells, for a printed line.
    virtual void DrawRow(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected);
    virtual void HighlightRow(CPGraphicEnv* env, std::int32_t line, const Rect& rect);
    void DrawLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) override;
    void HighlightLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect) override;
    bool HandleClick(std::int32_t line, Point point, bool doubleClick, std::uint16_t modifiers) override;
    void HandleContextClick(std::int32_t line, Point point) override;
    // 16 selects every line, 600 restores the default columns.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // Pages carry the header band at their top.
    void GetPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& flag) override;
    void PrintPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page) override;
    void DrawPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page) override;
    using CPListView::DrawPage;
    using CPListView::PrintPage;

protected:
    // What DrawCell does with the text it got: `textWidth`, the text's width in the environment's
    // font, is measured when -1 and kept by the caller, so that a text drawn again is not
    // measured again (a text that fits is then neither cut nor measured).
    void DrawCellText(CPGraphicEnv* env, ConstStringPtr text, std::int16_t& textWidth, const Rect& rect,
                      std::uint16_t style, bool selected);
    // The width a cell's text may take in the cell.
    static std::int16_t CellTextRoom(const Rect& rect);

    bool mColumnSeparator = false;

private:
    // The walk of DrawRow and HighlightRow over the visible columns.
    template <typename Cell>
    void WalkCells(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected, Cell cell);
    // The highlight colour for a selected line while the table has the focus or the look is on.
    bool ShowsSelectedText(bool selected);

    void ListPrepareCellDrawing(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                                std::int32_t line) override;
    void ListDrawCell(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame, std::int32_t line,
                      std::int16_t columnId, const platform::ShortRect& cell, std::uint16_t style,
                      bool highlighted) override;
};

// The small view in the corner above a list's vertical scroller, showing "list_display.tiff";
// the application's corner views derive from it and answer its clicks.
class CPListWithHeaderDisplayView : public CPView {
public:
    CPListWithHeaderDisplayView(CPListWithHeaderView* listView, std::uint32_t id);
    ~CPListWithHeaderDisplayView() override;

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    virtual void Activate();
    virtual void Deactivate();

    CPListWithHeaderView* GetListView() const { return mListView; }

    // The corner menu; the base's is empty.
    virtual void BuildMenu(CPMenu& menu);
    // The item chosen in the menu BuildMenu made (0 when dismissed; a sub-menu's item with its id
    // and index). The base does nothing.
    virtual void ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem);

protected:
    // BuildMenu's menu popped up at the point, the choice handed to ChooseMenuItem.
    void PopUpMenu(PanePoint point);

private:
    CPListWithHeaderView* mListView;
};
