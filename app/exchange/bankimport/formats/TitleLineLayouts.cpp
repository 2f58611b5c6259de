#include "app/exchange/bankimport/formats/TitleLineLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "model/records/BankIdentity.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <initializer_list>
#include <string>

namespace {

bool ConvertedIs(const StatementField& field, const char* title) {
    Str255 text;
    CopyPString(text, field.text, 255);
    WindowsToMacPString(text);
    return StatementTextIs(text, title);
}

bool TrimmedLooselyIs(const StatementField& field, const char* title) {
    Str255 text;
    TrimmedCopy(text, field.text);
    return EqualPStrings(text, CPPString::FromCString(title).GetPtr(), false);
}

double TrimmedAmount(const StatementField& field) {
    Str255 text;
    TrimmedCopy(text, field.text);
    return ReadBankAmount(text);
}

}  // namespace

bool CheckBankCsvLayout(BankCsvReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    StatementField field;
    for (const char* title : {"dateOp", "dateVal", "label", "category", "amount", "accountNum", "accountLabel"})
        if (!ReadContinuing(*reader.stream, field) || !ConvertedIs(field, title))
            return false;
    return ReadClosing(*reader.stream, field) && ConvertedIs(field, "accountBalance");
}

bool ReadBankCsvLayoutLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField fields[8];
    if (!ReadContinuingCells(*reader.stream, fields, 8))
        return false;
    line.date = ReadBankDate(fields[0].text);
    CopyPString(line.libelle, fields[2].text, 255);
    WindowsToMacPString(line.libelle);
    line.amount = TrimmedAmount(fields[4]);
    line.balance = TrimmedAmount(fields[7]);
    return fields[7].endOfRecord;
}

bool DetectBankCsvLayout(CPCSVStream& stream) {
    return DetectSemicolonBankHeader(stream, CheckBankCsvLayout);
}

void ImportBankCsvLayoutFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    ImportBankCsvFile(module, store, input, {CheckBankCsvLayout, ReadBankCsvLayoutLine},
                      BankCsvImport::WithLineBalance());
}

bool CheckExtraitCsvHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    for (const char* title : {"Extrait", "Date", "Date Valeur", "Compte", "Description"})
        if (!ReadContinuing(stream, field) || !TrimmedLooselyIs(field, title))
            return false;
    if (!ReadContinuing(stream, field) ||
        !(TrimmedLooselyIs(field, "Mopntant") || TrimmedLooselyIs(field, "Montant")))
        return false;
    if (!ReadContinuing(stream, field) || !ReadStatementField(stream, field) || field.endOfStream ||
        !TrimmedLooselyIs(field, "Devise"))
        return false;
    if (!field.endOfRecord)
        SkipStatementRecordRest(stream);
    return true;
}

bool ReadExtraitCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField fields[8];
    if (!ReadContinuingCells(*reader.stream, fields, 8))
        return false;
    if (!fields[7].endOfRecord)
        SkipStatementRecordRest(*reader.stream);
    line.date = ReadBankDate(fields[1].text);
    CopyPString(line.libelle, fields[4].text, 255);
    for (int index = 1; index <= line.libelle[0]; ++index)
        if (line.libelle[index] == 230)
            line.libelle[index] = ' ';
    line.amount = ReadBankAmount(fields[5].text);
    return true;
}

bool DetectExtraitCsvStatement(CPCSVStream& stream) {
    return DetectSemicolonBankHeader(stream, CheckExtraitCsvHeader);
}

void ImportExtraitCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    ImportBankCsvFile(module, store, input, {CheckExtraitCsvHeader, ReadExtraitCsvLine}, BankCsvImport());
}

bool CheckDebitCreditEurHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    // Compared as the bank writes them, in ISO-8859-1.
    for (const char* title : {"Date d'op\xe9" "ration", "Libell\xe9 de l'op\xe9" "ration", "Date de valeur",
                              "D\xe9" "bit (EUR)"})
        if (!ReadContinuing(stream, field) || !StatementTextIs(field.text, title))
            return false;
    return ReadClosing(stream, field) && StatementTextIs(field.text, "Cr\xe9" "dit (EUR)");
}

bool ReadDebitCreditEurLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField fields[6];
    if (!ReadContinuingCells(*reader.stream, fields, 6))
        return false;
    line.date = ReadBankDate(fields[0].text);
    CopyPString(line.libelle, fields[1].text, 255);
    if (fields[3].text[0] != 0)
        line.amount = -TrimmedAmount(fields[3]);
    else if (fields[4].text[0] != 0)
        line.amount = TrimmedAmount(fields[4]);
    return fields[5].endOfRecord;
}

bool DetectDebitCreditEurCsv(CPCSVStream& stream) {
    return DetectSemicolonBankHeader(stream, CheckDebitCreditEurHeader);
}

void ImportDebitCreditEurFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    ImportBankCsvFile(module, store, input, {CheckDebitCreditEurHeader, ReadDebitCreditEurLine}, BankCsvImport());
}

bool CheckPointageTabHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    for (const char* title : {"Date operation", "Date de comptabilisation", "Categorie operation", "Libelle operation",
                              "Libelle simplifie", "Montant operation"})
        if (!ReadContinuing(stream, field) || !EqualPStrings(field.text, CPPString::FromCString(title).GetPtr(), false))
            return false;
    return ReadClosing(stream, field) &&
           EqualPStrings(field.text, CPPString::FromCString("Pointage operation").GetPtr(), false);
}

bool ReadPointageTabLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    if (StatementAtEnd(stream))
        return false;
    StatementField fields[7];
    if (!ReadContinuingCells(stream, fields, 7))
        return false;
    // Year first: "2010-05-03".
    const CPPString date = CPPString::FromPString(fields[0].text);
    const auto number = [&](int start, int count) {
        return PStringToNum(CPPString::FromSubstring(date.GetPtr(), start, count).GetPtr());
    };
    if (date.GetPtr()[0] < 8 || number(1, 4) < 2000)
        throw CPException::FromStringList(258, 9);
    line.date = MakeCPDate(static_cast<std::uint32_t>(number(9, 2)), static_cast<std::uint32_t>(number(6, 2)),
                           static_cast<std::uint32_t>(number(1, 4)));
    CopyPString(line.libelle, fields[3].text, 255);
    line.amount = ReadBankAmount(fields[5].text);
    return fields[6].endOfRecord;
}

bool DetectPointageTabStatement(CPFormattedStream& stream) {
    return DetectBankHeader(stream, [&] {
        StatementField first;
        return ReadContinuing(stream, first) &&
               EqualPStrings(first.text, CPPString::FromCString("Date operation").GetPtr(), false);
    });
}

void ImportPointageTabFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    BankCsvReader reader(input);
    QLRImportFrame frame(module, store);
    if (CheckPointageTabHeader(reader)) {
        frame.BeginCardLines(nullptr);
        BankCsvLine line;
        while (ReadPointageTabLine(reader, line))
            frame.AddLine(line.date, line.libelle, line.amount, nullptr, true);
    }
    frame.Finish();
}

bool CheckTexteComptableHeader(BankCsvReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    StatementField field;
    for (int index = 0; index < 5; ++index)
        if (!ReadContinuing(*reader.stream, field))
            return false;
    return ReadStatementField(*reader.stream, field) && field.endOfRecord;
}

bool ReadTexteComptableLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    if (StatementAtEnd(stream))
        return false;
    StatementField fields[6];
    if (!ReadContinuingCells(stream, fields, 6) || !fields[5].endOfRecord)
        return false;
    line.date = FixedPlaceDate(fields[0].text, 1, 4, 7);
    CopyPString(line.libelle, fields[1].text, 255);
    // "1'234.50": the apostrophe groups, the point is decimal; a failure gives 0.
    ReadPointDecimalAmount(fields[3].text, '\'', line.amount);
    ReadPointDecimalAmount(fields[5].text, '\'', line.balance);
    return true;
}

bool DetectTexteComptableCsv(const CPFileSpec& file, CPCSVStream& stream) {
    if (!FileSpecNameEndsWith(file, CPPString::FromCString(".csv").GetPtr(), false))
        return false;
    return DetectSemicolonBankHeader(stream, [&] {
        StatementField field;
        return ReadContinuing(stream, field) && ConvertedIs(field, "Date") && ReadContinuing(stream, field) &&
               (ConvertedIs(field, "Texte comptable") || ConvertedIs(field, "Informations"));
    });
}

void ImportTexteComptableFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    BankCsvReader reader(input);
    QLRImportFrame frame(module, store);
    if (CheckTexteComptableHeader(reader)) {
        frame.BeginCardLines(nullptr);
        bool imported = false;
        double balance = 0.0;
        BankCsvLine line;
        while (ReadTexteComptableLine(reader, line)) {
            const bool card = frame.InCardMode();
            if (frame.AddLine(line.date, line.libelle, line.amount, nullptr, true) && !card) {
                imported = true;
                balance = line.balance;
            }
        }
        // Without an operation line imported, the bank balance stays as it was.
        if (imported)
            module.SetBankBalance(GetCurrentCPDate(), balance);
    }
    frame.Finish();
}

bool CheckHSBCPremierHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    if (!ReadStatementField(stream, field) || field.endOfStream ||
        !ConvertedIs(field, "HSBC Bank - HSBC PREMIER - Transactions"))
        return false;
    if (!field.endOfRecord)
        SkipStatementRecordRest(stream);
    if (!ReadStatementField(stream, field) || field.endOfStream)
        return false;
    if (!field.endOfRecord)
        SkipStatementRecordRest(stream);
    for (const char* title : {"Status", "Date", "Original Description", "Split Type", "Category", "Currency", "Amount",
                              "User Description", "Memo"})
        if (!ReadContinuing(stream, field) || !ConvertedIs(field, title))
            return false;
    return ReadClosing(stream, field) && ConvertedIs(field, "Classification");
}

bool ReadHSBCPremierLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField fields[10];
    if (!ReadContinuingCells(*reader.stream, fields, 10))
        return false;
    line.date = FixedPlaceDate(fields[1].text, 4, 1, 7);
    CopyPString(line.libelle, fields[2].text, 255);
    // "1,234.56" whatever the user's separators.
    std::string amount;
    bool pointSeen = false;
    for (int index = 1; index <= fields[6].text[0]; ++index) {
        const char c = static_cast<char>(fields[6].text[index]);
        if (c == '"' || c == ',')
            continue;
        if (c == '.' && !pointSeen) {
            pointSeen = true;
            amount += static_cast<char>(GetDecimalSeparatorChar());
            continue;
        }
        amount += c;
    }
    PStringToDouble(CPPString::FromCString(amount.c_str()).GetPtr(), line.amount);
    return fields[9].endOfRecord;
}

bool DetectHSBCPremierStatement(CPCSVStream& stream) {
    return DetectBankHeader(stream, [&] {
        QLRHSBCPremierStream guard(stream);
        BankCsvReader reader(stream);
        return CheckHSBCPremierHeader(reader);
    });
}

void ImportHSBCPremierFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    QLRHSBCPremierStream guard(input);
    ImportBankCsvFile(module, store, input, {CheckHSBCPremierHeader, ReadHSBCPremierLine}, BankCsvImport());
}

bool CheckMouvementCsvHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    static const char* const kTitles[] = {"Numéro de compte", "Nom du compte",  "Compte partie adverse",
                                          "Numéro de mouvement", "Date comptable", "Date valeur",
                                          "Montant",          "Devise",         "Libellés",
                                          "Détails du mouvement", "Message"};
    StatementField field;
    for (int index = 0; index < 11; ++index) {
        if (!(index < 10 ? ReadContinuing(stream, field) : ReadClosing(stream, field)))
            return false;
        Str255 text;
        CopyPString(text, field.text, 255);
        WindowsToMacPString(text);
        if (!EqualPStrings(text, MacRomanTitle(kTitles[index]).GetPtr(), false))
            return false;
    }
    return true;
}

bool ReadMouvementCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    if (StatementAtEnd(stream))
        return false;
    StatementField fields[9];
    for (StatementField& field : fields)
        if (!ReadContinuing(stream, field))
            return false;
    line.date = ReadBankDate(fields[4].text);
    std::string amount;
    for (int index = 1; index <= fields[6].text[0]; ++index)
        if (fields[6].text[index] != '.')
            amount += static_cast<char>(fields[6].text[index]);
    line.amount = ReadBankAmount(CPPString::FromCString(amount.c_str()).GetPtr());
    CopyPString(line.libelle, fields[8].text, 255);
    WindowsToMacPString(line.libelle);
    TrimPString(line.libelle);
    // The remaining fields, each after one blank, while the label has room.
    StatementField more;
    do {
        if (!ReadStatementField(stream, more))
            break;
        if (line.libelle[0] < 255) {
            static const unsigned char kBlank[] = "\x01 ";
            AppendPString(line.libelle, kBlank);
            Str255 text;
            CopyPString(text, more.text, 255);
            WindowsToMacPString(text);
            TrimPString(text);
            AppendPString(line.libelle, text);
        }
    } while (!more.endOfRecord);
    return true;
}

bool DetectMouvementCsvStatement(CPCSVStream& stream) {
    return DetectSemicolonBankHeader(stream, [&] {
        StatementField field;
        return ReadContinuing(stream, field) && BankCellIs(field.text, "Numéro de compte", true, false, false);
    });
}

void ImportMouvementCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    SqueezedCsvCopy copy(input);
    input.SetSeparator(';');
    BankCsvReader reader(copy.Fields());
    QLRImportFrame frame(module, store);
    if (CheckMouvementCsvHeader(reader)) {
        frame.BeginCardLines(nullptr);
        BankCsvLine line;
        while (ReadMouvementCsvLine(reader, line))
            frame.AddLine(line.date, line.libelle, line.amount, nullptr, true);
    }
    frame.Finish();
}

bool ReadExtraitSevenCsvHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    for (const char* title : {"Extrait", "Date", "Date valeur", "Compte", "Description", "Montant"})
        if (!ReadContinuing(stream, field) || !TrimmedLooselyIs(field, title))
            return false;
    return ReadClosing(stream, field) && TrimmedLooselyIs(field, "Devise");
}

bool ReadExtraitSevenCsvOperation(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    StatementField fields[7];
    bool quoted = false;
    for (int index = 0; index < 6; ++index) {
        if (index == 4 && !StatementAtEnd(stream)) {
            // The stream takes the quotes off a quoted field; other texts lose their ends here.
            const std::uint32_t start = stream.GetPosition();
            quoted = stream.ReadByte() == '"';
            stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
        }
        if (!ReadContinuing(stream, fields[index]))
            return false;
    }
    // The file's last line counts with or without a line end.
    if (!ReadStatementField(stream, fields[6]) || !fields[6].endOfRecord)
        return false;
    Str255 date;
    CopyPString(date, fields[1].text, 255);
    for (int index = 1; index <= date[0]; ++index)
        if (date[index] == '.')
            date[index] = '/';
    line.date = ReadBankDate(date);
    if (quoted)
        CopyPString(line.libelle, fields[4].text, 255);
    else if (fields[4].text[0] >= 2)
        CopyPString(line.libelle, CPPString::FromSubstring(fields[4].text, 2, fields[4].text[0] - 2), 255);
    line.amount = TrimmedAmount(fields[5]);
    line.currency = PStringToOSType(fields[6].text);
    return true;
}

bool IsExtraitSevenCsvFile(CPCSVStream& stream) {
    return DetectSemicolonBankHeader(stream, ReadExtraitSevenCsvHeader);
}

void ImportExtraitSevenCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    ImportBankCsvFile(module, store, input, {ReadExtraitSevenCsvHeader, ReadExtraitSevenCsvOperation}, BankCsvImport());
}

namespace {

bool ReadBalanceLinesLine(CPFormattedStream& stream, std::string& line) {
    StatementField field;
    if (!ReadStatementField(stream, field))
        return false;
    line.assign(reinterpret_cast<const char*>(field.text + 1), field.text[0]);
    return true;
}

}  // namespace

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
    const std::string account = blank == std::string::npos ? std::string() : lines[2].substr(0, std::min<std::size_t>(blank, 127));
    CopyPString(header.account, CPPString::FromCString(account.c_str()), 127);
    const std::size_t colon = lines[4].find(':');
    if (colon == std::string::npos || lines[4].substr(0, colon + 1) != "Ancien Solde :")
        return false;
    if (lines[6].compare(0, 8, "Solde au") != 0)
        return false;
    const std::string balance = lines[6].size() >= 20 ? lines[6].substr(19, 9) : std::string();
    header.balance = ReadBankAmount(CPPString::FromCString(balance.c_str()).GetPtr());
    return lines[8] == "Date operation;Date de Valeur;Libelle;Montant;Devise";
}

bool ReadBalanceLinesCsvOperation(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    std::string text;
    if (!ReadBalanceLinesLine(*reader.stream, text) || text.empty())
        return false;
    std::string parts[4];
    std::size_t from = 0;
    for (std::string& part : parts) {
        const std::size_t semicolon = text.find(';', from);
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
            if (line.currency != 0 && line.currency != accountCurrency && group != nullptr)
                line.amount = group->ConvertFromMainDevise(accountCurrency,
                                                           group->ConvertToMainDevise(line.currency, line.amount));
            frame.AddLine(line.date, line.libelle, line.amount, nullptr, true);
        }
        module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()), header.balance);
    }
    frame.Finish();
}

namespace {

// "$1,234.50": commas group, the point is decimal; an empty field is 0.
double ReadSpreadsheetAmount(ConstStringPtr text) {
    std::string amount;
    for (int index = 1; index <= text[0]; ++index) {
        const char c = static_cast<char>(text[index]);
        if (c == ',' || c == '$')
            continue;
        amount += c == '.' ? ',' : c;
    }
    Str255 cleaned;
    CopyPString(cleaned, CPPString::FromCString(amount.c_str()), 255);
    TrimPString(cleaned);
    return ReadBankAmount(cleaned);
}

}  // namespace

bool ReadHsbc2XlsHeader(QLRHSBC2XLSStream& guard) {
    guard.stream.SetPosition(0, CPStream::kFromStart);
    StatementField field;
    if (!ReadStatementField(guard.stream, field) || !ConvertedIs(field, "HSBC2XLS"))
        return false;
    if (!field.endOfRecord)
        SkipStatementRecordRest(guard.stream);
    return true;
}

bool ReadHsbc2XlsOperation(QLRHSBC2XLSStream& guard, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField fields[4];
    // The file's last line counts with or without a line end.
    if (!ReadContinuingCells(guard.stream, fields, 4) || !fields[3].endOfRecord)
        return false;
    line.date = ReadBankDate(fields[0].text);
    CopyPString(line.libelle, fields[1].text, 255);
    line.amount = ReadSpreadsheetAmount(fields[3].text) - ReadSpreadsheetAmount(fields[2].text);
    return true;
}

bool IsHsbc2XlsFile(CPCSVStream& stream) {
    return DetectBankHeader(stream, [&] {
        QLRHSBC2XLSStream guard(stream);
        return ReadHsbc2XlsHeader(guard);
    });
}

void ImportHsbc2XlsFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    QLRHSBC2XLSStream guard(input);
    ImportBankCsvFile(
        module, store, [&] { return ReadHsbc2XlsHeader(guard); },
        [&](BankCsvLine& line) { return ReadHsbc2XlsOperation(guard, line); }, BankCsvImport());
}

void InstallTitleLineLayouts() {
    SetStatementLayout(
        35, [](QLRStatementSource& source) { return IsHsbc2XlsFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportHsbc2XlsFile(module, store, source.separated);
        });
    SetStatementLayout(
        16, [](QLRStatementSource& source) { return IsBalanceLinesCsvFile(source.tab); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportBalanceLinesCsvFile(module, store, source.tab);
        });
    SetStatementLayout(
        33, [](QLRStatementSource& source) { return IsExtraitSevenCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportExtraitSevenCsvFile(module, store, source.separated);
        });
    SetStatementLayout(
        8, [](QLRStatementSource& source) { return DetectTexteComptableCsv(source.spec, source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportTexteComptableFile(module, store, source.separated);
        });
    SetStatementLayout(
        23, [](QLRStatementSource& source) { return DetectMouvementCsvStatement(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportMouvementCsvFile(module, store, source.separated);
        });
    SetStatementLayout(
        32, [](QLRStatementSource& source) { return DetectHSBCPremierStatement(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportHSBCPremierFile(module, store, source.separated);
        });
    SetStatementLayout(
        7, [](QLRStatementSource& source) { return DetectBankCsvLayout(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportBankCsvLayoutFile(module, store, source.separated);
        });
    SetStatementLayout(
        34, [](QLRStatementSource& source) { return DetectExtraitCsvStatement(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportExtraitCsvFile(module, store, source.separated);
        });
    SetStatementLayout(
        36, [](QLRStatementSource& source) { return DetectDebitCreditEurCsv(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportDebitCreditEurFile(module, store, source.separated);
        });
    SetStatementLayout(
        37, [](QLRStatementSource& source) { return DetectPointageTabStatement(source.tab); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportPointageTabFile(module, store, source.tab);
        });
}
