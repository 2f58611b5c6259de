/*
 * Lets the user match the columns of a text with the fields of a structure before an import. Three
 * lists share their row numbers: a row holds a value of the record shown, the field at that place
 * and a link mark, and a mark that is not empty joins the two. RunOverText checks the text, shows
 * record 1, places the fields by name and then on free rows, evens out the lists and enters the
 * action loop in Run. Moving to another record refills the data list alone, so fields and marks
 * keep their rows.
 */
#include "framework/dialogs/CPImportDialog.h"

#include "framework/dialogs/CPDialogItem.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPDataStructure.h"

#include "platform/views/DialogPort.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::int32_t kImportDialog = 961;
constexpr std::int16_t kImportOk = 1;
constexpr std::int16_t kDataList = 4;
constexpr std::int16_t kFieldList = 6;
constexpr std::int16_t kLoad = 7;
constexpr std::int16_t kSave = 8;
constexpr std::int16_t kNamesCheckBox = 9;
constexpr std::int16_t kLinkList = 10;
constexpr std::int16_t kFirstRecord = 11;
constexpr std::int16_t kPreviousRecord = 12;
constexpr std::int16_t kNextRecord = 13;
constexpr std::int16_t kLastRecord = 14;

// String list 261: the link marks.
constexpr std::int16_t kMarkList = 261;
constexpr std::int16_t kUserMark = 5;
constexpr std::int16_t kFormatMark = 6;
constexpr std::int16_t kAutomaticMark = 7;

// String list 258: "Nombre de colonnes du fichiers de données non constant !", "Aucune colonne de
// données dans le fichier à importer !".
constexpr std::int16_t kColumnsDiffer = 16;
constexpr std::int16_t kNoColumns = 17;

// Where the import dialog was when it last closed, for the program's run.
std::uint32_t gImportPosition = 0xFFFFFFFFu;

// Travels through Run as an untyped pointer to ShowRecord. It may live on the caller's stack
// because Run returns before the caller does.
struct ShowRecordContext {
    CPFormattedStream* stream;
    CPImportDialog* dialog;
};

bool IsRowEmpty(CPDialogTextListItem& list, std::int32_t row) {
    Str255 text;
    list.GetRowText(row, text);
    return text[0] == 0;
}

void AppendEmptyRow(CPDialogTextListItem& list) {
    list.AddRowText(CPPString(), false);
}

}  // namespace

// The lists.

CPImportList::CPImportList(CPImportDialog* dialog, std::int16_t index)
    : CPDialogTextListItem(dialog, index), mDialog(dialog) {}

void CPImportList::KeyDown(unsigned char key, std::uint16_t modifiers) {
    CPDialogTextListItem::KeyDown(key, modifiers);
    SyncSelection();
}

bool CPImportList::HandleMouseDown() {
    const bool ends = CPDialogTextListItem::HandleMouseDown();
    SyncSelection();
    return ends;
}

// Copies this list's selection and scroll position to the other two, so that a row reads across.
// The callers run the inherited key or click handling first; in the other order the old selection
// would be copied.
void CPImportList::SyncSelection() {
    const std::array<CPImportList*, 3> lists = {mDialog->GetDataList(), mDialog->GetFieldList(),
                                                mDialog->GetLinkList()};
    std::int32_t selected = -1;
    const bool hasSelection = GetSelectedRow(selected);
    const std::int32_t top = GetPlatformItem() != nullptr ? GetPlatformItem()->FirstVisibleRow() : 0;
    for (CPImportList* other : lists) {
        if (other == this)
            continue;
        other->ClearSelection();
        if (hasSelection)
            other->SetRowSelected(selected, true);
        // The step is relative: with this list's first visible row at 5 and the other's at 2, the
        // other scrolls by 3.
        if (other->GetPlatformItem() != nullptr)
            other->ScrollRows(top - other->GetPlatformItem()->FirstVisibleRow());
    }
}

CPImportDataList::CPImportDataList(CPImportDialog* dialog) : CPImportList(dialog, kDataList) {}

CPImportRubList::CPImportRubList(CPImportDialog* dialog) : CPImportList(dialog, kFieldList) {
    SetUserFlag(true);
}

CPImportLinkList::CPImportLinkList(CPImportDialog* dialog) : CPImportList(dialog, kLinkList) {}

// The double click toggles the row's link, and the answer false keeps it from ending the dialog.
bool CPImportLinkList::GetDoubleClickEnds(std::int32_t row) const {
    GetImportDialog()->ToggleLink(row);
    return false;
}

// The dialog.

CPImportDialog::CPImportDialog() : CPImportDialog(nullptr) {}

CPImportDialog::CPImportDialog(ConstStringPtr name)
    : CPImExDialog(kImportDialog, name), mDataList(this), mFieldList(this), mLinkList(this) {
    // SyncSelection copies one row, so several selected rows could not be mirrored.
    for (CPImportList* list : std::array<CPImportList*, 3>{&mDataList, &mFieldList, &mLinkList})
        list->SetSingleSelection(true);
}

CPImportDialog::~CPImportDialog() = default;

// Blanks the marks and keeps the rows, unlike the inherited loop, so that the fields are still
// there for AddColumn to find when a format is read.
void CPImportDialog::ClearColumns() {
    for (std::int32_t row = 0; row < mLinkList.CountRows(); ++row)
        mLinkList.SetRowText(row, CPPString());
}

std::int16_t CPImportDialog::CountColumns() {
    return static_cast<std::int16_t>(mLinkList.CountRows());
}

bool CPImportDialog::AddColumn(std::int16_t n, ConstStringPtr name, bool flag) {
    const std::int32_t target = n - 1;
    // The search begins at the target row, so columns placed by earlier lines of the format are
    // not moved again. With fields A, B, C, a first format column C is found at row 2 and moved to
    // row 0; the next is looked for from row 1. A name not found changes nothing and still answers
    // true.
    for (std::int32_t row = target; row >= 0 && row < mFieldList.CountRows(); ++row) {
        Str255 field;
        mFieldList.GetRowText(row, field);
        if (!imex_dialog::SameText(field, name))
            continue;
        if (row != target) {
            // The mark moves with its field to keep the pair on one row; the data list stays,
            // since its order is that of the text.
            mFieldList.MoveRow(row, target);
            mLinkList.MoveRow(row, target);
        }
        mFieldList.SelectRow(target);
        // An empty name matches an empty row, which stays unlinked whatever the flag says.
        const bool linked = name[0] != 0 && flag;
        mLinkList.SetRowText(target, linked ? CPPString::FromStringList(kMarkList, kFormatMark) : CPPString());
        break;
    }
    return true;
}

void CPImportDialog::RemoveColumn(std::int16_t n) {
    mFieldList.DeleteRow(n - 1);
}

void CPImportDialog::GetColumn(std::int16_t n, StringPtr name, bool& flag) {
    mFieldList.GetRowText(n - 1, name);
    flag = !IsRowEmpty(mLinkList, n - 1);
}

bool CPImportDialog::FindColumn(ConstStringPtr name, std::int16_t& n, bool& flag) {
    const std::int32_t row = imex_dialog::FindExactRow(mFieldList, name);
    if (row < 0)
        return false;
    n = static_cast<std::int16_t>(row + 1);
    flag = !IsRowEmpty(mLinkList, row);
    return true;
}

bool CPImportDialog::ReadFormat(const void* text, std::uint32_t length) {
    for (CPImportList* list : std::array<CPImportList*, 3>{&mDataList, &mFieldList, &mLinkList})
        list->ClearSelection();
    mFieldList.BeginFill();
    mLinkList.BeginFill();
    // Ends both fills and refreshes the lists on leaving the function, also when the inherited
    // reading throws on a damaged text.
    struct Refresh {
        CPImportDialog& dialog;
        ~Refresh() {
            dialog.mFieldList.EndFill();
            dialog.mLinkList.EndFill();
            dialog.mFieldList.RefreshList();
            dialog.mLinkList.RefreshList();
        }
    } refresh{*this};
    return CPImExDialog::ReadFormat(text, length);
}

bool CPImportDialog::HandleListKey(unsigned char, std::uint16_t, std::int32_t&) {
    return false;
}

void CPImportDialog::SetColumnCount(std::int16_t n) {
    // Marks are blanked and rows added up to n, but none are taken away: a list already longer
    // keeps its rows and names.
    ClearColumns();
    while (mFieldList.CountRows() < n)
        AppendEmptyRow(mFieldList);
    while (mLinkList.CountRows() < n)
        AppendEmptyRow(mLinkList);
}

// With link, the field goes on the row where the record shown holds its name and gets the
// automatic mark. Without, a field not yet placed takes the first empty row, or a new one,
// unlinked.
void CPImportDialog::LinkField(ConstStringPtr name, bool link) {
    if (link) {
        const std::int32_t row = imex_dialog::FindExactRow(mDataList, name);
        if (row < 0)
            return;
        // A name in a column past the rows asked for would otherwise be lost.
        while (mFieldList.CountRows() <= row)
            AppendEmptyRow(mFieldList);
        while (mLinkList.CountRows() <= row)
            AppendEmptyRow(mLinkList);
        // This overwrites a field already on the row, so linking calls must come before those that
        // fill free rows.
        mFieldList.SetRowText(row, name);
        mLinkList.SetRowText(row, CPPString::FromStringList(kMarkList, kAutomaticMark));
        // The record shown holds the names.
        SetNamesInFirstLine(true);
        return;
    }
    if (imex_dialog::FindExactRow(mFieldList, name) >= 0)
        return;
    const std::int32_t empty = imex_dialog::FindExactRow(mFieldList, CPPString());
    if (empty >= 0) {
        mFieldList.SetRowText(empty, name);
        mLinkList.SetRowText(empty, CPPString());
        return;
    }
    mFieldList.AddRowText(name, false);
    AppendEmptyRow(mLinkList);
}

void CPImportDialog::RemoveAllData() {
    while (CountDataRows() > 0)
        RemoveDataRow(1);
}

std::int32_t CPImportDialog::CountDataRows() {
    return mDataList.CountRows();
}

void CPImportDialog::AddDataRow(ConstStringPtr text) {
    mDataList.AddRowText(text, false);
}

void CPImportDialog::RemoveDataRow(std::int32_t n) {
    mDataList.DeleteRow(n - 1);
}

void CPImportDialog::GetDataRow(std::int32_t n, StringPtr text) {
    mDataList.GetRowText(n - 1, text);
}

void CPImportDialog::BalanceLists() {
    // Negative when there are more field rows than values; one of the two loops then does nothing.
    // Five values and three fields add two field and link rows; two values and three fields add
    // one data row.
    const std::int32_t difference = mDataList.CountRows() - mFieldList.CountRows();
    for (std::int32_t i = 0; i < difference; ++i) {
        AppendEmptyRow(mFieldList);
        AppendEmptyRow(mLinkList);
    }
    for (std::int32_t i = 0; i < -difference; ++i)
        AppendEmptyRow(mDataList);
    // Drops rows at the end that hold neither value nor field. An empty value of the record is
    // shown as a placeholder text, so its row stays.
    while (mDataList.CountRows() > 0 && mFieldList.CountRows() > 0 &&
           IsRowEmpty(mDataList, mDataList.CountRows() - 1) && IsRowEmpty(mFieldList, mFieldList.CountRows() - 1)) {
        mDataList.DeleteRow(mDataList.CountRows() - 1);
        mLinkList.DeleteRow(mLinkList.CountRows() - 1);
        mFieldList.DeleteRow(mFieldList.CountRows() - 1);
    }
}

void CPImportDialog::SetNamesInFirstLineFixed(bool flag) {
    SetNamesInFirstLine(flag);
    EnableItem(kNamesCheckBox, false);
}

void CPImportDialog::ToggleLink(std::int32_t row) {
    if (row < 0 || row >= mLinkList.CountRows())
        return;
    // Unlinking comes first and needs nothing else on the row, so a link can be removed even where
    // the record shown has no value.
    if (!IsRowEmpty(mLinkList, row)) {
        mLinkList.SetRowText(row, CPPString());
        return;
    }
    // Showing another record refills the data list without padding, so it can be shorter than the
    // link list; the count is tested before the row is read.
    if (row >= mDataList.CountRows() || IsRowEmpty(mDataList, row) || IsRowEmpty(mFieldList, row)) {
        Beep();
        return;
    }
    mLinkList.SetRowText(row, CPPString::FromStringList(kMarkList, kUserMark));
}

bool CPImportDialog::Run(std::int32_t recordCount, void* context, ShowRecordFunction showRecord) {
    CPDialogControlItem first(this, kFirstRecord);
    CPDialogControlItem previous(this, kPreviousRecord);
    CPDialogControlItem next(this, kNextRecord);
    CPDialogControlItem last(this, kLastRecord);
    CPDialogCheckBox names(this, kNamesCheckBox);
    CPStackDialogPos position(this, &gImportPosition);
    Str255 title;
    GetName(title);
    SetTitle(title);
    Show();
    std::int32_t current = 1;
    for (;;) {
        first.Enable(current > 1);
        previous.Enable(current > 1);
        next.Enable(current < recordCount);
        last.Enable(current < recordCount);
        // LoadFormat can change the flag, so the box is set from it on each turn.
        names.SetValue(HasNamesInFirstLine());
        const std::int16_t item = WaitForAction();
        switch (item) {
        case kImportOk:
            if (ValidateAllItems())
                return true;
            break;
        case kLoad:
            if (!LoadFormat())
                Beep();
            break;
        case kSave: SaveFormat(); break;
        case kFirstRecord:
        case kPreviousRecord:
        case kNextRecord:
        case kLastRecord:
            if (item == kFirstRecord)
                current = 1;
            else if (item == kPreviousRecord)
                current = std::max<std::int32_t>(1, current - 1);
            else if (item == kNextRecord)
                current = std::min(recordCount, current + 1);
            else
                current = recordCount;
            showRecord(current, context);
            mDataList.SyncSelection();
            break;
        default: {
            // Cancel comes this way too. The box is read back after the action, since the next
            // turn would otherwise overwrite the user's change with the old flag.
            const bool ends = HandleAction(item);
            SetNamesInFirstLine(names.GetValue());
            if (ends)
                return false;
            break;
        }
        }
    }
}

bool CPImportDialog::ImportRecords(std::int32_t recordCount, CPFormattedStream& stream) {
    ShowRecordContext context{&stream, this};
    return Run(recordCount, &context, &CPImportDialog::ShowRecord);
}

bool CPImportDialog::RunOverText(CPFormattedStream& text, CPDataStructure& structure) {
    // An empty text counts one empty record: it has none.
    text.SetPosition(0, CPStream::kFromStart);
    const std::int32_t records = text.GetSize() > 0 ? text.CountRecords(true) : 0;
    bool atEnd = false;
    const std::int32_t fields = text.CountFieldsInRecord(true, atEnd);
    if (records == 0) {
        ShowWarningAlertRes(cp_error_text::kList, kNoColumns);
        return false;
    }
    for (std::int32_t record = 1; record <= records; ++record) {
        // A link holds for one column place throughout the text, so records of differing width are
        // refused: if the first count gives 3 fields, a record of 2 stops the run before the
        // dialog is shown.
        if (fields == 0 || text.CountFieldsInRecord(false, atEnd) != fields) {
            ShowWarningAlertRes(cp_error_text::kList, kColumnsDiffer);
            return false;
        }
    }
    if (!text.GoToRecord(1)) {
        ShowWarningAlertRes(cp_error_text::kList, kNoColumns);
        return false;
    }

    // LinkField searches the data list for the names, so the first record has to be in it before
    // the fields are placed.
    ImportRecord(1, text);
    const std::int16_t count = structure.GetFieldCount();
    SetColumnCount(count);
    // Two passes, matches first. With columns Name, City and fields Zip, Name, the first puts Name
    // on row 0 and the second Zip on row 1. In a single pass Zip would take row 0 and then be
    // overwritten by Name.
    for (const bool link : {true, false}) {
        for (std::int16_t n = 1; n <= count; ++n) {
            Str255 name;
            structure.GetFieldName(n, name);
            LinkField(name, link);
        }
    }
    BalanceLists();
    return ImportRecords(records, text);
}

void CPImportDialog::ImportRecord(std::int32_t record, CPFormattedStream& stream) {
    ShowRecordContext context{&stream, this};
    ShowRecord(record, &context);
}

void CPImportDialog::ShowRecord(std::int32_t record, void* context) {
    auto* shown = static_cast<ShowRecordContext*>(context);
    CPImportDialog& dialog = *shown->dialog;
    CPFormattedStream& stream = *shown->stream;
    dialog.mDataList.BeginFill();
    dialog.RemoveAllData();
    stream.SetPosition(0, CPStream::kFromStart);
    if (stream.GoToRecord(record)) {
        bool endOfRecord = false;
        bool endOfStream = false;
        // The flags are tested after a read, so the field that ends the record or the stream is
        // still added.
        while (!endOfRecord && !endOfStream) {
            Str255 field;
            endOfStream = stream.ReadField(field, endOfRecord);
            // The placeholder keeps an empty value from looking like a padding row, so ToggleLink
            // can still link its column.
            dialog.AddDataRow(field[0] != 0 ? static_cast<ConstStringPtr>(field) : imex_dialog::EmptyColumnText());
        }
    }
    dialog.mDataList.EndFill();
    dialog.mDataList.RefreshList();
}
