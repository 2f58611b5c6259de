#pragma once
// The framework's list pane: a list whose lines follow its source, shown through the platform
// table. It keeps the table's line count, selection and scrolling, turns the table's keys,
// clicks, drags and commands into its own operations, and prints its lines page by page. What
// a line shows is left to its drawing hooks, which subclasses fill.
//
// Lines count from 0 in selection, scrolling, geometry and moves, and from 1 in the drawing
// and printing hooks. Lists of lines travel as arrays of 64-bit line numbers.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/lists/CPList.h"
#include "framework/views/CPDragDrop.h"
#include "framework/views/CPPane.h"
#include "framework/views/CPViewMarkers.h"
#include "platform/views/ListViewClient.h"

#include <cstdint>
#include <string>
#include <vector>

class CPGraphicEnv;
class CPListHeader;

namespace platform {
class CocoaListViewController;
}  // namespace platform

static_assert(sizeof(long) == 8, "lines travel as 64-bit numbers");
using CPLineArray = CPArray_T<long>;
// The rectangles a drag shows of its lines.
using CPDragRegion = CPArray_T<Rect>;

// Commands a list answers for.
namespace list_command {
constexpr std::int32_t kSelectAll = 16;
}  // namespace list_command

class CPFormattedStream;

class CPListView : public CPPlatformListView,
                   public CPList,
                   public CPPane,
                   public CPCommandHandler,
                   public CPDroppable,
                   public CPDraggable,
                   public CPBroadcaster,
                   private platform::ListViewClient {
public:
    // Made with its platform table (showing the header's columns when there is a header) and
    // added to the parent, else to the window, else to nothing.
    CPListView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
               std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
               CPListHeader* header = nullptr);
    ~CPListView() override;

    // The table's line count. Setting it never goes below 0 and redraws.
    std::int32_t GetLineCount() override;
    std::int32_t SetLineCount(std::int32_t count) override;
    bool BeginUpdate() override;
    // Also 'CMDN' 1.
    bool EndUpdate() override;
    // At the position (a line from 0; past the end, the end), so that the selection stays on
    // the lines it was on; answers count + position - 1.
    std::int32_t InsertLines(std::int32_t count, std::int32_t position) override;
    // From the position; the new count.
    std::int32_t RemoveLines(std::int32_t count, std::int32_t position) override;
    void LineChanged(std::int32_t index) override;
    void RefreshAllLines() override;

    virtual std::int16_t GetLineHeight();
    virtual void SetLineHeight(std::int16_t height);
    // Selected lines keep the focused look when the table is not focused.
    virtual void SetAlwaysActiveLook(bool on);
    virtual bool HasAlwaysActiveLook();
    virtual void RedrawAll();
    // Selecting adds the line when several may be selected, else replaces the selection.
    // These three then tell that commands may have changed.
    virtual void SelectLine(std::int32_t line, bool selected);
    virtual void SelectOneLine(std::int32_t line);
    virtual void SelectAllLines(bool selected);
    virtual bool IsLineSelected(std::int32_t line);
    virtual void ShowSelection();
    // 'CMDN' 1: windows and tool bars validate their commands again.
    virtual void CommandStatusChanged();
    virtual std::int32_t GetFirstVisibleLine();
    virtual std::int32_t GetLastVisibleLine();
    // A batch change begins (false) or ends (true); nothing here.
    virtual void UpdateModeChanged(bool on);
    // The table draws no focus ring on this platform: nothing to show or hide.
    virtual void SetShowsFocusRing(bool on);
    // The table's rows already span its whole width here: nothing to do.
    virtual void SetFullWidthStyle();
    virtual void SetLineSeparator(bool on);
    virtual bool HasLineSeparator();
    virtual void SetAlternatingRows(bool on);
    virtual bool HasAlternatingRows();
    virtual void SetFirstColumnInset(bool on);

    // Drawing hooks (lines from 1): once before a line's content, its background, its content.
    // Empty here.
    virtual void BeginDrawLine(std::int32_t line);
    virtual void DrawLineBackground(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected);
    virtual void DrawLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected);
    // The translucent selection colour over the rectangle.
    virtual void HighlightLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect);
    // Line from 0.
    virtual void RedrawLine(std::int32_t line);

    virtual void SetSingleSelection(bool single);
    virtual bool HasSelection();
    virtual bool HasSingleSelection();
    // False when no line is selected.
    virtual bool GetFirstSelectedLine(std::int32_t& line);
    // The first selected line at or after the line.
    virtual bool GetNextSelectedLine(std::int32_t& line);
    // Emptied, then filled in increasing order.
    virtual void GetSelectedLines(CPLineArray& lines);
    virtual void GetUnselectedLines(CPLineArray& lines);
    // The selection becomes these lines.
    virtual void SetSelectedLines(const CPLineArray& lines);
    // Lines and the source's items are the same here.
    virtual long LineToItem(long line);
    virtual long ItemToLine(long item);
    virtual void GetSelectedItems(CPLineArray& items);
    virtual void SetSelectedItems(const CPLineArray& items);
    // The point (and the rectangle) in the coordinates of the list's own view.
    virtual bool FindLineAtPoint(Point point, std::int32_t& line);
    virtual bool GetLineRect(std::int32_t line, Rect& rect);

    // A press on a line: true lets the table go on with its own handling.
    virtual bool HandleClick(std::int32_t line, Point point, bool doubleClick, std::uint16_t modifiers);
    virtual void HandleContextClick(std::int32_t line, Point point);

    virtual void ScrollToTop();
    virtual void ScrollToBottom();
    virtual void ScrollBy(std::int32_t lines);
    virtual void ScrollTo(std::int32_t line);
    // The first visible line.
    virtual std::int32_t GetScrollLine();

    // Whether the table lets the user drag lines to move them.
    virtual void SetCanDrag(bool canDrag);
    virtual bool CanDrag();
    // The text lines (from 0) dragged to another program carry: none here; a list with columns
    // writes them as its copy does.
    virtual void WriteDragText(const CPLineArray& lines, CPFormattedStream& stream);
    // The selected lines, in increasing order, moved before the target line.
    virtual void MoveSelectionTo(std::int32_t target);
    // Each line moved through the source, the moved lines keeping their order; nothing when
    // the target lies past the last line.
    virtual void MoveLinesTo(const CPLineArray& lines, std::int32_t target);

    // Command 16 (select all) is always enabled; every other one is left to the next handler.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // Drag items of the framework's drag contract. Their flavours store nothing on this
    // platform: moving lines goes through the table's own drag.
    virtual void SetDragAsOneItem(bool oneItem);
    virtual void SetDragFlag(bool flag);
    // The selected lines, or 1 when they go as one item.
    virtual std::int16_t CountDragItems();
    virtual void AddDragItem(CPDragRef drag, std::int16_t item);
    virtual void AddLineFlavours(CPDragRef drag, CPDragItemRef item, std::int32_t line);
    virtual void AddLinesFlavours(CPDragRef drag, CPDragItemRef item, const CPLineArray& lines);
    // The rectangles of the selected lines that are visible.
    virtual void GetDragRegion(CPDragRef drag, CPDragRegion& region);
    virtual void AddDragRect(CPDragRegion& region, const Rect& rect);
    virtual void Beep();
    // Only when the list takes its own drops and the item names it.
    virtual bool IsDragFromSelf(CPDragRef drag, CPDragItemRef item);
    virtual void ClearDropTarget();
    virtual bool AcceptsDrop(CPDragRef drag, CPDragItemRef item);
    bool AcceptsDrag(CPDragRef drag, CPDragItemRef item) override;
    using CPDroppable::CountDragItems;

    // Printing whole lines per page (lines from 1).
    virtual std::int32_t LinesPerPage(const Rect& pageRect);
    // Pages 1 to as many as the lines need; the flag false.
    void GetPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& flag) override;
    void GetPrintPageRange(const PaneRect& pageRect, std::uint16_t& first, std::uint16_t& last,
                           bool& flag) override;
    // Page 1 starts the printing over at line 1; a later page goes on where the last one ended.
    virtual std::int32_t FirstLineOfPage(std::int32_t page);
    virtual std::int32_t LastLineOfPage(const Rect& pageRect, std::int32_t first);
    // DrawPage, every exception dropped (the page stays as drawn so far).
    virtual void PrintPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page);
    // Only while printing: the page's lines, each one line high down the page, with light grey
    // separators between them when the list shows separators.
    virtual void DrawPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page);
    // A page of a print job: the list's own page drawing, for that page's number.
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    using CPPane::DrawPage;
    using CPPane::PrintPage;

    // Home and End scroll; page and arrow keys move the selection (Shift-arrows extend it).
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    // A scroll request: the lines scroll by the opposite of the amount when the flag is set.
    virtual void HandleScroll(std::int32_t unused1, std::int32_t unused2, bool scroll, std::int32_t amount);
    void Scroll(std::int32_t unused1, std::int32_t unused2, bool vertical, std::int32_t amount) override;
    void CursorChanged() override;

    platform::CocoaListViewController* GetListController() const;

protected:
    // What the platform table calls back; a list with header has it draw the cells too.
    platform::ListViewClient* AsListClient() { return this; }

    std::int32_t mNextLineToPrint = 0;
    bool mLineSeparator = false;
    bool mAlternatingRows = true;
    bool mFirstColumnInset = false;
    bool mAlwaysActiveLook = false;
    bool mCanDrag = false;
    bool mDragAsOneItem = false;
    // What the cells of a list with header use: the text's inset and vertical offset.
    std::int16_t mCellTextInset = 4;
    std::int16_t mTextVerticalOffset = 0;

private:
    // The walk of MoveLinesTo; the lines deselected one by one as they move when asked.
    void MoveLines(const CPLineArray& lines, std::int32_t target, bool deselect);

    bool ListClick(std::int32_t row, std::int16_t v, std::int16_t h, bool doubleClick,
                   std::uint16_t modifiers) override;
    void ListContextClick(std::int32_t row, std::int16_t v, std::int16_t h) override;
    bool ListHandleKey(unsigned char key, std::uint16_t modifiers) override;
    bool ListValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ListProcessCommand(std::int32_t command) override;
    bool ListCanDrag() override;
    std::string ListDragText(const std::vector<std::int64_t>& rows) override;
    void ListMoveLines(const std::vector<std::int64_t>& rows, std::int32_t target) override;
    // Each file offered to AcceptsDrop as one item of a drag record.
    bool ListDropFiles(const std::vector<std::string>& paths) override;
    // The text offered to AcceptsDrop as the one item of a drag record.
    bool ListDropText(const std::string& text) override;
    void ListSelectionChanged() override;
    void ListBeginDrawLine(std::int32_t line) override;
    void ListDrawLineBackground(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                                std::int32_t line, const platform::ShortRect& row, bool highlighted) override;
    void ListDrawLine(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame, std::int32_t line,
                      const platform::ShortRect& row, bool highlighted) override;
    // Cells are drawn by a list with header; this list draws whole lines.
    void ListPrepareCellDrawing(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                                std::int32_t line) override;
    void ListDrawCell(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame, std::int32_t line,
                      std::int16_t columnId, const platform::ShortRect& cell, std::uint16_t style,
                      bool highlighted) override;
    void ListAdjustCursor(std::int16_t h, std::int16_t v, platform::ShortRect& valid) override;
    bool ListHelpText(std::int16_t h, std::int16_t v, unsigned char* text, platform::ShortRect& area) override;
};
