#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"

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
    if (!ReadInnerCells(*reader.stream, cells, 10))
        return false;
    if (!cells[9].endOfRecord)
        SkipStatementRecordRest(*reader.stream);
    line.date = ReadBankDate(cells[0].text);
    line.amount = ReadOperationTimeAmount(cells[4].text);
    line.balance = ReadOperationTimeAmount(cells[5].text);
    WindowsLabel(line.libelle, cells[6].text);
    Str255 name;
    WindowsLabel(name, cells[9].text);
    AppendLabelPart(line.libelle, name);
    return true;
}

bool IsOperationTimeCsvFile(CPFormattedStream& stream) {
    return DetectBankHeader(stream, ReadOperationTimeCsvHeader);
}

void ImportOperationTimeCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    ImportBankCsvFile(module, store, input, {ReadOperationTimeCsvHeader, ReadOperationTimeCsvLine},
                      BankCsvImport::WithLineBalance());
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
    if (!ReadInnerCells(*reader.stream, cells, 11) || !cells[10].endOfRecord)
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
    return DetectBankHeader(stream, ReadStatementNumberCsvHeader);
}

void ImportStatementNumberCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input) {
    ImportBankCsvFile(module, store, input, {ReadStatementNumberCsvHeader, ReadStatementNumberCsvLine},
                      BankCsvImport::WithLineBalance());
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
    if (!ReadInnerCells(*reader.stream, cells, 10))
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
    return DetectSemicolonBankHeader(stream, ReadLooseStatementNumberCsvHeader);
}

void ImportLooseStatementNumberCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    ImportBankCsvFile(module, store, input, {ReadLooseStatementNumberCsvHeader, ReadLooseStatementNumberCsvLine},
                      BankCsvImport::WithLineBalance());
}

bool ReadUntitledCommaCsvHeader(BankCsvReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    StatementField cell;
    return ReadStatementField(*reader.stream, cell) && cell.text[0] == 0 && cell.endOfRecord && !cell.endOfStream;
}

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
        while (ReadUntitledCommaCsvLine(reader, line, &keys)) {
            if (keys.number < 1)
                return false;
            if (!first && (!EqualPStrings(keys.first, before.first, false) ||
                           !EqualPStrings(keys.second, before.second, false)))
                return false;
            before = keys;
            first = false;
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
            reader.stream->SetPosition(0, CPStream::kFromStart);
            return yes;
        },
        [&](BankCsvLine& line) { return ReadUntitledCommaCsvLine(reader, line); }, BankCsvImport::WithLineBalance());
}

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
    if (!cells[4].endOfRecord)
        SkipStatementRecordRest(*reader.stream);
    line.date = ReadBankDate(cells[0].text);
    WindowsLabel(line.libelle, cells[2].text);
    TrimPString(line.libelle);
    Str255 text;
    TrimmedCopy(text, cells[4].text);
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
