/*
 * Presents a table as two header strips, a corner and a grid of cells inside one platform table,
 * and carries out its menus, commands, keys, text export and printing. Positions here are visual,
 * a top and a left index counted from 1; the row axis decides which is the table's row, and
 * ToTableCell translates. Settings live in one display record: the setters change it, broadcast
 * the change and call LayOut, after which the platform table asks the sizes back through the
 * Table... methods. The selection decides what is copied, exported or opened, and CountPages must
 * fill the page list before PrintPage can draw from it.
 */
#include "framework/lists/CPTableView.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPClipboard.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/lists/CPTablePanes.h"
#include "framework/views/CPMenu.h"
#include "platform/graphics/MeasuringContext.h"
#include "platform/views/CocoaTableViewController.h"

#include <algorithm>

namespace {

// String list 276.
constexpr std::int32_t kTableViewTexts = 276;
// Indexes into the string list. Unnumbered names follow on from the one before, so kFontText is 4
// and kSwapText is 12; a name inserted in the middle shifts those after it away from their
// strings.
enum : std::uint32_t {
    kSelectAllText = 3,
    kFontText,
    kSizeText,
    kDefaultSizesText,
    kFitBothText,
    kFitColumnsText,
    kFitRowsText,
    kSeparatorsText,
    kLineSymbolsText,
    kSwapText,
    kCopyLineText = 14,
    kExportLineText,
};

// Corner menu items before the value lines.
enum : std::int16_t {
    // Positions in the menu that BuildMenu makes, with separators counted: 2, 5, 10 and 13 are
    // separators, hence the gaps. A change in BuildMenu's order must be repeated here, or
    // HandleMenuChoice runs the wrong command.
    kSelectAllItem = 1,
    kFontItem = 3,
    kSizeItem,
    kDefaultSizesItem = 6,
    kFitBothItem,
    kFitColumnsItem,
    kFitRowsItem,
    kSeparatorsItem = 11,
    kLineSymbolsItem,
    kSwapItem = 14,
    kFixedItems = 14,
};

// HandleMenuChoice accepts a font or size choice only when it comes with the matching one of these
// IDs.
constexpr std::int16_t kFontsMenuID = 250;
constexpr std::int16_t kSizesMenuID = 251;

// Fitted texts get this much room around them.
constexpr std::int16_t kTextMargin = 10;
// Added to the fitted width of the left strip while line symbols are switched on.
constexpr std::int16_t kSymbolWidth = 14;
constexpr double kLineSpacing = 1.3;

// Keys as the platform delivers them.
enum : unsigned char {
    // The arrows are numbered on from 28: left 28, right 29, up 30, down 31.
    kTableHomeKey = 1,
    kTableEndKey = 4,
    kTablePageUpKey = 11,
    kTablePageDownKey = 12,
    kLeftArrow = 28,
    kRightArrow,
    kUpArrow,
    kDownArrow,
};
// Page Up and Page Down move by this many left entries, however many are visible.
constexpr std::int16_t kPageStep = 5;

// Serves both as the clipboard flavor in CopyLine and as the file type in ExportAsText.
constexpr OSType kTextType = FourCC("TEXT");
constexpr OSType kTextCreator = FourCC("ttxt");

// Drops the fraction, so 15.6 gives 15. The value must fit 16 bits, as C++ leaves the conversion
// undefined outside that range.
std::int16_t Cut16(double value) {
    return static_cast<std::int16_t>(value);
}

// The strips' pane kinds as the platform table names them.
std::int16_t OrientationOfKind(std::int16_t kind) {
    // Every kind other than the column header counts as left, the cells' kind included, so a
    // caller that can get the cells' kind must test for it first, as TableSetImageSize does.
    return kind == platform::table_pane::kColumnHeader ? CPTableView::kTop : CPTableView::kLeft;
}

}  // namespace

// The table and headers are kept as plain pointers and must outlive their use here. The view joins
// `other` when it is given, else `parent`. No panes are made at this point; CreatePanes does that
// as a separate step.
CPTableView::CPTableView(CPTable& table, CPTableTopLeft* corner, CPTableHeader* topHeader, CPTableHeader* leftHeader,
                         CPPaneContainer* parent, CPPaneContainer* other, std::uint32_t id, std::int32_t left,
                         std::int32_t top, std::int32_t width, std::int32_t height)
    : mTable(&table), mCorner(corner), mTopHeader(topHeader), mLeftHeader(leftHeader) {
    // While the constructor runs, this call reaches CPTableView's own CreateSelection even when a
    // derived class is being built. SetSelection can put another kind of selection in place later.
    mSelection = CreateSelection();
    // The strips show the headers from the start: the row axis follows the one showing the rows.
    mRowAxis = topHeader != nullptr && topHeader == table.GetRowHeader() ? 1 : 0;
    platform::TableViewClient& client = *this;
    TakeController(std::make_unique<platform::CocoaTableViewController>(
        &AsPaneClient(), &client, platform::ViewRect{double(left), double(top), double(width), double(height)}));
    JoinContainer(nullptr, other != nullptr ? other : parent, id, left, top, width, height, 0);
    table.AddListener(this);
}

// The panes are taken down before the controller that shows them, the last created first.
CPTableView::~CPTableView() {
    // The platform table asks for no pane once they start to go.
    std::vector<std::unique_ptr<CPPane>> panes;
    // With the list emptied and the pointers cleared before the first pane is destroyed, a
    // callback that arrives during the teardown finds null or an empty list instead of a pane that
    // is half gone.
    panes.swap(mPanes);
    mTopLeftView = nullptr;
    mTopStrip = nullptr;
    mLeftStrip = nullptr;
    mCellsView = nullptr;
    for (auto pane = panes.rbegin(); pane != panes.rend(); ++pane) {
        RemovePane(pane->get());
        pane->reset();
    }
    DetachController();
}

// Panes.

void CPTableView::CreatePanes() {
    // The order of these calls fixes the order of mPanes, which the destructor walks backwards.
    // The controller is told to take its views only once all four panes exist.
    CreateTopLeftView();
    CreateTopHeaderView();
    CreateLeftHeaderView();
    CreateCellsView();
    if (auto* controller = GetTableController())
        controller->SetAllViews(true);
}

// Takes ownership of the pane; other members such as mCellsView only point into this list. A pane
// whose controller is of another class is kept all the same, without the mouse setting.
void CPTableView::KeepPane(std::unique_ptr<CPPane> pane) {
    // Left presses go to the platform table, which hands them to the pane under the mouse.
    if (auto* controller = dynamic_cast<platform::CocoaCustomViewController*>(pane->GetController()))
        controller->SetHandleMouseDown(true);
    mPanes.push_back(std::move(pane));
}

// The starting frames of the four panes fit together as one grid: a left strip 300 wide, a top
// strip 30 high, and the cells from (300, 30). They are provisional, since LayOut has the platform
// table place the panes by the sizes in mInfos.
void CPTableView::CreateTopLeftView() {
    KeepPane(std::make_unique<CPTableTopLeftView>(*this, mCorner, this, table_pane_id::kCorner, 0, 0, 300, 30));
}

void CPTableView::CreateTopHeaderView() {
    KeepPane(std::make_unique<CPTableHeaderView>(*this, kTop, mTopHeader, this, table_pane_id::kTopStrip, 300, 0,
                                                 1000, 30));
}

void CPTableView::CreateLeftHeaderView() {
    KeepPane(std::make_unique<CPTableHeaderView>(*this, kLeft, mLeftHeader, this, table_pane_id::kLeftStrip, 0, 30,
                                                 300, 1500));
}

void CPTableView::CreateCellsView() {
    KeepPane(std::make_unique<CPTableCellsView>(*mTable, *this, this, table_pane_id::kCells, 300, 30, 1000, 1500));
}

// Panes that join this view land in the platform table's background view, whatever their id.
// Without a controller the base class answers.
platform::PlatformView* CPTableView::GetContentView(std::uint32_t id) {
    if (auto* controller = GetTableController())
        return controller->GetBackgroundView();
    return CPPlatformTableView::GetContentView(id);
}

// Registers a strip, or forgets it when null. The row axis changes only if the strip shows the
// table's row header, so registering the strip of the column header, or clearing one, leaves it as
// it was.
void CPTableView::SetHeaderView(std::int16_t orientation, CPTableHeaderView* strip) {
    if (orientation != kTop && orientation != kLeft)
        return;
    (orientation == kTop ? mTopStrip : mLeftStrip) = strip;
    if (strip != nullptr && strip->GetHeader() != nullptr && strip->GetHeader() == mTable->GetRowHeader())
        mRowAxis = static_cast<std::uint8_t>(orientation);
}

// Null for an orientation that is neither top nor left, and for a strip that is not registered.
CPTableHeaderView* CPTableView::GetHeaderView(std::int16_t orientation) {
    if (orientation == kTop)
        return mTopStrip;
    return orientation == kLeft ? mLeftStrip : nullptr;
}

// The cast is unchecked and relies on the constructor having handed over a
// CocoaTableViewController. A different controller class given to TakeController would break it.
// Callers test the result for null.
platform::CocoaTableViewController* CPTableView::GetTableController() const {
    return static_cast<platform::CocoaTableViewController*>(GetController());
}

// A registered strip's own header goes before the one given to the constructor. The fallback lets
// entries be counted and measured while there are no strips.
CPTableHeader* CPTableView::GetStripHeader(std::int16_t orientation) {
    if (CPTableHeaderView* strip = GetHeaderView(orientation))
        return strip->GetHeader();
    if (orientation == kTop)
        return mTopHeader;
    return orientation == kLeft ? mLeftHeader : nullptr;
}

// A missing header counts as 0 entries, so the loops from 1 to the count simply do not run and
// need no test of their own.
std::int16_t CPTableView::CountLeftEntries() {
    CPTableHeader* header = GetStripHeader(kLeft);
    return header != nullptr ? header->CountEntries() : 0;
}

std::int16_t CPTableView::CountTopEntries() {
    CPTableHeader* header = GetStripHeader(kTop);
    return header != nullptr ? header->CountEntries() : 0;
}

// With row axis 0 the rows are on the left: top 3, left 5 is row 5, column 3. With axis 1 the same
// position is row 3, column 5. Table calls that take a row and a column need this step first.
void CPTableView::ToTableCell(std::int16_t top, std::int16_t left, std::int16_t& row, std::int16_t& column) const {
    row = mRowAxis == 0 ? left : top;
    column = mRowAxis == 0 ? top : left;
}

// Settings.

void CPTableView::GetDisplayInfos(CPTableDisplayInfos& infos) {
    // The padding byte stays the caller's own, just as SetDisplayInfos keeps the view's. Neither
    // direction carries it across.
    const std::uint8_t padding = infos.padding;
    infos = mInfos;
    infos.padding = padding;
}

// Only the line count survives from the current settings; the font, the limits and the flags all
// return to the record's defaults. Rows get 20 per line, so 3 lines give 60. Nothing is applied
// here: the caller passes the result to SetDisplayInfos.
std::int16_t CPTableView::GetDefaultDisplayInfos(CPTableDisplayInfos& infos) {
    const std::int16_t lines = mInfos.NbOfLines;
    infos = CPTableDisplayInfos();
    infos.RowHeight = static_cast<std::int16_t>(20 * lines);
    infos.NbOfLines = lines;
    return lines;
}

void CPTableView::GetFont(std::uint16_t& font, std::uint16_t& size) {
    font = mInfos.TextFont;
    size = mInfos.TextSize;
}

// The way in for a whole record of settings: store, correct the heights, tell the listeners, then
// lay out. Changing mInfos directly would skip the last two.
void CPTableView::SetDisplayInfos(const CPTableDisplayInfos& infos) {
    const std::uint8_t padding = mInfos.padding;
    mInfos = infos;
    mInfos.padding = padding;
    // Strips and rows never narrower than a line of the font.
    const std::int16_t lineHeight = Cut16(mInfos.TextSize * kLineSpacing);
    // The test is against the bare text size, not the line height. At size 12 the line height is
    // 12 * 1.3 = 15.6, cut to 15: a height of 12 is raised to 15, while 13 is left alone.
    if (mInfos.ColumnHeaderHeight <= static_cast<std::int32_t>(mInfos.TextSize))
        mInfos.ColumnHeaderHeight = lineHeight;
    if (mInfos.RowHeight <= static_cast<std::int32_t>(mInfos.TextSize))
        mInfos.RowHeight = lineHeight;
    BroadcastMessage(cp_table_view_message::kKind, cp_table_view_message::kDisplayInfos,
                     const_cast<CPTableDisplayInfos*>(&infos));
    LayOut(true);
}

// Keeps the height per line: 2 lines in a row of 40 become 3 lines in a row of 60. If there was no
// line before, the old height counts as that of one line.
void CPTableView::SetLineCount(std::int16_t count) {
    const std::int16_t old = mInfos.NbOfLines;
    const std::int32_t height = mInfos.RowHeight;
    // Multiplying before dividing loses less: height 25 from 2 lines to 3 gives 75 / 2 = 37, where
    // 25 / 2 * 3 would give 36. The row height message goes out from here, while mInfos still
    // holds the old line count.
    SetRowHeight(0, static_cast<std::int16_t>(old < 1 ? height * count : height * count / old));
    mInfos.NbOfLines = count;
    // The message carries the old count, then the new one. The array is local, so a listener must
    // not keep the pointer.
    std::int16_t counts[2] = {old, count};
    BroadcastMessage(cp_table_view_message::kKind, cp_table_view_message::kLineCount, counts);
}

void CPTableView::GetValueTitle(std::int16_t valueIndex, StringPtr title, RGBColor& color) {
    mTable->GetValueTitle(valueIndex, title, color);
}

unsigned char CPTableView::GetValueSymbol(std::int16_t valueIndex, RGBColor& color) {
    return mTable->GetCellFlag(valueIndex, color);
}

// Messages take a pointer that can be written through. Listeners get a copy, so the caller's
// record stays as it was, and the pointer is dead once this returns.
void CPTableView::BroadcastSize(std::int32_t message, const CPTableSizeRecord& record) {
    CPTableSizeRecord copy = record;
    BroadcastMessage(cp_table_view_message::kKind, message, &copy);
}

// Stores the size as given, without holding it to the limits. The message goes out even when the
// size did not change, and after the layout, the reverse of SetColumnWidth and SetRowHeight.
void CPTableView::SetHeaderSize(std::int16_t orientation, std::int16_t size) {
    if (orientation != kTop && orientation != kLeft)
        return;
    (orientation == kTop ? mInfos.ColumnHeaderHeight : mInfos.RowHeaderWidth) = size;
    LayOut(true);
    CPTableSizeRecord record{};
    record.size = size;
    BroadcastSize(orientation == kTop ? cp_table_view_message::kTopHeaderSize : cp_table_view_message::kLeftHeaderSize,
                  record);
}

std::int16_t CPTableView::GetHeaderSize(std::int16_t orientation) {
    if (orientation == kTop)
        return mInfos.ColumnHeaderHeight;
    return orientation == kLeft ? mInfos.RowHeaderWidth : 0;
}

// Records the limits and reports them. The current size is not pulled inside them, and there is no
// new layout.
void CPTableView::SetHeaderSizeLimits(std::int16_t orientation, std::int16_t minimum, std::int16_t maximum) {
    if (orientation != kTop && orientation != kLeft)
        return;
    const bool top = orientation == kTop;
    (top ? mInfos.ColumnHeaderHeightMin : mInfos.RowHeaderWidthMin) = minimum;
    (top ? mInfos.ColumnHeaderHeightMax : mInfos.RowHeaderWidthMax) = maximum;
    CPTableSizeRecord record{};
    record.minimum = minimum;
    record.maximum = maximum;
    BroadcastSize(top ? cp_table_view_message::kTopHeaderLimits : cp_table_view_message::kLeftHeaderLimits, record);
}

// For an orientation that is neither top nor left the two results are not written, so the caller
// should set them beforehand.
void CPTableView::GetHeaderSizeLimits(std::int16_t orientation, std::int16_t& minimum, std::int16_t& maximum) {
    if (orientation == kTop) {
        minimum = mInfos.ColumnHeaderHeightMin;
        maximum = mInfos.ColumnHeaderHeightMax;
    } else if (orientation == kLeft) {
        minimum = mInfos.RowHeaderWidthMin;
        maximum = mInfos.RowHeaderWidthMax;
    }
}

// One width serves the whole grid; `entry` only tells listeners which column was dragged, and
// FitSizes passes 0 for none in particular. An unchanged width sends no message but still lays
// out, so a platform view that was dragged returns to the stored size.
void CPTableView::SetColumnWidth(std::int16_t entry, std::int16_t width) {
    if (width != mInfos.ColumnWidth) {
        mInfos.ColumnWidth = width;
        CPTableSizeRecord record{};
        record.column = entry;
        record.size = width;
        BroadcastSize(cp_table_view_message::kColumnWidth, record);
    }
    LayOut(true);
}

// Works as SetColumnWidth does, for the one height that all left entries share.
void CPTableView::SetRowHeight(std::int16_t entry, std::int16_t height) {
    if (height != mInfos.RowHeight) {
        mInfos.RowHeight = height;
        CPTableSizeRecord record{};
        record.row = entry;
        record.size = height;
        BroadcastSize(cp_table_view_message::kRowHeight, record);
    }
    LayOut(true);
}

std::int16_t CPTableView::GetColumnWidth(std::int16_t) {
    return mInfos.ColumnWidth;
}

std::int16_t CPTableView::GetRowHeight(std::int16_t) {
    return mInfos.RowHeight;
}

void CPTableView::SetCellSizeLimits(std::int16_t minWidth, std::int16_t maxWidth, std::int16_t minHeight,
                                    std::int16_t maxHeight) {
    // Widths and heights are compared as separate pairs. If both changed, kCellLimits is sent
    // twice, the widths first.
    if (minWidth != mInfos.ColumnWidthMin || maxWidth != mInfos.ColumnWidthMax) {
        mInfos.ColumnWidthMin = minWidth;
        mInfos.ColumnWidthMax = maxWidth;
        CPTableSizeRecord record{};
        record.minimum = minWidth;
        record.maximum = maxWidth;
        BroadcastSize(cp_table_view_message::kCellLimits, record);
    }
    if (minHeight != mInfos.RowHeightMin || maxHeight != mInfos.RowHeightMax) {
        mInfos.RowHeightMin = minHeight;
        mInfos.RowHeightMax = maxHeight;
        CPTableSizeRecord record{};
        record.minimum = minHeight;
        record.maximum = maxHeight;
        BroadcastSize(cp_table_view_message::kCellLimits, record);
    }
    LayOut(true);
}

void CPTableView::GetCellSizeLimits(std::int16_t& minWidth, std::int16_t& maxWidth, std::int16_t& minHeight,
                                    std::int16_t& maxHeight) {
    minWidth = mInfos.ColumnWidthMin;
    maxWidth = mInfos.ColumnWidthMax;
    minHeight = mInfos.RowHeightMin;
    maxHeight = mInfos.RowHeightMax;
}

// Gives the widest and the tallest title of one strip in the current font, each entry in its own
// style. The two maxima may come from different entries. Without a header, or with no entries,
// both are 0.
void CPTableView::MeasureStripTitles(CPGraphicEnv& env, std::int16_t orientation, std::int16_t& widest,
                                     std::int16_t& tallest) {
    widest = 0;
    tallest = 0;
    CPTableHeader* strip = GetStripHeader(orientation);
    if (strip == nullptr)
        return;
    const std::int16_t count = orientation == kTop ? CountTopEntries() : CountLeftEntries();
    for (std::int16_t entry = 1; entry <= count; ++entry) {
        Str255 text;
        RGBColor color{};
        std::uint8_t style = 0;
        strip->GetEntryName(entry, text, style, color);
        std::int16_t width = 0;
        std::int16_t lineHeight = 0;
        MeasureTableText(env, static_cast<std::int16_t>(mInfos.TextFont), static_cast<std::int16_t>(mInfos.TextSize),
                         style, text, width, lineHeight);
        widest = std::max(widest, width);
        tallest = std::max(tallest, lineHeight);
    }
}

// Returns the width without applying it. With a widest title of 120 and the symbols on it is 134,
// or 130 if that is the maximum; the minimum plays no part.
std::int16_t CPTableView::ComputeLeftStripWidth() {
    // The environment gets a bare pointer to the context, so the context is declared first and is
    // destroyed last.
    const std::unique_ptr<platform::GraphicsContext> context = platform::MakeMeasuringContext();
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 1, 1}, true);
    std::int16_t widest = 0;
    std::int16_t tallest = 0;
    MeasureStripTitles(env, kLeft, widest, tallest);
    const auto symbols = static_cast<std::int16_t>(mInfos.LineSymbols != 0 ? kSymbolWidth : 0);
    return std::min(static_cast<std::int16_t>(widest + symbols), mInfos.RowHeaderWidthMax);
}

// Measures everything and changes nothing. Each value line of each cell is fetched and measured,
// so 50 top and 200 left entries with 2 lines take 20000 measurements. The row height returned is
// for one line; FitSizes multiplies it by the line count.
void CPTableView::ComputeFitSizes(std::int16_t& leftWidth, std::int16_t& topHeight, std::int16_t& columnWidth,
                                  std::int16_t& rowHeight) {
    const std::unique_ptr<platform::GraphicsContext> context = platform::MakeMeasuringContext();
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 1, 1}, true);
    const auto font = static_cast<std::int16_t>(mInfos.TextFont);
    const auto size = static_cast<std::int16_t>(mInfos.TextSize);
    std::int16_t lineHeight = 0;
    // Returns the width and leaves the height in lineHeight as a side effect, so lineHeight must
    // be read right after the call that it belongs to.
    auto measure = [&](ConstStringPtr text, std::uint8_t style) {
        std::int16_t width = 0;
        MeasureTableText(env, font, size, style, text, width, lineHeight);
        return width;
    };
    std::int16_t widestLeft = 0;
    std::int16_t widestTop = 0;
    std::int16_t tallestLeft = 0;
    std::int16_t tallestTop = 0;
    std::int16_t widestCell = 0;
    std::int16_t tallestCell = 0;
    const std::int16_t topCount = CountTopEntries();
    const std::int16_t leftCount = CountLeftEntries();
    Str255 text;
    RGBColor color{};
    std::uint8_t style = 0;
    MeasureStripTitles(env, kTop, widestTop, tallestTop);
    MeasureStripTitles(env, kLeft, widestLeft, tallestLeft);
    CPTableHeader* rowHeader = mTable->GetRowHeader();
    // Without a row header no cell text can be had, and the sizes then come from the strip titles
    // alone.
    for (std::int16_t left = 1; rowHeader != nullptr && left <= leftCount; ++left) {
        for (std::int16_t top = 1; top <= topCount; ++top) {
            std::int16_t row = 0;
            std::int16_t column = 0;
            ToTableCell(top, left, row, column);
            // The texts of a cell are asked for between BeginEntry and EndEntry of its table row,
            // here as in WriteCell and ForEachSelectedCell. Keep the pair around any new call of
            // this sort.
            rowHeader->BeginEntry(row);
            for (std::int16_t line = 1; line <= mInfos.NbOfLines; ++line) {
                std::uint8_t justification = 0;
                rowHeader->GetEntryCellText(row, column, line, text, color, style, justification);
                widestCell = std::max(widestCell, measure(text, style));
                tallestCell = std::max(tallestCell, lineHeight);
            }
            rowHeader->EndEntry(row);
        }
    }
    // A column must hold both its title and its widest cell, so the larger one counts, held to the
    // maximum. With a title of 60 and a cell of 85 the column becomes 85.
    columnWidth = std::min(std::max(widestTop, widestCell), mInfos.ColumnWidthMax);
    rowHeight = std::min(std::max(tallestLeft, tallestCell), mInfos.RowHeightMax);
    const auto symbols = static_cast<std::int16_t>(mInfos.LineSymbols != 0 ? kSymbolWidth : 0);
    leftWidth = std::min(static_cast<std::int16_t>(widestLeft + symbols), mInfos.RowHeaderWidthMax);
    topHeight = std::min(tallestTop, mInfos.ColumnHeaderHeightMax);
}

// The flags come in the order left, column, top, row, while ComputeFitSizes returns left, top,
// column, row. All four sizes are computed before the first one is set; then each chosen setter
// lays out and reports by itself.
void CPTableView::FitSizes(bool leftWidth, bool columnWidth, bool topHeight, bool rowHeight) {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t column = 0;
    std::int16_t row = 0;
    ComputeFitSizes(left, top, column, row);
    if (leftWidth)
        SetHeaderSize(kLeft, left);
    if (columnWidth)
        SetColumnWidth(0, column);
    if (topHeight)
        SetHeaderSize(kTop, top);
    if (rowHeight)
        SetRowHeight(0, static_cast<std::int16_t>(mInfos.NbOfLines * row));
}

// Entries 1, 4, 7 and so on, as long as the dividers are switched on.
bool CPTableView::IsSeparatorEntry(std::int16_t, std::int16_t entry) {
    return mInfos.Dividers != 0 && entry % 3 == 1;
}

// The fill color stays set in the environment, so text drawn afterwards needs its own color first.
void CPTableView::FillCellBackground(CPGraphicEnv* env, const Rect& rect, bool relief) {
    env->SetRGBColor(relief ? graphic_colors::kDarkGrey : graphic_colors::kBlack);
    env->FillRect(rect);
}

// Layout.

void CPTableView::LayOut(bool redrawPanes) {
    // The platform table sizes and places the panes: it asks the sizes back.
    if (auto* controller = GetTableController()) {
        // The controller must go first: its callbacks read mInfos and the entry counts, so both
        // must hold their new values before LayOut is called.
        controller->SetAllViews(false);
        controller->Refresh();
    }
    // Callers pass false when the contents need no repaint or when, like SwapRowsAndColumns, they
    // call Redraw themselves.
    if (!redrawPanes)
        return;
    for (const auto& pane : mPanes)
        pane->Invalidate();
}

// A header that neither strip shows is ignored, as is null.
void CPTableView::HeaderChanged(CPTableHeader* header) {
    if (header != nullptr && (header == GetStripHeader(kTop) || header == GetStripHeader(kLeft)))
        LayOut(false);
}

void CPTableView::Redraw() {
    Invalidate();
    for (const auto& pane : mPanes)
        pane->Invalidate();
}

// Marks the changed cell and the lines that sum it up, rather than the whole view. A table row
// lies across the grid or runs down it depending on the row axis, which decides the shape of each
// marked band.
void CPTableView::RedrawTableCell(CPTableCellRef cell) {
    const std::int16_t row = GetTableCellRow(cell);
    const std::int16_t column = GetTableCellColumn(cell);
    // A whole row or column (0 on one side), or a grid not made yet: everything.
    if (row < 1 || column < 1 || mCellsView == nullptr || mTable == nullptr) {
        Redraw();
        return;
    }
    // GetCellRect takes the top index first, so with the rows on top the call is (row, column),
    // otherwise (column, row).
    const bool rowsOnTop = GetRowAxis() != 0;
    // Rectangles have 16-bit sides, so a grid 40000 wide is marked up to 32767.
    const auto clamp = [](std::int32_t value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); };
    const std::int16_t width = clamp(mCellsView->GetTotalWidth());
    const std::int16_t height = clamp(mCellsView->GetTotalHeight());
    // The band of a table row or column across the whole grid.
    const auto band = [&](bool isRow, std::int16_t entry) {
        // True when the band runs from left to right: a row while the rows are on the left, or a
        // column while the rows are on top. The rectangle of the first cell in the band gives its
        // thickness, and the grid's full width or height its length.
        const bool across = isRow != rowsOnTop;
        const Rect cellRect = across ? mCellsView->GetCellRect(1, entry) : mCellsView->GetCellRect(entry, 1);
        mCellsView->InvalidateRect(across ? Rect{cellRect.top, 0, cellRect.bottom, width}
                                          : Rect{0, cellRect.left, height, cellRect.right});
    };
    mCellsView->InvalidateRect(rowsOnTop ? mCellsView->GetCellRect(row, column)
                                         : mCellsView->GetCellRect(column, row));
    // The lines that add the cell up: the Total and Cumul rows, the Total and Cumul columns.
    const auto totals = [&](CPTableHeader* header, bool isRow) {
        if (header == nullptr)
            return;
        // Cumul is the last entry and Total comes just before it. With 12 entries and both
        // present, 12 is Cumul and 11 is Total; without Cumul, Total is 12.
        const std::int16_t count = header->CountEntries();
        const bool cumul = header->HasCumul();
        if (cumul)
            band(isRow, count);
        if (header->HasTotal())
            band(isRow, static_cast<std::int16_t>(count - (cumul ? 1 : 0)));
    };
    totals(mTable->GetRowHeader(), true);
    totals(mTable->GetColumnHeader(), false);
}

// Packs x in the high half and y in the low half: x 3, y 5 gives 0x00030005. Fractions are lost.
// Without a controller the result is 0, the same as for a view that is not scrolled.
std::uint32_t CPTableView::GetScrollPosition() {
    auto* controller = GetTableController();
    if (controller == nullptr)
        return 0;
    const platform::ViewPoint point = controller->GetScrollPosition();
    return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.x)) << 16) |
           static_cast<std::uint16_t>(point.y);
}

// Takes the packing of GetScrollPosition. Going through a signed 16-bit type gives each half its
// sign back.
void CPTableView::SetScrollPosition(std::uint32_t position) {
    if (auto* controller = GetTableController())
        controller->ScrollTo({double(static_cast<std::int16_t>(position >> 16)),
                              double(static_cast<std::int16_t>(position & 0xFFFFu))});
}

// The arguments are multiplied as they come: at a width of 80, column 2 gives an offset of 160,
// two whole entries. So 0 stands for the start, unlike the entry numbers used elsewhere, which
// begin at 1.
void CPTableView::ScrollToEntry(std::int16_t column, std::int16_t row) {
    if (auto* controller = GetTableController())
        controller->ScrollToOffset(double(column) * mInfos.ColumnWidth, double(row) * mInfos.RowHeight);
}

// Selection.

std::unique_ptr<CPTableSelection> CPTableView::CreateSelection() {
    return std::make_unique<CPTableSelection>(*this);
}

// Takes ownership and destroys the former selection. Null must not be passed, because the other
// methods use mSelection without a test. The redraw is needed as the new selection may cover other
// entries.
void CPTableView::SetSelection(std::unique_ptr<CPTableSelection> selection) {
    mSelection = std::move(selection);
    Redraw();
}

void CPTableView::SelectionChanged() {
    BroadcastSelectionChanged(*this);
}

// The platform draws in its paint events: a change marks what it touches.
void CPTableView::DrawLeftEntry(std::int16_t entry, bool) {
    // The selected flag goes unused because nothing is drawn here; the entry is only marked and
    // gets painted in a later paint event.
    if (mLeftStrip != nullptr)
        mLeftStrip->InvalidateRect(mLeftStrip->GetEntryRect(entry));
}

void CPTableView::DrawTopEntry(std::int16_t entry, bool) {
    if (mTopStrip != nullptr)
        mTopStrip->InvalidateRect(mTopStrip->GetEntryRect(entry));
}

void CPTableView::HiliteCell(std::int16_t top, std::int16_t left) {
    if (mCellsView != nullptr)
        mCellsView->InvalidateRect(mCellsView->GetCellRect(top, left));
    Redraw();
}

void CPTableView::ResetTracking() {
    if (mTopStrip != nullptr)
        mTopStrip->ResetTracking();
    if (mLeftStrip != nullptr)
        mLeftStrip->ResetTracking();
    if (mCellsView != nullptr)
        mCellsView->ResetTracking();
}

void CPTableView::SelectAll() {
    mSelection->SelectAll();
}

// Text.

void CPTableView::WriteCell(CPFormattedStream& stream, std::int16_t top, std::int16_t left, std::int16_t valueIndex,
                            bool endOfRecord) {
    // The text starts empty, so without a row header an empty field is still written and the
    // fields after it keep their places. endOfRecord marks the last field of a line.
    Str255 text;
    text[0] = 0;
    CPTableHeader* rowHeader = mTable->GetRowHeader();
    if (rowHeader != nullptr) {
        std::int16_t row = 0;
        std::int16_t column = 0;
        ToTableCell(top, left, row, column);
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        rowHeader->BeginEntry(row);
        rowHeader->GetEntryCellText(row, column, valueIndex, text, color, style, justification);
        rowHeader->EndEntry(row);
    }
    stream.WriteField(text, endOfRecord);
}

void CPTableView::WriteTitle(CPFormattedStream& stream, std::int16_t orientation, std::int16_t entry,
                             bool endOfRecord) {
    // The strip must have a header, as it is used without a test. A loop over the strip's count
    // meets this by itself, since a missing header counts 0 entries.
    Str255 text;
    RGBColor color{};
    std::uint8_t style = 0;
    GetStripHeader(orientation)->GetEntryName(entry, text, style, color);
    stream.WriteField(text, endOfRecord);
}

// Writes one value line of the selected part, in visual order rather than by the table's rows and
// columns. Nothing selected means the whole grid. Selected left entries come in the order of the
// selection's items, without a line of top titles.
void CPTableView::WriteAsText(std::int16_t valueIndex, CPFormattedStream& stream, bool withTitles) {
    const std::int16_t topCount = CountTopEntries();
    const std::int16_t leftCount = CountLeftEntries();
    const std::uint8_t kind = mSelection->GetSelectionKind();
    const std::int32_t itemCount = mSelection->CountItems();
    CPTableSelectionItem item;
    // Writes one left entry as one record. With no top entries the title is also the last field
    // and has to end the record itself.
    auto writeLeftEntry = [&](std::int16_t left) {
        if (withTitles)
            WriteTitle(stream, kLeft, left, topCount == 0);
        for (std::int16_t top = 1; top <= topCount; ++top)
            WriteCell(stream, top, left, valueIndex, top == topCount);
    };
    switch (kind) {
    case cp_table_selection::kNothing:
        if (withTitles) {
            // An empty field stands above the left titles, so that each top title lines up with
            // its own values.
            stream.WriteField(reinterpret_cast<ConstStringPtr>("\0"), topCount == 0);
            for (std::int16_t top = 1; top <= topCount; ++top)
                WriteTitle(stream, kTop, top, top == topCount);
        }
        for (std::int16_t left = 1; left <= leftCount; ++left)
            writeLeftEntry(left);
        break;
    case cp_table_selection::kLeftEntries:
        for (std::int32_t i = 1; i <= itemCount; ++i) {
            mSelection->GetItem(i, item);
            writeLeftEntry(item.left);
        }
        break;
    case cp_table_selection::kTopEntries:
        if (withTitles)
            for (std::int32_t i = 1; i <= itemCount; ++i) {
                mSelection->GetItem(i, item);
                WriteTitle(stream, kTop, item.top, true);
            }
        for (std::int16_t left = 1; left <= leftCount; ++left)
            for (std::int32_t i = 1; i <= itemCount; ++i) {
                mSelection->GetItem(i, item);
                WriteCell(stream, item.top, left, valueIndex, true);
            }
        break;
    case cp_table_selection::kCell:
        if (itemCount == 1) {
            // One value alone, ready to paste into a field.
            mSelection->GetItem(1, item);
            // The text goes out bare, with no title and no field or record ending. Byte 0 of a
            // Pascal string is its length, so the characters start at text + 1.
            Str255 text;
            text[0] = 0;
            CPTableHeader* rowHeader = mTable->GetRowHeader();
            if (rowHeader != nullptr) {
                std::int16_t row = 0;
                std::int16_t column = 0;
                ToTableCell(item.top, item.left, row, column);
                RGBColor color{};
                std::uint8_t style = 0;
                std::uint8_t justification = 0;
                rowHeader->BeginEntry(row);
                rowHeader->GetEntryCellText(row, column, valueIndex, text, color, style, justification);
                rowHeader->EndEntry(row);
            }
            std::uint32_t length = text[0];
            stream.Write(text + 1, length);
            break;
        }
        // Several cells give one record for each left entry that has any. The first pass finds the
        // last selected cell, since the record must end with it. Unselected cells leave no empty
        // field: with tops 2 and 5 selected, the record has two fields and the second one ends it.
        for (std::int16_t left = 1; left <= leftCount; ++left) {
            std::int16_t lastTop = 0;
            for (std::int16_t top = 1; top <= topCount; ++top)
                if (mSelection->IsCellSelected(top, left))
                    lastTop = top;
            for (std::int16_t top = 1; top <= lastTop; ++top)
                if (mSelection->IsCellSelected(top, left))
                    WriteCell(stream, top, left, valueIndex, top == lastTop);
        }
        break;
    default:
        break;
    }
}

// Calls the function for each selected cell, or for all of them when nothing is selected, with
// left entries in the outer loop. A false from the function stops the walk and is passed on.
// Without a row header there are no calls and the result is true.
bool CPTableView::ForEachSelectedCell(void* context, void* argument, CellFunction function) {
    CPTableHeader* rowHeader = mTable->GetRowHeader();
    if (rowHeader == nullptr)
        return true;
    const std::int16_t topCount = CountTopEntries();
    const std::int16_t leftCount = CountLeftEntries();
    const std::uint8_t kind = mSelection->GetSelectionKind();
    for (std::int16_t left = 1; left <= leftCount; ++left)
        for (std::int16_t top = 1; top <= topCount; ++top) {
            if (kind != cp_table_selection::kNothing && !mSelection->IsCellSelected(top, left))
                continue;
            std::int16_t row = 0;
            std::int16_t column = 0;
            ToTableCell(top, left, row, column);
            rowHeader->BeginEntry(row);
            const bool goOn = function(context, rowHeader, row, column, argument);
            // EndEntry comes before the result is tested, so the row is also closed when the
            // function stops the walk.
            rowHeader->EndEntry(row);
            if (!goOn)
                return false;
        }
    return true;
}

void CPTableView::WriteLineText(std::int16_t valueIndex, CPStream& stream) {
    CPTabCrStream records(stream, true);
    WriteAsText(valueIndex, records, true);
}

// valueIndex is a value line, counted from 1. The text is built completely in memory before the
// clipboard is touched, so an exception while writing leaves the clipboard as it was.
void CPTableView::CopyLine(std::int16_t valueIndex) {
    CPHandleStream memory(true, true);
    WriteLineText(valueIndex, memory);
    PutScrapText(kTextType, memory);
}

// Returns without touching any file when the save dialog is cancelled.
void CPTableView::ExportAsText(std::int16_t valueIndex) {
    CPFileSpec chosen;
    bool replace = true;
    if (!ChooseSaveFile(reinterpret_cast<ConstStringPtr>("\0"), reinterpret_cast<ConstStringPtr>("\0"), nullptr,
                        kTextType, chosen, replace, 0))
        return;
    CPFileStream file = CPFileStream::FromFileSpec(chosen);
    // An existing file is deleted and made again, so nothing of a longer old text can remain
    // behind the new one.
    if (file.Exists())
        file.Delete();
    file.Create(kTextCreator, kTextType, false, false);
    file.Open(CPFileStream::kWrite);
    file.SetPosition(0, CPStream::kFromStart);
    // The file is closed on both paths. On an exception it stays on disk with what was written so
    // far, and the caller gets the exception.
    try {
        WriteLineText(valueIndex, file);
    } catch (...) {
        file.Close();
        throw;
    }
    file.Close();
}

// Menus.

std::int16_t CPTableView::BuildLineMenu(CPMenu& menu) {
    // Adds one copy item per value line, a separator, then one export item per line.
    // HandleLineMenuChoice counts on exactly this order. With no value lines nothing is added.
    const std::int16_t lines = mInfos.NbOfLines;
    if (lines < 1)
        return menu.CountItems();
    for (std::uint32_t group : {std::uint32_t(kCopyLineText), std::uint32_t(kExportLineText)}) {
        if (group == kExportLineText)
            menu.AddSeparator(false);
        for (std::int16_t line = 1; line <= lines; ++line) {
            Str255 text;
            Str255 title;
            RGBColor color{};
            // The string is fetched again for each item because ReplaceParam puts the title into
            // this very buffer.
            GetListString(kTableViewTexts, group, text);
            title[0] = 0;
            GetValueTitle(line, title, color);
            ReplaceParam(text, 1, title);
            menu.AppendItem(text, true, false, false);
        }
    }
    return menu.CountItems();
}

// The menu must be empty on entry, because HandleMenuChoice works with positions counted from 1.
// The check marks show the settings of this moment.
std::int16_t CPTableView::BuildMenu(CPMenu& menu) {
    Str255 text;
    auto add = [&](std::uint32_t index, bool marked) {
        menu.AppendItem(GetListString(kTableViewTexts, index, text), true, marked, false);
    };
    add(kSelectAllText, false);
    menu.AddSeparator(false);
    // Both submenus are made on first use and stay with the view. The menu gets only a plain
    // pointer to them, and HandleMenuChoice asks them later which font or size an item stands for.
    if (!mFontsMenu)
        mFontsMenu = std::make_unique<CPTextFontsMenu>();
    if (!mSizesMenu)
        mSizesMenu = std::make_unique<CPTextSizesMenu>();
    mFontsMenu->CheckFont(static_cast<std::int16_t>(mInfos.TextFont));
    mSizesMenu->CheckSize(static_cast<std::int16_t>(mInfos.TextSize));
    menu.AddSubMenu(GetListString(kTableViewTexts, kFontText, text), true, mFontsMenu.get());
    menu.AddSubMenu(GetListString(kTableViewTexts, kSizeText, text), true, mSizesMenu.get());
    menu.AddSeparator(false);
    add(kDefaultSizesText, false);
    add(kFitBothText, false);
    add(kFitColumnsText, false);
    add(kFitRowsText, false);
    menu.AddSeparator(false);
    add(kSeparatorsText, mInfos.Dividers != 0);
    add(kLineSymbolsText, mInfos.LineSymbols != 0);
    menu.AddSeparator(false);
    add(kSwapText, mInfos.SwapRowsAndColumns != 0);
    if (mInfos.NbOfLines >= 1) {
        menu.AddSeparator(false);
        BuildLineMenu(menu);
    }
    return menu.CountItems();
}

// Takes the position in the menu from BuildMenu; for the font and size items, subItem is the
// position in the submenu. Both submenus are tested, since they do not exist until BuildMenu has
// run once.
void CPTableView::HandleMenuChoice(std::int16_t item, std::int32_t subMenuID, std::int16_t subItem) {
    switch (item) {
    case kSelectAllItem: SelectAll(); return;
    case kFontItem:
        if (subMenuID == kFontsMenuID && mFontsMenu)
            SetFont(static_cast<std::uint16_t>(mFontsMenu->GetItemFont(subItem)));
        return;
    case kSizeItem:
        if (subMenuID == kSizesMenuID && mSizesMenu)
            SetFontSize(static_cast<std::uint16_t>(mSizesMenu->GetItemSize(subItem)));
        return;
    case kDefaultSizesItem: DefaultSizes(); return;
    case kFitBothItem: FitRowsAndColumns(); return;
    case kFitColumnsItem: FitColumns(); return;
    case kFitRowsItem: FitRows(); return;
    case kSeparatorsItem: ToggleSeparators(); return;
    case kLineSymbolsItem: ToggleLineSymbols(); return;
    case kSwapItem:
        // The person's swap is kept in the stored flag, which the displays read the axes from.
        SwapRowsAndColumns();
        SetSwapped(!IsSwapped());
        return;
    default: break;
    }
    // Item 15 is the separator after the fixed part and does nothing. Item 16 is the first line
    // item and becomes 16 - 14 - 1 = 1, as HandleLineMenuChoice expects.
    if (item > kFixedItems + 1)
        HandleLineMenuChoice(static_cast<std::int16_t>(item - kFixedItems - 1));
}

void CPTableView::HandleLineMenuChoice(std::int16_t item) {
    const std::int16_t lines = mInfos.NbOfLines;
    if (item >= 1 && item <= lines)
        CopyLine(item);
    else if (item > lines + 1 && item <= 2 * lines + 1)
        ExportAsText(static_cast<std::int16_t>(item - lines - 1));
}

// Has no fixed part, so its choices go to HandleLineMenuChoice unshifted. Without value lines the
// menu gets a single separator and the count is 1.
std::int16_t CPTableView::BuildCellMenu(CPMenu& menu) {
    if (mInfos.NbOfLines < 1) {
        menu.AddSeparator(false);
        return 1;
    }
    return BuildLineMenu(menu);
}

void CPTableView::HandleCellMenuChoice(std::int16_t item) {
    HandleLineMenuChoice(item);
}

// Settings commands.

void CPTableView::DefaultSizes() {
    // Going through SetDisplayInfos raises a row height of 0, the default for a table without
    // value lines, to the line height of the font.
    CPTableDisplayInfos infos;
    GetDefaultDisplayInfos(infos);
    SetDisplayInfos(infos);
}

// The new font must be in mInfos before the fitting, because the measuring reads it from there.
// SetFontSize depends on the same order.
void CPTableView::SetFont(std::uint16_t font) {
    CPTableDisplayInfos infos = mInfos;
    infos.TextFont = font;
    SetDisplayInfos(infos);
    FitRowsAndColumns();
}

void CPTableView::SetFontSize(std::uint16_t size) {
    CPTableDisplayInfos infos = mInfos;
    infos.TextSize = size;
    SetDisplayInfos(infos);
    FitRowsAndColumns();
}

// Works on a copy and hands it to SetDisplayInfos, so that the listeners hear of the change and
// the view is laid out. ToggleLineSymbols does the same.
void CPTableView::ToggleSeparators() {
    CPTableDisplayInfos infos = mInfos;
    infos.Dividers = infos.Dividers != 0 ? 0 : 1;
    SetDisplayInfos(infos);
}

void CPTableView::ToggleLineSymbols() {
    CPTableDisplayInfos infos = mInfos;
    infos.LineSymbols = infos.LineSymbols != 0 ? 0 : 1;
    SetDisplayInfos(infos);
}

// Only the view turns; the table keeps its rows and columns. The stored swap flag is not touched,
// so a caller that wants the swap remembered must set it too, as HandleMenuChoice does.
void CPTableView::SwapRowsAndColumns() {
    std::swap(mTopHeader, mLeftHeader);
    if (mTopStrip != nullptr)
        mTopStrip->SetHeader(mTopHeader);
    if (mLeftStrip != nullptr)
        mLeftStrip->SetHeader(mLeftHeader);
    // The axis must change together with the headers. If only one of them did, ToTableCell would
    // read rows as columns. Both are done before LayOut, which has the content sizes worked out
    // from the new counts.
    mRowAxis = mRowAxis != 0 ? 0 : 1;
    LayOut(false);
    // Titles and cells have changed sides, so the old sizes fit neither strip; all four are
    // measured again.
    FitSizes(true, true, true, true);
    Redraw();
}

// Opening.

void CPTableView::OpenEntry(std::int16_t orientation, std::int16_t entry, bool) {
    // The header under the strip decides what is opened, not the orientation, so this holds after
    // a swap too. The third argument is not used.
    CPTableHeader* header = GetStripHeader(orientation);
    if (header == nullptr)
        return;
    if (header == mTable->GetRowHeader())
        mTable->OpenRow(entry);
    else
        mTable->OpenColumn(entry);
}

// Returns 0 when the cell has no object to open, else a number for the visual cell: with 4 top
// entries, top 2 and left 3 give 2 + 3 * 4 = 14.
std::int16_t CPTableView::OpenCell(std::int16_t top, std::int16_t left, std::int16_t valueLine, bool open) {
    if (mRowAxis > 1)
        return 0;
    std::int16_t row = 0;
    std::int16_t column = 0;
    ToTableCell(top, left, row, column);
    void* object = mTable->GetCellObject(row, column, valueLine, open);
    if (object == nullptr)
        return 0;
    OpenCellObject(object, open);
    return static_cast<std::int16_t>(top + left * CountTopEntries());
}

// Does nothing with the object here; OpenCell still returns the cell's number.
void CPTableView::OpenCellObject(void*, bool) {}

// Commands.

bool CPTableView::ProcessOpenCommand(std::int32_t command, bool run) {
    using namespace table_command;
    // Serves both to validate (run false) and to carry out (run true), so a command is enabled
    // under the same conditions in which it works. True means that the command suits the kind of
    // selection, even if OpenCell finds nothing to open.
    const std::uint8_t kind = mSelection->GetSelectionKind();
    // An empty selection has no first item, and GetItem throws on a bad index, so this test has to
    // come first. Of several selected items only the first is opened.
    if (mSelection->CountItems() < 1)
        return false;
    CPTableSelectionItem item;
    mSelection->GetItem(1, item);
    switch (command) {
    case kOpenCell:
    case kShowCell:
        if (kind != cp_table_selection::kCell)
            return false;
        if (run)
            OpenCell(item.top, item.left, 0, command == kOpenCell);
        return true;
    case kOpenTopEntry:
    case kShowTopEntry:
        if (kind != cp_table_selection::kTopEntries)
            return false;
        if (run)
            OpenEntry(kTop, item.top, command == kOpenTopEntry);
        return true;
    case kOpenLeftEntry:
    case kShowLeftEntry:
        if (kind != cp_table_selection::kLeftEntries)
            return false;
        if (run)
            OpenEntry(kLeft, item.left, command == kOpenLeftEntry);
        return true;
    case kOpenEntry:
    case kShowEntry:
        if (kind == cp_table_selection::kLeftEntries) {
            if (run)
                OpenEntry(kLeft, item.left, command == kOpenEntry);
            return true;
        }
        if (kind == cp_table_selection::kTopEntries) {
            if (run)
                OpenEntry(kTop, item.top, command == kOpenEntry);
            return true;
        }
        return false;
    default: return false;
    }
}

// `enabled` is written only when the command is known and possible; on false it keeps the caller's
// value.
bool CPTableView::ValidateCommand(std::int32_t command, bool& enabled, bool&) {
    using namespace table_command;
    switch (command) {
    case kDefaultSizes:
    case kCopy:
    case kExport: enabled = true; return true;
    default: break;
    }
    if (ProcessOpenCommand(command, false)) {
        enabled = true;
        return true;
    }
    return false;
}

bool CPTableView::ProcessCommand(std::int32_t command) {
    using namespace table_command;
    switch (command) {
    case kDefaultSizes:
        DefaultSizes();
        FitRowsAndColumns();
        return true;
    case kCopy: CopyLine(1); return true;
    case kExport: ExportAsText(1); return true;
    default: return ProcessOpenCommand(command, true);
    }
}

// Keys.

bool CPTableView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    // Horizontal moves change the top index and vertical moves the left index. Home selects the
    // first cell, End the last of both strips. After each key handled here ShowLast is called;
    // other keys go to the base class, whose answer is returned.
    switch (key) {
    case kLeftArrow: mSelection->MoveBy(-1, 0, modifiers); break;
    case kRightArrow: mSelection->MoveBy(1, 0, modifiers); break;
    case kUpArrow: mSelection->MoveBy(0, -1, modifiers); break;
    case kDownArrow: mSelection->MoveBy(0, 1, modifiers); break;
    case kTablePageUpKey: mSelection->MoveBy(0, -kPageStep, modifiers); break;
    case kTablePageDownKey: mSelection->MoveBy(0, kPageStep, modifiers); break;
    case kTableHomeKey: mSelection->SelectCell(1, 1, modifiers); break;
    case kTableEndKey: mSelection->SelectCell(CountTopEntries(), CountLeftEntries(), modifiers); break;
    default: return CPPlatformTableView::HandleKey(key, modifiers);
    }
    mSelection->ShowLast();
    return true;
}

// Printing.

void CPTableView::GetPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& done) {
    // Counts the pages afresh on each call, so a change of size since the last print is taken in.
    // For a table without pages last is 0, below first.
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    CountPages(pageRect, across, down, done);
    first = 1;
    last = static_cast<std::uint16_t>(mPages.GetCount());
}

// Cuts the grid into pages of whole rows and columns and lists them in mPages, across first, then
// down. The strips are repeated on each page, so their sizes come off the usable space.
void CPTableView::CountPages(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& done) {
    const std::int32_t usableHeight = (pageRect.bottom - pageRect.top) - mInfos.ColumnHeaderHeight;
    const std::int32_t usableWidth = (pageRect.right - pageRect.left) - mInfos.RowHeaderWidth;
    const std::int16_t topCount = CountTopEntries();
    const std::int16_t leftCount = CountLeftEntries();
    mPages.RemoveAll();
    CPTableViewPrintInfos record;
    across = 0;
    down = 0;
    std::int32_t bandHeight = 0;
    // The loop runs one step past the last row to close the final band. At a usable height of 100
    // and rows of 30, rows 1 to 3 fill 90, and row 4 closes that band and opens the next. The
    // 32-bit counter keeps count + 1 from overflowing.
    for (std::int32_t row = 1; row <= leftCount + 1; ++row) {
        const std::int32_t rowHeight = mInfos.RowHeight;
        // A row that does not fit, or the step past the last, closes the band.
        const bool closesBand =
            row > leftCount || (bandHeight > 0 && bandHeight + rowHeight > usableHeight);
        if (closesBand) {
            record.rowCount = static_cast<std::uint16_t>(row - record.firstRow);
            record.height = static_cast<std::uint16_t>(bandHeight);
            std::uint16_t bands = 0;
            std::int32_t bandWidth = 0;
            record.firstColumn = 1;
            for (std::int32_t column = 1; column <= topCount + 1; ++column) {
                const std::int32_t columnWidth = mInfos.ColumnWidth;
                // A column closes a band only if the band already holds something. One wider than
                // the page therefore gets a page to itself instead of leaving an empty one before
                // it. The rows follow the same rule.
                if (column > topCount || (bandWidth > 0 && bandWidth + columnWidth > usableWidth)) {
                    record.columnCount = static_cast<std::uint16_t>(column - record.firstColumn);
                    record.width = static_cast<std::uint16_t>(bandWidth);
                    // Empty parts make no page. A table without top entries thus leaves mPages
                    // empty, although `across` still comes out as 1.
                    if (record.columnCount > 0 && record.rowCount > 0)
                        mPages.AddItem(record);
                    ++bands;
                    record.firstColumn = static_cast<std::uint16_t>(column);
                    // The column that did not fit is the first of the next band, so its width is
                    // counted there at once.
                    bandWidth = columnWidth;
                } else {
                    bandWidth += columnWidth;
                }
            }
            across = bands;
            ++down;
            record.firstRow = static_cast<std::uint16_t>(row);
            bandHeight = rowHeight;
        } else {
            bandHeight += rowHeight;
        }
    }
    done = true;
}

// GetPageRange must have filled mPages first; a number outside the list draws nothing. Without a
// page object the first page is taken.
void CPTableView::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    const std::uint32_t number = page != nullptr ? page->GetPageNumber() : 1;
    if (number < 1 || number > mPages.GetCount())
        return;
    // The page becomes the current one before anything is drawn, because the panes take their
    // entries from it.
    mPages.GetItem(number, mCurrentPage);
    if (env == nullptr)
        return;
    // The corner at the page's top left, the strips beside and below it, the cells under both;
    // each pane draws only the entries of the current page.
    const auto left = pageRect.left;
    const auto top = pageRect.top;
    const auto middle = static_cast<std::int16_t>(left + mInfos.RowHeaderWidth);
    const auto below = static_cast<std::int16_t>(top + mInfos.ColumnHeaderHeight);
    // The cells get the width of this page's own columns, not the rest of the paper. With the page
    // at 0, a left strip of 100 and 400 of columns, the grid runs from 100 to 500.
    const auto right = static_cast<std::int16_t>(middle + mCurrentPage.width);
    const auto bottom = static_cast<std::int16_t>(below + mCurrentPage.height);
    const std::pair<CPPane*, Rect> parts[] = {
        {mTopLeftView, Rect{top, left, below, middle}},
        {mTopStrip, Rect{top, middle, below, right}},
        {mLeftStrip, Rect{below, left, bottom, middle}},
        {mCellsView, Rect{below, middle, bottom, right}},
    };
    for (const auto& [pane, rect] : parts) {
        if (pane == nullptr)
            continue;
        pane->BeginPrint(document, env);
        pane->DrawPage(document, page, env, rect);
        pane->EndPrint();
        // Each pane gets the environment reset, without what the one before it had set.
        env->Reset();
    }
}

// Messages.

void CPTableView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    // Compares with the table's CPBroadcaster part, since that is the address a broadcaster
    // passes. Messages of other objects or another kind are ignored.
    if (&broadcaster != static_cast<CPBroadcaster*>(mTable) || kind != FourCC("TABL"))
        return;
    // A changed cell repaints itself and its totals. Numbers 3 to 6 repaint everything; 1 and 2
    // make the platform table ask for the sizes again.
    if (number == cp_table_message::kCellChanged && parameter != nullptr)
        RedrawTableCell(*static_cast<const CPTableCellRef*>(parameter));
    else if (number >= 3 && number <= 6)
        Redraw();
    else if (number == 1 || number == 2)
        LayOut(false);
}

// The platform table.

std::int16_t CPTableView::TableHeaderSize(std::int16_t kind) {
    return GetHeaderSize(OrientationOfKind(kind));
}

void CPTableView::TableHeaderSizeLimits(std::int16_t kind, std::int16_t& minimum, std::int16_t& maximum) {
    GetHeaderSizeLimits(OrientationOfKind(kind), minimum, maximum);
}

std::int16_t CPTableView::TableColumnWidth() {
    return mInfos.ColumnWidth;
}

std::int16_t CPTableView::TableRowHeight() {
    return mInfos.RowHeight;
}

void CPTableView::TableCellSizeLimits(std::int16_t& minWidth, std::int16_t& maxWidth, std::int16_t& minHeight,
                                      std::int16_t& maxHeight) {
    GetCellSizeLimits(minWidth, maxWidth, minHeight, maxHeight);
}

// All columns share one width, so a product is enough. It is given in 32 bits, since 500 columns
// of 80 already make 40000, more than 16 bits hold.
std::int32_t CPTableView::TableContentWidth() {
    return std::int32_t{CountTopEntries()} * mInfos.ColumnWidth;
}

std::int32_t CPTableView::TableContentHeight() {
    return std::int32_t{CountLeftEntries()} * mInfos.RowHeight;
}

// Null while there is no pane, as during the destructor; TableHeaderView and TableCellsView answer
// in the same way.
platform::PlatformView* CPTableView::TableTopLeftView() {
    return mTopLeftView != nullptr ? mTopLeftView->GetNSView() : nullptr;
}

platform::PlatformView* CPTableView::TableHeaderView(std::int16_t kind) {
    CPTableHeaderView* strip = GetHeaderView(OrientationOfKind(kind));
    return strip != nullptr ? strip->GetNSView() : nullptr;
}

platform::PlatformView* CPTableView::TableCellsView() {
    return mCellsView != nullptr ? mCellsView->GetNSView() : nullptr;
}

void CPTableView::TableSetImageSize(std::int16_t pane, std::int32_t width, std::int32_t height) {
    CPScrollingView* view = nullptr;
    // The cells are singled out first, because OrientationOfKind would take their kind for the
    // left strip.
    if (pane == platform::table_pane::kCells)
        view = mCellsView;
    else
        view = GetHeaderView(OrientationOfKind(pane));
    if (view != nullptr)
        view->SetImageRect(PaneRect{0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)}, false);
}

// Called when a border was dragged. A registered strip does the resizing itself, in an environment
// made from the platform's context. Without one the size is set directly: index 0 is the strip's
// own size, any other an entry's.
void CPTableView::TableSetBorderSize(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                                     std::int16_t kind, std::int16_t index, std::int16_t size) {
    const std::int16_t orientation = OrientationOfKind(kind);
    if (CPTableHeaderView* strip = GetHeaderView(orientation)) {
        CPQuartzGraphicEnv env(&context, CPGraphicBounds{frame.top, frame.left, frame.bottom, frame.right},
                               frame.flipped);
        strip->ResizeEntry(&env, index, size);
        return;
    }
    if (index == 0)
        SetHeaderSize(orientation, size);
    else if (orientation == kTop)
        SetColumnWidth(index, size);
    else
        SetRowHeight(index, size);
}

bool CPTableView::TableHandleKey(unsigned char key, std::uint16_t modifiers) {
    return HandleKey(key, modifiers);
}
