/*
 * Cuts each line of a list into cells along the visible columns of a header, and draws, prints,
 * exports and clicks by those cells. On screen the platform table calls ListDrawCell for one cell
 * at a time; for a printed line, DrawLine goes through DrawRow to WalkCells. Both paths end in
 * DrawCell, which asks GetCellText for the text, cuts it and draws it. Clicks run the other way,
 * from a line and a point to a column id and a cell hook. The list controller may be null, so it
 * is tested before its methods are called.
 */
#include "framework/lists/CPListWithHeaderView.h"

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPListCellText.h"
#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListHeaderView.h"
#include "framework/views/CPMenu.h"
#include "platform/views/CocoaListViewController.h"

#include <algorithm>
#include <vector>

namespace {

constexpr RGBColor kHeaderViewBlack{0, 0, 0};
// The first column's inset when the list takes its own drops.
constexpr std::int16_t kFirstColumnInset = 12;
// Cells this narrow keep their whole width for their text.
constexpr std::int16_t kNarrowCell = 12;

// Rect and Point hold 16-bit coordinates, while the sums here are made in int. A sum out of range
// stops at the nearest limit instead of changing sign: 40000 becomes 32767, where a plain cast
// would give -25536.
std::int16_t ClampedShort(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

CPListWithHeaderView::CPListWithHeaderView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                           std::int32_t left, std::int32_t top, std::int32_t width,
                                           std::int32_t height, std::uint32_t resizeFlags, CPListHeader* header)
    : CPListView(window, parent, id, left, top, width, height, resizeFlags, header) {
    if (auto* controller = GetListController())
        controller->UseWithHeaderView(AsListClient());
    // The parameter is used, not GetHeader, which is pure virtual in this class: the subclass that
    // answers it does not exist yet while this constructor runs.
    if (header != nullptr)
        header->SetPlatformHeader(GetListController());
}

CPListWithHeaderView::~CPListWithHeaderView() = default;

std::int16_t CPListWithHeaderView::GetHeaderHeight() {
    return static_cast<std::int16_t>(GetLineHeight() + 2);
}

std::int16_t CPListWithHeaderView::GetColumnSpacing() {
    auto* controller = GetListController();
    return controller != nullptr ? controller->ColumnSpacing() : 0;
}

void CPListWithHeaderView::SetColumnSeparator(bool on) {
    if (on == mColumnSeparator)
        return;
    if (auto* controller = GetListController())
        controller->SetColumnSeparator(on);
    // The state is kept even without a controller, because DrawRow and DrawPage read it on their
    // own.
    mColumnSeparator = on;
    Invalidate();
}

bool CPListWithHeaderView::HasColumnSeparator() {
    return mColumnSeparator;
}

void CPListWithHeaderView::RestoreDefaultColumns() {
    if (CPListHeader* header = GetHeader())
        header->RemoveAllColumns();
}

// Must run before a colour is chosen, since the reset would undo it. WalkCells calls it once for a
// whole line, ListDrawCell once for each cell, so an override should set only what holds for the
// full line.
void CPListWithHeaderView::PrepareLineDrawing(CPGraphicEnv* env, std::int32_t) {
    env->Reset();
    env->SetTextAttributes(0, 12, 0, 1);
}

void CPListWithHeaderView::GetCellText(std::int32_t, std::int16_t, StringPtr text) {
    text[0] = 0;
}

// Selected text takes the highlight colour when the table has the focus or the list keeps its
// active look without it. In other cases the text stays in the colour PrepareLineDrawing left.
// Without a controller the look alone decides.
bool CPListWithHeaderView::ShowsSelectedText(bool selected) {
    if (!selected)
        return false;
    auto* controller = GetListController();
    return (controller != nullptr && controller->TableHasFocus()) || HasAlwaysActiveLook();
}

void CPListWithHeaderView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                    std::uint16_t style, bool selected) {
    if (ShowsSelectedText(selected)) {
        RGBColor color;
        env->GetHighlightTextColor(color);
        env->SetRGBColor(color);
    }
    Str255 text;
    // An override of GetCellText that writes nothing then gives an empty cell, not stray bytes
    // read as a length.
    text[0] = 0;
    GetCellText(line, columnId, text);
    const std::int16_t room = CellTextRoom(rect);
    CutListText(*env, text, room, style);
    // The height the font leaves free is halved to centre the text in the line. With a line height
    // of 16, an ascent of 12 and an offset of 1, the baseline lies 1 + 4 / 2 = 3 above the cell's
    // bottom.
    const int baseline = rect.bottom - (mTextVerticalOffset + (GetLineHeight() - env->GetFontAscent()) / 2);
    DrawListText(*env, text, rect.left, rect.right, ClampedShort(baseline), style, mCellTextInset);
}

// Follows the steps of DrawCell for a text the caller already holds. The measured width goes back
// through `textWidth`, so the caller must make it negative again when the text or the font
// changes; a stale width would wrongly decide whether the text is cut.
void CPListWithHeaderView::DrawCellText(CPGraphicEnv* env, ConstStringPtr text, std::int16_t& textWidth,
                                        const Rect& rect, std::uint16_t style, bool selected) {
    if (ShowsSelectedText(selected)) {
        RGBColor color;
        env->GetHighlightTextColor(color);
        env->SetRGBColor(color);
    }
    const std::int16_t room = CellTextRoom(rect);
    const int baseline = rect.bottom - (mTextVerticalOffset + (GetLineHeight() - env->GetFontAscent()) / 2);
    if (textWidth < 0)
        textWidth = env->TextWidth(text);
    if (textWidth <= room) {
        DrawListText(*env, text, textWidth, rect.left, rect.right, ClampedShort(baseline), style, mCellTextInset);
        return;
    }
    // The caller's text is const and its kept width belongs to the whole text. The cut is
    // therefore made in a copy, drawn by the overload that takes no width.
    Str255 cut;
    CopyPString(cut, text, 255);
    CutListText(*env, cut, room, style);
    DrawListText(*env, cut, rect.left, rect.right, ClampedShort(baseline), style, mCellTextInset);
}

// Cells wider than kNarrowCell give up 8 units: a width of 100 leaves 92 and 13 leaves 5, while 12
// keeps all of its 12.
std::int16_t CPListWithHeaderView::CellTextRoom(const Rect& rect) {
    const int width = rect.right - rect.left;
    return ClampedShort(width > kNarrowCell ? width - 8 : width);
}

void CPListWithHeaderView::HighlightCell(CPGraphicEnv* env, std::int32_t, std::int16_t, const Rect& rect) {
    env->FillRectAlpha(rect);
}

bool CPListWithHeaderView::AcceptsCellEdit(std::int32_t, std::int16_t, Point, bool, std::uint16_t) {
    return true;
}

void CPListWithHeaderView::HandleCellContextClick(std::int32_t, std::int16_t, Point) {}

void CPListWithHeaderView::ExportLine(std::int32_t line, CPFormattedStream& stream) {
    CPListHeader* header = GetHeader();
    if (header == nullptr)
        return;
    // The texts are gathered first because WriteField must be told which field is the last. With
    // columns A, B and a hidden C, it is B that ends the record. When no text is gathered, nothing
    // is written, not even an empty record.
    std::vector<CPPString> fields;
    const std::int16_t count = header->CountColumns();
    // The header is walked by position, from 1, but the text is asked for by column id.
    for (std::int16_t index = 1; index <= count; ++index) {
        std::int16_t id = 0;
        bool visible = false;
        std::uint16_t width = 0;
        std::uint16_t style = 0;
        if (!header->GetColumnWidthInfo(index, id, visible, width, style) || !visible)
            continue;
        try {
            Str255 text;
            text[0] = 0;
            GetCellText(line, id, text);
            fields.push_back(CPPString::FromPString(text));
        } catch (...) {
            // That column is left out of the record.
        }
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        stream.WriteField(fields[i], i + 1 == fields.size());
}

void CPListWithHeaderView::ExportLines(const CPLineArray& lines, CPFormattedStream& stream) {
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        ExportLine(static_cast<std::int32_t>(line + 1), stream);
    }
}

void CPListWithHeaderView::WriteDragText(const CPLineArray& lines, CPFormattedStream& stream) {
    ExportLines(lines, stream);
}

void CPListWithHeaderView::ExportSelectedLines(CPFormattedStream& stream) {
    CPLineArray lines;
    GetSelectedLines(lines);
    ExportLines(lines, stream);
}

void CPListWithHeaderView::MoveBy(std::int32_t dh, std::int32_t dv, bool) {
    CPListView::MoveBy(dh, dv, false);
}

void CPListWithHeaderView::DrawColumnSeparators(CPGraphicEnv*, const Rect&) {}

// Prepares the environment once, then hands `cell` the id, rectangle and style of each visible
// column, from left to right. Hidden columns, and those the header gives no information for, take
// up no width. The running x stays an int and is clamped only when a rectangle is made, so a very
// wide line cannot wrap back to the left.
template <typename Cell>
void CPListWithHeaderView::WalkCells(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected,
                                     Cell cell) {
    PrepareLineDrawing(env, line);
    auto* controller = GetListController();
    // This colour serves a callback that picks none itself; DrawCell chooses again through
    // ShowsSelectedText.
    if (selected && controller != nullptr && controller->TableHasFocus()) {
        RGBColor color;
        env->GetHighlightTextColor(color);
        env->SetRGBColor(color);
    }
    CPListHeader* header = GetHeader();
    if (header == nullptr)
        return;
    int x = rect.left;
    bool first = true;
    const std::int16_t count = header->CountColumns();
    for (std::int16_t index = 1; index <= count; ++index) {
        std::int16_t id = 0;
        bool visible = false;
        std::uint16_t width = 0;
        std::uint16_t style = 0;
        if (!header->GetColumnWidthInfo(index, id, visible, width, style) || !visible)
            continue;
        const Rect cellRect{rect.top, ClampedShort(x), rect.bottom, ClampedShort(x + width)};
        // The catch is inside the loop, so x still moves past a cell that failed and the later
        // columns keep their places.
        try {
            cell(id, cellRect, style);
        } catch (...) {
            // The row goes on with its next column.
        }
        x += first && AcceptsOwnDrops() && mFirstColumnInset ? width - kFirstColumnInset : width;
        first = false;
    }
}

void CPListWithHeaderView::DrawRow(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) {
    WalkCells(env, line, rect, selected, [&](std::int16_t id, const Rect& cell, std::uint16_t style) {
        DrawCell(env, line, id, cell, style, selected);
    });
    // A selected row in a list with alternating rows gets no separators. The rectangle is moved
    // one unit to the left: 20 to 300 becomes 19 to 299.
    if (mColumnSeparator && !(HasAlternatingRows() && selected))
        DrawColumnSeparators(env, Rect{rect.top, ClampedShort(rect.left - 1), rect.bottom, ClampedShort(rect.right - 1)});
    env->Reset();
}

// Passes false for `selected`, so WalkCells sets no highlight text colour before the cells are
// filled.
void CPListWithHeaderView::HighlightRow(CPGraphicEnv* env, std::int32_t line, const Rect& rect) {
    WalkCells(env, line, rect, false,
              [&](std::int16_t id, const Rect& cell, std::uint16_t) { HighlightCell(env, line, id, cell); });
}

void CPListWithHeaderView::DrawLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) {
    DrawRow(env, line, rect, selected);
}

void CPListWithHeaderView::HighlightLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect) {
    HighlightRow(env, line, rect);
}

bool CPListWithHeaderView::HandleClick(std::int32_t line, Point point, bool doubleClick, std::uint16_t modifiers) {
    CPListHeader* header = GetHeader();
    if (header == nullptr)
        return CPListView::HandleClick(line, point, doubleClick, modifiers);
    const std::int16_t index = header->FindColumnAtPosition(point.h);
    // The hook gets its horizontal position from the column's left edge, the vertical one as it
    // came: a click at 150 in a column starting at 120 arrives as 30.
    const Point within{point.v, ClampedShort(point.h - header->GetColumnLeft(index))};
    return AcceptsCellEdit(line, header->GetColumnID(index), within, doubleClick, modifiers);
}

void CPListWithHeaderView::HandleContextClick(std::int32_t line, Point point) {
    CPListHeader* header = GetHeader();
    if (header == nullptr) {
        CPListView::HandleContextClick(line, point);
        return;
    }
    const std::int16_t index = header->FindColumnAtPosition(point.h);
    const Point within{point.v, ClampedShort(point.h - header->GetColumnLeft(index))};
    HandleCellContextClick(line, header->GetColumnID(index), within);
}

bool CPListWithHeaderView::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Both commands are enabled whatever the list holds, and `marked` stays as the caller set it.
    // The commands named here must match the cases of ProcessCommand.
    if (command == list_command::kSelectAll || command == list_command::kRestoreDefaultColumns) {
        enabled = true;
        return true;
    }
    return CPListView::ValidateCommand(command, enabled, marked);
}

bool CPListWithHeaderView::ProcessCommand(std::int32_t command) {
    switch (command) {
    case list_command::kSelectAll:
        SelectAllLines(true);
        return true;
    case list_command::kRestoreDefaultColumns:
        RestoreDefaultColumns();
        return true;
    default:
        return CPListView::ProcessCommand(command);
    }
}

// The base class may count lines only in what the header band leaves free: with a line height of
// 16, the band takes 18 of a page 700 high and 682 remain. An override of GetHeaderHeight reaches
// PrintPage too, which keeps the count and the drawing in step.
void CPListWithHeaderView::GetPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last,
                                        bool& flag) {
    Rect lines = pageRect;
    lines.top = ClampedShort(lines.top + GetHeaderHeight());
    CPListView::GetPageRange(lines, first, last, flag);
}

void CPListWithHeaderView::PrintPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page) {
    const std::int16_t band = GetHeaderHeight();
    const Rect bandRect{pageRect.top, pageRect.left, ClampedShort(pageRect.top + band), pageRect.right};
    CPListHeaderPrintView header(GetHeader(), this, bandRect);
    // The lines are drawn under the columns fitted to the page, as the band shows them, then the
    // columns go back to the width they have on screen.
    header.FitHeader(static_cast<std::int16_t>(pageRect.right - pageRect.left), band);
    header.DrawPrintedBand(nullptr, env, bandRect);
    Rect lines = pageRect;
    // The lines start on the last unit of the band, so the frame drawn around them meets it
    // without a gap: with a top of 0 and a band of 18, they start at 17.
    lines.top = ClampedShort(lines.top + band - 1);
    CPListView::PrintPage(env, lines, page);
    header.FitToShownWidth();
    // Drawing the lines may have changed the colours, so the frame sets its own.
    env->Reset();
    env->SetRGBColor(kHeaderViewBlack);
    env->FrameRect(lines);
}

// The separators come after the lines, so that they lie on top of them.
void CPListWithHeaderView::DrawPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page) {
    CPListView::DrawPage(env, pageRect, page);
    if (mColumnSeparator)
        DrawColumnSeparators(env, pageRect);
}

void CPListWithHeaderView::ListPrepareCellDrawing(platform::GraphicsContext&, const platform::EnvironmentFrame&,
                                                  std::int32_t) {
    // Each cell is prepared in the environment it is drawn in (ListDrawCell).
}

void CPListWithHeaderView::ListDrawCell(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                                        std::int32_t line, std::int16_t columnId, const platform::ShortRect& cell,
                                        std::uint16_t style, bool highlighted) {
    // The environment lives for this one cell, so what PrepareLineDrawing sets in it has to be set
    // again for each cell, even along the same line.
    CPQuartzGraphicEnv env(&context, CPGraphicBounds{frame.top, frame.left, frame.bottom, frame.right}, frame.flipped);
    PrepareLineDrawing(&env, line);
    DrawCell(&env, line, columnId, Rect{cell.top, cell.left, cell.bottom, cell.right}, style, highlighted);
}

// The view starts without window or parent and is handed to the list's controller as its corner
// view. The list is not owned; with no list, or a list with no controller, the view is made but
// not installed.
CPListWithHeaderDisplayView::CPListWithHeaderDisplayView(CPListWithHeaderView* listView, std::uint32_t id)
    : CPView(nullptr, nullptr, id, 0, 0, 16, 16, 0), mListView(listView) {
    if (mListView != nullptr)
        if (auto* controller = mListView->GetListController())
            controller->SetCornerView(GetNSView());
}

CPListWithHeaderDisplayView::~CPListWithHeaderDisplayView() = default;

void CPListWithHeaderDisplayView::BuildMenu(CPMenu&) {}

void CPListWithHeaderDisplayView::ChooseMenuItem(std::int16_t, std::int32_t, std::int16_t) {}

// The menu lives only for this call, so overrides must not keep a reference to it after BuildMenu.
// ChooseMenuItem is called whatever the outcome, so an override has to accept item 0.
void CPListWithHeaderDisplayView::PopUpMenu(PanePoint point) {
    CPMenu menu;
    BuildMenu(menu);
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    const std::int16_t item = menu.DisplayPopUp(point, this, nullptr, subMenu, subItem);
    ChooseMenuItem(item, subMenu, subItem);
}

void CPListWithHeaderDisplayView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    env->DrawImageFile(CPPString::FromCString("list_display.tiff"), area);
}

void CPListWithHeaderDisplayView::Activate() {
    Invalidate();
}

void CPListWithHeaderDisplayView::Deactivate() {
    Invalidate();
}
