/*
 * Turns operations into tab-and-CR text for the clipboard and such text back into operations. A
 * copy runs each operation through a column structure into a memory stream, whose handle then goes
 * to the clipboard. A paste puts the kept text in the same kind of stream, settles which operation
 * field each column feeds, then adds one operation per record through the action, so that a single
 * undo takes them all back. The read position of that stream is shared between the steps, so it
 * has to be back at the start before the records are read.
 */
#include "app/account/actions/QLRCompteClipboardActions.h"

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteActionTexts.h"
#include "framework/dialogs/CPExportDialog.h"
#include "framework/dialogs/CPImExDialog.h"
#include "framework/dialogs/CPImportDialog.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/lists/CPClipboard.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/descriptors/OperationDescriptors.h"
#include "platform/input/KeyModifiers.h"

#include <memory>

namespace {

constexpr OSType kTextType = FourCC("TEXT");
// List 375 items 44 and 45: "Format de copie", "Copier".
constexpr std::int16_t kCopyFormatTitle = 44;
constexpr std::int16_t kCopyButton = 45;
// Items 46 and 47: "Format de collage", "Coller".
constexpr std::int16_t kPasteFormatTitle = 46;
constexpr std::int16_t kPasteButton = 47;
// List 406 items 5 and 4: "Annuler Coller", "Refaire Coller"; list 353 item 28, the question.
constexpr std::int16_t kPasteQuestion = 28;
// List 351 entry 35: "Impossible d'ajouter l'opération ^1 à une date antérieure à la date de
// verrouillage."
// "Ligne ^1 non collée : le champ ^2 est incorrect."
const char kFaultyLine[] = "Ligne ^1 non coll\x8E" "e\xCA: le champ \xC7\xCA^2\xCA\xC8 est incorrect.";

// A line of the columns' field names.
void WriteNames(CPImExStructure& columns, CPFormattedStream& text) {
    const std::int16_t count = columns.CountFields();
    for (std::int16_t column = 1; column <= count; ++column) {
        Str255 name;
        bool inUse = false;
        columns.GetFieldName(column, name, inUse);
        // The flag is true for the last column alone, which closes the record; with three columns
        // it goes false, false, true.
        text.WriteField(name, column == count);
    }
}

// One record's fields; false at the end of the text.
bool ReadLine(CPFormattedStream& text, std::vector<CPPString>& fields) {
    fields.clear();
    // Tested before reading, since the loop below stores at least one field: after a final CR the
    // position equals the size, and without the test one more record with a single empty field
    // would come out.
    if (text.GetPosition() >= text.GetSize())
        return false;
    bool endOfRecord = false;
    while (!endOfRecord) {
        Str255 field;
        const bool atEnd = text.ReadField(field, endOfRecord);
        fields.push_back(CPPString::FromPString(field));
        // The text may end without a CR; the fields read so far still make a record, and the next
        // call returns false.
        if (atEnd)
            break;
    }
    return true;
}

void TellFaultyLine(std::int32_t line, ConstStringPtr fieldName) {
    CPPString text = CPPString::FromCString(kFaultyLine);
    Str255 number;
    NumToPString(line, number);
    ReplaceParam(text, 1, number);
    ReplaceParam(text, 2, fieldName);
    ShowWarningAlert(text);
}

}  // namespace

void CopyOperationsToClipboard(QLRCompte& compte, const std::vector<std::uint32_t>& positions) {
    QLROpDataStructure descriptor(&compte);
    CPHandleStream stream(true, true);
    CPQuotedTabCrStream text(stream);
    // Declared before the columns, which are built on a raw pointer to it: locals go in reverse
    // order, so the dialog outlives them.
    std::unique_ptr<CPExportDialog> dialog;
    std::unique_ptr<CPImExStructure> columns;
    if ((GetCurrentKeyModifiers() & platform::key_modifier::kOption) != 0) {
        dialog = std::make_unique<CPExportDialog>(CPPString::FromStringList(qlr_action_texts::kFormatTexts, kCopyFormatTitle));
        dialog->UseEveryField(descriptor);
        dialog->SetNamesInFirstLineFixed(false);
        dialog->SetOkButtonTitle(CPPString::FromStringList(qlr_action_texts::kFormatTexts, kCopyButton));
        if (!dialog->Run())
            return;
        columns = std::make_unique<CPImExDlgStructure>(dialog.get());
    } else {
        columns = std::make_unique<CPImExStructure>(&descriptor, true);
    }
    if (columns->HasNamesInFirstLine())
        WriteNames(*columns, text);
    for (std::uint32_t position : positions) {
        Operation operation;
        compte.GetOperation(position, operation);
        compte.ExportOperationFields(operation, *columns, text);
    }
    CopyHandleToClipboard(kTextType, stream.GetHandle());
}

bool ChooseOperationColumns(QLRCompte& compte, CPImportDialog& dialog, CPFormattedStream& text,
                            std::vector<std::int16_t>& fields, bool& namesLine) {
    QLROpDataStructure descriptor(&compte);
    const bool chosen = dialog.RunOverText(text, descriptor);
    // Rewound before the answer is looked at, so that the caller finds the text at its start after
    // a cancel too.
    text.SetPosition(0, CPStream::kFromStart);
    if (!chosen)
        return false;
    CPImExDlgStructure columns(&dialog);
    namesLine = columns.HasNamesInFirstLine();
    fields.clear();
    // One entry is stored for each column, linked or not, since AddOperationLines matches values
    // to fields by index: with the second of three columns unlinked the result has the form {a, 0,
    // b}.
    for (std::int16_t column = 1; column <= columns.CountFields(); ++column) {
        Str255 name;
        bool inUse = false;
        std::int16_t n = 0;
        if (!columns.GetFieldName(column, name, inUse) || !inUse || !descriptor.FindFieldByName(name, n))
            n = 0;
        fields.push_back(n);
    }
    return true;
}

bool AddOperationOrTell(QLRCompteAction& action, Operation& operation, std::uint32_t& position) {
    // Asked before adding, so a refused operation leaves no step in the action and `position` as
    // it was.
    if (!action.GetCompte().CanAddOperation(operation)) {
        // The store's refusal in its own words; the line is left.
        CPPString refusal = CPPString::FromStringList(qlr_action_texts::kDocumentErrors, qlr_action_texts::kAddLocked);
        ReplaceParam(refusal, 1, operation.libelle);
        ShowWarningAlert(refusal);
        return false;
    }
    action.AddOperation(operation, position);
    return true;
}

std::vector<std::uint32_t> AddOperationLines(QLRCompteAction& action, CPFormattedStream& text,
                                             const std::vector<std::int16_t>* chosen, bool namesLine) {
    std::vector<std::uint32_t> added;
    QLRCompte& compte = action.GetCompte();
    QLROpDataStructure descriptor(&compte);
    // The fields of the columns: as chosen, or named by the first line, else the operation's in
    // order.
    std::vector<std::int16_t> fields;
    // True when the first record holds names rather than data. Without chosen columns, a single
    // name that matches no field makes it false, and the whole line is then taken as an operation.
    bool named = true;
    if (chosen != nullptr) {
        fields = *chosen;
        named = namesLine;
    }
    std::vector<CPPString> line;
    std::int32_t lineNumber = 0;
    if (!ReadLine(text, line))
        return added;
    ++lineNumber;
    if (chosen == nullptr) {
        for (const CPPString& name : line) {
            std::int16_t n = 0;
            named = named && descriptor.FindFieldByName(name, n);
            fields.push_back(n);
        }
        if (!named) {
            fields.clear();
            for (std::int16_t n = 1; n <= descriptor.GetFieldCount(); ++n)
                fields.push_back(n);
        }
    }

    QLRCompte::ChangesGuard batch(compte);
    // With names, the record in `line` is used up and the loop starts by reading the next one;
    // without them, that record is the first operation and must not be read past.
    for (bool more = named ? ReadLine(text, line) : true; more; more = ReadLine(text, line)) {
        if (named)
            ++lineNumber;
        Operation operation;
        operation.InitFromDefaults(compte, false);
        bool read = true;
        // A short record leaves the remaining fields at the account's defaults, and values beyond
        // the known columns are ignored. The loop stops at the first bad field, so a line gives
        // one such message at most.
        for (std::size_t column = 0; column < line.size() && column < fields.size() && read; ++column) {
            const std::int16_t n = fields[column];
            // The split-line count is the store's.
            if (n <= 0 || n == qlr_op_field::kSousOpsNbr)
                continue;
            Str255 value;
            CopyPString(value, line[column], 255);
            try {
                descriptor.SetFieldText(&operation, n, value);
            } catch (...) {
                Str255 name;
                descriptor.GetFieldName(n, name);
                TellFaultyLine(lineNumber, name);
                read = false;
            }
        }
        if (!named)
            ++lineNumber;
        std::uint32_t position = 0;
        if (read && AddOperationOrTell(action, operation, position))
            added.push_back(position);
    }
    return added;
}

QLRCompteListPasteAction::QLRCompteListPasteAction(QLRCompte& compte, std::string text, bool chooseFormat)
    : QLRCompteAction(qlr_action_texts::kListTexts, 5, qlr_action_texts::kListTexts, 4, compte), mText(std::move(text)),
      mChooseFormat(chooseFormat) {}

bool QLRCompteListPasteAction::Do() {
    if (mText.empty() || !AskOkCancelRes(qlr_action_texts::kListMessages, kPasteQuestion))
        return false;
    CPHandleStream stream(true, true);
    stream.WriteData(mText.data(), static_cast<std::uint32_t>(mText.size()));
    // Writing leaves the position at the end, where ReadLine would report no record at all.
    stream.SetPosition(0, CPStream::kFromStart);
    CPQuotedTabCrStream text(stream);
    std::vector<std::int16_t> fields;
    bool named = true;
    if (mChooseFormat) {
        CPImportDialog dialog(CPPString::FromStringList(qlr_action_texts::kFormatTexts, kPasteFormatTitle));
        dialog.SetOkButtonTitle(CPPString::FromStringList(qlr_action_texts::kFormatTexts, kPasteButton));
        if (!ChooseOperationColumns(GetCompte(), dialog, text, fields, named))
            return false;
    }
    mAdded = AddOperationLines(*this, text, mChooseFormat ? &fields : nullptr, named);
    // False when no line could be added, as no step was recorded.
    return CountSteps() != 0;
}
