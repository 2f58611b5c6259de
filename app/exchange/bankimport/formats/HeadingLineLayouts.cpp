/*
 * Recognises and imports three bank statement layouts whose operation lines come after heading
 * lines about the account. In each layout a check function rewinds the stream, verifies the
 * headings and leaves the stream at the first operation line; a read function then turns one
 * record into a BankCsvLine per call and answers false when the lines end. Detection and import
 * run the same check, so the import does not depend on where detection left the stream. The
 * layouts at positions 17 and 19 share one separated stream and set their own separator on it
 * before reading. InstallHeadingLineLayouts connects these functions to their positions in the
 * dispatcher.
 */
#include "app/exchange/bankimport/formats/HeadingLineLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "framework/foundation/text/DateText.h"

#include <string>

namespace {

// A Pascal string keeps its length in byte 0 and its characters from byte 1, so the copy starts at
// text + 1 and takes text[0] characters.
std::string FieldText(ConstStringPtr text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// Goes through a C string and back to a Pascal string because PStringToNum takes the latter.
std::int32_t TextNumber(const std::string& text) { return PStringToNum(CPPString::FromCString(text.c_str()).GetPtr()); }

// The parts come from TextNumber as signed numbers, while MakeCPDate is given unsigned ones; the
// casts do no range check, so the callers answer for the parts.
CPDate DateOfParts(std::int32_t day, std::int32_t month, std::int32_t year) {
    return MakeCPDate(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(month),
                      static_cast<std::uint32_t>(year));
}

// A heading line: its first cell, trimmed, against the title; the rest of the line passed.
bool ReadHeadingLine(CPFormattedStream& stream, const char* title) {
    // The title test comes before the rest of the line is skipped: on a mismatch the stream stays
    // just after the cell that was read, and the caller gives up on the layout.
    StatementField field;
    if (!ReadContinuing(stream, field) || !BankCellIs(field.text, title, false, true, false))
        return false;
    SkipStatementRecordRest(stream);
    return true;
}

// "£12.50", "$1000.00", "€-20.00": the first of these signs the text holds goes, the point is
// decimal.
double ReadAccountNameAmount(ConstStringPtr text) {
    std::string amount = FieldText(text);
    // The char codes A3 and DB are the pound and euro signs in Mac Roman. The loop stops at the
    // first sign found, so a text holding two different signs keeps the other one.
    for (const char sign : {'\xA3', '$', '\xDB'})
        if (amount.find(sign) != std::string::npos) {
            std::erase(amount, sign);
            break;
        }
    // ReadBankAmount is handed a decimal comma: "£12.50" has become "12.50" and leaves here as
    // "12,50".
    for (char& c : amount)
        if (c == '.')
            c = ',';
    Str255 cleaned;
    CopyPString(cleaned, CPPString::FromCString(amount.c_str()), 255);
    TrimPString(cleaned);
    return ReadBankAmount(cleaned);
}

// Tells the closing balance line in the English or the German wording. The header check uses it to
// find that line and the line reader uses it to stop there, so both must agree on the wording.
bool IsCustomerNumberClosing(const StatementField& field) {
    return StatementTextBeginsWith(field.text, "Account balance") || StatementTextBeginsWith(field.text, "Kontostand");
}

// The third character from the end tells the decimal mark: "1.234,56" or "1,234.56".
double ReadCustomerNumberAmount(ConstStringPtr text, std::size_t shortest) {
    std::string amount = FieldText(text);
    if (amount.size() >= shortest) {
        const char mark = amount[amount.size() - 3];
        // "1,234.56" has '.' third from the end: the commas go first, giving "1234.56", and only
        // then does the point become a comma, giving "1234,56". In the reverse order the decimal
        // comma would be erased with the grouping ones.
        if (mark == '.') {
            std::erase(amount, ',');
            for (char& c : amount)
                if (c == '.')
                    c = ',';
        } else if (mark == ',') {
            // "1.234,56" already has its decimal comma, so dropping the points is enough to give
            // "1234,56". With any other character in that place the text is left unchanged.
            std::erase(amount, '.');
        }
    }
    Str255 cleaned;
    CopyPString(cleaned, CPPString::FromCString(amount.c_str()), 255);
    TrimPString(cleaned);
    return ReadBankAmount(cleaned);
}

// "1,234.56": commas group, the point is decimal; a failure gives 0.
double ReadPeoplesBankAmount(const StatementField& field) {
    Str255 text;
    TrimmedCopy(text, field.text);
    double value = 0.0;
    ReadPointDecimalAmount(text, ',', value);
    return value;
}

}  // namespace

// The reads are chained with the tests, and each one moves the stream on, so their order is the
// order of the cells in the file. Three heading lines are followed by the line of five column
// titles.
bool CheckAccountNameHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    if (!ReadContinuing(stream, field) || !BankCellIs(field.text, "Account name:", false, true, false) ||
        !ReadContinuing(stream, field))
        return false;
    SkipStatementRecordRest(stream);
    if (!ReadHeadingLine(stream, "Account balance:") || !ReadHeadingLine(stream, "Available balance:"))
        return false;
    for (const char* title : {"Date", "Transactions", "Debits", "Credits"})
        if (!ReadContinuing(stream, field) || !BankCellIs(field.text, title, false, false, false))
            return false;
    // One more field is read after the "Balance" title, so that on success the stream stands where
    // ReadAccountNameStatement begins.
    return ReadClosing(stream, field) && BankCellIs(field.text, "Balance", false, false, false) &&
           ReadClosing(stream, field);
}

// Reads one record of five cells: date, label, debit, credit and balance. The line is reset first,
// so an amount left from the previous record cannot survive when both amount cells are empty.
bool ReadAccountNameStatement(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    StatementField fields[5];
    if (!ReadContinuingCells(stream, fields, 5) || !fields[4].endOfRecord)
        return false;
    // "12 May 2010".
    const std::string date = FieldText(fields[0].text);
    // For "12 May 2010" the first blank is at 2, which gives the day "12" and the rest "May 2010";
    // the blank at 3 in the rest then separates "May" from "2010". A date without two blanks ends
    // the reading.
    const std::size_t blank = date.find(' ');
    if (blank == std::string::npos)
        return false;
    const std::string rest = date.substr(blank + 1);
    const std::size_t second = rest.find(' ');
    if (second == std::string::npos)
        return false;
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    const CPPString name = CPPString::FromCString(rest.substr(0, second).c_str());
    // Zero means not found yet, and the loop stops as soon as a name matches: "may" is at index 4
    // and gives month 5.
    std::int32_t month = 0;
    for (std::int32_t index = 0; index < 12 && month == 0; ++index)
        if (EqualPStrings(name.GetPtr(), CPPString::FromCString(kMonths[index]).GetPtr(), false))
            month = index + 1;
    line.date = DateOfParts(TextNumber(date.substr(0, blank)), month, TextNumber(rest.substr(second + 1)));
    CopyPString(line.libelle, fields[1].text, 255);
    // A debit is turned into a negative amount. The credit cell is looked at afterwards, so it
    // replaces the debit if both are filled.
    if (fields[2].text[0] != 0)
        line.amount = -ReadAccountNameAmount(fields[2].text);
    if (fields[3].text[0] != 0)
        line.amount = ReadAccountNameAmount(fields[3].text);
    line.balance = ReadAccountNameAmount(fields[4].text);
    return true;
}

bool DetectAccountNameStatement(CPCSVStream& stream) {
    // The separator stays a comma: the later layouts that want a semicolon set it themselves.
    stream.SetSeparator(',');
    return DetectBankHeader(stream, CheckAccountNameHeader);
}

void ImportAccountNameFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    // The import sets the comma itself instead of relying on what the last detector left: position
    // 19 puts a semicolon on the same stream.
    input.SetSeparator(',');
    ImportBankCsvFile(module, store, input, {CheckAccountNameHeader, ReadAccountNameStatement},
                      BankCsvImport::WithLineBalance());
}

// Runs through the file twice: once to its end to find the closing balance, then back to the first
// operation line. The balance is thus known before any line is imported, and a file without a
// proper closing line is refused at once.
bool CheckCustomerNumberHeader(BankCsvReader& reader, CustomerNumberHeading& heading) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField first;
    StatementField field;
    // The fourth cell is read with ReadStatementField because it may already end the record; the
    // loop below passes whatever cells remain.
    if (!ReadContinuing(stream, first) || !ReadContinuing(stream, field) || !ReadContinuing(stream, field) ||
        !ReadStatementField(stream, field) || field.endOfStream)
        return false;
    if (!StatementTextBeginsWith(first.text, "Customer number:") && !StatementTextBeginsWith(first.text, "Kundennummer:"))
        return false;
    while (!field.endOfRecord)
        if (!ReadStatementField(stream, field) || field.endOfStream)
            return false;
    for (int skipped = 0; skipped < 4; ++skipped)
        if (!ReadToRecordEnd(stream, field))
            return false;
    // Kept before the search for the closing line, which moves the stream away from the
    // operations.
    const std::uint32_t firstLine = stream.GetPosition();
    // The closing balance line, which must be the file's last.
    for (;;) {
        if (!ReadContinuing(stream, field))
            return false;
        if (IsCustomerNumberClosing(field))
            break;
        SkipStatementRecordRest(stream);
    }
    // The label has been read as the first cell, so these four reads leave the fifth cell, the
    // balance, in field. A sixth field must then end both the record and the stream.
    for (int index = 0; index < 4; ++index)
        if (!ReadContinuing(stream, field))
            return false;
    heading.closingBalance = ReadCustomerNumberAmount(field.text, 4);
    if (!ReadStatementField(stream, field) || !field.endOfRecord || !field.endOfStream)
        return false;
    // Without this return the line reader would start at the end of the file and find no
    // operation.
    stream.SetPosition(static_cast<std::int32_t>(firstLine), CPStream::kFromStart);
    return true;
}

// Reads one record of six cells, of which 0 is the date, 2 the label, and 3 or 4 the amount. The
// closing balance line is recognised by its first cell and ends the reading before the other cells
// are asked for.
bool ReadCustomerNumberStatement(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    StatementField fields[6];
    if (!ReadContinuing(stream, fields[0]) || IsCustomerNumberClosing(fields[0]))
        return false;
    if (!ReadContinuingCells(stream, fields + 1, 5) || !fields[5].endOfRecord)
        return false;
    // The label stands between quotes of some kind: its first and last characters go.
    if (fields[2].text[0] >= 2)
        CopyPString(line.libelle, CPPString::FromSubstring(fields[2].text, 2, fields[2].text[0] - 2), 255);
    // Month first in the file.
    Str255 date;
    // Swapping the first two parts makes the date day first before it is read: "05/31/2010"
    // becomes "31/05/2010". The swap works on a copy, not on the field.
    CopyPString(date, fields[0].text, 255);
    SwapDayMonthText(date);
    line.date = ReadBankDate(date);
    // The first filled cell wins and the other is then not read. Neither is negated here, so the
    // sign is the one written in the file.
    if (fields[3].text[0] != 0)
        line.amount = ReadCustomerNumberAmount(fields[3].text, 3);
    else if (fields[4].text[0] != 0)
        line.amount = ReadCustomerNumberAmount(fields[4].text, 3);
    return true;
}

bool DetectCustomerNumberStatement(CPCSVStream& stream) {
    stream.SetSeparator(';');
    BankCsvReader reader(stream);
    CustomerNumberHeading heading;
    return DetectBankHeader(stream, [&] { return CheckCustomerNumberHeader(reader, heading); });
}

// The reader and the heading are locals captured by reference: the header check fills the heading,
// and afterLines reads the balance from it once the lines are in. They must therefore stay alive
// until ImportBankCsvFile returns.
void ImportCustomerNumberFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    BankCsvReader reader(input);
    CustomerNumberHeading heading;
    BankCsvImport how;
    // Dated by the newest line imported, or by the last import when none was.
    how.afterLines = [&](QLRImportFrame& frame) { module.SetBankBalance(frame.GetNewestDate(), heading.closingBalance); };
    ImportBankCsvFile(
        module, store, [&] { return CheckCustomerNumberHeader(reader, heading); },
        [&](BankCsvLine& line) { return ReadCustomerNumberStatement(reader, line); }, how);
}

bool CheckBankStatementLayout(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    if (!ReadClosing(stream, field))
        return false;
    Str255 title;
    TrimmedCopy(title, field.text);
    if (!StatementTextIs(title, "Transaction Details of People's Bank Account"))
        return false;
    // The "Account No" field may end its record or not, whereas the fields after it are read with
    // ReadClosing.
    if (!ReadStatementField(stream, field) || field.endOfStream || !StatementTextBeginsWith(field.text, "Account No"))
        return false;
    if (!ReadClosing(stream, field) || !StatementTextBeginsWith(field.text, "Account Name") ||
        !ReadClosing(stream, field) || !StatementTextBeginsWith(field.text, "Period"))
        return false;
    // Two more fields are passed without a look at their text; only their place between the period
    // and the column titles counts.
    if (!ReadClosing(stream, field) || !ReadClosing(stream, field))
        return false;
    // The title line.
    return ReadContinuing(stream, field) && ReadToRecordEnd(stream, field) && !field.endOfStream;
}

// Reads one record of seven cells: date, debit or credit mark, amount, balance, a cell that is not
// used, the label, and a last one that must end the record.
bool ReadPeoplesBankStatement(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    StatementField fields[7];
    // Empty lines are passed; a line of one field, a total, ends the lines.
    do {
        if (!ReadStatementField(stream, fields[0]))
            return false;
        // Tested before the field is judged empty or a total, so a line cut short by the end of
        // the file is refused and not taken for the normal end of the lines.
        if (StatementFieldPromisesMore(fields[0]))
            RefuseDamagedStatement();
        if (fields[0].endOfRecord && fields[0].text[0] != 0)
            return false;
    } while (fields[0].endOfRecord);
    if (!ReadContinuingCells(stream, fields + 1, 6))
        return false;
    // "2010-05-03", or shorter with one-digit parts.
    Str255 trimmed;
    TrimmedCopy(trimmed, fields[0].text);
    const std::string date = FieldText(trimmed);
    const std::size_t length = date.size();
    // In "2010-05-03" the month is the two characters from offset 5 and the day the two from
    // offset 8. A text of 6 characters such as "2010-5" has one digit for the month, and one of 9
    // such as "2010-05-3" has one for the day. The length tests also keep substr within the text.
    const std::int32_t month = length > 6 ? TextNumber(date.substr(5, 2)) : length == 6 ? TextNumber(date.substr(5, 1)) : 0;
    const std::int32_t day = length >= 10 ? TextNumber(date.substr(8, 2)) : length == 9 ? TextNumber(date.substr(8, 1)) : 0;
    line.date = DateOfParts(day, month, TextNumber(date.substr(0, 4)));
    Str255 mark;
    TrimmedCopy(mark, fields[1].text);
    line.amount = ReadPeoplesBankAmount(fields[2]);
    // The mark alone carries the sign: an amount of "1,234.56" marked "D" becomes -1234.56.
    if (StatementTextIs(mark, "D"))
        line.amount = -line.amount;
    line.balance = ReadPeoplesBankAmount(fields[3]);
    TrimmedCopy(line.libelle, fields[5].text);
    return fields[6].endOfRecord;
}

bool IsPeoplesBankStatement(CPFormattedStream& stream) {
    return DetectBankHeader(stream, CheckBankStatementLayout);
}

void ImportPeoplesBankFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    BankCsvImport how = BankCsvImport::WithLineBalance();
    // Set on top of the per-line balance, so that this layout can also bring in card lines.
    how.cardAware = true;
    ImportBankCsvFile(module, store, input, {CheckBankStatementLayout, ReadPeoplesBankStatement}, how);
}

// Positions 17 and 19 take the separated stream and 24 the tab stream. The detection and the
// import of a position must name the same stream, or the import would read another splitting of
// the file than the one that was recognised.
void InstallHeadingLineLayouts() {
    SetStatementLayout(
        17, [](QLRStatementSource& source) { return DetectAccountNameStatement(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportAccountNameFile(module, store, source.separated);
        });
    SetStatementLayout(
        19, [](QLRStatementSource& source) { return DetectCustomerNumberStatement(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportCustomerNumberFile(module, store, source.separated);
        });
    SetStatementLayout(
        24, [](QLRStatementSource& source) { return IsPeoplesBankStatement(source.tab); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportPeoplesBankFile(module, store, source.tab);
        });
}
