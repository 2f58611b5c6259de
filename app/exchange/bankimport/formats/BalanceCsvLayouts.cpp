/*
 * Detects and imports three statement layouts that carry the account's balance. Each detector
 * tries the header through DetectBankHeader, which rewinds the stream afterwards; the importer
 * then reads the header again and passes lines to an import frame until the line reader answers
 * false. The stream position is what the readers share: a header reader rewinds first, and a line
 * reader goes on from where the last read stopped. An amount that cannot be read throws, which
 * stops an import but only makes a detector answer false.
 */
#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

#include <string>

namespace {

void WindowsLabel(StringPtr destination, ConstStringPtr text) {
    CopyPString(destination, text, 255);
    WindowsToMacPString(destination);
}

}  // namespace

// The first record must be one empty cell with more text after it. The check consumes that record,
// so a caller has to rewind before reading lines.
bool ReadUntitledCommaCsvHeader(BankCsvReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    StatementField cell;
    return ReadStatementField(*reader.stream, cell) && cell.text[0] == 0 && cell.endOfRecord && !cell.endOfStream;
}

// Takes a one-cell record, then a record of exactly fourteen cells. By index, cell 3 is the date,
// 5 the label, 7 the amount and 13 the balance. False ends the caller's loop.
bool ReadUntitledCommaCsvLine(BankCsvReader& reader, BankCsvLine& line, UntitledCommaKeys* keys) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    StatementField cells[14];
    if (!ReadStatementField(stream, cells[0]) || !cells[0].endOfRecord || cells[0].endOfStream)
        return false;
    if (!ReadInnerCells(stream, cells, 14) || !cells[13].endOfRecord)
        return false;
    // Day, month and year between the two slashes.
    const std::string date(reinterpret_cast<const char*>(cells[3].text + 1), cells[3].text[0]);
    const std::size_t slash = date.find('/');
    // A missing first slash passes npos on, so one test covers both. In "5/01/2024" the slashes
    // are at 1 and 4, giving "5", "01" and "2024".
    const std::size_t second = slash == std::string::npos ? slash : date.find('/', slash + 1);
    if (second == std::string::npos)
        return false;
    const auto number = [](const std::string& text) {
        return PStringToNum(CPPString::FromCString(text.c_str()).GetPtr());
    };
    line.date = MakeCPDate(static_cast<std::uint32_t>(number(date.substr(0, slash))),
                           static_cast<std::uint32_t>(number(date.substr(slash + 1, second - slash - 1))),
                           static_cast<std::uint32_t>(number(date.substr(second + 1))));
    std::string label;
    // A blank is dropped when the label already ends in one, so "CB   SHOP" becomes "CB SHOP"; a
    // leading run still leaves one blank.
    for (int index = 1; index <= cells[5].text[0]; ++index) {
        const char c = static_cast<char>(cells[5].text[index]);
        if (c != ' ' || label.empty() || label.back() != ' ')
            label += c;
    }
    CopyPString(line.libelle, CPPString::FromCString(label.c_str()), 255);
    WindowsToMacPString(line.libelle);
    for (const int column : {7, 13}) {
        Str255 amount;
        CopyPString(amount, cells[column].text, 255);
        // The decimal point becomes a comma before the amount is read: "-12.50" is passed on as
        // "-12,50".
        for (int index = 1; index <= amount[0]; ++index)
            if (amount[index] == '.')
                amount[index] = ',';
        (column == 7 ? line.amount : line.balance) = ReadBankAmount(amount);
    }
    if (keys != nullptr) {
        CopyPString(keys->first, cells[0].text, 255);
        CopyPString(keys->second, cells[1].text, 255);
        keys->number = PStringToNum(cells[4].text);
    }
    return true;
}

// Goes on from the header into the lines: each needs a number of at least 1 in its fifth cell and
// the same first two cells as the line before. A record that does not fit the layout only ends the
// loop, while an unreadable amount throws out to DetectBankHeader, which answers false.
bool IsUntitledCommaCsvFile(CPCSVStream& stream) {
    stream.SetSeparator(',');
    BankCsvReader reader(stream);
    return DetectBankHeader(stream, [&] {
        if (!ReadUntitledCommaCsvHeader(reader))
            return false;
        reader.stream->SetPosition(0, CPStream::kFromStart);
        BankCsvLine line;
        UntitledCommaKeys keys;
        UntitledCommaKeys before;
        bool first = true;
        try {
            while (ReadUntitledCommaCsvLine(reader, line, &keys)) {
                if (keys.number < 1)
                    return false;
                if (!first && (!EqualPStrings(keys.first, before.first, false) ||
                               !EqualPStrings(keys.second, before.second, false)))
                    return false;
                before = keys;
                first = false;
            }
        } catch (const QLRDamagedStatement&) {
            // The lines before the cut are the statement's: its import refuses the file.
        }
        return true;
    });
}

void ImportUntitledCommaCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(',');
    BankCsvReader reader(input);
    ImportBankCsvFile(
        module, store,
        [&] {
            const bool yes = ReadUntitledCommaCsvHeader(reader);
            // The line reader expects the empty record again. Without this rewind it would meet
            // the first operation's cells instead, answer false and import nothing.
            reader.stream->SetPosition(0, CPStream::kFromStart);
            return yes;
        },
        [&](BankCsvLine& line) { return ReadUntitledCommaCsvLine(reader, line); }, BankCsvImport::WithLineBalance());
}

// Walks four records and the title row, and on success leaves the stream at the first operation.
// The preamble is filled along the way, so its values count only when the answer is true. A
// balance date or amount that cannot be read throws instead of answering false.
bool ReadBalancePreambleHeader(BankCsvReader& reader, BalancePreamble& preamble) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField cell;
    if (!ReadInnerStatementField(stream, cell) || !ReadStatementField(stream, cell) || !cell.endOfRecord)
        return false;
    if (!ReadStatementField(stream, cell) || !cell.endOfRecord ||
        !StatementTextBeginsWith(cell.text, "Devise du Compte : "))
        return false;
    if (!ReadInnerStatementField(stream, cell) || !StatementTextBeginsWith(cell.text, "Solde au "))
        return false;
    // "Solde au " takes nine characters, so the date starts at the tenth: "Solde au 31/12/2023"
    // has 19, which leaves ten for the date.
    const CPPString dateText = CPPString::FromSubstring(cell.text, 10, cell.text[0] - 9);
    if (!TextToCPDate(dateText.GetPtr(), preamble.date, false))
        throw CPException::FromStringList(258, 9);
    if (!ReadInnerStatementField(stream, cell))
        return false;
    preamble.balance = ReadBankAmount(cell.text);
    if (!ReadStatementField(stream, cell) || !cell.endOfRecord)
        return false;
    if (!ReadInnerStatementField(stream, cell))
        return false;
    WindowsToMacPString(cell.text);
    if (!PStringBeginsWith(cell.text, MacRomanTitle("Opération du").GetPtr(), true) ||
        !ReadStatementField(stream, cell) || !cell.endOfRecord)
        return false;
    for (const char* title : {"Date d'opération", "Date de valeur", "Libellé"})
        if (!ReadBankTitle(stream, title, BankTitleMatch::kWindowsCellExact, true, cell))
            return false;
    if (!ReadInnerStatementField(stream, cell) || !StatementTextBeginsWith(cell.text, "DEBIT"))
        return false;
    return ReadStatementField(stream, cell) && cell.endOfRecord && StatementTextBeginsWith(cell.text, "CREDIT");
}

bool ReadBalancePreambleLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField cells[5];
    if (!ReadInnerCells(*reader.stream, cells, 5))
        return false;
    // A longer record is skipped to its end, so that the next call starts on a new one.
    if (!cells[4].endOfRecord)
        SkipStatementRecordRest(*reader.stream);
    line.date = ReadBankDate(cells[0].text);
    WindowsLabel(line.libelle, cells[2].text);
    TrimPString(line.libelle);
    Str255 text;
    TrimmedCopy(text, cells[4].text);
    // The credit cell decides: when it is blank after trimming, the debit is taken with its sign
    // turned, so "45,00" gives -45.
    if (text[0] != 0) {
        line.amount = ReadBankAmount(text);
    } else {
        TrimmedCopy(text, cells[3].text);
        line.amount = -ReadBankAmount(text);
    }
    return true;
}

bool IsBalancePreambleFile(CPFormattedStream& stream) {
    BankCsvReader reader(stream);
    BalancePreamble preamble;
    return DetectBankHeader(stream, [&] { return ReadBalancePreambleHeader(reader, preamble); });
}

// The balance is set under the header's own date. When the header does not match, no line is added
// and the balance is left alone, but the frame is still finished.
void ImportBalancePreambleFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    BankCsvReader reader(input);
    QLRImportFrame frame(module, store);
    BalancePreamble preamble;
    if (ReadBalancePreambleHeader(reader, preamble)) {
        BankCsvLine line;
        while (ReadBalancePreambleLine(reader, line))
            frame.AddOperationLine(line.date, line.libelle, line.amount, nullptr);
        module.SetBankBalance(preamble.date, preamble.balance);
    }
    frame.Finish();
}

namespace {

// Takes a whole line as one field. This needs a stream that does not split at semicolons, so that
// they stay in the text for the caller to cut.
bool ReadBalanceLinesLine(CPFormattedStream& stream, std::string& line, bool* unended = nullptr) {
    StatementField field;
    if (!ReadStatementField(stream, field))
        return false;
    line.assign(reinterpret_cast<const char*>(field.text + 1), field.text[0]);
    if (unended != nullptr)
        *unended = field.lineUnended;
    return true;
}

}  // namespace

// Uses up ten lines, so that the operations come next. By index, 1 and 3 must be empty, 2 starts
// with the account number, 4 is the old balance, 6 the balance and 8 the titles; the others are
// not checked.
bool ReadBalanceLinesCsvHeader(BankCsvReader& reader, BalanceLinesCsvHeader& header) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    std::string lines[10];
    for (std::string& line : lines)
        if (!ReadBalanceLinesLine(stream, line))
            return false;
    if (!lines[1].empty() || !lines[3].empty())
        return false;
    const std::size_t blank = lines[2].find(' ');
    // The account number is the text before the first blank, and stays empty when there is no
    // blank.
    const std::string account = blank == std::string::npos ? std::string() : lines[2].substr(0, std::min<std::size_t>(blank, 127));
    CopyPString(header.account, CPPString::FromCString(account.c_str()), 127);
    const std::size_t colon = lines[4].find(':');
    if (colon == std::string::npos || lines[4].substr(0, colon + 1) != "Ancien Solde :")
        return false;
    if (lines[6].compare(0, 8, "Solde au") != 0)
        return false;
    // "Solde au " and a ten-character date fill places 0 to 18, so the balance is the nine
    // characters from 19. The size test keeps substr from throwing on a short line.
    const std::string balance = lines[6].size() >= 20 ? lines[6].substr(19, 9) : std::string();
    header.balance = ReadBankAmount(CPPString::FromCString(balance.c_str()).GetPtr());
    return lines[8] == "Date operation;Date de Valeur;Libelle;Montant;Devise";
}

// An empty line ends the operations. In "05/01/2024;06/01/2024;SHOP;-12,50;EUR" parts 0, 2 and 3
// give date, label and amount, and the text after the fourth semicolon gives the currency; the
// value date is not used.
bool ReadBalanceLinesCsvOperation(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    std::string text;
    bool unended = false;
    if (!ReadBalanceLinesLine(*reader.stream, text, &unended) || text.empty())
        return false;
    std::string parts[4];
    std::size_t from = 0;
    for (std::string& part : parts) {
        const std::size_t semicolon = text.find(';', from);
        // The file's last line, without a line end, lacking its cells was cut short.
        if (semicolon == std::string::npos && unended)
            RefuseDamagedStatement();
        if (semicolon == std::string::npos)
            return false;
        part = text.substr(from, semicolon - from);
        from = semicolon + 1;
    }
    CPDate date = 0;
    if (!TextToCPDate(CPPString::FromCString(parts[0].c_str()).GetPtr(), date, false))
        throw CPException::FromStringList(258, 9);
    line.date = date;
    CopyPString(line.libelle, CPPString::FromCString(parts[2].c_str()), 127);
    line.amount = ReadBankAmount(CPPString::FromCString(parts[3].c_str()).GetPtr());
    line.currency = PStringToOSType(CPPString::FromCString(text.substr(from).c_str()).GetPtr());
    TrimPString(line.libelle);
    return true;
}

bool IsBalanceLinesCsvFile(CPFormattedStream& stream) {
    return DetectBankHeader(stream, [&] {
        BankCsvReader reader(stream);
        BalanceLinesCsvHeader header;
        return ReadBalanceLinesCsvHeader(reader, header);
    });
}

// Lines are taken only when the account has no number of its own or its number matches the
// header's; otherwise the frame finishes with nothing added.
void ImportBalanceLinesCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    BankCsvReader reader(input);
    const OSType accountCurrency = module.GetCompte().GetDevise();
    QLRCompteBanqueInfos bank;
    module.GetCompte().GetBanqueInfos(bank);
    QLRImportFrame frame(module, store);
    BalanceLinesCsvHeader header;
    if (ReadBalanceLinesCsvHeader(reader, header) &&
        (bank.numeroCompte[0] == 0 || SameAccountNumber(header.account, bank.numeroCompte))) {
        frame.BeginCardLines(nullptr);
        QLRUserPreferences* group = GetCurrentGroup();
        BankCsvLine line;
        while (ReadBalanceLinesCsvOperation(reader, line)) {
            // Conversion goes in two steps, from the line's currency to the main one and from
            // there to the account's. A line without a currency is taken as read.
            if (line.currency != 0 && line.currency != accountCurrency && group != nullptr)
                line.amount = group->ConvertFromMainDevise(accountCurrency,
                                                           group->ConvertToMainDevise(line.currency, line.amount));
            frame.AddLine(line.date, line.libelle, line.amount, nullptr, true);
        }
        // The header structure keeps no date for this balance, so it is set under today's.
        module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()), header.balance);
    }
    frame.Finish();
}

// The detector and importer of a position must read the same stream of the source. Position 28
// takes `separated` because it changes the separator; the other two take `tab`.
void InstallBalanceCsvLayouts() {
    SetStatementLayout(
        3, [](QLRStatementSource& source) { return IsBalancePreambleFile(source.tab); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportBalancePreambleFile(module, store, source.tab);
        });
    SetStatementLayout(
        28, [](QLRStatementSource& source) { return IsUntitledCommaCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportUntitledCommaCsvFile(module, store, source.separated);
        });
    SetStatementLayout(
        16, [](QLRStatementSource& source) { return IsBalanceLinesCsvFile(source.tab); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportBalanceLinesCsvFile(module, store, source.tab);
        });
}
