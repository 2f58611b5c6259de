#pragma once
// Title-line layouts, one operation a line at fixed columns: positions 7 (operation and value
// dates with the account balance), 34 (statement number first), 36 (debit and credit in euros)
// 37 (tab text with booking dates and categories), 8, 23 and 32.

#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"
#include "framework/foundation/io/CPFileSpec.h"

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

// Position 8: "Date;Texte comptable" (or "Informations") titles in a ".csv" file.
bool DetectTexteComptableCsv(const CPFileSpec& file, CPCSVStream& stream);
bool CheckTexteComptableHeader(BankCsvReader& reader);
bool ReadTexteComptableLine(BankCsvReader& reader, BankCsvLine& line);
void ImportTexteComptableFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

// Position 23: account, counterpart and movement columns, read from a copy whose runs of blanks
// are cut to one.
bool DetectMouvementCsvStatement(CPCSVStream& stream);
bool CheckMouvementCsvHeader(BankCsvReader& reader);
bool ReadMouvementCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportMouvementCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

// Position 32: a comma export read under a guard that puts the stream's separator and quoting
// back, also when an exception passes.
class QLRHSBCPremierStream : public StatementCsvGuard {
public:
    explicit QLRHSBCPremierStream(CPCSVStream& stream) : StatementCsvGuard(stream, ',') {}
};
bool DetectHSBCPremierStatement(CPCSVStream& stream);
bool CheckHSBCPremierHeader(BankCsvReader& reader);
bool ReadHSBCPremierLine(BankCsvReader& reader, BankCsvLine& line);
void ImportHSBCPremierFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

// Position 33: seven columns under "Extrait", "Date", "Date valeur", "Compte", "Description",
// "Montant", "Devise", the description between quotes.
bool IsExtraitSevenCsvFile(CPCSVStream& stream);
bool ReadExtraitSevenCsvHeader(BankCsvReader& reader);
bool ReadExtraitSevenCsvOperation(BankCsvReader& reader, BankCsvLine& line);
void ImportExtraitSevenCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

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

// Position 35: a spreadsheet conversion marked "HSBC2XLS", debit and credit in the English style.
class QLRHSBC2XLSStream : public StatementCsvGuard {
public:
    explicit QLRHSBC2XLSStream(CPCSVStream& stream) : StatementCsvGuard(stream, ';'), stream(stream) {}
    CPCSVStream& stream;
};
bool IsHsbc2XlsFile(CPCSVStream& stream);
bool ReadHsbc2XlsHeader(QLRHSBC2XLSStream& guard);
bool ReadHsbc2XlsOperation(QLRHSBC2XLSStream& guard, BankCsvLine& line);
void ImportHsbc2XlsFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);
