#pragma once
// The column headers of a list drawn by the framework itself: on printed pages and in the
// application's header panes (on screen the platform table draws its own). It follows its
// header's 'LSTH' broadcasts, fits the columns to its width, and lets the user resize and move
// columns and click their titles with the mouse.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/views/CPView.h"

#include <cstdint>

class CPListHeader;
class CPListView;
class CPListWithHeaderView;

class CPListHeaderView : public CPListener, public CPView {
public:
    // Listens to the header, which it does not own and which must outlive it.
    CPListHeaderView(CPListHeader* header, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                     const PaneRect& frame, std::uint32_t resizeFlags);
    ~CPListHeaderView() override;

    // 'LSTH' of its header only: 1, 3, 4 and 7 fit the columns to the width; 5, 6 and 9 fit the
    // header when the view is wider than 10; 8 redraws.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    virtual CPListHeader* GetHeader();
    virtual CPListView* GetListView() = 0;
    virtual CPPane* GetListPane();
    virtual void InvalidateList();
    // Font 0, size 9, plain.
    virtual void PrepareTitleDrawing(CPGraphicEnv* env);
    // The form of a title a cell shows: the text between "[" and the title's last character, else
    // the text before "(" without its surrounding blanks, else the whole title.
    static void ShortTitle(ConstStringPtr title, StringPtr shown);
    // The short title in the cell: its alignment and cutting by the style, the sort mark's room
    // kept in a pressed cell, nothing for a picture title.
    virtual void DrawColumnHeader(CPGraphicEnv* env, std::int16_t index, std::int16_t columnId, ConstStringPtr title,
                                  std::uint16_t style, bool pressed, bool secondState, const Rect& rect);
    virtual void InvalidateColumn(std::int16_t index);
    virtual bool ColumnClicked(CPPane* pane, Point position, std::uint16_t modifiers, std::int16_t index);
    virtual bool ColumnContextClicked(CPPane* pane, Point position, std::uint16_t modifiers, std::int16_t index);
    // The column's right edge follows the mouse, within the column's limits, until the release.
    virtual void TrackColumnResize(CPGraphicEnv* env, std::int16_t index, Point point);
    // The column's outline follows the mouse; released over another column, it moves there.
    virtual void TrackColumnMove(CPGraphicEnv* env, std::int16_t index, Point point);
    virtual bool GetColumnToolTip(std::int16_t index, std::int16_t columnId, StringPtr text);
    // Nothing while printing.
    virtual void Redraw();
    // The header as the top band of a printed page, the columns fitted to the page's width.
    virtual void PrintHeader(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect);
    // The printed band, framed, with the columns as they stand.
    void DrawPrintedBand(CPPrintDoc* document, CPGraphicEnv* env, const Rect& band);
    // Only the columns that meet the area to draw.
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    virtual void Activate();
    virtual void Deactivate();
    // Kind 7 over an edge that resizes, 5 over a column's body that can be dragged, else the arrow.
    void AdjustCursor(PanePoint point, PaneRect& area) override;
    virtual bool GetToolTip(PanePoint point, CPPString& text, PaneRect& area);
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    // An edge starts a resize; elsewhere the click's kind decides.
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    // Fits the columns to the width; the height is not used.
    virtual void FitHeader(std::int16_t width, std::int16_t height);
    // The columns fitted to the width they have on screen: the list's that shows them, else this
    // view's.
    void FitToShownWidth();
    // A resized view refits its columns at once.
    void FrameChanged(std::int32_t width, std::int32_t height) override;

protected:
    // The column under the point, its left edge and width; false past the last column.
    bool ColumnAt(std::int16_t h, std::int16_t& index, std::int16_t& left, std::int16_t& width);
    // The nearest visible column before the index; 0 when none.
    std::int16_t VisibleColumnBefore(std::int16_t index);
    // Elastic columns and those whose minimum is their maximum keep their width.
    bool CanResize(std::int16_t index);

private:
    CPListHeader* mHeader;
};

// The header printed at the top of each page of a list with header, in the font of its cells.
class CPListHeaderPrintView : public CPListHeaderView {
public:
    CPListHeaderPrintView(CPListHeader* header, CPListWithHeaderView* listView, const PaneRect& frame);

    CPListView* GetListView() override;
    // The cells' font: the list's drawing preparation of line 0.
    void PrepareTitleDrawing(CPGraphicEnv* env) override;

private:
    CPListWithHeaderView* mListView;
};
