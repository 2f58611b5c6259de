#pragma once
// Title-row CSV layouts that give the account's balance on every line: positions 4 (operation
// date and time), 5 (statement number) and 21 (the same titles read loosely).

#include "app/exchange/bankimport/formats/BankCsvLine.h"

struct QLRStatementSource;

struct BankCsvReader {
    explicit BankCsvReader(CPFormattedStream& input) : stream(&input) {}
    CPFormattedStream* stream;
};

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
