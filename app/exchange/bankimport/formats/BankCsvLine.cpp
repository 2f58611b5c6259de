#include "app/exchange/bankimport/formats/BankCsvLine.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <algorithm>

CPPString MacRomanTitle(const char* utf8) {
    CPPString title = CPPString::FromCString(utf8);
    UTF8ToMacRomanPString(title.GetPtr());
    return title;
}

bool ReadBankTitle(CPFormattedStream& stream, const char* utf8Title, BankTitleMatch match, bool followed,
                   StatementField& cell) {
    if (!ReadStatementField(stream, cell) || (followed && cell.endOfRecord))
        return false;
    Str255 text;
    CopyPString(text, cell.text, 255);
    CPPString title = MacRomanTitle(utf8Title);
    if (match == BankTitleMatch::kWindowsCellExact) {
        WindowsToMacPString(text);
        return text[0] == title.GetPtr()[0] && EqualPStrings(text, title.GetPtr(), true);
    }
    TrimPString(text);
    if (match == BankTitleMatch::kTrimmedLooseWindowsTitle)
        MacToWindowsPString(title.GetPtr());
    else if (match == BankTitleMatch::kTrimmedWindowsCellLoose)
        WindowsToMacPString(text);
    else
        title = CPPString::FromCString(utf8Title);
    return EqualPStrings(text, title.GetPtr(), false);
}

CPDate ReadBankDate(ConstStringPtr text) {
    Str255 trimmed;
    TrimmedCopy(trimmed, text);
    CPDate date = 0;
    if (trimmed[0] == 0)
        return 0;
    // The date reader takes a text without a number for today; a statement date must hold one.
    const bool hasDigit =
        std::any_of(trimmed + 1, trimmed + 1 + trimmed[0], [](unsigned char c) { return c >= '0' && c <= '9'; });
    if (!hasDigit || !TextToCPDate(trimmed, date, false))
        throw CPException::FromStringList(258, 9);
    return date;
}

double ReadBankAmount(ConstStringPtr text) {
    double value = 0.0;
    if (!PStringToDouble(text, value))
        throw CPException::FromStringList(258, 11);
    return value;
}

void TrimmedCopy(StringPtr destination, ConstStringPtr text) {
    CopyPString(destination, text, 255);
    TrimPString(destination);
}

void ImportBankCsvLinesWithBalance(QLRCompteTel& module, CPStream& store, const std::function<bool()>& readHeader,
                                   const std::function<bool(BankCsvLine&)>& readLine) {
    QLRImportFrame frame(module, store);
    if (readHeader()) {
        BankCsvLine line;
        while (readLine(line))
            if (frame.AddOperationLine(line.date, line.libelle, line.amount, nullptr))
                module.SetBankBalance(line.date, line.balance);
    }
    frame.Finish();
}

void ImportBankCsvLines(QLRCompteTel& module, CPStream& store, const std::function<bool()>& readHeader,
                        const std::function<bool(BankCsvLine&)>& readLine, bool askBalance, bool interactive) {
    QLRImportFrame frame(module, store);
    if (readHeader()) {
        BankCsvLine line;
        while (readLine(line))
            frame.AddOperationLine(line.date, line.libelle, line.amount, nullptr);
    }
    frame.Finish();
    if (askBalance)
        frame.AskBalanceIfWanted(interactive);
}

bool DetectAtStreamStart(CPFormattedStream& stream, const std::function<bool()>& header) {
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        const bool yes = header();
        stream.SetPosition(0, CPStream::kFromStart);
        return yes;
    } catch (...) {
        return false;
    }
}

bool DetectSemicolonAtStart(CPCSVStream& stream, const std::function<bool()>& header) {
    stream.SetSeparator(';');
    return DetectAtStreamStart(stream, header);
}

bool DetectBankCsvHeader(CPFormattedStream& stream, bool (*header)(BankCsvReader& reader)) {
    BankCsvReader reader(stream);
    return DetectAtStreamStart(stream, [&] { return header(reader); });
}

bool DetectSemicolonBankCsvHeader(CPCSVStream& stream, bool (*header)(BankCsvReader& reader)) {
    stream.SetSeparator(';');
    return DetectBankCsvHeader(stream, header);
}

void ImportBankCsvLayoutWithBalance(QLRCompteTel& module, CPStream& store, CPFormattedStream& input,
                                    BankCsvLayoutReaders readers) {
    BankCsvReader reader(input);
    ImportBankCsvLinesWithBalance(
        module, store, [&] { return readers.header(reader); },
        [&](BankCsvLine& line) { return readers.line(reader, line); });
}

void ImportSemicolonBankCsvLayout(QLRCompteTel& module, CPStream& store, CPCSVStream& input,
                                  BankCsvLayoutReaders readers, bool askBalance, bool interactive) {
    input.SetSeparator(';');
    BankCsvReader reader(input);
    ImportBankCsvLines(
        module, store, [&] { return readers.header(reader); },
        [&](BankCsvLine& line) { return readers.line(reader, line); }, askBalance, interactive);
}

double ReadPointDecimalAmount(ConstStringPtr text, unsigned char group) {
    Str255 amount;
    CopyPString(amount, text, 255);
    for (int index = 1; index <= amount[0]; ++index) {
        if (amount[index] == group)
            amount[index] = ' ';
        else if (amount[index] == '.')
            amount[index] = ',';
    }
    double value = 0.0;
    PStringToDouble(amount, value);
    return value;
}
