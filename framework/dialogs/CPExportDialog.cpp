#include "framework/dialogs/CPExportDialog.h"

#include "framework/dialogs/CPDialogItem.h"

namespace {

constexpr std::int32_t kExportDialog = 960;
constexpr std::int32_t kPrintDialog = 962;

// Items the two dialogs share.
constexpr std::int16_t kOk = 1;
constexpr std::int16_t kUnusedList = 4;
constexpr std::int16_t kRemoveOne = 5;
constexpr std::int16_t kRemoveAll = 6;
constexpr std::int16_t kUseOne = 7;
constexpr std::int16_t kUseAll = 8;
constexpr std::int16_t kUsedList = 10;
constexpr std::int16_t kLoad = 11;
constexpr std::int16_t kSave = 12;

// The export dialog's own.
constexpr std::int16_t kFormatPopUp = 14;
constexpr std::int16_t kNamesCheckBox = 15;
constexpr std::int16_t kFormatMenu = 12;
constexpr std::int16_t kTabFormat = 1;

// Where each dialog was when it last closed, for the program's run.
std::uint32_t gExportPosition = 0xFFFFFFFFu;
std::uint32_t gPrintPosition = 0xFFFFFFFFu;

bool IsEmptyColumn(ConstStringPtr text) {
    return imex_dialog::SameText(text, imex_dialog::EmptyColumnText());
}

// The first row whose text is exactly `text`, -1 when none.
std::int32_t FindExactRow(CPDialogTextListItem& list, ConstStringPtr text) {
    for (std::int32_t row = 0; row < list.CountRows(); ++row) {
        Str255 shown;
        list.GetRowText(row, shown);
        if (imex_dialog::SameText(shown, text))
            return row;
    }
    return -1;
}

// The row of `list` the button acts on, none when nothing is selected.
std::int32_t SelectedRow(const CPDialogListItem& list) {
    std::int32_t row = -1;
    return list.GetSelectedRow(row) ? row : -1;
}

}  // namespace

// The column operations.

std::int16_t CPImExFieldChoice::CountColumns() const {
    return static_cast<std::int16_t>(mUsed.CountRows());
}

bool CPImExFieldChoice::AddColumn(ConstStringPtr name, bool flag) {
    if (name[0] != 0) {
        const std::int32_t row = FindExactRow(mUnused, name);
        if (row < 0)
            return false;
        if (flag) {
            // The empty column stays offered.
            if (!IsEmptyColumn(name))
                mUnused.DeleteRow(row);
            mUsed.AddRowText(name, false);
            return true;
        }
    }
    mUsed.AddRowText(imex_dialog::EmptyColumnText(), false);
    return true;
}

void CPImExFieldChoice::GetColumn(std::int16_t n, StringPtr name, bool& flag) {
    mUsed.GetRowText(n - 1, name);
    if (IsEmptyColumn(name))
        name[0] = 0;
    flag = true;
}

void CPImExFieldChoice::UseField(std::int32_t n) {
    if (n < 1 || n > mUnused.CountRows())
        return;
    Str255 name;
    mUnused.GetRowText(n - 1, name);
    if (!IsEmptyColumn(name))
        mUnused.DeleteRow(n - 1);
    const std::int32_t row = mUsed.AddRowText(name, false);
    mUsed.SelectRow(row);
}

void CPImExFieldChoice::RemoveColumn(std::int32_t n) {
    if (n < 1 || n > mUsed.CountRows())
        return;
    Str255 name;
    mUsed.GetRowText(n - 1, name);
    mUsed.DeleteRow(n - 1);
    if (IsEmptyColumn(name))
        return;
    const std::int32_t row = mUnused.AddRowText(name, false);
    mUnused.SelectRow(row);
}

void CPImExFieldChoice::BeginReading() {
    for (CPDialogTextListItem* list : {&mUnused, &mUsed}) {
        list->ClearSelection();
        list->BeginFill();
    }
}

void CPImExFieldChoice::EndReading() {
    for (CPDialogTextListItem* list : {&mUnused, &mUsed}) {
        list->EndFill();
        list->RefreshList();
    }
}

void CPImExFieldChoice::EnableMoveButtons(CPDialog& dialog, std::int16_t removeOne, std::int16_t removeAll,
                                          std::int16_t useOne, std::int16_t useAll) {
    dialog.EnableItem(useOne, SelectedRow(mUnused) >= 0);
    dialog.EnableItem(useAll, mUnused.CountRows() > 0);
    dialog.EnableItem(removeOne, SelectedRow(mUsed) >= 0);
    dialog.EnableItem(removeAll, mUsed.CountRows() > 0);
}

namespace {

// The reading of a format between BeginReading and EndReading, also when it throws.
class ReadingGuard {
public:
    explicit ReadingGuard(CPImExFieldChoice& choice) : mChoice(choice) { mChoice.BeginReading(); }
    ~ReadingGuard() { mChoice.EndReading(); }
    ReadingGuard(const ReadingGuard&) = delete;
    ReadingGuard& operator=(const ReadingGuard&) = delete;

private:
    CPImExFieldChoice& mChoice;
};

// What a move button does; false for any other item.
template <typename Dialog>
bool MoveFields(Dialog& dialog, CPDialogListItem& unused, CPDialogListItem& used, std::int16_t item,
                std::int32_t keptUnusedRows) {
    switch (item) {
    case kRemoveOne:
        if (const std::int32_t row = SelectedRow(used); row >= 0)
            dialog.RemoveColumn(static_cast<std::int16_t>(row + 1));
        return true;
    case kRemoveAll:
        while (used.CountRows() > 0)
            dialog.RemoveColumn(1);
        return true;
    case kUseOne:
        if (const std::int32_t row = SelectedRow(unused); row >= 0)
            dialog.UseField(row + 1);
        return true;
    case kUseAll:
        // An empty column among the fields would stay where it is.
        for (std::int32_t count = unused.CountRows(); count > keptUnusedRows; ) {
            dialog.UseField(keptUnusedRows + 1);
            const std::int32_t left = unused.CountRows();
            if (left == count)
                break;
            count = left;
        }
        return true;
    default: return false;
    }
}

}  // namespace

// The export dialog.

CPExportUnusedList::CPExportUnusedList(CPExportDialog* dialog)
    : CPDialogTextListItem(dialog, kUnusedList), mDialog(dialog) {}

bool CPExportUnusedList::GetDoubleClickEnds(std::int32_t row) const {
    mDialog->UseField(row + 1);
    return false;
}

CPExportUsedList::CPExportUsedList(CPExportDialog* dialog) : CPDialogTextListItem(dialog, kUsedList), mDialog(dialog) {
    SetUserFlag(true);
}

bool CPExportUsedList::GetDoubleClickEnds(std::int32_t row) const {
    mDialog->RemoveColumn(static_cast<std::int16_t>(row + 1));
    return false;
}

CPExportDialog::CPExportDialog(ConstStringPtr name)
    : CPImExDialog(kExportDialog, name),
      mUnused(this),
      mUsed(this),
      mFormat(this, kFormatPopUp, kFormatMenu, kTabFormat),
      mChoice(mUnused, mUsed) {
    mUnused.AddRowText(imex_dialog::EmptyColumnText(), false);
}

CPExportDialog::~CPExportDialog() = default;

std::int16_t CPExportDialog::CountColumns() {
    return mChoice.CountColumns();
}

bool CPExportDialog::AddColumn(std::int16_t, ConstStringPtr name, bool flag) {
    return mChoice.AddColumn(name, flag);
}

void CPExportDialog::RemoveColumn(std::int16_t n) {
    mChoice.RemoveColumn(n);
}

void CPExportDialog::GetColumn(std::int16_t n, StringPtr name, bool& flag) {
    mChoice.GetColumn(n, name, flag);
}

bool CPExportDialog::FindColumn(ConstStringPtr, std::int16_t&, bool&) {
    return false;
}

bool CPExportDialog::ReadFormat(const void* text, std::uint32_t length) {
    ReadingGuard reading(mChoice);
    return CPImExDialog::ReadFormat(text, length);
}

std::int16_t CPExportDialog::GetFormat() {
    return mFormat.GetValue();
}

void CPExportDialog::UseField(std::int32_t n) {
    mChoice.UseField(n);
}

void CPExportDialog::SetNamesInFirstLineFixed(bool flag) {
    SetNamesInFirstLine(flag);
    EnableItem(kNamesCheckBox, false);
}

bool CPExportDialog::Run() {
    CPDialogControlItem buttons[] = {{this, kRemoveOne}, {this, kRemoveAll}, {this, kUseOne}, {this, kUseAll}};
    CPDialogCheckBox names(this, kNamesCheckBox);
    CPStackDialogPos position(this, &gExportPosition);
    Str255 title;
    GetName(title);
    SetTitle(title);
    Show();
    for (;;) {
        names.SetValue(HasNamesInFirstLine());
        mChoice.EnableMoveButtons(*this, kRemoveOne, kRemoveAll, kUseOne, kUseAll);
        const std::int16_t item = WaitForAction();
        // The "(colonne vide)" row stays when every field is chosen.
        if (MoveFields(*this, mUnused, mUsed, item, 1))
            continue;
        switch (item) {
        case kOk:
            if (ValidateAllItems())
                return true;
            break;
        case kLoad: LoadFormat(); break;
        case kSave: SaveFormat(); break;
        default: {
            const bool ends = HandleAction(item);
            SetNamesInFirstLine(names.GetValue());
            if (ends)
                return item == kOk;
            break;
        }
        }
    }
}

// The print-layout dialog.

CPPrintUnusedList::CPPrintUnusedList(CPImExPrintDialog* dialog)
    : CPDialogTextListItem(dialog, kUnusedList), mDialog(dialog) {}

bool CPPrintUnusedList::GetDoubleClickEnds(std::int32_t row) const {
    mDialog->UseField(row + 1);
    return false;
}

CPPrintUsedList::CPPrintUsedList(CPImExPrintDialog* dialog) : CPDialogTextListItem(dialog, kUsedList), mDialog(dialog) {
    SetUserFlag(true);
}

bool CPPrintUsedList::GetDoubleClickEnds(std::int32_t row) const {
    mDialog->RemoveColumn(static_cast<std::int16_t>(row + 1));
    return false;
}

CPImExPrintDialog::CPImExPrintDialog(void* creator)
    : CPImExDialog(kPrintDialog), mCreator(creator), mUnused(this), mUsed(this), mChoice(mUnused, mUsed) {}

CPImExPrintDialog::~CPImExPrintDialog() = default;

std::int16_t CPImExPrintDialog::CountColumns() {
    return mChoice.CountColumns();
}

bool CPImExPrintDialog::AddColumn(std::int16_t, ConstStringPtr name, bool flag) {
    return mChoice.AddColumn(name, flag);
}

void CPImExPrintDialog::RemoveColumn(std::int16_t n) {
    mChoice.RemoveColumn(n);
}

void CPImExPrintDialog::GetColumn(std::int16_t n, StringPtr name, bool& flag) {
    mChoice.GetColumn(n, name, flag);
}

bool CPImExPrintDialog::FindColumn(ConstStringPtr, std::int16_t&, bool&) {
    return false;
}

bool CPImExPrintDialog::ReadFormat(const void* text, std::uint32_t length) {
    ReadingGuard reading(mChoice);
    return CPImExDialog::ReadFormat(text, length);
}

void CPImExPrintDialog::UseField(std::int32_t n) {
    mChoice.UseField(n);
}

bool CPImExPrintDialog::Run() {
    CPDialogControlItem buttons[] = {{this, kRemoveOne}, {this, kRemoveAll}, {this, kUseOne}, {this, kUseAll}};
    CPStackDialogPos position(this, &gPrintPosition);
    Show();
    for (;;) {
        mChoice.EnableMoveButtons(*this, kRemoveOne, kRemoveAll, kUseOne, kUseAll);
        const std::int16_t item = WaitForAction();
        // Every field goes, row 1 after row 1.
        if (MoveFields(*this, mUnused, mUsed, item, 0))
            continue;
        switch (item) {
        case kOk:
            if (ValidateAllItems())
                return true;
            break;
        case kLoad: LoadFormat(); break;
        case kSave: SaveFormat(); break;
        default:
            if (HandleAction(item))
                return item == kOk;
            break;
        }
    }
}
