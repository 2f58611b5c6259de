#pragma once
// The line the title-row layouts read, and the reading rules they share: title cells, line cells,
// dates and amounts.

#include "app/exchange/bankimport/formats/StatementFields.h"

#include <cstdint>
#include <functional>

class QLRCompteTel;

struct BankCsvLine {
    CPDate date = 0;
    Str255 libelle = {0};
    double amount = 0.0;
    // The account's balance after the line.
    double balance = 0.0;
    OSType currency = 0;
    unsigned char numero[8] = {0};
};

// A title given in UTF-8, as Mac Roman text.
CPPString MacRomanTitle(const char* utf8);

enum class BankTitleMatch : std::uint8_t {
    // The cell converted from Windows text, compared exactly.
    kWindowsCellExact,
    // The cell trimmed, compared with the title in Windows text, case and accents aside.
    kTrimmedLooseWindowsTitle,
    // The cell trimmed, compared as read, case and accents aside.
    kTrimmedLoose,
    // The cell trimmed and converted from Windows text, case and accents aside.
    kTrimmedWindowsCellLoose,
};
// One title cell; with `followed`, another cell of the row must come after it.
bool ReadBankTitle(CPFormattedStream& stream, const char* utf8Title, BankTitleMatch match, bool followed,
                   StatementField& cell);

// An empty cell gives 0; otherwise "Date incorrecte !" when it cannot be read.
CPDate ReadBankDate(ConstStringPtr text);
// "Montant incorrect !" when it cannot be read.
double ReadBankAmount(ConstStringPtr text);
void TrimmedCopy(StringPtr destination, ConstStringPtr text);

// The frame's loop for layouts that give the balance on every line: each line taken sets the bank
// balance at its date.
void ImportBankCsvLinesWithBalance(QLRCompteTel& module, CPStream& store,
                                   const std::function<bool()>& readHeader,
                                   const std::function<bool(BankCsvLine&)>& readLine);

// The plain frame's loop; with `askBalance`, the balance question after the lines.
void ImportBankCsvLines(QLRCompteTel& module, CPStream& store, const std::function<bool()>& readHeader,
                        const std::function<bool(BankCsvLine&)>& readLine, bool askBalance, bool interactive);
