/*
 * Runs the scrolling lists of a dialog at three levels: rows with selection and keys, rows of text
 * with search by typing, and a view of the records in a resource set. The stored rows and the
 * platform list are changed together, so a row number means the same row in both, while the
 * selection lives in the platform item alone. The resource-set list leaves the names in the set,
 * reads them when a row is asked for its text, and uses the stored bytes of a row only as its
 * mark. It listens to the set and inserts, deletes or redraws rows as messages arrive.
 */
#include "framework/dialogs/CPDialogListItem.h"

#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/DialogTrace.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"

#include "platform/text/TextServices.h"
#include "platform/views/DialogPort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Character codes of the keys that move the selection. The text list hands the same codes to the
// plain list instead of adding them to the typed text.
constexpr unsigned char kHome = 1;
constexpr unsigned char kEnd = 4;
constexpr unsigned char kListBackspace = 8;
constexpr unsigned char kPageUp = 11;
constexpr unsigned char kPageDown = 12;
constexpr unsigned char kListUp = 30;
constexpr unsigned char kListDown = 31;
constexpr std::uint16_t kCommandKey = 0x0100;
// Counted in ticks of TickCount, about sixty to a second, so typing starts afresh after a pause of
// roughly one second.
constexpr std::uint32_t kTypingDelay = 60;
constexpr std::size_t kTypedMaximum = 31;
constexpr unsigned char kMarkByte = 0xA5;

std::string Bytes(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The length has to fit in one byte, so longer texts are cut to 255 bytes.
void ToPString(const std::string& bytes, StringPtr text) {
    text[0] = static_cast<unsigned char>(std::min<std::size_t>(bytes.size(), 255));
    std::memcpy(text + 1, bytes.data(), text[0]);
}

// A text of length 0 is not a number, so FindRow does not try to convert it to a row number.
bool IsDigits(ConstStringPtr text) {
    if (text[0] == 0)
        return false;
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

RGBColor Grey(std::uint16_t level) {
    return RGBColor{level, level, level};
}

}  // namespace

// The plain list.

CPDialogListItem::CPDialogListItem(CPDialog* dialog, std::int16_t index) : CPDialogCustomItem(dialog, index) {
    SetAcceptsFocus(true);
    SetSingleSelection(true);
}

// Gives null for a row outside the list, which callers use as their range check. The pointer leads
// into mRows and must not be kept across an insertion or deletion.
const CPDialogListItem::ListRow* CPDialogListItem::RowAt(std::int32_t row) const {
    return row >= 0 && row < CountRows() ? &mRows[static_cast<std::size_t>(row)] : nullptr;
}

CPDialogListItem::ListRow* CPDialogListItem::RowAt(std::int32_t row) {
    return row >= 0 && row < CountRows() ? &mRows[static_cast<std::size_t>(row)] : nullptr;
}

// The platform list keeps the texts it shows, data rows showing nothing of their own.
std::int32_t CPDialogListItem::InsertListRow(std::int32_t row, ListRow content) {
    // Rows out of range are pulled to the nearest end: in a list of 3 rows, 99 appends at row 3
    // and -5 inserts at row 0.
    row = std::clamp(row, 0, CountRows());
    // The shown text must be built before the content is moved into mRows, since its bytes are
    // gone from here afterwards.
    Str255 shown{};
    if (content.text)
        ToPString(content.bytes, shown);
    mRows.insert(mRows.begin() + row, std::move(content));
    if (GetPlatformItem())
        GetPlatformItem()->InsertRow(shown, row);
    return row;
}

void CPDialogListItem::ReplaceListRow(std::int32_t row, ListRow content) {
    ListRow* target = RowAt(row);
    if (target == nullptr)
        return;
    Str255 shown{};
    if (content.text)
        ToPString(content.bytes, shown);
    *target = std::move(content);
    if (GetPlatformItem())
        GetPlatformItem()->SetRow(shown, row);
}

void CPDialogListItem::KeyDown(unsigned char key, std::uint16_t modifiers) {
    const std::int32_t count = CountRows();
    std::int32_t selected = -1;
    const bool hasSelection = GetSelectedRow(selected);
    // Without rows there is nothing to go to, and the End key would otherwise ask for row -1.
    if (count == 0)
        return;
    switch (key) {
    case kHome:
    case kPageUp: SelectRow(0); break;
    case kEnd: SelectRow(count - 1); break;
    case kPageDown: SelectRow(std::min(count - 1, hasSelection ? 11 : 10)); break;
    case kListUp:
        if (hasSelection && selected > 0)
            SelectRow(selected - 1);
        break;
    case kListDown:
        if (hasSelection && selected < count - 1)
            SelectRow(selected + 1);
        break;
    case 'a':
    case 'A':
        if ((modifiers & kCommandKey) != 0 && !IsSingleSelection())
            SelectAll();
        break;
    default: break;
    }
}

// Only a double click with a row selected can end the dialog, and GetDoubleClickEnds then decides.
// In other cases the dialog stays open.
bool CPDialogListItem::HandleMouseDown() {
    platform::DialogPort* port = GetDialog()->GetController();
    std::int32_t row = -1;
    if (port != nullptr && port->GetDoubleClick() && GetSelectedRow(row))
        return GetDoubleClickEnds(row);
    return false;
}

void CPDialogListItem::HandleScroll(bool scroll, std::int32_t amount) {
    // The dialog's amount and the platform list's row count run in opposite directions, hence the
    // sign.
    if (scroll)
        ScrollRows(-amount);
}

void CPDialogListItem::ToggleMark(std::int32_t row) {
    if (row >= 0 && HasMarks())
        SetMark(row, !GetMark(row));
}

bool CPDialogListItem::GetDoubleClickEnds(std::int32_t) const {
    return mDoubleClickEnds;
}

void CPDialogListItem::RefreshRow(std::int32_t) {
    Refresh();
}

void CPDialogListItem::MoveSelectedRows(std::int32_t to) {
    BeginMoving();
    // The selected rows are collected before anything moves, because a MoveRow override may change
    // the selection, as the text list's does.
    std::vector<std::int32_t> selected;
    for (std::int32_t row = 0; row < CountRows(); ++row)
        if (IsRowSelected(row))
            selected.push_back(row);
    // Rows taken from above the target make those below them slide up by one, so later ones are
    // looked up that much higher. With rows 0 and 1 selected and to at 3, both calls are
    // MoveRow(0, 2), and the two end at rows 1 and 2 in their old order.
    std::int32_t movedFromAbove = 0;
    for (const std::int32_t row : selected) {
        SetRowSelected(row - movedFromAbove, false);
        if (row < to) {
            MoveRow(row - movedFromAbove, to - 1);
            ++movedFromAbove;
        } else if (row > to) {
            // Rows from below go in at the target, which then steps down so that the next one
            // lands after it: rows 3 and 4 with to at 1 go to rows 1 and 2.
            MoveRow(row, to);
            ++to;
        }
    }
    RefreshItem();
}

// The plain list cannot move rows; a subclass that can overrides this and returns true.
bool CPDialogListItem::MoveRow(std::int32_t, std::int32_t) {
    return false;
}

void CPDialogListItem::SetSingleSelection(bool single) {
    mSingleSelection = single;
    if (GetPlatformItem())
        GetPlatformItem()->SetMultipleSelection(!single);
    std::int32_t row = -1;
    // Of several selected rows only the first stays selected when the list changes to single
    // selection.
    if (single && GetSelectedRow(row)) {
        SelectRow(row);
        ScrollToSelection();
    }
}

bool CPDialogListItem::IsRowSelected(std::int32_t row) const {
    return GetPlatformItem() && GetPlatformItem()->IsRowSelected(row);
}

void CPDialogListItem::SetRowSelected(std::int32_t row, bool selected) {
    if (GetPlatformItem())
        GetPlatformItem()->SetRowSelected(row, selected);
}

// Replaces the whole selection, even in a list that allows several rows. A negative row just
// clears it.
void CPDialogListItem::SelectRow(std::int32_t row) {
    ClearSelection();
    if (row >= 0)
        SetRowSelected(row, true);
    ScrollToSelection();
}

void CPDialogListItem::ScrollToSelection() {
    std::int32_t row = -1;
    if (GetSelectedRow(row) && GetPlatformItem())
        GetPlatformItem()->ScrollToRow(row);
}

void CPDialogListItem::ClearSelection() {
    if (GetPlatformItem())
        GetPlatformItem()->SetValue(-1);
}

void CPDialogListItem::SelectAll() {
    if (GetPlatformItem())
        GetPlatformItem()->SelectAllRows();
}

bool CPDialogListItem::GetSelectedRow(std::int32_t& row) const {
    row = -1;
    return GetNextSelectedRow(row);
}

// Searches from the row after the given one and leaves row untouched when there is no more, so it
// can drive a loop. With rows 2 and 5 selected, -1 leads to 2, 2 to 5, and 5 returns false.
bool CPDialogListItem::GetNextSelectedRow(std::int32_t& row) const {
    for (std::int32_t next = std::max(row + 1, 0); next < CountRows(); ++next)
        if (IsRowSelected(next)) {
            row = next;
            return true;
        }
    return false;
}

void CPDialogListItem::ScrollRows(std::int32_t count) {
    if (GetPlatformItem() != nullptr)
        GetPlatformItem()->ScrollRows(count);
}

std::int32_t CPDialogListItem::AddRow(const void* data, std::uint32_t size) {
    InsertRow(CountRows(), data, size);
    return CountRows() - 1;
}

// The new rows are text rows without content. The result is the index of the last row, -1 if the
// list is still empty.
std::int32_t CPDialogListItem::AddRows(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        InsertListRow(CountRows(), ListRow{true, {}});
    return CountRows() - 1;
}

std::int32_t CPDialogListItem::InsertRow(std::int32_t row, const void* data, std::uint32_t size) {
    const auto* bytes = static_cast<const char*>(data);
    // Null data gives a row without bytes, whatever size says; the size is read only for data that
    // is there.
    InsertListRow(row, ListRow{false, bytes != nullptr ? std::string(bytes, size) : std::string()});
    return row;
}

void CPDialogListItem::DeleteRow(std::int32_t row) {
    // The range check covers the erase below, which needs an existing row.
    if (RowAt(row) == nullptr)
        return;
    mRows.erase(mRows.begin() + row);
    if (GetPlatformItem())
        GetPlatformItem()->DeleteRowAtIndex(row);
}

void CPDialogListItem::DeleteAllRows() {
    mRows.clear();
    if (GetPlatformItem())
        GetPlatformItem()->DeleteAllRows();
}

void CPDialogListItem::SetRow(std::int32_t row, const void* data, std::uint32_t size) {
    const auto* bytes = static_cast<const char*>(data);
    ReplaceListRow(row, ListRow{false, bytes != nullptr ? std::string(bytes, size) : std::string()});
}

// Returns the full size even if the buffer takes less, so a caller can tell that the data was cut:
// a row of 10 bytes with a maximum of 4 copies 4 and returns 10. Text rows are converted to UTF-8
// first, so their size can differ from the bytes stored.
std::uint32_t CPDialogListItem::GetRow(std::int32_t row, void* buffer, std::uint32_t maximum) const {
    const ListRow* content = RowAt(row);
    if (content == nullptr)
        return 0;
    std::string bytes = content->bytes;
    if (content->text) {
        Str255 text;
        ToPString(bytes, text);
        bytes = platform::PStringToUtf8(text);
    }
    std::memcpy(buffer, bytes.data(), std::min<std::size_t>(bytes.size(), maximum));
    return static_cast<std::uint32_t>(bytes.size());
}

bool CPDialogListItem::GetRowColor(std::int32_t, RGBColor&) {
    return false;
}

void CPDialogListItem::RefreshList() {
    Refresh();
}

// Draws the mark's box and, for a marked row, a tick, and moves rect.left past the mark column so
// that the caller draws its text to the right of it. With a left edge of 0 and a mark width of 16
// the box runs from 5 to 11.
void CPDialogListItem::DrawMark(CPGraphicEnv& env, std::int32_t, Rect& rect, bool marked) {
    env.Reset();
    const std::int16_t middle = static_cast<std::int16_t>((rect.top + rect.bottom) / 2);
    const std::int16_t left = static_cast<std::int16_t>(rect.left + GetMarkWidth() / 2 - 3);
    env.SetRGBColor(Grey(0x87AE));
    env.FrameRect(Rect{static_cast<std::int16_t>(middle - 3), left, static_cast<std::int16_t>(middle + 3),
                       static_cast<std::int16_t>(left + 6)});
    // The tick is placed from the old left edge, so that edge is saved before rect.left moves on.
    const std::int16_t markLeft = rect.left;
    rect.left = static_cast<std::int16_t>(rect.left + GetMarkWidth());
    if (marked) {
        env.SetRGBColor(RGBColor{0xDD6B, 0x08C2, 0x06A2});
        env.MoveTo(static_cast<std::int16_t>(markLeft + 3), middle);
        // The five lines draw the tick down and up, step one point higher and go back the same
        // way, which makes the stroke thicker than a single line.
        env.Line(2, 2);
        env.Line(5, -5);
        env.Line(0, -1);
        env.Line(-5, 5);
        env.Line(-2, -2);
    }
    env.SetRGBColor(RGBColor{});
}

void CPDialogListItem::DrawRow(CPGraphicEnv& env, std::int32_t, const Rect& rect, bool highlighted) {
    if (highlighted)
        HighlightRow(env, rect);
}

void CPDialogListItem::DrawRowWithBar(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) {
    env.SetRGBColor(Grey(0xFFFF));
    env.FillRect(rect);
    const Rect bar{rect.top, rect.left, rect.bottom, static_cast<std::int16_t>(rect.left + 12)};
    if (env.IsColorDevice()) {
        env.SetRGBColor(Grey(0x9C40));
        env.MoveTo(static_cast<std::int16_t>(bar.left + 8), static_cast<std::int16_t>(bar.top + 2));
        env.LineTo(static_cast<std::int16_t>(bar.left + 4), static_cast<std::int16_t>(bar.top + 2));
        env.LineTo(static_cast<std::int16_t>(bar.left + 4), static_cast<std::int16_t>(bar.bottom - 3));
        env.LineTo(static_cast<std::int16_t>(bar.left + 8), static_cast<std::int16_t>(bar.bottom - 3));
        env.SetRGBColor(RGBColor{});
    }
    // The bar is highlighted here and the rest of the row by DrawRow. The two areas do not
    // overlap, so no part gets the alpha fill twice.
    if (highlighted)
        HighlightRow(env, bar);
    Rect rest = rect;
    rest.left = static_cast<std::int16_t>(rest.left + 12);
    DrawRow(env, row, rest, highlighted);
}

void CPDialogListItem::HighlightRow(CPGraphicEnv& env, const Rect& rect) {
    env.FillRectAlpha(rect);
}

void CPDialogListItem::PassToEnvironment(CPGraphicEnv& env) {
    env.Reset();
}

// The text list.

CPDialogTextListItem::CPDialogTextListItem(CPDialog* dialog, std::int16_t index) : CPDialogListItem(dialog, index) {
    RefreshList();
}

// A typed time of 0 stands for no typing under way, so the next key starts a new text whatever the
// clock says.
void CPDialogTextListItem::ResetTyping() {
    mSetting1 = 65535;
    mSetting2 = 0;
    mTyped[0] = 0;
    mTypedTime = 0;
    RefreshList();
}

void CPDialogTextListItem::TypeKey(unsigned char key, std::uint16_t modifiers) {
    if (key >= 1)
        KeyDown(key, modifiers);
}

// Command keys and movement keys go to the plain list, so Command-A can select all while a plain
// "a" is typed. Other characters build up a text whose best match gets selected, and the time
// limit runs from the last key rather than the first.
void CPDialogTextListItem::KeyDown(unsigned char key, std::uint16_t modifiers) {
    if ((modifiers & kCommandKey) != 0)
        return CPDialogListItem::KeyDown(key, modifiers);
    switch (key) {
    case kHome:
    case kEnd:
    case kPageUp:
    case kPageDown:
    case kListUp:
    case kListDown: return CPDialogListItem::KeyDown(key, modifiers);
    // These codes, among them Tab (9), Return (13) and Escape (27), neither move the selection nor
    // count as typed text.
    case 3:
    case 5:
    case 9:
    case 13:
    case 27: return;
    case kListBackspace:
        SelectRow(0);
        mTyped[0] = 0;
        mTypedTime = TickCount();
        return;
    default: break;
    }
    const std::uint32_t now = TickCount();
    // The unsigned difference stays right when the tick count wraps round. A "b" followed by an
    // "e" 20 ticks later gives "be", but 90 ticks later it gives just "e".
    if (mTypedTime != 0 && now - mTypedTime < kTypingDelay) {
        // Once 31 characters are held, further keys only beep, and the search below runs again
        // with the text as it was.
        if (mTyped[0] >= kTypedMaximum)
            Beep();
        else
            mTyped[++mTyped[0]] = key;
    } else {
        mTyped[0] = 1;
        mTyped[1] = key;
    }
    DialogTrace("FindStringRow : %s", platform::PStringToUtf8(mTyped).c_str());
    std::int32_t row = -1;
    if (FindRow(mTyped, row, false))
        SelectRow(row);
    mTypedTime = now;
}

std::int32_t CPDialogTextListItem::AddRowText(ConstStringPtr text, bool sorted) {
    InsertListRow(CountRows(), ListRow{true, Bytes(text)});
    // Sorting reads the texts of all rows, orders them and writes them back, so each row number
    // may show another text afterwards. The sort is stable: texts that compare equal keep their
    // order.
    if (sorted) {
        std::vector<std::string> texts;
        Str255 shown;
        for (std::int32_t row = 0; row < CountRows(); ++row) {
            GetRowText(row, shown);
            texts.push_back(Bytes(shown));
        }
        std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
            Str255 first;
            Str255 second;
            ToPString(a, first);
            ToPString(b, second);
            return ComparePStrings(first, second) < 0;
        });
        for (std::int32_t row = 0; row < CountRows(); ++row)
            ReplaceListRow(row, ListRow{true, texts[static_cast<std::size_t>(row)]});
    }
    return CountRows() - 1;
}

std::int32_t CPDialogTextListItem::InsertRowText(ConstStringPtr text, std::int32_t row) {
    InsertListRow(row, ListRow{true, Bytes(text)});
    return row;
}

void CPDialogTextListItem::SetRowText(std::int32_t row, ConstStringPtr text) {
    ReplaceListRow(row, ListRow{true, Bytes(text)});
}

void CPDialogTextListItem::GetRowText(std::int32_t row, StringPtr text) {
    const ListRow* content = RowAt(row);
    if (content != nullptr && content->text)
        ToPString(content->bytes, text);
    else
        text[0] = 0;
}

// The target counts in the list after the deletion: moving row 0 to 2 in A, B, C gives B, C, A.
// The text must be read before its row is deleted, and the moved row ends as the only one
// selected.
bool CPDialogTextListItem::MoveRow(std::int32_t from, std::int32_t to) {
    Str255 text;
    GetRowText(from, text);
    DeleteRow(from);
    InsertRowText(text, to);
    SelectRow(to);
    return true;
}

// Looks for the first row with the text, or beginning with it if exact is false, and leaves row as
// it was on failure. Only when no text matches are digits taken as a row number counted from 1, so
// "3" gives row 2 unless some row matches "3".
bool CPDialogTextListItem::FindRow(ConstStringPtr text, std::int32_t& row, bool exact) {
    const std::int32_t count = CountRows();
    Str255 shown;
    for (std::int32_t candidate = 0; candidate < count; ++candidate) {
        GetRowText(candidate, shown);
        // Cutting the row's text to the length searched for turns the comparison into one of
        // beginnings: "Berlin" is compared as "Be" when "Be" is typed.
        if (!exact && shown[0] > text[0])
            shown[0] = text[0];
        if (EqualPStringsWithOptions(shown, text, false, false)) {
            row = candidate;
            return true;
        }
    }
    if (IsDigits(text)) {
        const std::int32_t n = PStringToNum(text);
        if (n >= 1 && n <= count) {
            row = n - 1;
            return true;
        }
    }
    return false;
}

void CPDialogTextListItem::SetRowStyle(CPGraphicEnv& env, std::int32_t) {
    env.SetRGBColor(RGBColor{});
    env.SetBackColor(Grey(0xFFFF));
}

// The background is filled first and the highlight laid on last, over the text; the other way
// round the white fill would cover it.
void CPDialogTextListItem::DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) {
    env.SetRGBColor(Grey(0xFFFF));
    env.FillRect(rect);
    SetRowStyle(env, row);
    Str255 text;
    GetRowText(row, text);
    Rect place = rect;
    if (HasMarks())
        DrawMark(env, row, place, GetMark(row));
    // Works on the local copy, so shortening the text for display does not alter the stored row.
    env.TruncateTextToWidth(text, static_cast<std::int16_t>(place.right - place.left - 2), 0, true);
    env.DrawText(static_cast<std::int16_t>(place.left + 3), static_cast<std::int16_t>(place.bottom - 3), text);
    if (highlighted)
        HighlightRow(env, rect);
}

// The resource-set list.

CPResourceSetListItem::CPResourceSetListItem(CPDialog* dialog, CPResourceSet* set, bool noneRow,
                                             ConstStringPtr noneText, std::int16_t index)
    : CPDialogTextListItem(dialog, index), mSet(set), mNoneRow(noneRow), mHasNoneText(noneText != nullptr) {
    if (noneText != nullptr)
        std::memcpy(mNoneText, noneText, static_cast<std::size_t>(noneText[0]) + 1);
    // The rows are only placeholders for the count, since GetRowText fetches the names from the
    // set.
    AddRows(mSet->CountResources() + (noneRow ? 1 : 0));
    EndFill();
    // Registered last, so that a message finds the rows already in place.
    mSet->AddListener(this);
}

// The set must outlive the list, as it is still used here.
CPResourceSetListItem::~CPResourceSetListItem() {
    mSet->RemoveListener(this);
}

// Positions in the set start at 1. Without a none row position 1 is row 0; with one it is row 1,
// below the none row, which stands for ID 0. A result of -1 means the list has no such row.
std::int32_t CPResourceSetListItem::RowOfRecord(std::int16_t id) {
    if (id == 0)
        return mNoneRow ? 0 : -1;
    if (!mSet->Exists(id))
        return -1;
    return mSet->IndexOf(id) - (mNoneRow ? 0 : 1);
}

// Gives 0 for the none row and also for rows outside the set, so 0 never names a record.
std::int16_t CPResourceSetListItem::RecordOfRow(std::int32_t row) {
    if (row < 0 || (mNoneRow && row == 0))
        return 0;
    const std::int32_t position = PositionOfRow(row);
    if (position > mSet->CountResources())
        return 0;
    return mSet->GetIDAt(position, true);
}

void CPResourceSetListItem::GetRowText(std::int32_t row, StringPtr text) {
    text[0] = 0;
    if (mNoneRow && row == 0) {
        if (mHasNoneText)
            std::memcpy(text, mNoneText, static_cast<std::size_t>(mNoneText[0]) + 1);
        else
            mSet->GetUndefinedName(text);
        return;
    }
    const std::int32_t position = PositionOfRow(row);
    // A row past the set's last record keeps the empty text set above.
    if (row >= 0 && position <= mSet->CountResources())
        mSet->GetNameAt(position, text);
}

bool CPResourceSetListItem::GetRowColor(std::int32_t row, RGBColor& color) {
    if (row < 0 || (mNoneRow && row == 0))
        return false;
    // If the set throws, the row counts as having no colour of its own and is drawn in the default
    // style.
    try {
        const std::int16_t id = RecordOfRow(row);
        return id != 0 && mSet->GetRecordColor(id, color);
    } catch (...) {
        return false;
    }
}

void CPResourceSetListItem::SetRowStyle(CPGraphicEnv& env, std::int32_t row) {
    // The default style comes first, so it remains in force for rows without a colour.
    CPDialogTextListItem::SetRowStyle(env, row);
    RGBColor color;
    if (env.IsColorDevice() && GetRowColor(row, color))
        env.SetRGBColor(color);
}

// The mark is the presence of data in the row: one byte for marked, none for unmarked. GetMark
// tests only whether there are bytes and does not look at their value.
void CPResourceSetListItem::SetMark(std::int32_t row, bool marked) {
    const unsigned char mark = kMarkByte;
    SetRow(row, &mark, marked ? 1 : 0);
    RefreshRow(row);
}

bool CPResourceSetListItem::GetMark(std::int32_t row) {
    const ListRow* content = RowAt(row);
    return content != nullptr && !content->bytes.empty();
}

// Adds to the marks or the selection already there without clearing them, and skips IDs that have
// no row. The array counts from 1.
void CPResourceSetListItem::SelectRecords(const CPArray_T<std::int16_t>& ids) {
    for (std::uint32_t i = 1; i <= ids.GetCount(); ++i) {
        std::int16_t id = 0;
        ids.GetItem(i, id);
        const std::int32_t row = RowOfRecord(id);
        if (row < 0)
            continue;
        if (HasMarks())
            SetMark(row, true);
        else
            SetRowSelected(row, true);
    }
}

// Appends to ids without emptying it first. In a list with marks the marks decide and the
// selection is ignored; a chosen none row is added as 0.
void CPResourceSetListItem::GetSelectedRecords(CPArray_T<std::int16_t>& ids) {
    if (HasMarks()) {
        for (std::int32_t row = 0; row < CountRows(); ++row)
            if (GetMark(row))
                ids.AddItem(RecordOfRow(row));
        return;
    }
    std::int32_t row = -1;
    for (bool found = GetSelectedRow(row); found; found = GetNextSelectedRow(row))
        ids.AddItem(RecordOfRow(row));
}

void CPResourceSetListItem::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) {
    if (kind != cp_rsrc_message::kKind || number >= 13)
        return;
    try {
        switch (number) {
        case cp_rsrc_message::kWritten:
        case cp_rsrc_message::kRenamed:
        case cp_rsrc_message::kEndIndexChanges:
        // The rows hold no names, so a redraw is enough to pick up the new ones from the set.
        case cp_rsrc_message::kSorted: RefreshItem(); break;
        case cp_rsrc_message::kAdded: {
            // For an added record the parameter points to its ID, and the set must already know
            // its position. The new row gets no bytes and so starts unmarked.
            const std::int16_t id = *static_cast<const std::int16_t*>(parameter);
            const std::int32_t row = mSet->IndexOf(id) - (mNoneRow ? 0 : 1);
            InsertRow(row, nullptr, 0);
            SelectRow(row);
            ScrollToSelection();
            RefreshItem();
            break;
        }
        case cp_rsrc_message::kRemoved: {
            // For a removed record the parameter points to its position instead: position 3 is row
            // 2 without a none row and row 3 with one.
            const std::int16_t position = *static_cast<const std::int16_t*>(parameter);
            DeleteRow(position - (mNoneRow ? 0 : 1));
            RefreshItem();
            break;
        }
        default: break;
        }
    } catch (...) {
        // A message the list cannot follow leaves it as it was.
    }
}
