#pragma once
// Title-line layouts, one operation a line at fixed columns: positions 7 (operation and value
// dates with the account balance), 34 (statement number first), 36 (debit and credit in euros)
// and 37 (tab text with booking dates and categories).

#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"

bool DetectBankCsvLayout(CPCSVStream& stream);
bool CheckBankCsvLayout(BankCsvReader& reader);
bool ReadBankCsvLayoutLine(BankCsvReader& reader, BankCsvLine& line);
void ImportBankCsvLayoutFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

bool DetectExtraitCsvStatement(CPCSVStream& stream);
bool CheckExtraitCsvHeader(BankCsvReader& reader);
bool ReadExtraitCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportExtraitCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

bool DetectDebitCreditEurCsv(CPCSVStream& stream);
bool CheckDebitCreditEurHeader(BankCsvReader& reader);
bool ReadDebitCreditEurLine(BankCsvReader& reader, BankCsvLine& line);
void ImportDebitCreditEurFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

bool DetectPointageTabStatement(CPFormattedStream& stream);
bool CheckPointageTabHeader(BankCsvReader& reader);
bool ReadPointageTabLine(BankCsvReader& reader, BankCsvLine& line);
void ImportPointageTabFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input);

void InstallTitleLineLayouts();
