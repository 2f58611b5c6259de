/*
 * Recognizes and imports a CSV statement whose heading states the account's kind and balance. The
 * same strict header reader serves detection and import, and it leaves the stream at the first
 * operation, so it must run before the operation reader. A layout that does not fit answers false,
 * while an unreadable date or amount throws; detection turns both into a no, and import lets the
 * exception through. Operations go to the import frame in file order.
 */
#include "app/exchange/bankimport/formats/AccountKindCsvStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/StatementFields.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

namespace {

// Every field this layout uses is Windows text.
bool ReadWindowsField(CPFormattedStream& stream, StatementField& field, bool inner) {
    // The inner reader is chosen where the layout expects another field in the same record.
    if (!(inner ? ReadInnerStatementField(stream, field) : ReadStatementField(stream, field)))
        return false;
    // Converted in place, so the titles below can be compared as Mac Roman and the labels are
    // stored that way.
    WindowsToMacPString(field.text);
    return true;
}

double ReadAccountKindAmount(ConstStringPtr text) {
    double value = 0.0;
    if (!PStringToDouble(text, value))
        throw CPException::FromStringList(258, 11);
    return value;
}

void ReadAccountKindDate(ConstStringPtr text, CPDate& date) {
    if (!TextToCPDate(text, date, false))
        throw CPException::FromStringList(258, 9);
}

// A field that already closed its record must not skip again, or the next record would be lost.
void SkipAccountKindRest(CPFormattedStream& stream, const StatementField& field) {
    if (!field.endOfRecord)
        SkipStatementRecordRest(stream);
}

}  // namespace

// Walks the heading record by record: heading, account number and text, kind, balance date,
// balance with currency, one ignored record, column titles. On false, the header may be partly
// filled.
bool ReadAccountKindCsvHeader(AccountKindCsvReader& reader, AccountKindCsvHeader& header) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    if (!ReadWindowsField(stream, field, false))
        return false;
    CopyPString(header.heading, field.text, 255);
    TrimBlanks(header.heading);
    SkipAccountKindRest(stream, field);
    if (!ReadWindowsField(stream, field, true))
        return false;
    CopyPString(header.accountNumber, field.text, 255);
    TrimBlanks(header.accountNumber);
    if (!ReadWindowsField(stream, field, false))
        return false;
    CopyPString(header.accountText, field.text, 255);
    TrimBlanks(header.accountText);
    SkipAccountKindRest(stream, field);
    if (!ReadWindowsField(stream, field, false) ||
        !(StatementTextIs(field.text, "CTE ENTR") || StatementTextIs(field.text, "CTE PART")))
        return false;
    SkipAccountKindRest(stream, field);
    if (!ReadWindowsField(stream, field, true) || !StatementTextIs(field.text, "Solde au") ||
        !ReadWindowsField(stream, field, false))
        return false;
    ReadAccountKindDate(field.text, header.balanceDate);
    SkipAccountKindRest(stream, field);
    if (!ReadWindowsField(stream, field, true) || !StatementTextIs(field.text, "Solde") ||
        !ReadWindowsField(stream, field, true))
        return false;
    header.balance = ReadAccountKindAmount(field.text);
    if (!ReadWindowsField(stream, field, false))
        return false;
    header.currency = PStringToOSType(field.text);
    SkipAccountKindRest(stream, field);
    // The record between the balance and the titles is skipped unread, but it must exist.
    if (StatementAtEnd(stream))
        return false;
    SkipStatementRecordRest(stream);
    // Some literals are broken after the escape because a following letter such as the b of "bit"
    // would be read as another hexadecimal digit.
    static const char* const kTitles[] = {"Date",   "Nature de l'op\x8e" "ration", "D\x8e" "bit", "Cr\x8e" "dit",
                                          "Monnaie", "Date de valeur",           "Libell\x8e interbancaire"};
    for (int index = 0; index < 7; ++index) {
        if (!ReadWindowsField(stream, field, index < 6) || !StatementTextIs(field.text, kTitles[index]))
            return false;
    }
    // The seventh title must close its record, so a file with an eighth column is refused.
    return field.endOfRecord;
}

// Answers false at the end of the file or at a record cut short. The operation is cleared first,
// so nothing carries over from the one before.
bool ReadAccountKindCsvOperation(AccountKindCsvReader& reader, AccountKindCsvOperation& operation) {
    operation = AccountKindCsvOperation();
    CPFormattedStream& stream = *reader.stream;
    StatementField first;
    for (;;) {
        if (!ReadWindowsField(stream, first, true) || first.endOfStream)
            return false;
        // A record with an empty first field is skipped, not taken as the end.
        if (first.text[0] != 0)
            break;
        SkipStatementRecordRest(stream);
    }
    ReadAccountKindDate(first.text, operation.date);
    StatementField fields[5];
    for (StatementField& field : fields)
        if (!ReadWindowsField(stream, field, true) || field.endOfStream)
            return false;
    CopyPString(operation.label, fields[0].text, 255);
    TrimBlanks(operation.label);
    // Debit and credit are added with the signs the file gives them: -45.20 and 0 make -45.20.
    operation.amount = ReadAccountKindAmount(fields[1].text) + ReadAccountKindAmount(fields[2].text);
    operation.currency = PStringToOSType(fields[3].text);
    StatementField last;
    // Read without conversion, since its text is not used; only its end of record matters.
    if (!ReadStatementField(stream, last))
        return false;
    SkipAccountKindRest(stream, last);
    return true;
}

bool IsAccountKindCsvFile(const CPFileSpec& file, CPFormattedStream& stream) {
    try {
        // The name is tested first, so files with another extension are not read at all.
        if (!FileSpecNameEndsWith(file, CPPString::FromCString(".csv").GetPtr(), false))
            return false;
        stream.SetPosition(0, CPStream::kFromStart);
        AccountKindCsvReader reader(stream);
        AccountKindCsvHeader header;
        const bool yes = ReadAccountKindCsvHeader(reader, header);
        // Rewound so that whoever reads the stream next starts at the beginning.
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

void ImportAccountKindCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    AccountKindCsvReader reader(input);
    QLRCompteBanqueInfos bank;
    module.GetCompte().GetBanqueInfos(bank);
    QLRImportFrame frame(module, store);
    input.SetPosition(0, CPStream::kFromStart);
    AccountKindCsvHeader header;
    // The header must be read first, as the account test uses its number. An account without a
    // recorded number accepts the file; otherwise the numbers must match, or one must be found
    // within the other.
    if (ReadAccountKindCsvHeader(reader, header) &&
        (bank.numeroCompte[0] == 0 || SameAccountNumber(header.accountNumber, bank.numeroCompte) ||
         FindPString(header.accountNumber, bank.numeroCompte, true) != 0)) {
        frame.BeginCardLines(nullptr);
        AccountKindCsvOperation operation;
        while (ReadAccountKindCsvOperation(reader, operation))
            frame.AddLine(operation.date, operation.label, operation.amount, nullptr, true);
        // The balance is filed under today's date, not under the date read from the header.
        module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()), header.balance);
    }
    // Also reached when the file was refused; the frame then closes without any line.
    frame.Finish();
}

bool DetectAccountKindCsvStatement(QLRStatementSource& source) {
    return IsAccountKindCsvFile(source.spec, source.separated);
}

// Does not depend on detection having run: the import rewinds the stream and reads the header
// itself.
void ImportAccountKindCsvStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportAccountKindCsvFile(module, store, source.separated);
}
