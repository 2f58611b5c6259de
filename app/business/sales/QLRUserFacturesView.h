#pragma once
// The invoice list pane: one row per item of the module's rows, each cell written from the
// header of the row's document, rows coloured by the module's colouring mode, the module's
// commands in a contextual menu and on double clicks, a document's note over its client cell,
// and documents dragged out and dropped in as text. The printed list draws its column header
// and rows through the same columns. Each row is drawn from its document read once as the line
// drawn changes (its header, colour and texts), never kept past that line.

#include "app/business/invoices/QLRUserFactures.h"
#include "framework/lists/CPListRowCells.h"
#include "framework/lists/CPListWithHeaderView.h"

#include <cstdint>
#include <optional>
#include <vector>

class CPMenu;

class QLRUserFacturesView : public CPListWithHeaderView,
                            public QLRUserFacturesViewLink,
                            public QLRFacturesRowDrawer {
public:
    QLRUserFacturesView(QLRUserFactures& module, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                        std::int32_t top, std::int32_t width, std::int32_t height);
    ~QLRUserFacturesView() override;

    CPListHeader* GetHeader() override;
    // False for a row out of range (rows from 1).
    bool GetRowDocument(std::int32_t row, FacturesDataItem& item, FactureHeader& header);
    bool GetRowTotalTTC(std::int32_t row, double& total);
    // A document row's totals, a group row's zeros; false for a row out of range or of another kind.
    bool GetRowAmounts(std::int32_t row, double* ht, double* tva, double* ttc);

    // Read from the document, whatever row is being drawn.
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    // The row about to be drawn is read from its document.
    void BeginDrawLine(std::int32_t line) override;
    // The picture of a cell of columns 17, 24, 25 and 31, by its condition; none when it fails.
    static const char* CellPicture(std::int16_t columnId, const FactureHeader& header);
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;
    // The row's colour by the colouring mode, then the list's font and size.
    void PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) override;
    RGBColor GetRowColor(const FactureHeader& header, bool relief);
    // A double click sends the command of the clicked column.
    bool AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                         std::uint16_t modifiers) override;
    static std::int32_t DoubleClickCommand(std::int16_t columnId, std::uint16_t modifiers);
    void HandleCellContextClick(std::int32_t line, std::int16_t columnId, Point point) override;
    // The eight groups of the contextual menu; `commands` holds each item's command (0 for a
    // separator).
    void BuildContextMenu(CPMenu& menu, std::vector<std::int32_t>& commands);
    // The note of a document row's client cell; false elsewhere.
    bool GetNoteHelp(std::int32_t line, std::int16_t columnId, CPPString& text);
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    // The dragged documents with their lines, as their copy writes them.
    void WriteDragText(const CPLineArray& lines, CPFormattedStream& stream) override;
    // Rows dropped on their own list stay where the sort puts them.
    void MoveLinesTo(const CPLineArray& lines, std::int32_t target) override;
    // Text, a text file, or an account file (which the drop then refuses).
    bool AcceptsDrag(CPDragRef drag, CPDragItemRef item) override;
    bool AcceptsDrop(CPDragRef drag, CPDragItemRef item) override;
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    void CommandStatusChanged() override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    void SaveSelection(std::vector<FacturesDataItem>& items);
    void RestoreSelection(const std::vector<FacturesDataItem>& items);
    void SetDropLock(bool locked) { mDropLock = locked; }
    // The list's part is going: its rows are no longer followed.
    void ModuleGoing();

    // As the module sees the list (rows from 1).
    std::vector<std::uint32_t> GetSelectedRows() override;
    void SetSelectedRows(const std::vector<std::uint32_t>& rows) override;
    void SelectRow(std::uint32_t row) override;
    void Refresh() override;
    void SetRowHeight(std::int16_t height) override;
    QLRFacturesRowDrawer* GetRowDrawer() override { return this; }

    // ---- Printing: the module's pages drawn through the on-screen columns, fitted to the page.
    // The page being printed: its rows and their height.
    void SetPrintPage(const FacturesPageInfos& page) { mPrintPage = page; }
    // While printing, the page's row height; otherwise the list's.
    std::int16_t GetLineHeight() override;
    // The list's, for the printed column header's band.
    std::int16_t GetHeaderHeight() override;
    // While printing, the page's first and last rows.
    std::int32_t FirstLineOfPage(std::int32_t page) override;
    std::int32_t LastLineOfPage(const Rect& pageRect, std::int32_t first) override;
    // While printing, each row 2 points lower.
    void DrawRow(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) override;
    void DrawHeader(CPGraphicEnv& env, const Rect& band) override;
    void DrawRows(CPGraphicEnv& env, const Rect& body, std::uint32_t first, std::uint32_t last,
                  std::int16_t rowHeight) override;
    void PagesCut() override { mPageColumns.reset(); }

private:
    // The text of a column for a document's header.
    void GetHeaderCellText(const FactureHeader& header, std::int16_t columnId, StringPtr text);
    // The row of a line (from 1) read from its document; a line out of range has no document.
    void PrepareRow(std::int32_t line);
    // The prepared row's colour, with or without relief.
    RGBColor GetPreparedRowColor(bool relief);

    // The printed columns: each column of texts as wide as its title and the widest of its cells
    // need, within its limits, at the list's size or, where the page is too narrow for them all,
    // the largest smaller size that lets them fit; the label column takes what is left. Worked
    // out with the page's environment once the pages are cut.
    struct PageColumns {
        std::int16_t pageWidth = 0;
        std::int16_t size = 0;
        // By header index from 1: the width wanted on the page; 0 keeps the column's own.
        std::vector<std::uint16_t> wanted;
    };
    PageColumns FitPageColumns(CPGraphicEnv& env, std::int16_t pageWidth);
    // The columns fitted to a page's width while `draw` runs, at the printed size, then given
    // back as they were: the table on screen never sees them change.
    template <typename Draw>
    void WithPageColumns(CPGraphicEnv& env, const Rect& page, Draw draw);

    QLRUserFactures& mModule;
    QLRUserPreferences& mGroup;
    // The group whose list look the rows follow: the module's, then the one opened last.
    QLRUserPreferences* mLookGroup = &mGroup;
    bool mDropLock = false;
    bool mModuleGone = false;
    FacturesPageInfos mPrintPage;
    std::optional<PageColumns> mPageColumns;
    // While the page's columns are drawn, their text size; 0 the list's.
    std::int16_t mPrintSize = 0;
    // The row being drawn; line 0: none.
    struct PreparedRow {
        std::int32_t line = 0;
        bool hasDocument = false;
        FactureHeader header;
        // Made at the first ask, without relief then with.
        bool hasColor[2] = {false, false};
        RGBColor color[2]{};
        CPListRowCells cells;
    };
    PreparedRow mRow;
};
