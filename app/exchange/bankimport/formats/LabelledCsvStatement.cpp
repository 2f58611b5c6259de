/*
 * Imports a semicolon text that opens with labelled cells about the bank and the account, gives
 * the closing balance ahead of the operations, and repeats a balance line after them. The header
 * reader checks the labels in order, keeps the balance and leaves the stream at the first
 * operation; the operation reader then takes one record per call until the balance line. The
 * import adds these as operation lines and sets the balance last, because its date comes from the
 * lines added.
 */
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/StatementFields.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

namespace {

// The conversion is done on a copy, so the field keeps its original bytes.
bool LabelledFieldFromUTF8BeginsWith(ConstStringPtr text, const char* prefix) {
    Str255 converted;
    CopyPString(converted, text, 255);
    UTF8ToMacRomanPString(converted);
    return StatementTextBeginsWith(converted, prefix);
}

// An unreadable amount throws: detection turns that into a no, and an import is broken off.
double ReadLabelledAmount(ConstStringPtr text) {
    double value = 0.0;
    if (!PStringToDouble(text, value))
        throw CPException::FromStringList(258, 11);
    return value;
}

}  // namespace

// Constructing a reader changes the stream, so it must be done before the first field is read, or
// the cells would be split with the previous separator.
LabelledCsvReader::LabelledCsvReader(CPCSVStream& input) : stream(&input) { input.SetSeparator(';'); }

// Adds as much as fits in the 255 characters of a Pascal string: with 250 in place and 10 to add,
// 5 are copied. The buffer behind text must have room for 256 bytes.
void AppendPString(StringPtr text, ConstStringPtr addition) {
    const int room = 255 - text[0];
    const int count = std::min<int>(room, addition[0]);
    // The old length gives the place to write, so it is updated only after the copy.
    std::copy(addition + 1, addition + 1 + count, text + 1 + text[0]);
    text[0] = static_cast<unsigned char>(text[0] + count);
}

bool ReadLabelledCsvHeader(LabelledCsvReader& reader, LabelledCsvHeader& header) {
    CPCSVStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    if (!ReadInnerStatementField(stream, field) || !StatementTextBeginsWith(field.text, "Code de la banque :"))
        return false;
    if (!ReadInnerStatementField(stream, field) || !StatementTextBeginsWith(field.text, "Code de l'agence :"))
        return false;
    SkipStatementRecordRest(stream);
    if (!ReadInnerStatementField(stream, field) || !LabelledFieldFromUTF8BeginsWith(field.text, "Num"))
        return false;
    // The whole cell is kept, its leading label included.
    CopyPString(header.account, field.text, 255);
    if (!ReadInnerStatementField(stream, field) || !StatementTextBeginsWith(field.text, "Nom du compte :"))
        return false;
    if (!ReadInnerStatementField(stream, field) || !StatementTextBeginsWith(field.text, "Devise :"))
        return false;
    SkipStatementRecordRest(stream);
    // The third record must consist of a single field.
    if (!ReadStatementField(stream, field) || !field.endOfRecord || field.endOfStream)
        return false;
    if (!ReadInnerStatementField(stream, field) || !LabelledFieldFromUTF8BeginsWith(field.text, "Solde en fin de p"))
        return false;
    // Reads to the end of the record, so the balance is taken from its last cell, however many
    // cells stand between.
    do {
        if (!ReadStatementField(stream, field))
            return false;
    } while (!field.endOfRecord);
    header.balance = ReadLabelledAmount(field.text);
    if (field.endOfStream || !ReadInnerStatementField(stream, field) || !StatementTextBeginsWith(field.text, "Date"))
        return false;
    do {
        if (!ReadStatementField(stream, field))
            return false;
    } while (!field.endOfRecord);
    // A file that stops after its titles is refused.
    return !field.endOfStream;
}

// Cells 0 and 2 to 5 give the date, label, debit, credit and a text added to the label; cell 1 is
// read but not used. A seventh cell must end the record.
bool ReadLabelledCsvOperation(LabelledCsvReader& reader, LabelledCsvOperation& operation) {
    operation = LabelledCsvOperation();
    CPCSVStream& stream = *reader.stream;
    StatementField fields[6];
    // The closing balance line ends the operations, also as the file's last line without a line
    // end: it is told by its first cell, before the cells an operation needs are read.
    if (!ReadStatementField(stream, fields[0]) || StatementTextBeginsWith(fields[0].text, "Solde en"))
        return false;
    if (fields[0].lineUnended)
        RefuseDamagedStatement();
    if (fields[0].endOfRecord || fields[0].endOfStream)
        return false;
    for (int index = 1; index < 6; ++index)
        if (!ReadInnerStatementField(stream, fields[index]) || fields[index].endOfStream)
            return false;
    if (!TextToCPDate(fields[0].text, operation.date, false))
        throw CPException::FromStringList(258, 9);
    CopyPString(operation.label, fields[2].text, 255);
    // The debit is negated; a filled credit cell, looked at afterwards, replaces it.
    if (fields[3].text[0] != 0)
        operation.amount = -ReadLabelledAmount(fields[3].text);
    if (fields[4].text[0] != 0)
        operation.amount = ReadLabelledAmount(fields[4].text);
    if (fields[5].text[0] != 0) {
        // A Pascal string written by hand: length 1, then the blank that separates the two parts
        // of the label.
        static const unsigned char kBlank[] = "\x01 ";
        AppendPString(operation.label, kBlank);
        AppendPString(operation.label, fields[5].text);
    }
    TrimBlanks(operation.label);
    StatementField last;
    // The balance line is expected to follow, so a record that also ends the file gives false.
    return ReadStatementField(stream, last) && last.endOfRecord && !last.endOfStream;
}

// On a normal yes or no the stream goes back to the start for the next reader, but the semicolon
// set by LabelledCsvReader stays.
bool IsLabelledCsvFile(CPCSVStream& stream) {
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        LabelledCsvReader reader(stream);
        LabelledCsvHeader header;
        const bool yes = ReadLabelledCsvHeader(reader, header);
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

void ImportLabelledCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    LabelledCsvReader reader(input);
    QLRImportFrame frame(module, store);
    input.SetPosition(0, CPStream::kFromStart);
    LabelledCsvHeader header;
    if (ReadLabelledCsvHeader(reader, header)) {
        LabelledCsvOperation operation;
        while (ReadLabelledCsvOperation(reader, operation))
            frame.AddOperationLine(operation.date, operation.label, operation.amount, nullptr);
        // The balance takes the date of the newest line; with a date of 0 there is none to give
        // it, and the account's balance is left alone.
        if (frame.GetNewestDate() != 0)
            module.SetBankBalance(frame.GetNewestDate(), header.balance);
    }
    frame.Finish();
}

bool DetectLabelledCsvStatement(QLRStatementSource& source) { return IsLabelledCsvFile(source.separated); }

void ImportLabelledCsvStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportLabelledCsvFile(module, store, source.separated);
}
