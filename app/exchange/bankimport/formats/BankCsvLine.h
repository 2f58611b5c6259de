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
// An amount whose point is decimal and whose `group` character groups the thousands ("1,234.56",
// "1'234.50"); a failure gives 0.
double ReadPointDecimalAmount(ConstStringPtr text, unsigned char group);

// The frame's loop for layouts that give the balance on every line: each line taken sets the bank
// balance at its date.
void ImportBankCsvLinesWithBalance(QLRCompteTel& module, CPStream& store,
                                   const std::function<bool()>& readHeader,
                                   const std::function<bool(BankCsvLine&)>& readLine);

// The plain frame's loop; with `askBalance`, the balance question after the lines.
void ImportBankCsvLines(QLRCompteTel& module, CPStream& store, const std::function<bool()>& readHeader,
                        const std::function<bool(BankCsvLine&)>& readLine, bool askBalance, bool interactive);

// What a layout's own readers read through.
struct BankCsvReader {
    explicit BankCsvReader(CPFormattedStream& input) : stream(&input) {}
    CPFormattedStream* stream;
};

// A layout's header and line readers.
struct BankCsvLayoutReaders {
    bool (*header)(BankCsvReader& reader);
    bool (*line)(BankCsvReader& reader, BankCsvLine& line);
};

// Whether `header` reads at the stream's start; the stream is put back there, and whatever
// throws counts as no. The semicolon form first makes ';' the separator.
bool DetectAtStreamStart(CPFormattedStream& stream, const std::function<bool()>& header);
bool DetectSemicolonAtStart(CPCSVStream& stream, const std::function<bool()>& header);
bool DetectBankCsvHeader(CPFormattedStream& stream, bool (*header)(BankCsvReader& reader));
bool DetectSemicolonBankCsvHeader(CPCSVStream& stream, bool (*header)(BankCsvReader& reader));

// The frames' loops over a layout's readers; the semicolon form first makes ';' the separator.
void ImportBankCsvLayoutWithBalance(QLRCompteTel& module, CPStream& store, CPFormattedStream& input,
                                    BankCsvLayoutReaders readers);
void ImportSemicolonBankCsvLayout(QLRCompteTel& module, CPStream& store, CPCSVStream& input,
                                  BankCsvLayoutReaders readers, bool askBalance, bool interactive);
