/*
 * Recognises and imports the activity export of an online payment service, turning the gross
 * amount and the commission of a transaction into separate operations. Detection and import run
 * the same header reader, which settles the long or short layout and leaves the stream at the
 * first transaction. The line reader relies on that layout, kept in the reader object, so the
 * header has to be read before any line. The import takes the lines one by one, drops those not
 * later than the last import date and hands the others to the import frame.
 */
#include "app/exchange/bankimport/formats/PaymentActivityStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/BankCsvLine.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <cmath>
#include <string>

namespace {

// fromUTF8 makes PaymentCellText convert the cell before it is compared, which an accented title
// needs because the wanted text is in Mac Roman.
struct PaymentTitle {
    const char* title;  // null: not compared
    bool fromUTF8;
};

// The index is the column number in the long layout, and ReadPaymentActivityLine picks its cells
// by the same numbers (8 commission, 16 item title, 33 balance), so the two must change together.
// Columns 0 to 6 are common to both layouts. Column 7 is compared apart because it decides between
// them, and column 35 only has to end the record.
const PaymentTitle kLongTitles[36] = {
    {"Date", false},
    {"Heure", false},
    {"Fuseau horaire", false},
    {"Nom", false},
    {"Type", false},
    {nullptr, false},
    {"Devise", false},
    {"Hors taxe", false},
    {"Commission", false},
    {"Net", false},
    {"De l'adresse email", false},
    {"A l'adresse email", false},
    {"Numéro de transaction", true},
    {"Statut de l'autre partie", false},
    {"Adresse de livraison", false},
    {"Etat de l'adresse", false},
    {"Titre de l'objet", false},
    {"Numéro d'objet", true},
    {"Montant de la livraison et du traitement", true},
    {"Montant de l'assurance", true},
    {"TVA", true},
    {"Nom Option 1", false},
    {"Valeur Option 1", false},
    {"Nom Option 2", false},
    {"Option 2 Valeur", false},
    {"Site d'enchères", true},
    {"Pseudo de l'acheteur", false},
    {"URL de l'objet", false},
    {"Date de clôture", true},
    {nullptr, false},
    {nullptr, false},
    {nullptr, false},
    {"Numéro d'avis de réception", true},
    {"Solde", false},
    {"Numéro de téléphone à contacter", true},
    {nullptr, false},
};

// Works on a copy, so one cell can be compared with several titles in turn, as the eighth and
// ninth columns are.
void PaymentCellText(const StatementField& cell, bool fromUTF8, StringPtr text) {
    CopyPString(text, cell.text, 255);
    TrimPString(text);
    if (fromUTF8)
        UTF8ToMacRomanPString(text);
}

// The exact form also asks for equal length bytes. It serves the column that decides the layout,
// where a near match would choose the wrong one.
bool PaymentTitleIs(const StatementField& cell, const char* title, bool fromUTF8, bool exact) {
    Str255 text;
    PaymentCellText(cell, fromUTF8, text);
    const CPPString wanted = MacRomanTitle(title);
    if (exact)
        return text[0] == wanted.GetPtr()[0] && EqualPStrings(text, wanted.GetPtr(), true);
    return EqualPStrings(text, wanted.GetPtr(), false);
}

void FromUTF8(StringPtr destination, ConstStringPtr text) {
    CopyPString(destination, text, 255);
    UTF8ToMacRomanPString(destination);
}

// " - " and the part, when the part is not empty.
void AddPaymentPart(StringPtr libelle, ConstStringPtr part) {
    if (part[0] == 0)
        return;
    // The dash goes only between two parts: "Livre" added to an empty label gives "Livre", and
    // "Achat" after it gives "Livre - Achat".
    if (libelle[0] != 0) {
        static const unsigned char kDash[] = "\x03 - ";
        AppendPString(libelle, kDash);
    }
    AppendPString(libelle, part);
}

}  // namespace

PaymentActivityReader::PaymentActivityReader(CPCSVStream& input) : stream(&input) { input.SetSeparator(','); }

// Reduces the text to what ReadBankAmount is to parse, with "," as the decimal mark. "-1 234,50"
// becomes "-1234,50"; "1.234,56" holds a comma, so its point is dropped and "1234,56" is left.
double ReadPaymentActivityAmount(ConstStringPtr text) {
    std::string kept;
    const std::string whole(reinterpret_cast<const char*>(text + 1), text[0]);
    // "12.50": without a comma, a point before one or two final digits is the decimal mark.
    std::size_t decimalPoint = std::string::npos;
    if (whole.find(',') == std::string::npos) {
        const std::size_t point = whole.rfind('.');
        if (point != std::string::npos) {
            // The number of characters after the last point decides: "12.50" gives 2 and becomes
            // "12,50", while "1.234" gives 3, so its point is taken for a thousands mark and
            // "1234" is left. A point at the very end gives 0 and is dropped.
            const std::size_t after = whole.size() - point - 1;
            bool digits = after >= 1 && after <= 2;
            for (std::size_t index = point + 1; digits && index < whole.size(); ++index)
                digits = whole[index] >= '0' && whole[index] <= '9';
            if (digits)
                decimalPoint = point;
        }
    }
    for (std::size_t index = 0; index < whole.size(); ++index) {
        const char c = whole[index];
        if ((c >= '0' && c <= '9') || c == ',' || c == '-')
            kept += c;
        else if (index == decimalPoint)
            kept += ',';
    }
    return ReadBankAmount(CPPString::FromCString(kept.c_str()).GetPtr());
}

// Returns true with the stream just after the title record, where ReadPaymentActivityLine has to
// start. The layout is set before the remaining titles are checked, so it means something only
// when the result is true.
bool ReadPaymentActivityHeader(PaymentActivityReader& reader) {
    CPCSVStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField cell;
    for (int column = 0; column < 7; ++column) {
        if (!ReadInnerStatementField(stream, cell))
            return false;
        const PaymentTitle& title = kLongTitles[column];
        if (title.title != nullptr && !PaymentTitleIs(cell, title.title, title.fromUTF8, false))
            return false;
    }
    // The eighth title tells the layouts apart: "Hors taxe" opens the long one, "Montant" the
    // short one, and anything else is another kind of file.
    if (!ReadInnerStatementField(stream, cell))
        return false;
    if (PaymentTitleIs(cell, "Hors taxe", false, true)) {
        reader.layout = 1;
        for (int column = 8; column < 35; ++column) {
            if (!ReadInnerStatementField(stream, cell))
                return false;
            const PaymentTitle& title = kLongTitles[column];
            if (title.title != nullptr && !PaymentTitleIs(cell, title.title, title.fromUTF8, false))
                return false;
        }
        // The last title must close its record while the stream goes on.
        return ReadStatementField(stream, cell) && cell.endOfRecord && !cell.endOfStream;
    }
    if (!PaymentTitleIs(cell, "Montant", false, true))
        return false;
    reader.layout = 2;
    if (!ReadInnerStatementField(stream, cell) ||
        !(PaymentTitleIs(cell, "Numéro d'avis de réception", true, false) ||
          PaymentTitleIs(cell, "Numéro de reçu", true, false)))
        return false;
    if (!ReadStatementField(stream, cell) || !PaymentTitleIs(cell, "Solde", false, false))
        return false;
    // The short layout may have further columns after "Solde"; they are passed over without a
    // check.
    if (!cell.endOfRecord)
        SkipStatementRecordRest(stream);
    return true;
}

// False ends the import loop: it means the end of the stream or a record with too few cells. A bad
// date throws instead, and the line is reset first so that nothing is left from the previous
// transaction.
bool ReadPaymentActivityLine(PaymentActivityReader& reader, PaymentActivityLine& line) {
    line = PaymentActivityLine();
    CPCSVStream& stream = *reader.stream;
    StatementField first;
    if (!ReadStatementField(stream, first))
        return false;
    // Text on a line that was never ended points to a file cut short, which is refused rather than
    // imported in part.
    if (first.lineUnended && first.text[0] != 0)
        RefuseDamagedStatement();
    // One record with an empty first cell is passed over and the next one is read in its place.
    // When that cell already ended its record there is nothing left to skip, and skipping would
    // lose the following transaction.
    if (first.text[0] == 0) {
        if (!first.endOfRecord)
            SkipStatementRecordRest(stream);
        if (!ReadInnerStatementField(stream, first))
            return false;
    } else if (first.endOfRecord) {
        return false;
    }
    const bool longLayout = reader.layout == 1;
    StatementField cells[35];
    cells[0] = first;
    // The long layout needs columns up to 34 (the balance is 33), the short one only up to the
    // amount in 7. What remains of the record is skipped below, so the next call starts on a new
    // line.
    const int inner = longLayout ? 35 : 8;
    for (int column = 1; column < inner; ++column)
        if (!ReadInnerStatementField(stream, cells[column]))
            return false;
    SkipStatementRecordRest(stream);
    Str255 text;
    TrimmedCopy(text, cells[0].text);
    if (!TextToCPDate(text, line.date, false))
        throw CPException::FromStringList(258, 9);
    Str255 name;
    PaymentCellText(cells[3], true, name);
    CopyPString(line.libelle, name, 255);
    // The short layout has no item title, so its label is the name and the type, as in "Boutique
    // (Paiement)".
    if (!longLayout) {
        static const unsigned char kOpen[] = "\x02 (";
        static const unsigned char kClose[] = "\x01)";
        AppendPString(line.libelle, kOpen);
        PaymentCellText(cells[4], true, text);
        AppendPString(line.libelle, text);
        AppendPString(line.libelle, kClose);
    }
    Str255 currency;
    CopyPString(currency, cells[6].text, 255);
    line.currency = PStringToOSType(currency);
    line.amount = ReadPaymentActivityAmount(cells[7].text);
    if (!longLayout)
        return true;
    line.commission = ReadPaymentActivityAmount(cells[8].text);
    // Replaces the name copied above: the long label starts with the item title, then takes the
    // auction site, the buyer's alias, the type and the name, leaving out empty ones. Title
    // "Livre", type "Achat" and name "Boutique" give "Livre - Achat - Boutique".
    FromUTF8(line.libelle, cells[16].text);
    for (const int column : {25, 26}) {
        FromUTF8(text, cells[column].text);
        AddPaymentPart(line.libelle, text);
    }
    line.balance = ReadPaymentActivityAmount(cells[33].text);
    FromUTF8(text, cells[4].text);
    AddPaymentPart(line.libelle, text);
    AddPaymentPart(line.libelle, name);
    return true;
}

// Rewinds after the check so that another detector finds the stream at its start. An exception
// counts as "not this format", since a detector must not stop the search.
bool IsPaymentActivityFile(CPCSVStream& stream) {
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        PaymentActivityReader reader(stream);
        const bool yes = ReadPaymentActivityHeader(reader);
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

void ImportPaymentActivityFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    PaymentActivityReader reader(input);
    QLRImportFrame frame(module, store);
    QLRCompteInternetPrefs prefs;
    module.GetPrefs(prefs);
    const CPDate lastDate = prefs.importDate;
    if (ReadPaymentActivityHeader(reader)) {
        PaymentActivityLine line;
        while (ReadPaymentActivityLine(reader, line)) {
            // A zero import date sets no limit. Otherwise a line of the same day as the last
            // import is skipped too, and its balance with it.
            if (lastDate != 0 && CompareCPDates(line.date, lastDate, false) <= 0)
                continue;
            Str255 libelle;
            CopyPString(libelle, line.libelle, 128);
            Str255 numero = {0};
            // Amounts under 0.0001 count as zero, so a transaction with only a commission adds no
            // empty operation. numero then stays empty for the commission line.
            if (std::fabs(line.amount) >= 0.0001) {
                frame.AddOperationLine(line.date, libelle, line.amount, nullptr);
                module.ExtractChequeNumber(libelle, numero);
            }
            if (std::fabs(line.commission) >= 0.0001) {
                Str255 commission;
                CopyPString(commission, CPPString::FromCString("Commission - "), 255);
                AppendPString(commission, line.libelle);
                // Shortens the Pascal string through its length byte: "Commission - " takes 13 of
                // the 128 characters and leaves 115 for the label.
                commission[0] = std::min<unsigned char>(commission[0], 128);
                frame.AddOperationLine(line.date, commission, line.commission, numero, 20);
            }
            // The short layout carries no balance.
            if (reader.layout == 1)
                module.SetBankBalance(line.date, line.balance);
        }
    }
    frame.Finish();
}

bool DetectPaymentActivityStatement(QLRStatementSource& source) { return IsPaymentActivityFile(source.separated); }

void ImportPaymentActivityStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportPaymentActivityFile(module, store, source.separated);
}
