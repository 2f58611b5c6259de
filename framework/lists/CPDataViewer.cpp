/*
 * Shows a provider's records as the lines of a list and runs the record commands on them. The row
 * array holds record indexes, counted from 1, in display order; cells and clicks go from row to
 * index to provider. The selection lives in the list view as lines counted from 0, so it is
 * translated to record indexes before rows are renumbered or sorted and back afterwards. Commands
 * turn the selection into record ids and call the provider, whose messages come back through
 * ListenToMessage and change the rows. For printing, GetPageRange must build the page table before
 * DrawPage reads it.
 */
#include "framework/lists/CPDataViewer.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The two questions of the record commands.
constexpr std::int16_t kDeleteQuestionList = 270;
constexpr std::int16_t kDeleteQuestionIndex = 7;
constexpr std::int16_t kSortQuestionList = 273;
constexpr std::int16_t kSortQuestionIndex = 6;

// Floor of the printed line height. It also keeps ComputePageLayout from dividing by zero when
// there is no list view and the line height comes out as 0.
constexpr std::int16_t kMinimumPrintLine = 5;
constexpr std::int16_t kDefaultPrintLine = 18;

// Brings a 64-bit result down to an int without cutting off its upper half, which could change the
// sign or turn a difference into a tie.
int Sign(std::int64_t value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Widened before the subtraction: 2 against 5 gives -3, where unsigned arithmetic would wrap to a
// large positive number.
std::int64_t Difference(unsigned int a, unsigned int b) {
    return static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
}

// Looks at the first character only, and its case matters: "Yes" and "1" read as true, "yes", "No"
// and an empty text as false.
bool ReadsAsTrue(ConstStringPtr text) {
    if (text[0] == 0)
        return false;
    const unsigned char first = text[1];
    return first == 'O' || first == 'Y' || first == '1';
}

}  // namespace

std::int16_t DataViewerDefaultFont() {
    return GetFontNumber(CPPString::FromCString("Lucida Grande"));
}

CPDataViewer::CPDataViewer(CPCommandHandler* next)
    : CPPrintableWindowOwner(next), mHeader(new CPDataViewerHeader(this)) {
    SetClosesWindow(true);
}

CPDataViewer::~CPDataViewer() {
    // Closed while the whole viewer still stands: the panes going with the window clear their fields.
    if (mClosesWindow && mWindow != nullptr) {
        CPWindow* window = mWindow;
        mWindow = nullptr;
        // The window lets go of its owner before it closes, so it no longer points at a viewer
        // that is being destroyed.
        if (window->GetOwner() == this)
            window->SetOwner(nullptr);
        window->Close();
    }
    // The provider and the structure go after the window, whose panes may draw from them until it
    // is closed. Those the viewer does not own are only forgotten.
    if (mOwnsProvider)
        delete mProvider;
    mProvider = nullptr;
    if (mOwnsStructure)
        delete mStructure;
    mStructure = nullptr;
    delete mHeader;
    mHeader = nullptr;
}

// Opening and data.

void CPDataViewer::Open(void* host) {
    // With a host the viewer does not close, place or show a window; without one it does all
    // three.
    SetClosesWindow(host == nullptr);
    // Preferences come before the rows, so that a sort order set while they load is in force when
    // RebuildRows sorts.
    LoadPrefs(host);
    RebuildRows();
    if (host == nullptr && mWindow != nullptr) {
        mWindow->RestorePosition();
        mWindow->Show();
    }
}

// Swaps the source of the records. Giving the same provider again keeps it and only renews the
// title, the line count and the ownership. The row array is not filled here: call RebuildRows, or
// Open, afterwards.
void CPDataViewer::SetDataProvider(CPDataViewerDataProvider* provider, bool owns) {
    if (mProvider != nullptr && mProvider != provider) {
        // Unsubscribed first, while the old provider surely still exists; the next step may delete
        // it.
        mProvider->RemoveListener(this);
        if (mOwnsProvider)
            delete mProvider;
    }
    mProvider = provider;
    mOwnsProvider = owns;
    if (mProvider == nullptr)
        return;
    Str255 name{};
    mProvider->GetName(name);
    if (name[0] != 0 && mWindow != nullptr)
        mWindow->SetTitle(name);
    mHeader->Refresh();
    if (mListView != nullptr)
        mListView->SetLineCount(mProvider->CountRecords());
    // The check keeps a provider that is set a second time from telling this viewer everything
    // twice.
    if (!mProvider->HasListener(this))
        mProvider->AddListener(this);
}

// The sort asks the structure for the type of the sorted field; without a structure columns
// compare as text. An owned structure is deleted when another one, or null, takes its place.
void CPDataViewer::SetDataStructure(CPDataStructure* structure, bool owns) {
    if (mOwnsStructure && mStructure != structure)
        delete mStructure;
    mStructure = structure;
    mOwnsStructure = owns;
}

void CPDataViewer::LoadPrefs(void*) {}

void CPDataViewer::SavePrefs() {}

bool CPDataViewer::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                        std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                        StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    if (mProvider == nullptr)
        return false;
    return mProvider->GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                           beforeColumn);
}

// Rows.

void CPDataViewer::RebuildRows() {
    {
        // The inner block ends the batch before the broadcast below, so listeners find the rows
        // complete and sorted.
        CPStackArrayLoad batch(mRows);
        mRows.RemoveAll();
        if (mProvider != nullptr) {
            const std::int32_t count = mProvider->CountRecords();
            // Starts again from all records, 1 to the count, which also undoes the narrowing done
            // by Find or SetRows.
            for (std::int32_t index = 1; index <= count; ++index)
                mRows.AddItem(static_cast<unsigned int>(index));
            SortRows();
        }
    }
    BroadcastMessage(cp_datv_message::kKind, cp_datv_message::kRowsChanged, nullptr);
}

void CPDataViewer::GetRows(CPArray_T<unsigned int>& rows) {
    rows.RemoveAll();
    rows.AppendArray(mRows);
}

// The rows may be a subset, such as the hits of Find, and are put in the current sort order before
// the listeners hear of them. The argument must not be the viewer's own array, which is emptied
// before the argument is read.
void CPDataViewer::SetRows(const CPArray_T<unsigned int>& rows) {
    {
        CPStackArrayLoad batch(mRows);
        {
            CPStackArrayLoad copy(mRows);
            mRows.RemoveAll();
            mRows.AppendArray(rows);
        }
        SortRows();
    }
    BroadcastMessage(cp_datv_message::kKind, cp_datv_message::kRowsChanged, nullptr);
}

// Keeps the records in which some column begins with the text. It searches all the provider's
// records rather than the rows now shown, so a second search does not narrow the first. An empty
// text matches each record as soon as it has a column.
void CPDataViewer::Find(ConstStringPtr text) {
    if (mProvider == nullptr)
        return;
    CPArray_T<unsigned int> found(16);
    const std::int32_t count = mProvider->CountRecords();
    const std::int16_t columns = mProvider->CountColumns();
    const unsigned char length = text[0];
    for (std::int32_t index = 1; index <= count; ++index) {
        // Loaded once per record, before its cells are read.
        mProvider->LoadRecord(index);
        for (std::int16_t column = 1; column <= columns; ++column) {
            Str255 cell{};
            mProvider->GetCellText(index, column, cell);
            if (cell[0] < length)
                continue;
            // Writing the length byte cuts the cell to the length of the text, which makes the
            // comparison one of beginnings: for "Car" the cell "Cardiff" becomes "Car". Shorter
            // cells were passed over above, so this never lengthens one.
            cell[0] = length;
            if (EqualPStrings(cell, text, false)) {
                found.AddItem(static_cast<unsigned int>(index));
                // One hit is enough; going on could add the same record once per matching column.
                break;
            }
        }
    }
    SetRows(found);
}

// Gives the record's index in the provider, not its lasting id, for a row counted from 1.
// GetRecordID turns the index into the id.
unsigned int CPDataViewer::GetRecordIDAt(std::uint32_t row) {
    unsigned int index = 0;
    mRows.GetItem(row, index);
    return index;
}

// The way back from GetRecordIDAt, at the cost of a walk over the rows. False when the record is
// not among them, as can happen after a Find.
bool CPDataViewer::FindRow(unsigned int index, std::uint32_t& row) {
    // One walk over the row array's own storage rather than a copy out per row.
    return mRows.FindItem(
        &index, nullptr,
        [](void* context, const unsigned int& element, std::uint32_t, void*) {
            return element == *static_cast<const unsigned int*>(context);
        },
        &row);
}

std::int64_t CPDataViewer::GetRecordID(std::int32_t index) {
    return mProvider != nullptr ? mProvider->GetRecordID(index) : 0;
}

// Without a provider the answer is 0, which is no record, since indexes start at 1.
std::int32_t CPDataViewer::GetRecordIndex(std::int64_t id) {
    return mProvider != nullptr ? mProvider->GetRecordIndex(id) : 0;
}

// Indexes shift when records come and go, ids do not, so a list that must outlast such changes is
// kept as ids. They are stored unsigned here and cast back in IDAt.
void CPDataViewer::IndexesToRecordIDs(const CPRecordIndexes& indexes, CPRecordIDs& ids) {
    ids.RemoveAll();
    const std::uint32_t count = indexes.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        unsigned int index = 0;
        indexes.GetItem(i, index);
        ids.AddItem(static_cast<unsigned long long>(GetRecordID(static_cast<std::int32_t>(index))));
    }
}

// Leaves the array's load open across calls, so each call needs its EndRowsChange.
void CPDataViewer::BeginRowsChange() {
    mRows.BeginLoad();
}

void CPDataViewer::EndRowsChange() {
    // Rebuilt while the load is still open, so all that happened since BeginRowsChange ends as one
    // change. The rebuild brings back all records, also those a Find had left out.
    RebuildRows();
    mRows.EndLoad();
}

// Selection.

bool CPDataViewer::HasSelection() {
    return mListView != nullptr && mListView->HasSelection();
}

void CPDataViewer::GetSelectedRows(CPRecordIndexes& indexes) {
    indexes.RemoveAll();
    if (mListView == nullptr)
        return;
    CPLineArray lines(16);
    mListView->GetSelectedLines(lines);
    const std::uint32_t count = lines.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        long line = 0;
        lines.GetItem(i, line);
        if (line >= 0 && static_cast<std::uint32_t>(line) < mRows.GetCount())
            indexes.AddItem(GetRecordIDAt(static_cast<std::uint32_t>(line + 1)));
    }
}

void CPDataViewer::SetSelectedRows(const CPRecordIndexes& indexes) {
    if (mListView == nullptr)
        return;
    // One change of the table's selection rather than one per row.
    CPLineArray lines(16);
    const std::uint32_t count = indexes.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        unsigned int index = 0;
        indexes.GetItem(i, index);
        std::uint32_t row = 0;
        if (FindRow(index, row))
            lines.AddItem(static_cast<long>(row) - 1);
    }
    mListView->SetSelectedLines(lines);
}

// Sort.

void CPDataViewer::SetSort(std::int16_t column, bool ascending, std::int16_t secondColumn, bool secondAscending) {
    // The selection is taken as records before the sort and set again after it. Left as line
    // numbers, it would mark whatever records the sort moved onto those lines.
    CPRecordIndexes selection(16);
    GetSelectedRows(selection);
    mSortColumn = column;
    mSortAscending = ascending;
    mSecondSortColumn = secondColumn;
    mSecondSortAscending = secondAscending;
    SortRows();
    SetSelectedRows(selection);
    // Listeners get the address of this local copy, so they must read the column during the
    // broadcast and not keep the pointer.
    std::int16_t primary = column;
    BroadcastMessage(cp_datv_message::kKind, cp_datv_message::kSortChanged, &primary);
}

void CPDataViewer::GetSortState(std::int16_t& column, bool& ascending, std::int16_t& secondColumn,
                                bool& secondAscending) {
    column = mSortColumn;
    ascending = mSortAscending;
    secondColumn = mSecondSortColumn;
    secondAscending = mSecondSortAscending;
}

// The comparison InsertSorted calls, with the viewer as its context. It ends in the same
// SortPlan::Compare as SortRows, so a record inserted alone lands where a full sort would put it.
int CPDataViewer::RowOrder(const unsigned int& a, const unsigned int& b, std::uint32_t, void* context) {
    return Sign(static_cast<CPDataViewer*>(context)->CompareRows(a, b));
}

namespace {

// How a column's texts compare, by the type of its field.
enum class ValueKind { kText, kInteger, kNumber, kDate, kCode, kBoolean };

// Types not named here compare as text.
ValueKind KindOf(OSType type) {
    using namespace cp_field_type;
    if (type == kLong || type == kLink || type == kShort || type == kResourceID)
        return ValueKind::kInteger;
    if (type == kNumber)
        return ValueKind::kNumber;
    if (type == kDate)
        return ValueKind::kDate;
    if (type == kChar || type == kCode)
        return ValueKind::kCode;
    if (type == kBoolean)
        return ValueKind::kBoolean;
    return ValueKind::kText;
}

// A cell as the sort compares it: its text in the platform's order, and the value read from it.
struct SortValue {
    // Filled for each kind, since most comparisons fall back on it.
    std::u16string text;
    // Tells whether a number or a date could be read; the other kinds leave it false and do not
    // look at it.
    bool read = false;
    // Holds a whole number, a date, a four-byte code, or 0 and 1 for a boolean, depending on the
    // kind the value was read with.
    std::int64_t integer = 0;
    double number = 0;
};

// Does the parsing once per cell, ahead of the sort, so that comparing two rows needs neither the
// provider nor the text again.
SortValue ReadValue(ConstStringPtr text, ValueKind kind) {
    SortValue value;
    value.text = platform::TextSortKey(text);
    switch (kind) {
    case ValueKind::kInteger:
        value.integer = PStringToNum(text);
        break;
    case ValueKind::kNumber:
        value.read = PStringToDouble(text, value.number);
        break;
    case ValueKind::kDate: {
        CPDate date = 0;
        value.read = TextToCPDate(text, date, false);
        value.integer = date;
        break;
    }
    case ValueKind::kCode:
        value.integer = PStringToOSType(text);
        break;
    case ValueKind::kBoolean:
        value.integer = ReadsAsTrue(text) ? 1 : 0;
        break;
    case ValueKind::kText:
        break;
    }
    return value;
}

int TextOrder(const SortValue& a, const SortValue& b) {
    return Sign(a.text.compare(b.text));
}

// A numeric, date or code tie falls back to the text; so do numbers and dates that do not read.
std::int64_t CompareValues(const SortValue& a, const SortValue& b, ValueKind kind) {
    const int textOrder = TextOrder(a, b);
    std::int64_t result = 0;
    switch (kind) {
    case ValueKind::kText:
        return textOrder;
    case ValueKind::kInteger:
    case ValueKind::kCode:
        // Only the sign matters: 10 against 9 gives 1, where a comparison of the texts could put
        // "10" first.
        result = a.integer - b.integer;
        break;
    case ValueKind::kNumber:
        // Compared as numbers: amounts less than one apart, or grouped with blanks, keep their order.
        if (!a.read || !b.read)
            return textOrder;
        result = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        break;
    case ValueKind::kDate:
        if (!a.read || !b.read)
            return textOrder;
        result = CompareCPDates(static_cast<CPDate>(a.integer), static_cast<CPDate>(b.integer), false);
        break;
    case ValueKind::kBoolean:
        // Two equal booleans stay a tie whatever their texts, which lets the second sort column
        // decide. False comes before true when ascending.
        return a.integer - b.integer;
    }
    // The text decides before any second column does: 1.0 and 1.00 tie as numbers and are then
    // ordered as text. Only rows equal in both ways go on to the second column.
    return result != 0 ? result : textOrder;
}

}  // namespace

// The sort settings, copied once per sort, so that they stay the same for all its comparisons.
// Column 0 means no sort column, which leaves the order of the record indexes.
struct CPDataViewer::SortPlan {
    std::int16_t column = 0;
    bool ascending = true;
    std::int16_t secondColumn = 0;
    bool secondAscending = true;
    bool hasProvider = false;
    ValueKind kind = ValueKind::kText;

    // The second column counts only after a tie on a first one.
    bool ReadsSecondColumn() const { return column != 0 && secondColumn != 0; }

    std::int64_t Compare(const SortKey& a, const SortKey& b) const;
};

// One row with its cells already read. A sort of n rows thus loads n records, instead of two for
// each comparison.
struct CPDataViewer::SortKey {
    unsigned int index = 0;
    SortValue first;
    SortValue second;
};

std::int64_t CPDataViewer::SortPlan::Compare(const SortKey& a, const SortKey& b) const {
    if (column != 0 && hasProvider) {
        const std::int64_t result = CompareValues(a.first, b.first, kind);
        // The reversal covers the text fallback too, so a descending sort also turns round cells
        // that tie as values.
        if (result != 0)
            return ascending ? result : -result;
    } else if (column == 0) {
        // Without a sort column the record index decides and the second column is not looked at.
        return ascending ? Difference(a.index, b.index) : Difference(b.index, a.index);
    }
    // A tie with no second column goes by record index in the second direction: records 3 and 7
    // come as 3, 7 when it is ascending and as 7, 3 when it is not.
    if (secondColumn == 0)
        return secondAscending ? Difference(a.index, b.index) : Difference(b.index, a.index);
    // No cells were read, so there is nothing to compare; the stable sort then keeps the rows as
    // they stand.
    if (!hasProvider)
        return 0;
    // The second column compares as text whatever its field type, which is also how MakeSortKey
    // reads it.
    const int result = TextOrder(a.second, b.second);
    // The last resort is the index, ascending in either direction, so two different records never
    // tie here and the order does not depend on how the rows stood before.
    if (result == 0)
        return Difference(a.index, b.index);
    return secondAscending ? result : -result;
}

CPDataViewer::SortPlan CPDataViewer::MakeSortPlan() {
    SortPlan plan;
    plan.column = mSortColumn;
    plan.ascending = mSortAscending;
    plan.secondColumn = mSecondSortColumn;
    plan.secondAscending = mSecondSortAscending;
    plan.hasProvider = mProvider != nullptr;
    if (mStructure != nullptr && mSortColumn != 0) {
        OSType key = 0;
        OSType type = 0;
        std::int32_t offset = 0;
        std::int32_t size = 0;
        // The sort column serves as the field number, so the columns must be numbered like the
        // structure's fields. Only the type is used; the other three values are needed just for
        // the call.
        mStructure->GetFieldInfo(mSortColumn, key, type, offset, size);
        plan.kind = KindOf(type);
    }
    return plan;
}

CPDataViewer::SortKey CPDataViewer::MakeSortKey(const SortPlan& plan, unsigned int index) {
    SortKey key;
    key.index = index;
    // Compare needs nothing but the index in these cases, so the record is not loaded.
    if (mProvider == nullptr || plan.column == 0)
        return key;
    const auto record = static_cast<std::int32_t>(index);
    mProvider->LoadRecord(record);
    Str255 text{};
    mProvider->GetCellText(record, plan.column, text);
    key.first = ReadValue(text, plan.kind);
    if (plan.ReadsSecondColumn()) {
        // Emptied so that the first column's text cannot pass for the second's if the provider
        // writes nothing.
        text[0] = 0;
        mProvider->GetCellText(record, plan.secondColumn, text);
        key.second = ReadValue(text, ValueKind::kText);
    }
    return key;
}

void CPDataViewer::SortRows() {
    const std::uint32_t count = mRows.GetCount();
    if (count < 2)
        return;
    // The keys are all read before the sort begins, while the row array still has its old order;
    // the sorted indexes are written back at the end.
    const SortPlan plan = MakeSortPlan();
    std::vector<SortKey> keys;
    keys.reserve(count);
    for (std::uint32_t row = 1; row <= count; ++row) {
        unsigned int index = 0;
        mRows.GetItem(row, index);
        keys.push_back(MakeSortKey(plan, index));
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [&plan](const SortKey& a, const SortKey& b) { return plan.Compare(a, b) < 0; });
    // One change of the list; only the rows whose record changed are told.
    CPStackArrayLoad batch(mRows);
    // Rows 1 2 3 4 that sort as 1 3 2 4 are written at places 2 and 3 only.
    for (std::uint32_t row = 1; row <= count; ++row) {
        unsigned int index = 0;
        mRows.GetItem(row, index);
        if (index != keys[row - 1].index)
            mRows.SetItem(row, keys[row - 1].index);
    }
}

// Builds a plan and reads both records on each call. That suits the few comparisons of one
// insertion; SortRows reads its keys in advance instead.
std::int64_t CPDataViewer::CompareRows(unsigned int a, unsigned int b) {
    const SortPlan plan = MakeSortPlan();
    return plan.Compare(MakeSortKey(plan, a), MakeSortKey(plan, b));
}

// Font.

void CPDataViewer::SetFontNumber(std::int16_t fontNumber) {
    mFontNumber = fontNumber;
    Str255 name{};
    GetFontName(fontNumber, name);
    // The header keeps the font by name, so the number is translated first. The size is passed
    // along again because both are set together.
    mHeader->SetListFont(name, mHeader->GetListFontSize(kDataViewerDefaultFontSize));
    BroadcastMessage(cp_datv_message::kKind, cp_datv_message::kFontChanged, nullptr);
}

void CPDataViewer::SetFontName(ConstStringPtr name) {
    mFontNumber = ::GetFontNumber(name);
    mHeader->SetListFont(name, mHeader->GetListFontSize(kDataViewerDefaultFontSize));
    BroadcastMessage(cp_datv_message::kKind, cp_datv_message::kFontChanged, nullptr);
}

void CPDataViewer::SetFontSize(std::int16_t size) {
    mFontSize = size;
    Str255 name{};
    // Changing the size alone still needs the name, so the header's present font is looked up
    // first.
    GetFontName(mHeader->GetListFont(DataViewerDefaultFont()), name);
    mHeader->SetListFont(name, size);
    // The line height follows the font size with 5 to spare: size 12 gives lines of 17.
    if (mListView != nullptr)
        mListView->SetLineHeight(static_cast<std::int16_t>(size + 5));
    BroadcastMessage(cp_datv_message::kKind, cp_datv_message::kFontChanged, nullptr);
}

// Redrawing.

void CPDataViewer::Refresh() {
    // The list itself is not redrawn here; RedrawList does that.
    if (mBottomView != nullptr)
        mBottomView->Invalidate();
    BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
}

void CPDataViewer::RedrawList() {
    if (mListView != nullptr)
        mListView->Invalidate();
}

// Cells and events.

void CPDataViewer::PrepareRow(std::int32_t row) {
    // GetCellText reads cells without loading the record, so this comes first for each row, in the
    // order Find and MakeSortKey also follow.
    if (mProvider != nullptr)
        mProvider->LoadRecord(static_cast<std::int32_t>(GetRecordIDAt(static_cast<std::uint32_t>(row))));
}

void CPDataViewer::GetCellText(std::int32_t row, std::int16_t column, StringPtr text) {
    // Emptied first, so the caller gets an empty text when there is no provider.
    text[0] = 0;
    if (mProvider != nullptr)
        mProvider->GetCellText(static_cast<std::int32_t>(GetRecordIDAt(static_cast<std::uint32_t>(row))), column,
                               text);
}

void CPDataViewer::PrepareRowDrawing(CPGraphicEnv* env, std::int32_t row) {
    if (mProvider != nullptr && env != nullptr && row >= 1)
        mProvider->PrepareRowDrawing(*env,
                                     static_cast<std::int32_t>(GetRecordIDAt(static_cast<std::uint32_t>(row))));
}

// This and the three methods after it differ only in the provider call they make: each replaces
// the row by the record's index, and answers false, not handled, without a provider.
bool CPDataViewer::ClickRow(std::int32_t row, Point point, bool doubleClick, std::uint16_t modifiers) {
    if (mProvider == nullptr)
        return false;
    return mProvider->HandleClick(static_cast<std::int32_t>(GetRecordIDAt(static_cast<std::uint32_t>(row))), point,
                                  doubleClick, modifiers);
}

bool CPDataViewer::ClickCell(std::int32_t row, std::int16_t column, Point point, bool doubleClick,
                             std::uint16_t modifiers) {
    if (mProvider == nullptr)
        return false;
    return mProvider->HandleCellClick(static_cast<std::int32_t>(GetRecordIDAt(static_cast<std::uint32_t>(row))),
                                      column, point, doubleClick, modifiers);
}

bool CPDataViewer::ContextClickRow(std::int32_t row, Point point) {
    if (mProvider == nullptr)
        return false;
    return mProvider->HandleContextClick(static_cast<std::int32_t>(GetRecordIDAt(static_cast<std::uint32_t>(row))),
                                         point);
}

bool CPDataViewer::ContextClickCell(std::int32_t row, std::int16_t column, Point point) {
    if (mProvider == nullptr)
        return false;
    return mProvider->HandleCellContextClick(
        static_cast<std::int32_t>(GetRecordIDAt(static_cast<std::uint32_t>(row))), column, point);
}

// Record commands.

bool CPDataViewer::NewRecord() {
    // The row array is not touched here. It changes when the provider's message about the new
    // record reaches RecordAdded.
    return mProvider != nullptr && mProvider->NewRecord() != 0;
}

namespace {

template <typename Each>
bool SelectionToIDs(CPDataViewer& viewer, Each each) {
    // The whole selection is turned into ids before the action starts, because the action may add
    // or remove records and so shift the indexes.
    CPRecordIndexes indexes(16);
    viewer.GetSelectedRows(indexes);
    CPRecordIDs ids(16);
    viewer.IndexesToRecordIDs(indexes, ids);
    return each(ids);
}

std::int64_t IDAt(const CPRecordIDs& ids, std::uint32_t i) {
    unsigned long long id = 0;
    ids.GetItem(i, id);
    return static_cast<std::int64_t>(id);
}

}  // namespace

bool CPDataViewer::EditSelection() {
    return SelectionToIDs(*this, [this](const CPRecordIDs& ids) { return EditRecords(ids); });
}

// Stops at the first record that refuses but returns the answer for the first one: if the second
// of three refuses, the third is not tried and the result is still true. An empty list gives
// false.
bool CPDataViewer::EditRecords(const CPRecordIDs& ids) {
    const std::uint32_t count = ids.GetCount();
    bool first = false;
    for (std::uint32_t i = 1; i <= count; ++i) {
        const bool goOn = EditRecord(IDAt(ids, i));
        if (i == 1)
            first = goOn;
        if (!goOn)
            break;
    }
    return first;
}

bool CPDataViewer::EditRecord(std::int64_t id) {
    return mProvider != nullptr && mProvider->EditRecord(mProvider->GetRecordIndex(id));
}

bool CPDataViewer::DuplicateSelection() {
    return SelectionToIDs(*this, [this](const CPRecordIDs& ids) { return DuplicateRecords(ids); });
}

bool CPDataViewer::DuplicateRecords(const CPRecordIDs& ids) {
    const std::uint32_t count = ids.GetCount();
    // Collects the row changes of the whole loop. A failure ends the loop with false, and the
    // duplicates made until then stay.
    CPStackArrayLoad batch(mRows);
    for (std::uint32_t i = 1; i <= count; ++i)
        if (!DuplicateRecord(IDAt(ids, i)))
            return false;
    return count > 0;
}

bool CPDataViewer::DuplicateRecord(std::int64_t id) {
    return mProvider != nullptr && mProvider->DuplicateRecord(mProvider->GetRecordIndex(id));
}

bool CPDataViewer::RenameSelection() {
    return SelectionToIDs(*this, [this](const CPRecordIDs& ids) { return RenameRecords(ids); });
}

bool CPDataViewer::RenameRecords(const CPRecordIDs& ids) {
    const std::uint32_t count = ids.GetCount();
    // Same rule as in DuplicateRecords: the first failure ends the loop, and earlier renames
    // stand.
    CPStackArrayLoad batch(mRows);
    for (std::uint32_t i = 1; i <= count; ++i)
        if (!RenameRecord(IDAt(ids, i)))
            return false;
    return count > 0;
}

bool CPDataViewer::RenameRecord(std::int64_t id) {
    return mProvider != nullptr && mProvider->RenameRecord(mProvider->GetRecordIndex(id), nullptr);
}

bool CPDataViewer::DeleteSelection() {
    return SelectionToIDs(*this, [this](const CPRecordIDs& ids) { return DeleteRecords(ids); });
}

// Unlike the other loops this one goes on past a record that could not be deleted; the result
// tells only whether the list held anything.
bool CPDataViewer::DeleteRecords(const CPRecordIDs& ids) {
    const std::uint32_t count = ids.GetCount();
    CPStackArrayLoad batch(mRows);
    for (std::uint32_t i = 1; i <= count; ++i)
        DeleteRecord(IDAt(ids, i));
    return count > 0;
}

// The index is looked up at the moment of the call. With records 3 and 5 to delete, removing the
// first makes the other one 4, and its id still finds it.
bool CPDataViewer::DeleteRecord(std::int64_t id) {
    return mProvider != nullptr && mProvider->DeleteRecord(mProvider->GetRecordIndex(id));
}

// The provider's changes.

namespace {

// Every element at or above the index moves by the step.
template <typename Array>
void ShiftFrom(Array& array, unsigned int index, int step) {
    // Each element is judged by its own old value, so the order of the array does not matter and
    // no element moves twice. From index 3 with step 1, the elements 4 1 3 become 5 1 4.
    const std::uint32_t count = array.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        unsigned int element = 0;
        array.GetItem(i, element);
        if (element >= index)
            array.SetItem(i, static_cast<unsigned int>(static_cast<int>(element) + step));
    }
}

}  // namespace

// The index is the new record's place in the provider, where the records from there on have
// already moved up by one. The rows and the selection are renumbered to match before the new row
// goes in. It goes in even when a Find has narrowed the list.
void CPDataViewer::RecordAdded(std::int32_t index) {
    if (index < 1)
        return;
    const auto k = static_cast<unsigned int>(index);
    CPRecordIndexes selection(16);
    GetSelectedRows(selection);
    {
        // The renumbering is one change of the list, not one per row.
        CPStackArrayLoad batch(mRows);
        // Must come before the insertion: otherwise two rows would hold the same index, and
        // RowOrder would compare the wrong records. Rows 3 1 2 with a record added at 2 become 4 1
        // 3, and only then is 2 inserted.
        ShiftFrom(mRows, k, 1);
    }
    ShiftFrom(selection, k, 1);
    std::uint32_t place = 0;
    mRows.InsertSorted(k, this, &RowOrder, &place);
    // ObeyCommand leaves the running command here. A record made by the New command becomes the
    // only selected one; one that arrives in another way leaves the selection on the records it
    // was on.
    if (mCurrentCommand == data_viewer_command::kNew) {
        std::uint32_t row = 0;
        if (mListView != nullptr && FindRow(k, row))
            mListView->SelectOneLine(static_cast<std::int32_t>(row) - 1);
    } else {
        SetSelectedRows(selection);
    }
}

void CPDataViewer::RecordRemoved(std::int32_t index) {
    if (index < 1)
        return;
    const auto k = static_cast<unsigned int>(index);
    std::uint32_t row = 0;
    if (!FindRow(k, row))
        return;
    CPRecordIndexes selection(16);
    GetSelectedRows(selection);
    {
        CPStackArrayLoad batch(mRows);
        // Taken out before the shift, which would otherwise move the removed index too. Rows 4 1 3
        // 2 without record 2 are first 4 1 3, then 3 1 2.
        mRows.RemoveItemAt(row);
        ShiftFrom(mRows, k, -1);
    }
    CPRecordIndexes kept(16);
    const std::uint32_t count = selection.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        unsigned int element = 0;
        selection.GetItem(i, element);
        // Renumbers like ShiftFrom but also drops the removed record: with 4 removed, a selection
        // of 2 4 7 becomes 2 6.
        if (element != k)
            kept.AddItem(element > k ? element - 1 : element);
    }
    // While the Delete command runs nothing stays selected; a removal from elsewhere keeps the
    // rest of the selection.
    if (mCurrentCommand == data_viewer_command::kDelete) {
        if (mListView != nullptr)
            mListView->SelectAllLines(false);
    } else {
        SetSelectedRows(kept);
    }
}

// Redraws the one line where it stands; the row keeps its place even if the change touched the
// sorted column.
void CPDataViewer::RecordChanged(std::int32_t index) {
    std::uint32_t row = 0;
    if (index >= 1 && mListView != nullptr && FindRow(static_cast<unsigned int>(index), row))
        mListView->RedrawLine(static_cast<std::int32_t>(row) - 1);
}

void CPDataViewer::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    // Messages of other kinds or from other senders are ignored. The provider is cast to its
    // broadcaster base because the two addresses compared must be of the same type.
    if (kind != cp_datp_message::kKind || mProvider == nullptr ||
        &broadcaster != static_cast<CPBroadcaster*>(mProvider))
        return;
    // Reads the parameter only in the cases that call it. A missing one gives 0, which
    // RecordAdded, RecordChanged and RecordRemoved all pass over.
    const auto index = [parameter] { return parameter != nullptr ? *static_cast<std::int32_t*>(parameter) : 0; };
    switch (number) {
    case cp_datp_message::kAllChanged:
        mRows.RemoveAll();
        break;
    case cp_datp_message::kBeginChanges:
        BeginRowsChange();
        break;
    case cp_datp_message::kEndChanges:
        EndRowsChange();
        break;
    case cp_datp_message::kAdded:
        RecordAdded(index());
        break;
    case cp_datp_message::kChanged:
        RecordChanged(index());
        break;
    case cp_datp_message::kRemoved:
        RecordRemoved(index());
        break;
    case cp_datp_message::kOrderChanged:
    case cp_datp_message::kMoved:
    case cp_datp_message::kSorted:
        // Without a sort column the rows are just the indexes in order. When the provider reorders
        // its records the array stays right and only the texts behind it change, so a redraw is
        // enough.
        if (mSortColumn == 0 || mSortColumn == CPDataViewerDataProvider::kSortColumnID)
            RedrawList();
        break;
    default:
        break;
    }
}

// Commands.

bool CPDataViewer::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    using namespace data_viewer_command;
    // Without a provider none of the record commands apply, and the base class answers for all of
    // them.
    if (mProvider == nullptr)
        return CPPrintableWindowOwner::FindCommandStatus(command, enabled, checked);
    const bool selection = HasSelection();
    checked = false;
    switch (command) {
    case kNew: enabled = mProvider->CanNew(); return true;
    case kEdit: enabled = selection && mProvider->CanEdit(); return true;
    case kDelete: enabled = selection && mProvider->CanDelete(); return true;
    case kDuplicate: enabled = selection && mProvider->CanDuplicate(); return true;
    case kRename: enabled = selection && mProvider->CanRename(); return true;
    case kSortAlphabetically: enabled = mProvider->CanSortAlphabetically(); return true;
    case kShowAll:
        // Enabled only while some records are hidden, as when a Find shows 12 of 40.
        enabled = static_cast<std::int64_t>(mRows.GetCount()) < mProvider->CountRecords();
        return true;
    case kCopy: enabled = selection && mProvider->CanCopy(); return true;
    case kPaste: enabled = mProvider->CanPaste(); return true;
    // Answered here as disabled, so the question does not go on to the base class.
    case kClear: enabled = false; return true;
    case kImport: enabled = mProvider->CanImport(); return true;
    case kExport: enabled = selection && mProvider->CanExport(); return true;
    case kSelectAll: enabled = true; return true;
    case kSelectNone: enabled = selection; return true;
    default: return CPPrintableWindowOwner::FindCommandStatus(command, enabled, checked);
    }
}

bool CPDataViewer::ObeyCommand(std::int32_t command) {
    using namespace data_viewer_command;
    if (mProvider == nullptr)
        return CPPrintableWindowOwner::ObeyCommand(command);
    // Notes the command while it runs, so that RecordAdded and RecordRemoved, called by the
    // provider's messages in the meantime, can tell the user's own action from a change made
    // elsewhere.
    CPStackCurrentCommand running(mCurrentCommand, command);
    switch (command) {
    // True means the command was dealt with here, not that it succeeded; the result of the action
    // is dropped.
    case kNew: NewRecord(); return true;
    case kEdit: EditSelection(); return true;
    case kDelete:
        // Without a selection the question is not even asked.
        if (HasSelection() && AskOkCancelRes(kDeleteQuestionList, kDeleteQuestionIndex))
            DeleteSelection();
        return true;
    case kDuplicate: DuplicateSelection(); return true;
    case kRename: RenameSelection(); return true;
    case kSortAlphabetically:
        if (AskOkCancelRes(kSortQuestionList, kSortQuestionIndex)) {
            // Set before the provider sorts, so that the order messages sent meanwhile find this
            // column current and redraw the list.
            SetSort(CPDataViewerDataProvider::kSortColumnID, true, 0, true);
            mProvider->SortAlphabetically();
        }
        return true;
    case kShowAll: RebuildRows(); return true;
    case kCopy: {
        CPRecordIndexes indexes(16);
        GetSelectedRows(indexes);
        mProvider->Copy(indexes);
        return true;
    }
    case kPaste: mProvider->Paste(); return true;
    case kImport: mProvider->ImportFromFile(); return true;
    case kExport: {
        CPRecordIndexes indexes(16);
        GetSelectedRows(indexes);
        mProvider->ExportToFile(indexes);
        return true;
    }
    case kSelectAll:
        if (mListView != nullptr)
            mListView->SelectAllLines(true);
        return true;
    case kSelectNone:
        if (mListView != nullptr)
            mListView->SelectAllLines(false);
        return true;
    default: return CPPrintableWindowOwner::ObeyCommand(command);
    }
}

// The keys go through the same enabling check as the commands, and count as handled even when the
// command is disabled. Modifiers make no difference.
bool CPDataViewer::HandleKeyCommand(std::uint16_t character, std::uint16_t) {
    switch (character) {
    case 13:
    case 3:
        ProcessCommandIfEnabled(data_viewer_command::kEdit);
        return true;
    case 8:
        ProcessCommandIfEnabled(data_viewer_command::kDelete);
        return true;
    default:
        return false;
    }
}

// Printing.

void CPDataViewer::ComputePageLayout(const Rect& pageRect, CPDataViewerPageLayout& layout) {
    // Title and footer are rectangles without height at the page's edges. The first values
    // describe a page of rows only; those set again below, measured from the title, the footer and
    // the list, are the ones that hold.
    layout.title = Rect{pageRect.top, pageRect.left, pageRect.top, pageRect.right};
    layout.headerTop = pageRect.top;
    layout.rowsTop = pageRect.top;
    layout.areaTop = pageRect.top;
    layout.areaBottom = pageRect.bottom;
    layout.lineHeight = kDefaultPrintLine;
    layout.linesPerPage = static_cast<std::int16_t>((pageRect.bottom - pageRect.top) / kDefaultPrintLine);
    layout.footer = Rect{pageRect.bottom, pageRect.left, pageRect.bottom, pageRect.right};
    const std::int16_t headerHeight = mListView != nullptr ? mListView->GetHeaderHeight() : 0;
    const std::int16_t listLine = mListView != nullptr ? mListView->GetLineHeight() : 0;
    layout.headerTop = static_cast<std::int16_t>(layout.title.bottom + 5);
    layout.rowsTop = static_cast<std::int16_t>(layout.headerTop + headerHeight);
    layout.areaTop = static_cast<std::int16_t>(layout.rowsTop - 1);
    layout.areaBottom = static_cast<std::int16_t>(layout.footer.top + 1);
    // Printed lines are a tenth higher than on screen, rounded down: 20 becomes 22 and 17 becomes
    // 18.
    layout.lineHeight = std::max<std::int16_t>(static_cast<std::int16_t>(listLine * 110 / 100), kMinimumPrintLine);
    // For a page from 0 to 700 with a header of 20 and lines of 22, the area runs from 24 to 701.
    // That leaves 701 - 44 = 657, room for 29 lines.
    const int room = layout.areaBottom - (headerHeight + layout.areaTop);
    int lines = room / layout.lineHeight;
    if (lines * layout.lineHeight > layout.areaBottom - layout.areaTop)
        --lines;
    layout.linesPerPage = static_cast<std::int16_t>(lines);
}

// Splits the list's lines into pages and keeps them in the page table. With 65 lines at 30 a page
// these are 1 to 30, 31 to 60 and 61 to 65. The table is made anew on each call.
void CPDataViewer::GetPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& flag) {
    CPDataViewerPageLayout layout;
    ComputePageLayout(pageRect, layout);
    mPages.RemoveAll();
    const std::int32_t rows = mListView != nullptr ? mListView->GetLineCount() : 0;
    // A page too low for a single line still takes one, which also keeps the loop below moving
    // forward.
    const std::int32_t perPage = std::max<std::int32_t>(layout.linesPerPage, 1);
    for (std::int32_t firstRow = 1; firstRow <= rows; firstRow += perPage) {
        CPDataViewerPageInfos page;
        page.firstRow = static_cast<std::uint16_t>(firstRow);
        page.lastRow = static_cast<std::uint16_t>(std::min(firstRow + perPage - 1, rows));
        page.lineHeight = static_cast<std::uint16_t>(layout.lineHeight);
        mPages.AddItem(page);
    }
    // An empty list still prints its title and its column titles.
    if (mPages.GetCount() == 0) {
        CPDataViewerPageInfos page;
        page.firstRow = 1;
        // A last row before the first makes the range empty.
        page.lastRow = 0;
        page.lineHeight = static_cast<std::uint16_t>(layout.lineHeight);
        mPages.AddItem(page);
    }
    first = 1;
    last = static_cast<std::uint16_t>(mPages.GetCount());
    flag = false;
}

// A page number outside the table gives a default-made entry.
CPDataViewerPageInfos CPDataViewer::GetPageInfos(std::uint32_t page) const {
    CPDataViewerPageInfos infos;
    if (page >= 1 && page <= mPages.GetCount())
        mPages.GetItem(page, infos);
    return infos;
}

void CPDataViewer::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    const std::uint16_t number = page != nullptr ? page->GetPageNumber() : 1;
    // Nothing is drawn for a page not in the table, which includes each page when GetPageRange has
    // not run. A missing page object counts as page 1.
    if (number < 1 || number > mPages.GetCount())
        return;
    if (mListView != nullptr)
        mListView->SetPrintPage(GetPageInfos(number));
    CPDataViewerPageLayout layout;
    // Worked out again rather than kept, so the rectangle must be the one GetPageRange had; with
    // another, the lines per page would not match the table.
    ComputePageLayout(pageRect, layout);
    DrawPageHeader(env, layout.title, number);
    DrawPageFooter(env, layout.footer, number);
    DrawPageList(env, page, pageRect, number, layout);
}

void CPDataViewer::DrawPageHeader(CPGraphicEnv*, const Rect&, std::uint16_t) {}

void CPDataViewer::DrawPageFooter(CPGraphicEnv*, const Rect&, std::uint16_t) {}

void CPDataViewer::DrawPageList(CPGraphicEnv* env, CPPrintPage* page, const Rect& pageRect, std::uint16_t pageNumber,
                                const CPDataViewerPageLayout& layout) {
    if (mListView == nullptr)
        return;
    // Set here as well, so that the list has the right rows when this method is called without
    // DrawPage.
    if (pageNumber >= 1 && pageNumber <= mPages.GetCount())
        mListView->SetPrintPage(GetPageInfos(pageNumber));
    // Without a header pane the rows also take the band the column titles would have filled.
    std::int16_t listTop = layout.headerTop;
    if (mHeaderView != nullptr) {
        const Rect band{layout.headerTop, pageRect.left, layout.rowsTop, pageRect.right};
        mHeaderView->PrintHeader(nullptr, page, env, band);
        // The area starts one above the end of the band, so the first row meets the header without
        // a gap: a band from 5 to 25 is followed by rows from 24.
        listTop = layout.areaTop;
    }
    const Rect rows{listTop, pageRect.left, layout.areaBottom, pageRect.right};
    mListView->PrintPage(nullptr, page, env, rows);
}
