#pragma once
// The panes of a data viewer: the top strip, the column header and its view, the corner view with
// the presentation menu, the list of rows and the bottom strip with the counts. Each enters
// itself in its viewer when built and leaves when destroyed; columns come from the viewer's
// provider, and the viewer's font and sort drive what they show.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListHeaderView.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "framework/views/CPDrawnViews.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class CPTextFontsMenu;
class CPTextSizesMenu;

// The bottom strip's texts.
namespace data_viewer_text {
constexpr std::int16_t kCountList = 285;
constexpr std::int16_t kOneLine = 1;
constexpr std::int16_t kLines = 2;
}  // namespace data_viewer_text

class CPDataViewerTopView : public CPWindowHeaderView {
public:
    CPDataViewerTopView(CPDataViewer* viewer, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                        std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                        std::uint32_t resizeFlags);
    ~CPDataViewerTopView() override;

private:
    CPDataViewer* mViewer;
};

// The columns the provider describes; the sort is the viewer's.
class CPDataViewerHeader : public CPListHeader {
public:
    explicit CPDataViewerHeader(CPDataViewer* viewer) : mViewer(viewer) {}

    // The stored columns, then a refresh against the provider.
    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    CPListView* GetListView() override;
    // Defines the provider's columns, takes the stored font as the viewer's, then refreshes.
    void Refresh() override;
    bool GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending) override;
    bool SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending) override;
    // Visibility is chosen in the corner view's menu instead.
    bool HandleColumnContextClick(CPPane* pane, Point position, std::int16_t index) override;

private:
    CPDataViewer* mViewer;
};

class CPDataViewerHeaderView : public CPListHeaderView {
public:
    CPDataViewerHeaderView(CPDataViewer* viewer, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                           const PaneRect& frame, std::uint32_t resizeFlags);
    ~CPDataViewerHeaderView() override;

    // The viewer's font or sort changed: redrawn.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    CPListView* GetListView() override;
    // Black, the rows' font; on screen at most size 12.
    void PrepareTitleDrawing(CPGraphicEnv* env) override;

private:
    CPDataViewer* mViewer;
};

// The corner view: a click opens the presentation menu (columns, font, size, layouts).
class CPDataViewerDisplayView : public CPListWithHeaderDisplayView {
public:
    CPDataViewerDisplayView(CPDataViewer* viewer, std::uint32_t id);
    ~CPDataViewerDisplayView() override;

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;

private:
    CPDataViewer* mViewer;
    std::unique_ptr<CPTextFontsMenu> mFontsMenu;
    std::unique_ptr<CPTextSizesMenu> mSizesMenu;
};

class CPDataViewerListView : public CPListWithHeaderView {
public:
    // Takes the viewer's rows as its lines; several lines may be selected.
    CPDataViewerListView(CPDataViewer* viewer, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                         std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                         std::uint32_t resizeFlags);
    ~CPDataViewerListView() override;

    virtual CPDataViewerHeaderView* GetHeaderView();
    virtual void SetPrintPage(const CPDataViewerPageInfos& page);
    // The selected records written by the provider as 'TEXT', added to the drag item.
    virtual void AddSelectionToDrag(CPDragRef drag, CPDragItemRef item);

    // The viewer's font or sort redraws everything; the rows array is followed as a list's source.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // Only while sorted on the user's order ascending; otherwise a beep.
    void MoveLine(std::int32_t from, std::int32_t to) override;
    // The page's line height while printing.
    std::int16_t GetLineHeight() override;
    void CommandStatusChanged() override;
    void BeginDrawLine(std::int32_t line) override;
    void DrawLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) override;
    bool HandleClick(std::int32_t line, Point point, bool doubleClick, std::uint16_t modifiers) override;
    void HandleContextClick(std::int32_t line, Point point) override;
    // Deletes through the viewer instead of beeping.
    void Beep() override;
    bool IsDragFromSelf(CPDragRef drag, CPDragItemRef item) override;
    bool AcceptsDrop(CPDragRef drag, CPDragItemRef item) override;
    // Under the viewer's header view, which prints its own band, the rows alone in their frame.
    void PrintPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page) override;
    using CPListWithHeaderView::PrintPage;
    std::int32_t FirstLineOfPage(std::int32_t page) override;
    std::int32_t LastLineOfPage(const Rect& pageRect, std::int32_t first) override;
    // Return runs 951 and leaves the key to the window; Delete runs 952, the viewer's when the view
    // does not take it, and keeps the key.
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    CPListHeader* GetHeader() override;
    void PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) override;
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    // The user's order column as a badge with its number.
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;
    bool AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                         std::uint16_t modifiers) override;
    void HandleCellContextClick(std::int32_t line, std::int16_t columnId, Point point) override;
    void ExportLine(std::int32_t line, CPFormattedStream& stream) override;

    CPDataViewer* GetViewer() const { return mViewer; }

private:
    bool SortedOnUserOrder();
    // A cell's text as the screen shows it in that room: cut to fit, with its width in the rows'
    // font, worked out once for as long as the font stays.
    struct ShownText {
        std::string text;
        std::int16_t width = 0;
    };
    const ShownText& ScreenCellText(CPGraphicEnv* env, ConstStringPtr text, std::int16_t room, std::uint16_t style);

    CPDataViewer* mViewer;
    std::int16_t mFontNumber = 0;
    std::int16_t mFontSize = 12;
    CPDataViewerPageInfos mPrintPage;
    std::unordered_map<std::string, ShownText> mShownTexts;
    std::int16_t mWidthsFontNumber = 0;
    std::int16_t mWidthsFontSize = 0;
};

class CPDataViewerBottomView : public CPView, public CPListener {
public:
    CPDataViewerBottomView(CPDataViewer* viewer, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                           std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                           std::uint32_t resizeFlags);
    ~CPDataViewerBottomView() override;

    // "^1 lignes, ^2 sélectionnée(s)" at the left.
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    // The viewer redraws it itself (Refresh).
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The text drawn.
    void GetCountText(StringPtr text);

private:
    CPDataViewer* mViewer;
};
