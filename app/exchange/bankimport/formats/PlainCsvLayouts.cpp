#include "app/exchange/bankimport/formats/PlainCsvLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "framework/foundation/text/CharacterSets.h"

#include <initializer_list>
#include <string>

namespace {

// Titles each followed by another cell, the last ending the row but not the file.
bool ReadPlainTitleRow(CPFormattedStream& stream, std::initializer_list<const char*> titles, BankTitleMatch match) {
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField cell;
    std::size_t index = 0;
    for (const char* title : titles) {
        const bool last = ++index == titles.size();
        if (!ReadBankTitle(stream, title, match, !last, cell))
            return false;
    }
    return cell.endOfRecord && !cell.endOfStream;
}

}  // namespace

bool ReadTwoLabelCsvHeader(BankCsvReader& reader) {
    return ReadPlainTitleRow(*reader.stream,
                             {"Num_ro de compte", "Date", "Date de valeur", "Libell_ 1", "Libell_ 2", "Commentaire",
                              "Montant", "Monnaie"},
                             BankTitleMatch::kTrimmedLoose);
}

bool ReadTwoLabelCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField cells[8];
    if (!ReadInnerCells(*reader.stream, cells, 8) || !cells[7].endOfRecord)
        return false;
    Str255 date;
    CopyPString(date, cells[1].text, 255);
    for (int index = 1; index <= date[0]; ++index)
        if (date[index] == '.')
            date[index] = '/';
    line.date = ReadBankDate(date);
    CopyPString(line.libelle, cells[3].text, 255);
    AppendLabelPart(line.libelle, cells[4].text);
    AppendLabelPart(line.libelle, cells[5].text);
    Str255 amount;
    TrimmedCopy(amount, cells[6].text);
    line.amount = ReadBankAmount(amount);
    return true;
}

bool IsTwoLabelCsvFile(CPCSVStream& stream) {
    return DetectSemicolonBankHeader(stream, ReadTwoLabelCsvHeader);
}

void ImportTwoLabelCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input, bool interactive) {
    input.SetSeparator(';');
    ImportBankCsvFile(module, store, input, {ReadTwoLabelCsvHeader, ReadTwoLabelCsvLine},
                      BankCsvImport::AskingBalance(true, interactive));
}

bool ReadCounterpartyCsvHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField cell;
    if (!ReadBankTitle(stream, "Numéro du compte :", BankTitleMatch::kTrimmedLooseWindowsTitle, true, cell) ||
        !ReadInnerStatementField(stream, cell) || !ReadInnerStatementField(stream, cell))
        return false;
    SkipStatementRecordRest(stream);
    static const char* const kTitles[] = {"Date valeur",          "Référence de l'opération", "Description",
                                          "Montant de l'opération", "Devise",                  "Date d'opération",
                                          "Compte de contrepartie", "Nom de la contrepartie :", "Communication 1 :",
                                          "Communication 2 :"};
    for (int index = 0; index < 10; ++index)
        if (!ReadBankTitle(stream, kTitles[index], BankTitleMatch::kTrimmedLooseWindowsTitle, index < 9, cell))
            return false;
    return cell.endOfRecord && !cell.endOfStream;
}

bool ReadCounterpartyCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField cells[10];
    if (!ReadInnerCells(*reader.stream, cells, 10) || !cells[9].endOfRecord)
        return false;
    line.date = ReadBankDate(cells[5].text);
    static const unsigned char kSeparator[] = "\x03 / ";
    CopyPString(line.libelle, cells[2].text, 255);
    for (const int column : {1, 7, 6}) {
        AppendPString(line.libelle, kSeparator);
        AppendPString(line.libelle, cells[column].text);
    }
    Str255 amount;
    TrimmedCopy(amount, cells[3].text);
    std::string kept;
    for (int index = 1; index <= amount[0]; ++index)
        if (amount[index] != '.')
            kept += static_cast<char>(amount[index]);
    line.amount = ReadBankAmount(CPPString::FromCString(kept.c_str()).GetPtr());
    return true;
}

bool IsCounterpartyCsvFile(CPCSVStream& stream) {
    return DetectSemicolonBankHeader(stream, ReadCounterpartyCsvHeader);
}

void ImportCounterpartyCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input, bool interactive) {
    input.SetSeparator(';');
    ImportBankCsvFile(module, store, input, {ReadCounterpartyCsvHeader, ReadCounterpartyCsvLine},
                      BankCsvImport::AskingBalance(true, interactive));
}

bool ReadCardStatementCsvHeader(BankCsvReader& reader) {
    return ReadPlainTitleRow(*reader.stream, {"Date", "Libellé", "Montant", "Mode", "N° carte"},
                             BankTitleMatch::kTrimmedWindowsCellLoose);
}

bool ReadCardStatementCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    StatementField cells[5];
    if (!ReadInnerCells(*reader.stream, cells, 5) || !cells[4].endOfRecord)
        return false;
    line.date = ReadBankDate(cells[0].text);
    CopyPString(line.libelle, cells[1].text, 255);
    WindowsToMacPString(line.libelle);
    std::string kept;
    for (int index = 1; index <= cells[2].text[0]; ++index) {
        const char c = static_cast<char>(cells[2].text[index]);
        if ((c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.')
            kept += c;
    }
    line.amount = ReadBankAmount(CPPString::FromCString(kept.c_str()).GetPtr());
    return true;
}

bool IsCardStatementCsvFile(CPCSVStream& stream) {
    return DetectSemicolonBankHeader(stream, ReadCardStatementCsvHeader);
}

void ImportCardStatementCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    ImportBankCsvFile(module, store, input, {ReadCardStatementCsvHeader, ReadCardStatementCsvLine}, BankCsvImport());
}

bool ReadOperationInfoCsvHeader(BankCsvReader& reader) {
    CPFormattedStream& stream = *reader.stream;
    stream.SetPosition(0, CPStream::kFromStart);
    StatementField first;
    // Up to two empty records before the account row.
    for (int empties = 0;; ++empties) {
        if (!ReadStatementField(stream, first))
            return false;
        if (!first.endOfRecord)
            break;
        if (first.text[0] != 0 || empties == 2)
            return false;
    }
    StatementField cell;
    if (!ReadStatementField(stream, cell) || !cell.endOfRecord || cell.endOfStream)
        return false;
    if (first.text[0] == 0 && !ReadStatementField(stream, cell))
        return false;
    if (!ReadStatementField(stream, cell))
        return false;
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

bool ReadOperationInfoCsvLine(BankCsvReader& reader, BankCsvLine& line) {
    line = BankCsvLine();
    CPFormattedStream& stream = *reader.stream;
    StatementField cells[6];
    if (!ReadStatementField(stream, cells[0]))
        return false;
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
    for (char& c : info)
        if (c == '\r' || c == '\n')
            c = ' ';
    if (!info.empty())
        label += " " + info;
    std::string single;
    for (char c : label)
        if (c != ' ' || single.empty() || single.back() != ' ')
            single += c;
    CopyPString(line.libelle, CPPString::FromCString(single.substr(0, 255).c_str()), 255);
    return true;
}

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
    SetStatementLayout(
        18, [](QLRStatementSource& source) { return IsTwoLabelCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportTwoLabelCsvFile(module, store, source.separated, source.interactive);
        });
    SetStatementLayout(
        20, [](QLRStatementSource& source) { return IsCounterpartyCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportCounterpartyCsvFile(module, store, source.separated, source.interactive);
        });
    SetStatementLayout(
        31, [](QLRStatementSource& source) { return IsCardStatementCsvFile(source.separated); },
        [](QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
            ImportCardStatementCsvFile(module, store, source.separated);
        });
}
