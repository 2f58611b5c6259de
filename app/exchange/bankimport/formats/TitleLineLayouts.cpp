#include "app/exchange/bankimport/formats/TitleLineLayouts.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"

#include <initializer_list>

namespace {

// A field after which the line goes on, and the file too.
bool ReadContinuing(CPFormattedStream& stream, StatementField& field) {
    return ReadInnerStatementField(stream, field) && !field.endOfStream;
}

bool ReadClosing(CPFormattedStream& stream, StatementField& field) {
    return ReadStatementField(stream, field) && field.endOfRecord && !field.endOfStream;
}

bool DetectTitleLine(CPCSVStream& stream, const std::function<bool()>& header) {
    try {
        stream.SetSeparator(';');
        stream.SetPosition(0, CPStream::kFromStart);
        const bool yes = header();
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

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
    for (int index = 0; index < 7; ++index)
        if (!ReadContinuing(*reader.stream, fields[index]))
            return false;
    if (!ReadStatementField(*reader.stream, fields[7]))
        return false;
    line.date = ReadBankDate(fields[0].text);
    CopyPString(line.libelle, fields[2].text, 255);
    WindowsToMacPString(line.libelle);
    line.amount = TrimmedAmount(fields[4]);
    line.balance = TrimmedAmount(fields[7]);
    return fields[7].endOfRecord;
}

bool DetectBankCsvLayout(CPCSVStream& stream) {
    BankCsvReader reader(stream);
    return DetectTitleLine(stream, [&] { return CheckBankCsvLayout(reader); });
}

void ImportBankCsvLayoutFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    BankCsvReader reader(input);
    ImportBankCsvLinesWithBalance(
        module, store, [&] { return CheckBankCsvLayout(reader); },
        [&](BankCsvLine& line) { return ReadBankCsvLayoutLine(reader, line); });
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
    for (int index = 0; index < 7; ++index)
        if (!ReadContinuing(*reader.stream, fields[index]))
            return false;
    if (!ReadStatementField(*reader.stream, fields[7]))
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
    BankCsvReader reader(stream);
    return DetectTitleLine(stream, [&] { return CheckExtraitCsvHeader(reader); });
}

void ImportExtraitCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    BankCsvReader reader(input);
    ImportBankCsvLines(
        module, store, [&] { return CheckExtraitCsvHeader(reader); },
        [&](BankCsvLine& line) { return ReadExtraitCsvLine(reader, line); }, false, false);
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
    for (int index = 0; index < 5; ++index)
        if (!ReadContinuing(*reader.stream, fields[index]))
            return false;
    if (!ReadStatementField(*reader.stream, fields[5]))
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
    BankCsvReader reader(stream);
    return DetectTitleLine(stream, [&] { return CheckDebitCreditEurHeader(reader); });
}

void ImportDebitCreditEurFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input) {
    input.SetSeparator(';');
    BankCsvReader reader(input);
    ImportBankCsvLines(
        module, store, [&] { return CheckDebitCreditEurHeader(reader); },
        [&](BankCsvLine& line) { return ReadDebitCreditEurLine(reader, line); }, false, false);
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
    for (int index = 0; index < 6; ++index)
        if (!ReadContinuing(stream, fields[index]))
            return false;
    if (!ReadStatementField(stream, fields[6]))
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
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        StatementField first;
        const bool yes = ReadContinuing(stream, first) &&
                         EqualPStrings(first.text, CPPString::FromCString("Date operation").GetPtr(), false);
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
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

void InstallTitleLineLayouts() {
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
