#pragma once
// Title-row CSV layouts without a balance: positions 6 (operation information), 18 (two labels and a comment), 20
// (counterparty columns) and 31 (a payment card's statement).

#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"

bool IsTwoLabelCsvFile(CPCSVStream& stream);
bool ReadTwoLabelCsvHeader(BankCsvReader& reader);
bool ReadTwoLabelCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportTwoLabelCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input, bool interactive);

bool IsCounterpartyCsvFile(CPCSVStream& stream);
bool ReadCounterpartyCsvHeader(BankCsvReader& reader);
bool ReadCounterpartyCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportCounterpartyCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input, bool interactive);

bool IsCardStatementCsvFile(CPCSVStream& stream);
bool ReadCardStatementCsvHeader(BankCsvReader& reader);
bool ReadCardStatementCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportCardStatementCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

void InstallPlainCsvLayouts();

// Position 6: an account row and upper-case titles, after up to two empty records.
bool IsOperationInfoCsvFile(CPCSVStream& stream);
bool ReadOperationInfoCsvHeader(BankCsvReader& reader);
bool ReadOperationInfoCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportOperationInfoCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input, bool interactive);
