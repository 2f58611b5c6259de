/*
 * Imports a semicolon statement in two passes over one stream. The header pass runs through the
 * records for the latest balance and its account, then returns to just after the heading record;
 * the second pass assembles operations from there and hands them one by one to the import frame.
 * Both rest on one record reader, which tells a full record from the end text and from anything
 * else. The stream's position carries the state between calls, so the header has to be read before
 * the first operation.
 */
#include "app/exchange/bankimport/formats/RecordCodeCsvStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "app/exchange/bankimport/formats/StatementFields.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

#include <array>

namespace {

using RecordCodeFields = std::array<StatementField, 20>;

// kNone covers both a stream at its end and a record of fewer than twenty fields.
enum class RecordCodeRead { kRecord, kEndText, kNone };

// Converts a copy, so the field keeps the bytes read. The Windows é, 0xE9, becomes the Mac 0x8E
// that the end text is written with; unconverted, the two would not match.
void RecordCodeWindowsText(const StatementField& field, StringPtr text) {
    CopyPString(text, field.text, 255);
    WindowsToMacPString(text);
}

// Twenty fields, the last ending the record; a record of another width stops the import, and one
// the file's end cuts short is refused.
RecordCodeRead ReadRecordCodeRecord(CPCSVStream& stream, RecordCodeFields& fields) {
    for (std::size_t index = 0; index < fields.size(); ++index) {
        StatementField& field = fields[index];
        if (!ReadStatementField(stream, field))
            return RecordCodeRead::kNone;
        // Tested before the width, since the end text need not be followed by nineteen more
        // fields.
        if (index == 0) {
            Str255 text;
            RecordCodeWindowsText(field, text);
            if (EqualPStrings(text, CPPString::FromCString("Fin du Relev\x8e").GetPtr(), false))
                return RecordCodeRead::kEndText;
        }
        if (index < 19 && field.lineUnended)
            RefuseDamagedStatement();
        // A line of 12 fields ends at index 11 and gives kNone; one of 21 has not ended at index
        // 19 and throws.
        if (index < 19 && (field.endOfRecord || field.endOfStream))
            return RecordCodeRead::kNone;
        if (index == 19 && !field.endOfRecord)
            throw CPException::FromStringList(258, 18);
    }
    return RecordCodeRead::kRecord;
}

std::int32_t RecordCodeOf(const RecordCodeFields& fields) {
    Str255 text;
    RecordCodeWindowsText(fields[0], text);
    return PStringToNum(text);
}

CPDate RecordCodeDate(const StatementField& field) {
    Str255 text;
    RecordCodeWindowsText(field, text);
    CPDate date = 0;
    if (!TextToCPDate(text, date, false))
        throw CPException::FromStringList(258, 9);
    return date;
}

double RecordCodeAmount(const StatementField& field) {
    Str255 text;
    RecordCodeWindowsText(field, text);
    double value = 0.0;
    if (!PStringToDouble(text, value))
        throw CPException::FromStringList(258, 11);
    return value;
}

OSType RecordCodeCurrency(const StatementField& field) {
    Str255 text;
    RecordCodeWindowsText(field, text);
    return PStringToOSType(text);
}

}  // namespace

RecordCodeCsvReader::RecordCodeCsvReader(CPCSVStream& input) : stream(&input) { input.SetSeparator(';'); }

bool ReadRecordCodeCsvHeader(RecordCodeCsvReader& reader, RecordCodeCsvHeader& header) {
    CPCSVStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    RecordCodeFields fields;
    if (ReadRecordCodeRecord(stream, fields) != RecordCodeRead::kRecord)
        return false;
    const std::uint32_t firstRecord = stream.GetPosition();
    bool found = false;
    // This pass comes before any line is added, so a record too wide, or cut by the file's end,
    // that it meets stops the import with nothing added. An operation's unreadable date or amount
    // shows up only in the second pass.
    while (ReadRecordCodeRecord(stream, fields) == RecordCodeRead::kRecord) {
        if (RecordCodeOf(fields) != 7)
            continue;
        const CPDate date = RecordCodeDate(fields[9]);
        const double balance = RecordCodeAmount(fields[17]);
        // A later date replaces the balance kept, an equal one does not: of balances dated the
        // 3rd, the 10th and the 10th, the first of the 10th stays. The flag lets the first one in
        // whatever its date.
        if (!found || CompareCPDates(date, header.balanceDate, false) > 0) {
            CopyPString(header.account, fields[7].text, 255);
            header.balance = balance;
            header.balanceDate = date;
            header.currency = RecordCodeCurrency(fields[4]);
            found = true;
        }
    }
    stream.SetPosition(static_cast<std::int32_t>(firstRecord), CPStream::kFromStart);
    return found;
}

bool ReadRecordCodeCsvOperation(RecordCodeCsvReader& reader, RecordCodeCsvOperation& operation) {
    operation = RecordCodeCsvOperation();
    CPCSVStream& stream = *reader.stream;
    bool building = false;
    for (;;) {
        const std::uint32_t start = stream.GetPosition();
        RecordCodeFields fields;
        const RecordCodeRead read = ReadRecordCodeRecord(stream, fields);
        if (read == RecordCodeRead::kEndText) {
            // The end of the statement stays the end for the calls that follow.
            stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
            return building;
        }
        if (read != RecordCodeRead::kRecord)
            return building;
        const std::int32_t code = RecordCodeOf(fields);
        if (code == 4) {
            // Only the next operation shows that this one is complete; stepping back leaves it for
            // the next call. Codes 4, 5, 5, 4 give one operation with two continuations, then
            // another.
            if (building) {
                stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
                return true;
            }
            CopyPString(operation.label, fields[12].text, 255);
            TrimBlanks(operation.label);
            Str255 number;
            // Trimmed at full length first: the number holds a length byte and 7 characters, which
            // blanks would otherwise use up.
            CopyPString(number, fields[14].text, 255);
            TrimBlanks(number);
            CopyPString(operation.number, number, 7);
            operation.currency = RecordCodeCurrency(fields[4]);
            operation.date = RecordCodeDate(fields[9]);
            operation.amount = RecordCodeAmount(fields[17]);
            building = true;
        } else if (code == 5 && building) {
            // The first byte of the join is its length, 2. "LOYER" continued by "MARS" becomes
            // "LOYER, MARS"; an empty label takes the continuation without a comma.
            if (operation.label[0] != 0) {
                static const unsigned char kJoin[] = "\x02, ";
                AppendPString(operation.label, kJoin);
            }
            AppendPString(operation.label, fields[12].text);
        }
    }
}

bool IsRecordCodeCsvFile(const CPFileSpec& file, CPCSVStream& stream) {
    // An exception while probing, such as the refusal of a cut first line, answers that the file
    // is not of this layout.
    try {
        stream.SetSeparator(';');
        if (!FileSpecNameEndsWith(file, CPPString::FromCString(".csv").GetPtr(), false))
            return false;
        stream.SetPosition(0, CPStream::kFromStart);
        StatementField first;
        bool yes = ReadInnerStatementField(stream, first) && !first.endOfStream;
        if (yes) {
            Str255 text;
            RecordCodeWindowsText(first, text);
            yes = StatementTextIs(text, "Code Enregistrement");
        }
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

void ImportRecordCodeCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    RecordCodeCsvReader reader(input);
    QLRCompteBanqueInfos bank;
    module.GetCompte().GetBanqueInfos(bank);
    QLRImportFrame frame(module, store);
    input.SetPosition(0, CPStream::kFromStart);
    RecordCodeCsvHeader header;
    // Without an account number in the bank details, a statement of any account is taken. With
    // one, another account's statement adds neither lines nor balance, yet the frame is still
    // finished.
    if (ReadRecordCodeCsvHeader(reader, header) &&
        (bank.numeroCompte[0] == 0 || SameAccountNumber(header.account, bank.numeroCompte))) {
        frame.BeginCardLines(nullptr);
        RecordCodeCsvOperation operation;
        while (ReadRecordCodeCsvOperation(reader, operation))
            frame.AddLine(operation.date, operation.label, operation.amount, operation.number, true);
        module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()), header.balance);
    }
    frame.Finish();
}

bool DetectRecordCodeCsvStatement(QLRStatementSource& source) {
    return IsRecordCodeCsvFile(source.spec, source.separated);
}

void ImportRecordCodeCsvStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportRecordCodeCsvFile(module, store, source.separated);
}
