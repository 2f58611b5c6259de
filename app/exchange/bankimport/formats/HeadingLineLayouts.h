#pragma once
// Statements that open with heading lines about the account and carry a balance: position 17
// (comma text under "Account name:", a balance on every line), 19 (semicolon text under a
// customer number, the closing balance on the last line) and 24 (tab text under a bank title, a
// balance on every line, card lines in a card mode).

#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"

bool DetectAccountNameStatement(CPCSVStream& stream);
bool CheckAccountNameHeader(BankCsvReader& reader);
bool ReadAccountNameStatement(BankCsvReader& reader, BankCsvLine& line);
void ImportAccountNameFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

struct CustomerNumberHeading {
    double closingBalance = 0.0;
};
bool DetectCustomerNumberStatement(CPCSVStream& stream);
bool CheckCustomerNumberHeader(BankCsvReader& reader, CustomerNumberHeading& heading);
bool ReadCustomerNumberStatement(BankCsvReader& reader, BankCsvLine& line);
void ImportCustomerNumberFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

bool IsPeoplesBankStatement(CPFormattedStream& stream);
bool CheckBankStatementLayout(BankCsvReader& reader);
bool ReadPeoplesBankStatement(BankCsvReader& reader, BankCsvLine& line);
void ImportPeoplesBankFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input);

void InstallHeadingLineLayouts();
