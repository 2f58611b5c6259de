#pragma once
// A statement layout of one operation a line under a row of titles, told as data: the rows that
// come before the operation lines and their titles, the line's columns, the forms of its date and
// amounts, and how the import takes the lines. One routine reads every such layout over the
// statement's CSV or tab reader and the shared CSV import (ImportBankCsvFile); the layouts
// themselves are the rows of the table in TitleLineLayouts.cpp.

#include "app/exchange/bankimport/formats/BankCsvLine.h"

#include <cstdint>
#include <functional>
#include <vector>

struct CPFileSpec;
struct QLRStatementSource;

// The reader a layout reads through, and how its separated reader is set.
enum class TitleRowStream : std::uint8_t {
    // The tab reader.
    kTab,
    // The separated reader as the detectors asked before left it.
    kAsItIs,
    // ';' set by the detector only.
    kSemicolonWhenDetecting,
    // ';' set by the detector and the import.
    kSemicolon,
    // ',' or ';', unquoted, for the time of the reading only.
    kGuardedComma,
    kGuardedSemicolon,
    // ';' set; the import reads a copy whose runs of blanks are cut to one.
    kSqueezedSemicolon,
};

// How a row of titles ends: its last cell ends the line; the rest of the line after it is
// skipped; or another cell must follow it, the rest skipped.
enum class TitleRowEnd : std::uint8_t { kEndsLine, kMayGoOn, kGoesOn };
// What must follow the row: anything; more lines after its last cell; more of the file after
// the row and its skipped rest.
enum class TitleRowNext : std::uint8_t { kAnything, kMoreLines, kMoreAfterRow };

// A row of title cells before the operation lines.
struct StatementTitleRow {
    // The cells' titles in UTF-8, between semicolons: "a|b" either of two, "*" any text. Null:
    // no row.
    const char* cells = nullptr;
    TitleRowEnd end = TitleRowEnd::kEndsLine;
    TitleRowNext next = TitleRowNext::kMoreLines;
};

// How an operation line ends: its last cell ends it (else the line is not one, and the reading
// stops), checked before or after its values are read; the rest is skipped; or every cell is
// followed by another and the rest of the line goes to the label.
enum class StatementLineEnd : std::uint8_t { kEndsLine, kEndsLineAfterValues, kRestSkipped, kRestInLabel };
// The date: as the user's dates read ("Date incorrecte !" when it does not); the same with its
// points read as slashes; two-digit day and month and a four-digit year at fixed places; the
// same for a text of 8 characters or more from the year 2000 on ("Date incorrecte !" else).
enum class StatementDateForm : std::uint8_t { kBank, kBankDots, kFixed, kFixedFrom2000 };
// Each part of the label: as read; from Windows text; from Windows text and trimmed; with its
// 'æ' bytes as blanks; without the quotes the reader left (the text without its first and last
// characters unless it was quoted).
enum class StatementLabelForm : std::uint8_t { kAsRead, kWindows, kWindowsTrimmed, kAeAsBlank, kQuotesOff };
// How the label's parts join: one blank between two that are not empty; " / " always.
enum class StatementLabelJoin : std::uint8_t { kBlank, kSlash };
// The amounts ("Montant incorrect !" when they do not read, unless said): as read; trimmed;
// "1'234.50" (0 when it does not read); "1,234.56" whatever the user's separators (0 when it
// does not read); points dropped; trimmed and points dropped; "$1,234.50" (empty is 0); commas
// with three characters or more after them dropped; only digits, commas, points and minus signs
// kept.
enum class StatementAmountForm : std::uint8_t {
    kAsRead,
    kTrimmed,
    kApostropheGrouped,
    kEnglishPoint,
    kDotsDropped,
    kTrimmedDotsDropped,
    kSpreadsheet,
    kThousandsCommas,
    kDigitsOnly,
};
// One column; a debit column and a credit column, the debit taken when not empty (as minus
// itself), else the credit when not empty; the credit less the debit.
enum class StatementAmountSides : std::uint8_t { kOne, kDebitOrCredit, kCreditLessDebit };

// The cells of an operation line, by their columns from 0.
struct StatementColumns {
    std::uint8_t count = 0;
    StatementLineEnd end = StatementLineEnd::kEndsLine;
    std::int8_t date = 0;
    StatementDateForm dateForm = StatementDateForm::kBank;
    // Where a fixed-place date's day, month and year begin, from 1.
    std::uint8_t dayAt = 0;
    std::uint8_t monthAt = 0;
    std::uint8_t yearAt = 0;
    std::vector<std::int8_t> label{};
    StatementLabelForm labelForm = StatementLabelForm::kAsRead;
    StatementLabelJoin join = StatementLabelJoin::kBlank;
    // The amount's column, or the debit's beside the credit's.
    std::int8_t amount = -1;
    std::int8_t credit = -1;
    StatementAmountSides sides = StatementAmountSides::kOne;
    StatementAmountForm amountForm = StatementAmountForm::kAsRead;
    // The account's balance after the line, in the amount's form; the line's currency code.
    std::int8_t balance = -1;
    std::int8_t currency = -1;
};

// How the import takes the lines: as operation lines; each setting the bank balance at its date;
// then asking the balance; as card lines in a card mode; the same, the last operation line's
// balance set at today's date after them.
enum class StatementTaking : std::uint8_t { kPlain, kLineBalance, kAskingBalance, kCardLines, kCardLinesLastBalance };

struct TitleRowLayout {
    std::uint8_t position = 0;
    TitleRowStream stream = TitleRowStream::kSemicolon;
    // The detector takes only a file whose name ends with it, case aside; null: any name.
    const char* extension = nullptr;
    BankTitleMatch match = BankTitleMatch::kWindowsCellExact;
    // The rows before the titles.
    std::vector<StatementTitleRow> startRows{};
    StatementTitleRow titles{};
    // What the detector reads in place of the titles, each of its cells followed by another;
    // null cells: the titles as the import reads them.
    StatementTitleRow detected{};
    StatementColumns columns{};
    StatementTaking taking = StatementTaking::kPlain;
};

// The layout's rows before its lines, from the start; false when one does not read.
bool ReadTitleRowHeader(const TitleRowLayout& layout, BankCsvReader& reader);
// One operation line; false at the end or on a line that is not one.
bool ReadTitleRowLine(const TitleRowLayout& layout, BankCsvReader& reader, BankCsvLine& line);
// `read` with a reader over the statement as the import reads it: the separated reader set for
// the layout, put back after for a guarded one (also when an exception passes), or a squeezed
// copy.
void ReadWithTitleRowLayout(const TitleRowLayout& layout, CPTabCrStream& tab, CPCSVStream& separated,
                            const std::function<void(BankCsvReader& reader)>& read);

// The detector: the file's name, then the rows before the lines (the detector's own cells in
// place of the titles) from the start; the statement is back at its start.
bool DetectTitleRowLayout(const TitleRowLayout& layout, CPTabCrStream& tab, CPCSVStream& separated,
                          const CPFileSpec& file);
// The import routine over the shared CSV import.
void ImportTitleRowFile(const TitleRowLayout& layout, QLRCompteTel& module, CPStream& store,
                        QLRStatementSource& source);
// The layout's detector and routine to the dispatcher at its position; the layout must outlive
// them.
void InstallTitleRowLayout(const TitleRowLayout& layout);
