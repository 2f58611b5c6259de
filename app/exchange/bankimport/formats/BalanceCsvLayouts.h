#pragma once
// Statement layouts with the account's balance that a row of titles does not tell: positions 3
// (currency and balance lines before the titles), 16 (ten fixed header lines) and 28 (comma lines
// without titles).

#include "app/exchange/bankimport/formats/BankCsvLine.h"

struct QLRStatementSource;

// Each layout's position in the dispatcher.
void InstallBalanceCsvLayouts();

// Position 28: comma lines without titles, each after an empty record, with the balance.
bool IsUntitledCommaCsvFile(CPCSVStream& stream);
bool ReadUntitledCommaCsvHeader(BankCsvReader& reader);
// Columns 1, 2 and 5 are kept for the detector.
struct UntitledCommaKeys {
    Str255 first = {0};
    Str255 second = {0};
    std::int32_t number = 0;
};
bool ReadUntitledCommaCsvLine(BankCsvReader& reader, BankCsvLine& line, UntitledCommaKeys* keys = nullptr);
void ImportUntitledCommaCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

// Position 3: tab text with currency and balance lines before the titles; the balance is the
// header's, set after the lines.
struct BalancePreamble {
    CPDate date = 0;
    double balance = 0.0;
};
bool IsBalancePreambleFile(CPFormattedStream& stream);
bool ReadBalancePreambleHeader(BankCsvReader& reader, BalancePreamble& preamble);
// Operation date, value date, label, debit, credit: the amount is the credit, or minus the debit.
bool ReadBalancePreambleLine(BankCsvReader& reader, BankCsvLine& line);
void ImportBalancePreambleFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input);

// Position 16: ten fixed header lines (account, old balance, balance in fixed columns, titles),
// then semicolon operation lines read off the line stream.
struct BalanceLinesCsvHeader {
    unsigned char account[128] = {0};
    double balance = 0.0;
};
bool IsBalanceLinesCsvFile(CPFormattedStream& stream);
bool ReadBalanceLinesCsvHeader(BankCsvReader& reader, BalanceLinesCsvHeader& header);
bool ReadBalanceLinesCsvOperation(BankCsvReader& reader, BankCsvLine& line);
void ImportBalanceLinesCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input);
