/*
 * Recognises and imports a semicolon bank export whose title row decides where the lines keep
 * their date, amount, currency and label. ReadMovementCsvHeader matches the titles and leaves the
 * column set and the account-column flag in the reader; ReadMovementCsvLine depends on both, so
 * the header must be read first. Detection runs the same header check on a reader of its own, and
 * the import hands both functions to ImportBankCsvFile as callbacks sharing one reader.
 */
#include "app/exchange/bankimport/formats/MovementCsvStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "framework/foundation/text/CharacterSets.h"

#include <initializer_list>
#include <string>

namespace {

// The cell as read, against the title as the bank writes it, case and accents aside.
bool MovementTitleIs(const StatementField& field, const char* title) {
    // The title is brought into the Windows set so that both sides of the comparison use the same
    // codes for accented letters.
    CPPString windows = MacRomanTitle(title);
    MacToWindowsPString(windows.GetPtr());
    return EqualPStrings(field.text, windows.GetPtr(), false);
}

// Titles each followed by another cell; with `endsRow`, the last ends the row but not the file.
bool ReadMovementTitles(CPFormattedStream& stream, std::initializer_list<const char*> titles, bool endsRow = true) {
    StatementField field;
    std::size_t index = 0;
    for (const char* title : titles) {
        // The index is raised before the comparison, so it equals the size exactly on the last
        // title. With endsRow false even that one needs a cell after it, which lets the caller go
        // on reading the same row.
        const bool last = ++index == titles.size() && endsRow;
        if (!(last ? ReadClosing(stream, field) : ReadContinuing(stream, field)) || !MovementTitleIs(field, title))
            return false;
    }
    return true;
}

// Every point (and, with `blanks`, every blank and non-breaking blank) goes before reading.
double ReadMovementAmount(ConstStringPtr text, bool blanks) {
    std::string amount;
    for (int index = 1; index <= text[0]; ++index) {
        const unsigned char c = text[index];
        // With blanks set, "1 234.567,80" is handed on as "1234567,80"; without it the blank stays
        // in the text.
        if (c != '.' && !(blanks && (c == ' ' || c == 202)))
            amount += static_cast<char>(c);
    }
    return ReadBankAmount(CPPString::FromCString(amount.c_str()).GetPtr());
}

}  // namespace

bool IsMovementCsvFile(CPCSVStream& stream) {
    try {
        stream.SetSeparator(';');
        stream.SetPosition(0, CPStream::kFromStart);
        StatementField field;
        bool yes = ReadStatementField(stream, field) && !field.endOfRecord &&
                   (MovementTitleIs(field, "Numéro de compte") || MovementTitleIs(field, "Numéro de mouvement"));
        // Only with one of the three title rows: the account-and-counterpart export of the next
        // positions begins with the same title.
        if (yes) {
            // Building the reader copies the whole statement, so the cheap test of the first title
            // comes before it.
            MovementCsvReader reader(stream);
            yes = ReadMovementCsvHeader(reader);
        }
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

bool ReadMovementCsvHeader(MovementCsvReader& reader) {
    CPCSVStream& stream = reader.copy.Fields();
    stream.SetPosition(0, CPStream::kFromStart);
    reader.columnSet = 1;
    reader.accountColumns = false;
    StatementField field;
    if (!ReadContinuing(stream, field))
        return false;
    if (MovementTitleIs(field, "Numéro de compte")) {
        // Set 2 is provisional: the title after the two dates may still turn it into 3, while
        // accountColumns keeps its value.
        reader.columnSet = 2;
        reader.accountColumns = true;
        if (!ReadMovementTitles(stream, {"Nom du compte", "Numéro de mouvement"}, false))
            return false;
    } else if (!MovementTitleIs(field, "Numéro de mouvement")) {
        return false;
    }
    if (!ReadMovementTitles(stream, {"Date comptable", "Date valeur"}, false) || !ReadContinuing(stream, field))
        return false;
    if (MovementTitleIs(field, "Montant dans la devise du compte")) {
        reader.columnSet = 3;
        return ReadMovementTitles(stream, {"Devise du compte", "Montant dans la devise de contre-valeur",
                                           "Devise de contre-valeur", "Rubriques", "Libellé", "Détail du mouvement",
                                           "Remarque", "Date de comptabilisation en budget"});
    }
    // Still 1 means that the row began with the movement number. A row with account columns has to
    // follow the longer list below.
    if (reader.columnSet == 1)
        return MovementTitleIs(field, "Détail du mouvement") &&
               ReadMovementTitles(stream, {"Montant total du mouvement dans la devise du compte"});
    return MovementTitleIs(field, "Montant de l'attribution") &&
           ReadMovementTitles(stream, {"Devise de l'attribution", "Rubriques", "Libellé", "Détail du mouvement",
                                       "Remarque", "Date de comptabilisation en budget",
                                       "Montant total du mouvement dans la devise du compte", "Devise du compte"});
}

bool ReadMovementCsvLine(MovementCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPCSVStream& stream = reader.copy.Fields();
    if (StatementAtEnd(stream))
        return false;
    const int first = reader.accountColumns ? 2 : 0;
    const int count = first + (reader.columnSet == 1 ? 5 : 12);
    // The largest case is two account cells and twelve movement cells, hence 14.
    StatementField cells[14];
    if (!ReadInnerCells(stream, cells, count))
        return false;
    // Further cells on the line are dropped so that the next call starts on a new record.
    if (!cells[count - 1].endOfRecord)
        SkipStatementRecordRest(stream);
    // Movement columns keep the same indexes with or without the account cells: cell[1] is the
    // accounting date, cell[2] the value date, which is not used.
    const StatementField* const cell = cells + first;
    line.date = ReadBankDate(cell[1].text);
    if (reader.columnSet == 1) {
        CopyPString(line.libelle, cell[3].text, 255);
        line.amount = ReadMovementAmount(cell[4].text, false);
        return true;
    }
    line.amount = ReadMovementAmount(cell[3].text, reader.columnSet == 3);
    line.currency = PStringToOSType(cell[4].text);
    // Set 3 carries the counter-value amount and currency before the label, which moves it from
    // index 6 to 8. The movement detail follows at the next index in both sets.
    const int label = reader.columnSet == 3 ? 8 : 6;
    CopyPString(line.libelle, cell[label].text, 255);
    // The detail completes a label but does not replace an empty one.
    if (line.libelle[0] != 0 && cell[label + 1].text[0] != 0)
        AppendLabelPart(line.libelle, cell[label + 1].text);
    return true;
}

void ImportMovementCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    // Both lambdas hold this reader by reference, so it has to outlive the call below.
    MovementCsvReader reader(input);
    BankCsvImport how;
    how.cardAware = true;
    ImportBankCsvFile(
        module, store, [&] { return ReadMovementCsvHeader(reader); },
        [&](BankCsvLine& line) { return ReadMovementCsvLine(reader, line); }, how);
}

void InstallMovementCsvLayout() {
    SetStatementLayout(
        22, [](QLRStatementSource& source) { return IsMovementCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportMovementCsvFile(module, store, source.separated);
        });
}
