#pragma once
// The line the title-row layouts read, and the reading rules they share: title cells, line cells,
// dates and amounts.

#include "app/exchange/bankimport/formats/StatementFields.h"
#include "framework/foundation/io/CPMemoryStream.h"

#include <cstdint>
#include <functional>

class QLRCompteTel;
class QLRImportFrame;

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
    // The cell as read, compared exactly with the title in Windows text.
    kExactWindowsTitle,
    // The cell as read, case and accents aside.
    kLooseAsRead,
    // The cell converted from Windows text, case and accents aside.
    kWindowsCellLoose,
};
// A cell against a title given in UTF-8.
bool BankTitleIs(ConstStringPtr cell, const char* utf8Title, BankTitleMatch match);
// One title cell; with `followed`, another cell of the row must come after it.
bool ReadBankTitle(CPFormattedStream& stream, const char* utf8Title, BankTitleMatch match, bool followed,
                   StatementField& cell);

// An empty cell gives 0; otherwise "Date incorrecte !" when it cannot be read.
CPDate ReadBankDate(ConstStringPtr text);
// "Montant incorrect !" when it cannot be read.
double ReadBankAmount(ConstStringPtr text);
void TrimmedCopy(StringPtr destination, ConstStringPtr text);
// "1'234.50" or "1,234.56": the grouping character and blanks dropped, the point read as the
// decimal mark. False, the value left as it was, when the rest does not read.
bool ReadPointDecimalAmount(ConstStringPtr text, unsigned char grouping, double& value);
// Two-digit day and month and a four-digit year at fixed places of a date text.
CPDate FixedPlaceDate(ConstStringPtr text, int dayAt, int monthAt, int yearAt);
// A cell against a title given in UTF-8: the cell converted from Windows text first when
// `windowsCell`, trimmed when `trim`; case and accents count only when `exact`.
bool BankCellIs(ConstStringPtr cell, const char* utf8Title, bool windowsCell, bool trim, bool exact);
// The part after one blank; the blank only when both are not empty.
void AppendLabelPart(StringPtr libelle, ConstStringPtr part);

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

// The detector's frame: from the start, the header, back to the start; a failure answers false.
// The reader form reads the header through a reader over `stream`; the semicolon forms first make
// ';' the separator.
bool DetectBankHeader(CPFormattedStream& stream, const std::function<bool()>& header);
bool DetectBankHeader(CPFormattedStream& stream, bool (*header)(BankCsvReader& reader));
bool DetectSemicolonBankHeader(CPCSVStream& stream, const std::function<bool()>& header);
bool DetectSemicolonBankHeader(CPCSVStream& stream, bool (*header)(BankCsvReader& reader));

// A statement copied into memory with every run of blanks cut to one blank, read through its own
// semicolon stream.
class SqueezedCsvCopy {
public:
    // From the statement's start to its end.
    explicit SqueezedCsvCopy(CPStream& statement);
    CPCSVStream& Fields() { return mFields; }

private:
    CPHandleStream mMemory{true, true};
    CPCSVStream mFields{mMemory, ';', true};
};

// How a title-row routine takes its lines.
struct BankCsvImport {
    // In a card mode the lines are card lines of the current card.
    bool cardAware = false;
    // Each operation line taken sets the bank balance at its date.
    bool lineBalance = false;
    // The balance of the last operation line taken, dated today, set after the lines.
    bool lastBalanceToday = false;
    // The balance question after the lines.
    bool askBalance = false;
    bool interactive = false;
    // Run after the lines when the header was read.
    std::function<void(QLRImportFrame&)> afterLines;

    // For layouts that give the balance on every line.
    static BankCsvImport WithLineBalance();
    // The plain frame; with `ask`, the balance question after the lines.
    static BankCsvImport AskingBalance(bool ask, bool interactive);
};
void ImportBankCsvFile(QLRCompteTel& module, CPStream& store, const std::function<bool()>& readHeader,
                       const std::function<bool(BankCsvLine&)>& readLine, const BankCsvImport& how);
// The same over a layout's readers, both reading through one reader over `input`.
void ImportBankCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input,
                       BankCsvLayoutReaders readers, const BankCsvImport& how);
