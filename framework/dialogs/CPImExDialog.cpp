/*
 * Turns the columns of a dialog into a short text and back, and writes or reads that text as a
 * file the user picks. Saving collects the columns through GetColumn into a memory block and
 * writes the block; loading reads the file into a block, parses it whole and then hands the
 * columns one after the other to AddColumn. The derived dialog holds the columns, so they are
 * reached through virtual calls. Failures after a file is chosen are caught here and do not reach
 * the caller. A small structure class presents the same columns, read live from the dialog.
 */
#include "framework/dialogs/CPImExDialog.h"

#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/QLRCocoaDialogs.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int16_t kOk = 1;
constexpr std::int16_t kCancel = 2;

// String list 261: the format file's messages.
constexpr std::int16_t kFormatList = 261;
constexpr std::int16_t kCannotLoad = 1;
constexpr std::int16_t kFormatPrompt = 2;
constexpr std::int16_t kCannotSaveCoded = 3;
constexpr std::int16_t kCannotSave = 4;

constexpr OSType kTextType = FourCC("TEXT");
constexpr OSType kTextCreator = FourCC("ttxt");

constexpr char kNamesLine[] = "Column names in first line";
constexpr char kColumnKey[] = "Column";
constexpr unsigned char kTab = 9;
constexpr unsigned char kCR = 13;

// The first byte is the length, 14 for the characters that follow; a change of the text needs a
// change of that byte. The hex escape ends at the bracket, which is not a hex digit.
const unsigned char kEmptyColumn[] = "\x0E(colonne vide)";

// One line of a format as read: key, name and flag text.
struct FormatLine {
    std::string key;
    std::string name;
    std::string flag;
};

// The text up to a TAB or CR; a TAB is consumed with `consumeTab`, a CR with `consumeCR`.
std::string ReadFormatField(const unsigned char* text, std::uint32_t length, std::uint32_t& at, bool consumeTab,
                            bool consumeCR) {
    const std::uint32_t start = at;
    while (at < length && text[at] != kTab && text[at] != kCR)
        ++at;
    std::string field(reinterpret_cast<const char*>(text + start), at - start);
    // A Str255 has one length byte, so ToPString can carry 255 characters at most; a field of 256
    // is refused here, not cut.
    if (field.size() > 255)
        throw CPException::FromStringList(kFormatList, kCannotLoad);
    // A separator not consumed stays for the next call. In a line of the key and CR alone, the key
    // stops at the CR, the name is read as empty at the same place, and the flag call, empty as
    // well, steps over the CR.
    if (at < length && ((text[at] == kTab && consumeTab) || (text[at] == kCR && consumeCR)))
        ++at;
    return field;
}

// Every line first, so that a damaged text leaves the layout shown as it was.
std::vector<FormatLine> ParseFormat(const unsigned char* text, std::uint32_t length) {
    std::vector<FormatLine> lines;
    std::uint32_t at = 0;
    std::size_t columns = 0;
    // Each turn moves forward, even on odd text: a leading TAB is taken by the key, a leading CR
    // by the flag. A fourth field in a line starts a new entry with an empty key, which ReadFormat
    // ignores.
    while (at < length) {
        FormatLine line;
        line.key = ReadFormatField(text, length, at, true, false);
        line.name = ReadFormatField(text, length, at, true, false);
        line.flag = ReadFormatField(text, length, at, false, true);
        // ReadFormat numbers the columns in a 16-bit integer, so the 32768th is refused before
        // that counter could overflow.
        if (line.key == kColumnKey && ++columns > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
            throw CPException::FromStringList(kFormatList, kCannotLoad);
        lines.push_back(std::move(line));
    }
    return lines;
}

// The parser keeps every field within 255 characters.
void ToPString(const std::string& bytes, StringPtr text) {
    text[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(text + 1, bytes.data(), bytes.size());
}

// Frees a block when its owner goes out of scope, also when reading, parsing or writing throws.
struct HandleDeleter {
    void operator()(platform::HandleBlock* block) const { DisposeHandle(block); }
};
using OwnedHandle = std::unique_ptr<platform::HandleBlock, HandleDeleter>;

// Code 0 was reported already; code 1 says it all; another code goes with the site's message,
// anything else shows the message alone.
void ReportFormatFailure(std::int16_t codedIndex, std::int16_t plainIndex) {
    // Rethrows the exception being handled to sort it by type, so the call must come from within a
    // catch block; without a current exception the bare throw ends the program.
    try {
        throw;
    } catch (const CPException& failure) {
        if (failure.GetCode() == cp_error::kMessageSaysAll)
            ShowWarningAlert(failure.GetMessage());
        else if (failure.GetCode() != cp_error::kAlreadyReported)
            ShowErrorAlertRes(failure.GetCode(), kFormatList, codedIndex);
    } catch (std::int16_t code) {
        if (code != cp_error::kAlreadyReported)
            ShowErrorAlertRes(code, kFormatList, codedIndex);
    } catch (...) {
        ShowWarningAlertRes(kFormatList, plainIndex);
    }
}

}  // namespace

namespace imex_dialog {

ConstStringPtr EmptyColumnText() {
    return kEmptyColumn;
}

bool SameText(ConstStringPtr a, ConstStringPtr b) {
    // The length bytes are compared first, so the memory compare stays within both texts. Case
    // counts, and two empty texts are the same.
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// An empty text finds the first empty row, which the import dialog uses to look for a free place.
std::int32_t FindExactRow(CPDialogTextListItem& list, ConstStringPtr text) {
    for (std::int32_t row = 0; row < list.CountRows(); ++row) {
        Str255 shown;
        list.GetRowText(row, shown);
        if (SameText(shown, text))
            return row;
    }
    return -1;
}

}  // namespace imex_dialog

// The dialog.

CPImExDialog::CPImExDialog(std::int32_t dialogID) : CPImExDialog(dialogID, nullptr) {}

CPImExDialog::CPImExDialog(std::int32_t dialogID, ConstStringPtr name) : CPDialog(dialogID, name, kOk, kCancel) {
    // The name is kept apart from the window's title, since LoadFormat and SaveFormat replace the
    // title with a file name.
    if (name != nullptr)
        std::memcpy(mName, name, static_cast<std::size_t>(name[0]) + 1);
    else
        GetTitle(mName);
}

void CPImExDialog::GetName(StringPtr name) const {
    std::memcpy(name, mName, static_cast<std::size_t>(mName[0]) + 1);
}

void CPImExDialog::ClearColumns() {
    while (CountColumns() > 0)
        RemoveColumn(1);
}

bool CPImExDialog::HasNamesInFirstLine() {
    return mNamesInFirstLine;
}

void CPImExDialog::SetOkButtonTitle(ConstStringPtr title) {
    CPDialogControlItem ok(this, kOk);
    ok.SetControlTitle(title);
}

bool CPImExDialog::ReadFormatHandle(Handle block) {
    return ReadFormat(HandleData(block), GetHandleSize(block));
}

bool CPImExDialog::ReadFormat(const void* text, std::uint32_t length) {
    const std::vector<FormatLine> lines =
        text != nullptr ? ParseFormat(static_cast<const unsigned char*>(text), length) : std::vector<FormatLine>{};
    // The names line is written only for a set flag, so its absence has to mean false.
    mNamesInFirstLine = false;
    ClearColumns();
    std::int16_t column = 0;
    for (const FormatLine& line : lines) {
        if (line.key == kNamesLine) {
            mNamesInFirstLine = true;
        } else if (line.key == kColumnKey) {
            // Columns without a name are counted too, so that the others keep their place: after
            // one empty column, the next name goes in as column 2.
            ++column;
            // A missing flag counts as no, as does a text starting with n in either case; other
            // texts count as yes.
            const bool flag = !line.flag.empty() && line.flag[0] != 'n' && line.flag[0] != 'N';
            Str255 name;
            ToPString(line.name, name);
            if (!AddColumn(column, name, flag))
                return false;
        }
    }
    return true;
}

Handle CPImExDialog::WriteFormat() {
    std::string text;
    if (mNamesInFirstLine)
        text.append(kNamesLine).push_back(static_cast<char>(kCR));
    const std::int16_t count = CountColumns();
    for (std::int16_t n = 1; n <= count; ++n) {
        text.append(kColumnKey);
        Str255 name{};
        bool flag = false;
        GetColumn(n, name, flag);
        // A column without a name is written as the key alone; its flag is dropped and reads back
        // as false.
        if (name[0] != 0) {
            text.push_back(static_cast<char>(kTab));
            text.append(reinterpret_cast<const char*>(name + 1), name[0]);
            text.push_back(static_cast<char>(kTab));
            text.push_back(flag ? 'Y' : 'N');
        }
        text.push_back(static_cast<char>(kCR));
    }
    Handle block = NewHandleChecked(static_cast<std::uint32_t>(text.size()));
    if (!text.empty())
        std::memcpy(HandleData(block), text.data(), text.size());
    return block;
}

bool CPImExDialog::LoadFormat() {
    const OSType types[] = {kTextType};
    CPFileSpec chosen;
    if (!ChooseFileToSelect(CPPString::FromStringList(kFormatList, kFormatPrompt), nullptr, types, 1, chosen))
        return true;
    try {
        CPFileStream file = CPFileStream::FromFileSpec(chosen);
        file.Open(CPFileStream::kRead);
        std::uint32_t length = file.GetSize();
        OwnedHandle block(NewHandleChecked(length));
        if (length > 0)
            file.Read(HandleData(block.get()), length);
        // ReadFormatHandle takes the length from the block, so the block is set to the length as
        // it stands after the read.
        SetHandleSizeChecked(block.get(), length);
        file.Close();
        const bool taken = ReadFormatHandle(block.get());
        // A damaged file throws before this and leaves the title as it was; a format taken in part
        // still changes it.
        SetTitle(GetFileSpecName(chosen, true));
        return taken;
    } catch (...) {
        ReportFormatFailure(kCannotLoad, kCannotLoad);
        return true;
    }
}

void CPImExDialog::SaveFormat() {
    CPFileSpec chosen;
    bool replace = false;
    if (!ChooseSaveFile(CPPString::FromStringList(kFormatList, kFormatPrompt), CPPString(), nullptr, kTextType, chosen,
                        replace, 0))
        return;
    try {
        // The text is built before the file is created, so a failure in collecting the columns
        // leaves an existing file untouched.
        OwnedHandle block(WriteFormat());
        CPFileStream file = CPFileStream::FromFileSpec(chosen);
        // The chooser had the user confirm the replacement of an existing file.
        file.Create(kTextCreator, kTextType, true, false);
        file.Open(CPFileStream::kWrite);
        std::uint32_t length = GetHandleSize(block.get());
        if (length > 0)
            file.Write(HandleData(block.get()), length);
        file.Close();
        SetTitle(GetFileSpecName(chosen, true));
    } catch (...) {
        ReportFormatFailure(kCannotSaveCoded, kCannotSave);
    }
}

// The structure over the dialog.

CPImExDlgStructure::CPImExDlgStructure(CPImExDialog* dialog) : CPImExStructure(true), mDialog(dialog) {}

bool CPImExDlgStructure::HasNamesInFirstLine() {
    return mDialog->HasNamesInFirstLine();
}

std::int16_t CPImExDlgStructure::CountFields() {
    return mDialog->CountColumns();
}

bool CPImExDlgStructure::GetFieldName(std::int16_t column, StringPtr name, bool& inUse) {
    // Both results are set before the range test, so a column outside 1 to the count gives an
    // empty name and false, not the caller's old values.
    name[0] = 0;
    inUse = false;
    if (column < 1 || column > mDialog->CountColumns())
        return false;
    mDialog->GetColumn(column, name, inUse);
    return true;
}

bool CPImExDlgStructure::FindField(ConstStringPtr name, std::int16_t& column, bool& inUse) {
    return mDialog->FindColumn(name, column, inUse);
}
