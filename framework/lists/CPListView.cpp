/*
 * Hands requests about lines, selection, scrolling and geometry to the platform table's
 * controller, and turns the table's callbacks into virtual methods that subclasses override. The
 * line count and the selection live in the controller, while the list itself keeps display flags,
 * drag flags and the next line to print. Without a controller, questions about the table answer
 * zero or false and changes leave it alone. Arrays of lines are indexed from 1, although the line
 * numbers they hold count from 0. Printed pages must be drawn in order, because a page after the
 * first starts where the previous one ended.
 */
#include "framework/lists/CPListView.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/lists/CPListHeader.h"
#include "platform/views/CocoaListViewController.h"

#include <algorithm>

namespace {

// Marks a drag item with the address of the list it came from; IsDragFromSelf reads it back.
constexpr OSType kSelfFlavour = FourCC("Self");
constexpr std::uint16_t kShiftKey = 0x0200;

// Key codes the list takes.
constexpr unsigned char kHomeKey = 1;
constexpr unsigned char kEndKey = 4;
constexpr unsigned char kPageUpKey = 11;
constexpr unsigned char kPageDownKey = 12;
constexpr unsigned char kUpKey = 30;
constexpr unsigned char kDownKey = 31;

constexpr RGBColor kSeparatorGrey{0xCCCC, 0xCCCC, 0xCCCC};
constexpr RGBColor kBlack{0, 0, 0};

// Both rectangles hold the same four edges; Rect takes them in the order top, left, bottom, right.
Rect ToRect(const platform::ShortRect& rect) {
    return Rect{rect.top, rect.left, rect.bottom, rect.right};
}

// The table's context spans the row's cell, bottom-up from the cell's bottom unless flipped,
// while a line's rectangle is in the table's coordinates. A line is drawn whole, text included,
// in a top-down environment over those coordinates.
template <typename Draw>
void DrawOnRow(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
               const platform::ShortRect& row, Draw draw) {
    // The saved state is restored on the normal path and on the throwing one, so a failing draw
    // cannot leave its transform on the context for whatever is drawn next.
    context.SaveState();
    if (frame.flipped) {
        // The context's origin is the cell's top here, so moving it up by the row's top makes
        // table coordinate row.top land on 0.
        context.TranslateCTM(0, -row.top);
    } else {
        // Maps a table coordinate y to cell height + row.top - y. With a cell 20 high and row.top
        // 100, y 100 lands on 20, the cell's upper edge, and y 120 lands on 0, its lower edge. The
        // translation must come before the flip, as the scale would otherwise negate it.
        context.TranslateCTM(0, frame.bottom - frame.top + row.top);
        context.ScaleCTM(1, -1);
    }
    CPQuartzGraphicEnv env(&context, CPGraphicBounds{row.top, row.left, row.bottom, row.right}, true);
    try {
        draw(env);
    } catch (...) {
        context.RestoreState();
        throw;
    }
    context.RestoreState();
}

}  // namespace

CPListView::CPListView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                       std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                       CPListHeader* header)
    : CPDroppable(this) {
    platform::ListViewClient& client = *this;
    // The controller must be taken before anything below asks for it. It receives pointers to this
    // list's two client interfaces, and to the header's when there is one, so the list has to
    // outlive its use of them.
    TakeController(std::make_unique<platform::CocoaListViewController>(
        &AsPaneClient(), &client, header != nullptr ? header->GetHeaderClient() : nullptr,
        platform::ViewRect{double(left), double(top), double(width), double(height)}));
    mDragFlag = true;
    // The table is told the list's default, so that the flag and the table agree from the start.
    GetListController()->SetUsesAlternatingRowBackground(mAlternatingRows);
    // Joining comes last, so that the container receives a pane whose table already exists.
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPListView::~CPListView() {
    // Done while the list is still whole, since the controller was given pointers back into it.
    DetachController();
}

platform::CocoaListViewController* CPListView::GetListController() const {
    // The cast is unchecked: it holds because the constructor installs this controller type, and
    // any other type put in its place would break every caller. A null controller stays null,
    // which is why callers test for it.
    return static_cast<platform::CocoaListViewController*>(GetController());
}

// Lines.

std::int32_t CPListView::GetLineCount() {
    auto* controller = GetListController();
    return controller != nullptr ? controller->NumberOfLines() : 0;
}

std::int32_t CPListView::SetLineCount(std::int32_t count) {
    auto* controller = GetListController();
    if (controller == nullptr)
        return 0;
    controller->SetNbOfLines(count);
    controller->Refresh();
    // The count is read back from the table instead of echoing the argument, as the table may
    // settle on another one.
    return controller->NumberOfLines();
}

bool CPListView::BeginUpdate() {
    // The hook hears of the batch before the base class opens it; EndUpdate likewise calls the
    // hook and broadcasts before the base class closes it.
    UpdateModeChanged(false);
    return CPList::BeginUpdate();
}

bool CPListView::EndUpdate() {
    UpdateModeChanged(true);
    CommandStatusChanged();
    return CPList::EndUpdate();
}

std::int32_t CPListView::InsertLines(std::int32_t count, std::int32_t position) {
    if (auto* controller = GetListController()) {
        controller->InsertLinesAt(position, count);
        controller->Refresh();
    }
    // This is the index of the last inserted line when the position is within the list: 3 lines at
    // position 5 take 5, 6 and 7, and the answer is 7. It is computed even without a controller.
    return count + position - 1;
}

std::int32_t CPListView::RemoveLines(std::int32_t count, std::int32_t position) {
    auto* controller = GetListController();
    if (controller == nullptr)
        return 0;
    controller->RemoveLinesAt(position, count);
    controller->Refresh();
    Invalidate();
    return controller->NumberOfLines();
}

void CPListView::LineChanged(std::int32_t index) {
    // The source counts from 1, the lines from 0.
    RedrawLine(index - 1);
}

void CPListView::RefreshAllLines() {
    Invalidate();
}

std::int16_t CPListView::GetLineHeight() {
    auto* controller = GetListController();
    return controller != nullptr ? controller->LineHeight() : 0;
}

void CPListView::SetLineHeight(std::int16_t height) {
    if (auto* controller = GetListController())
        controller->SetLineHeight(height);
}

void CPListView::SetAlwaysActiveLook(bool on) {
    mAlwaysActiveLook = on;
    if (auto* controller = GetListController())
        controller->SetAlwaysActiveLook(on);
}

bool CPListView::HasAlwaysActiveLook() {
    return mAlwaysActiveLook;
}

void CPListView::RedrawAll() {
    Invalidate();
    if (auto* controller = GetListController())
        controller->Refresh();
}

void CPListView::RedrawLine(std::int32_t line) {
    // The line's band alone: the rest of the list, its scroll bars among it, stays as drawn.
    auto* controller = GetListController();
    // When the table cannot refresh that one line, the whole list is redrawn, so a change is not
    // left undrawn.
    if (controller == nullptr || !controller->RefreshLine(line))
        RedrawAll();
}

// Selection.

void CPListView::SelectLine(std::int32_t line, bool selected) {
    if (auto* controller = GetListController())
        controller->SelectLine(line, selected);
    // Broadcast whether or not the line's state really changed, and even without a controller.
    CommandStatusChanged();
}

void CPListView::SelectOneLine(std::int32_t line) {
    if (auto* controller = GetListController())
        controller->SelectOneLine(line, true);
    CommandStatusChanged();
}

void CPListView::SelectAllLines(bool selected) {
    if (auto* controller = GetListController())
        controller->SelectAllLines(selected);
    CommandStatusChanged();
}

bool CPListView::IsLineSelected(std::int32_t line) {
    auto* controller = GetListController();
    return controller != nullptr && controller->IsLineSelected(line);
}

void CPListView::ShowSelection() {
    if (auto* controller = GetListController())
        controller->ShowSelection();
}

void CPListView::CommandStatusChanged() {
    // The message carries no data: listeners learn only that something may have changed and have
    // to ask again.
    BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
}

void CPListView::SetSingleSelection(bool single) {
    if (auto* controller = GetListController())
        controller->SetAllowsMultipleSelection(!single);
}

bool CPListView::HasSelection() {
    std::int32_t line = 0;
    // The line found is thrown away; only whether there is one matters.
    return GetFirstSelectedLine(line);
}

bool CPListView::HasSingleSelection() {
    auto* controller = GetListController();
    return controller != nullptr && controller->SelectedLines().size() == 1;
}

bool CPListView::GetFirstSelectedLine(std::int32_t& line) {
    auto* controller = GetListController();
    if (controller == nullptr)
        return false;
    const std::vector<std::int32_t> selected = controller->SelectedLines();
    if (selected.empty())
        return false;
    // The lowest selected line, given that the controller lists them in increasing order. On
    // failure the caller's variable is left untouched, which HandleKey relies on by setting it to
    // 0 first.
    line = selected.front();
    return true;
}

bool CPListView::GetNextSelectedLine(std::int32_t& line) {
    auto* controller = GetListController();
    if (controller == nullptr)
        return false;
    const std::vector<std::int32_t> selected = controller->SelectedLines();
    // The binary search needs the selection in increasing order. The given line counts too: with 2
    // and 5 selected, asking from 2 answers 2 and asking from 3 answers 5, so a caller walking the
    // selection must pass the last answer plus one.
    const auto next = std::lower_bound(selected.begin(), selected.end(), line);
    if (next == selected.end())
        return false;
    line = *next;
    return true;
}

void CPListView::GetSelectedLines(CPLineArray& lines) {
    lines.RemoveAll();
    if (auto* controller = GetListController()) {
        for (std::int32_t line : controller->SelectedLines())
            lines.AddItem(static_cast<long>(line));
    }
}

void CPListView::GetUnselectedLines(CPLineArray& lines) {
    lines.RemoveAll();
    auto* controller = GetListController();
    if (controller == nullptr)
        return;
    const std::vector<std::int32_t> selected = controller->SelectedLines();
    // Walks all the lines and the sorted selection side by side, so each selected line is passed
    // once. With 5 lines and 1 and 3 selected, the result is 0, 2, 4.
    auto next = selected.begin();
    const std::int32_t count = GetLineCount();
    for (std::int32_t line = 0; line < count; ++line) {
        if (next != selected.end() && *next == line) {
            ++next;
            continue;
        }
        lines.AddItem(static_cast<long>(line));
    }
}

void CPListView::SetSelectedLines(const CPLineArray& lines) {
    auto* controller = GetListController();
    if (controller == nullptr)
        return;
    // The old selection is cleared first, as the lines below are added one at a time. The
    // controller is called directly, so the broadcast that SelectLine makes is not repeated for
    // every line.
    controller->SelectAllLines(false);
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        controller->SelectLine(static_cast<std::int32_t>(line), true);
    }
}

long CPListView::LineToItem(long line) {
    // Together with ItemToLine, the place for a subclass whose items are not numbered like its
    // lines; the two must be inverses, or reading the selection as items and setting it again
    // would move it.
    return line;
}

long CPListView::ItemToLine(long item) {
    return item;
}

void CPListView::GetSelectedItems(CPLineArray& items) {
    // The array is filled with lines, then each entry is replaced in place by its item. A
    // subclass's mapping may therefore leave the items out of increasing order.
    GetSelectedLines(items);
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        long line = 0;
        items.GetItem(i, line);
        items.SetItem(i, LineToItem(line));
    }
}

void CPListView::SetSelectedItems(const CPLineArray& items) {
    CPLineArray lines;
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        long item = 0;
        items.GetItem(i, item);
        lines.AddItem(ItemToLine(item));
    }
    SetSelectedLines(lines);
}

// Visible lines and geometry.

std::int32_t CPListView::GetFirstVisibleLine() {
    auto* controller = GetListController();
    return controller != nullptr ? controller->FirstVisibleLine() : 0;
}

std::int32_t CPListView::GetLastVisibleLine() {
    auto* controller = GetListController();
    return controller != nullptr ? controller->LastVisibleLine() : 0;
}

bool CPListView::FindLineAtPoint(Point point, std::int32_t& line) {
    auto* controller = GetListController();
    // The controller takes the horizontal coordinate first, whereas Point holds the vertical one
    // first.
    return controller != nullptr && controller->LineAtPoint(point.h, point.v, line);
}

bool CPListView::GetLineRect(std::int32_t line, Rect& rect) {
    auto* controller = GetListController();
    platform::ShortRect area;
    // The caller's rectangle is written only on success, so it must not be read after a false
    // answer.
    if (controller == nullptr || !controller->LineRect(line, area))
        return false;
    rect = ToRect(area);
    return true;
}

void CPListView::ScrollToTop() {
    if (auto* controller = GetListController())
        controller->ScrollToTop();
}

void CPListView::ScrollToBottom() {
    if (auto* controller = GetListController())
        controller->ScrollToBottom();
}

void CPListView::ScrollBy(std::int32_t lines) {
    if (auto* controller = GetListController())
        controller->ScrollBy(lines);
}

void CPListView::ScrollTo(std::int32_t line) {
    if (auto* controller = GetListController())
        controller->ScrollTo(line);
}

std::int32_t CPListView::GetScrollLine() {
    return GetFirstVisibleLine();
}

void CPListView::HandleScroll(std::int32_t, std::int32_t, bool scroll, std::int32_t amount) {
    // A positive amount moves towards the first line: 3 becomes ScrollBy(-3). Requests without the
    // flag are ignored.
    if (scroll)
        ScrollBy(-amount);
}

void CPListView::Scroll(std::int32_t unused1, std::int32_t unused2, bool vertical, std::int32_t amount) {
    HandleScroll(unused1, unused2, vertical, amount);
}

// Appearance.

void CPListView::UpdateModeChanged(bool) {}

void CPListView::SetShowsFocusRing(bool) {}

void CPListView::SetFullWidthStyle() {}

void CPListView::SetLineSeparator(bool on) {
    // Kept here as well as in the table, because DrawPage draws the printed separators itself from
    // this flag.
    mLineSeparator = on;
    if (auto* controller = GetListController())
        controller->SetLineSeparator(on);
    Invalidate();
}

bool CPListView::HasLineSeparator() {
    return mLineSeparator;
}

void CPListView::SetAlternatingRows(bool on) {
    mAlternatingRows = on;
    if (auto* controller = GetListController())
        controller->SetUsesAlternatingRowBackground(on);
    Invalidate();
}

bool CPListView::HasAlternatingRows() {
    return mAlternatingRows;
}

void CPListView::SetFirstColumnInset(bool on) {
    // Only recorded: nothing is redrawn, unlike the two setters above.
    mFirstColumnInset = on;
}

void CPListView::CursorChanged() {
    if (auto* controller = GetListController())
        controller->CursorChanged();
}

// Drawing hooks.

void CPListView::BeginDrawLine(std::int32_t) {}

void CPListView::DrawLineBackground(CPGraphicEnv*, std::int32_t, const Rect&, bool) {}

void CPListView::DrawLine(CPGraphicEnv*, std::int32_t, const Rect&, bool) {}

void CPListView::HighlightLine(CPGraphicEnv* env, std::int32_t, const Rect& rect) {
    env->FillRectAlpha(rect);
}

// Mouse and commands.

bool CPListView::HandleClick(std::int32_t, Point, bool, std::uint16_t) {
    return true;
}

void CPListView::HandleContextClick(std::int32_t, Point) {}

bool CPListView::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // For any other command the two output flags are left as they came, so they mean something
    // only after a true answer.
    if (command != list_command::kSelectAll)
        return false;
    enabled = true;
    marked = false;
    return true;
}

bool CPListView::ProcessCommand(std::int32_t command) {
    if (command != list_command::kSelectAll)
        return false;
    SelectAllLines(true);
    return true;
}

// Keys.

bool CPListView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    switch (key) {
    case kHomeKey:
        // Home and End only scroll: they return before the selection is looked at, and work on an
        // empty list too.
        ScrollToTop();
        return true;
    case kEndKey:
        ScrollToBottom();
        return true;
    case kPageUpKey:
    case kPageDownKey:
    case kUpKey:
    case kDownKey:
        break;
    default:
        // Keys the list has no use for go to the pane's own handling.
        return CPPane::HandleKey(key, modifiers);
    }

    const std::int32_t count = GetLineCount();
    const std::int16_t lineHeight = GetLineHeight();
    std::int32_t first = 0;
    const bool selection = GetFirstSelectedLine(first);
    const bool shift = modifiers & kShiftKey;
    // With no lines there is nothing to select, but the key still counts as handled.
    if (count > 0) {
        switch (key) {
        case kPageUpKey:
            if (lineHeight >= 1 && selection && first >= 1)
                SelectOneLine(std::max(0, first - GetHeight() / lineHeight));
            break;
        case kPageDownKey:
            // Mirrors Page Up, stopping at the last line. Neither page key starts a selection when
            // there is none.
            if (lineHeight >= 1 && selection && first < count - 1)
                SelectOneLine(std::min(count - 1, first + GetHeight() / lineHeight));
            break;
        case kUpKey:
            // Shift extends upwards from the first selected line, adding the line above and
            // keeping the rest.
            if (shift && selection && first >= 1) {
                SelectLine(first - 1, true);
                return true;
            }
            SelectOneLine(!selection || first == 0 ? 0 : first - 1);
            break;
        // Only the Down key gets here, as the first switch has already dealt with every other key.
        default: {
            if (shift && selection) {
                CPLineArray selected;
                GetSelectedLines(selected);
                long last = 0;
                // The lines come in increasing order, so the entry at the count is the lowest line
                // on screen; Shift extends from there, and does nothing when it is already the
                // last line.
                selected.GetItem(selected.GetCount(), last);
                if (last < count - 1)
                    SelectLine(static_cast<std::int32_t>(last + 1), true);
                return true;
            }
            // Counts from the first selected line, not the last: with 2, 3 and 4 selected, Down
            // selects 3 alone. With nothing selected it takes the last line, where Up takes the
            // first.
            SelectOneLine(selection ? std::min(first + 1, count - 1) : count - 1);
            break;
        }
        }
    }
    ShowSelection();
    return true;
}

// Moving lines.

void CPListView::SetCanDrag(bool canDrag) {
    mCanDrag = canDrag;
}

bool CPListView::CanDrag() {
    return mCanDrag;
}

void CPListView::MoveLinesTo(const CPLineArray& lines, std::int32_t target) {
    MoveLines(lines, target, false);
}

void CPListView::MoveSelectionTo(std::int32_t target) {
    // The selection is copied before any move, so the walk does not depend on how the table's
    // selection changes meanwhile.
    CPLineArray lines;
    GetSelectedLines(lines);
    MoveLines(lines, target, true);
}

void CPListView::MoveLines(const CPLineArray& lines, std::int32_t target, bool deselect) {
    // A target equal to the line count is allowed and means after the last line.
    if (target > GetLineCount())
        return;
    // All the moves are bracketed as one index change, closed by EndIndexChange after the walk.
    BeginIndexChange();
    // A line moved down from above the target shifts the lines below it up by one.
    std::int32_t movedDown = 0;
    // The lines must be in increasing order, since the corrections below count only the moves
    // already made.
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        if (deselect)
            SelectLine(static_cast<std::int32_t>(line), false);
        if (line > target) {
            MoveLine(static_cast<std::int32_t>(line), target);
            ++target;
        } else if (line < target) {
            MoveLine(static_cast<std::int32_t>(line) - movedDown, target - 1);
            ++movedDown;
        }
    }
    EndIndexChange();
}

// Drag items.

void CPListView::SetDragAsOneItem(bool oneItem) {
    mDragAsOneItem = oneItem;
}

void CPListView::SetDragFlag(bool flag) {
    mDragFlag = flag;
}

std::int16_t CPListView::CountDragItems() {
    // One item is announced in this mode whatever the number of selected lines.
    if (mDragAsOneItem)
        return 1;
    auto* controller = GetListController();
    return controller != nullptr ? static_cast<std::int16_t>(controller->SelectedLines().size()) : 0;
}

void CPListView::AddDragItem(CPDragRef drag, std::int16_t item) {
    CPLineArray selected;
    GetSelectedLines(selected);
    // As one item, the whole selection goes under the given item number, which is not checked
    // against the selection.
    if (mDragAsOneItem) {
        AddLinesFlavours(drag, static_cast<CPDragItemRef>(item), selected);
        return;
    }
    if (item < 1 || static_cast<std::uint32_t>(item) > selected.GetCount())
        return;
    long line = 0;
    selected.GetItem(static_cast<std::uint32_t>(item), line);
    AddLineFlavours(drag, static_cast<CPDragItemRef>(item), static_cast<std::int32_t>(line));
}

void CPListView::AddLineFlavours(CPDragRef, CPDragItemRef item, std::int32_t) {
    // The address serves as an identity: IsDragFromSelf compares it as a number and does not
    // follow it.
    const auto self = reinterpret_cast<std::uint64_t>(this);
    AddDragFlavor(item, kSelfFlavour, &self, sizeof self);
}

void CPListView::AddLinesFlavours(CPDragRef, CPDragItemRef item, const CPLineArray&) {
    const auto self = reinterpret_cast<std::uint64_t>(this);
    AddDragFlavor(item, kSelfFlavour, &self, sizeof self);
}

void CPListView::GetDragRegion(CPDragRef, CPDragRegion& region) {
    const std::int32_t firstVisible = GetFirstVisibleLine();
    const std::int32_t lastVisible = GetLastVisibleLine();
    CPLineArray selected;
    GetSelectedLines(selected);
    for (std::uint32_t i = 1; i <= selected.GetCount(); ++i) {
        long line = 0;
        selected.GetItem(i, line);
        Rect rect;
        // The visibility test comes first, so geometry is asked only for lines on screen, and a
        // line without a rectangle is left out.
        if (line >= firstVisible && line <= lastVisible && GetLineRect(static_cast<std::int32_t>(line), rect))
            AddDragRect(region, rect);
    }
}

void CPListView::AddDragRect(CPDragRegion& region, const Rect& rect) {
    region.AddItem(rect);
}

// The global qualifier matters: an unqualified call would find this method again and recurse
// without end.
void CPListView::Beep() {
    ::Beep();
}

bool CPListView::IsDragFromSelf(CPDragRef drag, CPDragItemRef item) {
    if (!AcceptsOwnDrops())
        return false;
    std::uint64_t self = 0;
    // The flavour must be present and hold this very list's address, so a drag from another list
    // fails the comparison.
    return GetFlavorData(drag, item, kSelfFlavour, sizeof self, &self) &&
           self == reinterpret_cast<std::uint64_t>(this);
}

void CPListView::ClearDropTarget() {
    mDropFlag = false;
}

bool CPListView::AcceptsDrop(CPDragRef, CPDragItemRef) {
    return false;
}

bool CPListView::AcceptsDrag(CPDragRef drag, CPDragItemRef item) {
    // Both questions share one answer, so a subclass that overrides AcceptsDrop changes the two
    // together.
    return AcceptsDrop(drag, item);
}

// Printing.

std::int32_t CPListView::LinesPerPage(const Rect& pageRect) {
    const std::int16_t lineHeight = GetLineHeight();
    // Guards the division and makes 0 mean that no line can be placed.
    if (lineHeight < 1)
        return 0;
    // Only whole lines count: a page 700 high with lines of 16 holds 43, and the remaining 12 stay
    // blank.
    return (pageRect.bottom - pageRect.top) / lineHeight;
}

void CPListView::GetPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& flag) {
    const std::int32_t perPage = LinesPerPage(pageRect);
    first = 1;
    // Rounds up so that a partly filled page is counted: 45 lines at 20 a page give (45 + 19) / 20
    // = 3. If no line fits, the last page is 0, below the first, which makes the range empty.
    last = perPage > 0 ? static_cast<std::uint16_t>((GetLineCount() + perPage - 1) / perPage) : 0;
    flag = false;
}

void CPListView::GetPrintPageRange(const PaneRect& pageRect, std::uint16_t& first, std::uint16_t& last,
                                   bool& flag) {
    GetPageRange(pageRect, first, last, flag);
}

std::int32_t CPListView::FirstLineOfPage(std::int32_t page) {
    // Page 1 resets the running position, so a second printing does not go on from the end of the
    // first. Other page numbers are not used to compute a line.
    if (page == 1) {
        mNextLineToPrint = 1;
        return 1;
    }
    return mNextLineToPrint > 0 ? mNextLineToPrint : 1;
}

std::int32_t CPListView::LastLineOfPage(const Rect& pageRect, std::int32_t first) {
    // Lines count from 1 here, so the line count is itself the last line: at 20 a page with 45
    // lines, a page from 21 ends at 40 and one from 41 ends at 45. With 0 lines a page the result
    // is first - 1, and DrawPage's loop does not run.
    return std::min(first + LinesPerPage(pageRect) - 1, GetLineCount());
}

void CPListView::PrintPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page) {
    try {
        DrawPage(env, pageRect, page);
    } catch (...) {
        // The page stays as drawn so far.
    }
}

void CPListView::DrawPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page) {
    // Returns before the running position is touched, so a call outside printing does not disturb
    // it.
    if (!IsPrinting() || env == nullptr)
        return;
    env->Reset();
    const std::int16_t lineHeight = GetLineHeight();
    const std::int32_t first = FirstLineOfPage(page);
    const std::int32_t last = LastLineOfPage(pageRect, first);
    for (std::int32_t line = first; line <= last; ++line) {
        const auto top = static_cast<std::int16_t>(pageRect.top + (line - first) * lineHeight);
        const Rect rect{top, pageRect.left, static_cast<std::int16_t>(top + lineHeight), pageRect.right};
        BeginDrawLine(line);
        DrawLine(env, line, rect, false);
        // Separators go between lines only, so the page's last line has none. Black is put back
        // afterwards because the next line is drawn in the same environment and would otherwise
        // start out grey.
        if (mLineSeparator && line != last) {
            env->SetRGBColor(kSeparatorGrey);
            env->MoveTo(rect.left, rect.bottom);
            env->LineTo(rect.right, rect.bottom);
            env->SetRGBColor(kBlack);
        }
    }
    // Where the next page begins; FirstLineOfPage reads it.
    mNextLineToPrint = last + 1;
}

void CPListView::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    // Without a page object the page counts as the first, which also restarts the line numbering.
    PrintPage(env, pageRect, page != nullptr ? page->GetPageNumber() : 1);
}

// The platform table's side.

bool CPListView::ListClick(std::int32_t row, std::int16_t v, std::int16_t h, bool doubleClick,
                           std::uint16_t modifiers) {
    // The table passes v before h, the order in which Point holds them.
    return HandleClick(row, Point{v, h}, doubleClick, modifiers);
}

void CPListView::ListContextClick(std::int32_t row, std::int16_t v, std::int16_t h) {
    HandleContextClick(row, Point{v, h});
}

bool CPListView::ListHandleKey(unsigned char key, std::uint16_t modifiers) {
    return HandleKey(key, modifiers);
}

bool CPListView::ListValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return ValidateCommand(command, enabled, marked);
}

bool CPListView::ListProcessCommand(std::int32_t command) {
    return ProcessCommand(command);
}

bool CPListView::ListCanDrag() {
    return CanDrag();
}

void CPListView::WriteDragText(const CPLineArray&, CPFormattedStream&) {}

std::string CPListView::ListDragText(const std::vector<std::int64_t>& rows) {
    CPLineArray lines;
    for (std::int64_t row : rows)
        lines.AddItem(static_cast<long>(row));
    CPHandleStream memory(true, true);
    // A field holding a tab or a line end is quoted, so that a drop reads it back whole.
    CPQuotedTabCrStream text(memory);
    WriteDragText(lines, text);
    // The length comes from the stream's size, so the text needs no terminating zero and may
    // contain one.
    return std::string(reinterpret_cast<const char*>(platform::HandleData(memory.GetHandle())),
                       static_cast<std::size_t>(memory.GetSize()));
}

void CPListView::ListMoveLines(const std::vector<std::int64_t>& rows, std::int32_t target) {
    CPLineArray lines;
    for (std::int64_t row : rows)
        lines.AddItem(static_cast<long>(row));
    MoveLinesTo(lines, target);
}

bool CPListView::ListDropFiles(const std::vector<std::string>& paths) {
    const CPDragRecord drag{paths};
    bool taken = false;
    // This is the overload that counts the items of a given drag record, not the one above that
    // counts the selected lines.
    const std::int16_t count = CountDragItems(&drag);
    // The offer stands to the left of the ||, so every file is offered even after one has been
    // taken; the other way round, the first success would stop the rest. The record lives only for
    // this call, so AcceptsDrop must not keep its pointer.
    for (std::int16_t item = 1; item <= count; ++item)
        taken = AcceptsDrop(&drag, static_cast<CPDragItemRef>(item)) || taken;
    return taken;
}

bool CPListView::ListDropText(const std::string& text) {
    CPDragRecord drag{{}, text};
    // Empty text is refused without asking AcceptsDrop.
    return !text.empty() && AcceptsDrop(&drag, 1);
}

void CPListView::ListSelectionChanged() {
    // Covers selection changes reported by the table itself, which do not pass through SelectLine
    // and its kin.
    CommandStatusChanged();
}

void CPListView::ListBeginDrawLine(std::int32_t line) {
    BeginDrawLine(line);
}

void CPListView::ListDrawLineBackground(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                                        std::int32_t line, const platform::ShortRect& row, bool highlighted) {
    DrawOnRow(context, frame, row,
              [&](CPQuartzGraphicEnv& env) { DrawLineBackground(&env, line, ToRect(row), highlighted); });
}

void CPListView::ListDrawLine(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                              std::int32_t line, const platform::ShortRect& row, bool highlighted) {
    DrawOnRow(context, frame, row,
              [&](CPQuartzGraphicEnv& env) { DrawLine(&env, line, ToRect(row), highlighted); });
}

void CPListView::ListPrepareCellDrawing(platform::GraphicsContext&, const platform::EnvironmentFrame&, std::int32_t) {
}

void CPListView::ListDrawCell(platform::GraphicsContext&, const platform::EnvironmentFrame&, std::int32_t,
                              std::int16_t, const platform::ShortRect&, std::uint16_t, bool) {}

void CPListView::ListAdjustCursor(std::int16_t h, std::int16_t v, platform::ShortRect& valid) {
    AsPaneClient().PaneAdjustCursor(h, v, valid);
}

bool CPListView::ListHelpText(std::int16_t h, std::int16_t v, unsigned char* text, platform::ShortRect& area) {
    return AsPaneClient().PaneGetHelpText(h, v, text, area);
}
