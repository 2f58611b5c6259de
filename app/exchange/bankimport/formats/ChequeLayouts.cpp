/*
 * Reads one cheque listing in three layouts: tab text, UTF-16 tab text and fixed-width text. Each
 * layout has a header check, which rewinds the stream and on success leaves it at the first data
 * line, and a line reader, which goes on from there. ImportBankCsvFile is given the two as a pair,
 * DetectBankHeader the header check alone. The line readers cut the line in their own way, then
 * pass the effective date, amount, cheque number and description to ChequeLineFields.
 * InstallChequeLayouts registers the three pairs of detector and importer.
 */
#include "app/exchange/bankimport/formats/ChequeLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

namespace {

// A UTF-16 field: the zero byte after its end character is passed, the text made Mac Roman. Every
// field of a whole file ends with a tab or a line end and its zero byte: the file ending before
// them was cut.
bool ReadWideField(CPFormattedStream& stream, StatementField& field) {
    // The field ends on the tab or line-end byte, which is the first half of a two-byte character.
    // If its zero half were not passed, the next field would begin with it and every character
    // there would be split between two pairs.
    if (!ReadStatementField(stream, field))
        return false;
    if (StatementAtEnd(stream))
        RefuseDamagedStatement();
    // The end of the file is the stream's answer for the character, before its zero byte.
    stream.SetPosition(1, CPStream::kFromMark);
    UTF16ToMacPString(field.text);
    TrimPString(field.text);
    return true;
}

// True for a field closed by a tab, with more of the line to come; WideClosing is its counterpart
// for a field closed by a line end.
bool WideContinuing(CPFormattedStream& stream, StatementField& field) {
    return ReadWideField(stream, field) && !field.endOfRecord && !field.endOfStream;
}

bool WideClosing(CPFormattedStream& stream, StatementField& field) {
    return ReadWideField(stream, field) && field.endOfRecord && !field.endOfStream;
}

// Shared last step of the three line readers, which reset the line before they read. A date that
// cannot be read therefore leaves the default one, not the date of the line before.
void ChequeLineFields(BankCsvLine& line, ConstStringPtr date, ConstStringPtr amount, ConstStringPtr cheque,
                      ConstStringPtr label) {
    CPDate read = 0;
    if (TextToCPDate(date, read, false))
        line.date = read;
    // "1,234.56": commas group, the point is decimal; a failure gives 0.
    ReadPointDecimalAmount(amount, ',', line.amount);
    // The capacities cut the texts: 7 characters for the cheque number, 255 for the label.
    CopyPString(line.numero, cheque, 7);
    CopyPString(line.libelle, label, 255);
}

// Card lines in a card mode, and the balance question after the lines.
BankCsvImport ChequeImport(bool interactive) {
    BankCsvImport how = BankCsvImport::AskingBalance(true, interactive);
    how.cardAware = true;
    return how;
}

}  // namespace

bool CheckChequeTabHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    if (!WideContinuing(stream, field) || !StatementTextBeginsWith(field.text, "Account Number"))
        return false;
    // Every title is followed by a tab, "Description" included, so the line end belongs to one
    // more field after it.
    for (const char* title : {"Transaction Date", "Effective Date", "Amount", "Cheque #", "Description"})
        if (!WideContinuing(stream, field) || !StatementTextIs(field.text, title))
            return false;
    // The line end takes two reads: in UTF-16 a zero byte stands between CR and LF, so each of
    // them closes a record of its own.
    return WideClosing(stream, field) && WideClosing(stream, field);
}

// Expects the shape of the title line: six fields each followed by a tab, then the two reads for
// the line end. Any other shape gives false.
bool ReadChequeTabLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    StatementField fields[6];
    for (int index = 0; index < 5; ++index)
        if (!WideContinuing(stream, fields[index]))
            return false;
    if (!ReadWideField(stream, fields[5]) || fields[5].endOfRecord)
        return false;
    StatementField end;
    if (!WideClosing(stream, end) || !WideClosing(stream, end))
        return false;
    // Fields 0 and 1, the account number and the transaction date, are read only to keep the
    // place; the line takes the effective date.
    ChequeLineFields(line, fields[2].text, fields[3].text, fields[4].text, fields[5].text);
    return true;
}

bool DetectChequeTabStatement(CPFormattedStream& stream) {
    return DetectBankHeader(stream, CheckChequeTabHeader);
}

void ImportChequeTabFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, bool interactive) {
    ImportBankCsvFile(module, store, input, {CheckChequeTabHeader, ReadChequeTabLine}, ChequeImport(interactive));
}

namespace {

// The last character of a fixed-width line's amount, which ends at the same place on every line.
constexpr int kChequeAmountEnd = 57;

}  // namespace

// Columns are given by their first and last characters, counted from 1 and both included. On a
// title line the effective date is in 27 to 43 and the amount in 44 to 57; on a data line they are
// in 27 to 39 and 40 to 57.
void SplitChequeFixedLine(ConstStringPtr line, bool titleLine, std::array<CPPString, 6>& columns) {
    const int dateEnd = titleLine ? 43 : 39;
    const int starts[6] = {1, 15, 27, dateEnd + 1, kChequeAmountEnd + 1, 69};
    const int ends[6] = {14, 26, dateEnd, kChequeAmountEnd, 68, 255};
    for (int index = 0; index < 6; ++index) {
        // The line may stop before a column does. With 60 characters, the cheque column (58 to 68)
        // keeps 60 - 58 + 1 = 3 of them, while the description (from 69) gets 60 - 69 + 1 = -8 and
        // is left empty.
        const int count = std::min<int>(ends[index], line[0]) - starts[index] + 1;
        columns[static_cast<std::size_t>(index)] =
            count > 0 ? CPPString::FromSubstring(line, starts[index], count) : CPPString();
        TrimPString(columns[static_cast<std::size_t>(index)].GetPtr());
    }
}

bool CheckChequeFixedHeader(BankCsvReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    StatementField field;
    // The whole line has to come as one field: a tab in it would end the field before the record
    // and rule this layout out.
    if (!ReadStatementField(*reader.stream, field) || !field.endOfRecord || field.text[0] == 0)
        return false;
    std::array<CPPString, 6> columns;
    SplitChequeFixedLine(field.text, true, columns);
    static const char* const kTitles[] = {"Account#", "Date-Posted", "Effective-Date", "Amount", "Cheque#",
                                          "Description"};
    for (std::size_t index = 0; index < 6; ++index)
        if (!StatementTextIs(columns[index].GetPtr(), kTitles[index]))
            return false;
    return true;
}

bool ReadChequeFixedLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField field;
    if (!ReadStatementField(*reader.stream, field) || !field.endOfRecord || field.text[0] == 0)
        return false;
    // The file's last line, without a line end, that stops before its amount does was cut short.
    if (field.lineUnended && field.text[0] < kChequeAmountEnd)
        RefuseDamagedStatement();
    // A last line without a line end is accepted once it reaches character 57, even with nothing
    // after the amount. A line that does have its line end may be shorter, and its absent columns
    // come out empty.
    std::array<CPPString, 6> columns;
    SplitChequeFixedLine(field.text, false, columns);
    ChequeLineFields(line, columns[2].GetPtr(), columns[3].GetPtr(), columns[4].GetPtr(), columns[5].GetPtr());
    return true;
}

bool DetectChequeFixedStatement(CPFormattedStream& stream) {
    return DetectBankHeader(stream, CheckChequeFixedHeader);
}

void ImportChequeFixedFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, bool interactive) {
    ImportBankCsvFile(module, store, input, {CheckChequeFixedHeader, ReadChequeFixedLine}, ChequeImport(interactive));
}

bool ReadPostedEffectiveTabHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    // The empty title accepts any text: the title line has a column between Amount and Cheque# for
    // which ReadPostedEffectiveTabLine expects no cell in the data lines.
    for (const char* title : {"Account#", "Date-Posted", "Effective-Date", "Amount", "", "Cheque#", "Description"})
        if (!ReadInnerStatementField(stream, field) || (title[0] != 0 && !StatementTextIs(field.text, title)))
            return false;
    return ReadClosing(stream, field);
}

bool ReadPostedEffectiveTabLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    StatementField fields[6];
    // Exactly six cells, the sixth closing the record. With no cell for the untitled column, the
    // cheque number is in field 4 and the description in field 5, not 5 and 6 as the titles would
    // suggest.
    if (!ReadInnerCells(stream, fields, 6) || !fields[5].endOfRecord)
        return false;
    ChequeLineFields(line, fields[2].text, fields[3].text, fields[4].text, fields[5].text);
    // The other two readers trim their texts before ChequeLineFields; here the label is trimmed
    // after it.
    TrimPString(line.libelle);
    return true;
}

bool IsPostedEffectiveTabFile(CPFormattedStream& stream) {
    return DetectBankHeader(stream, ReadPostedEffectiveTabHeader);
}

void ImportPostedEffectiveTabFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, bool interactive) {
    ImportBankCsvFile(module, store, input, {ReadPostedEffectiveTabHeader, ReadPostedEffectiveTabLine}, ChequeImport(interactive));
}

// The number given for each layout is its position in the dispatcher. Detector and importer both
// work on source.tab, so the importer cannot count on where detection left the stream; the header
// checks rewind it themselves.
void InstallChequeLayouts() {
    SetStatementLayout(
        25, [](QLRStatementSource& source) { return IsPostedEffectiveTabFile(source.tab); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportPostedEffectiveTabFile(module, store, source.tab, source.interactive);
        });
    SetStatementLayout(
        26, [](QLRStatementSource& source) { return DetectChequeTabStatement(source.tab); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportChequeTabFile(module, store, source.tab, source.interactive);
        });
    SetStatementLayout(
        27, [](QLRStatementSource& source) { return DetectChequeFixedStatement(source.tab); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportChequeFixedFile(module, store, source.tab, source.interactive);
        });
}
