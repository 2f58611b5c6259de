/*
 * Holds the reading rules, the detection frame and the import loop that statement layouts build
 * on. A detector runs a layout's header reader between two rewinds and turns an exception into a
 * no. The import loop runs the header reader once, then the line reader until it answers false,
 * handing each line to an import frame and setting the bank balance as the options ask. Dates and
 * amounts that cannot be read throw, so in an import they end the loop at once.
 */
#include "app/exchange/bankimport/formats/BankCsvLine.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/formats/LabelledCsvStatement.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <algorithm>
#include <string>

// Titles must be converted before their lengths are compared: "é" is two bytes in UTF-8 but one in
// Mac Roman.
CPPString MacRomanTitle(const char* utf8) {
    CPPString title = CPPString::FromCString(utf8);
    UTF8ToMacRomanPString(title.GetPtr());
    return title;
}

// Untrimmed modes return from inside the switch; the three trimmed ones fall out of it to the
// shared code below. Exact modes also require equal lengths. kLooseAsRead and kTrimmedLoose
// compare against the title's UTF-8 bytes without converting them.
bool BankTitleIs(ConstStringPtr cell, const char* utf8Title, BankTitleMatch match) {
    Str255 text;
    CopyPString(text, cell, 255);
    CPPString title = MacRomanTitle(utf8Title);
    switch (match) {
    case BankTitleMatch::kWindowsCellExact:
        WindowsToMacPString(text);
        return text[0] == title.GetPtr()[0] && EqualPStrings(text, title.GetPtr(), true);
    case BankTitleMatch::kExactWindowsTitle:
        MacToWindowsPString(title.GetPtr());
        return text[0] == title.GetPtr()[0] && EqualPStrings(text, title.GetPtr(), true);
    case BankTitleMatch::kLooseAsRead:
        return EqualPStrings(text, CPPString::FromCString(utf8Title).GetPtr(), false);
    case BankTitleMatch::kWindowsCellLoose:
        WindowsToMacPString(text);
        return EqualPStrings(text, title.GetPtr(), false);
    default:
        break;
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

// The cell is consumed even when it does not match. Without `followed`, the end of the row is not
// checked; a caller that needs it tests `cell.endOfRecord`.
bool ReadBankTitle(CPFormattedStream& stream, const char* utf8Title, BankTitleMatch match, bool followed,
                   StatementField& cell) {
    return ReadStatementField(stream, cell) && !(followed && cell.endOfRecord) &&
           BankTitleIs(cell.text, utf8Title, match);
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

// The grouping test comes first, so a grouping comma is already a blank when the point turns into
// the decimal comma: "1,234.56" becomes "1 234,56".
bool ReadPointDecimalAmount(ConstStringPtr text, unsigned char grouping, double& value) {
    Str255 amount;
    CopyPString(amount, text, 255);
    for (int index = 1; index <= amount[0]; ++index) {
        if (amount[index] == grouping)
            amount[index] = ' ';
        else if (amount[index] == '.')
            amount[index] = ',';
    }
    return PStringToDouble(amount, value);
}

// Places count from 1: "31.12.2023" is read with day at 1, month at 4 and year at 7.
CPDate FixedPlaceDate(ConstStringPtr text, int dayAt, int monthAt, int yearAt) {
    const auto number = [&](int start, int count) {
        return static_cast<std::uint32_t>(PStringToNum(CPPString::FromSubstring(text, start, count).GetPtr()));
    };
    return MakeCPDate(number(dayAt, 2), number(monthAt, 2), number(yearAt, 4));
}

bool BankCellIs(ConstStringPtr cell, const char* utf8Title, bool windowsCell, bool trim, bool exact) {
    Str255 text;
    CopyPString(text, cell, 255);
    if (windowsCell)
        WindowsToMacPString(text);
    if (trim)
        TrimPString(text);
    const CPPString title = MacRomanTitle(utf8Title);
    return (!exact || text[0] == title.GetPtr()[0]) && EqualPStrings(text, title.GetPtr(), exact);
}

void AppendLabelPart(StringPtr libelle, ConstStringPtr part) {
    if (libelle[0] != 0 && part[0] != 0) {
        static const unsigned char kBlank[] = "\x01 ";
        AppendPString(libelle, kBlank);
    }
    AppendPString(libelle, part);
}

bool DetectBankHeader(CPFormattedStream& stream, const std::function<bool()>& header) {
    bool yes = false;
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        yes = header();
    } catch (...) {
        yes = false;
    }
    // Rewinding has its own try so that it also happens after the header threw. If it fails the
    // answer is no, since the next reader would not start at the beginning.
    try {
        stream.SetPosition(0, CPStream::kFromStart);
    } catch (...) {
        yes = false;
    }
    return yes;
}

bool DetectBankHeader(CPFormattedStream& stream, bool (*header)(BankCsvReader& reader)) {
    BankCsvReader reader(stream);
    return DetectBankHeader(stream, [&] { return header(reader); });
}

// The separator stays ';' on return, whatever the answer.
bool DetectSemicolonBankHeader(CPCSVStream& stream, const std::function<bool()>& header) {
    stream.SetSeparator(';');
    return DetectBankHeader(stream, header);
}

bool DetectSemicolonBankHeader(CPCSVStream& stream, bool (*header)(BankCsvReader& reader)) {
    stream.SetSeparator(';');
    return DetectBankHeader(stream, header);
}

// Only the blank character is squeezed, so "A   ;  B" becomes "A ; B". The stream from Fields()
// belongs to this object and must not be used after it is gone.
SqueezedCsvCopy::SqueezedCsvCopy(CPStream& statement) {
    statement.SetPosition(0, CPStream::kFromStart);
    std::string bytes(statement.GetSize(), '\0');
    std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
    if (length != 0)
        statement.Read(bytes.data(), length);
    bytes.resize(length);
    std::string squeezed;
    squeezed.reserve(bytes.size());
    for (char c : bytes)
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ')
            squeezed += c;
    std::uint32_t written = static_cast<std::uint32_t>(squeezed.size());
    if (written != 0)
        mMemory.Write(squeezed.data(), written);
    // Writing left the position at the end; the fields have to be read from the first byte.
    mMemory.SetPosition(0, CPStream::kFromStart);
}

// When the header reader answers false, no line is read and the balance stays, yet the frame is
// finished and the balance question may still follow. An exception from a reader skips both.
void ImportBankCsvFile(QLRCompteTel& module, CPStream& store, const std::function<bool()>& readHeader,
                       const std::function<bool(BankCsvLine&)>& readLine, const BankCsvImport& how) {
    QLRImportFrame frame(module, store);
    if (readHeader()) {
        if (how.cardAware)
            frame.BeginCardLines(nullptr);
        BankCsvLine line;
        bool taken = false;
        double lastBalance = 0.0;
        while (readLine(line)) {
            // Asked before AddLine, so that it tells the mode in which the line is added. Card
            // lines and lines the frame does not take leave the bank balance alone.
            const bool operation = !(how.cardAware && frame.InCardMode());
            if (!frame.AddLine(line.date, line.libelle, line.amount, line.numero[0] != 0 ? line.numero : nullptr,
                               how.cardAware) ||
                !operation)
                continue;
            if (how.lineBalance)
                module.SetBankBalance(line.date, line.balance);
            taken = true;
            // Last means last in file order, whatever the dates of the lines.
            lastBalance = line.balance;
        }
        if (how.afterLines)
            how.afterLines(frame);
        // Without an operation line taken, the bank balance stays as it was.
        if (how.lastBalanceToday && taken)
            module.SetBankBalance(GetCurrentCPDate(), lastBalance);
    }
    frame.Finish();
    if (how.askBalance)
        frame.AskBalanceIfWanted(how.interactive);
}

// One reader serves both callbacks, so the lines start where the header stopped.
void ImportBankCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input,
                       BankCsvLayoutReaders readers, const BankCsvImport& how) {
    BankCsvReader reader(input);
    ImportBankCsvFile(
        module, store, [&] { return readers.header(reader); },
        [&](BankCsvLine& line) { return readers.line(reader, line); }, how);
}

BankCsvImport BankCsvImport::WithLineBalance() {
    BankCsvImport how;
    how.lineBalance = true;
    return how;
}

// `interactive` matters only when `ask` is true.
BankCsvImport BankCsvImport::AskingBalance(bool ask, bool interactive) {
    BankCsvImport how;
    how.askBalance = ask;
    how.interactive = interactive;
    return how;
}
