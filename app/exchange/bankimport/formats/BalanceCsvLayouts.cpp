#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "framework/foundation/text/CharacterSets.h"

#include <string>

namespace {

const char* const kOperationTimeTitles[] = {
    "date de l'opération", "heure de l'opération", "date de valeur", "date d'écriture",
    "montant",             "solde compte",         "description du type d'opération",
    "compte bénéficiaire", "BIC Bénéficiaire",     "nom",
    "rue",                 "code postal",          "domicile",
    "Pays",                "communication1",       "communication2"};

const char* const kStatementNumberTitles[] = {"Numéro de compte", "Nom rubrique", "Nom",         "Devise",
                                              "Numéro extrait",   "Date",         "Description", "Date valeur",
                                              "Montant",          "Solde"};

bool DetectWithHeader(CPFormattedStream& stream, const std::function<bool()>& header) {
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        const bool yes = header();
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

// Inner cells of a line: each must be followed by another.
bool ReadLineCells(CPFormattedStream& stream, StatementField* cells, int count) {
    for (int index = 0; index < count; ++index)
        if (!ReadInnerStatementField(stream, cells[index]))
            return false;
    return true;
}

// Commas with three or more characters after them are thousands separators.
double ReadOperationTimeAmount(ConstStringPtr text) {
    std::string amount(reinterpret_cast<const char*>(text + 1), text[0]);
    for (std::size_t comma = amount.find(','); comma != std::string::npos && amount.size() - comma - 1 >= 3;
         comma = amount.find(','))
        amount.erase(comma, 1);
    Str255 cleaned;
    CopyPString(cleaned, CPPString::FromCString(amount.c_str()), 255);
    TrimPString(cleaned);
    return ReadBankAmount(cleaned);
}

void WindowsLabel(StringPtr destination, ConstStringPtr text) {
    CopyPString(destination, text, 255);
    WindowsToMacPString(destination);
}

}  // namespace

bool ReadOperationTimeCsvHeader(BankCsvReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    StatementField cell;
    for (const char* title : kOperationTimeTitles)
        if (!ReadBankTitle(*reader.stream, title, BankTitleMatch::kWindowsCellExact, true, cell))
            return false;
    SkipStatementRecordRest(*reader.stream);
    return !StatementAtEnd(*reader.stream);
}

bool ReadOperationTimeCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField cells[10];
    if (!ReadLineCells(*reader.stream, cells, 9) || !ReadStatementField(*reader.stream, cells[9]))
        return false;
    if (!cells[9].endOfRecord)
        SkipStatementRecordRest(*reader.stream);
    line.date = ReadBankDate(cells[0].text);
    line.amount = ReadOperationTimeAmount(cells[4].text);
    line.balance = ReadOperationTimeAmount(cells[5].text);
    WindowsLabel(line.libelle, cells[6].text);
    Str255 name;
    WindowsLabel(name, cells[9].text);
    if (line.libelle[0] != 0 && name[0] != 0) {
        static const unsigned char kBlank[] = "\x01 ";
        AppendPString(line.libelle, kBlank);
    }
    AppendPString(line.libelle, name);
    return true;
}

bool IsOperationTimeCsvFile(CPFormattedStream& stream) {
    BankCsvReader reader(stream);
    return DetectWithHeader(stream, [&] { return ReadOperationTimeCsvHeader(reader); });
}

void ImportOperationTimeCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    BankCsvReader reader(input);
    ImportBankCsvLinesWithBalance(
        module, store, [&] { return ReadOperationTimeCsvHeader(reader); },
        [&](BankCsvLine& line) { return ReadOperationTimeCsvLine(reader, line); });
}

bool ReadStatementNumberCsvHeader(BankCsvReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    StatementField cell;
    for (const char* title : kStatementNumberTitles)
        if (!ReadBankTitle(*reader.stream, title, BankTitleMatch::kWindowsCellExact, true, cell))
            return false;
    return ReadStatementField(*reader.stream, cell) && cell.endOfRecord && !StatementAtEnd(*reader.stream);
}

bool ReadStatementNumberCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField cells[11];
    if (!ReadLineCells(*reader.stream, cells, 10) || !ReadStatementField(*reader.stream, cells[10]) ||
        !cells[10].endOfRecord)
        return false;
    line.date = ReadBankDate(cells[5].text);
    WindowsLabel(line.libelle, cells[6].text);
    Str255 text;
    TrimmedCopy(text, cells[8].text);
    line.amount = ReadBankAmount(text);
    TrimmedCopy(text, cells[9].text);
    line.balance = ReadBankAmount(text);
    return true;
}

bool IsStatementNumberCsvFile(CPFormattedStream& stream) {
    BankCsvReader reader(stream);
    return DetectWithHeader(stream, [&] { return ReadStatementNumberCsvHeader(reader); });
}

void ImportStatementNumberCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    BankCsvReader reader(input);
    ImportBankCsvLinesWithBalance(
        module, store, [&] { return ReadStatementNumberCsvHeader(reader); },
        [&](BankCsvLine& line) { return ReadStatementNumberCsvLine(reader, line); });
}

bool ReadLooseStatementNumberCsvHeader(BankCsvReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    StatementField cell;
    for (std::size_t index = 0; index < 10; ++index)
        if (!ReadBankTitle(*reader.stream, kStatementNumberTitles[index], BankTitleMatch::kTrimmedLooseWindowsTitle,
                           index < 9, cell))
            return false;
    if (!cell.endOfRecord)
        SkipStatementRecordRest(*reader.stream);
    return true;
}

bool ReadLooseStatementNumberCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField cells[10];
    if (!ReadLineCells(*reader.stream, cells, 9) || !ReadStatementField(*reader.stream, cells[9]))
        return false;
    if (!cells[9].endOfRecord)
        SkipStatementRecordRest(*reader.stream);
    line.date = ReadBankDate(cells[5].text);
    CopyPString(line.libelle, cells[6].text, 255);
    Str255 text;
    TrimmedCopy(text, cells[8].text);
    line.amount = ReadBankAmount(text);
    TrimmedCopy(text, cells[9].text);
    line.balance = ReadBankAmount(text);
    return true;
}

bool IsLooseStatementNumberCsvFile(CPCSVStream& stream) {
    stream.SetSeparator(';');
    BankCsvReader reader(stream);
    return DetectWithHeader(stream, [&] { return ReadLooseStatementNumberCsvHeader(reader); });
}

void ImportLooseStatementNumberCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    BankCsvReader reader(input);
    ImportBankCsvLinesWithBalance(
        module, store, [&] { return ReadLooseStatementNumberCsvHeader(reader); },
        [&](BankCsvLine& line) { return ReadLooseStatementNumberCsvLine(reader, line); });
}

void InstallBalanceCsvLayouts() {
    SetStatementLayout(
        4, [](QLRStatementSource& source) { return IsOperationTimeCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportOperationTimeCsvFile(module, store, source.separated);
        });
    SetStatementLayout(
        5, [](QLRStatementSource& source) { return IsStatementNumberCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportStatementNumberCsvFile(module, store, source.separated);
        });
    SetStatementLayout(
        21, [](QLRStatementSource& source) { return IsLooseStatementNumberCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportLooseStatementNumberCsvFile(module, store, source.separated);
        });
}
