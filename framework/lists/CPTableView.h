#pragma once
// The pane that shows a table as a spreadsheet: its display settings, its selection, its corner
// menu, the copy and text export of its values, its commands and its pages. The platform table
// places the corner, the two header strips and the grid and scrolls them together; this view
// answers it the sizes.
//
// A strip shows one of the table's two headers: the top strip the visual columns, the left strip
// the visual rows. With the row axis 0 the left strip shows the table's rows.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/lists/CPTableBuffer.h"
#include "framework/lists/CPTableDisplayInfos.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPPane.h"
#include "platform/views/TableViewClient.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPFormattedStream;
class CPMenu;
class CPTable;
class CPTableCellsView;
class CPTableHeader;
class CPTableHeaderView;
class CPTableTopLeft;
class CPTableTopLeftView;
class CPTextFontsMenu;
class CPTextSizesMenu;

namespace platform {
class CocoaTableViewController;
}

// 'TABV' messages of a table view, besides the selection's 11.
namespace cp_table_view_message {
constexpr std::int32_t kDisplayInfos = 1;         // the record the caller passed
constexpr std::int32_t kLeftHeaderSize = 2;       // CPTableSizeRecord: size
constexpr std::int32_t kTopHeaderSize = 3;        // size
constexpr std::int32_t kColumnWidth = 4;          // column entry, size
constexpr std::int32_t kRowHeight = 5;            // row entry, size
constexpr std::int32_t kLeftHeaderLimits = 6;     // minimum, maximum
constexpr std::int32_t kTopHeaderLimits = 7;      // minimum, maximum
constexpr std::int32_t kCellLimits = 8;           // minimum, maximum
constexpr std::int32_t kRedraw = 9;
constexpr std::int32_t kLineCount = 10;           // two i16: old count, new count
}  // namespace cp_table_view_message

// Each size message fills only the fields it names.
struct CPTableSizeRecord {
    std::int16_t column;
    std::int16_t row;
    std::int16_t size;
    std::int16_t minimum;
    std::int16_t maximum;
};

// Commands a table view answers for.
namespace table_command {
constexpr std::int32_t kCopy = 13;
constexpr std::int32_t kExport = 501;
constexpr std::int32_t kOpenCell = 900;
constexpr std::int32_t kOpenTopEntry = 901;
constexpr std::int32_t kOpenLeftEntry = 902;
constexpr std::int32_t kOpenEntry = 903;
constexpr std::int32_t kShowCell = 905;
constexpr std::int32_t kShowTopEntry = 906;
constexpr std::int32_t kShowLeftEntry = 907;
constexpr std::int32_t kShowEntry = 908;
constexpr std::int32_t kDefaultSizes = 909;
}  // namespace table_command

// The panes' ids.
namespace table_pane_id {
constexpr std::uint32_t kCorner = 1000;
constexpr std::uint32_t kTopStrip = 1001;
constexpr std::uint32_t kLeftStrip = 1002;
constexpr std::uint32_t kCells = 1003;
}  // namespace table_pane_id

// One printed page: the visual columns and rows it shows and their sizes.
struct CPTableViewPrintInfos {
    std::uint16_t firstColumn = 1;
    std::uint16_t firstRow = 1;
    std::uint16_t columnCount = 0;
    std::uint16_t rowCount = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// The pane base of the table views.
class CPPlatformTableView : public CPPane {
public:
    ~CPPlatformTableView() override = default;
};

class CPTableView : public CPPlatformTableView,
                    public CPCommandHandler,
                    public CPBroadcaster,
                    public CPListener,
                    public CPTableSelectionView,
                    private platform::TableViewClient {
public:
    // Orientations.
    static constexpr std::int16_t kLeft = 0;
    static constexpr std::int16_t kTop = 1;

    // The view joins `other` when given, else `parent`.
    CPTableView(CPTable& table, CPTableTopLeft* corner, CPTableHeader* topHeader, CPTableHeader* leftHeader,
                CPPaneContainer* parent, CPPaneContainer* other, std::uint32_t id, std::int32_t left,
                std::int32_t top, std::int32_t width, std::int32_t height);
    ~CPTableView() override;

    // The corner, the two strips and the grid, laid out at once.
    virtual void CreatePanes();
    virtual CPTable* GetTable() { return mTable; }
    CPTableTopLeft* GetTopLeftObject() const { return mCorner; }
    virtual void SetTopLeftView(CPTableTopLeftView* view) { mTopLeftView = view; }
    virtual CPTableTopLeftView* GetTopLeftView() { return mTopLeftView; }
    // A strip showing the table's rows sets the row axis to its orientation.
    virtual void SetHeaderView(std::int16_t orientation, CPTableHeaderView* strip);
    virtual CPTableHeaderView* GetHeaderView(std::int16_t orientation);
    virtual void SetCellsView(CPTableCellsView* view) { mCellsView = view; }
    virtual CPTableCellsView* GetCellsView() { return mCellsView; }
    // The header a strip shows (the strip's own once it exists); none for another orientation.
    virtual CPTableHeader* GetStripHeader(std::int16_t orientation);
    virtual std::uint8_t GetRowAxis() { return mRowAxis; }
    std::int16_t CountLeftEntries() override;
    std::int16_t CountTopEntries() override;

    virtual void GetDisplayInfos(CPTableDisplayInfos& infos);
    // Answers the number of value lines.
    virtual std::int16_t GetDefaultDisplayInfos(CPTableDisplayInfos& infos);
    virtual void GetFont(std::uint16_t& font, std::uint16_t& size);
    virtual void SetDisplayInfos(const CPTableDisplayInfos& infos);
    virtual void SetLineCount(std::int16_t count);
    virtual std::int16_t GetLineCount() { return mInfos.NbOfLines; }
    virtual void GetValueTitle(std::int16_t valueIndex, StringPtr title, RGBColor& color);
    virtual bool GetShowLineSymbols() { return mInfos.LineSymbols != 0; }
    virtual void SetShowLineSymbols(bool on) { mInfos.LineSymbols = on ? 1 : 0; }
    virtual unsigned char GetValueSymbol(std::int16_t valueIndex, RGBColor& color);
    virtual bool IsSwapped() { return mInfos.SwapRowsAndColumns != 0; }
    virtual void SetSwapped(bool on) { mInfos.SwapRowsAndColumns = on ? 1 : 0; }

    // Orientation 1 the top strip's height, 0 the left strip's width; others are ignored.
    virtual void SetHeaderSize(std::int16_t orientation, std::int16_t size);
    virtual std::int16_t GetHeaderSize(std::int16_t orientation);
    virtual void SetHeaderSizeLimits(std::int16_t orientation, std::int16_t minimum, std::int16_t maximum);
    virtual void GetHeaderSizeLimits(std::int16_t orientation, std::int16_t& minimum, std::int16_t& maximum);
    // Every column has one width and every row one height, whatever the entry.
    virtual void SetColumnWidth(std::int16_t entry, std::int16_t width);
    virtual void SetRowHeight(std::int16_t entry, std::int16_t height);
    virtual std::int16_t GetColumnWidth(std::int16_t entry);
    virtual std::int16_t GetRowHeight(std::int16_t entry);
    virtual void SetCellSizeLimits(std::int16_t minWidth, std::int16_t maxWidth, std::int16_t minHeight,
                                   std::int16_t maxHeight);
    virtual void GetCellSizeLimits(std::int16_t& minWidth, std::int16_t& maxWidth, std::int16_t& minHeight,
                                   std::int16_t& maxHeight);
    // The sizes that show every text in the current font, kept under the maxima (the minima are
    // not applied); the row height is per value line.
    virtual void ComputeFitSizes(std::int16_t& leftWidth, std::int16_t& topHeight, std::int16_t& columnWidth,
                                 std::int16_t& rowHeight);
    virtual void FitSizes(bool leftWidth, bool columnWidth, bool topHeight, bool rowHeight);
    // The left strip's width that shows its titles whole, kept under its maximum; the cells are
    // not looked at.
    std::int16_t ComputeLeftStripWidth();
    virtual bool IsSeparatorEntry(std::int16_t orientation, std::int16_t entry);
    // Grey with relief (on screen), black without.
    virtual void FillCellBackground(CPGraphicEnv* env, const Rect& rect, bool relief);

    virtual std::unique_ptr<CPTableSelection> CreateSelection();
    virtual void SetSelection(std::unique_ptr<CPTableSelection> selection);
    virtual CPTableSelection* GetSelection() { return mSelection.get(); }
    void SelectionChanged() override;
    void DrawLeftEntry(std::int16_t entry, bool selected) override;
    void DrawTopEntry(std::int16_t entry, bool selected) override;
    void HiliteCell(std::int16_t top, std::int16_t left) override;
    void ResetTracking() override;

    // Value line `valueIndex` of the selected cells (the whole table when nothing is selected).
    virtual void WriteAsText(std::int16_t valueIndex, CPFormattedStream& stream, bool withTitles);
    // function(context, row header, row entry, other index, argument) for each selected cell,
    // within its row's bracketing; false as soon as the function answers false.
    using CellFunction = bool (*)(void* context, CPTableHeader* rowHeader, std::int16_t rowEntry,
                                  std::int16_t otherIndex, void* argument);
    virtual bool ForEachSelectedCell(void* context, void* argument, CellFunction function);

    // The corner menu; answers its last item.
    virtual std::int16_t BuildMenu(CPMenu& menu);
    // `subMenuID` and `subItem` are those of an item chosen in the fonts or sizes menu.
    virtual void HandleMenuChoice(std::int16_t item, std::int32_t subMenuID, std::int16_t subItem);
    virtual std::int16_t BuildLineMenu(CPMenu& menu);
    virtual void HandleLineMenuChoice(std::int16_t item);
    virtual std::int16_t BuildCellMenu(CPMenu& menu);
    virtual void HandleCellMenuChoice(std::int16_t item);

    virtual void OpenEntry(std::int16_t orientation, std::int16_t entry, bool open);
    // Answers top + left × the top count when the table gave an object, else 0.
    virtual std::int16_t OpenCell(std::int16_t top, std::int16_t left, std::int16_t valueLine, bool open);
    // Nothing here; the application's views open the object.
    virtual void OpenCellObject(void* object, bool open);
    virtual void Redraw();
    // One cell of the table changed: its own place in the grid and the Total and Cumul lines that
    // sum it are drawn again, not the whole grid.
    void RedrawTableCell(CPTableCellRef cell);
    // Lays the panes out again when a strip shows the header.
    virtual void HeaderChanged(CPTableHeader* header);
    // x in the high 16 bits, y in the low.
    virtual std::uint32_t GetScrollPosition();
    virtual void SetScrollPosition(std::uint32_t position);

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    virtual void SelectAll();
    virtual void DefaultSizes();
    virtual void SetFont(std::uint16_t font);
    virtual void SetFontSize(std::uint16_t size);
    virtual void ToggleSeparators();
    virtual void ToggleLineSymbols();
    virtual void FitRowsAndColumns() { FitSizes(true, true, true, true); }
    virtual void FitColumns() { FitSizes(true, true, false, false); }
    virtual void FitRows() { FitSizes(false, false, true, true); }
    virtual void SwapRowsAndColumns();
    // Puts the value line's text on the clipboard.
    virtual void CopyLine(std::int16_t valueIndex);
    // The value line's text as it is copied: records ending with CR alone.
    virtual void WriteLineText(std::int16_t valueIndex, CPStream& stream);
    // Asks for a file and writes the value line's text into it; nothing when cancelled.
    virtual void ExportAsText(std::int16_t valueIndex);
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    virtual void ScrollToEntry(std::int16_t column, std::int16_t row);

    // Printing: pages listed row band by row band, each left to right; the printing layer gets
    // them as pages 1 to their count.
    void GetPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& done) override;
    virtual void CountPages(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& done);
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    const CPArray_T<CPTableViewPrintInfos>& GetPages() const { return mPages; }
    const CPTableViewPrintInfos& GetCurrentPage() const { return mCurrentPage; }

    // The panes go into the platform table's document view.
    platform::PlatformView* GetContentView(std::uint32_t id) override;

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    platform::CocoaTableViewController* GetTableController() const;

protected:
    // The table's (row, column) of a grid position.
    void ToTableCell(std::int16_t top, std::int16_t left, std::int16_t& row, std::int16_t& column) const;
    // With the new strip sizes, or from the current ones.
    void LayOut(bool redrawPanes);
    virtual void CreateTopLeftView();
    virtual void CreateTopHeaderView();
    virtual void CreateLeftHeaderView();
    virtual void CreateCellsView();
    // The view deletes the pane with itself.
    void KeepPane(std::unique_ptr<CPPane> pane);

private:
    struct CellText;
    // The widest and tallest of a strip's titles in the view's font.
    void MeasureStripTitles(CPGraphicEnv& env, std::int16_t orientation, std::int16_t& widest, std::int16_t& tallest);
    void WriteCell(CPFormattedStream& stream, std::int16_t top, std::int16_t left, std::int16_t valueIndex,
                   bool endOfRecord);
    void WriteTitle(CPFormattedStream& stream, std::int16_t orientation, std::int16_t entry, bool endOfRecord);
    void BroadcastSize(std::int32_t message, const CPTableSizeRecord& record);
    bool ProcessOpenCommand(std::int32_t command, bool run);

    // platform::TableViewClient
    std::int16_t TableHeaderSize(std::int16_t kind) override;
    void TableHeaderSizeLimits(std::int16_t kind, std::int16_t& minimum, std::int16_t& maximum) override;
    std::int16_t TableColumnWidth() override;
    std::int16_t TableRowHeight() override;
    void TableCellSizeLimits(std::int16_t& minWidth, std::int16_t& maxWidth, std::int16_t& minHeight,
                             std::int16_t& maxHeight) override;
    std::int32_t TableContentWidth() override;
    std::int32_t TableContentHeight() override;
    platform::PlatformView* TableTopLeftView() override;
    platform::PlatformView* TableHeaderView(std::int16_t kind) override;
    platform::PlatformView* TableCellsView() override;
    void TableSetImageSize(std::int16_t pane, std::int32_t width, std::int32_t height) override;
    void TableSetBorderSize(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                            std::int16_t kind, std::int16_t index, std::int16_t size) override;
    bool TableHandleKey(unsigned char key, std::uint16_t modifiers) override;

    CPTable* mTable;
    CPTableTopLeft* mCorner;
    CPTableHeader* mTopHeader;
    CPTableHeader* mLeftHeader;
    std::unique_ptr<CPTableSelection> mSelection;
    std::uint8_t mRowAxis = 1;
    std::unique_ptr<CPTextFontsMenu> mFontsMenu;
    std::unique_ptr<CPTextSizesMenu> mSizesMenu;
    CPTableDisplayInfos mInfos;
    CPArray_T<CPTableViewPrintInfos> mPages{5};
    CPTableViewPrintInfos mCurrentPage;
    CPTableTopLeftView* mTopLeftView = nullptr;
    CPTableHeaderView* mTopStrip = nullptr;
    CPTableHeaderView* mLeftStrip = nullptr;
    CPTableCellsView* mCellsView = nullptr;
    std::vector<std::unique_ptr<CPPane>> mPanes;
};
