/*
 * Runs the two column-choosing dialogs and opens the file and text stream an export writes to. The
 * rows of the used list are the column list itself: no other copy is kept here, so the column
 * operations read and change the list directly. RunChoice is the shared modal loop; its buttons
 * and the lists' double clicks both end in UseField and RemoveColumn, which carry a row's text
 * from one list to the other. Column numbers start at 1 and list rows at 0, hence the n - 1 and
 * row + 1 at each crossing.
 */
#include "framework/dialogs/CPExportDialog.h"

#include "framework/dialogs/CPDialogItem.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPDataStructure.h"

namespace {

constexpr std::int32_t kExportDialog = 960;
constexpr std::int32_t kPrintDialog = 962;

// Items the two dialogs share.
constexpr std::int16_t kExportOk = 1;
constexpr std::int16_t kUnusedList = 4;
constexpr std::int16_t kRemoveOne = 5;
constexpr std::int16_t kRemoveAll = 6;
constexpr std::int16_t kUseOne = 7;
constexpr std::int16_t kUseAll = 8;
constexpr std::int16_t kUsedList = 10;
constexpr std::int16_t kExportLoad = 11;
constexpr std::int16_t kExportSave = 12;

// The export dialog's own.
constexpr std::int16_t kFormatPopUp = 14;
constexpr std::int16_t kExportNamesCheckBox = 15;
constexpr std::int16_t kFormatMenu = 12;

constexpr OSType kExportTextType = FourCC("TEXT");
constexpr OSType kExportTextCreator = FourCC("ttxt");
// String list 270: "Fichier d'exportation ?".
constexpr std::int16_t kPromptList = 270;
constexpr std::int16_t kExportPrompt = 17;

// Where each dialog was when it last closed, for the program's run.
std::uint32_t gExportPosition = 0xFFFFFFFFu;
std::uint32_t gPrintPosition = 0xFFFFFFFFu;

// An empty column is known by its text alone; the row carries no other mark. A field whose name
// matched that text would be handled as an empty column.
bool IsEmptyColumn(ConstStringPtr text) {
    return imex_dialog::SameText(text, imex_dialog::EmptyColumnText());
}

// The row a button acts on, -1 when nothing is selected.
std::int32_t SelectedRow(const CPDialogListItem& list) {
    std::int32_t row = -1;
    return list.GetSelectedRow(row) ? row : -1;
}

}  // namespace

// The column operations.

std::int16_t CPImExChoiceDialog::CountColumns() {
    return static_cast<std::int16_t>(UsedRows().CountRows());
}

// The column number is ignored, since columns are appended in the order of the calls. A named
// field is looked up even when the flag is clear, so an unknown name answers false either way; a
// known one with a clear flag stays in the unused list while an empty column takes its place.
bool CPImExChoiceDialog::AddColumn(std::int16_t, ConstStringPtr name, bool flag) {
    CPDialogTextListItem& unused = UnusedRows();
    if (name[0] != 0) {
        const std::int32_t row = imex_dialog::FindExactRow(unused, name);
        if (row < 0)
            return false;
        if (flag) {
            // The empty column stays offered.
            if (!IsEmptyColumn(name))
                unused.DeleteRow(row);
            UsedRows().AddRowText(name, false);
            return true;
        }
    }
    UsedRows().AddRowText(imex_dialog::EmptyColumnText(), false);
    return true;
}

void CPImExChoiceDialog::GetColumn(std::int16_t n, StringPtr name, bool& flag) {
    UsedRows().GetRowText(n - 1, name);
    // The label shown in the list becomes an empty name, which AddColumn turns back into an empty
    // column.
    if (IsEmptyColumn(name))
        name[0] = 0;
    flag = true;
}

// The output arguments are left untouched.
bool CPImExChoiceDialog::FindColumn(ConstStringPtr, std::int16_t&, bool&) {
    return false;
}

void CPImExChoiceDialog::UseField(std::int32_t n) {
    CPDialogTextListItem& unused = UnusedRows();
    if (n < 1 || n > unused.CountRows())
        return;
    // The text is copied out before the row is deleted, because the new row is built from it.
    Str255 name;
    unused.GetRowText(n - 1, name);
    if (!IsEmptyColumn(name))
        unused.DeleteRow(n - 1);
    UsedRows().SelectRow(UsedRows().AddRowText(name, false));
}

void CPImExChoiceDialog::RemoveColumn(std::int16_t n) {
    CPDialogTextListItem& used = UsedRows();
    if (n < 1 || n > used.CountRows())
        return;
    Str255 name;
    used.GetRowText(n - 1, name);
    used.DeleteRow(n - 1);
    // An empty column is simply dropped. Giving it back would put a second such row in the export
    // dialog's unused list, which keeps its own.
    if (!IsEmptyColumn(name))
        UnusedRows().SelectRow(UnusedRows().AddRowText(name, false));
}

bool CPImExChoiceDialog::ReadFormat(const void* text, std::uint32_t length) {
    CPDialogTextListItem* const lists[] = {&UnusedRows(), &UsedRows()};
    for (CPDialogTextListItem* list : lists) {
        list->ClearSelection();
        list->BeginFill();
    }
    // The destructor ends the fill on both lists after the inherited ReadFormat has finished, also
    // when it throws, so neither list stays in its filling state.
    struct Refresh {
        CPDialogTextListItem* const (&lists)[2];
        ~Refresh() {
            for (CPDialogTextListItem* list : lists) {
                list->EndFill();
                list->RefreshList();
            }
        }
    } refresh{lists};
    return CPImExDialog::ReadFormat(text, length);
}

bool CPImExChoiceDialog::RunChoice(std::uint32_t* position, CPDialogCheckBox* names, std::int32_t keptUnusedRows) {
    CPDialogTextListItem& unused = UnusedRows();
    CPDialogTextListItem& used = UsedRows();
    CPDialogControlItem buttons[] = {{this, kRemoveOne}, {this, kRemoveAll}, {this, kUseOne}, {this, kUseAll}};
    CPStackDialogPos kept(this, position);
    Show();
    for (;;) {
        // The flag is copied to the check box on each pass, so a format just loaded shows its own
        // setting.
        if (names != nullptr)
            names->SetValue(HasNamesInFirstLine());
        // Button states are worked out again before each wait, since the previous action may have
        // changed a selection or emptied a list.
        EnableItem(kUseOne, SelectedRow(unused) >= 0);
        EnableItem(kUseAll, unused.CountRows() > 0);
        EnableItem(kRemoveOne, SelectedRow(used) >= 0);
        EnableItem(kRemoveAll, used.CountRows() > 0);
        const std::int16_t item = WaitForAction();
        switch (item) {
        case kExportOk:
            if (ValidateAllItems())
                return true;
            break;
        case kRemoveOne:
            if (const std::int32_t row = SelectedRow(used); row >= 0)
                RemoveColumn(static_cast<std::int16_t>(row + 1));
            break;
        case kRemoveAll:
            // Column 1 is removed each time, so the rest move up and the loop ends with the list
            // empty. Columns A, empty, B give back A then B, in that order.
            while (used.CountRows() > 0)
                RemoveColumn(1);
            break;
        case kUseOne:
            if (const std::int32_t row = SelectedRow(unused); row >= 0)
                UseField(row + 1);
            break;
        case kUseAll:
            // An empty column among the fields would stay where it is.
            for (std::int32_t count = unused.CountRows(); count > keptUnusedRows;) {
                // The same row is taken each time because the following ones move up. With 4 rows
                // and 1 kept, UseField(2) runs three times and the count goes 4, 3, 2, 1.
                UseField(keptUnusedRows + 1);
                const std::int32_t left = unused.CountRows();
                // An unchanged count means UseField met an empty column and left its row there;
                // without this exit the loop would add empty columns for ever.
                if (left == count)
                    break;
                count = left;
            }
            break;
        case kExportLoad: LoadFormat(); break;
        case kExportSave: SaveFormat(); break;
        default: {
            // The check box has no case of its own, so its click arrives here. The flag must be
            // stored before the next pass, which would otherwise set the box back to the old
            // value.
            const bool ends = HandleAction(item);
            if (names != nullptr)
                SetNamesInFirstLine(names->GetValue());
            // OK has its own case above, so an item that ends the dialog here gives false.
            if (ends)
                return item == kExportOk;
            break;
        }
        }
    }
}

// The lists.

CPImExUnusedList::CPImExUnusedList(CPImExChoiceDialog* dialog, std::int16_t index)
    : CPDialogTextListItem(dialog, index), mDialog(dialog) {}

// Choosing happens as a side effect of the question; the answer false keeps the dialog running.
bool CPImExUnusedList::GetDoubleClickEnds(std::int32_t row) const {
    mDialog->UseField(row + 1);
    return false;
}

CPImExUsedList::CPImExUsedList(CPImExChoiceDialog* dialog, std::int16_t index)
    : CPDialogTextListItem(dialog, index), mDialog(dialog) {
    SetUserFlag(true);
}

bool CPImExUsedList::GetDoubleClickEnds(std::int32_t row) const {
    mDialog->RemoveColumn(static_cast<std::int16_t>(row + 1));
    return false;
}

// The unused list is not consulted or changed, so a field already offered there would stand in
// both lists.
void CPImExChoiceDialog::UseEveryField(CPDataStructure& structure) {
    for (std::int16_t n = 1; n <= structure.GetFieldCount(); ++n) {
        Str255 name;
        structure.GetFieldName(n, name);
        UsedRows().AddRowText(name, false);
    }
}

// The export dialog.

CPExportDialog::CPExportDialog(ConstStringPtr name)
    : CPImExChoiceDialog(kExportDialog, name),
      mUnused(this, kUnusedList),
      mUsed(this, kUsedList),
      mFormat(this, kFormatPopUp, kFormatMenu, export_format::kTabText) {
    // Added before any field, this is row 0, the row that Run keeps back from ">>".
    mUnused.AddRowText(imex_dialog::EmptyColumnText(), false);
}

CPExportDialog::~CPExportDialog() = default;

std::int16_t CPExportDialog::GetFormat() {
    return mFormat.GetValue();
}

// The disabled box still shows the flag, because RunChoice copies it there on each pass and reads
// the same value back.
void CPExportDialog::SetNamesInFirstLineFixed(bool flag) {
    SetNamesInFirstLine(flag);
    EnableItem(kExportNamesCheckBox, false);
}

bool CPExportDialog::Run() {
    CPDialogCheckBox names(this, kExportNamesCheckBox);
    Str255 title;
    GetName(title);
    SetTitle(title);
    // ">>" leaves the "(colonne vide)" row.
    return RunChoice(&gExportPosition, &names, 1);
}

// The print-layout dialog.

CPImExPrintDialog::CPImExPrintDialog(void* creator)
    : CPImExChoiceDialog(kPrintDialog), mCreator(creator), mUnused(this, kUnusedList), mUsed(this, kUsedList) {}

CPImExPrintDialog::~CPImExPrintDialog() = default;

// No check box is passed, and no row is kept back, so ">>" can empty the unused list.
bool CPImExPrintDialog::Run() {
    return RunChoice(&gPrintPosition, nullptr, 0);
}

std::optional<CPFileStream> ChooseExportFile(ConstStringPtr proposedName) {
    CPFileSpec file;
    bool replace = false;
    if (!ChooseSaveFile(CPPString::FromStringList(kPromptList, kExportPrompt), proposedName, nullptr, kExportTextType, file,
                        replace, 0))
        return std::nullopt;
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    // An existing file is removed first, so the new one gets its type and creator from Create.
    if (stream.Exists())
        stream.Delete();
    stream.Create(kExportTextCreator, kExportTextType, false, false);
    stream.Open(CPFileStream::kWrite);
    stream.SetPosition(0, CPStream::kFromStart);
    return stream;
}

// Any format other than CSV gives tab-separated text. The result works on the caller's stream,
// which must outlive it.
std::unique_ptr<CPFormattedStream> MakeExportTextStream(std::int16_t format, CPStream& stream) {
    if (format == export_format::kCSV)
        return std::make_unique<CPCSVStream>(stream, static_cast<std::uint8_t>(';'), true);
    return std::make_unique<CPQuotedTabCrStream>(stream);
}
