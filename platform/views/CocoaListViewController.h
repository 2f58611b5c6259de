#pragma once
// The platform side of a framework list, free of Qt: a table that holds no row data. It keeps
// the row count, the selection, the scrolling and the row height in step with the framework
// list, builds its columns from the list's column header, draws every cell through the list,
// and writes the user's column moves, resizes and sort clicks back to the header.
//
// Rows are the table's 0-based rows. Column identifiers are the column ids in decimal.

#include "platform/views/CocoaViewController.h"
#include "platform/views/ListViewClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CocoaNSTableView;
class CocoaNSTableHeaderView;

// Grid line bits of the table's grid style.
namespace list_grid {
constexpr std::uint32_t kVertical = 1;
constexpr std::uint32_t kHorizontal = 2;
}  // namespace list_grid

class CocoaListViewController : public CocoaViewController, public ListColumnsTable {
public:
    // The frame is not used: the pane's place in its container sizes the view afterwards.
    CocoaListViewController(PaneClient* pane, ListViewClient* list, ListHeaderClient* header, const ViewRect& frame);
    ~CocoaListViewController() override;

    // None also detaches the list and its header: nothing is called any more.
    void SetCPPane(PaneClient* pane) override;
    // The list that draws the cells.
    void UseWithHeaderView(ListViewClient* listWithHeader);

    // Rows.
    std::int32_t NumberOfLines() const;
    // Never below 0; the scroll bars hide when not needed exactly when the rows overflow the view.
    void SetNbOfLines(std::int32_t count);
    void AddLines(std::int32_t count);
    void RemoveLines(std::int32_t count);
    // Rows taken in or out at a row, the selection staying on the rows that stay; a row past the
    // end is the end.
    void InsertLinesAt(std::int32_t row, std::int32_t count);
    void RemoveLinesAt(std::int32_t row, std::int32_t count);
    // Every row is drawn anew, its background too.
    void Refresh() override;
    // Only the row's band of the visible rows; false for a row the list does not have.
    bool RefreshLine(std::int32_t row);
    std::int16_t LineHeight() const;
    void SetLineHeight(std::int16_t height);

    // Selection. Selecting a row adds it when the table takes several selected rows (as it
    // does after creation), else it replaces the selection.
    void SetAllowsMultipleSelection(bool allows);
    bool AllowsMultipleSelection() const;
    void SelectLine(std::int32_t row, bool on);
    void SelectOneLine(std::int32_t row, bool on);
    void SelectAllLines(bool on);
    bool IsLineSelected(std::int32_t row) const;
    // Increasing.
    std::vector<std::int32_t> SelectedLines() const;
    void ShowSelection();
    // Selected rows keep the focused look when the table is not focused.
    void SetAlwaysActiveLook(bool on) { mAlwaysActiveLook = on; }
    bool AlwaysActiveLook() const { return mAlwaysActiveLook; }

    // In the coordinates of the controller's view: the row under the point (false for none)
    // and a row's rectangle (false past the rows).
    bool LineAtPoint(std::int16_t h, std::int16_t v, std::int32_t& row) const;
    bool LineRect(std::int32_t row, ShortRect& rect) const;

    // Scrolling. Visible lines are 0 when the row height is not positive.
    std::int32_t FirstVisibleLine() const;
    std::int32_t LastVisibleLine() const;
    void ScrollTo(std::int32_t row);
    void ScrollBy(std::int32_t count);
    void ScrollToTop();
    void ScrollToBottom();
    void SaveScrollPosition();
    void RestoreScrollPosition();
    ViewPoint GetScrollPosition() const;

    // Columns.
    void SortColumn(std::string_view key, bool ascending) override;
    void ResetAllColumns() override;
    void SetLineSeparator(bool on);
    void SetColumnSeparator(bool on);
    void SetUsesAlternatingRowBackground(bool on);
    std::uint32_t GridStyle() const { return mGridStyle; }
    std::int16_t ColumnSpacing() const;
    // The next pointer movement asks the list for its cursor again.
    void CursorChanged();
    ListHeaderClient* ListHeader() const { return mHeader; }

    bool HasHeader() const { return mHasHeader; }
    void SetHasHeader(bool hasHeader) { mHasHeader = hasHeader; }
    void SetNumberOfLines(std::int32_t count);
    bool DrawingEnabled() const { return mDrawingEnabled; }
    void SetDrawingEnabled(bool enabled) { mDrawingEnabled = enabled; }
    std::int32_t CurrentDrawingLine() const { return mCurrentDrawingLine; }
    void SetCurrentDrawingLine(std::int32_t row) { mCurrentDrawingLine = row; }
    bool DontResize() const { return mDontResize; }
    void SetDontResize(bool dontResize) { mDontResize = dontResize; }
    ViewPoint SavedScrollPoint() const { return mSavedScrollPoint; }
    void SetSavedScrollPoint(ViewPoint point) { mSavedScrollPoint = point; }

    // The view shown above the vertical scroller, beside the header; the table keeps it.
    void SetCornerView(PlatformView* view);
    // The table is the focused view of its window.
    bool TableHasFocus() const;

    // The number that names this controller in the rows it lets be dragged; unique among the
    // live controllers of every running program.
    std::int64_t Identity() const { return mIdentity; }
    ListViewClient* GetListView() const { return mList; }
    ListViewClient* GetListWithHeaderView() const { return mListWithHeader; }
    CocoaNSTableView* GetTableView() const;
    CocoaNSTableHeaderView* GetHeaderView() const;

    // What the table and its header tell.
    void ColumnClicked(int column);
    void ColumnMoved(int oldPosition, int newPosition);
    void ColumnResized(int column, int width);
    void SelectionChange();
    void Resize();
    // The rows (0-based, increasing) moved by a drop of the source's rows on the target row;
    // false when the drop is refused.
    bool AcceptDrop(bool hasSource, std::int64_t source, const std::vector<std::int64_t>& rows, std::int32_t target);

    struct Impl;

private:
    void ApplySortIndicator();
    void SetGridBit(std::uint32_t bit, bool on);
    void SelectRow(std::int32_t row, bool on, bool alone);

    std::unique_ptr<Impl> mImpl;
    ListViewClient* mList;
    ListViewClient* mListWithHeader = nullptr;
    ListHeaderClient* mHeader;
    bool mHasHeader;
    bool mDrawingEnabled = true;
    std::int32_t mCurrentDrawingLine = -1;
    bool mDontResize = false;
    ViewPoint mSavedScrollPoint;
    bool mObservesSelection = true;
    std::int64_t mIdentity;
    std::string mSortKey;
    bool mSortAscending = true;
    std::uint32_t mGridStyle = 0;
    bool mAlwaysActiveLook = false;
};

}  // namespace platform
