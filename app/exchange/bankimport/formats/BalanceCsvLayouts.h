#pragma once
// Title-row CSV layouts that give the account's balance on every line: positions 4 (operation
// date and time), 5 (statement number) and 21 (the same titles read loosely).

#include "app/exchange/bankimport/formats/BankCsvLine.h"

struct QLRStatementSource;

bool IsOperationTimeCsvFile(CPFormattedStream& stream);
bool ReadOperationTimeCsvHeader(BankCsvReader& reader);
bool ReadOperationTimeCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportOperationTimeCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input);

bool IsStatementNumberCsvFile(CPFormattedStream& stream);
bool ReadStatementNumberCsvHeader(BankCsvReader& reader);
bool ReadStatementNumberCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportStatementNumberCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input);

bool IsLooseStatementNumberCsvFile(CPCSVStream& stream);
bool ReadLooseStatementNumberCsvHeader(BankCsvReader& reader);
bool ReadLooseStatementNumberCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportLooseStatementNumberCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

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
