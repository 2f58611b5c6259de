/*
 * Recognises and imports one bank's semicolon-separated export, in an account form and a card
 * form. Detection looks only at the file name and the first titles; the import then rewinds, lets
 * the header check pick the form from the title cells, and reads records until a reader returns
 * false. The header check must come first, because it also sets the reader's hasSubAmount, which
 * decides where the account form's amounts stand. Records go to the import frame one by one, and
 * the account form also gives the module a balance.
 */
#include "app/exchange/bankimport/formats/ValueDateCsvStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "framework/foundation/text/DateText.h"

namespace {

bool PortefeuilleTitleIs(const StatementField& field, const char* title) {
    return BankCellIs(field.text, title, true, false, false);
}

// "1'250.00": the apostrophe groups, the point is decimal. An empty text leaves the value; so does
// one that does not read.
void ReadPortefeuilleAmount(const StatementField& field, double& value) {
    if (field.text[0] != 0)
        ReadPointDecimalAmount(field.text, '\'', value);
}

// Reads one record of 20 cells, or 21 with the sub-amount column. False ends the caller's loop: at
// the title that opens a further section, or at a record whose last expected cell does not close
// it.
bool ReadAccountFormLine(CsvPortefeuilleReader& reader, CsvPortefeuilleLine& line) {
    CPFormattedStream& stream = *reader.stream;
    StatementField fields[21];
    if (!ReadContinuing(stream, fields[0]) ||
        PortefeuilleTitleIs(fields[0], "Catégorie de placement comptes liste des mouvements du"))
        return false;
    const int count = reader.hasSubAmount ? 21 : 20;
    if (!ReadContinuingCells(stream, fields + 1, count - 1) || !fields[count - 1].endOfRecord)
        return false;
    line.date = FixedPlaceDate(fields[9].text, 1, 4, 7);
    CopyPString(line.libelle, fields[14].text, 255);
    AppendLabelPart(line.libelle, fields[15].text);
    AppendLabelPart(line.libelle, fields[16].text);
    // The last three cells are debit, credit and balance: 17, 18 and 19 without the sub-amount,
    // 18, 19 and 20 with it.
    const int debit = count - 3;
    double amount = 0.0;
    ReadPortefeuilleAmount(fields[debit], amount);
    // A debit counts as negative whichever sign the bank wrote: "1'250.00" gives -1250.0. An empty
    // credit cell then leaves that value, while a credit of "-80.00" ends as 80.0.
    if (amount > 0.0001)
        amount = -amount;
    ReadPortefeuilleAmount(fields[debit + 1], amount);
    if (amount < -0.0001 && fields[debit + 1].text[0] != 0)
        amount = -amount;
    line.amount = amount;
    ReadPortefeuilleAmount(fields[debit + 2], line.balance);
    return true;
}

// Reads one card record of ten cells; a line holding a single filled cell ends the reading.
bool ReadCardFormLine(CsvPortefeuilleReader& reader, CsvPortefeuilleLine& line) {
    CPFormattedStream& stream = *reader.stream;
    StatementField fields[10];
    if (!ReadStatementField(stream, fields[0]))
        return false;
    // Empty lines before a card line.
    while (fields[0].text[0] == 0 && fields[0].endOfRecord)
        if (!ReadStatementField(stream, fields[0]))
            return false;
    if (fields[0].lineUnended)
        RefuseDamagedStatement();
    if (fields[0].endOfRecord)
        return false;
    if (!ReadContinuingCells(stream, fields + 1, 9) || !fields[9].endOfRecord)
        return false;
    CopyPString(line.numeroCarte, fields[0].text, 255);
    CopyPString(line.libelle, fields[2].text, 255);
    double debit = 0.0;
    // The debit is stored with its sign turned, so "45.50" gives -45.5; a readable credit in the
    // next cell replaces it, and an empty one leaves it.
    if (fields[7].text[0] != 0 && ReadPointDecimalAmount(fields[7].text, '\'', debit))
        line.amount = -debit;
    ReadPortefeuilleAmount(fields[8], line.amount);
    CPDate date = 0;
    if (TextToCPDate(fields[9].text, date, false))
        line.date = date;
    return true;
}

}  // namespace

CsvPortefeuilleReader::CsvPortefeuilleReader(CPCSVStream& input) : stream(&input) { input.SetSeparator(';'); }

// Sets the separator itself because no reader exists yet. An exception counts as not recognised;
// otherwise, once the name has matched, the stream is left at its start.
bool DetectCsvPortefeuilleStatement(const CPFileSpec& file, CPCSVStream& stream) {
    try {
        stream.SetSeparator(';');
        if (!FileSpecNameEndsWith(file, CPPString::FromCString(".csv").GetPtr(), false))
            return false;
        stream.SetPosition(0, CPStream::kFromStart);
        StatementField field;
        bool yes = ReadStatementField(stream, field);
        // A filled first cell must open the account form's titles; an empty one must be a whole
        // line, with the card titles on the next.
        if (yes && field.text[0] != 0) {
            yes = !field.endOfRecord && PortefeuilleTitleIs(field, "Date d'évaluation") &&
                  ReadContinuing(stream, field) &&
                  (PortefeuilleTitleIs(field, "Relation bancaire") || PortefeuilleTitleIs(field, "Portefeuille"));
        } else if (yes) {
            yes = field.endOfRecord && ReadContinuing(stream, field) &&
                  PortefeuilleTitleIs(field, "Compte/numero de carte") && ReadContinuing(stream, field) &&
                  (PortefeuilleTitleIs(field, "date d'achat") || PortefeuilleTitleIs(field, "texte comptable"));
        }
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

bool CheckCsvPortefeuilleHeader(CsvPortefeuilleReader& reader, std::uint8_t& form) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    reader.hasSubAmount = 0;
    StatementField field;
    if (!ReadStatementField(stream, field))
        return false;
    if (field.text[0] == 0) {
        if (!field.endOfRecord)
            return false;
        // With the empty line already read, nine cells and a closing one make the ten that
        // ReadCardFormLine expects in each record.
        for (int index = 0; index < 9; ++index)
            if (!ReadContinuing(stream, field))
                return false;
        if (!ReadClosing(stream, field))
            return false;
        form = kPortefeuilleCardForm;
        return true;
    }
    if (field.endOfRecord)
        return false;
    // Ends on the eighteenth cell, which is the sub-amount's title or already the debit's. One
    // more cell is read in the first case, so that credit and balance remain in both.
    for (int index = 0; index < 17; ++index)
        if (!ReadContinuing(stream, field))
            return false;
    if (PortefeuilleTitleIs(field, "Sous-montant")) {
        reader.hasSubAmount = 1;
        if (!ReadContinuing(stream, field))
            return false;
    }
    if (!ReadContinuing(stream, field) || !ReadStatementField(stream, field) || !field.endOfRecord)
        return false;
    form = kPortefeuilleAccountForm;
    return true;
}

bool ReadCsvPortefeuilleStatement(CsvPortefeuilleReader& reader, std::uint8_t form, CsvPortefeuilleLine& line) {
    // Starts from a fresh line, since empty cells leave their value untouched and would otherwise
    // keep the previous record's amount or balance.
    line = CsvPortefeuilleLine();
    if (StatementAtEnd(*reader.stream))
        return false;
    return form == kPortefeuilleCardForm ? ReadCardFormLine(reader, line) : ReadAccountFormLine(reader, line);
}

void ImportCsvPortefeuilleFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    CsvPortefeuilleReader reader(input);
    QLRImportFrame frame(module, store);
    std::uint8_t form = kPortefeuilleAccountForm;
    if (CheckCsvPortefeuilleHeader(reader, form)) {
        CsvPortefeuilleLine line;
        if (form == kPortefeuilleCardForm) {
            MarkCardLinesToSettle(module, nullptr);
            while (ReadCsvPortefeuilleStatement(reader, form, line))
                frame.AddCardLine(line.date, line.libelle, line.amount, line.numeroCarte);
        } else {
            bool imported = false;
            double balance = 0.0;
            while (ReadCsvPortefeuilleStatement(reader, form, line))
                if (frame.AddOperationLine(line.date, line.libelle, line.amount, nullptr)) {
                    // Only a line the frame accepted moves the balance: with balances 900, 850 and
                    // 800 and the last line not accepted, 850 is kept.
                    imported = true;
                    balance = line.balance;
                }
            // Without a line imported, the bank balance stays as it was.
            if (imported)
                module.SetBankBalance(GetCurrentCPDate(), balance);
        }
    }
    frame.Finish();
}

void InstallCsvPortefeuilleLayout() {
    SetStatementLayout(
        9, [](QLRStatementSource& source) { return DetectCsvPortefeuilleStatement(source.spec, source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportCsvPortefeuilleFile(module, store, source.separated);
        });
}
