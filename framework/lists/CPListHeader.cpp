/*
 * Keeps a list's column descriptions in one array and derives order, widths, visible ranks, titles
 * and the list font from it. A typical change copies a description out with ItemAt, alters the
 * copy, puts it back with Store, broadcasts, and calls ResetColumns so that the platform table
 * rebuilds. The table calls back through the Header methods near the end, which lead to the
 * virtual methods, so a subclass's override serves the table too. FitColumns belongs to that
 * rebuild and therefore stays quiet. Sort state is not kept here: SetSort only hands it to the
 * table.
 */
#include "framework/lists/CPListHeader.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListView.h"
#include "platform/input/KeyModifiers.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Titles the header gives out and takes in.
constexpr int kShownTitleLength = 31;

// Masks out everything but the fitting bits. FitColumns compares the result with kStretching and
// kElastic; a column with any other value keeps its width.
std::uint16_t FittingClass(const CPListHeaderItem& item) {
    return item.style & list_column_style::kFitting;
}

// The maximum is applied last, so it wins when the limits cross: 5 within 10 to 8 gives 8.
std::uint16_t Within(std::uint16_t value, std::uint16_t minimum, std::uint16_t maximum) {
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    return value;
}

// The 1-based position of the first such character, 0 when none.
int Find(ConstStringPtr text, unsigned char c) {
    // The length is in byte 0 and the characters start at 1, which leaves 0 free to mean "not
    // found".
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] == c)
            return i;
    }
    return 0;
}

}  // namespace

CPListHeader::CPListHeader() = default;

CPListHeader::~CPListHeader() = default;

// Replaces the columns but neither broadcasts nor rebuilds; the table shows the new layout only
// after a ResetColumns.
void CPListHeader::Read(CPStream& stream, const CPDataEncoding& encoding) {
    // Taken as unsigned, so a negative stored version becomes a huge one and is refused by the
    // same test.
    const auto version = static_cast<std::uint32_t>(stream.ReadLong(encoding));
    if (version > kStoredVersion)
        ThrowBareCode(6);
    // Read aside: a count the stream cannot hold throws with the columns untouched.
    CPListHeaderItems items(5);
    items.ReadFromStream(stream, encoding);
    const std::uint32_t count = items.GetCount();
    // Column indexes are 16-bit: a longer header could not be told apart from a damaged one.
    if (count > static_cast<std::uint32_t>(std::numeric_limits<std::int16_t>::max()))
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
    for (std::uint32_t i = 1; i <= count; ++i) {
        CPListHeaderItem item;
        items.GetItem(i, item);
        // The length byte comes from the stream and may exceed the title field. Find and the
        // copies go by that byte, so it is cut before the item reaches mItems.
        item.ClampTitle();
        items.SetItem(i, item);
    }
    mItems.AssignFrom(items);
}

// The columns and the font pseudo-column are stored, as both live in mItems. The short-title
// setting is not, so it has to be set again after a Read.
void CPListHeader::Write(CPStream& stream, const CPDataEncoding& encoding) {
    stream.WriteLong(static_cast<std::int32_t>(kStoredVersion), encoding);
    mItems.WriteToStream(stream, encoding);
}

std::int16_t CPListHeader::CountColumns() {
    return static_cast<std::int16_t>(mItems.GetCount());
}

void CPListHeader::SetShortTitles(bool shortTitles) {
    // Set before the reset, because the table asks for it through HeaderUsesShortTitles.
    mShortTitles = shortTitles;
    ResetColumns();
}

bool CPListHeader::HasShortTitles() {
    return mShortTitles;
}

void CPListHeader::Refresh() {
    BroadcastMessage(cp_list_header_message::kKind, cp_list_header_message::kRefreshed, nullptr);
    if (mPlatformHeader != nullptr)
        mPlatformHeader->Refresh();
}

void CPListHeader::RemoveAllColumns() {
    // The font pseudo-column goes as well, so GetListFont and GetListFontSize return the caller's
    // defaults afterwards.
    mItems.RemoveAll();
    Refresh();
}

void CPListHeader::ResetColumns() {
    // Listeners are told first, so they can still adjust the columns before the table is asked to
    // rebuild.
    BroadcastMessage(cp_list_header_message::kKind, cp_list_header_message::kColumnsReset, nullptr);
    if (mPlatformHeader != nullptr)
        mPlatformHeader->ResetAllColumns();
}

std::int16_t CPListHeader::GetColumnLeft(std::int16_t index) {
    const std::int16_t count = CountColumns();
    // With shown widths 50 and 70 around a hidden column of 30, index 3 gives 50, while 0 or 4
    // gives the full 120. The full width is how a caller gets the right edge of the last column.
    const bool all = index < 1 || index > count;
    int left = 0;
    for (std::int16_t i = 1; i <= count && (all || i < index); ++i) {
        const CPListHeaderItem item = ItemAt(i);
        if (item.visible)
            left += item.width;
    }
    return static_cast<std::int16_t>(left);
}

std::int16_t CPListHeader::FindColumnAtPosition(std::int16_t h) {
    const std::int16_t count = CountColumns();
    int right = 0;
    for (std::int16_t i = 1; i <= count; ++i) {
        const CPListHeaderItem item = ItemAt(i);
        if (!item.visible)
            continue;
        right += item.width;
        // A right edge belongs to the next column. With widths 50, 30 (hidden) and 70, position 49
        // gives 1, 50 gives 3 and 120 gives 4, one above the count. The result is a place among
        // all columns, not a visible rank.
        if (right > h)
            return i;
    }
    return static_cast<std::int16_t>(count + 1);
}

std::int16_t CPListHeader::CountVisibleColumns() {
    std::int16_t visible = 0;
    for (std::int16_t i = 1; i <= CountColumns(); ++i) {
        if (ItemAt(i).visible)
            ++visible;
    }
    return visible;
}

std::int16_t CPListHeader::GetVisiblePosition(std::int16_t columnId) {
    std::int16_t rank = 0;
    for (std::int16_t i = 1; i <= CountColumns(); ++i) {
        const CPListHeaderItem item = ItemAt(i);
        if (item.visible)
            ++rank;
        // The first match decides, even when it is hidden. The rank was raised just before, so it
        // already counts this column.
        if (item.columnId == columnId)
            return item.visible ? rank : 0;
    }
    return 0;
}

// Works in two passes: the first adds up wanted and minimum widths for each class, the second
// hands out the space. Only widths and visibility change; the wanted widths stay, so a later fit
// in a wider list can grow the columns again.
void CPListHeader::FitColumns(std::int16_t totalWidth) {
    if (totalWidth == 0)
        return;
    const auto available = static_cast<std::int16_t>(totalWidth - kFitReserve);
    const std::int16_t count = CountColumns();
    int wantedA = 0;
    int minimumA = 0;
    int wantedB = 0;
    int minimumB = 0;
    std::int16_t last = 0;
    for (std::int16_t i = 1; i <= count; ++i) {
        const CPListHeaderItem item = ItemAt(i);
        if (!item.visible)
            continue;
        // The rightmost visible column has two roles: it is hidden when space runs out, and
        // otherwise it absorbs the difference left at the end.
        last = i;
        if (FittingClass(item) == list_column_style::kStretching) {
            wantedA += item.wantedWidth;
            minimumA += item.min;
        } else if (FittingClass(item) == list_column_style::kElastic) {
            wantedB += item.wantedWidth;
            minimumB += item.min;
        }
    }
    if (last == 0)
        return;

    // A: the stretching columns get what they want, the elastic ones share the rest; B: the
    // elastic ones share their minimums and the stretching ones the rest; else one column less.
    const bool caseA = available - wantedA > minimumB;
    // Case A by numbers: 300 available, stretching columns wanting 200 and two elastic ones
    // wanting 100 each with minimums of 30. 300 - 200 = 100 exceeds 60, so the stretching ones get
    // 200 and the elastic ones share 100, 50 each.
    int restA = wantedA;
    int restB = available - wantedA;
    if (!caseA) {
        // Case B by numbers: 300 available, stretching wants 280 with a minimum of 100, elastic
        // minimums total 60. The 20 left over is too little, so the elastic share is 60 and the
        // stretching share 240. Had the stretching minimum been 240 or more, the last column would
        // go.
        if (available - minimumB <= minimumA) {
            HideColumnQuietly(nullptr, last);
            // The sums and the last column are out of date once a column is hidden, so the fitting
            // starts over. Each round hides one more, and the recursion ends at the latest when
            // none is visible.
            FitColumns(available);
            return;
        }
        restB = minimumB;
        restA = available - minimumB;
    }

    // Wanted widths of the columns still to be placed. They shrink together with restA and restB
    // as the loop advances.
    int unplacedA = wantedA;
    int unplacedB = wantedB;
    int sum = 0;
    for (std::int16_t i = 1; i <= count; ++i) {
        // The ratio is worked out afresh for each column, so one raised to its minimum is paid for
        // by those after it. With 100 to share, wanted widths 40 and 160 and a first minimum of
        // 60: ratio 0.5 gives 20, raised to 60; then 40 / 160 = 0.25 gives 40. Nothing left to
        // place would mean dividing by zero, hence the 1.0.
        const float ratioA = unplacedA < 1 ? 1.0f : static_cast<float>(restA) / static_cast<float>(unplacedA);
        const float ratioB = unplacedB < 1 ? 1.0f : static_cast<float>(restB) / static_cast<float>(unplacedB);
        CPListHeaderItem item = ItemAt(i);
        if (item.visible) {
            if (FittingClass(item) == list_column_style::kStretching) {
                const int width = caseA ? item.wantedWidth
                                        : std::max<int>(item.min, static_cast<int>(ratioA * item.wantedWidth));
                item.width = static_cast<std::uint16_t>(width);
                restA -= width;
                unplacedA -= item.wantedWidth;
            } else if (FittingClass(item) == list_column_style::kElastic) {
                const int width = std::max<int>(item.min, static_cast<int>(ratioB * item.wantedWidth));
                item.width = static_cast<std::uint16_t>(width);
                restB -= width;
                unplacedB -= item.wantedWidth;
            }
            // Columns of neither class count here too, although their widths were left out of the
            // shares above.
            sum += item.width;
        }
        Store(i, item);
    }

    // Fractions cut off by the casts, minimums and columns outside both classes can make the sum
    // differ. The last visible column takes up the whole difference, without regard to its own
    // limits.
    if (sum != available) {
        CPListHeaderItem item = ItemAt(last);
        // Never below nothing: a negative width would wrap round to a huge one.
        item.width = static_cast<std::uint16_t>(std::max(0, item.width + available - sum));
        Store(last, item);
    }
}

// Quiet because FitColumns calls it while the table is fitting: a ResetColumns from here would
// start another rebuild inside the running one.
void CPListHeader::HideColumnQuietly(void*, std::int16_t index) {
    CPListHeaderItem item = ItemAt(index);
    item.visible = 0;
    Store(index, item);
}

std::int16_t CPListHeader::AddColumn(std::int16_t columnId, bool visible, std::uint16_t width, std::uint16_t min,
                                     std::uint16_t max, ConstStringPtr title, std::uint16_t style) {
    // Worked out before the insertion, since the count grows with it.
    const auto index = static_cast<std::int16_t>(CountColumns() + 1);
    InsertColumn(index, columnId, visible, width, min, max, title, style);
    return index;
}

void CPListHeader::InsertColumn(std::int16_t index, std::int16_t columnId, bool visible, std::uint16_t width,
                                std::uint16_t min, std::uint16_t max, ConstStringPtr title, std::uint16_t style) {
    CPListHeaderItem item(columnId, visible, width, min, max, title, style);
    // The item itself can hold a longer title, so the cut to the shown length is made here.
    if (item.title[0] > kShownTitleLength)
        item.title[0] = kShownTitleLength;
    mItems.InsertItemAt(static_cast<std::uint32_t>(index), item);
    // An index past the end appends, so listeners must get the real place: index 10 in a header of
    // three columns is reported as 4.
    const auto landed = static_cast<std::int16_t>(std::min<int>(index, CountColumns()));
    BroadcastIndex(cp_list_header_message::kColumnAdded, landed);
    if (visible)
        ResetColumns();
}

void CPListHeader::DefineColumn(std::int16_t columnId, bool show, bool visibleIfNew, std::uint16_t width,
                                std::uint16_t min, std::uint16_t max, ConstStringPtr title, std::uint16_t style,
                                std::int16_t beforeColumnId) {
    const std::int16_t index = FindColumnByID(columnId);
    // An id of 0 means "no neighbour". An unknown id also gives 0, so in both cases a new column
    // goes to the end.
    const std::int16_t before = beforeColumnId != 0 ? FindColumnByID(beforeColumnId) : 0;
    if (index == 0) {
        if (before != 0)
            InsertColumn(before, columnId, show || visibleIfNew, width, min, max, title, style);
        else
            AddColumn(columnId, show || visibleIfNew, width, min, max, title, style);
        return;
    }
    CPListHeaderItem item = ItemAt(index);
    item.min = min;
    item.max = max;
    CopyPString(item.title, title, kShownTitleLength);
    item.style = style;
    if (show)
        item.visible = 1;
    // An existing column keeps its own width rather than taking the one passed in, and is only
    // brought inside the new limits: 20 with limits 30 to 200 becomes 30.
    item.width = Within(item.width, min, max);
    item.wantedWidth = Within(item.wantedWidth, min, max);
    Store(index, item);
    BroadcastIndex(cp_list_header_message::kChanged, index);
}

void CPListHeader::MoveColumn(std::int16_t from, std::int16_t to) {
    mItems.MoveItem(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
    // Sent after the move but carrying the old place; the new one is not part of the message.
    BroadcastIndex(cp_list_header_message::kMoved, from);
    ResetColumns();
}

void CPListHeader::SetColumnWidth(std::int16_t index, std::uint16_t width) {
    CPListHeaderItem item = ItemAt(index);
    item.width = width;
    // The wanted width must follow, or the next FitColumns would work from the old one and undo
    // the change. The width is not checked against the column's limits.
    item.wantedWidth = width;
    Store(index, item);
    BroadcastIndex(cp_list_header_message::kWidthSet, index);
    ResetColumns();
}

bool CPListHeader::GetColumn(std::int16_t index, CPListHeaderItem& item) {
    // The getters share this pattern: on a bad index they return false and leave the caller's
    // variables untouched.
    if (!IsGoodIndex(index))
        return false;
    item = ItemAt(index);
    return true;
}

bool CPListHeader::GetColumnInfo(std::int16_t index, std::int16_t& columnId, bool& visible, std::uint16_t& width,
                                 std::uint16_t& min, std::uint16_t& max, StringPtr title, std::uint16_t& style) {
    if (!IsGoodIndex(index))
        return false;
    const CPListHeaderItem item = ItemAt(index);
    columnId = item.columnId;
    visible = item.visible != 0;
    width = item.width;
    min = item.min;
    max = item.max;
    CopyPString(title, item.title, kShownTitleLength);
    style = item.style;
    return true;
}

bool CPListHeader::GetColumnTitle(std::int16_t index, std::int16_t& columnId, bool& visible, StringPtr title) {
    if (!IsGoodIndex(index))
        return false;
    const CPListHeaderItem item = ItemAt(index);
    columnId = item.columnId;
    visible = item.visible != 0;
    CopyPString(title, item.title, kShownTitleLength);
    // "Size [icon]" has its bracket at 6, so a picture column gives a length of 4, "Size". A title
    // that starts with the bracket gives an empty name instead of a negative length.
    const int bracket = Find(item.title, '[');
    // "Long name [picture]": the long name, without the blank before the bracket.
    if ((item.style & list_column_style::kTitleKind) == list_column_style::kPicture && bracket != 0)
        title[0] = static_cast<unsigned char>(std::min(std::max(bracket - 2, 0), kShownTitleLength));
    return true;
}

bool CPListHeader::GetColumnWidthInfo(std::int16_t index, std::int16_t& columnId, bool& visible,
                                      std::uint16_t& width, std::uint16_t& style) {
    if (!IsGoodIndex(index))
        return false;
    const CPListHeaderItem item = ItemAt(index);
    columnId = item.columnId;
    visible = item.visible != 0;
    width = item.width;
    style = item.style;
    return true;
}

bool CPListHeader::GetColumnFullTitle(std::int16_t index, StringPtr title) {
    if (!IsGoodIndex(index))
        return false;
    CopyPString(title, ItemAt(index).title, kShownTitleLength);
    return true;
}

bool CPListHeader::SetColumnTitle(std::int16_t index, ConstStringPtr title) {
    if (!IsGoodIndex(index))
        return false;
    CPListHeaderItem item = ItemAt(index);
    CopyPString(item.title, title, kShownTitleLength);
    // Clears only the title kind; the alignment, fitting and other style bits stay.
    item.style &= static_cast<std::uint16_t>(~list_column_style::kTitleKind);
    StoreTitle(index, item);
    return true;
}

bool CPListHeader::SetColumnTitleSuffix(std::int16_t index, ConstStringPtr text) {
    if (!IsGoodIndex(index))
        return false;
    CPListHeaderItem item = ItemAt(index);
    // With "Size [old]" and the text "new", the bracket is at 6, three characters follow it and
    // the closing bracket makes "Size [new]", length 10. The old text needs no clearing, as the
    // length byte is rewritten.
    const int bracket = Find(item.title, '[');
    if (item.title[0] == 0 || bracket == 0) {
        CopyPString(item.title, text, kShownTitleLength);
    } else {
        // "Name [" kept, the text after it as far as it fits, then the closing bracket if it fits.
        int length = std::min(bracket, kShownTitleLength);
        const int taken = std::min<int>(text[0], kShownTitleLength - length);
        std::copy(text + 1, text + 1 + taken, item.title + 1 + length);
        length += taken;
        if (length <= kShownTitleLength - 1)
            item.title[++length] = ']';
        item.title[0] = static_cast<unsigned char>(length);
    }
    item.style = static_cast<std::uint16_t>((item.style & ~list_column_style::kTitleKind) | list_column_style::kPicture);
    StoreTitle(index, item);
    return true;
}

bool CPListHeader::SetColumnVisible(std::int16_t index, bool visible) {
    if (!IsGoodIndex(index))
        return false;
    CPListHeaderItem item = ItemAt(index);
    // No change means no message and no rebuild. The caller cannot tell this false from that of a
    // bad index.
    if ((item.visible != 0) == visible)
        return false;
    item.visible = visible ? 1 : 0;
    Store(index, item);
    BroadcastIndex(visible ? cp_list_header_message::kShown : cp_list_header_message::kHidden, index);
    ResetColumns();
    return true;
}

bool CPListHeader::IsColumnVisible(std::int16_t index) {
    return IsGoodIndex(index) && ItemAt(index).visible != 0;
}

bool CPListHeader::GetColumnToolTip(std::int16_t, std::int16_t, StringPtr) {
    return false;
}

void CPListHeader::SetPrimarySort(std::int16_t columnId, bool ascending) {
    std::int16_t primary = 0;
    bool primaryAscending = true;
    std::int16_t secondary = 0;
    bool secondaryAscending = true;
    // A subclass that overrides GetSort takes this branch; with the GetSort below, the secondary
    // sort is cleared to 0.
    if (GetSort(primary, primaryAscending, secondary, secondaryAscending))
        SetSort(columnId, ascending, primary, primaryAscending);
    else
        SetSort(columnId, ascending, 0, true);
}

bool CPListHeader::GetSort(std::int16_t&, bool&, std::int16_t&, bool&) {
    return false;
}

bool CPListHeader::SetSort(std::int16_t primary, bool ascending, std::int16_t, bool) {
    if (mPlatformHeader != nullptr) {
        // The platform table knows its columns by text, so id 12 is passed as "12". The secondary
        // sort is not shown, and the result is true even without a table.
        mPlatformHeader->SortColumn(std::to_string(primary), ascending);
        mPlatformHeader->Refresh();
    }
    return true;
}

void CPListHeader::ToggleSort(std::int16_t columnId) {
    std::int16_t primary = 0;
    bool primaryAscending = true;
    std::int16_t secondary = 0;
    bool secondaryAscending = true;
    if (!GetSort(primary, primaryAscending, secondary, secondaryAscending)) {
        SetSort(columnId, true, 0, true);
        return;
    }
    // With 3 ascending as primary and 5 descending as secondary, an option click on 5 turns 5
    // ascending and leaves 3 alone.
    if (platform::GetCurrentKeyModifiers() & platform::key_modifier::kOption) {
        const bool order = columnId == secondary ? !secondaryAscending : secondaryAscending;
        SetSort(primary, primaryAscending, columnId, order);
        return;
    }
    // A different column takes over the former primary's direction: with 3 ascending, a click on 5
    // sorts by 5 ascending, then by 3. Only a click on the primary itself reverses the order.
    const bool order = columnId == primary ? !primaryAscending : primaryAscending;
    SetSort(columnId, order, primary, primaryAscending);
}

bool CPListHeader::HandleColumnClick(CPPane*, Point, std::uint16_t, std::int16_t) {
    return false;
}

bool CPListHeader::HandleColumnContextClick(CPPane*, Point, std::int16_t) {
    return false;
}

// The font is kept as an ordinary item, with the name as its title and the size as its width. That
// way it is saved with the columns, but it also takes up an index.
void CPListHeader::SetListFont(ConstStringPtr name, std::int16_t size) {
    const std::int16_t index = FindColumnByID(CPListHeaderItem::kFontColumn);
    CPListHeaderItem item;
    if (index != 0)
        item = ItemAt(index);
    else
        item.columnId = CPListHeaderItem::kFontColumn;
    CopyPString(item.title, name, CPListHeaderItem::kTitleLength);
    item.width = static_cast<std::uint16_t>(size);
    if (index != 0)
        Store(index, item);
    else
        mItems.AddItem(item);
}

std::int16_t CPListHeader::GetListFont(std::int16_t defaultFont) {
    const std::int16_t index = FindColumnByID(CPListHeaderItem::kFontColumn);
    if (index == 0)
        return defaultFont;
    const CPListHeaderItem item = ItemAt(index);
    // The name is stored and looked up here at each call, so the caller gets the number for the
    // running system. An empty name counts as no font set.
    return item.title[0] != 0 ? GetFontNumber(item.title) : defaultFont;
}

std::int16_t CPListHeader::GetListFontSize(std::int16_t defaultSize) {
    const std::int16_t index = FindColumnByID(CPListHeaderItem::kFontColumn);
    if (index == 0)
        return defaultSize;
    const CPListHeaderItem item = ItemAt(index);
    return item.width != 0 ? static_cast<std::int16_t>(item.width) : defaultSize;
}

std::int16_t CPListHeader::GetColumnID(std::int16_t index) {
    return IsGoodIndex(index) ? ItemAt(index).columnId : 0;
}

std::int16_t CPListHeader::FindColumnByID(std::int16_t columnId) {
    for (std::int16_t i = 1; i <= CountColumns(); ++i) {
        if (ItemAt(i).columnId == columnId)
            return i;
    }
    return 0;
}

CPListHeaderItems& CPListHeader::GetItems() {
    // This is the live array. Changes made through it send no message and do not reach the table
    // until the caller uses ResetColumns.
    return mItems;
}

// Returns a copy: changes to it are lost unless they are passed to Store.
CPListHeaderItem CPListHeader::ItemAt(std::int16_t index) const {
    CPListHeaderItem item;
    mItems.GetItem(static_cast<std::uint32_t>(index), item);
    return item;
}

void CPListHeader::Store(std::int16_t index, const CPListHeaderItem& item) {
    mItems.SetItem(static_cast<std::uint32_t>(index), item);
}

// A new title is rebuilt into the platform columns before it is told.
void CPListHeader::StoreTitle(std::int16_t index, const CPListHeaderItem& item) {
    Store(index, item);
    // The order differs from SetColumnWidth and SetColumnVisible, so listeners get kColumnsReset
    // before kChanged.
    ResetColumns();
    BroadcastIndex(cp_list_header_message::kChanged, index);
}

bool CPListHeader::IsGoodIndex(std::int16_t index) {
    return index >= 1 && index <= CountColumns();
}

void CPListHeader::BroadcastIndex(std::int32_t message, std::int16_t index) {
    // The pointer leads to this method's own parameter, so a listener must copy the index during
    // the broadcast and not keep the pointer.
    BroadcastMessage(cp_list_header_message::kKind, message, &index);
}

// The platform table's side.

std::vector<platform::ListColumn> CPListHeader::HeaderColumns() {
    std::vector<platform::ListColumn> columns;
    // Hidden columns and the font pseudo-column are included, so entry i - 1 always matches column
    // index i in the other callbacks.
    for (std::int16_t i = 1; i <= CountColumns(); ++i) {
        const CPListHeaderItem item = ItemAt(i);
        platform::ListColumn column;
        column.id = item.columnId;
        column.visible = item.visible != 0;
        column.width = item.width;
        column.minWidth = item.min;
        column.maxWidth = item.max;
        CopyPString(column.title, item.title, kShownTitleLength);
        column.style = item.style;
        columns.push_back(column);
    }
    return columns;
}

bool CPListHeader::HeaderUsesShortTitles() {
    return HasShortTitles();
}

void CPListHeader::HeaderFitColumns(std::int16_t width) {
    FitColumns(width);
}

bool CPListHeader::HeaderGetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                                 bool& secondaryAscending) {
    return GetSort(primary, ascending, secondary, secondaryAscending);
}

std::int16_t CPListHeader::HeaderFindColumnByID(std::int16_t id) {
    return FindColumnByID(id);
}

std::int16_t CPListHeader::HeaderFindColumnAtPosition(std::int16_t h) {
    return FindColumnAtPosition(h);
}

bool CPListHeader::HeaderGetColumnStyle(std::int16_t index, std::uint16_t& style) {
    std::int16_t columnId = 0;
    bool visible = false;
    std::uint16_t width = 0;
    return GetColumnWidthInfo(index, columnId, visible, width, style);
}

bool CPListHeader::HeaderColumnToolTip(std::int16_t index, std::int16_t id, unsigned char* text) {
    // Emptied first, so a hook that returns true without writing text still counts as having no
    // tip.
    text[0] = 0;
    return GetColumnToolTip(index, id, text) && text[0] != 0;
}

void CPListHeader::HeaderSetPrimarySort(std::int16_t id, bool ascending) {
    SetPrimarySort(id, ascending);
}

void CPListHeader::HeaderMoveColumn(std::int16_t from, std::int16_t to) {
    MoveColumn(from, to);
}

void CPListHeader::HeaderSetColumnWidth(std::int16_t index, std::int16_t width) {
    // The width must not be negative: the cast would turn -1 into 65535.
    SetColumnWidth(index, static_cast<std::uint16_t>(width));
}

void CPListHeader::HeaderContextClick(platform::GraphicsContext&, const platform::EnvironmentFrame&,
                                      platform::PlatformView*, std::int16_t index, std::int16_t v, std::int16_t h) {
    // The header row belongs to the list's table: the list view is the pane it was clicked in.
    CPPane* pane = GetListView();
    // Point takes the vertical coordinate first. The hook's result is not passed back to the
    // table.
    HandleColumnContextClick(pane, Point{v, h}, index);
}
