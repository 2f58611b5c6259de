/*
 * Reads statements whose header is a run of key and value records and imports their lines as
 * account operations or as card lines. The header reader tells the two kinds apart, notes whether
 * the records have a fourth field, and leaves the stream at the first operation. The operation
 * reader depends on that header and on that position, so it must come after it. Detection reads
 * the header only and takes any exception as a refusal. The tab and semicolon variants share all
 * of this code and differ only in the stream they pass.
 */
#include "app/exchange/bankimport/formats/KeyValueStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/StatementFields.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

#include <initializer_list>

namespace {

bool KeyValueAtEnd(KeyValueCsvReader& reader) { return reader.stream->GetPosition() >= reader.stream->GetSize(); }

// Works on a trimmed copy, so the caller's text keeps its blanks.
bool KeyValueIsOneOf(ConstStringPtr text, std::initializer_list<const char*> words) {
    Str255 trimmed;
    CopyPString(trimmed, text, 255);
    TrimBlanks(trimmed);
    for (const char* word : words)
        if (EqualPStrings(trimmed, CPPString::FromCString(word).GetPtr(), false))
            return true;
    return false;
}

// A record of two fields: the key (empty records passed over) and its value.
bool ReadKeyValueRecord(KeyValueCsvReader& reader, StringPtr key, StringPtr value) {
    // The key must not end its record and the value must: a key alone, a record of three fields or
    // a file that ends after the key gives false. The end is tested before each read.
    bool endOfRecord = false;
    if (KeyValueAtEnd(reader) || SkipEmptyCsvRecords(reader, key, endOfRecord) || endOfRecord ||
        KeyValueAtEnd(reader))
        return false;
    reader.stream->ReadField(value, endOfRecord);
    return endOfRecord;
}

// Only the digits, "," and "-" of an amount, read as a number.
double ReadKeyValueAmount(ConstStringPtr text) {
    // Currency letters, blanks and grouping points fall away: "1.234,56 EUR" is kept as "1234,56".
    // The result cannot outgrow its buffer, being at most as long as the source.
    Str255 kept = {0};
    for (int index = 1; index <= text[0]; ++index) {
        const unsigned char c = text[index];
        if ((c >= '0' && c <= '9') || c == ',' || c == '-')
            kept[++kept[0]] = c;
    }
    double value = 0.0;
    // During detection IsKeyValueCsvFile catches this and answers no; during an import it goes on
    // to the caller of ImportKeyValueCsvFile.
    if (!PStringToDouble(kept, value))
        throw CPException::FromStringList(258, 11);
    return value;
}

bool BeginsLoosely(ConstStringPtr text, const char* prefix) {
    return PStringBeginsWith(text, CPPString::FromCString(prefix).GetPtr(), false);
}

// Fields up to one that ends its record and is not empty; true at the end of the stream.
bool PassKeyValueRecordRest(KeyValueCsvReader& reader) {
    for (;;) {
        if (KeyValueAtEnd(reader))
            return true;
        Str255 field;
        bool endOfRecord = false;
        reader.stream->ReadField(field, endOfRecord);
        if (endOfRecord && field[0] != 0)
            return KeyValueAtEnd(reader);
    }
}

}  // namespace

// The field that stops the loop is already consumed, so the caller must go on from `field` and
// `endOfRecord` and not read it again. An empty field that does not end its record stops the loop
// too, as it belongs to a record with more cells.
bool SkipEmptyCsvRecords(KeyValueCsvReader& reader, StringPtr field, bool& endOfRecord) {
    for (;;) {
        const bool atEnd = reader.stream->ReadField(field, endOfRecord);
        if (field[0] != 0 || !endOfRecord || atEnd)
            return atEnd && field[0] == 0 && endOfRecord;
    }
}

// An account header has five records, the last holding the balance, then perhaps one more record,
// then the titles. A card header has three records and no balance that is kept, then free records
// up to the titles.
bool ReadKeyValueCsvHeader(KeyValueCsvReader& reader, KeyValueCsvHeader& header) {
    header = KeyValueCsvHeader();
    reader.stream->SetPosition(0, CPStream::kFromStart);
    Str255 key;
    Str255 value;
    // The accented letter is accepted in three encodings: 8E is Mac Roman, E9 is Windows Latin and
    // C3 A9 is UTF-8.
    if (!ReadKeyValueRecord(reader, key, value) ||
        !KeyValueIsOneOf(key, {"Num Compte", "Num\x8e" "ro Compte", "Num\xe9" "ro Compte", "Num\xc3\xa9" "ro Compte"}))
        return false;
    CopyPString(header.account, value, 255);
    TrimBlanks(header.account);
    if (!ReadKeyValueRecord(reader, key, value) || !KeyValueIsOneOf(key, {"Libell\x8e", "Type"}))
        return false;
    if (BeginsLoosely(value, "Encours carte") || BeginsLoosely(value, "Carte")) {
        header.isCard = 1;
        if (!ReadKeyValueRecord(reader, key, value))
            return false;
        // Passes records until one begins with "Date". Reaching the end of the file before that
        // refuses the header.
        for (;;) {
            Str255 first;
            bool endOfRecord = false;
            if (KeyValueAtEnd(reader) || SkipEmptyCsvRecords(reader, first, endOfRecord))
                return false;
            const bool isTitle = KeyValueIsOneOf(first, {"Date"});
            // The rest of the record is passed before isTitle is looked at, so the title record is
            // consumed as well and the stream stands at the first card line. A file that ends
            // right after its titles is still accepted, as a card without lines.
            if (!endOfRecord && PassKeyValueRecordRest(reader) && !isTitle)
                return false;
            if (isTitle)
                return true;
        }
    }
    // Records 1 and 2 were the account and its label; 3 and 4 are read over, and the value left by
    // record 5 is the balance.
    for (int record = 3; record <= 5; ++record)
        if (!ReadKeyValueRecord(reader, key, value))
            return false;
    header.balance = ReadKeyValueAmount(value);
    Str255 first;
    bool endOfRecord = false;
    if (KeyValueAtEnd(reader) || SkipEmptyCsvRecords(reader, first, endOfRecord) || endOfRecord)
        return false;
    int titleFields = 3;
    if (KeyValueIsOneOf(first, {"Date"})) {
        header.extraColumn = 0;
    } else {
        // A first field other than "Date" is the key of one more record: its value must end that
        // record, and the field found next is the first of four titles.
        header.extraColumn = 1;
        titleFields = 4;
        if (KeyValueAtEnd(reader))
            return false;
        reader.stream->ReadField(value, endOfRecord);
        if (!endOfRecord || KeyValueAtEnd(reader) || SkipEmptyCsvRecords(reader, first, endOfRecord) || endOfRecord)
            return false;
    }
    bool atEnd = false;
    // Starts at 2 because the first title has been read. The record must end exactly at the last
    // title: with three titles, field 2 must not end it and field 3 must.
    for (int field = 2; field <= titleFields; ++field) {
        if (KeyValueAtEnd(reader))
            return false;
        atEnd = reader.stream->ReadField(value, endOfRecord);
        if (endOfRecord != (field == titleFields))
            return false;
    }
    // Unlike a card header, an account header that is the end of the file is refused.
    return !atEnd;
}

// False ends the import loop quietly, while an unreadable amount or date throws. The header
// decides whether three or four cells are expected.
bool ReadKeyValueCsvOperation(KeyValueCsvReader& reader, const KeyValueCsvHeader& header,
                              KeyValueCsvOperation& operation) {
    operation = KeyValueCsvOperation();
    CPFormattedStream& stream = *reader.stream;
    StatementField date;
    // Empty records passed over.
    do {
        if (!ReadStatementField(stream, date))
            return false;
    } while (date.text[0] == 0 && date.endOfRecord && !date.endOfStream);
    // The cells that follow the date on its line: the file ending there cut the line short.
    if (date.lineUnended)
        RefuseDamagedStatement();
    StatementField label;
    StatementField amount;
    StatementField extra;
    if (date.endOfRecord || !ReadInnerStatementField(stream, label))
        return false;
    // The fourth cell is read to reach the end of the record, but its text is not used.
    if (header.extraColumn) {
        if (!ReadInnerStatementField(stream, amount) || !ReadStatementField(stream, extra) || !extra.endOfRecord)
            return false;
    } else if (!ReadStatementField(stream, amount) || !amount.endOfRecord) {
        return false;
    }
    // Line breaks inside a label become blanks before the trimming, so those at either end
    // disappear with it.
    for (int index = 1; index <= label.text[0]; ++index)
        if (label.text[index] == '\r' || label.text[index] == '\n')
            label.text[index] = ' ';
    TrimBlanks(label.text);
    WindowsToMacPString(label.text);
    CopyPString(operation.label, label.text, 255);
    TrimBlanks(amount.text);
    operation.amount = ReadKeyValueAmount(amount.text);
    TrimBlanks(date.text);
    if (!TextToCPDate(date.text, operation.date, false))
        throw CPException::FromStringList(258, 9);
    return true;
}

bool IsKeyValueCsvFile(CPFormattedStream& stream) {
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        KeyValueCsvReader reader(stream);
        KeyValueCsvHeader header;
        const bool yes = ReadKeyValueCsvHeader(reader, header);
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

// The header and the account are checked before any line is added. An account without a number of
// its own accepts any file; otherwise the two numbers must match. Finish is called in either case,
// even when nothing was imported.
void ImportKeyValueCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    KeyValueCsvReader reader(input);
    QLRCompteBanqueInfos bank;
    module.GetCompte().GetBanqueInfos(bank);
    QLRImportFrame frame(module, store);
    input.SetPosition(0, CPStream::kFromStart);
    KeyValueCsvHeader header;
    if (ReadKeyValueCsvHeader(reader, header) &&
        (bank.numeroCompte[0] == 0 || SameAccountNumber(header.account, bank.numeroCompte))) {
        KeyValueCsvOperation operation;
        if (header.isCard) {
            // Done once, before the first card line is added. Card amounts then change sign: 25,00
            // in the file is added as -25.00.
            MarkCardLinesToSettle(module, nullptr);
            while (ReadKeyValueCsvOperation(reader, header, operation))
                frame.AddCardLine(operation.date, operation.label, -operation.amount);
        } else {
            while (ReadKeyValueCsvOperation(reader, header, operation))
                frame.AddOperationLine(operation.date, operation.label, operation.amount, nullptr);
            // The header gives no date for its balance, so it is dated today, whether or not there
            // were operations.
            module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()), header.balance);
        }
    }
    frame.Finish();
}

bool DetectKeyValueTabStatement(QLRStatementSource& source) { return IsKeyValueCsvFile(source.tab); }

bool DetectKeyValueSemicolonStatement(QLRStatementSource& source) { return IsKeyValueCsvFile(source.separated); }

void ImportKeyValueTabStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportKeyValueCsvFile(module, store, source.tab);
}

void ImportKeyValueSemicolonStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportKeyValueCsvFile(module, store, source.separated);
}
