#pragma once
// The four panes of a table view: the corner, the two header strips and the grid of cells. They
// draw the table through its headers and turn the mouse into selections, resizing, opening and
// pop-up menus; every size, setting and the selection itself stay in the table view. The panes
// keep only what a mouse action in progress needs.
//
// A strip of orientation 1 runs along the top (its entries side by side), orientation 0 down the
// left side. Every entry of a strip has the same extent: the column width or the row height.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/views/CPView.h"

#include <cstdint>

class CPMenu;
class CPTable;
class CPTableHeader;
class CPTableTopLeft;
class CPTableView;

// A text's fitting size in the font: its width + 10, and the font's line height × 1.3.
void MeasureTableText(CPGraphicEnv& env, std::int16_t font, std::int16_t size, std::uint8_t style, ConstStringPtr text,
                      std::int16_t& width, std::int16_t& height);

class CPTableTopLeftView : public CPView, public CPListener {
public:
    // Registers with the table view as its corner.
    CPTableTopLeftView(CPTableView& tableView, CPTableTopLeft* corner, CPPaneContainer* parent, std::uint32_t id,
                       std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    ~CPTableTopLeftView() override;

    CPTableView* GetTableView() const { return mTableView; }
    // The header background; on screen, the pop-up triangle too.
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // Pops up the table view's menu followed by the strips' items.
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    CPTableView* mTableView;
    CPTableTopLeft* mCorner;
};

class CPTableHeaderView : public CPScrollingView, public CPListener {
public:
    static constexpr std::int16_t kLeft = 0;
    static constexpr std::int16_t kTop = 1;

    // Registers with the table view as its strip of that orientation.
    CPTableHeaderView(CPTableView& tableView, std::int16_t orientation, CPTableHeader* header,
                      CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                      std::int32_t width, std::int32_t height);
    ~CPTableHeaderView() override;

    std::int16_t GetOrientation() const { return mOrientation; }
    CPTableView* GetTableView() const { return mTableView; }
    virtual CPTable* GetTable();
    virtual CPTableHeader* GetHeader() { return mHeader; }
    // The swap of the table's axes gives the strip the other header.
    virtual void SetHeader(CPTableHeader* header);
    virtual std::int16_t CountEntries();
    virtual std::int16_t GetEntrySize(std::int16_t entry);
    virtual std::int16_t GetThickness();
    virtual bool IsDividerEntry(std::int16_t entry);
    // The first entry whose end passes the position; false before the first or past the last.
    virtual bool FindEntryAt(std::int32_t position, std::int16_t& entry);
    virtual std::int32_t GetEntryStart(std::int16_t entry);
    // The cursor kind for the position within the entry, and the area where it holds.
    virtual std::int16_t ChooseCursor(std::int16_t entry, std::int32_t start, std::int16_t extent,
                                      std::int32_t position, PaneRect& area);
    virtual void HandleClick(CPGraphicEnv* env, std::int16_t entry, std::int32_t start, std::int16_t extent,
                             std::int32_t position, std::int16_t button, std::int16_t clickCount);
    virtual void TrackSelection(CPGraphicEnv* env, std::int16_t entry, std::int32_t start, std::int16_t extent,
                                std::int32_t position, std::int16_t button);
    virtual void ShowContextMenu(CPGraphicEnv* env, PanePoint point);
    virtual void ResetTracking() { mLastEntry = 0; }
    // Hands the drag of the entry's trailing edge to the platform, which draws the moving line.
    virtual void BeginResize(CPGraphicEnv* env, std::int16_t entry, std::int32_t start, std::int32_t position);
    // The end of that drag: entry 0 is the strip's own thickness.
    virtual void ResizeEntry(CPGraphicEnv* env, std::int16_t entry, std::int16_t size);
    virtual void MeasureEntries(std::int16_t& width, std::int16_t& height);
    virtual void MeasureEntry(std::int16_t entry, std::int16_t& width, std::int16_t& height);
    virtual void OpenEntry(std::int16_t entry);
    virtual void DrawEntryCell(CPGraphicEnv* env, std::int16_t entry, bool highlighted);
    virtual void DrawEntryContent(CPGraphicEnv* env, std::int16_t entry, const Rect& rect);
    // The strip's own items of the corner menu: none here.
    virtual std::int16_t AddMenuItems(CPMenu& menu);
    virtual void HandleMenuItem(std::int16_t item);
    virtual std::int16_t BuildContextMenu(CPMenu& menu);
    virtual void HandleContextMenuChoice(std::int16_t item);
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The entry's rectangle in the strip's image.
    Rect GetEntryRect(std::int16_t entry);
    std::int16_t GetLastEntry() const { return mLastEntry; }

    void AdjustCursor(PanePoint point, PaneRect& area) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    // On screen every entry the update meets; printing, the entries of the table view's page.
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;

private:
    bool IsResizable();
    // The position along the strip's axis.
    std::int32_t Along(PanePoint point) const { return mOrientation == kTop ? point.h : point.v; }
    void DrawEntry(CPGraphicEnv* env, std::int16_t entry, const Rect& rect, bool highlighted);
    void SelectEntry(std::int16_t entry);

    std::int16_t mOrientation;
    CPTableView* mTableView;
    CPTableHeader* mHeader;
    std::int16_t mLastEntry = 0;
    std::int16_t mPressH = 0;
    std::int16_t mPressV = 0;
    std::uint16_t mModifiers = 0;
    PanePoint mClickPoint{};
};

class CPTableCellsView : public CPScrollingView, public CPListener {
public:
    // Registers with the table view as its grid.
    CPTableCellsView(CPTable& table, CPTableView& tableView, CPPaneContainer* parent, std::uint32_t id,
                     std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    ~CPTableCellsView() override;

    CPTableView* GetTableView() const { return mTableView; }
    virtual std::int16_t CountLeftEntries();
    virtual std::int16_t CountTopEntries();
    virtual std::int16_t GetLineCount();
    virtual std::int32_t GetTotalHeight();
    virtual std::int32_t GetTotalWidth();
    virtual std::int16_t GetRowHeight(std::int16_t entry);
    virtual std::int16_t GetColumnWidth(std::int16_t entry);
    virtual bool IsDividerColumn(std::int16_t top);
    virtual bool IsDividerRow(std::int16_t left);
    virtual void TrackClick(CPGraphicEnv* env, std::int16_t top, std::int16_t left, std::int16_t button,
                            std::int16_t clickCount);
    virtual void ShowContextMenu(CPGraphicEnv* env, std::int16_t top, std::int16_t left, PanePoint point);
    virtual void ResetTracking();
    // "Cellule".
    virtual bool GetCellName(std::int16_t top, std::int16_t left, StringPtr text);
    virtual std::int16_t OpenCell(std::int16_t top, std::int16_t left, std::int16_t valueLine, bool open);
    virtual std::int16_t BuildContextMenu(CPMenu& menu, std::int16_t top, std::int16_t left);
    virtual void HandleContextMenuChoice(std::int16_t item);
    virtual void BeginEntry(CPTableHeader* header, std::int16_t entry);
    virtual void EndEntry(CPTableHeader* header, std::int16_t entry);
    virtual void RedrawCell(CPGraphicEnv* env, std::int16_t top, std::int16_t left, bool highlighted);
    virtual void DrawCell(CPGraphicEnv* env, CPTableHeader* header, std::int16_t entry, std::int16_t otherIndex,
                          const Rect& rect, bool relief);
    virtual void DrawCellLine(CPGraphicEnv* env, CPTableHeader* header, std::int16_t entry, std::int16_t otherIndex,
                              std::int16_t line, const Rect& rect, bool relief);
    virtual bool HasCellMark(CPTableHeader* header, std::int16_t entry, std::int16_t otherIndex);
    virtual void MeasureCells(std::int16_t& width, std::int16_t& height);
    virtual void MeasureCell(CPTableHeader* header, std::int16_t entry, std::int16_t otherIndex, std::int16_t& width,
                             std::int16_t& height);
    virtual void MeasureCellLine(CPTableHeader* header, std::int16_t entry, std::int16_t otherIndex,
                                 std::int16_t line, std::int16_t& width, std::int16_t& height);
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    // Asked when a press on a selected cell moves to another cell; no drag starts here.
    virtual void CheckDragStart(CPGraphicEnv* env, std::int16_t top, std::int16_t left, bool& started);
    // Fills a drag item with the table's text: value line 1 without titles, as 'TEXT'.
    virtual void DragText(CPDragRef drag, CPDragItemRef item);
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The cell's rectangle in the grid's image.
    Rect GetCellRect(std::int16_t top, std::int16_t left);
    // The cell under a point of the image; false outside every cell.
    bool FindCellAt(PanePoint point, std::int16_t& top, std::int16_t& left);

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // The strips follow: the top one horizontally, the left one vertically.
    void SetScrollPosition(std::int32_t h, std::int32_t v, bool redraw) override;
    void ScrollBy(std::int32_t dh, std::int32_t dv, bool redraw) override;

private:
    // The grid's lines and cells for visible columns [firstTop, lastTop] and rows [firstLeft,
    // lastLeft], entry (firstTop, firstLeft) drawn at the origin.
    void DrawRange(CPGraphicEnv* env, std::int16_t firstTop, std::int16_t lastTop, std::int16_t firstLeft,
                   std::int16_t lastLeft, Point origin, bool onScreen);
    void DrawCellAt(CPGraphicEnv* env, std::int16_t top, std::int16_t left, const Rect& rect, bool onScreen);
    void ReachCell(std::int16_t top, std::int16_t left);

    CPTable* mTable;
    CPTableView* mTableView;
    std::int16_t mLastTop = 0;
    std::int16_t mLastLeft = 0;
    std::uint16_t mModifiers = 0;
    PanePoint mClickPoint{};
};
