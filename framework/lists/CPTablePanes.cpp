/*
 * Draws the panes of a table view, namely the corner, the header strips and the grid of cells, and
 * turns presses in them into selections, resizes, menus and scrolling. The panes keep little of
 * their own: sizes, counts, the selection and the menus come from the shared table view, and cell
 * texts come from the table's row header. Constructors register with the table view and listen to
 * it, and its numbered messages invalidate the panes they concern. Entries count from 1 and are
 * laid out as multiples of the size of entry 1, which hit testing, scrolling and drawing rely on.
 * Drawing has two paths, the visible update on screen and the current page when printing.
 */
#include "framework/lists/CPTablePanes.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/lists/CPTableView.h"
#include "framework/views/CPMenu.h"
#include "platform/graphics/MeasuringContext.h"
#include "platform/views/CocoaTableViewController.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// How near a border a position must be to count as on it. In an entry from 100 to 150, positions
// 100 to 102 are on the leading border and 148 and 149 on the trailing one, since the end is
// exclusive.
constexpr std::int16_t kEdgeZone = 2;
// A tick is a sixtieth of a second, so a hold must last more than one second.
constexpr std::uint32_t kHoldTicks = 60;
// The control key's bit in the classic Mac event modifiers.
constexpr std::uint16_t kControlKey = 0x1000;
// Applied to ascent, descent and leading together when a line is measured.
constexpr double kPanesLineSpacing = 1.3;
// Both sides of a header text together. Strip entries draw 5 in from each side, so measuring and
// cutting with 10 keep to the same room.
constexpr std::int16_t kPanesTextMargin = 10;
// Used in place of the text margin when value symbols share the entry, so the name is cut 4 sooner
// to leave them room at the right.
constexpr std::int16_t kSymbolRoom = 14;

// Cursor kinds.
constexpr std::int16_t kPaneArrowCursor = 1;
constexpr std::int16_t kEntryCursor = 6;
constexpr std::int16_t kColumnResizeCursor = 7;
constexpr std::int16_t kRowResizeCursor = 8;

// Header-cell kinds of the drawing environment.
constexpr std::int16_t kColumnHeaderCell = 1;
constexpr std::int16_t kRowHeaderCell = 2;

// DrawTextInRect's codes.
constexpr std::int16_t kAlignLeft = 1;
constexpr std::int16_t kAlignRight = 2;
constexpr std::int16_t kAlignCentre = 3;

constexpr RGBColor kMarkYellow{64512, 62333, 1327};

// Positions are computed in 32 bits but rectangles hold 16. A long table passes the limit easily:
// 2000 rows of 20 end at 40000, which becomes 32767 here, where a plain cast would wrap to a
// negative position.
std::int16_t Clamp16(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

// The numbers mean something only together with the table view's own kind, so another kind fails
// before its number is looked at.
bool IsTableViewMessage(OSType kind, std::int32_t number, std::initializer_list<std::int32_t> numbers) {
    if (kind != cp_table_view_message::kKind)
        return false;
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// Pops the menu up at the point when it has items; the chosen item, 0 when none.
std::int16_t PopUp(CPMenu& menu, std::int16_t count, PanePoint point, CPPane* pane) {
    // The arrow is set before the count is tested, so the cursor changes even when no menu
    // follows.
    SetCursorKind(kPaneArrowCursor);
    if (count < 1)
        return 0;
    std::int32_t parentTag = 0;
    std::int16_t subIndex = 0;
    return menu.DisplayPopUp(point, pane, nullptr, parentTag, subIndex);
}

// A press held in a pane, followed while the button stays down. Made once the press has done
// what it does at once (a selection, and whatever follows it), so that the hold is the user's.
class HeldPress {
public:
    HeldPress(CPView& pane, std::uint16_t modifiers, PanePoint point)
        : mPane(pane), mModifiers(modifiers), mPressed(TickCount()), mMouse(point) {}

    // The control key, or a hold of more than a second with the button seen down since.
    bool WantsMenu() const {
        // Time alone is not enough: Next must have found the button down at least once, or a short
        // click whose button is already up could open the menu. The control key needs no such
        // proof and answers at once.
        return (mModifiers & kControlKey) != 0 || (mSeenDown && TickCount() - mPressed > kHoldTicks);
    }
    // False once the button is up. Else the mouse has moved, or stayed a while; dx and dy (-1,
    // 0 or 1) point to where it left the pane's visible part.
    bool Next(std::int16_t& dx, std::int16_t& dy) {
        if (!StillDownWithin(kHoldPollMilliseconds))
            return false;
        mSeenDown = true;
        mPane.GetMousePosition(mMouse);
        PaneRect visible;
        mPane.GetBounds(visible);
        mPane.GetContentRect(visible);
        // The right and bottom edges are exclusive. With a visible part from 0 to 200, a mouse at
        // -1 gives -1, at 199 gives 0 and at 200 gives 1.
        dx = static_cast<std::int16_t>(mMouse.h < visible.left ? -1 : mMouse.h >= visible.right ? 1 : 0);
        dy = static_cast<std::int16_t>(mMouse.v < visible.top ? -1 : mMouse.v >= visible.bottom ? 1 : 0);
        return true;
    }
    PanePoint Mouse() const { return mMouse; }

private:
    // A held button is looked at this often, so that a still hold reaches its menu.
    static constexpr std::int32_t kHoldPollMilliseconds = 100;

    CPView& mPane;
    // As they were at the press; letting the control key go later changes nothing.
    std::uint16_t mModifiers;
    std::uint32_t mPressed;
    // Starts at the press point and then holds the last position read by Next. When Next finds the
    // button up, the earlier position stays.
    PanePoint mMouse;
    bool mSeenDown = false;
};

// What a pane draws on screen: the update within the pane's visible part, since the pane draws
// its whole image whenever any of it shows.
PaneRect VisibleUpdate(CPView& pane, const PaneRect& update) {
    PaneRect visible;
    pane.GetBounds(visible);
    pane.GetContentRect(visible);
    // If the two rectangles do not meet, the result is not made empty but has its left past its
    // right, or its top past its bottom. Callers must compare edges rather than take a width for
    // granted.
    return PaneRect{std::max(update.top, visible.top), std::max(update.left, visible.left),
                    std::min(update.bottom, visible.bottom), std::min(update.right, visible.right)};
}

// The text's colour and the table view's font and size in the text's style.
void UseTextLook(CPGraphicEnv* env, CPTableView& view, const RGBColor& color, std::uint8_t style) {
    // The colour stays set in the environment afterwards, so the drawing methods that call this go
    // back to black when their text is done.
    std::uint16_t font = 0;
    std::uint16_t size = 12;
    view.GetFont(font, size);
    env->SetRGBColor(color);
    env->SetTextAttributes(static_cast<std::int16_t>(font), static_cast<std::int16_t>(size), style, 0);
}

// Measures in a context that draws nowhere.
class Measurer {
public:
    // The font and size are read once, here. The callers below make a new Measurer for each text,
    // so a changed font counts from the next measurement on.
    explicit Measurer(CPTableView& view)
        : mContext(platform::MakeMeasuringContext()), mEnv(mContext.get(), Rect{0, 0, 1, 1}, true) {
        std::uint16_t font = 0;
        std::uint16_t size = 0;
        view.GetFont(font, size);
        mFont = static_cast<std::int16_t>(font);
        mSize = static_cast<std::int16_t>(size);
    }

    void Measure(ConstStringPtr text, std::uint8_t style, std::int16_t& width, std::int16_t& height) {
        MeasureTableText(mEnv, mFont, mSize, style, text, width, height);
    }

private:
    // Declared before mEnv because members are built in this order and destroyed in reverse: mEnv
    // is given the raw pointer, so the context must exist first and go last.
    std::unique_ptr<platform::GraphicsContext> mContext;
    CPQuartzGraphicEnv mEnv;
    std::int16_t mFont = 0;
    std::int16_t mSize = 12;
};

}  // namespace

// The width is the text's plus the margin; the height comes from the font alone, so an empty text
// still measures a full line. The spaced height is cut to a whole number: 11 + 3 + 1 = 15, times
// 1.3 is 19.5, giving 19. The environment keeps the text attributes set here.
void MeasureTableText(CPGraphicEnv& env, std::int16_t font, std::int16_t size, std::uint8_t style, ConstStringPtr text,
                      std::int16_t& width, std::int16_t& height) {
    env.SetTextAttributes(font, size, style, 0);
    width = static_cast<std::int16_t>(env.TextWidth(text) + kPanesTextMargin);
    height = static_cast<std::int16_t>((env.GetFontAscent() + env.GetFontDescent() + env.GetFontLeading()) *
                                       kPanesLineSpacing);
}

// The corner.

CPTableTopLeftView::CPTableTopLeftView(CPTableView& tableView, CPTableTopLeft* corner, CPPaneContainer* parent,
                                       std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                       std::int32_t height)
    : CPView(nullptr, parent, id, left, top, width, height, 0), mTableView(&tableView), mCorner(corner) {
    // The table view is told of this pane and the pane goes on the listener lists of the table
    // view and, if there is one, of the corner.
    tableView.SetTopLeftView(this);
    tableView.AddListener(this);
    if (corner != nullptr)
        corner->AddListener(this);
}

CPTableTopLeftView::~CPTableTopLeftView() = default;

void CPTableTopLeftView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    env->DrawTableHeaderCell(area, kColumnHeaderCell, 0, 0, false, IsPrinting());
    // The arrow announces the popup menu, which a printed page cannot offer.
    if (!IsPrinting())
        env->DrawPopupArrow(static_cast<std::int16_t>(area.left + 6), static_cast<std::int16_t>(area.top + 6), 7, 0);
    env->SetRGBColor(graphic_colors::kBlack);
}

// Shows one menu made of three runs of items: the table view's, the top strip's and the left
// strip's. The order of building fixes the numbering, so the counts returned by the first two must
// match what they added. With 5 own items and 2 from the top strip, item 4 goes to the table view,
// item 7 to the top strip as its 2 and item 9 to the left strip as its 2.
bool CPTableTopLeftView::Click(CPGraphicEnv*, PanePoint, std::int16_t, std::int16_t, std::uint16_t) {
    CPMenu menu;
    const std::int16_t own = mTableView->BuildMenu(menu);
    CPTableHeaderView* top = mTableView->GetHeaderView(CPTableView::kTop);
    CPTableHeaderView* left = mTableView->GetHeaderView(CPTableView::kLeft);
    // Without a top strip this is 0, which leaves the top strip's range empty below, so the null
    // pointer is not reached.
    const std::int16_t topItems = top != nullptr ? top->AddMenuItems(menu) : 0;
    // The left strip's count is not needed: whatever lies past the first two runs belongs to it.
    if (left != nullptr)
        left->AddMenuItems(menu);
    if (menu.CountItems() >= 1) {
        std::int32_t parentTag = 0;
        std::int16_t subIndex = 0;
        const std::int16_t item = menu.DisplayPopUp(PanePoint{1, 1}, this, nullptr, parentTag, subIndex);
        if (item >= 1 && item <= own)
            mTableView->HandleMenuChoice(item, parentTag, subIndex);
        else if (item > own && item <= own + topItems)
            top->HandleMenuItem(static_cast<std::int16_t>(item - own));
        else if (item > own + topItems && left != nullptr)
            left->HandleMenuItem(static_cast<std::int16_t>(item - own - topItems));
    }
    return true;
}

// Addresses are compared as CPBroadcaster pointers, hence the cast of the table view to that base.
// The corner takes the messages that concern either strip as well as message 1, but not those that
// only the grid takes.
void CPTableTopLeftView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (&broadcaster == static_cast<CPBroadcaster*>(mTableView) && IsTableViewMessage(kind, number, {1, 2, 3, 6, 7}))
        Invalidate();
}

// The strips.

CPTableHeaderView::CPTableHeaderView(CPTableView& tableView, std::int16_t orientation, CPTableHeader* header,
                                     CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                                     std::int32_t width, std::int32_t height)
    : CPScrollingView(nullptr, parent, id, left, top, width, height, 0),
      mOrientation(orientation),
      mTableView(&tableView),
      mHeader(header) {
    // A strip may have no header yet. It then counts no entries, draws none and finds none under
    // the mouse until SetHeader gives it one.
    tableView.AddListener(this);
    if (header != nullptr)
        header->AddListener(this);
    tableView.SetHeaderView(orientation, this);
}

CPTableHeaderView::~CPTableHeaderView() = default;

CPTable* CPTableHeaderView::GetTable() {
    return mTableView->GetTable();
}

// The strip leaves the old header's listener list before it joins the new one's, so a replaced
// header no longer reports here. The old header is not deleted. The last entry is forgotten
// because its number belonged to the old header.
void CPTableHeaderView::SetHeader(CPTableHeader* header) {
    if (mHeader != nullptr)
        mHeader->RemoveListener(this);
    mHeader = header;
    if (header != nullptr)
        header->AddListener(this);
    mLastEntry = 0;
    Invalidate();
}

std::int16_t CPTableHeaderView::CountEntries() {
    return mHeader != nullptr ? mHeader->CountEntries() : 0;
}

// The size along the strip: a column's width at the top, a row's height at the left, 0 for another
// orientation. GetThickness gives the size across it.
std::int16_t CPTableHeaderView::GetEntrySize(std::int16_t entry) {
    if (mOrientation == kTop)
        return mTableView->GetColumnWidth(entry);
    return mOrientation == kLeft ? mTableView->GetRowHeight(entry) : 0;
}

std::int16_t CPTableHeaderView::GetThickness() {
    return mTableView->GetHeaderSize(mOrientation);
}

// Either source is enough: the header can mark its own dividers and the table view adds its
// separators.
bool CPTableHeaderView::IsDividerEntry(std::int16_t entry) {
    return (mHeader != nullptr && mHeader->IsDividerEntry(entry)) || mTableView->IsSeparatorEntry(mOrientation, entry);
}

// Divides by the size of entry 1, as entries share one size. With entries of 50, position 49 is in
// entry 1 and position 120 in entry 3. A negative position, a size of 0 or a place past the last
// entry gives false and leaves the caller's entry untouched.
bool CPTableHeaderView::FindEntryAt(std::int32_t position, std::int16_t& entry) {
    const std::int32_t size = GetEntrySize(1);
    if (position < 0 || size <= 0)
        return false;
    const std::int32_t found = position / size + 1;
    if (found > CountEntries())
        return false;
    entry = static_cast<std::int16_t>(found);
    return true;
}

// Entry numbers are held between 1 and one past the last. With 10 entries of 50, entry 3 starts at
// 100, entry 11 gives 500, the end of the strip, and entry 0 gives 0. HandleClick counts on that
// last case when it resizes before entry 1.
std::int32_t CPTableHeaderView::GetEntryStart(std::int16_t entry) {
    const std::int32_t counted = std::clamp<std::int32_t>(entry, 1, CountEntries() + 1) - 1;
    return counted * GetEntrySize(1);
}

// A Rect lists top, left, bottom, right, so the range along the strip fills the second and fourth
// values at the top and the first and third at the left. The end is summed in 32 bits before
// either value is clamped.
Rect CPTableHeaderView::GetEntryRect(std::int16_t entry) {
    const std::int32_t start = GetEntryStart(entry);
    const std::int32_t end = start + GetEntrySize(entry);
    const std::int16_t thickness = GetThickness();
    if (mOrientation == kTop)
        return Rect{0, Clamp16(start), thickness, Clamp16(end)};
    return Rect{Clamp16(start), 0, Clamp16(end), thickness};
}

// Equal limits mean a fixed header size. The same answer also switches off the resize cursors and
// presses on the borders between entries.
bool CPTableHeaderView::IsResizable() {
    std::int16_t minimum = 0;
    std::int16_t maximum = 0;
    mTableView->GetHeaderSizeLimits(mOrientation, minimum, maximum);
    return minimum != maximum;
}

// Returns the cursor for a position and, in area, where it holds. For a resizable entry from 100
// to 150, position 101 gives a resize cursor from 98 to 103, reaching over the border into the
// neighbour, and position 120 gives the entry cursor from 102 to 148. The edge tests must agree
// with those in HandleClick, or the cursor would promise something else than the press does.
std::int16_t CPTableHeaderView::ChooseCursor(std::int16_t entry, std::int32_t start, std::int16_t extent,
                                             std::int32_t position, PaneRect& area) {
    const Rect rect = GetEntryRect(entry);
    const std::int32_t end = start + extent;
    // Takes the entry's rectangle for the sides across the strip and replaces the two sides along
    // it.
    auto along = [&](std::int32_t low, std::int32_t high) {
        area = rect;
        (mOrientation == kTop ? area.left : area.top) = Clamp16(low);
        (mOrientation == kTop ? area.right : area.bottom) = Clamp16(high);
    };
    if (IsResizable()) {
        if (position - start <= kEdgeZone) {
            along(start - kEdgeZone, start + kEdgeZone + 1);
            return mOrientation == kTop ? kColumnResizeCursor : kRowResizeCursor;
        }
        if (end - position <= kEdgeZone) {
            along(end - kEdgeZone, end + kEdgeZone + 1);
            return mOrientation == kTop ? kColumnResizeCursor : kRowResizeCursor;
        }
    }
    along(start + kEdgeZone, end - kEdgeZone);
    return kEntryCursor;
}

// Outside the entries the choice is left to the base class.
void CPTableHeaderView::AdjustCursor(PanePoint point, PaneRect& area) {
    std::int16_t entry = 0;
    const std::int32_t position = Along(point);
    if (!FindEntryAt(position, entry)) {
        CPScrollingView::AdjustCursor(point, area);
        return;
    }
    SetCursorKind(ChooseCursor(entry, GetEntryStart(entry), GetEntrySize(entry), position, area));
}

// The modifiers and the point are kept because SelectEntry and TrackSelection use them later
// without receiving them. The click counts as handled even when it falls past the last entry.
bool CPTableHeaderView::Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
                              std::uint16_t modifiers) {
    mModifiers = modifiers;
    mClickPoint = point;
    std::int16_t entry = 0;
    const std::int32_t position = Along(point);
    if (FindEntryAt(position, entry))
        HandleClick(env, entry, GetEntryStart(entry), GetEntrySize(entry), position, button, clickCount);
    return true;
}

// Sorts a press by place and click count. On a border a single press starts a resize and a double
// one fits sizes; elsewhere a single press selects and a double one opens the entry.
void CPTableHeaderView::HandleClick(CPGraphicEnv* env, std::int16_t entry, std::int32_t start, std::int16_t extent,
                                    std::int32_t position, std::int16_t button, std::int16_t clickCount) {
    const bool resizable = IsResizable();
    const bool leading = resizable && position - start <= kEdgeZone;
    // The leading border wins when an entry is so small that both zones meet: with an extent of 4,
    // position 2 is within 2 of either end and counts as leading.
    const bool trailing = resizable && !leading && start + extent - position <= kEdgeZone;
    const bool top = mOrientation == kTop;
    // Counts other than 1 and 2 do nothing, so a third quick click neither opens nor selects
    // again.
    if (clickCount == 2) {
        if (leading && entry == 1)
            // The strip that borders this one: the left strip's width, or the top strip's height.
            mTableView->FitSizes(top, false, !top, false);
        else if (leading || trailing)
            mTableView->FitSizes(false, top, false, !top);
        else
            OpenEntry(entry);
    } else if (clickCount == 1) {
        // A border belongs to the entry before it. With entries of 50, a press at 101 lies in
        // entry 3 but resizes entry 2, measured from its start at 50. In entry 1 this passes entry
        // 0, with a start of 0.
        if (leading)
            BeginResize(env, static_cast<std::int16_t>(entry - 1), GetEntryStart(static_cast<std::int16_t>(entry - 1)),
                        position);
        else if (trailing)
            BeginResize(env, entry, start, position);
        else
            TrackSelection(env, entry, start, extent, position, button);
    }
}

// The modifiers of the press go along, so the selection decides what they mean. The entry is
// remembered so that TrackSelection can tell when the mouse reaches another one.
void CPTableHeaderView::SelectEntry(std::int16_t entry) {
    CPTableSelection* selection = mTableView->GetSelection();
    if (mOrientation == kTop)
        selection->SelectTopEntry(entry, mModifiers);
    else
        selection->SelectLeftEntry(entry, mModifiers);
    mLastEntry = entry;
}

// Selects the pressed entry, then follows the mouse until the button is up or a menu has been
// shown. A turn of the loop tests for the menu, waits for the mouse, scrolls if it has left the
// strip at an end, and selects the entry it reached.
void CPTableHeaderView::TrackSelection(CPGraphicEnv* env, std::int16_t entry, std::int32_t, std::int16_t,
                                       std::int32_t, std::int16_t button) {
    mLastEntry = 0;
    SelectEntry(entry);
    // Made after the selection, so that time spent selecting does not count towards the hold.
    HeldPress press(*this, mModifiers, mClickPoint);
    if (button == 2) {
        ShowContextMenu(env, press.Mouse());
        return;
    }
    for (;;) {
        // The menu belongs to the entry first pressed. Sliding to another entry holds it back, but
        // the clock is not restarted, so coming back after more than a second opens it at once.
        if (mLastEntry == entry && press.WantsMenu()) {
            ShowContextMenu(env, press.Mouse());
            return;
        }
        std::int16_t dx = 0;
        std::int16_t dy = 0;
        if (!press.Next(dx, dy))
            return;
        // Only along the strip.
        if (mOrientation == kTop ? dx != 0 : dy != 0)
            mTableView->ScrollToEntry(mOrientation == kTop ? dx : 0, mOrientation == kTop ? 0 : dy);
        std::int16_t reached = 0;
        // The mouse position is the one Next read before any scrolling in this turn. An entry is
        // selected once on arrival, not again while the mouse stays in it.
        if (FindEntryAt(Along(press.Mouse()), reached) && reached != mLastEntry) {
            SelectEntry(reached);
            if (button == 2) {
                ShowContextMenu(env, press.Mouse());
                return;
            }
        }
    }
}

// A menu without items is not shown and counts as no choice. The numbers handled in
// HandleContextMenuChoice must be those BuildContextMenu gave out.
void CPTableHeaderView::ShowContextMenu(CPGraphicEnv*, PanePoint point) {
    CPMenu menu;
    const std::int16_t count = BuildContextMenu(menu);
    const std::int16_t item = PopUp(menu, count, point, this);
    if (item > 0)
        HandleContextMenuChoice(item);
}

// Notes where along the strip the press began and hands the drag to the table's controller.
// Without a controller no drag starts. The entry can be 0, from a press on the leading border of
// entry 1.
void CPTableHeaderView::BeginResize(CPGraphicEnv*, std::int16_t entry, std::int32_t start, std::int32_t position) {
    (mOrientation == kTop ? mPressH : mPressV) = Clamp16(position);
    if (platform::CocoaTableViewController* controller = mTableView->GetTableController())
        controller->InitDragging(entry, start);
}

// An entry below 1 is neither a column nor a row: its size goes to the table view as the header
// size for this orientation, and the controller's line is left alone.
void CPTableHeaderView::ResizeEntry(CPGraphicEnv*, std::int16_t entry, std::int16_t size) {
    if (entry < 1) {
        mTableView->SetHeaderSize(mOrientation, size);
        return;
    }
    platform::CocoaTableViewController* controller = mTableView->GetTableController();
    if (mOrientation == kTop) {
        mTableView->SetColumnWidth(entry, size);
        // The controller's line takes the size just given to the columns, so the two change
        // together; the rows do the same below.
        if (controller != nullptr)
            controller->SetHorizontalLine(size);
    } else {
        mTableView->SetRowHeight(entry, size);
        if (controller != nullptr)
            controller->SetVerticalLine(size);
    }
}

// The largest width and the largest height are taken separately and may come from different
// entries: 40 by 15 and 30 by 18 give 40 by 18. Without entries both stay 0.
void CPTableHeaderView::MeasureEntries(std::int16_t& width, std::int16_t& height) {
    width = 0;
    height = 0;
    const std::int16_t count = CountEntries();
    for (std::int16_t entry = 1; entry <= count; ++entry) {
        std::int16_t w = 0;
        std::int16_t h = 0;
        MeasureEntry(entry, w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

void CPTableHeaderView::MeasureEntry(std::int16_t entry, std::int16_t& width, std::int16_t& height) {
    Str255 text;
    // A length of 0 makes an empty Pascal string, which stands when there is no header to fill it
    // in. The result is then just the margin's width and one line's height.
    text[0] = 0;
    std::uint8_t style = 0;
    RGBColor color = graphic_colors::kBlack;
    if (mHeader != nullptr)
        mHeader->GetEntryName(entry, text, style, color);
    Measurer(*mTableView).Measure(text, style, width, height);
}

void CPTableHeaderView::OpenEntry(std::int16_t entry) {
    mTableView->OpenEntry(mOrientation, entry, true);
}

void CPTableHeaderView::DrawEntryCell(CPGraphicEnv* env, std::int16_t entry, bool highlighted) {
    DrawEntry(env, entry, GetEntryRect(entry), highlighted);
}

// Draws the border line, then the cell's background and content. The line after the last entry is
// darker, which closes the strip. Highlighting is dropped on paper.
void CPTableHeaderView::DrawEntry(CPGraphicEnv* env, std::int16_t entry, const Rect& rect, bool highlighted) {
    const bool top = mOrientation == kTop;
    env->Reset();
    env->SetRGBColor(entry == CountEntries() ? graphic_colors::kDarkGrey : graphic_colors::kLightGrey);
    // The background gives up the last pixel so that it does not cover the border line: for an
    // entry from 0 to 50 the line is at 49 and the background ends before it. The content still
    // gets the full rectangle.
    Rect background = rect;
    if (top) {
        env->MoveTo(static_cast<std::int16_t>(rect.right - 1), rect.top);
        env->LineTo(static_cast<std::int16_t>(rect.right - 1), static_cast<std::int16_t>(rect.bottom - 1));
        --background.right;
    } else {
        env->MoveTo(rect.left, static_cast<std::int16_t>(rect.bottom - 1));
        env->LineTo(static_cast<std::int16_t>(rect.right - 1), static_cast<std::int16_t>(rect.bottom - 1));
        --background.bottom;
    }
    env->DrawTableHeaderCell(background, top ? kColumnHeaderCell : kRowHeaderCell, 0, 0, highlighted && !IsPrinting(),
                             IsPrinting());
    DrawEntryContent(env, entry, rect);
}

// Places the name in one of three ways: centred in the top strip, at the left in the left strip,
// or at the left with value symbols at the right when the table view shows them. The name is
// shortened first so that it stays inside the insets.
void CPTableHeaderView::DrawEntryContent(CPGraphicEnv* env, std::int16_t entry, const Rect& rect) {
    std::uint8_t style = 0;
    RGBColor color = graphic_colors::kBlack;
    Str255 text;
    text[0] = 0;
    if (mHeader != nullptr)
        mHeader->GetEntryName(entry, text, style, color);
    // A printed page is all black.
    UseTextLook(env, *mTableView, IsPrinting() ? graphic_colors::kBlack : color, style);
    const auto width = static_cast<std::int16_t>(rect.right - rect.left);
    const auto left = static_cast<std::int16_t>(rect.left + 5);
    const auto right = static_cast<std::int16_t>(rect.right - 5);
    if (mOrientation == kTop) {
        env->TruncateTextEllipsis(text, static_cast<std::int16_t>(width - kPanesTextMargin), 0, true);
        env->DrawTextInRect(kAlignCentre, left, right, kAlignCentre, rect.top, rect.bottom, text);
    } else if (mTableView->GetShowLineSymbols()) {
        env->TruncateTextEllipsis(text, static_cast<std::int16_t>(width - kSymbolRoom), 0, true);
        env->DrawTextInRect(kAlignLeft, left, right, kAlignCentre, rect.top, rect.bottom, text);
        const std::int16_t lines = mTableView->GetLineCount();
        // The entry is split into equal whole-number bands, one for a value line. With a height of
        // 50 and 3 lines a band is 16 and the last 2 pixels stay free. The test avoids dividing by
        // 0 when there are no lines.
        const std::int16_t band = lines > 0 ? static_cast<std::int16_t>((rect.bottom - rect.top) / lines) : 0;
        for (std::int16_t line = 1; line <= lines; ++line) {
            RGBColor symbolColor = graphic_colors::kBlack;
            const unsigned char symbol = mTableView->GetValueSymbol(line, symbolColor);
            if (symbol == 0)
                continue;
            // The digits 1 to 3 stand for negative levels.
            unsigned char shown[3] = {1, symbol, 0};
            // The length comes first, as in a Pascal string: '2' becomes {2, '-', '2'} and is
            // shown as -2, while another symbol goes out as {1, symbol, 0}, whose last byte lies
            // past the length.
            if (symbol >= '1' && symbol <= '3') {
                shown[0] = 2;
                shown[1] = '-';
                shown[2] = symbol;
            }
            env->SetRGBColor(IsPrinting() ? graphic_colors::kBlack : symbolColor);
            const auto bandTop = static_cast<std::int16_t>(rect.top + (line - 1) * band);
            env->DrawTextInRect(kAlignRight, left, right, kAlignCentre, bandTop, static_cast<std::int16_t>(bandTop + band),
                                shown);
        }
    } else {
        env->TruncateTextEllipsis(text, static_cast<std::int16_t>(width - kPanesTextMargin), 0, true);
        env->DrawTextInRect(kAlignLeft, left, right, kAlignCentre, rect.top, rect.bottom, text);
    }
    // The symbols and the name may have left another colour behind.
    env->SetRGBColor(graphic_colors::kBlack);
}

void CPTableHeaderView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) {
    const bool top = mOrientation == kTop;
    if (IsPrinting()) {
        const CPTableViewPrintInfos& page = mTableView->GetCurrentPage();
        const auto first = static_cast<std::int16_t>(top ? page.firstColumn : page.firstRow);
        const auto count = static_cast<std::int16_t>(top ? page.columnCount : page.rowCount);
        // The page's first entry at the area's corner.
        const std::int32_t shift = (top ? area.left : area.top) - GetEntryStart(first);
        // If the page starts with entry 11 of 50 wide, that entry begins at 500; with the area's
        // left at 80 the shift is -420 and it is drawn from 80 to 130. Across the strip the entry
        // fills the area rather than its thickness on screen.
        for (std::int16_t entry = first; entry < first + count; ++entry) {
            Rect rect = GetEntryRect(entry);
            if (top) {
                rect = Rect{area.top, Clamp16(rect.left + shift), area.bottom, Clamp16(rect.right + shift)};
            } else {
                rect = Rect{Clamp16(rect.top + shift), area.left, Clamp16(rect.bottom + shift), area.right};
            }
            DrawEntry(env, entry, rect, false);
        }
        return;
    }
    CPTableSelection* selection = mTableView->GetSelection();
    const PaneRect shown = VisibleUpdate(*this, update);
    const std::int16_t count = CountEntries();
    for (std::int16_t entry = 1; entry <= count; ++entry) {
        const Rect rect = GetEntryRect(entry);
        // Edges that merely touch do not count as overlapping, since right and bottom are
        // exclusive.
        if (rect.right <= shown.left || rect.left >= shown.right || rect.bottom <= shown.top ||
            rect.top >= shown.bottom)
            continue;
        // Without a selection the entries are drawn plain.
        const bool selected = selection != nullptr && (top ? selection->IsTopEntrySelected(entry)
                                                           : selection->IsLeftEntrySelected(entry));
        DrawEntry(env, entry, rect, selected);
    }
}

// The number returned must be the number of items added, because the corner's menu works out from
// it which strip a chosen item belongs to.
std::int16_t CPTableHeaderView::AddMenuItems(CPMenu&) {
    return 0;
}

// The item counts from 1 within the strip's own items; the corner has already taken off those
// before it.
void CPTableHeaderView::HandleMenuItem(std::int16_t) {}

// The table view builds this menu and also handles the choice below, so the item numbers are its
// own from end to end.
std::int16_t CPTableHeaderView::BuildContextMenu(CPMenu& menu) {
    return mTableView->BuildLineMenu(menu);
}

void CPTableHeaderView::HandleContextMenuChoice(std::int16_t item) {
    mTableView->HandleLineMenuChoice(item);
}

bool CPTableHeaderView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    return mTableView->HandleKey(key, modifiers);
}

// Message 1 redraws both strips, 3 and 7 the top one, 2 and 6 the left one. The corner and the
// grid keep similar lists, so a new message number has to be considered in each of them.
void CPTableHeaderView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (&broadcaster != static_cast<CPBroadcaster*>(mTableView))
        return;
    const bool mine = mOrientation == kTop ? IsTableViewMessage(kind, number, {3, 7})
                                           : IsTableViewMessage(kind, number, {2, 6});
    if (mine || IsTableViewMessage(kind, number, {1}))
        Invalidate();
}

// The grid.

CPTableCellsView::CPTableCellsView(CPTable& table, CPTableView& tableView, CPPaneContainer* parent, std::uint32_t id,
                                   std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
    : CPScrollingView(nullptr, parent, id, left, top, width, height, 0), mTable(&table), mTableView(&tableView) {
    // The grid goes on the lists of both the table view and the table, and the table view is told
    // which pane shows its cells.
    tableView.AddListener(this);
    table.AddListener(this);
    tableView.SetCellsView(this);
}

CPTableCellsView::~CPTableCellsView() = default;

// Left and top count what is shown down the side and across the top. Whether those are the table's
// rows is a separate matter, settled by GetRowAxis where cells are drawn or measured.
std::int16_t CPTableCellsView::CountLeftEntries() {
    return mTableView->CountLeftEntries();
}

std::int16_t CPTableCellsView::CountTopEntries() {
    return mTableView->CountTopEntries();
}

std::int16_t CPTableCellsView::GetLineCount() {
    return mTableView->GetLineCount();
}

// The size of row 1 stands for that of the others. The total is kept in 32 bits because 3000 rows
// of 20 already make 60000; Draw clamps it when it needs a rectangle.
std::int32_t CPTableCellsView::GetTotalHeight() {
    return std::int32_t{CountLeftEntries()} * GetRowHeight(1);
}

std::int32_t CPTableCellsView::GetTotalWidth() {
    return std::int32_t{CountTopEntries()} * GetColumnWidth(1);
}

std::int16_t CPTableCellsView::GetRowHeight(std::int16_t entry) {
    return mTableView->GetRowHeight(entry);
}

std::int16_t CPTableCellsView::GetColumnWidth(std::int16_t entry) {
    return mTableView->GetColumnWidth(entry);
}

// The strip is asked first because its header may mark dividers of its own, and its answer
// includes the table view's separators. Without a strip only those separators count.
bool CPTableCellsView::IsDividerColumn(std::int16_t top) {
    CPTableHeaderView* strip = mTableView->GetHeaderView(CPTableView::kTop);
    return strip != nullptr ? strip->IsDividerEntry(top) : mTableView->IsSeparatorEntry(CPTableView::kTop, top);
}

bool CPTableCellsView::IsDividerRow(std::int16_t left) {
    CPTableHeaderView* strip = mTableView->GetHeaderView(CPTableView::kLeft);
    return strip != nullptr ? strip->IsDividerEntry(left) : mTableView->IsSeparatorEntry(CPTableView::kLeft, left);
}

// Multiplying the index by one size works because entries share it. With columns of 50 and rows of
// 20, the cell in column 3, row 2 spans 100 to 150 across and 20 to 40 down.
Rect CPTableCellsView::GetCellRect(std::int16_t top, std::int16_t left) {
    const std::int32_t width = GetColumnWidth(top);
    const std::int32_t height = GetRowHeight(left);
    return Rect{Clamp16((left - 1) * height), Clamp16((top - 1) * width), Clamp16(left * height),
                Clamp16(top * width)};
}

// The reverse of GetCellRect: with columns of 50 and rows of 20, the point 120 across and 45 down
// is in column 3, row 3. Outside the grid, or with a size of 0, the answer is false and top and
// left keep their values.
bool CPTableCellsView::FindCellAt(PanePoint point, std::int16_t& top, std::int16_t& left) {
    const std::int32_t width = GetColumnWidth(1);
    const std::int32_t height = GetRowHeight(1);
    if (point.h < 0 || point.v < 0 || width <= 0 || height <= 0)
        return false;
    const std::int32_t column = point.h / width + 1;
    const std::int32_t row = point.v / height + 1;
    if (column > CountTopEntries() || row > CountLeftEntries())
        return false;
    top = static_cast<std::int16_t>(column);
    left = static_cast<std::int16_t>(row);
    return true;
}

// The modifiers and the point are kept for ReachCell and TrackClick. A click beyond the cells
// changes nothing but still counts as handled.
bool CPTableCellsView::Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
                             std::uint16_t modifiers) {
    mModifiers = modifiers;
    mClickPoint = point;
    std::int16_t top = 0;
    std::int16_t left = 0;
    if (FindCellAt(point, top, left))
        TrackClick(env, top, left, button, clickCount);
    return true;
}

// Selects with the modifiers of the press and remembers the cell, so that tracking acts once per
// cell reached.
void CPTableCellsView::ReachCell(std::int16_t top, std::int16_t left) {
    mTableView->GetSelection()->SelectCell(top, left, mModifiers);
    mLastTop = top;
    mLastLeft = left;
}

// A double click opens the cell. A single one selects it, unless it is selected already, and then
// follows the mouse as the strips do, but in both directions. Other counts are ignored.
void CPTableCellsView::TrackClick(CPGraphicEnv* env, std::int16_t top, std::int16_t left, std::int16_t button,
                                  std::int16_t clickCount) {
    if (clickCount == 2) {
        OpenCell(top, left, 0, true);
        return;
    }
    if (clickCount != 1)
        return;
    CPTableSelection* selection = mTableView->GetSelection();
    // Asked before anything is selected, because ReachCell would change the answer. It decides
    // below whether moving away extends the selection or tries a drag.
    const bool wasSelected = selection->IsCellSelected(top, left);
    // A press on a selected cell keeps the selection: it may start a drag.
    if (wasSelected) {
        mLastTop = top;
        mLastLeft = left;
    } else {
        ReachCell(top, left);
    }
    HeldPress press(*this, mModifiers, mClickPoint);
    if (button == 2) {
        ShowContextMenu(env, top, left, press.Mouse());
        return;
    }
    for (;;) {
        // As in the strips, the menu needs the mouse to be in the cell first pressed, and the hold
        // is timed from the press even after a detour.
        if (mLastTop == top && mLastLeft == left && press.WantsMenu()) {
            ShowContextMenu(env, top, left, press.Mouse());
            return;
        }
        std::int16_t dx = 0;
        std::int16_t dy = 0;
        if (!press.Next(dx, dy))
            return;
        if (dx != 0 || dy != 0)
            mTableView->ScrollToEntry(dx, dy);
        std::int16_t reachedTop = 0;
        std::int16_t reachedLeft = 0;
        // Outside the grid, or still in the last cell, there is nothing new to select; the loop
        // goes on waiting.
        if (!FindCellAt(press.Mouse(), reachedTop, reachedLeft) ||
            (reachedTop == mLastTop && reachedLeft == mLastLeft))
            continue;
        // Leaving a cell that was selected before the press asks for a drag and ends the tracking
        // whatever the answer, so the existing selection is not altered.
        if (wasSelected) {
            bool started = false;
            CheckDragStart(env, reachedTop, reachedLeft, started);
            return;
        }
        ReachCell(reachedTop, reachedLeft);
    }
}

void CPTableCellsView::ShowContextMenu(CPGraphicEnv*, std::int16_t top, std::int16_t left, PanePoint point) {
    CPMenu menu;
    const std::int16_t count = BuildContextMenu(menu, top, left);
    const std::int16_t item = PopUp(menu, count, point, this);
    if (item > 0)
        HandleContextMenuChoice(item);
}

// Entries count from 1, so 0 stands for no cell.
void CPTableCellsView::ResetTracking() {
    mLastTop = 0;
    mLastLeft = 0;
}

bool CPTableCellsView::GetCellName(std::int16_t, std::int16_t, StringPtr text) {
    // A Pascal string: the length 7, then seven letters. The literal is split because C would be
    // read as another hex digit of the escape. Eight bytes are copied, without the closing zero,
    // so text needs room for at least eight.
    static constexpr unsigned char kName[] = "\x07" "Cellule";
    std::copy(kName, kName + 8, text);
    return true;
}

std::int16_t CPTableCellsView::OpenCell(std::int16_t top, std::int16_t left, std::int16_t valueLine, bool open) {
    return mTableView->OpenCell(top, left, valueLine, open);
}

// The cell makes no difference to this menu. As with the strips, the table view both numbers the
// items and handles the choice.
std::int16_t CPTableCellsView::BuildContextMenu(CPMenu& menu, std::int16_t, std::int16_t) {
    return mTableView->BuildCellMenu(menu);
}

void CPTableCellsView::HandleContextMenuChoice(std::int16_t item) {
    mTableView->HandleCellMenuChoice(item);
}

// Tells the header that the cells of one of its entries are about to be drawn or measured;
// EndEntry tells it they are done. The two calls must stay paired around the cells, and callers
// make sure that the header is not null.
void CPTableCellsView::BeginEntry(CPTableHeader* header, std::int16_t entry) {
    header->BeginEntry(entry);
}

void CPTableCellsView::EndEntry(CPTableHeader* header, std::int16_t entry) {
    header->EndEntry(entry);
}

// Turns a place on screen into the header's terms, the table's row first. For column 3, row 5 on
// screen that is entry 5 with other index 3, or entry 3 with other index 5 when the rows run along
// the top. It must be called between BeginEntry and EndEntry. The selection is laid over the
// finished cell, and not on paper.
void CPTableCellsView::DrawCellAt(CPGraphicEnv* env, std::int16_t top, std::int16_t left, const Rect& rect,
                                  bool onScreen) {
    CPTableHeader* rowHeader = mTable->GetRowHeader();
    const bool rowsOnTop = mTableView->GetRowAxis() != 0;
    DrawCell(env, rowHeader, rowsOnTop ? top : left, rowsOnTop ? left : top, rect, onScreen && CanDrawRelief(env));
    if (onScreen && mTableView->GetSelection()->IsCellSelected(top, left))
        env->FillRectAlpha(rect);
}

// Repaints a single cell outside DrawRange, so it has to clear the background, restore the borders
// and bracket the drawing with BeginEntry and EndEntry itself.
void CPTableCellsView::RedrawCell(CPGraphicEnv* env, std::int16_t top, std::int16_t left, bool highlighted) {
    const Rect rect = GetCellRect(top, left);
    env->Reset();
    env->SetBackColor(graphic_colors::kWhite);
    env->EraseRect(rect);
    env->SetRGBColor(graphic_colors::kLightGrey);
    env->FrameRect(rect);
    env->SetRGBColor(graphic_colors::kBlack);
    const auto right = static_cast<std::int16_t>(rect.right - 1);
    const auto bottom = static_cast<std::int16_t>(rect.bottom - 1);
    auto line = [&](std::int16_t h1, std::int16_t v1, std::int16_t h2, std::int16_t v2) {
        env->MoveTo(h1, v1);
        env->LineTo(h2, v2);
    };
    if (IsDividerRow(left))
        line(rect.left, rect.top, right, rect.top);
    // The cell also owns the line at its far edge: black at the end of the grid or before a
    // divider. The last row is tested first, so no row past it is asked about. Columns follow the
    // same rule.
    if (left == CountLeftEntries() || IsDividerRow(static_cast<std::int16_t>(left + 1)))
        line(rect.left, bottom, right, bottom);
    if (IsDividerColumn(top))
        line(rect.left, rect.top, rect.left, bottom);
    if (top == CountTopEntries() || IsDividerColumn(static_cast<std::int16_t>(top + 1)))
        line(right, rect.top, right, bottom);
    CPTableHeader* rowHeader = mTable->GetRowHeader();
    if (rowHeader != nullptr) {
        const bool rowsOnTop = mTableView->GetRowAxis() != 0;
        const std::int16_t entry = rowsOnTop ? top : left;
        BeginEntry(rowHeader, entry);
        DrawCell(env, rowHeader, entry, rowsOnTop ? left : top, rect, !IsPrinting() && CanDrawRelief(env));
        EndEntry(rowHeader, entry);
    }
    if (highlighted)
        env->FillRectAlpha(rect);
}

// Here relief stands for drawing on screen with full looks; without it the mark is not even looked
// up. The mark is drawn before the lines of text, which may run over it.
void CPTableCellsView::DrawCell(CPGraphicEnv* env, CPTableHeader* header, std::int16_t entry,
                                std::int16_t otherIndex, const Rect& rect, bool relief) {
    if (relief && HasCellMark(header, entry, otherIndex)) {
        // A note pinned in the corner: a yellow square under a grey edge, its corner folded.
        const auto h = static_cast<std::int16_t>(rect.left + 2);
        const auto v = static_cast<std::int16_t>(rect.top + 2);
        env->SetRGBColor(graphic_colors::kLightGrey);
        env->MoveTo(h, v);
        env->Line(5, 0);
        env->SetRGBColor(kMarkYellow);
        // Six strokes one below the other, from v + 1 to v + 6, fill the square beneath the grey
        // edge at v.
        for (std::int16_t i = 1; i <= 6; ++i) {
            env->MoveTo(h, static_cast<std::int16_t>(v + i));
            env->Line(5, 0);
        }
        env->SetRGBColor(graphic_colors::kLightGrey);
        env->MoveTo(static_cast<std::int16_t>(h + 3), static_cast<std::int16_t>(v + 1));
        env->LineTo(static_cast<std::int16_t>(h + 5), static_cast<std::int16_t>(v + 3));
        env->SetRGBColor(graphic_colors::kBlack);
    }
    const std::int16_t lines = GetLineCount();
    if (lines < 1)
        return;
    // Whole-number bands again: a cell 40 high with 3 lines gets bands of 13 starting at 0, 13 and
    // 26, and its last pixel stays free.
    const auto band = static_cast<std::int16_t>((rect.bottom - rect.top) / lines);
    for (std::int16_t line = 1; line <= lines; ++line) {
        const auto top = static_cast<std::int16_t>(rect.top + (line - 1) * band);
        DrawCellLine(env, header, entry, otherIndex, line,
                     Rect{top, rect.left, static_cast<std::int16_t>(top + band), rect.right}, relief);
    }
}

// The header supplies the text and its look, starting from left-aligned plain black. An empty text
// draws nothing. Without relief the header's colour gives way to black, while its style is kept.
void CPTableCellsView::DrawCellLine(CPGraphicEnv* env, CPTableHeader* header, std::int16_t entry,
                                    std::int16_t otherIndex, std::int16_t line, const Rect& rect, bool relief) {
    std::uint8_t justification = cp_table_justification::kLeft;
    std::uint8_t style = 0;
    RGBColor color = graphic_colors::kBlack;
    Str255 text;
    text[0] = 0;
    header->GetEntryCellText(entry, otherIndex, line, text, color, style, justification);
    if (text[0] == 0)
        return;
    UseTextLook(env, *mTableView, relief ? color : graphic_colors::kBlack, style);
    env->DrawTextInRect(justification, static_cast<std::int16_t>(rect.left + 4), static_cast<std::int16_t>(rect.right - 4),
                        kAlignCentre, rect.top, rect.bottom, text);
    env->SetRGBColor(graphic_colors::kBlack);
}

bool CPTableCellsView::HasCellMark(CPTableHeader* header, std::int16_t entry, std::int16_t otherIndex) {
    return header->TestEntryCell(entry, otherIndex);
}

// Asks for the text of each line of each cell, so the cost grows with rows, columns and lines
// together. Width and height are maxima taken separately, and both are 0 when the table has no row
// header.
void CPTableCellsView::MeasureCells(std::int16_t& width, std::int16_t& height) {
    width = 0;
    height = 0;
    CPTableHeader* rowHeader = mTable->GetRowHeader();
    if (rowHeader == nullptr)
        return;
    const bool rowsOnTop = mTableView->GetRowAxis() != 0;
    const std::int16_t entries = rowsOnTop ? CountTopEntries() : CountLeftEntries();
    const std::int16_t others = rowsOnTop ? CountLeftEntries() : CountTopEntries();
    for (std::int16_t entry = 1; entry <= entries; ++entry) {
        BeginEntry(rowHeader, entry);
        for (std::int16_t other = 1; other <= others; ++other) {
            std::int16_t w = 0;
            std::int16_t h = 0;
            MeasureCell(rowHeader, entry, other, w, h);
            width = std::max(width, w);
            height = std::max(height, h);
        }
        EndEntry(rowHeader, entry);
    }
}

// The height is that of the tallest line, not the sum of the lines: lines of 15 and 18 give 18.
void CPTableCellsView::MeasureCell(CPTableHeader* header, std::int16_t entry, std::int16_t otherIndex,
                                   std::int16_t& width, std::int16_t& height) {
    width = 0;
    height = 0;
    for (std::int16_t line = 1; line <= GetLineCount(); ++line) {
        std::int16_t w = 0;
        std::int16_t h = 0;
        MeasureCellLine(header, entry, otherIndex, line, w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

// Unlike DrawCellLine this does not skip an empty text, which still measures the margin and a
// line's height.
void CPTableCellsView::MeasureCellLine(CPTableHeader* header, std::int16_t entry, std::int16_t otherIndex,
                                       std::int16_t line, std::int16_t& width, std::int16_t& height) {
    Str255 text;
    text[0] = 0;
    RGBColor color = graphic_colors::kBlack;
    std::uint8_t style = 0;
    std::uint8_t justification = 0;
    header->GetEntryCellText(entry, otherIndex, line, text, color, style, justification);
    Measurer(*mTableView).Measure(text, style, width, height);
}

bool CPTableCellsView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    return mTableView->HandleKey(key, modifiers);
}

// The answer here is no for whichever cell the mouse reached, so TrackClick simply stops.
void CPTableCellsView::CheckDragStart(CPGraphicEnv*, std::int16_t, std::int16_t, bool& started) {
    started = false;
}

// Writes the table as text into memory and attaches it to the drag item under the TEXT flavour.
void CPTableCellsView::DragText(CPDragRef, CPDragItemRef item) {
    CPHandleStream memory(true, true);
    {
        // The inner block ends this stream before the size is taken below, so whatever it writes
        // on closing is counted.
        CPTabCrStream records(memory, true);
        mTableView->WriteAsText(1, records, false);
    }
    std::vector<char> bytes(memory.GetSize());
    // Writing has moved the position on; reading must start from the beginning.
    memory.SetPosition(0, CPStream::kFromStart);
    std::uint32_t length = memory.GetSize();
    if (length > 0)
        memory.Read(bytes.data(), length);
    AddDragFlavor(item, FourCC("TEXT"), bytes.data(), length);
}

// Message 1 is shared with the strips and the corner; 4, 5, 8 and 9 are taken by the grid alone.
void CPTableCellsView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (&broadcaster == static_cast<CPBroadcaster*>(mTableView) && IsTableViewMessage(kind, number, {1, 4, 5, 8, 9}))
        Invalidate();
}

// Works out which cells to draw and leaves the drawing to DrawRange: the page's cells from the
// area's corner when printing, or those that touch the visible update on screen.
void CPTableCellsView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) {
    const std::int16_t topCount = CountTopEntries();
    const std::int16_t leftCount = CountLeftEntries();
    if (IsPrinting()) {
        const CPTableViewPrintInfos& page = mTableView->GetCurrentPage();
        if (page.columnCount == 0 || page.rowCount == 0)
            return;
        // DrawRange includes its last entries, hence the -1: a page with 5 columns from column 11
        // goes up to 15.
        DrawRange(env, static_cast<std::int16_t>(page.firstColumn),
                  static_cast<std::int16_t>(page.firstColumn + page.columnCount - 1),
                  static_cast<std::int16_t>(page.firstRow), static_cast<std::int16_t>(page.firstRow + page.rowCount - 1),
                  Point{area.top, area.left}, false);
        return;
    }
    const std::int32_t width = GetColumnWidth(1);
    const std::int32_t height = GetRowHeight(1);
    const std::int16_t gridRight = Clamp16(GetTotalWidth());
    const std::int16_t gridBottom = Clamp16(GetTotalHeight());
    // Beyond the last column and row.
    const bool relief = CanDrawRelief(env);
    if (area.right > gridRight)
        mTableView->FillCellBackground(env, Rect{area.top, std::max(area.left, gridRight), area.bottom, area.right},
                                       relief);
    // This strip stops at the grid's right edge because the one before has already filled the
    // corner beyond it.
    if (area.bottom > gridBottom)
        mTableView->FillCellBackground(
            env, Rect{std::max(area.top, gridBottom), area.left, area.bottom, std::min(area.right, gridRight)}, relief);
    // Tested after the filling, so an empty table still gets its background. It also keeps the
    // divisions below from a size of 0.
    if (topCount < 1 || leftCount < 1 || width <= 0 || height <= 0)
        return;
    // The high edge is exclusive, so its last pixel is the one divided. With columns of 50 and an
    // update from 120 to 250, the first column is 120 / 50 + 1 = 3 and the last 249 / 50 + 1 = 5.
    // The last is held to the number of entries.
    const auto first = [](std::int32_t low, std::int32_t unit) { return static_cast<std::int16_t>(std::max(0, low) / unit + 1); };
    const auto last = [](std::int32_t high, std::int32_t unit, std::int16_t count) {
        return static_cast<std::int16_t>(std::min<std::int32_t>(std::max(0, high - 1) / unit + 1, count));
    };
    const PaneRect shown = VisibleUpdate(*this, update);
    const std::int16_t firstTop = first(shown.left, width);
    const std::int16_t lastTop = last(shown.right, width, topCount);
    const std::int16_t firstLeft = first(shown.top, height);
    const std::int16_t lastLeft = last(shown.bottom, height, leftCount);
    if (firstTop > lastTop || firstLeft > lastLeft)
        return;
    DrawRange(env, firstTop, lastTop, firstLeft, lastLeft,
              Point{Clamp16((firstLeft - 1) * height), Clamp16((firstTop - 1) * width)}, true);
}

// Draws a block of cells whose first one has its corner at origin, so the same code serves the
// screen and a page. The order matters: clearing, light grid lines, black dividers over them, then
// the cells' contents.
void CPTableCellsView::DrawRange(CPGraphicEnv* env, std::int16_t firstTop, std::int16_t lastTop,
                                 std::int16_t firstLeft, std::int16_t lastLeft, Point origin, bool onScreen) {
    const std::int32_t width = GetColumnWidth(1);
    const std::int32_t height = GetRowHeight(1);
    const Rect cells{origin.v, origin.h, Clamp16(origin.v + (lastLeft - firstLeft + 1) * height),
                     Clamp16(origin.h + (lastTop - firstTop + 1) * width)};
    // Counted from the first column drawn; one past the last gives the block's right edge. The
    // rows work the same way.
    auto columnLeft = [&](std::int16_t top) { return Clamp16(origin.h + (top - firstTop) * width); };
    auto rowTop = [&](std::int16_t left) { return Clamp16(origin.v + (left - firstLeft) * height); };
    auto line = [&](std::int16_t h1, std::int16_t v1, std::int16_t h2, std::int16_t v2) {
        env->MoveTo(h1, v1);
        env->LineTo(h2, v2);
    };
    env->Reset();
    env->SetBackColor(graphic_colors::kWhite);
    env->EraseRect(cells);
    const auto cellsRight = static_cast<std::int16_t>(cells.right - 1);
    const auto cellsBottom = static_cast<std::int16_t>(cells.bottom - 1);
    env->SetRGBColor(graphic_colors::kLightGrey);
    for (std::int16_t top = firstTop; top <= lastTop; ++top) {
        // The grid line takes the last pixel of its column: from an origin of 80 with columns of
        // 50, the first line is at 129.
        const auto x = static_cast<std::int16_t>(columnLeft(static_cast<std::int16_t>(top + 1)) - 1);
        line(x, cells.top, x, cellsBottom);
    }
    for (std::int16_t left = firstLeft; left <= lastLeft; ++left) {
        const auto y = static_cast<std::int16_t>(rowTop(static_cast<std::int16_t>(left + 1)) - 1);
        line(cells.left, y, cellsRight, y);
    }
    env->SetRGBColor(graphic_colors::kBlack);
    // A divider is drawn on the first pixel of its own column or row, next to the light line that
    // ends the one before.
    for (std::int16_t top = firstTop; top <= lastTop; ++top)
        if (IsDividerColumn(top))
            line(columnLeft(top), cells.top, columnLeft(top), cellsBottom);
    for (std::int16_t left = firstLeft; left <= lastLeft; ++left)
        if (IsDividerRow(left))
            line(cells.left, rowTop(left), cellsRight, rowTop(left));

    // Without a row header there are no texts, but the cleared grid and its lines are already
    // drawn.
    CPTableHeader* rowHeader = mTable->GetRowHeader();
    if (rowHeader == nullptr)
        return;
    auto cellRect = [&](std::int16_t top, std::int16_t left) {
        return Rect{rowTop(left), columnLeft(top), rowTop(static_cast<std::int16_t>(left + 1)),
                    columnLeft(static_cast<std::int16_t>(top + 1))};
    };
    // The table's rows are the outer loop, whichever strip shows them.
    if (mTableView->GetRowAxis() == 0) {
        for (std::int16_t left = firstLeft; left <= lastLeft; ++left) {
            // One pair of calls covers the whole run of cells in this row; with the loops swapped
            // the header would have to change entry at each cell.
            BeginEntry(rowHeader, left);
            for (std::int16_t top = firstTop; top <= lastTop; ++top)
                DrawCellAt(env, top, left, cellRect(top, left), onScreen);
            EndEntry(rowHeader, left);
        }
    } else {
        for (std::int16_t top = firstTop; top <= lastTop; ++top) {
            BeginEntry(rowHeader, top);
            for (std::int16_t left = firstLeft; left <= lastLeft; ++left)
                DrawCellAt(env, top, left, cellRect(top, left), onScreen);
            EndEntry(rowHeader, top);
        }
    }
}

// The grid leads and the strips follow: the top strip takes the horizontal position and the left
// one the vertical, while each keeps its position across. Without this the headers would no longer
// line up with the cells.
void CPTableCellsView::SetScrollPosition(std::int32_t h, std::int32_t v, bool redraw) {
    CPScrollingView::SetScrollPosition(h, v, redraw);
    if (CPTableHeaderView* top = mTableView->GetHeaderView(CPTableView::kTop)) {
        std::int16_t topH = 0;
        std::int16_t topV = 0;
        top->GetScrollPosition(topH, topV);
        top->SetScrollPosition(h, topV, redraw);
    }
    if (CPTableHeaderView* left = mTableView->GetHeaderView(CPTableView::kLeft)) {
        std::int16_t leftH = 0;
        std::int16_t leftV = 0;
        left->GetScrollPosition(leftH, leftV);
        left->SetScrollPosition(leftH, v, redraw);
    }
}

// The relative counterpart: a strip is moved only when the grid moves along it, so a purely
// vertical scroll leaves the top strip alone.
void CPTableCellsView::ScrollBy(std::int32_t dh, std::int32_t dv, bool redraw) {
    CPScrollingView::ScrollBy(dh, dv, redraw);
    if (dh != 0)
        if (CPTableHeaderView* top = mTableView->GetHeaderView(CPTableView::kTop))
            top->ScrollBy(dh, 0, redraw);
    if (dv != 0)
        if (CPTableHeaderView* left = mTableView->GetHeaderView(CPTableView::kLeft))
            left->ScrollBy(0, dv, redraw);
}
