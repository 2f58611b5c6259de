/*
 * Reads a bank's CSV of operations that stands under an account row and upper-case titles, and
 * installs it as a statement layout. The header reader serves both detection and import and leaves
 * the stream at the first operation, where the line reader takes over. Both readers tolerate a few
 * empty records at fixed places and refuse any other shape. The loop over the lines belongs to the
 * shared bank CSV import, which is handed the two readers.
 */
#include "app/exchange/bankimport/formats/PlainCsvLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "framework/foundation/text/CharacterSets.h"

#include <string>

bool ReadOperationInfoCsvHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField first;
    // Up to two empty records before the account row.
    for (int empties = 0;; ++empties) {
        if (!ReadStatementField(stream, first))
            return false;
        // A cell that does not end its record is the first of the account row. Two empty records
        // may come before it; a third, or a record of one filled cell, means another format.
        if (!first.endOfRecord)
            break;
        if (first.text[0] != 0 || empties == 2)
            return false;
    }
    StatementField cell;
    if (!ReadStatementField(stream, cell) || !cell.endOfRecord || cell.endOfStream)
        return false;
    // When the account row starts with an empty cell, one more field is read before the titles are
    // looked for.
    if (first.text[0] == 0 && !ReadStatementField(stream, cell))
        return false;
    if (!ReadStatementField(stream, cell))
        return false;
    // One empty record may stand before the titles; a filled cell alone on its record may not.
    if (cell.endOfRecord && (cell.text[0] != 0 || !ReadInnerStatementField(stream, cell)))
        return false;
    if (!StatementTextIs(cell.text, "DATE OPERATION"))
        return false;
    static const char* const kTitles[] = {"MONTANT", "DEVISE", "LIBELLE", "INFO COMPLEMENTAIRE"};
    for (const char* title : kTitles)
        if (!ReadInnerStatementField(stream, cell) || !StatementTextIs(cell.text, title))
            return false;
    return ReadStatementField(stream, cell) && cell.endOfRecord && !cell.endOfStream &&
           StatementTextIs(cell.text, "DATE VALEUR");
}

// Takes the date from cell 0, the amount from 1, the label from 3 and the further information from
// 4. The value date in cell 5 is read only to check that the record ends there, which keeps the
// next call aligned.
bool ReadOperationInfoCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    StatementField cells[6];
    if (!ReadStatementField(stream, cells[0]))
        return false;
    if (cells[0].lineUnended && cells[0].text[0] != 0)
        RefuseDamagedStatement();
    if (cells[0].endOfRecord && (cells[0].text[0] != 0 || !ReadInnerStatementField(stream, cells[0])))
        return false;
    if (cells[0].text[0] == 0) {
        // A record with an empty first cell is passed over as three cells.
        StatementField skipped;
        if (!ReadInnerStatementField(stream, skipped) || !ReadStatementField(stream, skipped) ||
            !skipped.endOfRecord || !ReadInnerStatementField(stream, cells[0]))
            return false;
    }
    for (int index = 1; index < 5; ++index)
        if (!ReadInnerStatementField(stream, cells[index]))
            return false;
    if (!ReadStatementField(stream, cells[5]) || !cells[5].endOfRecord)
        return false;
    line.date = ReadBankDate(cells[0].text);
    Str255 amount;
    TrimmedCopy(amount, cells[1].text);
    line.amount = ReadBankAmount(amount);
    std::string label(reinterpret_cast<const char*>(cells[3].text + 1), cells[3].text[0]);
    std::string info(reinterpret_cast<const char*>(cells[4].text + 1), cells[4].text[0]);
    // The information cell may run over several lines, while a label has to stay on one.
    for (char& c : info)
        if (c == '\r' || c == '\n')
            c = ' ';
    if (!info.empty())
        label += " " + info;
    // Runs of spaces shrink to one, including those the line breaks have just left: "VIR  SEPA"
    // with "REF\r\n12" gives "VIR SEPA REF 12".
    std::string single;
    for (char c : label)
        if (c != ' ' || single.empty() || single.back() != ' ')
            single += c;
    CopyPString(line.libelle, CPPString::FromCString(single.substr(0, 255).c_str()), 255);
    return true;
}

// Uses the same header reader as the import, so a file recognised here is read under the same
// rules.
bool IsOperationInfoCsvFile(CPCSVStream& stream) {
    return DetectBankHeader(stream, ReadOperationInfoCsvHeader);
}

void ImportOperationInfoCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input, bool interactive) {
    ImportBankCsvFile(module, store, input, {ReadOperationInfoCsvHeader, ReadOperationInfoCsvLine},
                      BankCsvImport::AskingBalance(true, interactive));
}

void InstallPlainCsvLayouts() {
    SetStatementLayout(
        6, [](QLRStatementSource& source) { return IsOperationInfoCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportOperationInfoCsvFile(module, store, source.separated, source.interactive);
        });
}
