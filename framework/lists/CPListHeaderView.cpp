/*
 * Draws a list's column titles and turns presses on them into resizing, moving or clicks handed to
 * the header. Widths, order and visibility are kept in the header object, which this view reads
 * afresh for each drawing and changes through its methods; the header's messages make the view
 * refit or redraw. Click and AdjustCursor divide a column into the same zones, so the cursor shows
 * what a press would do. Printing borrows the same header: its columns are fitted to the page,
 * drawn, then fitted back.
 */
#include "framework/lists/CPListHeaderView.h"

#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListCellText.h"
#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "framework/views/CPGraphicContextBuilder.h"

#include <algorithm>
#include <cstring>

namespace {

// How near an edge (in points) a press resizes.
constexpr std::int16_t kEdgeSlop = 3;

// What the header says of one column.
struct ColumnInfo {
    std::int16_t id = 0;
    bool visible = false;
    std::uint16_t width = 0;
    std::uint16_t min = 0;
    std::uint16_t max = 0;
    std::uint16_t style = 0;
    Str255 title{};
};

bool ReadColumnInfo(CPListHeader& header, std::int16_t index, ColumnInfo& column) {
    return header.GetColumnInfo(index, column.id, column.visible, column.width, column.min, column.max, column.title,
                                column.style);
}
constexpr std::int16_t kArrowCursor = 1;
constexpr std::int16_t kDragCursor = 5;
constexpr std::int16_t kResizeCursor = 7;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t Short(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

// A bracket wins over a parenthesis. "Price [EUR]" gives "EUR", the last character being dropped
// whatever it is; "Amount (net)" gives "Amount", and "(net)" an empty text. The result is never
// longer than the title, so a buffer of the title's size is enough.
void CPListHeaderView::ShortTitle(ConstStringPtr title, StringPtr shown) {
    const int length = title[0];
    const unsigned char* begin = title + 1;
    const unsigned char* end = begin + length;
    const unsigned char* bracket = std::find(begin, end, '[');
    if (bracket != end) {
        const unsigned char* from = bracket + 1;
        // When "[" is the last character, end - 1 lies before from; the maximum then gives an
        // empty text instead of a negative length.
        const unsigned char* to = std::max(from, end - 1);
        shown[0] = static_cast<unsigned char>(to - from);
        std::memcpy(shown + 1, from, static_cast<std::size_t>(to - from));
        return;
    }
    const unsigned char* parenthesis = std::find(begin, end, '(');
    const unsigned char* from = begin;
    const unsigned char* to = parenthesis;
    if (parenthesis != end) {
        // Blanks are trimmed only when a parenthesis cuts the title; a plain title keeps its own.
        while (from < to && *from == ' ')
            ++from;
        while (to > from && to[-1] == ' ')
            --to;
    }
    shown[0] = static_cast<unsigned char>(to - from);
    std::memcpy(shown + 1, from, static_cast<std::size_t>(to - from));
}

CPListHeaderView::CPListHeaderView(CPListHeader* header, CPPaneContainer* window, CPPaneContainer* parent,
                                   std::uint32_t id, const PaneRect& frame, std::uint32_t resizeFlags)
    : CPView(window, parent, id, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
             resizeFlags),
      mHeader(header) {
    if (mHeader != nullptr)
        mHeader->AddListener(this);
}

CPListHeaderView::~CPListHeaderView() = default;

void CPListHeaderView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    // The header is cast to its CPBroadcaster part before the comparison, so that both addresses
    // mean the same subobject.
    if (kind != cp_list_header_message::kKind || mHeader == nullptr ||
        &broadcaster != static_cast<CPBroadcaster*>(mHeader))
        return;
    switch (number) {
    case cp_list_header_message::kColumnAdded:
    case cp_list_header_message::kWidthSet:
    case cp_list_header_message::kMoved:
    case cp_list_header_message::kChanged:
        FitToShownWidth();
        break;
    case cp_list_header_message::kShown:
    case cp_list_header_message::kHidden:
    case cp_list_header_message::kRefreshed:
        if (GetWidth() > 10)
            FitToShownWidth();
        break;
    case cp_list_header_message::kColumnsReset:
        Redraw();
        break;
    default:
        break;
    }
}

CPListHeader* CPListHeaderView::GetHeader() {
    return mHeader;
}

CPPane* CPListHeaderView::GetListPane() {
    return GetListView();
}

void CPListHeaderView::InvalidateList() {
    if (CPPane* list = GetListPane())
        list->Invalidate();
}

void CPListHeaderView::PrepareTitleDrawing(CPGraphicEnv* env) {
    env->SetTextAttributes(0, 9, 0, 1);
}

void CPListHeaderView::DrawColumnHeader(CPGraphicEnv* env, std::int16_t, std::int16_t, ConstStringPtr title,
                                        std::uint16_t style, bool pressed, bool secondState, const Rect& rect) {
    Str255 text;
    ShortTitle(title, text);
    // The cell's background resets the environment: the title's font comes after it.
    env->DrawHeaderCell(rect, CanDrawRelief(env), IsActive(), pressed, secondState, IsPrinting());
    PrepareTitleDrawing(env);
    const auto width = static_cast<std::int16_t>(rect.right - rect.left);
    std::int16_t right = rect.right;
    // The text gets the width less 8 points, and 12 fewer beside a sort mark: a cell 100 wide
    // leaves 92, or 80 when pressed. A pressed cell 19 wide or less has no space for both, so its
    // text gets a room of 0.
    auto room = static_cast<std::int16_t>(width - 8);
    if (pressed) {
        // The sort mark's room.
        if (room > 11) {
            right = static_cast<std::int16_t>(right - 12);
            room = static_cast<std::int16_t>(width - 20);
        } else {
            right = rect.left;
            room = 0;
        }
    }
    if ((style & list_column_style::kTitleKind) == list_column_style::kPicture || text[0] == 0)
        return;
    CutListText(*env, text, room, style);
    DrawListText(*env, text, rect.left, right, static_cast<std::int16_t>(rect.bottom - 4), style, 4);
}

void CPListHeaderView::InvalidateColumn(std::int16_t index) {
    if (mHeader == nullptr || index < 1 || index > mHeader->CountColumns() || !mHeader->IsColumnVisible(index))
        return;
    std::int16_t id = 0;
    bool visible = false;
    std::uint16_t width = 0;
    std::uint16_t style = 0;
    mHeader->GetColumnWidthInfo(index, id, visible, width, style);
    PaneRect bounds;
    GetBounds(bounds);
    const std::int16_t left = mHeader->GetColumnLeft(index);
    InvalidateRect(PaneRect{bounds.top, left, bounds.bottom, Short(left + width)});
}

bool CPListHeaderView::ColumnClicked(CPPane*, Point position, std::uint16_t modifiers, std::int16_t index) {
    return mHeader != nullptr && mHeader->HandleColumnClick(this, position, modifiers, index);
}

bool CPListHeaderView::ColumnContextClicked(CPPane*, Point position, std::uint16_t, std::int16_t index) {
    return mHeader != nullptr && mHeader->HandleColumnContextClick(this, position, index);
}

// Runs its own mouse loop until the button is up and sets the width once, after the release; until
// then only the feedback line moves. The index is that of the column whose right edge is pulled,
// which need not be the column under the point.
void CPListHeaderView::TrackColumnResize(CPGraphicEnv* env, std::int16_t index, Point point) {
    ColumnInfo column;
    if (mHeader == nullptr || !ReadColumnInfo(*mHeader, index, column))
        return;
    const std::uint16_t min = column.min;
    const std::uint16_t max = column.max;
    const std::int16_t left = mHeader->GetColumnLeft(index);
    PaneRect bounds;
    GetBounds(bounds);
    CPPane* list = GetListPane();
    const auto top = static_cast<std::int16_t>(bounds.top + 1);
    // The line runs on down over the list; without a list the sum is cut to 32767.
    const std::int16_t bottom = Short(bounds.bottom + (list != nullptr ? list->GetHeight() - 2 : 65534));
    // With left 100, min 20 and max 200 the line stays within 120 to 300. A max below min counts
    // as min, since std::clamp needs its bounds in order.
    const auto keep = [&](int h) { return Short(std::clamp(h, left + int{min}, left + int{std::max(min, max)})); };

    CPGraphicContextBuilder overlay(this);
    CPGraphicEnv& feedback = overlay.GetGraphicEnv() != nullptr ? *overlay.GetGraphicEnv() : *env;
    const std::int16_t start = point.h;
    std::int16_t position = start;
    // An XOR line vanishes when drawn a second time, so each call names the old position to erase
    // and the new one to draw, 0 standing for none. Without the last call after the loop a line
    // would stay on the screen.
    DrawXorColumnLines(feedback, 0, position, top, bottom);
    while (StillDown()) {
        PanePoint mouse;
        GetMousePosition(mouse);
        const std::int16_t next = keep(mouse.h);
        if (next != position) {
            DrawXorColumnLines(feedback, position, next, top, bottom);
            position = next;
        }
    }
    DrawXorColumnLines(feedback, position, 0, top, bottom);
    // A press released where it began changes nothing, wherever on the edge it was.
    if (position == start)
        return;
    const int newWidth = position - left;
    // The width can be unchanged although the position is not: with left 100 and both width and
    // max 80, a press at 182 is pulled back to 180, which is 80 again.
    if (newWidth != column.width)
        mHeader->SetColumnWidth(index, static_cast<std::uint16_t>(std::max(newWidth, 0)));
}

void CPListHeaderView::TrackColumnMove(CPGraphicEnv* env, std::int16_t index, Point point) {
    std::int16_t left = 0;
    std::int16_t width = 0;
    std::int16_t found = 0;
    if (mHeader == nullptr || !ColumnAt(point.h, found, left, width) || found != index)
        return;
    CPGraphicContextBuilder overlay(this);
    CPGraphicEnv& feedback = overlay.GetGraphicEnv() != nullptr ? *overlay.GetGraphicEnv() : *env;
    Rect outline{0, Short(left - 1), GetHeight(), Short(left + width)};
    DrawXorRects(feedback, nullptr, &outline);
    std::int16_t h = point.h;
    std::int16_t target = index;
    while (StillDown()) {
        PanePoint mouse;
        GetMousePosition(mouse);
        // Looked up on each pass, before the test that skips the redrawing when the mouse has not
        // moved sideways.
        target = mHeader->FindColumnAtPosition(mouse.h);
        if (mouse.h == h)
            continue;
        Rect moved = outline;
        moved.left = Short(moved.left + mouse.h - h);
        moved.right = Short(moved.right + mouse.h - h);
        DrawXorRects(feedback, &outline, &moved);
        outline = moved;
        h = mouse.h;
    }
    DrawXorRects(feedback, &outline, nullptr);
    const std::int16_t count = mHeader->CountColumns();
    if (target == index || (target > count && index == count))
        return;
    // Beyond the next column, the moved one goes in before the target, whose place is one lower
    // once it is taken out. Of 5 columns, column 2 dropped on 3 or 4 asks for place 3, on 5 for
    // place 4, and past the end for place 5.
    if (target == index + 1)
        mHeader->MoveColumn(index, target);
    else if (target > index + 1)
        mHeader->MoveColumn(index, static_cast<std::int16_t>(std::min<int>(target - 1, count)));
    else
        mHeader->MoveColumn(index, target);
}

bool CPListHeaderView::GetColumnToolTip(std::int16_t index, std::int16_t columnId, StringPtr text) {
    return mHeader != nullptr && mHeader->GetColumnToolTip(index, columnId, text);
}

void CPListHeaderView::Redraw() {
    if (IsPrinting())
        return;
    Invalidate();
    InvalidateList();
}

// The screen uses the same header, so the page's widths must be undone: the last call fits the
// columns to the shown width again. DrawPrintedBand swallows what Draw throws, which lets that
// step run then too.
void CPListHeaderView::PrintHeader(CPPrintDoc* document, CPPrintPage*, CPGraphicEnv* env, const Rect& pageRect) {
    FitHeader(static_cast<std::int16_t>(pageRect.right - pageRect.left), GetHeight());
    DrawPrintedBand(document, env, pageRect);
    FitToShownWidth();
}

void CPListHeaderView::DrawPrintedBand(CPPrintDoc* document, CPGraphicEnv* env, const Rect& band) {
    BeginPrint(document, env);
    try {
        Draw(env, band, band);
    } catch (...) {
        // The band stays as drawn so far.
    }
    env->SetRGBColor(RGBColor{0, 0, 0});
    env->FrameRect(band);
    EndPrint();
}

void CPListHeaderView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) {
    env->Reset();
    if (mHeader == nullptr)
        return;
    const std::int16_t count = mHeader->CountColumns();
    int x = 0;
    for (std::int16_t index = 1; index <= count; ++index) {
        ColumnInfo column;
        if (!ReadColumnInfo(*mHeader, index, column) || !column.visible)
            continue;
        // Both sides are measured from area.left, and hidden columns add nothing to x. With
        // area.left 10 and an update from 110 to 160, widths 60, 50 and 70 span 0-60, 60-110 and
        // 110-180 against 100-150: the first is skipped, the other two are drawn.
        if (x < update.right - area.left && x + column.width > update.left - area.left) {
            // One point wider than the column, so neighbouring cells overlap at their border.
            const Rect cell{area.top, Short(area.left + x), area.bottom, Short(area.left + x + column.width + 1)};
            DrawColumnHeader(env, index, column.id, column.title, column.style, column.id == 0, false, cell);
        }
        x += column.width;
    }
}

// The cells are drawn by IsActive(), so a change of state needs a new drawing.
void CPListHeaderView::Activate() {
    Invalidate();
}

void CPListHeaderView::Deactivate() {
    Invalidate();
}

// On false, left and width are untouched, but index may already hold a place outside the columns.
bool CPListHeaderView::ColumnAt(std::int16_t h, std::int16_t& index, std::int16_t& left, std::int16_t& width) {
    if (mHeader == nullptr)
        return false;
    index = mHeader->FindColumnAtPosition(h);
    std::int16_t id = 0;
    bool visible = false;
    std::uint16_t columnWidth = 0;
    std::uint16_t style = 0;
    if (index < 1 || index > mHeader->CountColumns() ||
        !mHeader->GetColumnWidthInfo(index, id, visible, columnWidth, style))
        return false;
    left = mHeader->GetColumnLeft(index);
    width = static_cast<std::int16_t>(columnWidth);
    return true;
}

// Hidden columns take no room, so a column's left edge is the right edge of the visible one before
// it, and that is the one to resize. Here and in CanResize mHeader must not be null; the callers
// know this from ColumnAt.
std::int16_t CPListHeaderView::VisibleColumnBefore(std::int16_t index) {
    for (auto i = static_cast<std::int16_t>(index - 1); i >= 1; --i)
        if (mHeader->IsColumnVisible(i))
            return i;
    return 0;
}

bool CPListHeaderView::CanResize(std::int16_t index) {
    ColumnInfo column;
    if (index < 1 || !ReadColumnInfo(*mHeader, index, column))
        return false;
    return (column.style & list_column_style::kFitting) != list_column_style::kElastic && column.min != column.max;
}

void CPListHeaderView::AdjustCursor(PanePoint point, PaneRect& area) {
    GetBounds(area);
    std::int16_t index = 0;
    std::int16_t left = 0;
    std::int16_t width = 0;
    if (!ColumnAt(point.h, index, left, width)) {
        SetCursorKind(kArrowCursor);
        return;
    }
    std::int16_t kind = kArrowCursor;
    // A column at 100 and 80 wide has three zones: up to 103 the edge of the column before, 104 to
    // 176 its body, from 177 its own edge. The left edge is tested first, so it wins in a column
    // too narrow for all three; column 1 has no left zone. Click makes the same tests and must
    // change with these.
    if (index >= 2 && point.h <= left + kEdgeSlop) {
        const std::int16_t before = VisibleColumnBefore(index);
        kind = before != 0 && CanResize(before) ? kResizeCursor : kArrowCursor;
    } else if (point.h < left + width - kEdgeSlop) {
        std::uint16_t style = 0;
        std::int16_t id = 0;
        bool visible = false;
        std::uint16_t columnWidth = 0;
        mHeader->GetColumnWidthInfo(index, id, visible, columnWidth, style);
        // The qualified kArrowCursor is a mask of the style word, the plain one a cursor kind.
        kind = (style & list_column_style::kArrowCursor) == 0 ? kDragCursor : kArrowCursor;
    } else {
        kind = CanResize(index) ? kResizeCursor : kArrowCursor;
    }
    SetCursorKind(kind);
}

// The area must come in holding the view's bounds, as GetHelpText arranges. It is narrowed to the
// column: a left of 10, with the column at 50 and 80 wide, becomes 60 to 140. That happens even
// when the column then turns out to have no tip.
bool CPListHeaderView::GetToolTip(PanePoint point, CPPString& text, PaneRect& area) {
    std::int16_t index = 0;
    std::int16_t left = 0;
    std::int16_t width = 0;
    if (!ColumnAt(point.h, index, left, width))
        return false;
    area.left = Short(area.left + left);
    area.right = Short(area.left + width);
    Str255 tip;
    tip[0] = 0;
    if (!GetColumnToolTip(index, mHeader->GetColumnID(index), tip))
        return false;
    text = CPPString::FromPString(tip);
    return true;
}

bool CPListHeaderView::GetHelpText(PanePoint point, CPPString& text, PaneRect& area) {
    GetBounds(area);
    return GetToolTip(point, text, area);
}

bool CPListHeaderView::Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
                             std::uint16_t modifiers) {
    std::int16_t index = 0;
    std::int16_t left = 0;
    std::int16_t width = 0;
    if (!ColumnAt(point.h, index, left, width))
        return false;
    // A press on an edge is used up even when the column cannot be resized, so it does not turn
    // into a click on the title or a move.
    if (point.h <= left + kEdgeSlop && index >= 2) {
        const std::int16_t before = VisibleColumnBefore(index);
        if (before != 0 && CanResize(before))
            TrackColumnResize(env, before, point);
        return true;
    }
    if (point.h >= left + width - kEdgeSlop) {
        if (CanResize(index))
            TrackColumnResize(env, index, point);
        return true;
    }
    switch (GetClickKind(nullptr, button, clickCount, modifiers)) {
    case 1:
        ColumnClicked(this, point, modifiers, index);
        break;
    case 2:
    case 3:
        ColumnContextClicked(this, point, modifiers, index);
        break;
    case 4:
        TrackColumnMove(env, index, point);
        break;
    default:
        break;
    }
    return true;
}

void CPListHeaderView::FitHeader(std::int16_t width, std::int16_t) {
    if (mHeader != nullptr)
        mHeader->FitColumns(width);
}

void CPListHeaderView::FitToShownWidth() {
    if (mHeader == nullptr)
        return;
    // The list that shows the columns fits them to its visible width, less than this view's by
    // its scroller: fitted to both, they would take whichever came last.
    if (GetListView() != nullptr)
        mHeader->ResetColumns();
    else
        FitHeader(GetWidth(), GetHeight());
}

void CPListHeaderView::FrameChanged(std::int32_t width, std::int32_t height) {
    CPView::FrameChanged(width, height);
    // The fit reads GetWidth() and not the parameters, so the base class must have had the new
    // size first.
    FitToShownWidth();
}

CPListHeaderPrintView::CPListHeaderPrintView(CPListHeader* header, CPListWithHeaderView* listView,
                                             const PaneRect& frame)
    : CPListHeaderView(header, nullptr, nullptr, 0, frame, 0), mListView(listView) {}

// With a list here, FitToShownWidth resets the columns instead of fitting them to this view's own
// width, also at the end of PrintHeader.
CPListView* CPListHeaderPrintView::GetListView() {
    return mListView;
}

// Without a list no font is set; the base class's is not used instead.
void CPListHeaderPrintView::PrepareTitleDrawing(CPGraphicEnv* env) {
    if (mListView != nullptr)
        mListView->PrepareLineDrawing(env, 0);
}
